// The presentation saved as a file (the extensions are the diagram save-as contract's):
// the tool file with the drawing of the shown slide, a tool file whose target cannot be
// written (reported with its path, the program goes on), the web archive read back by python's email package, a picture
// of the current slide, and Save Tool As through the real view model and its dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/slides/SlideDocument.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/slideview/SlideSaveAs.h"
#include "lv/slideview/SlideView.h"
#include "lv/tests/slideview/SlideToolsFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/StdCtrls.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/ProductNameProvider.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "testkit/TestFiles.h"

namespace {

using namespace vcl;
using presenters::satAll;
using presenters::scNone;

// A slide of one rectangle with the text, as wide as given in twips.
std::string SlideXml(const std::string& text, int width) {
  // The chart has no owner and is never shown; it serves only to write a drawing in the form the
  // slides store.
  TFlowChart chart(nullptr);
  auto* shape = new TFlowShape(&chart, ntRectangle, TRect(720, 720, 720 + width, 2160));
  shape->UpdatePolygon();
  chart.Items().Add(shape);
  shape->SetText(text);
  std::string xml;
  chart.Items().SaveToXml(xml, /*reset=*/false);
  return xml;
}

// The application's part of the view model: the product's name.
class CProductName final : public presenters::IDependencyResolver, public presenters::IProductNameProvider {
 public:
  bool Resolve(const GUID& iid, void** out) override {
    // One interface is answered; for others the out pointer stays untouched. The cast to the
    // interface matters because the class has two bases and the caller turns the void pointer
    // straight back into that interface: a bare "this" could point at the other base.
    if (iid != presenters::IID_IProductNameProvider) return false;
    *out = static_cast<presenters::IProductNameProvider*>(this);
    return true;
  }
  const char16_t* GetProductName() override { return u"Lumivane"; }
};

// Gives each test a named deck of three slides whose drawings differ in text and width, so that a
// saved file shows which slide it came from, and a fresh folder to save into.
class SlideSaveAsTest : public slidetools_test::SlideToolsTest {
 protected:
  void SetUp() override {
    SlideToolsTest::SetUp();
    service->SetUIHandler(main);  // as the program does: the service reports through the window
    deck->SetName(u"Quarterly Review");
    // The second title needs escaping in XML and in HTML, and has to come back from the files as
    // it stands here.
    const char16_t* titles[] = {u"Agenda", u"Cost < Plan & \"more\"", u"Next Steps"};
    for (int i = 0; i < 3; ++i) {
      auto* slide = new CSlide();
      slide->SetTitle(titles[i]);
      // The widths are 2880, 4320 and 5760 twips, so the pictures of two slides differ in size.
      slide->GetXml()->SetUTF8(SlideXml("Slide " + std::to_string(i + 1), 1440 * (i + 2)).c_str());
      deck->GetSlides()->Add(slide);
    }
    folder = lvtest::FreshFolder("slidesaveas/");
  }
  void TearDown() override {
    // Taken back before the base TearDown, the reverse of the order in SetUp.
    service->SetUIHandler(nullptr);
    SlideToolsTest::TearDown();
  }
  TSlideView* Open(presenters::IToolViewModelFactory* factory = nullptr) { return OpenView(factory); }
  // A plain joining of strings: it relies on the folder path ending in a slash.
  std::u16string At(const std::string& name) const { return platform::FromUtf8(folder + name); }
  // The exit status, where 0 means success. In a pipeline the shell gives the status of the last
  // command.
  static int Run(const std::string& command) { return lvtest::RunCommand(command).status; }
  static std::string Q(const std::string& text) { return lvtest::ShellQuoted(text); }
  // Reads the size from the file's own header. A PNG starts with 8 bytes of signature, 4 of chunk
  // length and 4 of chunk type, so width and height follow at bytes 16 to 23 as big-endian 32-bit
  // numbers.
  static std::string PictureSize(const std::string& path) {
    std::string size = lvtest::RunTool(
        "python3 -c " +
        Q("import sys, struct\nb = open(sys.argv[1], 'rb').read()\nprint('%dx%d' % struct.unpack('>II', b[16:24]))\n") +
        " " + Q(path));
    // Python's print ends the line; without that newline the text compares directly with
    // BitmapSize.
    if (size.ends_with('\n')) size.pop_back();
    return size;
  }
  // Measured from the view's own drawing, so the tests need no fixed pixel numbers. The form is
  // the same as PictureSize's, width "x" height.
  static std::string BitmapSize(TSlideView* view) {
    const auto bitmap = TDiagramView::GraphicToBitmap(*view->CreateMetafile(eiAll));
    return std::to_string(bitmap->Width()) + "x" + std::to_string(bitmap->Height());
  }

