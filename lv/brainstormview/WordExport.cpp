/*
 * Writes the brainstorm into a Word document through Word's object model. Export sets up the
 * document, its one working paragraph and the list template, and the section writers depend on
 * those three, so it has to run first. The dialog's layout then leads either to outline sections
 * or to picture sections; the comments follow in both cases. Need turns an absent object into
 * EExportStopped, which passes through the writers to the click handler at the end, where the Word
 * application is released and the files are reported.
 */
#include "lv/brainstormview/WordExport.h"

#include <memory>

#include "core/brainstorm/BrainstormDocument.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/ExportOptionsDialogs.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "platform/office/Word.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;

namespace {

// Word's outline-numbered gallery and its outline of the headings.
constexpr int kOutlineGallery = 3, kHeadingOutline = 5;
constexpr int wdListApplyToThisPointForward = 2, wdWord9ListBehavior = 1;
constexpr int wdUnderlineSingle = 1, wdTrue = -1;

}  // namespace

CWordExporter::CWordExporter(TBrainstormView& view, const TExportToWordDialog& dialog, office::WordApplication& word)
    : m_view(view), m_dialog(dialog), m_word(word) {}

// Fetched again for each step, because an insertion or a new text can move the paragraph's bounds.
// Callers therefore chain on R() and keep no range across two writes. m_paragraph must be set,
// which Export does.
office::Range* CWordExporter::R() { return Need(m_paragraph->GetRange()); }

void CWordExporter::PageBreak() {
  R()->InsertParagraphAfter();
  R()->InsertBreak(office::wdPageBreak);
  R()->InsertParagraphAfter();
}

void CWordExporter::ApplyList() {
  Need(R()->GetListFormat())
      ->ApplyListTemplate(m_list, /*continuePreviousList=*/true, wdListApplyToThisPointForward, wdWord9ListBehavior);
}

// Tells whether something stands before the affinity sections, the title page included. The
// callers use it to decide on a page break, so that a document made of affinities alone does not
// begin with an empty page.
bool CWordExporter::AnyDiagramPage() const {
  return m_dialog.xbTitlePage->Checked() || m_dialog.xbAffinityOverview->Checked() ||
         m_dialog.xbEntireDiagram->Checked();
}

void CWordExporter::Export() {
  CBrainstormDocument& doc = *m_view.BrainstormDocument();
  m_word.Activate();
  m_word.SetVisible(wdTrue);
  m_document = Need(Need(m_word.GetDocuments())->Add());
  m_paragraph = Need(Need(m_document->GetParagraphs())->Add());
  office::ListGalleries* galleries = Need(Need(m_word.GetApplication())->GetListGalleries());
  // The headings take their numbers from this one template, which ApplyList applies again for
  // later sections with continuePreviousList set, so the numbering runs on between them.
  m_list = Need(Need(Need(galleries->Item(kOutlineGallery))->GetListTemplates())->Item(kHeadingOutline));
  if (m_dialog.xbTitlePage->Checked()) {
    const CIdea* cq = doc.GetCQ();
    // An empty document title falls back to the caption of the central question; without a central
    // question the empty title is used.
    R()->SetText(*doc.GetTitle() || !cq ? doc.GetTitle() : cq->GetCaption());
    Need(m_document->GetParagraphs())->SetStyle(office::wdStyleTitle);
  }
  {
    const TLockedDrawing locked(*m_view.Flow());
    // Read before a layout is applied, since these are the values that RestoreExportLayout gets
    // after the pictures are made.
    const int layoutType = m_view.Options().layoutType, layoutDirection = m_view.Options().layoutDirection;
    switch (m_dialog.LayoutType()) {
      case elFishbone: m_view.ApplyFishboneLayout(nullptr); break;
      case elTree: m_view.ApplyTreeLayout(nullptr); break;
      default: break;
    }
    // The outline needs no temporary layout, so just the picture branch has something to restore.
    // A layout other than these three writes no section here.
    if (m_dialog.LayoutType() == elBullets) {
      WriteBulletSections();
    } else if (m_dialog.LayoutType() == elFishbone || m_dialog.LayoutType() == elTree) {
      WritePictureSections();
      m_view.RestoreExportLayout(layoutType, layoutDirection);
    }
  }
  // Collapsed ideas are included by asking for the expanded mode; otherwise the comments follow
  // what the diagram shows. This runs after the layout has been restored and the drawing lock
  // released.
  if (m_dialog.xbComments->Checked())
    WriteCommentsPage(doc.GetCQ(), m_dialog.xbCommentsCollapsed->Checked() ? epmExpanded : epmAsShown);
  // Word regards a template marked as saved as unchanged, so it has no reason to ask about Normal
  // when it closes.
  Need(Need(m_word.GetApplication())->GetNormalTemplate())->SetSaved(1);
  m_word.Activate();
}

