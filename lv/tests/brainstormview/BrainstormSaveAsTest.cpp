// The brainstorm view saved as another file (the extensions of the diagram formats and a
// save that fails beyond repair are the diagram save-as contract's): the listing's
// extension, the tool file through the project service, the web page and archive judged
// by outside parsers, the save dialog's choices and the text listing.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "dashlink/CookieJar.h"
#include "dashlink/Proxies.h"
#include "lv/brainstormview/BrainstormSaveAs.h"
#include "lv/brainstormview/IdeaWriters.h"
#include "lv/diagram/FlowLink.h"
#include "lv/tests/brainstormview/BrainstormOutputFixture.h"
#include "lv/tests/processmap/FlowProjectFixture.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "lv/tests/viewbase/PictureMargins.h"
#include "lv/tests/viewbase/ServerWindowDouble.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/SaveDlgOptionsWrapper.h"
#include "platform/base/SafeFiles.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/HtmlPictures.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/commands/SaveToolAs.h"
#include "presenters/dialogs/IndeterminateProgressDialog.h"
#include "presenters/dialogs/TessarinSaveDialog.h"
#include "presenters/tools/ToolViewModels.h"
#include "presenters/workflows/Action.h"
#include "presenters/workflows/ServerJobs.h"
#include "servicehub/ProjectService.h"
#include "servicehub/StepSleeper.h"
#include "testkit/DashboardTestServer.h"
#include "testkit/TestFiles.h"

namespace {

using presenters::satAll;
using presenters::satSelection;
using presenters::scExclude;
using presenters::scInclude;

// The web export's one picture, as the export pictures draw it.
class TWebBrainstormView : public TBrainstormView {
 public:
  using TBrainstormView::TBrainstormView;
  void GetExportMetafiles(TMetafiles& metafiles, std::vector<std::u16string>& names, EExportItems items) override {
    auto metafile = std::make_unique<vcl::TMetafile>();
    RenderExpandedMetafile(metafile.get(), EPictureBranches::kVisible,
                           items == eiSelection ? EPictureScope::kSelection : EPictureScope::kTree,
                           EPictureTitle::kWith);
    metafiles.push_back(std::move(metafile));
    names.push_back(u"flowchart");
  }
};

class BrainstormSaveAsTest : public BrainstormOutputTest {
 protected:
  void SetUp() override {
    BrainstormOutputTest::SetUp();
    services = std::make_unique<lvtest::CServicesProject>();  // on the view fixture's settings
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
    project = services->Project();
    ASSERT_NE(project, nullptr);
    shown = new CBrainstormDocument();
    shown->SetName(u"R&D <Team>");
    project->GetDocs()->Add(shown);
    auto* made = vcl::New<TWebBrainstormView>(main, nullptr, shown);
    made->SetBounds(0, 0, 900, 600);
    made->Show();
    made->Activate();
    view = MakeMap(made);
    folder = lvtest::FreshFolder("brainstorm/saveas/");
  }
  void TearDown() override {
    BrainstormOutputTest::TearDown();  // the views go before the documents they show
    services.reset();
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
  }
  static int Run(const std::string& command) { return lvtest::RunCommand(command).status; }
  static std::string Q(const std::string& path) { return lvtest::ShellQuoted(path); }
  std::u16string At(const std::string& name) const { return platform::FromUtf8(folder + name); }
  static bool HaveHtml5lib() { return Run("/usr/bin/python3 -c 'import html5lib'") == 0; }
  // What html5lib reads from the page: one line per finding.
  static std::string ReadPage(const std::string& page) {
    static constexpr const char* kReader =
        "import sys, os, html5lib, urllib.parse\n"
        "d = html5lib.parse(open(sys.argv[1], 'rb').read(), namespaceHTMLElements=False)\n"
        "def text(e):\n"
        "  s = (e.text or '') if isinstance(e.tag, str) else ''\n"
        "  for c in e: s += text(c) + (c.tail or '')\n"
        "  return s\n"
        "divs = list(d.iter('div'))\n"
        "print('title=' + text(d.find('.//title')))\n"
        "print('heading=' + '|'.join(text(e) for e in divs if e.get('class') == 'title'))\n"
        "print('subtitles=' + '|'.join(text(e) for e in divs if e.get('class') == 'subtitle'))\n"
        "src = [i.get('src') for i in d.iter('img')]\n"
        "print('src=' + '|'.join(src))\n"
        "print('exists=%s' % all(os.path.isfile(os.path.join(os.path.dirname(sys.argv[1]), "
        "urllib.parse.unquote(s))) for s in src))\n"
        "print('labels=' + '|'.join(text(e) for e in d.iter('span') if e.get('class') == 'commentlabel'))\n"
        "print('comments=' + '|'.join(text(e) for e in d.iter('span') if e.get('class') == 'text'))\n"
        "print('last=' + repr(text(divs[-1])))\n"
        "print('scripts=%d' % len(list(d.iter('script'))))\n";
    return lvtest::RunTool("/usr/bin/python3 -c " + Q(kReader) + " " + Q(page));
  }

