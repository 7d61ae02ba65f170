// The list of marked elements is collected once and reused while the page is unchanged;
// every change that could alter what a caller derived from it makes the next call collect
// afresh, and the caller's own attributes and text changes do not.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/dom/PageElementCache.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/tests/WebTextPage.h"

namespace page_element_cache_test {

using Reuse = CHtmlPageElementCache::EReuse;
using webtexttest::Page;

// Four elements carry a marker: a and d through clv:control, b and e through clv:mark. The p and c
// elements carry none and must stay out of the list, although c sits inside the marked b. The
// upper-case CLV:MARK on e checks that marker names match in any case.
constexpr char kPage[] =
    "<html><body><p id=\"p\">text</p>"
    "<span id=\"a\" clv:control=\"formula\">1</span><div id=\"b\" clv:mark=\"\"><span id=\"c\">x</span></div>"
    "<input id=\"d\" clv:control=\"text\"><span id=\"e\" CLV:MARK=\"1\">y</span></body></html>";

std::vector<std::u16string> Ids(const std::vector<PageElement>& elements) {
  std::vector<std::u16string> ids;
  for (const PageElement& element : elements) ids.push_back(GetHTMLNodeAttributeText(element.element.get(), u"id"));
  return ids;
}

// The first list names the markers to collect by, and a name's position in it is its bit in a
// marker mask: clv:control is 1u << 0, clv:mark is 1u << 1. The second names the caller's own
// attribute, whose changes keep the list.
CHtmlPageElementCache MakeCache() { return CHtmlPageElementCache({u"clv:control", u"clv:mark"}, {u"title"}); }

TEST(PageElementCache, ListsMarkedElementsInSourceOrderWithTheirTags) {
  Page page(kPage);
  CHtmlPageElementCache cache = MakeCache();
  // Starts as the opposite of the expected answer, so a call that leaves it unwritten fails the
  // check.
  Reuse reuse = Reuse::kReused;
  CHtmlPageElementCache::List first = cache.Elements(page.doc.get(), &reuse);
  EXPECT_EQ(reuse, Reuse::kCollected);
  EXPECT_EQ(Ids(*first), (std::vector<std::u16string>{u"a", u"b", u"d", u"e"}));
  EXPECT_EQ((*first)[1].tagName, u"DIV");
  // Compares the list handles, not their contents: the second call must hand back the very same
  // list.
  EXPECT_EQ(cache.Elements(page.doc.get(), &reuse), first);
  EXPECT_EQ(reuse, Reuse::kReused);
  // Without a document the caller still gets a list it can dereference, an empty one, reported as
  // collected.
  EXPECT_TRUE(cache.Elements(nullptr, &reuse)->empty());
  EXPECT_EQ(reuse, Reuse::kCollected);
}

TEST(PageElementCache, ChangesOfThePageDecideWhetherTheListIsKept) {
  const struct {
    const char* what;
    std::function<void(Page&)> change;
    Reuse expected;
  } cases[] = {
      {"the caller's own attribute", [](Page& p) { SetHTMLNodeAttribute(p.ById(u"a").get(), u"TITLE", u"t"); },
       Reuse::kReused},
      {"a text written", [](Page& p) { SetHTMLNodeText(p.ById(u"a").get(), u"2"); }, Reuse::kReused},
      {"another attribute set", [](Page& p) { SetHTMLNodeAttribute(p.ById(u"c").get(), u"clv:mark", u""); },
       Reuse::kCollected},
      {"an attribute removed", [](Page& p) { RemoveHTMLNodeAttribute(p.ById(u"a").get(), u"clv:control"); },
       Reuse::kCollected},
      {"an element added",
       [](Page& p) {
         // The new element becomes the next sibling of p and brings its own marker, though no id.
         p.ById(u"p")->insertAdjacentHTML(ATL::CComBSTR(u"afterEnd"), ATL::CComBSTR(u"<b clv:mark=\"\">n</b>"));
       },
       Reuse::kCollected},
      {"an element removed",
       [](Page& p) {
         // VARIANT_TRUE takes the subtree along, so c leaves the page with b. The node handed back
         // carries a reference that has to be released here.
         auto node = webtext::QueryAs<IHTMLDOMNode>(p.ById(u"b").get(), IID_IHTMLDOMNode);
         IHTMLDOMNode* removed = nullptr;
         node->removeNode(VARIANT_TRUE, &removed);
         if (removed) removed->Release();
       },
       Reuse::kCollected},
      {"a new page loaded into the same document",
       [](Page& p) { LoadFromStream(p.doc.get(), std::string_view(kPage)); }, Reuse::kCollected},
  };
  // Each case gets its own page and cache, so no change leaks into the next one.
  for (const auto& c : cases) {
    Page page(kPage);
    CHtmlPageElementCache cache = MakeCache();
    CHtmlPageElementCache::List before = cache.Elements(page.doc.get());
    c.change(page);
    Reuse reuse = Reuse::kCollected;
    CHtmlPageElementCache::List after = cache.Elements(page.doc.get(), &reuse);
    EXPECT_EQ(reuse, c.expected) << c.what;
    EXPECT_EQ(Ids(*before), (std::vector<std::u16string>{u"a", u"b", u"d", u"e"})) << c.what << ": a held list stays";
    // The old list is still held through before, so a newly collected one cannot share its handle.
    if (c.expected == Reuse::kCollected) {
      EXPECT_NE(after, before) << c.what;
    }
  }
}

// Records the ids offered; stops after `limit` of them.
class CIdRecorder : public CHtmlElemAccess {
 public:
  explicit CIdRecorder(std::vector<std::u16string> tags, size_t limit = 100) : m_limit(limit) {
    m_TagNames = std::move(tags);
  }
  // The id is recorded before the limit is tested, so with a limit of 1 the first element is kept
  // and the false returned ends the offering.
  bool OnElementFound(IHTMLElement* element) override {
    ids.push_back(GetHTMLNodeAttributeText(element, u"id"));
    return ids.size() < m_limit;
  }
  std::vector<std::u16string> ids;

