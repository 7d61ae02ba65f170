// The slide view's drawing objects: the default styles of the six kinds, what a new object
// drawn with the mouse receives, each gesture as one undo record with recording left as it
// was, the format toolbar, the format painter, the format dialogs answered by the modal
// driver, arranging, and the states of the menus.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/PropertyMap.h"
#include "lv/diagram/FlowInk.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/dialogs/StyleDefaultsDialog.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/tests/slideview/SlideDrawingFixture.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/FontPage.h"
#include "lv/viewbase/FormatCommands.h"
#include "lv/viewbase/FormatPainter.h"
#include "platform/vcl/Menus.h"

namespace {

using vcltest::MouseDown;
using vcltest::MouseMove;
using vcltest::MouseUp;

class SlideDrawing : public SlideDrawingTest {
 protected:
  void SetUp() override {
    SlideDrawingTest::SetUp();
    AddSlide(u"A");
    view = Open();
    chart = view->fcFlow;
  }
  CStyle* DocumentStyle(const char16_t* name) { return deck.GetStyles()->Find(CStyleFindByName(name)); }
  std::u16string Key(const std::u16string& kind) {
    const char16_t* value = deck.GetPropertyMap()->FindValue((u"\\Defaults\\" + kind).c_str());
    return value ? value : u"<missing>";
  }
  // A drag with the left button on the chart, in client pixels, as a user draws.
  void Draw(TPoint from, TPoint to) {
    MouseDown(*chart, from);
    MouseMove(*chart, {(from.X + to.X) / 2, (from.Y + to.Y) / 2});
    MouseMove(*chart, to);
    MouseUp(*chart, to);
  }
  vcl::TMenuItem& Item(const char16_t* name) { return vcltest::Find<vcl::TMenuItem>(*view, name); }
  TFlowItem* Last() { return chart->Items().GetItem(chart->Items().GetCount() - 1); }

  TSlideView* view = nullptr;
  TFlowChart* chart = nullptr;
};

// Every kind has a document style and a key naming it; an existing style named like the
// kind is taken, and a key naming a style that is gone falls back to the kind's name and
// then to a new default style.
TEST_F(SlideDrawing, EachKindFindsOrMakesItsDefaultStyleAndTheKeyNamingIt) {
  for (const char16_t* kind : TSlideView::kDefaultStyleKinds) {
    const std::u16string name = u"Default " + std::u16string(kind);
    CStyle* style = DocumentStyle(name.c_str());
    ASSERT_NE(style, nullptr) << platform::ToUtf8(name);
    EXPECT_EQ(style->GetType(), CStyle::styUserDefined);
    EXPECT_EQ(Key(kind), name);
  }
  EXPECT_EQ(view->DefaultStyle(TSlideView::dsTitle), DocumentStyle(u"Default Title"));
  EXPECT_EQ(view->DefaultStyle(TSlideView::dsGeometric), DocumentStyle(u"Default Geometric"));

  CSlideDocument other;
  auto* title = new CStyle();
  title->SetName(u"Title");
  other.GetStyles()->Add(title);
  EXPECT_EQ(TSlideView::InitDefaultStyle(u"Title", &other), title);
  EXPECT_EQ(std::u16string(other.GetPropertyMap()->FindValue(u"\\Defaults\\Title")), u"Title");

  other.GetPropertyMap()->SetValue(u"\\Defaults\\Line", u"Deleted");
  CStyle* made = TSlideView::InitDefaultStyle(u"Line", &other);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(std::u16string(made->GetName()), u"Default Line");
  auto* line = new CStyle();
  line->SetName(u"Line");
  other.GetStyles()->Add(line);
  other.GetPropertyMap()->SetValue(u"\\Defaults\\Line", u"Deleted");
  EXPECT_EQ(TSlideView::InitDefaultStyle(u"Line", &other), line);
}

// Text mode: a click makes a text box one line of the default font high, four default
// widths wide and open for typing; the press, the box and the typing are one record, and
// recording is running again once the typing ends.
TEST_F(SlideDrawing, ATextBoxIsOneLineHighOpensForTypingAndIsOneUndoStep) {
  view->DefaultStyle(TSlideView::dsTextBox)->SetFontSize(12);
  Run(cmd::kSlideInsertTextBox);
  MouseDown(*chart, {100, 100});
  MouseUp(*chart, {100, 100});
  ASSERT_EQ(chart->Items().GetCount(), 1);
  auto* box = dynamic_cast<TFlowText*>(Last());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetHeight(), 280);
  EXPECT_EQ(box->GetWidth(), 4 * DefaultNodeSize(ntRectangle).X);
  EXPECT_EQ(box->Style(), u"Default Text Box");
  EXPECT_TRUE(box->AutoFitHeightOnly() && box->AutoDelete() && !box->CanLink());
  EXPECT_TRUE(chart->IsEditing());
  EXPECT_EQ(chart->Mode(), mmSelect);
  EXPECT_TRUE(view->UndoRedo().IsSuspended()) << "until the typing ends";
  vcltest::TypeText(chart->Editor(), u"Agenda");
  chart->EndEdit();
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  EXPECT_EQ(UndoDepth(view), 1);
  Run(cmd::kUndo);
  EXPECT_EQ(chart->Items().GetCount(), 0);
  Run(cmd::kRedo);
  ASSERT_EQ(chart->Items().GetCount(), 1);
  EXPECT_EQ(static_cast<TFlowNode*>(Last())->GetPlainText(), u"Agenda");

