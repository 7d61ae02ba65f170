// The brainstorm view's picture, web export page and printed pages.
#include "lv/brainstormview/BrainstormPictures.h"

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/PageSetup.h"
#include "core/model/RuntimeManager.h"
#include "groundwork/DebugHelper.h"
#include "groundwork/HtmlExport.h"
#include "groundwork/HtmlUtil.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/IdeaClipboard.h"
#include "lv/brainstormview/IdeaWriters.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowSettings.h"
#include "lv/diagram/FlowShape.h"
#include "lv/services/PageProducer.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/DiagramSaveAs.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "lv/viewbase/ShellUtil.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Graphics.h"
#include "platform/webctl/HtmlPictures.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"
#include "webtext/io/SharedUtil.h"

using namespace vcl;

namespace {

// HtmlEscape's three switches are off, so spaces, line breaks and dashes get no treatment of their
// own here. WriteExportPage passes the project and tool names through this before they enter the
// page.
std::u16string Escaped(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false);
}

// Browsers ignore "overflow" on inline boxes; the page renderer clips a comment's span of
// the shared ".text" rule to nothing. This rule gives the printed page what a browser shows.
constexpr const char* kInlineTextRule = "<style type=\"text/css\">span.text { overflow: visible; }</style>";

// A null document gives an empty name. With a document, GetName() must not return null, because
// the result is built into a string at once.
std::u16string ToolName(CDocument* document) { return document ? document->GetName() : u""; }

// True only for a regular file: a folder at the path, or a path that stat cannot read, gives
// false.
bool FileExists(const std::string& path) {
  struct stat facts {};
  return ::stat(path.c_str(), &facts) == 0 && S_ISREG(facts.st_mode);
}

}  // namespace

