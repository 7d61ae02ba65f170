// The coach window and coach manager: one window per key, its placement across openings,
// where its page comes from, the "clv:" addresses and the page's two contents.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/document/CustomHelp.h"
#include "lv/tests/services/ServiceTestSupport.h"
#include "lv/viewbase/CoachViewer.h"
#include "lv/viewbase/UIModule.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/HttpTestServer.h"
#include "testkit/TestFiles.h"
#include "webtext/io/MhtCreator.h"

using namespace vcl;
using namespace vcltest;
using platform::ComPtr;

namespace {

// Opens real coach windows and checks what they show, remember and write. A test gives the
// fixture's `coach` a page on disk or a stored archive, calls Open with a key, then works the
// window's browser, toolbar or close. The manager's keys are shared by the whole process, and
// window placement goes through the settings service under this path, so windows have to be closed
// before that service is removed. Closing and navigating are checked after messages have been
// processed. Answers for dialogs and message boxes are set up before the action that raises them.
constexpr const char16_t* kPlacement = u"General\\Windows\\Coach";

// Gives each test its own settings file in a fresh folder, so that a placement saved by one test
// cannot move the window of another.
class CoachWindow : public VclTest {
 protected:
  void SetUp() override {
    folder = lvtest::FreshFolder("coach-window");
    settings = new CServiceObject<CRegistryService>();
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    settings->OpenSettings(platform::FromUtf8(folder + "settings.xml").c_str());
  }
  void TearDown() override {
    // Closing a window writes its placement through the settings service, so this comes before the
    // service is unregistered.
    CCoachManager::Instance().CloseAll();
    // An opener may capture a test's locals by reference and must not outlive them; the test of
    // the missing help also relies on none being set at its start.
    SetStatisticsHelpOpener(nullptr);
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    VclTest::TearDown();
  }
  // A coach whose page is a file of the test's folder.
  void WritePage(const std::string& name, const std::string& body) {
    // The stream is a temporary that closes at the end of this statement, so the page is complete
    // on disk before a window opens it.
    std::ofstream(folder + name) << "<html><head><title>Guide</title></head><body>" << body << "</body></html>";
    coach.SetTitle(u"Guide");
    coach.SetLocation(platform::FromUtf8(folder + name).c_str());
  }
  // A coach that keeps a copy of its page, an archive of the body; its link leads nowhere.
  void StorePage(const std::string& body) {
    // The archive keeps to the MIME form: the header names the boundary, "--" and the boundary
    // open a part, an empty line ends the part's headers, and a closing "--" after the last
    // boundary ends the whole.
    const std::string archive =
        "From: <Saved by x>\nContent-Type: multipart/related;boundary=\"boundary-example\";type=\"text/html\"\n\n"
        "--boundary-example\nContent-Type: text/html\n\n<HTML><BODY>" +
        body + "</BODY></HTML>\n\n\n--boundary-example--\n";
    coach.SetTitle(u"Guide");
    // The top-level name "invalid" is reserved and does not resolve, so a page that appears can
    // only come from the stored copy.
    coach.SetLocation(u"http://unreachable.invalid/coach.htm");
    coach.GetStorage()->SetBinary(reinterpret_cast<const unsigned char*>(archive.data()),
                                  static_cast<int32_t>(archive.size()));
  }
  TCoachViewer* Open(const std::u16string& key = u"{key}") {
    // The window is looked up by key afterwards, so the result is the same whether this call made
    // a window or brought an open one back.
    ShowCoachWindow(&coach, key);
    return Window(key);
  }
  static TCoachViewer* Window(const std::u16string& key) {
    // Looks through Screen's forms instead of asking the manager, so a test can tell a window that
    // is gone from a key that was merely released. The result is null when no window has the key.
    for (int i = 0; i < Screen->FormCount(); ++i)
      if (auto* viewer = dynamic_cast<TCoachViewer*>(Screen->Forms(i)); viewer && viewer->Key() == key) return viewer;
    return nullptr;
  }
  // Reads the display value of the element's own style, not a computed one. The id must be on the
  // page; a style without a display value gives an empty string.
  std::u16string Display(TCoachViewer* viewer, const char16_t* id) {
    void* answer = nullptr;
    viewer->wbBrowser->Document()->QueryInterface(IID_IHTMLDocument3, &answer);
    // QueryInterface has already added a reference for the caller; Adopt takes that one over, so
    // it is released once. The element and the style below are held the same way.
    auto document = ComPtr<IHTMLDocument3>::Adopt(static_cast<IHTMLDocument3*>(answer));
    IHTMLElement* element = nullptr;
    ATL::CComBSTR name(id);
    document->getElementById(name, &element);
    auto held = ComPtr<IHTMLElement>::Adopt(element);
    IHTMLStyle* style = nullptr;
    element->get_style(&style);
    auto styleHeld = ComPtr<IHTMLStyle>::Adopt(style);
    BSTR display = nullptr;
    style->get_display(&display);
    // The text is copied by its stored length before the BSTR is freed, and a null BSTR reads as
    // empty.
    std::u16string text = display ? std::u16string(display, platform::SysStringLen(display)) : u"";
    platform::SysFreeString(display);
    return text;
  }
  // The text of what `print` printed on the default printer, a PDF file of that name.
  static std::string PrintedText(const std::string& pdfName, const std::function<void()>& print) {
    FakePrinterSpec spec;
    spec.name = u"Pdf";
    spec.pdfPath = lvtest::Scratch(pdfName);
    FakePrintSystem system;
    system.Add(spec);
    // The fake print system is a local, so the previous one has to be put back before this
    // function returns.
    IPrintSystem* before = SetPrintSystem(&system);
    print();
    SetPrintSystem(before);
    // The final "-" makes pdftotext write to its standard output instead of a file; the tool must
    // be installed for the printing tests.
    return lvtest::RunTool("pdftotext '" + spec.pdfPath + "' -");
  }
  void Navigate(TCoachViewer* viewer, const char16_t* url) {
    viewer->wbBrowser->Navigate(std::u16string_view(url));
    // Lets whatever the navigation has queued run before the caller checks the outcome, such as a
    // window that closes itself.
    Application->ProcessMessages();
  }

