/*
 * Runs the font page: lists, edit boxes, check boxes and a colour combo feed one sample panel.
 * Changes end in OnSampleChange, which reads the controls and writes the font of pnlSample; that
 * font then serves as the last accepted choice, from which OnEditBoxExit replaces unfinished text.
 * The setters work through the same controls and so take the same path. m_sampleUpdates gates it:
 * while it is off the host can set several fields, and switching it on refreshes the sample once.
 */
#include "lv/viewbase/FontPage.h"

#include <algorithm>
#include <string>

#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "platform/base/Ascii.h"
#include "platform/base/TextMetrics.h"
#include "platform/base/Utf.h"

using namespace vcl;

namespace {

// Must stay ascending: OnSampleChange takes the first and last entries as the smallest and largest
// size.
constexpr int kSizes[] = {8, 10, 12, 14, 18, 24, 36};
// In the order of EFontStyleItem, as the array index becomes both the list position and the item's
// object value.
constexpr unsigned kStyleStrings[] = {IDS_FONT_REGULAR, IDS_FONT_ITALIC, IDS_FONT_BOLD, IDS_FONT_BOLD_ITALIC};

// Keeps a small number in an item's object slot; the pointer is never dereferenced, and AsValue
// turns it back.
TObject* AsObject(int value) { return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(value)); }
int AsValue(TObject* object) { return static_cast<int>(reinterpret_cast<std::intptr_t>(object)); }

// Names the list leaves out: the default entry, the "WST_" families and two old ones.
bool IsListedFont(const std::u16string& name, const std::u16string& defaultName) {
  return name != defaultName && name.find(u"WST_") == std::u16string::npos && name != u"Roman" && name != u"Script";
}

template <class T>
T* Make(TComponent* owner, TWinControl* parent, const char16_t* name, TRect bounds) {
  auto* control = new T(owner);
  control->SetName(name);
  control->SetParent(parent);
  control->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  return control;
}

void MakeCaption(TComponent* owner, TWinControl* parent, const char16_t* caption, int left, int top,
                 TWinControl* focus) {
  auto* label = Make<TLabel>(owner, parent, u"", {left, top, left + 100, top + 13});
  label->SetCaption(caption);
  label->SetFocusControl(focus);
}

}  // namespace

TFontPage::TFontPage(TComponent* owner) : TFrame(owner) {
  SetName(u"FontPage");
  SetBounds(0, 0, kWidth, kHeight);
  BuildFontLists();
  BuildEffects();
}

void TFontPage::BuildFontLists() {
  ebFont = Make<TEdit>(this, this, u"ebFont", {8, 22, 168, 43});
  lbFont = Make<TListBox>(this, this, u"lbFont", {8, 44, 168, 124});
  MakeCaption(this, this, u"&Font:", 8, 6, ebFont);
  // OnFontChange relies on the sorted order to find the first name past the typed text.
  lbFont->SetSorted(true);
  FillFontNames();
  ebStyle = Make<TEdit>(this, this, u"ebStyle", {176, 22, 286, 43});
  lbStyle = Make<TListBox>(this, this, u"lbStyle", {176, 44, 286, 124});
  MakeCaption(this, this, u"F&ont style:", 176, 6, ebStyle);
  for (int i = 0; i < 4; ++i) lbStyle->AddItem(LoadLvString(kStyleStrings[i]), AsObject(i));
  lbStyle->SetItemIndex(fsiRegular);
  ebStyle->SetText(lbStyle->Items().Strings(fsiRegular));
  ebSize = Make<TEdit>(this, this, u"ebSize", {294, 22, 367, 43});
  lbSize = Make<TListBox>(this, this, u"lbSize", {294, 44, 367, 124});
  MakeCaption(this, this, u"&Size:", 294, 6, ebSize);
  for (int size : kSizes) lbSize->AddItem(platform::FromUtf8(std::to_string(size)), AsObject(size));
  // Handlers are attached after the first items and texts are in place: m_sampleUpdates starts
  // true, and OnSampleChange uses pnlSample and cbColor, which exist only once BuildEffects has
  // run.
  lbFont->OnClick = [this](TObject* s) { OnSampleChange(s); };
  lbStyle->OnClick = [this](TObject* s) { OnSampleChange(s); };
  ebSize->OnChange = [this](TObject* s) { OnSampleChange(s); };
  ebFont->OnChange = [this](TObject* s) { OnFontChange(s); };
  ebStyle->OnChange = [this](TObject* s) { OnStyleChange(s); };
  lbSize->OnClick = [this](TObject* s) { OnSizeChange(s); };
  for (TEdit* field : {ebFont, ebStyle, ebSize}) field->OnExit = [this](TObject* s) { OnEditBoxExit(s); };
}

