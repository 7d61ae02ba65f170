#pragma once
// The server edition's "New" dialog: the templates of the dashboard's repository by
// category, with the chosen one's details. A passive window: its view model fetches the
// templates, decides what is shown, keeps the window size and view style and records the
// committed template in the dialog state; the window only shows what it is told and
// passes every user action on. Errors of the view model reach the user through the
// window's message handler. User-interface thread only.

#include <memory>
#include <string>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/NewTemplateDialog.h"

class TTessarinNewTemplateDialog : public vcl::TForm,
                                   public presenters::INewTemplateDialog,
                                   public presenters::IMessageUIHandler {
 public:
  static constexpr int kMinWidth = 587, kMinHeight = 395;  // the form's own; the view model sets its own
  static constexpr int kImageCount = 8;

  // Borrows the state, which outlives the dialog; the view model is made over it.
  TTessarinNewTemplateDialog(vcl::TComponent* AOwner, presenters::CTessarinNewTemplateDialogState* state);
  // Hands the window's size to the view model, which stores it as it goes.
  ~TTessarinNewTemplateDialog() override;

  // The image of a template type; 0 for a type outside the table.
  static int ImageOfType(int type);

  // presenters::INewTemplateDialog
  void SetTemplates(const presenters::TemplateList& templates) override;
  void SetCategories(const presenters::CategoryList& categories) override;
  void SetSelectedCategory(presenters::CCategoryInfoViewModel* category) override;
  void SetSelectedTemplate(presenters::CTemplateInfoViewModel* model) override;
  void SetCreated(const std::u16string& text) override;
  void SetCreatedBy(const std::u16string& text) override;
  void SetDescription(const std::u16string& text) override;
  void SetOkEnabled(bool enabled) override;
  void SetCategoriesVisible(bool visible) override;
  void SetViewStyle(presenters::ENewTemplateDialogViewStyle style) override;
  void SetSize(int minimumWidth, int minimumHeight, int width, int height) override;
  void ShowError(const std::u16string& message) override;
  void CloseDialog() override;

  // presenters::IMessageUIHandler
  presenters::EDialogAnswer ShowMessage(const char16_t* caption, const char16_t* message,
                                        presenters::EMessageButtons buttons) override;

  vcl::TPanel* pnlTop;
  vcl::TSpeedButton* btnLargeIcons;
  vcl::TSpeedButton* btnList;
  vcl::TPanel* pnlList;
  vcl::TPanel* pnlCategories;
  vcl::TComboBox* cbCategories;
  vcl::TListView* lvTemplates;
  vcl::TPanel* pnlError;
  vcl::TLabel* lblError;
  vcl::TGroupBox* gbDetails;
  vcl::TLabel* lblCreatedValue;
  vcl::TLabel* lblCreatedByValue;
  vcl::TMemo* mmDescription;
  vcl::TPanel* pnlButtons;
  vcl::TPaintBox* pbGripper;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;

  void OnFormShow(vcl::TObject* Sender);
  void OnCategoryChange(vcl::TObject* Sender);
  void OnSelectItem(vcl::TObject* Sender, vcl::TListItem* Item, bool Selected);
  void OnListDblClick(vcl::TObject* Sender);
  void OnOkClick(vcl::TObject* Sender);
  void OnViewStyleClick(vcl::TObject* Sender);
  void OnGripperPaint(vcl::TObject* Sender);

 private:
  void BuildImages();
  void BuildTop();
  void BuildList();
  void BuildDetails();
  void BuildButtons();

  presenters::CTessarinNewTemplateDialogState* FState;  // not owned
  std::unique_ptr<presenters::CTessarinNewTemplateDialogViewModel> FViewModel;
  std::unique_ptr<vcl::TImageList> FLargeImages, FSmallImages;
  bool FBound = false;
  vcl::TPoint FLastPress{-1, -1};  // where the list was last pressed: the double click's place
  bool FDriven = false;            // while the view model fills the window, its events are not passed back
};
