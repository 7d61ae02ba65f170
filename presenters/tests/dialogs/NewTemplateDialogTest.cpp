// The template collection and the server edition's new-from-template dialog: grouping and
// defaults, the dialog's calls against the loopback dashboard, its messages, and the
// window settings (stored values of any size included).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "presenters/PresentersStrings.h"
#include "presenters/dialogs/NewTemplateDialog.h"
#include "presenters/tests/FakeMainWindow.h"
#include "presenters/tests/LoopbackDashboard.h"
#include "presenters/tests/dialogs/DialogTestSupport.h"

namespace presenters {
namespace {

using test::FakeMainWindow;
using test::U8;

// Tests the template collection alone first, then the dialog's view model on top of it. The
// collection sorts records into categories and picks a default for each. The view model reads
// stored window settings, asks a proxy for the templates of one type and pushes the results into
// the dialog; user choices come back through SetSelectedCategory and Commit, and the chosen id
// ends up in the state. A recording dialog keeps every push as text, so the tests can check order
// as well as values. The fixture supplies a signed-in loopback server, settings and a screen of
// adjustable resolution.
std::unique_ptr<CTemplateInfo> Record(const char16_t* name, const char16_t* category,
                                      const char16_t* key = u"Project") {
  return std::make_unique<CTemplateInfo>(name, std::u16string(u"id-") + name, key, u"2024-05-01", u"Ann", u"About it",
                                         category);
}

// A null list and an empty one both give an empty vector, so tests that care about the difference
// compare the pointer itself.
std::vector<std::string> Names(const TemplateList* list) {
  std::vector<std::string> names;
  if (list)
    for (auto* model : *list) names.push_back(U8(model->GetName()));
  return names;
}

std::vector<std::string> CategoryNames(const CategoryList& list) {
  std::vector<std::string> names;
  for (auto* category : list) names.push_back(U8(category->GetName()));
  return names;
}

TEST(TemplateCollectionTest, GroupsByTrimmedCategoriesAndKeepsUncategorizedSecond) {
  std::vector<std::unique_ptr<CTemplateInfo>> records;
  // Split at the semicolons this gives " Quality ", " " and "Lean"; after trimming, the blank
  // piece is dropped and the record belongs to two categories.
  records.push_back(Record(u"Charter", u" Quality ; ;Lean"));
  records.push_back(Record(u"Blank", u""));
  records.push_back(Record(u"Only separators", u" ; ;  "));
  records.push_back(Record(u"Kaizen", u"Lean"));
  CTemplateCollectionViewModel collection(std::move(records));

  // The two built-in categories come first, the rest in order of first appearance: Quality
  // precedes Lean because Charter names it first, where an alphabetical list would turn them
  // round.
  EXPECT_EQ(CategoryNames(collection.GetCategories()),
            (std::vector<std::string>{"All", "Uncategorized", "Quality", "Lean"}));
  EXPECT_EQ(collection.GetCategories()[2]->GetId(), u"Quality");
  EXPECT_EQ(Names(collection.GetTemplatesForCategory(kAllCategoryId)),
            (std::vector<std::string>{"Charter", "Blank", "Only separators", "Kaizen"}));
  EXPECT_EQ(Names(collection.GetTemplatesForCategory(kUncategorizedCategoryId)),
            (std::vector<std::string>{"Blank", "Only separators"}));
  EXPECT_EQ(Names(collection.GetTemplatesForCategory(u"Lean")), (std::vector<std::string>{"Charter", "Kaizen"}));
  // A category that no record names gives null, unlike a known one without templates, which gives
  // an empty list.
  EXPECT_EQ(collection.GetTemplatesForCategory(u"Define"), nullptr);
  EXPECT_EQ(collection.GetDefaultTemplateForCategory(u"Lean")->GetName(), u"Charter");
}

TEST(TemplateCollectionTest, DefaultIsTheLeastNameInLogicalOrderAndEmptyUncategorizedHasNone) {
  std::vector<std::unique_ptr<CTemplateInfo>> records;
  records.push_back(Record(u"Map 10", u"Maps"));
  records.push_back(Record(u"Map 9", u"Maps"));
  records.push_back(Record(u"map 2", u"Maps"));
  records.push_back(Record(u"MAP 2", u"Maps"));  // equal without case: the first stays
  CTemplateCollectionViewModel collection(std::move(records));
  // Digit runs compare as numbers, so 2 comes before 9 and 10; comparing character by character
  // would put "Map 10" first.
  EXPECT_EQ(collection.GetDefaultTemplateForCategory(u"Maps")->GetName(), u"map 2");
  EXPECT_EQ(collection.GetDefaultTemplateForCategory(kAllCategoryId)->GetName(), u"map 2");
  EXPECT_EQ(collection.GetDefaultTemplateForCategory(kUncategorizedCategoryId), nullptr);
  // Uncategorized exists even when every record has a category: its list is there but empty, and
  // so it has no default.
  EXPECT_TRUE(collection.GetTemplatesForCategory(kUncategorizedCategoryId)->empty());
}

TEST(TemplateCollectionTest, ImageNumbersFollowTheExactKey) {
  // The whole key must match, case included: "form" falls through to 9, the same number as an
  // empty key, while "Form" gives 3.
  const std::pair<const char16_t*, int> cases[] = {{u"Project", 0},
                                                   {u"Process Map", 1},
                                                   {u"Value Stream Map", 2},
                                                   {u"Form", 3},
                                                   {u"Form\\Analysis Capture", 3},
                                                   {u"Brainstorm\\Idea Map", 4},
                                                   {u"Brainstorm\\Fishbone", 5},
                                                   {u"Brainstorm\\CT Tree", 6},
                                                   {u"Ballot", 7},
                                                   {u"Presentation", 8},
                                                   {u"form", 9},
                                                   {u"", 9}};
  for (auto [key, image] : cases) EXPECT_EQ(CTemplateInfoViewModel::GetImageTypeFromKey(key), image) << U8(key);
}

// The window as the view model drives it: every call as one line.
class RecordingNewTemplateDialog : public INewTemplateDialog {
 public:
  void SetTemplates(const TemplateList& list) override {
    calls.push_back("SetTemplates(" + Join(Names(&list)) + ")");
    // Copies the pointers, not the models, so they may be used only while the models' owner lives.
    shown = list;
  }
  void SetCategories(const CategoryList& list) override {
    calls.push_back("SetCategories(" + Join(CategoryNames(list)) + ")");
    // Kept so that a test can hand one of the view model's own category objects back to it, as a
    // user's click would.
    categories = list;
  }
  void SetSelectedCategory(CCategoryInfoViewModel* c) override {
    calls.push_back("SetSelectedCategory(" + U8(c->GetName()) + ")");
  }
  // Null is a normal argument here, sent when the selected category has no templates. The category
  // above is dereferenced unchecked and must not be null.
  void SetSelectedTemplate(CTemplateInfoViewModel* t) override {
    calls.push_back("SetSelectedTemplate(" + (t ? U8(t->GetName()) : std::string("null")) + ")");
  }
  void SetCreated(const std::u16string& text) override { calls.push_back("SetCreated(" + U8(text) + ")"); }
  void SetCreatedBy(const std::u16string& text) override { calls.push_back("SetCreatedBy(" + U8(text) + ")"); }
  void SetDescription(const std::u16string& text) override { calls.push_back("SetDescription(" + U8(text) + ")"); }
  void SetOkEnabled(bool on) override { calls.push_back(on ? "SetOkEnabled(1)" : "SetOkEnabled(0)"); }
  void SetCategoriesVisible(bool on) override {
    calls.push_back(on ? "SetCategoriesVisible(1)" : "SetCategoriesVisible(0)");
  }
  void SetViewStyle(ENewTemplateDialogViewStyle style) override {
    calls.push_back("SetViewStyle(" + std::to_string(style) + ")");
  }
  void SetSize(int minW, int minH, int w, int h) override {
    calls.push_back("SetSize(" + std::to_string(minW) + "," + std::to_string(minH) + "," + std::to_string(w) + "," +
                    std::to_string(h) + ")");
  }
  void ShowError(const std::u16string& message) override { calls.push_back("ShowError(" + U8(message) + ")"); }
  void CloseDialog() override { calls.push_back("CloseDialog()"); }

