// The lock table of the form controls while a form is filled out, and the data
// identifiers of data-table rows and columns.
#include <gtest/gtest.h>

#include <string>

#include "groundwork/EncodingUtil.h"
#include "testkit/TestKit.h"
#include "webtext/dom/BehaviorFactory.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlModes.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using webtexttest::ComPtr;
using webtexttest::Page;

// Exercises the visitors that IterateHtmlDoc and IterateHtmlDocDown carry over a page: one that
// locks and unlocks form controls, two that look for a data identifier, and one that hands
// elements to a behavior factory. The lock tests parse this shared form, run the visitor and read
// the resulting flags back from the elements through StateOf. The form mixes controls that need a
// lock with ones that start out wrongly locked or editable, so both setting and clearing are
// covered.
constexpr const char* kForm = R"(<div id=text clv:control="text">t</div>)"
                              R"(<div id=readonly clv:control="text" clv:read-only="true">t</div>)"
                              R"(<div id=upper clv:control="richtext" clv:read-only="TRUE">t</div>)"
                              R"(<select id=drop clv:control="dropdown" clv:invalid-datasrc="true"></select>)"
                              R"(<div id=group clv:control="optiongroup" clv:disabled="true">)"
                              R"(<input id=button type=radio clv:control="optionbutton" disabled></div>)"
                              R"(<div id=section clv:control="optionalsectionbody" contenteditable=true>s</div>)"
                              R"(<span id=rotated clv:control="rotatedtext">r</span>)"
                              R"(<span id=formula clv:control="formula" contenteditable=true>f</span>)";

struct State {
  bool editable;
  bool disabled;
};

// Both flags start as VARIANT_FALSE, so a getter that leaves its out parameter alone reads as not
// editable and not disabled.
State StateOf(const Page& page, const char16_t* id) {
  auto element = page.ById<IHTMLElement3>(id, IID_IHTMLElement3);
  VARIANT_BOOL editable = VARIANT_FALSE, disabled = VARIANT_FALSE;
  element->get_isContentEditable(&editable);
  element->get_disabled(&disabled);  // its own flag: a button in a locked group still reads disabled
  return {editable != VARIANT_FALSE, disabled != VARIANT_FALSE};
}

// The whole body as text, which lets two states of a page be compared at once. The reference
// returned by get_body is owned here, so Adopt takes it over without adding another.
std::u16string BodyMarkup(const Page& page) {
  IHTMLElement* body = nullptr;
  page.doc->get_body(&body);
  auto held = ComPtr<IHTMLElement>::Adopt(body);
  return webtexttest::Outer(held.get());
}

TEST(HtmlControlModes, LockTableAndASecondRunChangesNothing) {
  Page page(kForm);
  CHtmlElemEnableCLVControls enable;
  IterateHtmlDoc(page.doc.get(), &enable);

  struct Case {
    const char16_t* id;
    bool editable;
    bool disabled;
  };
  // The button begins with a disabled attribute and the section with contenteditable=true, and
  // both must lose them. The formula also begins editable but keeps that state.
  const Case cases[] = {
      // clang-format off
      {u"text", true, false},      {u"readonly", false, false}, {u"upper", true, false},  // exact comparison
      {u"drop", false, true},      {u"group", false, true},     {u"button", false, false},
      {u"section", false, false},  {u"rotated", false, false},  {u"formula", true, false},  // untouched
      // clang-format on
  };
  for (const Case& c : cases) {
    State state = StateOf(page, c.id);
    EXPECT_EQ(state.editable, c.editable) << lvtest::Utf8(c.id);
    EXPECT_EQ(state.disabled, c.disabled) << lvtest::Utf8(c.id);
  }

  // A fresh visitor over the already processed page must leave identical markup, so repeated runs
  // neither pile up attributes nor flip a state.
  std::u16string once = BodyMarkup(page);
  CHtmlElemEnableCLVControls again;
  IterateHtmlDoc(page.doc.get(), &again);
  EXPECT_EQ(BodyMarkup(page), once);

  // Without the lock attribute the drop-down is enabled again.
  RemoveHTMLNodeAttribute(page.ById(u"drop").get(), u"clv:invalid-datasrc");
  // The lock is worked out again from the attributes on each walk. The same visitor object serves
  // a second time, so it must not hold on to the earlier result.
  IterateHtmlDoc(page.doc.get(), &again);
  EXPECT_FALSE(StateOf(page, u"drop").disabled);
}

