// The form page drawn as a picture: what it draws and what it leaves alone.

#include <string>

#include "lv/tests/formview/FormViewFixture.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Graphics.h"

namespace {

class FormViewRenderTest : public FormViewTest {};

// The picture is the page as shown; the text the user copied before is still there to be
// pasted, in either mode.
TEST_F(FormViewRenderTest, rendering_draws_the_page_and_leaves_the_clipboard_alone) {
  for (const char16_t* mode : {u"-1", u"0"}) {
    SCOPED_TRACE(mode[0] == u'-' ? "design" : "fill-out");
    TFormView* view = OpenForm(formviewtest::kFormHtml, mode);
    vcl::Clipboard().SetAsText(u"copied before");
    vcl::TPicture picture;
    int state = 0;
    ASSERT_TRUE(view->RenderToPicture(&picture, &state));
    EXPECT_EQ(state, -1);
    ASSERT_NE(dynamic_cast<vcl::TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_GT(picture.Width(), 0);
    EXPECT_GT(picture.Height(), 0);
    EXPECT_EQ(vcl::Clipboard().AsText(), u"copied before");
  }
}

TEST_F(FormViewRenderTest, rendering_without_a_picture_draws_nothing) {
  TFormView* view = OpenForm();
  int state = 0;
  EXPECT_FALSE(view->RenderToPicture(nullptr, &state));
  EXPECT_EQ(state, -1);
}

}  // namespace
