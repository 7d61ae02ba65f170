// Pictures of the task view and its dialog as a user sees them: the grid with an overdue
// task in red and text in the input row, the same grid under a filter, and the General
// and Schedule pages of the property dialog, and the Table and Memo pages drawn as the
// clipboard and the saved pictures show them, with the priority pictures that the pages
// read from the program's resources.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/tests/taskview/TaskViewFixture.h"
#include "lv/viewbase/PageExport.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/StringTable.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/CppWebBrowser.h"
#include "platform/webctl/HtmlPictures.h"
#include "webtext/dom/HtmlQuery.h"

using namespace vcl;

namespace {

using TaskPicturesTest = lvtest::TaskViewFixture;

TEST_F(TaskPicturesTest, TheGridAndTheDialogArePictured) {
  Tasks()->GetTasks()->GetAt(0)->SetAssignedTo(u"Ann Lee");
  Tasks()->GetTasks()->GetAt(1)->SetStatus(-3);
  auto* module = vcl::New<TUIModule>(vcl::Application);  // the program's shared pictures
  Open();
  Grid().Columns()[tcSubject]->SetInputValue(u"Draw the process map");
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "task_grid.png").empty());
  view->SetFilter(tfUncompleted);
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "task_grid_uncompleted.png").empty());
  TTaskPropertyDialog dialog(Application);
  dialog.SetTask(Tasks()->GetTasks()->GetAt(0), ETaskEditing::kEditable);
  dialog.Show();
  EXPECT_FALSE(vcltest::SaveScreenshot(dialog, "task_dialog_general.png").empty());
  dialog.pcPages->SetActivePage(dialog.tsSchedule);
  EXPECT_FALSE(vcltest::SaveScreenshot(dialog, "task_dialog_schedule.png").empty());
  delete module;
}

TEST_F(TaskPicturesTest, TheTableAndMemoPagesArePictured) {
  Tasks()->GetTasks()->GetAt(0)->SetAssignedTo(u"Ann Lee");
  Tasks()->GetTasks()->GetAt(1)->SetPriority(1);
  Tasks()->GetTasks()->GetAt(2)->SetDescription(u"Agreed with the sponsor.", false);
  Open();
  const std::string shot = vcltest::SaveScreenshot(*view, "task_page_grid.png");
  ASSERT_FALSE(shot.empty());
  const std::string folder = shot.substr(0, shot.rfind('/') + 1);
  for (const char16_t* style : {u"Table", u"Memo"}) {
    const std::string file = folder + "task_page_" + platform::ToUtf8(style) + ".png";
    const std::u16string page = view->BuildMarkupText(false, style, 640, false);
    SaveHtmlAsPicture(platform::ToUtf8(page), 640, platform::FromUtf8(file), EPagePicture::kPng);
  }
}

// The boxes of the page's elements by id, read once the hidden browser has laid it out.
class TElementBoxes final : public IHtmlToBitmapCallback {
 public:
  explicit TElementBoxes(std::vector<std::u16string> ids) : m_ids(std::move(ids)) {}
  void OnBeforeLoad(TCppWebBrowser*) override {}
  void OnAfterLoad(TCppWebBrowser* browser) override {
    auto document = webtext::QueryAs<IHTMLDocument3>(browser->Browser().Document(), IID_IHTMLDocument3);
    if (!document) return;
    for (const std::u16string& id : m_ids) {
      IHTMLElement* element = nullptr;
      document->getElementById(ATL::CComBSTR(id.c_str()), &element);
      auto held = platform::ComPtr<IHTMLElement>::Adopt(element);
      auto boxed = webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2);
      IHTMLRect* rect = nullptr;
      if (!boxed || boxed->getBoundingClientRect(&rect) != S_OK || !rect) continue;
      auto heldRect = platform::ComPtr<IHTMLRect>::Adopt(rect);
      RECT& box = boxes[id];
      rect->get_left(&box.left);
      rect->get_top(&box.top);
      rect->get_right(&box.right);
      rect->get_bottom(&box.bottom);
    }
  }
  std::map<std::u16string, RECT> boxes;

 private:
  std::vector<std::u16string> m_ids;
};

// True when every opaque pixel of the picture shows at (left, top) of the page.
bool PaintedAt(const gfx::Bitmap& page, const gfx::Bitmap& picture, int left, int top) {
  if (left < 0 || top < 0 || left + picture.Width() > page.Width() || top + picture.Height() > page.Height())
    return false;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const gfx::Color c = picture.GetPixel(x, y);
      if (c.GetA() == 255 && page.GetPixel(left + x, top + y).GetValue() != c.GetValue()) return false;
    }
  return true;
}

gfx::Bitmap ProgramPicture(const char* name) {
  const platform::ResourceBytes bytes = platform::FindResourceData("lv.exe", "HTML", name);
  EXPECT_TRUE(bytes) << name;
  if (!bytes) return {};
  return gfx::Bitmap::FromBytes(std::vector<uint8_t>(bytes.data, bytes.data + bytes.size)).value_or(gfx::Bitmap());
}

// The Table page's header and priority pictures are the program's resources, laid out at
// their own size and painted where they are laid out.
TEST_F(TaskPicturesTest, TheTablePagePaintsThePriorityPicturesOfTheProgram) {
  CTask* high = Tasks()->GetTasks()->GetAt(1);
  ASSERT_EQ(high->GetPriority(), 2);
  Open();
  const std::u16string priority = u"taskpriority" + platform::FromUtf8(std::to_string(high->GetTag()));
  const std::u16string page = view->BuildMarkupText(false, u"Table", 640, false);
  ASSERT_NE(page.find(u"src= \"res://lv/HTML/GIF_HIGHPRIORITY\""), std::u16string::npos);
  TElementBoxes boxes({u"Priority", priority});
  std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(platform::ToUtf8(page), 640, &boxes);
  ASSERT_TRUE(bitmap);
  const gfx::Bitmap shown = bitmap->Image();
  const struct {
    std::u16string id;
    const char* resource;
  } pictures[] = {{u"Priority", "GIF_PRIORITYHEADER"}, {priority, "GIF_HIGHPRIORITY"}};
  for (const auto& p : pictures) {
    SCOPED_TRACE(p.resource);
    const gfx::Bitmap picture = ProgramPicture(p.resource);
    ASSERT_GT(picture.Width(), 0);
    ASSERT_EQ(boxes.boxes.count(p.id), 1u);
    const RECT box = boxes.boxes[p.id];
    EXPECT_EQ(box.right - box.left, picture.Width());
    EXPECT_EQ(box.bottom - box.top, picture.Height());
    EXPECT_TRUE(PaintedAt(shown, picture, box.left, box.top));
  }
}

}  // namespace
