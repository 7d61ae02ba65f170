// The custom data panel of the property dialogs over a task of a project of the project
// service: its layout and accelerators, an untouched list field, scrolling a panel no
// taller than its header, and Cancel.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "lv/formdialogs/CustomDataPanel.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

using namespace vcl;

namespace {

// Builds a project with a custom "task" category of two integer fields and one list field, then
// fills a panel on a host form from one task. Open sizes the host, parents the panel and populates
// it, after which the tests work on the panel's own editors and call its handlers directly.
// ApplyEdits, Commit and RevertChanges are judged by the property values left on the task.
class CustomDataPanelTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    services = std::make_unique<lvtest::CServicesProject>(lvtest::FreshPath("panel-settings.xml"));
    CProjectDocument* project = services->Project();
    // A failure here ends SetUp early, but TearDown still runs; host is null then, and deleting
    // null does nothing.
    ASSERT_NE(project, nullptr);
    extension = lvtest::MakeCategory(u"task");
    for (const char16_t* field : {u"_cost", u"_count"})
      lvtest::AddField(extension, field, DATAFORMAT_INT, CONTROLTYPE_SINGLE);
    extension->SetPropertyFlag(u"_cost", PF_UINAME, u"Cost");
    extension->SetPropertyFlag(u"_count", PF_UINAME, u"Count");
    lvtest::AddField(extension, u"_rd", DATAFORMAT_STRING, CONTROLTYPE_LIST);
    // The ampersand in this name is there to test the caption, where a single one would mark an
    // accelerator.
    extension->SetPropertyFlag(u"_rd", PF_UINAME, u"R&D");
    extension->SetPropertyFlag(u"_rd", PF_LISTVALUES,
                               CCustomCatalogItem::MakeListValuesString({{u"Lab", u"l"}, {u"Field", u"f"}}).c_str());
    project->GetDataDoc()->GetCustomCatalogItems()->Add(extension);
    task = new CTask();
    task->SetSubject(u"Survey");
    project->GetTaskDoc()->GetTasks()->Add(task);
    catalog = project->GetDataStore()->GetCatalogItemByType(u"task");
    host = New<TForm>(nullptr);
    host->SetBounds(0, 0, 420, 300);
  }
  void TearDown() override {
    // The panel belongs to the host and was filled from the project's task and catalog, so it goes
    // before the services that hold them.
    delete host;
    services.reset();
    VclTest::TearDown();
  }
  TCustomDataPanel& Open(int width, int height) {
    host->SetClientWidth(width);
    host->SetClientHeight(height);
    panel = New<TCustomDataPanel>(host);
    panel->SetParent(host);
    // Comes after sizing and parenting: the layout depends on the client size, and without a
    // parent no editor area is made.
    panel->Populate(task, catalog);
    return *panel;
  }
  template <class T>
  T* Editor(const char16_t* field) {
    // Stops at the first control mapped to the field. The result is null if that control is of
    // another type than T, or if no control matches.
    for (int i = 0; i < panel->EditorArea()->ControlCount(); ++i)
      if (panel->FieldOf(panel->EditorArea()->Controls(i)) == field)
        return dynamic_cast<T*>(panel->EditorArea()->Controls(i));
    return nullptr;
  }
  std::vector<std::u16string> Captions() {
    std::vector<std::u16string> captions;
    // Captions come in child order, so the expected lists depend on the order in which the panel
    // creates its labels.
    for (int i = 0; i < panel->EditorArea()->ControlCount(); ++i)
      if (auto* label = dynamic_cast<TLabel*>(panel->EditorArea()->Controls(i))) captions.push_back(label->Caption());
    return captions;
  }

  std::unique_ptr<lvtest::CServicesProject> services;
  CCustomCatalogItem* extension = nullptr;
  CTask* task = nullptr;
  // What the project's store returns for the type "task"; Populate gets this, not the extension.
  CCatalogItem* catalog = nullptr;
  TForm* host = nullptr;
  // Null until Open or a test sets it; Editor and Captions use it unchecked.
  TCustomDataPanel* panel = nullptr;
};

TEST_F(CustomDataPanelTest, APanelWithoutParentStaysEmpty) {
  panel = New<TCustomDataPanel>(host);
  panel->Populate(task, catalog);
  EXPECT_FALSE(panel->EditorArea());
}

TEST_F(CustomDataPanelTest, EditorsFillTheWidthAndLabelsTakeTheFirstFreeLetter) {
  Open(400, 280);
  EXPECT_FALSE(panel->ScrollBar()->Visible());
  // The editor gets what 158 pixels leave of the client width, here 242.
  EXPECT_EQ(Editor<TEdit>(u"_cost")->Width(), 400 - 158);
  // Cost takes C, so Count falls back to its second letter, o. R&D takes R, and its own ampersand
  // is doubled to show as text.
  EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"&Cost:", u"C&ount:", u"&R&&D:"}));
}

// An untouched list field writes nothing: an empty value shows no entry, and leaving the
// box or OK without a choice keeps the stored value.
TEST_F(CustomDataPanelTest, AnEmptyListValueShowsNoEntryAndOkWritesNothing) {
  Open(400, 280);
  auto* combo = Editor<TComboBox>(u"_rd");
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->ItemIndex(), -1);
  ASSERT_TRUE(panel->ApplyEdits());
  panel->Commit();
  EXPECT_EQ(task->GetProperty(u"_rd"), u"");
  combo->SetItemIndex(1);
  // Commit alone stores the new choice, with no ApplyEdits before it. The stored text is the
  // entry's index, "1", not "Field" or "f".
  panel->Commit();
  EXPECT_EQ(task->GetProperty(u"_rd"), u"1");
}

// A panel no taller than its header used to divide by zero when it scrolled.
TEST_F(CustomDataPanelTest, APanelNoTallerThanItsHeaderScrollsWithoutDividingByZero) {
  // The header uses up the whole client height, leaving no room for the editors, yet the scroll
  // range must still be at least 1.
  Open(400, TCustomDataPanel::kHeaderHeight);
  ASSERT_TRUE(panel->ScrollBar()->Visible());
  EXPECT_GE(panel->ScrollBar()->Max(), 1);
  panel->ScrollBar()->SetPosition(panel->ScrollBar()->Max());
  panel->OnScroll();
  panel->OnEditorEnter(Editor<TEdit>(u"_count"));
  // Apart from its message number everything in it is zero, and the panel must still report it as
  // handled.
  TMsg wheel{};
  wheel.message = 0x020A;
  bool handled = false;
  panel->OnApplicationMessage(wheel, handled);
  EXPECT_TRUE(handled);
}

TEST_F(CustomDataPanelTest, CancelRestoresTheValuesOfWhenThePanelWasFilled) {
  task->CreateAttachedDataItem();
  // Set before Open, because the values present at Populate are the ones a revert returns to.
  task->SetProperty(u"_cost", u"5");
  Open(400, 280);
  Editor<TEdit>(u"_cost")->SetText(u"12");
  ASSERT_TRUE(panel->ApplyEdits());
  EXPECT_EQ(task->GetProperty(u"_cost"), u"12");
  Editor<TEdit>(u"_count")->SetText(u"4x");
  // "4x" is no integer, so the panel refuses it, while the 12 applied earlier is already on the
  // task.
  EXPECT_FALSE(panel->ApplyEdits());
  panel->RevertChanges();
  // The value goes back to 5 from before the panel was filled, not to the last applied 12.
  EXPECT_EQ(task->GetProperty(u"_cost"), u"5");
  vcltest::SaveScreenshot(*host, "custom_data_panel.png");
}

}  // namespace