  // An empty list gives an empty text, which is why an empty category is recorded as
  // "SetTemplates()".
  static std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : "|") + name;
    return text;
  }
  std::vector<std::string> calls;
  TemplateList shown;
  CategoryList categories;
};

// A template proxy whose replies fail with a code the server cannot produce.
struct FailingTemplateProxy : ITemplateProxy {
  struct Reply : CBaseResponse, ITemplateResponse {
    // Sets the inherited error code directly; nothing is parsed, so the reply carries its code and
    // no templates.
    explicit Reply(double code) { m_errorCode = code; }
    void ParseServerResponse() override {}
    void GetTemplateMetadata(std::vector<CTemplateInfo*>&) override {}
  };
  // Each call makes a new reply with the code held at that moment, and the proxy keeps no pointer
  // to it. A test must therefore set the code before the view model asks.
  ITemplateResponse* GetTemplates(const char16_t*, const char16_t*) override { return new Reply(code); }
  double code = 0;
};

class NewTemplateDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sign-in comes before the proxy is created, and a failed fatal assertion in SetUp keeps
    // the test body from running.
    ASSERT_TRUE(dashboard.SignIn());
    proxy = dashboard.Create<ITemplateProxy>(IID_ITemplateProxy);
  }
  // Uses the loopback server's proxy unless a test passes its own. The state is given the
  // addresses of the fixture's settings and screen, so it must not outlive the fixture.
  CTessarinNewTemplateDialogState State(const char16_t* type, ITemplateProxy* with = nullptr) {
    return CTessarinNewTemplateDialogState(dashboard.url, type, with ? with : proxy.get(), &window.Settings(), &screen);
  }
  void SetTemplates(std::vector<lvtest::DashboardTestServer::Template> templates) {
    dashboard.server.SetTemplates(std::move(templates));
  }

  // Members are destroyed in reverse order, so the proxy goes before the dashboard that created
  // it.
  test::LoopbackDashboard dashboard;
  std::unique_ptr<ITemplateProxy> proxy;
  FakeMainWindow window{"settings.xml"};
  test::FixedScreen screen;
  RecordingNewTemplateDialog dialog;
};

