// The custom grid view's page: its bytes, the names and cells escaped, the columns shown
// and the rows exported.

#include <gtest/gtest.h>

#include <string>

#include "lv/tests/customdata/CustomGridFixture.h"

namespace {

using CustomGridExportTest = lvtest::CustomGridFixture;

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(CustomGridExportTest, ThePageEscapesTheNamesAndCellsAndSkipsHiddenColumns) {
  category->SetItemFlag(IF_UINAME, u"R&D <Parts>");
  Doc()->GetCustomDataItems()->GetAt(0)->SetProperty(u"_name", u"<b>bolt</b> & co");
  Open();
  view->OnToggleColumn(3);  // the count column is not exported
  const std::string html = view->BuildGridHtml(TCustomGridView::EGridRows::kAll);
  ASSERT_EQ(html.rfind("\xEF\xBB\xBF<html>", 0), 0u);
  // The name is user text in the title element too, not only in the title table.
  EXPECT_EQ(html.find("<Parts>"), std::string::npos);
  EXPECT_EQ(Count(html, " - R&amp;D &lt;Parts&gt;"), 2u);
  EXPECT_NE(html.find(">&lt;b&gt;bolt&lt;/b&gt; &amp; co</td>"), std::string::npos);
  EXPECT_NE(html.find(">_name</td>"), std::string::npos);
  EXPECT_EQ(html.find(">_count</td>"), std::string::npos);
  EXPECT_EQ(Count(html, "<tr>"), 2u + 3u);  // the title table's two, the header and two rows
  EXPECT_EQ(html.substr(html.size() - 14), "</body></html>");
}

TEST_F(CustomGridExportTest, OnlyTheSelectionExportsTheSelectedRowsOrNoTable) {
  Open();
  const std::string none = view->BuildGridHtml(TCustomGridView::EGridRows::kSelected);
  EXPECT_EQ(none.find("gridtable\">"), std::string::npos);
  EXPECT_NE(none.find("<td class=\"title\"/>"), std::string::npos);
  Grid().SelectCell(1, 1);
  const std::string one = view->BuildGridHtml(TCustomGridView::EGridRows::kSelected);
  EXPECT_NE(one.find(">nut</td>"), std::string::npos);
  EXPECT_EQ(one.find(">bolt</td>"), std::string::npos);
}

}  // namespace
