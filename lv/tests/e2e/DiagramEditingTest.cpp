// Diagrams edited as a user edits them: shapes from the toolbar placed with a click, two of
// them joined by a connector dragged from one to the other, each step undone again from the
// Edit menu and with Ctrl+Z; a fishbone cause typed into its editor and entered with Return.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "lv/brainstormview/BrainstormPropertiesTaskPane.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowRichEdit.h"
#include "lv/diagram/Flowtimeline.h"
#include "lv/diagram/PathOrthogonal.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/tests/e2e/NodeInk.h"
#include "lv/tests/viewbase/SavedDiagramIds.h"
#include "lv/viewbase/DiagramVw.h"
#include "platform/vcl/QtPeer.h"
#include "platform/vcl/ToolWin.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "testkit/TestFiles.h"

namespace {

class DiagramEditing : public e2e::E2eTest {
 protected:
  TFlowChart& Chart() {
    auto* view = dynamic_cast<TDiagramView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view is no diagram");
    return *view->Flow();
  }
  int Items() { return Chart().Items().GetCount(); }
  // In twips, from the point to the nearest edge of the node's outline.
  static double DistanceToOutline(const TFlowNode& node, vcl::TPoint p) {
    const TPolygon& outline = node.Polygon();
    double nearest = INFINITY;
    for (int i = 0; i < outline.Count(); ++i) {
      const vcl::TPoint a = outline.Points()[i], b = outline.Points()[(i + 1) % outline.Count()];
      const double dx = b.X - a.X, dy = b.Y - a.Y, length = dx * dx + dy * dy;
      const double t = length > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length, 0.0, 1.0) : 0;
      nearest = std::min(nearest, std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y));
    }
    return nearest;
  }
  TFlowNode& NodeReading(std::u16string_view text) {
    for (int i = 0; i < Chart().Nodes().GetCount(); ++i)
      if (auto* node = dynamic_cast<TFlowNode*>(Chart().Nodes().GetItem(i)); node && node->GetPlainText() == text)
        return *node;
    throw vcltest::FindError("no node reads " + e2e::Utf8(text));
  }
  // The diagram as its view writes it.
  std::string ChartXml() {
    std::string text;
    Chart().Items().SaveToXml(text, /*reset=*/false);
    return text;
  }
  // A node with text in sight of the chart that `fits`; fails without one.
  TFlowNode& NodeInSight(const std::function<bool(TFlowNode&)>& fits) {
    TFlowChart& chart = Chart();
    for (int i = 0; i < chart.Nodes().GetCount(); ++i) {
      auto* node = dynamic_cast<TFlowNode*>(chart.Nodes().GetItem(i));
      if (!node || node->IsGroup() || dynamic_cast<TFlowLinkText*>(node) || node->GetPlainText().empty() ||
          !fits(*node))
        continue;
      const vcl::TPoint at = Middle(*node);
      if (at.X > 0 && at.Y > 0 && at.X < chart.ClientWidth() - 60 && at.Y < chart.ClientHeight() - 40) return *node;
    }
    throw vcltest::FindError("no such node in sight");
  }
  vcl::TPoint Middle(TFlowNode& node) {
    vcl::TPoint at{node.GetBoundsRect().Left + node.GetBoundsRect().Width() / 2,
                   node.GetBoundsRect().Top + node.GetBoundsRect().Height() / 2};
    Chart().PageToClient(at);
    return at;
  }
};

TEST_F(DiagramEditing, ValueStreamMapShapesAndAConnectorAreAddedAndUndoneStepByStep) {
  Start();
  DoubleClickTreeNode(u"Order Value Stream");
  const int before = Items();
  TFlowChart& chart = Chart();
  const vcl::TPoint first{chart.ClientWidth() - 260, chart.ClientHeight() - 90};
  const vcl::TPoint second{chart.ClientWidth() - 90, chart.ClientHeight() - 90};
  ClickToolButton(u"Process");
  ClickAt(chart, first);
  Pump();
  ASSERT_EQ(Items(), before + 1) << "a click on the map places the shape";
  ClickToolButton(u"Kaizen Burst");
  ClickAt(chart, second);
  Pump();
  ASSERT_EQ(Items(), before + 2);
  ClickToolButton(u"Insert VSM Connector");
  DragAt(chart, first, second);
  EXPECT_EQ(Items(), before + 3) << "the drag joins the two shapes";
  Screenshot("added");

  ClickMenu(u"Edit", u"Undo");
  EXPECT_EQ(Items(), before + 2) << "Edit > Undo takes the connector away";
  PressKey('Z', vcl::ssCtrl);
  EXPECT_EQ(Items(), before + 1) << "Ctrl+Z the second shape";
  ClickMenu(u"Edit", u"Undo");
  EXPECT_EQ(Items(), before);
  Screenshot("undone");
  ClickMenu(u"Edit", u"Redo");
  EXPECT_EQ(Items(), before + 1);
}

// The cause's editor shows what is typed from its first line on, growing as the node will,
// and Return enters the cause instead of breaking its line.
TEST_F(DiagramEditing, AFishboneCauseIsTypedInFullSightAndEnteredWithReturn) {
  Start();
  DoubleClickTreeNode(u"Causes");
  TFlowChart& chart = Chart();
  ClickAt(chart, Middle(NodeReading(u"Scanner outages")));
  PressKey(vcl::VK_F2);
  ASSERT_TRUE(chart.IsEditing());
  PressKey(vcl::VK_END);
  TypeText(u" during the morning rush hour");
  Screenshot("typing");
  TFlowRichEdit& editor = chart.Editor();
  EXPECT_EQ(editor.ScrollTop(), 0) << "the first line scrolled out of sight";
  PressKey(vcl::VK_RETURN);
  EXPECT_FALSE(chart.IsEditing()) << "Return ends the edit";
  EXPECT_NO_THROW(NodeReading(u"Scanner outages during the morning rush hour"));
  Screenshot("entered");
}

