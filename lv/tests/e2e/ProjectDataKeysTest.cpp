// The project data page shows one section at a time; the keys go only where it shows.
// Tab from a section's first field, as the page opens it, goes on through that section's
// fields and never into the fields of the sections not shown, whatever is typed there;
// a value refused in the shown section keeps that section shown when another section's tab
// is clicked. Typed through the X server, in en-US and in de-DE, for every section.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

#include "core/globaldata/DataItem.h"
#include "lv/customdata/CustomDataHtml.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/projecttree/ProjectVw.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "testkit/TestLocale.h"

namespace project_data_keys {

using e2e::Utf8;
using Fields = std::map<std::u16string, std::u16string>;

struct SectionCase {
  const char* name;
  const char* locale;
  const char16_t* section;
};
void PrintTo(const SectionCase& c, std::ostream* out) { *out << c.name; }

class ProjectDataKeysOnDisplay : public e2e::E2eTest, public testing::WithParamInterface<SectionCase> {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    E2eTest::SetUp();
  }
  // Every control of the page by its data source, with the text it shows.
  static Fields PageFields(THtmlView& view) {
    Fields fields;
    html::Node* page = html::NodeFromInterface(view.wbBrowser->Document());
    if (!page) return fields;
    for (html::Element* e : page->OwnerDocument().AllElements())
      if (const std::u16string* source = e->GetAttribute(u"clv:datasrc"); source && e->HasAttribute(u"clv:control"))
        fields[*source] = e->TextContent();
    return fields;
  }
  static bool InSection(const std::u16string& source, const std::u16string& section) {
    return source.rfind(u"/" + section + u"/", 0) == 0;
  }
  // The program started, Financial Data opened from the tree and the case's section shown
  // by its tab, its first field given the caret.
  TProjectView& OpenOnSection() {
    Start();
    EXPECT_TRUE(vcltest::WaitUntilManaged(Main()));
    auto* data = dynamic_cast<TProjectView*>(&OpenPageView(u"Financial Data"));
    if (!data) throw vcltest::FindError("Financial Data shows no project data page");
    const std::u16string section = GetParam().section;
    if (section != data->GetCurrentSection()) ClickPageElement(*data->wbBrowser, u"tab_" + section);
    vcltest::WaitOnDisplay([] { return false; }, 500);
    return *data;
  }
  // The value the project stores for a data source "/section/property".
  static std::u16string Stored(TProjectView& view, const std::u16string& source) {
    const size_t slash = source.find(u'/', 1);
    if (slash == std::u16string::npos) return u"<no property>";
    CDataItem* item = nullptr;
    FindCategoryAndItem(source.substr(1, slash - 1).c_str(), view.Store(), nullptr, &item);
    return item ? item->GetProperty(source.substr(slash + 1).c_str()) : u"<no item>";
  }
};

TEST_P(ProjectDataKeysOnDisplay, TabAndTypingStayInTheSectionShown) {
  const SectionCase& c = GetParam();
  lvtest::ScopedUserLocale locale(c.locale);
  TProjectView& view = OpenOnSection();
  TProjectView* data = &view;
  ASSERT_EQ(Utf8(data->GetCurrentSection()), Utf8(c.section));
  const Fields before = PageFields(view);

  vcltest::ScreenTypist typist(0);
  typist.Key("Tab Tab").Type("HIDDEN");
  EXPECT_TRUE(vcltest::TypeWhileDelivering(typist));
  Screenshot(std::string(c.name) + "-typed");

  const Fields after = PageFields(view);
  std::u16string typedInto;
  for (const auto& [source, text] : after) {
    if (text.find(u"HIDDEN") != std::u16string::npos) typedInto = source;
    if (!InSection(source, c.section)) {
      EXPECT_EQ(Utf8(text), Utf8(before.at(source))) << Utf8(source) << " not shown";
    }
  }
  EXPECT_TRUE(InSection(typedInto, c.section)) << "the text went into \"" << Utf8(typedInto) << "\"";

  // Another section's tab: a refused value keeps its section shown; an accepted one is
  // stored in the section it was typed into.
  const std::u16string other = std::u16string(c.section) == u"project" ? u"financial" : u"project";
  ClickPageElement(*view.wbBrowser, u"tab_" + other);
  const bool stored = Stored(*data, typedInto) == u"HIDDEN";
  const bool shown = data->GetCurrentSection() == c.section;
  EXPECT_TRUE(shown != stored) << "section shown: " << Utf8(data->GetCurrentSection()) << ", HIDDEN stored: " << stored;
  if (shown) {
    EXPECT_NE(PageFields(view)[typedInto].find(u"HIDDEN"), std::u16string::npos) << "the refused text stays";
  }
  if (!shown) {
    Save();
    const Fields saved = PageFields(view);
    for (const auto& [source, text] : saved)
      if (!InSection(source, c.section)) {
        EXPECT_EQ(Utf8(text), Utf8(before.at(source))) << Utf8(source) << " saved";
      }
  }
}

