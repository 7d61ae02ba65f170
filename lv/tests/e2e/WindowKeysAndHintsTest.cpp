// The main window as a user works it with keys and the pointer: the menu keys from inside a
// view, Ctrl+F6 to the next view, F6 round the window's regions, tooltips and status-bar
// hints, the task pane's sizing border, a stored placement off the screen, and printing on
// a machine without a printer (the preview on the Page Setup's paper, a PDF file as the
// destination).

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <cwctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/Zip.h"
#include "lv/chartdialogs/GraphViewer.h"
#include "lv/consensusview/ConsensusView.h"
#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/PaneMgr.h"
#include "lv/metricsview/MetricsView.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/services/PrintDialog.h"
#include "lv/services/PrintPreview.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/tests/htmlview/ChartsInBrowser.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/PageExport.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/PeerApi.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/ToolWin.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/application/ConfigurationService.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace window_keys_and_hints {

using e2e::Utf8;
using namespace vcl;

class WindowKeysAndHints : public e2e::E2eTest {
 protected:
  // Y Metrics opened from the tree and a double click on its chart: the chart's window, or
  // null when none opened.
  TGraphViewer* OpenMetricsChartWindow() {
    DoubleClickTreeNode(u"Y Metrics");
    auto* metrics = dynamic_cast<TMetricsView*>(ActiveView());
    if (!metrics) return nullptr;
    const vcl::TRect chart = PageElementOnScreen(*metrics->wbBrowser, u"MetricGraph");
    TBrowserServer& page = *metrics->wbBrowser->ServerWindow();
    // Near its top left corner: a chart grown for a long title reaches past the window.
    const int dx = std::min(100, (chart.Right - chart.Left) / 2), dy = std::min(100, (chart.Bottom - chart.Top) / 2);
    DoubleClickAt(page, page.ScreenToClient({chart.Left + dx, chart.Top + dy}));
    Pump();
    return metrics->ChartWindows().GetViewer(u"MetricGraph");
  }
  // The sample's ballot opened from the tree and a double click on its first chart: the
  // ballot's chart window, or null when none opened.
  TGraphViewer* OpenBallotChartWindow() {
    DoubleClickTreeNode(u"Choose a Solution");
    auto* ballot = dynamic_cast<TConsensusView*>(ActiveView());
    if (!ballot) return nullptr;
    TBrowserServer& page = *ballot->wbBrowser->ServerWindow();
    const vcl::TRect chart = PageElementOnScreen(*ballot->wbBrowser, u"graph:0");
    DoubleClickAt(page, page.ScreenToClient({(chart.Left + chart.Right) / 2, (chart.Top + chart.Bottom) / 2}));
    Pump();
    return ballot->ChartWindows()->GetViewer(TConsensusView::kChartWindowId);
  }
  // The markup of the chart window's second chart.
  static std::u16string SecondChartMarkup(TGraphViewer& viewer) {
    IHTMLElement* raw = nullptr;
    if (viewer.Page()) viewer.Page()->getElementById(ATL::CComBSTR(u"graph:1"), &raw);
    const auto chart = platform::ComPtr<IHTMLElement>::Adopt(raw);
    ATL::CComBSTR markup;
    if (chart) chart->get_outerHTML(&markup.m_str);
    return markup.m_str ? std::u16string(markup.m_str, markup.Length()) : std::u16string();
  }
  // The first and the last row of the chart window's page, in pixels, that show a chart: a
  // row does when a twentieth of it is not the page's white. The focus frame's dotted lines
  // along the page's edges are left out.
  struct TShownRows {
    int first = -1, last = -1, height = 0;
  };
  static TShownRows ChartRows(TGraphViewer& viewer) {
    const QImage shown = peer::WidgetOf(*viewer.wbGraph)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    constexpr int kFrame = 2;
    TShownRows rows{-1, -1, shown.height()};
    for (int y = kFrame; y < shown.height() - kFrame; ++y) {
      int coloured = 0;
      for (int x = kFrame; x < shown.width() - kFrame; ++x)
        coloured += shown.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
      if (20 * coloured < shown.width()) continue;
      if (rows.first < 0) rows.first = y;
      rows.last = y;
    }
    return rows;
  }
  // A click on the middle of a button of the chart window's toolbar.
  void ClickToolItem(TGraphViewer& viewer, TMenuItem* item) {
    const vcl::TRect r = viewer.tbGraph->ItemRect(item);
    ClickAt(*viewer.tbGraph, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    Pump();
  }
  // The name of the menu bar's item of that caption (its menu goes by that name).
  std::u16string MenuName(std::u16string_view caption) {
    for (TMenuItem* item : Main().tlbMainMenu->Items()->ShownItems())
      if (StripHotkey(item->Caption()) == caption) return item->Name();
    ADD_FAILURE() << "no menu " << Utf8(caption);
    return u"";
  }
  // The focus is in the active view, as after a click into it.
  void ExpectFocusInView() {
    TWinControl* focused = Screen->ActiveControl();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(GetParentForm(focused), ActiveView()) << "the keys go to the view";
  }
  // Moves the pointer over a point of a control, as a user's mouse does: the widget it
  // leaves hears so, the one it enters too.
  void PointAt(TControl& control, TPoint at) {
    QWidget* widget = peer::WidgetOf(control);
    const QPoint local(TControl::ScaleToPixels(at.X), TControl::ScaleToPixels(at.Y));
    const QPointF global(widget->mapToGlobal(local));
    if (widget != m_pointed) {
      if (m_pointed) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(m_pointed, &leave);
      }
      QEnterEvent enter{QPointF(local), QPointF(local), global};
      QApplication::sendEvent(widget, &enter);
      m_pointed = widget;
    }
    QMouseEvent move(QEvent::MouseMove, QPointF(local), global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    Pump();
  }
  // A drag by the left button along a path fixed on the screen (the control may move under
  // it, as a sizing border does).
  void DragOnScreen(TControl& control, TPoint from, int dx) {
    QWidget* widget = peer::WidgetOf(control);
    const QPoint start = widget->mapToGlobal(QPoint(TControl::ScaleToPixels(from.X), TControl::ScaleToPixels(from.Y)));
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, widget->mapFromGlobal(start));
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
      const QPoint global = start + QPoint(TControl::ScaleToPixels(dx) * i / kSteps, 0);
      QMouseEvent move(QEvent::MouseMove, QPointF(widget->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(widget, &move);
      Pump();
    }
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier,
                        widget->mapFromGlobal(start + QPoint(TControl::ScaleToPixels(dx), 0)));
    Pump();
  }
  QWidget* m_pointed = nullptr;
  void WaitForHint() { Wait(static_cast<unsigned>(Application->HintPause()) + 50); }
};

