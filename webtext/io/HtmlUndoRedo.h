#pragma once
// Undo units of program-made page changes. A CHtmlUndoRedo on the stack brackets the
// changes of one command, so the browser's undo takes them back in one step. Only the
// outermost object alive opens and closes a unit (with its title); inner ones, for any
// document, only count. Changes the user must not undo one by one are bracketed under
// kSkipUndoTitle, and ExecuteHtmlUndoRedos steps over such units. A document without
// markup services gives no unit; one without an undo manager or a command target makes
// ExecuteHtmlUndoRedos do nothing. User-interface thread only.

#include "platform/html/mshtml/MsHtmlEdit.h"

class CHtmlUndoRedo {
 public:
  CHtmlUndoRedo(IDispatch* document, const char16_t* title);
  ~CHtmlUndoRedo();
  CHtmlUndoRedo(const CHtmlUndoRedo&) = delete;
  CHtmlUndoRedo& operator=(const CHtmlUndoRedo&) = delete;

  static constexpr const char16_t* kSkipUndoTitle = u"LV:SkipUndo";
  // The objects alive in the process.
  static int NestingDepth();

 private:
  IMarkupServices* m_markup = nullptr;  // one reference; only in the outermost object
};

// IDM_UNDO or IDM_REDO, repeated while the unit just undone (redone) was a kSkipUndoTitle
// one, so the first unit of another title below them goes too. Any other command does
// nothing.
void ExecuteHtmlUndoRedos(IDispatch* document, unsigned long command);
