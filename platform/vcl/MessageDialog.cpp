/*
 * Builds message dialogs: a form with an optional type icon, the wrapped message and a centred row
 * of buttons. CreateMessageDialog lays the parts out from top to bottom, since the label's final
 * height fixes where the buttons go, and the widths of label and row fix the form's. One button
 * table drives creation, counting and centring. Components are found again by the names given to
 * them here, so those names tie the functions together.
 */
#include <algorithm>
#include <array>
#include <string>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"

namespace vcl {

namespace {

constexpr int kMargin = 16, kIconSize = 32, kButtonWidth = 75, kButtonHeight = 25, kButtonGap = 6;
constexpr int kMinTextWidth = 120;

// The name is the component name that CentreButtons looks up, and the result is what the button
// gives as its modal result.
struct ButtonKind {
  TMsgDlgBtn button;
  const char16_t* name;
  const char16_t* caption;
  TModalResult result;
};

// The row's order.
constexpr std::array<ButtonKind, 11> kButtons = {{
    {mbYes, u"Yes", u"&Yes", mrYes},
    {mbNo, u"No", u"&No", mrNo},
    {mbOK, u"OK", u"OK", mrOk},
    {mbCancel, u"Cancel", u"Cancel", mrCancel},
    {mbAbort, u"Abort", u"&Abort", mrAbort},
    {mbRetry, u"Retry", u"&Retry", mrRetry},
    {mbIgnore, u"Ignore", u"&Ignore", mrIgnore},
    {mbAll, u"All", u"&All", mrAll},
    {mbNoToAll, u"NoToAll", u"N&o to All", mrNoToAll},
    {mbYesToAll, u"YesToAll", u"Yes to &All", mrYesToAll},
    {mbHelp, u"Help", u"&Help", mrNone},
}};

const char16_t* TypeCaption(TMsgDlgType type) {
  switch (type) {
    case mtWarning: return u"Warning";
    case mtError: return u"Error";
    case mtInformation: return u"Information";
    case mtConfirmation: return u"Confirm";
    case mtCustom: break;
  }
  return u"";
}

// The icon of the dialog type, drawn by the dialog itself.
class TMessageIcon : public TGraphicControl {
 public:
  TMessageIcon(TComponent* owner, TMsgDlgType type) : TGraphicControl(owner), m_type(type) {}
  void Paint() override;