// Runs a menu bar menu's real widget and presses `keys` in it, in turn, once it shows.
bool PressInMenu(TComponent& dialog, std::initializer_list<Qt::Key> keys) {
  auto& popup = static_cast<TPopupMenu&>(dialog);
  std::function<void()> press = [&] {
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!open) return QTimer::singleShot(10, press);
    for (Qt::Key key : keys)
      if (QApplication::activePopupWidget() == open) QTest::keyClick(open, key);
    if (QApplication::activePopupWidget() == open) open->close();
  };
  QTimer::singleShot(0, press);
  const TPoint at = popup.PopupPoint();
  TMenuItem* chosen = peer::RunPopupMenu(popup, TPoint{TControl::ScaleToPixels(at.X), TControl::ScaleToPixels(at.Y)});
  popup.Choose(chosen);
  return chosen != nullptr;
}

TEST_F(WindowKeysAndHints, TheMenuKeysOpenTheMenusFromAViewAndRightAndLeftMoveBetweenThem) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  ExpectFocusInView();
  struct KeyRow {
    WORD key;
    TShiftState shift;
    const char16_t* menu;
  };
  for (const KeyRow& row : {KeyRow{u'F', ssAlt, u"File"}, KeyRow{u'W', ssAlt, u"Window"}, KeyRow{u'T', ssAlt, u"Tools"},
                            KeyRow{VK_F10, 0, u"File"}}) {
    SCOPED_TRACE(Utf8(row.menu));
    bool opened = false;
    vcltest::ExpectDialog(MenuName(row.menu), [&](TComponent&) {
      opened = true;
      return false;
    });
    PressKey(row.key, row.shift);
    EXPECT_TRUE(opened);
    if (!opened) vcltest::ExpectDialog(MenuName(row.menu), [](TComponent&) { return false; });
    ExpectFocusInView();
  }

  // Right in File opens Edit, Left there goes back to File, Left again round to Help.
  std::vector<std::u16string> opened;
  vcltest::ExpectDialog(MenuName(u"File"),
                        [&](TComponent& d) { return opened.push_back(u"File"), PressInMenu(d, {Qt::Key_Right}); });
  vcltest::ExpectDialog(MenuName(u"Edit"),
                        [&](TComponent& d) { return opened.push_back(u"Edit"), PressInMenu(d, {Qt::Key_Left}); });
  vcltest::ExpectDialog(MenuName(u"File"),
                        [&](TComponent& d) { return opened.push_back(u"File"), PressInMenu(d, {Qt::Key_Left}); });
  vcltest::ExpectDialog(MenuName(u"Help"),
                        [&](TComponent& d) { return opened.push_back(u"Help"), PressInMenu(d, {Qt::Key_Escape}); });
  PressKey(u'F', ssAlt);
  EXPECT_EQ(opened, (std::vector<std::u16string>{u"File", u"Edit", u"File", u"Help"}));
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

