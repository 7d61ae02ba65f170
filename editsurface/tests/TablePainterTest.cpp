// The table painter on a laid-out data table: the tints per mode, the hover icons with
// their band, and the icon clicks reported to the host.

#include <algorithm>

#include "editsurface/SharedResource.h"
#include "editsurface/TablePainter.h"
#include "editsurface/tests/LaidOutPage.h"

namespace table_painter_test {

using namespace designertest;
using editsurface::TTablePainterImpl;

constexpr DISPID kMouseMove = -606;
constexpr DISPID kMouseOut = static_cast<DISPID>(0x80010009);
constexpr DISPID kClick = -600;
constexpr DISPID kContextMenu = 1023;

// Three columns of 60 pixels; a header row and a repeating body row of 20 pixels. The
// table's box starts at (40, 40), so the painter's bounds at (20, 20).
std::string DataTable(const char* tableAttributes) {
  return std::string(
             "<html><head><style>td{width:60px;height:20px;padding:0}</style></head>"
             "<body style='margin:0'><table id=t clv:datatable=table ") +
         tableAttributes +
         " cellspacing=0 cellpadding=0 style='position:absolute;left:40px;top:40px'>"
         "<colgroup><col clv:highlight='255:0:0'><col><col clv:highlight='1:2'></colgroup>"
         "<tbody clv:datatable=header><tr><td id=h0>A</td><td id=h1 clv:repeatcolindex=0>B</td><td>C</td></tr>"
         "</tbody><tbody clv:datatable=body><tr id=r0 clv:repeatrowindex=0><td><span id=x clv:control=text>1"
         "</span></td><td clv:repeatcolindex=0>2</td><td><span clv:control=text clv:disabled=true>3</span></td>"
         "</tr></tbody></table></body></html>";
}

std::tuple<LONG, LONG, LONG, LONG> Sides(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

struct Click {
  LONG x, y;
  std::u16string element;
  ETablePainterEvent id;
  LONG index;
  VARIANT_BOOL right;
};

// The host: gives every new table painter its sink and records its clicks.
struct Host final : platform::ComObject<IBehaviorFactoryEvents, ITablePainterEvents> {
  std::vector<Click> clicks;
  HRESULT OnCreate(IDispatch* made) override {
    if (auto painter = Query<ITablePainter>(made, IID_ITablePainter)) painter->Advise(this);
    return S_OK;
  }
  HRESULT OnClick(LONG x, LONG y, IDispatch* element, ETablePainterEvent id, LONG index, VARIANT_BOOL right) override {
    clicks.push_back({x, y, Label(Query<IHTMLElement>(element, IID_IHTMLElement).get()), id, index, right});
    return S_OK;
  }
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IBehaviorFactoryEvents) return static_cast<IBehaviorFactoryEvents*>(this);
    return riid == IID_ITablePainterEvents ? static_cast<ITablePainterEvents*>(this) : nullptr;
  }
};

class TablePainter : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterLibrary();
    host = new Host;
    held = ComPtr<IUnknown>(static_cast<IBehaviorFactoryEvents*>(host));
  }
  TTablePainterImpl* Attach(LaidOutPage& page) {
    page.AttachBehaviors(host);
    std::vector<IHTMLPainter*> painters = html::PaintersOf(page.Id(u"t"));
    EXPECT_EQ(painters.size(), 1u);
    return painters.empty() ? nullptr : static_cast<TTablePainterImpl*>(painters[0]);
  }
  // The mouse at a point of table coordinates: the hit test, then the move event.
  static void MoveTo(TTablePainterImpl* painter, LaidOutPage& page, int x, int y) {
    BOOL hit = FALSE;
    LONG part = 0;
    painter->HitTestPoint(POINT{x + 20, y + 20}, &hit, &part);
    html::FireElementEvent(page.Id(u"t"), kMouseMove);
  }
  // The tinted fills of a paint: colour and top-left corner.
  static std::vector<std::tuple<uint32_t, double, double>> Tints(const std::vector<gfx::RecordedCommand>& all) {
    std::vector<std::tuple<uint32_t, double, double>> out;
    for (const auto& c : all) {
      const bool tint = c.Shape().fill.color.GetA() < 255 || c.Shape().fill.color == gfx::Color(0xFF000000);
      if (c.kind != gfx::CommandKind::Fill || !tint) continue;
      const gfx::RectD box = gfx::FiguresBounds(c.Shape().logical);
      out.emplace_back(c.Shape().fill.color.GetValue(), box.left, box.top);
    }
    return out;
  }
  std::vector<std::u16string> log;
  StandIns standIns{{{&CLSID_FormPainter, u"FORMPAINTER"},
                     {&CLSID_PagePainter, u"PAGEPAINTER"},
                     {&CLSID_TableBorderPainter, u"BORDERS"}},
                    log};
  Host* host = nullptr;
  ComPtr<IUnknown> held;
};

