// Attributes through attribute nodes and the attributes collection; the plain text of
// elements, read and written.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Utf.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using webtexttest::ComPtr;
using webtexttest::Outer;
using webtexttest::Page;

// Reads the same attributes by literal name, by BSTR and through IHTMLElement4, and expects the
// exact text with its case and outer spaces.
TEST(HtmlAttributes, ReadsThroughEveryOverload) {
  Page page(R"(<p id=p clv:type="Check Box" title=" Mixed Case ">x</p>)");
  ComPtr<IHTMLElement> p = page.ById(u"p");
  ComPtr<IHTMLElement4> p4 = webtext::QueryAs<IHTMLElement4>(p.get(), IID_IHTMLElement4);
  ComPtr<IHTMLDOMNode> node = webtext::QueryAs<IHTMLDOMNode>(p.get(), IID_IHTMLDOMNode);
  ATL::CComBSTR title(u"title");

  std::u16string value;
  EXPECT_TRUE(GetHTMLNodeAttribute(p.get(), u"clv:type", value));
  EXPECT_EQ(value, u"Check Box");
  // Emptied between reads, so that an answer left over from the previous overload cannot pass for
  // a new one.
  value.clear();
  EXPECT_TRUE(GetHTMLNodeAttribute(p.get(), title, value));
  EXPECT_EQ(value, u" Mixed Case ");  // nothing trimmed
  value.clear();
  EXPECT_TRUE(GetHTMLNodeAttribute(p4.get(), title, value));
  EXPECT_EQ(value, u" Mixed Case ");

  // A missing attribute leaves the caller's text as it was, in every form.
  value = u"before";
  ATL::CComBSTR missing(u"clv:dataid");
  // The helper may fill the cache even though the attribute is missing, hence the conditional
  // Release below.
  IHTMLAttributeCollection2* cache = nullptr;
  EXPECT_FALSE(GetHTMLNodeAttribute(p.get(), u"clv:dataid", value));
  EXPECT_FALSE(GetHTMLNodeAttribute(p.get(), missing, value));
  EXPECT_FALSE(GetHTMLNodeAttribute(p4.get(), missing, value));
  EXPECT_FALSE(GetHTMLNodeAttribute(p.get(), missing, value, &cache));
  EXPECT_EQ(value, u"before");
  if (cache) cache->Release();

  // Null elements and nodes answer false.
  EXPECT_FALSE(GetHTMLNodeAttribute(static_cast<IHTMLElement*>(nullptr), u"title", value));
  EXPECT_FALSE(GetHTMLNodeAttribute(static_cast<IHTMLElement4*>(nullptr), title, value));
  // Starts from null again to show that a null node does not create a cache.
  cache = nullptr;
  EXPECT_FALSE(GetHTMLNodeAttribute(static_cast<IHTMLDOMNode*>(nullptr), title, value, &cache));
  EXPECT_EQ(cache, nullptr);
  EXPECT_EQ(value, u"before");
}

// The caller owns the cache: it passes null the first time, gets a collection back, hands it to
// later calls and releases it once at the end.
TEST(HtmlAttributes, CacheIsFilledOnceAndReused) {
  Page page(R"(<p id=p clv:type="Text Box" clv:dataid="{0}">x</p><p id=q title=other></p>)");
  ComPtr<IHTMLElement> p = page.ById(u"p");
  ComPtr<IHTMLDOMNode> node = webtext::QueryAs<IHTMLDOMNode>(p.get(), IID_IHTMLDOMNode);

  IHTMLAttributeCollection2* cache = nullptr;
  std::u16string value;
  EXPECT_TRUE(GetHTMLNodeAttribute(node.get(), ATL::CComBSTR(u"clv:type"), value, &cache));
  EXPECT_EQ(value, u"Text Box");
  ASSERT_NE(cache, nullptr);
  // Keeps the first pointer, so the comparison below shows that the second read, made through the
  // element instead of the node, did not replace the collection.
  IHTMLAttributeCollection2* filled = cache;
  EXPECT_TRUE(GetHTMLNodeAttribute(p.get(), ATL::CComBSTR(u"clv:dataid"), value, &cache));
  EXPECT_EQ(value, u"{0}");
  EXPECT_EQ(cache, filled);
  // The cache is trusted: a read for another element still goes to the cached collection.
  EXPECT_FALSE(GetHTMLNodeAttribute(page.ById(u"q").get(), ATL::CComBSTR(u"title"), value, &cache));
  EXPECT_EQ(value, u"{0}");
  cache->Release();
}

