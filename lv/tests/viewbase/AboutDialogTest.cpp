// The about box as the view of its view model, and the message dialogs that grow with
// their message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/viewbase/AboutDialog.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "presenters/PresentersStrings.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Drives the box as the presenters' view model does, with the program's own texts.
class CScriptedAbout : public presenters::IAboutDialogViewModel {
 public:
  bool IsHelpAvailable() override { return false; }
  presenters::IProductNameProvider* GetProductNameProvider() override { return nullptr; }
  // Keeps the view, because the button handlers below write through it later, and then fills the
  // box from the fields. A test that wants other values has to set them before the box is shown.
  void Initialize(presenters::IAboutDialogView* view) override {
    this->view = view;
    calls.push_back("initialize");
    view->SetCaption(u"About Lumivane");
    view->ShowSystemInfoButton(systemInfo);
    server ? view->ShowServerEditionImage() : view->ShowDesktopEditionImage();
    view->SetCreditsText(credits.c_str());
    // The caret is set after the text and before the scrolling, which follows the caret, so the
    // box shows the beginning of the credits. The modules below go the same way.
    view->SetCreditsCaret(0);
    view->ScrollCreditsToCaret();
    view->SetModulesText(modules.c_str());
    view->SetModulesCaret(0);
    view->ScrollModulesToCaret();
    view->ScaleFonts(factor);
  }
  // Puts the modules text back after the contact text has replaced it in the same box.
  void ShowInstalledProducts() override {
    calls.push_back("products");
    view->SetModulesText(modules.c_str());
  }
  // There is no separate place for the contact text: it takes that of the modules until the
  // products are asked for again.
  void ShowContactInformation() override {
    calls.push_back("contact");
    view->SetModulesText(contact.c_str());
  }
  void ShowSystemInformation() override { calls.push_back("system info"); }

  // Null until Initialize has run, so the two handlers that write text must not be called before
  // it.
  presenters::IAboutDialogView* view = nullptr;
  // The names of the calls in the order they came, which the tests compare as a whole.
  std::vector<std::string> calls;
  bool systemInfo = true;
  bool server = false;
  double factor = 1.0;
  // The resource text carries a marker for further credits, which is replaced by nothing here.
  std::u16string credits = groundwork::StringReplace(
      groundwork::GetRichTextResource("IDT_ABOUT_COPYRIGHT", presenters::kPresentersModule).c_str(), u"<--other-->",
      u"");
  std::u16string contact = groundwork::GetRichTextResource("IDT_ABOUT_CONTACT", presenters::kPresentersModule);
  std::u16string modules = u"Version 4.2.0 - 12/28/2026";
};

class AboutBox : public VclTest {
 protected:
  // The box gets the address of the fixture's view model, so a test can set its fields beforehand
  // and read its calls afterwards.
  TAboutDialog* Make() { return New<TAboutDialog>(Application, &viewModel); }
  CScriptedAbout viewModel;
};

// A message dialog as the overwrite question makes it.
class TMessageDialog : public TAutoResizeDialog {
 public:
  // The 400 by 140 set here is the designed size from which the tests measure growth. The label
  // starts at the reference width, so the dialog has no reason to widen until a test widens the
  // label.
  TMessageDialog(TComponent* owner, const std::u16string& text, int referenceWidth) : TAutoResizeDialog(owner) {
    SetBounds(0, 0, 400, 140);
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetLeft(50);
    label->SetTop(20);
    label->SetWordWrap(true);
    label->SetAutoSize(true);
    label->SetWidth(referenceWidth);
    label->SetCaption(text);
    SetMessageLabel(label);
    SetReferenceWidth(referenceWidth);
  }
  using TAutoResizeDialog::MessageLabel;
};

}  // namespace

TEST_F(AboutBox, IsLaidOutAsTheAboutBox) {
  TAboutDialog* box = Make();
  // The caption is still the designed one, as the box is never shown here; the view model sets the
  // longer one on showing.
  EXPECT_EQ(box->Caption(), u"About");
  EXPECT_EQ(box->ClientWidth(), TAboutDialog::kClientWidth);
  EXPECT_EQ(box->ClientHeight(), TAboutDialog::kClientHeight);
  EXPECT_EQ(box->BorderStyle(), bsDialog);
  // As both default and cancel button, OK answers Enter as well as Escape.
  EXPECT_TRUE(box->btnOk->Default());
  EXPECT_TRUE(box->btnOk->Cancel());
  EXPECT_EQ(box->btnOk->ModalResult(), mrOk);
  EXPECT_EQ(box->ActiveControl(), box->btnOk);
  EXPECT_EQ(&Find<TButton>(*box, u"btnContact"), box->btnContact);
  EXPECT_EQ(box->btnModules->Caption(), u"&Installed Products");
  EXPECT_TRUE(box->imgHeader->Visible());
  EXPECT_FALSE(box->imgViewer->Visible());
  EXPECT_FALSE(box->imgTessarin->Visible());
  EXPECT_TRUE(box->reModules->ReadOnly());
  EXPECT_FALSE(box->reCredits->BorderVisible());
  EXPECT_TRUE(viewModel.calls.empty()) << "the view model fills the box when it shows";
}

