// The category dialog through the modal driver: the Category ID derived from the name,
// each validation step, what OK writes for new and edited categories (the stored data
// following a changed type), Delete, and a new category read back from the saved project.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/globaldata/DataItem.h"
#include "groundwork/Format.h"
#include "groundwork/MessageText.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/NewCategoryDialog.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Drives TNewCategoryDialog through its own controls and checks both what the dialog shows and
// what it writes to the catalog. Run queues a script with ExpectModal and then calls ShowModal, so
// the script acts on the dialog while it is open and the modal result comes back to the test. The
// dialog stays in the fixture after Run returns, which lets a test read its name and type
// afterwards, until the next Run replaces it. Tests that edit or clash with a category add it to
// the store first and look up the outcome by type.
class NewCategoryDialogTest : public lvtest::DataDialogTest {
 protected:
  void TearDown() override {
    // As a plain member the dialog would live until the fixture's destructor, after the base class
    // has torn down what the dialog works on.
    dialog.reset();
    lvtest::DataDialogTest::TearDown();
  }
  // Shows the dialog, set up with SetCategory when `type` is given, runs the script and
  // returns the modal result.
  int Run(const char16_t* type, int kind, const std::function<void(TNewCategoryDialog&)>& script) {
    // The old dialog goes first, because make_unique would otherwise build the new one while the
    // old one still exists.
    dialog.reset();
    dialog = std::make_unique<TNewCategoryDialog>(Application);
    // With a null type the dialog stays in its initial state for a new category, and `kind` is not
    // used.
    if (type) dialog->SetCategory(type, kind);
    ExpectModal(u"NewCategoryDialog", [&](TCustomForm&) {
      script(*dialog);
      // ShowModal returns only once a result is set, so a script that leaves mrNone behind, as
      // after a refused OK, ends as mrCancel. A result set by OK or Delete is kept.
      if (dialog->ModalResult() == mrNone) dialog->SetModalResult(mrCancel);
    });
    return dialog->ShowModal();
  }
  static bool ClickOk(TNewCategoryDialog& d) {
    Click(*d.btnCreate);
    return d.ModalResult() == mrOk;
  }
  CCatalogItem* ByType(const char16_t* type) { return Store().GetCatalogItemByType(type); }

  std::unique_ptr<TNewCategoryDialog> dialog;
};

// The type is the name in lower case, with spaces turned into underscores and one more in front:
// "Risk Register" gives "_risk_register". The first pass leaves the kind alone and gets collection
// type "1" with create and delete allowed; the second clicks the single kind and gets "2", "0" and
// "0".
TEST_F(NewCategoryDialogTest, ANewCategoryTakesItsIdFromTheNameAndTheChosenKind) {
  struct Case {
    bool single;
    const char16_t *collection, *create;
  };
  for (const Case c : {Case{false, u"1", u"1"}, Case{true, u"2", u"0"}}) {
    SCOPED_TRACE(c.single);
    CloseBalloons();
    // Both passes write to the same store, so each needs its own name; a repeated one would be
    // refused as already in use.
    const std::u16string name = c.single ? u"Charter Facts" : u"Risk Register";
    EXPECT_EQ(Run(nullptr, ckKeep,
                  [&](TNewCategoryDialog& d) {
                    EXPECT_FALSE(d.btnCreate->Enabled());
                    EXPECT_TRUE(d.pnlSelectType->Visible());
                    TypeText(*d.ebName, name);
                    EXPECT_TRUE(d.btnCreate->Enabled());
                    if (c.single) Click(*d.lblSingleType);
                    EXPECT_TRUE(ClickOk(d));
                  }),
              mrOk);
    const std::u16string type = c.single ? u"_charter_facts" : u"_risk_register";
    EXPECT_EQ(dialog->GetName(), name);
    EXPECT_EQ(dialog->GetCategoryType(), type);
    CCatalogItem* made = ByType(type.c_str());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetItemFlag(IF_UINAME), name);
    EXPECT_EQ(made->GetItemFlag(IF_UINAMEPLURAL), name);
    EXPECT_EQ(made->GetItemFlag(IF_COLLECTIONTYPE), c.collection);
    EXPECT_EQ(made->GetItemFlag(IF_CANCREATE), c.create);
    EXPECT_EQ(made->GetItemFlag(IF_CANDELETE), c.create);
  }
}