// The markup specifies three attributes, id, clv:a and clv:b, so index 0 is the id and index 1 is
// clv:a.
TEST(HtmlAttributes, ByIndexAndCount) {
  Page page(R"(<p id=p clv:a="1" clv:b="2">x</p>)");
  ComPtr<IHTMLElement> p = page.ById(u"p");
  long count = GetHTMLNodeAttributeCount(p.get());
  ASSERT_GE(count, 3);  // the specified ones first, then whatever the engine lists
  IHTMLDOMAttribute* attribute = nullptr;
  GetHTMLNodeAttribute(p.get(), 1, &attribute);
  ASSERT_NE(attribute, nullptr);
  BSTR name = nullptr;
  attribute->get_nodeName(&name);
  EXPECT_EQ(std::u16string(name), u"clv:a");
  // The getter hands over the string, so the test frees it, just as it releases the attribute
  // node.
  platform::SysFreeString(name);
  attribute->Release();

  // Covers the index below the range, the first one past the end and one well beyond it; with 3
  // attributes these are -1, 3 and 8.
  for (int outside : {-1, int(count), int(count) + 5}) {
    // A non-null value that is never dereferenced; it only proves that the helper stores null for
    // a bad index.
    attribute = reinterpret_cast<IHTMLDOMAttribute*>(p.get());  // must be overwritten
    GetHTMLNodeAttribute(p.get(), outside, &attribute);
    EXPECT_EQ(attribute, nullptr) << outside;
  }
  EXPECT_EQ(GetHTMLNodeAttributeCount(nullptr), 0);
  GetHTMLNodeAttribute(static_cast<IHTMLElement*>(nullptr), 0, &attribute);
  EXPECT_EQ(attribute, nullptr);
}

// A changed attribute keeps its place while new ones are added behind it in the order they were
// set, which is why the whole markup is compared.
TEST(HtmlAttributes, SetCreatesOrChangesAndRemoveDeletes) {
  Page page(R"(<p id=p title=old>x</p>)");
  ComPtr<IHTMLElement> p = page.ById(u"p");
  SetHTMLNodeAttribute(p.get(), u"title", u"new");
  SetHTMLNodeAttribute(p.get(), u"clv:type", u"Label");
  SetHTMLNodeAttribute(p.get(), u"clv:empty", u"");  // an empty value sets, never removes
  EXPECT_EQ(Outer(p.get()), uR"(<P id="p" title="new" clv:type="Label" clv:empty="">x</P>)");

  // Begins non-empty, so that reading "" proves the value was really written.
  std::u16string value = u"x";
  EXPECT_TRUE(GetHTMLNodeAttribute(p.get(), u"clv:empty", value));
  EXPECT_EQ(value, u"");

  RemoveHTMLNodeAttribute(p.get(), u"title");
  // Removing an attribute that does not exist must leave the rest unchanged.
  RemoveHTMLNodeAttribute(p.get(), u"absent");
  EXPECT_EQ(Outer(p.get()), uR"(<P id="p" clv:type="Label" clv:empty="">x</P>)");

  // Null elements change nothing and do not crash.
  SetHTMLNodeAttribute(nullptr, u"title", u"x");
  RemoveHTMLNodeAttribute(nullptr, u"title");
}

// An attribute node whose value is a variant of any type, behind an element that hands it
// out: the conversion to text happens in the helper, whatever the engine stores.
struct FakeAttribute final : webtexttest::StackDispatch<IHTMLDOMAttribute> {
  // Set directly by the test, which can thus pick a variant type that markup would not produce.
  VARIANT value{};
  HRESULT get_nodeName(BSTR* p) override {
    *p = nullptr;
    return S_OK;
  }
  HRESULT put_nodeValue(VARIANT) override { return E_NOTIMPL; }
  // VariantCopy duplicates a string, so the helper can clear its copy without freeing the one kept
  // here.
  HRESULT get_nodeValue(VARIANT* p) override { return platform::VariantCopy(p, &value); }
  HRESULT get_specified(VARIANT_BOOL* p) override {
    *p = VARIANT_TRUE;
    return S_OK;
  }
};

