#pragma once
// The edit designer that resizes table columns and rows by dragging cell borders with the
// left mouse button: the resize cursor near a border, the width of a column or the height
// of a row following the mouse, the neighbouring column or row compensating unless Alt is
// held, the whole drag one undo step, and the dragged border published in the process's
// resize guide for the page painter to draw. It serves every TD alike; TH cells are not
// resized.
//
// A drag ends at any mouse-up, whichever the button, when the designer is given another
// document, and when it is destroyed: the undo unit closes (undo units nest across the
// process, so one left open would swallow every later edit), the guide is cleared and the
// mouse capture it took is released. Every mouse-up releases a capture it took.

#include <memory>

#include "editsurface/Module.h"
#include "editsurface/PainterSupport.h"
#include "platform/base/ComPtr.h"
#include "platform/vcl/Types.h"
#include "webtext/dom/DesignerTlb.h"

class CHtmlUndoRedo;

namespace editsurface {

extern const platform::DispatchMember kTableDesignerMembers[];

class TTableDesignerImpl final : public platform::ServerObject<ITableDesigner, IHTMLEditDesigner> {
 public:
  // How near a border (pixels inside the cell) the resize cursor shows and a drag starts.
  static constexpr int kFarEdge = 3;
  static constexpr int kNearEdge = 1;

  TTableDesignerImpl(platform::ServerModule& module, IUnknown* outer);
  ~TTableDesignerImpl() override;

  // ITableDesigner
  HRESULT SetDoc(IDispatch* document, LONG window) override;
  // IHTMLEditDesigner
  HRESULT PreHandleEvent(DISPID id, IHTMLEventObj* event) override;
  HRESULT PostHandleEvent(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT TranslateAccelerator(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT PostEditorEventNotify(DISPID, IHTMLEventObj*) override { return S_OK; }
  // IDispatch: SetDoc by its dispid.
  HRESULT GetTypeInfoCount(UINT* count) override { return NoTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo** info) override { return NoTypeInfo(info); }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return platform::TableGetIDsOfNames(kTableDesignerMembers, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT*) override {
    return platform::TableInvoke(kTableDesignerMembers, static_cast<ITableDesigner*>(this), id, params, result);
  }

  bool Dragging() const { return m_column != TColumnBorder::kNone || m_row != TRowBorder::kNone; }

 private:
  enum class TColumnBorder { kNone, kLeft, kRight };
  enum class TRowBorder { kNone, kTop, kBottom };
  // What PreHandleEvent reads of one event.
  struct Event {
    DISPID id = 0;
    LONG button = 0;
    platform::ComPtr<IHTMLElement> source;
    std::u16string tag;
    LONG offsetX = 0, offsetY = 0, clientX = 0, clientY = 0;
    bool shift = false, ctrl = false, alt = false;
    platform::ComPtr<IHTMLElement> cell;  // the TD that holds the source, if any
    LONG cellWidth = 0, cellHeight = 0;
  };
  void* Find(REFIID riid) override;
  bool ReadEvent(DISPID id, IHTMLEventObj* event, Event& e);
  void LocateInCell(Event& e);
  bool ControlsOrImagesSelected();
  HRESULT MouseMove(Event& e);
  HRESULT MouseDown(const Event& e);
  HRESULT MouseUp(const Event& e);
  void StartDrag(const Event& e);
  void EndDrag();
  void ResizeColumn(int distance);
  void ResizeRow(int distance);
  void UpdateResizeGuide();
  void SetResizeCursor(bool vertical, bool horizontal);
  void RedrawDocumentWindow();
  void FindCellPosition(IHTMLElement* cell, int& row, int& column);
  void TakeCapture();

  int m_lastX = 0, m_lastY = 0;
  TColumnBorder m_column = TColumnBorder::kNone;
  TRowBorder m_row = TRowBorder::kNone;
  bool m_buttonDown = false;
  bool m_keepNeighbour = false;
  bool m_captured = false;  // this designer took the mouse capture
  platform::ComPtr<IHTMLDocument2> m_document;
  platform::ComPtr<IHTMLTableCell> m_dragCell;
  platform::ComPtr<IHTMLTable> m_dragTable;
  int m_resizeRow = 0;
  int m_resizeColumn = 0;
  vcl::HWND m_window = 0;
  std::unique_ptr<CHtmlUndoRedo> m_undo;
};

}  // namespace editsurface
