/*
 * Lays out and draws two value stream decorations on a canvas in twips: a stepped timeline with
 * its totals box, and a demand box right of the nodes. A timeline draw resets the state, turns the
 * shapes into process slots and then inventory slots, has the source fill in the texts, and only
 * then measures and paints. The order matters, since inventory slots refer to process slots by
 * index and box sizes depend on the texts. Both draws end by storing the extents that the
 * accessors report. The slots hold plain pointers to the chart's shapes and own none of them.
 */
#include "lv/diagram/Flowtimeline.h"

#include <algorithm>
#include <array>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/Path.h"
#include "platform/vcl/Graphics.h"

namespace {

constexpr int kUnit = 720;             // half an inch
constexpr int kLowestBaseLine = 2880;  // two inches
// Smallest left edge of the data box, 5760 twips, used when the nodes end further left.
constexpr int kDataBoxLeast = 8 * kUnit;
constexpr int kTotalsMarginLeast = 45;  // three pixels at 96 dpi, in twips

bool IsProcess(TNodeType type) { return type == ntVsmProcess; }
bool IsInventory(TNodeType type) {
  return type == ntVsmInventory || type == ntVsmSupermarket || type == ntVsmBufferStock ||
         type == ntVsmFifoSequenceFlow;
}

// The texts at 8 points on the twips scale of the canvas.
gfx::Font TimelineFont(const gfx::Graphics& graphics, int style) {
  // The size is 8 points times 1440 twips per inch, divided by the resolution. At 96 dpi this
  // gives 120 points, which is 120 * 96 / 72 = 160 units, or 8 points when a unit is a twip. The
  // lower bound of 1 prevents a division by zero.
  return gfx::Font(u"Verdana", 11520.0f / std::max(1.0f, graphics.GetDpiY()), style, gfx::Unit::Point);
}

// Graphics on the canvas set up as the diagram's items are.
struct TDecorationGraphics {
  // The canvas must have a handle, because it is dereferenced here; both Draw methods test it
  // first.
  TDecorationGraphics(vcl::TCanvas& canvas, const TFlowChart& chart) : graphics(*canvas.Handle()) {
    PrepareItemGraphics(graphics, &chart);
  }
  gfx::SizeF Measure(std::u16string_view text, const gfx::Font& font) const {
    const gfx::RectF r = graphics.MeasureString(text, font, gfx::PointF{0, 0});
    return {static_cast<float>(static_cast<int>(r.Width)), static_cast<float>(static_cast<int>(r.Height))};
  }
  void Text(std::u16string_view text, const gfx::Font& font, float x, float y) {
    graphics.DrawString(text, font, gfx::PointF{x, y}, nullptr, black);
  }
  gfx::Graphics graphics;
  gfx::SolidBrush black{gfx::Color(0, 0, 0)};
  gfx::Pen pen{gfx::Color(0, 0, 0), 1.0f};
  gfx::Pen grey{gfx::Color(128, 128, 128), 1.0f};
};

// Halving the width instead of the sum of both edges keeps the intermediate value small.
int Centre(const TProcessSlot& slot) { return slot.left + (slot.right - slot.left) / 2; }

}  // namespace

void TFlowTimeline::Reset() {
  // -1 stands for no process or inventory shape seen yet; BuildSlots replaces it with the first
  // left edge it meets.
  m_leftmost = -1;
  m_lowestBottom = m_baseLine = m_left = m_top = m_bottom = m_right = 0;
  m_processes.clear();
  m_inventories.clear();
  m_chart = nullptr;
  m_source = nullptr;
}

// Expects shapes in order of their left edges, which keeps the slots sorted and disjoint, so a
// shape can meet only the last slot. Boxes at 1000-2000 and 1800-2600 share one slot 1000-2600;
// boxes that merely touch are joined too.
void TFlowTimeline::AddProcess(TFlowShape* shape) {
  const int left = shape->GetLeft(), right = left + shape->GetWidth();
  bool joined = false;
  for (TProcessSlot& slot : m_processes) {
    if (right < slot.left || slot.right < left) continue;
    slot.shapes.push_back(shape);
    slot.left = std::min(slot.left, left);
    slot.right = std::max(slot.right, right);
    joined = true;
  }
  if (!joined) m_processes.push_back({left, right, {}, {}, {shape}});
}

// Needs all process slots finished and the shapes sorted by left edge. A shape belongs before the
// first process slot whose centre is not left of the shape's left edge. With centres 2000 and
// 5000, shapes starting at 1500 and 1900 share the slot of process 0, one at 3000 goes to process
// 1, and one at 6000 goes to the trailing slot.
void TFlowTimeline::AddInventory(TFlowShape* shape) {
  const int left = shape->GetLeft(), right = left + shape->GetWidth();
  if (!m_inventories.empty() && m_inventories.back().limit >= left) {
    m_inventories.back().right = std::max(m_inventories.back().right, right);
    m_inventories.back().shapes.push_back(shape);
    return;
  }
  // The search resumes after the last slot's process, since its centre already lies left of this
  // shape.
  const int from = m_inventories.empty() ? 0 : m_inventories.back().processIndex + 1;
  for (int i = std::max(0, from); i < static_cast<int>(m_processes.size()); ++i) {
    const int centre = Centre(m_processes[static_cast<size_t>(i)]);
    if (centre >= left) {
      m_inventories.push_back({i, centre, right, 0, {}, {shape}});
      return;
    }
  }
  // The INT_MAX limit makes every later shape join this trailing slot.
  m_inventories.push_back({-1, INT_MAX, right, 0, {}, {shape}});
}