 private:
  size_t m_limit;
};

TEST(PageElementCache, OffersAsTheWalkOverThePage) {
  Page page(kPage);
  CHtmlPageElementCache cache = MakeCache();
  CHtmlPageElementCache::List elements = cache.Elements(page.doc.get());
  // Without source order the elements come tag by tag in the order requested: INPUT, SPAN gives d,
  // a, e, while sorting by source gives a, d, e. No tags at all, or "*", accepts every tag, and a
  // marker mask of 0 offers nothing.
  const struct {
    std::vector<std::u16string> tags;
    bool sourceOrder;
    size_t limit;
    uint32_t markers;
    std::vector<std::u16string> expected;
  } cases[] = {
      {{}, false, 100, kAnyPageMarker, {u"a", u"b", u"d", u"e"}},
      {{u"span"}, false, 100, kAnyPageMarker, {u"a", u"e"}},
      {{u"INPUT", u"SPAN"}, false, 100, kAnyPageMarker, {u"d", u"a", u"e"}},
      {{u"INPUT", u"SPAN"}, true, 100, kAnyPageMarker, {u"a", u"d", u"e"}},
      {{u"SPAN", u"INPUT"}, false, 1, kAnyPageMarker, {u"a"}},
      {{u"*"}, false, 100, kAnyPageMarker, {u"a", u"b", u"d", u"e"}},
      {{}, false, 100, 1u << 1, {u"b", u"e"}},  // clv:mark only
      {{u"SPAN"}, false, 100, 1u << 0, {u"a"}},
      {{}, false, 100, 0, {}},
  };
  for (const auto& c : cases) {
    CIdRecorder fromList(c.tags, c.limit), fromPage(c.tags, c.limit);
    fromList.m_bSortBySourceIndex = fromPage.m_bSortBySourceIndex = c.sourceOrder;
    OfferPageElements(*elements, &fromList, c.markers);
    EXPECT_EQ(fromList.ids, c.expected);
    // The page walk knows no markers, and its limit would count unmarked elements too, so only
    // cases without either restriction are compared.
    if (c.limit != 100 || c.markers != kAnyPageMarker) continue;
    // The walk over the whole page, restricted to the marked elements, offers the same.
    IterateHtmlDoc(page.doc.get(), &fromPage);
    // For SPAN the walk also meets the unmarked c; dropping it from a, c, e leaves a, e in the
    // walk's own order.
    std::vector<std::u16string> marked;
    for (const std::u16string& id : fromPage.ids)
      if (id == u"a" || id == u"b" || id == u"d" || id == u"e") marked.push_back(id);
    EXPECT_EQ(fromList.ids, marked);
  }
}

}  // namespace page_element_cache_test
