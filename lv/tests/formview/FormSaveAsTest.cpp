// The form saved as another file. Outside programs judge every format: unzip and xmllint
// the tool file and template, Pillow and pngcheck the pictures, html5lib the web page and
// python's email package the archive.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/forms/FormDoc.h"
#include "lv/formview/FormSaveAs.h"
#include "lv/services/PrinterPaper.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/StdCtrls.h"
#include "presenters/application/InterfaceIds.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

using lvtest::ShellQuoted;
using presenters::satAll;

// The page that OpenSaved builds points an img at this storage. The storage named kDropped is
// added beside it but nothing on the page refers to it, so the two names searched for in a saved
// file tell a picture that is shown from one that is not.
constexpr char16_t kShown[] = u"{6B29FC40-CA47-1067-B31D-00DD010662DA}";
constexpr char16_t kDropped[] = u"{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

// Fixture for saving an open form. SetUp puts a project service and a recording view service into
// the broker, OpenSaved builds a form in that project with its view, and the tests call the view's
// SaveAs() with paths from At(). The results are then read back from the folder, mostly by the
// programs started through Run and Python.
class FormSaveAsTest : public FormViewTest {
 protected:
  // The project has to exist before OpenSaved, which adds its form to the documents of `linked`.
  // The fatal check on `linked` stops the setup before a null project could be used.
  void SetUp() override {
    FormViewTest::SetUp();
    services = std::make_unique<lvtest::CServicesProject>(lvtest::FreshPath("formview/saveas-settings.xml"));
    service = services->Service();
    GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, &views);
    linked = services->Project();
    ASSERT_NE(linked, nullptr);
    folder = lvtest::FreshFolder("formview/saveas/");
  }
  // The broker was given the address of the member `views`, so that registration must end before
  // the fixture is destroyed. It is ended last, after the views and the project are gone.
  void TearDown() override {
    FormViewTest::TearDown();  // the views go before the documents they show
    services.reset();
    GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
  }
  // A form of the open project with two picture storages, one of them shown on the page.
  TFormView* OpenSaved(const char16_t* mode) {
    form = new CFormDocument();
    form->SetName(u"Risks");
    const std::string img = platform::ToUtf8(u"<img src=\"zid://storage/" + std::u16string(kShown) + u"\">");
    // The paragraph with the picture goes in front of the first plain "<p>" of the shared page.
    // That page must contain one: without it find gives npos and insert throws out_of_range.
    const std::string page =
        std::string(formviewtest::kFormHtml)
            .insert(std::string_view(formviewtest::kFormHtml).find("<p>"), "<p id=\"P\">" + img + "</p>");
    form->SetData(page.c_str(), nullptr, /*rebuild=*/true);
    linked->GetDocs()->Add(form);
    // Both storages hold the same text, so only their names can distinguish them in a saved file.
    for (const char16_t* name : {kShown, kDropped}) {
      auto* storage = new CDataStorage();
      storage->SetName(name);
      storage->SetText(u"pixels");
      form->GetStorages()->Add(storage);
    }
    // The mode is stored in the form before the view is created. The tests pass "-1" for design
    // mode and "0" for filling out.
    form->GetPropertyMap()->SetValue(kFormDesignModeKey, mode);
    auto* view = static_cast<TFormView*>(CreateFormView(vcl::Application, factory, form));
    view->SetBounds(0, 0, 700, 500);
    view->Show();
    view->InitView();
    return view;
  }
  // Only the exit status counts here, and 0 means that the outside program accepted the file.
  static int Run(const std::string& command) { return lvtest::RunCommand(command).status; }
  // The script reads the path as sys.argv[1]. Both are quoted for the shell, so spaces and quotes
  // in them stay within one argument. What the script prints comes back with print's newline,
  // which is why the expected texts end in "\n".
  static std::string Python(const std::string& script, const std::string& path) {
    return lvtest::RunTool("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(path));
  }
  std::u16string At(const std::string& name) const { return platform::FromUtf8(folder + name); }

  std::unique_ptr<lvtest::CServicesProject> services;
  CServiceObject<lvtest::CProjectServiceFailingOnDemand>* service = nullptr;  // the broker's
  CStatusViews views;
  CProjectDocument* linked = nullptr;
  std::string folder;
};