void TFontPage::BuildEffects() {
  pnlEffects = Make<TPanel>(this, this, u"pnlEffects", {8, 132, 168, 211});
  pnlEffects->SetCaption(u"");
  MakeCaption(this, pnlEffects, u"Effects ", 4, 2, nullptr);
  xbUnderline = Make<TCheckBox>(this, pnlEffects, u"xbUnderline", {8, 20, 150, 37});
  xbUnderline->SetCaption(u"&Underline");
  xbStrikeOut = Make<TCheckBox>(this, pnlEffects, u"xbStrikeOut", {8, 40, 150, 57});
  xbStrikeOut->SetCaption(u"S&trikethrough");
  for (TCheckBox* box : {xbUnderline, xbStrikeOut}) box->OnClick = [this](TObject* s) { OnSampleChange(s); };
  // Both lambdas read the members when they run, so the dialog opens with the host's latest colour
  // and cbColor is set by then.
  const TColorDropDown drop = MakeColorDropDown(
      this, pnlEffects, ENoLineItem::kWithout, [this] { return m_hostColor; }, [this] { OnSampleChange(cbColor); });
  cbColor = drop.combo, pmColor = drop.menu, tbiColorPalette = drop.palette;
  tbiColorMoreColors = drop.moreColors, dlgOfficeColor = drop.dialog;
  cbColor->SetBounds(56, 58, 96, 20);
  cbColor->SetSelectedColor(clNoColor);
  cbColor->OnChange = [this](TObject* s) { OnSampleChange(s); };
  MakeCaption(this, pnlEffects, u"&Color:", 8, 62, nullptr);
  pnlSample = Make<TPanel>(this, this, u"pnlSample", {176, 140, 367, 211});
  pnlSample->SetCaption(u"AaBbYyJj");
  pnlSample->SetColor(clWhite);
  MakeCaption(this, this, u"Preview  ", 176, 126, nullptr);
}

void TFontPage::FillFontNames() {
  const std::u16string defaultName = LoadLvString(IDS_FONT_DEFAULT);
  for (const std::u16string& name : platform::InstalledFontFamilies())
    if (IsListedFont(name, defaultName)) lbFont->Items().Add(name);
}

void TFontPage::SetSampleUpdates(bool on) {
  m_sampleUpdates = on;
  if (on) OnSampleChange(this);
}

void TFontPage::SetFontName(const std::u16string& name) { ebFont->SetText(name); }

void TFontPage::SetFontSize(int size) {
  ebSize->SetText(size < 0 ? std::u16string() : platform::FromUtf8(std::to_string(size)));
}

// Changes one flag and keeps the other, using list positions as EFontStyleItem values.
// SetBold(ffOn) with Italic (1) matches onFrom and gives Bold Italic (3); SetItalic(ffOff) then
// matches onTo and gives Bold (2). A mixed state clears the selection, and later on or off calls
// return early, so it stays cleared until a style is chosen.
void TFontPage::SwapStyle(int state, EFontStyleItem offFrom, EFontStyleItem offTo, EFontStyleItem onFrom,
                          EFontStyleItem onTo) {
  if (state == ffMixed) {
    lbStyle->SetItemIndex(-1);
    return;
  }
  const int current = lbStyle->ItemIndex();
  if (current < 0) return;
  int next = current;
  if (state == ffOff && current == offFrom) next = offTo;
  if (state == ffOff && current == onTo) next = onFrom;
  if (state == ffOn && current == onFrom) next = onTo;
  if (state == ffOn && current == offTo) next = offFrom;
  lbStyle->SetItemIndex(next);
  OnSampleChange(lbStyle);
}

// Bold off: Bold becomes Regular, Bold Italic Italic; on the reverse.
void TFontPage::SetBold(int state) { SwapStyle(state, fsiBold, fsiRegular, fsiItalic, fsiBoldItalic); }
// Italic off: Italic becomes Regular, Bold Italic Bold; on the reverse.
void TFontPage::SetItalic(int state) { SwapStyle(state, fsiItalic, fsiRegular, fsiBold, fsiBoldItalic); }

namespace {
// Grey stands for mixed; OnSampleChange counts only cbChecked, so the sample shows a mixed flag as
// off.
TCheckBoxState CheckState(int state) { return state == ffOn ? cbChecked : state == ffMixed ? cbGrayed : cbUnchecked; }
}  // namespace

