// The main window's dialogs over the shared ones: the file in use, the user's name, the
// import summary and the New dialog, each answered as a user would; and the classes the
// program binds to its in-process servers.

#include <gtest/gtest.h>

#include <string>

#include "core/catalog/ImportLVDSummary.h"
#include "dashlink/Proxies.h"
#include "dashlink/TemplateResponse.h"
#include "lv/dialogs/LVDImportResultDialog.h"
#include "lv/dialogs/OverwriteSaveAsMessageDialog.h"
#include "lv/dialogs/UserInfoDialog.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/ProgramEntry.h"
#include "lv/tests/mainwindow/ProgramWindowTest.h"
#include "lv/viewbase/MessageDialogs.h"
#include "platform/base/ComActivation.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/MessageBoxStates.h"
#include "presenters/dialogs/NewTemplateDialog.h"
#include "protohandler/PageProtocolTlb.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/DesignerTlb.h"

using namespace vcl;
using namespace vcltest;

namespace {

using MainWindowDialogs = ProgramWindowTest;

// A repository that answers every request with an empty reply.
class CNoTemplates : public ITemplateProxy {
 public:
  ITemplateResponse* GetTemplates(const char16_t*, const char16_t*) override { return new CTemplateResponse(); }
};

struct CFixedScreen : presenters::IScreenInfoProvider {
  double GetPixelsPerInch() override { return 96; }
};

// "Read Only" is the dialog's OK; the file's name without its folder, and an own message
// and caption replace the dialog's.
TEST_F(MainWindowDialogs, AFileInUseIsOpenedReadOnlyOnlyByTheReadOnlyButton) {
  ExpectModal(u"TFileInUseDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TFileInUseDialog&>(form);
    EXPECT_NE(dialog.lblFileLocked->Caption().find(u"'Plan.lvp'"), std::u16string::npos);
    EXPECT_EQ(dialog.lblFileLocked->Caption().find(u"/docs/"), std::u16string::npos);
    EXPECT_NE(dialog.lblOpenedBy->Caption().find(u"Ann Lee"), std::u16string::npos);
    EXPECT_LE(dialog.lblReadOnlyMsg->Left() + dialog.lblReadOnlyMsg->Width(), dialog.ClientWidth())
        << "the advice wraps inside the dialog";
    SaveScreenshot(form, "main-window-file-in-use.png");
    form.SetModalResult(mrOk);
  });
  EXPECT_TRUE(main->ConfirmFileInUse(u"/home/ann/docs/Plan.lvp", u"Ann Lee", nullptr, nullptr));

  ExpectModal(u"TFileInUseDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TFileInUseDialog&>(form);
    EXPECT_EQ(dialog.Caption(), u"Locked");
    EXPECT_TRUE(dialog.lblCustomMsg->Visible());
    EXPECT_FALSE(dialog.lblFileLocked->Visible());
    form.SetModalResult(mrCancel);
  });
  EXPECT_FALSE(main->ConfirmFileInUse(u"/home/ann/docs/Plan.lvp", u"Ann Lee", u"Someone edits it.", u"Locked"));
  EXPECT_EQ(PendingScripts(), 0);
}

// Whatever closes the dialog, a name entered there is the answer, cut to 1024 characters;
// an empty name answers no and leaves the buffer alone.
TEST_F(MainWindowDialogs, TheUserNameIsWhatTheUserInformationDialogHolds) {
  struct Row {
    std::u16string entered;
    TModalResult result;
    bool answer;
    std::u16string name;
  };
  const std::u16string longName(1500, u'x');
  const Row rows[] = {
      {u"Ann Lee", mrOk, true, u"Ann Lee"},
      {u"Ben Ode", mrCancel, true, u"Ben Ode"},
      {longName, mrOk, true, longName.substr(0, 1024)},
      {u"", mrCancel, false, u"before"},
  };
  for (const Row& row : rows) {
    ExpectModal(u"TUserInfoDialog", [&row](TCustomForm& form) {
      static_cast<TUserInfoDialog&>(form).ebName->SetText(row.entered);
      if (row.answer) SaveScreenshot(form, "main-window-user-name.png");
      form.SetModalResult(row.result);
    });
    std::u16string name = u"before";
    EXPECT_EQ(main->AskUserName(name), row.answer) << row.entered.size();
    EXPECT_EQ(name, row.name);
  }
  EXPECT_EQ(PendingScripts(), 0);
}

