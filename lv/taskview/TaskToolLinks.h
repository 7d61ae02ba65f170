#pragma once
// How a task's tool link shows: the picture of the Tool column's image list (the blank
// picture, the toolkit's pictures from 1, then the item pictures past the toolkit's) and
// the label that names the tool. Shared by the grid's Tool cells and the property dialog.

#include <string>

#include "platform/base/Com.h"

class CDocument;
class CTask;

enum class EToolLinkState {
  kNone,       // no view class: the blank picture, "Click to add a value"
  kShown,      // a known view class: `image` and `label` are set
  kOtherView,  // a view class the list does not know: the cell stays as it is
  kDangling,   // the link's data category is gone: blank picture, the link is cleared
};

struct CToolLinkLook {
  EToolLinkState state = EToolLinkState::kNone;
  int image = 0;
  std::u16string label;
};

// `view` is the link's view class (or the document's default one), `hint` the link's view
// hint, `name` the tool document's name, `category` the display name of the hint's data
// category (empty when there is none) and `toolkitCount` the toolkit's picture count.
CToolLinkLook ToolLinkLook(const GUID& view, const std::u16string& hint, const std::u16string& name,
                           const std::u16string& category, int toolkitCount);

// Both GUIDs of the task's link null and its hint empty.
void ClearToolLink(CTask* task);
// The display name of the data category of that type in the document's data store; empty
// when there is no store or no such category.
std::u16string CategoryDisplayName(CDocument* document, const std::u16string& hint);
