#pragma once
// The events objects the page's find and spelling engines call, made over two handlers:
// a match or word about to be selected, and an element whose text the engine changed.
// Kept apart from the view's headers, whose find events carry a search record of the same
// name as the engines' own. The engines borrow the objects; the views that hand them out
// keep one of each for their lifetime.

#include <functional>
#include <memory>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class IFindReplaceHelperEvents;
class ISpellCheckHelperEvents;

struct TEngineEventHandlers {
  std::function<void(IHTMLElement*)> selected;
  std::function<void(IHTMLElement*)> changed;
};

std::shared_ptr<IFindReplaceHelperEvents> MakeFindReplaceEvents(TEngineEventHandlers handlers);
std::shared_ptr<ISpellCheckHelperEvents> MakeSpellCheckEvents(TEngineEventHandlers handlers);

// The nearest element at or above `element` that is a form control ("clv:control"), or
// null. The engines report the element around the changed text, which may be a run of
// formatting inside the control that holds the value.
platform::ComPtr<IHTMLElement> EnclosingClvControl(IHTMLElement* element);
