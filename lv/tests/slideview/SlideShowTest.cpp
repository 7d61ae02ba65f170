// The slide show: F5 and Esc through the main window, the slide centred across the window
// at its zoom, clicks and keys that move on (every key kept from the chart), the commands
// left in the mode, and the slides and page breaks as they were once the show ends.
#include <string>
#include <vector>

#include "core/document/PropertyMap.h"
#include "lv/diagram/FlowNode.h"
#include "lv/slideview/SlideGeometry.h"
#include "lv/tests/slideview/SlideDrawingFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/FormatCommands.h"
#include "platform/base/TextMetrics.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"

namespace {

// A drawing of one rectangle from `left`, `width` twips wide.
std::string Drawing(int left, int width, const char* text) {
  TFlowChart chart(nullptr);
  auto* shape = new TFlowShape(&chart, ntRectangle, TRect(left, 1440, left + width, 2880));
  chart.Items().Add(shape);
  shape->GetShadow().SetVisible(false);
  shape->SetText(text);
  std::string xml;
  chart.Items().SaveToXml(xml, false);
  return xml;
}

class SlideShow : public SlideDrawingTest {
 protected:
  TSlideView* OpenShow(int slides, int width = 5760) {
    for (int i = 0; i < slides; ++i) {
      const std::string text = "Slide " + std::to_string(i + 1);
      AddSlide(platform::FromUtf8(text).c_str(), Drawing(1440, width, text.c_str()));
    }
    view = Open();
    main->Perform(kIdlePassMessage, 0, 0);  // the view becomes the main window's active one
    // The program's key hook, as the program's main window wires it.
    auto* events = new vcl::TApplicationEvents(main);
    events->OnMessage = [this](vcl::TMsg& message, bool& handled) { main->OnAppMessage(message, handled); };
    return view;
  }
  TFlowNode* Shape() { return static_cast<TFlowNode*>(view->fcFlow->Items().GetItem(0)); }
  int Shown() { return view->IndexOfSlide(view->ActiveSlide()); }
  // The window's width in twips, as the show measures it.
  int WindowTwips() {
    const vcl::TCustomForm* child = main->ActiveMDIChild();
    return slideview::PixelsToTwips(child->Left() + child->Width(), platform::ScreenDpiX()) -
           slideview::PixelsToTwips(child->Left(), platform::ScreenDpiX());
  }
  // The left and right margins of the shape on the screen, in twips.
  std::pair<int, int> Margins() {
    const double scale = view->fcFlow->GetZoom() / 100.0;
    const int left = static_cast<int>(Shape()->GetLeft() * scale);
    const int right = static_cast<int>((Shape()->GetLeft() + Shape()->GetWidth()) * scale);
    return {left, WindowTwips() - right};
  }
  WORD Key(WORD key) {
    view->OnSlideKeyDown(view->fcFlow, key, 0);
    return key;
  }
  vcl::TMenuItem& Item(const char16_t* name) { return vcltest::Find<vcl::TMenuItem>(*view, name); }

