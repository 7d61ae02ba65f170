#pragma once
// The pictures of the brainstorm diagram that the Word and PowerPoint exports put into
// their documents. A picture is a metafile of the items selected in the diagram at that
// moment, so each kind first brings the diagram into a temporary state (expanded and
// collapsed ideas, hidden collapse markers, selection), copies the selection and puts
// expansion and markers back (TBrainstormView::RenderOverviewPicture, RenderShownPicture,
// RenderExpandedMetafile). An export section remembers the user's selection before it and
// selects the same items again after it (TExportSelection). The pictures go into the
// document in memory, drawn as PNG: no file is involved. User-interface thread only.

#include <vector>

#include "platform/office/Picture.h"

class CIdea;
class TBrainstormView;
class TFlowItem;
namespace vcl {
class TMetafile;
}

enum EExportPictureMode : int {
  epmOverview = 0,  // the central question with its direct children, each collapsed
  epmAsShown = 1,   // an idea's branch as displayed, collapsed ideas staying collapsed
  epmExpanded = 2,  // an idea's branch with every collapsed idea below it expanded
};

// The selection of a view before an export section: the selected idea nodes of the
// central question's tree in preorder, then a selected title.
class TExportSelection {
 public:
  explicit TExportSelection(TBrainstormView& view);
  // Empties the diagram's selection, then selects the remembered items in their order.
  void Restore();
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
