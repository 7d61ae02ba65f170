#pragma once
// The painter of a form's data table. It tints cells: in design mode those of repeating
// rows and columns; in fill-out mode the cells of a data-bound table that hold a disabled
// control, and the cells of repeating rows whose column carries a highlight colour. Outside
// design mode, while the mouse is over the table, it shows a row icon left of a repeating
// row, a column icon above a repeating column and a sort icon in the corner of a sortable
// header cell, and reports clicks and context-menu clicks on them to its host.
//
// Coordinates: the painting area reaches 20 pixels left of and above the table; table
// coordinates are the painter's minus (20, 20), the table's top-left corner at (0, 0).
// Mouse moves inside the row and column last found (the hover band) do no DOM work.
//
// The host's sink is held without a reference; a null Advise keeps the one there was. The
// painter keeps its connection to the table's events after Detach; the page lets go of it
// as it lets go of the behaviour.

#include <vector>

#include "editsurface/Module.h"
#include "editsurface/PainterSupport.h"
#include "platform/base/ComPtr.h"
#include "platform/gfx/Types.h"
#include "webtext/dom/DesignerTlb.h"
#include "webtext/tables/HtmlTable.h"

namespace gfx {
class DeviceContext;
}
namespace vcl {
class TBitmap;
}

namespace editsurface {

extern const platform::DispatchMember kTablePainterMembers[];

// Tints, ARGB.
inline constexpr gfx::Color kDesignTint{0x19000080};
inline constexpr gfx::Color kDisabledTint{0x4B404040};
inline constexpr gfx::Color kNoHighlight{0x00FFFFFF};
inline constexpr gfx::Color kNewHighlightEntry{0xFF000000};
inline constexpr uint8_t kHighlightAlpha = 50;

// The colour of each COL of the table's first COLGROUP, from its "clv:highlight"
// ("red:green:blue"): no-highlight without one, opaque black unless it has three parts.
std::vector<gfx::Color> GetColumnHighlights(IHTMLElement* table);

// Walks a table once and fills the tinted cells.
class CHtmlTableCellPainter final : public CHtmlTableAccess {
 public:
  // Whether the page is being designed, and whether the table is bound to data.
  enum class TMode { kDesign, kFillOut };
  enum class TBinding { kBound, kUnbound };
  CHtmlTableCellPainter(gfx::DeviceContext& dc, const RECT& bounds, int offsetX, int offsetY, TMode mode,
                        TBinding binding);
  void SetColumnColors(std::vector<gfx::Color> colors) { m_columnColors = std::move(colors); }

  bool OnTableRowFound(IHTMLTableRow* row) override;
  bool OnTableCellFound(IHTMLTableCell* cell) override;
  bool OnTableRowEnd() override;

 private:
  bool PickColor(IHTMLElement* cell, gfx::Color& color) const;

  gfx::DeviceContext& m_dc;
  RECT m_bounds;
  int m_offsetX, m_offsetY;
  bool m_rowRepeating = false;
  TMode m_mode;
  TBinding m_binding;
  std::vector<gfx::Color> m_columnColors;
};

class TTablePainterImpl final
    : public platform::ServerObject<ITablePainter, IElementBehavior, platform::IObjectSafety, IHTMLPainter> {
 public:
  // How far the painting area reaches left of and above the table.
  static constexpr int kExpand = 20;

  TTablePainterImpl(platform::ServerModule& module, IUnknown* outer);

  // ITablePainter
  HRESULT Advise(ITablePainterEvents* events) override;
  // IElementBehavior
  HRESULT Init(IElementBehaviorSite* site) override;
  HRESULT Notify(LONG, VARIANT* value) override { return value ? S_OK : E_POINTER; }
  HRESULT Detach() override;
  // IObjectSafety
  HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) override {
    return m_safety.Get(static_cast<ITablePainter*>(this), riid, supported, enabled);
  }
  HRESULT SetInterfaceSafetyOptions(REFIID, DWORD mask, DWORD enabled) override { return m_safety.Set(mask, enabled); }
  // IHTMLPainter
  HRESULT Draw(RECT bounds, RECT update, LONG drawFlags, HDC dc, void* drawObject) override;
  HRESULT OnResize(SIZE) override { return S_OK; }
  HRESULT GetPainterInfo(HTML_PAINTER_INFO* info) override;
  HRESULT HitTestPoint(POINT point, BOOL* hit, LONG* partId) override;
  // IDispatch: the table's events; Advise is reached through the virtual table only.
  HRESULT GetTypeInfoCount(UINT* count) override { return NoTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return NoTypeInfo(info); }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return platform::TableGetIDsOfNames(kTablePainterMembers, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;

  // The hover state, in table coordinates (for the host's tests and benchmarks).
  const RECT& HoverBand() const { return m_band; }
  const RECT& RowIconRect() const { return m_rowIconRect; }
  const RECT& ColumnIconRect() const { return m_colIconRect; }
  const RECT& SortIconRect() const { return m_sortIconRect; }
  // How many row and column searches ran (each walks the DOM).
  int Searches() const { return m_searches; }

 private:
  struct RowHit {
    int top = 0, height = 0, index = -1, repeatIndex = -1;
  };
  struct ColumnHit {
    platform::ComPtr<IHTMLElement> cell;
    int left = 0, width = 0, index = -1, repeatIndex = -1;
    bool sortable = false;
  };
  enum class TSortable { kAsk, kSkip };
  void* Find(REFIID riid) override;
  void DrawIcons(gfx::DeviceContext& dc, const RECT& bounds);
  bool FindRowAt(int y, RowHit& hit);
  bool FindColumnAt(int x, int row, ColumnHit& hit, TSortable sortable);
  bool IsSortable(IHTMLTableCell* cell, const CDataTableHelper& model) const;
  void UpdateHoverIcons();
  bool UpdateRows();
  void UpdateColumns();
  void ClearHoverIcons();
  void InvalidateTableRect(const RECT& rect);
  void ReportIconClick(VARIANT_BOOL rightClick);

  platform::ComPtr<IHTMLElement> m_table;
  platform::ComPtr<IHTMLElement> m_sortCell;
  platform::ComPtr<IElementBehaviorSite> m_site;
  platform::ComPtr<IHTMLPaintSite> m_paintSite;
  TElementEventConnection m_connection;
  ITablePainterEvents* m_events = nullptr;  // the host's, not owned
  bool m_designMode = false;
  bool m_dataBound = false;
  bool m_sortDisabled = false;
  vcl::TBitmap* m_rowIcon;  // shared resources, not owned
  vcl::TBitmap* m_colIcon;
  vcl::TBitmap* m_sortIcon;
  POINT m_global{0, 0};
  POINT m_point{0, 0};  // table coordinates of the latest hit test
  RECT m_band{0, 0, 0, 0};
  int m_rowIndex = -1;
  int m_sortIndex = -1;
  int m_rowIconIndex = -1;
  int m_colIconIndex = -1;
  RECT m_rowIconRect{0, 0, 0, 0};
  RECT m_colIconRect{0, 0, 0, 0};
  RECT m_sortIconRect{0, 0, 0, 0};
  int m_searches = 0;
  TObjectSafetyOptions m_safety;
};

}  // namespace editsurface
