/*
 * Exports a brainstorm diagram to a new PowerPoint presentation, as bullet slides or as pictures
 * of the diagram. The view's click handler creates the exporter, calls Init and then Export, which
 * shows the options dialog and passes the choices to MakeSlides. From there each slide goes
 * through AddBulletSlide or AddPictureSlide, and both end in AddSpeakerNotes. The picture layouts
 * rearrange the live view and change its selection, so the selection is put back from a remembered
 * copy and the layoutChanged flag tells the click handler to restore the layout.
 */
#include "lv/brainstormview/PowerpointExporter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/brainstormview/ExportOptionsDialogs.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "platform/office/PowerPoint.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;

namespace {

constexpr const char16_t* kLineEnd = u"\r\n";

office::TextRange& TextOf(office::Shape& shape) { return *Need(Need(shape.GetTextFrame())->GetTextRange()); }

// PowerPoint counts from 1: on the slide layouts used here 1 is the title and 2 the subtitle, text
// or object area.
office::Shape& Placeholder(office::Slide& slide, int index) {
  return *Need(Need(Need(slide.GetShapes())->GetPlaceholders())->Item(index));
}

// A new slide of the layout after the last one.
office::Slide& AppendSlide(office::Presentation& presentation, int layout) {
  // With three slides the new one gets index 4.
  office::Slides& slides = *Need(presentation.GetSlides());
  return *Need(slides.Add(slides.Count() + 1, layout));
}

// Office takes its own three-state value here, whose true is -1, so the bool is mapped explicitly.
// Off is set as well, since appended text can carry on the formatting of the text before it.
void Format(office::TextRange& range, bool on, int level) {
  Need(range.GetFont())->SetBold(on ? office::msoTrue : office::msoFalse);
  Need(range.GetFont())->SetUnderline(on ? office::msoTrue : office::msoFalse);
  range.SetIndentLevel(level);
}

}  // namespace

// Must be called before Export, and the document, chart and view must stay alive until Export has
// returned. The resolution is a divisor in AddPictureSlide, so zero or less is replaced by 96.
void CPowerpointExporter::Init(CBrainstormDocument* document, TFlowChart* chart, int pixelsPerInch, int layoutType,
                               TBrainstormView* view) {
  m_document = document;
  m_chart = chart;
  m_pixelsPerInch = pixelsPerInch > 0 ? pixelsPerInch : 96;
  m_layoutType = layoutType;
  m_view = view;
}

// Without a document or view the flag is not written, so the caller has to initialise it.
// Cancelling the dialog returns before PowerPoint is started.
void CPowerpointExporter::Export(TObject*, bool* layoutChanged) {
  if (!m_document || !m_view) return;
  // Taken before MakeSlides changes the chart's selection, so Restore brings back what the user
  // had selected.
  const TExportSelection remembered(*m_view);
  *layoutChanged = false;
  auto dialog = std::unique_ptr<TExportToPowerPointDialog>(New<TExportToPowerPointDialog>(m_view));
  dialog->Setup(m_document, m_layoutType, m_document->GetType());
  if (dialog->ShowModal() != mrOk) return;
  office::PowerPointApplication powerPoint(ExportFileName(*m_view));
  try {
    powerPoint.Activate();
    powerPoint.SetVisible(office::msoTrue);
    office::Presentation& presentation = *Need(Need(powerPoint.GetPresentations())->Add(office::msoTrue));
    MakeSlides(presentation, *dialog, layoutChanged, remembered);
  } catch (const EExportStopped&) {
    // The slides made stay; the layout stays the export's.
    *layoutChanged = false;
  }
  // Reached after a stopped export too, so a partly filled presentation is still reported.
  ReportExportedFiles(powerPoint.Release());
}