void CWordExporter::WriteBulletSections() {
  CIdea* cq = m_view.BrainstormDocument()->GetCQ();
  const bool title = m_dialog.xbTitlePage->Checked(), overview = m_dialog.xbAffinityOverview->Checked();
  if (overview) WriteBulletSection(!title, /*subtitle=*/false, epmOverview, cq);
  // With no title page but an overview, the overview is the first section and this one gets false,
  // which puts a page break before it.
  if (m_dialog.xbEntireDiagram->Checked())
    WriteBulletSection(!title && !overview, /*subtitle=*/true,
                       m_dialog.xbDiagramCollapsed->Checked() ? epmExpanded : epmAsShown, cq);
  TFlowShape* cqNode = m_view.FindIdeaNode(cq);
  if (!m_dialog.xbEachAffinity->Checked() || !cqNode) return;
  // One break separates the affinities from what came before, and it is left out when the central
  // question has no links. The affinities then pass firstSection as true and follow one another
  // without further breaks.
  if (AnyDiagramPage() && cqNode->Links().GetCount() > 0) PageBreak();
  for (CIdea* affinity : ExportAffinities(m_view))
    WriteBulletSection(/*firstSection=*/true, /*subtitle=*/false,
                       m_dialog.xbAffinityCollapsed->Checked() ? epmExpanded : epmAsShown, affinity);
}

void CWordExporter::WriteHeadedPicture(bool first, EExportPictureMode mode) {
  CIdea* cq = m_view.BrainstormDocument()->GetCQ();
  const TExportSelection remembered(m_view);
  // The whole diagram is drawn with nothing selected; `remembered` brings the user's selection
  // back when the method ends, also by an exception.
  m_view.Flow()->SetSelected(nullptr);
  const std::u16string caption = cq ? cq->GetCaption() : u"";
  if (first) {
    R()->SetText(caption);
  } else {
    R()->InsertParagraphAfter();
    R()->InsertBreak(office::wdPageBreak);
    R()->InsertAfter(caption);
  }
  R()->SetStyle(office::wdStyleSubtitle);
  InsertDiagramPicture(/*fromSelection=*/false, mode, cq);
}

void CWordExporter::WritePictureSections() {
  const bool title = m_dialog.xbTitlePage->Checked(), overview = m_dialog.xbAffinityOverview->Checked();
  if (overview) WriteHeadedPicture(!title, epmOverview);
  if (m_dialog.xbEntireDiagram->Checked())
    WriteHeadedPicture(!title && !overview, m_dialog.xbDiagramCollapsed->Checked() ? epmExpanded : epmAsShown);
  if (!m_dialog.xbEachAffinity->Checked()) return;
  const TExportSelection remembered(m_view);
  if (AnyDiagramPage()) PageBreak();
  ApplyList();
  const EExportPictureMode mode = m_dialog.xbAffinityCollapsed->Checked() ? epmExpanded : epmAsShown;
  for (CIdea* affinity : ExportAffinities(m_view)) {
    // The selection is what narrows the picture to one affinity: InsertDiagramPicture is called
    // with fromSelection set. The loop changes it for each affinity, hence the remembered
    // selection above.
    m_view.Flow()->SetSelected(m_view.FindIdeaNode(affinity));
    R()->SetText(affinity->GetCaption());
    R()->SetStyle(office::wdStyleHeading1);
    InsertDiagramPicture(/*fromSelection=*/true, mode, affinity);
    R()->InsertParagraphAfter();
  }
}

void CWordExporter::WriteBulletSection(bool firstSection, bool subtitle, EExportPictureMode mode, CIdea* root) {
  if (!firstSection) PageBreak();
  if (!root) return;
  // The overview stops at the direct children of the root and returns before the recursive outline
  // below.
  if (mode == epmOverview) {
    if (!m_view.FindIdeaNode(root)) return;
    R()->SetText(root->GetCaption());
    R()->SetStyle(office::wdStyleSubtitle);
    R()->InsertParagraphAfter();
    ApplyList();
    for (const TExportChild& child : ExportChildren(m_view, root)) {
      ApplyHeadingStyle(child.idea->GetLevel());
      R()->InsertAfter(child.idea->GetCaption());
      R()->InsertParagraphAfter();
    }
    return;
  }
  R()->SetText(root->GetCaption());
  if (subtitle) {
    R()->SetStyle(office::wdStyleSubtitle);
    R()->InsertParagraphAfter();
    ApplyList();
  } else {
    R()->SetStyle(office::wdStyleHeading1);
    ApplyList();
    R()->InsertParagraphAfter();
  }
  // Overview has returned above, so what remains besides epmAsShown is the expanded mode.
  if (mode == epmAsShown)
    WriteVisibleOutline(root);
  else
    WriteAllOutline(root);
}

void CWordExporter::WriteVisibleOutline(CIdea* idea) { WriteOutline(idea, /*visibleOnly=*/true); }