void TFlowTimeline::BuildSlots() {
  std::vector<TFlowShape*> processes, inventories;
  TFlowItems& nodes = m_chart->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i) {
    auto* shape = dynamic_cast<TFlowShape*>(nodes.GetItem(i));
    if (!shape) continue;
    // Taken from shapes of every type, so that the base line clears the whole diagram and not just
    // the process boxes.
    m_lowestBottom = std::max(m_lowestBottom, shape->GetTop() + shape->GetHeight() + shape->GetExtraSpace().Bottom);
    const bool process = IsProcess(shape->Type()), inventory = IsInventory(shape->Type());
    if (!process && !inventory) continue;
    (process ? processes : inventories).push_back(shape);
    m_leftmost = m_leftmost < 0 ? shape->GetLeft() : std::min(m_leftmost, shape->GetLeft());
  }
  const auto byLeft = [](const TFlowShape* a, const TFlowShape* b) { return a->GetLeft() < b->GetLeft(); };
  // A stable sort keeps shapes with equal left edges in node order.
  std::stable_sort(processes.begin(), processes.end(), byLeft);
  std::stable_sort(inventories.begin(), inventories.end(), byLeft);
  for (TFlowShape* shape : processes) AddProcess(shape);
  for (TFlowShape* shape : inventories) AddInventory(shape);
}

void TFlowTimeline::Draw(TFlowChart* chart, IFlowVsmDataUpdater* source, vcl::TCanvas* canvas, TTimelineShow show) {
  Reset();
  if (!chart || !source || !canvas || !canvas->Handle()) return;
  m_chart = chart;
  m_source = source;
  BuildSlots();
  // The source gets the slots themselves. Their order and each processIndex must survive the call,
  // because the indices are used as subscripts below.
  source->UpdateTimeline(m_processes, m_inventories, m_totals);
  // Set before the visibility test, so BaseLine() is also valid for a hidden timeline. A lowest
  // bottom of 3000 gives 4080; 1000 gives 2080, which is raised to 2880.
  m_baseLine = std::max(static_cast<int>(m_lowestBottom + 1.5 * kUnit), kLowestBaseLine);
  // The code below relies on at least one process slot when it calls back().
  if (show == TTimelineShow::kHidden || m_processes.empty()) return;
  TDecorationGraphics g(*canvas, *chart);
  const gfx::Font font = TimelineFont(g.graphics, gfx::FontStyleRegular);
  const float base = static_cast<float>(m_baseLine), low = base + kUnit / 2;
  const int start = m_leftmost - kUnit / 2;
  gfx::GraphicsPath line;
  int previous = start;
  for (const TProcessSlot& slot : m_processes) {
    if (previous < slot.left) line.AddLine(static_cast<float>(previous), base, static_cast<float>(slot.left), base);
    // Successive lines in one path figure are connected, which yields the vertical steps between
    // the base line and the lower level.
    line.AddLine(static_cast<float>(slot.left), low, static_cast<float>(slot.right), low);
    const gfx::SizeF upper = g.Measure(slot.upperText, font), lower = g.Measure(slot.lowerText, font);
    g.Text(slot.upperText, font, std::max(0.0f, Centre(slot) - upper.Width / 2), base - upper.Height);
    g.Text(slot.lowerText, font, std::max(0.0f, Centre(slot) - lower.Width / 2), base);
    // Separates the two texts inside the step, inset by 144 twips at both ends.
    if (!slot.upperText.empty())
      g.graphics.DrawLine(g.grey, slot.left + 0.2f * kUnit, base, slot.right - 0.2f * kUnit, base);
    previous = slot.right;
  }
  // The totals at the line's right end.
  const std::array<std::u16string, 6> rows{u"Total Cycle Time = " + m_totals.totalCycleTime,
                                           u"Total VA Cycle Time = " + m_totals.totalValueAddedCycleTime,
                                           u"Total NVA Cycle Time = " + m_totals.totalNonValueAddedCycleTime,
                                           u"Lead Time = " + m_totals.leadTime,
                                           u"WIP Time = " + m_totals.workInProcessTime,
                                           u"Total Distance = " + m_totals.totalDistance};
  float w = 0, h = 0;
  for (const std::u16string& row : rows) {
    const gfx::SizeF s = g.Measure(row, font);
    w = std::max(w, s.Width);
    h = std::max(h, s.Height);
  }
  // A tenth of a row's text as the margin put the letters on the box's edges at the usual
  // sizes: the margin is at least kTotalsMarginLeast, and the texts stand in the middle.
  const int m = std::max(static_cast<int>(0.1 * h), kTotalsMarginLeast);
  const int boxWidth = static_cast<int>(w) + 4 * m, rowHeight = static_cast<int>(h) + 2 * m;
  const int boxX = std::max(m_processes.back().right, m_inventories.empty() ? 0 : m_inventories.back().right) + kUnit;
  // Three of the six rows lie above the base line, so the line meets the box at the divider
  // between the third and fourth rows.
  const int boxY = m_baseLine - 3 * rowHeight, boxHeight = static_cast<int>(rows.size()) * rowHeight;
  g.graphics.DrawRectangle(g.pen, static_cast<float>(boxX), static_cast<float>(boxY), static_cast<float>(boxWidth),
                           static_cast<float>(boxHeight));
  for (int k = 0; k < static_cast<int>(rows.size()); ++k) {
    const float top = static_cast<float>(boxY + k * rowHeight);
    if (k > 0) g.graphics.DrawLine(g.pen, static_cast<float>(boxX), top, static_cast<float>(boxX + boxWidth), top);
    g.Text(rows[static_cast<size_t>(k)], font, static_cast<float>(boxX + 2 * m), top + m);
  }
  line.AddLine(static_cast<float>(previous), base, static_cast<float>(boxX + boxWidth), base);
  g.graphics.DrawPath(g.pen, line);
  m_left = start;
  m_top = boxY;
  m_bottom = boxY + boxHeight;
  m_right = boxX + boxWidth;
  // The inventory texts between their neighbours.
  for (const TInventorySlot& slot : m_inventories) {
    // The text is centred in the gap before its process: from the line's start for the first
    // process, from the previous slot otherwise, and between the last slot and the totals box for
    // -1. A gap of 2000-3000 and a text 400 wide give x = 2300.
    const int next = slot.processIndex;
    const int leftNeighbour = next == 0  ? start
                              : next > 0 ? m_processes[static_cast<size_t>(next - 1)].right
                                         : m_processes.back().right;
    const int rightNeighbour = next >= 0 ? m_processes[static_cast<size_t>(next)].left : boxX;
    const gfx::SizeF s = g.Measure(slot.text, font);
    g.Text(slot.text, font, std::max(0.0f, (leftNeighbour + rightNeighbour) / 2.0f - s.Width / 2), base - s.Height);
  }
}

