#include <gtest/gtest.h>

#include <regex>

#include "upgrade/tests/StepTestSupport.h"

namespace {

using namespace upgradetest;

std::string Member(const std::string& inner) { return "<TeamMember>" + inner + "</TeamMember>"; }

TEST(UpgradeSteps12To21Test, StepsTwelveToSixteen) {
  RunStepCases({
      {"metric table unsortable",
       12,
       Storage("MetricDocument", "METRICSXSLT",
               "<xsl:stylesheet " + kClv +
                   "><t clv:controlname='MetricTable'/><t clv:controlname='MetricTable'/></xsl:stylesheet>"),
       {{"//t[1]/@clv:sort", "disabled", "//Data"}, {"//t[@clv:sort]", "#1", "//Data"}}},
      {"priorities and roles",
       13,
       "<Tasks><Task><Priority>0</Priority></Task><Task><Priority>4</Priority></Task><Task><Priority/></Task>"
       "<Task><Priority>high</Priority></Task></Tasks><TeamMembers><TeamMember><Role>Leader</Role></TeamMember>"
       "<TeamMember><Role>leader</Role></TeamMember><TeamMember><Role>Leader </Role></TeamMember>"
       "<TeamMember><Role>Finance Rep</Role></TeamMember></TeamMembers>",
       {{"//Task[1]/Priority", "1"},
        {"//Task[2]/Priority", "5"},
        {"//Task[3]/Priority", "3"},
        {"//Task[4]/Priority", "3"},
        {"//TeamMember[1]/Role", "Project Leader"},
        {"//TeamMember[2]/Role", "leader"},
        {"//TeamMember[3]/Role", "Leader "},
        {"//TeamMember[4]/Role", "Financial Analyst"}}},
      {"optional section names emptied",
       14,
       Storage("Form", "contents-xslt",
               "<xsl:stylesheet " + kClv + "><s clv:control='optionalsection' clv:controlname='x'/></xsl:stylesheet>"),
       {{"//s/@clv:controlname", "", "//Data"}}},
      {"geometric default shares the line id",
       15,
       "<SlideDocument><Document><Styles count='0'/><PropertyMap><PropertyMap><Propertys count='0'/></PropertyMap>"
       "</PropertyMap></Document></SlideDocument>",
       {{"//Property[Name='\\Defaults\\Geometric']/@id", "44444444"}, {"//Styles/@count", "0"}}},
      {"paper size",
       16,
       "<PageSetup><PageSetup><PaperSize>-1</PaperSize></PageSetup></PageSetup>"
       "<PageSetup><PageSetup><PaperSize>9</PaperSize></PageSetup></PageSetup>",
       {{"//PageSetup[1]/PageSetup/PaperSize", "1"}, {"//PageSetup[2]/PageSetup/PaperSize", "9"}}},
  });
}

TEST(UpgradeSteps12To21Test, TeamMembersGetNames) {
  RunStepCases({
      {"user names to full names",
       17,
       "<Tasks><Task><AssignedTo>jdoe</AssignedTo><CreatedBy>nobody</CreatedBy><ModifiedBy>empty</ModifiedBy></Task></"
       "Tasks>"
       "<TeamMembers>" +
           Member("<UserName>jdoe</UserName><FullName>J &amp; Doe</FullName>") +
           Member("<UserName>empty</UserName><FullName/>") + Member("<FullName/><UserName>solo</UserName>") +
           Member("<FullName/><UserName/>") + Member("<FullName>Only Full</FullName>") + "</TeamMembers>" +
           Storage("Form", "data-xml",
                   "<d><Field datasrc='/teammember/fullname'/><Field datasrc='/teammember/username'/></d>"),
       {{"//AssignedTo", "J & Doe"},
        {"//CreatedBy", "nobody"},
        {"//ModifiedBy", "empty"},
        {"//TeamMember[1]/Name", "J & Doe"},
        {"//TeamMember[3]/Name", "solo"},
        {"//TeamMember[3]/*", "#1"},
        {"//TeamMember[4]/*", "#0"},
        {"//TeamMember[5]/Name", "Only Full"},
        {"//FullName", "#0"},
        {"//Field[@datasrc='/teammember/name']", "#1", "//Data"},
        {"//Field[@datasrc='']", "#1", "//Data"}}},
      {"title style",
       18,
       "<SlideDocument><Document><Styles><Style><Name>Title</Name><FontSize>12</FontSize><Bold>true</Bold></Style>"
       "</Styles></Document></SlideDocument>",
       {{"//Style/FontSize", "24"}, {"//Style/Bold", "false"}}},
  });
}

TEST(UpgradeSteps12To21Test, SectionIdsAndMilestones) {
  const StepRun sections(
      19, Storage("Form", "contents-xslt",
                  "<xsl:stylesheet " + kClv +
                      "><s clv:control='optionalsection' id='abc'/>"
                      "<s clv:control='optionalsection'/><s clv:control='optionalsection' id=''/></xsl:stylesheet>"));
  sections.Verify({"//s[1]/@id", "abc", "//Data"}, "step 19");
  xmlDoc* stylesheet =
      ParseXML(Upgrade::GetStorageText(Upgrade::XPathNodes("//Data", sections.Doc()).front()).c_str(), -1);
  ASSERT_NE(stylesheet, nullptr);
  const std::regex guid("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}");
  const Upgrade::NodeList all = Upgrade::XPathNodes("//s", stylesheet);
  const std::string second = GetNodeAttrib(all[1], "id"), third = GetNodeAttrib(all[2], "id");
  EXPECT_TRUE(std::regex_match(second, guid)) << second;
  EXPECT_TRUE(std::regex_match(third, guid)) << third;
  EXPECT_NE(second, third);
  FreeXMLDoc(stylesheet);

  const std::string milestones =
      "<Milestones count='3'><Milestone><Name>M1</Name><Date>d1</Date><Display>true</Display></Milestone>"
      "<Milestone><Name>M2</Name></Milestone></Milestones>";
  RunStepCases({
      {"milestones into the metric XML",
       20,
       "<MetricDocument>" + milestones +
           "<Document><Storages><Storage><Name>METRICSXML</Name><Data><![CDATA[<metrics><m/></metrics>]]></Data>"
           "</Storage></Storages></Document></MetricDocument>",
       {{"/metrics/milestone", "#2", "//Data"},
        {"/metrics/milestone[1]/@name", "M1", "//Data"},
        {"/metrics/milestone[1]/@date", "d1", "//Data"},
        {"/metrics/milestone[1]/@display", "true", "//Data"},
        {"/metrics/milestone[2]/@date", "", "//Data"},
        {"//Milestones/Milestone", "#2"}}},
      {"count 0",
       20,
       "<MetricDocument><Milestones count='0'><Milestone/></Milestones><Document><Storages><Storage>"
       "<Name>METRICSXML</Name><Data><![CDATA[<metrics/>]]></Data></Storage></Storages></Document></MetricDocument>",
       {{"//Data", "<metrics/>"}}},
      {"root other than metrics",
       20,
       "<MetricDocument>" + milestones +
           "<Document><Storages><Storage><Name>METRICSXML</Name><Data><![CDATA[<other/>]]></Data></Storage>"
           "</Storages></Document></MetricDocument>",
       {{"//Data", "<other/>"}}},
      {"no metric stylesheet resource",
       21,
       Storage("MetricDocument", "METRICSXSLT", "<keep  a='1'/>"),
       {{"//Data", "<keep  a='1'/>"}}},
  });
}

}  // namespace
