// The chart viewer windows and their manager: the map of viewers by chart id, showing,
// hiding and activating them, a manager that goes before its viewers, the page a viewer
// builds (charts stretched, a snapshot of a fixed-size chart, tabs), and Save, Print, Copy
// with their shortcuts.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "lv/chartdialogs/GraphViewer.h"
#include "lv/htmlview/Charts.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

using namespace vcl;
using namespace vcltest;
using platform::ComPtr;

namespace {

// Two tabs, the second active, each with a chart; the first chart has a fixed size.
constexpr const char16_t* kTabbedCharts =
    u"<div id=\"tabnav\"><span id=\"tab:1\">One</span><span id=\"tab:2\" class=\"active\">Two</span>"
    u"<span id=\"tab:x\">Odd</span></div>"
    u"<div id=\"graph:1\" clv:control=\"graph\" style=\"width:300px; height:200px\">first chart</div>"
    u"<div id=\"graph:2\" clv:control=\"graph\" style=\"display:none\">second chart</div>"
    u"<div id=\"graph:0\" clv:control=\"graph\" style=\"display:none\">odd chart</div>";

class GraphViewerTest : public VclTest {
 protected:
  void TearDown() override {
    manager.CloseAllViewers();
    VclTest::TearDown();
  }
  // A viewer registered under the id and shown with the markup.
  TGraphViewer* Open(const std::u16string& id, const std::u16string& html = kTabbedCharts) {
    auto* viewer = new TGraphViewer(Application);
    if (!viewer->SetGraphManager(&manager, id)) {
      delete viewer;
      return nullptr;
    }
    viewer->SetGraphHtml(html);
    viewer->Show();
    Application->ProcessMessages();
    return viewer;
  }
  static ComPtr<IHTMLElement> Element(TGraphViewer* viewer, const char16_t* id) {
    ComPtr<IHTMLElement> element;
    IHTMLElement* raw = nullptr;
    FindElementByID(id, viewer->wbGraph->Document(), &raw);
    return ComPtr<IHTMLElement>::Adopt(raw);
  }
  static std::u16string StyleText(TGraphViewer* viewer, const char16_t* id, bool display) {
    ComPtr<IHTMLElement> element = Element(viewer, id);
    if (!element) return u"(missing)";
    IHTMLStyle* style = nullptr;
    element->get_style(&style);
    auto held = ComPtr<IHTMLStyle>::Adopt(style);
    if (display) {
      ATL::CComBSTR text;
      style->get_display(&text.m_str);
      return text.m_str ? std::u16string(text.m_str, text.Length()) : u"";
    }
    VARIANT width{};
    style->get_width(&width);
    std::u16string text = width.vt == VT_BSTR && width.bstrVal ? std::u16string(width.bstrVal) : u"";
    platform::VariantClear(&width);
    return text;
  }
  static void Click(TGraphViewer* viewer, const char16_t* id) {
    Element(viewer, id)->click();
    Application->ProcessMessages();
  }
  CGraphManager manager;
};

// The window's page is the program's own: a chart copied from a project's page comes in
// with its drawing only, when the window opens, when the view refreshes it and when a view
// replaces one of its charts.
TEST_F(GraphViewerTest, AChartComesInWithoutHandlersScriptsOrScriptAddresses) {
  const std::u16string hostile =
      u"<div id=\"graph:1\" clv:control=\"graph\" onmouseover=\"for(;;){}\">"
      u"<v:group><v:rect onclick=\"alert(1)\" fillcolor=\"red\"></v:rect></v:group>"
      u"<a href=\"JavaScript:alert(2)\">legend</a><script>alert(3)</script></div>";
  const auto pageText = [](TGraphViewer* viewer) {
    auto document = webtext::QueryAs<IHTMLDocument2>(viewer->wbGraph->Document(), IID_IHTMLDocument2);
    IHTMLElement* body = nullptr;
    if (document) document->get_body(&body);
    auto held = ComPtr<IHTMLElement>::Adopt(body);
    ATL::CComBSTR outer;
    if (held) held->get_outerHTML(&outer.m_str);
    return platform::ToUtf8(outer.m_str ? std::u16string(outer.m_str, outer.Length()) : u"");
  };
  const auto expectDrawingOnly = [&](TGraphViewer* viewer, const char* how) {
    std::string text = pageText(viewer);
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* banned : {"onmouseover", "onclick", "javascript:", "<script", "alert(3)"})
      EXPECT_EQ(text.find(banned), std::string::npos) << how << ": " << banned << " in " << text;
    EXPECT_NE(text.find("fillcolor=\"red\""), std::string::npos) << how << ": the drawing is kept: " << text;
    EXPECT_NE(text.find("legend"), std::string::npos) << how;
  };
  TGraphViewer* viewer = Open(u"a", hostile);
  ASSERT_NE(viewer, nullptr);
  expectDrawingOnly(viewer, "opened");
  ReplaceChartMarkup(manager.GetViewerPage(u"a"), u"graph:1", hostile);
  expectDrawingOnly(viewer, "refreshed");
  viewer->SetElementOuterHtml(u"graph:1", hostile);
  expectDrawingOnly(viewer, "replaced");
}

