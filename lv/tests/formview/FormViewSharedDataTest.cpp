// Global data reaching an open form, Reset Form, the chart windows as the view comes and
// goes, and the status line's data-source hint.

#include <memory>
#include <string>

#include "core/globaldata/GlobalDataMonitor.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/htmlview/RotatedTextEditPopup.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "lv/tests/viewbase/ViewServiceStub.h"
#include "platform/vcl/Timers.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlAttributes.h"

namespace {

using platform::ComPtr;

// Two boxes bound to the record's owner and a plain box.
std::string BoundForm(const std::u16string& recordId) {
  // The same datatype, source and record id go on O1, O2 and R1, so one change of the record
  // concerns three controls at once. P1 carries none of them and shows what happens to an unbound
  // control.
  const std::string bound =
      "clv:datatype=\"text\" clv:datasrc=\"/risk/owner\" clv:dataid=\"" + groundwork::ToUtf8(recordId) + "\"";
  return "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
         "<span clv:control=\"text\" id=\"O1\" clv:controlname=\"Owner\" " +
         bound +
         "></span>"
         "<span clv:control=\"text\" id=\"O2\" clv:controlname=\"Owner2\" " +
         bound +
         "></span>"
         "<span clv:control=\"text\" id=\"P1\" clv:controlname=\"Plain\"></span>"
         "<span clv:control=\"rotatedtext\" id=\"R1\" clv:controlname=\"Side\" " +
         bound +
         " style=\"position:absolute;left:20px;top:60px;width:30px;height:100px\"></span>"
         "</body></html>";
}

// Writes each call as "state/indicator hint;" into one string, so a single comparison checks the
// number, the order and the content of the calls. State 4, indicator 1 with a hint gives "4/1 Data
// Source: risk / owner;", and an empty hint gives "0/1 ;".
class CStatusRecorder : public CViewServiceStub {
 public:
  void SetStatusIndicator(int state, int indicator, const std::u16string& hint) override {
    log += std::to_string(state) + "/" + std::to_string(indicator) + " " + groundwork::ToUtf8(hint) + ";";
  }
  std::string log;
};

class FormSharedDataTest : public FormViewTest {
 protected:
  void SetUp() override {
    FormViewTest::SetUp();
    // The record has to exist before the form is opened, because the page text carries its GUID.
    // The bound spans are empty in that text, so the "Ann" they show comes from the record.
    record = forms.AddRecord(u"risk", u"owner", u"Ann");
    view = OpenForm(BoundForm(groundwork::GUIDToString(record->GetGUID(), /*withoutBraces=*/false)).c_str());
  }
  std::string TextOf(const char16_t* id) {
    std::u16string text;
    GetHTMLNodeText(ById(view, id).get(), text);
    return groundwork::ToUtf8(text);
  }
  // Stores the new value first and then notifies the monitor by hand, so whoever reads the record
  // on the notice finds the new owner. The property name travels as a pointer in the integer
  // argument; a string literal lives for the whole run, so the pointer stays valid even if it is
  // read later.
  void ChangeOwner(const char16_t* owner) {
    record->SetProperty(u"owner", owner);
    CGlobalDataMonitor::Instance().OnNotify(record, kNotifyChanged, reinterpret_cast<std::intptr_t>(u"owner"));
  }

