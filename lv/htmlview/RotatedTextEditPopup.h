#pragma once
// The one-line editor laid over the page for a rotated-text field. Enter commits the text
// (the key is swallowed), Escape drops it, and losing the focus commits it; the finished
// flag makes the commit run once, also when Enter is followed by the focus loss that the
// closing causes. The view closes the editor from a posted message.

#include "platform/vcl/StdCtrls.h"

class THtmlView;

class TRotatedTextEditPopup : public vcl::TEdit {
 public:
  // The view is not owned.
  TRotatedTextEditPopup(vcl::TComponent* owner, THtmlView* view) : vcl::TEdit(owner), m_view(view) {}
  bool Finished() const { return m_finished; }

 protected:
  void KeyPress(char16_t& key) override;
  void DoExit() override;

 private:
  THtmlView* m_view;
  bool m_finished = false;
};