// The slides come in a fixed order: title, overview, entire diagram, then one per affinity. The
// bullet layout leaves the view's arrangement alone and returns with the flag still false.
void CPowerpointExporter::MakeSlides(office::Presentation& presentation, const TExportToPowerPointDialog& dialog,
                                     bool* layoutChanged, const TExportSelection& remembered) {
  CIdea* cq = m_document->GetCQ();
  const std::u16string question = cq ? cq->GetCaption() : u"";
  if (dialog.xbCQTitleSlide->Checked()) {
    office::Slide& slide = *Need(Need(presentation.GetSlides())->Add(1, office::ppLayoutTitle));
    office::Shape& title = *Need(Need(slide.GetShapes())->GetTitle());
    // A document without a title shows the central question as the slide's title; otherwise the
    // question goes to the subtitle below the document's title.
    if (!*m_document->GetTitle()) {
      TextOf(title).SetText(question);
    } else {
      TextOf(title).SetText(m_document->GetTitle());
      TextOf(Placeholder(slide, 2)).SetText(question);
    }
  }
  const int layout = dialog.LayoutType();
  // A ticked "collapsed" box asks for the ideas below collapsed ones too, hence the expanded mode;
  // unticked, the slide follows what the diagram shows.
  const EExportPictureMode entireMode = dialog.xbDiagramCollapsed->Checked() ? epmExpanded : epmAsShown;
  const EExportPictureMode affinityMode = dialog.xbAffinityCollapsed->Checked() ? epmExpanded : epmAsShown;
  const bool eachAffinity = dialog.xbEachAffinity->Checked() && m_view->FindIdeaNode(cq);
  // This rearranges the view itself, and the pictures below are rendered from it, so it has to
  // come before them.
  if (layout == elFishbone) m_view->ApplyFishboneLayout(nullptr);
  if (layout == elTree) m_view->ApplyTreeLayout(nullptr);
  if (layout == elBullets) {
    if (dialog.xbAffinityOverview->Checked()) AddBulletSlide(presentation, false, dialog, epmOverview, cq);
    if (dialog.xbEntireDiagram->Checked()) AddBulletSlide(presentation, false, dialog, entireMode, cq);
    if (eachAffinity)
      for (CIdea* affinity : ExportAffinities(*m_view))
        AddBulletSlide(presentation, true, dialog, affinityMode, affinity);
  }
  if (layout != elFishbone && layout != elTree) return;
  // Nothing is selected while the picture is rendered, and the user's selection returns after each
  // one.
  const auto pictureOf = [&](EExportPictureMode mode) {
    m_chart->SetSelected(nullptr);
    AddPictureSlide(presentation, false, dialog, mode, cq);
    remembered.Restore();
  };
  if (dialog.xbAffinityOverview->Checked()) pictureOf(epmOverview);
  if (dialog.xbEntireDiagram->Checked()) pictureOf(entireMode);
  if (eachAffinity) {
    // The list of affinities is taken once, before the loop changes the selection. Each affinity's
    // node is then selected because its picture is rendered from the selection.
    for (CIdea* affinity : ExportAffinities(*m_view)) {
      m_chart->SetSelected(m_view->FindIdeaNode(affinity));
      AddPictureSlide(presentation, true, dialog, affinityMode, affinity);
    }
    remembered.Restore();
  }
  *layoutChanged = true;
}

// Renders first and appends the slide afterwards, so a failed rendering leaves no empty slide
// behind.
void CPowerpointExporter::AddPictureSlide(office::Presentation& presentation, bool fromSelection,
                                          const TExportToPowerPointDialog& dialog, EExportPictureMode mode,
                                          CIdea* root) {
  TMetafile metafile;
  RenderExportPicture(*m_view, metafile, mode, root, fromSelection);
  const office::Picture picture = ExportPicture(metafile, m_pixelsPerInch);
  // Pixels to points, 72 to the inch, cut to whole points: 500 pixels at 96 per inch are 375
  // points.
  const int pw = static_cast<int>(std::trunc(static_cast<double>(metafile.Width()) / m_pixelsPerInch * 72));
  const int ph = static_cast<int>(std::trunc(static_cast<double>(metafile.Height()) / m_pixelsPerInch * 72));
  office::Slide& slide = AppendSlide(presentation, office::ppLayoutObject);
  office::Shapes& shapes = *Need(slide.GetShapes());
  TextOf(*Need(shapes.GetTitle())).SetText(root ? root->GetCaption() : u"");
  office::Shape& frame = Placeholder(slide, 2);
  const float W = frame.GetWidth(), H = frame.GetHeight(), T = frame.GetTop(), L = frame.GetLeft();
  // A picture smaller than the frame both ways keeps its size and is centred: 300 points in a
  // frame 648 wide start 324 - 150 = 174 from its left edge.
  if (pw < W && ph < H) {
    const float left = L + std::trunc(W * 0.5 - pw / 2), top = T + std::trunc(H * 0.5 - ph / 2);
    Need(shapes.AddPicture(picture, office::msoFalse, office::msoTrue, left, top, pw, ph));
  } else {
    // Inserted stretched to the frame's size; FitPicture then brings the proportions back.
    FitPicture(*Need(shapes.AddPicture(picture, office::msoFalse, office::msoTrue, L, T, W, H)), L, T, W, H);
  }
  // The picture takes the placeholder's place. Its position and size were read above, as they are
  // gone after this.
  frame.Delete();
  AddSpeakerNotes(slide, root, dialog, mode);
}