  // Left empty, without border and fill, the box goes again.
  view->DefaultStyle(TSlideView::dsTextBox)->SetBorderStyle(CStyle::bdrNone);
  view->DefaultStyle(TSlideView::dsTextBox)->SetBackgroundColor(CStyle::clNone);
  Run(cmd::kSlideInsertTextBox);
  MouseDown(*chart, {300, 300});
  MouseUp(*chart, {300, 300});
  ASSERT_EQ(chart->Items().GetCount(), 2);
  chart->EndEdit();
  vcl::Application->ProcessMessages();
  EXPECT_EQ(chart->Items().GetCount(), 1);
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
}

// The auto-save's commit comes between two keys of a text edit: the stored slide holds what
// the editor shows, the editor stays open, and the edit, a new text box's or an existing
// shape's, is still one undo step.
TEST_F(SlideDrawing, AnAutoSaveStoresTheOpenTextEditAndTheEditStaysOneUndoStep) {
  // A new text box: the press, the box and its typing are one record.
  Run(cmd::kSlideInsertTextBox);
  MouseDown(*chart, {100, 100});
  MouseUp(*chart, {100, 100});
  ASSERT_TRUE(chart->IsEditing());
  vcltest::TypeText(chart->Editor(), u"Agenda");
  view->CommitEdits(ECommitEdits::kKeepEditing);
  ASSERT_TRUE(chart->IsEditing()) << "the editor stays open under the user";
  EXPECT_NE(Stored(view->ActiveSlide()).find("Agenda"), std::string::npos);
  vcltest::TypeText(chart->Editor(), u" items");
  view->CommitEdits(ECommitEdits::kKeepEditing);
  EXPECT_NE(Stored(view->ActiveSlide()).find("Agenda items"), std::string::npos);
  chart->EndEdit();
  EXPECT_EQ(UndoDepth(view), 1);
  Run(cmd::kUndo);
  EXPECT_EQ(chart->Items().GetCount(), 0);
  Run(cmd::kRedo);
  ASSERT_EQ(chart->Items().GetCount(), 1);

  // An existing shape's text.
  TFlowShape* shape = AddShape(view, TRect(1440, 1440, 2880, 2880), "Weld");
  view->CommitEdits(ECommitEdits::kEndEditing);
  const int steps = UndoDepth(view);
  Select(view, {shape});
  chart->StartEdit();
  ASSERT_TRUE(chart->IsEditing());
  chart->Editor().SetSelStart(4);
  chart->Editor().SetSelLength(0);
  vcltest::TypeText(chart->Editor(), u" seam");
  view->CommitEdits(ECommitEdits::kKeepEditing);
  EXPECT_NE(Stored(view->ActiveSlide()).find("Weld seam"), std::string::npos);
  vcltest::TypeText(chart->Editor(), u" done");
  chart->EndEdit();
  EXPECT_EQ(shape->GetPlainText(), u"Weld seam done");
  EXPECT_EQ(UndoDepth(view), steps + 1) << "the auto-save splits no step";
  Run(cmd::kUndo);
  ASSERT_GE(chart->Items().GetCount(), 2);
  EXPECT_EQ(static_cast<TFlowNode*>(Last())->GetPlainText(), u"Weld") << "one undo takes the whole edit away";
}

