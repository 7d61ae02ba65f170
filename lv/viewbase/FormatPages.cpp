/*
 * Builds the colour combo, its popup menu and the colour dialog, and wires them so that No Line,
 * the palette and the dialog all go through one `choose` function. The components are created with
 * the given owner and handed back as plain pointers.
 */
#include "lv/viewbase/FormatPages.h"

using namespace vcl;

TColorDropDown MakeColorDropDown(TComponent* owner, TWinControl* parent, ENoLineItem noLine,
                                 std::function<TColor()> seed, std::function<void()> changed) {
  TColorDropDown d;
  d.combo = new TmbXPJustCombo(owner);
  d.combo->SetName(u"cbColor");
  d.combo->SetParent(parent);
  d.menu = new TTBXPopupMenu(owner);
  d.menu->SetName(u"pmColor");
  d.dialog = new TmbOfficeColorDialog(owner);
  d.dialog->SetName(u"dlgOfficeColor");
  // Captured by value, because the handlers run after d and the parameters are gone.
  auto choose = [combo = d.combo, changed](TColor color) {
    combo->SetSelectedColor(color);
    if (changed) changed();
  };
  if (noLine == ENoLineItem::kWith) {
    d.noLine = new TTBXItem(owner);
    d.noLine->SetName(u"tbiNoLine");
    d.noLine->SetCaption(u"No Line");
    d.noLine->OnClick = [choose](TObject*) { choose(clNoColor); };
    d.menu->Items()->Add(d.noLine);
    d.menu->Items()->Add(new TTBXSeparatorItem(owner));
  }
  d.palette = new TTBXColorPalette(owner);
  d.palette->SetName(u"tbiColorPalette");
  d.palette->OnChange = [choose, palette = d.palette](TObject*) { choose(palette->Color()); };
  d.menu->Items()->Add(d.palette);
  d.menu->Items()->Add(new TTBXSeparatorItem(owner));
  d.moreColors = new TTBXItem(owner);
  d.moreColors->SetName(u"tbiColorMoreColors");
  d.moreColors->SetCaption(u"More Colors...");
  d.moreColors->OnClick = [choose, dialog = d.dialog, seed](TObject*) {
    dialog->SetSelectedColor(seed ? seed() : clBlack);
    // Cancelling the dialog leaves the combo's colour and does not run `changed`.
    if (dialog->Execute()) choose(dialog->SelectedColor());
  };
  d.menu->Items()->Add(d.moreColors);
  // The palette takes the combo's colour at each popup, so a colour set by the host or the dialog
  // is passed on to it too.
  d.menu->OnPopup = [palette = d.palette, combo = d.combo](TObject*) { palette->SetColor(combo->SelectedColor()); };
  d.combo->SetDropDownMenu(d.menu);
  return d;
}
