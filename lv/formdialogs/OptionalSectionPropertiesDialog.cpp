/*
 * Edits the caption, icon and hidden state of an optional section that lives in an HTML element.
 * SetElement keeps the element and fills the controls from its attributes; OK checks the caption
 * and replaces the element's markup with what GetHtml builds. GetHtml reads the id, name, style,
 * size and body from the element again, so the parts that the dialog does not edit are carried
 * over. One index ties together the icon enumeration, the attribute values, the button names, the
 * pictures and the buttons, so their orders must agree.
 */
#include "lv/formdialogs/OptionalSectionPropertiesDialog.h"

#include "core/document/Style.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/formdialogs/ControlElement.h"
#include "lv/formdialogs/DialogFoot.h"
#include "lv/formdialogs/FormDialogFrame.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/Graphics.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"

using namespace vcl;
using platform::ComPtr;
using SectionIcon = CFormOptSectionProxy::EOptSectionIcon;

namespace {

constexpr int kClientWidth = 380, kClientHeight = 176, kGlyphSize = 16, kButtonSize = 26;
constexpr int kIconGroup = 1;
// TColor keeps blue in the highest of its three bytes, so 0x0060C0 is red C0, green 60 and blue
// 00. The mask colour turns transparent in the image list, so no icon may paint with it.
constexpr TColor kMask = clFuchsia, kInk = 0x404040;

// The attribute value of each icon, in the order of the icons.
constexpr const char16_t* kIconValues[] = {u"orange-arrow", u"help", u"edit",  u"table",
                                           u"check",        u"calc", u"graph", u"warning"};
constexpr const char16_t* kButtonNames[] = {u"rbIconDefault", u"rbIconHelp", u"rbIconEdit",  u"rbIconTable",
                                            u"rbIconCheck",   u"rbIconCalc", u"rbIconGraph", u"rbIconWarning"};

// The solid style is set each time because Letter leaves the brush clear, and a shape drawn after
// it would otherwise have no fill.
void Ink(TCanvas& c, TColor pen, TColor brush, int width = 1) {
  c.Pen().SetColor(pen);
  c.Pen().SetWidth(width);
  c.Brush().SetStyle(bsSolid);
  c.Brush().SetColor(brush);
}

void Line(TCanvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

void Letter(TCanvas& c, std::u16string_view text, TColor color) {
  c.Font().SetName(u"DejaVu Sans");
  c.Font().SetHeight(-11);
  c.Font().SetStyle(fsBold);
  c.Font().SetColor(color);
  // A clear brush keeps the text background from covering the shape already painted beneath the
  // letter.
  c.Brush().SetStyle(bsClear);
  // Centres the text and then moves it one pixel down: a letter 8 wide and 12 high starts at x 4
  // and y 3.
  c.TextOut((kGlyphSize - c.TextWidth(text)) / 2, (kGlyphSize - c.TextHeight(text)) / 2 + 1, text);
}

// The picture of one icon as the page shows it beside a section's caption.
void PaintIcon(TCanvas& c, SectionIcon icon) {
  switch (icon) {
    case SectionIcon::eIconOrangeArrow: {
      Ink(c, 0x0060C0, 0x1080F0);
      const TPoint arrow[] = {{4, 3}, {12, 8}, {4, 13}};
      return c.Polygon(arrow);
    }
    case SectionIcon::eIconHelp:
      Ink(c, 0x904000, 0xD08030);
      c.Ellipse(1, 1, 15, 15);
      return Letter(c, u"?", clWhite);
    case SectionIcon::eIconEdit:
      Ink(c, kInk, 0x40C0F0, 3);
      Line(c, 3, 13, 12, 4);
      Ink(c, kInk, kInk);
      return Line(c, 2, 14, 4, 12);
    case SectionIcon::eIconTable:
      Ink(c, kInk, clWhite);
      c.Rectangle(1, 2, 15, 14);
      for (int y : {6, 10}) Line(c, 1, y, 15, y);
      return Line(c, 7, 2, 7, 14);
    case SectionIcon::eIconCheck:
      Ink(c, 0x208020, 0x208020, 2);
      Line(c, 3, 8, 6, 12);
      return Line(c, 6, 12, 13, 3);
    case SectionIcon::eIconCalc:
      Ink(c, kInk, 0xE0E0E0);
      c.Rectangle(3, 1, 13, 15);
      Ink(c, kInk, 0x80FFC0);
      c.Rectangle(5, 3, 11, 6);
      // Four keys of 2 by 2 pixels, filled with the brush that the small display above has just
      // used.
      for (int y : {8, 11})
        for (int x : {5, 8}) c.FillRect({x, y, x + 2, y + 2});
      return;
    case SectionIcon::eIconGraph:
      Ink(c, kInk, 0xC08040);
      // Each pair is a bar's left edge and top. The bars are 4 wide and share the bottom at 15, so
      // their heights are 6, 11 and 8.
      for (auto [x, top] : {std::pair{2, 9}, {6, 4}, {10, 7}}) c.Rectangle(x, top, x + 4, 15);
      return;
    case SectionIcon::eIconWarning: {
      Ink(c, 0x006090, 0x00D0FF);
      const TPoint triangle[] = {{8, 1}, {15, 14}, {1, 14}};
      c.Polygon(triangle);
      return Letter(c, u"!", kInk);
    }
  }
}

TImageList* MakeIconImages(TComponent* owner) {
  // The owner component frees the list, so the caller does not delete it.
  auto* list = new TImageList(owner);
  list->SetName(u"imgIcons");
  TBitmap picture;
  picture.SetSize(kGlyphSize, kGlyphSize);
  for (int icon = 0; icon < TOptionalSectionPropertiesDialog::kIconCount; ++icon) {
    TCanvas& canvas = picture.Canvas();
    // One bitmap serves all the icons, so it is refilled with the mask colour on each pass;
    // otherwise the previous picture would show through. The style is reset first because Letter
    // may have left the brush clear.
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(kMask);
    canvas.FillRect({0, 0, kGlyphSize, kGlyphSize});
    PaintIcon(canvas, static_cast<SectionIcon>(icon));
    list->AddMasked(&picture, kMask);
  }
  return list;
}

}  // namespace

TOptionalSectionPropertiesDialog::TOptionalSectionPropertiesDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"OptionalSectionPropertiesDialog");
  SetCaption(u"Optional Section Properties");
  SetBorderStyle(bsDialog);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  BuildControls();
  SetHelpContext(kHelpContext);
  // The focus is set on show, because a control cannot take it while its form is still invisible.
  OnShow = [this](TObject*) { ebDisplayName->SetFocus(); };
}