TEST_F(GraphViewerTest, TheMapTakesEachIdOnceAndForgetsWhatItIsToldTo) {
  TForm a(Application), b(Application);
  auto* first = reinterpret_cast<TGraphViewer*>(&a);  // never dereferenced by the map
  auto* second = reinterpret_cast<TGraphViewer*>(&b);
  CGraphManager map;
  const struct {
    const char16_t* id;
    TGraphViewer* viewer;
    bool added;
  } cases[] = {
      {u"k", nullptr, false}, {u"", first, false}, {u"k", first, true}, {u"k", second, false}, {u"K", second, true}};
  for (const auto& c : cases) EXPECT_EQ(map.AddViewer(c.id, c.viewer), c.added) << platform::ToUtf8(c.id);
  EXPECT_EQ(map.GetViewer(u"k"), first) << "a taken id keeps its viewer";
  EXPECT_EQ(map.GetViewer(u"K"), second) << "ids differing in case are different";
  EXPECT_EQ(map.GetViewer(u"x"), nullptr);
  EXPECT_FALSE(map.RemoveViewer(u"x"));
  EXPECT_FALSE(map.RemoveViewer(u""));
  EXPECT_TRUE(map.RemoveViewer(u"k"));
  EXPECT_FALSE(map.HasViewer(u"k"));
  EXPECT_TRUE(map.HasViewer(u"K"));
  EXPECT_TRUE(map.RemoveViewer(u"K"));
}

TEST_F(GraphViewerTest, ShowAndHideActOnOneOrEveryViewerAndActivateRestores) {
  manager.ShowViewer(kAllViewers);  // nothing to act on
  manager.HideViewer(kAllViewers);
  std::vector<TGraphViewer*> viewers{Open(u"a"), Open(u"b"), Open(u"c")};
  ASSERT_EQ(Open(u"b"), nullptr) << "a taken id gets no second viewer";
  manager.HideViewer(kAllViewers);
  for (TGraphViewer* viewer : viewers) EXPECT_FALSE(viewer->Visible());
  manager.ShowViewer(u"b");
  EXPECT_TRUE(viewers[1]->Visible());
  EXPECT_FALSE(viewers[0]->Visible());
  manager.ShowViewer(kAllViewers);
  for (TGraphViewer* viewer : viewers) EXPECT_TRUE(viewer->Visible());
  viewers[2]->SetWindowState(wsMinimized);
  manager.ActivateViewer(u"c");
  EXPECT_EQ(viewers[2]->WindowState(), wsNormal);
  EXPECT_NE(manager.GetViewerPage(u"a"), nullptr);
  EXPECT_EQ(manager.GetViewerPage(u"zz"), nullptr);
}

TEST_F(GraphViewerTest, ClosingAViewerFreesItAndLeavesTheManager) {
  TGraphViewer* viewer = Open(u"a");
  viewer->Close();
  Application->ProcessMessages();
  EXPECT_FALSE(manager.HasViewer(u"a"));
  ASSERT_NE(Open(u"a"), nullptr) << "the id is free again";
  manager.CloseAllViewers();
  EXPECT_FALSE(manager.HasViewer(u"a"));
}

// A viewer left open when its view's manager goes stays open on its own, and closing it
// later reaches no manager.
TEST_F(GraphViewerTest, AViewerOutlivesItsManager) {
  auto local = std::make_unique<CGraphManager>();
  auto* viewer = new TGraphViewer(Application);
  ASSERT_TRUE(viewer->SetGraphManager(local.get(), u"left"));
  viewer->SetGraphHtml(u"<p>alone</p>");
  viewer->Show();
  local.reset();
  EXPECT_EQ(viewer->Manager(), nullptr);
  viewer->Close();
  Application->ProcessMessages();
}

