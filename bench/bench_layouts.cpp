// The tree layout: one pass over balanced trees (four children a node) and over chains
// of 1,000, 2,000 and 4,000 nodes (also as outline rows), moving every node and re-siting
// every connector. The outside baseline does the same work with Qt's graphics scene: the
// same recursive tidy-tree placement (measure each subtree, then place it), then every
// node's item moved and every connector's line re-sited between its shapes' sides in a
// QGraphicsScene, which keeps its own index of the items as our chart does. The plain
// placement alone, on std containers, stays as the least work any layout does. The scene
// leaves out what our pass does beyond that: square routes round the other shapes, the
// shapes' outlines and the connectors' heads built again, the batch's change notices and
// the item index kept up. A node with its connector takes about 4.3 KB of ours, read in
// several walks a pass, so between 2,000 and 8,000 nodes the pass leaves the processor's
// caches: its time per node steps up there and is flat after. The figures that matter are
// the growth per doubling (at most 2.3x) and the pass's time over the scene baseline's.
#include <benchmark/benchmark.h>

#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <algorithm>
#include <memory>
#include <vector>

#include "bench/OffscreenApp.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/TreeLayout.h"

namespace {

constexpr int kFanOut = 4;

// The parent of node i (i >= 1): balanced or a chain.
int ParentOf(int i, bool chain) { return chain ? i - 1 : (i - 1) / kFanOut; }

struct TTreeChart {
  std::unique_ptr<TFlowChart> chart;
  TFlowNode* root = nullptr;
};

TTreeChart MakeChart(int count, bool chain) {
  bench::StartOffscreenApp();
  TTreeChart made{std::make_unique<TFlowChart>(nullptr)};
  TFlowItems& items = made.chart->Items();
  items.SetLoading(true);
  std::vector<TFlowNode*> nodes;
  for (int i = 0; i < count; ++i) {
    const int w = 900 + (i % 5) * 100, h = 400 + (i % 3) * 100;
    nodes.push_back(new TFlowNode(made.chart.get(), ntRectangle, TRect{0, 0, w, h}));
    items.Add(nodes.back());
    if (i > 0)
      items.Add(new TFlowLink(made.chart.get(), ltLine, nodes[static_cast<size_t>(ParentOf(i, chain))], hfRight,
                              nodes.back(), hfLeft, false));
  }
  items.SetLoading(false);
  items.ReIndex();
  made.root = nodes.front();
  return made;
}

void TreePass(benchmark::State& state, bool chain, ELayoutDirection direction = ldHeadLeft) {
  TTreeChart made = MakeChart(static_cast<int>(state.range(0)), chain);
  TTreeLayout layout(nullptr);
  layout.RootNode = made.root;
  layout.LayoutDirection = direction;
  int pass = 0;
  for (auto _ : state) {
    // Every pass moves every node: the margin alternates.
    layout.HorzMargin = (pass++ % 2) ? 720 : 1440;
    layout.Layout(made.chart.get());
    benchmark::DoNotOptimize(made.root->GetLeft());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TreeLayoutBalanced(benchmark::State& state) { TreePass(state, false); }
void BM_TreeLayoutChain(benchmark::State& state) { TreePass(state, true); }
// Downward with outline rows below the root: every node's depth decides its form.
void BM_TreeLayoutOutlineChain(benchmark::State& state) { TreePass(state, true, ldTopToBottom); }

// The baseline: the same measuring and placing rules from left to right, recursively, on
// plain vectors.
struct TPlainTree {
  std::vector<std::vector<int>> children;
  std::vector<int> width, height;
  std::vector<long long> areaW, areaH, left, top;

  TPlainTree(int count, bool chain)
      : children(static_cast<size_t>(count)),
        width(static_cast<size_t>(count)),
        height(static_cast<size_t>(count)),
        areaW(static_cast<size_t>(count)),
        areaH(static_cast<size_t>(count)),
        left(static_cast<size_t>(count)),
        top(static_cast<size_t>(count)) {
    for (int i = 0; i < count; ++i) {
      width[static_cast<size_t>(i)] = 900 + (i % 5) * 100;
      height[static_cast<size_t>(i)] = 400 + (i % 3) * 100;
      if (i > 0) children[static_cast<size_t>(ParentOf(i, chain))].push_back(i);
    }
  }
  void Measure(int n) {
    const auto i = static_cast<size_t>(n);
    long long maxW = 0, sumH = 0;
    for (int c : children[i]) {
      Measure(c);
      maxW = std::max(maxW, areaW[static_cast<size_t>(c)]);
      sumH += areaH[static_cast<size_t>(c)];
    }
    if (children[i].empty()) {
      areaW[i] = width[i], areaH[i] = height[i];
      return;
    }
    areaW[i] = maxW + width[i] + 720;
    areaH[i] = std::max<long long>(sumH + static_cast<long long>(children[i].size() - 1) * 360, height[i]);
  }
  void Place(int n, long long x, long long y) {
    const auto i = static_cast<size_t>(n);
    left[i] = x;
    top[i] = y + (areaH[i] - height[i]) / 2;
    long long total = -360;
    for (int c : children[i]) total += areaH[static_cast<size_t>(c)] + 360;
    long long cy = y + (areaH[i] - total) / 2;
    for (int c : children[i]) {
      Place(c, x + width[i] + 720, cy);
      cy += areaH[static_cast<size_t>(c)] + 360;
    }
  }
};

void PlainPass(benchmark::State& state, bool chain) {
  TPlainTree tree(static_cast<int>(state.range(0)), chain);
  for (auto _ : state) {
    tree.Measure(0);
    tree.Place(0, 720, 720);
    benchmark::DoNotOptimize(tree.left.back());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_PlainTidyTreeBalanced(benchmark::State& state) { PlainPass(state, false); }
void BM_PlainTidyTreeChain(benchmark::State& state) { PlainPass(state, true); }

// The scene baseline: the placement above, then the scene's items moved to it and each
// connector's line re-sited from its parent's right side to its child's left side.
void ScenePass(benchmark::State& state, bool chain) {
  bench::StartOffscreenApp();
  const int count = static_cast<int>(state.range(0));
  TPlainTree tree(count, chain);
  QGraphicsScene scene;
  std::vector<QGraphicsRectItem*> shapes;
  std::vector<QGraphicsLineItem*> lines;
  for (int i = 0; i < count; ++i) {
    const auto n = static_cast<size_t>(i);
    shapes.push_back(scene.addRect(0, 0, tree.width[n], tree.height[n]));
    if (i > 0) lines.push_back(scene.addLine(0, 0, 0, 0));
  }
  int pass = 0;
  for (auto _ : state) {
    const long long margin = (pass++ % 2) ? 720 : 1440;
    tree.Measure(0);
    tree.Place(0, margin, margin);
    for (size_t n = 0; n < shapes.size(); ++n) shapes[n]->setPos(double(tree.left[n]), double(tree.top[n]));
    for (int i = 1; i < count; ++i) {
      const auto child = static_cast<size_t>(i), parent = static_cast<size_t>(ParentOf(i, chain));
      lines[child - 1]->setLine(double(tree.left[parent] + tree.width[parent]),
                                double(tree.top[parent] + tree.height[parent] / 2), double(tree.left[child]),
                                double(tree.top[child] + tree.height[child] / 2));
    }
    benchmark::DoNotOptimize(scene.itemsBoundingRect());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SceneTidyTreeBalanced(benchmark::State& state) { ScenePass(state, false); }
void BM_SceneTidyTreeChain(benchmark::State& state) { ScenePass(state, true); }

}  // namespace

BENCHMARK(BM_TreeLayoutBalanced)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeLayoutChain)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeLayoutOutlineChain)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainTidyTreeBalanced)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTidyTreeChain)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneTidyTreeBalanced)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneTidyTreeChain)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);
