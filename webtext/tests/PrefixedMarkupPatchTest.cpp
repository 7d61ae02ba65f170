// Chart markup rewritten in place: whatever changed, a patched page holds exactly what
// writing the new markup whole gives; an element whose start tag changed only in plain
// attribute values keeps its node, any other changed element is parsed again, and a page
// that no longer holds the shown markup is refused and left as it was.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/PrefixedMarkupPatch.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using webtexttest::Page;

std::u16string Inner(IHTMLElement* element) {
  ATL::CComBSTR html;
  element->get_innerHTML(&html.m_str);
  return webtext::BstrText(html);
}

// The node at a path of child positions below `element`.
platform::ComPtr<IHTMLDOMNode> ChildAt(IHTMLElement* element, std::initializer_list<int> path) {
  auto node = webtext::QueryAs<IHTMLDOMNode>(element, IID_IHTMLDOMNode);
  for (int index : path) {
    IHTMLDOMNode* child = nullptr;
    if (node) node->get_firstChild(&child);
    auto at = platform::ComPtr<IHTMLDOMNode>::Adopt(child);
    for (int k = 0; k < index && at; ++k) {
      IHTMLDOMNode* next = nullptr;
      at->get_nextSibling(&next);
      at = platform::ComPtr<IHTMLDOMNode>::Adopt(next);
    }
    node = at;
  }
  return node;
}

// A chart whose unchanged parts outweigh the changed shape.
std::string Chart(const std::string& shape) {
  return "<v:group coordsize=\"600,400\"><v:rect style=\"left:0; width:601; top:0; height:401\">"
         "<v:stroke on=\"false\"></v:stroke><v:fill color=\"#f1ece2\"></v:fill></v:rect>" +
         shape +
         "<v:line from=\"10,28\" to=\"590,29\" clv:text=\"Load\"><v:fill color=\"black\"></v:fill>"
         "<v:textpath style=\"font: 16pt tahoma\" on=\"t\" string=\"Load\"></v:textpath></v:line>"
         "<v:polyline points=\"36,233,37,231,37,229,37,226,38,224,38,222,38,220,39,217,39,215\"></v:polyline>"
         "</v:group>";
}

