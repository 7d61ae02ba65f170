// The installed templates the build writes into 1033/Templates: the template service lists
// each under its key with the description the new-from-template dialog shows; the formulas
// of the forms that compute (the FMEA's risk priority numbers with their high-risk format,
// the cause and effect matrix's and the Pugh matrix's weighted totals, the hypothesis
// test's decision) work out; a project template starts a project with its phases and tools.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/document/DocumentProperties.h"
#include "core/forms/FormDoc.h"
#include "core/formulas/ConditionTest.h"
#include "core/formulas/FormFormulaRun.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "formula/FormulaValues.h"
#include "groundwork/FileUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Utf.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/TemplateService.h"
#include "testkit/TestFiles.h"

namespace {

using Names = std::vector<std::u16string>;

// The trailing slash lets callers append a bare file name. The locale path is joined here without
// a separator, so it has to end in one as well.
std::u16string InstalledFolder() { return groundwork::GetLocaleResourcePath(true) + u"Templates/"; }

// One template key and the names expected under it, written without the .lvt extension that the
// test cuts off.
struct SKind {
  const char16_t* key;
  Names names;  // in name order
};
// The table has to be complete: its 29 names are added up and compared with the service's count
// for an empty key, so a new template needs an entry here too. A key stands for itself alone.
// "Form" expects its eleven names without the two of "Form\Analysis Capture", which have their own
// row. Name order is that of std::sort on UTF-16 units, where capitals come before small letters,
// so SIPOC precedes Stakeholder Analysis.
const SKind kKinds[] = {
    {u"Project", {u"Blank Project", u"DMAIC Project", u"Kaizen Event", u"PDCA Project"}},
    {u"Process Map", {u"Blank Process Map", u"High-Level Process Map", u"Swim Lane Process Map"}},
    {u"Value Stream Map", {u"Current State Value Stream Map", u"Future State Value Stream Map"}},
    {u"Form",
     {u"Cause and Effect Matrix", u"Communication Plan", u"Control Plan", u"Data Collection Plan", u"FMEA",
      u"Lessons Learned", u"Project Charter", u"Pugh Matrix", u"SIPOC", u"Stakeholder Analysis",
      u"Voice of the Customer and CTQs"}},
    {u"Form\\Analysis Capture", {u"Graphical Analysis Summary", u"Hypothesis Test Summary"}},
    {u"Brainstorm\\Idea Map", {u"Blank Idea Map"}},
    {u"Brainstorm\\Fishbone", {u"Fishbone (6M)"}},
    {u"Brainstorm\\CT Tree", {u"CTQ Tree"}},
    {u"Ballot", {u"Multi-Vote Ballot", u"Rating Ballot"}},
    {u"Presentation", {u"Blank Presentation", u"Phase Review"}},
};

TEST(InstalledTemplates, TheTemplateServiceListsEachUnderItsKeyWithItsDescription) {
  CServiceObject<CTemplateService> service;
  // This service is a local object that is never registered with the broker; it needs only the
  // folder to be set before the first query.
  service.SetTemplateFolder(InstalledFolder().c_str(), ITemplateService::eInstalledTemplates);
  size_t all = 0;
  for (const SKind& kind : kKinds) {
    std::vector<std::u16string> paths;
    service.GetTemplates(kind.key, u"", &paths);
    Names names;
    for (const std::u16string& path : paths) {
      const std::u16string file = groundwork::ExtractFileName(path);
      // The assertion also guards the next line: a name that ends in .lvt has at least four
      // characters, so size() - 4 cannot wrap around.
      ASSERT_TRUE(file.ends_with(u".lvt")) << platform::ToUtf8(path);
      names.push_back(file.substr(0, file.size() - 4));
      CDocumentProperties properties;
      ASSERT_TRUE(properties.Open(path.c_str())) << platform::ToUtf8(path);
      // The length is counted in UTF-16 units and must be 61 or more, so an empty or token
      // description fails.
      EXPECT_GT(std::u16string(properties.GetDescription()).size(), 60u) << platform::ToUtf8(path);
      EXPECT_STRNE(platform::ToUtf8(properties.GetCategory()).c_str(), "") << platform::ToUtf8(path);
    }
    // The order in which the service returns the paths is not part of the test. Sorting makes the
    // comparison depend on the names alone, though a duplicate or an extra name still fails it.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, kind.names) << platform::ToUtf8(kind.key);
    all += names.size();
  }
  // With no key and no list to fill, the call is used for its count alone. A template whose key is
  // missing from the table would not show up in the loop above, but it raises this count over the
  // sum.
  EXPECT_EQ(service.GetTemplates(u"", u"", nullptr), static_cast<int>(all)) << "no template without a known key";
}

// A project of the program's own services into which templates are opened as New does.
class TemplateTools : public ::testing::Test {
 protected:
  // Both services are registered before the project is made, the settings first. The settings live
  // in a file of the test's own, apart from those of the program.
  void SetUp() override {
    auto* settings = new CServiceObject<CRegistryService>();
    ASSERT_TRUE(settings->OpenSettings(platform::FromUtf8(lvtest::FreshPath("templates/settings.xml")).c_str()));
    service = new CServiceObject<CProjectService>();
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
    service->SetViewer(true);
    CDocument* project = nullptr;
    // The template is given here as the plain word "Project"; the last test passes the full path
    // of a template file in the same place.
    ASSERT_EQ(service->NewProject(u"Project", u"Project", &project), ocRead);
  }
  // The project is closed while both services can still be found through the broker; then they are
  // unregistered in the reverse order of SetUp.
  void TearDown() override {
    service->CloseProject();
    GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
  }
  // Returns null both when nothing was opened and when the tool is not a form, since dynamic_cast
  // passes null through. The EXPECT only records a failure and goes on, so each caller asserts the
  // result before using it.
  CFormDocument* OpenForm(const char16_t* name) {
    CDocument* tool = nullptr;
    EXPECT_EQ(service->OpenFile((InstalledFolder() + name + u".lvt").c_str(), &tool), ocRead);
    return dynamic_cast<CFormDocument*>(tool);
  }
  // The field of that name in the data row (from 1) of the form's only data table, or among
  // the single fields for row 0.
  static _xmlNode* Field(CFormDocument* form, int row, const char* name) {
    // The parentheses make the index count over the rows of the whole document. Without them [2]
    // would mean the second row within each Body. Row 2 gives
    // (/Form/DataTable/Body/Row)[2]/Field[...], row 0 gives /Form/Field[...].
    const std::string where =
        row == 0 ? std::string("/Form") : "(/Form/DataTable/Body/Row)[" + std::to_string(row) + "]";
    return SimpleDoXPath((where + "/Field[@name=" + SafeXPathString(name) + "]").c_str(), form->GetDataXmlDoc());
  }
  // Changes the form's data only; the computed fields follow when the test calls ExecuteFormula,
  // so all entries come before that call. A missing field ends this function but not the test that
  // called it.
  static void Enter(CFormDocument* form, int row, const char* name, const char* value) {
    _xmlNode* field = Field(form, row, name);
    ASSERT_NE(field, nullptr) << name;
    SetNodeValue(field, value, /*escape=*/true);
  }
  // Turns a failed lookup or formula into text that no expected value equals, so the comparison
  // fails and prints the reason: a field holding "*" comes back with its error attribute, a
  // missing one as "(no field)".
  static std::string Value(CFormDocument* form, int row, const char* name) {
    _xmlNode* field = Field(form, row, name);
    if (field && GetNodeValue(field) == "*") return "* " + GetNodeAttrib(field, "error");
    return field ? GetNodeValue(field) : "(no field)";
  }
  CServiceObject<CProjectService>* service = nullptr;
};

TEST_F(TemplateTools, TheFmeaMultipliesItsRatingsAndMarksTheHighRisks) {
  CFormDocument* fmea = OpenForm(u"FMEA");
  ASSERT_NE(fmea, nullptr);
  struct SRow {
    const char* severity;
    const char* occurrence;
    const char* detection;
    const char* rpn;
    // The products are 8 x 5 x 3 = 120, 2 x 3 x 4 = 24 and 10 x 10 x 1 = 100. The last lies
    // exactly on the limit and shows that 100 itself counts as a high risk.
    int format;  // the conditional format that applies, -1 none
  } const rows[] = {{"8", "5", "3", "120", 0}, {"2", "3", "4", "24", -1}, {"10", "10", "1", "100", 0}};
  for (int i = 0; i < 3; ++i) {
    Enter(fmea, i + 1, "Severity", rows[i].severity);
    Enter(fmea, i + 1, "Occurrence", rows[i].occurrence);
    Enter(fmea, i + 1, "Detection", rows[i].detection);
  }
  // One run after all the entries has to work out every row.
  ExecuteFormula(fmea);
  IFormulaValues* values = nullptr;
  // A format is named by its index in this list, so 0 is the only condition and -1 means that none
  // holds.
  const std::vector<std::u16string> conditions = {u"RPN>=100"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Value(fmea, i + 1, "RPN"), rows[i].rpn) << "row " << i + 1;
    // The first call hands over the conditions and may fill in values; once that is set, later
    // calls pass no conditions and go on with the same object. The row counts from 0 here, while
    // Field counts from 1.
    EXPECT_EQ(TestCondition(u"RPN", values ? nullptr : &conditions, fmea, &values, i, 0, 1), rows[i].format)
        << "row " << i + 1;
  }
  // The object is kept over all rows and released once, after the last use. The loop has only
  // EXPECTs, so a failed row does not skip this line.
  if (values) values->Release();
  EXPECT_EQ(Value(fmea, 4, "RPN"), "0") << "an empty row has no risk";
}

