/*
 * Copies a link's text and address onto a diagram shape or takes them off, and empties a core
 * link. Showing and hiding write the same marker slot, label and address; ClearHyperlink changes
 * only the core link.
 */
#include "lv/viewbase/ShapeHyperlink.h"

#include "core/document/Hyperlink.h"
#include "lv/diagram/FlowShape.h"

namespace {

constexpr int kNoIcon = -1;

}  // namespace

void ShowShapeHyperlink(TFlowShape& shape, const CHyperlink& link, EHyperlinkIcons icons) {
  // Reads the first character to detect an empty address, so GetLink must not return null.
  const bool icon = *link.GetLink() && icons == EHyperlinkIcons::kShown;
  shape.SetMarkerIndex(kShapeHyperlinkMarker, icon ? kShapeHyperlinkMarker : kNoIcon);
  shape.Hyperlink().SetLabel(link.GetDisplay());
  shape.Hyperlink().SetHRef(link.GetLink());
}

EShapeChange HideShapeHyperlink(TFlowShape& shape) {
  // Must be read before the lines below clear what it tests.
  const bool shown = shape.GetMarkerIndex(kShapeHyperlinkMarker) != kNoIcon || !shape.Hyperlink().Label().empty() ||
                     !shape.Hyperlink().HRef().empty();
  shape.SetMarkerIndex(kShapeHyperlinkMarker, kNoIcon);
  shape.Hyperlink().SetLabel(u"");
  shape.Hyperlink().SetHRef(u"");
  return shown ? EShapeChange::kChanged : EShapeChange::kNone;
}

void ClearHyperlink(CHyperlink& link) {
  link.SetType(CHyperlink::htExternal);
  link.SetDisplay(u"");
  link.SetLink(u"");
  link.SetToolViewGuid(GUID{});
  link.SetToolViewHint(u"");
}
