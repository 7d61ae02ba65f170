/*
 * Carries one in-place edit from focus to its verdict: Enter or Escape goes to the callback, and
 * the owner frees the editor through Close.
 */
#include "platform/vcl/LabelEditor.h"

#include <algorithm>

namespace vcl {

TLabelEditor::TLabelEditor(TWinControl& host, const TRect& label, std::u16string_view text,
                           std::function<void(bool cancel)> end)
    : TEdit(nullptr), m_end(std::move(end)) {
  SetParent(&host);
  SetBounds(label.Left, label.Top, std::max(label.Width() + 40, 60), label.Height() + 2);
  SetText(text);
  SelectAll();
  if (CanFocus()) SetFocus();
}

void TLabelEditor::KeyDown(WORD& Key, TShiftState Shift) {
  if (Key == VK_RETURN || Key == VK_ESCAPE) {
    bool cancel = Key == VK_ESCAPE;
    Key = 0;
    // The list view's callback deletes this editor, so Key is cleared before it and no member is
    // used after it.
    m_end(cancel);
    return;
  }
  TEdit::KeyDown(Key, Shift);
}

void TLabelEditor::Close(TLabelEditor*& editor, TWinControl& host) {
  if (!editor) return;
  TLabelEditor* going = editor;
  editor = nullptr;
  bool hadFocus = going->Focused();
  delete going;
  if (hadFocus && host.CanFocus()) host.SetFocus();
}

}  // namespace vcl
