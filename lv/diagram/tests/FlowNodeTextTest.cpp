// Node text: setting rich and plain text, the text picture and its placement, fitting the
// node to its text, find and replace, and the text attributes read from the rich text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/diagram/DiagramXml.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/base/Utf.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/RecordingSurface.h"
#include "testkit/TestFiles.h"

namespace flow_node_text_test {

using lvdiagram_test::ChartTest;

// The tests put nodes on the fixture's chart, give them text through SetText, and read the outcome
// from the node, from its attributes, or from the rich edit that GetRichEdit hands back for that
// node. Positions and sizes are in twips, 1440 to the inch. Placement tests draw onto a recording
// surface and then read TextDrawRect, so DrawText has to run before the rectangle is looked at.
constexpr const char* kBoldRed =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20\\b\\cf1 Old text}";

// Counts the layouts that run, and still lays out.
class TCountingNode : public TFlowNode {
 public:
  using TFlowNode::TFlowNode;
  // Raised before the inherited layout runs. A test sets it back to 0 after adding the node, so
  // that layouts caused by creating or adding it do not count.
  int layouts = 0;

 protected:
  void LayoutText() override {
    ++layouts;
    TFlowNode::LayoutText();
  }
};

class NodeText : public ChartTest {
 protected:
  TFlowNode* Box(TRect bounds = {0, 0, 1440, 900}) { return Node(bounds); }
};

TEST_F(NodeText, PlainTextTakesTheFormatOfTheOldTextsStart) {
  TFlowNode* node = Box();
  node->SetText(kBoldRed);
  EXPECT_EQ(node->GetPlainText(), u"Old text");
  node->SetText("Word");
  EXPECT_EQ(node->GetPlainText(), u"Word");
  // With everything selected, the attributes read below speak for the whole new word and not just
  // for a caret position.
  TFlowRichEdit* edit = node->GetRichEdit(/*selectAll=*/true);
  EXPECT_EQ(edit->SelAttributes2().GetEffects() & teBold, teBold);
  // A TColor holds blue in its high byte and red in its low one, so 0x0000FF is the \red255 of the
  // colour table.
  EXPECT_EQ(edit->SelAttributes().Color(), static_cast<vcl::TColor>(0x0000FF));
  EXPECT_EQ(node->Text().back(), '}');
  // An outside reader of RTF finds the same plain text.
  node->SetText("Plan and check");
  const std::string rtfPath = lvtest::FreshPath("nodetext/word.rtf");
  lvtest::WriteAll(rtfPath, node->Text());
  // unrtf has to be installed where the tests run. It prints a header of its own around the text,
  // hence the search for the words instead of a comparison of the whole output.
  const std::string read = lvtest::RunTool("unrtf --text " + rtfPath);
  EXPECT_NE(read.find(platform::ToUtf8(node->GetPlainText())), std::string::npos) << read << node->Text();
}

TEST_F(NodeText, RichTextIsKeptUpToItsLastBrace) {
  TFlowNode* node = Box();
  node->SetText(std::string(kBoldRed) + "xy");
  EXPECT_EQ(node->Text(), kBoldRed);
  // There is no closing brace at all here, so nothing is left to keep and the text becomes empty.
  node->SetText("{\\rtf1 no end");
  EXPECT_EQ(node->Text(), "");
}

TEST_F(NodeText, TheTextPictureTurnsWithTheTextAngle) {
  TFlowNode* node = Box({0, 0, 2880, 1440});
  node->SetText("Across");
  ASSERT_NE(node->TextImage(), nullptr);
  // Taken by value, so it still holds the unturned rectangle when the half-turned text is compared
  // with it at the end.
  const TRect across = node->TextImageRect();
  EXPECT_GT(across.Width(), across.Height());
  node->RotateText();
  EXPECT_EQ(node->TextAngle(), ta90);
  EXPECT_GT(node->TextImageRect().Height(), node->TextImageRect().Width());
  node->SetTextAngle(ta180);
  node->RotateText();  // upside down stays
  EXPECT_EQ(node->TextAngle(), ta180);
  // Half a turn leaves width and height as they were, so the rectangle must match the unturned one
  // exactly.
  EXPECT_EQ(node->TextImageRect(), across);
}

TEST_F(NodeText, UpwardTextAlignedLeftSitsAtTheBottom) {
  TFlowNode* node = Box({0, 0, 2880, 2880});
  node->SetText("Up");
  node->SetTextAngle(ta90);
  node->GetAttributes().SetHorizontalAlign(haLeft);
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(4000, 4000), gfx::TextMetricsKind::Font);
  gfx::Graphics graphics(surface);
  node->DrawText(graphics);
  const TRect c = node->GetClientRect();
  // Text at ta90 reads from the bottom up, so the start of its line, which haLeft aligns to, is
  // the bottom edge.
  EXPECT_EQ(node->TextDrawRect().Bottom, c.Bottom);
  // Shows that the text does not fill the client height; if it did, the bottom edges would meet
  // whatever the alignment.
  EXPECT_GT(node->TextDrawRect().Top, c.Top);
  EXPECT_FALSE(surface.Commands().empty());
}

