// The Configure Task Pane dialog: the two lists it builds from the catalog and the stored
// displayed fields, the moves between them and within the displayed list, what OK writes,
// and a picture of the dialog.

#include <algorithm>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/NumberUtil.h"
#include "lv/tests/vsmview/VsmViewFixture.h"
#include "lv/vsmview/ShapeDataPaneDialog.h"
#include "lv/vsmview/VsmShapeDataTaskPane.h"

namespace {

// Drives the dialog mostly without showing it: a test stores field names in the map, calls Setup
// to fill the two lists, picks entries and calls the button handlers directly. The lists are the
// working state and the numbered keys in the map's properties are the stored one. OnOkClick is the
// step that carries the first over to the second, so checks on the lists and checks on
// StoredFields answer different questions. Setup reads the stored fields, so Store has to come
// before it.
class VsmShapeDataPaneDialogTest : public VsmViewTest {
 protected:
  void SetUp() override {
    VsmViewTest::SetUp();
    dialog = new TShapeDataPaneDialog(nullptr);
  }
  void TearDown() override {
    // The dialog goes before the fixture's map, whose address it was given in Setup and which
    // OnOkClick writes to.
    delete dialog;
    VsmViewTest::TearDown();
  }
  // Writes the names under the key prefix plus 0, 1, 2 and so on: Store({u"cycletime", u"name"})
  // sets prefix + "0" and prefix + "1". Keys beyond the new list are not removed, so a test that
  // stores twice has to clear the prefix in between.
  void Store(std::initializer_list<const char16_t*> fields) {
    int position = 0;
    for (const char16_t* field : fields)
      map.GetPropertyMap()->SetValue((kDisplayedFieldsKey + groundwork::BaseIntToStr(position++, 10)).c_str(), field);
  }
  // Gives the field names behind the entries, such as "cycletime", where Texts gives the captions
  // the user sees.
  static std::vector<std::u16string> NamesOf(const vcl::TListBox& list) {
    std::vector<std::u16string> names;
    for (int i = 0; i < list.Items().Count(); ++i) names.push_back(TShapeDataPaneDialog::EntryName(list, i));
    return names;
  }
  static std::vector<std::u16string> Texts(const vcl::TListBox& list) {
    std::vector<std::u16string> texts;
    for (int i = 0; i < list.Items().Count(); ++i) texts.push_back(list.Items().Strings(i));
    return texts;
  }
  // Selects exactly the entries of the names (the first match of each).
  static void Choose(vcl::TListBox& list, std::initializer_list<const char16_t*> names) {
    for (int i = 0; i < list.Items().Count(); ++i) list.SetSelected(i, false);
    for (const char16_t* name : names)
      for (int i = 0; i < list.Items().Count(); ++i)
        if (TShapeDataPaneDialog::EntryName(list, i) == name && !list.Selected(i)) {
          // An entry that is already selected is passed over, so a name given twice picks two
          // entries, for instance two separators. A name the list lacks selects nothing, and no
          // error is raised.
          list.SetSelected(i, true);
          break;
        }
  }
  // Reads the map and not the dialog, so changes in the lists show here only after OK.
  std::vector<std::u16string> StoredFields() { return DisplayedFields(&map); }

  TShapeDataPaneDialog* dialog = nullptr;
};

using Names = std::vector<std::u16string>;

TEST_F(VsmShapeDataPaneDialogTest, ANewMapOffersTheSeparatorFirstThenEveryBuiltInFieldByLongName) {
  dialog->Setup(&map);
  EXPECT_EQ(dialog->lbDisplayed->Items().Count(), 0);
  const Names available = NamesOf(*dialog->lbAvailable);
  ASSERT_FALSE(available.empty());
  EXPECT_EQ(available.front(), u"separator");
  EXPECT_EQ(dialog->lbAvailable->Items().Strings(0), TShapeDataPaneDialog::kSeparatorText);
  for (const char16_t* hidden : {u"caption", u"comments", u"path"})
    EXPECT_EQ(std::find(available.begin(), available.end(), hidden), available.end()) << platform::ToUtf8(hidden);
  CCatalogItem* catalog = map.GetDataStore()->GetCatalogItemByType(u"vsmshapedata");
  // The three hidden fields are taken away and the separator, which is no catalog property, is
  // added: a catalog of 30 properties would give 28 entries.
  EXPECT_EQ(available.size(), catalog->GetPropertyList().size() - 3 + 1);
  const std::vector<std::u16string> texts = Texts(*dialog->lbAvailable);
  // Starts at the second entry because the separator keeps the first place whatever its caption.
  EXPECT_TRUE(std::is_sorted(texts.begin() + 1, texts.end()));
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"Value Added Cycle Time"), texts.end()) << "the long names show";
}