// In a tool's view the File menu holds the project's Save As and the tool's: each item of
// File, of its submenus and of Help has a key of its own, but Open and the project's Save As,
// which share E as their captions give it ("Op&en...", "Sav&e As..."): the key moves between
// them and Return chooses, so the project's Save As is reached from the keyboard all the same.
TEST_F(WindowKeysAndHints, EachFileAndHelpMenuItemHasAnAccessKeyOfItsOwnButOpenAndSaveAs) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  const std::pair<std::u16string, std::u16string> shared = {Main().actFileOpen->Caption(),
                                                            Main().actFileSaveAs->Caption()};
  // The items of one menu that have a key, each checked against the others.
  const auto keyedItems = [&](const TMenuItem& menu) {
    std::vector<std::u16string> keyed;
    for (TMenuItem* item : menu.ShownItems()) {
      const char16_t key = GetHotkey(item->Caption());
      if (key == 0 || StripHotkey(item->Caption()).empty()) continue;
      for (const std::u16string& other : keyed)
        if (std::pair(other, item->Caption()) != shared) {
          EXPECT_NE(GetHotkey(other), key) << Utf8(item->Caption()) << " and " << Utf8(other) << " share a key";
        }
      keyed.push_back(item->Caption());
    }
    return keyed;
  };
  EXPECT_EQ(GetHotkey(shared.first), GetHotkey(shared.second));
  EXPECT_GE(keyedItems(*Main().miFile).size(), 8u);
  EXPECT_GE(keyedItems(*Main().miHelp).size(), 8u);
  // And so does each item of its submenus (File > New's tools among them).
  for (TMenuItem* item : Main().miFile->ShownItems())
    if (item->Count() > 0) keyedItems(*item);

  // Alt+F and the shared key twice (Open, then Save As), Return: the project's save dialog.
  const char16_t key = GetHotkey(Main().actFileSaveAs->Caption());
  ASSERT_NE(key, 0);
  const auto letter = static_cast<Qt::Key>(Qt::Key_A + (std::towupper(key) - u'A'));
  std::u16string title;
  vcltest::ExpectDialog(MenuName(u"File"), [&](TComponent& d) {
    return PressInMenu(d, {letter, letter, Qt::Key_Return});
  });
  vcltest::ExpectDialog(u"dlgSaveAs", [&](TComponent& dialog) {
    title = static_cast<TSaveDialog&>(dialog).Title;
    return false;
  });
  PressKey(u'F', ssAlt);
  EXPECT_EQ(title, u"Save Project As");
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

