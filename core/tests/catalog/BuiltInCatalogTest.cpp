// The built-in catalog items: their property tables (checked against the table file),
// item flags, lists, formulas and validation rules.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "core/globaldata/DataStore.h"
#include "core/processmap/CatalogActivity.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/CatalogProject.h"
#include "core/project/CatalogProjectRecords.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/DataTestDoubles.h"
#include "core/vsm/CatalogVsm.h"
#include "core/vsm/VsmActivity.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

std::unique_ptr<CCatalogItem> MakeCatalog(const std::u16string& type) {
  if (type == u"project" || type == u"tool") return std::make_unique<CCatalogProject>(type.c_str());
  if (type == u"projectsummary") return std::make_unique<CCatalogProjectSummary>();
  if (type == u"financial") return std::make_unique<CCatalogProjectFinancial>();
  if (type == u"capabilitymetric") return std::make_unique<CCatalogProjectMetrics>();
  if (type == u"activity") return std::make_unique<CCatalogActivity>();
  if (type == u"vsmshapedata") return std::make_unique<CCatalogVsmActivity>();
  if (type == u"vsmmapdata") return std::make_unique<CCatalogVSMMapData>();
  return nullptr;
}

// Rows of the table file by type: the flags 1, 2, 11, 3, 4, 5, 6, 7, 8, 9 of each property.
std::map<std::u16string, std::vector<std::vector<std::u16string>>> ReadTable() {
  std::ifstream in(lvtest::DataFile("builtin_properties.tsv"));
  std::map<std::u16string, std::vector<std::vector<std::u16string>>> table;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::u16string> cells;
    std::stringstream row(line);
    std::string cell;
    while (std::getline(row, cell, '\t')) cells.push_back(groundwork::FromUtf8(cell));
    cells.resize(11);
    table[cells[0]].push_back({cells.begin() + 1, cells.end()});
  }
  return table;
}

TEST(BuiltInCatalogTest, PropertyTables) {
  const auto table = ReadTable();
  ASSERT_EQ(table.size(), 8u);
  constexpr int kFlags[] = {PF_NAME, PF_UINAME, PF_LONGNAME, PF_DATAFORMAT, PF_CONTROLTYPE,
                            PF_MIN,  PF_MAX,    PF_TYPE,     PF_READONLY,   PF_DEFAULT};
  for (const auto& [type, rows] : table) {
    std::unique_ptr<CCatalogItem> catalog = MakeCatalog(type);
    ASSERT_TRUE(catalog) << lvtest::Utf8(type);
    EXPECT_EQ(catalog->GetItemFlag(IF_TYPE), type);
    const std::vector<std::u16string> names = catalog->GetPropertyList();
    ASSERT_EQ(names.size(), rows.size()) << lvtest::Utf8(type);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(names[i], rows[i][0]);
      for (std::size_t f = 0; f < std::size(kFlags); ++f)
        EXPECT_EQ(catalog->GetPropertyFlag(names[i].c_str(), kFlags[f], nullptr), rows[i][f])
            << lvtest::Utf8(type) << "/" << lvtest::Utf8(names[i]) << " flag " << kFlags[f];
      EXPECT_EQ(catalog->GetPropertyFlag(names[i].c_str(), PF_LISTVALUES, nullptr), u"");
    }
  }
}

