#pragma once
// The Quick Fill page of the text box properties dialog: where the list a person filling
// out the form picks values from comes from (nothing, the table column, a data source or
// a custom list), the custom list's own editing, the check on OK and the stored form in
// "clv:quick-fill". User-interface thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/forms/FormTextBoxProxy.h"
#include "lv/formdialogs/HtmlElementProperties.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"

class CDataStore;
class CFormCtrlDataValidation;
class TFormIdle;

// A stored "clv:quick-fill" read by its leading word: "column", "source" with the path
// after its ":", "custom" with the items between ";" after its ":"; anything else is none.
struct CQuickFillSetting {
  CFormTextBoxProxy::EQuickFillOption option = CFormTextBoxProxy::eQuickFillNone;
  std::u16string path;
  std::vector<std::u16string> items;
};
CQuickFillSetting ParseQuickFillSetting(const std::u16string& stored);

class TQuickFillPage {
 public:
  static constexpr int kHelpContext = 2160, kDataSourceHelpContext = 2161;
  enum EListButton : int { kMoveUp = 0, kMoveDown = 1, kDelete = 2 };
  using EOption = CFormTextBoxProxy::EQuickFillOption;

  // Builds the page's controls on `page`; the owner frees them.
  TQuickFillPage(vcl::TComponent* owner, vcl::TTabSheet* page);
  ~TQuickFillPage();

  // The options the control's place allows, the first one chosen.
  void SetOptions(const CHtmlElementProperties* context);
  // Loads a stored "clv:quick-fill"; a numeric type shows custom items in the user's form.
  void Read(const std::u16string& stored, EFormCtrlDataType type);
  // Shows the chosen option's panel and the source's name.
  void Update(CDataStore* store);
  // The OK check; `validation` holds the effective type and limits. False with the
  // problem shown at the page's control.
  bool Check(vcl::TPageControl* pages, EFormCtrlDataType type, const CFormCtrlDataValidation& validation);
  // Writes the chosen setting into the proxy.
  void Write(CFormTextBoxProxy& proxy, EFormCtrlDataType type) const;

  EOption Option() const;
  const std::u16string& Path() const { return m_path; }
  void ClearPath() { m_path.clear(); }
  // The line that holds the caret of the custom list; -1 for none.
  int CurrentLine() const;
  // Moves or deletes the current line of the custom list.
  void OnCustomQFBtnClick(vcl::TObject* Sender);
  // Enables the list buttons after the current line.
  void UpdateListButtons();

  vcl::TTabSheet* tsQuickFill;
  vcl::TComboBox* cbQuickFill;
  vcl::TPanel* pnlQuickFillNone;
  vcl::TPanel* pnlQuickFillColumn;
  vcl::TPanel* pnlQuickFillDataSrc;
  vcl::TPanel* pnlQuickFillCustom;
  vcl::TImage* imgQuickFillColumnPreview;
  vcl::TEdit* ebQuickFillDataSrc;
  vcl::TButton* btnQuickFillDataSrc;
  vcl::TRichEdit* mmQuickFillCustomList;
  vcl::TBitBtn* btnCustomQFUp;
  vcl::TBitBtn* btnCustomQFDown;
  vcl::TBitBtn* btnCustomQFDelete;
  TFormIdle* frmIdle;
  // Asked for the data type when the data source is chosen.
  std::function<EFormCtrlDataType()> DataType;

 private:
  vcl::TPanel* MakeOptionPanel(const char16_t* name, const char* hintResource, int hintHeight);
  void BuildCustomPanel();
  void OnQuickFillDataSrcClick();
  std::vector<std::u16string> CustomLines() const;
  void SetCurrentLine(int line);
  void Refuse(vcl::TPageControl* pages, vcl::TWinControl* control, const std::u16string& message);

  vcl::TComponent* m_owner;
  std::vector<EOption> m_options;  // the option of each item of cbQuickFill
  std::u16string m_path;
  CDataStore* m_store = nullptr;  // not owned
};
