#pragma once
// The page arithmetic of printing a presentation: every slide is printed on as many pages
// as its diagram needs, and the page numbers run on across the slides. The print dialog
// counts slides; these functions turn its choice into pages and find the slide of a page.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDocument;
class TFlowChart;
struct PRINTJOBINFO;
namespace vcl {
class TCanvas;
class TWinControl;
}  // namespace vcl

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

// The stored drawings of a presentation's slides, as the print run reads them.
struct TSlideDrawings {
  std::function<int()> count;
  // The diagram XML of slide `index` (0-based); no value when it holds no readable text.
  std::function<std::optional<std::string>(int index)> drawing;
};

}  // namespace slideview
class TSlideView;
namespace slideview {

// The stored drawings of the view's presentation.
TSlideDrawings SlideDrawingsOf(TSlideView& view);

// One print run over a presentation's slides, from BeginPrint to EndPrint: every slide is
// laid out in a hidden diagram control (never shown; the view's own diagram is not
// touched) with the document's page setup, on as many pages as the control needs.
class CSlidePrintJob {
 public:
  // The hidden control becomes a child of `parent` (when given), outside its client area.
  CSlidePrintJob(vcl::TWinControl* parent, CDocument* document, TSlideDrawings drawings);
  ~CSlidePrintJob();
  CSlidePrintJob(const CSlidePrintJob&) = delete;
  CSlidePrintJob& operator=(const CSlidePrintJob&) = delete;

  // The print dialog's choices: all, the current slide, or slides 1 to the last.
  void GetPrintSettings(PRINTJOBINFO& settings) const;
  // Lays out every slide and turns the dialog's choice into pages (the current slide
  // becomes a range of pages); the total page count.
  int GetPageCount(PRINTJOBINFO& settings, int currentIndex);
  // Draws one page of the range with its header and footer; nothing for a page outside
  // the table or of a slide that is gone.
  void PrintPage(vcl::TCanvas* canvas, int page);

  const std::vector<TSlidePages>& PageTable() const { return m_table; }
  int RangePageCount() const { return m_rangePages; }
  TFlowChart& Chart() { return *m_chart; }

 private:
  void LoadSlide(int index);

  CDocument* m_document;
  TSlideDrawings m_drawings;
  std::unique_ptr<TFlowChart> m_chart;
  std::vector<TSlidePages> m_table;
  int m_rangePages = 0;
  int m_printed = 0;
  double m_printTime = 0;
};

}  // namespace slideview
