// What a loaded page brings back of the form (open sections, column grouping, links kept
// in step with the project) and what the view records of the page when the user leaves it.

#include <functional>
#include <string>

#include "core/catalog/CustomCatalogItem.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataDocument.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/formview/OptionalSections.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "lv/viewbase/FormatPainter.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/io/HtmlControlState.h"

namespace formviewpageloadtest {

using platform::ComPtr;

// Two optional sections (the first half the page wide), a text box and a link to a tool
// that is not in the project.
constexpr char kSectionsForm[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<div id=\"S1\" clv:control=\"optionalsection\" style=\"display:inline-block; width:50%\">"
    "<div clv:control=\"optionalsectionbody\" style=\"display:block\">one</div></div>"
    "<div id=\"S2\" clv:control=\"optionalsection\" style=\"display:inline-block; width:200px\">"
    "<div clv:control=\"optionalsectionbody\" style=\"display:block\">two</div></div>"
    "<p><span clv:control=\"text\" id=\"A1\" clv:controlname=\"Owner\" clv:datatype=\"text\">x</span></p>"
    "<p><a clv:control=\"hyperlink\" id=\"L\" href=\"#\" clv:hyperlink-url=\"{6B29FC40-CA47-1067-B31D-00DD010662DA}\" "
    "clv:hyperlink-type=\"internal\" clv:hyperlink-toolname=\"Gone\">Gone</a></p></body></html>";

std::u16string Key(const char16_t* id) { return std::u16string(kOptSectionStateKey) + id; }

std::u16string Stored(CPropertyMap* map, const char16_t* id) {
  const char16_t* value = map->FindValue(Key(id).c_str());
  return value ? value : u"<none>";
}

class FormViewPageLoadTest : public FormViewTest {
 protected:
  TFormView* OpenSections(const char16_t* s1State) {
    form = forms.AddForm(kSectionsForm);
    if (s1State) form->GetPropertyMap()->SetValue(Key(u"S1").c_str(), s1State);
    auto* view = static_cast<TFormView*>(CreateFormView(vcl::Application, factory, form));
    view->SetBounds(0, 0, 700, 500);
    view->Show();
    view->InitView();
    view->Activate();
    return view;
  }
  static bool Collapsed(TFormView* view, const char16_t* id) {
    ComPtr<IHTMLElement> section = ById(view, id);
    return !section || IsOptSectionCollapsed(section.get());
  }
};

TEST_F(FormViewPageLoadTest, ThePageOpensTheSectionsStoredOpenOnly) {
  TFormView* view = OpenSections(u"expanded");
  EXPECT_FALSE(Collapsed(view, u"S1"));
  EXPECT_TRUE(Collapsed(view, u"S2")) << "a section never recorded opens closed";
}

// Each way of leaving the fill-out page records the sections as the page shows them.
TEST_F(FormViewPageLoadTest, LeavingThePageRecordsTheSectionStates) {
  struct Leave {
    const char* what;
    std::function<void(TFormView*)> leave;
  } const cases[] = {
      {"deactivation", [](TFormView* view) { view->Deactivate(); }},
      {"commit kept going", [](TFormView* view) { view->CommitEdits(ECommitEdits::kKeepEditing); }},
      {"commit ended", [](TFormView* view) { view->CommitEdits(ECommitEdits::kEndEditing); }},
      {"switch to design",
       [](TFormView* view) { view->SwitchDesignFillout(EHtmlPageMode::kDesign, TFormView::ESwitch::kIfChanged); }},
  };
  for (const Leave& c : cases) {
    SCOPED_TRACE(c.what);
    TFormView* view = OpenSections(u"expanded");
    SetOptSectionState(ById(view, u"S2").get(), TOptSection::kExpand);
    SetOptSectionState(ById(view, u"S1").get(), TOptSection::kCollapse);
    c.leave(view);
    EXPECT_EQ(Stored(form->GetPropertyMap(), u"S1"), u"collapsed");
    EXPECT_EQ(Stored(form->GetPropertyMap(), u"S2"), u"expanded");
    delete view;
  }
}

// The File menu names what it saves while the form is active; a format painter left on
// goes off with the form.
TEST_F(FormViewPageLoadTest, TheActiveFormNamesItsSaveCommandsAndLeavingEndsTheFormatPainter) {
  auto* list = new vcl::TActionList(vcl::Application);
  auto* saveAs = new vcl::TAction(list);
  auto* saveAsTemplate = new vcl::TAction(list);
  CEventHandler::Instance().AddItem(cmd::kSaveToolAs, saveAs, 0);
  CEventHandler::Instance().AddItem(cmd::kSaveAsTemplate, saveAsTemplate, 0);
  TFormView* view = OpenSections(nullptr);
  EXPECT_EQ(saveAs->Caption(), u"Save Form &As...");
  EXPECT_EQ(saveAsTemplate->Caption(), u"Save Form As &Template...");
  view->FormatPainter().SetActive(true, vcl::TShiftState());
  view->Deactivate();
  EXPECT_FALSE(view->FormatPainter().IsActive());
}

// A rotated-text field takes the height its text needs when the page loads, not the one it
// was designed with.
TEST_F(FormViewPageLoadTest, ARotatedTextFieldIsSizedToItsTextWhenThePageLoads) {
  form = forms.AddForm(
      "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
      "<span clv:control=\"rotatedtext\" id=\"R\" clv:controlname=\"Side\" style=\"height:10px\" "
      "clv:display-value=\"A heading that reads from the bottom up\"></span></body></html>");
  auto* view = static_cast<TFormView*>(CreateFormView(vcl::Application, factory, form));
  view->Show();
  view->InitView();
  const std::u16string style = GetHTMLNodeAttributeText(ById(view, u"R").get(), u"style");
  EXPECT_EQ(style.find(u"10px"), std::u16string::npos) << groundwork::ToUtf8(style);
}

// A text box bound to a calculated field of a category shows the "*" of a failed result;
// once the page has loaded it also has the result's message as its tooltip. A box bound to
// an entered field is not reloaded for it, and one whose result is good has no tooltip.
TEST_F(FormViewPageLoadTest, ATextBoxShowingAFailedCalculationHasItsMessageAsTooltip) {
  auto* calc = new CCustomCatalogItem();
  calc->SetItemFlag(IF_TYPE, u"calc");
  calc->SetItemFlag(IF_UINAME, u"calc");
  calc->SetItemFlag(IF_COLLECTIONTYPE, u"2");
  calc->CreateProperty(u"ratio", u"ratio", u"ratio", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA, u"", u"", u"", u"", u"");
  calc->CreateProperty(u"typed", u"typed", u"typed", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  forms.project.GetDataDoc()->GetCustomCatalogItems()->Add(calc);
  form = forms.AddForm(
      "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
      "<span clv:control=\"text\" id=\"F\" clv:controlname=\"Ratio\" clv:datatype=\"decimal\" "
      "clv:datasrc=\"/calc/ratio\"></span>"
      "<span clv:control=\"text\" id=\"G\" clv:controlname=\"Good\" clv:datatype=\"decimal\" "
      "clv:datasrc=\"/calc/ratio\"></span>"
      "<span clv:control=\"text\" id=\"T\" clv:controlname=\"Typed\" clv:datatype=\"text\" "
      "clv:datasrc=\"/calc/typed\"></span>"
      "</body></html>");
  // What the shared data left in the form's data: the failed result's "*" and its message.
  for (const char* id : {"F", "T"}) {
    _xmlNode* field = SimpleDoXPath(("//Field[@id='" + std::string(id) + "']").c_str(), form->GetDataXmlDoc());
    ASSERT_NE(field, nullptr) << id;
    SetNodeValue(field, "*", /*escape=*/true);
    SetNodeAttrib(field, "error", "Division by zero");
  }
  auto* view = static_cast<TFormView*>(CreateFormView(vcl::Application, factory, form));
  view->Show();
  view->InitView();
  struct Shown {
    const char16_t* id;
    const char16_t* text;
    const char16_t* tooltip;
  } const cases[] = {{u"F", u"*", u"Division by zero"}, {u"G", u"", u"<none>"}, {u"T", u"*", u"<none>"}};
  for (const Shown& c : cases) {
    SCOPED_TRACE(groundwork::ToUtf8(c.id));
    ComPtr<IHTMLElement> box = ById(view, c.id);
    ASSERT_TRUE(box);
    std::u16string text, title = u"<none>";
    GetHTMLNodeText(box.get(), text);
    GetHTMLNodeAttribute(box.get(), u"title", title);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(title, c.tooltip);
  }
}

TEST_F(FormViewPageLoadTest, APercentWidthSectionTakesPixelsOfThePage) {
  TFormView* view = OpenSections(nullptr);
  const std::u16string width = GetHTMLNodeAttributeText(ById(view, u"S1").get(), u"style");
  EXPECT_EQ(width.find(u"50%"), std::u16string::npos) << groundwork::ToUtf8(width);
  EXPECT_NE(width.find(u"px"), std::u16string::npos) << groundwork::ToUtf8(width);
}

// Links to a tool deleted while the form was closed go when it opens: from the page and
// from what the next page is made of.
TEST_F(FormViewPageLoadTest, ALinkToAToolNoLongerInTheProjectGoesWhenTheFormOpens) {
  TFormView* view = OpenSections(nullptr);
  EXPECT_FALSE(ById(view, u"L"));
  EXPECT_EQ(GetXML(form->GetXsltDoc()).find("{6B29FC40"), std::string::npos);
  view->ReloadFormPage();
  EXPECT_FALSE(ById(view, u"L"));
}

TEST_F(FormViewPageLoadTest, TheStoredColumnGroupingIsTakenUpOnOpening) {
  struct Case {
    const char16_t* stored;
    bool on;
  } const cases[] = {{u"On", true}, {u"Off", false}, {nullptr, false}, {u"on", false}};
  for (const Case& c : cases) {
    form = forms.AddForm(formviewtest::kFormHtml);
    if (c.stored) form->GetPropertyMap()->SetValue(kFormGroupingKey, c.stored);
    auto* view = static_cast<TFormView*>(CreateFormView(vcl::Application, factory, form));
    view->Show();
    view->InitView();
    view->OnUpdateCommands();
    vcl::TMenuItem* item = view->MenuItem(u"miActionsApplyColGrouping");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->Checked(), c.on) << (c.stored ? groundwork::ToUtf8(c.stored) : "absent");
    delete view;
  }
}

}  // namespace formviewpageloadtest
