// The fill-out passes that keep what they read of a page between passes (the formula
// results and the conditional formats, over the page's list of controls) leave the page as
// passes that read it afresh each time, through a sequence of changes of data and page.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/formulas/FormFormulaRun.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/htmlview/CondFormats.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "platform/base/Locale.h"
#include "webtext/dom/PageElementCache.h"
#include "webtext/io/HtmlStreams.h"

namespace {

using formviewtest::N;
using formviewtest::Page;
using Reuse = CHtmlPageElementCache::EReuse;

constexpr char kTemplate[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body>"
    "<table clv:datatable=\"table\" id=\"D1\"><tbody clv:datatable=\"body\"><tr clv:repeatrowindex=\"1\">"
    "<td><span clv:control=\"text\" id=\"V1\" clv:controlname=\"Val\" clv:datatype=\"integer\"></span></td>"
    "<td><span clv:control=\"formula\" id=\"C1\" clv:controlname=\"Twice\" clv:formula=\"Val*2\" "
    "clv:datatype=\"integer\"></span></td>"
    "<td><span clv:control=\"formula\" id=\"C2\" clv:controlname=\"Plus\" clv:formula=\"Twice+1\" "
    "clv:datatype=\"integer\"></span></td></tr></tbody></table></body></html>";

// A page row; the first formula has two rules, the row's last span one without an id.
std::string Row(int row) {
  const std::string index = std::to_string(row);
  return "<tr clv:repeatrowindex=\"" + index + "\"><td><span clv:control=\"text\" id=\"V1\" clv:controlname=\"Val\">" +
         index +
         "</span></td><td style=\"background-color:#eeeeee\"><span clv:control=\"formula\" id=\"C1\" "
         "clv:controlname=\"Twice\" clv:datatype=\"integer\" clv:cond-format-count=\"2\" "
         "clv:cond-format-1=\"condition:Twice>400;bold:true;bg-color:255;\" "
         "clv:cond-format-2=\"condition:Twice>100;overwrite-formula-result:true;overwrite-text:big;\"></span></td>"
         "<td><span clv:control=\"formula\" id=\"C2\" clv:controlname=\"Plus\" clv:datatype=\"integer\"></span>"
         "<span clv:controlname=\"Plus\" clv:cond-format-count=\"1\" clv:cond-format-1=\"condition:Plus>300;"
         "italic:true;\">p</span></td></tr>";
}

std::string PageOfRows(int rows) {
  std::string page =
      "<html><body><p>Rows</p><table clv:datatable=\"table\" id=\"D1\"><tbody id=\"B1\" clv:datatable=\"body\">";
  for (int row = 1; row <= rows; ++row) page += Row(row);
  return page + "</tbody></table></body></html>";
}

std::u16string BodyOf(const Page& page) {
  IHTMLElement* body = nullptr;
  page.doc->get_body(&body);
  return formviewtest::Outer(platform::ComPtr<IHTMLElement>::Adopt(body).get());
}

class PagePassCacheTest : public ::testing::Test {
 protected:
  using CFormulaResults = CHtmlSetFormulaResult::EPaths;

  PagePassCacheTest() {
    form = new CFormDocument();
    form->SetData(kTemplate, nullptr, /*rebuild=*/true);
    project.GetDocs()->Add(form);
  }

  void SetRows(const std::vector<int>& values) {
    std::vector<_xmlNode*> fields;
    SimpleDoXPath("//Field[@id='V1']", form->GetDataXmlDoc(), fields);
    for (size_t row = fields.size(); row < values.size(); ++row)
      AddRowToXMLDoc(form->GetDataXmlDoc(), u"D1", static_cast<int>(row), /*before=*/false, nullptr);
    fields.clear();
    SimpleDoXPath("//Field[@id='V1']", form->GetDataXmlDoc(), fields);
    for (size_t row = 0; row < values.size(); ++row)
      SetNodeValue(fields[row], std::to_string(values[row]).c_str(), /*escape=*/true);
    ExecuteFormula(form);
  }

  // Both passes over both pages: with what was kept on `kept`, afresh on `fresh`.
  Reuse Pass(CFormulaResults paths = CFormulaResults::kKeepStored) {
    Reuse reuse = Reuse::kCollected;
    CHtmlPageElementCache::List controls = cache.Elements(kept.doc.get(), &reuse);
    if (reuse == Reuse::kCollected) {
      formulas.Clear();
      formats.Clear();
    }
    CHtmlSetFormulaResult keptResults(form->GetDataXmlDoc(), paths, &formulas);
    OfferPageElements(*controls, &keptResults);
    CHtmlElemCondFormat keptFormats(form, &this->formats);
    OfferPageElements(*cache.Elements(kept.doc.get()), &keptFormats);

    CHtmlSetFormulaResult freshResults(form->GetDataXmlDoc(), paths);
    IterateHtmlDoc(fresh.doc.get(), &freshResults);
    CHtmlElemCondFormat freshFormats(form);
    IterateHtmlDoc(fresh.doc.get(), &freshFormats);
    return reuse;
  }

  CProjectDocument project;
  CFormDocument* form = nullptr;  // held by the project
  Page kept{PageOfRows(3)};
  Page fresh{PageOfRows(3)};
  CHtmlPageElementCache cache{
      {u"clv:control", u"clv:cond-format-count", u"clv:datasrc"},
      {u"title", u"style", u"contenteditable", u"clv:cond-format-applied", u"clv:datashared-to-locked-field"}};
  CFormulaControlCache formulas;
  CCondFormatCache formats;
};

TEST_F(PagePassCacheTest, KeptAndFreshPassesLeaveTheSamePageThroughChanges) {
  const auto onBoth = [this](const std::function<void(Page&)>& change) {
    change(kept);
    change(fresh);
  };
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"the first pass (paths rebuilt, defaults captured)",
       [this] {
         SetRows({1, 2, 3});
       }},
      {"the same data again", [] {}},
      {"rules start and stop holding",
       [this] {
         SetRows({300, 60, 201});
       }},
      {"back to no rule",
       [this] {
         SetRows({1, 2, 3});
       }},
      {"a row added to page and data",
       [&] {
         SetRows({1, 300, 3, 250});
         onBoth([](Page& page) {
           page.ById(u"B1")->insertAdjacentHTML(ATL::CComBSTR(u"beforeEnd"),
                                                ATL::CComBSTR(formviewtest::W(Row(4)).c_str()));
         });
       }},
      {"a stored path of another shape",
       [&] {
         onBoth([](Page& page) {
           SetHTMLNodeAttribute(page.ById(u"C2").get(), u"clv:formula-xpath-to-data",
                                u"//DataTable[@id='D1']/Body/Row[3]/Field[@id='C2']");
         });
         SetRows({7, 8, 9, 10});
       }},
      {"a new page loaded into the same documents",
       [&] {
         onBoth([](Page& page) { LoadFromStream(page.doc.get(), std::string_view(PageOfRows(2))); });
         SetRows({500, 1, 2, 3});
       }},
  };
  std::vector<Reuse> reuses;
  for (const auto& step : steps) {
    step.change();
    reuses.push_back(Pass(reuses.empty() ? CFormulaResults::kRebuild : CFormulaResults::kKeepStored));
    EXPECT_EQ(N(BodyOf(kept)), N(BodyOf(fresh))) << step.what;
  }
  // The first pass rebuilt the paths; the second then collected afresh once, and the third
  // and fourth reused the list.
  EXPECT_EQ(reuses[2], Reuse::kReused);
  EXPECT_EQ(reuses[3], Reuse::kReused);
  EXPECT_EQ(reuses[4], Reuse::kCollected) << "the added row";
  EXPECT_EQ(reuses[6], Reuse::kCollected) << "the new page";
  EXPECT_EQ(formviewtest::TextOf(kept, u"C1"), "1000") << "results reach the new page";
}

