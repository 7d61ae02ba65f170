// The table designer in a shown browser: border drags with spans, Alt and the minimum
// sizes, the resize cursors, the guide record and the undo step, and the ends of a drag.

#include "editsurface/SharedResource.h"
#include "editsurface/TableResizeGuide.h"
#include "editsurface/tests/DesignerTestSupport.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/io/HtmlUndoRedo.h"
#include "webtext/tables/HtmlTable.h"

namespace {

using namespace designertest;
using editsurface::TableResizeGuide;
using vcl::TMouseButton;

// Three columns of 100 pixels, two rows of 30 (the cells of the first hold it); the first
// cell of the second row spans two columns.
constexpr const char* kTable =
    "<body style='margin:0'><table id=t cellspacing=0 cellpadding=0 style='border-collapse:collapse'>"
    "<colgroup><col style='width:100px'><col style='width:100px'><col style='width:100px'></colgroup>"
    "<tr style='min-height:30px'><td id=a style='width:100px;height:30px'>a</td>"
    "<td id=b style='width:100px;height:30px'>b</td><td id=c style='width:100px;height:30px'>c</td></tr>"
    "<tr style='min-height:30px'><td id=d colspan=2>d</td><td id=e>e</td></tr></table></body>";

class TableDesigner : public vcltest::VclTest {
 protected:
  void SetUp() override {
    vcltest::VclTest::SetUp();
    RegisterLibrary();
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 600, 400);
    browser = new vcl::TCppWebBrowser(form.get());
    browser->SetParent(form.get());
    browser->SetAlign(vcl::alClient);
    form->Show();
    Load(kTable);
  }
  void TearDown() override {
    designer = nullptr;
    form.reset();
    vcltest::VclTest::TearDown();
  }
  void Load(const char* markup) {
    designer = nullptr;
    ASSERT_EQ(browser->Browser().Load(markup, u"about:blank", false), S_OK);
    browser->Browser().Document()->put_designMode(ATL::CComBSTR(u"On"));
    designer = Create<ITableDesigner>(CLSID_TableDesigner, IID_ITableDesigner);
    ASSERT_EQ(designer->SetDoc(browser->Browser().Document(), LONG(browser->Handle())), S_OK);
  }
  vcl::TBrowserServer& Server() { return *browser->ServerWindow(); }
  void Move(int x, int y, vcl::TShiftState shift = 0) { Server().MouseMove(shift, x, y); }
  void Down(int x, int y, vcl::TShiftState shift = 0, TMouseButton button = TMouseButton::mbLeft) {
    Server().MouseDown(button, shift, x, y);
  }
  void Up(int x, int y, TMouseButton button = TMouseButton::mbLeft) { Server().MouseUp(button, 0, x, y); }
  // The drag from one point to another with the button held, and the release.
  void Drag(int x, int y, int dx, int dy, vcl::TShiftState shift = 0) {
    Move(x, y, shift);
    Down(x, y, shift);
    Move(x + dx, y + dy, shift);
    Up(x + dx, y + dy);
  }
  ComPtr<IHTMLTable> Table() {
    IHTMLElement* e = nullptr;
    auto doc3 = Query<IHTMLDocument3>(browser->Browser().Document(), IID_IHTMLDocument3);
    doc3->getElementById(ATL::CComBSTR(u"t"), &e);
    auto held = ComPtr<IHTMLElement>::Adopt(e);
    return Query<IHTMLTable>(held.get(), IID_IHTMLTable);
  }
  std::vector<int> Widths() {
    auto table = Table();
    return {GetTableCellWidth(table.get(), 0), GetTableCellWidth(table.get(), 1), GetTableCellWidth(table.get(), 2)};
  }
  std::vector<int> Heights() {
    TABLEROW_VECTOR rows;
    FillTableRowVector(rows, Table().get());
    std::vector<int> heights;
    for (IHTMLTableRow* row : rows) {
      heights.push_back(GetTableRowHeight(row));
      row->Release();
    }
    return heights;
  }
  bool Captured() { return vcl::IsCapturedOnIE(browser->Handle()); }

  std::unique_ptr<vcl::TForm> form;
  vcl::TCppWebBrowser* browser = nullptr;
  ComPtr<ITableDesigner> designer;
};

// Drags of column borders: the right border of a cell, the left border from the second
// column (the first column has none to drag), the last column a span covers, and Alt,
// which leaves the neighbour alone.
TEST_F(TableDesigner, ColumnBorderDrags) {
  struct Case {
    const char* what;
    int x, y, dx;
    vcl::TShiftState shift;
    std::vector<int> widths;
  };
  const Case cases[] = {
      {"right border of a", 98, 15, 20, 0, {120, 80, 100}},
      {"left border of b", 101, 15, -30, 0, {70, 130, 100}},
      {"left edge of the first column", 1, 15, 30, 0, {100, 100, 100}},
      {"right border of the span", 198, 45, 10, 0, {100, 110, 90}},
      {"with Alt", 98, 15, 20, vcl::ssAlt, {120, 100, 100}},
      {"never below 20", 98, 15, -95, 0, {20, 180, 100}},
  };
  for (const Case& c : cases) {
    Load(kTable);
    Drag(c.x, c.y, c.dx, 0, c.shift);
    EXPECT_EQ(Widths(), c.widths) << c.what;
    EXPECT_EQ(CHtmlUndoRedo::NestingDepth(), 0) << c.what;
  }
}