void CWordExporter::WriteAllOutline(CIdea* idea) { WriteOutline(idea, /*visibleOnly=*/false); }

void CWordExporter::WriteOutline(CIdea* idea, bool visibleOnly) {
  for (const TExportChild& child : ExportChildren(m_view, idea)) {
    // Skipping a hidden child skips its descendants too, as the recursion comes after this test.
    if (visibleOnly && !child.node->GetVisible()) continue;
    R()->InsertAfter(child.idea->GetCaption());
    // The style follows the idea's own level and not the depth of the recursion, so an outline
    // started at an affinity keeps the levels of the full diagram.
    ApplyHeadingStyle(child.idea->GetLevel());
    R()->InsertParagraphAfter();
    WriteOutline(child.idea, visibleOnly);
  }
}

void CWordExporter::ApplyHeadingStyle(int level) {
  // Word numbers its built-in heading styles downwards from -2: level 1 gives -2 (Heading 1) and
  // level 8 gives -9 (Heading 8). Level 0 and levels from 9 up take Heading 9.
  R()->SetStyle(level >= 1 && level <= 8 ? -(level + 1) : office::wdStyleHeading9);
}

void CWordExporter::WriteCommentsPage(CIdea* centralQuestion, EExportPictureMode mode) {
  if (!m_dialog.xbComments->Checked()) return;
  TFlowShape* node = m_view.FindIdeaNode(centralQuestion);
  if (!node) return;
  bool started = false;
  if (mode == epmAsShown)
    WriteVisibleComments(node, centralQuestion, started);
  else
    WriteAllComments(node, centralQuestion, started);
  // `started` is shared by the whole recursion and is still false when no idea had a comment; then
  // nothing is added.
  if (started) R()->InsertParagraphAfter();
}

void CWordExporter::WriteVisibleComments(TFlowNode* node, CIdea* idea, bool& started) {
  // The node serves as a guard; the walk itself goes through the ideas.
  if (node) WriteComments(idea, started, /*visibleOnly=*/true);
}

void CWordExporter::WriteAllComments(TFlowNode* node, CIdea* idea, bool& started) {
  if (node) WriteComments(idea, started, /*visibleOnly=*/false);
}

void CWordExporter::WriteComments(CIdea* idea, bool& started, bool visibleOnly) {
  // An idea without comments writes nothing, but its children are still visited below.
  if (*idea->GetComments()) {
    // Later entries are set apart by two paragraph marks. The first one starts a new page instead,
    // unless the comments are the sole content of the document.
    if (started) {
      R()->InsertParagraphAfter();
      R()->InsertParagraphAfter();
    } else if (AnyDiagramPage() || m_dialog.xbEachAffinity->Checked()) {
      PageBreak();
    }
    started = true;
    R()->SetText(idea->GetCaption());
    R()->SetStyle(office::wdStyleNormal);
    Need(R()->GetFont())->SetBold(wdTrue);
    Need(R()->GetFont())->SetUnderline(wdUnderlineSingle);
    R()->InsertParagraphAfter();
    // The new paragraph inherits the caption's character format, so bold and underline are
    // switched off before the comment text goes in.
    Need(R()->GetFont())->SetBold(0);
    Need(R()->GetFont())->SetUnderline(0);
    R()->SetText(idea->GetComments());
    R()->SetStyle(office::wdStyleNormal);
  }
  for (const TExportChild& child : ExportChildren(m_view, idea))
    if (!visibleOnly || child.node->GetVisible()) WriteComments(child.idea, started, visibleOnly);
}

void CWordExporter::InsertDiagramPicture(bool fromSelection, EExportPictureMode mode, CIdea* root) {
  TMetafile metafile;
  RenderExportPicture(m_view, metafile, mode, root, fromSelection);
  R()->InsertParagraphAfter();
  const office::Picture picture = ExportPicture(metafile, vcl::Screen->PixelsPerInch());
  // Not linked and saved with the document, so the picture is embedded and the .docx does not
  // depend on an outside file.
  Need(Need(m_document->GetInlineShapes())->AddPicture(picture, /*linkToFile=*/0, /*saveWithDocument=*/-1, R()));
  R()->InsertParagraphAfter();
}

void TBrainstormView::OnExportToWordClick(TObject*) {
  if (!m_doc) return;
  auto dialog = std::unique_ptr<TExportToWordDialog>(New<TExportToWordDialog>(this));
  dialog->Setup(m_doc, m_options.layoutType, m_doc->GetType());
  if (dialog->ShowModal() != mrOk) return;
  // Created after the dialog was confirmed, so a cancelled export does not start Word.
  office::WordApplication word(ExportFileName(*this));
  try {
    CWordExporter(*this, *dialog, word).Export();
  } catch (const EExportStopped&) {
    // What was written stays; the section's selection came back on the way out.
  }
  // Reached after a stopped export as well, so a partly written document is also released and
  // reported.
  ReportExportedFiles(word.Release());
}
