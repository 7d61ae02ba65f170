// Hidden table cells.
#include <gtest/gtest.h>

#include "webtext/dom/HtmlTable.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using webtexttest::Page;

TEST(HtmlTable, OnlyTheCellsOwnInlineStyleHidesIt) {
  Page page(
      "<style>.gone{display:none}</style><table><tr><td id=h style='display:none'>a</td>"
      "<td id=v style='color:red'>b</td><td id=s class=gone>c</td><td id=n>d</td></tr></table>");
  EXPECT_TRUE(IsHiddenCell(page.ById<IHTMLTableCell>(u"h", IID_IHTMLTableCell).get()));
  EXPECT_FALSE(IsHiddenCell(page.ById<IHTMLTableCell>(u"v", IID_IHTMLTableCell).get()));
  EXPECT_FALSE(IsHiddenCell(page.ById<IHTMLTableCell>(u"s", IID_IHTMLTableCell).get()));
  EXPECT_FALSE(IsHiddenCell(page.ById<IHTMLTableCell>(u"n", IID_IHTMLTableCell).get()));
  EXPECT_FALSE(IsHiddenCell(nullptr));
}

}  // namespace