// Row borders: the bottom border keeps the next row compensating; a step that would make
// the row shorter than a pixel is skipped.
TEST_F(TableDesigner, RowBorderDrags) {
  Drag(50, 28, 0, 5);
  EXPECT_EQ(Heights(), (std::vector<int>{35, 25}));
  Load(kTable);
  Drag(50, 28, 0, -40);
  EXPECT_EQ(Heights(), (std::vector<int>{30, 30}));
}

// During a drag: one undo unit, the guide at the dragged border of this document window,
// the resize cursor; after the release the guide is cleared and the capture given back.
TEST_F(TableDesigner, DragIsOneUndoStepWithTheGuide) {
  Move(98, 15);
  EXPECT_EQ(Server().Cursor(), editsurface::kColumnResizeCursor);
  Move(50, 28);
  EXPECT_EQ(Server().Cursor(), editsurface::kRowResizeCursor);
  Move(98, 28);
  EXPECT_EQ(Server().Cursor(), editsurface::kColumnRowResizeCursor);
  Move(50, 15);
  EXPECT_NE(Server().Cursor(), editsurface::kColumnResizeCursor);
  Down(98, 15);
  EXPECT_EQ(CHtmlUndoRedo::NestingDepth(), 1);
  EXPECT_TRUE(Captured());
  Move(108, 15);
  Move(118, 15);
  const TableResizeGuide& guide = TableResizeGuide::Current();
  EXPECT_TRUE(guide.vertical);
  EXPECT_FALSE(guide.horizontal);
  EXPECT_EQ(guide.x, 100);  // the cell's right edge as laid out: its own width holds it
  EXPECT_EQ(guide.window, vcl::GetBrowserDocWindowHandle(browser->Handle()));
  Up(118, 15);
  EXPECT_EQ(Widths(), (std::vector<int>{120, 80, 100}));
  EXPECT_EQ(CHtmlUndoRedo::NestingDepth(), 0);
  EXPECT_FALSE(guide.vertical);
  EXPECT_EQ(guide.window, 0u);
  EXPECT_FALSE(Captured());
}

// A drag also ends on the release of another button and when the designer is given
// another document: the undo unit closes and the capture is given back.
TEST_F(TableDesigner, EveryEndOfADragClosesItsUndoStep) {
  struct Case {
    const char* what;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"right button up", [&] { Up(110, 15, TMouseButton::mbRight); }},
      {"another document", [&] { designer->SetDoc(nullptr, LONG(browser->Handle())); }},
  };
  for (const Case& c : cases) {
    Load(kTable);
    Move(98, 15);
    Down(98, 15);
    Move(110, 15);
    ASSERT_EQ(CHtmlUndoRedo::NestingDepth(), 1) << c.what;
    c.end();
    EXPECT_EQ(CHtmlUndoRedo::NestingDepth(), 0) << c.what;
    EXPECT_FALSE(Captured()) << c.what;
    EXPECT_FALSE(TableResizeGuide::Current().vertical) << c.what;
  }
}

// A press in a cell away from its borders is left to the editor, and the capture taken for
// it is given back at the release.
TEST_F(TableDesigner, APressAwayFromBordersIsTheEditors) {
  Move(50, 15);
  Down(50, 15);
  EXPECT_EQ(CHtmlUndoRedo::NestingDepth(), 0);
  Move(60, 15);
  EXPECT_EQ(Widths(), (std::vector<int>{100, 100, 100}));
  Up(60, 15);
  EXPECT_FALSE(Captured());
  EXPECT_EQ(designer->SetDoc(nullptr, 0), S_OK);
}

// The page painter of the same document window draws the guide while the border is
// dragged, and no more after the release.
TEST_F(TableDesigner, ThePagePainterDrawsTheGuide) {
  auto factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
  factory->SetDoc(browser->Browser().Document());
  const auto greyDots = [&] {
    gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(600, 400));
    browser->PaintTo(screen);
    const gfx::Bitmap& page = screen.Commands().at(0).Picture().bitmap;
    int dots = 0;
    for (int y = 0; y < 60; ++y) dots += page.GetPixel(100, y) == gfx::Color(128, 128, 128);
    return dots;
  };
  EXPECT_EQ(greyDots(), 0);
  Move(98, 15);
  Down(98, 15);
  Move(99, 15);
  EXPECT_GT(greyDots(), 10);
  Up(99, 15);
  EXPECT_EQ(greyDots(), 0);
}

// With a margin around the body the borders are found where they are laid out, the guide
// record holds the page position of the border and the page painter draws it there.
TEST_F(TableDesigner, BordersAndTheGuideWithTheBodysMargin) {
  std::string margined = kTable;
  margined.replace(margined.find("margin:0"), 8, "margin:20px");
  Load(margined.c_str());
  auto factory = Create<IBehaviorFactory>(CLSID_BehaviorFactory, IID_IBehaviorFactory);
  factory->SetDoc(browser->Browser().Document());
  Move(118, 35);
  EXPECT_EQ(Server().Cursor(), editsurface::kColumnResizeCursor);
  Down(118, 35);
  Move(138, 35);
  EXPECT_EQ(TableResizeGuide::Current().x, 120);
  gfx::RecordingSurface screen(gfx::DeviceInfo::Plain(600, 400));
  browser->PaintTo(screen);
  const gfx::Bitmap& page = screen.Commands().at(0).Picture().bitmap;
  int dots = 0;
  for (int y = 20; y < 80; ++y) dots += page.GetPixel(120, y) == gfx::Color(128, 128, 128);
  EXPECT_GT(dots, 10);
  Up(138, 35);
  EXPECT_EQ(Widths(), (std::vector<int>{120, 80, 100}));
}

}  // namespace