// Shapes, lines and freehand take their kinds' defaults unless they bring a style; each
// drawing is one record; lock mode keeps the tool, otherwise select mode follows.
TEST_F(SlideDrawing, DrawnObjectsTakeTheirKindsDefaultsAndEachDrawingIsOneStep) {
  struct Row {
    int command;
    int tag;  // the menu item's tag the tool is chosen with
    const char16_t* style;
  };
  const Row rows[] = {
      {cmd::kSlideInsertShape, ntEllipse, u"Default Geometric"},
      {cmd::kSlideInsertLine, 0, u"Default Line"},
      {cmd::kSlideDrawFreehand, 0, u"Default Freehand"},
  };
  int drawn = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(platform::ToUtf8(row.style));
    vcl::TMenuItem tool(nullptr);
    tool.SetTag(row.tag);
    CEventHandler::Instance().Execute(row.command, &tool);
    Draw({40 + 120 * drawn, 40}, {140 + 120 * drawn, 120});
    ASSERT_EQ(chart->Items().GetCount(), ++drawn);
    EXPECT_EQ(Last()->Style(), row.style);
    EXPECT_EQ(chart->Mode(), mmSelect);
    EXPECT_FALSE(view->UndoRedo().IsSuspended());
    EXPECT_EQ(UndoDepth(view), drawn);
  }
  auto* shape = dynamic_cast<TFlowShape*>(chart->Items().GetItem(0));
  ASSERT_NE(shape, nullptr);
  auto* line = dynamic_cast<TFlowLink*>(chart->Items().GetItem(1));
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->GetHasText()) << "the style's fonts leave the empty caption hidden";
  EXPECT_TRUE(shape->AutoFitText() && shape->AutoDelete() && !shape->CanLink());
  Run(cmd::kUndo);
  EXPECT_EQ(chart->Items().GetCount(), 2) << "the freehand drawing goes";

  Run(cmd::kSlideMultiInsert);
  Draw({40, 300}, {140, 380});
  Draw({200, 300}, {300, 380});
  EXPECT_EQ(chart->Mode(), mmShape) << "lock mode keeps the tool";
  Run(cmd::kSlideSelectMode);
  // An object added with a style of its own, as a paste brings it, keeps it.
  Run(cmd::kSlideMultiInsert);
  auto* pasted = new TFlowShape(chart, ntRectangle, TRect(0, 0, 1440, 1440));
  pasted->SetStyle(u"Mine");
  chart->Items().Add(pasted);
  EXPECT_EQ(pasted->Style(), u"Mine");
}

// The chart reports the items of a slide it loads as added: that writes no slide, so the
// slide left keeps its own drawing and the slide shown its zoom.
TEST_F(SlideDrawing, LoadingASlideWritesNeitherItNorTheSlideBefore) {
  AddShape(view, TRect(1440, 1440, 2880, 2880), "on A");
  view->SaveSlide(view->ActiveSlide());
  TFlowChart other(nullptr);
  other.Items().Add(new TFlowShape(&other, ntEllipse, TRect(720, 720, 2160, 2160)));
  std::string xml;
  other.Items().SaveToXml(xml, false);
  CSlide* b = AddSlide(u"B", xml);
  b->SetZoom(200);
  Run(cmd::kNextSlide);
  EXPECT_EQ(view->fcFlow->GetZoom(), 200);
  Run(cmd::kPrevSlide);
  EXPECT_EQ(b->GetZoom(), 200);
  EXPECT_EQ(Stored(b).find("on A"), std::string::npos) << "slide B keeps its own drawing";
  EXPECT_NE(Stored(view->SlideAt(0)).find("on A"), std::string::npos);
  EXPECT_EQ(Stored(view->SlideAt(0)).find("Type=\"2\""), std::string::npos) << "slide A has no ellipse";
}

// Moving or resizing several items raises the chart's events once per item: one record.
TEST_F(SlideDrawing, MovingTwoSelectedItemsIsOneRecord) {
  TFlowShape* a = AddShape(view, TRect(1500, 1500, 3000, 3000));
  TFlowShape* b = AddShape(view, TRect(4500, 1500, 6000, 3000));
  Select(view, {a, b});
  Draw({150, 150}, {250, 200});
  EXPECT_GT(a->GetLeft(), 1500);
  EXPECT_GT(b->GetLeft(), 4500);
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  EXPECT_EQ(UndoDepth(view), 1);
  Run(cmd::kUndo);
  ASSERT_EQ(chart->Items().GetCount(), 2);
  EXPECT_EQ(static_cast<TFlowNode*>(chart->Items().GetItem(0))->GetLeft(), 1500);
}

