#pragma once
// The colour drop-down: a box that shows its colour as a swatch (or its "none" caption for
// the colour "none") and, clicked, drops its menu below itself, whose items (a palette,
// "More Colors...", a "none" item) set the colour through their handlers.

#include <string>

#include "platform/vcl/Controls.h"

namespace vcl {

class TPopupMenu;

// The colour value of "no colour" in the drop-down.
constexpr TColor clNoColor = TColor(0x1FFFFFFF);

class TmbXPJustCombo : public TCustomControl {
 public:
  explicit TmbXPJustCombo(TComponent* AOwner);

  TColor SelectedColor() const { return m_color; }
  // Fires OnChange when the colour changes.
  void SetSelectedColor(TColor color);
  std::u16string NoneCaption() const { return m_noneCaption; }
  void SetNoneCaption(std::u16string_view caption);
  TPopupMenu* DropDownMenu() const { return m_menu; }
  void SetDropDownMenu(TPopupMenu* menu) { m_menu = menu; }

  // Drops the menu below the box (what a click does); true when an item was chosen.
  bool DropDown();
  void Click() override;

  TNotifyEvent OnChange;

 protected:
  void Paint() override;

 private:
  TColor m_color = clBlack;
  std::u16string m_noneCaption;
  TPopupMenu* m_menu = nullptr;
};

}  // namespace vcl
