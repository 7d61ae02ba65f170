// The value stream map saved as another file: every writer, judged by outside programs
// (the extensions and a save that fails beyond repair are the diagram save-as contract's);
// the tool file and template; the resolver; and the two commands through the router. The
// save dialog and the selection are the shared piece's, shown through the process map.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "lv/tests/viewbase/ViewServiceStub.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

using presenters::satAll;
using presenters::scNone;

class VsmSaveAsTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    services = std::make_unique<lvtest::CServicesProject>(lvtest::FreshPath("vsmview/saveas-settings.xml"));
    // The service is registered by the address of a member, so it must be unregistered before the
    // fixture is destroyed.
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
    linked = services->Project();
    // Stops the setup before the project is used to take the document.
    ASSERT_NE(linked, nullptr);
    saved = new CVsmDocument();
    saved->SetName(u"Line 4");
    // The document joins the project before the view opens, and from then on the project owns it.
    linked->GetDocs()->Add(saved);
    view = Open(saved);
    first = AddShape(view, ntVsmProcess, "Stamp");
    AddShape(view, ntVsmInventory, "Coils", 4320);
    folder = lvtest::FreshFolder("vsmview/saveas/");
  }
  void TearDown() override {
    VsmViewTest::TearDown();  // the views go before the documents they show
    // The project goes with the services, so linked and saved must not be used after this.
    services.reset();
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
  }
  // This name hides the Run that sends commands to the view. A test of this fixture therefore runs
  // outside programs with it, and the command test below uses VsmViewTest instead.
  static int Run(const std::string& command) { return lvtest::RunCommand(command).status; }
  static std::string Q(const std::string& path) { return lvtest::ShellQuoted(path); }
  std::u16string At(const std::string& name) const { return platform::FromUtf8(folder + name); }

  std::unique_ptr<lvtest::CServicesProject> services;
  CStatusViews views;
  CProjectDocument* linked = nullptr;
  CVsmDocument* saved = nullptr;  // owned by the project
  TVsmView* view = nullptr;
  TFlowShape* first = nullptr;
  std::string folder;
};

// The pixel size of a PNG, BMP or JPEG as "WxH", read from the file's own header.
constexpr const char* kPictureSize =
    "import sys, struct\n"
    "b = open(sys.argv[1], 'rb').read()\n"
    "if b[:8] == b'\\x89PNG\\r\\n\\x1a\\n': w, h = struct.unpack('>II', b[16:24])\n"
    "elif b[:2] == b'BM': w, h = struct.unpack('<ii', b[18:26]); h = abs(h)\n"
    "else:\n"
    "  i = 2\n"
    "  while b[i] == 0xFF and b[i + 1] not in (0xC0, 0xC1, 0xC2):\n"
    "    i += 2 + struct.unpack('>H', b[i + 2:i + 4])[0]\n"
    "  h, w = struct.unpack('>HH', b[i + 5:i + 9])\n"
    "print('%dx%d' % (w, h))\n";

