// The contract of a diagram view's save-as over its real hosts (the process map, the value
// stream map, the brainstorm and the presentation): every format lands under its
// extension and a name with one keeps it; a save the project service cannot do writes
// nothing; a tool file or template the service calls unrecoverable is said with its path,
// the target stays as it was and the program goes on.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/slides/SlideDocument.h"
#include "core/vsm/VsmDocument.h"
#include "lv/brainstormview/BrainstormSaveAs.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/processmap/FlowView.h"
#include "lv/slideview/SlideSaveAs.h"
#include "lv/slideview/SlideView.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/DiagramSaveAs.h"
#include "lv/vsmview/VsmView.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace DiagramSaveAsContractTest {

namespace fs = std::filesystem;
using presenters::satAll;
using presenters::scNone;

// Each host opens its view over a new document of the project.
struct TProcessMapHost {
  // The project's list takes the document before the view is made over it, so the project that the
  // service saves already holds what the view shows.
  static TDiagramView* Open(vcl::TComponent* owner, CProjectDocument& project) {
    auto* map = new CFlowDocument();
    map->SetName(u"Flow");
    project.GetDocs()->Add(map);
    return static_cast<TFlowView*>(CreateFlowView(owner, nullptr, map));
  }
  // The downcast relies on the view having come from this same host's Open. The fixture keeps the
  // two together by taking both from one Host parameter, so a host must change its view class in
  // both places.
  static CDiagramSaveAs& SaveAs(TDiagramView* view) { return static_cast<TFlowView*>(view)->SaveAs(); }
};
struct TValueStreamHost {
  static TDiagramView* Open(vcl::TComponent* owner, CProjectDocument& project) {
    auto* map = new CVsmDocument();
    map->SetName(u"Line 4");
    project.GetDocs()->Add(map);
    return static_cast<TVsmView*>(CreateVsmView(owner, nullptr, map));
  }
  static CDiagramSaveAs& SaveAs(TDiagramView* view) { return static_cast<TVsmView*>(view)->SaveAs(); }
};
struct TBrainstormHost {
  static TDiagramView* Open(vcl::TComponent* owner, CProjectDocument& project) {
    auto* ideas = new CBrainstormDocument();
    ideas->SetName(u"Ideas");
    project.GetDocs()->Add(ideas);
    return vcl::New<TBrainstormView>(owner, nullptr, ideas);
  }
  static CDiagramSaveAs& SaveAs(TDiagramView* view) { return static_cast<TBrainstormView*>(view)->SaveAs(); }
};
struct TSlideHost {
  static TDiagramView* Open(vcl::TComponent* owner, CProjectDocument& project) {
    // Unlike the other documents, a deck is built with its project. It also gets one titled slide,
    // so the saves have a page to work on.
    auto* deck = new CSlideDocument(&project);
    deck->SetName(u"Review");
    project.GetDocs()->Add(deck);
    auto* slide = new CSlide();
    slide->SetTitle(u"Agenda");
    deck->GetSlides()->Add(slide);
    return static_cast<TSlideView*>(CreateSlideView(owner, nullptr, deck));
  }
  static CDiagramSaveAs& SaveAs(TDiagramView* view) { return static_cast<TSlideView*>(view)->SaveAs(); }
};

