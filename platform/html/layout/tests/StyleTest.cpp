// The page's style text on its way to litehtml: the pre-scan that refuses what would cost
// litehtml quadratic time or memory, and selectors with descendant and sibling
// combinators, matched on our side, applying as CSS says.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/Diagnostics.h"
#include "platform/base/Utf.h"
#include "platform/gfx/RecordingSurface.h"
#include "platform/html/dom/Parser.h"
#include "platform/html/layout/CustomProperties.h"
#include "platform/html/layout/LitehtmlLayout.h"
#include "platform/html/layout/StyleScan.h"

namespace style_test {

using html::layout::CStyleLimits;
using html::layout::EStyleVerdict;
using html::layout::ScanStyle;

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct Page {
  explicit Page(const std::string& markup)
      : doc(html::ParseDocument(markup)), surface(gfx::DeviceInfo::Plain(800, 600)), layout(*doc, surface, 800, 600) {}
  std::string FontSize(const char16_t* id) {
    html::Element* e = doc->FindById(id);
    std::u16string value;
    if (!e || !layout.ComputedStyle(*e, u"fontSize", value)) return "?";
    return platform::ToUtf8(value);
  }
  html::Ref<html::Document> doc;
  gfx::RecordingSurface surface;
  html::LitehtmlLayout layout;
};

TEST(StyleScan, CountsDepthSelectorsAndSelectorLength) {
  const CStyleLimits limits;
  struct Case {
    const char* what;
    std::string text;
    EStyleVerdict verdict;
  } cases[] = {
      {"rules and an at-rule", "p, div > b { color: red } @media print { p { margin: 0 } }",
       EStyleVerdict::eWithinLimits},
      {"blocks 16 deep", Repeat("@media screen{", 15) + "p{x:y}" + Repeat("}", 15), EStyleVerdict::eWithinLimits},
      {"blocks 17 deep", Repeat("@media screen{", 16) + "p{x:y}" + Repeat("}", 16), EStyleVerdict::eTooDeep},
      {"more closes than opens never go below the top", Repeat("}", 50) + Repeat("a{", 16) + Repeat("}", 16),
       EStyleVerdict::eWithinLimits},
      {"braces inside a comment", "/*" + Repeat("{", 100) + "*/ p{x:y}", EStyleVerdict::eWithinLimits},
      {"4096 selectors", Repeat("p,", 4095) + "p{x:y}", EStyleVerdict::eWithinLimits},
      {"4097 selectors over two rules", Repeat("p,", 4095) + "p{x:y} b{x:y}", EStyleVerdict::eTooManySelectors},
      {"a selector of 1024 bytes", std::string(1024, 'p') + "{x:y}", EStyleVerdict::eWithinLimits},
      {"a selector of 1025 bytes", "a, " + std::string(1025, 'p') + "{x:y}", EStyleVerdict::eSelectorTooLong},
      {"32 compounds", Repeat("div > ", 31) + "p:not(a b c)[x~=\"y z\"]{x:y}", EStyleVerdict::eWithinLimits},
      {"33 compounds", Repeat("div ", 32) + "p{x:y}", EStyleVerdict::eTooManyCompounds},
      {"a long media condition is no selector", "@media " + std::string(3000, 'x') + "{p{x:y}}",
       EStyleVerdict::eWithinLimits},
  };
  for (const Case& c : cases) {
    const auto scan = ScanStyle(c.text, limits);
    EXPECT_EQ(scan.verdict, c.verdict) << c.what;
    EXPECT_EQ(scan.text.empty(), !scan.WithinLimits()) << c.what;
    EXPECT_EQ(html::layout::StyleScanMessage(scan, limits).empty(), scan.WithinLimits()) << c.what;
  }
  EXPECT_EQ(ScanStyle(Repeat("@media screen{", 17)).depth, 17u) << "the walk stops at the first limit passed";
}

// Comments go as litehtml removes them, each at once: wherever they start, and an open
// one to the end.
TEST(StyleScan, GivesTheTextWithoutComments) {
  EXPECT_EQ(ScanStyle("a/* x { */b{c:d}").text, "ab{c:d}");
  EXPECT_EQ(ScanStyle("p{content:\"/*\"} q{x:y}/*").text, "p{content:\"");
  EXPECT_EQ(ScanStyle("/**/p/***/{x:y}").text, "p{x:y}");
  EXPECT_EQ(ScanStyle("p{x:y}//**/*q{x:y}").text, "p{x:y}") << "a comment that another's removal opens";
}

TEST(StyleScan, ARefusedStyleLeavesThePageUnstyledWithANote) {
  std::u16string notes;
  platform::DebugOutputSink previous =
      platform::SetDebugOutputSink([&notes](std::u16string_view text) { notes += text; });
  Page p("<head><style>p{font-size:30px}" + Repeat("@media screen{", 40) + Repeat("}", 40) +
         "</style></head><body><p id=p>x</p></body>");
  EXPECT_EQ(p.FontSize(u"p"), "16px") << "the style text is dropped whole";
  EXPECT_NE(notes.find(u"nests deeper than 16 levels"), std::u16string::npos) << platform::ToUtf8(notes);
  platform::SetDebugOutputSink(previous);
}

// Every combinator, left parts with pseudo-classes, and the cascade between selectors we
// match and those litehtml matches alone (by specificity, then by order).
TEST(StyleSelectors, CombinatorsMatchAsCssSays) {
  Page p(
      "<head><style>"
      ".o section span { font-size: 11px }"
      "html body div section span { font-size: 16px }"  // less specific than the class
      "div > p + p { font-size: 12px }"
      "p ~ section ~ p { font-size: 13px }"
      "body div p:first-child { font-size: 14px }"
      "a:link b { font-size: 15px }"
      "div:hover em { font-size: 30px }"
      "section i { font-size: 20px } section > i { font-size: 21px }"
      "div > em { font-size: 22px } div em { font-size: 23px }"
      "x div span { font-size: 40px }"
      "</style></head><body>"
      "<div class=o><p id=p1>a</p><p id=p2>b</p><section><span id=s1>c</span><i id=i1>d</i></section>"
      "<p id=p3>e</p><em id=e1>f</em></div><a href='#x'><b id=b1>g</b></a><span id=s2>h</span></body>");
  struct Case {
    const char16_t* id;
    const char* fontSize;
  } cases[] = {
      {u"s1", "11px"}, {u"p2", "12px"}, {u"p3", "13px"}, {u"p1", "14px"},
      {u"b1", "15px"}, {u"i1", "21px"}, {u"e1", "23px"}, {u"s2", "16px"},
  };
  for (const Case& c : cases) EXPECT_EQ(p.FontSize(c.id), c.fontSize) << platform::ToUtf8(c.id);
}

// The descendant selector that made litehtml try billions of paths: the page lays out,
// and the selector that matches still does.
TEST(StyleSelectors, DeepDescendantChainsMatchOverDeepNesting) {
  Page p(
      "<head><style>x div div div div div div div div span { font-size: 40px }"
      "div div div div div div div div span { font-size: 12px }</style></head><body>" +
      Repeat("<div>", 60) + "<span id=s>deep</span>" + Repeat("</div>", 60) + "</body>");
  EXPECT_EQ(p.FontSize(u"s"), "12px");
}

// Long selectors that match all along deep nesting: the matching stops at its bound,
// says so, and the rest of the style applies.
TEST(StyleSelectors, MatchingStopsAtItsBound) {
  std::u16string notes;
  platform::DebugOutputSink previous =
      platform::SetDebugOutputSink([&notes](std::u16string_view text) { notes += text; });
  std::string style = "span.k { font-size: 12px }";
  for (int i = 0; i < 1200; ++i) style += Repeat("div ", 31) + "span { color: red }";
  Page p("<head><style>" + style + "</style></head><body>" +
         Repeat(Repeat("<div>", 120) + "<span class=k>x</span>" + Repeat("</div>", 120), 16) +
         "<span id=s class=k>y</span></body>");
  EXPECT_EQ(p.FontSize(u"s"), "12px");
  EXPECT_NE(notes.find(u"would take too long to match"), std::u16string::npos) << platform::ToUtf8(notes);
  platform::SetDebugOutputSink(previous);
}

}  // namespace style_test

