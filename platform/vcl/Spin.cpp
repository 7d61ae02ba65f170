#include "platform/vcl/Spin.h"

#include <climits>

namespace vcl {

namespace {
// The number a text starts with, or `fallback` when there is none.
int ParseInt(const std::u16string& text, int fallback) {
  size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  if (i >= text.size() || text[i] < u'0' || text[i] > u'9') return fallback;
  long long v = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    v = v * 10 + (text[i] - u'0');
    if (v > INT_MAX) return negative ? INT_MIN : INT_MAX;
  }
  return static_cast<int>(negative ? -v : v);
}

std::u16string IntText(int v) {
  std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}
}  // namespace

TSpinEdit::TSpinEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
  SetBounds(0, 0, 121, 22);
  SetAutoSelect(true);
  SetText(u"0");
}

int TSpinEdit::Checked(int v) const {
  if (m_maxValue != m_minValue) {
    if (v < m_minValue) return m_minValue;
    if (v > m_maxValue) return m_maxValue;
  }
  return v;
}

void TSpinEdit::SetMinValue(int v) {
  m_minValue = v;
  SetValue(Value());
}

void TSpinEdit::SetMaxValue(int v) {
  m_maxValue = v;
  SetValue(Value());
}

int TSpinEdit::Value() const { return Checked(ParseInt(Text(), m_minValue)); }

void TSpinEdit::SetValue(int v) { SetText(IntText(Checked(v))); }

void TSpinEdit::UserSpin(bool up) {
  if (ReadOnly()) return;
  long long next = static_cast<long long>(Value()) + (up ? m_increment : -m_increment);
  next = next > INT_MAX ? INT_MAX : next < INT_MIN ? INT_MIN : next;
  int value = Checked(static_cast<int>(next));
  if (value == Value() && IntText(value) == Text()) return;
  UserSetText(IntText(value), static_cast<int>(IntText(value).size()));
}

void TSpinEdit::KeyDown(WORD& Key, TShiftState Shift) {
  if (Key == VK_UP || Key == VK_DOWN) {
    TWinControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    UserSpin(Key == VK_UP);
    Key = 0;
    return;
  }
  TCustomEdit::KeyDown(Key, Shift);
}

void TSpinEdit::KeyPress(char16_t& Key) {
  bool allowed = Key < 0x20 || (Key >= u'0' && Key <= u'9') || Key == u'-' || Key == u'+';
  if (!allowed || (!m_editorEnabled && Key >= 0x20)) Key = 0;
  TCustomEdit::KeyPress(Key);
}

void TSpinEdit::DoExit() {
  // A value out of range or no number is put right when the field is left.
  int checked = Value();
  if (IntText(checked) != Text()) UserSetText(IntText(checked), 0);
  TCustomEdit::DoExit();
}

void TSpinEdit::Paint() {
  TCustomEdit::Paint();
  TCanvas& c = ControlCanvas();
  int half = Height() / 2;
  for (TRect r : {Rect(Width() - 17, 2, Width() - 2, half), Rect(Width() - 17, half, Width() - 2, Height() - 2)}) {
    c.Brush().SetColor(clBtnFace);
    c.FillRect(r);
    Frame3D(c, r, clWhite, clBtnShadow);
  }
}

}  // namespace vcl