TEST_F(VsmSaveAsTest, EachPictureGetsItsExtensionAndTheDiagramsPixelSize) {
  // The expected size comes from the view's own picture of the whole diagram turned into a bitmap,
  // so it needs no change when the shapes' layout does.
  const auto bitmap = TDiagramView::GraphicToBitmap(*view->CreateMetafile(eiAll));
  const std::string size = std::to_string(bitmap->Width()) + "x" + std::to_string(bitmap->Height());
  struct Case {
    // A pointer to member lets one table drive all the writers, since they share a signature.
    void (CDiagramSaveAs::*save)(const char16_t*, presenters::ESaveAsSelectionType);
    const char *given, *written, *check;
  } cases[] = {
      {&CDiagramSaveAs::SaveJpegPicture, "map", "map.jpg", nullptr},
      {&CDiagramSaveAs::SaveJpegPicture, "kept.jpeg", "kept.jpeg", nullptr},
      {&CDiagramSaveAs::SavePngPicture, "plain", "plain.png", "pngcheck -q "},
      {&CDiagramSaveAs::SaveBitmapPicture, "bits", "bits.bmp", nullptr},
      {&CDiagramSaveAs::SaveMetafilePicture, "vector", "vector.wmf", "wmf2svg -o /dev/null "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    (view->SaveAs().*c.save)(At(c.given).c_str(), satAll);
    // The name looked for is the written one, which differs from the given one where the writer
    // adds an extension: "map" becomes "map.jpg", but "kept.jpeg" stays as it is.
    const std::string file = folder + c.written;
    ASSERT_TRUE(std::filesystem::exists(file));
    // Only rows with an outside checker are run through it; its exit status 0 means the file was
    // accepted.
    if (c.check) {
      EXPECT_EQ(Run(c.check + Q(file)), 0);
    }
    // The size script takes anything that is neither PNG nor BMP for a JPEG, so the metafile must
    // not reach it.
    if (!std::string_view(c.written).ends_with(".wmf")) {
      std::string answer = lvtest::RunTool("python3 -c " + Q(kPictureSize) + " " + Q(file));
      // The script's print ends its line, and that line break must go before the answer can equal
      // "WxH".
      if (answer.ends_with('\n')) answer.pop_back();
      EXPECT_EQ(answer, size);
    }
  }
  // An accepted ".jpeg" must not get a second extension behind it.
  EXPECT_FALSE(std::filesystem::exists(folder + "kept.jpeg.jpg"));
}

// The picture shows what the view shows around the map: the timeline and the totals box
// below the shapes, the timeline's start left of them and the customer demand box above
// and to their right, each whole: nothing drawn touches the picture's edges.
TEST_F(VsmSaveAsTest, ThePictureHoldsTheTimelineTheTotalsAndTheDemandBoxWhole) {
  // The bare picture is saved first because its size marks where the map ends in the full one;
  // what lies beyond it there must be the timeline, the totals or the demand box.
  view->fcFlow->ShowTimeline = view->fcFlow->ShowVsmDataBox = false;
  view->SaveAs().SavePngPicture(At("bare.png").c_str(), satAll);
  view->fcFlow->ShowTimeline = view->fcFlow->ShowVsmDataBox = true;
  view->SaveAs().SavePngPicture(At("full.png").c_str(), satAll);
  if (!lvtest::RequireTool("python3")) return;
  // The size of the bare map; in the full one: drawn pixels below the map's height, drawn
  // pixels right of the map in its top third (the demand box), and none on the edges.
  const std::string script =
      "import sys\n"
      "from PIL import Image\n"
      "bw, bh = Image.open(sys.argv[1]).size\n"
      "im = Image.open(sys.argv[2]).convert('RGB'); w, h = im.size; px = im.load()\n"
      "dark = lambda x, y: max(px[x, y]) < 200\n"
      "below = sum(1 for y in range(bh, h) for x in range(w) if dark(x, y)) > 100\n"
      "demand = sum(1 for y in range(h // 3) for x in range(bw + 40, w) if dark(x, y)) > 100\n"
      "edges = [(x, y) for x in range(w) for y in (0, h - 1) if dark(x, y)] + "
      "[(x, y) for y in range(h) for x in (0, w - 1) if dark(x, y)]\n"
      "print(h > bh, below, demand, edges[:3])\n";
  // A pixel counts as drawn when its brightest channel is under 200, and each area needs more than
  // 100 of them. The demand box is looked for in the top third, starting 40 pixels right of the
  // bare map's width. The last value lists up to three drawn edge pixels, so a failure shows where
  // the picture is cut.
  EXPECT_EQ(
      lvtest::RunTool("/usr/bin/python3 -c " + Q(script) + " " + Q(folder + "bare.png") + " " + Q(folder + "full.png")),
      "True True True []\n");
}

// A page of two-byte units, or one that names its picture with "\", shows nothing in a
// browser; the folder name is percent-encoded in the reference.
TEST_F(VsmSaveAsTest, TheWebPageIsUtf8AndNamesItsOnePictureThroughTheEncodedFolder) {
  // The first name needs no encoding and the second does: its spaces become %20 and its ampersand
  // %26 in the picture's reference, while the folder on disk keeps the plain name.
  for (const char* name : {"map", "line 4 & co"}) {
    SCOPED_TRACE(name);
    view->SaveAs().SaveWebPage(At(name).c_str(), satAll, scNone);
    const std::string page = folder + name + ".htm";
    const std::string bytes = lvtest::ReadAll(page);
    // An empty page would pass both searches below, so it has to fail here.
    ASSERT_FALSE(bytes.empty());
    // Plain Latin letters in two-byte units carry a zero byte each, so one zero byte is enough to
    // tell the encoding.
    EXPECT_EQ(bytes.find('\0'), std::string::npos) << "no UTF-16 units";
    EXPECT_EQ(bytes.find('\\'), std::string::npos);
    // The strict decoding fails on bytes that are not UTF-8, and the assertion on any number of
    // pictures but one. The reference is then decoded again and looked up beside the page, so the
    // script prints it only if the file is really there.
    const std::string script =
        "import sys, os, html.parser, urllib.parse\n"
        "srcs = []\n"
        "class P(html.parser.HTMLParser):\n"
        "  def handle_starttag(self, tag, attrs):\n"
        "    if tag == 'img': srcs.append(dict(attrs)['src'])\n"
        "P().feed(open(sys.argv[1], encoding='utf-8', errors='strict').read())\n"
        "assert len(srcs) == 1, srcs\n"
        "target = os.path.join(os.path.dirname(sys.argv[1]), urllib.parse.unquote(srcs[0]))\n"
        "print(srcs[0] if os.path.isfile(target) else 'missing ' + target)\n";
    std::string src = lvtest::RunTool("python3 -c " + Q(script) + " " + Q(page));
    if (src.ends_with('\n')) src.pop_back();
    EXPECT_EQ(src, std::string(name) == "map" ? "map_files/Slide1.png" : "line%204%20%26%20co_files/Slide1.png");
    // The reference may be right and the file still broken, so the picture itself is checked too.
    EXPECT_EQ(Run("pngcheck -q " + Q(folder + name + "_files/Slide1.png")), 0);
  }
}

TEST_F(VsmSaveAsTest, TheWebArchiveIsMultipartRelatedWithThePageAndThePicture) {
  view->SaveAs().SaveWebArchive(At("map").c_str(), satAll, scNone);
  // The script walks through nested parts as well, so the page and the picture may sit at any
  // depth under the multipart/related root. It answers through its exit status, not through its
  // output.
  const std::string script =
      "import sys, email\n"
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
      "parts = [p.get_content_type() for p in m.walk()]\n"
      "ok = m.get_content_type() == 'multipart/related' and 'text/html' in parts and 'image/png' in parts\n"
      "sys.exit(0 if ok else 1)\n";
  EXPECT_EQ(Run("python3 -c " + Q(script) + " " + Q(folder + "map.mht")), 0);
}

TEST_F(VsmSaveAsTest, TheToolFileAndTheTemplateArePackagesWithTheShapesActivities) {
  view->SaveAs().SaveToolFile(At("alone").c_str(), satAll);
  // The template is saved through the callback interface, the same one the resolver hands out.
  auto& templates = static_cast<presenters::ISaveAsTemplateCallback&>(view->SaveAs());
  EXPECT_TRUE(templates.SaveAsTemplate(At("pattern").c_str()));
  for (const char* file : {"alone.lvf", "pattern.lvt"}) {
    SCOPED_TRACE(file);
    const std::string path = folder + file;
    // Tests the package as a zip archive before its contents are read.
    EXPECT_EQ(Run("unzip -tq " + Q(path)), 0);
    const std::string count =
        lvtest::RunTool("unzip -p " + Q(path) + " Contents.xml | xmllint --xpath 'count(//VsmActivity)' -");
    // The fixture made two shapes, so two activities are expected. Only the first character is
    // compared, which leaves out a line break after the number.
    EXPECT_EQ(count.substr(0, 1), "2") << "one activity per shape";
    EXPECT_NE(lvtest::RunTool("unzip -p " + Q(path) + " Contents.xml").find("Stamp"), std::string::npos)
        << "the stored diagram goes with the file";
  }
  // The text is searched for anywhere in the list because two saves ran and each may add its own
  // entries.
  EXPECT_NE(std::find(views.statusTexts.begin(), views.statusTexts.end(), u"Saving File 'Line 4'"),
            views.statusTexts.end());
  // The last entry must be empty, or the message would stay on display after the save.
  EXPECT_EQ(views.statusTexts.back(), u"") << "the status text is taken off again";
}

TEST_F(VsmSaveAsTest, TheResolverAnswersTheCallbacksAndTheDocumentsNameAndNothingElse) {
  presenters::IDependencyResolver& resolver = view->SaveAs();
  void* out = nullptr;
  ASSERT_TRUE(resolver.Resolve(presenters::IID_IToolSaveAsCallback, &out));
  // The cast matters: an object with several bases can have a different address for each
  // interface. The resolver returns an untyped pointer, so it must be exactly the address of the
  // requested interface, or the caller's cast back would be wrong.
  EXPECT_EQ(out, static_cast<presenters::IToolSaveAsCallback*>(&view->SaveAs()));
  ASSERT_TRUE(resolver.Resolve(presenters::IID_ISaveAsTemplateCallback, &out));
  EXPECT_EQ(out, static_cast<presenters::ISaveAsTemplateCallback*>(&view->SaveAs()));
  ASSERT_TRUE(resolver.Resolve(IID_INameProvider, &out));
  EXPECT_EQ(std::u16string(static_cast<INameProvider*>(out)->GetName()), u"Line 4");
  // The pointer still holds the name provider from the call before, so finding null afterwards
  // proves that a refused request clears it.
  EXPECT_FALSE(resolver.Resolve(presenters::IID_IProductNameProvider, &out));
  EXPECT_EQ(out, nullptr);
}

// ---- The commands through a view model that records what it is asked -------------------

class CCountingCommand final : public presenters::ICommand {
 public:
  // The argument starts out null and null is also what the test expects, so the run count is what
  // proves that the call came.
  void Execute(presenters::ICommandArg* arg) override {
    ++runs;
    argument = arg;
  }
  // The command reports itself enabled and available, so nothing it answers can keep it from being
  // run.
  bool IsEnabled(presenters::ICommandArg*) override { return true; }
  bool IsAvailable(presenters::ICommandArg*) override { return true; }
  const char16_t* GetCaption() override { return u""; }
  int runs = 0;
  presenters::ICommandArg* argument = nullptr;
};

// The view model is made inside the factory and the test never holds it, so what it was asked is
// recorded here, where the test can read it.
struct TSaveCommands {
  CCountingCommand saveAs, saveAsTemplate;
  presenters::IDependencyResolver* resolver = nullptr;
};

class CRecordingVsmViewModel final : public presenters::IValueStreamMapViewModel {
 public:
  explicit CRecordingVsmViewModel(TSaveCommands& commands) : m_commands(commands) {}
  // Both getters return the shared commands and make no new ones, so the runs are counted where
  // the test looks.
  presenters::ICommand* GetSaveAsCommand() override { return &m_commands.saveAs; }
  presenters::ICommand* GetSaveAsTemplateCommand() override { return &m_commands.saveAsTemplate; }
  int UploadTemplate() override { return 0; }
  // The panes' view models are all null, so this view opens without any of them.
  presenters::IValueStreamMapTasksTaskPaneViewModel* GetTasksTaskPaneViewModel() override { return nullptr; }
  presenters::IValueStreamMapMapDataTaskPaneViewModel* GetMapDataTaskPaneViewModel() override { return nullptr; }
  presenters::IValueStreamMapShapeDataTaskPaneViewModel* GetShapeDataTaskPaneViewModel() override { return nullptr; }
  presenters::IValueStreamMapInsertTaskPaneViewModel* GetInsertTaskPaneViewModel() override { return nullptr; }
  presenters::IValueStreamMapLayoutTaskPaneViewModel* GetLayoutTaskPaneViewModel() override { return nullptr; }
  // Only the latest resolver is kept, without taking ownership of it.
  void AddDependencyResolver(presenters::IDependencyResolver* resolver) override { m_commands.resolver = resolver; }
  const char16_t* GetProductName() override { return u"Lumivane"; }

 private:
  TSaveCommands& m_commands;
};

// Creates a view model for the value stream map alone and answers null for every other tool.
class CVsmOnlyFactory final : public presenters::IToolViewModelFactory {
 public:
  explicit CVsmOnlyFactory(TSaveCommands& commands) : m_commands(commands) {}
  presenters::IBallotViewModel* CreateBallotViewModel() override { return nullptr; }
  presenters::IBrainstormViewModel* CreateBrainstormViewModel() override { return nullptr; }
  presenters::CFormViewModel* CreateFormViewModel() override { return nullptr; }
  presenters::IHomeViewModel* CreateHomeViewModel() override { return nullptr; }
  presenters::IMultiValueDataViewModel* CreateMultiValueDataViewModel(presenters::IDependencyResolver*) override {
    return nullptr;
  }
  presenters::IMultiValueDataViewModel* CreateSingleValueDataViewModel(presenters::IDependencyResolver*) override {
    return nullptr;
  }
  presenters::IMultiValueDataViewModel* CreateProjectDataViewModel(presenters::IDependencyResolver*) override {
    return nullptr;
  }
  presenters::IPresentationViewModel* CreatePresentationViewModel() override { return nullptr; }
  presenters::IProcessMapDataViewModel* CreateProcessMapDataViewModel(presenters::IDependencyResolver*) override {
    return nullptr;
  }
  presenters::IProcessMapViewModel* CreateProcessMapViewModel() override { return nullptr; }
  presenters::ITasksViewModel* CreateTasksViewModel(presenters::IDependencyResolver*) override { return nullptr; }
  presenters::ITeamViewModel* CreateTeamViewModel(presenters::IDependencyResolver*) override { return nullptr; }
  // A new view model is made on each call, but they all write to the same TSaveCommands.
  presenters::IValueStreamMapViewModel* CreateValueStreamMapViewModel() override {
    return new CRecordingVsmViewModel(m_commands);
  }
  presenters::IYMetricsViewModel* CreateYMetricsViewModel() override { return nullptr; }
  presenters::IDependencyResolver* GetDependencyResolver() override { return nullptr; }

 private:
  TSaveCommands& m_commands;
};

TEST_F(VsmViewTest, TheSaveCommandsRunTheViewModelsCommandsAndTheViewHandsItsResolverOver) {
  TSaveCommands commands;
  CVsmOnlyFactory factory(commands);
  // The view is created directly and not through Open, because it has to receive this factory.
  auto* view = static_cast<TVsmView*>(CreateVsmView(main, &factory, &map));
  view->Show();
  view->Activate();
  // Commands are routed to the active view, so without this step Run would not reach the new one.
  CEventHandler::Instance().SetActiveView(view);
  // The resolver must have been handed over by now, before any save command runs.
  ASSERT_EQ(commands.resolver, &view->SaveAs());
  TFlowShape* shape = AddShape(view, ntVsmProcess, "Weld");
  Select(view, {shape});
  // An editor is left open on purpose, so that the save command finds an unfinished edit.
  shape->EditText();
  ASSERT_TRUE(view->fcFlow->IsEditing());
  Run(cmd::kSaveToolAs);
  EXPECT_EQ(commands.saveAs.runs, 1);
  EXPECT_EQ(commands.saveAs.argument, nullptr);
  EXPECT_FALSE(view->fcFlow->IsEditing()) << "the pending edit is committed first";
  Run(cmd::kSaveAsTemplate);
  EXPECT_EQ(commands.saveAsTemplate.runs, 1);
  // The count of the first command is checked again to show that saving a template does not also
  // run the ordinary save.
  EXPECT_EQ(commands.saveAs.runs, 1);
}

}  // namespace
