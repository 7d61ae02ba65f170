// The Custom Data tab of the tool, task and team member property dialogs, driven through
// the modal dialog as a user does: the tab shows its field editors at their width once
// the user opens it, OK commits them, and every way of closing without OK puts back what
// the panel found.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "lv/formdialogs/CustomDataPanel.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/taskview/TaskPropertyDialog.h"
#include "lv/teamview/TeamMemberPropertyDialog.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

enum class EDialog { kTool, kTask, kTeam };

const char* NameOf(EDialog kind) {
  switch (kind) {
    case EDialog::kTool: return "Tool";
    case EDialog::kTask: return "Task";
    case EDialog::kTeam: return "Team";
  }
  return "";
}

// The controls of a property dialog that its Custom Data tab involves, and a memo of
// another page.
struct CustomDataTab {
  TPageControl* pages = nullptr;
  TTabSheet* tab = nullptr;
  TCustomDataPanel* panel = nullptr;
  TButton* ok = nullptr;
  TButton* cancel = nullptr;
  TMemo* memo = nullptr;
};

CustomDataTab TabOf(TTaskPropertyDialog& d) {
  return {d.pcPages, d.tsCustomData, d.CustomDataPanel, d.btnOk, d.btnCancel, d.mleComment};
}
CustomDataTab TabOf(TDocumentPropertyDialog& d) {
  return {d.pcPages, d.tsCustomData, d.CustomDataPanel, d.btnOk, d.btnCancel, d.mleComments};
}
CustomDataTab TabOf(TTeamMemberPropertyDialog& d) {
  return {d.pcPages, d.tsCustomData, d.CustomDataPanel, d.btnOk, d.btnCancel, d.mleComments};
}

using TabScript = std::function<void(TCustomForm& form, const CustomDataTab& tab)>;