// The name and the ID are both checked on one click, so "RISK REGISTER" without an ID raises two
// balloons, the name's first. Names are compared without regard to case, and an ID also clashes
// with a built-in type such as "task", although custom types carry a leading underscore.
TEST_F(NewCategoryDialogTest, ValidationReportsEachFaultAtItsField) {
  AddCategory(u"_risk_register", u"Risk Register");
  struct Case {
    const char* what;
    std::u16string name, id;
    std::vector<unsigned int> messages;
  };
  const Case cases[] = {
      {"a name in use in other case", u"risk register", u"other", {IDS_CATEGORY_NAME_EXISTS}},
      {"a name in use and no ID", u"RISK REGISTER", u"", {IDS_CATEGORY_NAME_EXISTS, IDS_CATEGORY_ID_BLANK}},
      {"a built-in type", u"Tasks Two", u"task", {IDS_CATEGORY_ID_EXISTS}},
      {"an ID in use", u"Another", u"risk_register", {IDS_CATEGORY_ID_EXISTS}},
      {"a hyphen", u"Another", u"risk-2", {IDS_CATEGORY_ID_CHARACTERS}},
      {"upper case", u"Another", u"Risk2", {IDS_CATEGORY_ID_CHARACTERS}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Run(nullptr, ckKeep, [&](TNewCategoryDialog& d) {
      d.ebName->SetText(c.name);
      d.ebCodeName->SetText(c.id.empty() ? u"x" : c.id);  // OK needs both texts
      d.ebCodeName->SetText(c.id);
      // The button is forced on because the case with an empty ID would otherwise leave it
      // disabled and the blank check out of reach.
      d.btnCreate->SetEnabled(true);
      EXPECT_FALSE(ClickOk(d));
      std::vector<std::u16string> expected;
      for (unsigned int id : c.messages) expected.push_back(LoadLvString(id));
      EXPECT_EQ(Balloons(), expected);
      // The panel opens only for a fault in the ID. Looking at the last message is enough, as the
      // ID's message follows the name's: the second case ends with IDS_CATEGORY_ID_BLANK and
      // expects the panel open, the first expects it shut.
      EXPECT_EQ(d.pnlAdvancedExpanded->Visible(), c.messages.back() != IDS_CATEGORY_NAME_EXISTS);
      CloseBalloons();
    });
  }
  // The one category is the one added at the start, so no refused click has stored anything.
  EXPECT_EQ(DataDoc().GetCustomCatalogItems()->GetCount(), 1);
}

// The caller has already settled the kind here, so the choice is hidden and ckMultipleEntry alone
// leads to collection type "1". The unknown type is not taken over as the ID, which still comes
// from the typed name.
TEST_F(NewCategoryDialogTest, SetCategoryWithAnUnknownTypeStaysNewAndHidesTheKind) {
  EXPECT_EQ(Run(u"_nothing", ckMultipleEntry,
                [&](TNewCategoryDialog& d) {
                  EXPECT_FALSE(d.pnlSelectType->Visible());
                  EXPECT_EQ(d.Caption(), u"New Category");
                  EXPECT_FALSE(d.btnDelete->Visible());
                  TypeText(*d.ebName, u"Lessons");
                  EXPECT_TRUE(ClickOk(d));
                }),
            mrOk);
  ASSERT_NE(ByType(u"_lessons"), nullptr);
  EXPECT_EQ(ByType(u"_lessons")->GetItemFlag(IF_COLLECTIONTYPE), u"1");
}

// The first run changes only the name, the second only the ID. `category` and `item` are held
// across both, so the edits have to change the existing objects in place: the record made under
// "_risk" must itself report "_risk_log" at the end.
TEST_F(NewCategoryDialogTest, RenamingKeepsTheTypeAndANewIdMovesTheData) {
  CCustomCatalogItem* category = AddCategory(u"_risk", u"Risk");
  // A category of many records keeps them only while it has a field.
  AddFields(category, {{u"_owner", u"Owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE}});
  CDataItem* item = category->CreateNewItem();
  ASSERT_NE(item, nullptr);
  category->AddItemToCollection(item);
  Run(u"_risk", ckKeep, [&](TNewCategoryDialog& d) {
    EXPECT_EQ(d.Caption(), u"Edit Category");
    EXPECT_EQ(d.ebCodeName->Text(), u"risk");
    EXPECT_TRUE(d.btnDelete->Visible());
    EXPECT_EQ(d.ClientWidth(), 466 - TNewCategoryDialog::kEditNarrowing);
    d.ebName->SetText(u"Risk Log");
    EXPECT_EQ(d.ebCodeName->Text(), u"risk");  // never derived while editing
    EXPECT_TRUE(ClickOk(d));
  });
  EXPECT_EQ(category->GetItemFlag(IF_UINAME), u"Risk Log");
  EXPECT_EQ(category->GetItemFlag(IF_UINAMEPLURAL), u"Risk Log");
  EXPECT_EQ(category->GetItemFlag(IF_TYPE), u"_risk");
  Run(u"_risk", ckKeep, [&](TNewCategoryDialog& d) {
    // The edit shows the ID without its leading underscore, and OK puts it back, so "risk_log" is
    // stored as "_risk_log".
    d.ebCodeName->SetText(u"risk_log");
    EXPECT_TRUE(ClickOk(d));
  });
  EXPECT_EQ(category->GetItemFlag(IF_TYPE), u"_risk_log");
  EXPECT_EQ(std::u16string(item->GetItemType()), u"_risk_log");
}

TEST_F(NewCategoryDialogTest, DeleteAsksAndEmptiesTheName) {
  AddCategory(u"_risk", u"Risk");
  // The answer has to be queued before the click that raises the message box, since the box blocks
  // the script until it is answered.
  Answer(mrNo);
  Run(u"_risk", ckKeep, [&](TNewCategoryDialog& d) {
    Click(*d.btnDelete);
    EXPECT_EQ(d.ModalResult(), mrNone);
  });
  ASSERT_NE(ByType(u"_risk"), nullptr);
  std::u16string asked;
  Answer(mrYes, &asked);
  // Yes closes the dialog with mrOk, just as saving does; the empty name is what tells a caller
  // that the category was deleted.
  EXPECT_EQ(Run(u"_risk", ckKeep, [&](TNewCategoryDialog& d) { Click(*d.btnDelete); }), mrOk);
  EXPECT_EQ(asked, groundwork::Format(LoadLvString(IDS_REMOVE_WITH_DATA).c_str(), groundwork::Isolated(u"Risk")));
  EXPECT_EQ(dialog->GetName(), u"");
  EXPECT_EQ(ByType(u"_risk"), nullptr);
}

TEST_F(NewCategoryDialogTest, ASavedCategoryReadsBackWithItsItemFlags) {
  Run(nullptr, ckKeep, [&](TNewCategoryDialog& d) {
    TypeText(*d.ebName, u"Risk Register");
    EXPECT_TRUE(ClickOk(d));
  });
  // The project must be saved before the commands below, which unzip the file named by `saved`.
  SavedContents("category");
  EXPECT_EQ(lvtest::RunCommand("unzip -p " + lvtest::ShellQuoted(saved) + " Contents.xml | xmllint --noout -").status,
            0);
  // Prints one line for each custom category, so an extra one would fail the comparison too. A
  // missing element makes findtext return None, on which join raises, and no line is printed.
  const std::string script =
      "import sys, subprocess, xml.etree.ElementTree as ET\n"
      "data = subprocess.run(['unzip', '-p', sys.argv[1], 'Contents.xml'], capture_output=True).stdout\n"
      "for e in ET.fromstring(data).iter('CustomCatalogItem'):\n"
      "  print('|'.join(e.findtext(k) for k in ('ItemType', 'CollectionType', 'UIItemName', 'UIItemNamePlural',"
      " 'CanCreate', 'CanDelete')))\n";
  const std::string program = lvtest::FreshPath("dialogs/category.py");
  lvtest::WriteAll(program, script);
  const std::string out = lvtest::RunTool("python3 " + program + " " + lvtest::ShellQuoted(saved));
  // Create and delete, which GetItemFlag reports as "1", stand in the file as "true", while the
  // collection type stays "1".
  EXPECT_EQ(out, "_risk_register|1|Risk Register|Risk Register|true|true\n")
      << lvtest::RunTool("unzip -p " + lvtest::ShellQuoted(saved) + " Contents.xml | grep -n -B3 -A12 'Risk Register'");
}

// The Help buttons show only when the configuration service says help is available; a
// help request goes ahead then, and also when there is no configuration service.
TEST_F(NewCategoryDialogTest, HelpShowsOnlyWhereTheEditionOffersIt) {
  // Declared outside the loop because the broker is given its address; it must outlive the
  // registration, which ends after the loop.
  lvtest::CDesktopHelpConfiguration configuration;
  for (const bool registered : {false, true}) {
    SCOPED_TRACE(registered);
    if (registered) GetServiceBroker()->RegisterService(servicehub::kConfigurationServiceGuid, &configuration);
    TNewCategoryDialog category(Application);
    TNewFieldDialog field(Application);
    TSharedDataDialog shared(Application);
    for (TControl* help : std::initializer_list<TControl*>{category.btnHelp, field.btnHelp, shared.btnHelp}) {
      EXPECT_EQ(help->Visible(), registered);
      EXPECT_EQ(help->Enabled(), registered);
    }
    bool callHelp = false;
    EXPECT_FALSE(category.CancelHelp(0, 0, callHelp));
    // The variable starts as false, so only CancelHelp can have set it.
    EXPECT_TRUE(callHelp);
  }
  GetServiceBroker()->UnregisterService(servicehub::kConfigurationServiceGuid);
}

}  // namespace