// What an input method sends to the widget that has the focus, as its context sends it:
// the text being composed, or the committed text with the composition ended.
void ComposeInFocus(const QString& preedit, const QString& commit = {}) {
  QWidget* focus = QApplication::focusWidget();
  if (!focus) throw vcltest::FindError("no widget has the focus for the input method");
  QInputMethodEvent event(preedit, {});
  if (!commit.isEmpty()) event.setCommitString(commit);
  QApplication::sendEvent(focus, &event);
}

// Pinyin typed over the selected "Check stock" (r, i, b, e, n, then Space to choose 日本):
// the shape's editor opens with the composition and the name becomes the whole word, saved
// as such. A commit that comes right behind a typed key reaches the editor after the key,
// as the key's posted step comes before any input behind it.
TEST_F(DiagramEditing, AnInputMethodTypingOverASelectedShapeNamesItWithTheWholeComposition) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  TFlowChart& chart = Chart();
  ClickAt(chart, Middle(NodeReading(u"Check stock")));
  ASSERT_FALSE(chart.IsEditing());
  for (const char* typed : {"r", "ri", "rib", "ribe", "riben"}) ComposeInFocus(QString::fromUtf8(typed));
  EXPECT_TRUE(chart.IsEditing()) << "the composition opens the editor";
  ComposeInFocus({}, QString::fromUtf8("日本"));
  Pump();
  ClickAt(chart, {chart.ClientWidth() - 20, chart.ClientHeight() - 20});
  EXPECT_FALSE(chart.IsEditing());
  EXPECT_NO_THROW(NodeReading(u"\u65e5\u672c")) << "the shape is named with the whole word";
  EXPECT_THROW(NodeReading(u"r"), vcltest::FindError);
  Screenshot("composed");

  // A key and a commit waiting in Qt's queue together, handed over in one go: the key is
  // still held when the input method commits.
  ClickAt(chart, Middle(NodeReading(u"\u65e5\u672c")));
  const auto queue = [](std::function<void()> step) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(step), Qt::QueuedConnection);
  };
  queue([] { vcltest::WindowKeyPress(vcltest::KeyTarget(), 'X'); });
  queue([] { ComposeInFocus({}, QString::fromUtf8("語")); });
  Pump();
  ClickAt(chart, {chart.ClientWidth() - 20, chart.ClientHeight() - 20});
  EXPECT_NO_THROW(NodeReading(u"x\u8a9e")) << "the key comes first, then the commit behind it";
  PressKey('S', vcl::ssCtrl);
  EXPECT_NE(lvtest::RunCommand("unzip -p " + lvtest::ShellQuoted(project)).output.find("x語"), std::string::npos)
      << "the saved file holds the name";
}

// An input method as the platform's input context runs one: it lets itself in for the
// focus object that answers ImEnabled, asked when the focus comes to that object and when
// the program tells the input method that its answers changed (QInputMethod::update, with
// the caret's rectangle among the queries); while it is out, each key goes on as a key.
// Pinyin letters typed one by one compose while it is in; Space commits the word when the
// letters composed are all of its pinyin, else the letters as they are.
class ModelInputMethod : public QObject {
 public:
  ModelInputMethod() {
    connect(qApp, &QGuiApplication::focusObjectChanged, this, [this](QObject* focus) { Ask(focus); });
    connect(QGuiApplication::inputMethod(), &QInputMethod::cursorRectangleChanged, this,
            [this] { Ask(QGuiApplication::focusObject()); });
    Ask(QGuiApplication::focusObject());
  }
  void Type(const std::function<void()>& pump, std::string_view pinyin, const QString& word) {
    QString composed;
    for (const char letter : pinyin) {
      if (in) {
        composed += QChar(letter);
        Send(composed, {});
      } else {
        vcltest::WindowKeyPress(vcltest::KeyTarget(), static_cast<WORD>(std::toupper(letter)));
      }
      pump();
    }
    if (in && !composed.isEmpty())
      Send({}, composed == QString::fromLatin1(pinyin.data(), static_cast<int>(pinyin.size())) ? word : composed);
    else
      vcltest::WindowKeyPress(vcltest::KeyTarget(), vcl::VK_SPACE);
    pump();
  }

 private:
  void Ask(QObject* focus) {
    in = false;
    if (!focus) return;
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(focus, &query);
    in = query.value(Qt::ImEnabled).toBool();
  }
  static void Send(const QString& preedit, const QString& commit) {
    QObject* focus = QGuiApplication::focusObject();
    if (!focus) throw vcltest::FindError("no focus object for the input method");
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit);
    QCoreApplication::sendEvent(focus, &event);
  }
  bool in = false;
};

