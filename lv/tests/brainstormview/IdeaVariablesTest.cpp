// Variables from ideas: selected idea nodes become unmapped X or Y variables after the
// instruction dialog (which "Don't show" switches off for both kinds), and variables
// chosen in the data-row dialog come back as unassigned ideas.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "lv/brainstormview/BrainstormListTaskPane.h"
#include "lv/brainstormview/IdeaVariables.h"
#include "lv/dialogs/DataItemListDialog.h"
#include "lv/tests/brainstormview/BrainstormProjectFixture.h"
#include "platform/base/Utf.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

// Turns selected idea nodes into variables and chosen variables into ideas, and checks both
// against the project's data store. SelectNew draws and selects the ideas, AnswerDialog queues the
// answer to the instruction dialog, and a click handler then does the work, so the answer has to
// be queued before the click. Names reads one property of the items of a type back from the store.
// A test skips itself when the project has no catalog for its variables.
class IdeaVariablesTest : public BrainstormProjectTest {
 protected:
  CDataStore& Store() { return *project->GetDataStore(); }
  std::vector<std::u16string> Names(const char16_t* type, const char16_t* property = u"name") {
    std::vector<std::u16string> names;
    for (CDataItem* item : Store().GetDataItemsOfType(type)) names.push_back(item->GetProperty(property));
    return names;
  }
  // Affinities of the captions, all selected.
  void SelectNew(std::vector<const char16_t*> captions) {
    std::vector<CIdea*> made;
    for (const char16_t* caption : captions) {
      made.push_back(Idea(caption, cq, CIdea::itAffinity));
      view->AddIdeaNode(Node(cq), made.back(), EPlace::kAfter, nullptr);
    }
    // Cleared after all nodes are in place, so that exactly the new ones end up selected whatever
    // adding them did to the selection.
    view->fcFlow->Selection().Clear();
    for (CIdea* each : made) view->fcFlow->Selection().Add(Node(each));
  }
  // The instruction dialog: what it showed, and the answer given with the box ticked or not.
  void AnswerDialog(vcl::TModalResult answer, bool dontShow, std::u16string* caption = nullptr) {
    // The script runs later, inside the click handler, so the string that caption points to must
    // still exist then.
    vcltest::ExpectModal(u"MakeVariablesDialog", [=](vcl::TCustomForm& form) {
      auto& dialog = static_cast<TMakeVariablesDialog&>(form);
      // Caption, title and instructions are joined with bars, which lets one search check the end
      // of one together with the start of the next.
      if (caption)
        *caption = dialog.Caption() + u"|" + dialog.lblTitle->Caption() + u"|" + dialog.reInstructions->Lines().Text();
      dialog.xbDontShow->SetChecked(dontShow);
      form.SetModalResult(answer);
    });
  }
  // A setting that was never saved reads as false.
  bool DontShow(const char16_t* value) { return settings->GetBool(u"General\\DontShow", value, false); }
};

TEST_F(IdeaVariablesTest, SelectedIdeasBecomeUnmappedVariablesUnderTheCatalogsNameCheck) {
  if (!Store().GetCatalogItemByType(u"xvariable")) GTEST_SKIP() << "no variable catalog in a bare project";
  // Five ideas make three variables: the second Speed equals the first once its blanks are
  // trimmed, and the blank caption has no name to give. Each line break becomes one space, so the
  // last is named Line one two.
  SelectNew({u"Speed", u"  Speed ", u"Oven\r\ntemperature", u"   ", u"Line\r\none\r\ntwo"});
  Idea(u"Ignored")->SetComments(u"not selected");
  // A node's Data points to its idea. The first selected node is Speed, so its comment must arrive
  // with the first variable.
  CIdea* first = static_cast<CIdea*>(view->fcFlow->Selection().GetItem(0)->Data);
  first->SetComments(u"Spindle");
  std::u16string shown;
  AnswerDialog(vcl::mrOk, /*dontShow=*/false, &shown);
  // 0 asks for X variables; the next test uses 1 for Y.
  view->OnActionsVariablesClick(0);
  EXPECT_EQ(Names(u"xvariable"), (std::vector<std::u16string>{u"Speed", u"Oven temperature", u"Line one two"}));
  EXPECT_EQ(Names(u"xvariable", u"comments")[0], u"Spindle");
  EXPECT_TRUE(Names(u"yvariable").empty());
  EXPECT_NE(shown.find(u"Make X Variables|Making X Variables from shapes:|"), std::u16string::npos)
      << platform::ToUtf8(shown);
  EXPECT_NE(shown.find(u"unmapped X variable"), std::u16string::npos) << platform::ToUtf8(shown);
  EXPECT_FALSE(DontShow(u"MakeXVariables"));
}