TEST_F(WindowKeysAndHints, CtrlF6GoesToTheNextView) {
  Start();
  DoubleClickTreeNode(u"Project Charter");
  auto* charter = dynamic_cast<TBaseView*>(ActiveView());
  DoubleClickTreeNode(u"Current Process");
  TCustomForm* process = ActiveView();
  ExpectFocusInView();
  PressKey(VK_F6, ssCtrl);
  ASSERT_NE(ActiveView(), process) << "Ctrl+F6 moved on";
  ASSERT_NE(ActiveView(), nullptr);
  EXPECT_EQ(dynamic_cast<TBaseView*>(ActiveView()), charter) << Utf8(ActiveView()->Caption());
  ExpectFocusInView();
  PressKey(VK_F6, ssCtrl | ssShift);
  EXPECT_EQ(ActiveView(), process);
}

// F6 goes round the window's regions (the project tree, the active view, the task pane),
// Shift+F6 back; a hidden region is passed over. Ctrl+J that shows the Project Manager puts
// the keys in it.
TEST_F(WindowKeysAndHints, F6GoesRoundTheTreeTheViewAndTheTaskPane) {
  Start();
  DoubleClickTreeNode(u"Project Charter");
  ExpectFocusInView();
  auto inRegion = [&](TWinControl& region) {
    for (TWinControl* c = Screen->ActiveControl(); c; c = c->Parent())
      if (c == &region) return true;
    return false;
  };
  TWinControl& tree = *Tree().NodeTree();
  TWinControl& pane = *Main().pnlDockRight;
  PressKey(VK_F6);
  EXPECT_TRUE(inRegion(pane)) << "F6 from the view goes to the task pane";
  PressKey(VK_F6);
  EXPECT_TRUE(inRegion(tree)) << "F6 from the task pane goes to the tree";
  PressKey(VK_F6);
  ExpectFocusInView();
  PressKey(VK_F6, ssShift);
  EXPECT_TRUE(inRegion(tree)) << "Shift+F6 from the view goes back to the tree";
  PressKey(VK_F6, ssShift);
  EXPECT_TRUE(inRegion(pane)) << "Shift+F6 from the tree goes back to the task pane";

  PressControlKey('J');  // hides the Project Manager
  ASSERT_FALSE(Main().pnlDockLeft->Visible());
  PressKey(VK_F6);
  ExpectFocusInView();
  PressKey(VK_F6);
  EXPECT_TRUE(inRegion(pane)) << "the hidden tree is passed over";
  PressControlKey('J');
  ASSERT_TRUE(Main().pnlDockLeft->Visible());
  EXPECT_TRUE(inRegion(tree)) << "Ctrl+J that shows the Project Manager focuses it";

  // A view that opens from the tree's keys has them on its content.
  DoubleClickTreeNode(u"Tasks");
  ExpectFocusInView();
}

TEST_F(WindowKeysAndHints, ToolbarButtonsShowTheirHintAsATooltipAndInTheStatusBar) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  TMenuItem* save = FindToolButton(u"Save");
  ASSERT_NE(save, nullptr);
  TTBXToolbar* bar = ItemToolbar(*save);
  ASSERT_NE(bar, nullptr);
  const TRect r = bar->ItemRect(save);
  PointAt(*bar, TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  const std::u16string hint = save->Hint().empty() ? StripHotkey(save->Caption()) : save->Hint();
  EXPECT_EQ(Main().sbiMain->Caption(), GetLongHint(hint)) << "the status bar shows the hint";
  WaitForHint();
  EXPECT_TRUE(Application->HintShowing());
  EXPECT_EQ(Application->HintWindowText(), GetShortHint(hint));
  EXPECT_EQ(Application->HintWindowText(), u"Save") << "the tooltip names the button";
  EXPECT_EQ(Main().sbiMain->Caption(), u"Saves the project") << "the status bar says what the button does";
  Screenshot("tooltip");

  // Off the toolbar the status bar shows its status text again.
  PointAt(*bar, TPoint{bar->Width() - 2, bar->Height() / 2});
  PointAt(Tree(), TPoint{Tree().Width() / 2, Tree().Height() - 4});
  EXPECT_NE(Main().sbiMain->Caption(), GetLongHint(hint));
}

