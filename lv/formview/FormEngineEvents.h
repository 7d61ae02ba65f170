#pragma once
// The events objects the page's find and spelling engines call, made over two handlers:
// a match or word about to be selected, and an element whose text the engine changed.
// Kept apart from the view's headers, whose find events carry a search record of the same
// name as the engines' own. The engines borrow the objects.

#include <functional>
#include <memory>

#include "platform/html/mshtml/MsHtml.h"

class IFindReplaceHelperEvents;
class ISpellCheckHelperEvents;

struct TEngineEventHandlers {
  std::function<void(IHTMLElement*)> selected;
  std::function<void(IHTMLElement*)> changed;
};

std::shared_ptr<IFindReplaceHelperEvents> MakeFindReplaceEvents(TEngineEventHandlers handlers);
std::shared_ptr<ISpellCheckHelperEvents> MakeSpellCheckEvents(TEngineEventHandlers handlers);
