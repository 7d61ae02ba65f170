/*
 * Brings the diagram into a passing state, copies its selected items into a metafile and puts
 * expansion and selection marks back from recorded node states. The render methods share
 * m_nodeStates: they clear it first, record each node before changing it and end with
 * RestoreNodeStates, all with the item-changed handler off. RenderExportPicture chooses the render
 * method by mode, and ExportPicture turns the metafile into a PNG with a size in points. The
 * remaining functions switch the layout for an export, list ideas in connector order and report
 * the written files.
 */
#include "lv/brainstormview/BrainstormExportPictures.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/document/PropertyMap.h"
#include "groundwork/Format.h"
#include "groundwork/MessageText.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "platform/gfx/Image.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;

namespace {

// The connectors that leave the node towards another node, in its connector order.
std::vector<TFlowLink*> LeavingLinks(TFlowNode* node) {
  std::vector<TFlowLink*> links;
  TNodeLinks& all = node->Links();
  for (int i = 0; i < all.GetCount(); ++i) {
    auto* link = static_cast<TFlowLink*>(all.GetItem(i));
    // Connectors arriving from a parent are left out, which keeps the walks below going downwards.
    // Those without an end node are dropped too, so callers use GetEndNode() without a null test.
    if (link->GetBeginNode() == node && link->GetEndNode()) links.push_back(link);
  }
  return links;
}

// Null without a document, without a central question or when the question has no node; each
// caller tests for it.
TFlowShape* CentralQuestionNode(const TBrainstormView& view) {
  const CBrainstormDocument* doc = view.BrainstormDocument();
  return doc && doc->GetCQ() ? view.FindIdeaNode(doc->GetCQ()) : nullptr;
}

// The item-changed handler off for the scope, so that neither the document nor its
// stored diagram sees the moment.
class TQuietPicture {
 public:
  // The view offers only a toggle, so the earlier state is remembered. If the handler was off
  // already, as in a nested scope, neither end toggles; otherwise the scope would switch it on.
  explicit TQuietPicture(TBrainstormView& view) : m_view(view), m_wasOn(view.ItemChangedEventsOn()) {
    if (m_wasOn) m_view.ToggleItemChangedEvents();
  }
  ~TQuietPicture() {
    if (m_wasOn) m_view.ToggleItemChangedEvents();
  }
  TQuietPicture(const TQuietPicture&) = delete;
  TQuietPicture& operator=(const TQuietPicture&) = delete;

 private:
  TBrainstormView& m_view;
  bool m_wasOn;
};

// A selected node is found even when its parent is not selected, as the walk goes through every
// idea node. Visited nodes are not tracked, so the connectors must form a tree.
void RememberPreorder(std::vector<TFlowItem*>& items, TFlowNode* node) {
  if (node->GetSelected()) items.push_back(node);
  for (TFlowLink* link : LeavingLinks(node))
    if (link->GetEndNode()->Data) RememberPreorder(items, link->GetEndNode());
}

}  // namespace

// Holds plain pointers to the chart's items, so none of them may be deleted before Restore.
// Selected connectors are not remembered.
TExportSelection::TExportSelection(TBrainstormView& view) : m_view(view) {
  if (TFlowShape* question = CentralQuestionNode(view)) RememberPreorder(m_items, question);
  if (TFlowShape* title = view.TitleNode(); title && title->GetSelected()) m_items.push_back(title);
}

void TExportSelection::Restore() const {
  TFlowChart& chart = *m_view.Flow();
  // Clears first, since rendering leaves its own additions in the selection.
  chart.SetSelected(nullptr);
  for (TFlowItem* item : m_items) chart.Selection().Add(item);
}

// A collapsed central question opens for the picture; the node, whether it opened, and
// whether it was selected then.
TBrainstormView::TOpenedQuestion TBrainstormView::OpenCentralQuestion() {
  TOpenedQuestion question{CentralQuestionNode(*this)};
  if (question.node && !question.node->IsExpanded()) {
    // Read before ExpandNode, so that it tells the state before the diagram was touched.
    question.wasSelected = fcFlow->Selection().Contains(question.node);
    question.opened = true;
    ExpandNode(question.node, ENestedCollapses::kKeep);
  }
  return question;
}