TEST_F(GraphViewerTest, ThePageStretchesTheChartsAndWiresTheTabs) {
  TGraphViewer* viewer = Open(u"tabs");
  EXPECT_EQ(viewer->GetCurrentTab(), 2) << "the span with the class active";
  EXPECT_EQ(StyleText(viewer, u"graph:2", true), u"block") << "the page opens on the active tab's chart";
  EXPECT_EQ(StyleText(viewer, u"graph:1", true), u"none") << "whatever display the HTML gave the others";
  EXPECT_NE(viewer->Snapshot(), nullptr) << "the fixed-size chart was pictured";
  for (const char16_t* chart : {u"graph:1", u"graph:2", u"graph:0"})
    EXPECT_EQ(StyleText(viewer, chart, false), u"100%") << platform::ToUtf8(chart);
  Click(viewer, u"tab:1");
  EXPECT_EQ(viewer->GetCurrentTab(), 1);
  EXPECT_EQ(StyleText(viewer, u"graph:1", true), u"block");
  EXPECT_EQ(StyleText(viewer, u"graph:2", true), u"none");
  Click(viewer, u"tab:x");
  EXPECT_EQ(viewer->GetCurrentTab(), 0) << "a number part that is no integer is tab 0";
  EXPECT_EQ(StyleText(viewer, u"graph:0", true), u"block");
  EXPECT_EQ(StyleText(viewer, u"graph:1", true), u"none");

  // Shown again, the page is rebuilt from the chart HTML as last set.
  viewer->SetElementOuterHtml(u"graph:1", u"<div id=\"graph:1\" clv:control=\"graph\">changed</div>");
  EXPECT_TRUE(Element(viewer, u"graph:1"));
  viewer->Hide();
  viewer->Show();
  Application->ProcessMessages();
  EXPECT_EQ(viewer->GetCurrentTab(), 2);
}

TEST_F(GraphViewerTest, SaveWritesEachKindUnderItsExtension) {
  TGraphViewer* viewer = Open(u"save", u"<div id=\"g\" clv:control=\"graph\">Units by region</div>");
  const std::string folder = lvtest::FreshFolder("graph-viewer");
  const struct {
    EGraphSaveKind kind;
    const char* name;
    const char* written;
  } cases[] = {{kSaveGraphPage, "page", "page.htm"},
               {kSaveGraphArchive, "archive.x", "archive.x.mht"},
               {kSaveGraphJpeg, "pic", "pic.jpg"},
               {kSaveGraphPng, "pic", "pic.png"},
               {kSaveGraphBitmap, "pic.bmp", "pic.bmp"}};
  for (const auto& c : cases) {
    std::u16string title;
    ExpectDialog(u"dlgSaveAs", [&](TComponent& component) {
      auto& dialog = static_cast<TSaveDialog&>(component);
      title = dialog.Title;
      dialog.FilterIndex = c.kind;
      dialog.FileName = platform::FromUtf8(folder + c.name);
      return true;
    });
    viewer->OnSaveClick(nullptr);
    EXPECT_EQ(title, u"Save Graph As");
    EXPECT_TRUE(std::filesystem::exists(folder + c.written)) << c.written;
  }
  // The chart is in the page as its picture, for browsers draw no VML.
  EXPECT_NE(lvtest::ReadAll(folder + "page.htm").find("src=\"page_files/Chart1.png\""), std::string::npos)
      << lvtest::ReadAll(folder + "page.htm");
  EXPECT_EQ(lvtest::RunCommand("pngcheck -q " + folder + "page_files/Chart1.png").status, 0);
  const std::string script =
      "import email,sys\n"
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
      "print(m.is_multipart() or m.get_content_type())\n";
  EXPECT_EQ(lvtest::RunTool("python3 -c " + lvtest::ShellQuoted(script) + " " + folder + "archive.x.mht"), "True\n");
  EXPECT_EQ(lvtest::RunCommand("pngcheck -q " + folder + "pic.png").status, 0);
}

