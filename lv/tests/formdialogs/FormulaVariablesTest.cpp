// The global data's formula variables: what the editor offers per catalog item and the
// conversion between the references the user reads and the stored data-source paths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/forms/FormDoc.h"
#include "groundwork/ClvNamespace.h"
#include "lv/formdialogs/FormulaVariables.h"
#include "lv/tests/dialogs/DataDialogFixture.h"

namespace {

// Checks two providers that feed a formula editor with variables: one over a project's catalog
// items, one over the controls of a form. The setup builds two items, Risk and Team, and the
// stored references to one field of each. The catalog tests ask a provider created for "_risk"
// what it offers per category, then convert text to the stored form and back. The form test loads
// markup into a document and reads the field names offered for it. Both kinds are also run with
// nothing to read from.
class FormulaVariablesTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    lvtest::DataDialogTest::SetUp();
    risk = AddCategory(u"_risk", u"Risk");
    AddFields(risk, {{u"_cost", u"Cost", DATAFORMAT_FLOAT}, {u"_owner", u"Owner", DATAFORMAT_GUID}});
    team = AddCategory(u"_team", u"Team");
    AddFields(team, {{u"_sponsor", u"Sponsor"}});
    // A stored reference is the item's path plus the field's PF_NAME flag, so it can be built only
    // after AddFields has created the field. The tests compare against this text rather than a
    // fixed one.
    cost = u"[/_risk/" + risk->GetPropertyFlag(u"_cost", PF_NAME, nullptr) + u"]";
    sponsor = u"[/_team/" + team->GetPropertyFlag(u"_sponsor", PF_NAME, nullptr) + u"]";
  }
  using Variables = std::vector<IFormulaDlgVariableProvider::Variable>;
  CCustomCatalogItem *risk = nullptr, *team = nullptr;
  std::u16string cost, sponsor;
};

// The provider is created for "_risk", so Cost appears as "[Cost]" while Team's field carries its
// item, "[Team / Sponsor]". Owner has the GUID data type and must not appear in the list.
TEST_F(FormulaVariablesTest, TheEditedItemsPropertiesAreShortOthersNameTheirItemAndGuidsAreLeftOut) {
  CGlobalDataVariablesProvider variables(&Store(), u"_risk");
  std::vector<std::u16string> categories;
  variables.GetCategories(categories);
  EXPECT_NE(std::find(categories.begin(), categories.end(), u"Risk"), categories.end());
  EXPECT_NE(std::find(categories.begin(), categories.end(), u"Team"), categories.end());
  Variables offered;
  variables.GetVariables(u"Risk", offered);
  EXPECT_EQ(offered, (Variables{{u"Cost", u"[Cost]"}}));
  offered.clear();
  variables.GetVariables(u"Team", offered);
  EXPECT_EQ(offered, (Variables{{u"Sponsor", u"[Team / Sponsor]"}}));
  EXPECT_TRUE(variables.IsCurrentCategory(u"Risk"));
  EXPECT_FALSE(variables.IsCurrentCategory(u"Team"));
  EXPECT_EQ(variables.GetOutputName(), u"dummy_output_var_name");
}

