/*
 * Runs single upgrade steps, numbered 59 to 68, on small XML fragments and checks the resulting
 * document with XPath. Most steps go through a table in which a row gives a name, a step number,
 * the input and the expected values. The merging of display groups is also called directly on
 * strings. Step 66 has a test of its own because it moves content out of the document into a zip
 * package and the upgrade folder, so the document, the package parts and a file on disk are all
 * compared.
 */
#include <gtest/gtest.h>

#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"
#include "upgrade/UpgradeFolder.h"
#include "upgrade/tests/OldFiles.h"
#include "upgrade/tests/StepTestSupport.h"

namespace {

using namespace upgradetest;

// Both cells carry the same id, and only the first takes the style under test. The second is a
// fixed centred one, so the centred case can show that the step edits the first title and leaves a
// later one as it was.
std::string Title(const std::string& style) {
  return Storage("MetricDocument", "METRICSXSLT",
                 "<s><td id='TableTitle' style='" + style + "'/><td id='TableTitle' style='text-align: center'/></s>");
}

// In an expected value a leading # asks for the number of matching nodes, so #2 means two. The
// optional third member of a check is the path of the node whose text is parsed as XML of its own;
// without it the query runs on the outer document.
TEST(UpgradeSteps59To68Test, StorageAndProjectEdits) {
  // Several rows pair an input that must change with a near miss that must not. Step 62 unwraps
  // SETDATA with one space after the comma but keeps the stored formula that has two, and step 63
  // renames the keys lean and process but not Lean. Steps 59 and 60 add what is absent: the
  // existing guid g and hint h survive, and the Task outside Tasks gains no children. In step 68
  // eleven properties join the single one present, giving 12, while the stated count goes from 5
  // to 16, so it is raised by eleven and not recounted.
  RunStepCases({
      {"hyperlink fields and controls",
       59,
       "<Flowchart><FlowActivitys><FlowActivity><Hyperlink><Hyperlink><ToolViewGuid>g</ToolViewGuid></Hyperlink>"
       "</Hyperlink></FlowActivity></FlowActivitys></Flowchart>" +
           Form("<a clv:control='hyperlink'/><b clv:control='hyperlink' clv:hyperlink-toolhint='h'/>"),
       {{"//Hyperlink/Hyperlink/ToolViewGuid", "g"},
        {"//Hyperlink/Hyperlink/*", "#2"},
        {"//a/@clv:hyperlink-toolguid", "{00000000-0000-0000-0000-000000000000}", kStylesheet},
        {"//a/@clv:hyperlink-toolhint", "", kStylesheet},
        {"//b/@clv:hyperlink-toolhint", "h", kStylesheet}}},
      {"task fields",
       60,
       "<TaskDocument><TaskDocument><Tasks><Task/></Tasks></TaskDocument></TaskDocument><Task/>",
       {{"//Tasks/Task/*", "#2"}, {"/Package/Task/*", "#0"}}},
      {"centred title",
       61,
       Title("TEXT-ALIGN: center; FONT-SIZE: 14pt"),
       {{"//td[1]/@style", "TEXT-ALIGN:left; FONT-SIZE: 14pt", "//Data"},
        {"//td[2]/@style", "text-align: center", "//Data"}}},
      {"right title",
       61,
       Title("text-align:right;color:Red"),
       {{"//td[1]/@style", "TEXT-ALIGN:right;color:red", "//Data"}}},
      {"no alignment", 61, Title("FONT-SIZE: 14pt"), {{"//td[1]/@style", "FONT-SIZE: 14pt", "//Data"}}},
      {"SETDATA formulas",
       62,
       Storage("Form", "data-xml",
               "<d><Field name='AnnualEstimateTotal' formula='SETDATA(MonthlyEstimateTotal * trackingPeriod, "
               "\"/financial/hardsavings-estimate\")'/><Field name='AnnualFinalTotal' "
               "formula='SETDATA(MonthlyFinalTotal * TrackingPeriod,  \"/financial/hardsavings-final\")'/></d>") +
           Form("<c clv:controlname='AnnualFinalTotal' clv:formula='SETDATA(MonthlyFinalTotal * TrackingPeriod, "
                "\"/financial/hardsavings-final\")'/>"),
       {{"//Field[1]/@formula", "MonthlyEstimateTotal * trackingPeriod", "//Storage[Name='data-xml']/Data"},
        {"//Field[2]/@formula", "SETDATA(MonthlyFinalTotal * TrackingPeriod,  \"/financial/hardsavings-final\")",
         "//Storage[Name='data-xml']/Data"},
        {"//c/@clv:formula", "MonthlyFinalTotal * TrackingPeriod", kStylesheet}}},
      {"estimate with TrackingPeriod",
       67,
       Storage("Form", "data-xml",
               "<d><Field name='AnnualEstimateTotal' formula='SETDATA(MonthlyEstimateTotal * TrackingPeriod, "
               "\"/financial/hardsavings-estimate\")'/></d>"),
       {{"//Field/@formula", "MonthlyEstimateTotal * TrackingPeriod", "//Data"}}},
      {"activity keys",
       63,
       Storage("Flowchart", "diagram-xml",
               "<g><DataGraphic Key='lean'/><DataGraphic Key='Lean'/><DataGraphic Key='process'/></g>"),
       {{"//DataGraphic[@Key='activity']", "#2", "//Data"}, {"//DataGraphic[2]/@Key", "Lean", "//Data"}}},
      {"activity groups",
       64,
       "<Flowchart><PropertyMap><Propertys><Property><Name>\\Defaults\\Display</Name>"
       "<Value>lean:cycletimeplusunits,process:dpmo</Value></Property></Propertys></PropertyMap></Flowchart>" +
           Storage("Flowchart", "diagram-xml", "<g><DataGraphic Tag='cycletimeplusunits'/><DataGraphic/></g>"),
       {{"//Property/Value", "activity:units|dpmo,"},
        {"//DataGraphic[1]/@Tag", "units", "(//Storage)[1]/Data"},
        {"//DataGraphic[2]/@*", "#0", "(//Storage)[1]/Data"}}},
      {"view properties",
       68,
       "<Project><Document><PropertyMap><PropertyMap><Propertys count='5'><Property/></Propertys></PropertyMap>"
       "</PropertyMap></Document></Project>",
       {{"//Propertys/@count", "16"},
        {"//Property", "#12"},
        {"//Property[2]/Name", "\\View\\ProjectToday"},
        {"//Property[12]/@id", "27646368"},
        {"//Property[12]/Value", "1"}}},
  });
  // The lean names come first and the process names after the bar, whichever group the input lists
  // first: process:dpmo,lean:cost gives cost|dpmo. Other groups follow unchanged. With neither
  // group present, the bar and the comma are still written, as the last pair shows.
  const std::vector<std::pair<std::string, std::string>> merges = {
      {"lean:cost|vact,process:dpmo,xvariable:name", "activity:cost|vact|dpmo,xvariable:name"},
      {"process:dpmo,lean:cost,yvariable:name", "activity:cost|dpmo,yvariable:name"},
      {"xvariable:name", "activity:|,xvariable:name"},
  };
  // The input value is printed on a mismatch, since the loop gives the pairs no names.
  for (const auto& [value, merged] : merges) EXPECT_EQ(Upgrade::MergeActivityDisplayGroups(value), merged) << value;
}

// A null internal or link leaves its element out altogether, which differs from an element holding
// false. The storage count is written as 2 to match the two storages, so a check can see it fall
// to 1 once DOCUMENT is gone.
std::string Related(const char* oid, const char* internal, const char* link, const char* base64) {
  std::string xml = std::string("<Related classtype='4A950BB7-B82D-4f18-B805-36ACCA40D6D9' oid='") + oid + "'>";
  if (internal) xml += std::string("<InternalStorage>") + internal + "</InternalStorage>";
  if (link) xml += std::string("<Link>") + link + "</Link>";
  return xml + "<Document><Storages count='2'><Storage><Name>DOCUMENT</Name><Data><![CDATA[" + base64 +
         "]]></Data></Storage><Storage><Name>other</Name></Storage></Storages></Document></Related>";
}

TEST(UpgradeSteps59To68Test, EmbeddedDocumentsBecomeParts) {
  Upgrade::ForgetUpgradeFolder();
  const std::string guid = "{0A1B2C3D-0000-1111-2222-333344445555}";
  // The five entries differ in flag, link and identity. The first two also vary the case of the
  // flag and the separator in the link: True with backslashes and true with slashes must both
  // count as embedded. Four share one guid, so only the file name taken from the link keeps their
  // parts apart.
  const std::string input = Related(guid.c_str(), "True", "C:\\Docs\\plan.doc", "aGVsbG8=") +       // embedded: "hello"
                            Related(guid.c_str(), "true", "http://host/page.aspx", "d2Vi") +        // "web"
                            Related("../../.config/autostart/x", "true", "evil.desktop", "eA==") +  // hostile identity
                            Related(guid.c_str(), "false", "C:\\x.doc", "") +                       // linked only
                            Related(guid.c_str(), nullptr, "C:\\y.doc", "eQ==");                    // no flag
  const std::u16string packagePath = Path("step66.lvp");
  groundwork::CZip package;
  ASSERT_TRUE(package.Open(packagePath.c_str(), false));
  const StepRun run(65, input);  // step 65 changes nothing
  // The handler is called directly here so that it receives the open package. It edits the
  // document held by run, which is why the later checks go through run.Verify.
  Upgrade::GetUpgradeCaseHandler(66)(run.Doc(), &package);
  // A zip's directory stands at its end, so the package has to be closed before the checks below
  // can open it by its path.
  ASSERT_TRUE(package.Close());

  // The whole list is compared, so an extra part from one of the last three entries would fail as
  // surely as a lacking one. The part name is the guid, an underscore and the last piece of the
  // link; the web page also gains .mht.
  EXPECT_EQ(PartNames(packagePath),
            (std::vector<std::u16string>{u"RelatedDocuments/" + groundwork::FromUtf8(guid) + u"_plan.doc",
                                         u"RelatedDocuments/" + groundwork::FromUtf8(guid) + u"_page.aspx.mht"}));
  EXPECT_EQ(PartText(packagePath, u"RelatedDocuments/" + groundwork::FromUtf8(guid) + u"_plan.doc"), "hello");
  // The same bytes must also lie in the upgrade folder, under the part's name without the
  // RelatedDocuments prefix.
  EXPECT_EQ(lvtest::ReadAll(Upgrade::UpgradeFolder() + guid + "_plan.doc"), "hello");
  for (const Check& check : std::vector<Check>{
           {"//Related[1]//Storage", "#1"},
           {"//Related[1]//Storages/@count", "1"},
           {"//Related[2]//Storage", "#1"},
           {"//Related[3]//Storage[Name='DOCUMENT']", "#1"},  // kept: its identity names no file
           {"//Related[4]//Storage", "#1"},                   // not embedded: the storage goes
           {"//Related[5]//Storage[Name='DOCUMENT']/Data", "eQ=="},
       })
    run.Verify(check, "step 66");
  // Without a package nothing can be moved, and nothing is removed.
  const StepRun alone(66, Related(guid.c_str(), "true", "a.doc", "YQ=="));
  alone.Verify({"//Storage[Name='DOCUMENT']", "#1"}, "step 66 without a package");
}

}  // namespace
