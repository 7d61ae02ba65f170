// Trees and drags. A tree of N nodes filled in one update bracket, expanded all and
// painted once, against a QTreeWidget filled with the same texts, expanded and painted
// the same way (the growth per doubling of N too). And a drag moving over the rows of a
// tree with an OnDragOver handler that finds the node under the mouse, per move, against
// QTreeWidget's itemAt and item rectangle per move; the growth per doubling of the tree's
// rows (200 shown) should be flat.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtPeer.h"

namespace {

constexpr int kWidth = 300, kHeight = 600;

void EnsureApp() {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  vcl::peer::EnsureApplication();
}

// The texts of the nodes: one top node for every ten, the other nine its children.
std::vector<std::u16string> Texts(int n) {
  std::vector<std::u16string> texts;
  texts.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    texts.push_back((i % 10 == 0 ? u"Phase " : u"Tool ") + platform::FromUtf8(std::to_string(i)));
  return texts;
}

void BM_TreeFillExpandPaint(benchmark::State& state) {
  EnsureApp();
  const int n = static_cast<int>(state.range(0));
  std::vector<std::u16string> texts = Texts(n);
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, kWidth + 20, kHeight + 20);
  form.Show();
  for (auto _ : state) {
    auto* tree = new vcl::TTreeView(&form);
    tree->SetParent(&form);
    tree->SetBounds(0, 0, kWidth, kHeight);
    tree->Items().BeginUpdate();
    vcl::TTreeNode* top = nullptr;
    for (int i = 0; i < n; ++i) {
      if (i % 10 == 0)
        top = tree->Items().Add(nullptr, texts[static_cast<size_t>(i)]);
      else
        tree->Items().AddChild(top, texts[static_cast<size_t>(i)]);
    }
    tree->Items().EndUpdate();
    tree->FullExpand();
    QPixmap painted = vcl::peer::WidgetOf(*tree)->grab();
    benchmark::DoNotOptimize(painted);
    delete tree;
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TreeFillExpandPaint)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_QTreeWidgetFillExpandPaint(benchmark::State& state) {
  EnsureApp();
  const int n = static_cast<int>(state.range(0));
  std::vector<QString> texts;
  for (const std::u16string& t : Texts(n))
    texts.push_back(QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())));
  QWidget form;
  form.setGeometry(0, 0, kWidth + 20, kHeight + 20);
  form.show();
  for (auto _ : state) {
    auto* tree = new QTreeWidget(&form);
    tree->setHeaderHidden(true);
    tree->setGeometry(0, 0, kWidth, kHeight);
    tree->setUpdatesEnabled(false);
    QTreeWidgetItem* top = nullptr;
    for (int i = 0; i < n; ++i) {
      if (i % 10 == 0)
        top = new QTreeWidgetItem(tree, QStringList{texts[static_cast<size_t>(i)]});
      else
        new QTreeWidgetItem(top, QStringList{texts[static_cast<size_t>(i)]});
    }
    tree->setUpdatesEnabled(true);
    tree->expandAll();
    tree->show();
    QPixmap painted = tree->grab();
    benchmark::DoNotOptimize(painted);
    delete tree;
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_QTreeWidgetFillExpandPaint)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

constexpr int kShownRows = 200;

// One move of a drag over a tree of N rows (200 of them shown): the manager's hit test,
// the handler's GetNodeAt, the cursor and the move of the node's drag picture.
void BM_DragOverRows(benchmark::State& state) {
  EnsureApp();
  const int rows = static_cast<int>(state.range(0));
  const int height = kShownRows * vcl::TCustomTreeView::kItemHeight;
  vcl::TForm form(nullptr);
  form.SetBounds(0, 0, kWidth + 20, height + 20);
  form.Show();
  vcl::TTreeView tree(&form);
  tree.SetParent(&form);
  tree.SetBounds(0, 0, kWidth, height);
  tree.Items().BeginUpdate();
  for (int i = 0; i < rows; ++i) tree.Items().Add(nullptr, u"Row " + platform::FromUtf8(std::to_string(i)));
  tree.Items().EndUpdate();
  long long found = 0;
  tree.OnDragOver = [&](vcl::TObject*, vcl::TObject*, int x, int y, vcl::TDragState, bool& accept) {
    vcl::TTreeNode* node = tree.GetNodeAt(x, y);
    accept = node && node->Text().size() % 2 == 0;
    found += accept;
  };
  vcl::input::MouseDown(tree, vcl::TMouseButton::mbLeft, vcl::ssLeft, {20, 8});
  tree.BeginDrag(true);
  int row = 0;
  for (auto _ : state) {
    row = (row + 7) % kShownRows;
    vcl::input::MouseMove(tree, vcl::ssLeft, {40, row * vcl::TCustomTreeView::kItemHeight + 8});
  }
  if (!tree.Dragging()) state.SkipWithError("the drag did not run");
  vcl::CancelDrag();
  vcl::input::MouseUp(tree, vcl::TMouseButton::mbLeft, 0, {20, 8});
  state.counters["accepted"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
  state.SetComplexityN(rows);
}
BENCHMARK(BM_DragOverRows)
    ->RangeMultiplier(2)
    ->Range(200, 3200)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);

// The same per-move work on a QTreeWidget: the item at the point and its rectangle.
void BM_QTreeWidgetItemAtRows(benchmark::State& state) {
  EnsureApp();
  const int rows = static_cast<int>(state.range(0));
  QWidget form;
  const int height = kShownRows * 16;
  form.setGeometry(0, 0, kWidth + 20, height + 20);
  QTreeWidget tree(&form);
  tree.setHeaderHidden(true);
  tree.setUniformRowHeights(true);
  tree.setGeometry(0, 0, kWidth, height);
  for (int i = 0; i < rows; ++i) new QTreeWidgetItem(&tree, QStringList{QStringLiteral("Row %1").arg(i)});
  form.show();
  const int rowHeight = std::max(1, tree.visualItemRect(tree.topLevelItem(0)).height());
  long long found = 0;
  int row = 0;
  for (auto _ : state) {
    row = (row + 7) % kShownRows;
    QTreeWidgetItem* item = tree.itemAt(40, row * rowHeight + rowHeight / 2);
    bool accept = item && item->text(0).size() % 2 == 0;
    if (accept) found += tree.visualItemRect(item).top() >= 0;
  }
  benchmark::DoNotOptimize(found);
  state.SetComplexityN(rows);
}
BENCHMARK(BM_QTreeWidgetItemAtRows)
    ->RangeMultiplier(2)
    ->Range(200, 3200)
    ->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