// clang-format off
const SectionCase kSections[] = {
    {"ProjectEnUs", "en-US", u"project"},
    {"SummaryEnUs", "en-US", u"projectsummary"},
    {"FinancialEnUs", "en-US", u"financial"},
    {"MetricsEnUs", "en-US", u"capabilitymetric"},
    {"ProjectDeDe", "de-DE", u"project"},
    {"SummaryDeDe", "de-DE", u"projectsummary"},
    {"FinancialDeDe", "de-DE", u"financial"},
    {"MetricsDeDe", "de-DE", u"capabilitymetric"},
};
// clang-format on

std::string CaseName(const testing::TestParamInfo<SectionCase>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Sections, ProjectDataKeysOnDisplay, testing::ValuesIn(kSections), CaseName);

// A date typed wrong and another section's tab clicked: the section stays with the balloon,
// and what is typed next goes on into the date field shown, never into a hidden one.
using RefusedDateOnDisplay = ProjectDataKeysOnDisplay;

TEST_P(RefusedDateOnDisplay, ARefusedDateKeepsItsSectionShown) {
  const SectionCase& c = GetParam();
  const std::u16string date =
      std::u16string(c.section) == u"project" ? u"/project/startdate" : u"/capabilitymetric/goaldate";
  lvtest::ScopedUserLocale locale(c.locale);
  TProjectView& view = OpenOnSection();
  TProjectView* data = &view;
  const platform::ComPtr<IHTMLElement> field = FirstPageElementWith(*view.wbBrowser, u"clv:datasrc", date.c_str());
  ASSERT_NE(field.get(), nullptr);
  ClickPageElement(*view.wbBrowser, *field, date);
  const Fields before = PageFields(view);
  vcltest::ScreenTypist wrong(0);
  wrong.Key("ctrl+a").Type("31/31/31");
  EXPECT_TRUE(vcltest::TypeWhileDelivering(wrong));
  ClickPageElement(*view.wbBrowser, u"tab_financial");
  EXPECT_EQ(Utf8(data->GetCurrentSection()), Utf8(c.section)) << "the refused date's section stays shown";
  vcltest::ScreenTypist on(0);
  on.Type("x");
  EXPECT_TRUE(vcltest::TypeWhileDelivering(on));
  Screenshot(std::string(c.name) + "-refused");
  for (const auto& [source, text] : PageFields(view))
    if (source == date)
      EXPECT_EQ(Utf8(text), "31/31/31x") << "typing goes on in the date field";
    else
      EXPECT_EQ(Utf8(text), Utf8(before.at(source))) << Utf8(source);
}

const SectionCase kDateSections[] = {
    {"ProjectEnUs", "en-US", u"project"},
    {"MetricsEnUs", "en-US", u"capabilitymetric"},
    {"ProjectDeDe", "de-DE", u"project"},
    {"MetricsDeDe", "de-DE", u"capabilitymetric"},
};

INSTANTIATE_TEST_SUITE_P(Sections, RefusedDateOnDisplay, testing::ValuesIn(kDateSections), CaseName);

// A figure shown shortened to five significant digits (12345.75 as "12346") and passed
// over by Tab keeps its value in full: only a figure typed anew is stored.
class ShortenedFigureOnDisplay : public ProjectDataKeysOnDisplay {};

TEST_P(ShortenedFigureOnDisplay, TabThroughAShortenedFigureKeepsItsValue) {
  const SectionCase& c = GetParam();
  lvtest::ScopedUserLocale locale(c.locale);
  TProjectView& view = OpenOnSection();
  CDataItem* financial = nullptr;
  FindCategoryAndItem(u"financial", view.Store(), nullptr, &financial);
  ASSERT_NE(financial, nullptr);
  financial->SetProperty(u"hardsavings-estimate", u"12345.75");
  financial->SetProperty(u"softsavings-estimate", u"12345.75");
  Wait(TFieldPageView::kSharedDataDelayMs + 100);  // the changed figures are shown
  EXPECT_EQ(Utf8(PageFields(view)[u"/financial/hardsavings-estimate"]), "12346");
  vcltest::ScreenTypist typist(0);
  typist.Key("Tab Tab").Type("250").Key("Tab");  // Hard savings passed over, Soft savings typed
  EXPECT_TRUE(vcltest::TypeWhileDelivering(typist));
  Save();
  EXPECT_EQ(Utf8(Stored(view, u"/financial/hardsavings-estimate")), "12345.75");
  EXPECT_EQ(Utf8(Stored(view, u"/financial/softsavings-estimate")), "250");
}

INSTANTIATE_TEST_SUITE_P(Sections, ShortenedFigureOnDisplay,
                         testing::Values(SectionCase{"FinancialEnUs", "en-US", u"financial"},
                                         SectionCase{"FinancialDeDe", "de-DE", u"financial"}),
                         CaseName);

}  // namespace project_data_keys