TEST_F(WindowKeysAndHints, ATreeNameCutAtTheDocksEdgeShowsItsWholeTextAsATooltip) {
  Start();
  TTreeView& tree = *Tree().tvProject;
  TTreeNode& node = TreeNode(u"Current Process");
  // The tree made narrow with its sizing border, as a user makes it.
  TTBXDockablePanel& panel = *Main().pnlDockLeft;
  const int edge = panel.Width() - 2;
  DragOnScreen(panel, TPoint{edge, panel.Height() / 2}, -400);
  const TRect label = node.DisplayRect(true);
  ASSERT_GT(label.Right, tree.ClientWidth()) << "the name is cut";
  PointAt(tree, TPoint{std::min(label.Left + 4, tree.ClientWidth() - 2), (label.Top + label.Bottom) / 2});
  WaitForHint();
  EXPECT_TRUE(Application->HintShowing());
  EXPECT_EQ(Application->HintWindowText(), node.Text());
  Screenshot("tree-tooltip");
}

TEST_F(WindowKeysAndHints, TheTaskPanesBorderDragsItWiderAndItsPageFollows) {
  Start();
  DoubleClickTreeNode(u"Order Value Stream");
  TTBXDockablePanel& panel = *Main().pnlDockRight;
  // On the Map Calculations page the fields and unit boxes fit the widened pane.
  ClickPaneLink(u"Map calculations");
  auto fieldsFit = [&](const char* when) {
    const TPoint browser = PaneBrowser().ClientToScreen(TPoint{0, 0});
    for (const char16_t* id : {u"customerdemand", u"customerdemandunits", u"shiftsperday", u"takttimeunits"}) {
      const TRect box = PageElementOnScreen(PaneBrowser(), id);
      EXPECT_GT(box.Width(), 0) << Utf8(id);
      EXPECT_LE(box.Right, browser.X + PaneBrowser().ClientWidth()) << Utf8(id) << " fits the pane " << when;
    }
    const TRect field = PageElementOnScreen(PaneBrowser(), u"customerdemand");
    const TRect units = PageElementOnScreen(PaneBrowser(), u"customerdemandunits");
    EXPECT_LE(field.Right, units.Left) << "the field stays clear of its unit box " << when;
  };
  fieldsFit("as it opens");
  const int width = panel.Width();
  const int pageWidth = PaneBrowser().Width();
  DragOnScreen(panel, TPoint{1, panel.Height() / 2}, -120);
  EXPECT_EQ(panel.Width(), width + 120);
  EXPECT_EQ(PaneBrowser().Width(), pageWidth + 120) << "the pane's page fills the wider pane";
  Pump();
  fieldsFit("widened");
  Screenshot("map-calculations");
  // Narrower than its least, it stops there.
  DragOnScreen(panel, TPoint{1, panel.Height() / 2}, 900);
  EXPECT_EQ(panel.DockedWidth(), TTBXDockablePanel::kMinDockedWidth);
  Screenshot("narrow-pane");
}

TEST_F(WindowKeysAndHints, AStoredPlacementOffTheScreenIsBroughtInside) {
  Start();
  const TRect work = Screen->PrimaryMonitor().WorkareaRect;
  // As a window left with its title bar above the screen and its left edge off it (one
  // corner on the screen: the stored placement is taken, and brought inside).
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  ASSERT_NE(settings, nullptr);
  settings->BeginUpdate();
  settings->SetBool(kMainWindowKey, u"Maximized", false);
  settings->SetNumeric(kMainWindowKey, u"Left", work.Left - 40);
  settings->SetNumeric(kMainWindowKey, u"Top", work.Top - 30);
  settings->SetNumeric(kMainWindowKey, u"Width", work.Width() - 100);
  settings->SetNumeric(kMainWindowKey, u"Height", 500);
  settings->EndUpdate();
  Stop();  // as the program ends when its window goes: the placement stays as written
  std::filesystem::remove(folder + "~Demo.lvp");
  Start();
  const TRect placed = Main().BoundsRect();
  EXPECT_GE(placed.Left, work.Left);
  EXPECT_GE(placed.Top, work.Top) << "the title bar is on the screen";
  EXPECT_LE(placed.Right, work.Right);
  EXPECT_EQ(placed.Width(), work.Width() - 100);
  EXPECT_EQ(placed.Height(), 500);
  // The placement written here goes with the test: the tests after it start from the
  // default window again, not from this small one.
  Stop();
  CServiceObject<presenters::CConfigurationService> configuration;
  std::filesystem::remove(platform::ToUtf8(configuration.GetSharedSettingsLocation(presenters::skuTraditional)));
}