// The first typing after the map opens, through an input method that asks the program
// whether to let itself in: "riben" and Space over the shape just clicked name it 日本, the
// first time after the map opens and again after another view was shown in between.
TEST_F(DiagramEditing, AnInputMethodTypesOverTheFirstShapeClickedAfterTheMapOpens) {
  Start();
  ModelInputMethod method;  // there from the start, as the desktop's
  struct Round {
    const char16_t* shape;
    const char* pinyin;
    const char* word;
  };
  for (const Round& round : {Round{u"Check stock", "riben", "日本"}, Round{u"Order received", "zhongguo", "中国"}}) {
    SCOPED_TRACE(round.pinyin);
    DoubleClickTreeNode(u"Current Process");
    TFlowChart& chart = Chart();
    ClickAt(chart, Middle(NodeReading(round.shape)));
    ASSERT_FALSE(chart.IsEditing());
    method.Type([this] { Pump(); }, round.pinyin, QString::fromUtf8(round.word));
    ClickAt(chart, {chart.ClientWidth() - 20, chart.ClientHeight() - 20});
    Screenshot(round.pinyin);
    EXPECT_FALSE(chart.IsEditing());
    EXPECT_THROW(NodeReading(round.shape), vcltest::FindError) << "the old name is typed over";
    const QString word = QString::fromUtf8(round.word);
    EXPECT_NO_THROW(NodeReading(std::u16string(reinterpret_cast<const char16_t*>(word.utf16()), word.size())))
        << "the shape is named with the whole word";
    DoubleClickTreeNode(u"Tasks");  // another view in between: the map opens again
  }
}

// A step placed and named, the auto-save's copy taken while the name is still open, then the
// next tool clicked: the step shows the name the file holds, as a step named without an
// auto-save in between does.
TEST_F(DiagramEditing, AStepNamedAcrossAnAutoSaveShowsItsName) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  TFlowChart& chart = Chart();
  for (const char16_t* name : {u"M07 step 7", u"M08 step 8"}) {
    SCOPED_TRACE(e2e::Utf8(name));
    const bool autoSaved = name[2] == u'8';
    ClickToolButton(u"Process");
    ClickAt(chart, {chart.ClientWidth() / 3 + (autoSaved ? 150 : 0), chart.ClientHeight() * 2 / 3});
    Pump();
    TypeText(name);
    ASSERT_TRUE(chart.IsEditing());
    if (autoSaved) {
      Main().RequestAutoSave(true);
      Pump();
      ASSERT_TRUE(chart.IsEditing()) << "the auto-save leaves the name open";
    }
    ClickToolButton(u"Process");
    Pump();
    EXPECT_FALSE(chart.IsEditing());
    Screenshot(autoSaved ? "auto-saved" : "named");
    EXPECT_GT(e2e::NodeInk(chart, NodeReading(name)), 40) << "the step is drawn without its name";
  }
}

// Connectors dragged from the middle of one shape to the middle of another, below it and
// beside it, start and end on the shapes' outlines, not inside them over their text.
TEST_F(DiagramEditing, AConnectorDraggedCentreToCentreEndsOnTheOutlines) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  TFlowChart& chart = Chart();
  const vcl::TPoint top{chart.ClientWidth() / 3, chart.ClientHeight() / 2};
  const vcl::TPoint below{top.X, top.Y + 150};
  const vcl::TPoint beside{top.X + 200, top.Y};
  for (vcl::TPoint at : {top, below, beside}) {
    ClickToolButton(u"Process");
    ClickAt(chart, at);
    Pump();
  }
  for (vcl::TPoint to : {below, beside}) {
    const int before = chart.Links().GetCount();
    ClickToolButton(u"Insert Connector");
    DragAt(chart, top, to);
    ASSERT_EQ(chart.Links().GetCount(), before + 1) << "the drag made no connector";
    auto* link = dynamic_cast<TFlowLink*>(chart.Links().GetItem(before));
    ASSERT_TRUE(link && link->GetBeginNode() && link->GetEndNode()) << "the connector joins the two shapes";
    for (auto [node, end] : {std::pair{link->GetBeginNode(), link->EffectiveBegin()},
                             std::pair{link->GetEndNode(), link->EffectiveEnd()}}) {
      const vcl::TRect r = node->GetBoundsRect();
      const vcl::TRect inside{r.Left + 30, r.Top + 30, r.Right - 30, r.Bottom - 30};  // two pixels in
      EXPECT_FALSE(inside.Contains(end)) << "an end lies inside its shape at " << end.X << "," << end.Y;
    }
  }
  Screenshot("connected");
}

