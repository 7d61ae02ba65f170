#pragma once
// The form view over a real form of a project, opened as the program opens it: made by
// the view factory's constructor, shown and initialised, with the page protocol and the
// behaviour factory of the HTML view tests.

#include <string>

#include "core/document/PropertyMap.h"
#include "core/forms/FormDoc.h"
#include "core/tests/forms/FormDocKit.h"
#include "groundwork/XmlUtil.h"
#include "lv/formview/FormView.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "platform/vcl/Forms.h"

class FormViewTest : public HtmlViewTest {
 protected:
  // A form made from the markup in the project and a view of it, initialised. With a
  // stored mode the property map holds "\View\DesignMode" before the view opens.
  TFormView* OpenForm(const char* html = formtest::kFormHtml, const char16_t* storedMode = nullptr) {
    form = forms.AddForm(html);
    if (storedMode) form->GetPropertyMap()->SetValue(kFormDesignModeKey, storedMode);
    auto* made = CreateFormView(vcl::Application, nullptr, form);
    auto* view = static_cast<TFormView*>(made);
    view->SetBounds(0, 0, 700, 500);
    view->Show();
    view->InitView();
    return view;
  }
  std::string DataXml() const { return form && form->GetDataXmlDoc() ? GetXML(form->GetDataXmlDoc()) : ""; }

  formtest::FormProject forms;
  CFormDocument* form = nullptr;
};
