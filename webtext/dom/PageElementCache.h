#pragma once
// The elements of a page that carry any of a few marking attributes, collected in one pass
// over the page and kept between passes while the page stays as it was. Whatever adds or
// removes an element, or sets or removes an attribute other than the ones a caller names
// as its own, makes the next call collect afresh, so a caller may keep what it derived
// from the elements (their attributes, their places) for as long as the list is reused.
// Only pages of our own engine are kept; for any other document every call collects
// afresh through the document's collection. One thread, the page's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class CHtmlElemAccess;

struct PageElement {
  platform::ComPtr<IHTMLElement> element;
  std::u16string tagName;  // as the engine reports it: upper case for HTML elements
  uint32_t markers = 0;    // bit i: the element has the cache's i-th marker
};

// Every marker: a mask for OfferPageElements.
inline constexpr uint32_t kAnyPageMarker = ~uint32_t{0};

class CHtmlPageElementCache {
 public:
  enum class EReuse { kCollected, kReused };

  // `markers` (at most 32): an element is listed when it has any of them. `ownAttributes`: attributes
  // whose changes leave the list valid (those the caller writes on each pass and never
  // derives anything from). Names compare without regard to case.
  CHtmlPageElementCache(std::vector<std::u16string> markers, std::vector<std::u16string> ownAttributes);
  ~CHtmlPageElementCache();
  CHtmlPageElementCache(const CHtmlPageElementCache&) = delete;
  CHtmlPageElementCache& operator=(const CHtmlPageElementCache&) = delete;

  using List = std::shared_ptr<const std::vector<PageElement>>;
  // The listed elements of the document in source order; `reuse` tells whether the list
  // is the one of the previous call. A null document gives an empty list. A list handed
  // out stays as it is while held, whatever later calls collect.
  List Elements(IDispatch* document, EReuse* reuse = nullptr);
  // The next call collects afresh.
  void Invalidate();

 private:
  class Watch;
  List Collect(IDispatch* document);

  std::vector<std::u16string> m_markers;
  std::vector<std::u16string> m_ownAttributes;
  std::unique_ptr<Watch> m_watch;  // null while nothing is kept
  List m_elements;
};

// Offers the listed elements that have any marker of the mask to the visitor as
// IterateHtmlDoc offers a page's: those of the visitor's tags (all without tags), grouped
// by tag in the order of its list or in source order when it asks for that, until it
// answers false.
void OfferPageElements(const std::vector<PageElement>& elements, CHtmlElemAccess* visitor,
                       uint32_t markerMask = kAnyPageMarker);