// Works in place from left to right and resumes after the inserted text, so a replacement that
// itself contains `what` is not replaced again. With "a\nb" and "<br/>" for "\n", the match is at
// 1 and the search goes on from 6, at "b".
void ReplaceEvery(std::u16string& text, std::u16string_view what, std::u16string_view with) {
  // An empty `what` would be found again at every position and the loop would not end.
  if (what.empty()) return;
  for (std::size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// Takes the comments by value, since the line breaks are changed in the local copy.
std::string CommentsPageMarkup(std::u16string comments) {
  // The pair has to go before the single "\n": "a\r\nb" becomes "a<br/>b", while the other order
  // would leave the "\r" in front of the tag.
  ReplaceEvery(comments, u"\r\n", u"<br/>");
  ReplaceEvery(comments, u"\n", u"<br/>");
  // The page names UTF-8 as its charset, so the style block and the comments are converted from
  // 16-bit text as they are joined in.
  return "<HTML><HEAD><meta http-equiv=\"Content-Type\" content=\"text/html;charset=UTF-8\"></HEAD><BODY>" +
         platform::ToUtf8(LoadTextResource("IDH_STYLE_BODY", "HTML")) + kInlineTextRule + platform::ToUtf8(comments) +
         "</BODY></HTML>";
}

// ---- The picture -----------------------------------------------------------------------

bool TBrainstormView::RenderToPicture(TPicture* picture, int* state) {
  // Set before the null check, so a caller that passes `state` gets -1 on failure as well as on
  // success.
  if (state) *state = -1;
  if (!picture) return false;
  // The metafile belongs to this function and is freed on return; the picture is handed it only
  // after the drawing is complete.
  auto metafile = std::make_unique<TMetafile>();
  RenderExpandedMetafile(metafile.get(), EPictureBranches::kVisible, EPictureScope::kTree, EPictureTitle::kWith);
  picture->SetGraphic(metafile.get());
  return true;
}

// ---- The web export's page -------------------------------------------------------------

bool TBrainstormView::WriteExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath,
                                      int option, EExportItems items) {
  // Only the number of names is looked at; the page is built from the document and the chart.
  if (names.size() != 1) DebugHlpr_MASSERT("vsNames.size() == 1", "BrainstormView\\BrainstormVw", __LINE__);
  const std::u16string thicket = groundwork::GetHtmlThicketName(pagePath.c_str());
  CDocument* document = GetDocument();
  std::u16string page = LoadTextResource(kBrainstormPageTemplate, "HTML");
  // Names are escaped before they go in. The markers are HTML comments, so a project called
  // "<!--Tool Name-->" would otherwise be taken for a marker by the next replacement.
  ReplaceEvery(page, kProjectNameMarker, Escaped(SessionProjectTitle()));
  ReplaceEvery(page, kToolNameMarker, Escaped(ToolName(document)));
  // Not escaped here: the picture source already comes percent-encoded, as UTF-8, and only needs
  // widening to the page's 16-bit text.
  ReplaceEvery(page, kDiagramNameMarker, platform::FromUtf8(ExportPictureSource(thicket)));
  ReplaceEvery(page, kStyleMarker, LoadTextResource("IDH_STYLE_BODY", "HTML"));
  // Without comments the two comment markers stay in the page; as HTML comments they are not
  // displayed.
  if (option == presenters::scInclude) {
    std::u16string comments;
    AppendCommentsHtml(comments, *fcFlow, m_doc, items == eiSelection ? EIdeaScope::kSelection : EIdeaScope::kWholeTree,
                       EIdeaVisibility::kAll);
    page = ReplaceHtmlMarker(page, kCommentsMarker, comments, u"&nbsp;", Corvanta::rfReplaceAll, false);
    // The suffix is joined on before escaping, so a tool named "A&B" is escaped as the whole text
    // "A&B Comments".
    ReplaceEvery(page, kToolCommentsNameMarker, Escaped(ToolName(document) + u" Comments"));
  }
  const std::string path = platform::ToUtf8(pagePath);
  platform::WriteFileAtomically(path, platform::ToUtf8(page));
  return FileExists(path);
}

// ---- Printed pages ---------------------------------------------------------------------

void TBrainstormView::PreparePrintPages(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings,
                                        diagramsearch::EPrintCount count) {
  // A count asked again before the run ended: the diagram is put back first.
  if (m_printPrepared) EndPrint();
  // Marks the chart as changed for printing; a second call sees it and runs EndPrint before
  // preparing again.
  m_printPrepared = true;
  // The dirty flag is read before the page setup and the branches are touched, so it holds the
  // state from before the print.
  m_printWasDirty = CRuntimeManager::Instance().IsDirty();
  CDocument* document = GetDocument();
  const CPageSetup* setup = document ? document->GetPageSetup() : nullptr;
  ApplyPageSetupToChart(document, *fcFlow, setup, settings.dtPrintTime);
  // Both conditions are needed: a selection range asked for with any other kind of count is
  // prepared as the whole diagram.
  const bool selectionJob = settings.nRange == ::prSelection && count == diagramsearch::EPrintCount::kForJob;
  fcFlow->PrintSettings().Selection = selectionJob;
  TFlowItems& selection = fcFlow->Selection();
  // The selected items are copied, and the idea nodes collected from them, before the selection is
  // cleared below; after that neither could be found from the chart.
  m_printSelection.clear();
  for (int i = 0; i < selection.GetCount(); ++i) m_printSelection.push_back(selection.GetItem(i));
  std::vector<TFlowNode*> all, roots;
  if (m_doc) CollectSelectedIdeaNodes(all, roots, *fcFlow, *m_doc);
  NodeStateCache().Clear();
  if (!roots.empty() && selectionJob) {
    fcFlow->BeginUpdate();
    // Records that BeginUpdate is open on the chart and still needs its matching end.
    m_printUpdate = true;
    selection.Clear();
    PrepareExpandedBranches(roots, EPictureBranches::kVisible);
  } else if (TFlowShape* cqNode = m_doc ? FindIdeaNode(m_doc->GetCQ()) : nullptr) {
    // The two toggles form a pair around the marker change: the second restores what the first
    // switched, so no return may come between them. A selection job in which no idea is selected
    // also takes this branch.
    ToggleItemChangedEvents();
    HideCollapseMarkers(cqNode);
    ToggleItemChangedEvents();
  }
  // Counted last, because page setup, the selection setting and the prepared branches all affect
  // what is laid out on the pages.
  m_diagramPages = fcFlow->PreviewPageCount();
  if (pageInfo) pageInfo->nPages = m_diagramPages;
  // Drops the producer of an earlier preparation, so that a job without comment pages does not
  // keep the old ones.
  m_commentsPages.reset();
  if (settings.bCommentPage && setup) AddCommentsPages(pageInfo, settings, *setup);
}

// Adds to a page count that already holds the diagram's pages: 2 diagram pages and 3 of comments
// give nPages 5, while m_diagramPages stays 2. PreparePrintPages must therefore set nPages first.
void TBrainstormView::AddCommentsPages(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings, const CPageSetup& setup) {
  std::u16string comments;
  AppendCommentsHtml(comments, *fcFlow, m_doc,
                     settings.nRange == ::prSelection ? EIdeaScope::kSelection : EIdeaScope::kWholeTree,
                     EIdeaVisibility::kAll);
  m_commentsPages = std::make_unique<CBitmapPageProducer>(this);
  if (!m_commentsPages->InitializeFromMarkup(CommentsPageMarkup(comments), GetPageContentPixels(setup).first, setup,
                                             pageInfo ? pageInfo->nPaperWidth : 0,
                                             pageInfo ? pageInfo->nPaperHeight : 0)) {
    // If the markup cannot be laid out, the job goes on with the diagram's pages alone and nPages
    // unchanged.
    m_commentsPages.reset();
    return;
  }
  if (auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
      session && session->IsAvailable()) {
    // Either name may be null; the producer's field then keeps its initial value.
    if (session->GetName()) m_commentsPages->UserName = session->GetName();
    if (session->GetProject()) m_commentsPages->Project = session->GetProject();
  }
  CDocument* document = GetDocument();
  // The first character is tested, so an empty name prints as "Unnamed", just as a missing
  // document does.
  m_commentsPages->Tool = document && *document->GetName() ? document->GetName() : u"Unnamed";
  m_commentsPages->PrintTime = settings.dtPrintTime;
  if (pageInfo) pageInfo->nPages += m_commentsPages->GetPageCount();
}
