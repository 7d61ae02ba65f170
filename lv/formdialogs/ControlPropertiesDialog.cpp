// The element, form and place context the data-sharing control dialogs share.

#include "lv/formdialogs/ControlPropertiesDialog.h"

#include "core/forms/FormDoc.h"

CControlPropertiesDialog::~CControlPropertiesDialog() = default;

// Both setters call this, so the panel ends up with both sources in either order; one that isn't
// set yet is passed as null.
void CControlPropertiesDialog::UpdateSharingSources() {
  if (sharing) sharing->SetSources(FContext, FForm ? FForm->GetDataStore() : nullptr);
}

void CControlPropertiesDialog::SetInsertionContext(CHtmlElementProperties* context) {
  FContext = context;
  UpdateSharingSources();
  OnInsertionContext();
}

void CControlPropertiesDialog::SetFormDocument(CFormDocument* form) {
  FForm = form;
  UpdateSharingSources();
}

void CControlPropertiesDialog::SetElement(IHTMLElement* element, CFormDocument* form) {
  FElement = element;
  // Comes first so that the panel has its sources when LoadFromElement fills the dialog.
  SetFormDocument(form);
  LoadFromElement();
}