// Bold toggles each item from its own state; a list leaves the alignment alone; every
// command is one record.
TEST_F(SlideDrawing, TheFormatToolbarChangesEachSelectedItemInOneStep) {
  TFlowShape* a = AddShape(view, TRect(1440, 1440, 2880, 2880), "a");
  TFlowShape* b = AddShape(view, TRect(4320, 1440, 5760, 2880), "b");
  Select(view, {a});
  Run(fcBold);
  ASSERT_TRUE(Look(view, a)->GetBold());
  Select(view, {a, b});
  Run(fcBold);
  EXPECT_FALSE(Look(view, a)->GetBold());
  EXPECT_TRUE(Look(view, b)->GetBold());
  Run(fcAlignCentre);
  Run(fcNumberedList);
  EXPECT_EQ(Look(view, a)->GetNumbering(), CStyle::numNumbers);
  EXPECT_EQ(Look(view, a)->GetTextAlign(), CStyle::txaCenter);
  Run(fcNumberedList);
  EXPECT_EQ(Look(view, b)->GetNumbering(), CStyle::numNone);
  EXPECT_EQ(UndoDepth(view), 5);
  view->OnUpdateCommands();
  EXPECT_TRUE(Enabled(fcBold));
  EXPECT_FALSE(actions[fcBold]->Checked()) << "the selection is plain again";
  CEventHandler::Instance().SetText(fcQuickStyle, u"No such style");
  Run(fcQuickStyle);
  EXPECT_EQ(UndoDepth(view), 5) << "no style of that name, nothing recorded";
  Select(view, {});
  Run(fcBold);
  EXPECT_EQ(UndoDepth(view), 5) << "nothing selected, nothing recorded";
}

// The painter takes the selected item's look; a click on another item gives it that look
// in one step, a click on empty canvas changes nothing; either way it goes off unless it
// was turned on as sticky.
TEST_F(SlideDrawing, TheFormatPainterPaintsTheClickedItemAndGoesOffUnlessSticky) {
  TFlowShape* source = AddShape(view, TRect(1500, 1500, 3000, 3000), "bold");
  TFlowShape* target = AddShape(view, TRect(4500, 1500, 6000, 3000), "plain");
  Select(view, {source});
  Run(fcBold);
  const int before = UndoDepth(view);
  Run(cmd::kFormatPainter);
  ASSERT_TRUE(view->FormatPainter().IsActive());
  MouseDown(*chart, {600, 600});
  MouseUp(*chart, {600, 600});
  EXPECT_FALSE(view->FormatPainter().IsActive());
  EXPECT_FALSE(Look(view, target)->GetBold());
  EXPECT_EQ(UndoDepth(view), before);

  Select(view, {source});
  view->FormatPainter().SetActive(true, vcl::ssShift);
  Run(cmd::kFormatPainter);  // on already: the command turns it off
  EXPECT_FALSE(view->FormatPainter().IsActive());
  Select(view, {source});
  Run(cmd::kFormatPainter);
  view->FormatPainter().SetActive(false);
  view->FormatPainter().SetActive(true, vcl::ssShift);
  view->FormatPainter().Style().SetBold(true);
  view->FormatPainter().Style().SetMask(CStyle::mskAll);
  MouseDown(*chart, {350, 150});
  MouseUp(*chart, {350, 150});
  EXPECT_TRUE(Look(view, target)->GetBold());
  EXPECT_TRUE(view->FormatPainter().IsActive()) << "sticky";
  EXPECT_EQ(UndoDepth(view), before + 1);
  Select(view, {});
  Run(cmd::kFormatPainter);
  EXPECT_FALSE(view->FormatPainter().IsActive());
  Run(cmd::kFormatPainter);
  EXPECT_FALSE(view->FormatPainter().IsActive()) << "nothing selected to take a look from";
}

