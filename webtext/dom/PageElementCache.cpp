/*
 * Keeps a list of the page elements that carry given marker attributes and reuses it until the
 * page changes. Elements asks the current Watch whether the list still holds and otherwise has
 * Collect build a new one, in which each element has a bit mask of its markers. For an engine
 * document Collect then installs a Watch, an observer that marks the list stale; other documents
 * get none and are collected again on each call. OfferPageElements plays such a list to a visitor,
 * filtered by markers and by the visitor's tags.
 */
#include "webtext/dom/PageElementCache.h"

#include <algorithm>
#include <utility>

#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"

using platform::ComPtr;

namespace {

bool NamedIn(const std::vector<std::u16string>& names, std::u16string_view name) {
  return std::any_of(names.begin(), names.end(),
                     [name](const std::u16string& listed) { return platform::EqualsNoCaseAscii(listed, name); });
}

// A null result covers both a null document and one of another implementation; Collect tests for
// null itself before it calls this.
html::Document* EngineDocument(IDispatch* document) {
  html::Node* node = document ? html::NodeFromInterface(document) : nullptr;
  return node && node->Type() == html::NodeType::Document ? static_cast<html::Document*>(node) : nullptr;
}

ComPtr<IHTMLElement> Wrap(html::Element& element) {
  IHTMLElement* wrapped = nullptr;
  if (html::QueryNode(element, IID_IHTMLElement, reinterpret_cast<void**>(&wrapped)) != S_OK) return {};
  return ComPtr<IHTMLElement>::Adopt(wrapped);
}

std::u16string TagOf(IHTMLElement* element) {
  // The call fills m_str directly, and the CComBSTR frees the string on every return.
  ATL::CComBSTR tag;
  if (FAILED(element->get_tagName(&tag.m_str)) || !tag.m_str) return {};
  return std::u16string(tag.m_str, tag.Length());
}

// Lists the marked elements of a document of another implementation.
class CMarkedElements : public CHtmlElemAccess {
 public:
  // Both vectors are held by reference, so the visitor must not outlive them; Collect uses it for
  // a single walk.
  CMarkedElements(const std::vector<std::u16string>& markers, std::vector<PageElement>& found)
      : m_markers(markers), m_found(found) {}
  bool OnElementFound(IHTMLElement* element) override {
    std::u16string value;
    uint32_t markers = 0;
    // Marker i sets bit i, so an element with markers 0 and 2 gets 1 + 4 = 5. The mask has 32
    // bits, and markers from index 32 on are not looked at, since shifting a 32-bit value that far
    // is undefined.
    for (size_t i = 0; i < m_markers.size() && i < 32; ++i)
      if (GetHTMLNodeAttribute(element, m_markers[i].c_str(), value)) markers |= uint32_t{1} << i;
    if (markers) m_found.push_back({ComPtr<IHTMLElement>(element), TagOf(element), markers});
    return true;
  }

 private:
  const std::vector<std::u16string>& m_markers;
  std::vector<PageElement>& m_found;
};

}  // namespace

// Watches one engine document: any change of its elements or of an attribute not named as
// the caller's own marks the list stale. A new page parsed into the same document tells no
// observer but brings a new root element; the old root is held, so its address is not
// reused. The document is held while watched.
class CHtmlPageElementCache::Watch : public html::MutationObserver {
 public:
  Watch(IDispatch* document, html::Document* engine, const std::vector<std::u16string>& ownAttributes)
      : m_document(document), m_engine(engine), m_root(engine->DocumentElement()), m_ownAttributes(ownAttributes) {
    if (m_root) m_heldRoot = Wrap(*m_root);
    m_engine->AddObserver(this);
  }
  // The destructor body runs before the members are released, so the document is still held by
  // m_document while the observer is taken off.
  ~Watch() { m_engine->RemoveObserver(this); }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  void OnMutation(const html::Mutation& m) override {
    switch (m.kind) {
      case html::Mutation::Inserted:
      case html::Mutation::Removed:
        // Text holds no elements, so adding or removing it leaves the list valid.
        if (m.child && m.child->Type() != html::NodeType::Text) m_stale = true;
        break;
      case html::Mutation::Attribute:
        // Changes to the caller's own attributes are let through. A marker must therefore not be
        // listed among them, or the list would keep outdated masks.
        if (!NamedIn(m_ownAttributes, m.name)) m_stale = true;
        break;
      // Neither kind adds or removes an element or a marker attribute.
      case html::Mutation::CharacterData:
      case html::Mutation::RuntimeStyle: break;
    }
  }
  bool Watches(IDispatch* document) const {
    // Compares interface pointers, so the list is reused only for the very pointer it was
    // collected with. A stale watch stays stale; Collect replaces it with a new one.
    return m_document.get() == document && !m_stale && m_engine->DocumentElement() == m_root;
  }

