#pragma once
// The desktop edition's "New" dialog: the templates of the dialog state grouped by where
// they come from (personal, workgroup, installed), each one's details, a category filter
// and a choice of large icons or a detailed list. On OK the chosen paths are in the state
// (AddSelectedTemplate). The window size and the view style live in the shared settings
// under "General\Windows\NewTemplate" ("Width" and "Height" in 96-dpi units, "ViewStyle"
// "Icon" or "List").
//
// Without the template service the list stays empty and OK disabled. A template whose
// summary cannot be read is listed with empty details. User-interface thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"

namespace presenters {
class CTraditionalNewTemplateDialogState;
}

// Where a listed template comes from; also its list group and overlay.
enum ETemplateOrigin : int { toStandard = 0, toPersonal = 1, toWorkgroup = 2 };

// What the dialog keeps of one template.
struct CListNodeData {
  std::u16string path;
  std::u16string fileName;
  double created = 0;
  std::u16string createdBy;
  // ";a;b;" for the categories "a" and "b"; empty without categories.
  std::u16string categories;
  std::u16string description;
  std::u16string templateKey;
  ETemplateOrigin location = toStandard;
};

class TNewViewDialog : public vcl::TForm {
 public:
  static constexpr int kHelpContext = 1629;
  static constexpr int kMinWidth = 560, kMinHeight = 420;  // 96-dpi units
  static constexpr const char16_t* kSettingsKey = u"General\\Windows\\NewTemplate";
  // The tags of the category list's first two entries.
  static constexpr int kTagAll = 1, kTagUncategorized = 2;

  // Borrows the state, which must outlive the dialog.
  TNewViewDialog(vcl::TComponent* AOwner, presenters::CTraditionalNewTemplateDialogState* state);
  ~TNewViewDialog() override;

  // Applies the stored size and view style and the state's multiple selection.
  void Setup();

  // The image of a template key: the first of the known kinds it names, else 0.
  static int ImageIndexOfKey(const std::u16string& key);
  // ";a;b;" from "a; ;b" (parts trimmed, empty ones dropped); empty when none remain.
  static std::u16string NormalizeCategories(const std::u16string& text, std::vector<std::u16string>* parts);

  const std::vector<std::u16string>& Categories() const { return FCategories; }

  vcl::TPanel* pnlTop;
  vcl::TSpeedButton* btnLargeIcons;
  vcl::TSpeedButton* btnList;
  vcl::TPanel* pnlList;
  vcl::TListView* lvTemplates;
  vcl::TPanel* pnlCategories;
  vcl::TComboBox* cbCategories;
  vcl::TGroupBox* gbDetails;
  vcl::TLabel* lblOpenFolder;
  vcl::TLabel* lblCreatedValue;
  vcl::TLabel* lblCreatedByValue;
  vcl::TLabel* lblLocationValue;
  vcl::TMemo* mmDescription;
  vcl::TPanel* pnlButtons;
  vcl::TButton* btnOk;
  vcl::TButton* btnHelp;
  vcl::TButton* btnCancel;
  vcl::TApplicationEvents* aeIdle;

  void OnFormShow(vcl::TObject* Sender);
  void OnIdle(vcl::TObject* Sender, bool& Done);
  void OnSelectItem(vcl::TObject* Sender, vcl::TListItem* Item, bool Selected);
  void OnCategoriesChange(vcl::TObject* Sender);
  void OnViewStyleClick(vcl::TObject* Sender);
  void OnOkClick(vcl::TObject* Sender);
  void OnListDblClick(vcl::TObject* Sender);
  void OnLinkClick(vcl::TObject* Sender);
  void OnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);

 private:
  void BuildTop();
  void BuildDetails();
  void BuildButtons();
  void BuildImages();
  std::unique_ptr<CListNodeData> ReadTemplate(const std::u16string& path);
  void AddCategoriesOf(const std::u16string& text);
  void AddItem(CListNodeData& record);
  void FillCategoryList();
  void SelectFirstByOrigin();
  void ShowDetails(const CListNodeData* record);
  void SetViewStyleOf(vcl::TSpeedButton& button);
  CListNodeData* SelectedRecord() const;

  presenters::CTraditionalNewTemplateDialogState* FState;  // not owned
  std::vector<std::unique_ptr<CListNodeData>> FRecords;
  std::vector<std::u16string> FCategories;
  std::unique_ptr<vcl::TImageList> FLargeImages, FSmallImages;
};