  std::string folder;
  CServiceObject<CRegistryService>* settings = nullptr;
  CCustomHelp coach;
};

// A refusal must leave the manager as it was: "{a}" is still free after the null window and still
// taken after an unknown key is removed. The last Unregister matters because the manager is one
// instance for the whole process and would otherwise keep a pointer that is no window.
TEST(CoachManager, RefusesANullWindowAnEmptyKeyAndATakenKey) {
  CCoachManager& manager = CCoachManager::Instance();
  auto* window = reinterpret_cast<TCoachViewer*>(&manager);  // never touched by Register
  EXPECT_FALSE(manager.Register(u"{a}", nullptr));
  EXPECT_FALSE(manager.Register(u"", window));
  EXPECT_TRUE(manager.Register(u"{a}", window));
  EXPECT_FALSE(manager.Register(u"{a}", window));
  manager.Unregister(u"{unknown}");
  EXPECT_TRUE(manager.IsOpen(u"{a}"));
  manager.Unregister(u"{a}");
  EXPECT_FALSE(manager.IsOpen(u"{a}"));
}

TEST_F(CoachWindow, AskingAgainForTheSameCoachRestoresTheFirstWindow) {
  WritePage("guide.htm", "<p>Steps</p>");
  TCoachViewer* first = Open();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Caption(), u"Guide");
  first->SetWindowState(wsMinimized);
  EXPECT_EQ(Open(), first);
  EXPECT_EQ(first->WindowState(), wsNormal);
  int viewers = 0;
  // Each coach window adds 1, so a total of 1 shows that the second call did not make another.
  for (int i = 0; i < Screen->FormCount(); ++i) viewers += dynamic_cast<TCoachViewer*>(Screen->Forms(i)) != nullptr;
  EXPECT_EQ(viewers, 1);
}