TEST_F(IdeaVariablesTest, CancelMakesNothingAndDontShowSwitchesOffBothKinds) {
  if (!Store().GetCatalogItemByType(u"yvariable")) GTEST_SKIP() << "no variable catalog in a bare project";
  SelectNew({u"Depth"});
  // The box is ticked and the dialog cancelled, to show that the tick counts only together with
  // OK.
  AnswerDialog(vcl::mrCancel, /*dontShow=*/true);
  view->OnDiagramMakeYVariablesClick();
  EXPECT_TRUE(Names(u"yvariable").empty());
  EXPECT_FALSE(DontShow(u"MakeYVariables")) << "a cancelled dialog saves nothing";
  // Ticked in the X dialog only, yet the Y setting is saved too, so the Y command further down
  // opens no dialog.
  AnswerDialog(vcl::mrOk, /*dontShow=*/true);
  view->OnDiagramMakeXVariablesClick();
  EXPECT_TRUE(DontShow(u"MakeXVariables"));
  EXPECT_TRUE(DontShow(u"MakeYVariables"));
  view->OnActionsVariablesClick(1);  // no dialog now
  EXPECT_EQ(vcltest::PendingScripts(), 0);
  // The X variable Depth made just before does not block a Y variable of the same name.
  EXPECT_EQ(Names(u"yvariable"), (std::vector<std::u16string>{u"Depth"}));
}

TEST_F(IdeaVariablesTest, ImportedVariablesBecomeUnassignedIdeasAndBringTheListForward) {
  CCatalogItem* catalog = Store().GetCatalogItemByType(u"yvariable");
  if (!catalog) GTEST_SKIP() << "no variable catalog in a bare project";
  for (const char16_t* name : {u"Depth", u"Width", u"Gloss"}) {
    // The new item is not yet in the catalog's collection; it gets its name and comments first and
    // is added last.
    CDataItem* item = catalog->CreateNewItem();
    item->SetProperty(u"name", name);
    item->SetProperty(u"comments", (std::u16string(u"about ") + name).c_str());
    catalog->AddItemToCollection(item);
  }
  vcltest::ExpectModal(u"TDataItemListDialog", [](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TDataItemListDialog&>(form);
    // Ticks every row but Width, so two of the three variables come back as ideas.
    for (int i = 0; i < dialog.RowCount(); ++i) dialog.SetChecked(i, dialog.RowText(i) != u"Width");
    form.SetModalResult(vcl::mrOk);
  });
  // 3 imports variables as ideas, the opposite direction to 0 and 1.
  view->OnActionsVariablesClick(3);
  // An idea without a parent that is not the central question counts as unassigned.
  std::vector<std::u16string> unassigned;
  CIdeas* ideas = shown->GetIdeas();
  for (int i = 0; i < ideas->GetCount(); ++i)
    if (CIdea* each = ideas->GetAt(i); !each->GetParent() && each != cq)
      unassigned.push_back(std::u16string(each->GetCaption()) + u"/" + each->GetComments());
  EXPECT_EQ(unassigned, (std::vector<std::u16string>{u"Depth/about Depth", u"Gloss/about Gloss"}));
  // A GUID without braces has 36 characters, so two of them and the comma make 73.
  EXPECT_EQ(Node(cq)->GetProperty(kUnassignedListProperty).size(), 2u * 36 + 1) << "two GUIDs and a comma";
  ASSERT_EQ(host->showing.size(), 1u);
  EXPECT_EQ(host->showing[0], static_cast<ITaskPane*>(view->ListPane()));
  // None ticked: the ideas stay and the pane is not brought forward again.
  vcltest::ExpectModalResult(u"TDataItemListDialog", vcl::mrOk);
  view->OnActionsVariablesClick(3);
  // The record was not cleared after the first import, so the one entry is still the pane shown
  // then.
  EXPECT_EQ(host->showing.size(), 1u);
}

}  // namespace