// Does not collapse anything itself: it leaves a record that the next RestoreNodeStates works
// from, so it must come before that call.
void TBrainstormView::CloseCentralQuestion(const TOpenedQuestion& question) {
  if (question.opened) m_nodeStates.Record(question.node, {.wasCollapsed = true, .wasSelected = question.wasSelected});
}

void TBrainstormView::RenderOverviewPicture(TMetafile* metafile) {
  if (!metafile) return;
  const TQuietPicture quiet(*this);
  // Records left from an earlier use would otherwise be applied to this picture's nodes at the
  // end.
  m_nodeStates.Clear();
  const TOpenedQuestion question = OpenCentralQuestion();
  TFlowItems& selection = fcFlow->Selection();
  if (question.node) {
    selection.Add(question.node);
    for (TFlowLink* link : LeavingLinks(question.node)) {
      auto* child = dynamic_cast<TFlowShape*>(link->GetEndNode());
      if (!child) continue;
      // Recorded before the child is selected and collapsed, because both steps change what is
      // noted here.
      m_nodeStates.Record(child, {.expandOnRestore = child->IsExpanded(), .wasSelected = selection.Contains(child)});
      // The copy takes selected items only; without the connector the child would appear with no
      // line to the question.
      selection.Add(link);
      selection.Add(child);
      CollapseNode(child);
    }
  }
  fcFlow->CopyToMetafile(metafile, TFlowChart::TCopyScope::kSelection);
  // The children are put back first, while the question is still open. Only then is the question's
  // own state recorded, for the last RestoreNodeStates to take up.
  if (question.opened) {
    RestoreNodeStates();
    CloseCentralQuestion(question);
  }
  RestoreNodeStates();
}

void TBrainstormView::RenderShownPicture(TMetafile* metafile, CIdea* root) {
  if (!metafile) return;
  const TQuietPicture quiet(*this);
  m_nodeStates.Clear();
  // The question is opened before the branch is selected, because SelectVisibleSubtree works on
  // what the diagram shows.
  const TOpenedQuestion question = OpenCentralQuestion();
  if (TFlowShape* node = FindIdeaNode(root)) {
    SelectVisibleSubtree(node);
    HideCollapseMarkers(node);
  }
  fcFlow->CopyToMetafile(metafile, TFlowChart::TCopyScope::kSelection);
  CloseCentralQuestion(question);
  RestoreNodeStates();
}

void TBrainstormView::ApplyFishboneLayout(TObject*) { SwitchExportLayout(blFishbone); }

void TBrainstormView::ApplyTreeLayout(TObject*) { SwitchExportLayout(blTree); }

// Changes both the view's options, which LayoutDiagram reads, and the document's property map,
// which ReadOptions reads later; with only one of them set, the two would disagree.
void TBrainstormView::SwitchExportLayout(int layoutType) {
  m_options.layoutType = layoutType;
  if (m_doc && m_doc->GetPropertyMap())
    m_doc->GetPropertyMap()->SetValue(u"\\Layout\\Type", groundwork::BaseIntToStr(layoutType, 10).c_str());
  LayoutDiagram();
}

void TBrainstormView::RestoreExportLayout(int layoutType, int layoutDirection) {
  // Set before the type, because applying a type lays the diagram out at once with the current
  // direction. For any other type only the direction is put back and no layout runs.
  m_options.layoutDirection = layoutDirection;
  if (layoutType == blFishbone) ApplyFishboneLayout(nullptr);
  if (layoutType == blTree) ApplyTreeLayout(nullptr);
}

std::unique_ptr<TMetafile> TBrainstormView::ShownBranchesPicture(EExportItems items) {
  auto metafile = std::make_unique<TMetafile>();
  RenderExpandedMetafile(metafile.get(), EPictureBranches::kVisible,
                         items == eiSelection ? EPictureScope::kSelection : EPictureScope::kTree, EPictureTitle::kWith);
  return metafile;
}