// A loop back from the decision to the step before it, dragged centre to centre, joins the
// same two shapes as the connector that step already sends to the decision: the two are
// drawn side by side, each meeting each shape at its own point on the outline, and the one
// left after the loop back is deleted goes back to its place.
TEST_F(DiagramEditing, ALoopBackAndTheConnectorItReturnsAlongMeetTheShapesApart) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  ClickMenuPath(u"View", {u"Zoom", u"50%"});  // the whole map in sight
  TFlowChart& chart = Chart();
  TFlowNode& step = NodeReading(u"Check stock");
  TFlowNode& decision = NodeReading(u"In stock?");
  TFlowLink* forward = nullptr;
  for (int i = 0; i < chart.Links().GetCount(); ++i)
    if (auto* link = dynamic_cast<TFlowLink*>(chart.Links().GetItem(i));
        link && link->GetBeginNode() == &step && link->GetEndNode() == &decision)
      forward = link;
  ASSERT_TRUE(forward) << "the sample's map joins the step to the decision";
  const vcl::TPoint alone[] = {forward->EffectiveBegin(), forward->EffectiveEnd()};

  const int before = chart.Links().GetCount();
  ClickToolButton(u"Insert Connector");
  DragAt(chart, Middle(decision), Middle(step));
  ASSERT_EQ(chart.Links().GetCount(), before + 1) << "the drag made no connector";
  auto* back = dynamic_cast<TFlowLink*>(chart.Links().GetItem(before));
  ASSERT_TRUE(back && back->GetBeginNode() == &decision && back->GetEndNode() == &step);
  Screenshot("loop-back");
  const auto apart = [](vcl::TPoint a, vcl::TPoint b) { return std::hypot(a.X - b.X, a.Y - b.Y); };
  // Where each meets the step, and where each meets the decision.
  for (auto [mine, theirs, node] : {std::tuple{back->EffectiveEnd(), forward->EffectiveBegin(), &step},
                                    std::tuple{back->EffectiveBegin(), forward->EffectiveEnd(), &decision}}) {
    EXPECT_GE(apart(mine, theirs), 60) << "both meet " << e2e::Utf8(node->GetPlainText()) << " at " << mine.X << ","
                                       << mine.Y << " and " << theirs.X << "," << theirs.Y;
    for (vcl::TPoint end : {mine, theirs})
      EXPECT_LE(DistanceToOutline(*node, end), 15) << "an end off the outline at " << end.X << "," << end.Y;
  }

  vcl::TPoint middle{(back->EffectiveBegin().X + back->EffectiveEnd().X) / 2,
                     (back->EffectiveBegin().Y + back->EffectiveEnd().Y) / 2};
  chart.PageToClient(middle);
  ClickAt(chart, middle);
  ASSERT_TRUE(back->GetSelected()) << "a click on the loop back selects it";
  PressKey(vcl::VK_DELETE);
  ASSERT_EQ(chart.Links().GetCount(), before) << "Delete takes the loop back away";
  EXPECT_EQ(forward->EffectiveBegin(), alone[0]);
  EXPECT_EQ(forward->EffectiveEnd(), alone[1]);
}

// Shapes of a process map retyped at a typist's speed: a click on the shape, its new text
// (the first key starts the edit, the text it had is typed over), 0.4 s, the click on the
// next shape; Escape after the last. Each key goes to the shape it was typed for, and each
// shape's text is in the saved file.
TEST_F(DiagramEditing, ShapesRetypedAtSpeedEachKeepTheirText) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  ClickMenuPath(u"View", {u"Zoom", u"50%"});  // the whole map in sight
  TFlowChart& chart = Chart();
  std::vector<TFlowNode*> shapes;
  for (int i = 0; i < chart.Nodes().GetCount() && shapes.size() < 5; ++i) {
    auto* node = dynamic_cast<TFlowNode*>(chart.Nodes().GetItem(i));
    if (!node || dynamic_cast<TFlowLinkText*>(node) || node->IsGroup() || node->GetPlainText().empty()) continue;
    const vcl::TPoint at = Middle(*node);
    if (at.X > 0 && at.Y > 0 && at.X < chart.ClientWidth() && at.Y < chart.ClientHeight()) shapes.push_back(node);
  }
  ASSERT_GE(shapes.size(), 4u) << "shapes in sight";
  std::vector<std::u16string> typed;
  {
    e2e::QueuedInput typist;
    for (TFlowNode* node : shapes) {
      typist.Click(chart, [this, node] { return Middle(*node); });
      typed.push_back(u"Step " + std::u16string(1, char16_t(u'1' + typed.size())) + u" checked twice");
      typist.Type(typed.back());
      typist.Pause(400);
    }
    typist.Key(vcl::VK_ESCAPE);
    Pump();
  }
  Screenshot("typed");
  EXPECT_FALSE(chart.IsEditing());
  Save();
  EXPECT_TRUE(Exit()) << "saved, nothing is left to ask";
  Stop();
  Start();
  DoubleClickTreeNode(u"Current Process");
  std::string all;
  for (int i = 0; i < Chart().Nodes().GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(Chart().Nodes().GetItem(i)))
      all += "[" + e2e::Utf8(node->GetPlainText()) + "]";
  for (const std::u16string& text : typed) EXPECT_NO_THROW(NodeReading(text)) << "among " << all;
}

// A step of the sample's map dragged with the mouse, Ctrl+Z and Ctrl+Y: the undo puts the
// step back where it was and leaves it selected (it moves back, the map is not read
// again), the redo moves it again, and the saved project holds it where the redo left it,
// its connectors still on it.
TEST_F(DiagramEditing, AStepDraggedUndoneAndRedoneIsSavedWhereTheRedoLeftIt) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  ClickMenuPath(u"View", {u"Zoom", u"50%"});
  TFlowChart& chart = Chart();
  TFlowNode* step = nullptr;
  for (int i = 0; i < chart.Nodes().GetCount() && !step; ++i) {
    auto* node = dynamic_cast<TFlowNode*>(chart.Nodes().GetItem(i));
    if (!node || dynamic_cast<TFlowLinkText*>(node) || node->IsGroup() || node->GetPlainText().empty() ||
        node->Links().GetCount() == 0)
      continue;
    const vcl::TPoint at = Middle(*node);
    if (at.X > 0 && at.Y > 0 && at.X < chart.ClientWidth() - 60 && at.Y < chart.ClientHeight() - 40) step = node;
  }
  ASSERT_NE(step, nullptr) << "a joined step in sight of " << chart.ClientWidth() << "x" << chart.ClientHeight()
                           << " among " << chart.Nodes().GetCount() << " nodes";
  const std::u16string text = step->GetPlainText();
  const int links = step->Links().GetCount();
  const vcl::TRect before = step->GetBoundsRect();
  const vcl::TPoint from = Middle(*step);
  DragAt(chart, from, {from.X + 48, from.Y + 32});
  const vcl::TRect moved = NodeReading(text).GetBoundsRect();
  ASSERT_NE(moved, before) << "the drag moves the step";

  PressKey('Z', vcl::ssCtrl);
  EXPECT_EQ(NodeReading(text).GetBoundsRect(), before) << "Ctrl+Z puts the step back";
  EXPECT_TRUE(NodeReading(text).GetSelected()) << "the step moved back in place, still selected";
  PressKey('Y', vcl::ssCtrl);
  EXPECT_EQ(NodeReading(text).GetBoundsRect(), moved) << "Ctrl+Y moves it again";
  Screenshot("redone");
  Save();
  EXPECT_TRUE(Exit()) << "saved, nothing is left to ask";
  Stop();

  Start();
  DoubleClickTreeNode(u"Current Process");
  TFlowNode& saved = NodeReading(text);
  EXPECT_EQ(saved.GetBoundsRect(), moved);
  EXPECT_EQ(saved.Links().GetCount(), links);
  for (int i = 0; i < saved.Links().GetCount(); ++i) {
    const TFlowItem* link = saved.Links().GetItem(i);
    EXPECT_TRUE(link->BeginNode() == &saved || link->EndNode() == &saved);
  }
}

