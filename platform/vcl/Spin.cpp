/*
 * Keeps a number as the text of an edit field. No value is stored apart from the text, so a read
 * parses it with Typed and puts the result in range with Checked, and a write formats the number
 * again with the suffix. Writes from code go through SetText; the user's steps and the tidying on
 * leaving the field go through UserSetText. A new limit, precision or suffix is stored first, and
 * the text is then rewritten from the value it held.
 */
#include "platform/vcl/Spin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/Ascii.h"
#include "platform/base/Locale.h"
#include "platform/vcl/Themes.h"

namespace vcl {

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  SetBounds(0, 0, 121, kEditHeight);
  SetText(u"0");
}

char16_t TSpinEdit::DecimalSeparator() const {
  std::optional<std::u16string> sep = platform::GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL);
  return sep && sep->size() == 1 ? (*sep)[0] : u'.';
}

double TSpinEdit::Checked(double v) const {
  // Infinity and NaN fall back to the minimum. The limits bind only when the maximum is above the
  // minimum: with the initial 0 and 0, any finite value passes.
  if (!std::isfinite(v)) v = m_min;
  if (m_max > m_min) v = std::clamp(v, m_min, m_max);
  return v;
}

void TSpinEdit::SetMin(double v) {
  m_min = v;
  SetValue(Value());
}

void TSpinEdit::SetMax(double v) {
  m_max = v;
  SetValue(Value());
}

void TSpinEdit::SetPrecision(int digits) {
  m_precision = std::clamp(digits, 0, 15);
  SetValue(Value());
}

std::u16string TSpinEdit::FormatValue(double v) const {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", m_precision, v);
  std::u16string text;
  for (const char* p = buffer; *p; ++p) text += *p == '.' ? DecimalSeparator() : static_cast<char16_t>(*p);
  // A small negative value can round to zero: -0.004 with two decimals prints as -0.00, and the
  // sign is taken off to show 0.00.
  if (text == u"-0" || (text.starts_with(u"-") && text.find_first_not_of(u"-0.,") == std::u16string::npos))
    text.erase(0, 1);
  return text;
}

double TSpinEdit::Value() const { return Checked(Typed().value_or(m_min)); }

std::optional<double> TSpinEdit::Typed() const {
  // Our own reading: an optional sign, digits and one decimal separator of the user; the
  // suffix and anything else after them end the number.
  const std::u16string& text = Text();
  char16_t sep = DecimalSeparator();
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = i < text.size() && text[i] == u'-';
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  // scale is 0 in the whole part; the separator makes it 1 and each decimal divides it by ten
  // first. For 12.5, v goes 1, 12, then 12 + 5 * 0.1.
  double v = 0, scale = 0;
  bool digits = false;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (platform::IsAsciiDigit(c)) {
      digits = true;
      if (scale == 0)
        v = v * 10 + (c - u'0');
      else
        v += (c - u'0') * (scale /= 10);
    } else if (c == sep && scale == 0 && m_precision > 0) {
      // With precision 0 the separator is not taken and ends the number, so 12.5 reads as 12.
      scale = 1;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  return negative ? -v : v;
}

void TSpinEdit::SetValue(double v) { SetText(ShownText(Checked(v))); }

void TSpinEdit::SetSuffix(const std::u16string& suffix) {
  const double v = Value();
  m_suffix = suffix;
  SetValue(v);
}

void TSpinEdit::UserSpin(bool up) {
  if (ReadOnly()) return;
  // The range applies after the step too: in 0 to 10 with an increment of 3, up from 9 gives 10.
  double next = Checked(Value() + (up ? m_increment : -m_increment));
  std::u16string text = ShownText(next);
  UserSetText(text, static_cast<int>(text.size()));
}

void TSpinEdit::KeyDown(WORD& Key, TShiftState Shift) {
  if (Key == VK_UP || Key == VK_DOWN) {
    // Calls TWinControl directly, so the edit's own KeyDown does not run for these keys; a Key
    // cleared there cancels the step.
    TWinControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    UserSpin(Key == VK_UP);
    Key = 0;
    return;
  }
  TCustomEdit::KeyDown(Key, Shift);
}

void TSpinEdit::KeyPress(char16_t& Key) {
  bool allowed =
      Key < 0x20 || platform::IsAsciiDigit(Key) || Key == u'-' || (m_precision > 0 && Key == DecimalSeparator());
  if (!allowed || (!m_editorEnabled && Key >= 0x20)) Key = 0;
  TCustomEdit::KeyPress(Key);
}

void TSpinEdit::DoExit() {
  std::optional<double> typed = Typed();
  if (OnRangeError && typed && OutOfRange(*typed)) {
    // Returning early leaves the typed text alone. A text without a number never gets here and is
    // rewritten below as the minimum.
    OnRangeError(this);
    TCustomEdit::DoExit();
    return;
  }
  std::u16string text = ShownText(Value());
  if (text != Text()) UserSetText(text, 0);
  TCustomEdit::DoExit();
}

// Two buttons stacked at the right edge, each with its arrow: the style's button face and
// a triangle in the button text's colour (grey when disabled), whatever the height.
void TSpinEdit::Paint() {
  TCustomEdit::Paint();
  TCanvas& c = ControlCanvas();
  const int half = Height() / 2;
  const TThemedState state = ThemeStateOf(*this) & tsDisabled;
  const TRect up = Rect(Width() - 17, 2, Width() - 2, half);
  const TRect down = Rect(Width() - 17, half, Width() - 2, Height() - 2);
  const TColor ink = Enabled() ? clBtnText : clGrayText;
  c.Pen().SetColor(ink);
  c.Brush().SetColor(ink);
  c.Brush().SetStyle(bsSolid);
  for (const TRect& button : {up, down}) {
    StyleServices().DrawElement(c, teToolButton, state, button);
    const int middle = (button.Left + button.Right) / 2;
    // The arrow's height follows the button's but stays within 1 to 3: a button 8 high gives 3,
    // one 5 high gives 1.
    const int rise = std::max(1, std::min(3, (button.Height() - 2) / 2));
    const int centre = (button.Top + button.Bottom) / 2;
    const int tip = &button == &up ? centre - rise / 2 - 1 : centre + rise / 2 + 1;
    const int base = &button == &up ? tip + rise : tip - rise;
    const TPoint arrow[] = {{middle - rise, base}, {middle + rise, base}, {middle, tip}};
    c.Polygon(arrow);
  }
}

}  // namespace vcl