  TSlideView* view = nullptr;
};

// F5 starts the show: the frame goes but for the Presentation toolbar, the page breaks
// hide, nothing can be selected; Esc ends it and everything is back.
TEST_F(SlideShow, F5StartsTheShowAndEscEndsIt) {
  OpenShow(2);
  ASSERT_TRUE(view->fcFlow->PageBreaks().Visible()) << "a new view shows the slide's border";
  Select(view, {Shape()});
  view->fcFlow->SetFocus();
  const std::vector<vcl::TControl*> chromes{view->scbVert, view->pnlBottom, view->pnlTop, view->pnlLeft};
  std::vector<bool> before;
  for (vcl::TControl* chrome : chromes) before.push_back(chrome->Visible());
  vcltest::PressKey(vcl::VK_F5);
  ASSERT_TRUE(view->IsFullScreen());
  EXPECT_TRUE(main->FullScreen());
  EXPECT_FALSE(main->tlbFormatting->Visible());
  EXPECT_TRUE(main->tlbSlides->Visible());
  EXPECT_TRUE(view->miViewFullScreen->Checked());
  EXPECT_TRUE(Item(u"miSlideFullScreen").Checked());
  EXPECT_FALSE(view->fcFlow->PageBreaks().Visible());
  EXPECT_EQ(view->fcFlow->Selection().GetCount(), 0);
  EXPECT_FALSE(Shape()->Selectable);
  EXPECT_EQ(view->fcFlow->Mode(), mmSelect);
  for (vcl::TControl* chrome : chromes)
    EXPECT_FALSE(chrome->Visible()) << vcltest::DescribeClass(*chrome) << ": only the slide shows";

  vcltest::PressKey(vcl::VK_ESCAPE);
  for (std::size_t i = 0; i < chromes.size(); ++i)
    EXPECT_EQ(chromes[i]->Visible(), before[i]) << vcltest::DescribeClass(*chromes[i]);
  EXPECT_FALSE(view->IsFullScreen());
  EXPECT_FALSE(main->FullScreen());
  EXPECT_TRUE(main->tlbFormatting->Visible());
  EXPECT_FALSE(Item(u"miSlideFullScreen").Checked());
  EXPECT_TRUE(view->fcFlow->PageBreaks().Visible()) << "shown before, shown after";
  EXPECT_EQ(Shape()->GetLeft(), 1440);
  EXPECT_TRUE(Shape()->Selectable);
  EXPECT_EQ(std::u16string(deck.GetPropertyMap()->FindValue(kViewPageBreaksKey)), u"-1");
}

// A drawing 4 inches wide sits in the middle of the window at zoom 100 and at zoom 200;
// one wider than the window stays where it is.
TEST_F(SlideShow, TheSlideIsCentredAcrossTheWindowAtItsZoom) {
  struct Row {
    int zoom;
    int width;
    bool centred;
  };
  const Row rows[] = {{100, 5760, true}, {200, 5760, true}, {100, 40000, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.zoom);
    deck.GetSlides()->RemoveAll();
    deck.GetPropertyMap()->Remove(kActiveSlideKey, false);
    OpenShow(1, row.width);
    view->ActiveSlide()->SetZoom(row.zoom);
    view->LoadSlide(view->ActiveSlide(), false);
    view->SaveSlide(view->ActiveSlide());
    const std::string stored = Stored(view->ActiveSlide());
    view->OnFullScreenClick(nullptr);
    vcl::Application->ProcessMessages();  // the window's full-screen size arrives
    ASSERT_EQ(view->fcFlow->GetZoom(), row.zoom);
    if (row.centred) {
      const auto [left, right] = Margins();
      EXPECT_GT(left, 0);
      EXPECT_NEAR(left, right, 2 * row.zoom / 100) << "window " << WindowTwips();
    } else {
      EXPECT_EQ(Shape()->GetLeft(), 1440);
    }
    EXPECT_FALSE(Shape()->Selectable);
    view->OnFullScreenClick(nullptr);
    EXPECT_EQ(Stored(view->ActiveSlide()), stored) << "the show changes no slide";
    view->Close();
    vcl::Application->ProcessMessages();
  }
}

// A click or Space, Page Down and the arrows move on, each slide centred in turn; on the
// last slide they change nothing; every key stops at the view. Afterwards every slide is
// as stored, but for a zoom chosen during the show.
TEST_F(SlideShow, ClicksAndKeysMoveThroughTheSlidesAndLeaveThemAsStored) {
  OpenShow(3);
  view->SaveSlide(view->ActiveSlide());
  std::vector<std::string> stored;
  for (int i = 0; i < 3; ++i) stored.push_back(Stored(view->SlideAt(i)));
  view->fcFlow->SetFocus();
  vcltest::PressKey(vcl::VK_F5);
  ASSERT_TRUE(view->IsFullScreen());
  const int centred = Shape()->GetLeft();
  EXPECT_NE(centred, 1440);
  vcltest::MouseDown(*view->fcFlow, {20, 20});
  vcltest::MouseUp(*view->fcFlow, {20, 20});
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(Shape()->GetLeft(), centred) << "the next slide is centred too";
  EXPECT_FALSE(Shape()->Selectable);
  vcltest::MouseDown(*view->fcFlow, {20, 20}, vcl::TMouseButton::mbRight);
  EXPECT_EQ(Shown(), 1) << "only the left button moves on";
  EXPECT_EQ(Key(vcl::VK_SPACE), 0);
  EXPECT_EQ(Shown(), 2);
  vcltest::MouseDown(*view->fcFlow, {20, 20});
  vcltest::MouseUp(*view->fcFlow, {20, 20});
  EXPECT_EQ(Shown(), 2) << "the last slide stays";
  EXPECT_EQ(Key(vcl::VK_RIGHT), 0);
  EXPECT_EQ(Shown(), 2);
  EXPECT_EQ(Key(u'A'), 0) << "a key the show does not use is kept from the chart too";
  EXPECT_EQ(Key(vcl::VK_PRIOR), 0);
  EXPECT_EQ(Shown(), 1);
  CEventHandler::Instance().SetValue(cmd::kZoom, 150);
  Run(cmd::kZoom);
  const auto [left, right] = Margins();
  EXPECT_NEAR(left, right, 3) << "centred again at the new zoom";
  EXPECT_EQ(Key(vcl::VK_HOME), 0);
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(Key(vcl::VK_NEXT), 0);
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(view->fcFlow->GetZoom(), 150);
  EXPECT_EQ(Key(vcl::VK_ESCAPE), 0);
  EXPECT_FALSE(view->IsFullScreen());
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(Shape()->GetLeft(), 1440);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Stored(view->SlideAt(i)), stored[i]) << i;
  EXPECT_EQ(view->SlideAt(1)->GetZoom(), 150);
  EXPECT_EQ(view->SlideAt(0)->GetZoom(), 100);
  EXPECT_FALSE(view->UndoRedo().CanUndo()) << "the show records nothing";
}