// Runs the same tests over every host. A test reaches the view only through SaveAs(), which leaves
// the host's own view class out of the test bodies.
template <class Host>
class DiagramSaveAsContract : public lvtest::MainWindowTest {
 protected:
  void SetUp() override {
    lvtest::MainWindowTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it has to be checked
    // here before main is used.
    if (HasFatalFailure()) return;
    // The settings live in a folder of their own. Were they put in the folder the saves go to, the
    // check that a refused save leaves that folder empty would fail.
    services =
        std::make_unique<lvtest::CServicesProject>(lvtest::FreshFolder("diagram-saveas-settings") + "settings.xml");
    ASSERT_NE(services->Project(), nullptr);
    // The broker gets the address of a member, so TearDown has to unregister it while the fixture
    // still exists.
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
    view = Activated(Host::Open(main, *services->Project()), 900, 600);
    folder = lvtest::FreshFolder("diagram-saveas-contract");
  }
  void TearDown() override {
    // The window and its views go before the project whose documents they show.
    vcl::Application->SetMainForm(nullptr);
    delete main;
    // The base TearDown still runs at the end and must not find a pointer to the deleted window.
    main = nullptr;
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
    services.reset();
    lvtest::MainWindowTest::TearDown();
  }
  CDiagramSaveAs& SaveAs() { return Host::SaveAs(view); }
  // Folder names from FreshFolder end in a separator, so a file name is simply appended. The
  // result is a temporary: a c_str() taken from it lasts until the end of the full expression,
  // which covers the save call it is passed to.
  std::u16string At(const std::string& name) const { return platform::FromUtf8(folder + name); }
  // The tool file and the template, at the stem.
  void SaveBothPackages(const std::string& stem) {
    // One stem serves both calls because the extensions differ: "kept" gives kept.lvf and
    // kept.lvt.
    SaveAs().SaveToolFile(At(stem).c_str(), satAll);
    SaveAs().SaveTemplateFile(At(stem).c_str());
  }

  std::unique_ptr<lvtest::CServicesProject> services;
  CStatusViews views;
  TDiagramView* view = nullptr;  // the main window's
  std::string folder;
};

using TDiagramHosts = ::testing::Types<TProcessMapHost, TValueStreamHost, TBrainstormHost, TSlideHost>;
class TDiagramHostNames {
 public:
  // The index googletest passes is not needed, as the type alone picks the name. Slides is the
  // fall-through, so a further host without a line of its own would be reported as Slides too.
  template <class Host>
  static std::string GetName(int) {
    if (std::is_same_v<Host, TProcessMapHost>) return "ProcessMap";
    if (std::is_same_v<Host, TValueStreamHost>) return "ValueStreamMap";
    if (std::is_same_v<Host, TBrainstormHost>) return "Brainstorm";
    return "Slides";
  }
};
// Four hosts and three tests give twelve runs, each with a new fixture, project and folder.
TYPED_TEST_SUITE(DiagramSaveAsContract, TDiagramHosts, TDiagramHostNames);

TYPED_TEST(DiagramSaveAsContract, EachFormatLandsUnderItsExtensionAndANameWithOneKeepsIt) {
  using TSave = void (*)(CDiagramSaveAs&, const char16_t*);
  // The lambdas capture nothing and so convert to plain function pointers, which lets saves with
  // different parameters share one table. Where given and written are equal, the name already had
  // an extension: KEPT.LVF shows that case does not matter, typed.html and kept.jpeg that the
  // longer spellings count as well.
  const struct {
    TSave save;
    const char *given, *written;
  } cases[] = {
      {[](CDiagramSaveAs& s, const char16_t* at) { s.SaveToolFile(at, satAll); }, "alone", "alone.lvf"},
      {[](CDiagramSaveAs& s, const char16_t* at) { s.SaveToolFile(at, satAll); }, "KEPT.LVF", "KEPT.LVF"},
      {[](CDiagramSaveAs& s, const char16_t* at) { s.SaveTemplateFile(at); }, "pattern", "pattern.lvt"},
      {[](CDiagramSaveAs& s, const char16_t* at) { s.SaveWebPage(at, satAll, scNone); }, "page", "page.htm"},
      {[](CDiagramSaveAs& s, const char16_t* at) { s.SaveWebPage(at, satAll, scNone); }, "typed.html", "typed.html"},
      {[](CDiagramSaveAs& s, const char16_t* at) { s.SaveWebArchive(at, satAll, scNone); }, "archive", "archive.mht"},
      {[](CDiagramSaveAs& s, const char16_t* at) { s.SaveJpegPicture(at, satAll); }, "photo", "photo.jpg"},
      {[](CDiagramSaveAs& s, const char16_t* at) { s.SaveJpegPicture(at, satAll); }, "kept.jpeg", "kept.jpeg"},
      {[](CDiagramSaveAs& s, const char16_t* at) { s.SavePngPicture(at, satAll); }, "plain", "plain.png"},
      {[](CDiagramSaveAs& s, const char16_t* at) { s.SaveBitmapPicture(at, satAll); }, "bits", "bits.bmp"},
      {[](CDiagramSaveAs& s, const char16_t* at) { s.SaveMetafilePicture(at, satAll); }, "vector", "vector.wmf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    c.save(this->SaveAs(), this->At(c.given).c_str());
    EXPECT_TRUE(fs::is_regular_file(this->folder + c.written));
  }
  // These are the names that would appear if the extension were added regardless, such as
  // KEPT.LVF.lvf from KEPT.LVF. The loop above would miss such a file if the right one were
  // written beside it.
  for (const char* doubled : {"KEPT.LVF.lvf", "typed.html.htm", "kept.jpeg.jpg"})
    EXPECT_FALSE(fs::exists(this->folder + doubled)) << doubled;
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "nothing said";
}

// With no project service, or one without a project, neither package is written and
// nothing is said.
TYPED_TEST(DiagramSaveAsContract, ASaveTheServiceCannotDoWritesNothing) {
  // Two situations are tried in turn: first no service is registered at all, then one that has no
  // project.
  auto* service = this->services->Service();
  service->AddRef();  // kept while another stands in its place
  GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  this->SaveBothPackages("none");
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, new CServiceObject<CProjectService>());
  this->SaveBothPackages("no project");
  GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  // The project's own service goes back before the extra reference is given up, so the fixture is
  // torn down with the same registration it was set up with.
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
  service->Release();
  // An empty folder rules out partial and temporary files as well as finished packages.
  EXPECT_TRUE(fs::is_empty(this->folder));
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "nothing said";
}

