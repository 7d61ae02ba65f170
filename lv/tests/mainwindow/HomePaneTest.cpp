// The Getting Started pane in the task-pane host with the locale's own page: the sections the
// view model fills or hides, the page's links through the pane's script methods, and the
// refresh of the recent files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groundwork/ResourceUtil.h"
#include "lv/mainwindow/HomePane.h"
#include "lv/mainwindow/PaneMgr.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/GettingStartedTaskPaneViewModel.h"
#include "webtext/dom/HtmlQuery.h"

using namespace vcl;
using namespace vcltest;
using presenters::ICommand;
using presenters::ICommandArg;

namespace {

// Records each run: "" for no argument, else the path of the open arguments.
class RecordingCommand : public ICommand {
 public:
  void Execute(ICommandArg* arg) override {
    // The cast gives null for a null argument and also for one of another class; the second test
    // tells them apart and records "?" for the latter.
    auto* open = dynamic_cast<presenters::COpenCommandArgs*>(arg);
    runs.push_back(open ? open->GetFilepath() : arg ? u"?" : u"");
  }
  bool IsEnabled(ICommandArg*) override { return true; }
  bool IsAvailable(ICommandArg*) override { return true; }
  const char16_t* GetCaption() override { return u""; }
  std::vector<std::u16string> runs;
};

// Knows a single recent file. Index 0 and its path lead to the same command, and any other index
// or path gives null.
class FakeRecentFiles : public presenters::IRecentFilesViewModel {
 public:
  void Initialize() override {}
  int Count() override { return 1; }
  ICommand* GetCommand(int index) override { return index == 0 ? &command : nullptr; }
  ICommand* FindCommand(const char16_t* path) override {
    return std::u16string(path) == u"/work/Recent.lvp" ? &command : nullptr;
  }
  RecordingCommand command;
};

// Supplies fixed HTML in place of real samples and recent files. The tests find the spans by their
// ids, and each title carries the path that a click passes on through the page's script.
class FakeGettingStarted : public presenters::IGettingStartedTaskPaneViewModel {
 public:
  int GetHelpCommand() override { return presenters::hcHelpContext; }
  int GetHelpContext() override { return 2500; }
  const char16_t* GetHelpText() override { return u"Help"; }
  bool ShowsSamples() override { return samples; }
  bool ShowsTemplates() override { return templates; }
  const char16_t* GetOnlineResourcesHtml() override {
    return u"<span id=\"guide\" class=\"link\" onclick=\"on_guide_click()\">Guide</span>";
  }
  const char16_t* GetSamplesHtml() override {
    return u"<span id=\"sample_file\" title=\"/work/Demo.lvp\" onclick=\"on_open_files_click(this)\">Demo</span>";
  }
  const char16_t* GetRecentFilesHtml() override {
    // Counts how often the list is asked for, which is how the refresh test notices that the page
    // was loaded again.
    ++recentAsked;
    return u"<li><span class=\"link\" id=\"recent_file\" title=\"/work/Recent.lvp\" "
           u"onclick=\"on_open_files_click(this)\">Recent</span></li>";
  }
  void ShowDashboard() override {}
  void ShowWebcasts() override {}
  void ShowGuide() override { ++guides; }
  ICommand* GetOpenCommand() override { return &open; }
  presenters::IRecentFilesViewModel* GetRecentFilesViewModel() override { return &recent; }
  std::u16string GetViewerHelpText() override { return u""; }

  // Both are read while the page is being filled, so a test has to change them before Show.
  bool samples = true, templates = true;
  int recentAsked = 0, guides = 0;
  RecordingCommand open;
  FakeRecentFiles recent;
};

class HomePane : public VclTest {
 protected:
  void SetUp() override {
    form = New<TForm>(Application);
    host = new TPaneManager(form);
    host->SetParent(form);
    host->SetAlign(TAlign::alClient);
    form->SetBounds(0, 0, 320, 560);
    form->Show();
    pane.SetViewModel(&viewModel);
    host->AddPane(&pane, /*activate=*/true);
  }
  void TearDown() override {
    // The help test installs a handler that refers to its own locals. Application outlives the
    // test, so the handler is cleared here, even if the test stopped early.
    Application->OnHelp = nullptr;
    VclTest::TearDown();
  }
  void Show() { host->UpdatePane(&pane, 1); }
  // Gives null when there is no document or no element with that id. getElementById hands over a
  // reference that is already counted, so Adopt takes it without adding another and it is released
  // exactly once.
  platform::ComPtr<IHTMLElement> Element(const char16_t* id) {
    auto document = webtext::QueryAs<IHTMLDocument3>(host->wbHelp->Document(), IID_IHTMLDocument3);
    IHTMLElement* element = nullptr;
    if (document) document->getElementById(ATL::CComBSTR(id), &element);
    return platform::ComPtr<IHTMLElement>::Adopt(element);
  }
  // Reads the inline style: empty for a section the script left alone, "none" for a hidden one. A
  // section that is absent gives "<missing>", so it cannot pass for a visible one.
  std::u16string Display(const char16_t* id) {
    auto element = Element(id);
    if (!element) return u"<missing>";
    IHTMLStyle* style = nullptr;
    element->get_style(&style);
    auto held = platform::ComPtr<IHTMLStyle>::Adopt(style);
    ATL::CComBSTR display;
    style->get_display(&display.m_str);
    return webtext::BstrText(display);
  }
  void ClickLink(const char16_t* id) {
    auto element = Element(id);
    // A fatal assertion leaves only this function. The calling test goes on, and its checks of the
    // recorded runs then fail too.
    ASSERT_TRUE(element) << lvtest::Utf8(id);
    host->wbHelp->Browser().Click(element.get());
  }
  TForm* form = nullptr;
  TPaneManager* host = nullptr;
  // Members are destroyed in reverse order, so the pane goes before the view model it points to.
  FakeGettingStarted viewModel;
  CHomeTaskPane pane;
};

}  // namespace