// A definitions file always shows its summary; any other file only when something clashed.
TEST_F(MainWindowDialogs, TheImportSummaryShowsForADefinitionsFileOrAConflict) {
  using Sink = IImportLVDEventSink;
  CImportLVDSummary clean;
  clean.OnImportItem(Sink::itCategory, Sink::irImported, {});
  CImportLVDSummary clash;
  clash.OnImportItem(Sink::itField, Sink::irConflict, {u"c1", u"Cost", u"f1", u"Rate", {}, {}, u"f2", u"Rate", 4});
  struct Row {
    CImportLVDSummary* summary;
    const char16_t* path;
    bool shown;
  };
  const Row rows[] = {
      {&clean, u"/x/Fields.LVD", true},   {&clean, u"/x/Demo.lvp", false}, {&clash, u"/x/Demo.lvp", true},
      {nullptr, u"/x/Fields.lvd", false}, {&clean, nullptr, false},
  };
  for (const Row& row : rows) {
    if (row.shown) ExpectModalResult(u"TLVDImportResultDialog", mrOk);
    main->ShowImportSummary(row.summary, row.path);
    EXPECT_EQ(PendingScripts(), 0) << (row.path ? platform::ToUtf8(row.path) : "no path");
  }
  ExpectModal(u"TLVDImportResultDialog", [](TCustomForm& form) {
    auto& dialog = static_cast<TLVDImportResultDialog&>(form);
    EXPECT_LE(dialog.fail.label->Left() + dialog.fail.label->Width(), dialog.fail.header->Width())
        << "the heading is not cut";
    SaveScreenshot(form, "main-window-import-summary.png");
    form.SetModalResult(mrOk);
  });
  presenters::CCustomDataImportSummaryState state(&clash, u"/x/Demo.lvp");
  main->ShowImportSummary(state);
  EXPECT_EQ(PendingScripts(), 0) << "the view model's summary goes the same way";
}

TEST_F(MainWindowDialogs, TheNewDialogAnswersItsResultAndNothingWhileBusy) {
  presenters::CTraditionalNewTemplateDialogState state(u"Tool");
  ExpectModal(u"TNewViewDialog", [](TCustomForm& form) {
    SaveScreenshot(form, "main-window-new-tool.png");
    form.SetModalResult(mrOk);
  });
  EXPECT_TRUE(main->ShowNewToolDialog(&state));
  ExpectModalResult(u"TNewViewDialog", mrCancel);
  EXPECT_FALSE(main->ShowNewToolDialog(&state));
  {
    CBusyHelper busy;
    EXPECT_FALSE(main->ShowNewToolDialog(&state)) << "no dialog while busy";
  }
  EXPECT_EQ(PendingScripts(), 0);
}

// The server edition's New dialog opens over the main window; with no repository to ask it
// lists nothing, and closing it chooses nothing.
TEST_F(MainWindowDialogs, TheServerNewDialogOpensOverTheWindowAndAnswersItsResult) {
  CNoTemplates proxy;
  CFixedScreen screen;
  auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  presenters::CTessarinNewTemplateDialogState state(u"https://dashboard.invalid/", u"Project", &proxy, settings,
                                                    &screen);
  ExpectModal(u"TTessarinNewTemplateDialog", [this](TCustomForm& form) {
    EXPECT_EQ(form.Owner(), main);
    form.SetModalResult(mrCancel);
  });
  EXPECT_FALSE(main->ShowTessarinNewTemplateDialog(&state));
  EXPECT_FALSE(main->ShowTessarinNewTemplateDialog(nullptr));
  EXPECT_EQ(PendingScripts(), 0);
}

// A project saved over the file it was upgraded from asks with the three-button dialog,
// naming the file without its folder; Escape is Cancel.
TEST_F(MainWindowDialogs, TheUpgradedFileQuestionNamesTheFileAndAnswersItsThreeButtons) {
  struct Row {
    TModalResult result;
    presenters::EUpgradedFileAnswer answer;
  };
  const Row rows[] = {{mrOk, presenters::ufOverwrite}, {mrNo, presenters::ufSaveAs}, {mrCancel, presenters::ufCancel}};
  for (const Row& row : rows) {
    ExpectModal(u"TOverwriteSaveAsMessageDialog", [&row](TCustomForm& form) {
      auto& dialog = static_cast<TOverwriteSaveAsMessageDialog&>(form);
      EXPECT_EQ(
          dialog.lblMessage->Caption(),
          u"\u2068Plan.lvp\u2069 has been upgraded from an older format. Do you want to overwrite the original file?");
      EXPECT_EQ(dialog.btnCancel->Cancel(), true);
      if (row.result == mrOk) SaveScreenshot(form, "main-window-upgraded-file.png");
      form.SetModalResult(row.result);
    });
    EXPECT_EQ(main->AskOverwriteUpgradedFile(u"/home/ann/docs/Plan.lvp"), row.answer);
  }
  EXPECT_EQ(PendingScripts(), 0);
}

// The caption names the project, marks it read-only in words and ends with the product.
TEST_F(MainWindowDialogs, TheCaptionOfAReadOnlyProjectSaysReadOnly) {
  main->NotifyProjectInfoChanged(u"", presenters::EReadOnlyState::kReadOnly);
  EXPECT_EQ(main->Caption(), u"Untitled (Read Only) - Lumivane");
  main->NotifyProjectInfoChanged(u"Plan.lvp", presenters::EReadOnlyState::kWritable);
  EXPECT_EQ(main->Caption(), u"Plan.lvp - Lumivane");
}

// The program binds its servers' classes by name; a class asked for loads the library
// from beside the program, which serves it.
TEST(InprocServers, ThePageProtocolAndTheDesignerBehavioursComeFromTheLibrariesBesideTheProgram) {
  BindInprocServers();
  for (const CLSID* clsid :
       {&CLSID_PageProtocol, &CLSID_BehaviorFactory, &CLSID_DatePickerBehavior, &CLSID_PagePainter}) {
    IClassFactory* factory = nullptr;
    EXPECT_EQ(platform::CoGetClassObject(*clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                                         reinterpret_cast<void**>(&factory)),
              S_OK);
    ASSERT_NE(factory, nullptr);
    factory->Release();
  }
  UnbindInprocServers();
}

}  // namespace