TEST_F(NewTemplateDialogTest, BindingShowsCategoriesAndSelectsTheDefaultOfAll) {
  SetTemplates({{"Project", "Plan B", "Lean", "2024-05-01", "Ann", "Second"},
                {"Project", "Plan A", "Define", "2024-05-02", "Bob", "First"},
                {"Form", "Not asked for", "", "", "", ""}});
  auto state = State(u"Project");
  CTessarinNewTemplateDialogViewModel model(&state);
  model.SetBinding(&dialog);
  // Size and style come first, then the categories, and only then the selections that refer to
  // them. Selecting "All" sends its templates, the default among them and that template's details.
  // Plan A is chosen although it arrived second, and the "Form" record is absent because only
  // "Project" was asked for.
  EXPECT_EQ(dialog.calls,
            (std::vector<std::string>{"SetSize(593,412,593,412)", "SetViewStyle(0)",
                                      "SetCategories(All|Uncategorized|Lean|Define)", "SetCategoriesVisible(1)",
                                      "SetSelectedCategory(All)", "SetTemplates(Plan B|Plan A)",
                                      "SetSelectedTemplate(Plan A)", "SetCreated(2024-05-02)", "SetCreatedBy(Bob)",
                                      "SetDescription(First)", "SetOkEnabled(1)"}));

  // "Uncategorized" is empty here: an empty list, OK disabled, and OK does nothing.
  dialog.calls.clear();
  model.SetSelectedCategory(dialog.categories[1]);
  EXPECT_EQ(dialog.calls, (std::vector<std::string>{"SetTemplates()", "SetSelectedTemplate(null)", "SetCreated()",
                                                    "SetCreatedBy()", "SetDescription()", "SetOkEnabled(0)"}));
  // With no template selected Commit makes no call, so the last line is still the one from the
  // selection above.
  model.Commit();
  EXPECT_EQ(dialog.calls.back(), "SetOkEnabled(0)");
  EXPECT_TRUE(state.GetSelectedTemplate().empty());

  // Index 2 is Lean, which holds only Plan B; that becomes the default at once, so Commit has an
  // id to store before the dialog closes.
  model.SetSelectedCategory(dialog.categories[2]);
  model.Commit();
  EXPECT_EQ(dialog.calls.back(), "CloseDialog()");
  EXPECT_EQ(state.GetSelectedTemplate(), u"T-1");
}

