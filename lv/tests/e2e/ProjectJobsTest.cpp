// A team's first jobs on the sample, driven as a user drives the window: open the tools
// from the project tree, close them, open another project, end the program.

#include <gtest/gtest.h>

#include <regex>

#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/AboutDialog.h"
#include "platform/base/Utf.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "testkit/TestFiles.h"

namespace {

using e2e::Utf8;
using Texts = std::vector<std::u16string>;

class ProjectJobs : public e2e::E2eTest {};

TEST_F(ProjectJobs, ADoubleClickOnATreeNodeOpensItsToolInAView) {
  Start();
  Screenshot("started");
  DoubleClickTreeNode(u"Current Process");
  ASSERT_EQ(ViewCaptions(), Texts{u"Current Process"});
  Screenshot("process-map");
  DoubleClickTreeNode(u"Causes");
  EXPECT_EQ(ActiveView()->Caption(), u"Causes");
  EXPECT_EQ(ViewCaptions().size(), 2u);
  Screenshot("brainstorm");
}

}  // namespace

namespace {

// Help > About shows the version, the user the program is licensed to and the products;
// Contact Us and Installed Products switch the lower text.
TEST_F(ProjectJobs, HelpAboutShowsTheVersionAndTheUserItIsLicensedTo) {
  Start();
  std::u16string products, contact, again;
  vcltest::ExpectModal(u"TAboutDialog", [&](vcl::TCustomForm& form) {
    auto& about = static_cast<TAboutDialog&>(form);
    products = about.reModules->Text();
    vcltest::SaveScreenshot(form, "e2e-HelpAbout-box.png");
    vcltest::Click(*about.btnContact);
    contact = about.reModules->Text();
    vcltest::Click(*about.btnModules);
    again = about.reModules->Text();
    form.SetModalResult(vcl::mrOk);
  });
  ClickMenu(u"Help", u"About Lumivane");
  EXPECT_NE(products.find(u"Ann Lee"), std::u16string::npos) << Utf8(products);
  EXPECT_NE(products.find(u"Products installed"), std::u16string::npos) << Utf8(products);
  EXPECT_TRUE(std::regex_search(Utf8(products), std::regex(R"(\d+\.\d+\.\d+\.\d+)"))) << Utf8(products);
  EXPECT_NE(contact, products);
  EXPECT_EQ(again, products) << "Installed Products shows the products again";
}

}  // namespace
