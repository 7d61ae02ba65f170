// The find and spelling engines' events objects over the view's handlers.
#include "lv/formview/FormEngineEvents.h"

#include <utility>

#include "webtext/io/Htmltext.h"

namespace {

// One template serves both engines, since each interface has the same two callbacks; Events picks
// the one to implement.
template <class Events>
class CEngineEvents final : public Events {
 public:
  explicit CEngineEvents(TEngineEventHandlers handlers) : m_handlers(std::move(handlers)) {}
  void OnElementSelected(IHTMLElement* element) override {
    // Either handler may be left empty; calling an empty std::function would throw, so the event
    // is dropped.
    if (m_handlers.selected) m_handlers.selected(element);
  }
  void OnElementChanged(IHTMLElement* element) override {
    if (m_handlers.changed) m_handlers.changed(element);
  }

 private:
  TEngineEventHandlers m_handlers;
};

}  // namespace

// The returned pointer owns the object and must be kept for as long as an engine uses it.
std::shared_ptr<IFindReplaceHelperEvents> MakeFindReplaceEvents(TEngineEventHandlers handlers) {
  return std::make_shared<CEngineEvents<IFindReplaceHelperEvents>>(std::move(handlers));
}

std::shared_ptr<ISpellCheckHelperEvents> MakeSpellCheckEvents(TEngineEventHandlers handlers) {
  return std::make_shared<CEngineEvents<ISpellCheckHelperEvents>>(std::move(handlers));
}
