// Pictures of the brainstorm view's outputs for a person to look at: a printed comments
// page, the first diagram page, the diagram's picture and the web export's page.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/document/PageSetup.h"
#include "lv/brainstormview/BrainstormPictures.h"
#include "lv/brainstormview/IdeaWriters.h"
#include "lv/services/PageProducer.h"
#include "lv/tests/brainstormview/BrainstormOutputFixture.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/HtmlPictures.h"

namespace {

// The drawing on a form of its size, saved as a screenshot.
std::string SaveDrawing(const std::function<void(vcl::TCanvas&)>& draw, int width, int height, const char* file) {
  // The form is owned by Application and the image by the form, so neither is deleted here.
  auto* form = vcl::New<vcl::TForm>(vcl::Application);
  form->SetBounds(0, 0, width + 20, height + 20);
  auto* image = new vcl::TImage(form);
  image->SetParent(form);
  image->SetBounds(0, 0, width, height);
  vcl::TBitmap sheet;
  // The sheet gets its size before its canvas is used, and a white ground before the callback
  // draws, so whatever the callback leaves untouched comes out white.
  sheet.SetSize(width, height);
  sheet.Canvas().Brush().SetColor(0xFFFFFF);
  sheet.Canvas().FillRect(vcl::TRect(0, 0, width, height));
  draw(sheet.Canvas());
  // The drawing must be finished by now: the sheet is a local, and the image takes over its
  // content as it stands.
  image->Picture().Assign(sheet);
  form->Show();
  return vcltest::SaveScreenshot(*form, file);
}

TEST_F(BrainstormOutputTest, PicturesOfThePrintedPagesThePictureAndTheWebPage) {
  UseSession();
  TBrainstormView* view = MakeMap();
  brainstorm.SetName(u"Late deliveries, March");
  CPageSetup* setup = brainstorm.GetPageSetup();
  setup->SetHeader(u"&[l]&[tool]&[c]&[r]&[date]");
  // The header margin is half the top margin, which leaves a band above the page body for the
  // header text.
  setup->SetTopMargin(1440);
  setup->SetHeaderMargin(720);
  PRINTJOBINFO job = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Brainstorm", 46100);
  // The comments page has to be asked for before GetPageCount, which prepares the pages under this
  // job. CommentsPages is dereferenced right after, hence the ASSERT on it.
  job.bCommentPage = 1;
  PRINTPAGEINFO query{0, 12240, 15840};
  view->GetPageCount(&query, &job);
  ASSERT_NE(view->CommentsPages(), nullptr);
  const gfx::Rect page = view->CommentsPages()->PlacementOf(1).destination;
  // Right and bottom edges are used, not the width and height of the rectangle, so the blank space
  // left of and above it stays in the picture. A destination ending at 600 by 800 gives a sheet of
  // 640 by 860.
  const int width = page.right + 40, height = page.bottom + 60;
  // Page numbers start at 1, and GetPageCount has put the last one in nPages. If the job had a
  // single page, both rounds would write the same file.
  for (int number : {1, query.nPages}) {
    const std::string file = "brainstorm_printed_page_" + std::to_string(number) + ".png";
    EXPECT_NE(SaveDrawing([&](vcl::TCanvas& canvas) { view->PrintPage(&canvas, number); }, width, height, file.c_str()),
              "")
        << file;
  }
  view->EndPrint();

  vcl::TPicture picture;
  // Starts at a value other than the expected -1, so the check below proves that the call wrote
  // it.
  int state = 0;
  ASSERT_TRUE(view->RenderToPicture(&picture, &state));
  EXPECT_EQ(state, -1);
  ASSERT_GT(picture.Width(), 1);
  EXPECT_NE(SaveDrawing([&](vcl::TCanvas& canvas) { canvas.Draw(0, 0, *picture.Graphic()); }, picture.Width(),
                        picture.Height(), "brainstorm_picture.png"),
            "");

  // The page as a browser lays it out (the picture stands beside it, not drawn here).
  std::u16string comments;
  // The markup is appended to the string, so it has to start empty.
  AppendCommentsHtml(comments, *view->Flow(), &brainstorm, EIdeaScope::kWholeTree, EIdeaVisibility::kAll);
  std::unique_ptr<vcl::TBitmap> commentsPage = vcl::HtmlToBitmap(CommentsPageMarkup(comments), 640);
  ASSERT_TRUE(commentsPage);
  EXPECT_NE(SaveDrawing([&](vcl::TCanvas& canvas) { canvas.Draw(0, 0, *commentsPage); }, commentsPage->Width(),
                        commentsPage->Height(), "brainstorm_comments_markup.png"),
            "");
}

}  // namespace