// Three fields of each type: an integer "Cost", a list "Size" (Small, Large) and a memo
// "Note".
class CustomDataTabTest : public VclTest {
 protected:
  void SetUp() override {
    tool = new CBrainstormDocument(&project);
    tool->SetName(u"Causes");
    project.GetDocs()->Add(tool);
    task = new CTask(project.GetTaskDoc());
    task->SetSubject(u"Map the process");
    project.GetTaskDoc()->GetTasks()->Add(task);
    member = new CTeamMember(project.GetTeamDoc());
    member->SetName(u"Ann");
    project.GetTeamDoc()->GetTeamMembers()->Add(member);
    for (const char16_t* type : {u"tool", u"task", u"teammember"}) AddFields(type);
  }
  void TearDown() override {
    lvtest::CloseBalloons();
    VclTest::TearDown();
  }
  void AddFields(const char16_t* type) {
    CCustomCatalogItem* fields = lvtest::MakeCategory(type);
    lvtest::AddField(fields, u"_cost", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
    fields->SetPropertyFlag(u"_cost", PF_UINAME, u"Cost");
    lvtest::AddField(fields, u"_size", DATAFORMAT_STRING, CONTROLTYPE_LIST);
    fields->SetPropertyFlag(u"_size", PF_UINAME, u"Size");
    fields->SetPropertyFlag(u"_size", PF_LISTVALUES,
                            CCustomCatalogItem::MakeListValuesString({{u"Small", u"s"}, {u"Large", u"l"}}).c_str());
    lvtest::AddField(fields, u"_note", DATAFORMAT_STRING, CONTROLTYPE_MEMO);
    fields->SetPropertyFlag(u"_note", PF_UINAME, u"Note");
    project.GetDataDoc()->GetCustomCatalogItems()->Add(fields);
  }
  CDataItem* ItemOf(EDialog kind) {
    switch (kind) {
      case EDialog::kTool: return tool->GetDataItem();
      case EDialog::kTask: return task;
      case EDialog::kTeam: return member;
    }
    return nullptr;
  }
  void StoreValues(EDialog kind) {
    CDataItem* item = ItemOf(kind);
    if (!item->GetAttachedDataItem()) item->CreateAttachedDataItem();
    item->SetProperty(u"_cost", u"5");
    item->SetProperty(u"_size", u"1");
    item->SetProperty(u"_note", u"first line", CDataItem::paoPlainText);
  }
  template <class Dialog>
  static void Expect(const char16_t* name, const TabScript& script) {
    ExpectModal(name, [script](TCustomForm& form) { script(form, TabOf(static_cast<Dialog&>(form))); });
  }
  // Shows the dialog of the kind modally, opened on its first page, runs the script in
  // it and answers whether it closed with OK.
  bool Run(EDialog kind, const TabScript& script) {
    if (kind == EDialog::kTask) {
      Expect<TTaskPropertyDialog>(u"TaskPropertyDialog", script);
      return RunTaskPropertyDialog(task, ETaskEditing::kEditable);
    }
    if (kind == EDialog::kTeam) {
      auto dialog = std::make_unique<TTeamMemberPropertyDialog>(Application);
      dialog->SetTeamMember(nullptr, member, EMemberEditing::kEditable);
      Expect<TTeamMemberPropertyDialog>(u"TeamMemberPropertyDialog", script);
      return dialog->ShowModal() == mrOk;
    }
    auto dialog = std::make_unique<TDocumentPropertyDialog>(Application);
    dialog->SetDocument(tool, TDocumentPropertyDialog::spGeneral, EToolFields::Shown, EDocumentEditing::Editable);
    Expect<TDocumentPropertyDialog>(u"DocumentPropertyDialog", script);
    return dialog->ShowModal() == mrOk;
  }
  // The user clicks the Custom Data tab.
  static void OpenTab(const CustomDataTab& tab) {
    ASSERT_TRUE(tab.tab->TabVisible());
    ChooseTab(*tab.pages, u"Custom Data");
    ASSERT_EQ(tab.pages->ActivePage(), tab.tab);
    ASSERT_NE(tab.panel, nullptr);
  }
  void ExpectStoredValues(EDialog kind) {
    CDataItem* item = ItemOf(kind);
    EXPECT_EQ(item->GetProperty(u"_cost"), u"5");
    EXPECT_EQ(item->GetProperty(u"_size"), u"1");
    EXPECT_EQ(item->GetProperty(u"_note", CDataItem::paoPlainText), u"first line");
  }

  CProjectDocument project;
  CBrainstormDocument* tool = nullptr;
  CTask* task = nullptr;
  CTeamMember* member = nullptr;
};

constexpr EDialog kDialogs[] = {EDialog::kTool, EDialog::kTask, EDialog::kTeam};

// The page that holds the control.
TTabSheet* PageOf(TControl& control) {
  for (TWinControl* parent = control.Parent(); parent; parent = parent->Parent())
    if (auto* page = dynamic_cast<TTabSheet*>(parent)) return page;
  return nullptr;
}

// Where the editor lies in the panel's coordinates.
TRect PlaceInPanel(const TCustomDataPanel& panel, const TControl& editor) {
  const TPanel* area = panel.EditorArea();
  const int left = area->Left() + editor.Left(), top = area->Top() + editor.Top();
  return {left, top, left + editor.Width(), top + editor.Height()};
}

// The panel is filled while its tab is hidden, before the page has its size: once the
// user opens the tab every editor stretches beside its label.
TEST_F(CustomDataTabTest, TheOpenedTabShowsEveryFieldEditorAtFullWidth) {
  for (EDialog kind : kDialogs) {
    SCOPED_TRACE(NameOf(kind));
    StoreValues(kind);
    Run(kind, [kind](TCustomForm& form, const CustomDataTab& tab) {
      OpenTab(tab);
      TCustomDataPanel& panel = *tab.panel;
      EXPECT_EQ(panel.Width(), tab.tab->ClientWidth());
      EXPECT_EQ(panel.Height(), tab.tab->ClientHeight());
      const int expectedWidth = panel.Width() - TCustomDataPanel::kLabelWidth - 8;
      for (const char16_t* field : {u"_cost", u"_size", u"_note"}) {
        SCOPED_TRACE(platform::ToUtf8(field));
        TWinControl* editor = panel.EditorOf(field);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->Visible());
        const TRect place = PlaceInPanel(panel, *editor);
        EXPECT_EQ(place.Width(), expectedWidth) << "the editor fills the row beside its label";
        EXPECT_LE(place.Right, panel.EditorArea()->Left() + panel.EditorArea()->Width()) << "the area holds it";
        EXPECT_GE(place.Top, TCustomDataPanel::kHeaderHeight);
        EXPECT_LE(place.Bottom, panel.Height());
      }
      EXPECT_FALSE(panel.ScrollBar()->Visible()) << "three fields fit";
      EXPECT_EQ(dynamic_cast<TEdit*>(panel.EditorOf(u"_cost"))->Text(), u"5");
      EXPECT_EQ(dynamic_cast<TComboBox*>(panel.EditorOf(u"_size"))->ItemIndex(), 1);
      EXPECT_EQ(dynamic_cast<TMemo*>(panel.EditorOf(u"_note"))->Text(), u"first line");
      EXPECT_FALSE(SaveScreenshot(form, std::string("CustomDataTab") + NameOf(kind) + ".png").empty());
      Click(*tab.cancel);
    });
  }
}

