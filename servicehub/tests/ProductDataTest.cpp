// The data the program carries for new projects and imports: the blank project's Y-metrics
// page and the process-map template that the Visio import fills.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/metrics/MetricDocument.h"
#include "core/processmap/FlowActivity.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/VisioImport.h"
#include "servicehub/tests/ProjectFixture.h"

namespace {

using lvtest::U;
using ProductDataTest = lvtest::ProjectServiceFixture;

TEST_F(ProductDataTest, ANewProjectsMetricsPageShowsTheStarterTable) {
  CDocument* document = nullptr;
  ASSERT_EQ(service->NewProject(u"Mine", u"Missing", &document), ocRead);  // the built-in blank project
  auto* project = dynamic_cast<CProjectDocument*>(document);
  ASSERT_NE(project, nullptr);
  CMetricDocument* metrics = project->GetMetricDoc();
  ASSERT_NE(metrics, nullptr);
  EXPECT_EQ(metrics->GetMetricsXML()->GetType(), CDataStorage::ftUTF8);
  EXPECT_EQ(metrics->GetMetricsXSLT()->GetType(), CDataStorage::ftUTF8);
  std::string page;
  metrics->GetData(page);
  for (const char* part : {"<HTML", "id=\"MetricGraph\"", "id=\"0FB80A3E-B6E1-440D-ABBC-EE8C38923E4E\"", ">DPMO<",
                           ">Baseline<", ">Project Y<"})
    EXPECT_NE(page.find(part), std::string::npos) << part << "\n" << page;
}

// A new project shows every Management item, so Project Today opens with it and the
// options show each item ticked.
TEST_F(ProductDataTest, ANewProjectShowsEveryManagementItem) {
  CDocument* document = nullptr;
  ASSERT_EQ(service->NewProject(u"Mine", u"Missing", &document), ocRead);
  CPropertyMap* map = document ? document->GetPropertyMap() : nullptr;
  ASSERT_NE(map, nullptr);
  for (const char16_t* item : {u"ProjectToday", u"Team", u"Tasks", u"Financial", u"ProcessMap", u"YMetrics",
                               u"RelatedDocs", u"Custom", u"ProjectData", u"ProjectSummary", u"CapabilityMetrics"}) {
    const char16_t* value = map->FindValue((u"\\View\\" + std::u16string(item)).c_str());
    EXPECT_EQ(value ? std::u16string(value) : u"<none>", u"1") << platform::ToUtf8(item);
  }
}

// The template lies in the locale resource folder beside the program; a page converted
// into a copy of it opens as a process-map tool of the open project, under the template's
// map name.
TEST_F(ProductDataTest, TheVisioImportFillsTheInstalledTemplate) {
  const std::u16string templatePath = groundwork::GetLocaleResourcePath(true) + u"Internals/Visio Process Map.lvt";
  ASSERT_TRUE(std::filesystem::is_regular_file(platform::ToUtf8(templatePath)));

  const std::string project = lvtest::FreshPath("visio/Plan.lvp");
  lvtest::WriteProject(project);
  ASSERT_NE(Open(project), nullptr);
  const std::string drawing = lvtest::FreshPath("visio/Drawing.vdx");
  lvtest::WriteAll(drawing,
                   "<?xml version='1.0'?><VisioDocument xmlns='http://schemas.microsoft.com/visio/2003/core'>"
                   "<Pages><Page ID='0'><Shapes/></Page></Pages></VisioDocument>");
  const std::vector<std::u16string> maps = groundwork::ConvertVisioToProcessMap(U(drawing));
  ASSERT_EQ(maps.size(), 1u);

  CDocument* document = nullptr;
  EXPECT_EQ(service->OpenFile(maps[0].c_str(), &document), ocRead);
  auto* map = dynamic_cast<CFlowDocument*>(document);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(std::u16string(map->GetName()), u"Process Map");
  ASSERT_NE(map->GetData(), nullptr);
  EXPECT_NE(std::string(map->GetData()->GetUTF8()).find("<Diagram"), std::string::npos);
  // The views read a diagram only from a storage of that type.
  EXPECT_EQ(map->GetData()->GetType(), CDataStorage::ftUTF8);
  EXPECT_TRUE(service->GetProjectDoc()->GetDocs()->Contains(document));
  std::filesystem::remove(platform::ToUtf8(maps[0]));
}

}  // namespace
