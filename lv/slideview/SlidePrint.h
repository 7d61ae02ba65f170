#pragma once
// The page arithmetic of printing a presentation: every slide is printed on as many pages
// as its diagram needs, and the page numbers run on across the slides. The print dialog
// counts slides; these functions turn its choice into pages and find the slide of a page.

#include <optional>
#include <vector>

namespace slideview {

// One slide's pages: the number of its first page over the whole presentation (from 1)
// and how many pages it takes.
struct TSlidePages {
  int first = 1;
  int count = 0;
  int Last() const { return first + count - 1; }
  friend bool operator==(const TSlidePages&, const TSlidePages&) = default;
};

// The table of a presentation whose slides take these page counts, in slide order.
std::vector<TSlidePages> BuildPageTable(const std::vector<int>& pageCounts);

enum class TPrintRangeKind { kAll = 0, kCurrentSlide = 1, kSlides = 2 };

// The pages one print run covers.
struct TPrintPages {
  int total = 0;  // pages of the whole presentation
  int first = 0;  // first page printed (1-based); last < first when nothing is
  int last = -1;
  TPrintRangeKind kind = TPrintRangeKind::kAll;  // the current slide becomes a range of slides
  int Count() const { return last >= first ? last - first + 1 : 0; }
  friend bool operator==(const TPrintPages&, const TPrintPages&) = default;
};

// The pages of a choice: all, the slide at `currentIndex` (0-based), or the slides
// `firstSlide` to `lastSlide` (1-based, as the dialog shows them; kept within the
// presentation).
TPrintPages PrintRange(const std::vector<TSlidePages>& table, TPrintRangeKind kind, int currentIndex, int firstSlide,
                       int lastSlide);

// The slide (0-based) that prints `page`, and the page within that slide (from 1).
struct TSlidePage {
  int slide = 0;
  int page = 1;
  friend bool operator==(const TSlidePage&, const TSlidePage&) = default;
};
std::optional<TSlidePage> FindPrintPage(const std::vector<TSlidePages>& table, int page);

}  // namespace slideview