TEST_F(CoachWindow, AWindowClosedMaximizedOpensCentredAtTheDefaultSizeAndMaximized) {
  WritePage("guide.htm", "<p>Steps</p>");
  TCoachViewer* viewer = Open();
  // The arguments are left, top, width and height, so closing has to store 40 as the left and 500
  // as the width.
  viewer->SetBounds(40, 30, 500, 400);
  viewer->Close();
  Application->ProcessMessages();
  EXPECT_FALSE(CCoachManager::Instance().IsOpen(u"{key}"));
  EXPECT_DOUBLE_EQ(settings->GetNumeric(kPlacement, u"Width", 0), 500);
  EXPECT_DOUBLE_EQ(settings->GetNumeric(kPlacement, u"Left", 0), 40);

  viewer = Open();
  EXPECT_EQ(viewer->Left(), 40);
  EXPECT_EQ(viewer->Top(), 30);
  viewer->SetWindowState(wsMaximized);
  viewer->Close();
  Application->ProcessMessages();
  // Closing while maximized removes the numbers saved before, instead of leaving the old 40, 30
  // and 500 for the next window.
  EXPECT_FALSE(settings->ItemExists(kPlacement, u"Width"));
  EXPECT_FALSE(settings->ItemExists(kPlacement, u"Top"));

  viewer = Open();
  EXPECT_EQ(viewer->WindowState(), wsMaximized);
  // The size behind a maximized window shows only once it is back to normal: the default 700 by
  // 550, not the 500 by 400 of the first closing.
  viewer->SetWindowState(wsNormal);
  EXPECT_EQ(viewer->Width(), 700);
  EXPECT_EQ(viewer->Height(), 550);
  const TRect area = Screen->WorkAreaRect();
  // Both centres are found with whole-number halves that may round differently, hence the
  // tolerance of one pixel.
  EXPECT_NEAR(viewer->Left() + viewer->Width() / 2, area.Left + area.Width() / 2, 1);
}