// The dialog opens on the page of its command; OK with a change is one step, OK without
// one and Cancel record nothing.
TEST_F(SlideDrawing, TheFormatDialogRecordsOnlyAnAcceptedChange) {
  TFlowShape* a = AddShape(view, TRect(1440, 1440, 2880, 2880));
  TFlowShape* b = AddShape(view, TRect(4320, 1440, 5760, 2880));
  Select(view, {a, b});
  const std::string stored = Stored(view->ActiveSlide());
  auto format = [&](vcl::TAction* action, const std::function<void(TStylePropertyDialog&)>& script) {
    vcltest::ExpectModal(u"StylePropertyDialog",
                         [&](vcl::TCustomForm& form) { script(static_cast<TStylePropertyDialog&>(form)); });
    action->Execute();
  };
  format(view->actFill, [](TStylePropertyDialog& dialog) {
    EXPECT_EQ(dialog.pcPages->ActivePage(), dialog.tsBackground);
    dialog.SetModalResult(vcl::mrCancel);
  });
  format(view->actLines, [](TStylePropertyDialog& dialog) {
    EXPECT_EQ(dialog.pcPages->ActivePage(), dialog.tsBorder);
    vcltest::Click(*dialog.btnOk);
  });
  EXPECT_EQ(UndoDepth(view), 0);
  format(view->actText, [](TStylePropertyDialog& dialog) {
    EXPECT_EQ(dialog.pcPages->ActivePage(), dialog.tsFont);
    dialog.fpFont->ebSize->SetText(u"30");
    vcltest::Click(*dialog.btnOk);
  });
  EXPECT_EQ(Look(view, a)->GetFontSize(), 30);
  EXPECT_EQ(Look(view, b)->GetFontSize(), 30);
  EXPECT_EQ(UndoDepth(view), 1);
  EXPECT_NE(Stored(view->ActiveSlide()), stored) << "the slide is written";
}

// Quick Format applies a whole style in one step (nothing for no style); Defaults reads
// the default styles again on OK only.
TEST_F(SlideDrawing, QuickFormatAndTheDefaultsDialog) {
  TFlowShape* a = AddShape(view, TRect(1440, 1440, 2880, 2880));
  Select(view, {a});
  auto* mine = new CStyle();
  mine->SetName(u"Mine");
  mine->SetFontSize(30);
  ASSERT_TRUE(deck.GetStyles()->Add(mine));
  vcltest::ExpectModal(u"StyleManagerDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TStyleManagerDialog&>(form);
    dialog.OnApply(&dialog, mine);
    dialog.OnApply(&dialog, nullptr);
    dialog.SetModalResult(vcl::mrCancel);
  });
  view->actStyle->Execute();
  EXPECT_EQ(Look(view, a)->GetFontSize(), 30);
  EXPECT_EQ(a->Style(), u"Mine");
  EXPECT_EQ(mine->GetMask(), 0u) << "the style's mask is cleared again";
  EXPECT_EQ(UndoDepth(view), 1);

  deck.GetPropertyMap()->SetValue(u"\\Defaults\\Title", u"Mine");
  vcltest::ExpectModalResult(u"StyleDefaultsDialog", vcl::mrCancel);
  Item(u"miFormatDefaults").Click();
  EXPECT_NE(view->DefaultStyle(TSlideView::dsTitle), mine);
  vcltest::ExpectModalResult(u"StyleDefaultsDialog", vcl::mrOk);
  Item(u"miFormatDefaults").Click();
  EXPECT_EQ(view->DefaultStyle(TSlideView::dsTitle), mine);
}

// The order commands, text rotation and the label's position: one record each.
TEST_F(SlideDrawing, ArrangingTheSelectionIsOneStepPerCommand) {
  TFlowShape* back = AddShape(view, TRect(1440, 1440, 2880, 2880), "back");
  TFlowShape* front = AddShape(view, TRect(2000, 2000, 3440, 3440), "front");
  auto* link = new TFlowLink(chart, TLinkType{}, TRect(4000, 4000, 6000, 4000), true);
  chart->Items().Add(link);
  link->GetTextNode()->SetText("label");
  const auto order = [&] { return chart->Items().IndexOf(back) < chart->Items().IndexOf(front); };
  ASSERT_TRUE(order());
  Select(view, {back});
  Item(u"miSlideOrderBringToFront").Click();
  EXPECT_FALSE(order());
  Item(u"miShapeSendToBack").Click();
  EXPECT_TRUE(order());
  Select(view, {back, link});
  Item(u"miSlideRotateText").Click();
  EXPECT_EQ(back->TextAngle(), ta90);
  EXPECT_EQ(link->GetTextNode()->TextAngle(), ta90);
  Item(u"miActionsRotateText").Click();
  EXPECT_EQ(back->TextAngle(), taNone);
  Select(view, {link});
  EXPECT_TRUE(Item(u"miPositionLabel").Visible());
  Item(u"miPositionLabelEnd").Click();
  EXPECT_EQ(link->GetTextNode()->Position(), tpEnd);
  EXPECT_EQ(UndoDepth(view), 5);
  EXPECT_FALSE(view->UndoRedo().IsSuspended());
  Select(view, {back});
  EXPECT_FALSE(Item(u"miPositionLabel").Visible()) << "no connector";
}