TEST_F(NodeText, ANewNodesTextSitsInTheMiddleOfItsTextAreaAndAFileCanSayTop) {
  TFlowNode* node = Box({0, 0, 1440, 1440});
  node->SetText("Check stock");
  EXPECT_EQ(node->GetAttributes().GetVerticalAlign(), vaIndeterminate);
  // Captures node by reference, so the call after the reload draws the node read from the file and
  // not the first one.
  const auto drawn = [&] {
    gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(200, 200), gfx::TextMetricsKind::Font);
    gfx::Graphics graphics(surface);
    node->DrawText(graphics);
    return node->TextDrawRect();
  };
  const TRect c = node->GetClientRect();
  const TRect r = drawn();
  // Without spare height, centred and top-aligned text would sit in the same place and the checks
  // below would prove nothing.
  ASSERT_LT(r.Height(), c.Height());
  // An odd remainder cannot be halved evenly: 901 spare twips split into 450 and 451, hence the
  // tolerance of 1.
  EXPECT_LE(std::abs((r.Top - c.Top) - (c.Bottom - r.Bottom)), 1) << r.Top << " " << r.Bottom;
  // A node read from a file without the attribute keeps the file's top.
  std::string xml;
  chart->Items().SaveToXml(xml, /*reset=*/true);
  const size_t at = xml.find("VerticalAlign=\"3\"");
  // Must stop the test here, since erasing at npos would throw.
  ASSERT_NE(at, std::string::npos) << xml;
  xml.erase(at, std::string("VerticalAlign=\"3\"").size());
  chart->Items().Clear();
  chart->Items().LoadFromXml(xml, /*paste=*/false);
  node = dynamic_cast<TFlowNode*>(chart->Items().GetItem(0));
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->GetAttributes().GetVerticalAlign(), vaTop);
  EXPECT_EQ(drawn().Top, node->GetClientRect().Top);
}

TEST_F(NodeText, BlankTextIsNeitherLaidOutNorDrawn) {
  TFlowNode* node = Box();
  node->SetText("  ");
  EXPECT_EQ(node->TextImage(), nullptr);
  gfx::RecordingSurface surface(gfx::DeviceInfo::Plain(100, 100));
  gfx::Graphics graphics(surface);
  node->DrawText(graphics);
  EXPECT_TRUE(surface.Commands().empty());
}

TEST_F(NodeText, FittingKeepsOrOverridesTheDefaultSize) {
  TFlowNode* node = Box({0, 0, 1440, 900});
  node->SetText("Short");
  const int extent = node->TextExtent().Height();
  ASSERT_GT(extent, 0);
  // The height changes by the difference between the text's extent and the room inside the node,
  // 900 - 72 = 828. An extent of 240 would give 900 + 240 - 828 = 312.
  const int needed = 900 + extent - (900 - 2 * 36);
  ASSERT_LT(needed, 900);
  // The text needs less than 900, but with kKeep the default size acts as a floor and the height
  // stays. The plain FitToText below goes under it and moves the default size along.
  node->DoFitToText(TFitExtent::kHeightOnly, TFitDefaults::kKeep);
  EXPECT_EQ(node->GetHeight(), 900);
  node->FitToText(TFitExtent::kHeightOnly);
  EXPECT_EQ(node->GetHeight(), needed);
  EXPECT_EQ(node->GetDefaultSize().Y, needed);
  EXPECT_EQ(node->GetWidth(), 1440);
}

TEST_F(NodeText, AutoFitWrapsAtTheMaximumWidth) {
  TFlowNode* node = Box({0, 0, 1440, 900});
  // The fit options are set before the text, so that the SetText below is already fitted in both
  // directions under the width limit.
  node->SetAutoFitHeightOnly(false);
  node->SetAutoFitMaxWidth(2880);
  node->SetAutoFitText(true);
  node->SetText("A paragraph long enough to wrap at two inches of layout width, and then some more words");
  // The text is longer than the limit, so the width is the full 2880 plus the surrounding
  // allowances: 2880 + 60 + 144 + 30 = 3114.
  EXPECT_EQ(node->GetWidth(), 2880 + 4 * 15 + 2 * 72 + 30);
  EXPECT_GT(node->GetHeight(), 900 / 2);
}