TEST(CoachLocation, ARelativePathIsTakenFromTheProgramFolder) {
  // A relative path is put behind the folder as it stands, backslashes included. A scheme in
  // either case, a leading slash or a drive letter marks a location that is left unchanged.
  struct Case {
    const char16_t* location;
    const char16_t* expected;
  } const cases[] = {
      {u"guide\\index.htm", u"/opt/lv/guide\\index.htm"},
      {u"guide/index.htm", u"/opt/lv/guide/index.htm"},
      {u"http://example.org/coach.htm", u"http://example.org/coach.htm"},
      {u"HTTPS://example.org/coach.htm", u"HTTPS://example.org/coach.htm"},
      {u"/home/user/coach.htm", u"/home/user/coach.htm"},
      {u"C:\\Coach\\a.htm", u"C:\\Coach\\a.htm"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TCoachViewer::ResolveLocation(c.location, u"/opt/lv/"), c.expected) << platform::ToUtf8(c.location);
}

TEST_F(CoachWindow, APageWithBothContentsShowsOnlyThePrimaryOne) {
  // The page starts the other way round, with the primary content hidden and the other one shown,
  // so the viewer has to change both for the test to pass.
  WritePage("two.htm",
            "<div id='content-primary' style='display:none'>Window</div>"
            "<div id='content-taskpane'>Pane</div>");
  TCoachViewer* viewer = Open();
  ASSERT_NE(viewer->wbBrowser->Document(), nullptr);
  EXPECT_EQ(Display(viewer, u"content-primary"), u"block");
  EXPECT_EQ(Display(viewer, u"content-taskpane"), u"none");
}

TEST_F(CoachWindow, APageThatCannotBeFoundShowsTheMissingPage) {
  coach.SetTitle(u"Guide");
  // The file was never written and the coach keeps no copy, so there is no page left to fall back
  // on but the missing page.
  coach.SetLocation(platform::FromUtf8(folder + "absent.htm").c_str());
  TCoachViewer* viewer = Open();
  EXPECT_NE(viewer->wbBrowser->LocationURL().find(u"panes/coach_404.htm"), std::u16string::npos);
}

TEST_F(CoachWindow, AStoredCopyIsShownFromTheTemporaryFolderAndRemovedOnClose) {
  StorePage("<P id='stored'>Stored</P>");
  TCoachViewer* viewer = Open();
  const std::u16string shown = viewer->wbBrowser->LocationURL();
  EXPECT_NE(shown.find(TCoachViewer::TemporaryFolder()), std::u16string::npos) << platform::ToUtf8(shown);
  viewer->Close();
  Application->ProcessMessages();
  std::error_code ec;
  // With an error code is_empty returns false when the folder cannot be read, so this asks that
  // the folder still exists and that the shown copy is gone from it.
  EXPECT_TRUE(std::filesystem::is_empty(platform::ToUtf8(TCoachViewer::TemporaryFolder()), ec));
}

TEST_F(CoachWindow, TheCloseAddressClosesTheWindow) {
  WritePage("guide.htm", "<p>Steps</p>");
  TCoachViewer* viewer = Open();
  Navigate(viewer, u"clv:close");
  // The window closes during Navigate, so `viewer` is not used again; the key and the form are
  // both looked up afresh.
  EXPECT_FALSE(CCoachManager::Instance().IsOpen(u"{key}"));
  EXPECT_EQ(Window(u"{key}"), nullptr);
}

TEST_F(CoachWindow, TheStatisticsAddressOpensItsContextOrTheContents) {
  WritePage("guide.htm", "<p>Steps</p>");
  TCoachViewer* viewer = Open();
  std::vector<int> opened;
  SetStatisticsHelpOpener([&](int context) {
    opened.push_back(context);
    return true;
  });
  // Only the first address carries a usable number. Zero, a word and nothing at all each reach the
  // opener as 0, which stands for the contents.
  for (const char16_t* url : {u"clv:numerion/1234", u"clv:numerion/0", u"clv:numerion/abc", u"clv:numerion/"})
    Navigate(viewer, url);
  EXPECT_EQ(opened, (std::vector<int>{1234, 0, 0, 0}));
  // The address is acted on without leaving the page, so the browser still shows the guide.
  EXPECT_NE(viewer->wbBrowser->LocationURL().find(u"guide.htm"), std::u16string::npos);
}

TEST_F(CoachWindow, AMissingStatisticsHelpSaysSo) {
  WritePage("guide.htm", "<p>Steps</p>");
  TCoachViewer* viewer = Open();
  std::vector<std::u16string> shown;
  // The first round has no opener set and the second has one that returns false; both must end in
  // the same message. An answer is queued ahead of each Navigate, and `shown` gathers the two
  // texts.
  lvtest::AnswerMessageBox(mrOk, shown);
  Navigate(viewer, u"clv:numerion/12");
  SetStatisticsHelpOpener([](int) { return false; });
  lvtest::AnswerMessageBox(mrOk, shown);
  Navigate(viewer, u"clv:numerion/12");
  EXPECT_EQ(shown, std::vector<std::u16string>(2, u"Unable to locate Corvanta Numerion"));
  EXPECT_TRUE(CCoachManager::Instance().IsOpen(u"{key}"));
}

TEST_F(CoachWindow, PictureOfTheWindow) {
  WritePage("guide.htm",
            "<h2>Define the problem</h2><p>Write the problem statement with the team.</p>"
            "<ul><li>What is wrong?</li><li>Where and when?</li><li>How big is it?</li></ul>");
  New<TUIModule>(Application);  // the toolbar's pictures
  TCoachViewer* viewer = Open();
  EXPECT_NE(SaveScreenshot(*viewer, "coach-window.png"), "");
}

}  // namespace

