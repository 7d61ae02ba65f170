// The form view as a whole: how it opens, the two modes and what each switch keeps, and the
// page protocol's answers.

#include <memory>

#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "groundwork/Base64.h"
#include "groundwork/StringUtil.h"
#include "lv/ViewGuids.h"
#include "lv/projecttree/ViewFactory.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "webtext/dom/HtmlAttributes.h"

namespace {

using platform::ComPtr;

// The marker is returned for a null element, so a failed lookup shows up as "<absent>" in the
// comparison and is not mistaken for an empty attribute.
std::string Attr(IHTMLElement* element, const char16_t* name) {
  std::u16string value = u"<absent>";
  if (element) GetHTMLNodeAttribute(element, name, value);
  return groundwork::ToUtf8(value);
}

// Gives an empty string when there is no document or no mode text, which matches neither "On" nor
// "Off", so a page that failed to load fails either expectation.
std::string DesignModeOf(THtmlView* view) {
  ATL::CComBSTR mode;
  if (auto document = view->Document()) document->get_designMode(&mode.m_str);
  return mode.m_str ? groundwork::ToUtf8(std::u16string(mode.m_str, mode.Length())) : "";
}

// Four base64 characters hold at most three bytes, so a buffer as long as the text is always large
// enough: 8 characters need no more than 6 bytes. The size goes in as the capacity and comes back
// as the decoded length, to which the buffer is then cut.
std::string Decode(const std::string& text) {
  base64 decoder;
  std::string bytes(text.size(), '\0');
  int size = static_cast<int>(bytes.size());
  decoder.decode(text.c_str(), static_cast<int>(text.size()), reinterpret_cast<unsigned char*>(bytes.data()), &size);
  bytes.resize(static_cast<size_t>(size));
  return bytes;
}

TEST_F(FormViewTest, TheFactoryMakesTheFormViewForFormsOnly) {
  ViewConstructor construct = nullptr;
  ViewFollowUp followUp = nullptr;
  ASSERT_TRUE(FindViewClass(CLSID_TFormView, construct, followUp));
  // Without an item to show, the constructor answers null and makes no view.
  EXPECT_EQ(construct(vcl::Application, nullptr, &project), nullptr);
  TFormView* view = OpenForm();
  GUID type{};
  view->GetViewTypeId(type);
  EXPECT_EQ(type, CLSID_TFormView);
  EXPECT_EQ(view->FormDocument(), form);
  EXPECT_EQ(view->HelpContext(), 150);
  EXPECT_EQ(view->Caption(), u"Form View");
}

TEST_F(FormViewTest, AFormWithoutAStoredModeOpensForFillingOut) {
  TFormView* view = OpenForm();
  EXPECT_EQ(view->PageMode(), EHtmlPageMode::kFillOut);
  EXPECT_EQ(DesignModeOf(view), "Off");
  ASSERT_TRUE(ById(view, u"A1"));
  // Opening must not write a mode of its own: the property stays absent until something stores it.
  EXPECT_FALSE(form->GetPropertyMap()->FindValue(kFormDesignModeKey));
}

TEST_F(FormViewTest, TheStoredModeIsEnteredOnOpening) {
  struct Case {
    const char16_t* stored;
    EHtmlPageMode mode;
  };
  // Any number but zero means design, whatever its sign or size; zero and text that is no number
  // mean filling out.
  for (const Case& c : {Case{u"-1", EHtmlPageMode::kDesign}, Case{u"1", EHtmlPageMode::kDesign},
                        Case{u"2", EHtmlPageMode::kDesign}, Case{u"-7", EHtmlPageMode::kDesign},
                        Case{u"0", EHtmlPageMode::kFillOut}, Case{u"garbage", EHtmlPageMode::kFillOut}}) {
    TFormView* view = OpenForm(formviewtest::kFormHtml, c.stored);
    EXPECT_EQ(view->PageMode(), c.mode) << groundwork::ToUtf8(c.stored);
    EXPECT_EQ(DesignModeOf(view), c.mode == EHtmlPageMode::kDesign ? "On" : "Off");
    // Each case starts without the view of the case before.
    delete view;
  }
}

TEST_F(FormViewTest, ASwitchToTheCurrentModeHappensOnlyWhenForced) {
  TFormView* view = OpenForm();
  // Holding the old element keeps its address from being reused, so a different pointer later
  // proves that the page was built anew. The same pointer after the refused switch proves that
  // nothing was loaded.
  ComPtr<IHTMLElement> before = ById(view, u"A1");
  EXPECT_FALSE(view->SwitchDesignFillout(EHtmlPageMode::kFillOut, TFormView::ESwitch::kIfChanged));
  EXPECT_EQ(ById(view, u"A1").get(), before.get());
  EXPECT_TRUE(view->SwitchDesignFillout(EHtmlPageMode::kFillOut, TFormView::ESwitch::kForce));
  ASSERT_TRUE(ById(view, u"A1"));
  EXPECT_NE(ById(view, u"A1").get(), before.get());  // the page was loaded again
}

TEST_F(FormViewTest, DesignEditsReachTheFillOutPageAndTheStoredModeFollows) {
  TFormView* view = OpenForm(formviewtest::kFormHtml, u"0");
  ASSERT_TRUE(view->SwitchDesignFillout(EHtmlPageMode::kDesign, TFormView::ESwitch::kIfChanged));
  EXPECT_EQ(DesignModeOf(view), "On");
  EXPECT_EQ(std::u16string(form->GetPropertyMap()->FindValue(kFormDesignModeKey)), u"-1");
  ComPtr<IHTMLElement> text = ById(view, u"A1");
  ASSERT_TRUE(text);
  // The edit is made on the live page only. It can show up after the switch only if the switch
  // stores the design page in the form and loads the new page from there.
  SetHTMLNodeAttribute(text.get(), u"clv:controlname", u"Renamed");

  // An empty record makes the history non-empty, so the count of zero after the switch shows that
  // the switch cleared it.
  view->UndoHistory().Add(std::make_unique<CFormUndoRedo>());
  ASSERT_TRUE(view->SwitchDesignFillout(EHtmlPageMode::kFillOut, TFormView::ESwitch::kIfChanged));
  EXPECT_EQ(DesignModeOf(view), "Off");
  EXPECT_EQ(std::u16string(form->GetPropertyMap()->FindValue(kFormDesignModeKey)), u"0");
  EXPECT_EQ(Attr(ById(view, u"A1").get(), u"clv:controlname"), "Renamed");
  EXPECT_EQ(view->UndoHistory().GetRecordCount(), 0u);
}

TEST_F(FormViewTest, ThePageAsksTheViewToStoreItsDesignEdits) {
  TFormView* view = OpenForm(formviewtest::kFormHtml, u"-1");
  SetHTMLNodeAttribute(ById(view, u"A1").get(), u"clv:controlname", u"Stored");
  // Event 1 leaves the form's stored page as it was; event 2 is the one that writes the design
  // edits into it.
  view->NotifyDocumentEvent(1);
  std::string page;
  form->GetData(/*noData=*/true, page);
  EXPECT_EQ(page.find("Stored"), std::string::npos);
  view->NotifyDocumentEvent(2);
  form->GetData(/*noData=*/true, page);
  EXPECT_NE(page.find("Stored"), std::string::npos);
}

// A form whose stored page cannot be rendered opens blank and says, once, which form cannot
// be shown; neither mode's switch writes the blank page over the stored one.
TEST_F(FormViewTest, ADamagedPageOpensBlankSaysSoOnceAndIsNotWrittenOver) {
  // The form is opened by hand here, since it has to be damaged between its creation and the
  // opening of its view.
  form = forms.AddForm(formviewtest::kFormHtml);
  form->SetName(u"Charter");
  // The tag is never closed, so the text cannot be parsed as XML.
  const char* damaged = "<xsl:stylesheet version=\"1.0\"";
  form->GetStorages()->FindStorage(u"contents-xslt")->SetUTF8(damaged);
  // Drops the documents already parsed from the good page but keeps the data, so that the view has
  // to work from the damaged text.
  form->DeleteXmlDocObj(/*dataXmlToo=*/false);
  std::u16string said;
  // The answer must be waiting before the view opens, because the message comes up while it does.
  lvtest::AnswerMessageBox(vcl::mrOk, &said);
  auto* view = static_cast<TFormView*>(CreateFormView(vcl::Application, factory, form));
  view->SetBounds(0, 0, 700, 500);
  view->Show();
  view->InitView();
  EXPECT_EQ(said, u"The form 'Charter' cannot be shown: its page is damaged.");
  EXPECT_FALSE(ById(view, u"A1"));
  // No second message (an unexpected one fails the test), and nothing is stored.
  EXPECT_TRUE(view->SwitchDesignFillout(EHtmlPageMode::kDesign, TFormView::ESwitch::kIfChanged));
  // This event normally stores the design page, as the test above shows; here it would replace the
  // damaged page with the blank one.
  view->NotifyDocumentEvent(2);
  EXPECT_TRUE(view->SwitchDesignFillout(EHtmlPageMode::kFillOut, TFormView::ESwitch::kIfChanged));
  // The stored text is still the damaged one, character for character, after both switches and the
  // store request.
  EXPECT_STREQ(form->GetStorages()->FindStorage(u"contents-xslt")->GetUTF8(), damaged);
  EXPECT_EQ(form->GetXsltDoc(), nullptr);
}

TEST_F(FormViewTest, ThePageProtocolServesTheFormTheBlankPageAndStorages) {
  TFormView* view = OpenForm();
  auto* text = new CDataStorage();
  text->SetName(u"notes");
  text->SetText(u"some notes");
  form->GetStorages()->Add(text);
  auto* picture = new CDataStorage();
  picture->SetName(u"logo");
  const unsigned char bytes[] = {1, 2, 3};
  picture->SetBinary(bytes, 3);
  form->GetStorages()->Add(picture);

  // "answered" and "data" are separate because an unknown storage is still answered, with empty
  // data, while an empty storage name is declined.
  struct Case {
    const char16_t* domain;
    const char16_t* item;
    bool answered;
    VARIANT_BOOL binary;
    std::string data;
  };
  // The picture is expected in the form its storage gives it out, flagged as binary; text storages
  // are not flagged.
  const Case cases[] = {
      {u"blank", u"", true, VARIANT_FALSE, "<html><data></data></html>"},
      {u"storage", u"notes", true, VARIANT_FALSE, "some notes"},
      {u"storage", u"logo", true, VARIANT_TRUE, picture->GetData()},
      {u"storage", u"missing", true, VARIANT_FALSE, ""},
      {u"storage", u"", false, VARIANT_FALSE, ""},
  };
  for (const Case& c : cases) {
    VARIANT_BOOL binary = VARIANT_FALSE;
    std::string data;
    EXPECT_EQ(view->ProvideProtocolData(u"zid://x", u"zid", c.domain, c.item, binary, data), c.answered)
        << groundwork::ToUtf8(c.item);
    EXPECT_EQ(binary, c.binary) << groundwork::ToUtf8(c.item);
    EXPECT_EQ(data, c.data) << groundwork::ToUtf8(c.item);
  }

  VARIANT_BOOL binary = VARIANT_FALSE;
  std::string data;
  // The form's page goes out as base64 in one unbroken line and flagged as binary. Decoded, it
  // starts with the three bytes of the UTF-8 byte order mark.
  ASSERT_TRUE(view->ProvideProtocolData(u"zid://form/", u"zid", u"form", u"", binary, data));
  EXPECT_EQ(binary, VARIANT_TRUE);
  EXPECT_EQ(data.find_first_of("\r\n"), std::string::npos);
  const std::string page = Decode(data);
  EXPECT_EQ(page.compare(0, 3, "\xEF\xBB\xBF"), 0);
  EXPECT_NE(page.find("clv:controlname=\"Owner\""), std::string::npos);
  // A span closed by "/>" must not reach the page: an HTML parser ignores the slash and would take
  // what follows as the span's content.
  EXPECT_EQ(page.find("<span clv:control=\"formula\" id=\"R1\" clv:controlname=\"RowSum\" clv:formula=\"1\"/>"),
            std::string::npos);
}

// Empty controls are rendered as "<span/>"; each must end where it starts, in both modes.
TEST_F(FormViewTest, AnEmptyControlLeavesThePageAfterItInPlace) {
  constexpr char kEmpty[] =
      "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><head><title>E</title></head><body>"
      "<span clv:control=\"text\" id=\"E1\" clv:controlname=\"First\"></span><br>"
      "<p id=\"after\">after</p></body></html>";
  for (const char16_t* mode : {u"0", u"-1"}) {
    TFormView* view = OpenForm(kEmpty, mode);
    ComPtr<IHTMLElement> after = ById(view, u"after");
    ASSERT_TRUE(after) << groundwork::ToUtf8(mode);
    // The parent of the paragraph tells where E1 ended. Had its span stayed open, the paragraph
    // would lie inside it and the parent would be a SPAN, not the BODY.
    IHTMLElement* parent = nullptr;
    // The call hands over a reference of its own, which is released once the tag name has been
    // read.
    after->get_parentElement(&parent);
    ASSERT_TRUE(parent);
    ATL::CComBSTR tag;
    parent->get_tagName(&tag.m_str);
    parent->Release();
    EXPECT_EQ(std::u16string(tag.m_str, tag.Length()), u"BODY") << groundwork::ToUtf8(mode);
    delete view;
  }
}

}  // namespace