// Each display text must give the stored text, and the stored text must survive a trip through the
// display form. "[Owner] + 1" stays as typed, because a field that is not offered has no reference
// to convert to.
TEST_F(FormulaVariablesTest, DisplayReferencesMatchInAnyCaseOutsideQuotesAndGoBack) {
  CGlobalDataVariablesProvider variables(&Store(), u"_risk");
  const struct {
    std::u16string display, stored;
  } cases[] = {
      {u"[cost]*2", cost + u"*2"},
      {u"[COST] + [team / SPONSOR]", cost + u" + " + sponsor},
      {u"\"[Cost]\" & [Cost]", u"\"[Cost]\" & " + cost},
      {u"[Owner] + 1", u"[Owner] + 1"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(variables.DisplayToFormula(c.display.c_str()), c.stored) << lvtest::Utf8(c.display);
    const std::u16string shown = variables.FormulaToDisplay(c.stored.c_str());
    // The round trip is compared in stored form, not with the typed text, because the case typed
    // by the user is not kept in storage: "[cost]*2" and "[Cost]*2" name the same field.
    EXPECT_EQ(variables.DisplayToFormula(shown.c_str()), c.stored) << lvtest::Utf8(c.display);
  }
  // The two directions differ here. A stored path is turned into its display form even inside
  // quotes, while a display reference inside quotes is left as it is.
  EXPECT_EQ(variables.FormulaToDisplay((u"\"" + cost + u"\"").c_str()), u"\"[Cost]\"") << "quotes too";
  EXPECT_EQ(variables.DisplayToFormula(nullptr), u"");
}

TEST_F(FormulaVariablesTest, WithoutAStoreOrATypeNothingIsOfferedOrConverted) {
  // The first provider has no store and the second has a store but an empty type. Either lack is
  // enough to give no categories and to pass formulas through unchanged.
  for (CGlobalDataVariablesProvider variables :
       {CGlobalDataVariablesProvider(nullptr, u"_risk"), CGlobalDataVariablesProvider(&Store(), u"")}) {
    std::vector<std::u16string> categories;
    variables.GetCategories(categories);
    EXPECT_TRUE(categories.empty());
    EXPECT_EQ(variables.DisplayToFormula(u"[Cost]"), u"[Cost]");
    EXPECT_EQ(variables.FormulaToDisplay(cost.c_str()), cost);
  }
}

// The expected list has no Notes, which is rich text, and no Total, the control being edited.
// Names come without brackets, so conversion in either direction changes nothing.
TEST_F(FormulaVariablesTest, TheFormOffersItsFieldsButRichTextAndTheEditedControlByBareName) {
  auto* form = new CFormDocument();
  project->GetDocs()->Add(form);
  const std::string html =
      std::string("<html xmlns:clv=\"") + groundwork::kClvNamespaceURI +
      "\"><body>"
      "<span clv:control=\"text\" id=\"c\" clv:controlname=\"Cost\" clv:datatype=\"decimal\"></span>"
      "<span clv:control=\"richtext\" id=\"n\" clv:controlname=\"Notes\"></span>"
      "<span clv:control=\"date\" id=\"d\" clv:controlname=\"Due\"></span>"
      "<span clv:control=\"formula\" id=\"t\" clv:controlname=\"Total\" clv:datatype=\"decimal\">"
      "</span><span clv:control=\"text\" id=\"u\" clv:controlname=\"total\" "
      "clv:datatype=\"text\"></span></body></html>";
  form->SetData(html.c_str(), nullptr, /*rebuild=*/true);
  CFormCtrlVariablesProvider variables(form, u"Total", u"Total");
  std::vector<std::u16string> categories;
  variables.GetCategories(categories);
  EXPECT_TRUE(categories.empty());
  Variables offered;
  variables.GetVariables(u"", offered);
  // The control "total" is still offered although "Total" is being edited: the edited control is
  // left out by its exact case.
  EXPECT_EQ(offered, (Variables{{u"Cost", u"Cost"}, {u"Due", u"Due"}, {u"total", u"total"}}));
  EXPECT_EQ(variables.GetOutputName(), u"Total");
  EXPECT_FALSE(variables.IsCurrentCategory(u""));
  EXPECT_EQ(variables.DisplayToFormula(u"Cost * 2"), u"Cost * 2");
  EXPECT_EQ(variables.FormulaToDisplay(nullptr), u"");
  offered.clear();
  // A provider without a form must leave the list empty.
  CFormCtrlVariablesProvider(nullptr, u"", u"").GetVariables(u"", offered);
  EXPECT_TRUE(offered.empty());
}

}  // namespace