TEST_F(NewTemplateDialogTest, TemplatesWithoutCategoriesHideTheBox) {
  // " ; " has only blank pieces and counts as no category, so both records are uncategorized and
  // there is nothing to choose between.
  SetTemplates({{"Ballot", "Vote 2", "", "", "", ""}, {"Ballot", "vote 10", " ; ", "", "", ""}});
  auto state = State(u"Ballot");
  CTessarinNewTemplateDialogViewModel model(&state);
  model.SetBinding(&dialog);
  // The slice skips size and style and stops before the details. It starts with the hidden box, so
  // no category list was sent before it. "Vote 2" wins because 2 is less than 10 as a number.
  EXPECT_EQ(std::vector<std::string>(dialog.calls.begin() + 2, dialog.calls.begin() + 6),
            (std::vector<std::string>{"SetCategoriesVisible(0)", "SetSelectedCategory(All)",
                                      "SetTemplates(Vote 2|vote 10)", "SetSelectedTemplate(Vote 2)"}));
}

TEST_F(NewTemplateDialogTest, FailuresShowTheirMessageAndLeaveOkDisabled) {
  SetTemplates({{"Project", "Plan", "", "", "", ""}});
  FailingTemplateProxy failing;
  // A reply without templates gets a message chosen by the requested type; a failed one gets a
  // message chosen by its code, 1102 to 1104 giving 29001 to 29003.
  const struct {
    const char16_t* type;
    double code;  // 0: the loopback server's empty reply
    int message;
  } cases[] = {{u"Brainstorm\\CT Tree", 0, 29008}, {u"Form\\Analysis Capture", 0, 29011},
               {u"Flow Chart", 0, 29004},          {u"Project", 1102, 29001},
               {u"Project", 1103, 29002},          {u"Project", 1104, 29003}};
  for (const auto& c : cases) {
    failing.code = c.code;
    auto state = State(c.type, c.code ? &failing : nullptr);
    RecordingNewTemplateDialog shown;
    {
      // The model is gone before the calls are counted, so the count also covers anything its
      // destructor might send to the dialog.
      CTessarinNewTemplateDialogViewModel model(&state);
      model.SetBinding(&shown);
      model.Commit();
    }
    // Fatal, because the lines below index up to 6 and would read past the end of a shorter list.
    ASSERT_EQ(shown.calls.size(), 7u) << U8(c.type);
    EXPECT_EQ(shown.calls[2], "ShowError(" + U8(LoadPresentersString(c.message)) + ")");
    EXPECT_EQ(shown.calls[6], "SetOkEnabled(0)");
    EXPECT_TRUE(state.GetSelectedTemplate().empty());
  }
  EXPECT_NE(U8(LoadPresentersString(29011)).find("'Analysis Capture'"), std::string::npos);
}