// Select All takes every item, or the whole text while text is edited; Properties shows
// the presentation's properties.
TEST_F(SlideDrawing, SelectAllAndProperties) {
  TFlowShape* a = AddShape(view, TRect(1440, 1440, 2880, 2880), "some words");
  AddShape(view, TRect(4320, 1440, 5760, 2880));
  Run(cmd::kSelectAll);
  EXPECT_EQ(chart->Selection().GetCount(), 2);
  Select(view, {a});
  chart->StartEdit();
  chart->Editor().SetSelStart(0);
  chart->Editor().SetSelLength(0);
  Item(u"miSlideSelectAll").Click();
  EXPECT_EQ(chart->Editor().SelLength(), 10);
  chart->EndEdit();
  vcltest::ExpectModalResult(u"DocumentPropertyDialog", vcl::mrCancel);
  Run(cmd::kProperties);
  EXPECT_EQ(vcltest::PendingScripts(), 0);
}

// What the menus and the format commands allow for a selection.
TEST_F(SlideDrawing, TheStatesFollowTheSelection) {
  TFlowShape* shape = AddShape(view, TRect(1440, 1440, 2880, 2880));
  auto* ink = new TFlowInk(chart, TRect(3000, 3000, 4000, 4000));
  chart->Items().Add(ink);
  struct Row {
    std::vector<TFlowItem*> selected;
    bool text, lines, rotate, order, bold, lineColour;
  };
  const Row rows[] = {
      {{}, false, false, false, false, false, false},
      {{shape}, true, true, true, true, true, true},
      {{ink}, false, true, false, true, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.selected.size());
    chart->Selection().Clear();
    for (TFlowItem* item : row.selected) chart->Selection().Add(item);
    view->OnUpdateCommands();
    EXPECT_EQ(view->actText->Enabled(), row.text);
    EXPECT_EQ(view->actLines->Enabled(), row.lines);
    EXPECT_EQ(Item(u"miSlideRotateText").Enabled(), row.rotate);
    EXPECT_EQ(Item(u"miSlideOrderSendToBack").Enabled(), row.order);
    EXPECT_EQ(Enabled(fcBold), row.bold);
    EXPECT_EQ(Enabled(fcLineColour), row.lineColour);
  }
  EXPECT_TRUE(view->actStyle->Enabled());
  EXPECT_FALSE(Item(u"miFormatPictureLayoutStretch").Enabled()) << "no picture";
}

// A slide of styled objects, as drawn: the picture is looked at, not compared.
TEST_F(SlideDrawing, Picture) {
  view->DefaultStyle(TSlideView::dsGeometric)->SetBackgroundColor(0x00C0FFC0);
  view->DefaultStyle(TSlideView::dsTextBox)->SetFontSize(20);
  Run(cmd::kSlideInsertTextBox);
  MouseDown(*chart, {80, 40});
  MouseUp(*chart, {80, 40});
  vcltest::TypeText(chart->Editor(), u"Quarterly review");
  chart->EndEdit();
  vcl::TMenuItem oval(nullptr);
  oval.SetTag(ntEllipse);
  CEventHandler::Instance().Execute(cmd::kSlideInsertShape, &oval);
  Draw({100, 160}, {300, 300});
  vcl::TMenuItem rectangle(nullptr);
  rectangle.SetTag(ntRectangle);
  CEventHandler::Instance().Execute(cmd::kSlideInsertShape, &rectangle);
  Draw({400, 160}, {600, 300});
  Select(view, {Last()});
  Run(fcBold);
  Run(cmd::kSlideInsertLine);
  Draw({300, 230}, {400, 230});
  Select(view, {});
  vcl::Application->ProcessMessages();
  EXPECT_FALSE(vcltest::SaveScreenshot(*view, "slide_drawing.png").empty());
}

}  // namespace