// Only a copy was to be written: the user is told its path, the target keeps what it held,
// the open project is untouched, and the next save works.
TYPED_TEST(DiagramSaveAsContract, AnUnrecoverablePackageIsSaidWithItsPathAndTheProgramGoesOn) {
  auto* service = this->services->Service();
  const int documents = this->services->Project()->GetDocs()->GetCount();
  // The targets are filled beforehand under the names the stem "kept" leads to, so a save that
  // truncated or removed its target before failing would show.
  for (const char* file : {"kept.lvf", "kept.lvt"})
    ASSERT_TRUE(platform::WriteFileAtomically(this->folder + file, "earlier"));
  for (const int status : {fsInvalidXml, fsWriteFailed, fsFileVersionFailed}) {
    SCOPED_TRACE(status);
    service->failWith = status;
    std::u16string toolSaid, templateSaid;
    // The answer has to be in place before the save, because the box comes up inside the call.
    // Each save gets its own string, so one message cannot stand in for the other.
    lvtest::AnswerMessageBox(vcl::mrOk, &toolSaid);
    this->SaveAs().SaveToolFile(this->At("kept").c_str(), satAll);
    lvtest::AnswerMessageBox(vcl::mrOk, &templateSaid);
    this->SaveAs().SaveTemplateFile(this->At("kept").c_str());
    EXPECT_FALSE(vcl::Application->Terminated());
    // The save was given only the stem, so the message must name the path with the extension
    // added, the file that was really meant.
    EXPECT_NE(toolSaid.find(this->At("kept.lvf")), std::u16string::npos) << platform::ToUtf8(toolSaid);
    EXPECT_NE(templateSaid.find(this->At("kept.lvt")), std::u16string::npos) << platform::ToUtf8(templateSaid);
    for (const char* file : {"kept.lvf", "kept.lvt"}) EXPECT_EQ(lvtest::ReadAll(this->folder + file), "earlier");
    EXPECT_EQ(this->services->Project()->GetDocs()->GetCount(), documents);
  }
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  // With the failure lifted, the same view and service must save again, which shows that the three
  // failed rounds left nothing behind that blocks them.
  service->failWith.reset();
  this->SaveAs().SaveToolFile(this->At("after").c_str(), satAll);
  EXPECT_TRUE(fs::is_regular_file(this->folder + "after.lvf"));
}

}  // namespace DiagramSaveAsContractTest
