#pragma once
// The format painter of one view: on or off, whether it stays on after a use (locked,
// when Shift or Ctrl is held as it is turned on), and the style it carries. The view
// fills the style from its selection when the painter goes on, and applies it to the item
// clicked while it is on. Turning it on shows its cursor (screen cursor 1150) and a hint
// in the status bar; turning it off takes both away. User-interface thread only.

#include <memory>

#include "platform/vcl/Controls.h"

class CStyle;

// The painter's cursor in the screen's cursor table.
inline constexpr vcl::TCursor crFormatPainter = 1150;

class CFormatPainterHelper {
 public:
  // The control is the view's diagram control or browser (not owned).
  explicit CFormatPainterHelper(vcl::TControl* control);
  ~CFormatPainterHelper();

  // Nothing when the state does not change. Turning on reads Shift and Ctrl.
  void SetActive(bool on);
  // The same with the held keys given, for callers that have them (and tests).
  void SetActive(bool on, vcl::TShiftState held);

  bool IsActive() const { return m_on; }
  bool IsLocked() const { return m_locked; }
  CStyle& Style() { return *m_style; }
  vcl::TCursor RememberedCursor() const { return m_previousCursor; }

 private:
  // Fields in this order: the control, its cursor when the painter went on, the style,
  // on, locked.
  vcl::TControl* m_control;  // not owned
  vcl::TCursor m_previousCursor = vcl::crDefault;
  std::unique_ptr<CStyle> m_style;
  bool m_on = false;
  bool m_locked = false;
};