TEST_F(WindowKeysAndHints, WithoutAPrinterThePreviewShowsThePagesAndPrintWritesAPdfFile) {
  Start();
  DoubleClickTreeNode(u"Project Charter");
  int pages = 0;
  vcltest::ExpectModal(u"TPrintPreviewForm", [&](TCustomForm& form) {
    pages = static_cast<TPrintPreviewForm&>(form).PageCount();
    vcltest::SaveScreenshot(form, "e2e-print-preview.png");
    form.SetModalResult(mrCancel);
  });
  ClickMenu(u"File", u"Print Preview");
  EXPECT_GT(pages, 0) << "the preview shows the pages";

  const std::string pdf = folder + "Charter.pdf";
  std::u16string where;
  vcltest::ExpectModal(u"TCustomPrintDialog", [&](TCustomForm& form) {
    auto& dialog = static_cast<TCustomPrintDialog&>(form);
    ASSERT_GE(dialog.cbPrinters->Items().IndexOf(kPdfFileDestination), 0) << "the PDF file is a destination";
    vcltest::Choose(*dialog.cbPrinters, kPdfFileDestination);
    where = dialog.lblWhereValue->Caption();
    vcltest::Click(*dialog.btnOk);
  });
  vcltest::ExpectDialog(u"dlgPrintToFile", [&](TComponent& dialog) {
    static_cast<TSaveDialog&>(dialog).FileName = platform::FromUtf8(pdf);
    return true;
  });
  ClickMenu(u"File", u"Print...");
  EXPECT_FALSE(where.empty()) << "the dialog says where the pages go";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  if (lvtest::RequireTool("pdfinfo")) {
    const std::string info = lvtest::RunTool("pdfinfo " + lvtest::ShellQuoted(pdf));
    EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
  }
}

// The first line of the page view's text that is a label of letters and spaces, not the
// tool's name (which the header prints as text either way); empty without one.
static std::string PageLabel(THtmlView& view, const std::string& tool) {
  std::string page;
  view.SaveDocumentToStream(page, false);
  const std::string bytes = PageTextFileBytes(page).substr(2);
  const std::string shown =
      platform::ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2));
  for (std::size_t at = 0; at < shown.size(); ++at) {
    const std::size_t end = std::min(shown.find_first_of("\r\n\t", at), shown.size());
    const std::string line = shown.substr(at, end - at);
    if (line.size() >= 8 && line.find(tool) == std::string::npos && std::all_of(line.begin(), line.end(), [](char c) {
          return std::isalpha(static_cast<unsigned char>(c)) || c == ' ';
        }))
      return line;
    at = end;
  }
  return {};
}

static std::string LongestCellOfTheFirstRow(vcl::TNextGrid& grid) {
  std::u16string longest;
  for (int column = 0; column < grid.Columns().Count(); ++column)
    if (grid.Cells(column, 0).size() > longest.size()) longest = grid.Cells(column, 0);
  return Utf8(longest);
}