void TOptionalSectionPropertiesDialog::BuildControls() {
  ebDisplayName = MakeControl<TEdit>(this, this, u"ebDisplayName", 90, 12, 276, 21);
  ebDisplayName->SetMaxLength(kCaptionLimit);
  MakeLabel(this, this, u"lblDisplayName", u"&Caption:", 12, 16)->SetFocusControl(ebDisplayName);
  imgIcons = MakeIconImages(this);
  MakeLabel(this, this, u"lblIcon", u"&Icon:", 12, 52);
  for (int icon = 0; icon < kIconCount; ++icon) {
    // Buttons are 34 pixels apart, so the one at index 7 starts at 328 and ends at 354, inside the
    // client width of 380.
    auto* button = MakeControl<TSpeedButton>(this, this, kButtonNames[icon], 90 + icon * (kButtonSize + 8), 46,
                                             kButtonSize, kButtonSize);
    // Speed buttons that share a nonzero group index release one another, so pressing one icon
    // lifts the one chosen before.
    button->SetGroupIndex(kIconGroup);
    imgIcons->GetBitmap(icon, &button->Glyph());
    rbIcons[icon] = button;
  }
  rbIcons[0]->SetDown(true);
  xbHide = MakeControl<TCheckBox>(this, this, u"xbHide", 90, 88, 276, 17);
  xbHide->SetCaption(u"&Hide in Fill Out mode");
  const CDialogFoot foot = MakeDialogFoot(*this, EHelpButton::kWith);
  pnlButtons = foot.panel;
  btnHelp = foot.help;
  btnOk = foot.ok;
  btnOk->OnClick = [this](TObject* s) { OnOkClick(s); };
  btnCancel = foot.cancel;
}

void TOptionalSectionPropertiesDialog::SetElement(IHTMLElement* element) {
  FElement = element;
  LoadFromElement();
}

