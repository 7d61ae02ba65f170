// One print job's output file: asked for where the destination writes a file, the
// printer's while the job lasts and nobody's after it, so the next job asks again.

#include <gtest/gtest.h>

#include <string>

#include "lv/viewbase/PrintToFile.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

class PrintToFileTest : public VclTest {};

TEST_F(PrintToFileTest, TheFileNamedForAJobIsThatJobsAlone) {
  const std::string pdf = lvtest::FreshFolder("print-job-file") + "job.pdf";
  const struct {
    const char* name;
    bool onPaper;      // the destination is a printer: nothing is asked
    bool named;        // the user names the file
    bool chosen;       // what the job is told
    std::string file;  // the printer's output file while the job lasts
  } cases[] = {
      {"a file named", false, true, true, pdf},
      {"the dialog cancelled", false, false, false, ""},
      {"a printer", true, false, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakePrintSystem printers;
    FakePrinterSpec office;
    office.name = u"Office";
    printers.Add(office);
    IPrintSystem* const before = c.onPaper ? SetPrintSystem(&printers) : nullptr;
    std::u16string proposed;
    if (!c.onPaper)
      ExpectDialog(u"dlgPrintToFile", [&](TComponent& component) {
        auto& dialog = static_cast<TSaveDialog&>(component);
        proposed = dialog.FileName;
        dialog.FileName = platform::FromUtf8(pdf);
        return c.named;
      });
    {
      const TPrintJobFile job(u"Weekly: report");
      EXPECT_EQ(job.Chosen(), c.chosen);
      EXPECT_EQ(Printer().OutputFile(), c.file);
    }
    EXPECT_EQ(Printer().OutputFile(), "") << "the next job asks again";
    EXPECT_EQ(PendingScripts(), 0);
    if (!c.onPaper) {
      EXPECT_EQ(proposed, u"Weekly_ report.pdf") << "the job's title as the file's name";
    }
    if (c.onPaper) SetPrintSystem(before);
  }
}

}  // namespace