// A null `attribute` is handed out with S_OK, which plays an element that lacks the attribute.
struct FakeElement final : webtexttest::StackDispatch<IHTMLElement4> {
  FakeAttribute* attribute = nullptr;
  HRESULT getAttributeNode(BSTR, IHTMLDOMAttribute** p) override {
    *p = attribute;
    return S_OK;
  }
  HRESULT setAttributeNode(IHTMLDOMAttribute*, IHTMLDOMAttribute**) override { return E_NOTIMPL; }
  HRESULT removeAttributeNode(IHTMLDOMAttribute*, IHTMLDOMAttribute**) override { return E_NOTIMPL; }
};

// One fake attribute is given a new type and value for each read, so only the conversion differs
// between the checks.
TEST(HtmlAttributes, ValuesOfOtherTypesReadAsText) {
  FakeAttribute attribute;
  FakeElement element;
  element.attribute = &attribute;
  ATL::CComBSTR name(u"clv:any");
  std::u16string value = u"before";

  attribute.value.vt = VT_I4;
  attribute.value.lVal = -42;
  EXPECT_TRUE(GetHTMLNodeAttribute(&element, name, value));
  EXPECT_EQ(value, u"-42");
  // VARIANT_TRUE is -1, and the conversion to text keeps the number, hence "-1" and not "True".
  attribute.value.vt = VT_BOOL;
  attribute.value.boolVal = VARIANT_TRUE;
  EXPECT_TRUE(GetHTMLNodeAttribute(&element, name, value));
  EXPECT_EQ(value, u"-1");

  // A value that converts to no string, or to a null one, reads as a missing attribute.
  value = u"before";
  attribute.value.vt = VT_NULL;
  EXPECT_FALSE(GetHTMLNodeAttribute(&element, name, value));
  attribute.value.vt = VT_BSTR;
  attribute.value.bstrVal = nullptr;
  EXPECT_FALSE(GetHTMLNodeAttribute(&element, name, value));
  EXPECT_EQ(value, u"before");
  // With no attribute node at all the answer is the same as for a value without text.
  element.attribute = nullptr;
  EXPECT_FALSE(GetHTMLNodeAttribute(&element, name, value));
}

// The parts "one ", "two" and "three" are joined without separators, which gives "one twothree";
// the line break and the comment add nothing. Unlike an attribute read, this call replaces the
// caller's text even for an empty or null element, which the "stale" values show.
TEST(HtmlNodeText, RunsDescendantTextsTogether) {
  Page page(R"(<p id=p>one <b>two</b><br>three<!-- note --></p><p id=e></p>)");
  std::u16string text = u"stale";
  GetHTMLNodeText(page.ById(u"p").get(), text);
  EXPECT_EQ(text, u"one twothree");
  text = u"stale";
  GetHTMLNodeText(page.ById(u"e").get(), text);
  EXPECT_EQ(text, u"");
  text = u"stale";
  GetHTMLNodeText(nullptr, text);
  EXPECT_EQ(text, u"");
}

// Puts one text below 20000 nested spans. A helper that called itself once per level could exhaust
// the stack here, so the text must be collected without recursion.
TEST(HtmlNodeText, DeepPageCostsNoCallDepth) {
  // The parser refuses markup this deep, but a script or an editor can build it.
  constexpr int kDepth = 20000;
  Page page("<div id=top></div>");
  ComPtr<IHTMLElement> top = page.ById(u"top");
  ComPtr<IHTMLDOMNode> parent = webtext::QueryAs<IHTMLDOMNode>(top.get(), IID_IHTMLDOMNode);
  // Each pass appends a span to the previous one and then makes it the parent, so the tree grows
  // by one level per pass.
  for (int i = 0; i < kDepth; ++i) {
    IHTMLElement* span = nullptr;
    ASSERT_EQ(page.doc->createElement(ATL::CComBSTR(u"span"), &span), S_OK);
    auto held = ComPtr<IHTMLElement>::Adopt(span);
    auto child = webtext::QueryAs<IHTMLDOMNode>(held.get(), IID_IHTMLDOMNode);
    IHTMLDOMNode* appended = nullptr;
    ASSERT_EQ(parent->appendChild(child.get(), &appended), S_OK);
    // appendChild hands out a further reference to the node, which has to be released apart from
    // the one in `child`.
    if (appended) appended->Release();
    parent = child;
  }
  IHTMLDOMNode* text = nullptr;
  ASSERT_EQ(page.doc3->createTextNode(ATL::CComBSTR(u"deep"), &text), S_OK);
  IHTMLDOMNode* appended = nullptr;
  parent->appendChild(text, &appended);
  if (appended) appended->Release();
  // The tree holds the node from now on, so the creation reference can go.
  text->Release();

  std::u16string collected;
  GetHTMLNodeText(top.get(), collected);
  EXPECT_EQ(collected, u"deep");
}