// A result kept from the last pass is formatted again once the user's number settings
// change, though its stored value did not.
TEST_F(PagePassCacheTest, AKeptResultIsShownInTheUsersNewNumberFormat) {
  const std::optional<std::string> before = platform::UserLocaleOverrideForTesting();
  const char markup[] =
      "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body><span clv:control=\"formula\" id=\"F1\" "
      "clv:controlname=\"Ratio\" clv:formula=\"1.5\" clv:datatype=\"decimal\"></span></body></html>";
  auto* ratio = new CFormDocument();
  ratio->SetData(markup, nullptr, /*rebuild=*/true);
  project.GetDocs()->Add(ratio);
  ExecuteFormula(ratio);
  Page page{markup};
  CFormulaControlCache kept;
  const struct {
    const char* locale;
    CFormulaResults paths;
    const char* shown;
  } cases[] = {{"en-US", CFormulaResults::kRebuild, "1.5"},
               {"de-DE", CFormulaResults::kKeepStored, "1,5"},
               {"en-US", CFormulaResults::kKeepStored, "1.5"}};
  for (const auto& c : cases) {
    platform::SetUserLocaleForTesting(c.locale);
    CHtmlSetFormulaResult results(ratio->GetDataXmlDoc(), c.paths, &kept);
    IterateHtmlDoc(page.doc.get(), &results);
    EXPECT_EQ(formviewtest::TextOf(page, u"F1"), c.shown) << c.locale;
  }
  platform::SetUserLocaleForTesting(before);
}

}  // namespace
