#pragma once
// Element visitors that rewrite a page before it leaves the program: form controls become
// the text they show, links their text, the program's "clv:" attributes go, pasted markup
// loses classes, styles and event handlers, copied controls lose their identities, and
// one radio button of a group is checked. Each answers true for every element, so a walk
// covers the whole page. Elements without the interface a rule needs are passed over.

#include <vector>

#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlWalkers.h"

// Checks the radio input at a zero-based position of the walk and unchecks the others.
class CHtmlElemCheckRadioButton : public CHtmlElemAccess {
 public:
  explicit CHtmlElemCheckRadioButton(int index) : m_index(index) {}
  bool OnElementFound(IHTMLElement* element) override;

 private:
  int m_index;
  int m_seen = -1;
};

// Gives every named control the null GUID as id and keeps its name and id in
// "clv:temp-controlname" and "clv:temp-id" ("clv:controlname" is emptied); optional
// sections get the null id as well.
class CHtmlElemResetID : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
  static constexpr const char16_t* kNullId = u"00000000-0000-0000-0000-000000000000";
};

// Removes every attribute whose name starts with "clv:" and goes on after it. Asserts a
// null element.
class CHtmlStripCLVAttributes : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
};

// Collects the elements during the walk; ReplaceAll then rewrites them, children before
// their parents. Texts taken from the page (values, option and link texts, picture
// sources) are escaped, so they stay text in the markup that replaces the element.
class CHtmlReplaceCtrlWithText : public CHtmlElemAccess {
 public:
  enum EFlags : int { kControls = 1, kHyperlinks = 2, kCellTabs = 4 };
  explicit CHtmlReplaceCtrlWithText(int flags) : m_flags(flags) {}
  bool OnElementFound(IHTMLElement* element) override;
  void ReplaceAll();
  void ReplaceElement(IHTMLElement* element);

  static constexpr const char16_t* kCellTab = u"[!--TAB--]";

 private:
  // The markup that stands for the control, or false when the element stays.
  bool ControlMarkup(IHTMLElement* element, std::u16string& markup);
  void ShowAsText(IHTMLElement* element);

  int m_flags;
  std::vector<platform::ComPtr<IHTMLElement>> m_elements;
};

// Takes classes, inline styles and event handlers off pasted markup; tables lose their
// border and padding and get cell spacing 1 and collapsed borders.
class CHtmlPasteCleaner : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
};
