// The shared data dialog through the modal driver: the tree each caller's modes build,
// the tests that grey and refuse fields, the information and hint panes, the link nodes
// that open the field and category dialogs, and what OK writes into the property map.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "groundwork/Format.h"
#include "groundwork/MessageText.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/NewCategoryDialog.h"
#include "lv/formdialogs/HtmlElementProperties.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/tests/dialogs/SharedDataFixture.h"
#include "lv/viewbase/UIUtil.h"

using namespace vcl;
using namespace vcltest;

namespace {

using Map = CHtmlElementProperties;

// Each test binds a dialog to the element property map, works its tree, panes and buttons, and
// then reads the map or the catalog back. ForControl lets the dialog derive its modes from the
// element's attributes, while WithModes sets them by hand before Setup. Node and Tree read
// whichever dialog is current, so one has to be built first, and nodes taken from an earlier
// dialog die with it. The map outlives the dialogs of a test, so a new dialog opens with what was
// stored before.
class SharedDataDialogTest : public lvtest::SharedDataDialogFixture {
 protected:
  void SetUp() override {
    lvtest::SharedDataDialogFixture::SetUp();
    charter = AddCategory(u"_charter", u"Charter");
    // With this flag at 2 the category counts as single-value: a data table's source list leaves
    // Charter out, while the controls that bind to a field still find it.
    charter->SetItemFlag(IF_COLLECTIONTYPE, u"2");
    // Listed by display name: Budget, Cost, Due, Goals, Owner, Phase.
    AddFields(charter, {{u"_memo", u"Goals", DATAFORMAT_STRING, CONTROLTYPE_MEMO, u"Goals (long)"},
                        {u"_owner", u"Owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"Owner (long)"},
                        {u"_phase", u"Phase", DATAFORMAT_STRING, CONTROLTYPE_LIST, u"Phase (long)"},
                        {u"_budget", u"Budget", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE, u"Budget (long)"},
                        {u"_due", u"Due", DATAFORMAT_DATE, CONTROLTYPE_DATE, u"Due (long)"},
                        {u"_total", u"Cost", DATAFORMAT_FLOAT, CONTROLTYPE_FORMULA, u"Cost (long)", u"1"}});
    // Flag 10 holds the list entries as "shown text|stored value" pairs parted by commas, so the
    // entry Define stands for the value d.
    charter->SetPropertyFlag(u"_phase", 10, u"Define|d,Measure|m");
  }

  // A new dialog bound through the element's own attributes.
  TSharedDataDialog& ForControl(const char16_t* control, const char16_t* attribute = u"datasrc") {
    // The control kind is derived from the map, so the attribute has to be there before
    // SetControlProperties reads it.
    Map::SetProperty(map, u"control", control);
    // The old dialog is destroyed first. With the assignment alone, make_unique would build the
    // new dialog while the old one was still alive.
    dialog.reset();
    dialog = std::make_unique<TSharedDataDialog>(Application);
    dialog->SetControlProperties(&map, attribute);
    return *dialog;
  }
  // Modes and value kind are set before Setup, which works from them. No category type is given
  // here, so a test that needs one with cmOneType has to do these steps itself.
  TSharedDataDialog& WithModes(int category, int field, int panes, int checks, int valueKind = vkAny) {
    dialog.reset();
    dialog = std::make_unique<TSharedDataDialog>(Application);
    dialog->SetModes(category, field, panes, checks);
    dialog->SetValueKind(valueKind);
    dialog->Setup(&map, u"datasrc", TSharedDataDialog::kHelpData);
    return *dialog;
  }
  // The tree as lines: an indent of two blanks per level, the text, " (grey)" for a
  // field that fails the checks.
  std::vector<std::u16string> Tree() const {
    std::vector<std::u16string> lines;
    for (TTreeNode* node = dialog->tvSharedData->Items().GetFirstNode(); node; node = node->GetNext()) {
      // One indent is enough because the tests compare two levels: categories at the root, and
      // fields and links below them.
      std::u16string line = node->Parent() ? u"  " + node->Text() : node->Text();
      // Grey is taken from the dialog's own PassesChecks and not from painted colours, so the mark
      // tells which fields are refused. Link nodes such as "Add..." are children too but stand for
      // no field, so they are kept out of the check.
      if (node->Parent() && !dialog->IsLinkNode(node) &&
          !dialog->PassesChecks(TSharedDataDialog::CategoryKey(node), TSharedDataDialog::FieldKey(node)))
        line += u" (grey)";
      lines.push_back(line);
    }
    return lines;
  }
  // Uses the rectangle of the text alone, so the point lands on the words and not on the blank
  // rest of the row. The node has to be scrolled into view first, or there is no useful rectangle
  // to take the middle of.
  static TPoint Middle(TTreeNode& node) {
    const TRect r = node.DisplayRect(/*textOnly=*/true);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  std::u16string Get(const char16_t* name) const { return Map::GetProperty(map, name); }

  CCustomCatalogItem* charter = nullptr;
};

// Two groups are expected, compatible fields and then the refused ones, each sorted by display
// name, with the link node last. Cost is a formula but still suits a text box, which only shows
// it.
TEST_F(SharedDataDialogTest, ATextBoxListsCompatibleFieldsFirstAndRefusesTheOthers) {
  TSharedDataDialog& d = ForControl(u"text");
  EXPECT_EQ(d.ControlKind(), ckdTextBox);
  const std::vector<std::u16string> tree = Tree();
  // Charter is searched for so that the comparison does not depend on other categories listed
  // before it.
  const auto charterAt = std::find(tree.begin(), tree.end(), u"Charter");
  ASSERT_NE(charterAt, tree.end());
  // Eight lines are compared: the category, its six fields and the link. The tree has to hold at
  // least that many from Charter on.
  EXPECT_EQ(std::vector<std::u16string>(charterAt, charterAt + 8),
            (std::vector<std::u16string>{u"Charter", u"  Budget", u"  Cost", u"  Owner", u"  Due (grey)",
                                         u"  Goals (grey)", u"  Phase (grey)", u"  Add..."}));
  Show([&](TSharedDataDialog& s) {
    s.tvSharedData->SetSelected(Node(u"Goals"));
    Click(*s.btnOk);
    // A refused OK leaves the result at mrNone and the dialog open, which is why one showing can
    // try three selections in turn.
    EXPECT_EQ(s.ModalResult(), mrNone);
    EXPECT_EQ(Balloons(), (std::vector<std::u16string>{groundwork::Format(
                              LoadLvString(IDS_SELECTION_INCOMPATIBLE).c_str(), groundwork::Isolated(u"Goals"))}));
    // The next check compares the whole list of balloons, so the one from this refusal must be
    // gone before OK is pressed again.
    CloseBalloons();
    s.tvSharedData->SetSelected(Node(u"Charter"));
    Click(*s.btnOk);
    EXPECT_EQ(Balloons(), (std::vector<std::u16string>{groundwork::Format(LoadLvString(IDS_SELECTION_CATEGORY).c_str(),
                                                                          groundwork::Isolated(u"Charter"))}));
    CloseBalloons();
    s.tvSharedData->SetSelected(Node(u"Cost"));
    Click(*s.btnOk);
    EXPECT_EQ(s.ModalResult(), mrOk);
  });
  // The path is made of keys and not of display names: Charter and Cost become _charter and
  // _total.
  EXPECT_EQ(Get(u"datasrc"), u"/_charter/_total");
  EXPECT_EQ(d.DataSource(), u"/_charter/_total");
}

TEST_F(SharedDataDialogTest, TheStoredPathIsSelectedAndAnUnknownOneLeavesTheFirstNode) {
  Map::SetProperty(map, u"datasrc", u"/_charter/_owner");
  ForControl(u"text");
  EXPECT_EQ(dialog->tvSharedData->Selected(), Node(u"Owner"));
  // The category in this path exists and only the field does not; the dialog still opens, with the
  // first node selected.
  Map::SetProperty(map, u"datasrc", u"/_charter/_gone");
  ForControl(u"text");
  EXPECT_EQ(dialog->tvSharedData->Selected(), dialog->tvSharedData->Items().GetFirstNode());
}

TEST_F(SharedDataDialogTest, AControlInARepeatingRowListsOnlyItsCategoryExpanded) {
  AddCategory(u"_risk", u"Risk")
      ->CreateProperty(u"_level", u"Level", u"Level", DATAFORMAT_INT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  // Both attributes are needed before the dialog is bound: the index marks the control as part of
  // a repeating row, and the row's source names the one category to list. Charter is therefore
  // missing from the expected tree.
  Map::SetProperty(map, u"repeatrowindex", u"0");
  Map::SetProperty(map, u"datasrc-row", u"/_risk");
  ForControl(u"check");  // a kind none of the tests knows: every field fails
  EXPECT_EQ(Tree(), (std::vector<std::u16string>{u"Risk", u"  Level (grey)", u"  Add..."}));
  EXPECT_TRUE(dialog->tvSharedData->Items().GetFirstNode()->Expanded());
}

TEST_F(SharedDataDialogTest, FormulaModesOrderAndTestTheirFields) {
  AddFields(charter, {{u"_ref", u"Link", DATAFORMAT_GUID, CONTROLTYPE_SINGLE}});
  WithModes(cmOneType, fmUsableFirst, pmFieldInfo | pmFieldHint, ckFormulaUsable);
  // cmOneType lists the fields of one category type, so without a type the tree has no nodes at
  // all, not even a link.
  EXPECT_TRUE(Tree().empty());                                           // no type given: nothing qualifies
  EXPECT_EQ(Show([](TSharedDataDialog& s) { Click(*s.btnOk); }), mrOk);  // writes nothing
  EXPECT_EQ(Get(u"datasrc"), u"");
  dialog.reset();
  dialog = std::make_unique<TSharedDataDialog>(Application);
  // These steps repeat WithModes because SetCategoryType has to come before Setup, and WithModes
  // already ends with Setup.
  dialog->SetModes(cmOneType, fmTargetsFirst, pmFieldInfo | pmFieldHint, ckFormulaTarget | ckFieldRequired);
  dialog->SetCategoryType(u"_charter");
  dialog->SetValueKind(vkNumeric);
  dialog->Setup(&map, u"datasrc", TSharedDataDialog::kHelpData);
  // For a numeric value Budget and Due pass, so a date counts as a numeric target here. Cost holds
  // a number too but is a formula and cannot be written to, so it falls into the grey group.
  EXPECT_EQ(Tree(), (std::vector<std::u16string>{u"Charter", u"  Budget", u"  Due", u"  Cost (grey)", u"  Goals (grey)",
                                                 u"  Link (grey)", u"  Owner (grey)", u"  Phase (grey)", u"  Add..."}));
  struct Hint {
    const char16_t* node;
    std::u16string text;
  };
  // Four grey fields that fail for different reasons. Cost and Phase get fixed texts, while the
  // hints for Owner and Link have the field's display name worked in.
  const Hint hints[] = {
      {u"Cost", LoadLvString(IDS_HINT_READ_ONLY_TARGET)},
      {u"Phase", LoadLvString(IDS_HINT_LIST_TARGET)},
      {u"Owner", groundwork::Format(LoadLvString(IDS_HINT_NEEDS_TEXT).c_str(), groundwork::Isolated(u"Owner"))},
      {u"Link", groundwork::Format(LoadLvString(IDS_HINT_NEEDS_NUMERIC).c_str(), groundwork::Isolated(u"Link"))},
  };
  for (const Hint& h : hints) {
    // The panes follow the selection at once, so this dialog is never shown.
    dialog->tvSharedData->SetSelected(Node(h.node));
    EXPECT_TRUE(dialog->pnlDataItemHint->Visible()) << lvtest::Utf8(h.node);
    EXPECT_EQ(dialog->lblDataItemHint->Caption(), h.text);
  }
  // A field that passes hides the hint left by the previous selection, while the information pane
  // stays.
  dialog->tvSharedData->SetSelected(Node(u"Budget"));
  EXPECT_FALSE(dialog->pnlDataItemHint->Visible());
  EXPECT_TRUE(dialog->pnlDataProp->Visible());
}

TEST_F(SharedDataDialogTest, AnIncompatibleFieldsHintNamesTheControlItNeeds) {
  ForControl(u"date");
  // The hint carries the long name, "Owner (long)", and the control that would suit the field. The
  // balloon of a refused OK uses the short display name instead.
  dialog->tvSharedData->SetSelected(Node(u"Owner"));
  EXPECT_EQ(dialog->lblDataItemHint->Caption(),
            groundwork::Format(LoadLvString(IDS_HINT_INCOMPATIBLE).c_str(), groundwork::Isolated(u"Owner (long)"),
                               LoadLvString(IDS_CONTROL_TEXT_BOX)));
  dialog->tvSharedData->SetSelected(Node(u"Due"));
  EXPECT_FALSE(dialog->pnlDataItemHint->Visible());
}

// The field information as an outside reader of its rich text sees it.
TEST_F(SharedDataDialogTest, TheFieldInformationReadsInOrder) {
  // Flags 5 and 6 are the field's lower and upper limit, which the pane shows as Min and Max.
  charter->SetPropertyFlag(u"_budget", 5, u"10");
  charter->SetPropertyFlag(u"_budget", 6, u"500");
  ForControl(u"text");
  dialog->tvSharedData->SetSelected(Node(u"Budget"));
  const std::string path = lvtest::FreshPath("dialogs/info.rtf");
  // The rich text goes through a file because the converter is run as a separate program that is
  // given a path.
  lvtest::WriteAll(path, GetRichEditRtf(dialog->reDataItemInfo));
  const std::string text = lvtest::RunTool("unrtf --text " + lvtest::ShellQuoted(path));
  // Each search starts just behind the start of the previous find, so the parts must occur in this
  // order and "10" counts only after "Min:".
  size_t at = 0;
  for (const char* part : {"Name:", "Budget (long)", "Control required:", "Text box", "Data type:", "Decimal",
                           "Min:", "10", "Max:", "500"}) {
    const size_t found = text.find(part, at);
    // The assertion has to stop the test here: npos + 1 wraps to 0, and the next search would
    // begin again at the top of the text.
    ASSERT_NE(found, std::string::npos) << part << "\n" << text;
    at = found + 1;
  }
}

TEST_F(SharedDataDialogTest, TheCategoryInformationUsesTwoColumnsPastTwelveNames) {
  struct Case {
    int names;
    int lines;  // name lines
    bool scrolls;
  };
  // Up to 12 names take a line each. Above that a second column opens, and the lines stay at 12
  // until both columns are full: 13 and 24 names give 12 lines, while 25 need 13 and bring the
  // scroll bar.
  for (const Case c : {Case{12, 12, false}, Case{13, 12, false}, Case{24, 12, false}, Case{25, 13, true}}) {
    SCOPED_TRACE(c.names);
    auto* previous = static_cast<CCustomCatalogItem*>(Store().GetCatalogItemByType(u"_many"));
    // A successful Remove hands the item to the caller, so it is deleted only then. The old
    // category has to go because each round adds one under the same type.
    if (DataDoc().GetCustomCatalogItems()->Remove(previous)) delete previous;  // the remover's now
    CCustomCatalogItem* many = AddCategory(u"_many", u"Many");
    for (int i = 0; i < c.names; ++i) {
      // Two digits keep name order equal to number order, from _f00 to _f24. The key also serves
      // as the display name, which is how the name lines are recognised below.
      const std::u16string key = u"_f" + groundwork::Format(u"%02d", i);
      many->CreateProperty(key.c_str(), key.c_str(), key.c_str(), DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"",
                           u"", u"");
    }
    ForControl(u"datatable", u"datasrc-row");
    dialog->tvSharedData->SetSelected(Node(u"Many"));
    ASSERT_TRUE(dialog->pnlDataProp->Visible());
    TStrings& lines = dialog->reDataItemInfo->Lines();
    // Lines that begin with "_f" are counted, not names, so a line with a name in both columns
    // counts once.
    int named = 0;
    for (int i = 0; i < lines.Count(); ++i)
      if (lines.Strings(i).rfind(u"_f", 0) == 0) ++named;
    EXPECT_EQ(named, c.lines);
    // The tab that parts the two columns is looked for in the third line, and must be missing with
    // 12 names or fewer.
    EXPECT_EQ(lines.Strings(2).find(u'\t') != std::u16string::npos, c.names > 12) << lvtest::Utf8(lines.Strings(2));
    EXPECT_EQ(dialog->reDataItemInfo->ScrollBars() == ssVertical, c.scrolls);
    // The pane keeps one height in all the cases, so a longer list scrolls and does not grow the
    // pane.
    EXPECT_EQ(dialog->pnlDataProp->Height(), TSharedDataDialog::kCategoryInfoHeight);
  }
}

TEST_F(SharedDataDialogTest, ADataTableChoosesACategoryAndOffersNewCategory) {
  AddCategory(u"_risk", u"Risk")
      ->CreateProperty(u"_level", u"Level", u"Level", DATAFORMAT_INT, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  ForControl(u"datatable", u"datasrc-row");
  const std::vector<std::u16string> tree = Tree();
  ASSERT_FALSE(tree.empty());
  EXPECT_EQ(tree.back(), u"New Category...");
  EXPECT_EQ(std::count(tree.begin(), tree.end(), u"Charter"), 0);  // a single-value category
  EXPECT_TRUE(dialog->tsFilter->TabVisible());
  Show([&](TSharedDataDialog& s) {
    s.tvSharedData->SetSelected(Node(u"Risk"));
    Click(*s.btnOk);
  });
  EXPECT_EQ(Get(u"datasrc-row"), u"/_risk");
  EXPECT_EQ(Get(u"datamode-row"), u"manual");
  // An unset property also reads as an empty string, so HasProperty is what shows that the empty
  // condition was really written.
  EXPECT_TRUE(Map::HasProperty(map, u"filter-row"));
  EXPECT_EQ(Get(u"filter-row"), u"");
}

TEST_F(SharedDataDialogTest, LinkNodesOpenOnlyForAPressAndReleaseOnThem) {
  ForControl(u"text");
  Show([&](TSharedDataDialog& s) {
    TTreeNode* add = Node(u"Charter")->GetLastChild();
    ASSERT_EQ(add->Text(), u"Add...");
    // Scrolls the link into view, so that Middle gives a point the mouse can hit.
    add->MakeVisible();
    bool allowed = true;
    // The handler is asked directly whether the selection may move to the link; it clears the
    // flag, so a link never becomes the selected node this way.
    s.OnTreeChanging(s.tvSharedData, add, allowed);
    EXPECT_FALSE(allowed);
    TTreeNode* owner = Node(u"Owner");
    MouseMove(*s.tvSharedData, Middle(*add));
    EXPECT_TRUE(s.LinkHot());
    MouseMove(*s.tvSharedData, Middle(*owner));
    EXPECT_FALSE(s.LinkHot());
    // Press and release on different nodes, tried in both directions.
    MouseDown(*s.tvSharedData, Middle(*add));
    MouseUp(*s.tvSharedData, Middle(*owner));
    MouseDown(*s.tvSharedData, Middle(*owner));
    MouseUp(*s.tvSharedData, Middle(*add));  // no dialog was expected: none may open
    // The expectation is set before the click because the release opens the dialog and returns
    // only after it has closed.
    ExpectModal(u"NewFieldDialog", [&](TCustomForm& form) {
      auto& field = static_cast<TNewFieldDialog&>(form);
      EXPECT_EQ(field.cbFieldType->Items().Count(), 4);  // Text, Integer, Decimal, Formula
      field.ebDisplayName->SetText(u"Sponsor");
      Click(*field.btnOk);
      EXPECT_EQ(field.ModalResult(), mrOk) << lvtest::Utf8(Balloons().empty() ? u"" : Balloons()[0]);
    });
    MouseDown(*s.tvSharedData, Middle(*add));
    MouseUp(*s.tvSharedData, Middle(*add));
    // The new field ends the compatible ones and is selected (the keys live while shown).
    const std::vector<std::u16string> tree = Tree();
    const auto charterAt = std::find(tree.begin(), tree.end(), u"Charter");
    ASSERT_NE(charterAt, tree.end());
    // The range starts behind Charter and ends with the first grey field, which shows that Sponsor
    // was put before the incompatible group.
    EXPECT_EQ(std::vector<std::u16string>(charterAt + 1, charterAt + 6),
              (std::vector<std::u16string>{u"  Budget", u"  Cost", u"  Owner", u"  Sponsor", u"  Due (grey)"}));
    EXPECT_EQ(s.tvSharedData->Selected(), Node(u"Sponsor"));
  });
  // The display name Sponsor gave the key _sponsor, and flag 2 returns the display name.
  EXPECT_EQ(Store().GetCatalogItemByType(u"_charter")->GetPropertyFlag(u"_sponsor", 2, nullptr), u"Sponsor");
}

TEST_F(SharedDataDialogTest, NewCategoryRebuildsTheTree) {
  ForControl(u"datatable", u"datasrc-row");
  Show([&](TSharedDataDialog& s) {
    TTreeNode* link = Node(u"New Category...");
    // An ASSERT inside a lambda leaves only that lambda. Show then cancels the dialog, so a
    // failure here does not leave it open.
    ASSERT_NE(link, nullptr);
    ExpectModal(u"NewCategoryDialog", [&](TCustomForm& form) {
      auto& category = static_cast<TNewCategoryDialog&>(form);
      EXPECT_FALSE(category.pnlSelectType->Visible());
      category.ebName->SetText(u"Zeta Log");
      Click(*category.btnCreate);
    });
    MouseDown(*s.tvSharedData, Middle(*link));
    MouseUp(*s.tvSharedData, Middle(*link));
  });
  // The key comes from the name: lower case, an underscore in front and one for the blank. The
  // script sets no result, so Show cancels the shared data dialog; the new category stays all the
  // same.
  ASSERT_NE(Store().GetCatalogItemByType(u"_zeta_log"), nullptr);
  const std::vector<std::u16string> tree = Tree();
  ASSERT_GE(tree.size(), 2u);
  // The last line is the "New Category..." link, so the selected node has to be the one just above
  // it. The size check before this keeps the unsigned subtraction from wrapping.
  EXPECT_EQ(dialog->tvSharedData->Selected()->Text(), tree[tree.size() - 2]);
  EXPECT_NE(std::find(tree.begin(), tree.end(), u"Zeta Log"), tree.end());
}

TEST_F(SharedDataDialogTest, ADoubleClickOnAFieldConfirmsLikeOk) {
  ForControl(u"text");
  EXPECT_EQ(Show([&](TSharedDataDialog& s) {
              s.tvSharedData->SetSelected(Node(u"Owner"));
              // The handler acts on the current selection, so Owner is selected first. Show
              // replaces only a result of mrNone, so mrOk can come only from the handler.
              s.OnTvDblClick(s.tvSharedData);
            }),
            mrOk);
  EXPECT_EQ(Get(u"datasrc"), u"/_charter/_owner");
}

}  // namespace
