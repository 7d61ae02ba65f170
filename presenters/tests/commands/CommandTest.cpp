// Commands, their argument records, and the template, add-from-file and notify-assignee
// commands of both editions, driven through the fake main window.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/base/Utf.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/commands/Command.h"
#include "presenters/commands/ToolCommands.h"
#include "presenters/tests/FakeMainWindow.h"
#include "testkit/TestFiles.h"

namespace presenters {
namespace {

using test::FakeMainWindow;
using test::ScriptedAnswer;

// A view model that counts what its delegates were given.
struct Owner {
  // The start value 1 is an address that no test passes. It is compared and never followed, so a
  // test that expects null can tell "the delegate was given null" from "the delegate was never
  // called".
  ICommandArg* lastExecuted = reinterpret_cast<ICommandArg*>(1);
  ICommandArg* lastAsked = reinterpret_cast<ICommandArg*>(1);
  // The answer CanRun gives. A test may change it between two calls on the same command.
  bool available = false;
  int runs = 0;
  void Run(ICommandArg* arg) {
    lastExecuted = arg;
    ++runs;
  }
  bool CanRun(ICommandArg* arg) {
    lastAsked = arg;
    return available;
  }
};

// Counts its own destruction, to show a relay command frees what it owns.
struct CountedDelegate : IActionDelegate {
  // The counter lives outside the delegate, so it can still be read after the delegate is gone; it
  // has to outlive the delegate.
  explicit CountedDelegate(int* deaths) : deaths(deaths) {}
  ~CountedDelegate() override { ++*deaths; }
  void Invoke(ICommandArg*) override {}
  int* deaths;
};

// With one delegate the relay has no availability test to ask, so IsAvailable answers false for
// null and for a real argument alike, while IsEnabled is true and Execute still runs.
TEST(CommandTest, RelayWithoutAvailabilityRunsButIsNeverOffered) {
  Owner owner;
  // The relay owns the delegate made here with new, so the test must not delete it. The delegate
  // points back at owner, which is therefore declared first and destroyed last.
  CRelayCommand command(new CDelegate2<Owner, void, ICommandArg*>(&owner, &Owner::Run));
  COpenCommandArgs args(u"x");
  command.Execute(&args);
  EXPECT_EQ(owner.lastExecuted, &args);
  EXPECT_TRUE(command.IsEnabled(nullptr));
  EXPECT_FALSE(command.IsAvailable(nullptr));
  EXPECT_FALSE(command.IsAvailable(&args));
  // The null check has to stop the test, because building a string from a null pointer in the next
  // step is undefined. The caption is an empty text, not null.
  ASSERT_NE(command.GetCaption(), nullptr);
  EXPECT_EQ(std::u16string(command.GetCaption()), u"");
}

TEST(CommandTest, RelayPassesEveryArgumentUnchangedAndReportsTheTest) {
  Owner owner;
  CRelayCommand command(new CDelegate2<Owner, void, ICommandArg*>(&owner, &Owner::Run),
                        new CDelegate2<Owner, bool, ICommandArg*>(&owner, &Owner::CanRun));
  // Null is handed on like a real argument; lastExecuted moves from its start value to null only
  // if Run was called.
  command.Execute(nullptr);
  EXPECT_EQ(owner.lastExecuted, nullptr);
  EXPECT_FALSE(command.IsAvailable(nullptr));
  EXPECT_EQ(owner.lastAsked, nullptr);
  // Changed after the command was built: the relay must ask the delegate on each IsAvailable call,
  // not keep the earlier false.
  owner.available = true;
  CSaveCommandArgs save(ESaveKind::kSave);
  EXPECT_TRUE(command.IsAvailable(&save));
  EXPECT_EQ(owner.lastAsked, &save);
}

TEST(CommandTest, RelayFreesItsDelegatesAndDisabledDoesNothing) {
  int deaths = 0;
  { CRelayCommand command(new CountedDelegate(&deaths)); }
  // The inner braces end the command's life before the count is read. A count of 0 would mean a
  // leak, 2 a double delete.
  EXPECT_EQ(deaths, 1);

  CDisabledCommand disabled;
  CNotifyAssigneeCommandArgs args(true);
  disabled.Execute(&args);
  // The casts give both list elements one type; nullptr beside a record pointer would leave the
  // list's type undeducible.
  for (ICommandArg* arg : {static_cast<ICommandArg*>(nullptr), static_cast<ICommandArg*>(&args)}) {
    EXPECT_FALSE(disabled.IsEnabled(arg));
    EXPECT_FALSE(disabled.IsAvailable(arg));
  }
}

TEST(CommandTest, ArgumentRecordsStartEmptyAndCopyTheirTexts) {
  std::u16string type = u"Ballot";
  CNewTemplateCommandArgs newArgs(type.c_str());
  // Changing the source text after the record was built shows that the record has its own copy;
  // one that kept just the pointer could not give "Ballot" any more.
  type = u"changed";
  EXPECT_EQ(std::u16string(newArgs.GetTemplateType()), u"Ballot");
  EXPECT_EQ(std::u16string(newArgs.GetTemplateName()), u"");
  EXPECT_FALSE(newArgs.GetSuccess());
  EXPECT_EQ(newArgs.GetErrorCode(), 0);

  // Made from a single text, the record has an empty code name instead of a null one, so it can be
  // turned into a string without a check.
  CCustomDataCommandArgs custom(u"Risks");
  EXPECT_EQ(std::u16string(custom.GetCodename()), u"");

  CSaveCommandArgs save(ESaveKind::kSaveAs);
  EXPECT_FALSE(save.GetSaved());
  // The record carries the outcome back to whoever ran the command. Setting it leaves the kind of
  // save as it was, which the GetSaveAs check confirms.
  save.SetSaved(true);
  EXPECT_TRUE(save.GetSaved());
  EXPECT_TRUE(save.GetSaveAs());

  CCloseProjectCommandArgs close;
  EXPECT_FALSE(close.GetSucceeded());
  COpenCommandArgs empty(u"");
  EXPECT_EQ(std::u16string(empty.GetFilepath()), u"");
}

TEST(ToolCommandTest, ServerNewCommandHidesOnlyTheUserDefinedTool) {
  Owner owner;
  CTessarinNewTemplateCommand command(new CDelegate2<Owner, void, ICommandArg*>(&owner, &Owner::Run));
  // The match is exact and case sensitive: "User Defined" is hidden, "user defined" is offered.
  // Null and a record of another type are offered too.
  CNewTemplateCommandArgs ballot(u"Ballot"), userDefined(u"User Defined"), lower(u"user defined");
  COpenCommandArgs other(u"x");
  EXPECT_TRUE(command.IsAvailable(nullptr));
  EXPECT_TRUE(command.IsAvailable(&ballot));
  EXPECT_TRUE(command.IsAvailable(&lower));
  EXPECT_TRUE(command.IsAvailable(&other));
  EXPECT_FALSE(command.IsAvailable(&userDefined));
  command.Execute(&ballot);
  EXPECT_EQ(owner.lastExecuted, &ballot);
}

TEST(ToolCommandTest, TemplateCommandsOfferWhatTheirEditionHas) {
  FakeMainWindow window;
  CTraditionalInstallTemplatesCommand install(&window);
  EXPECT_TRUE(install.IsAvailable(nullptr));
  install.Execute(nullptr);
  EXPECT_EQ(window.Calls(), std::vector<std::string>{"ShowInstallTemplatesDialog()"});

  CTessarinInstallTemplatesCommand serverInstall;
  CTraditionalSaveToolAsTemplateCommand saveTool;
  CTraditionalSaveProjectAsTemplateCommand saveProject;
  EXPECT_FALSE(serverInstall.IsAvailable(nullptr));
  EXPECT_FALSE(saveTool.IsAvailable(nullptr));
  EXPECT_FALSE(saveProject.IsAvailable(nullptr));
  // Of the roles tried here only 1 may save a tool as a template; 0, 2 and -1 are refused.
  for (int role : {0, 2, -1}) EXPECT_FALSE(CTessarinSaveToolAsTemplateCommand(role).IsAvailable(nullptr)) << role;
  CTessarinSaveToolAsTemplateCommand author(1);
  EXPECT_TRUE(author.IsAvailable(nullptr));
  author.Execute(nullptr);
  // The one call is still the install dialog from above; running the author's command added
  // nothing to the window's record.
  EXPECT_EQ(window.Calls().size(), 1u);
}

struct AddFromFileCase {
  const char* what;
  bool desktop;
  bool accepted;
  std::u16string chosen;
  // The calls expected after the dialog; empty when nothing is to be imported.
  std::vector<std::string> imports;
};

TEST(ToolCommandTest, AddFromFileSendsEachChosenFileToItsImport) {
  // The extension picks the import, whatever its case: "People.VCF" goes to the vCard import. A
  // cancelled dialog imports nothing, and neither does the server command when it gets an .lvf
  // file, a type its dialog does not list.
  const AddFromFileCase cases[] = {
      {"a vCard in capitals", true, true, u"/home/a/People.VCF", {"ImportVCardFile(/home/a/People.VCF)"}},
      {"a tool file", true, true, u"/home/a/Team.lvf", {"ImportProjectFile(/home/a/Team.lvf)"}},
      {"a cancelled dialog", true, false, u"", {}},
      {"a server vCard", false, true, u"p.vcf", {"ImportVCardFile(p.vcf)"}},
      {"a server tool file", false, true, u"Team.lvf", {}},
  };
  for (const AddFromFileCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeMainWindow window;
    // The answer must be in place before Execute, which opens the dialog and goes on with the
    // scripted path.
    window.Script({"ShowAddFromFileDialog", 0, c.accepted, c.chosen});
    std::unique_ptr<ICommand> command;
    if (c.desktop)
      command = std::make_unique<CTraditionalAddFromFileCommand>(&window);
    else
      command = std::make_unique<CTessarinAddFromFileCommand>(&window);
    EXPECT_TRUE(command->IsAvailable(nullptr));
    command->Execute(nullptr);
    // The dialog call comes first, with the filter of the edition, then the imports. For "a server
    // vCard" that makes two entries: the dialog with the vCard filter alone, then
    // ImportVCardFile(p.vcf).
    std::vector<std::string> expected = {
        c.desktop ? "ShowAddFromFileDialog(Open|VCard (*.vcf)|*.vcf|Lumivane Files (*.lvf)|*.lvf)"
                  : "ShowAddFromFileDialog(Open|VCard (*.vcf)|*.vcf)"};
    expected.insert(expected.end(), c.imports.begin(), c.imports.end());
    EXPECT_EQ(window.Calls(), expected);
    window.ExpectScriptDone();
  }
}

TEST(ToolCommandTest, AddFromFileNeedsItsCallback) {
  FakeMainWindow window;
  // Has to happen before the command is made, since the constructor is what looks the callback up
  // and throws.
  window.Omit(IID_IAddFromFileCallback);
  try {
    CTraditionalAddFromFileCommand command(&window);
    FAIL() << "made without its callback";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Cannot resolve dependency IAddFromFileCallback.");
  }
}

TEST(ToolCommandTest, NotifyAssigneeRunsOnlyWithASelection) {
  FakeMainWindow window;
  CTraditionalNotifyAssigneeCommand command(&window);
  CNotifyAssigneeCommandArgs none(false), some(true);
  COpenCommandArgs other(u"x");
  for (ICommandArg* arg : std::initializer_list<ICommandArg*>{nullptr, &none, &other}) {
    EXPECT_FALSE(command.IsEnabled(arg));
    // Run although IsEnabled said no: Execute must make the same check itself, as the empty call
    // list below proves.
    command.Execute(arg);
  }
  EXPECT_TRUE(window.Calls().empty());
  EXPECT_TRUE(command.IsEnabled(&some));
  // Availability does not depend on the selection, only IsEnabled does: the command stays offered
  // with a null argument.
  EXPECT_TRUE(command.IsAvailable(nullptr));
  command.Execute(&some);
  EXPECT_EQ(window.Calls(), std::vector<std::string>{"NotifyAssignee()"});

  CTessarinNotifyAssigneeCommand server;
  EXPECT_FALSE(server.IsEnabled(&some));
  EXPECT_FALSE(server.IsAvailable(&some));
}

// Packages are written by python's zipfile, an outside writer.
std::string WritePackage(const std::string& name, const char* fileVersion) {
  const std::string path = lvtest::FreshPath(name);
  std::string script =
      "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\n"
      "z.writestr('Contents.xml','<Package/>')\n";
  // The text goes into the script as a python expression, so the caller brings its own quotes. In
  // the table, "\\n" reaches python as \n and becomes a real line break inside the part.
  if (fileVersion) script += std::string("z.writestr('FileVersion',") + fileVersion + ")\n";
  script += "z.close()\n";
  const std::string scriptPath = lvtest::FreshPath(name + ".py");
  lvtest::WriteAll(scriptPath, script);
  // A failed run is reported but does not end the function, which has to return a path; ASSERT
  // macros cannot be used where a value is returned.
  EXPECT_EQ(std::system(("python3 " + lvtest::ShellQuoted(scriptPath) + " " + lvtest::ShellQuoted(path)).c_str()), 0);
  return path;
}

TEST(LumivaneFileInfoTest, OnlyTheExactMarkMeansTheServerEdition) {
  struct Case {
    const char* what;
    const char* fileVersion;  // python expression, or null for no part
    ESKUType expected;
  };
  const Case cases[] = {
      {"the mark", "'{18729777-9BA9-407f-BB97-556C8A7BC22D}'", skuTessarin},
      {"the mark and a line break", "'{18729777-9BA9-407f-BB97-556C8A7BC22D}\\n'", skuTraditional},
      {"the mark in lower case", "'{18729777-9ba9-407f-bb97-556c8a7bc22d}'", skuTraditional},
      {"no part", nullptr, skuTraditional},
  };
  // Numbers the packages sku0.lvp to sku3.lvp, so that no case reads the file of another.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = WritePackage("sku" + std::to_string(n++) + ".lvp", c.fileVersion);
    CLumivaneFileInfo info(platform::FromUtf8(path));
    EXPECT_EQ(info.GetSku(), c.expected);
    // Read once: the answer stays after the file is gone.
    std::remove(path.c_str());
    EXPECT_EQ(info.GetSku(), c.expected);
  }
  // A file that is no zip package and a path that does not exist both count as the desktop edition
  // instead of raising an error.
  const std::string bare = lvtest::FreshPath("bare.lvp");
  lvtest::WriteAll(bare, "<Package/>");
  EXPECT_EQ(CLumivaneFileInfo(platform::FromUtf8(bare)).GetSku(), skuTraditional);
  EXPECT_EQ(CLumivaneFileInfo(u"/nowhere/missing.lvp").GetSku(), skuTraditional);
}

}  // namespace
}  // namespace presenters
