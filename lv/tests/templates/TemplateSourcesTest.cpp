// The build tool of the installed templates refuses a damaged source: the run fails with a
// message that names the file and what is wrong, and writes no template at all.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testkit/TestFiles.h"

namespace {

std::string Tool() {
  // On Linux /proc/self/exe links to the running test program, so the tool is looked for in that
  // program's folder whatever the working directory is.
  return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "lv_make_templates").string();
}

// One damaged source: the label for the failure trace, the file name to write, its content and the
// expected message.
struct SDamage {
  const char* what;
  const char* file;
  const char* text;
  const char* message;  // part of what the tool says
};
const SDamage kDamaged[] = {
    {"not well-formed", "Broken.xml",
     "<template name='A' key='Form'>\n<description>x</description>\n<form page='A.htm'>\n</template>",
     "Broken.xml:4: not well-formed XML"},
    {"no key", "NoKey.xml", "<template name='A'><description>x</description><processmap/></template>",
     "NoKey.xml: the template has no key"},
    {"unknown element", "Odd.xml", "<template name='A' key='Ballot'><description>x</description><poll/></template>",
     "Odd.xml: unknown element <poll>"},
    {"missing form page", "NoPage.xml",
     "<template name='A' key='Form'><description>x</description><form page='Gone.htm'/></template>",
     "NoPage.xml: the form's page Gone.htm cannot be read"},
    {"page outside its folder", "Escape.xml",
     "<template name='A' key='Form'><description>x</description><form page='../../etc/passwd'/></template>",
     "Escape.xml: the form names no page beside it"},
    {"unknown tool of a project", "Project.xml",
     "<template name='P' key='Project'><description>x</description>"
     "<project><phase name='Define'><tool template='Nothing'/></phase></project></template>",
     "Project.xml: a phase names an unknown tool template"},
};

TEST(TemplateSources, ADamagedSourceFailsTheRunNamingItsFileAndNothingIsWritten) {
  const std::string tool = Tool();
  // Without the tool every case below would fail with a shell error; this stops with one clear
  // failure.
  ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
  for (const SDamage& damage : kDamaged) {
    SCOPED_TRACE(damage.what);
    // Both folders are made anew in each round, since a damaged source or an output left from the
    // round before would spoil the result.
    const std::string sources = lvtest::FreshFolder("templatesources/in/");
    const std::string output = lvtest::FreshFolder("templatesources/out/");
    // A good source beside the damaged one: it is not written either.
    std::ofstream(sources + "Good.xml")
        << "<template name='Good' key='Process Map'><description>x</description><processmap/></template>";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the tool reads it.
    std::ofstream(sources + damage.file) << damage.text;
    const std::string command = lvtest::ShellQuoted(tool) + " " + lvtest::ShellQuoted(sources) + " " +
                                lvtest::ShellQuoted(lvtest::SourceFile("resources/1033/Page Gallery")) + " " +
                                lvtest::ShellQuoted(output);
    // Quoted twice: each argument for the inner shell, then the whole command as the one argument
    // of sh -c. The redirection inside it brings error messages into the captured output.
    const lvtest::CommandResult run = lvtest::RunCommand("sh -c " + lvtest::ShellQuoted(command + " 2>&1"));
    // Exactly 1 is the tool's own refusal; a shell that cannot find a command returns 127.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(damage.message), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_empty(output)) << "no template is written";
  }
}

}  // namespace
