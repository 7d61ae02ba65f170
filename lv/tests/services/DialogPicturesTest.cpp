// Pictures of the printing and service dialogs as a user sees them, written to the build's
// screenshot folder; each is also checked to be written.

#include <gtest/gtest.h>

#include "core/document/Document.h"
#include "lv/services/FindReplace.h"
#include "lv/services/PageSetupDialog.h"
#include "lv/services/PrintDialog.h"
#include "lv/services/PrintPreview.h"
#include "lv/services/PrintService.h"
#include "lv/services/SpellCheck.h"
#include "lv/tests/services/PrintTestSupport.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/MessageDialogs.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/dialogs/FindReplaceDialogViewModel.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Runs the real dialogs against a fake print system with one printer, so that the pictures do not
// depend on the printers of the machine. The tests put each dialog into a presentable state and
// hand it to Picture.
class DialogPictures : public VclTest {
 protected:
  void SetUp() override {
    FakePrinterSpec office;
    office.name = u"Office";
    office.location = u"Floor 2";
    office.comment = u"Duplex, stapler";
    printers.Add(office);
    // The system now points at a member of the fixture; the previous one is kept so that TearDown
    // can put it back before that member is destroyed.
    previousPrinters = SetPrintSystem(&printers);
  }
  void TearDown() override {
    SetPrintSystem(previousPrinters);
    VclTest::TearDown();
  }
  // Shows the form without a modal loop, so the test goes on by itself. The idle call lets pending
  // updates run before the pixels are taken. An empty result from SaveScreenshot counts as a
  // picture not written; being an EXPECT, it does not keep later pictures from being made.
  void Picture(TCustomForm& form, const char* name) {
    form.Show();
    Application->DoIdle();
    EXPECT_FALSE(SaveScreenshot(form, name).empty()) << name;
  }
  FakePrintSystem printers;
  IPrintSystem* previousPrinters = nullptr;
};

}  // namespace

TEST_F(DialogPictures, PrintDialogAndPreview) {
  auto* dialog = New<TCustomPrintDialog>(Application);
  PRINTJOBINFO settings = MakePrintJobInfo(EPrintJobCreator::kPrintService, u"Plan", 0);
  // The flag is added with OR so that the flags MakePrintJobInfo has set stay as they are.
  settings.dwFlags |= pjfCommentPage;
  settings.nToPage = 12;
  dialog->LoadSettings(settings);
  Picture(*dialog, "print-dialog.png");

  TForm* form = New<TForm>(Application);
  lvtest::CBookSource source(form, 3);
  lvtest::CRecordingPrintUIHandler handler;
  CServiceObject<CPrintService> service;
  // The source and the handler are in place before the preview form is created on the service.
  service.SetPrintSource(&source);
  service.SetUIHandler(&handler);
  auto* preview = New<TPrintPreviewForm>(Application, &service);
  preview->OnFormShow(preview);
  preview->tbiZoom->SetItemIndex(5);
  // The index was set from code, so the handler is called directly, with the control as its
  // sender, to apply the zoom before the picture.
  preview->OnZoomChange(preview->tbiZoom);
  Picture(*preview, "print-preview.png");
}

TEST_F(DialogPictures, FindReplaceAndSpelling) {
  presenters::CTraditionalFindReplaceDialogViewModel viewModel;
  auto* find = New<TFindAndReplaceDialog>(Application, &viewModel);
  // No sink is given, as nothing is searched here. Replace mode brings the replacement field into
  // the picture.
  find->Setup(nullptr, fmReplace, true);
  find->ebFindWhat->SetText(u"muda");
  find->ebReplaceWith->SetText(u"waste");
  Picture(*find, "find-replace.png");
  auto* spelling = New<TSpellCheckDialog>(Application);
  spelling->ebNotFound->SetText(u"strem");
  spelling->ebReplaceWith->SetText(u"stream");
  spelling->lbSuggestions->Items().Add(u"stream");
  spelling->lbSuggestions->Items().Add(u"stem");
  Picture(*spelling, "spelling.png");
}

TEST_F(DialogPictures, TheThreeSmallDialogs) {
  auto* errors = New<TErrorMessageDialog>(Application);
  errors->SetText(u"<html>\n  <body>\n    <p>Charter</p>\n  </body>\n</html>");
  Picture(*errors, "error-messages.png");
  auto* inUse = New<TFileInUseDialog>(Application);
  inUse->SetFileInfo(u"Plan.lvp", u"Ada Lovelace", u"", u"");
  Picture(*inUse, "file-in-use.png");
  std::vector<std::u16string> words = {u"kaizen", u"gemba", u"andon"};
  auto* dictionary = New<TDictionaryDialog>(Application);
  // The dialog receives the address of the word list, so the vector has to live until the picture
  // is taken.
  dictionary->SetDictionary(&words);
  Picture(*dictionary, "dictionary.png");
}

namespace {

// A diagram-like view that asks for both extra pages of the page setup.
class TBothPagesView : public TBaseView, public IPageSetupPages {
 public:
  using TBaseView::TBaseView;
  // Asking for both pages makes the diagram and sheet tabs available, which the test below
  // activates in turn.
  PageSetupPages GetPageSetupPages() const override { return {.diagram = true, .sheet = true}; }
};

}  // namespace

TEST_F(DialogPictures, PageSetupPages) {
  // The event handler is one instance shared by the tests, so it is emptied here and again at the
  // end; nothing carries over in either direction.
  CEventHandler::Instance().ClearForTesting();
  auto* settings = new CServiceObject<CRegistryService>();  // the broker frees it
  // The settings have to be reachable through the broker before the dialog is set up, since its
  // list of custom headers comes from them.
  GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
  settings->OpenSettings(platform::FromUtf8(lvtest::FreshFolder("page-setup-pictures") + "settings.xml").c_str());
  // The stored custom header is the same text as the header set on the document below, so the list
  // holds an entry that matches the document.
  settings->SetString(u"\\PageSetup\\CustomHeaders", u"CH1", u"&[l]Charter&[c]Process map&[r]Page &[page]");
  CDocument document;
  document.GetPageSetup()->SetHeader(u"&[l]Charter&[c]Process map&[r]Page &[page]");
  // The centre part is empty: its mark is followed directly by that of the right part.
  document.GetPageSetup()->SetFooter(u"&[l]&[date] &[time]&[c]&[r]&[page] of &[pages]");
  auto* view = New<TBothPagesView>(Application, &document);
  auto* dialog = New<TPrintPageSetupDialog>(Application);
  dialog->Setup(view);
  Picture(*dialog, "page-setup-page.png");
  dialog->pcPages->SetActivePage(dialog->tsMargins);
  // Stands in for the focus entering the top margin's field, which makes the margin picture mark
  // that margin.
  dialog->OnMarginEnter(mTop);
  Picture(*dialog, "page-setup-margins.png");
  dialog->pcPages->SetActivePage(dialog->tsHeaderFooter);
  Picture(*dialog, "page-setup-header-footer.png");
  dialog->pcPages->SetActivePage(dialog->tsDiagram);
  Picture(*dialog, "page-setup-diagram.png");
  dialog->pcPages->SetActivePage(dialog->tsSheet);
  Picture(*dialog, "page-setup-sheet.png");
  // The order matters: the dialog was set up with the view, and the view was built on the
  // document, a local variable. Left to Application, both would outlive the document.
  delete dialog;
  delete view;
  GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
  CEventHandler::Instance().ClearForTesting();
}