// Printed into the PDF file destination through the Print dialog, each view's text is
// text of the file, found by pdftotext: a form's labels, a grid's cells.
TEST_F(WindowKeysAndHints, EachViewPrintedIntoAPdfFileHoldsItsTextAsText) {
  if (!lvtest::RequireTool("pdftotext")) return;
  Start();
  const struct {
    const char16_t* node;
    std::function<std::string()> text;  // a text the view shows
  } views[] = {
      {u"Project Charter",
       [&] {
         auto* view = dynamic_cast<THtmlView*>(ActiveView());
         return view ? PageLabel(*view, "Charter") : std::string();
       }},
      {u"Tasks", [&] { return LongestCellOfTheFirstRow(vcltest::Find<vcl::TNextGrid>(*ActiveView(), u"gvTasks")); }},
      {u"Team Members",
       [&] { return LongestCellOfTheFirstRow(vcltest::Find<vcl::TNextGrid>(*ActiveView(), u"gvTeam")); }},
  };
  for (const auto& view : views) {
    SCOPED_TRACE(Utf8(view.node));
    DoubleClickTreeNode(view.node);
    const std::string shown = view.text();
    ASSERT_GE(shown.size(), 3u) << "the view shows a text";
    const std::string pdf = folder + Utf8(view.node) + ".pdf";
    PrintIntoPdfFile(pdf);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string printed = lvtest::RunTool("pdftotext -enc UTF-8 " + lvtest::ShellQuoted(pdf) + " -");
    EXPECT_NE(printed.find(shown), std::string::npos) << "\"" << shown << "\" is not text of the file:\n" << printed;
  }
}

// The chart window shows the chart over the whole of itself: its ground and drawing reach
// from the top of the window's page to near its bottom, where a chart laid out at no height
// showed as a band of overprinted titles at the top and white below.
TEST_F(WindowKeysAndHints, TheChartWindowShowsTheChartOverItsHeight) {
  Start();
  TGraphViewer* viewer = OpenMetricsChartWindow();
  ASSERT_NE(viewer, nullptr) << "a double-click on the chart opens its window";
  Pump();
  const TShownRows rows = ChartRows(*viewer);
  ASSERT_GT(rows.height, 200);
  EXPECT_GT(rows.last - rows.first, rows.height * 3 / 4)
      << "the chart shows in rows " << rows.first << " to " << rows.last << " of " << rows.height;
  viewer->Close();
  Pump();
}

// A ballot's chart window holds its charts in a block under a tab row: the shown chart
// reaches from the row to near the window's bottom when the window opens, when it is made
// taller, when a click on the other tab shows the other chart and when a click on a score
// of the ballot puts that score's chart there, where it was drawn as a thin strip under the
// row (and the score's chart at the ballot's size).
TEST_F(WindowKeysAndHints, TheBallotsChartWindowShowsTheChartBelowItsTabsOverItsHeight) {
  Start();
  TGraphViewer* viewer = OpenBallotChartWindow();
  ASSERT_NE(viewer, nullptr) << "a double-click on the chart opens its window";
  Pump();
  const auto expectFilled = [&](const char* when) {
    SCOPED_TRACE(when);
    const vcl::TRect row = PageElementOnScreen(*viewer->wbGraph, u"tabnav");
    const int rowBottom = TControl::ScaleToPixels(viewer->wbGraph->ScreenToClient({row.Left, row.Bottom}).Y);
    const TShownRows rows = ChartRows(*viewer);
    ASSERT_GT(rows.height, 200);
    EXPECT_LE(rows.first, rowBottom) << "the tab row shows";
    // The page's padding is the only white below the chart.
    EXPECT_GE(rows.last, rows.height - 10)
        << "the chart shows in rows " << rows.first << " to " << rows.last << " of " << rows.height;
  };
  expectFilled("opened");
  viewer->SetBounds(viewer->Left(), viewer->Top(), viewer->Width(), viewer->Height() + 200);
  Pump();
  expectFilled("made taller");
  ClickPageElement(*viewer->wbGraph, u"tab:1");
  Pump();
  ASSERT_EQ(viewer->GetCurrentTab(), 1) << "the click on the tab showed its chart";
  expectFilled("on the other tab");
  // A click on a score of the ballot puts that score's chart into the window's other tab.
  auto* ballot = dynamic_cast<TConsensusView*>(ActiveView());
  ASSERT_NE(ballot, nullptr);
  CMatrixQuestion* matrix = ballot->PaneBallot()->GetMatrixQuestion();
  const std::u16string score = u"score_" + BallotGuidText(matrix->GetItems()->GetAt(0)->GetPersistID()) + u"_" +
                               BallotGuidText(matrix->GetQuestions()->GetAt(0)->GetPersistID());
  const std::u16string before = SecondChartMarkup(*viewer);
  ClickPageElement(*ballot->wbBrowser, score);
  Pump();
  ASSERT_NE(SecondChartMarkup(*viewer), before) << "the click put no chart into the window";
  expectFilled("showing the score's chart");
  viewer->Close();
  Pump();
}