TEST_F(AboutBox, ShowingHandsTheBoxToTheViewModelAndTheButtonsCallIt) {
  // The steps are handed over before ShowModal, which does not return until the box closes; they
  // run while it is open.
  ExpectModal(u"TAboutDialog", [&](TCustomForm& form) {
    auto& box = static_cast<TAboutDialog&>(form);
    EXPECT_EQ(box.Caption(), u"About Lumivane");
    EXPECT_NE(box.reCredits->Lines().Text().find(u"Corvanta"), std::u16string::npos);
    // A position of 0 means that the text begins with the version, while npos below means that it
    // is gone.
    EXPECT_EQ(box.reModules->Lines().Text().find(u"Version 4.2.0"), 0u);
    Click(*box.btnContact);
    EXPECT_EQ(box.reModules->Lines().Text().find(u"Version 4.2.0"), std::u16string::npos);
    Click(*box.btnModules);
    EXPECT_EQ(box.reModules->Lines().Text().find(u"Version 4.2.0"), 0u);
    Click(*box.btnSysInfo);
    // Escape presses the cancel button, which is OK, so ShowModal returns mrOk below.
    PressKey(VK_ESCAPE);
  });
  TAboutDialog* box = Make();
  EXPECT_EQ(box->ShowModal(), mrOk);
  EXPECT_EQ(viewModel.calls, (std::vector<std::string>{"initialize", "contact", "products", "system info"}));
}

TEST_F(AboutBox, PicturesFontsAndTheSystemInfoButtonFollowTheViewModel) {
  TAboutDialog* box = Make();
  // The view's methods are called directly on a box that is never shown, so the view model takes
  // no part.
  box->ShowServerEditionImage();
  EXPECT_TRUE(box->imgTessarin->Visible());
  EXPECT_FALSE(box->imgHeader->Visible());
  box->ShowDesktopEditionImage();
  EXPECT_TRUE(box->imgHeader->Visible());
  EXPECT_FALSE(box->imgTessarin->Visible());
  box->ShowSystemInfoButton(false);
  EXPECT_FALSE(box->btnSysInfo->Visible());
  box->ScaleFonts(0.8);
  EXPECT_EQ(box->btnOk->Font().Size(), 6) << "8 points times 0.8, cut";
  EXPECT_EQ(box->reCredits->Font().Size(), 6);
  box->ScaleFonts(1.0);
  // The factor applies to the current size and not to the designed one: after 8 became 6, a factor
  // of 1.0 leaves 6 and does not bring 8 back.
  EXPECT_EQ(box->btnContact->Font().Size(), 6);
}

TEST_F(AboutBox, APictureOfTheBox) {
  viewModel.factor = 1.0;
  ExpectModal(u"TAboutDialog", [&](TCustomForm& form) {
    std::string path = SaveScreenshot(form, "about-box.png");
    ASSERT_FALSE(path.empty());
    if (lvtest::RequireTool("pngcheck")) {
      EXPECT_NE(lvtest::RunTool("pngcheck '" + path + "'").find("OK"), std::string::npos);
    }
    // Ends the modal loop without a click, so that ShowModal returns.
    form.SetModalResult(mrOk);
  });
  Make()->ShowModal();
}

TEST_F(AboutBox, AMessageDialogGrowsWithItsMessage) {
  auto* oneLine = New<TMessageDialog>(Application, u"Replace the file?", 300);
  // Taken before the fit, as the measure for both this dialog and the one with three lines.
  const int designedHeight = oneLine->Height();
  oneLine->FitToMessage();
  EXPECT_EQ(oneLine->Height(), designedHeight) << "one line keeps the designed height";
  EXPECT_EQ(oneLine->MessageLabel()->Width(), 300);

  auto* threeLines = New<TMessageDialog>(Application, u"The first line.\nThe second line.\nThe third line.", 300);
  threeLines->FitToMessage();
  const int lineHeight = oneLine->MessageLabel()->Height();
  // The designed height already has room for one line, so the dialog grows by the label's height
  // less that line.
  EXPECT_EQ(threeLines->Height(),
            designedHeight + threeLines->MessageLabel()->Height() - TAutoResizeDialog::kLineHeight);
  EXPECT_EQ(threeLines->MessageLabel()->Height(), 3 * lineHeight);

  auto* wide = New<TMessageDialog>(Application, u"Short", 450);
  // With automatic sizing off, the label keeps the width of 500 given next instead of shrinking to
  // its short text.
  wide->MessageLabel()->SetAutoSize(false);
  wide->MessageLabel()->SetWidth(500);
  wide->FitToMessage();
  // The dialog widens by what the label exceeds the reference: 500 - 450 = 50, so 400 becomes 450.
  EXPECT_EQ(wide->Width(), 400 + 500 - 450) << "a label wider than the reference widens the dialog";
}
