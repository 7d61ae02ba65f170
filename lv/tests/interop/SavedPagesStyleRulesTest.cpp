// Every web page and web archive the views of the sample offer, saved as a user saves them
// (each view opened from the project tree, a single-value category's too, File > Save ...
// As, the save dialog answered with the format's filter entry; the chart window and a
// phase's coach window with their own Save) and read by Chromium: every style rule the
// file holds is a rule Chromium reads. An archive's page is read with its parts as
// python's email module unpacks them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lv/chartdialogs/GraphViewer.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/CoachViewer.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "testkit/OutsideBrowser.h"
#include "testkit/TestFiles.h"

namespace {

using e2e::Utf8;

class SavedPages : public e2e::E2eTest {
 protected:
  // Answers the next save dialog with its filter entry of files ending in `extension` and
  // the file `name` in the test's folder; `file` becomes the file it names, or stays empty
  // when the dialog offers no such entry.
  void AnswerSaveDialog(const std::string& extension, const std::string& name, std::string& file) {
    file.clear();
    vcltest::ExpectDialog(u"TSaveDialog", [this, extension, name, &file](vcl::TComponent& dialog) {
      auto& save = dynamic_cast<vcl::TSaveDialog&>(dialog);
      const auto pairs = save.FilterPairs();
      for (size_t i = 0; i < pairs.size() && file.empty(); ++i) {
        if (pairs[i].second.find(platform::FromUtf8("*" + extension)) == std::u16string::npos) continue;
        save.ChooseType(static_cast<int>(i) + 1);
        file = folder + name + extension;
      }
      if (file.empty()) return false;
      save.SetFolder(platform::FromUtf8(folder));
      save.SetInputFileName(platform::FromUtf8(name + extension));
      return save.PressOk();
    });
  }
  // The page and the archive `save` writes (each a save dialog answered), those it offers.
  void SaveEach(const std::string& what, const std::function<void()>& save) {
    for (const char* extension : {".htm", ".mht"}) {
      std::string file;
      AnswerSaveDialog(extension, FileNameOf(what), file);
      save();
      Pump();
      if (file.empty()) continue;
      EXPECT_TRUE(std::filesystem::exists(file)) << what << extension;
      std::string page = file;
      if (std::string(extension) == ".mht") {
        page = lvtest::RunTool("/usr/bin/python3 " + lvtest::ShellQuoted(lvtest::DataFile("interop/read_back.py")) +
                               " unpack " + lvtest::ShellQuoted(file) + " " + lvtest::ShellQuoted(file + ".parts"));
        while (!page.empty() && page.back() == '\n') page.pop_back();
      }
      saved.push_back({what + extension, page});
    }
  }
  void ClickButton(vcl::TTBXToolbar& bar, vcl::TMenuItem* button) {
    const vcl::TRect r = bar.ItemRect(button);
    ClickAt(bar, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }
  // A file name of the text.
  static std::string FileNameOf(const std::string& text) {
    std::string name;
    for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return name;
  }

  struct Saved {
    std::string what, page;  // the page Chromium reads: the file, or the archive's page
  };
  std::vector<Saved> saved;
};

// Whether the page holds a style element or links a style sheet.
bool HasStyleSheets(std::string page) {
  for (char& c : page) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return page.find("<style") != std::string::npos || page.find("stylesheet") != std::string::npos;
}

TEST_F(SavedPages, EveryViewsWebPageAndArchiveKeepEveryStyleRuleInChromium) {
  if (!lvtest::HaveChromium() || !lvtest::RequireTool("python3")) return;
  Start();
  // The sample has no single-value category: one made as a user makes it opens in its view.
  MakeSingleValueCategory(u"Supplier Audit", u"Auditor");
  ActiveView()->Close();
  Pump();
  for (const std::u16string& text : ViewNodeTexts()) {
    const size_t before = ViewCaptions().size();
    DoubleClickTreeNode(text);
    if (ViewCaptions().size() <= before) continue;
    SaveEach(Utf8(text),
             [this] { ClickMenu(u"File", vcltest::Find<vcl::TMenuItem>(Main(), u"miFileSaveAsTool").Caption()); });
    if (text == u"Y Metrics") {
      // The chart's own window, opened with a double-click on the chart.
      auto& metrics = dynamic_cast<TMetricsView&>(*ActiveView());
      const vcl::TRect chart = PageElementOnScreen(*metrics.wbBrowser, u"MetricGraph");
      TBrowserServer& page = *metrics.wbBrowser->ServerWindow();
      DoubleClickAt(page, page.ScreenToClient({(chart.Left + chart.Right) / 2, (chart.Top + chart.Bottom) / 2}));
      Pump();
      TGraphViewer* viewer = metrics.ChartWindows().GetViewer(u"MetricGraph");
      ASSERT_NE(viewer, nullptr) << "a double-click on the chart opens its window";
      SaveEach("Chart window", [&] { ClickButton(*viewer->tbGraph, viewer->tbiSave); });
      viewer->Close();
      Pump();
    }
    ActiveView()->Close();  // the next node of the same view opens it again
    Pump();
  }
  {
    // A phase's coach page of the team's own, in its window: a page with a style element
    // and a style sheet beside it.
    const std::string coachFolder = lvtest::ScratchFolder("coach");
    lvtest::WriteAll(coachFolder + "guide.css", "h1 { color: navy } p { margin: 0 }");
    lvtest::WriteAll(coachFolder + "guide.htm",
                     "<html><head><link rel=\"stylesheet\" href=\"guide.css\"><style>li { color: gray }</style>"
                     "</head><body><h1>Define</h1><p>Define the problem first.</p></body></html>");
    OpenFirstPhaseCoach(coachFolder + "guide.htm");
    TCoachViewer* coach = nullptr;
    for (int i = 0; i < vcl::Screen->FormCount() && !coach; ++i)
      coach = dynamic_cast<TCoachViewer*>(vcl::Screen->Forms(i));
    ASSERT_NE(coach, nullptr) << "Open Coach on the phase opens its window";
    SaveEach("Coach page", [&] { ClickButton(*coach->tbCoach, coach->tbiSave); });
    vcltest::ExpectModalResult(u"TMessageForm", vcl::mrNo);  // the category and the coach are not kept
  }
  EXPECT_GE(saved.size(), 42u) << "the pages and archives of the sample's views";

  std::vector<std::string> pages;
  for (const Saved& s : saved) pages.push_back(s.page);
  const std::vector<std::string> counts = lvtest::ChromiumStyleRuleCounts(folder, pages);
  for (size_t i = 0; i < saved.size(); ++i) {
    SCOPED_TRACE(saved[i].what);
    const std::string& count = counts[i];
    const size_t slash = count.find('/');
    if (slash == std::string::npos) {
      ADD_FAILURE() << "Chromium read no page: " << count;
      continue;
    }
    const int read = std::stoi(count.substr(0, slash)), held = std::stoi(count.substr(slash + 1));
    EXPECT_EQ(read, held) << "rules read / rules held: " << count;
    if (HasStyleSheets(lvtest::ReadAll(saved[i].page))) {
      EXPECT_GT(held, 0) << "the page has its style";
    }
  }
  EXPECT_TRUE(Exit());
}

}  // namespace
