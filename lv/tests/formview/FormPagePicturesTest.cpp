// A picture of a small form page after the visitors ran, shown in the HTML view, for a
// person to look at: formula results, a locked control, a grouped data table with an added
// row, and an opened optional section.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/catalog/CatalogProperty.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataStore.h"
#include "lv/formview/OptionalSections.h"
#include "lv/htmlview/DataTableUpdate.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/htmlview/MergedCells.h"
#include "lv/htmlview/SetDataLockStatus.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "lv/tests/htmlview/HtmlViewFixture.h"

namespace form_page_pictures_test {

using platform::ComPtr;

constexpr const char* kPage =
    "<html><body style=\"margin:8px;font-family:Arial;font-size:10pt\">"
    "<h3>Changeover trial</h3>"
    "<p>Owner: <span id=owner clv:control=text clv:datasrc='/project/owner' "
    "style='border:1px solid gray;padding:2px'>Ann Lee</span></p>"
    "<p>Saved per week: <span id=saved clv:control=formula clv:datatype=decimal "
    "clv:format='type:number;dec-place:2;digit-group:yes;'>?</span> min; "
    "ratio: <span id=ratio clv:control=formula>?</span></p>"
    "<table id=T clv:datatable=table border=1 cellspacing=0 cellpadding=4>"
    "<thead clv:datatable=header><tr><th>Line</th><th>Step</th><th>Minutes</th></tr></thead>"
    "<tbody clv:datatable=body>"
    "<tr clv:repeatrowindex=1><td><span id=line clv:control=text clv:merge-cells=true>L1</span></td>"
    "<td><span id=step clv:control=text>Remove dies</span></td><td><span id=min clv:control=formula></span></td></tr>"
    "<tr clv:repeatrowindex=2><td><span id=line clv:control=text>L1</span></td>"
    "<td><span id=step clv:control=text>Clean</span></td><td><span id=min clv:control=formula></span></td></tr>"
    "<tr clv:repeatrowindex=3><td><span id=line clv:control=text>L2</span></td>"
    "<td><span id=step clv:control=text>Mount</span></td><td><span id=min clv:control=formula></span></td></tr>"
    "</tbody></table>"
    "<div id=notes clv:control=optionalsection style='border:1px dashed gray;margin-top:8px;width:60%'>"
    "<div>Notes</div><div clv:control=optionalsectionbody style='display:none'>Die carts arrive 10 minutes early.</div>"
    "</div></body></html>";

constexpr const char* kData =
    "<Form><Field id='saved'>1234.5</Field><Field id='ratio' error='Division by zero'>#DIV/0</Field>"
    "<DataTable id='T'><Body>"
    "<Row><Field id='line'>L1</Field><Field id='min'>14</Field></Row>"
    "<Row><Field id='line'>L1</Field><Field id='min'>9</Field></Row>"
    "<Row><Field id='line'>L1</Field><Field id='min'>9</Field></Row>"
    "<Row><Field id='line'>L2</Field><Field id='min'>21</Field></Row>"
    "</Body></DataTable></Form>";

TEST_F(HtmlViewTest, PictureOfAFormPageAfterTheVisitors) {
  TRecordingHtmlView* view = Open("Form");
  view->Show();
  view->Navigate(u"about:blank");
  ASSERT_TRUE(view->LoadDocumentFromStream(kPage));
  platform::ComPtr<IHTMLDocument2> page = view->Document();
  auto data = formviewtest::Xml(kData);

  // A row added after the first, then the results, the grouping, the lock and the section.
  CUpdateDataTable table(ById(view, u"T").get());
  std::vector<IHTMLElement*> added;
  table.InsertRows(0, CUpdateDataTable::EPlace::kAfter, 1, added, CUpdateDataTable::EMergedCells::kLeave);
  for (IHTMLElement* row : added) row->Release();
  CHtmlSetFormulaResult results(data.get(), CHtmlSetFormulaResult::EPaths::kRebuild);
  IterateHtmlDoc(page.get(), &results);
  CHtmlApplyColGrouping grouping(data.get(), CHtmlApplyColGrouping::EGrouping::kApply);
  IterateHtmlDoc(page.get(), &grouping);

  CDataStore store;
  auto* catalog = new formviewtest::TestCatalogItem(u"project", formviewtest::TestCatalogItem::EItems::kSingle);
  catalog->AddProperty(u"owner", DATAFORMAT_STRING, CONTROLTYPE_SINGLE);
  store.GetCatalogItems()->Add(catalog);
  formviewtest::TestDataItem item(u"project", GUID_NULL);
  store.GetDataItems()->Add(&item);
  item.Lock(u"owner", u"f1", u"Charter form");
  CHtmlUpdateSETDATALockStatus locks(&store, CHtmlUpdateSETDATALockStatus::kFirstOfType,
                                     CHtmlUpdateSETDATALockStatus::EBackground::kPaint);
  IterateHtmlDoc(page.get(), &locks);
  store.GetDataItems()->Remove(&item);

  CPropertyMap map;
  map.SetValue((std::u16string(kOptSectionStateKey) + u"notes").c_str(), u"expanded");
  CHtmlElemOptSectState sections(CHtmlElemOptSectState::kApply, &map);
  IterateHtmlDoc(page.get(), &sections);
  // The size pass measures the page, so the page is laid out first.
  view->UpdateScrollBars(true);
  CHtmlElemOptSectSize size;
  IterateHtmlDoc(page.get(), &size);
  IHTMLElement* body = nullptr;
  page->get_body(&body);
  LONG pageWidth = 0;
  webtext::QueryAs<IHTMLElement2>(ComPtr<IHTMLElement>::Adopt(body).get(), IID_IHTMLElement2)
      ->get_scrollWidth(&pageWidth);
  EXPECT_GT(pageWidth, 400) << "measured on the laid-out page";
  IHTMLStyle* style = nullptr;
  ById(view, u"notes")->get_style(&style);
  webtext::ScopedVariant width;
  ComPtr<IHTMLStyle>::Adopt(style)->get_width(&width.v);
  EXPECT_EQ(formviewtest::N(width.v.bstrVal), std::to_string((pageWidth - 40) * 6 / 10) + "px");

  EXPECT_EQ(formviewtest::N(BodyText(view)).find("?"), std::string::npos);
  view->UpdateScrollBars(true);
  const std::string shot = vcltest::SaveScreenshot(*view, "formview-page.png");
  ASSERT_NE(shot, "");
}

}  // namespace form_page_pictures_test