// Text that looks like markup must stay text: the "<", ">" and "&" come back escaped in the outer
// HTML, and the line break is kept as it is.
TEST(HtmlNodeText, SetWritesOneTextNodeNeverMarkup) {
  Page page(R"(<p id=p>old <b>bold</b></p><p id=q>x</p>)");
  ComPtr<IHTMLElement> p = page.ById(u"p");
  SetHTMLNodeText(p.get(), u"a<b>\r\nc & d");
  EXPECT_EQ(Outer(p.get()), u"<P id=\"p\">a&lt;b&gt;\r\nc &amp; d</P>");
  ComPtr<IHTMLDOMNode> node = webtext::QueryAs<IHTMLDOMNode>(p.get(), IID_IHTMLDOMNode);
  // Counting the child nodes shows what the markup cannot: the old text and the bold element are
  // gone, and a single node took their place.
  IDispatch* children = nullptr;
  ASSERT_EQ(node->get_childNodes(&children), S_OK);
  auto held = ComPtr<IDispatch>::Adopt(children);
  auto collection = webtext::QueryAs<IHTMLDOMChildrenCollection>(held.get(), IID_IHTMLDOMChildrenCollection);
  LONG length = 0;
  collection->get_length(&length);
  EXPECT_EQ(length, 1);

  // A null text empties the element and leaves one empty text node.
  SetHTMLNodeText(p.get(), nullptr);
  EXPECT_EQ(Outer(p.get()), u"<P id=\"p\"></P>");

  // The form with a document does nothing when any argument is null.
  ComPtr<IHTMLElement> q = page.ById(u"q");
  SetHTMLNodeText(q.get(), nullptr, page.doc3.get());
  SetHTMLNodeText(q.get(), u"y", nullptr);
  SetHTMLNodeText(nullptr, u"y", page.doc3.get());
  SetHTMLNodeText(nullptr, u"y");
  EXPECT_EQ(Outer(q.get()), u"<P id=\"q\">x</P>");
  // The same form with all three arguments present does write, so the unchanged "x" above was due
  // to the nulls.
  SetHTMLNodeText(q.get(), u"y", page.doc3.get());
  EXPECT_EQ(Outer(q.get()), u"<P id=\"q\">y</P>");

  // Empties the element like a null text does, and also accepts null.
  ClearHTMLNode(q.get());
  ClearHTMLNode(nullptr);
  EXPECT_EQ(Outer(q.get()), u"<P id=\"q\"></P>");
}

// The comparisons a pass makes before it writes: an attribute or a sole text that already
// reads as wanted is left alone.
TEST(HtmlAttributes, ComparesAnAttributeOrASoleTextWithoutReadingItOut) {
  Page page(R"(<p id=one title="">a b</p><p id=two>a<b>b</b></p><p id=none></p><p id=tag><b>a</b></p>)");
  const ATL::CComBSTR title(u"title");
  // The title is present but empty, so it equals "" here, while the element without a title does
  // not.
  EXPECT_TRUE(HTMLNodeAttributeIs(page.ById(u"one").get(), title, u""));
  EXPECT_FALSE(HTMLNodeAttributeIs(page.ById(u"one").get(), title, u"x"));
  EXPECT_FALSE(HTMLNodeAttributeIs(page.ById(u"two").get(), title, u"")) << "absent is not empty";
  EXPECT_FALSE(HTMLNodeAttributeIs(nullptr, title, u""));
  // The text must match in full and be the element's only child. "a" is just part of "a b"; "two"
  // has a bold element after its "a"; "none" has no text node, so even "" does not match; in "tag"
  // the text sits one level deeper.
  const struct {
    const char16_t* id;
    const char16_t* text;
    bool holds;
  } cases[] = {{u"one", u"a b", true},
               {u"one", u"a", false},
               {u"two", u"a", false},
               {u"none", u"", false},
               {u"tag", u"a", false}};
  for (const auto& c : cases)
    EXPECT_EQ(HTMLNodeHoldsOnlyText(page.ById(c.id).get(), c.text), c.holds) << platform::ToUtf8(c.id);
  // A null element holds no text, not even the empty one.
  EXPECT_FALSE(HTMLNodeHoldsOnlyText(nullptr, u""));
}

}  // namespace