// A design edit reaches the file; the picture the page no longer shows does not, and the
// status line names the form while the file is written.
TEST_F(FormSaveAsTest, ToolFilesAndTemplatesHoldTheEditedPageAndOnlyThePicturesItShows) {
  // A null `save` stands for SaveToolFile, which takes a selection argument as well and so does
  // not fit this pointer type. `given` is the name passed in and `written` the file expected:
  // "blank" gains .lvt, while "kept.lvt" is not extended a second time.
  struct Case {
    void (CFormSaveAs::*save)(const char16_t*);
    const char *given, *written;
  } cases[] = {
      {nullptr, "risks", "risks.lvf"},
      {&CFormSaveAs::SaveTemplateFile, "blank", "blank.lvt"},
      {&CFormSaveAs::SaveTemplateFile, "kept.lvt", "kept.lvt"},
  };
  TFormView* view = OpenSaved(u"-1");
  // The edit is made in the view's live page and not through SetData, so finding it in the file
  // shows that saving takes the page from the view.
  ById(view, u"P")->insertAdjacentHTML(ATL::CComBSTR(u"beforeEnd"), ATL::CComBSTR(u"<b>edited here</b>"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    if (c.save)
      (view->SaveAs().*c.save)(At(c.given).c_str());
    else
      view->SaveAs().SaveToolFile(At(c.given).c_str(), satAll);
    const std::string path = folder + c.written;
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(Run("unzip -tq " + ShellQuoted(path)), 0);
    // A shell pipe reports the status of its last command, here xmllint. If unzip delivers
    // nothing, the check still fails, because empty input is not well-formed XML.
    EXPECT_EQ(Run("unzip -p " + ShellQuoted(path) + " Contents.xml | xmllint --noout -"), 0);
    // The storages travel inside the document.
    const std::string contents = lvtest::RunTool("unzip -p " + ShellQuoted(path) + " Contents.xml");
    EXPECT_NE(contents.find(platform::ToUtf8(kShown)), std::string::npos);
    EXPECT_EQ(contents.find(platform::ToUtf8(kDropped)), std::string::npos);
    EXPECT_NE(contents.find("edited here"), std::string::npos);
  }
  // The texts of all three saves have been collected by now. The first must be the message with
  // the form's name between the isolate marks U+2068 and U+2069, and the last must be empty, so
  // the message does not stay in the status line.
  ASSERT_FALSE(views.statusTexts.empty());
  EXPECT_EQ(views.statusTexts.front(), u"Saving File '\u2068Risks\u2069'");
  EXPECT_EQ(views.statusTexts.back(), u"");
}

TEST_F(FormSaveAsTest, WithoutTheProjectServiceNoToolFileIsWritten) {
  TFormView* view = OpenSaved(u"-1");
  service->AddRef();  // the broker's reference goes with the registration
  GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  view->SaveAs().SaveToolFile(At("none").c_str(), satAll);
  EXPECT_FALSE(std::filesystem::exists(folder + "none.lvf"));
  // The service is registered again before the test drops its own reference, so it is not released
  // while the broker has none. The teardown then finds the broker as the setup left it.
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
  service->Release();
}

// A copy that cannot be written is reported with its path; the form and the program go on.
TEST_F(FormSaveAsTest, AToolFileThatCannotBeWrittenIsReported) {
  TFormView* view = OpenSaved(u"-1");
  std::u16string message;
  // The answer has to be prepared before the save, because a modal message holds the call until it
  // is closed. The captions of all labels are joined, so it does not matter which one carries the
  // path.
  vcltest::ExpectModal(u"TMessageForm", [&message](vcl::TCustomForm& form) {
    for (int i = 0; i < form.ControlCount(); ++i)
      if (auto* label = dynamic_cast<vcl::TLabel*>(form.Controls(i))) message += label->Caption();
    form.SetModalResult(vcl::mrOk);
  });
  view->SaveAs().SaveToolFile(At("missing/folder/risks").c_str(), satAll);
  EXPECT_EQ(vcltest::PendingScripts(), 0) << "a message was shown";
  // The path was passed without an extension, but the message must name the file that would have
  // been written, with .lvf.
  EXPECT_NE(message.find(At("missing/folder/risks.lvf")), std::u16string::npos) << platform::ToUtf8(message);
  EXPECT_FALSE(vcl::Application->Terminated());
  EXPECT_TRUE(ById(view, u"P"));
}

// Each picture is as wide as the content area of the form's printed page.
TEST_F(FormSaveAsTest, PicturesAreAsWideAsThePrintedPage) {
  // `check` is the start of an additional command for the format, or null where opening the file
  // with Pillow is the whole test.
  struct Case {
    void (CFormSaveAs::*save)(const char16_t*, presenters::ESaveAsSelectionType);
    const char *given, *written, *check;
  } cases[] = {
      {&CFormSaveAs::SaveJpegPicture, "page", "page.jpg", nullptr},
      {&CFormSaveAs::SaveJpegPicture, "kept.jpeg", "kept.jpeg", nullptr},
      {&CFormSaveAs::SavePngPicture, "plain", "plain.png", "pngcheck -q "},
      {&CFormSaveAs::SaveBitmapPicture, "bits", "bits.bmp", nullptr},
  };
  TFormView* view = OpenSaved(u"0");
  // The expected width comes from the form's own page setup. The lower bound keeps a zero or tiny
  // width from passing as a match.
  const int width = GetPageContentPixels(*form->GetPageSetup()).first;
  ASSERT_GT(width, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    (view->SaveAs().*c.save)(At(c.given).c_str(), satAll);
    const std::string file = folder + c.written;
    ASSERT_TRUE(std::filesystem::exists(file));
    if (c.check) {
      EXPECT_EQ(Run(c.check + ShellQuoted(file)), 0);
    }
    EXPECT_EQ(Python("import sys; from PIL import Image; print(Image.open(sys.argv[1]).size[0])", file),
              std::to_string(width) + "\n");
  }
}

// The text file is UTF-16 behind its byte-order mark; the web page parses as HTML and the
// archive as a MIME message whose page holds the form's text.
TEST_F(FormSaveAsTest, TextWebPageAndArchiveAreReadByOutsideReaders) {
  TFormView* view = OpenSaved(u"0");
  view->SaveAs().SaveTextFile(At("text").c_str(), satAll);
  view->SaveAs().SaveWebPage(At("page").c_str(), satAll, presenters::scNone);
  view->SaveAs().SaveWebPage(At("kept.html").c_str(), satAll, presenters::scNone);
  view->SaveAs().SaveWebArchive(At("archive").c_str(), satAll, presenters::scNone);
  // The first two bytes must be FF FE, the little-endian mark. The rest is decoded without them,
  // so the mark does not end up in the text.
  EXPECT_EQ(Python("import sys; b = open(sys.argv[1], 'rb').read(); print(b[:2] == b'\\xff\\xfe', "
                   "'Braces {x} and }' in b[2:].decode('utf-16-le'))",
                   folder + "text.txt"),
            "True True\n");
  // With strict off html5lib collects parse errors instead of raising them. Fewer than 50 are
  // tolerated, and the form's text must still be found in the parsed tree.
  for (const char* page : {"page.htm", "kept.html"})
    EXPECT_EQ(Python("import sys, html5lib\n"
                     "p = html5lib.HTMLParser(strict=False)\n"
                     "d = p.parse(open(sys.argv[1], 'rb'))\n"
                     "print(len(p.errors) < 50, 'Braces' in ''.join(d.itertext()))",
                     folder + page),
              "True True\n")
        << page;
  // walk() visits the message and its nested parts, and decode=True undoes the transfer encoding,
  // so the text is found however the page was encoded for transport.
  EXPECT_EQ(Python("import sys, email\n"
                   "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
                   "parts = [p for p in m.walk() if p.get_content_type() == 'text/html']\n"
                   "print(m.is_multipart(), any(b'Braces' in p.get_payload(decode=True) for p in parts))",
                   folder + "archive.mht"),
            "True True\n");
}

TEST_F(FormSaveAsTest, TheViewResolvesBothCallbacksAndTheFormsName) {
  TFormView* view = OpenSaved(u"0");
  void* out = nullptr;
  // Resolve hands out an untyped pointer, and an object with several interfaces can have a
  // different address for each. The comparisons therefore cast to the exact interface, as a caller
  // will when it casts the pointer back.
  presenters::IDependencyResolver& resolver = *view;
  ASSERT_TRUE(resolver.Resolve(presenters::IID_IToolSaveAsCallback, &out));
  EXPECT_EQ(out, static_cast<presenters::IToolSaveAsCallback*>(&view->SaveAs()));
  ASSERT_TRUE(resolver.Resolve(presenters::IID_ISaveAsTemplateCallback, &out));
  EXPECT_EQ(out, static_cast<presenters::ISaveAsTemplateCallback*>(&view->SaveAs()));
  ASSERT_TRUE(resolver.Resolve(IID_INameProvider, &out));
  EXPECT_EQ(std::u16string(static_cast<INameProvider*>(out)->GetName()), u"Risks");
  // `out` still holds the name provider from the call before, so the null check shows that a
  // refused request clears the pointer.
  EXPECT_FALSE(resolver.Resolve(presenters::IID_IProductNameProvider, &out));
  EXPECT_EQ(out, nullptr);
}

}  // namespace
