// Pictures of a form in the form view: the same form in design and in fill-out mode, for a
// person to look at.

#include "lv/tests/formview/FormViewFixture.h"

namespace {

TEST_F(FormViewTest, PicturesOfAFormInBothModes) {
  forms.AddRecord(u"risk", u"owner", u"Ann Lee");
  struct Case {
    const char16_t* stored;
    const char* file;
  };
  for (const Case& c : {Case{u"-1", "formview-design.png"}, Case{u"0", "formview-fillout.png"}}) {
    TFormView* view = OpenForm(formviewtest::kFormHtml, c.stored);
    view->UpdateScrollBars(true);
    EXPECT_NE(vcltest::SaveScreenshot(*view, c.file), "");
    delete view;
  }
}

TEST_F(FormViewTest, PictureOfAFormAfterResetForm) {
  TFormView* view = OpenForm();
  view->OnClearFormClick();
  view->UpdateScrollBars(true);
  EXPECT_NE(vcltest::SaveScreenshot(*view, "formview-reset.png"), "");
}

}  // namespace