TEST_F(NewTemplateDialogTest, WindowSettingsAreHeldToTheirBoundsAndScaled) {
  // Stored sizes count at 96 pixels per inch and are held between a minimum of 593 by 412 and an
  // upper bound, then scaled. At 120, a stored 400 by 300 is raised to the minimum and becomes 593
  // * 120 / 96 = 741.25, cut to 741, and 412 * 1.25 = 515. Likewise 800.9 is cut to 800, and 1e300
  // is held to 32767. NaN ends at 593, as no comparison with it is true and it cannot be converted
  // to a pixel count.
  const struct {
    double storedWidth, storedHeight, pixelsPerInch;
    const char* style;
    std::string size;
    // The stored word must match exactly: "Icon" gives 1, while "icon", "List" and an empty text
    // give 0.
    int viewStyle;
  } cases[] = {
      {400, 300, 96, "Icon", "SetSize(593,412,593,412)", 1},
      {400, 300, 120, "icon", "SetSize(741,515,741,515)", 0},
      {800.9, 600, 96, "List", "SetSize(593,412,800,600)", 0},
      {std::numeric_limits<double>::quiet_NaN(), 1e300, 96, "", "SetSize(593,412,593,32767)", 0},
      // the store keeps no infinity: the default
      {std::numeric_limits<double>::infinity(), -1e300, 192, "", "SetSize(1186,824,1186,824)", 0},
  };
  for (const auto& c : cases) {
    // All three settings are rewritten for each case, since the fixture's store keeps its values
    // from one round to the next.
    window.Settings().SetNumeric(u"General\\Windows\\NewTemplate", u"Width", c.storedWidth);
    window.Settings().SetNumeric(u"General\\Windows\\NewTemplate", u"Height", c.storedHeight);
    window.Settings().SetString(u"General\\Windows\\NewTemplate", u"ViewStyle", groundwork::FromUtf8(c.style).c_str());
    screen.pixelsPerInch = c.pixelsPerInch;
    // Its code stays 0, so the reply is merely empty; just the first two calls matter here, and
    // they come before the templates.
    FailingTemplateProxy failing;
    auto state = State(u"Project", &failing);
    RecordingNewTemplateDialog shown;
    CTessarinNewTemplateDialogViewModel model(&state);
    model.SetBinding(&shown);
    EXPECT_EQ(shown.calls[0], c.size) << c.storedWidth;
    EXPECT_EQ(shown.calls[1], "SetViewStyle(" + std::to_string(c.viewStyle) + ")");
  }
}

TEST_F(NewTemplateDialogTest, ClosingStoresSizeAtNinetySixDpiAndTheViewStyle) {
  FailingTemplateProxy failing;
  auto state = State(u"Project", &failing);
  // Changed after the state was made, yet still seen by the model, because the state was given the
  // screen's address and not a copy of its resolution.
  screen.pixelsPerInch = 120;
  {
    CTessarinNewTemplateDialogViewModel model(&state);
    model.SetViewStyle(ntvsLargeIcons);
    // One pixel under the minimum each way, so both are raised to 593 by 412 before the conversion
    // to 96 per inch: 593 * 96 / 120 = 474.4 and 412 * 96 / 120 = 329.6. Storing raw pixels would
    // make the window grow each time it was reopened on such a screen.
    model.SetSize(592, 411);
  }
  EXPECT_DOUBLE_EQ(window.Settings().GetNumeric(u"General\\Windows\\NewTemplate", u"Width", 0), 593 * 96 / 120.0);
  EXPECT_DOUBLE_EQ(window.Settings().GetNumeric(u"General\\Windows\\NewTemplate", u"Height", 0), 412 * 96 / 120.0);
  // The style is stored as the word that reading turns back into style 1, not as a number.
  EXPECT_EQ(std::u16string(window.Settings().GetString(u"General\\Windows\\NewTemplate", u"ViewStyle", u"")), u"Icon");
}

TEST(TraditionalNewTemplateDialogStateTest, KeepsTheCallersListAndTheChoicesInOrder) {
  const std::vector<std::u16string> found{u"/t/a.lvt", u"/t/b.lvt"};
  // The state keeps the address of the caller's list, as the pointer comparison below shows, so
  // the list must outlive it.
  CTraditionalNewTemplateDialogState state(u"Project", u"Charter", &found, /*allowMultiSelect=*/true);
  state.AddSelectedTemplate(found[1]);
  state.AddSelectedTemplate(found[0]);
  EXPECT_EQ(state.GetTemplates(), &found);
  // The choices stay in the order they were added, here the reverse of the list they were taken
  // from.
  EXPECT_EQ(state.GetSelectedTemplates(), (std::vector<std::u16string>{u"/t/b.lvt", u"/t/a.lvt"}));
  EXPECT_TRUE(state.GetAllowMultiSelect());
  CTraditionalNewTemplateDialogState bare(u"Form");
  EXPECT_EQ(bare.GetTemplates(), nullptr);
  EXPECT_FALSE(bare.GetAllowMultiSelect());
}

}  // namespace
}  // namespace presenters
