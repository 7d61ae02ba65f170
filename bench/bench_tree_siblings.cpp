// Sibling steps of a tree: a walk over N top-level nodes by GetNextSibling and back by
// GetPrevSibling, per step, against the same walk over a plain std::vector of the nodes;
// the ratio should stay flat as N doubles (constant-time steps). And N top-level nodes
// added one by one without an update bracket, each add bringing the tree's rows up to
// date, as a view that fills a tree in a loop does it, against as many captions added one
// by one to a bare QTreeWidget, which keeps its own rows as it goes; both trees
// are destroyed in the pass.

#include <benchmark/benchmark.h>

#include <QTreeWidget>
#include <cstdlib>
#include <vector>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"

namespace {

// The first control makes the application: on the offscreen platform.
struct OffscreenPlatform {
  OffscreenPlatform() { setenv("QT_QPA_PLATFORM", "offscreen", 1); }
};

// A tree of n top-level nodes on a form.
struct FilledTree {
  explicit FilledTree(int n) : tree(new vcl::TTreeView(&form)) {
    tree->SetParent(&form);
    tree->Items().BeginUpdate();
    for (int i = 0; i < n; ++i) tree->Items().Add(nullptr, u"Phase");
    tree->Items().EndUpdate();
  }
  OffscreenPlatform platform;  // before the form's widget
  vcl::TForm form{nullptr};
  vcl::TTreeView* tree;  // owned by the form
};

// Two steps a node: forward and back.
void Count(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * 2 * n);
}

void BM_TreeSiblingWalk(benchmark::State& state) {
  FilledTree filled(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    int steps = 0;
    vcl::TTreeNode* last = nullptr;
    for (vcl::TTreeNode* node = filled.tree->Items().GetFirstNode(); node; node = node->GetNextSibling())
      last = node, ++steps;
    for (vcl::TTreeNode* node = last; node; node = node->GetPrevSibling()) ++steps;
    benchmark::DoNotOptimize(steps);
  }
  Count(state);
}
BENCHMARK(BM_TreeSiblingWalk)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN);

// The baseline: the same nodes in a std::vector, walked forward and back.
void BM_VectorWalk(benchmark::State& state) {
  FilledTree filled(static_cast<int>(state.range(0)));
  std::vector<vcl::TTreeNode*> nodes;
  for (vcl::TTreeNode* node = filled.tree->Items().GetFirstNode(); node; node = node->GetNextSibling())
    nodes.push_back(node);
  for (auto _ : state) {
    int steps = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) steps += nodes[i] != nullptr;
    for (std::size_t i = nodes.size(); i-- > 0;) steps += nodes[i] != nullptr;
    benchmark::DoNotOptimize(steps);
  }
  Count(state);
}
BENCHMARK(BM_VectorWalk)->RangeMultiplier(2)->Range(1250, 10000)->Complexity(benchmark::oN);

void BM_TreeAddTopLevelWithoutUpdate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FilledTree filled(0);
  for (auto _ : state) {
    auto* tree = new vcl::TTreeView(&filled.form);
    tree->SetParent(&filled.form);
    for (int i = 0; i < n; ++i) tree->Items().Add(nullptr, u"Phase");
    benchmark::DoNotOptimize(tree->Items().Count());
    delete tree;
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TreeAddTopLevelWithoutUpdate)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);

// The baseline: the same captions into a bare Qt tree, one top-level item at a time.
void BM_QtTreeAddTopLevel(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  FilledTree filled(0);
  const QString caption = QStringLiteral("Phase");
  for (auto _ : state) {
    auto* tree = new QTreeWidget;
    for (int i = 0; i < n; ++i) tree->addTopLevelItem(new QTreeWidgetItem(QStringList(caption)));
    benchmark::DoNotOptimize(tree->topLevelItemCount());
    delete tree;
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_QtTreeAddTopLevel)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