TEST_F(NodeText, ABatchLaysOutOnceAtItsEnd) {
  auto* node = new TCountingNode(chart.get(), ntRectangle, {0, 0, 1440, 900});
  chart->Items().Add(node);
  node->layouts = 0;
  chart->BeginUpdate();
  for (int i = 0; i < 10; ++i) node->SetText("Text " + std::to_string(i));
  EXPECT_EQ(node->layouts, 0);
  chart->EndUpdate();
  EXPECT_EQ(node->layouts, 1);
  EXPECT_EQ(node->GetPlainText(), u"Text 9");
}

TEST_F(NodeText, FindAndReplaceNeverSearchTheirOwnReplacements) {
  TFlowNode* node = Box();
  node->SetText("banana");
  EXPECT_EQ(node->FindText(u"an", 0, -1, {}), 1);
  EXPECT_EQ(node->FindText(u"AN", 0, -1, {.wholeWord = false, .matchCase = true}), -1);
  // All three letters are replaced in one pass that goes on after each inserted "aa". Searching
  // the inserted text again would find a new "a" every time and never end.
  EXPECT_TRUE(node->ReplaceText(u"a", u"aa", -1, -1, {}));
  EXPECT_EQ(node->GetPlainText(), u"baanaanaa");
  EXPECT_FALSE(node->ReplaceText(u"x", u"y", 0, -1, {}));
  // Only the window is searched: the first three letters.
  node->SetText("banana");
  // The window covers "ban", which holds one "a"; those at 3 and 5 lie outside it and stay.
  EXPECT_TRUE(node->ReplaceText(u"a", u"o", 0, 3, {}));
  EXPECT_EQ(node->GetPlainText(), u"bonana");
}

// Text geometry read from a file: margins and fit widths beyond the diagram's reach are
// held within it, and a text area narrower than a pixel lays nothing out.
TEST_F(NodeText, TextGeometryFromAFileStaysInReach) {
  const char* xml =
      "<Node Type=\"1\" Left=\"0\" Top=\"0\" Width=\"1440\" Height=\"900\">"
      "<Text TextPaddingX=\"2147483647\" TextPaddingY=\"-2147483647\" AutoFitMaxWidth=\"-5\" AutoFitText=\"0\">"
      "<PlainText>Hello</PlainText></Text></Node>";
  TDiagramElement root;
  ASSERT_TRUE(ParseDiagramXml(xml, root));
  auto* node = new TFlowNode(chart.get(), ntRectangle, {});
  chart->Items().Add(node);
  node->LoadFromXml(root);
  EXPECT_EQ(node->TextPaddingX(), kDiagramCoordinateLimit);
  EXPECT_EQ(node->TextPaddingY(), -kDiagramCoordinateLimit);
  EXPECT_EQ(node->AutoFitMaxWidth(), 0);
  EXPECT_EQ(node->TextImage(), nullptr);  // the area is narrower than nothing
  // 1440 - 2 * 800 = -160. With 72 the width is positive again and the picture comes back,
  // although the vertical padding is still at its negative limit.
  node->SetTextPaddingX(800);             // a text area of -160 twips
  EXPECT_EQ(node->TextImage(), nullptr);
  node->SetTextPaddingX(72);
  EXPECT_NE(node->TextImage(), nullptr);
}

// A load reads each node's rich text into the hidden helper once, not once for its
// attributes and again for every layout; the pictures are the same as before the load.
TEST_F(NodeText, ALoadReadsEachNodesTextOnce) {
  constexpr int kNodes = 12;
  std::vector<TFlowNode*> nodes;
  for (int i = 0; i < kNodes; ++i) {
    nodes.push_back(Box({i * 2000, 0, i * 2000 + 1440, 900}));
    // Odd nodes get rich text and even ones plain, so the load meets both kinds; nodes 1 and 2 are
    // checked below as one of each.
    nodes.back()->SetText(i % 2 ? std::string(kBoldRed) : "Step " + std::to_string(i));
  }
  const TRect picture = nodes[1]->TextImageRect();
  std::string saved;
  chart->Items().SaveToXml(saved, true);
  int reads = 0;
  chart->HelperRich().OnChange = [&](vcl::TObject*) { ++reads; };
  ASSERT_TRUE(chart->Items().LoadFromXml(saved, false));
  // The handler refers to a local counter, so it is taken off before the test ends, and before the
  // GetRichEdit call below can add to the count.
  chart->HelperRich().OnChange = nullptr;
  EXPECT_LE(reads, kNodes);
  ASSERT_EQ(chart->Nodes().GetCount(), kNodes);
  // Fetched again from the chart, because the pointers gathered in nodes date from before the
  // load.
  auto* read = static_cast<TFlowNode*>(chart->Nodes().GetItem(1));
  EXPECT_EQ(read->GetPlainText(), u"Old text");
  EXPECT_EQ(read->TextImageRect(), picture);
  EXPECT_EQ(read->GetAttributes().GetFont().Style() & vcl::fsBold, vcl::fsBold);
  // The helper still answers for the node asked, whichever it read last.
  EXPECT_EQ(static_cast<TFlowNode*>(chart->Nodes().GetItem(2))->GetRichEdit(false)->Editor().PlainText(), u"Step 2");
}

