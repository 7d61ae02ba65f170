// A fishbone pass over a cause-and-effect diagram of 1,000 to 8,000 causes on three
// levels (10 main causes, 10 sub-causes each, the rest below those), against the outside
// baseline: a plain recursive tree placement written here, which walks the same
// connectors, measures every subtree, moves every node and sites every connector, in the
// same update batch. The pass's time over the baseline's is the figure that matters, with
// the growth per doubling. Both run as at the end of every update batch: on a diagram
// already arranged.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "bench/OffscreenApp.h"
#include "lv/diagram/FishBoneLayout.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/TreeLayout.h"

namespace {

TFlowChart& Chart() {
  static std::unique_ptr<TFlowChart> chart = [] {
    bench::StartOffscreenApp();
    SetTwipsPerPixel(15, 15);
    auto made = std::make_unique<TFlowChart>(nullptr);
    made->Grid().SetSnap(false);
    return made;
  }();
  return *chart;
}

TFlowNode* AddNode(TFlowChart& chart, int width, int height) {
  auto* node = new TFlowNode(&chart, ntRectangle, TRect{0, 0, width, height});
  node->UpdatePolygon();
  chart.Items().Add(node);
  return node;
}

// The effect and `causes` causes: 10 main causes, 10 sub-causes under each, and the rest
// spread over the sub-causes in turn. Answers the root.
TFlowNode* Build(int causes) {
  TFlowChart& chart = Chart();
  TFlowItems& items = chart.Items();
  items.Clear();
  items.SetLoading(true);  // added as a load adds them, without a sort after each one
  TFlowNode* root = AddNode(chart, 1440, 720);
  auto link = [&](TFlowNode* from, TFlowNode* to) {
    items.Add(new TFlowLink(&chart, ltLine, from, hfRight, to, hfLeft, false));
  };
  std::vector<TFlowNode*> main, subs;
  for (int i = 0; i < 10; ++i) {
    main.push_back(AddNode(chart, 1200, 480));
    link(root, main.back());
  }
  for (int i = 0; i < 100; ++i) {
    subs.push_back(AddNode(chart, 1000, 360));
    link(main[static_cast<size_t>(i % 10)], subs.back());
  }
  for (int i = 110; i < causes; ++i) {
    TFlowNode* leaf = AddNode(chart, 900 + (i % 5) * 60, 300);
    link(subs[static_cast<size_t>(i % 100)], leaf);
  }
  items.SetLoading(false);
  return root;
}

// The baseline: children through the connectors, subtree heights measured bottom up and
// kept by node, each level a column right of its parent's, the children stacked from the
// parent's top, every connector from the right side to the left.
class TPlainTree {
 public:
  explicit TPlainTree(int gap) : m_gap(gap) {}
  void Pass(TFlowChart& chart, TFlowNode* root) {
    chart.BeginUpdate();
    m_heights.clear();
    Measure(root);
    Place(root, 360, 360);
    chart.EndUpdate();
  }

 private:
  static void Children(TFlowNode* node, std::vector<TFlowNode*>& out) {
    TNodeLinks& links = node->Links();
    for (int i = 0; i < links.GetCount(); ++i) {
      auto* link = static_cast<TFlowLink*>(links.GetItem(i));
      if (link->GetBeginNode() == node && link->GetEndNode() && link->GetEndNode()->GetVisible())
        out.push_back(link->GetEndNode());
    }
  }
  int Measure(TFlowNode* node) {
    std::vector<TFlowNode*> children;
    Children(node, children);
    int height = 0;
    for (TFlowNode* child : children) height += Measure(child);
    if (!children.empty()) height += static_cast<int>(children.size() - 1) * m_gap;
    height = std::max(node->GetHeight(), height);
    m_heights[node] = height;
    return height;
  }
  void Place(TFlowNode* node, int x, int y) {
    node->SetLeft(x);
    node->SetTop(y);
    TNodeLinks& links = node->Links();
    for (int i = 0; i < links.GetCount(); ++i) {
      auto* link = static_cast<TFlowLink*>(links.GetItem(i));
      if (link->GetBeginNode() != node) continue;
      link->SetBeginHandle(hfRight);
      link->SetEndHandle(hfLeft);
    }
    std::vector<TFlowNode*> children;
    Children(node, children);
    int top = y;
    for (TFlowNode* child : children) {
      Place(child, x + node->GetWidth() + m_gap, top);
      top += m_heights[child] + m_gap;
    }
  }

  int m_gap;
  std::unordered_map<const TFlowNode*, int> m_heights;
};

// The brainstorm view's settings.
void Configure(TFishBoneLayout& layout) {
  layout.HorzMargin = layout.VertMargin = 360;
  layout.HorzSpacing = 300;
  layout.VertSpacing = 315;
  layout.Angle = 70;
}

void BM_FishBonePass(benchmark::State& state) {
  TFlowNode* root = Build(static_cast<int>(state.range(0)));
  TFishBoneLayout layout(nullptr);
  Configure(layout);
  layout.RootNode = root;
  Chart().SetFlowLayout(&layout);
  layout.Layout(&Chart());
  for (auto _ : state) {
    layout.Layout(&Chart());
    benchmark::DoNotOptimize(root->GetLeft());
  }
  Chart().SetFlowLayout(nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainTreePass(benchmark::State& state) {
  TFlowNode* root = Build(static_cast<int>(state.range(0)));
  TPlainTree tree(300);
  tree.Pass(Chart(), root);
  for (auto _ : state) {
    tree.Pass(Chart(), root);
    benchmark::DoNotOptimize(root->GetLeft());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same diagram through the fishbone and through the tree layout, each pass moving every
// node (the margin alternates): the fishbone should stay within three times the tree.
template <typename TLayout>
void MovingPass(benchmark::State& state, TLayout& layout) {
  TFlowNode* root = Build(static_cast<int>(state.range(0)));
  layout.RootNode = root;
  Chart().SetFlowLayout(&layout);
  int pass = 0;
  for (auto _ : state) {
    layout.HorzMargin = (pass++ % 2) ? 360 : 720;
    layout.Layout(&Chart());
    benchmark::DoNotOptimize(root->GetLeft());
  }
  Chart().SetFlowLayout(nullptr);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FishBoneMoving(benchmark::State& state) {
  TFishBoneLayout layout(nullptr);
  Configure(layout);
  MovingPass(state, layout);
}

void BM_TreeLayoutMovingSameNodes(benchmark::State& state) {
  TTreeLayout layout(nullptr);
  layout.VertMargin = 360;
  MovingPass(state, layout);
}

}  // namespace

BENCHMARK(BM_FishBoneMoving)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeLayoutMovingSameNodes)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FishBonePass)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTreePass)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);
