#pragma once
// A diagram shape's copy of its core object's hyperlink: the label, the address and the
// hyperlink icon in its marker slot. The link itself lives in the core object; the shape
// only shows it. User-interface thread only.

#include "lv/viewbase/ShapeChange.h"

class CHyperlink;
class TFlowShape;

// The marker slot of the hyperlink icon, and its image.
inline constexpr int kShapeHyperlinkMarker = 1;

enum class EHyperlinkIcons { kHidden, kShown };

// The shape takes the link's display text and address; the icon shows while icons are
// shown and the link's address is not empty.
void ShowShapeHyperlink(TFlowShape& shape, const CHyperlink& link, EHyperlinkIcons icons);
// No icon, label or address; kChanged when the shape showed any.
EShapeChange HideShapeHyperlink(TFlowShape& shape);
// The link points nowhere: an external link without display text, address, tool view or
// hint. The name of the tool it pointed at stays.
void ClearHyperlink(CHyperlink& link);
