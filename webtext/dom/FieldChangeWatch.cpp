/*
 * Watches one element by registering an observer with its document, which sets a flag at the first
 * relevant change; a new Watch replaces the observer and so starts with a clear flag.
 */
#include "webtext/dom/FieldChangeWatch.h"

#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlQuery.h"

using platform::ComPtr;

class CHtmlFieldChangeWatch::Observer : public html::MutationObserver {
 public:
  Observer(IHTMLElement* field, html::Node& node) : m_field(field), m_node(node) {
    m_node.OwnerDocument().AddObserver(this);
  }
  // The held element keeps its document alive until the observer has left it.
  ~Observer() { m_node.OwnerDocument().RemoveObserver(this); }
  Observer(const Observer&) = delete;
  Observer& operator=(const Observer&) = delete;

  void OnMutation(const html::Mutation& m) override {
    // The document reports changes anywhere in it, so the target is tested for lying in the
    // watched node. Runtime style changes do not count. The flag is never cleared, so later
    // changes skip the tree test.
    if (!m_changed && m.kind != html::Mutation::RuntimeStyle && m.target && m_node.Contains(m.target)) m_changed = true;
  }
  bool Unchanged(IHTMLElement* field) const { return !m_changed && webtext::SameObject(field, m_field.get()); }

 private:
  ComPtr<IHTMLElement> m_field;
  html::Node& m_node;  // kept alive by m_field
  bool m_changed = false;
};

CHtmlFieldChangeWatch::CHtmlFieldChangeWatch() = default;
CHtmlFieldChangeWatch::~CHtmlFieldChangeWatch() = default;

void CHtmlFieldChangeWatch::Watch(IHTMLElement* field) {
  // The old observer goes first, so a null field or one from another engine leaves nothing
  // watched.
  m_observer.reset();
  html::Node* node = field ? html::NodeFromInterface(field) : nullptr;
  if (node) m_observer = std::make_unique<Observer>(field, *node);
}

bool CHtmlFieldChangeWatch::Unchanged(IHTMLElement* field) const {
  return field && m_observer && m_observer->Unchanged(field);
}