TEST_F(CustomDataTabTest, OkCommitsTheTabsValues) {
  for (EDialog kind : kDialogs) {
    SCOPED_TRACE(NameOf(kind));
    StoreValues(kind);
    const bool ok = Run(kind, [](TCustomForm&, const CustomDataTab& tab) {
      OpenTab(tab);
      dynamic_cast<TEdit*>(tab.panel->EditorOf(u"_cost"))->SetText(u"12");
      dynamic_cast<TMemo*>(tab.panel->EditorOf(u"_note"))->SetText(u"second line");
      Click(*tab.ok);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(ItemOf(kind)->GetProperty(u"_cost"), u"12");
    EXPECT_EQ(ItemOf(kind)->GetProperty(u"_note", CDataItem::paoPlainText), u"second line");
  }
}

// A value that no editor's exit has checked yet (the user never left the field's page
// after it changed) is checked by OK: the dialog stays open on the tab with the panel's
// message at the field, OK usable again, and nothing is written.
TEST_F(CustomDataTabTest, OkRefusesAnUncheckedInvalidValueOnTheTab) {
  for (EDialog kind : kDialogs) {
    SCOPED_TRACE(NameOf(kind));
    StoreValues(kind);
    Run(kind, [](TCustomForm& form, const CustomDataTab& tab) {
      auto* cost = dynamic_cast<TEdit*>(tab.panel->EditorOf(u"_cost"));
      cost->SetText(u"4x");
      Click(*tab.ok);
      EXPECT_EQ(form.ModalResult(), mrNone);
      EXPECT_EQ(tab.pages->ActivePage(), tab.tab);
      EXPECT_EQ(lvtest::OpenBalloons(), std::vector<std::u16string>{u"Not a valid number."});
      EXPECT_TRUE(cost->Focused());
      EXPECT_TRUE(tab.ok->Enabled());
      lvtest::CloseBalloons();
      form.SetModalResult(mrCancel);
    });
    ExpectStoredValues(kind);
  }
}

// OK refuses a value the field cannot take and keeps the dialog open on the tab; the
// user then gives up with Cancel: the dialog closes and the values the panel wrote
// through while the user moved between editors are taken back.
TEST_F(CustomDataTabTest, CancelAfterARefusedValueClosesAndRestoresWhatThePanelFound) {
  for (EDialog kind : kDialogs) {
    SCOPED_TRACE(NameOf(kind));
    StoreValues(kind);
    const bool ok = Run(kind, [](TCustomForm& form, const CustomDataTab& tab) {
      OpenTab(tab);
      auto* note = dynamic_cast<TMemo*>(tab.panel->EditorOf(u"_note"));
      auto* size = dynamic_cast<TComboBox*>(tab.panel->EditorOf(u"_size"));
      auto* cost = dynamic_cast<TEdit*>(tab.panel->EditorOf(u"_cost"));
      note->SetFocus();
      note->SetText(u"changed");
      size->SetFocus();  // leaving the memo writes it
      size->SetItemIndex(0);
      cost->SetFocus();  // leaving the list writes it
      cost->SetText(u"4x");
      Click(*tab.ok);
      EXPECT_EQ(form.ModalResult(), mrNone) << "the refused value keeps the dialog open";
      EXPECT_EQ(tab.pages->ActivePage(), tab.tab);
      EXPECT_EQ(lvtest::OpenBalloons(), std::vector<std::u16string>{u"Not a valid number."});
      EXPECT_TRUE(cost->Focused()) << "the focus stays at the refused value";
      EXPECT_TRUE(tab.ok->Enabled());
      lvtest::CloseBalloons();
      Click(*tab.cancel);
      EXPECT_TRUE(lvtest::OpenBalloons().empty()) << "leaving for Cancel checks nothing";
      EXPECT_EQ(form.ModalResult(), mrCancel) << "Cancel closes the dialog";
    });
    EXPECT_FALSE(ok);
    ExpectStoredValues(kind);
  }
}

// Escape in a memo of another page and the window's close box close the dialog as Cancel
// does, and so take back what the tab wrote through.
TEST_F(CustomDataTabTest, ClosingWithoutOkAnyWayRestoresWhatThePanelFound) {
  enum class EClose { kEscapeInMemo, kCloseBox };
  for (EDialog kind : kDialogs) {
    for (EClose close : {EClose::kEscapeInMemo, EClose::kCloseBox}) {
      SCOPED_TRACE(std::string(NameOf(kind)) + (close == EClose::kCloseBox ? " close box" : " Escape"));
      StoreValues(kind);
      const bool ok = Run(kind, [close](TCustomForm& form, const CustomDataTab& tab) {
        OpenTab(tab);
        auto* note = dynamic_cast<TMemo*>(tab.panel->EditorOf(u"_note"));
        note->SetFocus();
        note->SetText(u"changed");
        dynamic_cast<TEdit*>(tab.panel->EditorOf(u"_cost"))->SetFocus();  // writes the memo
        if (close == EClose::kCloseBox) return form.Close();
        tab.pages->SetActivePage(PageOf(*tab.memo));
        tab.memo->SetFocus();
        PressKey(VK_ESCAPE);
      });
      EXPECT_FALSE(ok);
      ExpectStoredValues(kind);
    }
  }
}

}  // namespace