  std::unique_ptr<lvtest::CServicesProject> services;
  CFollowingViews views;
  CProjectDocument* project = nullptr;
  TBrainstormView* view = nullptr;
  std::string folder;
};

// The extensions of the diagram formats are the diagram save-as contract's; the text
// listing's is the brainstorm's own, and so is what the packages hold: its ideas, under
// the "tool" scope.
TEST_F(BrainstormSaveAsTest, TheListingGetsItsExtensionAndThePackagesHoldTheIdeas) {
  view->SaveAs().SaveTextFile(At("ideas").c_str(), satAll);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder + "ideas.txt"));
  view->SaveAs().SaveToolFile(At("alone").c_str(), satAll);
  view->SaveAs().SaveTemplateFile(At("pattern").c_str());
  for (const char* package : {"alone.lvf", "pattern.lvt"}) {
    EXPECT_EQ(Run("unzip -tq " + Q(folder + package)), 0) << package;
    EXPECT_NE(lvtest::RunTool("unzip -p " + Q(folder + package) + " Contents.xml").find("No checklist"),
              std::string::npos)
        << "the stored diagram and its ideas go with the file";
  }
  EXPECT_EQ(services->Service()->scopes, (std::vector<std::u16string>{u"tool", u"tool"}));
  EXPECT_NE(std::find(views.statusTexts.begin(), views.statusTexts.end(), u"Saving File 'R&D <Team>'"),
            views.statusTexts.end());
  EXPECT_EQ(views.statusTexts.back(), u"");
}

// The names typed by the user stay text in the page, the picture is found beside it
// through the encoded folder name, and the comments follow the diagram.
TEST_F(BrainstormSaveAsTest, TheWebPageReadsBackWithItsNamesPictureAndComments) {
  UseSession();
  if (!HaveHtml5lib()) return lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  shown->SetName(u"R&D <script>alert(1)</script>");
  view->SaveAs().SaveWebPage(At("Plant #1").c_str(), satAll, scInclude);
  const std::string page = folder + "Plant #1.htm";
  const std::string bytes = lvtest::ReadAll(page);
  EXPECT_EQ(bytes.find('\0'), std::string::npos) << "UTF-8, no two-byte units";
  EXPECT_NE(bytes.find("charset=UTF-8"), std::string::npos);
  const std::string found = ReadPage(page);
  EXPECT_NE(found.find("title=Plant 3\nheading=Plant 3\n"), std::string::npos) << found;
  EXPECT_NE(found.find("subtitles=R&D <script>alert(1)</script>|R&D <script>alert(1)</script> Comments\n"),
            std::string::npos)
      << found;
  EXPECT_NE(found.find("src=Plant%20%231_files/Slide1.png\nexists=True\n"), std::string::npos) << found;
  EXPECT_NE(found.find("labels=People|Too few drivers|No checklist\n"), std::string::npos) << found;
  EXPECT_NE(found.find("comments=Shifts & <rotas>|Two left|Paperlost\n"), std::string::npos) << found;
  EXPECT_NE(found.find("scripts=0"), std::string::npos) << found;
  // For a person to look at: the page as the program's renderer lays it out.
  if (std::unique_ptr<vcl::TBitmap> drawn = vcl::HtmlToBitmap(bytes, 800)) {
    auto* form = vcl::New<vcl::TForm>(vcl::Application);
    form->SetBounds(0, 0, drawn->Width(), drawn->Height());
    auto* image = new vcl::TImage(form);
    image->SetParent(form);
    image->SetBounds(0, 0, drawn->Width(), drawn->Height());
    image->Picture().Assign(*drawn);
    form->Show();
    EXPECT_NE(vcltest::SaveScreenshot(*form, "brainstorm_web_page.png"), "");
  }
}