TEST_F(VsmShapeDataPaneDialogTest, StoredFieldsShowInOrderAndNamesTheCatalogLacksAreDroppedAtTheNextOk) {
  // The unknown name stands third, under key 2, so that at OK "name" has to move up from key 3 to
  // key 2.
  Store({u"cycletime", u"separator", u"nosuchfield", u"name"});
  dialog->Setup(&map);
  EXPECT_EQ(NamesOf(*dialog->lbDisplayed), (Names{u"cycletime", u"separator", u"name"}));
  const Names available = NamesOf(*dialog->lbAvailable);
  EXPECT_EQ(std::find(available.begin(), available.end(), u"cycletime"), available.end());
  // A separator is on display already, but unlike a field it stays on offer.
  EXPECT_EQ(std::count(available.begin(), available.end(), u"separator"), 1);
  dialog->OnOkClick(nullptr);
  EXPECT_EQ(StoredFields(), (Names{u"cycletime", u"separator", u"name"}));
  // Three fields remain, under keys 0 to 2. The old last key must go, or "name" would be read a
  // second time.
  EXPECT_EQ(Value((std::u16string(kDisplayedFieldsKey) + u"3").c_str()), u"<missing>");
}

TEST_F(VsmShapeDataPaneDialogTest, TheAvailableListAlwaysOffersExactlyOneSeparator) {
  dialog->Setup(&map);
  // The second round can choose a separator only if the first left one behind in the available
  // list.
  for (int round = 0; round < 2; ++round) {
    Choose(*dialog->lbAvailable, {u"separator"});
    dialog->OnMakeDisplayed(nullptr);
  }
  Choose(*dialog->lbAvailable, {u"cycletime", u"batchsize"});
  dialog->OnMakeDisplayed(nullptr);
  EXPECT_EQ(NamesOf(*dialog->lbDisplayed), (Names{u"separator", u"separator", u"batchsize", u"cycletime"}))
      << "moved in the available list's order";
  Names available = NamesOf(*dialog->lbAvailable);
  EXPECT_EQ(std::count(available.begin(), available.end(), u"separator"), 1);
  EXPECT_EQ(available.front(), u"separator");

  // The first three entries are the two separators and "batchsize", which leaves "cycletime" on
  // display.
  for (int i = 0; i < dialog->lbDisplayed->Items().Count(); ++i) dialog->lbDisplayed->SetSelected(i, i < 3);
  dialog->OnMakeAvailable(nullptr);
  EXPECT_EQ(NamesOf(*dialog->lbDisplayed), (Names{u"cycletime"}));
  available = NamesOf(*dialog->lbAvailable);
  // Two separators were sent back, yet the list still offers one: returned separators are dropped
  // and do not pile up.
  EXPECT_EQ(std::count(available.begin(), available.end(), u"separator"), 1);
  EXPECT_NE(std::find(available.begin(), available.end(), u"batchsize"), available.end());
}

