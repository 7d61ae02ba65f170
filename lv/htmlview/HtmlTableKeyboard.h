#pragma once
// Keyboard moves between the fields of a fill-out page's tables. The arrow keys move from
// a text, rich-text or date field to the next editable one of the row or column, once
// the caret stands at the field's edge in that direction (never out of a selection, nor
// up or down out of a rich-text area); Ctrl+Insert and Ctrl+Delete add and delete the
// data row, Ctrl+Home and Ctrl+End focus the row's first and last field, and Enter in the
// last field of the last data row appends a row. The key-down decides, the key-up acts.
// The view's actions are asked of IDataTableAction; without them, or without a cell, row
// or table around the event's source, the key is left to the browser. A repeat row index
// that is not a number reads as 0. User-interface thread only.

#include <string>

#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlWalkers.h"

// What the view does for the keys; the table comes as IDispatch.
class IDataTableAction {
 public:
  virtual void AddRow(IDispatch* table, int dataRow) = 0;
  virtual void DeleteRow(IDispatch* table, int dataRow) = 0;
  virtual void Redraw(IDispatch* table, int index) = 0;
  virtual void FocusRowStart(IDispatch* table, int tableRow) = 0;
  virtual void FocusRowEnd(IDispatch* table, int tableRow) = 0;

 protected:
  ~IDataTableAction() = default;
};

class CHtmlTableKeyboardHandlerCore : public CHtmlElemAccess {
 public:
  enum EDirection { kNone = 0, kLeft = 1, kRight = 2, kUp = 3, kDown = 4 };

  explicit CHtmlTableKeyboardHandlerCore(IDataTableAction* actions);
  CHtmlTableKeyboardHandlerCore(const CHtmlTableKeyboardHandlerCore&) = delete;
  CHtmlTableKeyboardHandlerCore& operator=(const CHtmlTableKeyboardHandlerCore&) = delete;

  void SetDocument(IHTMLDocument2* document);
  // Attaches the key handlers to every editable text, rich-text and date field in a table
  // row; always goes on with the walk.
  bool OnElementFound(IHTMLElement* element) override;
  // The same over our own engine's page, the kind and the row read where they lie: only the
  // fields in a row are wrapped, not every element of the page and the cells and rows
  // around each field.
  bool OnEngineElement(html::Element& element) override;
  void OnKeyDown();
  void OnKeyUp();
  void SkipNextKeyEvent() { m_skipNextKeyUp = true; }
  // Whether Enter in the field should append a row: it is in the last data row of a data
  // table and no editable field follows it in the row.
  static bool IsLastEditableCell(IHTMLElement* element);

  bool MovePending() const { return m_movePending; }
  EDirection Direction() const { return m_direction; }

 private:
  struct TCurrentCell {
    platform::ComPtr<IHTMLTableCell> cell;
    platform::ComPtr<IHTMLTableRow> row;
    platform::ComPtr<IHTMLTable> table;
  };
  // Hooks the keys to a field of the kind just read, when it takes typed input.
  void AttachKeys(IHTMLElement* element);
  static TCurrentCell CellOf(IHTMLElement* element);
  TCurrentCell CurrentCell();
  bool MayLeave(IHTMLElement* source, EDirection direction);
  void RunCommand(int key, bool ctrl, const TCurrentCell& current);
  void MoveFocus(const TCurrentCell& current);

  IDataTableAction* m_actions;  // not owned; may be null
  platform::ComPtr<IHTMLDocument2> m_document;
  platform::ComPtr<IDispatch> m_keyDown;
  platform::ComPtr<IDispatch> m_keyUp;
  bool m_movePending = false;
  bool m_skipNextKeyUp = false;
  EDirection m_direction = kNone;
  std::u16string m_kind;
  ATL::CComBSTR m_controlAttribute{u"clv:control"};
};

// The core over a view that implements the actions.
template <class View>
class CHtmlTableKeyboardHandler {
 public:
  explicit CHtmlTableKeyboardHandler(View* view) : m_core(view) {}
  void Attach(IHTMLDocument2* document) {
    m_core.SetDocument(document);
    IterateHtmlDoc(document, &m_core);
  }
  void SkipNextKeyEvent() { m_core.SkipNextKeyEvent(); }
  bool IsLastEditableCell(IHTMLElement* element) { return m_core.IsLastEditableCell(element); }
  CHtmlTableKeyboardHandlerCore& Core() { return m_core; }

 private:
  CHtmlTableKeyboardHandlerCore m_core;
};
