// Repairs of the edited page: FONT backgrounds, formatting inside single-value controls,
// COLGROUPs with stray content, automatic links and rich text without a paragraph.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/formview/PageCleanUp.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "platform/base/Ascii.h"
#include "webtext/dom/BehaviorFactory.h"
#include "webtext/io/HtmlUtil.h"

namespace {

using formviewtest::AttrOf;
using formviewtest::ComPtr;
using formviewtest::N;
using formviewtest::Outer;
using formviewtest::Page;
using formviewtest::TextOf;
using formviewtest::Walk;

// Markup in lower case, as the engine's upper-case tag names would otherwise distract.
std::string InnerOf(const Page& page, const char16_t* id) {
  // The string object frees the text it receives. A null result is turned into an empty string
  // before anything reads from it.
  ATL::CComBSTR html;
  page.ById(id)->get_innerHTML(&html.m_str);
  return html.m_str ? platform::AsciiLower(N(std::u16string(html.m_str, html.Length()))) : "";
}

std::string OuterOf(const Page& page, const char16_t* id) {
  return platform::AsciiLower(N(Outer(page.ById(id).get())));
}

// Reads the inline style, so a colour that comes from elsewhere would not show up here.
std::string BackgroundOf(const Page& page, const char16_t* id) {
  IHTMLStyle* style = nullptr;
  page.ById(id)->get_style(&style);
  auto held = ComPtr<IHTMLStyle>::Adopt(style);
  webtext::ScopedVariant colour;
  held->get_backgroundColor(&colour.v);
  return colour.v.vt == VT_BSTR && colour.v.bstrVal ? N(colour.v.bstrVal) : "";
}

// Records the ids of the elements whose behaviours it is asked to attach.
class FakeBehaviorFactory final : public IBehaviorFactory {
 public:
  // COM requires the out pointer to be null on failure, so it is cleared before the refusal.
  HRESULT QueryInterface(REFIID, void** p) override {
    *p = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed and nothing is ever deleted, because a test owns the object as a local
  // variable.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }  // lives on the test's stack
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  HRESULT SetDoc(IDispatch*) override { return S_OK; }
  HRESULT Advise(IBehaviorFactoryEvents*) override { return S_OK; }
  // Stores the id the element has at the moment of the call. This lets a test see an id that is
  // given to the table only for the attaching and removed afterwards.
  HRESULT SetElement(IDispatch* element) override {
    auto html = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
    attached.push_back(N(GetHTMLNodeAttributeText(html.get(), u"id")));
    return S_OK;
  }
  std::vector<std::string> attached;
};

// Puts a stray element into the table's COLGROUP, as the editor can leave it.
void AddStrayToColGroup(const Page& page, const char16_t* colGroupId) {
  // The span is added through the DOM once the page is loaded, because an HTML parser may move
  // such an element out of the COLGROUP.
  IHTMLElement* stray = nullptr;
  page.doc->createElement(ATL::CComBSTR(u"span"), &stray);
  auto held = ComPtr<IHTMLElement>::Adopt(stray);
  held->put_innerText(ATL::CComBSTR(u"typed"));
  auto node = webtext::QueryAs<IHTMLDOMNode>(page.ById(colGroupId).get(), IID_IHTMLDOMNode);
  auto child = webtext::QueryAs<IHTMLDOMNode>(held.get(), IID_IHTMLDOMNode);
  IHTMLDOMNode* added = nullptr;
  // appendChild returns its own reference to the added node, which has to be released separately
  // from held and child.
  node->appendChild(child.get(), &added);
  if (added) added->Release();
}

TEST(PageCleanUpTest, FontBackgroundsBecomeTransparent) {
  Page page(
      "<font id=set style='background-color: yellow'>a</font><font id=unset>b</font>"
      "<font id=clear style='background-color: transparent'>c</font><span id=span style='background-color: "
      "red'></span>");
  CHtmlElemRemoveFontBgColor fonts;
  Walk(page, fonts);
  // The FONT without any background gets the value too, so all three end up alike, while the SPAN
  // below keeps its red.
  for (const char16_t* id : {u"set", u"unset", u"clear"}) EXPECT_EQ(BackgroundOf(page, id), "transparent") << N(id);
  EXPECT_EQ(BackgroundOf(page, u"span"), "red");
}

TEST(PageCleanUpTest, FormattingLeavesOnlySingleValueControls) {
  // Text, date and formula controls hold a single value and lose their formatting elements. The
  // check control, the rich text and the free paragraph contain the same kind of elements and must
  // keep them.
  Page page(
      "<span id=text clv:control=text>a<em>b</em><strong>c</strong></span>"
      "<span id=date clv:control=date><font>1</font>2</span>"
      "<span id=formula clv:control=formula><u>x</u>y</span>"
      "<span id=check clv:control=check>k<em>l</em></span>"
      "<div id=rich clv:control=richtext>r<em>s</em></div>"
      "<p id=free>f<em>g</em></p>");
  CHtmlElemFixCollapsedCtrl fix;
  Walk(page, fix);
  EXPECT_EQ(TextOf(page, u"text"), "abc");  // nothing leaves during the walk
  // Taking elements out during the walk would change the tree under it, so the visitor only
  // collects them and this call removes them.
  fix.RemoveCollectedFormatting();
  // The formatting elements go together with their text: of "a", "b" and "c", only the "a" that
  // stands directly in the control is left.
  EXPECT_EQ(TextOf(page, u"text"), "a");
  EXPECT_EQ(TextOf(page, u"date"), "2");
  EXPECT_EQ(TextOf(page, u"formula"), "y");
  EXPECT_EQ(TextOf(page, u"check"), "kl");
  EXPECT_EQ(TextOf(page, u"rich"), "rs");
  EXPECT_EQ(TextOf(page, u"free"), "fg");
}

TEST(PageCleanUpTest, ColGroupsWithStrayContentAreRebuilt) {
  Page page(
      "<table id=kept><colgroup id=g1><col width=10><col width=20></colgroup><tr><td>1</td></tr></table>"
      "<table id=named><colgroup id=g2><col width=30></colgroup><tr><td id=cell2 clv:control=text>2</td></tr></table>"
      "<div id=wrap><table><colgroup id=g3><col width=40></colgroup><tr><td>3</td></tr></table></div>");
  AddStrayToColGroup(page, u"g2");
  AddStrayToColGroup(page, u"g3");
  // The COLGROUP of this table holds nothing but COL elements, so its markup must come out
  // identical, character for character.
  const std::u16string keptBefore = Outer(page.ById(u"kept").get());
  FakeBehaviorFactory factory;
  CHtmlElemFixCollapsedTable fix(&factory);
  Walk(page, fix);
  // The walk only finds the COLGROUPs; this call rebuilds them and attaches the behaviours through
  // the factory.
  fix.RebuildColGroups();

  EXPECT_EQ(Outer(page.ById(u"kept").get()), keptBefore);
  // The table inside "wrap" has no id, so it is looked at through the DIV around it.
  for (const char16_t* table : {u"named", u"wrap"}) {
    const std::string html = OuterOf(page, table);
    EXPECT_EQ(html.find("typed"), std::string::npos) << html;
    EXPECT_NE(html.find("<col"), std::string::npos) << html;
  }
  // The rebuilt COLGROUP keeps its column's width, not just the COL element.
  EXPECT_NE(OuterOf(page, u"wrap").find("40"), std::string::npos);
  EXPECT_EQ(TextOf(page, u"cell2"), "2");
  // Two tables were rebuilt, and they are recorded in page order: the one with an id of its own
  // first, then the one that had none.
  ASSERT_EQ(factory.attached.size(), 2u);
  EXPECT_EQ(factory.attached[0], "named");
  EXPECT_EQ(factory.attached[1].front(), '{');  // the made id, taken away again afterwards
  EXPECT_EQ(InnerOf(page, u"wrap").find("{"), std::string::npos) << InnerOf(page, u"wrap");
}

TEST(PageCleanUpTest, AutomaticLinksBecomeContentAndHyperlinkControlsStay) {
  Page page(
      "<p id=p>see <a href='http://example.org'>example.org</a> now</p>"
      "<p id=q><a id=link clv:control=hyperlink href='x'>tool</a></p>");
  // An A element marked as a hyperlink control is kept with its href; the plain one is replaced by
  // its content, and the text around it stays in place.
  CHtmlElemRemoveAutoHyperlink links;
  Walk(page, links);
  EXPECT_EQ(InnerOf(page, u"p"), "see example.org now");
  EXPECT_EQ(AttrOf(page, u"link", u"href"), "x");
}

TEST(PageCleanUpTest, AlignmentInRichTextWorksOnAParagraph) {
  Page page(
      "<div id=bare clv:control=richtext>one <b id=sel>two</b></div>"
      "<div id=wrapped clv:control=richtext><div id=para>three</div></div>");
  CHtmlElemAddParagraphToRichEdit bare;
  // The walk climbs from the selected element through its ancestors, so it starts inside the text
  // and reaches the rich text control from below.
  IterateHtmlDocUp(page.ById(u"sel").get(), &bare);
  // The whole content goes into one DIV, including the text before the selected element, not just
  // the selection.
  EXPECT_EQ(InnerOf(page, u"bare"), "<div>one <b id=\"sel\">two</b></div>");

  const std::string before = InnerOf(page, u"wrapped");
  CHtmlElemAddParagraphToRichEdit wrapped;
  IterateHtmlDocUp(page.ById(u"para").get(), &wrapped);
  // On the way up from "para" there is already a DIV inside the control, so no second one is
  // added.
  EXPECT_EQ(InnerOf(page, u"wrapped"), before);
}

}  // namespace
