// The chart's state and events, the rich edit's extended attributes, and in-place editing:
// where the editor opens, what it writes back and what it tells the chart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/tests/ChartTest.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

namespace {

using lvdiagram_test::ChartTest;

// A chart that keeps the messages it is sent.
class TRecordingChart : public TFlowChart {
 public:
  using TFlowChart::TFlowChart;
  // Only end-of-edit messages are kept, in order of arrival; WndProc copies each one before the
  // base class handles it, and every message still reaches the base.
  std::vector<vcl::TMessage> received;
  void WndProc(vcl::TMessage& message) override {
    if (message.Msg == kFlowEditEndedMessage) received.push_back(message);
    TFlowChart::WndProc(message);
  }
};

// Ten characters of plain text, "Bold words", in bold at 10 points (\fs20 counts half points).
// Tests look for the \b to see whether the formatting survived.
constexpr const char* kBold = "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}\\f0\\fs20\\b Bold words}";

// ---------------------------------------------------------------------------------------
// The chart's state

TEST_F(ChartTest, ANewChartHasNoPageUntilItHasASize) {
  EXPECT_EQ(chart->GetZoom(), 100);
  EXPECT_EQ(chart->ZoomLevel(), 100);
  EXPECT_EQ(chart->Mode(), mmSelect);
  EXPECT_EQ(chart->ClipboardName(), "Flowchart Format");
  EXPECT_NE(chart->ClipboardFormat(), 0u);
  EXPECT_EQ(chart->PageX(), 0);
  EXPECT_EQ(chart->PageY(), 0);
  EXPECT_FALSE(chart->Editor().Visible());
  EXPECT_TRUE(chart->HelperRich().Transparent());
  // At zoom 100 a pixel is 15 twips, so 800 by 600 pixels show 12000 by 9000. The page, 0 until
  // now, grows to fill the view.
  chart->SetBounds(0, 0, 800, 600);
  EXPECT_EQ(chart->ViewWidth(), 12000);
  EXPECT_EQ(chart->ViewHeight(), 9000);
  EXPECT_EQ(chart->PageX(), 12000);
  EXPECT_EQ(chart->PageY(), 9000);
}

TEST_F(ChartTest, TheCursorsAndTheAutoPanMarkerAreTheLibrarysOwn) {
  // The walk relies on the cursor ids being consecutive from crFlowCross to crFlowPen. The ASSERT
  // stops the test before a missing cursor is dereferenced.
  for (int id = crFlowCross; id <= crFlowPen; ++id) {
    const auto cursor = vcl::Screen->Cursors(id);
    ASSERT_NE(cursor, nullptr) << id;
    EXPECT_EQ(cursor->image.Width(), 32);
  }
  EXPECT_EQ(vcl::Screen->Cursors(crFlowCross)->hotSpot, (TPoint{15, 15}));
  EXPECT_EQ(vcl::Screen->Cursors(crFlowPen)->hotSpot, (TPoint{1, 30}));
  EXPECT_EQ(chart->AutoPanGhost().Width(), 32);
  EXPECT_TRUE(chart->AutoPanGhost().Transparent());
}

TEST_F(ChartTest, ZoomAndPageChangesFireTheirEventsOnce) {
  int zooms = 0, scrolls = 0;
  chart->OnZoomChanged = [&](TFlowChart*) { ++zooms; };
  chart->OnScrollChanged = [&](TFlowChart*) { ++scrolls; };
  // Zero, negative values and anything above 400 leave the zoom alone and fire nothing; 400 itself
  // is accepted, and setting it a second time adds no event.
  for (int refused : {0, 401, -1}) chart->SetZoom(refused);
  EXPECT_EQ(zooms, 0);
  chart->SetZoom(400);
  chart->SetZoom(400);
  EXPECT_EQ(zooms, 1);
  chart->SetBounds(0, 0, 100, 100);
  // Neither the resize nor writing back the current page width may count as a scroll change, so
  // the counter must still be 0 here.
  const int page = chart->PageX();
  chart->SetPageX(page);
  EXPECT_EQ(scrolls, 0);
  chart->SetPageX(20000);
  // The page can't be narrower than the view, so 0 becomes the view's width: 100 pixels * 15 / 4 =
  // 375 twips at zoom 400.
  chart->SetPageX(0);
  EXPECT_EQ(chart->PageX(), chart->ViewWidth());
  chart->SetScrollY(-50);
  EXPECT_EQ(chart->ScrollY(), 0);
  chart->SetScrollX(300);
  // The three are the two page changes and the horizontal scroll. The scroll to -50 is held at 0,
  // where it already stood, and so adds none.
  EXPECT_EQ(scrolls, 3);
}

TEST_F(ChartTest, SelectionQueriesAndModes) {
  TFlowNode* a = Node({0, 0, 1440, 900});
  TFlowNode* b = Node({3000, 0, 4440, 900});
  TFlowLink* link = Link(a, b);
  std::vector<std::pair<TFlowItem*, bool>> selected;
  chart->OnItemSelected = [&](TFlowChart*, TFlowItem* item, bool on) { selected.emplace_back(item, on); };
  chart->SetSelected(a);
  EXPECT_EQ(chart->GetSelectedNode(), a);
  EXPECT_EQ(chart->GetSelectedLink(), nullptr);
  chart->SetSelected(link);
  EXPECT_EQ(chart->GetSelectedNode(), nullptr);
  EXPECT_EQ(chart->GetSelectedLink(), link);
  // Only the last event is checked: when the selection passes from node to link, the link's "on"
  // must come after anything reported for the node.
  EXPECT_EQ(selected.back(), std::make_pair(static_cast<TFlowItem*>(link), true));
  chart->SetMode(mmAutoPan);
  EXPECT_EQ(chart->Cursor(), crFlowAutoPan);
  chart->SetLinkTarget(b);
  // Turning read-only on undoes every interactive state set above: the mode falls back to select
  // and takes the cursor with it, the link target is dropped and the selection emptied.
  chart->SetReadOnly(true);
  EXPECT_EQ(chart->Mode(), mmSelect);
  EXPECT_EQ(chart->Cursor(), vcl::crDefault);
  EXPECT_EQ(chart->LinkTarget(), nullptr);
  EXPECT_EQ(chart->Selection().GetCount(), 0);
  chart->SetFlowFormat("Vsm Format");
  EXPECT_EQ(chart->ClipboardName(), "Vsm Format");
}

// ---------------------------------------------------------------------------------------
// Extended attributes

class RichAttributes : public ChartTest {
 protected:
  // Loads the chart's own helper edit and selects everything, so that attributes set next apply to
  // the whole text. The reference is to one shared control: a second call on the same chart
  // replaces the first call's text.
  TFlowRichEdit& Edit(const std::string& rtf) {
    TFlowRichEdit& edit = chart->HelperRich();
    edit.SetRtfText(rtf);
    edit.SelectAll();
    return edit;
  }
};

TEST_F(RichAttributes, TheWindowColourIsTheAutomaticBackground) {
  TFlowRichEdit& edit = Edit(kBold);
  edit.SelAttributes2().SetBackColor(static_cast<vcl::TColor>(0x00FFFF));
  EXPECT_EQ(edit.SelAttributes2().GetBackColor(), static_cast<vcl::TColor>(0x00FFFF));
  // clWindow is not stored as a fixed colour: it sets the automatic-background effect, and that
  // effect reads back as clWindow.
  edit.SelAttributes2().SetBackColor(vcl::clWindow);
  EXPECT_TRUE(edit.SelAttributes2().GetFormat().effects & rtf::EffectAutoBackColour);
  EXPECT_EQ(edit.SelAttributes2().GetBackColor(), vcl::clWindow);
}

TEST_F(RichAttributes, EffectsAndMixedStates) {
  TFlowRichEdit& edit = Edit(kBold);
  // This reference follows the edit's current selection, so the same object answers differently
  // after each selection change below.
  TTextAttributes2& sel = edit.SelAttributes2();
  EXPECT_EQ(sel.GetEffects(), teBold);
  // SetEffects replaces the whole set instead of adding to it, which is why bold is gone from the
  // next reading.
  sel.SetEffects(teItalic | teUnderline | teSuperscript);
  EXPECT_EQ(sel.GetEffects(), teItalic | teUnderline | teSuperscript);
  EXPECT_EQ(sel.GetLink(), esOff);
  // Linking only the first four of ten characters makes the full selection disagree with itself,
  // which reads as esMixed.
  edit.SetSelStart(0);
  edit.SetSelLength(4);
  sel.SetLink(esOn);
  edit.SelectAll();
  EXPECT_EQ(sel.GetLink(), esMixed);
  const std::string before = edit.RtfText();
  // Mixed is a reading, not something that can be applied: writing it must leave the RTF identical
  // to the last character.
  sel.SetEffectState(rtf::CharMaskLink, rtf::EffectLink, esMixed);
  EXPECT_EQ(edit.RtfText(), before);
  // A copy carries the effects and the background.
  TFlowRichEdit& other = chart->Editor();
  other.SetRtfText(kBold);
  other.SelectAll();
  // Two characters inside the four linked ones, so the source reads a plain esOn and not esMixed
  // when it is copied.
  edit.SetSelStart(0);
  edit.SetSelLength(2);
  other.SelAttributes2().Assign(sel);
  EXPECT_EQ(other.SelAttributes2().GetEffects(), sel.GetEffects());
  EXPECT_EQ(other.SelAttributes2().GetLink(), esOn);
}

TEST_F(RichAttributes, ParagraphStatesReportMixedSelections) {
  // \qc centres the first paragraph and the second \pard resets the next one, so the two disagree
  // on alignment from the start.
  TFlowRichEdit& edit = Edit("{\\rtf1\\ansi\\pard\\qc One\\par\\pard Two}");
  TParaAttributes2& p = edit.Paragraph2();
  EXPECT_EQ(p.GetHorizontalAlign(), haIndeterminate);
  p.SetHorizontalAlign(haCenter);
  EXPECT_EQ(p.GetHorizontalAlign(), haCenter);
  p.SetLineSpacing(ls2OneAndOneHalf);
  EXPECT_EQ(p.GetLineSpacing(), ls2OneAndOneHalf);
  // One selected character is enough to format its whole paragraph: the first becomes double
  // spaced while the second keeps one and a half, hence the indeterminate reading.
  edit.SetSelStart(0);
  edit.SetSelLength(1);
  p.SetLineSpacing(ls2Double);
  edit.SelectAll();
  EXPECT_EQ(p.GetLineSpacing(), ls2Indeterminate);
  p.SetNumbering(ns2Numbers);
  const rtf::ParaFormat f = p.GetFormat();
  EXPECT_EQ(p.GetNumbering(), ns2Numbers);
  EXPECT_EQ(f.numberingStyle, rtf::NumberStylePeriod);
  EXPECT_EQ(f.numberingStart, 1);
  // Unlike esMixed for effects, the indeterminate value is not ignored here: it removes the
  // numbering.
  p.SetNumbering(ns2Indeterminate);  // none
  EXPECT_EQ(p.GetNumbering(), ns2None);
  p.SetSpaceBefore(90);
  EXPECT_EQ(p.GetSpaceBefore(), 90);
  EXPECT_EQ(p.GetSpaceAfter(), 0);
}

// ---------------------------------------------------------------------------------------
// In-place editing

class InPlaceEdit : public ChartTest {
 protected:
  // Swaps the base fixture's chart for a recording one, so the inherited helpers work on it.
  // Snapping is off so that the grid can't shift the bounds the tests calculate with.
  void SetUp() override {
    ChartTest::SetUp();
    chart.reset();
    recording = new TRecordingChart(nullptr);
    chart.reset(recording);
    chart->Grid().SetSnap(false);
    chart->SetBounds(0, 0, 800, 600);
  }
  // Without padding the editor's width follows from the node's bounds alone, which lets tests
  // predict it exactly.
  TFlowNode* Unpadded(TRect bounds) {
    TFlowNode* node = Node(bounds);
    node->SetTextPaddingX(0);
    node->SetTextPaddingY(0);
    return node;
  }
  // The same object that chart owns, under its own type. It must not be deleted, and is valid only
  // while chart holds it.
  TRecordingChart* recording = nullptr;
};

TEST_F(InPlaceEdit, TheEditorShowsTheNodeUnzoomedAndCentred) {
  TFlowNode* node = Unpadded({1440, 1440, 4320, 2880});
  chart->SetZoom(50);
  chart->SetSelected(node);
  chart->StartEdit();
  ASSERT_TRUE(chart->IsEditing());
  EXPECT_EQ(chart->EditNode(), node);
  EXPECT_TRUE(node->IsEditing());
  const TFlowRichEdit& editor = chart->Editor();
  // 2880 twips are 192 pixels at zoom 100, plus 8 for the frame. Zoom 50 doesn't shrink the
  // editor, so at 200 pixels it is wider than the 96 the node takes on screen, and its left edge
  // lands at -3.
  EXPECT_EQ(editor.Width(), 192 + 8);
  // The node spans client pixels 48 to 144: the editor's middle is the node's, less the
  // pixel the frame takes more on the right.
  EXPECT_EQ(editor.Left() + editor.Width() / 2, 96 + 1);
  chart->SetZoom(100);  // a zoom change ends the edit
  EXPECT_FALSE(chart->IsEditing());
  EXPECT_FALSE(node->IsEditing());
}

TEST_F(InPlaceEdit, TheEditorGrowsWithTheLoadedTextAndShowsItsFirstLine) {
  // Each pass adds a new node at the same place and must close its edit before the next. The node
  // is 96 by 48 pixels, too narrow for the sentence on one line, so the text wraps.
  for (TVerticalAlign align : {vaTop, vaMiddle, vaIndeterminate}) {
    TFlowNode* node = Node({1440, 1440, 2880, 2160});
    node->SetText("Pick and pack the whole order");
    node->GetAttributes().SetVerticalAlign(align);
    chart->SetSelected(node);
    chart->StartEdit();
    ASSERT_TRUE(chart->IsEditing());
    TFlowRichEdit& editor = chart->Editor();
    // Three lines or more at the node's width: the editor holds them all, from the first.
    EXPECT_GE(editor.Height(), editor.RequestedRect().Height()) << align;
    EXPECT_GT(editor.RequestedRect().Height(), 3 * 12) << align;
    EXPECT_EQ(editor.ScrollTop(), 0) << align;
    EXPECT_EQ(editor.SelLength(), static_cast<int>(node->GetPlainText().size())) << "all of it selected";
    chart->EndEdit();
  }
}

TEST_F(InPlaceEdit, UpwardTextIsEditedAcross) {
  TFlowNode* node = Unpadded({0, 0, 2880, 1440});
  node->SetTextAngle(ta90);
  chart->SetSelected(node);
  chart->StartEdit();
  // Upward text runs along the node's height, so the editor takes its width from there: 1440 / 15
  // + 8 = 104, not the 200 that the node's own width would give.
  EXPECT_EQ(chart->Editor().Width(), 1440 / 15 + 8);
}

TEST_F(InPlaceEdit, RefusedEditsLeaveTheEditorClosed) {
  TFlowNode* a = Node({0, 0, 1440, 900});
  TFlowNode* b = Node({3000, 0, 4440, 900});
  chart->SetSelected(a);
  chart->Selection().Add(b);
  chart->StartEdit();  // two selected
  EXPECT_FALSE(chart->IsEditing());
  // Each refusal is tested alone: back to one selected item here, and editable again below, so
  // that only the handler's veto is left to stop the last attempt.
  chart->SetSelected(a);
  a->SetEditable(false);
  chart->StartEdit();
  EXPECT_FALSE(chart->IsEditing());
  a->SetEditable(true);
  chart->OnEditing = [](TFlowChart*, TFlowItem*, bool& allow) { allow = false; };
  chart->StartEdit();
  EXPECT_FALSE(chart->IsEditing());
  chart->EndEdit();  // nothing open: nothing happens
  EXPECT_TRUE(recording->received.empty());
}

TEST_F(InPlaceEdit, AnUntouchedTextKeepsItsFormatAndTheEndIsPosted) {
  TFlowNode* node = Node({0, 0, 2880, 900});
  node->SetText(kBold);
  chart->SetSelected(node);
  chart->StartEdit();
  EXPECT_EQ(chart->Editor().SelLength(), static_cast<int>(node->GetPlainText().size()));
  std::u16string seen;
  // The handler gets plain text without RTF and leaves it as it is, so the node must keep its
  // original formatting.
  chart->OnEdited = [&](TFlowChart*, TFlowItem*, std::u16string& text) { seen = text; };
  chart->EndEdit();
  EXPECT_EQ(seen, u"Bold words");
  EXPECT_NE(node->Text().find("\\b"), std::string::npos);
  EXPECT_EQ(chart->EditNode(), nullptr);
  // The message is posted, not sent, so it reaches WndProc only once the queue is pumped.
  // OnEdited, by contrast, has already run inside EndEdit.
  vcl::Application->ProcessMessages();
  // The end of the edit posts it, and so does each change of the node in select mode.
  ASSERT_FALSE(recording->received.empty());
  for (const vcl::TMessage& m : recording->received) EXPECT_EQ(m.LParam, node->UniqueID());
}

TEST_F(InPlaceEdit, AHandlersTextReplacesTheEditedText) {
  TFlowNode* node = Node({0, 0, 2880, 900});
  node->SetText(kBold);
  chart->SetSelected(node);
  chart->StartEdit();
  // Starting the edit selected the whole text, so this replaces "Bold words" instead of inserting
  // into it.
  chart->Editor().SetSelText(u"Typed");
  chart->OnEdited = [](TFlowChart*, TFlowItem*, std::u16string& text) {
    EXPECT_EQ(text, u"Typed");
    // The text is passed by reference: what the handler leaves in it is what the node gets. The
    // letters outside ASCII must survive the way into the node as well.
    text = u"Grüße";
  };
  chart->EndEdit();
  EXPECT_EQ(node->GetPlainText(), u"Grüße");
}

TEST_F(InPlaceEdit, EscapeEndsTheEditAndWritesTheTextBack) {
  TFlowNode* node = Node({0, 0, 2880, 900});
  chart->SetSelected(node);
  chart->StartEdit();
  chart->Editor().SetSelText(u"Kept");
  WORD key = vcl::VK_ESCAPE;
  // Escape commits the edit here; it does not cancel it.
  chart->Editor().KeyDown(key, {});
  EXPECT_FALSE(chart->IsEditing());
  EXPECT_EQ(node->GetPlainText(), u"Kept");
}

TEST_F(InPlaceEdit, ACaptionTakesTheWidthOfItsText) {
  TFlowNode* a = Node({0, 0, 1440, 900});
  TFlowNode* b = Node({6000, 0, 7440, 900});
  auto* link = new TFlowLink(chart.get(), ltLine, a, hfRight, b, hfLeft, true);
  chart->Items().Add(link);
  chart->SetSelected(link);
  chart->StartEdit();
  ASSERT_TRUE(chart->IsEditing());
  // Selecting a link edits its caption, a text node that the link holds, so EditNode returns that
  // node and not the link.
  EXPECT_EQ(chart->EditNode(), link->GetTextNode());
  EXPECT_TRUE(chart->Editor().IsLabel());
  chart->Editor().SetSelText(u"Yes");
  chart->Editor().RequestSize();
  // Measured while the edit is still open, as the expected width is built from it. It must be
  // above 0, or the last check would prove only the margin.
  const int ink = chart->Editor().TextInkWidth();
  ASSERT_GT(ink, 0);
  chart->EndEdit();
  // The ink width is rounded down to an even number of pixels, widened by 16 and turned into
  // twips: 21 pixels would give (20 + 16) * 15 = 540.
  EXPECT_EQ(link->GetTextNode()->GetWidth(), (ink / 2 * 2 + 16) * 15);
}

}  // namespace
