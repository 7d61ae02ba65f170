// The cleaners over small pages; what they leave is judged by html5lib as well.
#include <gtest/gtest.h>

#include "platform/base/Utf.h"
#include "testkit/TestKit.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/io/HtmlCleaners.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/tests/OutsideTools.h"
#include "webtext/tests/WebTextPage.h"

namespace {

using namespace webtexttest;

// Hands the serialised markup back as a string of its own, so nothing points into the BSTR once
// the wrapper frees it on return. get_innerHTML writes straight into m_str, which is why the
// wrapper has to be empty at the call.
std::u16string Inner(IHTMLElement* element) {
  ATL::CComBSTR inner;
  element->get_innerHTML(&inner.m_str);
  return webtext::BstrText(inner);
}

// The walk has to come first. ReplaceAll is given no document and works from what the walk handed
// to the replacer.
void Replace(const Page& page, int flags) {
  CHtmlReplaceCtrlWithText replacer(flags);
  IterateHtmlDoc(page.doc.get(), &replacer);
  replacer.ReplaceAll();
}

// The check is an EXPECT because gtest's ASSERT macros return without a value and so compile only
// in void functions. After a failed save the caller still gets whatever bytes were written.
std::string Saved(const Page& page) {
  std::string bytes;
  EXPECT_EQ(SaveToStream(page.doc.get(), bytes, TSaveEnd::kNoTerminator), S_OK);
  return bytes;
}

TEST(HtmlCleanersTest, RadioButtonsOneCheckedByWalkPosition) {
  Page page(
      "<div id=g><input type=radio id=a checked><span><input type=radio id=b></span>"
      "<input type=checkbox id=c checked><input type=radio id=d></div>");
  // A set VARIANT_BOOL is -1 and not 1, so the lambda compares with VARIANT_FALSE instead of
  // testing for a true value.
  auto checked = [&](const char16_t* id) {
    VARIANT_BOOL on = VARIANT_FALSE;
    page.ById<IHTMLInputElement>(id, IID_IHTMLInputElement)->get_checked(&on);
    return on != VARIANT_FALSE;
  };
  // Positions count from 0 in walk order and reach into nested elements: a is 0, b inside the span
  // is 1, d is 2. The inputs have no name, so the browser's own one-of-a-group rule does not
  // apply, and it is the visitor that has to clear a.
  CHtmlElemCheckRadioButton second(1);
  IterateHtmlDocDOM(page.ById(u"g").get(), &second);
  EXPECT_FALSE(checked(u"a"));
  EXPECT_TRUE(checked(u"b"));
  EXPECT_TRUE(checked(u"c"));  // not a radio input
  EXPECT_FALSE(checked(u"d"));
  // Position 3 lies past the last radio input, so none stays checked. It also shows that the
  // checkbox takes no position: if c were counted, d would be number 3 and would end up checked.
  CHtmlElemCheckRadioButton beyond(3);
  IterateHtmlDocDOM(page.ById(u"g").get(), &beyond);
  EXPECT_FALSE(checked(u"a") || checked(u"b") || checked(u"d"));
}

TEST(HtmlCleanersTest, ResetIdKeepsNameAndIdInTemporaryAttributes) {
  Page page(
      "<span id=c1 clv:controlname=Cost>x</span><span id=n2 clv:controlname=Name>y</span>"
      "<span id=p>plain</span><div id=o clv:control=optionalsection></div>");
  auto cost = page.ById(u"c1"), unnamed = page.ById(u"p"), section = page.ById(u"o");
  // An element with a control name has its name and id moved to the temporary attributes, and its
  // id replaced by kNullId. The control name itself is left present but empty, which is why the
  // test expects an empty string there and not the absent mark.
  CHtmlElemResetID reset;
  IterateHtmlDoc(page.doc.get(), &reset);
  ATL::CComBSTR id;
  cost->get_id(&id.m_str);
  EXPECT_EQ(webtext::BstrText(id), CHtmlElemResetID::kNullId);
  EXPECT_EQ(AttrOrAbsent(cost.get(), u"clv:temp-controlname"), u"Cost");
  EXPECT_EQ(AttrOrAbsent(cost.get(), u"clv:temp-id"), u"c1");
  EXPECT_EQ(AttrOrAbsent(cost.get(), u"clv:controlname"), u"");
  // get_id overwrites the raw pointer without freeing what it held, so the wrapper is emptied
  // before each reuse. Otherwise the previous string would leak.
  id.Empty();
  unnamed->get_id(&id.m_str);
  EXPECT_EQ(webtext::BstrText(id), u"p");
  EXPECT_EQ(AttrOrAbsent(unnamed.get(), u"clv:temp-id"), u"<absent>");
  id.Empty();
  // An optional section without a control name gets the null id too, but its old id is not kept in
  // clv:temp-id.
  section->get_id(&id.m_str);
  EXPECT_EQ(webtext::BstrText(id), CHtmlElemResetID::kNullId);
  EXPECT_EQ(AttrOrAbsent(section.get(), u"clv:temp-id"), u"<absent>");
}

TEST(HtmlCleanersTest, StripRemovesOnlyTheProgramsAttributes) {
  // Two attributes probe the edges of the match: "clv:" with nothing after the prefix, and
  // "data-clv:a", where the prefix is not at the start of the name. Both must survive, as must the
  // ordinary title.
  Page page("<span id=t clv:control=text clv:datasrc=x clv:=keep data-clv:a=keep title=t>x</span>");
  auto element = page.ById(u"t");
  CHtmlStripCLVAttributes strip;
  IterateHtmlDoc(page.doc.get(), &strip);
  EXPECT_EQ(AttrOrAbsent(element.get(), u"clv:control"), u"<absent>");
  EXPECT_EQ(AttrOrAbsent(element.get(), u"clv:datasrc"), u"<absent>");
  EXPECT_EQ(AttrOrAbsent(element.get(), u"clv:"), u"keep");
  EXPECT_EQ(AttrOrAbsent(element.get(), u"data-clv:a"), u"keep");
  EXPECT_EQ(AttrOrAbsent(element.get(), u"title"), u"t");

  // The answer must be in place before the call that raises the message box. With No as the
  // answer, a null element still gives true, and exactly one box has been shown.
  lvtest::ScopedMessageBoxAnswer answer(IDNO);
  EXPECT_TRUE(strip.OnElementFound(nullptr));
  EXPECT_EQ(answer.shown().size(), 1u);
}

TEST(HtmlCleanersTest, ControlsAndLinksBecomeTheirText) {
  Page page(
      "<div id=box><input type=checkbox checked></div><div id=off><input type=radio></div>"
      "<div id=drop><select><option>One<option selected>Two</select></div>"
      "<div id=list><select clv:control=list multiple><option selected>A<option>B</select></div>"
      "<div id=link><a href=x>plain <b>bold</b></a></div>"
      "<div id=area><textarea>  padded  </textarea></div><div id=empty><textarea></textarea></div>"
      "<div id=img><input type=image src=\"p.png\"></div><div id=other><input type=text value=v></div>"
      "<span id=rot clv:control=rotatedtext clv:display-value=Turned>old</span>");
  Replace(page, CHtmlReplaceCtrlWithText::kControls | CHtmlReplaceCtrlWithText::kHyperlinks);
  // Expected markup for each container. A multiple list writes every option on a line of its own
  // with its mark, so A selected and B not gives "(x)&nbsp;A<BR>(&nbsp;)&nbsp;B<BR>", while a
  // drop-down leaves only the selected text. Textarea text is trimmed, and an empty one becomes a
  // blank. A text input becomes a blank even though its value is "v". Rotated text takes
  // clv:display-value and drops its old content.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"box", u"(x)&nbsp;"},   {u"off", u"(&nbsp;)&nbsp;"},
      {u"drop", u"Two"},        {u"list", u"(x)&nbsp;A<BR>(&nbsp;)&nbsp;B<BR>"},
      {u"link", u"plain bold"}, {u"area", u"padded"},
      {u"empty", u"&nbsp;"},    {u"img", u"<IMG src=\"p.png\">"},
      {u"other", u"&nbsp;"},    {u"rot", u"Turned"},
  };
  // The id goes into the failure message as UTF-8, because a narrow stream does not print char16_t
  // text as characters.
  for (auto [id, inner] : cases) EXPECT_EQ(Inner(page.ById(id).get()), inner) << platform::ToUtf8(id);
}