void TFlowVsmDataBox::Draw(TFlowChart* chart, IFlowVsmDataUpdater* source, vcl::TCanvas* canvas) {
  // Cleared before the argument test, so a call that draws nothing reports an empty box.
  m_left = m_top = m_bottom = m_right = 0;
  if (!chart || !source || !canvas || !canvas->Handle()) return;
  source->UpdateDataBox(m_texts);
  int rightmost = 0;
  TFlowItems& nodes = chart->Nodes();
  for (int i = 0; i < nodes.GetCount(); ++i)
    if (auto* node = dynamic_cast<TFlowNode*>(nodes.GetItem(i)))
      rightmost = std::max(rightmost, node->GetLeft() + node->GetWidth() + node->GetExtraSpace().Right);
  const int boxX = std::max(rightmost + kUnit, kDataBoxLeast), boxTop = kUnit / 2;
  TDecorationGraphics g(*canvas, *chart);
  const gfx::Font regular = TimelineFont(g.graphics, gfx::FontStyleRegular);
  const gfx::Font bold = TimelineFont(g.graphics, gfx::FontStyleBold);
  const std::u16string title = u"Customer Demand";
  const gfx::SizeF t = g.Measure(title, bold);
  const int m = static_cast<int>(0.1 * t.Height);
  int boxWidth = static_cast<int>(1.2 * t.Width + 4 * m);
  int height = static_cast<int>(t.Height + 4 * m);
  // The width must be final before any text is drawn, because each one is centred in it; hence two
  // passes over the lines.
  const std::array<const std::u16string*, 2> lines{&m_texts.demand, &m_texts.taktTime};
  for (const std::u16string* text : lines)
    boxWidth = std::max(boxWidth, static_cast<int>(4 * m + g.Measure(*text, regular).Width));
  for (const std::u16string* text : lines) {
    const gfx::SizeF s = g.Measure(*text, regular);
    g.Text(*text, regular, boxX + boxWidth / 2 - s.Width / 2, static_cast<float>(boxTop + height + m));
    height = static_cast<int>(s.Height + 2 * m + height);
  }
  g.Text(title, bold, boxX + boxWidth / 2 - t.Width / 2, static_cast<float>(boxTop + m));
  // The frame comes after the texts because its height is the sum gathered while drawing them.
  g.graphics.DrawRectangle(g.pen, static_cast<float>(boxX), static_cast<float>(boxTop), static_cast<float>(boxWidth),
                           static_cast<float>(height));
  m_left = boxX;
  m_top = boxTop;
  m_bottom = boxTop + height;
  m_right = boxX + boxWidth;
}