// The sample's map in a department, saved; a step in the lane nudged with the arrow keys,
// down across the lane's edge, which grows round it, and then Ctrl+Z as many times: no
// nudge writes the map, and the undos lead back to the map as saved.
TEST_F(DiagramEditing, AStepNudgedInALaneAndUndoneIsTheMapAsSaved) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  ClickMenuPath(u"View", {u"Zoom", u"50%"});
  TFlowChart& chart = Chart();
  ClickMenu(u"Insert", u"Department...");
  ClickAt(chart, {chart.ClientWidth() / 2, 40});
  TFlowCrossFunction& lanes = chart.CrossFunction();
  ASSERT_EQ(lanes.Departments().GetCount(), 1) << "the click inserts the department";
  TFlowNode* step = &NodeInSight([&lanes](TFlowNode& node) { return lanes.DepartmentFromItem(&node) != nullptr; });
  Save();
  const std::string saved = ChartXml();
  const vcl::TRect before = step->GetBoundsRect();
  ClickAt(chart, Middle(*step));
  ASSERT_TRUE(step->GetSelected()) << "the click selects the step";
  const uint64_t written = chart.Items().Writes();
  const int lowest = lanes.Department(0)->GetTop() + lanes.Department(0)->GetHeight();
  constexpr int kNudges = 12;
  int nudges = 0;
  // Down until the step runs past the lane's former edge, and a few more.
  for (; nudges < kNudges || (step->GetBoundsRect().Bottom <= lowest && nudges < 400); ++nudges)
    PressKey(nudges % 4 == 3 ? vcl::VK_RIGHT : vcl::VK_DOWN);
  ASSERT_GT(step->GetBoundsRect().Bottom, lowest) << "the nudges take the step past the lane's edge";
  EXPECT_GT(lanes.Department(0)->GetTop() + lanes.Department(0)->GetHeight(), lowest) << "the lane grows round it";
  EXPECT_EQ(chart.Items().Writes(), written) << "no nudge writes the map";
  Screenshot("nudged");
  for (int i = 0; i < nudges; ++i) PressKey('Z', vcl::ssCtrl);
  EXPECT_EQ(step->GetBoundsRect(), before) << "Ctrl+Z puts the step back";
  EXPECT_TRUE(ChartXml() == saved) << "the undos lead back to the map as saved";
  Screenshot("undone");
}

// The same in the sample's value stream map: a box nudged with the arrow keys and Ctrl+Z as
// many times, no map written, and the map as saved again.
TEST_F(DiagramEditing, AValueStreamBoxNudgedAndUndoneIsTheMapAsSaved) {
  Start();
  DoubleClickTreeNode(u"Order Value Stream");
  TFlowChart& chart = Chart();
  TFlowNode& box = NodeInSight([](TFlowNode& node) { return node.Links().GetCount() > 0; });
  const std::string saved = ChartXml();
  const vcl::TRect before = box.GetBoundsRect();
  ClickAt(chart, Middle(box));
  ASSERT_TRUE(box.GetSelected()) << "the click selects the box";
  const uint64_t written = chart.Items().Writes();
  constexpr int kNudges = 8;
  for (int i = 0; i < kNudges; ++i) PressKey(i % 4 == 3 ? vcl::VK_LEFT : vcl::VK_DOWN);
  ASSERT_NE(box.GetBoundsRect(), before) << "the nudges move the box";
  EXPECT_EQ(chart.Items().Writes(), written) << "no nudge writes the map";
  for (int i = 0; i < kNudges; ++i) PressKey('Z', vcl::ssCtrl);
  EXPECT_EQ(box.GetBoundsRect(), before) << "Ctrl+Z puts the box back";
  EXPECT_TRUE(ChartXml() == saved) << "the undos lead back to the map as opened";
}

