#pragma once
// Whether a page element's content changed since a moment: the element is watched from
// Watch on, and any change below it (its text, an element or attribute inside it, its own
// attributes) makes Unchanged false until it is watched again. What a caller derived from
// the element then (a value found acceptable, say) may be reused while nothing changed, so
// that a check asked at every idle pass costs nothing without typing in between and reads
// the element only after a change. Only pages of our own engine are watched: for another
// document Unchanged is always false. One thread, the page's.

#include <memory>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class CHtmlFieldChangeWatch {
 public:
  CHtmlFieldChangeWatch();
  ~CHtmlFieldChangeWatch();
  CHtmlFieldChangeWatch(const CHtmlFieldChangeWatch&) = delete;
  CHtmlFieldChangeWatch& operator=(const CHtmlFieldChangeWatch&) = delete;

  // Watches `field` from now on (null: nothing).
  void Watch(IHTMLElement* field);
  void Forget() { Watch(nullptr); }
  // `field` is the watched element and nothing in it changed since Watch.
  bool Unchanged(IHTMLElement* field) const;

 private:
  class Observer;
  std::unique_ptr<Observer> m_observer;  // null while nothing is watched
};