// Scaling to 1 relative to the original size undoes the stretching, so the true proportions can be
// measured. A picture wider than 4:3 takes the full width, others the full height. In a 640 x 480
// frame, 800 x 400 becomes 640 x 320, moved down by 80, and 300 x 400 becomes 360 x 480, moved
// right by 140.
void FitPicture(office::Shape& shape, float L, float T, float W, float H) {
  shape.ScaleWidth(1.0f, office::msoTrue, office::msoScaleFromTopLeft);
  shape.ScaleHeight(1.0f, office::msoTrue, office::msoScaleFromTopLeft);
  const float width = shape.GetWidth(), height = shape.GetHeight();
  if (width * 3 > height * 4) {
    const float r = height / width;
    shape.SetWidth(W);
    shape.SetHeight(shape.GetWidth() * r);
    shape.SetTop(T + (H - shape.GetHeight()) * 0.5f);
  } else {
    const float r = width / height;
    shape.SetHeight(H);
    shape.SetWidth(shape.GetHeight() * r);
    shape.SetLeft(L + (W - shape.GetWidth()) * 0.5f);
  }
}

void CPowerpointExporter::AddBulletSlide(office::Presentation& presentation, bool fromAffinity,
                                         const TExportToPowerPointDialog& dialog, EExportPictureMode mode,
                                         CIdea* root) {
  // Checked before the slide is appended, so that no empty slide is made.
  if (!root || (mode == epmOverview && !m_view->FindIdeaNode(root))) return;
  office::Slide& slide = AppendSlide(presentation, office::ppLayoutText);
  TextOf(Placeholder(slide, 1)).SetText(root->GetCaption());
  if (mode == epmOverview) {
    office::TextRange& body = TextOf(Placeholder(slide, 2));
    // The overview lists direct children without going deeper, so no indent is set.
    for (const TExportChild& child : ExportChildren(*m_view, root))
      Need(body.InsertAfter(child.idea->GetCaption() + std::u16string(kLineEnd)));
  } else if (mode == epmAsShown) {
    AddVisibleBullets(slide, root, fromAffinity);
  } else {
    AddAllBullets(slide, root, fromAffinity);
  }
  AddSpeakerNotes(slide, root, dialog, mode);
}

void CPowerpointExporter::AddVisibleBullets(office::Slide& slide, CIdea* idea, bool fromAffinity) {
  AddBullets(slide, idea, fromAffinity, /*visibleOnly=*/true);
}

void CPowerpointExporter::AddAllBullets(office::Slide& slide, CIdea* idea, bool fromAffinity) {
  AddBullets(slide, idea, fromAffinity, /*visibleOnly=*/false);
}