// A step placed on the sample's map, then Ctrl+Z and Ctrl+Y by turns: each reads the
// whole map back, and leaves the map's counter of ids and the ids it saves as they were
// at its step, however often it is done.
TEST_F(DiagramEditing, AStepPlacedUndoneAndRedoneAgainKeepsTheMapsIds) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  TFlowChart& chart = Chart();
  const auto savedIds = [&chart] { return lvtest::SavedDiagramIds(chart); };
  const std::vector<int> before = savedIds();
  ClickToolButton(u"Process");
  ClickAt(chart, {chart.ClientWidth() / 3, chart.ClientHeight() / 2});
  Pump();
  const std::vector<int> after = savedIds();
  ASSERT_EQ(after.size(), before.size() + 1) << "the click placed a step";
  EXPECT_EQ(after[0], before[0] + 1) << "the step took the next id";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    PressKey('Z', vcl::ssCtrl);
    EXPECT_EQ(savedIds(), before) << "Ctrl+Z";
    PressKey('Y', vcl::ssCtrl);
    EXPECT_EQ(savedIds(), after) << "Ctrl+Y";
  }
}

// A blank process map with two rows of four steps placed by clicks, as a user lays out a
// map: square connectors dragged centre to centre go round the steps between their ends,
// one dragged straight down runs straight, and a department inserted afterwards moves the
// columns right together, each keeping its distance to the next.
// On a real display (ctest's .display entry), where the two rows of four steps fit the map.
class DiagramEditingOnDisplay : public DiagramEditing {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    DiagramEditing::SetUp();
  }
  // The sample's current process opened and emptied as a user empties it: Select All and
  // Delete, the steps' variables going too.
  TFlowChart& BlankCurrentProcess() {
    DoubleClickTreeNode(u"Current Process");
    TFlowChart& chart = Chart();
    ClickAt(chart, {chart.ClientWidth() - 20, chart.ClientHeight() - 20});
    ClickMenu(u"Edit", u"Select All");
    vcltest::ExpectModalResult(u"TMessageForm", vcl::mrYes);
    PressKey(vcl::VK_DELETE);
    return chart;
  }
};

TEST_F(DiagramEditingOnDisplay, SquareConnectorsGoRoundTheStepsAndALaneKeepsTheColumnsApart) {
  Start();
  TFlowChart& chart = BlankCurrentProcess();
  ASSERT_EQ(chart.Nodes().GetCount(), 0) << "the map is blank";

  TFlowNode* step[2][4] = {};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 4; ++column) {
      ClickToolButton(u"Process");
      ClickAt(chart, {90 + 150 * column, 80 + 110 * row});
      Pump();
      ASSERT_EQ(chart.Nodes().GetCount(), row * 4 + column + 1) << "a click places the step";
      step[row][column] = dynamic_cast<TFlowNode*>(chart.Nodes().GetItem(row * 4 + column));
      ASSERT_TRUE(step[row][column]);
    }
  const auto route = [](const TFlowLink& link) {
    std::vector<vcl::TPoint> points{link.EffectiveBegin()};
    for (int i = 0; i < link.Points().Count(); ++i) points.push_back(link.Points().Item(i));
    points.push_back(link.EffectiveEnd());
    return points;
  };
  const auto connect = [&](TFlowNode* from, TFlowNode* to) -> TFlowLink* {
    const int before = chart.Links().GetCount();
    ClickToolButton(u"Insert Connector");
    DragAt(chart, Middle(*from), Middle(*to));
    if (chart.Links().GetCount() != before + 1) return nullptr;
    auto* link = dynamic_cast<TFlowLink*>(chart.Links().GetItem(before));
    return link && link->GetBeginNode() == from && link->GetEndNode() == to ? link : nullptr;
  };

  TFlowLink* back = connect(step[0][3], step[1][0]);
  ASSERT_TRUE(back) << "the drag joins the last step of the first row to the first of the second";
  EXPECT_EQ(back->Type(), ltOrthogonal);
  // The stored route is square and passes through none of the steps but its ends.
  const auto expectRoundTheSteps = [&](const TFlowLink& link, const char* when) {
    const std::vector<vcl::TPoint> points = route(link);
    for (size_t i = 1; i < points.size(); ++i)
      EXPECT_TRUE(points[i].X == points[i - 1].X || points[i].Y == points[i - 1].Y) << when << ": segment " << i;
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 4; ++column) {
        TFlowNode* other = step[row][column];
        if (other == link.GetBeginNode() || other == link.GetEndNode()) continue;
        EXPECT_FALSE(PathCrosses(points, other->GetBoundsRect()))
            << when << ": a connector runs through the step in row " << row << ", column " << column;
      }
  };
  expectRoundTheSteps(*back, "drawn");

  TFlowLink* down = connect(step[0][1], step[1][1]);
  ASSERT_TRUE(down) << "the drag joins a step to the one below it";
  const int x = step[0][1]->GetBoundsRect().Left + step[0][1]->GetBoundsRect().Width() / 2;
  for (const vcl::TPoint& p : route(*down))
    EXPECT_EQ(p.X, x) << "the connector straight down bends at " << p.X << "," << p.Y;
  Screenshot("routes");

  const auto gap = [&](int row) { return step[row][1]->GetBoundsRect().Left - step[row][0]->GetBoundsRect().Right; };
  const int gaps[] = {gap(0), gap(1)};
  ClickMenu(u"Insert", u"Department...");
  ClickAt(chart, {chart.ClientWidth() / 2, 80 + 110 + 100});
  ASSERT_EQ(chart.CrossFunction().Departments().GetCount(), 1) << "the click inserts the department";
  const int header = chart.CrossFunction().DepartmentWidth();
  for (int row = 0; row < 2; ++row) {
    EXPECT_GE(step[row][0]->GetBoundsRect().Left, header) << "row " << row << " lies under the header";
    EXPECT_EQ(gap(row), gaps[row]) << "the first two columns of row " << row << " moved closer";
  }
  for (const TFlowLink* link : {back, down}) expectRoundTheSteps(*link, "after the insert");
  Screenshot("department");
}

