#pragma once
// The value stream decorations of the diagram: the timeline, a stepped line under the
// process boxes with their times and a box of totals at its right end, and the data box
// of customer demand at the top right. The chart knows only the geometry: the texts come
// from the value stream map view through IFlowVsmDataUpdater, which every draw asks
// (shown or not, so that the view can keep its totals).

#include <climits>
#include <string>
#include <vector>

class TFlowChart;
class TFlowShape;
namespace vcl {
class TCanvas;
}

// One column of the timeline under one or more process boxes.
struct TProcessSlot {
  int left = 0;
  int right = 0;
  std::u16string upperText;  // above the base line
  std::u16string lowerText;  // just below it
  std::vector<TFlowShape*> shapes;
};

// The stretch of the timeline before a process slot, with its inventory shapes.
struct TInventorySlot {
  int processIndex = -1;  // the process slot that follows; -1 after the last
  int limit = INT_MAX;    // the centre of that slot
  int right = 0;
  int reserved = 0;
  std::u16string text;
  std::vector<TFlowShape*> shapes;
};

struct TSummaryBox {
  std::u16string totalCycleTime;
  std::u16string totalValueAddedCycleTime;
  std::u16string totalNonValueAddedCycleTime;
  std::u16string workInProcessTime;
  std::u16string totalDistance;
  std::u16string leadTime;
};

struct TVsmDataBox {
  std::u16string demand;
  std::u16string taktTime;
};

// The source of the timeline's and the data box's texts; the value stream map view.
class IFlowVsmDataUpdater {
 public:
  virtual ~IFlowVsmDataUpdater() = default;
  virtual void UpdateTimeline(std::vector<TProcessSlot>& processes, std::vector<TInventorySlot>& inventories,
                              TSummaryBox& totals) = 0;
  virtual void UpdateDataBox(TVsmDataBox& box) = 0;
};

enum class TTimelineShow { kHidden, kShown };

class TFlowTimeline {
 public:
  // Rebuilds the slots, lets the source fill them, and draws when shown. Nothing without
  // a chart, a source or a canvas.
  void Draw(TFlowChart* chart, IFlowVsmDataUpdater* source, vcl::TCanvas* canvas, TTimelineShow show);
  void Reset();

  const std::vector<TProcessSlot>& ProcessSlots() const { return m_processes; }
  const std::vector<TInventorySlot>& InventorySlots() const { return m_inventories; }
  const TSummaryBox& Totals() const { return m_totals; }
  // Where the line runs, and what the last draw reached (0 when nothing was drawn): from
  // the line's start at the left and the totals box's top to its far edges.
  int BaseLine() const { return m_baseLine; }
  int LeftExtent() const { return m_left; }
  int TopExtent() const { return m_top; }
  int BottomExtent() const { return m_bottom; }
  int RightExtent() const { return m_right; }

 private:
  void BuildSlots();
  void AddProcess(TFlowShape* shape);
  void AddInventory(TFlowShape* shape);

  TFlowChart* m_chart = nullptr;
  IFlowVsmDataUpdater* m_source = nullptr;
  int m_leftmost = -1;
  int m_lowestBottom = 0;
  int m_baseLine = 0;
  int m_left = 0;
  int m_top = 0;
  int m_bottom = 0;
  int m_right = 0;
  std::vector<TProcessSlot> m_processes;
  std::vector<TInventorySlot> m_inventories;
  TSummaryBox m_totals;
};

class TFlowVsmDataBox {
 public:
  void Draw(TFlowChart* chart, IFlowVsmDataUpdater* source, vcl::TCanvas* canvas);
  const TVsmDataBox& Texts() const { return m_texts; }
  // The box the last draw drew (all 0 when nothing was drawn).
  int LeftExtent() const { return m_left; }
  int TopExtent() const { return m_top; }
  int BottomExtent() const { return m_bottom; }
  int RightExtent() const { return m_right; }

 private:
  int m_left = 0;
  int m_top = 0;
  int m_bottom = 0;
  int m_right = 0;
  TVsmDataBox m_texts;
};