// ---------------------------------------------------------------------------------------
// Text attributes

TEST_F(NodeText, BulletsHangInASpaceOfTheirOwn) {
  TFlowNode* node = Box();
  node->SetText("One");
  TFlowAttributes& a = node->GetAttributes();
  // Read before the bullet is set: its 360 twips go into the paragraph's offset, and neither
  // indent may report them.
  const int first = a.GetFirstIndent(), left = a.GetLeftIndent();
  a.SetNumbering(ns2Bullet);
  EXPECT_EQ(a.GetNumbering(), ns2Bullet);
  EXPECT_EQ(node->GetRichEdit(false)->Paragraph2().GetOffset(), 360);
  EXPECT_EQ(a.GetFirstIndent(), first);
  EXPECT_EQ(a.GetLeftIndent(), left);
  a.SetNumbering(ns2None);
  EXPECT_EQ(node->GetRichEdit(false)->Paragraph2().GetOffset(), 0);
}

TEST_F(NodeText, ParagraphSettersWriteTheRichText) {
  TFlowNode* node = Box();
  node->SetText("Line");
  TFlowAttributes& a = node->GetAttributes();
  a.SetHorizontalAlign(haIndeterminate);  // anything but left or centred is right
  EXPECT_EQ(a.GetHorizontalAlign(), haRight);
  a.SetSpaceBefore(120);
  a.SetSpaceAfter(60);
  a.SetLineSpacing(ls2Double);
  a.SetRightIndent(200);
  a.SetLeftIndent(300);
  a.SetFirstIndent(100);
  EXPECT_EQ(a.GetSpaceBefore(), 120);
  EXPECT_EQ(a.GetSpaceAfter(), 60);
  EXPECT_EQ(a.GetLineSpacing(), ls2Double);
  EXPECT_EQ(a.GetRightIndent(), 200);
  EXPECT_EQ(a.GetFirstIndent(), 100);
  EXPECT_EQ(a.GetLeftIndent(), 300);
  // A copy of the node's text carries them.
  TFlowNode* other = Box();
  other->SetText(node->Text());
  EXPECT_EQ(other->GetAttributes().GetLineSpacing(), ls2Double);
}

TEST_F(NodeText, AFontChangeKeepsWhatTheCallerLeftAlone) {
  TFlowNode* node = Box();
  // RTF sizes are half points, so \fs20 is 10 and \fs40 is 20. The space after each control word
  // only ends it, so the plain text is "smalllarge" and position 6 falls inside the second run.
  node->SetText("{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20 small\\fs40 large}");
  node->GetAttributes().GetFont().SetColor(static_cast<vcl::TColor>(0x00FF00));
  TFlowRichEdit* edit = node->GetRichEdit(false);
  edit->SetSelStart(0);
  edit->SetSelLength(5);
  EXPECT_EQ(edit->SelAttributes().Size(), 10);
  edit->SetSelStart(6);
  edit->SetSelLength(5);
  EXPECT_EQ(edit->SelAttributes().Size(), 20);
  EXPECT_EQ(edit->SelAttributes().Color(), static_cast<vcl::TColor>(0x00FF00));
}

TEST_F(NodeText, AnEmptyTextTakesTheFontAsItsDefault) {
  TFlowNode* node = Box();
  vcl::TFont font;
  font.SetName(u"Verdana");
  font.SetSize(14);
  // With no characters to carry the format, the font goes into the helper's default attributes,
  // where the check below finds it.
  node->GetAttributes().SetFont(font);
  EXPECT_EQ(node->GetHelperRich()->DefAttributes2().Name(), u"Verdana");
}

TEST_F(NodeText, VerticalAlignmentIsTheNodesAndCopiesAlone) {
  TFlowNode* a = Box();
  TFlowNode* b = Box();
  int changes = 0;
  a->GetAttributes().SetOnChange([&](vcl::TPersistent*) { ++changes; });
  a->GetAttributes().SetVerticalAlign(vaBottom);
  a->GetAttributes().SetVerticalAlign(vaBottom);
  // The second call sets the value already held, so it raises no change event.
  EXPECT_EQ(changes, 1);
  b->GetAttributes().Assign(a->GetAttributes());
  EXPECT_EQ(b->VerticalAlign(), vaBottom);
}

}  // namespace flow_node_text_test
