// The coach pane: its name and menu group, where its page comes from, its script method
// and the temporary folder it empties.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/document/CustomHelp.h"
#include "groundwork/EncodingUtil.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/CustomTaskPane.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Binds one coach record to a task pane and checks what the pane reports about itself, which page
// it serves, what its script method opens and what its destruction removes. A test fills the
// coach, hands it over with SetCustomHelp and then queries the pane, which works on that same
// record: a location set after the hand-over still decides the page. Coach windows live in a
// single shared manager, so they are closed at the end of each test.
class CoachPane : public VclTest {
 protected:
  void SetUp() override { folder = lvtest::FreshFolder("coach-pane"); }
  void TearDown() override {
    CCoachManager::Instance().CloseAll();
    VclTest::TearDown();
  }
  std::string Page() {
    std::string buffer(kTaskPaneBufferBytes, '\0');
    // GetPage receives a bare pointer, so the buffer must have the full agreed size. Returning
    // c_str() ends the result at the first NUL; the padding would otherwise break the comparisons.
    pane.GetPage(buffer.data());
    return buffer.c_str();
  }
  static int CoachWindows() {
    int count = 0;
    for (int i = 0; i < Screen->FormCount(); ++i) count += dynamic_cast<TCoachViewer*>(Screen->Forms(i)) != nullptr;
    return count;
  }

  std::string folder;
  CCustomHelp coach;
  // Declared after the coach and so destroyed before it, while the record it was given still
  // exists.
  CCustomTaskPane pane;
};

TEST_F(CoachPane, TheProjectCoachIsListedFirstAndAToolCoachSecond) {
  coach.SetTitle(u"Charter");
  struct Case {
    const GUID* id;
    int kind;
  } const cases[] = {{&kProjectCoachPaneGuid, 0}, {&kToolCoachPaneGuid, 2}};
  for (const Case& c : cases) {
    pane.SetCustomHelp(&coach, *c.id);
    TaskPaneInfo info{};
    pane.GetInfo(&info);
    EXPECT_EQ(std::u16string(info.title), u"Coach (Charter)");
    EXPECT_EQ(info.kind, c.kind);
    EXPECT_EQ(info.flags, 0);
    EXPECT_EQ(info.paneId, *c.id);
  }
}

TEST_F(CoachPane, ALongTitleIsCutToTheInfoBuffer) {
  const std::u16string title(400, u'x');
  coach.SetTitle(title.c_str());
  pane.SetCustomHelp(&coach, kToolCoachPaneGuid);
  TaskPaneInfo info{};
  pane.GetInfo(&info);
  const std::u16string shown(info.title);
  // Prefix, 400 letters and closing bracket make 7 + 400 + 1 = 408 characters; 255 remain, so 248
  // letters survive and the bracket is lost.
  EXPECT_EQ(shown.size(), 255u);
  EXPECT_TRUE(shown.starts_with(u"Coach (xxx"));
}

TEST_F(CoachPane, ThePageIsTheLocationOrTheMissingPage) {
  std::ofstream(folder + "guide.htm") << "<html><body>Steps</body></html>";
  pane.SetCustomHelp(&coach, kToolCoachPaneGuid);
  coach.SetLocation(platform::FromUtf8(folder + "guide.htm").c_str());
  EXPECT_EQ(Page(), folder + "guide.htm");
  coach.SetLocation(platform::FromUtf8(folder + "absent.htm").c_str());
  EXPECT_TRUE(Page().ends_with("panes/coach_404.htm")) << Page();
  // Without a drive the location is the program's, where there is no such page.
  coach.SetLocation(u"guide.htm");
  EXPECT_TRUE(Page().ends_with("panes/coach_404.htm")) << Page();
}

TEST_F(CoachPane, AStoredCopyIsUnpackedIntoTheTemporaryFolder) {
  const std::string archive =
      "From: <Saved by x>\nContent-Type: multipart/related;boundary=\"b\";type=\"text/html\"\n\n"
      "--b\nContent-Type: text/html\n\n<HTML><BODY>Stored</BODY></HTML>\n\n\n--b--\n";
  // The .invalid domain never resolves, so the page can only come from the stored copy.
  coach.SetLocation(u"http://unreachable.invalid/coach.htm");
  coach.GetStorage()->SetBinary(reinterpret_cast<const unsigned char*>(archive.data()),
                                static_cast<int32_t>(archive.size()));
  pane.SetCustomHelp(&coach, kToolCoachPaneGuid);
  const std::string page = Page();
  EXPECT_TRUE(page.starts_with(platform::ToUtf8(TCoachViewer::TemporaryFolder()))) << page;
  std::ifstream in(page);
  EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("Stored"), std::string::npos);
}

TEST_F(CoachPane, ShowPrimaryOpensOneCoachWindowKeyedByTheCoach) {
  std::ofstream(folder + "guide.htm") << "<html><body>Steps</body></html>";
  coach.SetTitle(u"Guide");
  coach.SetLocation(platform::FromUtf8(folder + "guide.htm").c_str());
  pane.SetCustomHelp(&coach, kToolCoachPaneGuid);
  // Scripts name the method in any case.
  OLECHAR name[] = u"SHOWPRIMARY";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  ASSERT_EQ(pane.GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  DISPPARAMS none{};
  ASSERT_EQ(pane.Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  // The first call came through the dispatch interface; this direct one must find the window
  // already open instead of adding a second.
  pane.ShowPrimary();
  EXPECT_EQ(CoachWindows(), 1);
  EXPECT_TRUE(CCoachManager::Instance().IsOpen(groundwork::GUIDToString(coach.GetPersistID(), false)));
}

TEST_F(CoachPane, DestroyingThePaneEmptiesTheTemporaryFolder) {
  const std::string temporary = platform::ToUtf8(TCoachViewer::TemporaryFolder());
  std::filesystem::create_directories(temporary + "other");
  std::ofstream(temporary + "other/left.htm") << "x";
  std::ofstream(temporary + "left.txt") << "x";
  { CCustomTaskPane gone; }
  std::error_code ec;
  // With an error code, is_empty returns false for a missing folder, so the folder itself has to
  // remain while its files and subfolders go.
  EXPECT_TRUE(std::filesystem::is_empty(temporary, ec));
}

}  // namespace