// Each idea is appended at the end of the text before its children, so the bullets read depth
// first. Skipping a hidden child skips everything below it as well. The recursion goes as deep as
// the idea tree.
void CPowerpointExporter::AddBullets(office::Slide& slide, CIdea* idea, bool fromAffinity, bool visibleOnly) {
  for (const TExportChild& child : ExportChildren(*m_view, idea)) {
    if (visibleOnly && !child.node->GetVisible()) continue;
    office::TextRange& added =
        *Need(TextOf(Placeholder(slide, 2)).InsertAfter(child.idea->GetCaption() + std::u16string(kLineEnd)));
    // On an affinity's slide the affinity is the title, so the ideas move up one step: level 2
    // gets indent 1 and level 3 indent 2. Level 1 stays, as 1 is PowerPoint's lowest indent, and
    // deep levels share the highest.
    int level = child.idea->GetLevel();
    if (fromAffinity && level > 1) --level;
    added.SetIndentLevel(std::min(level, office::kMaxIndentLevel));
    AddBullets(slide, child.idea, fromAffinity, visibleOnly);
  }
}

// Takes the same mode as the slide, so the notes cover the ideas the slide shows. The overview's
// notes start from the document's central question and stop at its direct children.
void CPowerpointExporter::AddSpeakerNotes(office::Slide& slide, CIdea* root, const TExportToPowerPointDialog& dialog,
                                          EExportPictureMode mode) {
  if (!dialog.xbNotes->Checked()) return;
  if (mode == epmOverview) {
    CIdea* cq = m_document->GetCQ();
    if (!m_view->FindIdeaNode(cq)) return;
    if (*cq->GetComments()) AddNote(slide, *cq);
    for (const TExportChild& child : ExportChildren(*m_view, cq))
      if (*child.idea->GetComments()) AddNote(slide, *child.idea);
  } else if (mode == epmAsShown) {
    AddVisibleNotes(m_view->FindIdeaNode(root), root, slide);
  } else {
    AddAllNotes(m_view->FindIdeaNode(root), root, slide);
  }
}

void CPowerpointExporter::AddVisibleNotes(TFlowNode*, CIdea* idea, office::Slide& slide) {
  AddNotes(idea, slide, /*visibleOnly=*/true);
}

void CPowerpointExporter::AddAllNotes(TFlowNode*, CIdea* idea, office::Slide& slide) {
  AddNotes(idea, slide, /*visibleOnly=*/false);
}

// An idea without comments adds no note, but its children are still visited. The starting idea is
// noted whether or not its own node is visible.
void CPowerpointExporter::AddNotes(CIdea* idea, office::Slide& slide, bool visibleOnly) {
  if (!idea) return;
  if (*idea->GetComments()) AddNote(slide, *idea);
  for (const TExportChild& child : ExportChildren(*m_view, idea))
    if (!visibleOnly || child.node->GetVisible()) AddNotes(child.idea, slide, visibleOnly);
}

// The caption bold and underlined at level 1 (an empty caption an empty line), the
// comments plain at level 2, then an empty line.
void CPowerpointExporter::AddNote(office::Slide& slide, const CIdea& idea) {
  // On a notes page the first placeholder is the slide's image and the second the notes text.
  // Notes are appended there, so the ideas of one slide follow each other.
  office::Shape& notes = *Need(Need(Need(Need(slide.GetNotesPage())->GetShapes())->GetPlaceholders())->Item(2));
  office::TextRange& text = TextOf(notes);
  // InsertAfter returns just the added text, so the formatting does not spread to earlier notes.
  Format(*Need(text.InsertAfter(*idea.GetCaption() ? idea.GetCaption() : kLineEnd)), true, 1);
  Need(text.InsertAfter(kLineEnd));
  Format(*Need(text.InsertAfter(idea.GetComments())), false, 2);
  Need(text.InsertAfter(std::u16string(kLineEnd) + kLineEnd));
}

void TBrainstormView::OnExportToPowerPointClick(TObject* sender) {
  // Copied before the export, which may rearrange the view, so that the restore gets the layout
  // from before.
  const int layoutType = m_options.layoutType, layoutDirection = m_options.layoutDirection;
  bool layoutChanged = false;
  // Lives until the handler ends, so drawing stays locked while the layout is restored as well;
  // the inner block destroys the exporter before that.
  const TLockedDrawing locked(*fcFlow);
  {
    auto exporter = std::make_unique<CPowerpointExporter>();
    exporter->Init(m_doc, fcFlow, Screen->PixelsPerInch(), layoutType, this);
    exporter->Export(sender, &layoutChanged);
  }
  if (layoutChanged) RestoreExportLayout(layoutType, layoutDirection);
}
