// The form view's view model and what it observes around it.

#include <memory>

#include "core/globaldata/GlobalDataMonitor.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "platform/vcl/Timers.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"

namespace {

// Follows a form view's ties to its surroundings: the view model that changes its task pane with
// the page mode, and the notices of the shared data monitor. A changed item is collected and
// starts a timer, while an item joining a collection marks an update as pending, in fill-out mode
// only.
class FormViewModelTest : public FormViewTest {
 protected:
  // Set in the constructor, which runs before SetUp and before any form is opened.
  FormViewModelTest() { factory = &tools; }
  presenters::CTraditionalToolViewModelFactory tools{nullptr, nullptr};
};

TEST_F(FormViewModelTest, TheViewModelFollowsOnlySwitchesThatHappened) {
  TFormView* view = OpenForm();
  presenters::CFormViewModel* model = view->ViewModel();
  ASSERT_NE(model, nullptr);
  presenters::IFormTasksTaskPaneViewModel* fillOut = model->GetFormTasksTaskPaneViewModel();
  ASSERT_NE(fillOut, nullptr);
  ASSERT_TRUE(view->SwitchDesignFillout(EHtmlPageMode::kDesign, TFormView::ESwitch::kIfChanged));
  presenters::IFormTasksTaskPaneViewModel* design = model->GetFormTasksTaskPaneViewModel();
  EXPECT_NE(design, fillOut);
  // The page is in design mode already, so the switch reports false and the model must keep the
  // same pane.
  EXPECT_FALSE(view->SwitchDesignFillout(EHtmlPageMode::kDesign, TFormView::ESwitch::kIfChanged));
  EXPECT_EQ(model->GetFormTasksTaskPaneViewModel(), design);
  ASSERT_TRUE(view->SwitchDesignFillout(EHtmlPageMode::kFillOut, TFormView::ESwitch::kIfChanged));
  // Compares pointers: going back brings the earlier pane object again, not a new one like it.
  EXPECT_EQ(model->GetFormTasksTaskPaneViewModel(), fillOut);
}

TEST_F(FormViewModelTest, TheViewResolvesTheFormsNameProviderOnly) {
  TFormView* view = OpenForm();
  void* out = &out;
  ASSERT_TRUE(view->Resolve(IID_INameProvider, &out));
  EXPECT_EQ(out, static_cast<INameProvider*>(form));
  // The pointer still holds the name provider from the call above, so the null check shows that a
  // failed call clears it.
  EXPECT_FALSE(view->Resolve(GUID_NULL, &out));
  EXPECT_EQ(out, nullptr);
}

// What the view collects from the monitor, which relays what a data item tells it.
TEST_F(FormViewTest, ChangesRelayedByTheMonitorAreCollectedForTheSharedDataRefresh) {
  TFormView* view = OpenForm();
  CCustomDataItem* record = forms.AddRecord(u"risk", u"owner", u"Ann");
  const std::string guid = groundwork::ToUtf8(groundwork::GUIDToString(record->GetGUID(), /*withoutBraces=*/false));
  CGlobalDataMonitor& monitor = CGlobalDataMonitor::Instance();
  ASSERT_FALSE(view->tSharedDataTimer->Enabled());

  // The last argument carries the property's name as a pointer in an integer; zero in the next
  // call names no property.
  monitor.OnNotify(record, kNotifyChanged, reinterpret_cast<std::intptr_t>(u"owner"));
  monitor.OnNotify(record, kNotifyChanged, 0);
  monitor.OnNotify(record, kNotifyDestroying, 0);  // nothing collected
  // The cast to CDataItem comes first, because once the pointer is an integer no base class
  // adjustment can happen.
  monitor.OnNotify(forms.project.GetDataDoc()->GetDataStore()->GetDataItems(), kNotifyMemberAdded,
                   reinterpret_cast<std::intptr_t>(static_cast<CDataItem*>(record)));
  std::vector<std::string> collected;
  for (const CDataItemUpdateInfo& info : view->ChangedItems())
    collected.push_back(groundwork::ToUtf8(info.m_guid + u"|" + info.m_type + u"|" + info.m_property));
  // Four notices leave two entries. The one without a property comes first although it was sent
  // second, so the order is not that of arrival.
  EXPECT_EQ(collected, (std::vector<std::string>{guid + "|risk|", guid + "|risk|owner"}));
  EXPECT_TRUE(view->tSharedDataTimer->Enabled());
  // Collecting a change starts the timer but does not itself ask for an update.
  EXPECT_FALSE(view->IsUpdatePending());
}

TEST_F(FormViewTest, AnItemJoiningACollectionAsksForAnUpdateInFillOutModeOnly) {
  CCustomDataItem* record = forms.AddRecord(u"risk", u"owner", u"Ann");
  for (const char16_t* mode : {u"0", u"-1"}) {
    TFormView* view = OpenForm(formviewtest::kFormHtml, mode);
    CGlobalDataMonitor::Instance().OnNotify(record, kNotifyMemberAdded, 0);
    // Mode "0" opens the page for filling out and expects a pending update; "-1" opens it for
    // design and expects none.
    EXPECT_EQ(view->IsUpdatePending(), !view->IsDesignMode()) << groundwork::ToUtf8(mode);
    EXPECT_TRUE(view->ChangedItems().empty());
    delete view;
  }
}

}  // namespace
