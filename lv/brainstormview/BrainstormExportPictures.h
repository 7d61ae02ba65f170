#pragma once
// The pictures of the brainstorm diagram that the Word and PowerPoint exports put into
// their documents. A picture is a metafile of the items selected in the diagram at that
// moment, so each kind first brings the diagram into a temporary state (expanded and
// collapsed ideas, hidden collapse markers, selection), copies the selection and puts
// expansion and markers back (TBrainstormView::RenderOverviewPicture, RenderShownPicture,
// RenderExpandedMetafile). An export section remembers the user's selection before it and
// selects the same items again after it (TExportSelection). The pictures go into the
// document in memory, drawn as PNG: no file is involved. Also here: what else the two
// exports share (the children of an idea on the diagram, the affinities, the error that
// ends an export when the office model answers nothing, the report of the written files).
// User-interface thread only.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/office/OfficeFile.h"
#include "platform/office/Picture.h"

class CIdea;
class TBrainstormView;
class TFlowItem;
class TFlowNode;
namespace vcl {
class TWinControl;
class TMetafile;
}  // namespace vcl

enum EExportPictureMode : int {
  epmOverview = 0,  // the central question with its direct children, each collapsed
  epmAsShown = 1,   // an idea's branch as displayed, collapsed ideas staying collapsed
  epmExpanded = 2,  // an idea's branch with every collapsed idea below it expanded
};

// The selection of a view before an export section: the selected idea nodes of the
// central question's tree in preorder, then a selected title. The section's end gives it
// back, also when the section ends early.
class TExportSelection {
 public:
  explicit TExportSelection(TBrainstormView& view);
  ~TExportSelection() { Restore(); }
  TExportSelection(const TExportSelection&) = delete;
  TExportSelection& operator=(const TExportSelection&) = delete;
  // Empties the diagram's selection, then selects the remembered items in their order.
  void Restore() const;
  const std::vector<TFlowItem*>& Items() const { return m_items; }

 private:
  TBrainstormView& m_view;
  std::vector<TFlowItem*> m_items;  // the chart's
};

// The picture of the mode: the overview of the central question, the root idea as shown,
// or expanded from the selection (fromSelection) or from the central question.
void RenderExportPicture(TBrainstormView& view, vcl::TMetafile& metafile, EExportPictureMode mode, CIdea* root,
                         bool fromSelection);

// The metafile drawn as a PNG whose natural size is the metafile's at `pixelsPerInch`
// (pixels / pixelsPerInch × 72 points).
office::Picture ExportPicture(const vcl::TMetafile& metafile, int pixelsPerInch);

// The children of an idea as the exports visit them: the ideas at the far ends of the
// connectors that start at the idea's node, in that node's connector order. None for an
// idea without a node.
struct TExportChild {
  TFlowNode* node;
  CIdea* idea;
};
std::vector<TExportChild> ExportChildren(const TBrainstormView& view, const CIdea* idea);
// The children of the central question whose type is affinity.
std::vector<CIdea*> ExportAffinities(const TBrainstormView& view);

// An office object that should be there is not: the export ends at that point, keeping
// what it wrote.
class EExportStopped : public std::runtime_error {
 public:
  EExportStopped() : std::runtime_error("the office model answered nothing") {}
};
template <class T>
T* Need(T* object) {
  if (!object) throw EExportStopped();
  return object;
}

// Window updates of the control stay locked for the scope (as the window system allows,
// one window at a time).
class TLockedDrawing {
 public:
  explicit TLockedDrawing(vcl::TWinControl& control);
  ~TLockedDrawing();
  TLockedDrawing(const TLockedDrawing&) = delete;
  TLockedDrawing& operator=(const TLockedDrawing&) = delete;

 private:
  bool m_locked;
};

// The name the exported files are made from: the document's name, or "Unnamed".
std::u16string ExportFileName(const TBrainstormView& view);
// Tells the user about a document that could not be written or opened; a document that
// opened needs no word.
void ReportExportedFiles(const std::vector<office::SavedFile>& files);
