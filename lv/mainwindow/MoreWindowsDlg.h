#pragma once
// The dialog that lists every open view when the Window menu has no room for them all:
// one row per view caption, in child-window order; OK (or a double click on a row) shows
// the chosen one. User-interface thread only.

#include <string>
#include <vector>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TMoreWindowsDialog : public vcl::TForm {
 public:
  explicit TMoreWindowsDialog(vcl::TComponent* owner);
  // One row per caption, the only column sized to them.
  void SetWindowList(const std::vector<std::u16string>& captions);
  // The selected row's position, or -1.
  int GetSelectedWindow() const;

  vcl::TListView* lvWindows = nullptr;
  vcl::TButton* btnOk = nullptr;
  vcl::TButton* btnCancel = nullptr;

 private:
  void OnListDoubleClick(vcl::TObject* sender);
};
