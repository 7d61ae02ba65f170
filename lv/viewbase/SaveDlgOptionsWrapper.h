#pragma once
// The "Save Options" of a save dialog, by control id: the group 1000 "Save Options:",
// the radio list 1001 with the choices 1201 "All" and 1202 "Selection", and the check box
// 1203 "Include Comments", offered only when asked for (otherwise it never shows). They
// live among the dialog's own controls (TFileDialogControls); the wrapper adds those that
// are missing, makes them visible and drives them. Without a dialog every operation does
// nothing and every query answers false. The dialog is not owned.

#include <string>

namespace vcl {
class TSaveDialog;
class TFileDialogControls;
}  // namespace vcl

enum ESaveOptionId : int {
  kSaveOptionsGroup = 1000,
  kSaveOptionsList = 1001,
  kSaveOptionAll = 1201,
  kSaveOptionSelection = 1202,
  kSaveOptionComments = 1203,
};

class CSaveDlgOptionsWrapper {
 public:
  CSaveDlgOptionsWrapper(vcl::TSaveDialog* dialog, bool commentsOffered);
  CSaveDlgOptionsWrapper(const CSaveDlgOptionsWrapper&) = delete;
  CSaveDlgOptionsWrapper& operator=(const CSaveDlgOptionsWrapper&) = delete;

  // 1001 labels the group; 1201 and 1202 label their choices; another id its control.
  void SetLabel(int id, const std::u16string& text);
  // Visible and enabled, or visible and grey; 1203 stays hidden when not offered.
  void SetEnabled(int id, bool enabled);
  bool IsEnabled(int id) const;
  // 1201 and 1202 choose one of the two (false chooses the other); 1203 ticks the box.
  void SetChecked(int id, bool checked);
  bool IsChecked(int id) const;

 private:
  vcl::TFileDialogControls* Controls() const;
  vcl::TSaveDialog* m_dialog;
  bool m_commentsOffered;
};