// A saved picture is the web page's picture: the collapse markers that the screen shows on
// the branches are left out of both, and they are back on the screen afterwards.
TEST_F(BrainstormSaveAsTest, APictureLeavesOutTheCollapseMarkersAsTheWebPageDoes) {
  const auto markers = [&] {
    int count = 0;
    TFlowItems& items = view->Flow()->Items();
    for (int i = 0; i < items.GetCount(); ++i)
      if (auto* link = dynamic_cast<TFlowLink*>(items.GetItem(i)); link && link->BeginArrow().Type() == atMinusCircle)
        ++count;
    return count;
  };
  const int shownMarkers = markers();
  ASSERT_GT(shownMarkers, 0) << "the branches show their collapse markers";
  view->SaveAs().SavePngPicture(At("picture").c_str(), satAll);
  view->SaveAs().SaveWebPage(At("page").c_str(), satAll, scExclude);
  const std::string picture = lvtest::ReadAll(folder + "picture.png");
  ASSERT_FALSE(picture.empty());
  EXPECT_TRUE(picture == lvtest::ReadAll(folder + "page_files/Slide1.png"))
      << "the saved picture differs from the web page's, which leaves the markers out";
  EXPECT_EQ(markers(), shownMarkers);
  // The spine and the shapes keep a margin from the picture's edges.
  if (!lvtest::RequireTool("python3")) return;
  std::array<int, 4> margins{};
  ASSERT_TRUE(lvtest::PictureMargins(folder + "picture.png", margins));
  for (const int margin : margins)
    EXPECT_GE(margin, 3) << margins[0] << ' ' << margins[1] << ' ' << margins[2] << ' ' << margins[3];
}

TEST_F(BrainstormSaveAsTest, TheCommentsChoiceDecidesTheCommentsBlock) {
  struct Case {
    presenters::ESaveComments comments;
    bool anyComments;
    const char* last;      // the text of the comments block
    const char* subtitle;  // the second subtitle
  } cases[] = {
      {scInclude, false, "last='\\xa0'", "|R&D <Team> Comments\n"},
      {scExclude, true, "last=''\n", "subtitles=R&D <Team>|\n"},
  };
  if (!HaveHtml5lib()) return lvtest::ReportMissingTool("python3 with html5lib (python3-html5lib)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    if (!c.anyComments)
      for (CIdea* idea : {people, drivers, checklist}) idea->SetComments(u"");
    view->SaveAs().SaveWebPage(At("choice").c_str(), satAll, c.comments);
    const std::string page = folder + "choice.htm";
    const std::string found = ReadPage(page);
    EXPECT_NE(found.find(c.last), std::string::npos) << found;
    EXPECT_NE(found.find(c.subtitle), std::string::npos) << found;
    if (c.comments == scExclude) {
      EXPECT_NE(lvtest::ReadAll(page).find("<!--Comments-->"), std::string::npos) << "the markers stay";
    }
  }
}

TEST_F(BrainstormSaveAsTest, TheWebArchiveIsMultipartRelatedWithThePageAndThePicture) {
  view->SaveAs().SaveWebArchive(At("deliveries").c_str(), satAll, scInclude);
  const std::string script =
      "import sys, email\n"
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
      "parts = [p for p in m.walk() if not p.is_multipart()]\n"
      "types = [p.get_content_type() for p in parts]\n"
      "html = [p.get_payload(decode=True) for p in parts if p.get_content_type() == 'text/html']\n"
      "ok = m.get_content_type() == 'multipart/related' and 'image/png' in types and len(html) == 1\n"
      "ok = ok and b'Two left' in html[0]\n"
      "sys.exit(0 if ok else 1)\n";
  EXPECT_EQ(Run("python3 -c " + Q(script) + " " + Q(folder + "deliveries.mht")), 0);
}

