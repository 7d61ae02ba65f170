#pragma once
// Internal hyperlinks of a form page (A elements, "clv:control" "hyperlink",
// "clv:hyperlink-type" "internal") follow the tools and data categories they lead to:
// CHtmlUpdateHyperlink applies a rename or a deletion that the form view observed,
// CHtmlHyperlinkOnViewOpen checks every link once when a form's page is first shown. Both
// collect the links to remove during the walk; the removal runs after it.

#include <string>
#include <vector>

#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlWalkers.h"

class CHyperlink;
class CProjectDocument;

class CHtmlUpdateHyperlink : public CHtmlElemAccess {
 public:
  enum class EChange { kRename, kRemove };
  // A renamed or deleted document: empty hints and its name; a changed category: its type,
  // its previous type when the type changed, and its display name. The project is borrowed.
  CHtmlUpdateHyperlink(EChange change, std::u16string newHint, std::u16string oldHint, std::u16string name,
                       CProjectDocument* project);
  bool OnElementFound(IHTMLElement* element) override;

 private:
  friend void RemoveCollectedHyperlinks(CHtmlUpdateHyperlink& visitor);
  EChange m_change;
  std::u16string m_newHint, m_oldHint, m_name;
  CProjectDocument* m_project;
  std::vector<platform::ComPtr<IHTMLElement>> m_remove;
};

// Removes the collected links that are still hyperlink controls and forgets them all.
void RemoveCollectedHyperlinks(CHtmlUpdateHyperlink& visitor);

class CHtmlHyperlinkOnViewOpen : public CHtmlElemAccess {
 public:
  explicit CHtmlHyperlinkOnViewOpen(CProjectDocument* project);
  bool OnElementFound(IHTMLElement* element) override;

 private:
  friend void RemoveBrokenHyperlinks(CHtmlHyperlinkOnViewOpen& visitor);
  CProjectDocument* m_project;
  std::vector<platform::ComPtr<IHTMLElement>> m_remove;
};

void RemoveBrokenHyperlinks(CHtmlHyperlinkOnViewOpen& visitor);

// The link record of a hyperlink control: its text as the display, the target from its
// hyperlink attributes, internal when "clv:hyperlink-type" is "internal".
void ReadHyperlinkControl(IHTMLElement* element, CHyperlink& link);
// The markup of a hyperlink control for the link (drawn for a design page or not).
enum class EHyperlinkPage { kFillOut, kDesign };
std::u16string HyperlinkControlHtml(const CHyperlink& link, EHyperlinkPage page);

// Gives every hyperlink control of a fill-out page the pointing-hand cursor.
class CHtmlSetHyperlinkRuntimeStyle : public CHtmlElemAccess {
 public:
  CHtmlSetHyperlinkRuntimeStyle() { m_TagNames = {u"A"}; }
  bool OnElementFound(IHTMLElement* element) override;
};