 private:
  TMsgDlgType m_type;
};

// The shape scales with the control, while the warning glyph's offset is fixed. At 32 x 32 the
// triangle's corners are (16,1), (31,30) and (1,30).
void TMessageIcon::Paint() {
  TCanvas& canvas = Canvas();
  int w = Width(), h = Height();
  canvas.Pen().SetColor(clGray);
  if (m_type == mtWarning) {
    canvas.Brush().SetColor(clYellow);
    const TPoint triangle[] = {{w / 2, 1}, {w - 1, h - 2}, {1, h - 2}};
    canvas.Polygon(triangle);
  } else {
    canvas.Brush().SetColor(m_type == mtError ? clRed : clBlue);
    canvas.Ellipse(1, 1, w - 1, h - 1);
  }
  const char16_t* glyph = m_type == mtWarning       ? u"!"
                          : m_type == mtError       ? u"\u00D7"
                          : m_type == mtInformation ? u"i"
                                                    : u"?";
  // With a clear brush the text does not paint a background box over the shape.
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().SetStyle(fsBold);
  canvas.Font().SetColor(m_type == mtWarning ? clBlack : clWhite);
  TPoint extent = canvas.TextExtent(glyph);
  // The warning glyph sits 3 lower because a triangle is widest at its base.
  canvas.TextOut((w - extent.X) / 2, (h - extent.Y) / 2 + (m_type == mtWarning ? 3 : 0), glyph);
}

// The message wrapped at its own width, no wider than kMessageTextWidth.
TLabel* AddMessageLabel(TMessageForm& form, std::u16string_view message, int left) {
  auto* label = new TLabel(&form);
  label->SetName(u"Message");
  label->SetParent(&form);
  label->SetLeft(left);
  label->SetTop(kMargin);
  label->SetCaption(message);
  // The width is read after the caption is set and before wrapping is turned on, so it reflects
  // the unwrapped text.
  int width = std::clamp(label->Width(), kMinTextWidth, TMessageForm::kMessageTextWidth);
  label->SetWidth(width);
  label->SetWordWrap(true);  // the height follows the lines at that width
  return label;
}

void AddButtons(TMessageForm& form, TMsgDlgButtons buttons, int top) {
  bool hasOk = buttons & MsgDlgSet({mbOK}), hasCancel = buttons & MsgDlgSet({mbCancel});
  bool hasNo = buttons & MsgDlgSet({mbNo});
  int left = 0;
  for (const ButtonKind& kind : kButtons) {
    if (!(buttons & MsgDlgSet({kind.button}))) continue;
    // The form owns the button and frees it.
    auto* button = new TButton(&form);
    button->SetName(kind.name);
    button->SetParent(&form);
    button->SetCaption(kind.caption);
    button->SetModalResult(kind.result);
    button->SetBounds(left, top, kButtonWidth, kButtonHeight);
    left += kButtonWidth + kButtonGap;
    // OK is the default if present, otherwise Yes. Yes, No and Cancel together make Yes the
    // default and Cancel the cancel button; OK alone takes both roles.
    if (kind.button == (hasOk ? mbOK : mbYes)) {
      button->SetDefault(true);
      form.SetActiveControl(button);
    }
    if (kind.button == (hasCancel ? mbCancel : hasNo ? mbNo : mbOK)) button->SetCancel(true);
    // Help has the result mrNone, so it leaves the dialog open. The help context is read at the
    // click, so one set after creation counts.
    if (kind.button == mbHelp) button->OnClick = [&form](TObject*) { Application->HelpContext(form.HelpContext()); };
  }
}

// Centres the row of buttons in the form's client width.
void CentreButtons(TMessageForm& form) {
  // The row starts at 0, so its rightmost edge is its width. Two buttons give 156, and in a client
  // width of 200 both move right by 22.
  int rowWidth = 0;
  for (const ButtonKind& kind : kButtons)
    if (auto* b = dynamic_cast<TButton*>(form.FindComponent(kind.name)))
      rowWidth = std::max(rowWidth, b->Left() + b->Width());
  int shift = (form.ClientWidth() - rowWidth) / 2;
  for (const ButtonKind& kind : kButtons)
    if (auto* b = dynamic_cast<TButton*>(form.FindComponent(kind.name))) b->SetLeft(b->Left() + shift);
}

}  // namespace

void TMessageForm::DescribeAccessible(TAccessibleInfo& info) const {
  // Without a label of that name the description stays as it was.
  if (const auto* label = dynamic_cast<const TLabel*>(FindComponent(u"Message"))) info.description = label->Caption();
}

std::unique_ptr<TMessageForm> CreateMessageDialog(std::u16string_view message, TMsgDlgType type,
                                                  TMsgDlgButtons buttons) {
  auto form = std::make_unique<TMessageForm>(nullptr);
  form->m_type = type;
  form->SetBorderStyle(bsDialog);
  form->SetPosition(poScreenCenter);
  form->SetCaption(TypeCaption(type));
  int textLeft = kMargin;
  if (type != mtCustom) {
    auto* icon = new TMessageIcon(form.get(), type);
    icon->SetName(u"Image");
    icon->SetParent(form.get());
    icon->SetBounds(kMargin, kMargin, kIconSize, kIconSize);
    textLeft += kIconSize + kMargin;
  }
  TLabel* label = AddMessageLabel(*form, message, textLeft);
  // The row clears the taller of text and icon, even when there is no icon, so it never starts
  // above 64.
  int rowTop = std::max(label->Top() + label->Height(), kMargin + kIconSize) + kMargin;
  AddButtons(*form, buttons, rowTop);
  int count = static_cast<int>(std::count_if(kButtons.begin(), kButtons.end(),
                                             [&](const ButtonKind& k) { return buttons & MsgDlgSet({k.button}); }));
  int rowWidth = count > 0 ? count * kButtonWidth + (count - 1) * kButtonGap : 0;
  // Text and row each keep a margin on both sides. With an icon and a label of 120 the text needs
  // 64 + 120 + 16 = 200, more than the 188 of two buttons; three buttons need 269.
  form->SetClientWidth(std::max(label->Left() + label->Width(), rowWidth + kMargin) + kMargin);
  form->SetClientHeight(rowTop + (count > 0 ? kButtonHeight + kMargin : 0));
  // Centring needs the final client width, so it comes last.
  CentreButtons(*form);
  return form;
}

}  // namespace vcl