TEST(BuiltInCatalogTest, Formulas) {
  const struct {
    const char16_t* type;
    const char16_t* key;
    const char16_t* formula;
  } cases[] = {
      {u"capabilitymetric", u"percentdpmoreduce",
       u"([/capabilitymetric/dpmo-baseline] - [/capabilitymetric/dpmo-final]) / [/capabilitymetric/dpmo-baseline]"},
      {u"capabilitymetric", u"dpmo-final", u""},
      {u"projectsummary", u"projecty", u""},
      {u"activity", u"vact", u"[/activity/cycletime] * [/activity/vapct]"},
      {u"activity", u"bvact", u"[/activity/cycletime] * [/activity/bvapct]"},
      {u"activity", u"nvact", u"[/activity/cycletime] * [/activity/nvapct]"},
      {u"activity", u"yieldtraditional", u"1.0 - [/activity/scrap]"},
      {u"activity", u"defect", u"[/activity/scrap] + [/activity/rework]"},
      {u"activity", u"yieldthroughput", u"1.0 - [/activity/scrap] - [/activity/rework]"},
      {u"activity", u"cycletime", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MakeCatalog(c.type)->GetPropertyFlag(c.key, PF_FORMULA, nullptr), c.formula) << lvtest::Utf8(c.key);
}

TEST(BuiltInCatalogTest, ItemFlags) {
  const struct {
    const char16_t* type;
    const char16_t* flags[6];
  } cases[] = {
      {u"project", {u"project", u"2", u"Project", u"Projects", u"", u""}},
      {u"tool", {u"tool", u"1", u"Tool", u"Tools", u"0", u"0"}},
      {u"projectsummary", {u"projectsummary", u"2", u"Project Summary", u"Project Summaries", u"", u""}},
      {u"financial", {u"financial", u"2", u"Financial Data", u"Financial Data", u"", u""}},
      {u"capabilitymetric", {u"capabilitymetric", u"2", u"Capability Metrics", u"Capability Metrics", u"", u""}},
      {u"activity", {u"activity", u"1", u"Activity", u"Activities", u"0", u"0"}},
      {u"vsmshapedata", {u"vsmshapedata", u"1", u"VSM Shape Data", u"VSM Shape Data", u"0", u"0"}},
      {u"vsmmapdata", {u"vsmmapdata", u"2", u"VSM Map Data", u"VSM Map Data", u"0", u"0"}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CCatalogItem> catalog = MakeCatalog(c.type);
    for (int flag = 1; flag <= 6; ++flag)
      EXPECT_EQ(catalog->GetItemFlag(flag), c.flags[flag - 1]) << lvtest::Utf8(c.type) << flag;
    for (int flag : {0, 7, -1}) EXPECT_EQ(catalog->GetItemFlag(flag), u"") << lvtest::Utf8(c.type) << flag;
    EXPECT_TRUE(catalog->IsBuiltInCatalog());
    EXPECT_EQ(catalog->CreateNewItem(), nullptr);
  }
}

TEST(BuiltInCatalogTest, OtherProjectTypeNames) {
  for (const char16_t* type : {static_cast<const char16_t*>(nullptr), u"Tool", u"other"}) {
    CCatalogProject catalog(type);
    EXPECT_EQ(catalog.GetPropertyList().size(), 14u);
    for (int flag = 1; flag <= 6; ++flag) EXPECT_EQ(catalog.GetItemFlag(flag), u"");
    EXPECT_EQ(catalog.GetListValues(u"status").size(), 5u);
    EXPECT_TRUE(catalog.Validate(nullptr, u"name", u"", CCatalogItem::voListIndex));
  }
}

TEST(BuiltInCatalogTest, ProjectLists) {
  CCatalogProject project(u"project"), tool(u"tool");
  const CListValues percent = tool.GetListValues(u"percentcomplete");
  ASSERT_EQ(percent.size(), 11u);
  EXPECT_EQ(percent[0], (std::pair<std::u16string, std::u16string>(u"0%", u"0")));
  EXPECT_EQ(percent[3], (std::pair<std::u16string, std::u16string>(u"30%", u"0.3")));
  EXPECT_EQ(percent[10], (std::pair<std::u16string, std::u16string>(u"100%", u"1")));

  const CListValues toolStatus = tool.GetListValues(u"status");
  const CListValues projectStatus = project.GetListValues(u"status");
  ASSERT_EQ(toolStatus.size(), 5u);
  ASSERT_EQ(projectStatus.size(), 14u);
  EXPECT_EQ(toolStatus[0], (std::pair<std::u16string, std::u16string>(u"Not Started", u"-2")));
  EXPECT_EQ(toolStatus[4], (std::pair<std::u16string, std::u16string>(u"Deferred", u"-6")));
  EXPECT_EQ(projectStatus[5], (std::pair<std::u16string, std::u16string>(u"Proposed", u"-7")));
  EXPECT_EQ(projectStatus[13], (std::pair<std::u16string, std::u16string>(u"Closed", u"-15")));
  EXPECT_TRUE(project.GetListValues(u"assignedto").empty());

  EXPECT_TRUE(project.Validate(nullptr, u"status", u"5", CCatalogItem::voListIndex));
  EXPECT_FALSE(tool.Validate(nullptr, u"status", u"5", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(tool.GetValidateError()), u"A valid list item is required.");
  EXPECT_TRUE(project.Validate(nullptr, u"status", u"-7", CCatalogItem::voListValue));
  EXPECT_FALSE(tool.Validate(nullptr, u"status", u"-7", CCatalogItem::voListValue));
  EXPECT_TRUE(tool.Validate(nullptr, u"percentcomplete", u"10", CCatalogItem::voListIndex));
  EXPECT_FALSE(tool.Validate(nullptr, u"percentcomplete", u"11", CCatalogItem::voListIndex));
}

TEST(BuiltInCatalogTest, ProjectDateOrder) {
  CCatalogProject project(u"project");
  CTestDataItem item(u"project");
  item.Put(u"enddate", u"45000");
  item.Put(u"actualstartdate", u"45010");
  const struct {
    const char16_t* key;
    const char16_t* value;
    const char16_t* message;
  } cases[] = {
      {u"startdate", u"45000", u""},
      {u"startdate", u"45001", u"The start date cannot occur after the due date."},
      {u"enddate", u"44000", u"The due date cannot occur before the start date."},
      {u"completiondate", u"45009", u"The completion date cannot occur before the actual start date."},
      {u"completiondate", u"45010", u""},
      {u"actualstartdate", u"1", u""},  // no completion date yet
      {u"created", u"1", u""},
      {u"startdate", u"", u""},
  };
  item.Put(u"startdate", u"44500");
  for (const auto& c : cases) {
    EXPECT_EQ(project.Validate(&item, c.key, c.value, CCatalogItem::voListIndex), !*c.message) << lvtest::Utf8(c.key);
    EXPECT_EQ(std::u16string(project.GetValidateError()), c.message) << lvtest::Utf8(c.key);
  }
  item.Put(u"completiondate", u"45000");
  EXPECT_FALSE(project.Validate(&item, u"actualstartdate", u"45001", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(project.GetValidateError()),
            u"The actual start date cannot occur after the completion date.");
}

TEST(BuiltInCatalogTest, ToolAndProjectNames) {
  CProjectDocument project;
  CCatalogItem* tools = project.GetDataStore()->GetCatalogItemByType(u"tool");
  CTestDataItem first(u"tool"), second(u"tool"), projectItem(u"project");
  first.Put(u"name", u"Charter");
  second.Put(u"name", u"Map");
  projectItem.Put(u"name", u"Charter");
  CDataItems* items = project.GetDataStore()->GetDataItems();
  items->Add(&first);
  items->Add(&second);
  items->Add(&projectItem);

  EXPECT_TRUE(tools->Validate(&first, u"name", u"Charter", CCatalogItem::voListIndex));
  EXPECT_FALSE(tools->Validate(&second, u"name", u"Charter", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(tools->GetValidateError()), u"Tool cannot have duplicate name.");
  EXPECT_TRUE(tools->Validate(&second, u"name", u"charter", CCatalogItem::voListIndex));
  EXPECT_FALSE(tools->Validate(nullptr, u"name", u"Map", CCatalogItem::voListIndex));
  EXPECT_FALSE(tools->Validate(&first, u"name", u"", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(tools->GetValidateError()), u"Tool name cannot be blank.");

  CCatalogProject looseTools(u"tool");  // in no store: only the blank rule
  EXPECT_TRUE(looseTools.Validate(&second, u"name", u"Charter", CCatalogItem::voListIndex));

  CCatalogItem* projects = project.GetDataStore()->GetCatalogItemByType(u"project");
  EXPECT_TRUE(projects->Validate(&projectItem, u"name", u"Charter", CCatalogItem::voListIndex));
  EXPECT_FALSE(projects->Validate(&projectItem, u"name", u"", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(projects->GetValidateError()), u"Project name cannot be blank.");
  items->RemoveAll();
}

TEST(BuiltInCatalogTest, RecordBounds) {
  CCatalogProjectFinancial financial;
  CCatalogProjectMetrics metrics;
  EXPECT_TRUE(financial.Validate(nullptr, u"trackingperiod", u"999", CCatalogItem::voListIndex));
  EXPECT_FALSE(financial.Validate(nullptr, u"trackingperiod", u"1000", CCatalogItem::voListIndex));
  EXPECT_TRUE(metrics.Validate(nullptr, u"dpmo-goal", u"1000000", CCatalogItem::voListIndex));
  EXPECT_FALSE(metrics.Validate(nullptr, u"dpmo-goal", u"1000001", CCatalogItem::voListIndex));
  EXPECT_FALSE(metrics.Validate(nullptr, u"dpmo-baseline", u"1.5", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(metrics.GetValidateError()), u"Not a valid integer.");
  EXPECT_TRUE(metrics.GetListValues(u"dpmo-goal").empty());
}

TEST(BuiltInCatalogTest, ActivityReadOnlyByShape) {
  CCatalogActivity catalog;
  CTestDataItem activity(u"activity");
  auto readOnly = [&](const char16_t* key, const char16_t* shape) {
    activity.Put(u"shape", shape);
    return catalog.GetPropertyFlag(key, PF_READONLY, &activity);
  };
  EXPECT_EQ(catalog.GetPropertyFlag(u"vact", PF_READONLY, nullptr), u"1");
  EXPECT_EQ(readOnly(u"vact", u"1"), u"");
  EXPECT_EQ(readOnly(u"yieldtraditional", u"7"), u"0");
  EXPECT_EQ(readOnly(u"yieldtraditional", u"6"), u"");
  EXPECT_EQ(readOnly(u"avgqueue", u"6"), u"0");
  EXPECT_EQ(readOnly(u"avgqueue", u"7"), u"0");
  EXPECT_EQ(readOnly(u"comments", u"13"), u"0");
  EXPECT_EQ(readOnly(u"name", u"13"), u"");
  EXPECT_EQ(readOnly(u"caption", u"13"), u"");
  EXPECT_EQ(readOnly(u"comments", u"x"), u"");
  EXPECT_EQ(readOnly(u"comments", u""), u"");
  EXPECT_EQ(catalog.GetPropertyFlag(u"vact", PF_UINAME, &activity), u"VA CT");
}

TEST(BuiltInCatalogTest, ActivityLists) {
  CCatalogActivity catalog;
  const CListValues units = catalog.GetListValues(u"units");
  ASSERT_EQ(units.size(), 7u);
  EXPECT_EQ(units[0], (std::pair<std::u16string, std::u16string>(u"", u"0")));
  EXPECT_EQ(units[6], (std::pair<std::u16string, std::u16string>(u"months", u"6")));
  EXPECT_TRUE(catalog.GetListValues(u"Units").empty());
  EXPECT_TRUE(catalog.GetListValues(u"cycletime").empty());
  for (const char16_t* v : {u"0", u"6"})
    for (auto option : {CCatalogItem::voListIndex, CCatalogItem::voListValue})
      EXPECT_TRUE(catalog.Validate(nullptr, u"units", v, option));
  EXPECT_FALSE(catalog.Validate(nullptr, u"units", u"7", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(catalog.GetValidateError()), u"A valid list item is required.");
}

TEST(BuiltInCatalogTest, ActivityValidation) {
  CCatalogActivity catalog;
  const struct {
    const char16_t* key;
    const char16_t* value;
    std::u16string message;
  } cases[] = {
      {u"vapct", u"1.5", u"The number must be between 0 and 100."},
      {u"vapct", u"-0.1", u"The number must be between 0 and 100."},
      {u"scrap", u"lots", u"The number must be between 0 and 100."},
      {u"vapct", u"1", u""},
      {u"vapct", u"", u""},
      {u"dpmo", u"lots", u"Not a valid number."},
      {u"dpmo", u"1000000", u""},
      {u"cycletime", u"-1", u"The number must be greater than or equal to 0."},
      {u"cycletime", u"100000", u""},
      {u"name", u"", u"Name cannot be blank."},
      {u"name", u" ", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(catalog.Validate(nullptr, c.key, c.value, CCatalogItem::voListIndex), c.message.empty())
        << lvtest::Utf8(c.key);
    EXPECT_EQ(std::u16string(catalog.GetValidateError()), c.message) << lvtest::Utf8(c.key) << lvtest::Utf8(c.value);
  }
  EXPECT_TRUE(catalog.IsPropertyPercent(u"yieldthroughput"));
  EXPECT_FALSE(catalog.IsPropertyPercent(u"VAPCT"));
  EXPECT_FALSE(catalog.IsPropertyPercent(u"dpmo"));
}

template <class TActivity, class TDocument, class TCatalog>
void CheckUniqueNames(const char16_t* takenMessage) {
  TCatalog catalog;
  TDocument map, otherMap;
  auto* mill = new TActivity();
  auto* drill = new TActivity();
  auto* stranger = new TActivity();
  mill->SetProperty(u"name", u"mill");
  drill->SetProperty(u"name", u"drill");
  stranger->SetProperty(u"name", u"press");
  map.GetActivities()->Add(mill);
  map.GetActivities()->Add(drill);
  otherMap.GetActivities()->Add(stranger);
  TActivity loose;

  EXPECT_FALSE(catalog.Validate(drill, u"name", u"Mill", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(catalog.GetValidateError()), takenMessage);
  EXPECT_FALSE(catalog.Validate(drill, u"name", u"MILL", CCatalogItem::voListIndex));
  EXPECT_TRUE(catalog.Validate(mill, u"name", u"mill", CCatalogItem::voListIndex));
  EXPECT_TRUE(catalog.Validate(stranger, u"name", u"mill", CCatalogItem::voListIndex));
  EXPECT_TRUE(catalog.Validate(nullptr, u"name", u"mill", CCatalogItem::voListIndex));
  EXPECT_TRUE(catalog.Validate(&loose, u"name", u"mill", CCatalogItem::voListIndex));
  CTestDataItem notAnActivity;
  EXPECT_TRUE(catalog.Validate(&notAnActivity, u"name", u"mill", CCatalogItem::voListIndex));
}

TEST(BuiltInCatalogTest, ActivityNamesAreUniquePerMap) {
  CheckUniqueNames<CFlowActivity, CFlowDocument, CCatalogActivity>(u"Name already exists in Process Map.");
  CheckUniqueNames<CVsmActivity, CVsmDocument, CCatalogVsmActivity>(u"Name already exists in this Value Steam Map.");
}

TEST(BuiltInCatalogTest, FindFirstFlowActivity) {
  CFlowDocument map;
  EXPECT_EQ(FindFirstFlowActivity(map.GetActivities(), CDifferentFlowActivityFindByName(u"x", nullptr)), nullptr);
  auto* a = new CFlowActivity();
  auto* b = new CFlowActivity();
  auto* c = new CFlowActivity();
  // Names set after joining: a map makes the names of joining activities unique.
  for (CFlowActivity* activity : {a, b, c}) map.GetActivities()->Add(activity);
  a->SetProperty(u"name", u"Cut");
  b->SetProperty(u"name", u"Weld");
  c->SetProperty(u"name", u"weld");
  EXPECT_EQ(FindFirstFlowActivity(map.GetActivities(), CDifferentFlowActivityFindByName(u"WELD", a)), b);
  EXPECT_EQ(FindFirstFlowActivity(map.GetActivities(), CDifferentFlowActivityFindByName(u"WELD", b)), c);
  map.SetName(u"Line 1");
  EXPECT_EQ(a->GetProperty(u"path"), u"Line 1 - Cut");
  EXPECT_EQ(a->GetProperty(u"processmap"), u"Line 1");
}

TEST(BuiltInCatalogTest, VsmListsAndPercents) {
  CCatalogVsmActivity shapes;
  CCatalogVSMMapData mapData;
  const CListValues distance = shapes.GetListValues(u"distanceunits");
  ASSERT_EQ(distance.size(), 9u);
  EXPECT_EQ(distance[4], (std::pair<std::u16string, std::u16string>(u"", u"4")));
  EXPECT_EQ(distance[8], (std::pair<std::u16string, std::u16string>(u"km", u"8")));
  for (const char16_t* key : {u"cycletimeunits", u"vactunits", u"nvactunits", u"changeovertimeunits",
                              u"everyparteveryunits", u"machineruntimeunits", u"inventorytimeunits"}) {
    const CListValues time = shapes.GetListValues(key);
    ASSERT_EQ(time.size(), 6u) << lvtest::Utf8(key);
    EXPECT_EQ(time[0], (std::pair<std::u16string, std::u16string>(u"sec", u"0")));
    EXPECT_EQ(time[5], (std::pair<std::u16string, std::u16string>(u"mo", u"5")));
  }
  EXPECT_TRUE(shapes.GetListValues(u"CycleTimeUnits").empty());
  EXPECT_TRUE(shapes.GetListValues(u"cycletime").empty());
  EXPECT_TRUE(mapData.GetListValues(u"cycletimeunits").empty());

  const std::u16string fraction = u"The number must be between 0.000001 and 100.";
  const struct {
    const char16_t* key;
    const char16_t* value;
    std::u16string message;
  } cases[] = {
      {u"uptimepct", u"1", u""},
      {u"uptimepct", u"0.00000001", u""},
      {u"uptimepct", u"0", fraction},
      {u"uptimepct", u"1.5", fraction},
      {u"firstpassyield", u"many", fraction},
      {u"uptimepct", u"", u""},
      {u"defect", u"0", u""},
      {u"defect", u"0.99999", u""},
      {u"defect", u"1", u"The number must be between 0 and 99.999."},
      {u"operators", u"0.5", u"The number must be greater than or equal to 1."},
      {u"cycletime", u"-2", u"The number must be greater than or equal to 0."},
      {u"name", u"", u"Name cannot be blank."},
      {u"name", u" ", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shapes.Validate(nullptr, c.key, c.value, CCatalogItem::voListIndex), c.message.empty())
        << lvtest::Utf8(c.key);
    EXPECT_EQ(std::u16string(shapes.GetValidateError()), c.message) << lvtest::Utf8(c.key) << lvtest::Utf8(c.value);
  }
  EXPECT_FALSE(shapes.IsPropertyPercent(u"Defect"));
  EXPECT_FALSE(mapData.IsPropertyPercent(u"defect"));
}

TEST(BuiltInCatalogTest, BreakMinutesStayBelowTheShift) {
  CCatalogVSMMapData catalog;
  CVsmMapData record;
  record.SetProperty(u"hourspershift", u"8");
  const char16_t* tooLong = u"Break Minutes per Shift must be less than Hours per Shift.";
  EXPECT_TRUE(catalog.Validate(&record, u"breakminutespershift", u"479.5", CCatalogItem::voListIndex));
  EXPECT_FALSE(catalog.Validate(&record, u"breakminutespershift", u"480", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(catalog.GetValidateError()), tooLong);
  EXPECT_FALSE(catalog.Validate(&record, u"breakminutespershift", u"600", CCatalogItem::voListIndex));
  EXPECT_FALSE(catalog.Validate(&record, u"breakminutespershift", u"lunch", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(catalog.GetValidateError()), u"Not a valid number.");
  EXPECT_FALSE(catalog.Validate(&record, u"dayspermonth", u"32", CCatalogItem::voListIndex));
  EXPECT_EQ(std::u16string(catalog.GetValidateError()), u"The number must be between 1 and 31.");
  // Without a record (or without its hours) there is nothing to compare with.
  EXPECT_TRUE(catalog.Validate(nullptr, u"breakminutespershift", u"600", CCatalogItem::voListIndex));
  record.SetProperty(u"hourspershift", u"");
  EXPECT_TRUE(catalog.Validate(&record, u"breakminutespershift", u"600", CCatalogItem::voListIndex));
}

TEST(BuiltInCatalogTest, ProjectBuildsTheCatalogInOrder) {
  CProjectDocument project;
  CCatalogItems* items = project.GetDataStore()->GetCatalogItems();
  // The project's own documents register their types first.
  // clang-format off
  const char16_t* expected[] = {u"task",           u"teammember", u"xvariable",        u"yvariable",
                                u"project",        u"tool",       u"projectsummary",   u"financial",
                                u"capabilitymetric", u"activity", u"vsmshapedata"};
  // clang-format on
  ASSERT_EQ(items->GetCount(), 11);
  for (uint32_t i = 0; i < 11; ++i) {
    EXPECT_EQ(items->GetAt(i)->GetItemFlag(IF_TYPE), expected[i]);
    EXPECT_EQ(items->GetAt(i)->GetProjectDoc(), &project);
    EXPECT_EQ(items->GetAt(i)->GetDataStore(), project.GetDataStore());
  }
  EXPECT_EQ(project.GetDataStore()->GetCatalogItemByType(u"vsmmapdata"), nullptr);
}

}  // namespace
