/*
 * Turns the print dialog's choice of slides into a run of pages and draws them from the slides'
 * stored drawings through a hidden chart. BeginPrint creates the job, GetPageCount loads each
 * slide in turn to count its pages and builds the page table, PrintPage looks its page up in that
 * table, and EndPrint drops the job. GetPageCount has to come before PrintPage, because an empty
 * table finds no page. The job reads stored text, not the view's chart, so the view saves its
 * active slide before the count.
 */
#include "lv/slideview/SlidePrint.h"

#include <algorithm>

#include "core/document/DataStorage.h"
#include "core/document/Document.h"
#include "core/slides/Slide.h"
#include "core/slides/SlideDocument.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/DiagramSearchPrint.h"
#include "lv/viewbase/PrintJobInfo.h"

namespace slideview {

// Counts 2, 0, 3 give first pages 1, 3, 3. A slide without pages keeps its row, so a row's index
// is always the slide's index; a negative count is taken as 0.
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

// With page counts 2, 1, 3, slides 2 to 3 become pages 3 to 6 of a total of 6. An empty table
// returns the defaults, first 0 and last -1, which count as no pages.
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
      // Numbers outside the presentation move to the nearest slide: of three slides, 2 to 9
      // becomes 2 to 3.
      const int from = std::clamp(firstSlide, 1, slides);
      const int to = std::clamp(lastSlide, 1, slides);
      pages.first = table[from - 1].first;
      pages.last = table[to - 1].Last();
      break;
    }
  }
  return pages;
}

// A slide with no pages can never match. With counts 2, 0, 3, page 4 is found at index 2 as its
// page 2; page 0 and page 6 give no value.
std::optional<TSlidePage> FindPrintPage(const std::vector<TSlidePages>& table, int page) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i].first <= page && page < table[i].first + table[i].count)
      return TSlidePage{static_cast<int>(i), page - table[i].first + 1};
  return std::nullopt;
}

CSlidePrintJob::CSlidePrintJob(vcl::TWinControl* parent, CDocument* document, TSlideDrawings drawings)
    : m_document(document), m_drawings(std::move(drawings)), m_chart(std::make_unique<TFlowChart>(nullptr)) {
  if (parent) {
    // Hidden before it gets a parent, so it does not appear even briefly.
    m_chart->SetVisible(false);
    m_chart->SetParent(parent);
    // From -20 and 10 wide and high, it ends at -10, outside the parent's client area.
    m_chart->SetBounds(-20, -20, 10, 10);
  }
}

// Defined here because the header only declares TFlowChart, and unique_ptr needs the full type to
// delete it.
CSlidePrintJob::~CSlidePrintJob() = default;

void CSlidePrintJob::GetPrintSettings(PRINTJOBINFO& settings) const {
  settings.dwFlags = pjfBase | pjfSelection;
  settings.nRange = prAll;
  SetPrintText(settings.szSelectionCaption, LoadLvString(IDS_SLIDE_PRINT_CURRENT));
  SetPrintText(settings.szPagesCaption, LoadLvString(IDS_SLIDE_PRINT_SLIDES));
  settings.nFromPage = 1;
  // Calling an empty std::function throws, hence the test.
  settings.nToPage = m_drawings.count ? m_drawings.count() : 0;
}

void CSlidePrintJob::LoadSlide(int index) {
  // Cleared even when the slide has no readable text, so the previous slide's drawing is not
  // counted or printed in its place.
  m_chart->Clear();
  if (std::optional<std::string> text = m_drawings.drawing(index)) m_chart->Items().LoadFromXml(*text, false);
}

// The settings are both input and output: slide numbers come in and page numbers go out, so a
// second call needs the dialog's choice set again.
int CSlidePrintJob::GetPageCount(PRINTJOBINFO& settings, int currentIndex) {
  m_printTime = settings.dtPrintTime;
  diagramsearch::ApplyPageSetup(*m_chart, m_document, m_document ? m_document->GetPageSetup() : nullptr, m_printTime);
  std::vector<int> counts;
  const int slides = m_drawings.count ? m_drawings.count() : 0;
  for (int i = 0; i < slides; ++i) {
    LoadSlide(i);
    counts.push_back(m_chart->PreviewPageCount());
  }
  m_table = BuildPageTable(counts);
  // Clamped so that the cast gives one of the three enumerators.
  const auto kind = static_cast<TPrintRangeKind>(std::clamp(settings.nRange, 0, 2));
  const TPrintPages pages = PrintRange(m_table, kind, currentIndex, settings.nFromPage, settings.nToPage);
  settings.nRange = static_cast<int>(pages.kind);
  settings.nFromPage = pages.first;
  settings.nToPage = pages.last;
  m_rangePages = pages.Count();
  m_printed = 0;
  return pages.total;
}

void CSlidePrintJob::PrintPage(vcl::TCanvas* canvas, int page) {
  const std::optional<TSlidePage> found = FindPrintPage(m_table, page);
  // The slide count is asked again, since slides may have gone after the table was built.
  if (!found || !m_drawings.count || found->slide >= m_drawings.count()) return;
  LoadSlide(found->slide);
  // Counts pages drawn in this run: when pages 3 to 6 are printed, page 3 passes 1 of 4.
  ++m_printed;
  m_chart->PreviewPage(canvas, found->page, m_printed, m_rangePages);
}

}  // namespace slideview

// ---------------------------------------------------------------------------------------
// The view's print events

slideview::TSlideDrawings slideview::SlideDrawingsOf(TSlideView& view) {
  // Both functions hold the view by reference and read when called, so they see what SaveSlide
  // stored later, and must not outlive the view.
  return {[&view] { return view.SlideCount(); },
          [&view](int index) -> std::optional<std::string> {
            CSlide* slide = view.SlideAt(index);
            CDataStorage* storage = slide ? slide->GetStorages()->FindStorage(kSlideXmlStorage) : nullptr;
            if (!storage || storage->GetType() != CDataStorage::ftUTF8 || !storage->GetUTF8()) return std::nullopt;
            return std::string(storage->GetUTF8());
          }};
}

void TSlideView::BeginPrint() {
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  m_printJob = std::make_unique<slideview::CSlidePrintJob>(this, SlideDocument(), slideview::SlideDrawingsOf(*this));
}

void TSlideView::GetPrintSettings(PRINTJOBINFO* settings) {
  if (m_printJob && settings) m_printJob->GetPrintSettings(*settings);
}

void TSlideView::GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) {
  if (!m_printJob || !pageInfo || !settings) return;
  CDocument* document = SlideDocument();
  // The view's own chart shows the same page breaks as the print.
  diagramsearch::ApplyPageSetup(*fcFlow, document, document ? document->GetPageSetup() : nullptr,
                                settings->dtPrintTime);
  if (fcFlow->IsEditing()) fcFlow->EndEdit();
  CSlide* active = ActiveSlide();
  // The job counts from storage, so changes still only in the chart have to be written first.
  SaveSlide(active);
  pageInfo->nPages = m_printJob->GetPageCount(*settings, std::max(IndexOfSlide(active), 0));
}

void TSlideView::PrintPage(vcl::TCanvas* canvas, int page) {
  if (m_printJob) m_printJob->PrintPage(canvas, page);
}

void TSlideView::EndPrint() { m_printJob.reset(); }
