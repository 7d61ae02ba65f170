// The find and spelling engines' events objects over the view's handlers.
#include "lv/htmlview/HtmlEngineEvents.h"

#include <utility>

#include "lv/htmlview/HtmlViewUtils.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/Htmltext.h"

namespace {

// One template serves both engines because their interfaces declare the same two callbacks. A
// handler left empty is skipped, since calling an empty std::function would throw.
template <class Events>
class CEngineEvents final : public Events {
 public:
  explicit CEngineEvents(TEngineEventHandlers handlers) : m_handlers(std::move(handlers)) {}
  void OnElementSelected(IHTMLElement* element) override {
    if (m_handlers.selected) m_handlers.selected(element);
  }
  void OnElementChanged(IHTMLElement* element) override {
    if (m_handlers.changed) m_handlers.changed(element);
  }

 private:
  TEngineEventHandlers m_handlers;
};

}  // namespace

std::shared_ptr<IFindReplaceHelperEvents> MakeFindReplaceEvents(TEngineEventHandlers handlers) {
  return std::make_shared<CEngineEvents<IFindReplaceHelperEvents>>(std::move(handlers));
}

std::shared_ptr<ISpellCheckHelperEvents> MakeSpellCheckEvents(TEngineEventHandlers handlers) {
  return std::make_shared<CEngineEvents<ISpellCheckHelperEvents>>(std::move(handlers));
}

platform::ComPtr<IHTMLElement> EnclosingClvControl(IHTMLElement* element) {
  if (!element) return {};
  CHtmlElemFindCLVControls find;
  // The upward walk meets the innermost control first, so index 0 below is the nearest one: for a
  // bold run in a control that itself lies in another, the inner control is returned.
  IterateHtmlDocUp(element, &find);
  platform::ComPtr<IHTMLElement> control;
  find.GetElement(ComOut(control), 0);
  return control;
}