// Values and texts of the page are text: markup in them must not become elements.
TEST(HtmlCleanersTest, PageTextsStayTextAfterReplacement) {
  // The parser decodes the entities, so the first textarea's value really is a<b, and the
  // replacement has to escape it again. The image source decodes to a quote, a bracket and a
  // script tag. Written raw into src="..." it would close the attribute and open an element.
  Page page(
      "<div id=t><textarea>a&lt;b</textarea></div>"
      "<div id=s><textarea>&lt;script&gt;x()&lt;/script&gt;</textarea></div>"
      "<div id=o><select><option selected>&lt;i&gt;opt</select></div>"
      "<div id=a><a href=x>&lt;b&gt;link</a></div>"
      "<div id=i><input type=image src='q\"&gt;&lt;script&gt;'></div>");
  Replace(page, CHtmlReplaceCtrlWithText::kControls | CHtmlReplaceCtrlWithText::kHyperlinks);
  EXPECT_EQ(Inner(page.ById(u"t").get()), u"a&lt;b");
  EXPECT_EQ(Inner(page.ById(u"s").get()), u"&lt;script&gt;x()&lt;/script&gt;");
  EXPECT_EQ(Inner(page.ById(u"o").get()), u"&lt;i&gt;opt");
  EXPECT_EQ(Inner(page.ById(u"a").get()), u"&lt;b&gt;link");
  // Counts over the whole document instead of stopping at the first hit. One SCRIPT element would
  // mean that the textarea's text or the image's source had turned into markup.
  CHtmlElemFindByTagName scripts(u"SCRIPT", /*stopAtFirst=*/false);
  IterateHtmlDoc(page.doc.get(), &scripts);
  EXPECT_EQ(scripts.GetNumberOfElements(), 0);

  // Without html5lib the test ends here as passed, on the strength of the checks above. With it,
  // the saved bytes are parsed a second time, which also covers the escaping done by the save.
  if (!HaveHtml5lib()) return;
  auto result = RunHtml5lib("html5lib_page.py", {Saved(page)});
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("t ['a<b'] 1\n"), std::string::npos) << result.output;
}

