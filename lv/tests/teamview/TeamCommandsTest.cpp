// The team view's commands and their undo: new and properties through the member dialog,
// delete, select all, copy and paste of "CLV Team Format", and the groups of records.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/catalog/CustomCatalogItem.h"
#include "lv/teamview/TeamClipboard.h"
#include "lv/teamview/TeamMemberPropertyDialog.h"
#include "lv/teamview/VCardWriter.h"
#include "lv/tests/teamview/TeamViewFixture.h"
#include "lv/tests/viewbase/MenuDump.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;
using namespace vcltest;

namespace {

using TeamCommandsTest = lvtest::TeamViewFixture;

// Each expected dialog is announced under this name before the click that opens it.
constexpr char16_t kDialog[] = u"TeamMemberPropertyDialog";

// Reads the names in the order of the document's collection and not from the grid, so a test can
// check the model and the rows separately.
std::vector<std::u16string> Names(CTeamDocument* team) {
  std::vector<std::u16string> names;
  CTeamMembers* members = team->GetTeamMembers();
  for (int32_t i = 0; i < members->GetCount(); ++i) names.push_back(members->GetAt(i)->GetName());
  return names;
}

// The dialog's script: fills name and role and presses OK.
ModalScript Fill(const char16_t* name, const char16_t* role) {
  // The script runs later, while the dialog is open, and holds only the two pointers. The strings
  // must outlive it, as the literals passed here do.
  return [name, role](TCustomForm& form) {
    // The cast to a reference throws if another form opens, so a wrong dialog cannot pass as the
    // expected one.
    auto& dialog = dynamic_cast<TTeamMemberPropertyDialog&>(form);
    dialog.ebName->SetText(name);
    dialog.cbRole->SetText(role);
    Click(*dialog.btnOk);
  };
}

// Puts raw bytes under the team's own format, so a test can paste data that the view's copy
// command would not produce.
void PutOnClipboard(const std::string& text) {
  TClipboard& clipboard = Clipboard();
  clipboard.Open();
  clipboard.Clear();
  // The bytes go in without a closing zero. An empty string therefore gives an empty buffer and
  // not one of a single zero byte.
  clipboard.SetBuffer(RegisterClipboardFormat(u"CLV Team Format"), std::vector<std::uint8_t>(text.begin(), text.end()));
  clipboard.Close();
}

// The script has to be queued before the click, because OnNewClick comes back only after the
// dialog has closed. The role is typed with blanks on both sides and then looked up as plain
// "Champion", which finds Cy only if it was trimmed.
TEST_F(TeamCommandsTest, NewAddsTheMemberWithItsTrimmedRoleAndUndoRemovesIt) {
  Open();
  ExpectModal(kDialog, Fill(u"Cy", u"  Champion  "));
  view->OnNewClick();
  ASSERT_EQ(Names(Team()), (std::vector<std::u16string>{u"Ann", u"Bob", u"Cy"}));
  EXPECT_EQ(std::u16string(Team()->GetSharedRole(u"Champion")), u"Cy");
  EXPECT_EQ(Grid().RowCount(), 3);
  view->OnEditUndoClick();  // the member
  EXPECT_EQ(Names(Team()), (std::vector<std::u16string>{u"Ann", u"Bob"}));
  view->OnEditRedoClick();
  EXPECT_EQ(Names(Team()), (std::vector<std::u16string>{u"Ann", u"Bob", u"Cy"}));

  // A cancelled dialog adds nothing, so the count stays at the 3 members that the Redo left.
  ExpectModalResult(kDialog, mrCancel);
  view->OnNewClick();
  EXPECT_EQ(Team()->GetTeamMembers()->GetCount(), 3);
  // No script left over means that both dialogs really opened. Without this check, a click that
  // did nothing would look like a cancel.
  EXPECT_EQ(PendingScripts(), 0);
}

// Name and role are written together: one Undo brings the old name back and one Redo the new one.
// The checks go through the same bob pointer throughout, so the member has to be changed in place
// and not replaced by another object.
TEST_F(TeamCommandsTest, PropertiesWritesTheMemberOnceAndUndoSwapsItBack) {
  Open();
  Grid().SelectCell(1, 1);
  ExpectModal(kDialog, Fill(u"Robert", u"Process Owner "));
  view->OnPropertiesClick();
  EXPECT_EQ(std::u16string(bob->GetName()), u"Robert");
  EXPECT_EQ(std::u16string(bob->GetRole()), u"Process Owner");
  EXPECT_EQ(Grid().Cells(1, 1), u"Robert");
  view->OnEditUndoClick();
  EXPECT_EQ(std::u16string(bob->GetName()), u"Bob");
  EXPECT_EQ(Grid().Cells(1, 1), u"Bob");
  view->OnEditRedoClick();
  EXPECT_EQ(std::u16string(bob->GetName()), u"Robert");

  ExpectModalResult(kDialog, mrCancel);
  // Selects Ann's row. The arguments are column, then row, so (1, 0) is the name cell of the first
  // member.
  Grid().SelectCell(1, 0);
  view->OnPropertiesClick();
  EXPECT_EQ(std::u16string(ann->GetName()), u"Ann");
}

TEST_F(TeamCommandsTest, DeletingTheFirstMemberLeavesTheMembersBelowIt) {
  AddMember(u"Cy", u"cy@example.org");
  Open();
  Grid().SelectCell(1, 0);
  // Guards the counts below: with exactly one row selected, 3 members must become 2. A delete that
  // went on to the row moving up into place 0 would leave fewer.
  ASSERT_EQ(Grid().SelectedCount(), 1);
  view->OnEditDeleteClick();
  EXPECT_EQ(Team()->GetTeamMembers()->GetCount(), 2);
  EXPECT_EQ(Grid().RowCount(), 2);
}

TEST_F(TeamCommandsTest, DeletingSeveralMembersIsOneStepThatBringsThemBackWithTheirIdentities) {
  CTeamMember* cy = AddMember(u"Cy", u"cy@example.org");
  cy->SetRole(u"Champion");
  Open();
  // The identities are copied before the delete, so the checks after Undo compare values and do
  // not go through pointers to deleted members.
  const GUID ids[] = {ann->GetPersistID(), bob->GetPersistID(), cy->GetPersistID()};
  view->OnEditSelectAllClick();  // the input row selected: every member row instead
  EXPECT_FALSE(Grid().InputSelected());
  EXPECT_EQ(Grid().SelectedCount(), 3);
  view->OnEditDeleteClick();
  EXPECT_EQ(Team()->GetTeamMembers()->GetCount(), 0);
  EXPECT_EQ(Grid().RowCount(), 0);
  view->OnEditUndoClick();
  // The records come back last first, each added at the end of the list.
  ASSERT_EQ(Names(Team()), (std::vector<std::u16string>{u"Cy", u"Bob", u"Ann"}));
  // The order is reversed, so place 0 is compared with ids[2], Cy's, and place 2 with ids[0],
  // Ann's.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(Team()->GetTeamMembers()->GetAt(i)->GetPersistID(), ids[2 - i]);
  EXPECT_EQ(std::u16string(Team()->GetSharedRole(u"Champion")), u"Cy");
  EXPECT_EQ(Grid().RowCount(), 3);
  view->OnEditRedoClick();
  EXPECT_EQ(Team()->GetTeamMembers()->GetCount(), 0);
  // One Redo empties the redo list, which shows that the three deletions were recorded as a single
  // step and not as three.
  EXPECT_FALSE(view->UndoManager().CanRedo());
}

// Pasted members are added behind the existing ones, so place 2 holds the copy of Ann and place 3
// the copy of Bob.
TEST_F(TeamCommandsTest, CopyAndPasteMakeNewMembersThatOneUndoRemoves) {
  Open();
  view->OnEditSelectAllClick();
  view->OnEditCopyClick();
  view->OnEditPasteClick();
  ASSERT_EQ(Names(Team()), (std::vector<std::u16string>{u"Ann", u"Bob", u"Ann", u"Bob"}));
  CTeamMember* pasted = Team()->GetTeamMembers()->GetAt(2);
  // The copy takes Ann's values but needs an identity of its own, otherwise two members of one
  // team would answer to the same one.
  EXPECT_NE(pasted->GetPersistID(), ann->GetPersistID());
  EXPECT_EQ(std::u16string(pasted->GetEmail()), u"ann@example.org");
  EXPECT_EQ(pasted->GetDocument(), Team());
  EXPECT_EQ(Grid().RowCount(), 4);
  // A single Undo takes both pasted members away, 4 back to 2, and the grid has to drop their rows
  // with them.
  view->OnEditUndoClick();
  EXPECT_EQ(Names(Team()), (std::vector<std::u16string>{u"Ann", u"Bob"}));
  EXPECT_EQ(Grid().RowCount(), 2);
}

TEST_F(TeamCommandsTest, PasteKeepsOnlyMembersAndBadDataPastesNothing) {
  Open();
  // A foreign object between two members: only the members come.
  const std::string members = WriteTeamFragment(Team(), {ann, bob});
  CCustomCatalogItem foreign;
  CXmlStorage2 storage;
  storage.NewDoc();
  // The foreign item is saved ahead of Ann, so the paste has to step over the first object and
  // still reach the member behind it.
  foreign.Save(&storage);
  ann->Save(&storage);
  const std::string mixed = storage.SaveToText();
  struct Case {
    const char* what;
    std::string text;
    int added;
  };
  const Case cases[] = {
      {"members", members, 2},
      {"a foreign object first", mixed, 1},
      {"not XML", "<<<not xml", 0},
      {"empty", "", 0},
  };
  // The cases share one team, which grows from 2 to 4 and then to 5 members and stays there. That
  // is why each case measures the difference from its own starting count.
  for (const Case& c : cases) {
    const int before = Team()->GetTeamMembers()->GetCount();
    const bool couldUndo = view->UndoManager().CanUndo();
    PutOnClipboard(c.text);
    view->OnEditPasteClick();
    EXPECT_EQ(Team()->GetTeamMembers()->GetCount() - before, c.added) << c.what;
    if (c.added == 0) {
      EXPECT_EQ(view->UndoManager().CanUndo(), couldUndo) << c.what;
    }
    // The flag belongs to the one shared CRuntimeManager. It has to be down again after a failed
    // paste too, or it would carry over into the next case.
    EXPECT_FALSE(CRuntimeManager::Instance().IsFragment());
  }
}

// While a cell editor is open, the view's cut and paste commands act on the editor's text. The
// member count stays at 2 after each, so neither command reached the selected rows.
TEST_F(TeamCommandsTest, ACellEditorTakesTheClipboardCommandsAndTheMembersStay) {
  Open();
  ASSERT_TRUE(Grid().EditCell(1, 0));
  auto* editor = dynamic_cast<TCustomEdit*>(Grid().InplaceEditor());
  ASSERT_NE(editor, nullptr);
  // Cut takes only the selected text, so the whole name is selected first.
  editor->SelectAll();
  view->OnEditCutClick();
  EXPECT_EQ(Clipboard().AsText(), u"Ann");
  EXPECT_EQ(Team()->GetTeamMembers()->GetCount(), 2);
  view->OnEditPasteClick();
  EXPECT_EQ(editor->Text(), u"Ann");
  EXPECT_EQ(Team()->GetTeamMembers()->GetCount(), 2);
}

// A row of another program pasted into a name cell: its tabs become blanks in the name,
// in the grid and in the vCard's FN; so too on the input row.
TEST_F(TeamCommandsTest, ARowPastedIntoANameCellKeepsNoTab) {
  Open();
  ASSERT_TRUE(Grid().EditCell(1, 0));
  auto* editor = dynamic_cast<TCustomEdit*>(Grid().InplaceEditor());
  ASSERT_NE(editor, nullptr);
  editor->SelectAll();
  Clipboard().SetAsText(u"Ann\tLee\t555");
  view->OnEditPasteClick();
  // The tabs are still in the editor's text at this point. The name is checked after the commit,
  // where "Ann\tLee\t555" has become "Ann Lee 555".
  ASSERT_TRUE(Grid().ApplyEditing());
  if (Grid().Editing()) Grid().EndEditing();
  EXPECT_EQ(std::u16string(ann->GetName()), u"Ann Lee 555");
  EXPECT_EQ(Grid().Cells(1, 0), u"Ann Lee 555");
  // The search text includes the line end, so anything left behind the name would make it fail.
  EXPECT_NE(WriteVCard(*ann, u"").find("FN:Ann Lee 555\r\n"), std::string::npos);

  // The inner tab becomes a blank and the one at the end is dropped, giving "Dee Cy" without a
  // trailing blank.
  Grid().Columns()[1]->SetInputValue(u"Dee\tCy\t");
  ASSERT_TRUE(Grid().AcceptInput());
  ASSERT_EQ(Team()->GetTeamMembers()->GetCount(), 3);
  EXPECT_EQ(std::u16string(RowMember(2)->GetName()), u"Dee Cy");
}

TEST_F(TeamCommandsTest, UndoingAFieldDeletionRestoresTheFieldAndTheMembersValues) {
  AddCustomField(u"_shoe", u"Shoe", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  SetCustom(ann, u"_shoe", u"42");
  Open();
  // The begin call comes before the catalog changes and the end call after the data items were
  // updated, so the step between them can restore both the field and Ann's value "42".
  view->BeginCustomFieldEdit();
  CustomCatalog()->DeleteProperty(u"_shoe");
  project.GetDataDoc()->UpdateCustomDataItems(nullptr);
  view->EndCustomFieldEdit();
  // Hint 0 makes the view match its columns to the catalog. The test sends it by hand after the
  // deletion, and again after the Undo.
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(view->FindColumnOfKey(u"_shoe"), -1);
  view->OnEditUndoClick();
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_NE(CustomCatalog()->GetProperty(u"_shoe"), nullptr);
  EXPECT_EQ(static_cast<CDataItem*>(ann)->GetProperty(u"_shoe"), u"42");
  const int column = view->FindColumnOfKey(u"_shoe");
  // Stops the test here if the column did not return, since -1 must not be used as a column index
  // below.
  ASSERT_GT(column, 0);
  EXPECT_EQ(Grid().Cells(column, 0), u"42");
}

// A delete that finds no member leaves no step, as in every grid view: an Undo that
// changes nothing would only cost a key press, and the earlier step stays next in line.
TEST_F(TeamCommandsTest, ADeleteThatFindsNoMemberLeavesNoStep) {
  Open();
  // The step is recorded before the name changes, so it holds "Bob" and not "Bo".
  view->PushMemberUndo(RowMember(1));
  RowMember(1)->SetName(u"Bo");
  Grid().SelectCell(0, 0);
  Grid().Cell(0, 0).SetObjectReference(nullptr);  // a selected row without a member
  view->OnEditDeleteClick();
  EXPECT_EQ(Team()->GetTeamMembers()->GetCount(), 2);
  view->OnEditUndoClick();
  // Had the delete recorded an empty step, this Undo would have used it up and the name would
  // still be "Bo".
  EXPECT_EQ(std::u16string(RowMember(1)->GetName()), u"Bob") << "the first Undo takes back the earlier step";
  EXPECT_FALSE(view->UndoManager().CanUndo());
}

// Every item of the containers and the pop-up as built, with the states of a command pass.
TEST_F(TeamCommandsTest, TheMenusAreAsKept) {
  Open();
  // The command pass sets the items' states, so it has to run before the menus are compared.
  view->OnUpdateCommands();
  lvtest::ExpectMenusAsKept(*view, "team");
}

}  // namespace