void TFontPage::SetUnderline(int state) { xbUnderline->SetState(CheckState(state)); }
void TFontPage::SetStrikeOut(int state) { xbStrikeOut->SetState(CheckState(state)); }

// m_hostColor keeps the host's colour even after the user picks another, since no other method
// writes it.
void TFontPage::SetFontColor(TColor color) {
  m_hostColor = color;
  cbColor->SetSelectedColor(color);
}

void TFontPage::OnSampleChange(TObject*) {
  if (!m_sampleUpdates) return;
  TFont& font = pnlSample->Font();
  if (lbFont->ItemIndex() >= 0) {
    const std::u16string name = lbFont->Items().Strings(lbFont->ItemIndex());
    // Written only when different, so a call that comes back through OnFontChange finds equal text
    // and goes no further.
    if (ebFont->Text() != name) ebFont->SetText(name);
    font.SetName(name);
  }
  const int size = groundwork::BaseStrToInt(ebSize->Text().c_str(), 0);
  if (size != 0) {
    const int item = lbSize->Items().IndexOf(ebSize->Text());
    lbSize->SetItemIndex(item);
    // Only a listed size reaches the sample: 14 selects item 3 and is applied, while 11 clears the
    // selection and leaves the sample's size as it was.
    if (item >= 0 && size >= kSizes[0] && size <= kSizes[std::size(kSizes) - 1]) font.SetSize(size);
  }
  unsigned style = 0;
  if (const int item = lbStyle->ItemIndex(); item >= 0) {
    if (ebStyle->Text() != lbStyle->Items().Strings(item)) ebStyle->SetText(lbStyle->Items().Strings(item));
    const int value = AsValue(lbStyle->Items().Objects(item));
    if (value == fsiBold || value == fsiBoldItalic) style |= fsBold;
    if (value == fsiItalic || value == fsiBoldItalic) style |= fsItalic;
  } else {
    // With no style selected the sample keeps its bold and italic; underline and strike-through
    // come from the boxes every time.
    style = font.Style() & (fsBold | fsItalic);
  }
  if (xbUnderline->State() == cbChecked) style |= fsUnderline;
  if (xbStrikeOut->State() == cbChecked) style |= fsStrikeOut;
  font.SetStyle(style);
  font.SetColor(cbColor->SelectedColor());
  pnlSample->Invalidate();
}

void TFontPage::OnFontChange(TObject* sender) {
  const std::u16string text = ebFont->Text();
  const int item = lbFont->Items().IndexOf(text);
  if (item >= 0) {
    if (lbFont->ItemIndex() != item) lbFont->SetItemIndex(item);
    OnSampleChange(sender);
    return;
  }
  // An incomplete name only scrolls the list to the first entry after it: with Algerian, Arial and
  // Calibri, typing "ar" puts Arial on top. The selection and the sample stay as they are.
  const std::u16string lower = platform::AsciiLower(text);
  for (int i = 0; i < lbFont->Count(); ++i)
    if (platform::AsciiLower(lbFont->Items().Strings(i)) > lower) {
      lbFont->SetTopIndex(i);
      return;
    }
}

void TFontPage::OnStyleChange(TObject* sender) {
  const int item = lbStyle->Items().IndexOf(ebStyle->Text());
  if (item < 0) return;
  lbStyle->SetItemIndex(item);
  OnSampleChange(sender);
}

void TFontPage::OnSizeChange(TObject* sender) {
  if (lbSize->ItemIndex() < 0) return;
  // OnSampleChange reads the size from the edit, not from the list, so the click has to be copied
  // there first.
  ebSize->SetText(lbSize->Items().Strings(lbSize->ItemIndex()));
  OnSampleChange(sender);
}

// Replaces what was left in the box by the sample's value, so a typed 11 goes back to the sample's
// size. An empty font name is left empty.
void TFontPage::OnEditBoxExit(TObject* sender) {
  const TFont& font = pnlSample->Font();
  if (sender == ebSize) {
    ebSize->SetText(platform::FromUtf8(std::to_string(font.Size())));
  } else if (sender == ebStyle) {
    const bool bold = font.Style() & fsBold, italic = font.Style() & fsItalic;
    const int item = bold ? (italic ? fsiBoldItalic : fsiBold) : (italic ? fsiItalic : fsiRegular);
    lbStyle->SetItemIndex(item);
    ebStyle->SetText(lbStyle->Items().Strings(item));
  } else if (sender == ebFont && !ebFont->Text().empty()) {
    ebFont->SetText(font.Name());
  }
}
