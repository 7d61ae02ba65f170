#pragma once
// Optional sections of a form page (DIV "clv:control" "optionalsection" around a body
// "optionalsectionbody"). CHtmlElemOptSectState keeps each section's open state across page
// loads in the form document's property map, under "\View\OptSectionState" followed by the
// section's id ("collapsed" or "expanded"); a section never recorded opens collapsed.
// CHtmlElemOptSectSize turns the percent width of a section outside tables into pixels of
// the laid-out page.

#include <string>

#include "webtext/dom/HtmlWalkers.h"

class CPropertyMap;

// The start of every section's state key.
inline constexpr const char16_t kOptSectionStateKey[] = u"\\View\\OptSectionState";

class CHtmlElemOptSectState : public CHtmlElemAccess {
 public:
  enum EMode : int { kApply = 0, kRecord = 1 };
  // Any mode but kApply records. The map is borrowed.
  CHtmlElemOptSectState(int mode, CPropertyMap* propertyMap);
  bool OnElementFound(IHTMLElement* element) override;

 private:
  CPropertyMap* m_propertyMap;
  int m_mode;
  std::u16string m_kind;
};

// Drops every stored section state, then records the sections now in the page.
void RecordOptSectionStates(IDispatch* document, CPropertyMap* propertyMap);

class CHtmlElemOptSectSize : public CHtmlElemAccess {
 public:
  CHtmlElemOptSectSize();
  bool OnElementFound(IHTMLElement* element) override;

 private:
  int PageWidth(IHTMLElement* element);

  // The body's scroll width, measured once per walk (0 until then, -1 when unmeasurable).
  int m_pageWidth = 0;
};
