#pragma once
// The base of the property dialogs of the form controls whose value can be shared with
// the project's data (date picker, list box, text box, rich edit): the element edited,
// the form it lies in and the context of its place, the last two feeding the data-sharing
// panel's sources whichever comes first. A dialog builds its panel (`sharing`) in its
// constructor and loads itself from the element in LoadFromElement. User-interface thread
// only.

#include <memory>

#include "lv/formdialogs/DataSharingPanel.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Forms.h"

class CFormDocument;

class CControlPropertiesDialog : public vcl::TForm {
 public:
  // The context of the control's place; borrowed, may be null.
  void SetInsertionContext(CHtmlElementProperties* context);
  // The form the control lies in; borrowed, may be null.
  void SetFormDocument(CFormDocument* form);
  // Edits this element of the form: loads the dialog from it; OK replaces it.
  void SetElement(IHTMLElement* element, CFormDocument* form);

  std::unique_ptr<TDataSharingPanel> sharing;

 protected:
  explicit CControlPropertiesDialog(vcl::TComponent* owner) : vcl::TForm(owner) {}
  ~CControlPropertiesDialog() override;
  virtual void LoadFromElement() = 0;
  // After SetInsertionContext gave the panel its sources.
  virtual void OnInsertionContext() {}

  platform::ComPtr<IHTMLElement> FElement;
  CFormDocument* FForm = nullptr;              // not owned
  CHtmlElementProperties* FContext = nullptr;  // not owned

 private:
  void UpdateSharingSources();
};
