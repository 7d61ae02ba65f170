// "Select Existing" of a bound data table: the ticked items of the bound category become
// the table's whole manual list, and the table shows exactly them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/forms/FormSharedData.h"
#include "groundwork/XPathUtil.h"
#include "lv/dialogs/DataItemListDialog.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace {

// A table bound by rows and one bound by columns to the items of "task", both listing
// the items a manual list chooses.
constexpr char kBoundForm[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<table clv:datatable=\"table\" id=\"B1\" clv:controlname=\"Tasks\" clv:datasrc-row=\"/task\" "
    "clv:datamode-row=\"manual\"><tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\">"
    "<td><span clv:control=\"text\" id=\"N1\" clv:controlname=\"TaskName\" clv:datasrc=\"/task/name\">n</span></td>"
    "</tr></tbody></table>"
    "<table clv:datatable=\"table\" id=\"B2\" clv:controlname=\"Across\" clv:datasrc-col=\"/task\" "
    "clv:datamode-col=\"manual\"><colgroup><col clv:repeatcol=\"true\"></colgroup>"
    "<tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\"><td clv:repeatcolindex=\"1\">"
    "<span clv:control=\"text\" id=\"M1\" clv:controlname=\"AcrossName\" clv:datasrc=\"/task/name\">n</span>"
    "</td></tr></tbody></table></body></html>";

class FormViewSelectExistingTest : public FormViewTest {
 protected:
  void SetUp() override {
    FormViewTest::SetUp();
    // The dialog lists nothing without the settings store.
    settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("formview/select-existing.xml")).c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    forms.AddTaskType();
    for (const char16_t* name : {u"Plan", u"Build", u"Ship"}) tasks.push_back(forms.AddRecord(u"task", u"name", name));
    form = forms.AddForm(kBoundForm);
    view = static_cast<TFormView*>(CreateFormView(vcl::Application, factory, form));
    view->SetBounds(0, 0, 700, 500);
    view->Show();
    view->InitView();
  }
  void TearDown() override {
    view->Close();
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    FormViewTest::TearDown();
  }
  std::string Id(int task) const {
    return groundwork::ToUtf8(tasks[task]->GetProperty(u"dataid", CDataItem::paoDefault));
  }
  std::string Filter(const char* table, const char* name) const {
    return GetAttribFromDataTable(form->GetDataXmlDoc(), table, name);
  }
  // Opens the table's row (or column) menu and picks Select Existing; the dialog ticks
  // exactly the `ticked` rows (indexes into the tasks, as listed in store order) and
  // closes with `result`.
  void SelectExisting(const char16_t* table, bool columns, std::vector<int> ticked,
                      vcl::TModalResult result = vcl::mrOk) {
    vcltest::ExpectModal(u"TDataItemListDialog", [ticked, result](vcl::TCustomForm& made) {
      auto& dialog = static_cast<TDataItemListDialog&>(made);
      for (int row = 0; row < dialog.RowCount(); ++row)
        dialog.SetChecked(row, std::find(ticked.begin(), ticked.end(), row) != ticked.end());
      (result == vcl::mrOk ? dialog.btnOk : dialog.btnCancel)->Click();
      vcltest::TryCloseModal(made);
    });
    vcltest::ExpectPopup(columns ? u"pmTableCol" : u"pmTableRow",
                         columns ? u"miSelectExistingColItem" : u"miSelectExistingRowItem");
    view->OnTablePainterClick(5, 5, ById(view, table).get(), columns ? tpeColIconClick : tpeRowIconClick, 1,
                              /*rightClick=*/false);
  }
  size_t RowsOf(const char* table) const {
    std::vector<_xmlNode*> rows;
    SimpleDoXPath((std::string("/Form/DataTable[@id='") + table + "']/Body/Row[Field/@dataid!='']").c_str(),
                  form->GetDataXmlDoc(), rows);
    return rows.size();
  }

  CServiceObject<CRegistryService>* settings = nullptr;
  std::vector<CDataItem*> tasks;
  TFormView* view = nullptr;
};

TEST_F(FormViewSelectExistingTest, TheTickedItemsReplaceTheWholeListInOneUndoStep) {
  SelectExisting(u"B1", /*columns=*/false, {0, 2});
  EXPECT_EQ(Filter("B1", "filter-row-manual"), "dataid IN ''" + Id(0) + "," + Id(2) + ",''");
  const size_t undoBefore = view->UndoHistory().GetRecordCount();
  // Plan leaves the list, Build comes in: nothing of the earlier list stays.
  SelectExisting(u"B1", /*columns=*/false, {1});
  EXPECT_EQ(Filter("B1", "filter-row-manual"), "dataid IN ''" + Id(1) + ",''");
  EXPECT_EQ(view->UndoHistory().GetRecordCount(), undoBefore + 1);
  EXPECT_EQ(RowsOf("B1"), 1u);
  // The list the dialog opens with is the table's: it ticks Build.
  vcltest::ExpectModal(u"TDataItemListDialog", [](vcl::TCustomForm& made) {
    auto& dialog = static_cast<TDataItemListDialog&>(made);
    EXPECT_FALSE(dialog.Checked(0));
    EXPECT_TRUE(dialog.Checked(1));
    dialog.btnCancel->Click();
    vcltest::TryCloseModal(made);
  });
  vcltest::ExpectPopup(u"pmTableRow", u"miSelectExistingRowItem");
  view->OnTablePainterClick(5, 5, ById(view, u"B1").get(), tpeRowIconClick, 1, /*rightClick=*/false);
  EXPECT_EQ(Filter("B1", "filter-row-manual"), "dataid IN ''" + Id(1) + ",''") << "Cancel changes nothing";
}

TEST_F(FormViewSelectExistingTest, UntickingEveryItemListsNone) {
  SelectExisting(u"B1", /*columns=*/false, {0, 1});
  SelectExisting(u"B1", /*columns=*/false, {});
  EXPECT_EQ(Filter("B1", "filter-row-manual"), "dataid IN ''''");
  EXPECT_EQ(RowsOf("B1"), 0u);
}

TEST_F(FormViewSelectExistingTest, TheColumnItemWritesTheColumnListAndLeavesTheRowList) {
  UpdateManualFilter(form->GetDataXmlDoc(), "B2", "filter-row-manual", "kept");
  SelectExisting(u"B2", /*columns=*/true, {2});
  EXPECT_EQ(Filter("B2", "filter-col-manual"), "dataid IN ''" + Id(2) + ",''");
  EXPECT_EQ(Filter("B2", "filter-row-manual"), "kept");
}

}  // namespace
