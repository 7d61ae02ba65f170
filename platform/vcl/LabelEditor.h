#pragma once
// The in-place editor of the labels of trees and list views: an edit over the label that
// Enter closes keeping the text and Escape closes cancelling. Internal to platform/vcl.

#include <functional>
#include <string_view>

#include "platform/vcl/StdCtrls.h"

namespace vcl {

class TLabelEditor : public TEdit {
 public:
  // Opens over `label` (client units of `host`) with `text` selected, focused when the
  // host's form allows; `end` hears Enter (false) or Escape (true).
  TLabelEditor(TWinControl& host, const TRect& label, std::u16string_view text, std::function<void(bool cancel)> end);
  void KeyDown(WORD& Key, TShiftState Shift) override;
  bool WantsKey(WORD key, TShiftState) const override { return key == VK_RETURN || key == VK_ESCAPE; }

  // Frees the editor (nothing for null) and gives the focus back to `host` when the editor
  // had it.
  static void Close(TLabelEditor*& editor, TWinControl& host);

 private:
  std::function<void(bool cancel)> m_end;
};

}  // namespace vcl