namespace style_test {

// Custom properties that use each other twice a level double at every level: past the
// bound of length or references, a property and what uses it are left out, in a sheet and in
// a style attribute alike, and the page lays out with the rest of its style.
TEST(StyleCustomProperties, DoublingChainsStopAtTheirBound) {
  std::string chain = "--b0: 2px;";
  for (int i = 1; i <= 40; ++i)
    chain +=
        "--b" + std::to_string(i) + ": var(--b" + std::to_string(i - 1) + ") var(--b" + std::to_string(i - 1) + ");";
  const std::string uses = "font-size: var(--b40); margin-left: var(--b3); width: var(--w)";
  for (bool inAttribute : {false, true}) {
    SCOPED_TRACE(inAttribute ? "style attribute" : "style sheet");
    const std::string markup = inAttribute ? "<body><div id=d style='--w: 50px; " + chain + uses + "'>x</div></body>"
                                           : "<style>:root { --w: 50px; " + chain + "} #d { " + uses +
                                                 " }</style><body><div id=d>x</div></body>";
    Page p(markup);
    EXPECT_EQ(p.FontSize(u"d"), "16px");  // the property using --b40 is left out
    html::LayoutRect box;
    ASSERT_TRUE(p.layout.ClientBox(*p.doc->FindById(u"d"), box));
    EXPECT_EQ(box.width, 50);
  }
  html::layout::CustomPropertyCheck check;
  check.Note(chain + "--self: var(--other); --other: a var(--self); --fine: var(--b8) var(--w)");
  for (const char* name : {"--b40", "--b10", "--self", "--other"}) EXPECT_TRUE(check.IsInvalid(name)) << name;
  for (const char* name : {"--b0", "--b8", "--fine", "--w"}) EXPECT_FALSE(check.IsInvalid(name)) << name;
  EXPECT_LT(check.Work(), 200u);
  EXPECT_EQ(check.Clean("a { --b40: 1; color: red; margin: var(--b39) } b { --b2: x }"),
            "a {; color: red;} b { --b2: x }");
}

}  // namespace style_test
