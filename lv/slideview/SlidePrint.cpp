#include "lv/slideview/SlidePrint.h"

#include <algorithm>

namespace slideview {

std::vector<TSlidePages> BuildPageTable(const std::vector<int>& pageCounts) {
  std::vector<TSlidePages> table;
  table.reserve(pageCounts.size());
  int next = 1;
  for (int count : pageCounts) {
    count = std::max(count, 0);
    table.push_back({next, count});
    next += count;
  }
  return table;
}

TPrintPages PrintRange(const std::vector<TSlidePages>& table, TPrintRangeKind kind, int currentIndex, int firstSlide,
                       int lastSlide) {
  TPrintPages pages;
  pages.kind = kind;
  for (const TSlidePages& slide : table) pages.total += slide.count;
  if (table.empty()) return pages;
  const int slides = static_cast<int>(table.size());
  switch (kind) {
    case TPrintRangeKind::kAll:
      pages.first = 1;
      pages.last = pages.total;
      break;
    case TPrintRangeKind::kCurrentSlide: {
      const TSlidePages& slide = table[std::clamp(currentIndex, 0, slides - 1)];
      pages.first = slide.first;
      pages.last = slide.Last();
      pages.kind = TPrintRangeKind::kSlides;
      break;
    }
    case TPrintRangeKind::kSlides: {
      const int from = std::clamp(firstSlide, 1, slides);
      const int to = std::clamp(lastSlide, 1, slides);
      pages.first = table[from - 1].first;
      pages.last = table[to - 1].Last();
      break;
    }
  }
  return pages;
}

std::optional<TSlidePage> FindPrintPage(const std::vector<TSlidePages>& table, int page) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].first <= page && page < table[i].first + table[i].count)
      return TSlidePage{static_cast<int>(i), page - table[i].first + 1};
  return std::nullopt;
}

}  // namespace slideview