TEST_F(HomePane, FillsTheSectionsOfTheLocalesPageFromTheViewModel) {
  Show();
  // This has to be a fatal check, because the same element is dereferenced below. On failure the
  // message shows which address the browser holds.
  ASSERT_TRUE(Element(u"recent_files")) << lvtest::Utf8(host->wbHelp->LocationURL());
  EXPECT_EQ(host->Title(), u"Getting Started");
  EXPECT_TRUE(Element(u"sample_file"));
  EXPECT_TRUE(Element(u"guide"));
  EXPECT_EQ(Display(u"templates_section"), u"");
  // The recent files go first, before the page's own "More files..." link.
  ATL::CComBSTR recent;
  Element(u"recent_files")->get_innerHTML(&recent.m_str);
  const std::u16string html = webtext::BstrText(recent);
  // A recent file that is absent gives npos, the largest value, and so fails this comparison too.
  EXPECT_LT(html.find(u"/work/Recent.lvp"), html.find(u"Browse more files")) << lvtest::Utf8(html);
  SaveScreenshot(*form, "home-pane.png");
}

// The program's folder keeps its letter case: installed under /opt/Lumivane/ or built in a
// checkout with a capital, the page is still found.
TEST_F(HomePane, ThePagePathIsTheProgramsFolderAsItIsSpelt) {
  // GetPage writes a zero-terminated path into a buffer that the caller provides with this size.
  std::vector<char> page(kTaskPaneBufferBytes);
  pane.GetPage(page.data());
  EXPECT_EQ(std::string(page.data()), platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/home.htm");
}

TEST_F(HomePane, SectionsTheViewModelDoesNotOfferAreHiddenByThePagesScript) {
  viewModel.samples = false;
  viewModel.templates = false;
  Show();
  EXPECT_EQ(Display(u"samples_section"), u"none");
  EXPECT_EQ(Display(u"templates_section"), u"none");
  // The sample's HTML is not put into the page at all, rather than merely being hidden with its
  // section.
  EXPECT_FALSE(Element(u"sample_file"));
}

TEST_F(HomePane, LinksOpenFilesThroughTheViewModelsCommands) {
  Show();
  ClickLink(u"sample_file");
  // A sample goes to the general open command with its path as the argument.
  EXPECT_EQ(viewModel.open.runs, (std::vector<std::u16string>{u"/work/Demo.lvp"}));
  ClickLink(u"recent_file");  // the view model's recent file comes first in the page
  // A recent file has its own command, found by path and run without an argument, hence the empty
  // text.
  EXPECT_EQ(viewModel.recent.command.runs, (std::vector<std::u16string>{u""}));
  ClickLink(u"guide");
  EXPECT_EQ(viewModel.guides, 1);
  // The value is tested before the kind; an unknown recent file does nothing.
  pane.OpenFile(u"sample_file", kBrowseMoreFiles);
  pane.OpenFile(u"recent_file", u"/work/Gone.lvp");
  pane.OpenFile(u"other", u"/work/Demo.lvp");
  // Only the first of the three calls adds a run: browsing for more files runs the open command
  // without an argument, recorded as the empty text. Neither the unknown recent file nor the
  // unknown kind reaches a command.
  EXPECT_EQ(viewModel.open.runs, (std::vector<std::u16string>{u"/work/Demo.lvp", u""}));
  EXPECT_EQ(viewModel.recent.command.runs.size(), 1u);
}

TEST_F(HomePane, HelpGoesToTheApplicationWithTheViewModelsCommand) {
  std::vector<std::pair<WORD, std::intptr_t>> requests;
  Application->OnHelp = [&](WORD command, std::intptr_t data, bool& callHelp) {
    // Clearing callHelp stops the default help call, so the request ends in this handler.
    callHelp = false;
    requests.emplace_back(command, data);
    return true;
  };
  pane.ShowHelp();
  // The view model's hcHelpContext arrives as command 1 and its context, 2500, as the data.
  EXPECT_EQ(requests, (std::vector<std::pair<WORD, std::intptr_t>>{{1, 2500}}));
}

TEST_F(HomePane, ARecentFilesChangeReloadsThePageOnlyWhileItIsShown) {
  Show();
  EXPECT_EQ(viewModel.recentAsked, 1);
  pane.UpdateRecentFiles();
  EXPECT_EQ(viewModel.recentAsked, 2);
  CHomeTaskPane other;
  host->AddPane(&other, false);
  host->UpdatePane(&other, 1);
  // Taken after the switch to the other pane, so that only the update below could raise the count.
  const int asked = viewModel.recentAsked;
  pane.UpdateRecentFiles();
  EXPECT_EQ(viewModel.recentAsked, asked);
  // The other pane is a local and dies before the host, so it must be taken out first or the host
  // would keep a dangling pointer.
  host->RemovePane(&other);
}
