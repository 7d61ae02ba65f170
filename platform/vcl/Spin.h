#pragma once
// The spin edit: an edit of whole numbers with up and down buttons.

#include "platform/vcl/StdCtrls.h"

namespace vcl {

class TSpinEdit : public TCustomEdit {
 public:
  explicit TSpinEdit(TComponent* AOwner);

  // When MaxValue and MinValue differ, values are kept between them.
  int MinValue() const { return m_minValue; }
  void SetMinValue(int v);
  int MaxValue() const { return m_maxValue; }
  void SetMaxValue(int v);
  // The number in the text (MinValue when the text is no number); setting it in code
  // writes the text and so fires OnChange when it changes.
  int Value() const;
  void SetValue(int v);
  int Increment() const { return m_increment; }
  void SetIncrement(int v) { m_increment = v; }
  bool EditorEnabled() const { return m_editorEnabled; }
  void SetEditorEnabled(bool v) { m_editorEnabled = v; }

  // The user pressed the up (true) or down button, or the arrow key: the value steps by
  // the increment.
  void UserSpin(bool up);
  void KeyDown(WORD& Key, TShiftState Shift) override;
  // Only digits, signs and control characters are typed.
  void KeyPress(char16_t& Key) override;
  void DoExit() override;
  void Paint() override;

 private:
  int Checked(int v) const;
  int m_minValue = 0, m_maxValue = 0, m_increment = 1;
  bool m_editorEnabled = true;
};

}  // namespace vcl