// Tints per mode: design tints repeating rows and columns once each; fill-out tints the
// cells of repeating rows by their COL's highlight (three numbers: alpha 50; two: opaque
// black; none: nothing) and, in a bound table, a cell holding a disabled control.
TEST_F(TablePainter, TintsPerModeAndBinding) {
  using Tint = std::tuple<uint32_t, double, double>;
  struct Case {
    const char* what;
    bool design;
    const char* attributes;
    std::vector<Tint> tints;
  };
  const Case cases[] = {
      {"design", true, "", {{0x19000080, 100, 40}, {0x19000080, 40, 60}, {0x19000080, 100, 60}, {0x19000080, 160, 60}}},
      {"fill-out", false, "", {{0x32FF0000, 40, 60}, {0xFF000000, 160, 60}}},
      {"bound", false, "clv:datasrc-row=items", {{0x32FF0000, 40, 60}, {0x4B404040, 160, 60}}},
  };
  for (const Case& c : cases) {
    LaidOutPage page(DataTable(c.attributes), c.design);
    TTablePainterImpl* painter = Attach(page);
    ASSERT_TRUE(painter) << c.what;
    EXPECT_EQ(Tints(page.Paint()), c.tints) << c.what;
  }
}

// Fill-out hover: the row icon left of a repeating row, the column icon above a repeating
// column (the row icon's size), the sort icon in the corner of a sortable header cell.
// Moves inside the band search nothing; leaving it searches again.
TEST_F(TablePainter, HoverIconsFollowTheBand) {
  LaidOutPage page(DataTable(""), /*design=*/false);
  TTablePainterImpl* painter = Attach(page);
  ASSERT_TRUE(painter);
  MoveTo(painter, page, 80, 30);  // the body row, middle column
  EXPECT_EQ(Sides(painter->RowIconRect()), Sides(RECT{-15, 20, 0, 35}));
  EXPECT_EQ(Sides(painter->ColumnIconRect()), Sides(RECT{60, -15, 75, 0}));
  EXPECT_EQ(Sides(painter->HoverBand()), Sides(RECT{60, 20, 120, 40}));
  const int searches = painter->Searches();
  MoveTo(painter, page, 100, 35);
  EXPECT_EQ(painter->Searches(), searches);  // inside the band: no DOM search
  MoveTo(painter, page, 20, 35);
  EXPECT_EQ(painter->Searches(), searches + 1);  // another column of the same row
  EXPECT_TRUE(painter->ColumnIconRect().right <= painter->ColumnIconRect().left);
  const auto images = [&] {
    std::vector<std::pair<double, double>> at;
    for (const auto& c : page.Paint())
      if (c.kind == gfx::CommandKind::Image)
        at.emplace_back(c.Picture().image.destination.left, c.Picture().image.destination.top);
    return at;
  };
  EXPECT_EQ(images(), (std::vector<std::pair<double, double>>{{25, 60}}));  // the row icon only
  MoveTo(painter, page, 10, 10);                                            // the header cell over a sortable column
  EXPECT_EQ(Sides(painter->SortIconRect()), Sides(RECT{44, 4, 58, 18}));
  EXPECT_TRUE(painter->RowIconRect().right <= painter->RowIconRect().left);
  // Above the table the band is the strip; the column search uses the last grid row.
  MoveTo(painter, page, 80, -5);
  EXPECT_EQ(painter->HoverBand().top, -20);
  EXPECT_EQ(painter->HoverBand().bottom, 0);
  EXPECT_EQ(Sides(painter->ColumnIconRect()), Sides(RECT{60, -15, 75, 0}));
  // Shared pixels, coming from outside the band: the upper row, the right column.
  MoveTo(painter, page, 60, 20);
  EXPECT_EQ(Sides(painter->HoverBand()), Sides(RECT{60, 0, 120, 20}));
  html::FireElementEvent(page.Id(u"t"), kMouseOut);
  EXPECT_TRUE(images().empty());
}

