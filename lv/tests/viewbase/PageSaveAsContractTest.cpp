// The contract of a page view's save-as over its real hosts (tasks, team, custom data,
// process data): each format lands under its extension with the view's records, a file that
// cannot be written is said with its name, and a format the view does not offer writes
// nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/viewbase/GridViewHosts.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/InterfaceIds.h"
#include "testkit/TestFiles.h"

namespace PageSaveAsContractTest {

namespace fs = std::filesystem;
using namespace lvtest;

template <class Host>
class PageSaveAsContract : public lvtest::TViewTest<::testing::Test> {
 protected:
  void SetUp() override {
    TViewTest::SetUp();
    view = Host::Open(project);
    folder = lvtest::FreshFolder("page-saveas-contract");
  }
  void TearDown() override {
    owned.reset();
    delete view;
    TViewTest::TearDown();
  }
  CPageSaveAs& SaveAs() { return Host::SaveAs(view, owned); }
  std::u16string At(const char* name) { return platform::FromUtf8(folder + name); }

  CProjectDocument project;
  typename Host::View* view = nullptr;
  std::unique_ptr<CPageSaveAs> owned;
  std::string folder;
};

TYPED_TEST_SUITE(PageSaveAsContract, TGridViewHosts, TGridViewHostNames);

TYPED_TEST(PageSaveAsContract, TheWebPageAndTheTextLandUnderTheirExtensionsWithTheRecords) {
  this->SaveAs().SaveWebPage(this->At("page").c_str(), presenters::satAll, presenters::ESaveComments{});
  const std::string page = lvtest::ReadAll(this->folder + "page.htm");
  EXPECT_NE(page.find("Alpha"), std::string::npos);
  EXPECT_NE(page.find("Beta"), std::string::npos);
  this->SaveAs().SaveTextFile(this->At("text").c_str(), presenters::satAll);
  const std::string text = lvtest::ReadAll(this->folder + "text.txt");
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(0, 2), "\xFF\xFE") << "UTF-16 after its byte order mark";
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "nothing said";
}

TYPED_TEST(PageSaveAsContract, AFileThatCannotBeWrittenIsSaidWithItsNameAndLeftAsItWas) {
  for (const char* taken : {"page.htm", "text.txt"}) fs::create_directory(this->folder + taken);
  for (const char* target : {"page.htm", "text.txt"}) {
    SCOPED_TRACE(target);
    std::u16string said;
    lvtest::AnswerMessageBox(vcl::mrOk, &said);
    if (std::string(target) == "page.htm")
      this->SaveAs().SaveWebPage(this->At("page").c_str(), presenters::satAll, presenters::ESaveComments{});
    else
      this->SaveAs().SaveTextFile(this->At("text").c_str(), presenters::satAll);
    EXPECT_EQ(said, u"Error saving file:\n'" + this->At(target) + u"'");
    EXPECT_TRUE(fs::is_directory(this->folder + target));
  }
}

TYPED_TEST(PageSaveAsContract, AFormatTheViewDoesNotOfferWritesNothing) {
  if (!(TypeParam::kOffers & kPageVCards)) this->SaveAs().SaveVCardFile(this->At("cards").c_str(), presenters::satAll);
  if (!(TypeParam::kOffers & kPageToolFile)) this->SaveAs().SaveToolFile(this->At("tool").c_str(), presenters::satAll);
  this->SaveAs().SaveTemplateFile(this->At("plan").c_str());
  EXPECT_TRUE(fs::is_empty(this->folder));
  void* callback = nullptr;
  EXPECT_TRUE(this->SaveAs().Resolve(presenters::IID_IToolSaveAsCallback, &callback));
  EXPECT_FALSE(this->SaveAs().Resolve(presenters::IID_ISaveAsTemplateCallback, &callback)) << "no template offered";
}

}  // namespace PageSaveAsContractTest
