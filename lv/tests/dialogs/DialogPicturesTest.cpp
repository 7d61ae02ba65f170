// Pictures of the data definition dialogs in their main states, written offscreen to the
// build's screenshot folder for a person to look at; the test checks only that each was
// written and that every control lies inside its form.

#include <gtest/gtest.h>

#include <string>

#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/NewCategoryDialog.h"
#include "lv/formdialogs/HtmlElementProperties.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"

using namespace vcl;
using namespace vcltest;

namespace {

// The base fixture supplies the services project, whose document the dialogs work on. Each dialog
// is a local of its test, so it is destroyed before TearDown releases that project.
class DialogPicturesTest : public lvtest::DataDialogTest {
 protected:
  static std::u16string ProposeName(const char16_t* name) { return ProposeCodeName(name); }
  static void Picture(TForm& form, const char* name) { lvtest::Picture(form, name); }
};

// The first dialog goes through all its states in sequence, so each picture is taken on top of the
// input left by the steps before it; reordering the steps changes the later pictures.
TEST_F(DialogPicturesTest, TheFieldDialogInItsMainStates) {
  // The category and its string field have to be in the document before Setup, which refers to
  // them only by key.
  AddCategory(u"_risk", u"Risk")
      ->CreateProperty(u"_cost", u"Cost", u"Cost", DATAFORMAT_STRING, CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  TNewFieldDialog field(Application);
  field.Setup(u"_risk", u"", u"", ftmAll);
  field.Show();
  TypeText(*field.ebDisplayName, u"Order Cost (USD)");
  Picture(field, "field-new.png");
  Choose(*field.cbFieldType, u"Integer");
  // The advanced part is opened before its minimum box is checked, so that the picture shows both.
  Click(*field.lblAdvanced);
  Check(*field.xbIntegerMin);
  Picture(field, "field-integer-advanced.png");
  Choose(*field.cbFieldType, u"List");
  Check(*field.xbBlank);
  // The result of EnterRow is dropped here, so a refused row would show only in the picture and
  // not as a failure.
  EnterRow(*field.gvListValues, u"Red", u"1");
  EnterRow(*field.gvListValues, u"Blue", u"2");
  Picture(field, "field-list.png");
  Choose(*field.cbFieldType, u"Formula");
  Picture(field, "field-formula.png");

  TNewFieldDialog edit(Application);
  // Naming an existing field as the third argument edits it. Cost was created as a string, so
  // choosing Date below is a change of type.
  edit.Setup(u"_risk", u"", u"_cost", ftmAll);
  edit.Show();
  Choose(*edit.cbFieldType, u"Date");
  Picture(edit, "field-edit-warning.png");

  TNewFieldDialog activity(Application);
  // This category is not added by the test, unlike the one used above.
  activity.Setup(u"activity", u"", u"", ftmAll);
  activity.Show();
  Picture(activity, "field-activity.png");
}

TEST_F(DialogPicturesTest, TheCategoryDialogNewAndEdited) {
  TNewCategoryDialog fresh(Application);
  fresh.Show();
  TypeText(*fresh.ebName, u"Risk Register");
  Picture(fresh, "category-new.png");
  Click(*fresh.imgExpandAdvanced);
  Picture(fresh, "category-new-advanced.png");

  AddCategory(u"_risk", u"Risk");
  TNewCategoryDialog edit(Application);
  edit.SetCategory(u"_risk", ckKeep);
  edit.Show();
  Picture(edit, "category-edit.png");
}

TEST_F(DialogPicturesTest, TheSharedDataDialogsPages) {
  CCustomCatalogItem* risk = AddCategory(u"_risk", u"Risk Register");
  // The keys are an underscore plus the proposed code name. The comparison goes through a
  // std::u16string because comparing two char16_t pointers would compare addresses instead of
  // text.
  for (const char16_t* name : {u"Owner", u"Level", u"Due", u"Notes"})
    risk->CreateProperty((u"_" + ProposeName(name)).c_str(), name, name, DATAFORMAT_STRING,
                         name == std::u16string(u"Due") ? CONTROLTYPE_DATE : CONTROLTYPE_SINGLE, u"", u"", u"", u"",
                         u"");
  // The dialog is handed the address of this map, so the map is declared first and thereby
  // outlives it.
  CHtmlElementProperties map;
  CHtmlElementProperties::SetProperty(map, u"control", u"text");
  CHtmlElementProperties::SetProperty(map, u"repeatrowindex", u"0");
  CHtmlElementProperties::SetProperty(map, u"datasrc-row", u"/_risk");
  TSharedDataDialog field(Application);
  field.SetControlProperties(&map, u"datasrc");
  field.Show();
  // Tree children are picked by position under the first root node: child 0 for the info picture,
  // child 3 for the hint picture.
  field.tvSharedData->SetSelected(field.tvSharedData->Items().GetFirstNode()->Item(0));
  Picture(field, "shared-field-info.png");
  field.tvSharedData->SetSelected(field.tvSharedData->Items().GetFirstNode()->Item(3));
  Picture(field, "shared-field-hint.png");

  // This second map describes a whole table with a row filter, and the dialog is opened on its row
  // source instead of on a single field.
  CHtmlElementProperties table;
  CHtmlElementProperties::SetProperty(table, u"control", u"datatable");
  CHtmlElementProperties::SetProperty(table, u"datasrc-row", u"/_risk");
  CHtmlElementProperties::SetProperty(table, u"datamode-row", u"filter");
  CHtmlElementProperties::SetProperty(table, u"filter-row", u"_owner starts 'A'");
  TSharedDataDialog rows(Application);
  rows.SetControlProperties(&table, u"datasrc-row");
  rows.Show();
  Picture(rows, "shared-category-info.png");
  ChooseTab(*rows.pcPages, u"Filter");
  Picture(rows, "shared-filter.png");
}

}  // namespace
