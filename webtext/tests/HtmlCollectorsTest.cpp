// Images by source and page-break positions.
#include <gtest/gtest.h>

#include "webtext/dom/HtmlCollectors.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

TEST(HtmlCollectors, ImagesGroupedByExactSource) {
  Page page("<img id=a src='x.png'><p><img id=b src='y.png'></p><img id=c src='x.png'><img id=d src='X.png'>");
  CHtmlSaveOffImgs images;
  IterateHtmlDoc(page.doc.get(), &images);
  ASSERT_EQ(images.m_images.size(), 3u);
  ASSERT_EQ(images.m_images[u"x.png"].size(), 2u);
  EXPECT_TRUE(webtext::SameObject(images.m_images[u"x.png"][0], page.ById(u"a").get()));
  EXPECT_TRUE(webtext::SameObject(images.m_images[u"x.png"][1], page.ById(u"c").get()));
  EXPECT_EQ(images.m_images[u"y.png"].size(), 1u);
  EXPECT_EQ(images.m_images[u"X.png"].size(), 1u);
}

TEST(HtmlCollectors, PageBreaks) {
  Page none("<p>text</p><hr>");
  CHtmlFindPageBreaks nothing;
  IterateHtmlDoc(none.doc.get(), &nothing);
  EXPECT_TRUE(nothing.GetPageBreaks().empty());
  // Without a layout every break lies at 0; one entry per "pagebreak" control.
  Page form(
      "<p>a</p><div clv:control=pagebreak></div><p>b</p><div clv:control=PageBreak></div>"
      "<span clv:control=pagebreak></span>");
  // Three controls yield two entries: the span counts just like the div, while the div spelled
  // PageBreak is passed over because the control name is compared with its case.
  CHtmlFindPageBreaks breaks;
  IterateHtmlDoc(form.doc.get(), &breaks);
  EXPECT_EQ(breaks.GetPageBreaks(), (std::vector<int>{0, 0}));
  // Laid out: the vertical middle of the break, in whole pixels.
  Page laid("<p>a</p><div id=b1 clv:control=pagebreak></div><div id=b2 clv:control=pagebreak></div>");
  BoxLayout layout(laid, {{u"b1", {0, 500, 600, 10}}, {u"b2", {0, 900, 600, 7}}});
  CHtmlFindPageBreaks found;
  IterateHtmlDoc(laid.doc.get(), &found);
  // The first break gives 500 + 10 / 2 = 505; the second gives 900 + 7 / 2, where the half pixel
  // is dropped, hence 903.
  EXPECT_EQ(found.GetPageBreaks(), (std::vector<int>{505, 903}));
}

}  // namespace