// Fifteen steps placed as a user lays out a map and names each: the Process tool, a click on
// the map, the step's name typed, and a pause of up to three seconds with the name still
// open before the next tool click. Clicks and keys go in through the X server at full speed;
// the tool click ends the open name and takes the tool whatever the pause, and the saved
// file holds every name.
TEST_F(DiagramEditingOnDisplay, FifteenStepsNamedWithPausesOfUpToThreeSecondsKeepEveryName) {
  Start();
  ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
  TFlowChart& chart = BlankCurrentProcess();
  ASSERT_EQ(chart.Nodes().GetCount(), 0) << "the map is blank";
  vcl::TMenuItem* tool = FindToolButton(u"Process");
  ASSERT_TRUE(tool);
  vcl::TTBXToolbar* bar = vcl::ItemToolbar(*tool);
  ASSERT_TRUE(bar);
  const vcl::TRect button = bar->ItemRect(tool);
  const vcl::TPoint toolOnScreen =
      ShownOnScreen(*bar, {(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2});
  const auto stay = [](int ms) { vcltest::WaitOnDisplay([] { return false; }, ms); };
  constexpr int kSteps = 15;
  std::vector<std::string> names;
  for (int i = 0; i < kSteps; ++i) {
    const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
    names.push_back("Step " + number);
    vcltest::ClickOnScreen(toolOnScreen);
    vcltest::ClickOnScreen(ShownOnScreen(chart, {70 + 130 * (i % 4), 60 + 100 * (i / 4)}));
    vcltest::PressKeysOnScreen(std::string("S t e p space ") + number[0] + " " + number[1]);
    stay(i * 3000 / (kSteps - 1));
  }
  vcltest::ClickOnScreen(ShownOnScreen(chart, {chart.ClientWidth() - 20, chart.ClientHeight() - 20}));
  stay(200);
  Screenshot("named");
  EXPECT_EQ(chart.Nodes().GetCount(), kSteps) << "each tool click and click on the map placed a step";
  vcltest::PressKeysOnScreen("ctrl+s");
  const auto saved = [&] {
    const std::string package = lvtest::RunCommand("unzip -p " + lvtest::ShellQuoted(project)).output;
    return std::all_of(names.begin(), names.end(),
                       [&](const std::string& name) { return package.find(name) != std::string::npos; });
  };
  EXPECT_TRUE(vcltest::WaitOnDisplay(saved, "the saved file holding every step's name", 20000));
  for (const std::string& name : names)
    EXPECT_TRUE(lvtest::RunCommand("unzip -p " + lvtest::ShellQuoted(project)).output.find(name) != std::string::npos)
        << name << " is not in the saved file";
}

}  // namespace

namespace {

// The totals at the value stream map's timeline stand inside their box, clear of its right
// edge, as the user reads them on the screen.
TEST_F(DiagramEditing, TheValueStreamTotalsStandClearOfTheirBoxsRightEdge) {
  Start();
  DoubleClickTreeNode(u"Order Value Stream");
  TFlowChart& chart = Chart();
  ASSERT_TRUE(chart.ShowTimeline);
  const TFlowTimeline& timeline = chart.Timeline();
  ASSERT_GT(timeline.RightExtent(), 0) << "the map draws its timeline";
  // Scrolled as far as the box, as the user scrolls to it.
  chart.SetScrollX(std::max(0, timeline.RightExtent() + 720 - chart.ViewWidth()));
  Pump();
  Screenshot("totals");
  vcl::TPoint topRight{timeline.RightExtent(), timeline.TopExtent()};
  vcl::TPoint bottomRight{timeline.RightExtent(), timeline.BottomExtent()};
  chart.PageToClient(topRight);
  chart.PageToClient(bottomRight);
  const QImage shown = vcl::peer::WidgetOf(chart)->grab().toImage();
  const double scale = shown.width() / static_cast<double>(chart.ClientWidth());
  // Any ink: the letters' smoothed edges count too.
  const auto dark = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < shown.width() && y < shown.height() && qGray(shown.pixel(x, y)) < 200;
  };
  const int top = static_cast<int>(topRight.Y * scale), bottom = static_cast<int>(bottomRight.Y * scale);
  ASSERT_LT(top + 4, bottom);
  ASSERT_LE(bottom, shown.height());
  // The box's right border: the dark column nearest the right extent down the whole box.
  int border = -1;
  for (int x = static_cast<int>(topRight.X * scale) + 2; x >= static_cast<int>(topRight.X * scale) - 4 && border < 0;
       --x) {
    int run = 0;
    for (int y = top + 2; y < bottom - 2; ++y) run += dark(x, y) ? 1 : 0;
    if (run >= (bottom - top - 4) * 9 / 10) border = x;
  }
  ASSERT_GE(border, 0) << "the totals box's right border shows";
  // The rightmost letter's ink left of it, row by row; the separators and the base line,
  // which run across the box, left out.
  int ink = -1;
  for (int y = top + 2; y < bottom - 2; ++y) {
    if (dark(border - 6, y) && dark(border - 12, y) && dark(border - 20, y)) continue;
    int x = border - 1;
    while (x > border - 3 && dark(x, y)) --x;  // the border's own smoothing
    for (; x > border - 300; --x)
      if (dark(x, y)) {
        ink = std::max(ink, x);
        break;
      }
  }
  ASSERT_GE(ink, 0) << "the totals' letters show";
  EXPECT_GE(border - ink - 1, 4) << "a letter reaches to " << border - ink - 1 << " pixels of the box's edge";
}

