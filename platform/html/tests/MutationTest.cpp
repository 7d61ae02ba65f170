// The mutation hook: every change of the tree reaches the observers, with what it was.
#include <gtest/gtest.h>

#include "platform/html/tests/HtmlTestSupport.h"

namespace {

using namespace htmltest;

class Recorder final : public html::MutationObserver {
 public:
  void OnMutation(const html::Mutation& m) override {
    static const char* kKinds[] = {"insert", "remove", "attribute", "text", "runtime-style"};
    std::string line = kKinds[m.kind];
    auto name = [](html::Node* n) {
      if (!n) return std::string("-");
      if (auto* e = html::As<html::Element>(n)) return lvtest::Utf8(e->TagName());
      return std::string("#") + std::to_string(int(n->Type()));
    };
    line += " " + name(m.target);
    if (m.child) line += " " + name(m.child);
    if (!m.name.empty()) line += " " + lvtest::Utf8(m.name);
    if (m.kind == html::Mutation::CharacterData)
      line += " was=" + lvtest::Utf8(html::OldCharacterData(m));
    else if (m.oldValue)
      line += " was=" + lvtest::Utf8(*m.oldValue);
    lines.push_back(line);
  }
  std::vector<std::string> lines;
};

TEST(HtmlMutations, EveryChangeIsReported) {
  auto doc = Load("<div id=d title=old><p id=p>a</p></div>");
  html::Document& d = *static_cast<html::Document*>(html::NodeFromInterface(doc.get()));
  Recorder rec;
  d.AddObserver(&rec);

  auto div = ById(doc, u"d");
  Bstr newTitle(u"new");
  div->put_title(newTitle);
  Com<IHTMLStyle> style;
  div->get_style(style.Out());
  Bstr block(u"block");
  style->put_display(block);
  Com<IHTMLElement2> e2;
  div.Query(IID_IHTMLElement2, e2);
  Com<IHTMLStyle> runtime;
  e2->get_runtimeStyle(runtime.Out());
  runtime->put_display(block);
  Com<IHTMLDOMNode> pNode;
  ById(doc, u"p").Query(IID_IHTMLDOMNode, pNode);
  Com<IHTMLDOMNode> text;
  pNode->get_firstChild(text.Out());
  Com<IHTMLDOMTextNode> textNode;
  text.Query(IID_IHTMLDOMTextNode, textNode);
  Bstr b(u"b");
  textNode->put_data(b);
  Com<IHTMLDOMNode> removed;
  pNode->removeNode(VARIANT_TRUE, removed.Out());
  Bstr html(u"<i>x</i>");
  div->put_innerHTML(html);

  EXPECT_EQ(rec.lines, (std::vector<std::string>{
                           "attribute DIV title was=old",
                           "attribute DIV style",
                           "runtime-style DIV display",
                           "text #3 was=a",
                           "remove DIV P",
                           "insert DIV I",
                       }));
  d.RemoveObserver(&rec);
  rec.lines.clear();
  div->put_title(newTitle);
  EXPECT_TRUE(rec.lines.empty());
}

TEST(HtmlMutations, MoveIsRemoveThenInsert) {
  auto doc = Load("<div id=a><span id=s></span></div><div id=b></div>");
  html::Document& d = *static_cast<html::Document*>(html::NodeFromInterface(doc.get()));
  Recorder rec;
  d.AddObserver(&rec);
  Com<IHTMLDOMNode> b, s, out;
  ById(doc, u"b").Query(IID_IHTMLDOMNode, b);
  ById(doc, u"s").Query(IID_IHTMLDOMNode, s);
  ASSERT_EQ(b->appendChild(s.get(), out.Out()), S_OK);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"remove DIV SPAN", "insert DIV SPAN"}));
  d.RemoveObserver(&rec);
}

}  // namespace
