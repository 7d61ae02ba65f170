#pragma once
// The data-sharing panel of the data-bound control dialogs (text box, date picker, rich
// edit, list box): "No data sharing" shows the control's own settings, "Apply data
// sharing" the source, "Data Source..." (the shared data dialog over the insertion
// context), "Read only" and a hint. The panel keeps the data-source path; its state
// follows DecideDataSharing. User-interface thread only.

#include <functional>
#include <string>

#include "lv/formdialogs/FormDialogFrame.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"

class CDataStore;

class TDataSharingPanel {
 public:
  static constexpr int kDataSourceHelpContext = 2108;
  enum ESharing : int { kNoSharing = 0, kApplySharing = 1 };

  // Builds the controls on `parent` at `top`, `width` wide; the owner frees them. The
  // context map and the store are borrowed and may be null.
  TDataSharingPanel(vcl::TComponent* owner, vcl::TWinControl* parent, int top, int width,
                    CHtmlElementProperties* context, CDataStore* store);

  // The context map and the store once the dialog has them (both borrowed, may be null).
  void SetSources(CHtmlElementProperties* context, CDataStore* store) {
    m_context = context;
    m_store = store;
  }
  const std::u16string& Path() const { return m_path; }
  // Sets the path and chooses "Apply data sharing" exactly when it is not empty.
  void SetPath(const std::u16string& path);
  // Shows the chosen panel and applies the hint, button and read-only rule.
  void Update();

  // Runs after the shared data dialog closed with OK, with the new path, before the
  // update step (the list box takes its data type from the property here).
  std::function<void(const std::u16string& path)> OnSourceChosen;

  vcl::TComboBox* cbDataSharing;
  vcl::TPanel* pnlNoSharing;
  vcl::TPanel* pnlDataSharing;
  vcl::TEdit* ebSourceName;
  vcl::TButton* btnDataSource;
  vcl::TCheckBox* xbReadOnly;
  vcl::TPanel* pnlDataSrcError;
  vcl::TImage* imgDataSrcHint;
  vcl::TLabel* lblDataSrcHint;

 private:
  void OnDataSharingChange();
  void OnDataSourceClick();

  vcl::TComponent* m_owner;
  CHtmlElementProperties* m_context;  // not owned
  CDataStore* m_store;                // not owned
  std::u16string m_path;
};
