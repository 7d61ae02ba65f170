#pragma once
// The spin edit of the suite: a number field with up and down buttons, whole or with a
// fixed number of decimals.

#include <optional>

#include "platform/vcl/StdCtrls.h"

namespace vcl {

class TSpinEdit : public TCustomEdit {
 public:
  explicit TSpinEdit(TComponent* AOwner);

  // When Max is above Min, values are kept between them.
  double Min() const { return m_min; }
  void SetMin(double v);
  double Max() const { return m_max; }
  void SetMax(double v);
  // The number in the text (Min when the text is no number), kept in range; setting it in
  // code writes the text (with Precision decimals) and so fires OnChange when it changes.
  double Value() const;
  void SetValue(double v);
  // The step of the buttons and the arrow keys.
  double Increment() const { return m_increment; }
  void SetIncrement(double v) { m_increment = v; }
  // Decimals shown (0: whole numbers).
  int Precision() const { return m_precision; }
  void SetPrecision(int digits);
  bool EditorEnabled() const { return m_editorEnabled; }
  void SetEditorEnabled(bool v) { m_editorEnabled = v; }
  // The value as the text shows it, with the user's decimal separator (no suffix).
  std::u16string FormatValue(double v) const;
  // A unit shown after the number (" cm"); reading the text back ignores it. Setting it
  // writes the text again.
  const std::u16string& Suffix() const { return m_suffix; }
  void SetSuffix(const std::u16string& suffix);

  // The user pressed the up (true) or down button, or the arrow key: the value steps by
  // the increment.
  void UserSpin(bool up);
  void KeyDown(WORD& Key, TShiftState Shift) override;
  // Only digits, a minus sign, the decimal separator (with decimals) and control
  // characters are typed.
  void KeyPress(char16_t& Key) override;
  // Leaving the field puts an out-of-range value or a text that is no number right;
  // with OnRangeError assigned, a number outside Min..Max raises it instead and the
  // text stays as typed for the handler to mend.
  void DoExit() override;
  TNotifyEvent OnRangeError;
  void Paint() override;

 private:
  double Checked(double v) const;
  // The number the text shows, not kept in range; empty when the text is no number.
  std::optional<double> Typed() const;
  bool OutOfRange(double v) const { return m_max > m_min && (v < m_min || v > m_max); }
  char16_t DecimalSeparator() const;
  std::u16string ShownText(double v) const { return FormatValue(v) + m_suffix; }
  std::u16string m_suffix;
  double m_min = 0, m_max = 0, m_increment = 1;
  int m_precision = 0;
  bool m_editorEnabled = true;
};

using TNxSpinEdit = TSpinEdit;

}  // namespace vcl
