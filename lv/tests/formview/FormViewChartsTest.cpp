// The chart commands of the form view: a chart inserted and edited through its dialog,
// the whole chart selected, and a chart shown in a viewer window of its own.

#include <string>

#include "lv/chartdialogs/ChartDialogBase.h"
#include "lv/chartdialogs/GraphViewer.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUtil.h"

namespace {

using platform::ComPtr;

// A data table the charts can draw and a place for a chart.
constexpr char kChartPage[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<table id=\"S\" clv:datatable=\"table\" clv:controlname=\"Sales\"><tbody clv:datatable=\"body\"><tr>"
    "<td><span id=\"r\" clv:control=\"text\" clv:controlname=\"Region\" clv:datatype=\"text\"></span></td>"
    "<td><span id=\"u\" clv:control=\"text\" clv:controlname=\"Units\" clv:datatype=\"integer\"></span></td>"
    "</tr></tbody></table><div id=\"G\">chart: </div></body></html>";

class FormViewChartsTest : public FormViewTest {
 protected:
  void SetUp() override {
    FormViewTest::SetUp();
    formviewtest::RegisterInsertControlCommand();
  }
  static int CountByAttribute(THtmlView* view, const char16_t* name, const char16_t* value) {
    CHtmlElemFindByAttribute find(name, value, /*stopAtFirst=*/false);
    IterateHtmlDoc(view->Document().get(), &find);
    return find.GetNumberOfElements();
  }
  // A bar chart inserted at the end of G through its dialog's OK; its element.
  static void CaretInPlace(THtmlView* view) {
    ComPtr<IHTMLTxtRange> range;
    CreateTxtRange(ById(view, u"G").get(), ComOut(range));
    range->collapse(VARIANT_FALSE);
    range->select();
  }
  static ComPtr<IHTMLElement> InsertChart(TFormView* view) {
    CaretInPlace(view);
    vcltest::ExpectModal(u"BarChartPropertyDialog",
                         [](vcl::TCustomForm& form) { vcltest::Click(*static_cast<TChartDialogBase&>(form).btnOk); });
    CEventHandler::Instance().SetValue(cmd::kFormInsertControl, 10);
    view->InsertControl();
    return Chart(view);
  }
  static ComPtr<IHTMLElement> Chart(THtmlView* view) {
    CHtmlElemFindByAttribute find(u"clv:control", u"graph", /*stopAtFirst=*/true);
    IterateHtmlDoc(view->Document().get(), &find);
    ComPtr<IHTMLElement> chart;
    find.GetElement(ComOut(chart), 0);
    return chart;
  }
  static int ViewerWindows() {
    int count = 0;
    for (int i = 0; i < vcl::Application->ComponentCount(); ++i)
      count += dynamic_cast<TGraphViewer*>(vcl::Application->Components(i)) != nullptr;
    return count;
  }
};

// Insert > Bar Chart opens the dialog with the next free name and every control's label;
// Cancel inserts nothing, OK inserts its chart. The properties of that chart open the same
// kind of dialog, whose OK replaces it under its id.
TEST_F(FormViewChartsTest, ChartsAreInsertedAndEditedThroughTheirDialogs) {
  TFormView* view = OpenForm(kChartPage, u"-1");
  CaretInPlace(view);
  const int before = CountByAttribute(view, u"clv:control", u"graph");
  vcltest::ExpectModalResult(u"BarChartPropertyDialog", vcl::mrCancel);
  CEventHandler::Instance().SetValue(cmd::kFormInsertControl, 10);
  view->InsertControl();
  EXPECT_EQ(CountByAttribute(view, u"clv:control", u"graph"), before);

  bool labelsShown = false;
  vcltest::ExpectModal(u"BarChartPropertyDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TChartDialogBase&>(form);
    labelsShown = view->OnShowAllLabels();
    EXPECT_EQ(dialog.ebGraphName->Text(), u"Graph1");
    vcltest::Click(*dialog.btnOk);
  });
  CaretInPlace(view);
  view->InsertControl();
  EXPECT_TRUE(labelsShown);
  EXPECT_FALSE(view->OnShowAllLabels());
  ASSERT_EQ(CountByAttribute(view, u"clv:controlname", u"Graph1"), 1);

  CHtmlElemFindByAttribute find(u"clv:controlname", u"Graph1", /*stopAtFirst=*/true);
  IterateHtmlDoc(view->Document().get(), &find);
  ComPtr<IHTMLElement> chart;
  find.GetElement(ComOut(chart), 0);
  const std::u16string id = GetHTMLNodeAttributeText(chart.get(), u"id");
  vcltest::ExpectModal(u"BarChartPropertyDialog", [](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TChartDialogBase&>(form);
    EXPECT_EQ(dialog.ebGraphName->Text(), u"Graph1");
    dialog.ebGraphName->SetText(u"Units");
    vcltest::Click(*dialog.btnOk);
  });
  view->EditControlProperties(chart.get());
  ComPtr<IHTMLElement> edited = ById(view, id.c_str());
  ASSERT_TRUE(edited);
  EXPECT_EQ(GetHTMLNodeAttributeText(edited.get(), u"clv:controlname"), u"Units");
  EXPECT_EQ(CountByAttribute(view, u"clv:control", u"graph"), before + 1);
}

TEST_F(FormViewChartsTest, SelectGraphSelectsTheWholeChartAndForgetsIt) {
  TFormView* view = OpenForm(kChartPage, u"-1");
  ComPtr<IHTMLElement> chart = InsertChart(view);
  ASSERT_TRUE(chart);
  view->UpdateViewPopup(chart.get());
  ASSERT_TRUE(view->ContextChart());
  view->OnSelectGraphClick(nullptr);
  EXPECT_FALSE(view->ContextChart());
  ComPtr<IHTMLTxtRange> range;
  CreateTxtRangeFromSelection(view->Document().get(), ComOut(range));
  ASSERT_TRUE(range);
  ComPtr<IHTMLElement> parent;
  range->parentElement(ComOut(parent));
  EXPECT_EQ(GetHTMLNodeAttributeText(parent.get(), u"id"), u"G");
}

// A fill-out chart opens in one viewer window; asking again brings that one to the front.
// A design page has no chart windows, and its context chart stays.
TEST_F(FormViewChartsTest, OpenChartInWindowShowsOneViewerPerChart) {
  TFormView* view = OpenForm(kChartPage, u"-1");
  ComPtr<IHTMLElement> chart = InsertChart(view);
  ASSERT_TRUE(chart);
  view->UpdateViewPopup(chart.get());
  view->OnOpenChartInWindowClick(nullptr);
  EXPECT_EQ(ViewerWindows(), 0);
  EXPECT_TRUE(view->ContextChart());

  ASSERT_TRUE(view->SwitchDesignFillout(EHtmlPageMode::kFillOut, TFormView::ESwitch::kIfChanged));
  chart = Chart(view);
  ASSERT_TRUE(chart);
  const std::u16string id = GetHTMLNodeAttributeText(chart.get(), u"id");
  for (int i = 0; i < 2; ++i) {
    view->UpdateViewPopup(Chart(view).get());
    view->OnOpenChartInWindowClick(nullptr);
    EXPECT_FALSE(view->ContextChart());
    EXPECT_TRUE(view->GraphViewers().HasViewer(id));
    EXPECT_EQ(ViewerWindows(), 1);
  }
  // Leaving fill-out mode closes the window.
  view->SwitchDesignFillout(EHtmlPageMode::kDesign, TFormView::ESwitch::kIfChanged);
  EXPECT_EQ(ViewerWindows(), 0);
}

}  // namespace
