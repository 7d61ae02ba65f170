// The contract of a page view's save-as over its real hosts (tasks, team, custom data,
// process data, a form, a ballot, the project data, the custom data page, Project Today and
// Y Metrics): each format lands under its extension, of its kind, with the view's records
// and their text intact; a file that cannot be written is said, with its name or for an
// archive in the view's words, and a format the view does not offer writes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "groundwork/MessageText.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"
#include "lv/tests/viewbase/GridViewHosts.h"
#include "lv/tests/viewbase/PageViewHosts.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "platform/base/Utf.h"
#include "platform/gfx/Image.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/InterfaceIds.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace PageSaveAsContractTest {

namespace fs = std::filesystem;
using namespace lvtest;

// The texts a host's page shows: the grid hosts' two records, or the host's own.
template <class Host>
std::vector<std::u16string> ShownTexts() {
  if constexpr (requires { Host::Shown(); })
    return Host::Shown();
  else
    return {u"Alpha", u"Beta"};
}

// What a view says of an archive that was not written: its own words, or those of every view.
template <class Host>
std::u16string ArchiveSaid() {
  if constexpr (requires { Host::kArchiveSaid; })
    return Host::kArchiveSaid;
  else
    return u"An error occurred while saving this file in mht format.";
}

// A view service that lives in the fixture.
class CFixedViewService : public CViewServiceStub {
 public:
  int AddRef() override { return 1; }
  int Release() override { return 1; }
};

template <class Host>
class PageSaveAsContract : public HtmlViewTest {
 protected:
  void SetUp() override {
    HtmlViewTest::SetUp();
    // The view over the program's open project, with its settings (so that every part of a
    // page shows by default) and a view service, as the tool files and templates need.
    services = std::make_unique<CServicesProject>(lvtest::FreshFolder("page-saveas-settings") + "settings.xml");
    ASSERT_NE(services->Project(), nullptr);
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
    view = Host::Open(*services->Project());
    ASSERT_NE(view, nullptr);
    folder = lvtest::FreshFolder("page-saveas-contract");
  }
  void TearDown() override {
    owned.reset();
    delete view;
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    services.reset();
    HtmlViewTest::TearDown();
  }
  CPageSaveAs& SaveAs() { return Host::SaveAs(view, owned); }
  std::u16string At(const char* name) { return platform::FromUtf8(folder + name); }
  static bool Offers(unsigned format) { return (Host::kOffers & format) != 0; }

  typename Host::View* view = nullptr;
  std::unique_ptr<CPageSaveAs> owned;
  std::string folder;
  std::unique_ptr<CServicesProject> services;
  CFixedViewService views;
};

using TPageViewHosts = ::testing::Types<TTaskHost, TTeamHost, TCustomDataHost, TProcessDataHost, TFormHost, TBallotHost,
                                        TProjectDataHost, TCustomDataPageHost, THomeHost, TMetricsHost>;
class TPageViewHostNames {
 public:
  template <class Host>
  static std::string GetName(int index) {
    if (std::is_same_v<Host, TFormHost>) return "Form";
    if (std::is_same_v<Host, TBallotHost>) return "Ballot";
    if (std::is_same_v<Host, TProjectDataHost>) return "ProjectData";
    if (std::is_same_v<Host, TCustomDataPageHost>) return "CustomDataPage";
    if (std::is_same_v<Host, THomeHost>) return "ProjectToday";
    if (std::is_same_v<Host, TMetricsHost>) return "YMetrics";
    return TGridViewHostNames::GetName<Host>(index);
  }
};
TYPED_TEST_SUITE(PageSaveAsContract, TPageViewHosts, TPageViewHostNames);

TYPED_TEST(PageSaveAsContract, TheWebPageAndTheTextLandUnderTheirExtensionsWithTheRecords) {
  this->SaveAs().SaveWebPage(this->At("page").c_str(), presenters::satAll, presenters::ESaveComments{});
  const std::string page = lvtest::ReadAll(this->folder + "page.htm");
  for (const std::u16string& shown : ShownTexts<TypeParam>())
    EXPECT_NE(page.find(platform::ToUtf8(shown)), std::string::npos) << platform::ToUtf8(shown) << " in " << page;
  if (TestFixture::Offers(kPageText)) {
    this->SaveAs().SaveTextFile(this->At("text").c_str(), presenters::satAll);
    const std::string text = lvtest::ReadAll(this->folder + "text.txt");
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(0, 2), "\xFF\xFE") << "UTF-16 after its byte order mark";
    const std::u16string wide(reinterpret_cast<const char16_t*>(text.data() + 2), (text.size() - 2) / 2);
    for (const std::u16string& shown : ShownTexts<TypeParam>())
      EXPECT_NE(wide.find(shown), std::u16string::npos) << platform::ToUtf8(shown);
  }
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "nothing said";
}

