#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "upgrade/FileUpgrade.h"
#include "upgrade/tests/OldFiles.h"

namespace {

using Upgrade::CFileUpgrade;

TEST(UpgradeRunnerTest, TableChainsTheFormats) {
  const CFileUpgrade& chain = CFileUpgrade::Instance();
  const auto& cases = chain.GetCases();
  ASSERT_EQ(cases.size(), 68u);
  EXPECT_EQ(chain.GetMinFormat(), 2);
  EXPECT_EQ(chain.GetMaxFormat(), 20110228);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_LT(cases[i].fromFormat, cases[i].toFormat) << "step " << i + 1;
    EXPECT_EQ(cases[i].packageVersion, i < 46 ? 2 : 3) << "step " << i + 1;
    if (i == 0) continue;
    // The one gap: nothing leads from 20061127 to 20061130.
    if (i == 21)
      EXPECT_EQ(cases[i].fromFormat, 20061130);
    else
      EXPECT_EQ(cases[i].fromFormat, cases[i - 1].toFormat) << "step " << i + 1;
  }
  EXPECT_EQ(cases[20].toFormat, 20061127);
}

TEST(UpgradeRunnerTest, StartAndStopFollowTheFormats) {
  struct Case {
    int fileFormat;
    int target;
    int first;  // step numbers; 0 when none runs
    int last;
  };
  const std::vector<Case> cases = {
      {2, 0, 1, 68},
      {20100712, 0, 68, 68},
      {20061127, 0, 22, 68},
      {20061129, 0, 22, 68},
      {20060801, 0, 3, 68},  // between two formats: the later step starts
      {20100801, 0, 0, 0},   // above the last step's start
      {20110228, 0, 0, 0},
      {2, 20070606, 1, 40},
      {2, 20070607, 1, 40},  // no step ends there: the last that ends before
      {20070912, 20070606, 0, 0},
      {20061121, 20061127, 21, 21},
      {0, 20060731, 1, 1},
  };
  for (const Case& c : cases) {
    const auto run = CFileUpgrade::Instance().CasesToRun(c.fileFormat, c.target);
    const std::string label = std::to_string(c.fileFormat) + " to " + std::to_string(c.target);
    if (c.first == 0) {
      EXPECT_TRUE(run.empty()) << label;
      continue;
    }
    ASSERT_FALSE(run.empty()) << label;
    EXPECT_EQ(run.front() + 1, static_cast<std::size_t>(c.first)) << label;
    EXPECT_EQ(run.back() + 1, static_cast<std::size_t>(c.last)) << label;
    EXPECT_EQ(run.size(), static_cast<std::size_t>(c.last - c.first + 1)) << label;
  }
}

struct Calls {
  std::vector<std::u16string> before, after;
};
Calls g_calls;

void Record(const char16_t* before, const char16_t* after) {
  g_calls.before.emplace_back(before);
  g_calls.after.emplace_back(after);
}

std::string RootAttribute(xmlDoc* doc, const char* name) { return GetNodeAttrib(GetXMLRoot(doc), name); }

class UpgradeRunnerRunTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls = {}; }
  void TearDown() override { CFileUpgrade::Instance().SetCompletedCallback(nullptr); }
};

TEST_F(UpgradeRunnerRunTest, EveryStepWritesVersionAndFormat) {
  CFileUpgrade& chain = CFileUpgrade::Instance();
  chain.SetCompletedCallback(Record);
  const std::string xml = upgradetest::ContentsXml("20061121", "2");
  xmlDoc* doc = ParseXML(xml.c_str(), -1);
  chain.RunUpgradeCases(doc, nullptr, 20061121, 20061204);
  ASSERT_EQ(g_calls.after.size(), 2u);
  EXPECT_NE(g_calls.after[0].find(u"format=\"20061127\""), std::u16string::npos);
  EXPECT_NE(g_calls.after[1].find(u"format=\"20061204\""), std::u16string::npos);
  EXPECT_NE(g_calls.before[0].find(u"format=\"20061121\""), std::u16string::npos);
  EXPECT_EQ(g_calls.after[0], g_calls.before[1]);
  FreeXMLDoc(doc);

  // Without a callback nothing is called; the last step decides the attributes.
  chain.SetCompletedCallback(nullptr);
  struct Run {
    int target;
    const char* version;
    const char* format;
  };
  for (const Run& run : {Run{0, "3", "20110228"}, Run{20070912, "2", "20070912"}, Run{20070918, "3", "20070918"}}) {
    doc = ParseXML(upgradetest::ContentsXml("2", "1").c_str(), -1);
    chain.RunUpgradeCases(doc, nullptr, 2, run.target);
    EXPECT_EQ(RootAttribute(doc, "version"), run.version);
    EXPECT_EQ(RootAttribute(doc, "format"), run.format);
    FreeXMLDoc(doc);
  }
  EXPECT_TRUE(g_calls.after.size() == 2u);
}

TEST_F(UpgradeRunnerRunTest, CurrentFormatRunsNothing) {
  CFileUpgrade& chain = CFileUpgrade::Instance();
  chain.SetCompletedCallback(Record);
  xmlDoc* doc = ParseXML(upgradetest::ContentsXml("20110228", "3").c_str(), -1);
  const std::string before = GetXML(doc);
  chain.RunUpgradeCases(doc, nullptr, 20110228, 0);
  chain.RunUpgradeCases(doc, nullptr, 20120101, 0);
  EXPECT_EQ(GetXML(doc), before);
  EXPECT_TRUE(g_calls.after.empty());
  FreeXMLDoc(doc);
}

}  // namespace