TEST_F(TemplateTools, TheMatricesTotalTheirRatingsWeightedByImportance) {
  CFormDocument* matrix = OpenForm(u"Cause and Effect Matrix");
  ASSERT_NE(matrix, nullptr);
  // Importance 10, 7, 5 and 3 are the template's own.
  const char* ratings[] = {"9", "3", "1", "0"};
  // The fields are named Rating1 to Rating4, one for each importance, so the order of the ratings
  // matters.
  for (int i = 0; i < 4; ++i) Enter(matrix, 1, ("Rating" + std::to_string(i + 1)).c_str(), ratings[i]);
  ExecuteFormula(matrix);
  EXPECT_EQ(Value(matrix, 1, "WeightedTotal"), "116");  // 90 + 21 + 5 + 0

  CFormDocument* pugh = OpenForm(u"Pugh Matrix");
  ASSERT_NE(pugh, nullptr);
  // Each row holds the importance, then the scores of A, B and C. The totals are A = 5 x 1 + 3 x 1
  // = 8, B = 5 x -1 + 3 x 1 = -2 and C = 5 x 0 + 3 x -1 = -3, which covers negative and zero
  // scores.
  const char* scores[][4] = {{"5", "1", "-1", "0"}, {"3", "1", "1", "-1"}};
  for (int row = 0; row < 2; ++row) {
    Enter(pugh, row + 1, "Importance", scores[row][0]);
    Enter(pugh, row + 1, "ScoreA", scores[row][1]);
    Enter(pugh, row + 1, "ScoreB", scores[row][2]);
    Enter(pugh, row + 1, "ScoreC", scores[row][3]);
  }
  ExecuteFormula(pugh);
  EXPECT_EQ(Value(pugh, 1, "WeightedB"), "-5");
  // The totals stand in the table's footer, which Field does not reach: it looks in body rows or
  // directly under the form. The double slash finds the field at any depth of the footer.
  const auto total = [&](const char* name) {
    _xmlNode* field = SimpleDoXPath(("/Form/DataTable/Footer//Field[@name='" + std::string(name) + "']").c_str(),
                                    pugh->GetDataXmlDoc());
    return field ? GetNodeValue(field) : std::string("(no field)");
  };
  EXPECT_EQ(total("TotalA"), "8");
  EXPECT_EQ(total("TotalB"), "-2");
  EXPECT_EQ(total("TotalC"), "-3");
}

