// Quick fill: the values each kind of list offers, the menu with its caption, the value
// written into the control, and nothing offered or written for a locked control.

#include <string>
#include <vector>

#include "groundwork/StringUtil.h"
#include "lv/formview/QuickFill.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "platform/vcl/Menus.h"
#include "webtext/dom/HtmlAttributes.h"

namespace {

using platform::ComPtr;

constexpr char kQuickFillForm[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><head><title>Q</title></head><body>"
    "<span clv:control=\"text\" id=\"C1\" clv:controlname=\"Pick\" clv:quick-fill=\"custom:b&amp;c;source;a;\"></span>"
    "<span clv:control=\"text\" id=\"S1\" clv:controlname=\"Who\" clv:quick-fill=\"source:/risk/owner\"></span>"
    "<span clv:control=\"text\" id=\"L1\" clv:controlname=\"Lone\" clv:quick-fill=\"column\"></span>"
    "<span clv:control=\"text\" id=\"E1\" clv:controlname=\"Empty\" clv:quick-fill=\"none\"></span>"
    "</body></html>";

std::vector<std::string> Utf8(const std::vector<std::u16string>& values) {
  std::vector<std::string> out;
  for (const auto& value : values) out.push_back(groundwork::ToUtf8(value));
  return out;
}

class QuickFillTest : public FormViewTest {
 protected:
  void SetUp() override {
    FormViewTest::SetUp();
    forms.AddRecord(u"risk", u"owner", u"Bea");
    forms.AddRecord(u"risk", u"owner", u"Ann");
    forms.AddRecord(u"risk", u"owner", u"Bea");
    view = OpenForm(kQuickFillForm);
  }
  std::string TextOf(const char16_t* id) {
    std::u16string text;
    GetHTMLNodeText(ById(view, id).get(), text);
    return groundwork::ToUtf8(text);
  }
  std::vector<std::string> MenuCaptions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < view->pmQuickFill->Items()->Count(); ++i)
      captions.push_back(groundwork::ToUtf8(view->pmQuickFill->Items()->Items(i)->Caption()));
    return captions;
  }

  TFormView* view = nullptr;
};

TEST_F(QuickFillTest, EachKindOfListGivesItsValues) {
  struct Case {
    const char16_t* id;
    std::vector<std::string> values;
    std::string caption;
  };
  const Case cases[] = {
      {u"C1", {"b&c", "source", "a"}, ""},  // in their order, whatever words they hold
      {u"S1", {"Ann", "Bea"}, "risk / owner"},
      {u"L1", {}, ""},  // a column list outside every data table
      {u"E1", {}, ""},
  };
  for (const Case& c : cases) {
    const QuickFillItems items = GetQuickFillItems(ById(view, c.id).get(), form->GetDataXmlDoc(), form->GetDataStore());
    EXPECT_EQ(Utf8(items.values), c.values) << groundwork::ToUtf8(c.id);
    EXPECT_EQ(groundwork::ToUtf8(items.caption), c.caption) << groundwork::ToUtf8(c.id);
    VARIANT_BOOL has = VARIANT_TRUE;
    view->OnQuickFillHasItems(ById(view, c.id).get(), &has);
    EXPECT_EQ(has != VARIANT_FALSE, !c.values.empty()) << groundwork::ToUtf8(c.id);
  }
}

TEST_F(QuickFillTest, TheMenuShowsTheCaptionAndAChosenValueIsWrittenAndStored) {
  vcltest::ExpectPopup(u"pmQuickFill", u"miQuickFill2");
  view->OnQuickFillClick(ById(view, u"S1").get());
  EXPECT_EQ(MenuCaptions(), (std::vector<std::string>{"risk / owner", "-", "Ann", "Bea"}));
  EXPECT_EQ(TextOf(u"S1"), "Bea");
  EXPECT_EQ(view->UndoHistory().GetRecordCount(), 1u);

  vcltest::ExpectPopup(u"pmQuickFill", u"miQuickFill1");
  view->OnQuickFillClick(ById(view, u"C1").get());
  EXPECT_EQ(MenuCaptions(), (std::vector<std::string>{"b&&c", "source", "a"}));
  EXPECT_EQ(TextOf(u"C1"), "b&c");
}

TEST_F(QuickFillTest, ALockedControlIsOfferedNothingAndTakesNothing) {
  vcltest::ExpectPopup(u"pmQuickFill", u"");
  view->OnQuickFillClick(ById(view, u"C1").get());
  ASSERT_EQ(view->pmQuickFill->Items()->Count(), 3);
  vcl::TMenuItem* first = view->pmQuickFill->Items()->Items(0);

  // Locked since its button was drawn: by a formula elsewhere or by the form.
  const char16_t* locks[] = {u"clv:datashared-to-locked-field", u"clv:read-only"};
  for (const char16_t* lock : locks) {
    SetHTMLNodeAttribute(ById(view, u"C1").get(), lock, u"true");
    VARIANT_BOOL has = VARIANT_TRUE;
    view->OnQuickFillHasItems(ById(view, u"C1").get(), &has);
    EXPECT_EQ(has, VARIANT_FALSE);
    view->OnQuickFillPopupClick(first);
    EXPECT_EQ(TextOf(u"C1"), "");
    SetHTMLNodeAttribute(ById(view, u"C1").get(), lock, u"false");
  }
  view->pmQuickFill->Items()->Clear();
  for (const char16_t* lock : locks) {
    SetHTMLNodeAttribute(ById(view, u"C1").get(), lock, u"true");
    view->OnQuickFillClick(ById(view, u"C1").get());  // no menu is shown: no script is used
    EXPECT_EQ(view->pmQuickFill->Items()->Count(), 0);
    SetHTMLNodeAttribute(ById(view, u"C1").get(), lock, u"false");
  }
  EXPECT_EQ(view->UndoHistory().GetRecordCount(), 0u);
}

}  // namespace