// Clicks on icons reach the host with the global point, the element, the event and the
// index; a context-menu click carries VARIANT_TRUE; a click on no icon sends nothing.
TEST_F(TablePainter, IconClicksReachTheHost) {
  LaidOutPage page(DataTable(""), /*design=*/false);
  TTablePainterImpl* painter = Attach(page);
  ASSERT_TRUE(painter);
  MoveTo(painter, page, 10, 30);
  BOOL hit = FALSE;
  LONG part = 7;
  EXPECT_EQ(painter->HitTestPoint(POINT{20 - 5, 20 + 25}, &hit, &part), S_OK);  // the strip left of the table
  EXPECT_TRUE(hit);
  EXPECT_EQ(part, 0);
  html::FireElementEvent(page.Id(u"t"), kContextMenu);
  ASSERT_EQ(host->clicks.size(), 1u);
  EXPECT_EQ(host->clicks[0].id, tpeRowIconClick);
  EXPECT_EQ(host->clicks[0].element, u"t");
  EXPECT_EQ(host->clicks[0].index, 0);
  EXPECT_EQ(host->clicks[0].right, VARIANT_TRUE);
  MoveTo(painter, page, 10, 10);
  painter->HitTestPoint(POINT{20 + 50, 20 + 10}, &hit, &part);  // on the sort icon
  EXPECT_FALSE(hit);                                            // over the table the cells' events carry the clicks
  html::FireElementEvent(page.Id(u"t"), kClick);
  ASSERT_EQ(host->clicks.size(), 2u);
  EXPECT_EQ(host->clicks[1].id, tpeSortIconClick);
  EXPECT_EQ(host->clicks[1].element, u"h0");
  EXPECT_EQ(host->clicks[1].index, 0);
  EXPECT_EQ(host->clicks[1].right, VARIANT_FALSE);
  painter->HitTestPoint(POINT{20 + 30, 20 + 10}, &hit, &part);
  html::FireElementEvent(page.Id(u"t"), kClick);
  EXPECT_EQ(host->clicks.size(), 2u);
}

// Design mode: no icon is shown, hit or clicked; "clv:sort" "disabled" (exactly) hides
// the sort icon.
TEST_F(TablePainter, NoIconsInDesignOrWithSortDisabled) {
  struct Case {
    bool design;
    const char* attributes;
    bool sortIcon;
  };
  for (const Case& c :
       {Case{true, "", false}, Case{false, "clv:sort=disabled", false}, Case{false, "clv:sort=Disabled", true}}) {
    LaidOutPage page(DataTable(c.attributes), c.design);
    TTablePainterImpl* painter = Attach(page);
    ASSERT_TRUE(painter);
    MoveTo(painter, page, 10, 10);
    EXPECT_EQ(painter->SortIconRect().right > painter->SortIconRect().left, c.sortIcon) << c.attributes;
    BOOL hit = TRUE;
    LONG part = 0;
    EXPECT_EQ(painter->HitTestPoint(POINT{5, 30}, &hit, &part), c.design ? S_FALSE : S_OK);
  }
  LaidOutPage page(DataTable(""), /*design=*/false);
  TTablePainterImpl* painter = Attach(page);
  HTML_PAINTER_INFO info{};
  EXPECT_EQ(painter->GetPainterInfo(&info), S_OK);
  EXPECT_EQ(info.lFlags, 0x21);
  EXPECT_EQ(info.rcExpand.left, 20);
  EXPECT_EQ(info.rcExpand.top, 20);
  VARIANT value;
  platform::VariantInit(&value);
  EXPECT_EQ(painter->Notify(0, &value), S_OK);
  EXPECT_EQ(painter->Notify(0, nullptr), E_POINTER);
  EXPECT_EQ(painter->HitTestPoint(POINT{1, 1}, nullptr, nullptr), E_POINTER);
}

// The colour list: one entry per COL of the first COLGROUP.
TEST(TableHighlights, OneEntryPerColOfTheFirstGroup) {
  struct Case {
    const char* cols;
    std::vector<uint32_t> colors;
  };
  const Case cases[] = {
      {"", {}},
      {"<colgroup><col clv:highlight='0:128:255'><col clv:highlight='300:1:2'></colgroup>", {0x320080FF, 0x322C0102}},
      {"<colgroup><col clv:highlight='a:b:c'><col clv:highlight='1:2:3:4'><col></colgroup><colgroup><col>"
       "</colgroup>",
       {0x32000000, 0xFF000000, 0x00FFFFFF}},
  };
  for (const Case& c : cases) {
    Page page(std::string("<body><table id=t>") + c.cols + "<tr><td>x</td></tr></table></body>");
    std::vector<uint32_t> got;
    for (gfx::Color color : editsurface::GetColumnHighlights(page.ById(u"t").get())) got.push_back(color.GetValue());
    EXPECT_EQ(got, c.colors) << c.cols;
  }
}

}  // namespace table_painter_test