// "Selection" chosen and comments switched off come back as selection type 1 and
// comments choice 2; the dialog offers comments preset on.
TEST_F(BrainstormSaveAsTest, TheSaveDialogGivesBackTheSelectionAndTheCommentsChoice) {
  view->Flow()->Selection().Clear();
  view->Flow()->Selection().Add(NodeOf(view, people));
  presenters::CSaveToolAsDialogState state(u"Save Tool As", u"Causes", u"Web Page (*.htm)|*.htm|Tool (*.lvf)|*.lvf",
                                           u"1", 1);
  vcltest::ExpectDialog(u"TSaveDialog", [&](vcl::TComponent& c) {
    auto& dialog = static_cast<vcl::TSaveDialog&>(c);
    EXPECT_EQ(dialog.Name(), u"dlgSaveAs");
    vcl::TFileDialogControls& controls = dialog.Controls();
    dialog.ChooseType(1);
    EXPECT_TRUE(controls.Checked(kSaveOptionComments));
    controls.SetSelectedItem(kSaveOptionsList, kSaveOptionSelection);
    controls.SetChecked(kSaveOptionComments, false);
    dialog.SetInputFileName(At("chosen"));
    return dialog.PressOk();
  });
  ASSERT_TRUE(view->SaveAs().ShowSaveAsDialog(&state));
  EXPECT_EQ(state.GetSaveAsSelectionType(), satSelection);
  EXPECT_EQ(state.GetSaveComments(), scExclude);
  EXPECT_EQ(state.GetFilterIndex(), 1);
}

// The listing file holds the visible ideas only, whatever is selected, byte for byte as
// the writer gives them.
TEST_F(BrainstormSaveAsTest, TheTextListingHoldsTheVisibleIdeasOnly) {
  view->CollapseNode(NodeOf(view, methods));
  view->Flow()->Selection().Add(NodeOf(view, drivers));
  view->SaveAs().SaveTextFile(At("ideas").c_str(), satSelection);
  const std::string bytes = lvtest::ReadAll(folder + "ideas.txt");
  EXPECT_NE(bytes.find("Text:\t\tLate deliveries"), std::string::npos);
  EXPECT_NE(bytes.find("Text:\t\tMethods"), std::string::npos);
  EXPECT_EQ(bytes.find("No checklist"), std::string::npos);
  std::ostringstream expected;
  WriteIdeaText(EIdeaScope::kWholeTree, expected, *view->Flow(), EIdeaVisibility::kVisibleOnly, shown);
  EXPECT_EQ(bytes, expected.str());
}

TEST_F(BrainstormSaveAsTest, TheViewHandsOutTheCallbacksAndTheNameProvider) {
  void* out = nullptr;
  ASSERT_TRUE(view->Resolve(presenters::IID_IToolSaveAsCallback, &out));
  EXPECT_EQ(out, static_cast<presenters::IToolSaveAsCallback*>(&view->SaveAs()));
  ASSERT_TRUE(view->Resolve(presenters::IID_ISaveAsTemplateCallback, &out));
  EXPECT_EQ(out, static_cast<presenters::ISaveAsTemplateCallback*>(&view->SaveAs()));
  ASSERT_TRUE(view->Resolve(IID_INameProvider, &out));
  EXPECT_EQ(std::u16string(static_cast<INameProvider*>(out)->GetName()), u"R&D <Team>");
}

}  // namespace

// ---- The server edition's save as template -------------------------------------------

namespace {

using lvtest::CServerWindow;
using lvtest::TNoPause;

}  // namespace

// The server edition's command saves the tool as a template on the dashboard: the file
// the view writes (the tool's package with its ideas) is what the repository holds.
TEST_F(BrainstormSaveAsTest, TheServerEditionSavesTheTemplateInTheRepository) {
  lvtest::DashboardTestServer server;
  CServerWindow window;
  const lvtest::DashboardTestServer::Item stored =
      lvtest::SaveTemplateOnServer<presenters::CTessarinBrainstormViewModel>(server, window, view);
  EXPECT_EQ(stored.name, "Causes.lvt");
  ASSERT_FALSE(stored.content.empty()) << platform::ToUtf8(window.messages.empty() ? u"" : window.messages[0]);
  ASSERT_TRUE(platform::WriteFileAtomically(folder + "stored.lvt", stored.content));
  EXPECT_NE(lvtest::RunTool("unzip -p " + Q(folder + "stored.lvt") + " Contents.xml").find("No checklist"),
            std::string::npos);
  EXPECT_FALSE(window.terminated);
  EXPECT_TRUE(server.Violations().empty());
  dashlink::ClearCookies();
}