// Save, web page kind: a linked page at a web address of either scheme is archived, and an
// archive that cannot be made says so and writes nothing.
TEST_F(CoachWindow, SavingALinkedPageArchivesHttpAndHttpsOrSaysWhyNot) {
  lvtest::HttpTestServer server;
  server.SetHandler([](const lvtest::HttpTestServer::Request&) {
    return lvtest::HttpTestServer::Reply::Ok("<html><body><p>Served steps</p></body></html>");
  });
  WritePage("guide.htm", "<p>Steps</p>");
  TCoachViewer* viewer = Open();
  const std::u16string saved = platform::FromUtf8(folder + "saved.htm");
  // The address to save is passed in, so the window can stay on its page from disk while the
  // served page is the one archived.
  viewer->SaveWebPage(platform::FromUtf8(server.Url("/coach.htm")), saved);
  EXPECT_NE(lvtest::ReadAll(saved).find("Served steps"), std::string::npos);

  // Nothing is expected to listen on port 1 of this machine, so both fetches fail. The scheme in
  // capitals checks that its case makes no difference to the outcome.
  for (const char16_t* address : {u"https://127.0.0.1:1/coach.htm", u"HTTP://127.0.0.1:1/coach.htm"}) {
    const std::u16string target = platform::FromUtf8(folder + "unsaved.htm");
    std::u16string shown;
    // The handler is set first because the message opens inside SaveWebPage; it copies the text,
    // then ends the box by giving it a result.
    ExpectModal(u"TMessageForm", [&shown](TCustomForm& form) {
      shown = Find<TLabel>(form, u"Message").Caption();
      form.SetModalResult(mrOk);
    });
    viewer->SaveWebPage(address, target);
    EXPECT_NE(shown.find(u"cannot be saved"), std::u16string::npos) << platform::ToUtf8(address);
    EXPECT_FALSE(std::filesystem::exists(platform::ToUtf8(target))) << platform::ToUtf8(address);
  }
}

// Save through its dialog: a stored page under the name "notes" becomes notes.htm; the
// page as pictures gets each kind's extension, and the PNG passes an outside check.
TEST_F(CoachWindow, SaveWritesTheStoredPageOrAPictureUnderTheKindsExtension) {
  StorePage("<P>Stored steps</P>");
  TCoachViewer* viewer = Open();
  // The kind doubles as the save dialog's filter index. A name without an extension gets the one
  // of its kind, while "pic.bmp" stays as it is and does not become "pic.bmp.bmp".
  const struct {
    int kind;
    const char* name;
    const char* written;
  } cases[] = {{kSaveWebPage, "notes", "notes.htm"},
               {kSaveJpeg, "pic", "pic.jpg"},
               {kSavePng, "pic", "pic.png"},
               {kSaveBitmap, "pic.bmp", "pic.bmp"}};
  for (const auto& c : cases) {
    std::u16string title;
    ExpectDialog(u"dlgSaveAs", [&](TComponent& component) {
      auto& dialog = static_cast<TSaveDialog&>(component);
      title = dialog.Title;
      dialog.FilterIndex = c.kind;
      dialog.FileName = platform::FromUtf8(folder + c.name);
      // True accepts the dialog with the name just filled in; false would cancel it.
      return true;
    });
    viewer->OnSaveClick(nullptr);
    EXPECT_EQ(title, u"Save Coach As");
    EXPECT_TRUE(std::filesystem::exists(folder + c.written)) << c.written;
  }
  EXPECT_NE(lvtest::ReadAll(folder + "notes.htm").find("Stored steps"), std::string::npos)
      << lvtest::ReadAll(folder + "notes.htm");
  // pngcheck runs through the shell and has to be installed; exit status 0 means that it accepted
  // the file.
  EXPECT_EQ(std::system(("pngcheck -q " + folder + "pic.png >/dev/null").c_str()), 0);
}

