// The page setup dialog: units, margin limits, papers, styles and what OK writes.

#include <gtest/gtest.h>

#include "core/document/Document.h"
#include "core/document/PageSetup.h"
#include "lv/services/HeaderFooter.h"
#include "lv/services/PageSetupDialog.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Spin.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;

namespace {

class TStyledView : public TBaseView {
 public:
  TStyledView(TComponent* owner, CDocument* document) : TBaseView(owner, document) {}
  using TBaseView::PrintStyles;
};

class PageSetupDialogTest : public VclTest {
 protected:
  void SetUp() override {
    CEventHandler::Instance().ClearForTesting();
    FakePrinterSpec office;
    office.name = u"Office";
    office.marginMm = 0;
    office.papers = {{1, u"Letter", 2159, 2794}, {9, u"A4", 2100, 2970}, {70, u"Narrow", 300, 2000}};
    printers.Add(office);
    SetPrintSystem(&printers);
    settingsPath = lvtest::FreshFolder("page-setup") + "settings.xml";
    settings = new CServiceObject<CRegistryService>();
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    settings->OpenSettings(platform::FromUtf8(settingsPath).c_str());
    view = New<TStyledView>(Application, &document);
    setup = document.GetPageSetup();
    setup->SetPaperSize(1);
    setup->SetLeftMargin(1440);
    setup->SetRightMargin(1080);
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    SetPrintSystem(nullptr);
    VclTest::TearDown();
    CEventHandler::Instance().ClearForTesting();
  }
  TPrintPageSetupDialog* Open() {
    auto* dialog = New<TPrintPageSetupDialog>(Application);
    dialog->Setup(view);
    return dialog;
  }
  FakePrintSystem printers;
  std::string settingsPath;
  CRegistryService* settings = nullptr;
  CDocument document;
  TStyledView* view = nullptr;
  CPageSetup* setup = nullptr;
};

}  // namespace

TEST_F(PageSetupDialogTest, MarginsShowInTheDisplayUnitAndGoBackAsTwips) {
  settings->SetNumeric(u"\\General\\Display", u"DisplayUnits", 1);  // centimetres
  TPrintPageSetupDialog* dialog = Open();
  EXPECT_EQ(dialog->lblUnits[mLeft]->Caption(), u" cm");
  EXPECT_NEAR(dialog->seMargins[mLeft]->Value(), 2.54, 0.01);
  dialog->seMargins[mLeft]->SetValue(3);
  dialog->OnOkClick(dialog->btnOk);
  EXPECT_NEAR(setup->GetLeftMargin(), 3 * 567, 1);
  EXPECT_EQ(dialog->ModalResult(), mrOk);
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + lvtest::ShellQuoted(settingsPath)).status, 0);
}

TEST_F(PageSetupDialogTest, TheLeftMarginIsBoundedByThePaperLessTheRightMarginAndTheReserve) {
  TPrintPageSetupDialog* dialog = Open();
  dialog->seMargins[mRight]->SetValue(0.75);
  dialog->OnMarginExit(mRight);
  EXPECT_NEAR(dialog->seMargins[mLeft]->Max(), 12241.0 / 1440 - 0.75 - 770.0 / 1440, 0.01);
  EXPECT_NEAR(dialog->seMargins[mHeader]->Max(), dialog->seMargins[mTop]->Value() + 0.001, 0.01);
}

TEST_F(PageSetupDialogTest, APaperTooNarrowResetsLeftAndRightToTheirMinima) {
  TPrintPageSetupDialog* dialog = Open();
  dialog->cbPaperSize->SetItemIndex(2);
  dialog->OnPaperSizeChange(dialog->cbPaperSize);
  EXPECT_DOUBLE_EQ(dialog->seMargins[mLeft]->Value(), dialog->seMargins[mLeft]->Min());
  EXPECT_DOUBLE_EQ(dialog->seMargins[mRight]->Value(), dialog->seMargins[mRight]->Min());
}

// Before the mend OK wrote the number of a paper that was never selected.
TEST_F(PageSetupDialogTest, OkWithoutASelectedPaperKeepsThePaperNumber) {
  printers.Spec(u"Office").papers = {{9, u"A4", 2100, 2970}};
  setup->SetPaperSize(5);
  TPrintPageSetupDialog* dialog = Open();
  EXPECT_EQ(dialog->cbPaperSize->ItemIndex(), -1);
  dialog->OnOkClick(dialog->btnOk);
  EXPECT_EQ(setup->GetPaperSize(), 5);
}

TEST_F(PageSetupDialogTest, StylesHeadersAndFooters) {
  setup->SetLayoutStyle(u"Outline");
  setup->SetFooter(u"&[l]&[date] &[time]&[c]&[r]&[page] of &[pages]");
  TPrintPageSetupDialog* dialog = Open();
  EXPECT_FALSE(dialog->cbStyle->Visible()) << "a view without print styles";
  EXPECT_EQ(dialog->cbHeader->Items().Count(), 2);
  EXPECT_EQ(dialog->cbHeader->Items().Strings(0), u"(none)");
  EXPECT_EQ(dialog->cbFooter->ItemIndex(), 1);
  EXPECT_NE(dialog->cbFooter->Items().Strings(1).find(u"1 of 1"), std::u16string::npos);
  dialog->cbHeader->SetItemIndex(1);
  dialog->OnOkClick(dialog->btnOk);
  EXPECT_EQ(std::u16string(setup->GetLayoutStyle()), u"Outline");
  EXPECT_EQ(std::u16string(setup->GetHeader()), u"&[l]&[project]&[c]&[tool]&[r]&[name]");
  view->PrintStyles() = {u"Tree", u"Outline"};
  TPrintPageSetupDialog* styled = Open();
  EXPECT_TRUE(styled->cbStyle->Visible());
  EXPECT_EQ(styled->cbStyle->ItemIndex(), 1);
}

TEST_F(PageSetupDialogTest, OrientationAndScalingAreChosenEachOnItsOwn) {
  setup->SetOrientation(CPageSetup::orLandscape);
  setup->SetScaling(CPageSetup::scAdjust);
  TPrintPageSetupDialog* dialog = Open();
  EXPECT_TRUE(dialog->rbLandscape->Checked());
  EXPECT_TRUE(dialog->rbAdjust->Checked());
  dialog->rbFit->SetChecked(true);
  EXPECT_TRUE(dialog->rbLandscape->Checked()) << "choosing the scaling leaves the orientation";
  dialog->OnOkClick(dialog->btnOk);
  EXPECT_EQ(setup->GetOrientation(), CPageSetup::orLandscape);
  EXPECT_EQ(setup->GetScaling(), CPageSetup::scFit);
}