TEST_F(VsmShapeDataPaneDialogTest, MovesUpAndDownStopAtTheEnds) {
  struct Case {
    const char* what;
    std::initializer_list<const char16_t*> chosen;
    void (TShapeDataPaneDialog::*move)(vcl::TObject*);
    Names after;
  };
  // Chosen entries move as a block and keep their order. In the first case "name" is already at
  // the top, so "vact" right below it must stay too; moving it alone would swap two chosen
  // entries. With "vact" and "nvact" chosen there is room, and "name" drops below both.
  const Case cases[] = {
      {"up with the first chosen", {u"name", u"vact"}, &TShapeDataPaneDialog::OnMoveUp, {u"name", u"vact", u"nvact"}},
      {"down with the last chosen", {u"nvact"}, &TShapeDataPaneDialog::OnMoveDown, {u"name", u"vact", u"nvact"}},
      {"up of two", {u"vact", u"nvact"}, &TShapeDataPaneDialog::OnMoveUp, {u"vact", u"nvact", u"name"}},
      {"down of two", {u"name", u"vact"}, &TShapeDataPaneDialog::OnMoveDown, {u"nvact", u"name", u"vact"}},
      {"a separator moves too", {u"separator"}, &TShapeDataPaneDialog::OnMoveUp, {u"name", u"separator", u"vact"}},
  };
  for (const Case& c : cases) {
    // Store does not clear older keys, and the map is shared by all the cases.
    map.GetPropertyMap()->Remove(kDisplayedFieldsKey, /*partial=*/true);
    // Turned into a string before comparing, since two char16_t pointers would be compared by
    // address. The first name is read unchecked, so each case has to choose at least one entry.
    if (std::u16string(*c.chosen.begin()) == u"separator")
      Store({u"name", u"vact", u"separator"});
    else
      Store({u"name", u"vact", u"nvact"});
    // A new dialog for each case, so that no selection or order is carried over from the one
    // before.
    TShapeDataPaneDialog fresh(nullptr);
    fresh.Setup(&map);
    Choose(*fresh.lbDisplayed, c.chosen);
    (fresh.*c.move)(nullptr);
    EXPECT_EQ(NamesOf(*fresh.lbDisplayed), c.after) << c.what;
    for (const char16_t* name : c.chosen) {
      const Names now = NamesOf(*fresh.lbDisplayed);
      // Looks an entry up by its first match, which is enough because no case has the same name
      // twice in its list.
      const auto at = std::find(now.begin(), now.end(), name) - now.begin();
      EXPECT_TRUE(fresh.lbDisplayed->Selected(static_cast<int>(at))) << c.what << ": the moved entry stays chosen";
    }
  }
}

TEST_F(VsmShapeDataPaneDialogTest, OkWithAnEmptyListRemovesEveryKeyAndCancelWritesNothing) {
  Store({u"cycletime", u"name"});
  vcltest::ExpectModal(u"ShapeDataPaneDialog", [](vcl::TCustomForm& form) {
    auto& shown = static_cast<TShapeDataPaneDialog&>(form);
    Choose(*shown.lbDisplayed, {u"cycletime", u"name"});
    shown.OnMakeAvailable(nullptr);
    // Closes the dialog without going through OnOkClick, so the emptied displayed list must not
    // reach the map.
    form.SetModalResult(vcl::mrCancel);
  });
  dialog->Setup(&map);
  EXPECT_EQ(dialog->ShowModal(), vcl::mrCancel);
  EXPECT_EQ(StoredFields(), (Names{u"cycletime", u"name"}));

  Choose(*dialog->lbDisplayed, {u"cycletime", u"name"});
  dialog->OnMakeAvailable(nullptr);
  // With nothing on display, OK has to remove both stored keys. Writing nothing would leave the
  // old fields in place for the next Setup.
  dialog->OnOkClick(nullptr);
  EXPECT_TRUE(StoredFields().empty());
  EXPECT_EQ(Value((std::u16string(kDisplayedFieldsKey) + u"0").c_str()), u"<missing>");
}

TEST_F(VsmShapeDataPaneDialogTest, EnteringAListWithoutAChoiceChoosesItsFirstEntry) {
  Store({u"cycletime"});
  dialog->Setup(&map);
  dialog->OnDisplayedEnter(nullptr);
  EXPECT_TRUE(dialog->lbDisplayed->Selected(0));
  // Sets the current item without selecting the first entry, so the call below would be caught if
  // it jumped to the top regardless.
  dialog->lbAvailable->SetItemIndex(2);
  dialog->OnAvailableEnter(nullptr);
  EXPECT_FALSE(dialog->lbAvailable->Selected(0)) << "a list whose current item is another keeps it";
}

TEST_F(VsmShapeDataPaneDialogTest, WithoutTheCatalogBothListsStayEmpty) {
  // Without a map there is neither a catalog nor a stored list to read, and Setup has to accept
  // that.
  dialog->Setup(nullptr);
  EXPECT_EQ(dialog->lbDisplayed->Items().Count(), 0);
  EXPECT_EQ(dialog->lbAvailable->Items().Count(), 0);
  EXPECT_EQ(dialog->HelpContext(), TShapeDataPaneDialog::kHelpContext);
}

TEST_F(VsmShapeDataPaneDialogTest, Picture) {
  Store({u"name", u"separator", u"cycletime", u"changeovertime", u"uptimepct"});
  dialog->Setup(&map);
  // Entry 2 is "cycletime" in the stored order, so the picture shows a chosen row.
  dialog->lbDisplayed->SetSelected(2, true);
  dialog->Show();
  // Lets the form paint before the picture is taken.
  vcl::Application->ProcessMessages();
  EXPECT_NE(vcltest::SaveScreenshot(*dialog, "vsm-configure-task-pane.png"), "");
}

}  // namespace