TEST(HtmlControlModes, ViewerLocksEveryControl) {
  Page page(kForm);
  CHtmlElemEnableCLVControls viewer;
  // The mode has to be set before the walk, since the elements are changed while they are visited.
  viewer.IsViewer(true);
  IterateHtmlDoc(page.doc.get(), &viewer);
  EXPECT_FALSE(StateOf(page, u"text").editable);
  // The rotated text is not disabled in the fill-out run above, so this flag comes from viewer
  // mode alone.
  EXPECT_TRUE(StateOf(page, u"rotated").disabled);
  EXPECT_TRUE(StateOf(page, u"group").disabled);
  EXPECT_FALSE(StateOf(page, u"button").disabled);  // option buttons are always enabled
}

TEST(HtmlControlModes, DataIdsOfRowsAndColumns) {
  Page page(R"(<table><tr id=row><td clv:repeatcolindex="0" clv:dataid="{11111111-1111-1111-1111-111111111111}">a</td>)"
            R"(<td clv:dataid="{22222222-2222-2222-2222-222222222222}">b</td></tr>)"
            R"(<tr id=empty><td>c</td></tr></table>)");
  // The first cell has a repeatcolindex attribute, so the row finder skips its identifier and
  // takes the one of the second cell. The column finder below does the reverse on the same row.
  CHtmlFindDataIDInRow row;
  IterateHtmlDocDown(page.ById(u"row").get(), &row);
  EXPECT_EQ(row.GetDataID(), groundwork::StringToGUID(u"{22222222-2222-2222-2222-222222222222}"));
  CHtmlFindDataIDInCol column;
  IterateHtmlDocDown(page.ById(u"row").get(), &column);
  EXPECT_EQ(column.GetDataID(), groundwork::StringToGUID(u"{11111111-1111-1111-1111-111111111111}"));
  // The walk starts at the second row and goes down only, so the identifiers of the row before it
  // are not found and the result stays GUID_NULL.
  CHtmlFindDataIDInRow none;
  IterateHtmlDocDown(page.ById(u"empty").get(), &none);
  EXPECT_EQ(none.GetDataID(), GUID_NULL);
}

}  // namespace

namespace {

// Lives on the test's stack: the count starts at zero and Release never deletes, so refs shows
// exactly the references others still hold.
struct CountingFactory final : webtexttest::StackDispatch<IBehaviorFactory> {
  int elements = 0;
  int refs = 0;
  ULONG AddRef() override { return ULONG(++refs); }
  ULONG Release() override { return ULONG(--refs); }
  HRESULT SetDoc(IDispatch*) override { return S_OK; }
  HRESULT Advise(IBehaviorFactoryEvents*) override { return S_OK; }
  HRESULT SetElement(IDispatch* element) override {
    elements += element ? 1 : 0;
    return S_OK;
  }
};

TEST(HtmlControlModes, AttachBehaviorHandsOverTheCellAndItsContents) {
  Page page("<table><tr><td id=cell><b>x</b><i>y</i></td></tr></table>");
  CountingFactory factory;
  {
    // The inner block ends the visitor's life before refs is checked, because its reference is
    // given back on destruction.
    CHtmlAttachBehavior attach(&factory);
    EXPECT_EQ(factory.refs, 1);
    IterateHtmlDocDown(page.ById(u"cell").get(), &attach);
  }
  // The cell itself, the b and the i make three; the text inside them is not handed over.
  EXPECT_EQ(factory.elements, 3);
  EXPECT_EQ(factory.refs, 0);
  // Without a factory the walk has nothing to attach and must simply run to its end.
  CHtmlAttachBehavior none(nullptr);
  IterateHtmlDocDown(page.ById(u"cell").get(), &none);
}

}  // namespace