TEST(PrefixedMarkupPatch, PatchedPagesEqualAWholeWrite) {
  const std::string shape = "<v:shape style=\"left:32; top:229\" fillcolor=\"#0000FF\"><v:fill></v:fill></v:shape>";
  const struct {
    const char* what;
    std::string markup;
    bool kept;  // the changed shape keeps its node
  } cases[] = {
      {"values moved", "<v:shape style=\"left:40; top:12\" fillcolor=\"#FF0000\"><v:fill></v:fill></v:shape>", true},
      {"values and a child",
       "<v:shape style=\"left:40; top:229\" fillcolor=\"#0000FF\"><v:fill on=\"f\"></v:fill></v:shape>", true},
      {"spelling of a name and blanks",
       "<v:shape  STYLE = \"left:1; top:229\" fillcolor='#0000FF'><v:fill></v:fill></v:shape>", true},
      {"a character reference", "<v:shape style=\"left:1&amp;2\" fillcolor=\"#0000FF\"><v:fill></v:fill></v:shape>",
       false},
      {"an unquoted value", "<v:shape style=left:1 fillcolor=\"#0000FF\"><v:fill></v:fill></v:shape>", false},
      {"attributes in another order",
       "<v:shape fillcolor=\"#0000FF\" style=\"left:32; top:229\"><v:fill></v:fill></v:shape>", false},
      {"an attribute added",
       "<v:shape style=\"left:32; top:229\" fillcolor=\"#0000FF\" on=\"t\"><v:fill></v:fill></v:shape>", false},
      {"an attribute twice",
       "<v:shape style=\"left:1\" style=\"left:2\" fillcolor=\"#0000FF\"><v:fill></v:fill></v:shape>", false},
      {"a value outside ASCII",
       "<v:shape style=\"left:32; top:229\" fillcolor=\"\xC3\xA9\"><v:fill></v:fill></v:shape>", false},
      {"a stray slash", "<v:shape style=\"left:1\" / fillcolor=\"#0000FF\"><v:fill></v:fill></v:shape>", false},
      {"a child fewer", "<v:shape style=\"left:1; top:229\" fillcolor=\"#0000FF\"></v:shape>", true},
      {"another element", "<v:oval style=\"left:32; top:229\" fillcolor=\"#0000FF\"><v:fill></v:fill></v:oval>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Page page("<div id='a'></div><div id='b'></div>");
    auto patched = page.ById(u"a");
    auto whole = page.ById(u"b");
    const std::string shown = Chart(shape);
    patched->put_innerHTML(ATL::CComBSTR(platform::FromUtf8(shown).c_str()));
    const auto group = ChildAt(patched.get(), {0});
    const auto changed = ChildAt(patched.get(), {0, 1});
    const std::string markup = Chart(c.markup);
    ASSERT_TRUE(webtext::PatchPrefixedMarkup(patched.get(), shown, markup));
    whole->put_innerHTML(ATL::CComBSTR(platform::FromUtf8(markup).c_str()));
    EXPECT_EQ(Inner(patched.get()), Inner(whole.get()));
    EXPECT_TRUE(webtext::SameObject(group.get(), ChildAt(patched.get(), {0}).get()));
    EXPECT_EQ(webtext::SameObject(changed.get(), ChildAt(patched.get(), {0, 1}).get()), c.kept);
  }
}

// A new scale moves every point and labels other ones: the labels come and go among the
// points, each point keeps its node, and the page equals a whole write.
TEST(PrefixedMarkupPatch, ChildrenAddedAndRemovedAmongKeptOnes) {
  const auto plot = [](int shift, const std::vector<int>& labelled, int points) {
    std::string markup = "<v:group coordsize=\"600,400\">";
    for (int k = 0; k < points; ++k) {
      markup += "<v:shape style=\"left:" + std::to_string(10 * k + shift) + "\" type=\"#Square\"></v:shape>";
      if (std::find(labelled.begin(), labelled.end(), k) != labelled.end())
        markup += "<v:line from=\"" + std::to_string(k) + ",0\"><v:textpath string=\"" + std::to_string(k) +
                  "\"></v:textpath></v:line>";
    }
    return markup + "<v:polyline points=\"1,2,3,4\"></v:polyline></v:group>";
  };
  const struct {
    const char* what;
    std::vector<int> before, after;
    int pointsAfter;
  } cases[] = {
      {"labels elsewhere", {0, 5, 9}, {2, 3, 7, 9}, 10},
      {"every label gone", {1, 2, 3, 4, 8}, {}, 10},
      {"labels where there were none", {}, {0, 4, 9}, 10},
      {"a point more at the end", {4}, {4, 10}, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Page page("<div id='a'></div><div id='b'></div>");
    auto patched = page.ById(u"a");
    auto whole = page.ById(u"b");
    // Twice the points make the unchanged ones outweigh the labels.
    const std::string shown = plot(0, c.before, 10) + plot(0, {}, 20);
    const std::string markup = plot(3, c.after, c.pointsAfter) + plot(0, {}, 20);
    patched->put_innerHTML(ATL::CComBSTR(platform::FromUtf8(shown).c_str()));
    const auto firstPoint = ChildAt(patched.get(), {0, 0});
    ASSERT_TRUE(webtext::PatchPrefixedMarkup(patched.get(), shown, markup));
    whole->put_innerHTML(ATL::CComBSTR(platform::FromUtf8(markup).c_str()));
    EXPECT_EQ(Inner(patched.get()), Inner(whole.get()));
    EXPECT_TRUE(webtext::SameObject(firstPoint.get(), ChildAt(patched.get(), {0, 0}).get()));
  }
}

// A value set on the page behind the writer's back: the values the patch would set are no
// longer the shown ones, so nothing is changed and the caller writes the whole chart.
TEST(PrefixedMarkupPatch, APageChangedBehindTheWriterIsRefused) {
  Page page("<div id='a'></div>");
  auto holder = page.ById(u"a");
  const std::string shown = Chart("<v:shape style=\"left:32\" fillcolor=\"#0000FF\"></v:shape>");
  holder->put_innerHTML(ATL::CComBSTR(platform::FromUtf8(shown).c_str()));
  auto shape = webtext::QueryAs<IHTMLElement>(ChildAt(holder.get(), {0, 1}).get(), IID_IHTMLElement);
  ASSERT_TRUE(shape);
  SetHTMLNodeAttribute(shape.get(), u"style", u"left:7");
  const std::u16string before = Inner(holder.get());
  EXPECT_FALSE(webtext::PatchPrefixedMarkup(holder.get(), shown,
                                            Chart("<v:shape style=\"left:40\" fillcolor=\"#FF0000\"></v:shape>")));
  EXPECT_EQ(Inner(holder.get()), before);
}

// The chart is drawn from the view's model, whose undo is the view's: the page's Undo
// takes back the step before the rewrite and leaves the rewritten chart as it is.
TEST(PrefixedMarkupPatch, ARewriteIsNoStepOfThePagesUndo) {
  Page page("<div id='a'></div><div id='b'></div><p id='c' title='old'></p>");
  // The page keeps its history from its first editing service on.
  auto commands = webtext::QueryAs<IOleCommandTarget>(page.doc.get(), IID_IOleCommandTarget);
  ASSERT_TRUE(commands);
  auto patched = page.ById(u"a");
  auto whole = page.ById(u"b");
  const std::string shown = Chart("<v:shape style=\"left:32\" fillcolor=\"#0000FF\"></v:shape>");
  const std::string markup = Chart("<v:shape style=\"left:40\" fillcolor=\"#FF0000\"></v:shape>");
  patched->put_innerHTML(ATL::CComBSTR(platform::FromUtf8(shown).c_str()));
  whole->put_innerHTML(ATL::CComBSTR(platform::FromUtf8(markup).c_str()));
  SetHTMLNodeAttribute(page.ById(u"c").get(), u"title", u"new");
  ASSERT_TRUE(webtext::PatchPrefixedMarkup(patched.get(), shown, markup));
  ASSERT_EQ(commands->Exec(&CGID_MSHTML, IDM_UNDO, OLECMDEXECOPT_DONTPROMPTUSER, nullptr, nullptr), S_OK);
  EXPECT_EQ(GetHTMLNodeAttributeText(page.ById(u"c").get(), u"title"), u"old");
  EXPECT_EQ(Inner(patched.get()), Inner(whole.get()));
}

}  // namespace