// Save of a stored page into a shared folder where every folder name for its files is
// planted as a link: nothing is written through the links, the page keeps its picture's
// reference as it was, and the save says so.
TEST_F(CoachWindow, SavingAStoredPageWhoseFolderNamesAreAllTakenSaysSo) {
  // The archive has two parts, the page and the picture it names as "a.png". The picture is what
  // makes the save look for a folder beside the page.
  const std::string archive =
      "From: <Saved by x>\nContent-Type: multipart/related;boundary=\"b\";type=\"text/html\"\n\n"
      "--b\nContent-Type: text/html\n\n<HTML><BODY><P>Stored steps</P><IMG src=\"a.png\"></BODY></HTML>\n\n"
      "--b\nContent-Type: IMAGE/PNG\nContent-Transfer-Encoding: 8bit\nContent-Location: a.png\n\nA\n\n--b--\n";
  coach.SetTitle(u"Guide");
  coach.SetLocation(u"http://unreachable.invalid/coach.htm");
  coach.GetStorage()->SetBinary(reinterpret_cast<const unsigned char*>(archive.data()),
                                static_cast<int32_t>(archive.size()));
  const std::string planted = folder + "planted/", shared = folder + "shared/";
  std::filesystem::create_directories(planted);
  std::filesystem::create_directories(shared);
  // The loop includes the limit itself: n = 0 plants "notes_files", n = 1 plants "notes_files(1)"
  // and so on, so that no name the decoder may try is left free.
  for (int n = 0; n <= CMhtDecoder::kMaxFolderTries; ++n)
    std::filesystem::create_directory_symlink(planted,
                                              shared + "notes_files" + (n ? "(" + std::to_string(n) + ")" : ""));
  TCoachViewer* viewer = Open();
  ExpectDialog(u"dlgSaveAs", [&](TComponent& component) {
    static_cast<TSaveDialog&>(component).FileName = platform::FromUtf8(shared + "notes");
    return true;
  });
  std::vector<std::u16string> shown;
  lvtest::AnswerMessageBox(mrOk, shown);
  viewer->tbiSave->Click();
  // Stops the test here if there was no message, since the next line reads the first entry.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(u"was saved without its pictures"), std::u16string::npos) << lvtest::Utf8(shown[0]);
  // The links all lead to this folder, so a file written through one of them would turn up here.
  EXPECT_TRUE(std::filesystem::is_empty(planted));
  EXPECT_NE(lvtest::ReadAll(shared + "notes.htm").find("<IMG src=\"a.png\">"), std::string::npos);
}

// Copy without a selection: the whole page as "HTML Format", as text and as a picture;
// Print: the page on the default printer, whose PDF holds its text.
TEST_F(CoachWindow, CopyPutsTheWholePageOnTheClipboardAndPrintPrintsIt) {
  // The store in memory keeps the system's clipboard out of the test. It is a local, so the
  // previous store is put back before the test ends.
  TMemoryClipboardStore store;
  IClipboardStore* previous = SetClipboardStore(&store);
  WritePage("guide.htm", "<p>Agree the charter</p>");
  TCoachViewer* viewer = Open();
  viewer->tbiCopy->Click();
  const UINT html = RegisterClipboardFormat(u"HTML Format");
  ASSERT_TRUE(Clipboard().HasFormat(html));
  const auto block = Clipboard().GetBuffer(html);
  EXPECT_NE(std::string(block->begin(), block->end()).find("Agree the charter"), std::string::npos);
  EXPECT_NE(Clipboard().AsText().find(u"Agree the charter"), std::u16string::npos);
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP));
  SetClipboardStore(previous);

  EXPECT_NE(PrintedText("coach.pdf", [&] { viewer->tbiPrint->Click(); }).find("Agree the charter"), std::string::npos);
}

// Ctrl with C, P or S inside the page runs the window's own Copy, Print and Save; other
// keys go on to the page.
TEST_F(CoachWindow, TheCoachShortcutsWorkWhileThePageHasTheFocus) {
  TMemoryClipboardStore store;
  IClipboardStore* previous = SetClipboardStore(&store);
  WritePage("keys.htm", "<p>Map the process</p>");
  TCoachViewer* viewer = Open();
  // The keys go to the browser's own window, not to the coach form, because that is where they
  // arrive while the page has the focus.
  TBrowserServer& page = *viewer->wbBrowser->ServerWindow();
  page.SetFocus();
  ASSERT_TRUE(page.Focused());

  PhysicalKey(page, 'C', ssCtrl);
  EXPECT_TRUE(Clipboard().HasFormat(CF_BITMAP)) << "the window's copy puts a picture beside the page";
  EXPECT_NE(Clipboard().AsText().find(u"Map the process"), std::u16string::npos);

  EXPECT_NE(PrintedText("coach-keys.pdf", [&] { PhysicalKey(page, 'P', ssCtrl); }).find("Map the process"),
            std::string::npos);

  bool asked = false;
  // This dialog is expected by its class name, where the other tests use the component's name.
  // Returning false cancels it, so the test writes no file.
  ExpectDialog(u"TSaveDialog", [&](TComponent&) {
    asked = true;
    return false;
  });
  PhysicalKey(page, 'S', ssCtrl);
  EXPECT_TRUE(asked) << "Ctrl+S offers the save dialog";
  SetClipboardStore(previous);
}