// In the show only zoom, full screen, pan and the slide choices can run.
TEST_F(SlideShow, OnlyZoomPanAndNavigationRunInTheShow) {
  OpenShow(2);
  Select(view, {Shape()});
  view->OnFullScreenClick(nullptr);
  view->OnUpdateCommands();
  for (int id : {107, 110, 111, 112, 113, 114, 115, 116, 117, 118, 121, 125, 126, 127, 128, 129, 130, 131,
                 132, 133, 137, 138, 139, 140, 141, 142, 182, 187, 190, 191, 192, 193, 194, 195, 196, 205})
    EXPECT_FALSE(Enabled(id)) << id;
  for (int id : {150, 157, 158, 162, 164}) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_TRUE(actions[157]->Checked());
  EXPECT_FALSE(view->actStyle->Enabled());
  EXPECT_FALSE(Item(u"miFormatDefaults").Enabled());
}

// A view closed during its show gives the main window its frame back, and its slide stays
// as stored.
TEST_F(SlideShow, ClosingTheViewDuringTheShowGivesTheMainWindowItsFrameBack) {
  OpenShow(1);
  CSlide* slide = view->ActiveSlide();
  view->OnFullScreenClick(nullptr);
  ASSERT_TRUE(main->FullScreen());
  view->Close();
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(main->FullScreen());
  EXPECT_TRUE(main->tlbFormatting->Visible());
  EXPECT_NE(Stored(slide).find("Left=\"1440\""), std::string::npos) << "not the centred place";
}

// The show as it is seen: the picture is looked at, not compared.
TEST_F(SlideShow, Picture) {
  AddSlide(u"Goals", Drawing(720, 7200, "Our goals for the year"));
  view = Open();
  view->OnFullScreenClick(nullptr);
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*main, "slide_show.png").empty());
  view->OnFullScreenClick(nullptr);
}

}  // namespace