// Appends to both lists together, so a picture and its name share an index.
void TBrainstormView::GetExportMetafiles(TMetafiles& metafiles, std::vector<std::u16string>& names,
                                         EExportItems items) {
  metafiles.push_back(ShownBranchesPicture(items));
  names.push_back(u"flowchart");
}

// The root matters only to the as-shown mode and fromSelection only to the expanded one.
void RenderExportPicture(TBrainstormView& view, TMetafile& metafile, EExportPictureMode mode, CIdea* root,
                         bool fromSelection) {
  switch (mode) {
    case epmOverview: view.RenderOverviewPicture(&metafile); break;
    case epmAsShown: view.RenderShownPicture(&metafile, root); break;
    case epmExpanded:
      view.RenderExpandedMetafile(&metafile, EPictureBranches::kAll,
                                  fromSelection ? EPictureScope::kSelection : EPictureScope::kTree,
                                  EPictureTitle::kWithout);
      break;
  }
}

office::Picture ExportPicture(const TMetafile& metafile, int pixelsPerInch) {
  const std::vector<std::uint8_t> png = metafile.Image().Encode(gfx::ImageFormat::Png);
  // A resolution of zero or below falls back to 96. Being a double, it keeps the fractions: 960
  // pixels at 96 give 720 points, and 100 pixels give 75.
  const double dpi = pixelsPerInch > 0 ? pixelsPerInch : 96;
  return {std::string(png.begin(), png.end()), office::PictureFormat::kPng, metafile.Width() / dpi * 72,
          metafile.Height() / dpi * 72};
}

std::vector<TExportChild> ExportChildren(const TBrainstormView& view, const CIdea* idea) {
  std::vector<TExportChild> children;
  TFlowShape* node = view.FindIdeaNode(idea);
  if (!node) return children;
  for (TFlowLink* link : LeavingLinks(node))
    if (auto* child = static_cast<CIdea*>(link->GetEndNode()->Data)) children.push_back({link->GetEndNode(), child});
  return children;
}

std::vector<CIdea*> ExportAffinities(const TBrainstormView& view) {
  std::vector<CIdea*> affinities;
  const CBrainstormDocument* doc = view.BrainstormDocument();
  if (!doc) return affinities;
  for (const TExportChild& child : ExportChildren(view, doc->GetCQ()))
    if (child.idea->GetType() == CIdea::itAffinity) affinities.push_back(child.idea);
  return affinities;
}

TLockedDrawing::TLockedDrawing(TWinControl& control) : m_locked(LockWindowUpdate(control.Handle())) {}

// Windows locks one window at a time and refuses a second. The release runs only if this object
// got the lock, or it would end the lock of another window.
TLockedDrawing::~TLockedDrawing() {
  if (m_locked) LockWindowUpdate(0);
}

std::u16string ExportFileName(const TBrainstormView& view) {
  const CBrainstormDocument* doc = view.BrainstormDocument();
  return doc && *doc->GetName() ? std::u16string(doc->GetName()) : LoadLvString(IDS_UNNAMED);
}

void ReportExportedFiles(const std::vector<office::SavedFile>& files) {
  for (const office::SavedFile& file : files) {
    const std::u16string path = platform::FromUtf8(file.path);
    // A file that was not written gets only this message, since the opener is looked at in the
    // other branch.
    if (!file.written) {
      // A failed file may come without a path; the message then names the documents folder.
      const std::string where = file.path.empty() ? platform::DocumentsFolder() : file.path;
      ShowMessageBox(groundwork::Format(LoadLvString(IDS_BS_EXPORT_NOT_WRITTEN).c_str(),
                                        groundwork::Isolated(platform::FromUtf8(where))),
                     mtError, MsgDlgSet({mbOK}));
    } else if (!file.openerStarted) {
      ShowMessageBox(groundwork::Format(LoadLvString(IDS_BS_EXPORT_NOT_OPENED).c_str(), groundwork::Isolated(path)),
                     mtInformation, MsgDlgSet({mbOK}));
    }
  }
}