 private:
  ComPtr<IDispatch> m_document;
  html::Document* m_engine;  // kept alive by m_document
  html::Element* m_root;     // kept alive by m_heldRoot
  ComPtr<IHTMLElement> m_heldRoot;
  // Refers to the cache's own vector, passed in by Collect, so a watch must not outlive its cache.
  const std::vector<std::u16string>& m_ownAttributes;
  bool m_stale = false;
};

CHtmlPageElementCache::CHtmlPageElementCache(std::vector<std::u16string> markers,
                                             std::vector<std::u16string> ownAttributes)
    : m_markers(std::move(markers)), m_ownAttributes(std::move(ownAttributes)) {}

// Defined here because destroying the owned Watch needs its complete type.
CHtmlPageElementCache::~CHtmlPageElementCache() = default;

// Drops the cache's share of the list; a caller that still holds the shared list keeps it alive.
void CHtmlPageElementCache::Invalidate() {
  m_watch.reset();
  m_elements.reset();
}

CHtmlPageElementCache::List CHtmlPageElementCache::Elements(IDispatch* document, EReuse* reuse) {
  const bool kept = m_watch && m_watch->Watches(document);
  if (reuse) *reuse = kept ? EReuse::kReused : EReuse::kCollected;
  if (!kept) m_elements = Collect(document);
  return m_elements;
}

CHtmlPageElementCache::List CHtmlPageElementCache::Collect(IDispatch* document) {
  // The old watch goes first, so every return below that sets no new one makes the next Elements
  // call collect again. A null document gives an empty list and not a null pointer.
  Invalidate();
  auto elements = std::make_shared<std::vector<PageElement>>();
  if (!document) return elements;
  html::Document* engine = EngineDocument(document);
  if (!engine) {
    CMarkedElements marked(m_markers, *elements);
    IterateHtmlDoc(document, &marked);
    return elements;
  }
  for (html::Element* element : engine->AllElements()) {
    uint32_t markers = 0;
    // Uses the same bit for each marker as CMarkedElements, so a mask means the same for both
    // kinds of document.
    for (size_t i = 0; i < m_markers.size() && i < 32; ++i)
      if (element->HasAttribute(m_markers[i])) markers |= uint32_t{1} << i;
    if (!markers) continue;
    if (ComPtr<IHTMLElement> wrapped = Wrap(*element))
      elements->push_back({std::move(wrapped), element->TagName(), markers});
  }
  m_watch = std::make_unique<Watch>(document, engine, m_ownAttributes);
  return elements;
}

namespace {

bool HasTag(const PageElement& element, const std::vector<std::u16string>& tags) {
  return std::any_of(tags.begin(), tags.end(), [&element](const std::u16string& tag) {
    return tag == u"*" || platform::EqualsNoCaseAscii(element.tagName, tag);
  });
}

// False when the visitor stopped.
bool OfferEach(const std::vector<PageElement>& elements, CHtmlElemAccess* visitor,
               const std::vector<std::u16string>& tags, uint32_t markerMask) {
  for (const PageElement& element : elements) {
    // One shared bit is enough: an element with markers 5 is offered for mask 4 but not for mask
    // 2. An empty tag list lets all tags through.
    if (!(element.markers & markerMask) || (!tags.empty() && !HasTag(element, tags))) continue;
    if (!visitor->OnElementFound(element.element.get())) return false;
  }
  return true;
}

}  // namespace

// The caller must keep the list alive for the whole call, because a visitor that invalidates the
// cache drops the cache's share of it.
void OfferPageElements(const std::vector<PageElement>& elements, CHtmlElemAccess* visitor, uint32_t markerMask) {
  if (!visitor) return;
  const std::vector<std::u16string>& tags = visitor->m_TagNames;
  // The list is in document order, so one pass serves no tag, a single tag, or sorted output, and
  // offers an element once even if two tags match it.
  if (tags.size() < 2 || visitor->m_bSortBySourceIndex) {
    OfferEach(elements, visitor, tags, markerMask);
    return;
  }
  // Unsorted tags are offered group by group, as IterateHtmlDocByTagNames does: "input", "select"
  // gives all inputs before the first select. A visitor that stops ends the remaining groups too.
  for (const std::u16string& tag : tags)
    if (!OfferEach(elements, visitor, {tag}, markerMask)) return;
}