// The brainstorm's title shape takes what is typed after a double click on it, as an idea
// does: first inserted from the Insert menu, then edited again.
TEST_F(DiagramEditing, ADoubleClickOnTheBrainstormsTitleTakesTypedText) {
  Start();
  DoubleClickTreeNode(u"Solution Ideas");
  TFlowChart& chart = Chart();
  auto* view = dynamic_cast<TBrainstormView*>(ActiveView());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->TitleNode(), nullptr) << "the map has no title yet";
  ClickMenu(u"Insert", u"Title");
  ASSERT_TRUE(chart.IsEditing()) << "a new title opens its editor";
  PressKey(vcl::VK_RETURN);
  Pump();
  TFlowNode* title = view->TitleNode();
  ASSERT_NE(title, nullptr);
  ASSERT_FALSE(chart.IsEditing());
  const std::u16string before = title->GetPlainText();
  DoubleClickAt(chart, Middle(*title));
  Pump();
  EXPECT_TRUE(chart.IsEditing()) << "the double click opens the title's editor";
  PressKey(vcl::VK_END);
  TypeText(u" for 2027");
  Screenshot("typing");
  PressKey(vcl::VK_RETURN);
  Pump();
  title = view->TitleNode();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetPlainText(), before + u" for 2027") << e2e::Utf8(title->GetPlainText());
}

// Insert > Text Box and a click on the slide: a box of the default size opens where the
// click was, and two typed lines go into it, as with the tool bar's text tool and a drag.
TEST_F(DiagramEditing, InsertTextBoxAndAClickOnTheSlideMakesABoxThatTakesTwoLines) {
  Start();
  DoubleClickTreeNode(u"Findings");
  TFlowChart& chart = Chart();
  const int before = chart.Nodes().GetCount();
  ClickMenu(u"Insert", u"Text Box");
  const vcl::TPoint at{chart.ClientWidth() / 2, chart.ClientHeight() * 3 / 4};
  ClickAt(chart, at);
  Pump();
  ASSERT_EQ(chart.Nodes().GetCount(), before + 1) << "the click makes a box";
  ASSERT_TRUE(chart.IsEditing()) << "the box takes the typing";
  TypeText(u"Two orders late");
  PressKey(vcl::VK_RETURN);
  TypeText(u"per day");
  Screenshot("typed");
  ClickAt(chart, {chart.ClientWidth() - 20, 20});
  Pump();
  EXPECT_FALSE(chart.IsEditing());
  auto* box = dynamic_cast<TFlowNode*>(chart.Nodes().GetItem(before));
  ASSERT_NE(box, nullptr);
  const std::u16string text = box->GetPlainText();
  EXPECT_NE(text.find(u"Two orders late"), std::u16string::npos) << e2e::Utf8(text);
  EXPECT_NE(text.find(u"per day"), std::u16string::npos) << e2e::Utf8(text);
}

// A presentation that stored no choice shows its slide's border (the page breaks).
TEST_F(DiagramEditing, ASlideShowsItsBorder) {
  Start();
  DoubleClickTreeNode(u"Findings");
  EXPECT_TRUE(Chart().PageBreaks().Visible());
  Screenshot("slide");
}

}  // namespace

namespace {

// The brainstorm's Comments/Priority pane (Insert > Comments): its Comments box is as wide as
// the pane, and a comment typed into it (the caret still in the box) belongs to the idea when
// the project is saved, read back from the saved file.
TEST_F(DiagramEditing, ACommentTypedInTheBrainstormsPaneIsShownInAWideBoxAndSaved) {
  Start();
  DoubleClickTreeNode(u"Customer Requirements");
  TFlowChart& chart = Chart();
  TFlowNode& idea = NodeReading(u"Quick confirmation");
  ClickAt(chart, Middle(idea));
  Pump();
  ASSERT_EQ(chart.GetSelectedNode(), &idea) << "the click selects the idea";
  ClickMenu(u"Insert", u"Comments");
  ASSERT_TRUE(WaitFor([&] { return PaneCaption() == u"Comments/Priority"; })) << e2e::Utf8(PaneCaption());
  Wait(400);  // the pane takes the selection a quarter second after it changed
  const vcl::TRect box = PageElementOnScreen(PaneBrowser(), u"comments");
  EXPECT_GT(box.Width(), PaneBrowser().ClientWidth() * 3 / 4) << "the box is " << box.Width() << " wide";
  ClickPageElement(PaneBrowser(), u"comments");
  TypeText(u"Customers quote two days");
  Screenshot("typed");
  PressControlKey('S');
  Pump();
  const std::string saved = SavedDocument();
  EXPECT_NE(saved.find("Customers quote two days"), std::string::npos) << "the comment is in the saved project";
  auto* view = dynamic_cast<TBrainstormView*>(ActiveView());
  ASSERT_NE(view, nullptr);
  ASSERT_NE(view->PropertiesPane(), nullptr);
  ASSERT_NE(view->PropertiesPane()->CurrentIdea(), nullptr);
  EXPECT_EQ(std::u16string(view->PropertiesPane()->CurrentIdea()->GetComments()), u"Customers quote two days");
}

}  // namespace
