#pragma once
// The edit designer that selects rectangles of table cells with the mouse, in design and
// fill-out mode. A left press in a cell and a move into another cell of the same table (or
// off every table) starts a rectangle; the marked cells follow the mouse until the
// release. A right click keeps the selection when it hits a marked cell and otherwise
// marks the cell under the mouse, so that the view's context menu acts on the marked
// cells; cells the view hands in with SetSelectedCell serve the next right click that
// finds nothing marked. The selector keeps its own list of the cells it counts as
// selected, each with a reference.

#include <vector>

#include "editsurface/Module.h"
#include "editsurface/PainterSupport.h"
#include "platform/base/ComPtr.h"
#include "platform/vcl/Types.h"
#include "webtext/dom/DesignerTlb.h"

namespace editsurface {

extern const platform::DispatchMember kTableSelectorMembers[];

class TTableSelectorImpl final : public platform::ServerObject<ITableSelector, IHTMLEditDesigner> {
 public:
  enum class TState { kIdle = 0, kPressed = 1, kSelecting = 2 };

  TTableSelectorImpl(platform::ServerModule& module, IUnknown* outer) : ServerObject(module, outer) {}
  ~TTableSelectorImpl() override;

  // ITableSelector
  HRESULT SetDoc(IDispatch* document, LONG window) override;
  HRESULT AbortSelection() override;
  HRESULT ClearSelection() override;
  HRESULT SetSelectedCell(IDispatch* cell) override;
  // IHTMLEditDesigner
  HRESULT PreHandleEvent(DISPID id, IHTMLEventObj* event) override;
  HRESULT PostHandleEvent(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT TranslateAccelerator(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT PostEditorEventNotify(DISPID id, IHTMLEventObj* event) override;
  // IDispatch: the methods by their dispids.
  HRESULT GetTypeInfoCount(UINT* count) override { return NoTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return NoTypeInfo(info); }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return platform::TableGetIDsOfNames(kTableSelectorMembers, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    return platform::TableInvoke(kTableSelectorMembers, static_cast<ITableSelector*>(this), id, params, result);
  }

  TState State() const { return m_state; }
  size_t SelectedCount() const { return m_selected.size(); }

 private:
  void* Find(REFIID riid) override;
  bool LeftToTheEditor(IHTMLElement* source);
  void RightPress(IHTMLElement* source, IHTMLTableCell* cell);
  void LeftPress(IHTMLEventObj* event, IHTMLTableCell* cell, IHTMLTable* table);
  HRESULT Move(IHTMLEventObj* event, IHTMLTableCell* cell, IHTMLTable* table);
  void UpdateCellSelection(int x, int y, IHTMLElement* cell);
  void ReadMarkedCells();
  void Release(std::vector<IHTMLTableCell*>& cells);
  void EndPress();

  TState m_state = TState::kIdle;
  int m_startX = 0, m_startY = 0;  // the press point in the anchor table's coordinates
  vcl::HWND m_window = 0;
  platform::ComPtr<IDispatch> m_document;
  platform::ComPtr<IHTMLElement> m_anchorTable;
  platform::ComPtr<IHTMLElement> m_anchorCell;
  std::vector<IHTMLTableCell*> m_selected;  // each holds a reference
  std::vector<IHTMLTableCell*> m_pending;   // each holds a reference
};

}  // namespace editsurface
