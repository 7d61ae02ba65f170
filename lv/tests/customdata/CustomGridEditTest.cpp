// The custom grid view's editing: typed values and their checks, the input row, deleting,
// pasting (also what other programs may put under the category's format), field edits,
// and undo and redo of each.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/globaldata/DataFilters.h"
#include "core/model/Persist.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/tests/customdata/CustomGridFixture.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/GridClipboard.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/StdCtrls.h"

using namespace vcl;

namespace {

using lvtest::AddField;
using lvtest::MakeCategory;

// Drives the grid view through the actions a user has: typing into cells, filling the input row,
// deleting, copying, pasting, the header menu, undo and redo. The tests prepare categories and
// items, open the view on one category, and compare places that have to agree: the cells, the
// items in the project's document and the view's undo history. A refused value shows as a balloon,
// so balloons are counted to tell a refusal from an action that merely did nothing. Rows count
// from 0; in the parts category columns 1, 2 and 3 are _name, _size and _count.
struct CustomGridEditTest : lvtest::CustomGridFixture {
  void TearDown() override {
    // Balloons are found through the screen's list of forms, not through the view, so one left
    // open could be counted by a later test. They go first, while the view still exists.
    CloseBalloons();
    lvtest::CustomGridFixture::TearDown();
  }
  static std::vector<std::u16string> Balloons() { return lvtest::OpenBalloons(); }
  static void CloseBalloons() { lvtest::CloseBalloons(); }
  // Types the text into the cell's editor and keeps it; true when it was accepted.
  bool Type(int column, int row, const std::u16string& text) {
    // False here means that no editor opened, which looks the same to the caller as a refused
    // value. The balloon count and Editing() tell the two apart.
    if (!Grid().EditCell(column, row)) return false;
    TWinControl* editor = Grid().InplaceEditor();
    // Which editor a cell has depends on its field's control, text box or list, so both classes
    // are tried. An editor of neither class would keep its old text, and ApplyEditing would run on
    // that.
    if (auto* edit = dynamic_cast<TCustomEdit*>(editor)) edit->SetText(text);
    if (auto* combo = dynamic_cast<TCustomComboBox*>(editor)) combo->SetText(text);
    return Grid().ApplyEditing();
  }
  // Returns the XML text of whatever the callback saves, written in fragment mode. The mode
  // belongs to the one shared manager, so it is switched off after the write; otherwise later
  // saves would still run in it.
  static std::string Fragment(const std::function<void(CXmlStorage2&)>& write) {
    CXmlStorage2 storage;
    storage.NewDoc();
    CRuntimeManager::Instance().IsFragment(/*fragment=*/true, kPersistFlagKeepMarkedMembers);
    write(storage);
    CRuntimeManager::Instance().ClearRunningObjects();
    CRuntimeManager::Instance().IsFragment(/*fragment=*/false, kPersistFlagKeepMarkedMembers);
    return storage.SaveToText();
  }
  // Identities of the items in the whole document, not only those shown in the grid. As a set it
  // ignores order, so it can be compared after an undo that puts items back at other places.
  std::set<GUID> PartIds() {
    std::set<GUID> ids;
    for (int i = 0; i < Doc()->GetCustomDataItems()->GetCount(); ++i)
      ids.insert(Doc()->GetCustomDataItems()->GetAt(i)->GetPersistID());
    return ids;
  }
};

// The cases share row 0 and depend on their order: the refused "12abc" is expected to leave the 12
// stored by the case before it. The undo steps after the loop rely on exactly three accepted
// edits.
TEST_F(CustomGridEditTest, TypedValuesAreCheckedAndStoredInTheirStoredForm) {
  struct Case {
    const char* what;
    int column;
    const char16_t* typed;
    bool accepted;
    const char16_t* field;
    const char16_t* stored;  // the item's value afterwards
  };
  const Case cases[] = {
      {"a whole number", 3, u"12", true, u"_count", u"12"},
      {"letters in a number", 3, u"12abc", false, u"_count", u"12"},
      {"a list entry stores its index", 2, u"Small", true, u"_size", u"0"},
      {"text as typed", 1, u"<b>&amp;", true, u"_name", u"<b>&amp;"},
  };
  Open();
  for (const Case& c : cases) {
    // Without this, the balloon of an earlier refusal would be counted for the next case.
    CloseBalloons();
    EXPECT_EQ(Type(c.column, 0, c.typed), c.accepted) << c.what;
    EXPECT_EQ(RowItem(0)->GetProperty(c.field), c.stored) << c.what;
    EXPECT_EQ(Balloons().size(), c.accepted ? 0u : 1u) << c.what;
    EXPECT_EQ(Grid().Editing(), !c.accepted) << c.what;  // a refusal keeps the editor open
    // Ends the edit that a refusal has left open, so that the next case opens its own editor.
    Grid().EndEditing();
  }
  // Each accepted edit left one change entry; undo goes back one by one.
  view->OnEditUndoClick();
  // The history holds count, size and name, in that order, so the first undo takes back the name
  // and the second the size. That turns the stored index from 0 to 1, which the cell shows as
  // Large.
  EXPECT_EQ(RowItem(0)->GetProperty(u"_name"), u"bolt");
  view->OnEditUndoClick();
  EXPECT_EQ(RowItem(0)->GetProperty(u"_size"), u"1");
  EXPECT_EQ(Grid().Cells(2, 0), u"Large");
  view->OnEditRedoClick();
  EXPECT_EQ(RowItem(0)->GetProperty(u"_size"), u"0");
}

TEST_F(CustomGridEditTest, TheInputRowAddsAnItemOnlyForValuesOtherThanTheDefaults) {
  Open();
  // AddField gives the count no default, so an empty text equals the default and there is nothing
  // to add. AcceptInput then returns false without a balloon, whereas the refused x1 below returns
  // false with one.
  Grid().InputColumn(3, u"");
  Grid().ApplyEditing();
  EXPECT_FALSE(Grid().AcceptInput());
  EXPECT_TRUE(Balloons().empty());
  EXPECT_FALSE(view->UndoManager().CanUndo());

  Grid().InputColumn(3, u"x1");
  Grid().ApplyEditing();
  EXPECT_FALSE(Grid().AcceptInput());  // no number: refused with the category's message
  EXPECT_EQ(Balloons().size(), 1u);
  CloseBalloons();

  // Both values are entered before AcceptInput, so they have to arrive in one new item. Its row
  // comes after bolt and nut, at index 2.
  Grid().InputColumn(1, u"washer");
  Grid().ApplyEditing();
  Grid().InputColumn(3, u"7");
  Grid().ApplyEditing();
  ASSERT_TRUE(Grid().AcceptInput());
  ASSERT_EQ(Grid().RowCount(), 3);
  CDataItem* washer = RowItem(2);
  ASSERT_NE(washer, nullptr);
  EXPECT_EQ(washer->GetProperty(u"_name"), u"washer");
  EXPECT_EQ(washer->GetProperty(u"_count"), u"7");
  EXPECT_EQ(Doc()->GetCustomDataItems()->GetCount(), 3);

  view->OnEditUndoClick();  // the added entry removes it again
  EXPECT_EQ(Grid().RowCount(), 2);
  view->OnEditRedoClick();
  ASSERT_EQ(Grid().RowCount(), 3);
  EXPECT_EQ(Grid().Cells(1, 2), u"washer");
}

TEST_F(CustomGridEditTest, DeletingSelectedRowsIsUndoneInOneStepWithTheirGuids) {
  AddPart(u"washer", u"0");
  Open();
  const std::set<GUID> before = PartIds();
  Grid().SelectCell(1, 0);
  // With Ctrl the row joins the selection instead of replacing it. Rows 0 and 2 are deleted, and
  // the nut between them moves up to row 0.
  Grid().SelectCell(1, 2, ssCtrl);
  view->OnEditDeleteClick();
  ASSERT_EQ(Grid().RowCount(), 1);
  EXPECT_EQ(Grid().Cells(1, 0), u"nut");

  view->OnEditUndoClick();
  EXPECT_EQ(Grid().RowCount(), 3);
  // The restored items must be the same ones by GUID, unlike pasted items, which get new ones.
  EXPECT_EQ(PartIds(), before);
  // Two rows were deleted, but a single undo empties the history, which shows that both deletions
  // were recorded as one step.
  EXPECT_FALSE(view->UndoManager().CanUndo());
  view->OnEditRedoClick();
  EXPECT_EQ(Grid().RowCount(), 1);
}

// A group that holds fewer entries than its markers count (as a history cut short would):
// undo restores what it holds, makes no item out of its marker and leaves the step below
// it for the next Undo.
TEST_F(CustomGridEditTest, AGroupShorterThanItsCountLeavesNoEmptyItemAndKeepsTheStepBelow) {
  Open();
  CDataItem* bolt = RowItem(0);
  CDataItem* nut = RowItem(1);
  CUndoRedoManager<CCustomGridChangeUndoRedo>& undo = view->UndoManager();
  {
    // The history is built by hand from the bottom up: a rename, an opening marker, one deletion
    // and a closing marker. The payload is made before the rename so that the entry holds the name
    // bolt to go back to.
    CDataUndoItem payload(bolt);
    undo.Add(new CCustomGridChangeUndoRedo(ukChanged, &payload));
    bolt->SetProperty(u"_name", u"pin");
  }
  auto opening = CCustomGridChangeUndoRedo::NewMarker();
  // Both markers claim two entries, but only the nut's deletion lies between them. An undo that
  // followed the count alone would go on to the opening marker as if it were the second entry.
  opening->SetCount(2);
  undo.Add(opening.release());
  {
    CDataUndoItem payload(nut);
    undo.Add(new CCustomGridChangeUndoRedo(ukDeleted, &payload));
  }
  auto closing = CCustomGridChangeUndoRedo::NewMarker();
  closing->SetCount(2);
  undo.Add(closing.release());
  // Only now does the nut leave the document, after its entry was made from it. The pointer is not
  // used again: the checks below count the items instead.
  Doc()->GetCustomDataItems()->Remove(static_cast<CCustomDataItem*>(nut));

  view->OnEditUndoClick();
  EXPECT_EQ(Doc()->GetCustomDataItems()->GetCount(), 2) << "the nut is back and nothing else came";
  ASSERT_TRUE(undo.CanUndo());
  view->OnEditUndoClick();
  EXPECT_EQ(bolt->GetProperty(u"_name"), u"bolt") << "the step below took back the rename";
  EXPECT_FALSE(undo.CanUndo());
}

TEST_F(CustomGridEditTest, DeletingTheFirstRowLeavesTheRowsBelowIt) {
  AddPart(u"washer", u"0");
  Open();
  Grid().SelectCell(1, 0);
  // Exactly one row may be selected, or the counts below would prove nothing about row 0. Grid and
  // document must both fall from 3 to 2, so a row removed from only one of them is noticed.
  ASSERT_EQ(Grid().SelectedCount(), 1);
  view->OnEditDeleteClick();
  EXPECT_EQ(Grid().RowCount(), 2);
  EXPECT_EQ(Doc()->GetCustomDataItems()->GetCount(), 2);
}

TEST_F(CustomGridEditTest, PastedItemsGetNewGuidsAndMatchingDataIds) {
  Open();
  const std::set<GUID> before = PartIds();
  Grid().SelectCell(1, 0);
  Grid().SelectCell(1, 1, ssCtrl);
  // Copy offers the same rows in several formats. The checks read the plain text and look for the
  // HTML format, while the paste afterwards has to rebuild real items.
  view->OnEditCopyClick();
  // The text is the page's: the header and both rows.
  const std::u16string text = Clipboard().AsText();
  for (const char16_t* part : {u"_name", u"bolt", u"nut", u"Large"})
    EXPECT_NE(text.find(part), std::u16string::npos) << lvtest::Utf8(part);
  EXPECT_TRUE(Clipboard().HasFormat(RegisterClipboardFormat(u"HTML Format")));
  view->OnEditPasteClick();
  ASSERT_EQ(Grid().RowCount(), 4);
  for (int row : {2, 3}) {
    CDataItem* pasted = RowItem(row);
    EXPECT_EQ(before.count(pasted->GetPersistID()), 0u);
    // A dataid copied along with the other fields would still name the original item, so it must
    // be written anew from the new GUID.
    EXPECT_EQ(pasted->GetProperty(u"dataid"), groundwork::GUIDToString(pasted->GetPersistID(), false));
  }
  EXPECT_EQ(Grid().Cells(1, 2), u"bolt");
  view->OnEditUndoClick();  // the paste is one step
  EXPECT_EQ(Grid().RowCount(), 2);
}

TEST_F(CustomGridEditTest, PasteKeepsOnlyItemsOfTheCategoryFromOutsideText) {
  // The second category lives in the same project, so the hammer is a well-formed item and only
  // its category makes it unfit for this grid.
  CCustomCatalogItem* other = MakeCategory(u"_tool");
  AddField(other, u"_name", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  Doc()->GetCustomCatalogItems()->Add(other);
  CDataItem* hammer = other->CreateNewItem();
  other->AddItemToCollection(hammer);
  // A foreign class (a category) and another category's item around one part.
  const std::string mixed = Fragment([&](CXmlStorage2& storage) {
    // The part comes last on purpose: the paste has to pass over the hammer and the category and
    // still go on to the item it can take.
    hammer->Save(&storage);
    other->Save(&storage);
    Doc()->GetCustomDataItems()->GetAt(0)->Save(&storage);
  });
  struct Case {
    const char* what;
    std::string text;
    int added;
  };
  const Case cases[] = {
      {"another category's item is dropped", mixed, 1},
      {"text that does not parse", "<Package><broken", 0},
      {"an empty document", "<Package/>", 0},
      {"nothing", "", 0},
  };
  Open();
  for (const Case& c : cases) {
    // Counted again for each case because the first paste leaves its row behind: 2 rows become 3,
    // and the later cases must stay at 3.
    const int rows = Grid().RowCount();
    const bool couldUndo = view->UndoManager().CanUndo();
    // The bytes go in directly under the view's own format name, as another program could put
    // them, without a terminating zero. Copy is not involved, so broken and empty contents can be
    // tried too.
    Clipboard().SetBuffer(RegisterClipboardFormat(view->GetClipboardFormatName()),
                          std::vector<std::uint8_t>(c.text.begin(), c.text.end()));
    view->OnEditPasteClick();
    EXPECT_EQ(Grid().RowCount(), rows + c.added) << c.what;
    if (c.added == 0) {
      // A paste that adds nothing must not change whether there is something to undo.
      EXPECT_EQ(view->UndoManager().CanUndo(), couldUndo) << c.what;
    }
  }
}

TEST_F(CustomGridEditTest, DeletingTheLastFieldIsUndoneWithTheItemsInOneStep) {
  // A category with a single field, so that deleting this field leaves none and the two items have
  // to go with it.
  CCustomCatalogItem* single = MakeCategory(u"_note");
  AddField(single, u"_text", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  Doc()->GetCustomCatalogItems()->Add(single);
  for (const char16_t* text : {u"one", u"two"}) {
    CDataItem* note = single->CreateNewItem();
    note->SetProperty(u"_text", text);
    single->AddItemToCollection(note);
  }
  Open(u"_note");
  ASSERT_EQ(Grid().RowCount(), 2);
  const GUID firstId = RowItem(0)->GetPersistID();
  // The view gets a size first, since the menu is opened at the middle of the header cell's
  // rectangle.
  view->SetBounds(0, 0, 640, 240);
  const TRect header = Grid().GetCellRect(1, kNxHeaderRow);
  // The menu choice and the answer to the question are queued before ShowHeaderMenu, which runs
  // into both before it returns. PendingScripts() at 0 then proves that both were used.
  vcltest::ExpectPopup(u"pmHeaderMenu", u"miDeleteColumn");
  std::u16string asked;
  lvtest::AnswerMessageBox(mrYes, &asked);
  ASSERT_TRUE(view->ShowHeaderMenu({(header.Left + header.Right) / 2, (header.Top + header.Bottom) / 2}));
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  // The names stand between U+2068 and U+2069, the Unicode marks that isolate a text's writing
  // direction, so the expected message has to contain them.
  EXPECT_EQ(asked,
            u"Are you sure you want to delete \u2068_text\u2069 from \u2068_note\u2069?  All data in \u2068_text\u2069 "
            u"will be "
            u"removed from the project.");
  // The test sends the notification itself; the columns and rows are compared only after the view
  // has handled it.
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_TRUE(single->GetPropertyList().empty());
  EXPECT_EQ(Grid().RowCount(), 0);

  view->OnEditUndoClick();
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(single->GetPropertyList().size(), 1u);
  ASSERT_EQ(Grid().RowCount(), 2);
  const int text = view->FindColumn(u"_text");
  // Compared as sets, because the test does not demand that the undo restores the rows in their
  // old order.
  EXPECT_EQ((std::set<std::u16string>{Grid().Cells(text, 0), Grid().Cells(text, 1)}),
            (std::set<std::u16string>{u"one", u"two"}));
  EXPECT_NE(Doc()->GetCustomDataItems()->Find(CDataItemFindByGUID(firstId)), nullptr);
  EXPECT_FALSE(view->UndoManager().CanUndo());

  view->OnEditRedoClick();  // and redone, the twin entry applied at the other end
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_TRUE(single->GetPropertyList().empty());
  view->OnEditUndoClick();
  view->OnGlobalDataNotify(0, nullptr);
  EXPECT_EQ(single->GetPropertyList().size(), 1u);
}

}  // namespace

namespace {

TEST_F(CustomGridEditTest, NumberCellsTakeOnlyTheKeysOfTheirNumbers) {
  AddField(category, u"_weight", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE);
  AddField(category, u"_stock", DATAFORMAT_INT, CONTROLTYPE_SINGLE);
  // A minimum of 0 is what sets _stock apart from _count: the same keys give 15 here and -15
  // there.
  category->SetPropertyFlag(u"_stock", PF_MIN, u"0");
  // Typed: a minus, 1, the user's decimal separator, 5 and a letter.
  std::u16string user;
  // RawToUser writes 1.5 with the user's separator, so the test holds under any regional setting.
  // With a comma the keys are -1,5x: the text cell keeps all of it, _weight -1,5, _count -15 and
  // _stock 15.
  ASSERT_TRUE(groundwork::RawToUser(u"1.5", user));
  const std::u16string typed = u"-" + user + u"x";
  struct Case {
    const char16_t* field;
    std::u16string shown;
  };
  const Case cases[] = {
      {u"_name", typed},
      {u"_count", u"-15"},
      {u"_weight", u"-" + user},
      {u"_stock", u"15"},  // a minimum of 0 takes no minus sign
  };
  Open();
  view->SetBounds(0, 0, 640, 240);
  view->Show();
  for (const Case& c : cases) {
    ASSERT_TRUE(Grid().EditCell(view->FindColumn(c.field), 0));
    auto* editor = dynamic_cast<TCustomEdit*>(Grid().InplaceEditor());
    ASSERT_NE(editor, nullptr);
    editor->SetText(u"");
    // Sends the keys one by one, since the filter works on typed characters. Type() above sets the
    // whole text at once, which is how "12abc" could get as far as the check of the value.
    vcltest::TypeText(*editor, typed);
    EXPECT_EQ(editor->Text(), c.shown) << lvtest::Utf8(c.field);
    Grid().EndEditing();
  }
}

}  // namespace