// The archive and the three pictures, each under its extension and of its kind.
TYPED_TEST(PageSaveAsContract, TheArchiveAndThePicturesLandUnderTheirExtensionsOfTheirKinds) {
  CPageSaveAs& saveAs = this->SaveAs();
  saveAs.SaveWebArchive(this->At("archive").c_str(), presenters::satAll, presenters::ESaveComments{});
  saveAs.SaveJpegPicture(this->At("picture").c_str(), presenters::satAll);
  saveAs.SavePngPicture(this->At("picture").c_str(), presenters::satAll);
  saveAs.SaveBitmapPicture(this->At("picture").c_str(), presenters::satAll);
  const std::string archive = lvtest::ReadAll(this->folder + "archive.mht");
  EXPECT_NE(archive.find("MIME-Version: 1.0"), std::string::npos);
  EXPECT_NE(archive.find("multipart/related"), std::string::npos);
  const struct {
    const char* file;
    std::string start;
  } pictures[] = {{"picture.jpg", "\xFF\xD8\xFF"}, {"picture.png", "\x89PNG"}, {"picture.bmp", "BM"}};
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.file);
    const std::string bytes = lvtest::ReadAll(this->folder + picture.file);
    EXPECT_EQ(bytes.substr(0, picture.start.size()), picture.start);
  }
  // The bitmap keeps every colour the PNG keeps: 24 bits a pixel (the header's bit count),
  // the same pixels.
  const std::string bmp = lvtest::ReadAll(this->folder + "picture.bmp");
  ASSERT_GE(bmp.size(), 30u);
  EXPECT_EQ(std::uint8_t(bmp[28]) | std::uint8_t(bmp[29]) << 8, 24);
  const auto png = gfx::Bitmap::Load(this->folder + "picture.png"),
             bits = gfx::Bitmap::Load(this->folder + "picture.bmp");
  ASSERT_TRUE(png && bits);
  ASSERT_EQ(png->Width(), bits->Width());
  ASSERT_EQ(png->Height(), bits->Height());
  int differing = 0;
  for (int y = 0; y < png->Height(); ++y)
    for (int x = 0; x < png->Width(); ++x)
      differing += (png->GetPixel(x, y).GetValue() & 0xFFFFFF) != (bits->GetPixel(x, y).GetValue() & 0xFFFFFF);
  EXPECT_EQ(differing, 0) << "pixels of the bitmap that differ from the PNG's";
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "nothing said";
}

// The tool file and the template, where the view offers them, each a package under its
// extension.
TYPED_TEST(PageSaveAsContract, TheToolFileAndTheTemplateLandUnderTheirExtensions) {
  const struct {
    unsigned format;
    const char* file;
  } files[] = {{kPageToolFile, "tool.lvf"}, {kPageTemplate, "plan.lvt"}};
  if (TestFixture::Offers(kPageToolFile)) this->SaveAs().SaveToolFile(this->At("tool").c_str(), presenters::satAll);
  if (TestFixture::Offers(kPageTemplate)) this->SaveAs().SaveTemplateFile(this->At("plan").c_str());
  for (const auto& file : files) {
    if (!TestFixture::Offers(file.format)) continue;
    SCOPED_TRACE(file.file);
    EXPECT_EQ(lvtest::ReadAll(this->folder + file.file).substr(0, 4), std::string("PK\x03\x04", 4));
  }
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "nothing said";
}

// The page, the archive, a picture and the text where the view offers it, each target made
// a folder so that its file cannot be written.
TYPED_TEST(PageSaveAsContract, AFileThatCannotBeWrittenIsSaidAndLeftAsItWas) {
  using presenters::satAll;
  struct STarget {
    const char* stem;
    const char* file;
    void (*save)(CPageSaveAs&, const char16_t*);
  };
  std::vector<STarget> targets = {
      {"page", "page.htm", [](CPageSaveAs& s, const char16_t* at) { s.SaveWebPage(at, satAll, {}); }},
      {"archive", "archive.mht", [](CPageSaveAs& s, const char16_t* at) { s.SaveWebArchive(at, satAll, {}); }},
      {"picture", "picture.png", [](CPageSaveAs& s, const char16_t* at) { s.SavePngPicture(at, satAll); }},
  };
  if (TestFixture::Offers(kPageText))
    targets.push_back({"text", "text.txt", [](CPageSaveAs& s, const char16_t* at) { s.SaveTextFile(at, satAll); }});
  for (const STarget& target : targets) {
    SCOPED_TRACE(target.file);
    fs::create_directory(this->folder + target.file);
    std::u16string said;
    lvtest::AnswerMessageBox(vcl::mrOk, &said);
    target.save(this->SaveAs(), this->At(target.stem).c_str());
    EXPECT_EQ(said, std::string(target.stem) == "archive"
                        ? ArchiveSaid<TypeParam>()
                        : u"Error saving file:\n'" + groundwork::Isolated(this->At(target.file)) + u"'");
    EXPECT_TRUE(fs::is_directory(this->folder + target.file));
  }
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "a failure said nothing";
}

TYPED_TEST(PageSaveAsContract, AFormatTheViewDoesNotOfferWritesNothing) {
  if (!TestFixture::Offers(kPageVCards)) this->SaveAs().SaveVCardFile(this->At("cards").c_str(), presenters::satAll);
  if (!TestFixture::Offers(kPageToolFile)) this->SaveAs().SaveToolFile(this->At("tool").c_str(), presenters::satAll);
  if (!TestFixture::Offers(kPageTemplate)) this->SaveAs().SaveTemplateFile(this->At("plan").c_str());
  if (!TestFixture::Offers(kPageText)) this->SaveAs().SaveTextFile(this->At("text").c_str(), presenters::satAll);
  EXPECT_TRUE(fs::is_empty(this->folder));
  void* callback = nullptr;
  EXPECT_TRUE(this->SaveAs().Resolve(presenters::IID_IToolSaveAsCallback, &callback));
  EXPECT_EQ(this->SaveAs().Resolve(presenters::IID_ISaveAsTemplateCallback, &callback),
            TestFixture::Offers(kPageTemplate))
      << "a template callback only where templates are offered";
}

}  // namespace PageSaveAsContractTest