// An icon value names its button exactly; any other value, or none, is the default icon.
void TOptionalSectionPropertiesDialog::LoadFromElement() {
  if (!FElement) return;
  const std::u16string icon = GetHTMLNodeAttributeText(FElement.get(), u"clv:opt-section-icon");
  // The search starts at 1 because index 0 is already the fallback. The value edit matches at
  // index 2 and presses that button.
  int pressed = 0;
  for (int i = 1; i < kIconCount; ++i)
    if (icon == kIconValues[i]) pressed = i;
  rbIcons[pressed]->SetDown(true);
  // Only the exact text true ticks the box; a missing attribute or another spelling leaves it
  // unticked.
  xbHide->SetChecked(GetHTMLNodeAttributeText(FElement.get(), u"clv:opt-section-hidden") == u"true");
  ebDisplayName->SetText(GetHTMLNodeAttributeText(FElement.get(), u"clv:displayname"));
}

SectionIcon TOptionalSectionPropertiesDialog::Icon() const {
  for (int i = 0; i < kIconCount; ++i)
    if (rbIcons[i]->Down()) return static_cast<SectionIcon>(i);
  return SectionIcon::eIconOrangeArrow;
}

// Braces would be read as the start of a reference where the caption is shown.
bool TOptionalSectionPropertiesDialog::ValidateDisplayName() {
  const std::u16string caption = ebDisplayName->Text();
  if (caption.empty()) {
    ShowDialogProblem(nullptr, nullptr, ebDisplayName, LoadLvString(IDS_OPTSECTION_NAME_EMPTY));
    return false;
  }
  // Only the first brace is reported: for Total {a} the message quotes the opening one. The whole
  // caption is selected, so typing replaces it.
  const size_t brace = caption.find_first_of(u"{}");
  if (brace == std::u16string::npos) return true;
  ebDisplayName->SelectAll();
  ShowDialogProblem(nullptr, nullptr, ebDisplayName,
                    FormatStringResource(IDS_OPTSECTION_NAME_BRACE, {caption.substr(brace, 1)}));
  return false;
}

void TOptionalSectionPropertiesDialog::OnOkClick(TObject*) {
  if (!ValidateDisplayName()) {
    SetModalResult(mrNone);
    return;
  }
  // Without an element there is nothing to replace, and OK just closes the dialog.
  if (FElement) ReplaceElementMarkup(FElement.get(), GetHtml());
}

std::u16string TOptionalSectionPropertiesDialog::GetHtml() {
  CScratchStyle style;
  const CControlElementBasics basics = ReadControlElement(FElement.get(), style, EStyleParts::kWithParagraph);
  CHtmlElemFindByAttribute bodies(u"clv:control", u"optionalsectionbody", /*stopAtFirst=*/true);
  IterateHtmlDocDown(FElement.get(), &bodies);
  IHTMLElement* found = nullptr;
  bodies.GetElement(&found, 0);
  // Adopt takes over the reference that GetElement handed out, so it is released once, when body
  // goes out of scope.
  const auto body = ComPtr<IHTMLElement>::Adopt(found);
  ATL::CComBSTR inner;
  if (body) body->get_innerHTML(&inner.m_str);
  CFormOptSectionProxy proxy;
  proxy.SetID(basics.id.c_str());
  proxy.SetName(basics.name.c_str());
  proxy.SetDisplayName(ebDisplayName->Text().c_str());
  // With no body element the string is still null and the section gets empty content. The
  // temporary string lives until the call returns, so its pointer stays valid that long.
  proxy.SetInnerHtml(inner.m_str ? std::u16string(inner.m_str, inner.Length()).c_str() : u"");
  proxy.SetHidden(xbHide->Checked());
  proxy.SetIcon(Icon());
  CFormCtrlStyleProxy* styleProxy = proxy.GetStyleProxy();
  styleProxy->SetStyle(style);
  // A size is set only if the element had one, and after the style, so an absent size leaves the
  // style as it was read.
  if (!basics.width.empty()) styleProxy->SetWidth(basics.width.c_str());
  if (!basics.height.empty()) styleProxy->SetHeight(basics.height.c_str());
  return proxy.CreateHTML();
}

bool TOptionalSectionPropertiesDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  CallHelp = IsHelpRequestAllowed();
  // The result is the opposite of CallHelp: true tells the caller that the request has been dealt
  // with and no help should open.
  return !CallHelp;
}