  CCustomDataItem* record = nullptr;
  TFormView* view = nullptr;
};

TEST_F(FormSharedDataTest, AChangeElsewhereReachesTheBoundControlsButTheOneBeingEdited) {
  ASSERT_EQ(TextOf(u"O1"), "Ann");
  // The attribute alone marks O2 as being edited; the test gives it no real input focus.
  SetHTMLNodeAttribute(ById(view, u"O2").get(), u"clv:has-focus", u"true");
  SetHTMLNodeText(ById(view, u"O2").get(), u"typing");
  ChangeOwner(u"Bob");
  EXPECT_EQ(TextOf(u"O1"), "Ann");  // nothing before the quiet period
  // Advancing by the timer's own interval keeps the test right when the length of the quiet period
  // changes.
  vcltest::Advance(view->tSharedDataTimer->Interval());
  EXPECT_EQ(TextOf(u"O1"), "Bob");
  EXPECT_EQ(TextOf(u"O2"), "typing");
  // O2 was passed over, yet its change is not kept for a later round: the list is empty and the
  // timer is off.
  EXPECT_TRUE(view->ChangedItems().empty());
  EXPECT_FALSE(view->tSharedDataTimer->Enabled());
}

TEST_F(FormSharedDataTest, InDesignModeTheChangesAreForgotten) {
  ASSERT_TRUE(view->SwitchDesignFillout(EHtmlPageMode::kDesign, TFormView::ESwitch::kIfChanged));
  ChangeOwner(u"Bob");
  vcltest::Advance(view->tSharedDataTimer->Interval());
  // The timer has run and dropped the change, so the "Bob" seen after the switch cannot come from
  // a queued item.
  EXPECT_TRUE(view->ChangedItems().empty());
  ASSERT_TRUE(view->SwitchDesignFillout(EHtmlPageMode::kFillOut, TFormView::ESwitch::kIfChanged));
  EXPECT_EQ(TextOf(u"O1"), "Bob");  // the switch takes the shared values
}

TEST_F(FormSharedDataTest, ResetFormEmptiesTheFormKeepsSharedValuesAndCanBeUndone) {
  SetHTMLNodeText(ById(view, u"P1").get(), u"typed");
  // Text set on the page is not yet in the data document. Without this save, "typed" would be
  // missing from the snapshot that undo is compared with.
  ASSERT_TRUE(view->SaveControlValue(ById(view, u"P1").get()));
  const std::string filled = DataXml();
  ASSERT_NE(filled.find("typed"), std::string::npos);
  view->OnClearFormClick();
  EXPECT_EQ(DataXml().find("typed"), std::string::npos);
  EXPECT_EQ(TextOf(u"P1"), "");
  // O1 is bound to the record, so the reset that empties P1 leaves the owner showing.
  EXPECT_EQ(TextOf(u"O1"), "Ann");
  view->UndoOrRedo(TFormView::EUndoStep::kUndo);
  EXPECT_EQ(DataXml(), filled);
}

TEST_F(FormSharedDataTest, TheStatusLineNamesTheDataSourceOfTheFocusedControl) {
  auto* status = new CServiceObject<CStatusRecorder>();
  GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, status);
  view->UpdateDataSourceIndicator(ById(view, u"O1").get(), TFormView::EFocus::kGained);
  view->UpdateDataSourceIndicator(ById(view, u"P1").get(), TFormView::EFocus::kGained);
  view->UpdateDataSourceIndicator(ById(view, u"O1").get(), TFormView::EFocus::kLost);
  SetHTMLNodeAttribute(ById(view, u"O1").get(), u"clv:read-only", u"true");
  view->UpdateDataSourceIndicator(ById(view, u"O1").get(), TFormView::EFocus::kGained);
  // One entry for each of the four calls: the bound O1 names its source, the plain P1 clears the
  // line, losing focus clears it, and O1 made read-only clears it although it is bound and gains
  // focus.
  EXPECT_EQ(status->log, "4/1 Data Source: risk / owner;0/1 ;0/1 ;0/1 ;");
  GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
}

// A rotated text is edited in its own editor over the page: while it is open the status
// line names the field's source, as for a focused control, and it clears when it closes.
TEST_F(FormSharedDataTest, TheStatusLineNamesTheRotatedTextsSourceWhileItsEditorIsOpen) {
  auto* status = new CServiceObject<CStatusRecorder>();
  GetServiceBroker()->RegisterService(servicehub::kViewServiceGuid, status);
  view->OnRotatedTextClick(ById(view, u"R1").get(), nullptr);
  // Queued messages are run before the editor is looked for, and again after Escape before it is
  // expected to be gone.
  vcl::Application->ProcessMessages();
  ASSERT_TRUE(view->RotatedTextPopup());
  EXPECT_EQ(status->log, "4/1 Data Source: risk / owner;");
  // Emptied so that the last comparison holds only what closing the editor writes.
  status->log.clear();
  vcltest::PressKey(vcl::VK_ESCAPE);
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(view->RotatedTextPopup());
  EXPECT_EQ(status->log, "0/1 ;");
  GetServiceBroker()->UnregisterService(servicehub::kViewServiceGuid);
}

// The chart windows as the view comes and goes.
class CViewerCalls final : public CNoGraphViewers {
 public:
  // Writes into the caller's string, so the test can still read the calls after the view has taken
  // ownership of this object.
  explicit CViewerCalls(std::string& log) : m_log(log) {}
  void ShowViewer(const std::u16string& id) override { m_log += "show " + groundwork::ToUtf8(id) + ";"; }
  void HideViewer(const std::u16string& id) override { m_log += "hide " + groundwork::ToUtf8(id) + ";"; }
  void CloseViewers() override { m_log += "close;"; }

 private:
  std::string& m_log;
};

TEST_F(FormViewTest, ChartWindowsAreShownHiddenAndClosedWithTheView) {
  TFormView* view = OpenForm();
  std::string log;
  view->SetGraphViewers(std::make_unique<CViewerCalls>(log));
  view->OnActivate();
  view->OnDeactivate();
  view->SwitchDesignFillout(EHtmlPageMode::kDesign, TFormView::ESwitch::kIfChanged);
  view->SwitchDesignFillout(EHtmlPageMode::kFillOut, TFormView::ESwitch::kIfChanged);
  // Four steps leave three entries: activating shows, deactivating hides, and the two mode
  // switches together add a single close and no further show.
  EXPECT_EQ(log, "show *;hide *;close;");
}

}  // namespace