// A ballot's tab row switches its charts in the window only: the saved page and the picture
// leave it out (it could do nothing there), and the window keeps it.
TEST_F(GraphViewerTest, TheSavedPageAndPictureLeaveTheTabRowOut) {
  TGraphViewer* viewer = Open(u"tabs");
  const std::string folder = lvtest::FreshFolder("graph-viewer-tabs");
  ASSERT_TRUE(viewer->SaveAs(kSaveGraphPage, platform::FromUtf8(folder + "tabs.htm")));
  const std::string saved = lvtest::ReadAll(folder + "tabs.htm");
  const std::size_t row = saved.find("id=\"tabnav\"");
  ASSERT_NE(row, std::string::npos) << saved;
  const std::size_t tag = saved.rfind('<', row);
  const std::string element = saved.substr(tag, saved.find('>', row) - tag);
  EXPECT_NE(element.find("display: none"), std::string::npos) << element;
  ComPtr<IHTMLStyle> style;
  Element(viewer, u"tabnav")->get_style(ComOut(style));
  ATL::CComBSTR display;
  style->get_display(&display.m_str);
  EXPECT_EQ(webtext::BstrText(display), u"") << "the window shows its tab row again";
  // The tabs' frame lines (#A0A0A0, hundreds of pixels) are not in the picture (PIL); a
  // pixel of a letter's edge may have that grey.
  ASSERT_TRUE(viewer->SaveAs(kSaveGraphPng, platform::FromUtf8(folder + "tabs.png")));
  const std::string count =
      "import sys\nfrom PIL import Image\n"
      "im = Image.open(sys.argv[1]).convert('RGB')\n"
      "print(sum(1 for p in im.getdata() if p == (160, 160, 160)))\n";
  EXPECT_LT(std::stoi(lvtest::RunTool("/usr/bin/python3 -c " + lvtest::ShellQuoted(count) + " " + folder + "tabs.png")),
            10);
}

// Where a folder stands at the target nothing is written and the save answers so; an
// archive that was not written is said, not taken for saved.
TEST_F(GraphViewerTest, ASaveThatCannotWriteItsTargetAnswersSo) {
  TGraphViewer* viewer = Open(u"unwritable", u"<div id=\"g\" clv:control=\"graph\">Units</div>");
  const std::string folder = lvtest::FreshFolder("graph-viewer-taken");
  const struct {
    EGraphSaveKind kind;
    const char* name;
  } cases[] = {{kSaveGraphPage, "taken.htm"}, {kSaveGraphArchive, "taken.mht"}, {kSaveGraphPng, "taken.png"}};
  for (const auto& c : cases) {
    std::filesystem::create_directory(folder + c.name);
    ExpectDialog(u"dlgSaveAs", [](TComponent&) { return false; });
    viewer->OnSaveClick(nullptr);  // makes the dialog
    std::u16string said;
    if (c.kind == kSaveGraphArchive) lvtest::AnswerMessageBox(mrOk, &said);
    EXPECT_FALSE(viewer->SaveAs(c.kind, platform::FromUtf8(folder + c.name))) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(folder + c.name)) << c.name;
    if (c.kind == kSaveGraphArchive) {
      EXPECT_EQ(said, u"An error occurred while saving this file in mht format.");
    }
  }
}

TEST_F(GraphViewerTest, PrintCopyAndTheirShortcutsInsideThePage) {
  TMemoryClipboardStore store;
  IClipboardStore* previous = SetClipboardStore(&store);
  FakePrinterSpec spec;
  spec.name = u"Pdf";
  spec.pdfPath = lvtest::Scratch("graph-keys.pdf");
  FakePrintSystem system;
  system.Add(spec);
  IPrintSystem* before = SetPrintSystem(&system);
  TGraphViewer* viewer = Open(u"keys", u"<div id=\"g\" clv:control=\"graph\">Units</div>");
  EXPECT_TRUE(viewer->tbiPrint->Enabled());
  TBrowserServer& page = *viewer->wbGraph->ServerWindow();
  page.SetFocus();
  PhysicalKey(page, 'C', ssCtrl);
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP)) << "Ctrl+C copies the chart's picture";
  PhysicalKey(page, 'P', ssCtrl);
  EXPECT_EQ(lvtest::RunTool("pdfinfo '" + spec.pdfPath + "' | grep -c '^Pages: *1$'"), "1\n");
  bool asked = false;
  ExpectDialog(u"dlgSaveAs", [&](TComponent&) {
    asked = true;
    return false;
  });
  PhysicalKey(page, 'S', ssCtrl);
  EXPECT_TRUE(asked);
  viewer->Close();
  Application->ProcessMessages();
  SetPrintSystem(before);
  SetClipboardStore(previous);
}

// As in the program, the pictures module is made before any viewer: the toolbar shows its
// items' pictures, and the page its active tab.
TEST_F(GraphViewerTest, Picture) {
  const std::unique_ptr<TUIModule> module(New<TUIModule>(Application));
  TGraphViewer* viewer = Open(u"picture");
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->tbGraph->Images(), static_cast<TCustomImageList*>(module->imlStandard));
  EXPECT_FALSE(SaveScreenshot(*viewer, "graph_viewer.png").empty());
}

}  // namespace