TEST_F(TemplateTools, TheHypothesisTestSummaryDecidesFromThePValue) {
  CFormDocument* summary = OpenForm(u"Hypothesis Test Summary");
  ASSERT_NE(summary, nullptr);
  // The formula runs first with no p-value entered, which must give the prompt and not a decision.
  ExecuteFormula(summary);
  EXPECT_EQ(Value(summary, 0, "Decision"), "Enter the p-value");
  // The significance level of 0.05 is the template's own.
  for (const auto& [p, decision] : {std::pair{"0.01", "Reject H0"}, std::pair{"0.2", "Do not reject H0"}}) {
    // The second value replaces the first in the same form, so the decision has to change with it:
    // 0.01 is below 0.05 and rejects, 0.2 is above and does not.
    Enter(summary, 0, "PValue", p);
    ExecuteFormula(summary);
    EXPECT_EQ(Value(summary, 0, "Decision"), decision) << p;
  }
}

// A project template starts a new project (File > New > Project takes its path) with the
// template's phases, each holding its tools with their own template keys.
TEST_F(TemplateTools, EachProjectTemplateStartsAProjectWithItsPhasesAndTools) {
  struct SProject {
    const char16_t* name;
    Names phases;
    // The number of tools in all phases together.
    size_t tools;
  } const projects[] = {
      {u"Blank Project", {u"Phase"}, 0},
      {u"DMAIC Project", {u"Define", u"Measure", u"Analyze", u"Improve", u"Control"}, 17},
      {u"PDCA Project", {u"Plan", u"Do", u"Check", u"Act"}, 9},
      {u"Kaizen Event", {u"Prepare", u"Current State", u"Improve", u"Follow Up"}, 9},
  };
  for (const SProject& expected : projects) {
    SCOPED_TRACE(platform::ToUtf8(expected.name));
    // Closes the project of SetUp or of the previous round before the next is made; the last one
    // is left to TearDown.
    service->CloseProject();
    CDocument* document = nullptr;
    ASSERT_EQ(service->NewProject(u"Project", (InstalledFolder() + expected.name + u".lvt").c_str(), &document),
              ocRead);
    auto* project = dynamic_cast<CProjectDocument*>(document);
    ASSERT_NE(project, nullptr);
    Names phases;
    size_t tools = 0;
    // The loop ends at the first null that GetAt returns. The names are not sorted, because the
    // order of the phases is itself expected.
    for (uint32_t i = 0; CPhase* phase = project->GetPhases()->GetAt(i); ++i) {
      phases.push_back(phase->GetName());
      // The loop header counts the tools, so each is counted even when its key check fails.
      for (uint32_t k = 0; CDocument* tool = phase->GetDocs()->GetAt(k); ++k, ++tools)
        EXPECT_STRNE(platform::ToUtf8(tool->GetTemplateKey()).c_str(), "") << platform::ToUtf8(tool->GetName());
    }
    EXPECT_EQ(phases, expected.phases);
    EXPECT_EQ(tools, expected.tools);
  }
}

}  // namespace