TEST(HtmlCleanersTest, TextExtractionMarksEveryCell) {
  Page page(
      "<table><tr><td id=a>1</td><th id=b><input type=checkbox></th></tr></table>"
      "<p id=t>x &amp; y</p>");
  // With these flags each cell ends in a marker, header cells included, and controls are still
  // replaced: the empty checkbox becomes "(&nbsp;)&nbsp;" and the marker follows it. The marker is
  // written with square brackets, so a parser sees text and not a comment.
  Replace(page, 7);
  EXPECT_EQ(Inner(page.ById(u"a").get()), u"1[!--TAB--]");
  EXPECT_EQ(Inner(page.ById(u"b").get()), u"(&nbsp;)&nbsp;[!--TAB--]");
  if (!HaveHtml5lib()) return;
  auto result = RunHtml5lib("html5lib_page.py", {Saved(page)});
  ASSERT_EQ(result.status, 0) << result.output;
  // The script prints Python's quoted form of the text, in which a no-break space appears as the
  // four characters \xa0. The doubled backslash in the literal stands for that single printed one.
  EXPECT_NE(result.output.find("body '1[!--TAB--](\\xa0)\\xa0[!--TAB--]x & y'"), std::string::npos) << result.output;
}

TEST(HtmlCleanersTest, PasteCleanerStripsLooksAndHandlers) {
  Page page(
      "<table id=t border=2 cellpadding=4 class=c style='color:red' onclick='go()'>"
      "<tr><td id=d onmouseover='x()' title=on>1</td></tr></table>");
  CHtmlPasteCleaner cleaner;
  IterateHtmlDoc(page.doc.get(), &cleaner);
  auto table = page.ById(u"t"), cell = page.ById(u"d");
  EXPECT_EQ(AttrOrAbsent(table.get(), u"border"), u"<absent>");
  EXPECT_EQ(AttrOrAbsent(table.get(), u"cellpadding"), u"<absent>");
  EXPECT_EQ(AttrOrAbsent(table.get(), u"class"), u"<absent>");
  // The source has no cellspacing, so this value was added by the cleaner. Border, padding and
  // class are removed outright.
  EXPECT_EQ(AttrOrAbsent(table.get(), u"cellspacing"), u"1");
  // Handlers are emptied and not removed: the attribute reads as an empty string here, not as
  // absent.
  EXPECT_EQ(AttrOrAbsent(table.get(), u"onclick"), u"");
  EXPECT_EQ(AttrOrAbsent(cell.get(), u"onmouseover"), u"");
  EXPECT_EQ(AttrOrAbsent(cell.get(), u"title"), u"on");
  // get_style returns a reference that the caller owns. Adopt takes it over without adding
  // another, so it is released once, and borderCollapse is then reached through IHTMLStyle2.
  IHTMLStyle* raw = nullptr;
  table->get_style(&raw);
  auto style = webtext::QueryAs<IHTMLStyle2>(ComPtr<IHTMLStyle>::Adopt(raw).get(), IID_IHTMLStyle2);
  ATL::CComBSTR collapse;
  style->get_borderCollapse(&collapse.m_str);
  EXPECT_EQ(webtext::BstrText(collapse), u"collapse");
  // The style attribute is not expected to be absent, since the cleaner itself has just set
  // border-collapse. Only the pasted colour must be gone.
  EXPECT_EQ(AttrOrAbsent(table.get(), u"style").find(u"color"), std::u16string::npos);
}

}  // namespace
