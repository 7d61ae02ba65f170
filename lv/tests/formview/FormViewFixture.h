#pragma once
// The form view over a real form of a project, opened as the program opens it: made by
// the view factory's constructor, shown and initialised, with the page protocol and the
// behaviour factory of the HTML view tests.

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTimer>
#include <filesystem>
#include <string>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/PropertyMap.h"
#include "core/forms/FormDoc.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/XmlUtil.h"
#include "lv/formview/FormView.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/ComActivation.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "webtext/dom/DesignerTlb.h"

namespace formviewtest {

// A text box bound to /risk/owner, a decimal formula, rotated text, an editable region, a
// drop-down and a data table of a key, an integer and a formula column.
inline constexpr const char kFormHtml[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><head><title>Risk</title></head><body>"
    "<p>Braces {x} and }</p>"
    "<span clv:control=\"text\" id=\"A1\" clv:controlname=\"Owner\" clv:datatype=\"text\" "
    "clv:datasrc=\"/risk/owner\">x</span>"
    "<span clv:control=\"formula\" id=\"A2\" clv:controlname=\"Total\" clv:formula=\"1.23456\" "
    "clv:datatype=\"decimal\" clv:format=\"type:number;dec-place:2;\"></span>"
    "<span clv:control=\"rotatedtext\" id=\"A3\" clv:controlname=\"Side\" value=\"turned\"></span>"
    "<div contenteditable=\"true\" id=\"A4\">edit me</div>"
    "<select clv:control=\"dropdown\" id=\"A5\" clv:controlname=\"Pick\"><option value=\"a\">A</option>"
    "<option value=\"b\" selected>B</option></select>"
    "<table clv:datatable=\"table\" id=\"D1\" clv:controlname=\"Rows\">"
    "<tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\">"
    "<td><span clv:control=\"text\" id=\"K1\" clv:controlname=\"Key\">k</span></td>"
    "<td><span clv:control=\"text\" id=\"V1\" clv:controlname=\"Val\" clv:datatype=\"integer\">v</span></td>"
    "<td><span clv:control=\"formula\" id=\"R1\" clv:controlname=\"RowSum\" clv:formula=\"1\"></span></td>"
    "</tr></tbody></table></body></html>";

// A project with the category "risk" (many records of "owner" and "cost"); forms added to
// it register with the global data monitor.
class FormProject {
 public:
  FormProject() {
    auto* risk = new CCustomCatalogItem();
    risk->SetItemFlag(IF_TYPE, u"risk");
    risk->SetItemFlag(IF_UINAME, u"risk");
    risk->SetItemFlag(IF_COLLECTIONTYPE, u"1");
    for (const auto& [name, format] : {std::pair{u"owner", DATAFORMAT_STRING}, std::pair{u"cost", DATAFORMAT_FLOAT}})
      risk->CreateProperty(name, name, name, format, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(risk);
  }
  // The category "task" (display names Task and Tasks), whose items a form may create and
  // delete, with the property "name".
  void AddTaskType() {
    auto* task = new CCustomCatalogItem();
    const std::pair<int, const char16_t*> flags[] = {{IF_TYPE, u"task"},          {IF_UINAME, u"Task"},
                                                     {IF_UINAMEPLURAL, u"Tasks"}, {IF_COLLECTIONTYPE, u"1"},
                                                     {IF_CANCREATE, u"1"},        {IF_CANDELETE, u"1"}};
    for (const auto& [flag, value] : flags) task->SetItemFlag(flag, value);
    task->CreateProperty(u"name", u"name", u"name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(task);
  }
  CCustomDataItem* AddRecord(const char16_t* type, const char16_t* property, const char16_t* value) {
    auto* item = new CCustomDataItem(type);
    for (const char16_t* field : {u"owner", u"cost"}) item->AddCustomDataProperty(field, u"");
    project.GetDataDoc()->GetCustomDataItems()->Add(item);
    item->SetProperty(property, value);
    return item;
  }
  CFormDocument* AddForm(const char* html) {
    auto* form = new CFormDocument();
    form->SetData(html, nullptr, /*rebuild=*/true);
    project.GetDocs()->Add(form);
    return form;
  }

  CProjectDocument project;
};

// Saves a picture of the view as `pageFile` and one with the menu open over it, drawn at
// `at`, as `menuFile` beside it; true when both were written.
inline bool SavePageWithMenu(vcl::TControl& view, vcl::TPopupMenu& menu, const std::string& pageFile,
                             const std::string& menuFile, QPoint at) {
  const std::string pagePath = vcltest::SaveScreenshot(view, pageFile);
  if (pagePath.empty()) return false;
  QImage menuImage;
  QTimer::singleShot(50, [&menuImage] {
    if (auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      menuImage = shown->grab().toImage();
      shown->close();
    }
  });
  vcl::peer::RunPopupMenu(menu, vcl::TPoint{0, 0});
  QImage picture(QString::fromStdString(pagePath));
  if (menuImage.isNull() || picture.isNull()) return false;
  {
    QPainter painter(&picture);
    painter.drawImage(at, menuImage);
  }
  const std::filesystem::path folder = std::filesystem::path(pagePath).parent_path();
  return picture.save(QString::fromStdString((folder / menuFile).string()));
}

// The designer's painters and behaviours bound to their library as the program binds them,
// for a test that looks at the page as it is drawn: the view tests bind only the behaviour
// factory, so without these a page has its controls but none of the marks drawn over them
// (names, type icons, table icons). Bound before the view loads its page.
class TDrawnBehaviors {
 public:
  TDrawnBehaviors() {
    for (const GUID* clsid : kClasses) platform::RegisterInprocServer(*clsid, "libeditsurface.so");
  }
  ~TDrawnBehaviors() {
    for (const GUID* clsid : kClasses) platform::UnregisterInprocServer(*clsid);
  }
  TDrawnBehaviors(const TDrawnBehaviors&) = delete;
  TDrawnBehaviors& operator=(const TDrawnBehaviors&) = delete;

 private:
  static constexpr const GUID* kClasses[] = {&CLSID_PagePainter,
                                             &CLSID_FormPainter,
                                             &CLSID_TablePainter,
                                             &CLSID_DatePickerBehavior,
                                             &CLSID_OptionalSectionBehavior,
                                             &CLSID_RotatedTextBehavior,
                                             &CLSID_PageBreakBehavior};
};

// The router keeps the value of command 185, which the Insert commands read, on an item
// of its own.
inline void RegisterInsertControlCommand() {
  auto* list = new vcl::TActionList(vcl::Application);
  auto* action = new vcl::TAction(list);
  action->SetActionList(list);
  CEventHandler::Instance().AddItem(cmd::kFormInsertControl, action, cmKeepExecute);
}

}  // namespace formviewtest

class FormViewTest : public HtmlViewTest {
 protected:
  // A form made from the markup in the project and a view of it, initialised. With a
  // stored mode the property map holds "\View\DesignMode" before the view opens.
  TFormView* OpenForm(const char* html = formviewtest::kFormHtml, const char16_t* storedMode = nullptr) {
    form = forms.AddForm(html);
    if (storedMode) form->GetPropertyMap()->SetValue(kFormDesignModeKey, storedMode);
    auto* made = CreateFormView(vcl::Application, factory, form);
    auto* view = static_cast<TFormView*>(made);
    view->SetBounds(0, 0, 700, 500);
    view->Show();
    view->InitView();
    return view;
  }
  std::string DataXml() const { return form && form->GetDataXmlDoc() ? GetXML(form->GetDataXmlDoc()) : ""; }

  formviewtest::FormProject forms;
  CFormDocument* form = nullptr;
  presenters::IToolViewModelFactory* factory = nullptr;  // the view model's, when set
};