// The chart window prints on its own (no Print dialog): with the PDF file as the
// destination it asks for the file as the print service does.
TEST_F(WindowKeysAndHints, TheChartWindowPrintsToAPdfFileToo) {
  Start();
  TGraphViewer* viewer = OpenMetricsChartWindow();
  ASSERT_NE(viewer, nullptr) << "a double-click on the chart opens its window";
  ASSERT_TRUE(viewer->tbiPrint->Enabled());
  // The destination a user chose in an earlier Print dialog stays the printer's.
  const std::vector<std::u16string>& names = Printer().Printers();
  const auto pdfDestination = std::find(names.begin(), names.end(), std::u16string(kPdfFileDestination));
  ASSERT_NE(pdfDestination, names.end()) << "the PDF file is always a destination";
  Printer().SetPrinterIndex(static_cast<int>(pdfDestination - names.begin()));

  const std::string pdf = folder + "Chart.pdf";
  bool asked = false;
  vcltest::ExpectDialog(u"dlgPrintToFile", [&](TComponent& dialog) {
    asked = true;
    static_cast<TSaveDialog&>(dialog).FileName = platform::FromUtf8(pdf);
    return true;
  });
  ClickToolItem(*viewer, viewer->tbiPrint);
  EXPECT_TRUE(asked) << "the file is asked for";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  if (lvtest::RequireTool("pdfinfo")) {
    const std::string info = lvtest::RunTool("pdfinfo " + lvtest::ShellQuoted(pdf));
    EXPECT_NE(info.find("Pages:"), std::string::npos) << info;
  }
  viewer->Close();
  Pump();
}

// A long metric name makes a title as wide as the view's chart; the chart window stretches
// the chart to itself, but its saved PNG and JPEG, saved with the window's Save button,
// hold the title whole (PIL reads the pictures).
TEST_F(WindowKeysAndHints, TheChartWindowsPicturesHoldALongTitleWhole) {
  std::string contents;
  {
    groundwork::CUnZip unzip;
    ASSERT_TRUE(unzip.Open(platform::FromUtf8(project).c_str()));
    const int part = unzip.GetPartIndex(u"Contents.xml");
    ASSERT_TRUE(part >= 0 && unzip.ReadPart(part, contents, 64u << 20));
    unzip.Close();
  }
  const std::string name = "name=\"Order cycle time (days)\"";
  const std::size_t at = contents.find(name);
  ASSERT_NE(at, std::string::npos) << "the sample's metric";
  contents.replace(at, name.size(), "name=\"Order cycle time in days from the customer's call to the delivery\"");
  {
    groundwork::CZip zip;
    ASSERT_TRUE(zip.Open(platform::FromUtf8(project).c_str(), false));
    ASSERT_TRUE(zip.AddPart(u"Contents.xml", contents.data(), static_cast<unsigned>(contents.size())));
    ASSERT_TRUE(zip.Close());
  }
  Start();
  TGraphViewer* viewer = OpenMetricsChartWindow();
  ASSERT_NE(viewer, nullptr) << "a double-click on the chart opens its window";
  for (const auto& [kind, file] : {std::pair{kSaveGraphPng, "Chart.png"}, std::pair{kSaveGraphJpeg, "Chart.jpg"}}) {
    vcltest::ExpectDialog(u"dlgSaveAs", [&, kind = kind, file = file](TComponent& dialog) {
      auto& save = static_cast<TSaveDialog&>(dialog);
      save.FilterIndex = kind;
      save.FileName = platform::FromUtf8(folder + file);
      return true;
    });
    ClickToolItem(*viewer, viewer->tbiSave);
    ASSERT_TRUE(std::filesystem::exists(folder + file)) << file;
    lvtest::ExpectTitleInsidePicture(folder + file, 400);
  }
  viewer->Close();
  Pump();
}

}  // namespace window_keys_and_hints