  std::string folder;
};

TEST_F(SlideSaveAsTest, TheToolFileHoldsEverySlideWithThePendingDrawingOfTheShownOne) {
  TSlideView* view = Open();
  // Added to the shown diagram only, not to the slide's stored XML, so the save has to collect it
  // from the view first.
  auto* shape = new TFlowShape(view->fcFlow, ntRectangle, TRect(5000, 3000, 6440, 4440));
  view->fcFlow->Items().Add(shape);
  shape->SetText("Added just now");
  // The name has no extension; the writer adds ".lvf".
  view->SaveAs().SaveToolFile(At("talk").c_str(), satAll);
  const std::string path = folder + "talk.lvf";
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(Run("unzip -tq " + Q(path)), 0);
  const std::string contents = lvtest::RunTool("unzip -p " + Q(path) + " Contents.xml");
  EXPECT_EQ(Run("unzip -p " + Q(path) + " Contents.xml | xmllint --noout -"), 0);
  // The first two texts belong to the third slide, which was never shown; the last is the pending
  // shape on the first slide.
  for (const char* text : {"Next Steps", "Slide 3", "Added just now"})
    EXPECT_NE(contents.find(text), std::string::npos) << text;
  // The template is the same package under its own extension.
  auto& templates = static_cast<presenters::ISaveAsTemplateCallback&>(view->SaveAs());
  EXPECT_TRUE(templates.SaveAsTemplate(At("pattern").c_str()));
  EXPECT_EQ(Run("unzip -p " + Q(folder + "pattern.lvt") + " Contents.xml | grep -q 'Next Steps'"), 0);
  // The message only has to occur somewhere among the recorded texts, but the last one must be
  // empty: the status line is cleared after saving.
  EXPECT_NE(std::find(views.statusTexts.begin(), views.statusTexts.end(), u"Saving File 'Quarterly Review'"),
            views.statusTexts.end());
  EXPECT_EQ(views.statusTexts.back(), u"");
}

// Saving a copy of the presentation must never end the program with the project's
// unsaved work: the failure is told with its path, and nothing else changes.
TEST_F(SlideSaveAsTest, AToolFileThatCannotBeWrittenIsReportedWithItsPathAndTheProgramGoesOn) {
  TSlideView* view = Open();
  // A file stands where the path needs a folder, so the save below fails whatever rights the user
  // has.
  ASSERT_TRUE(platform::WriteFileAtomically(folder + "plain file", "a file, not a folder"));
  const std::u16string target = At("plain file/talk.lvf");
  std::u16string said;
  // Set up before the save, because the message form is modal and would otherwise wait for an
  // answer. The text of all its labels is gathered, so the check does not depend on which label
  // holds the path.
  vcltest::ExpectModal(u"TMessageForm", [&said](TCustomForm& form) {
    for (int i = 0; i < form.ControlCount(); ++i)
      if (auto* label = dynamic_cast<TLabel*>(form.Controls(i))) said += label->Caption();
    form.SetModalResult(mrOk);
  });
  view->SaveToolFile(target);
  EXPECT_FALSE(Application->Terminated());
  EXPECT_NE(said.find(target), std::u16string::npos) << platform::ToUtf8(said);
  EXPECT_EQ(deck->GetSlides()->GetCount(), 3);
  // The file in the way must survive the failed save unchanged.
  EXPECT_EQ(lvtest::ReadAll(folder + "plain file"), "a file, not a folder");
  // The program goes on: the next save works.
  view->SaveToolFile(At("after.lvf"));
  EXPECT_TRUE(std::filesystem::exists(folder + "after.lvf"));
  // No script is left over, which proves that the message form did appear.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

TEST_F(SlideSaveAsTest, TheWebPageLiesBesideItsFolderOfSlidePicturesAndTheResolverGivesTheCallbacks) {
  TSlideView* view = Open();
  view->SaveAs().SaveWebPage(At("talk").c_str(), satAll, scNone);
  ASSERT_TRUE(std::filesystem::exists(folder + "talk.htm"));
  for (const char* file : {"Slide1.png", "Slide2.png", "Slide3.png", "Viewer.js"})
    EXPECT_TRUE(std::filesystem::exists(folder + "talk_files/" + file)) << file;
  EXPECT_EQ(Run("pngcheck -q " + Q(folder + "talk_files/Slide3.png")), 0);
  EXPECT_EQ(view->ActiveSlide(), deck->GetSlides()->GetAt(0)) << "the export leaves the shown slide as it was";

  presenters::IDependencyResolver& resolver = view->SaveAs();
  void* out = nullptr;
  ASSERT_TRUE(resolver.Resolve(presenters::IID_IToolSaveAsCallback, &out));
  // Compared after the same cast, since a void pointer is only good for the exact interface that
  // was asked for.
  EXPECT_EQ(out, static_cast<presenters::IToolSaveAsCallback*>(&view->SaveAs()));
  ASSERT_TRUE(resolver.Resolve(presenters::IID_ISaveAsTemplateCallback, &out));
  ASSERT_TRUE(resolver.Resolve(IID_INameProvider, &out));
  EXPECT_EQ(std::u16string(static_cast<INameProvider*>(out)->GetName()), u"Quarterly Review");
  // The product's name is the application's to give, as CProductName does above; the save-as
  // object must refuse it.
  EXPECT_FALSE(resolver.Resolve(presenters::IID_IProductNameProvider, &out));
}

TEST_F(SlideSaveAsTest, TheWebArchiveHoldsTheViewerPageEverySlidesPictureAndTheScript) {
  TSlideView* view = Open();
  view->SaveAs().SaveWebArchive(At("talk").c_str(), satAll, scNone);
  const std::string archive = folder + "talk.mht";
  ASSERT_TRUE(std::filesystem::exists(archive));
  // Reads the archive with an independent mail parser. For the page it prints the id and text of
  // each link and the number of pictures; the parser turns character references back into text, so
  // the second title must appear unescaped. Link text is added up because it can arrive in pieces.
  // For each other part it prints the location, the type of a PNG, and whether the body starts as
  // a PNG or contains "function".
  const std::string script =
      "import sys, email, html.parser\n"
      "class Page(html.parser.HTMLParser):\n"
      "  item = None\n"
      "  pictures = 0\n"
      "  def handle_starttag(self, tag, attrs):\n"
      "    if tag == 'a': self.item = [dict(attrs).get('id'), '']\n"
      "    if tag == 'img': self.pictures += 1\n"
      "  def handle_data(self, data):\n"
      "    if self.item: self.item[1] += data\n"
      "  def handle_endtag(self, tag):\n"
      "    if tag == 'a' and self.item: print('item', *self.item); self.item = None\n"
      "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
      "print(m.get_content_type())\n"
      "for p in m.walk():\n"
      "  if p.is_multipart(): continue\n"
      "  where = p.get('Content-Location', '').replace('http://localhost/', '')\n"
      "  body = p.get_payload(decode=True)\n"
      "  if where == 'talk.htm':\n"
      "    page = Page(convert_charrefs=True)\n"
      "    page.feed(body.decode(p.get_content_charset() or 'utf-8'))\n"
      "    print('pictures', page.pictures)\n"
      "  else:\n"
      "    print(where, p.get_content_type() if where.endswith('.png') else '', body[:4] == b'\\x89PNG' or b'function' "
      "in body)\n";
  const std::string found = lvtest::RunTool("python3 -c " + Q(script) + " " + Q(archive));
  // The order is checked too: page, script, then the pictures by slide. Viewer.js is followed by
  // two spaces because print puts a space on each side of the empty type.
  EXPECT_EQ(found,
            "multipart/related\n"
            "item ListItem1 Agenda\n"
            "item ListItem2 Cost < Plan & \"more\"\n"
            "item ListItem3 Next Steps\n"
            "pictures 3\n"
            "talk_files/Viewer.js  True\n"
            "talk_files/Slide1.png image/png True\n"
            "talk_files/Slide2.png image/png True\n"
            "talk_files/Slide3.png image/png True\n")
      << found;
  // Counts the entries of the folder: only talk.mht may be there, which relies on the folder
  // having been empty at the start.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
      << "the page and pictures made on the way are gone";

  // An archive that cannot be written is reported.
  std::u16string said;
  // The answer is prepared first, as the message comes up inside the save. The target lies in a
  // folder that was never made.
  lvtest::AnswerMessageBox(mrOk, &said);
  view->SaveAs().SaveWebArchive(At("no folder/talk.mht").c_str(), satAll, scNone);
  EXPECT_EQ(said, u"An error occurred while saving this file in mht format.");
}

TEST_F(SlideSaveAsTest, APictureHoldsTheShownSlideOnly) {
  TSlideView* view = Open();
  view->OnNextPageClick(nullptr);
  ASSERT_EQ(view->ActiveSlide(), deck->GetSlides()->GetAt(1));
  // Taken while the second slide is shown, before the export, as the size that the file must have.
  const std::string second = BitmapSize(view);
  view->SaveAs().SavePngPicture(At("second").c_str(), satAll);
  EXPECT_EQ(PictureSize(folder + "second.png"), second);
  view->OnFirstPageClick(nullptr);
  // The first drawing is 2880 twips wide and the second 4320, so equal sizes would mean that the
  // view still shows the second.
  EXPECT_NE(BitmapSize(view), second) << "each slide keeps its own drawing as the view moves between them";
  EXPECT_EQ(view->ActiveSlide(), deck->GetSlides()->GetAt(0)) << "the export does not move between slides";
}

// Save Tool As runs the presentation's own command: its dialog, with "Current slide"
// fixed for the pictures, then the chosen writer. A selection does not narrow a picture.
TEST_F(SlideSaveAsTest, SaveToolAsRunsTheViewModelsCommandThroughTheSaveDialog) {
  CProductName application;
  presenters::CTraditionalToolViewModelFactory factory(&application, nullptr);
  TSlideView* view = Open(&factory);
  ASSERT_NE(view->ViewModel(), nullptr);
  // Measured before the item below is selected, so it is the size of the whole slide.
  const std::string whole = BitmapSize(view);
  view->fcFlow->Nodes().GetItem(0)->SetSelected(true);
  // The filter chosen in the dialog decides the format: the names carry no extension, and the
  // written file shows which writer ran. FilterIndex counts from 1.
  struct Case {
    int filter;
    const char* name;
    const char* written;
  } cases[] = {{6, "slide", "slide.png"}, {4, "talk", "talk.mht"}, {1, "copy", "copy.lvf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    // Each save uses up one prepared answer, so it is set up anew in each round and before the
    // command runs. Returning true stands for the user pressing Save.
    vcltest::ExpectDialog(u"dlgSaveAs", [&](TComponent& component) {
      auto& dialog = static_cast<TSaveDialog&>(component);
      EXPECT_EQ(dialog.Title, u"Save Presentation As");
      dialog.FilterIndex = c.filter;
      dialog.FileName = At(c.name);
      return true;
    });
    CEventHandler::Instance().Execute(cmd::kSaveToolAs, main);
    EXPECT_TRUE(std::filesystem::exists(folder + c.written));
  }
  EXPECT_EQ(PictureSize(folder + "slide.png"), whole) << "the whole slide, not the selected item";
  // Every prepared answer was used, so the dialog came up for each of the three saves.
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

}  // namespace
