#pragma once
// Check boxes and option groups take no text formatting of their own: after a style is
// applied to a page, the text-format elements inside them are replaced by their content.

#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlWalkers.h"

// Gathers the text-format elements (FONT, STRONG, EM, U, STRIKE) of a subtree into a
// vector it does not own; each gathered element carries a reference.
class CHtmlStoreTextFormatElem : public CHtmlElemAccess {
 public:
  explicit CHtmlStoreTextFormatElem(std::vector<IHTMLElement*>* elements) : m_elements(elements) {}
  bool OnElementFound(IHTMLElement* element) override;

 private:
  std::vector<IHTMLElement*>* m_elements;
};

// Walks a page and gathers the text-format elements inside its check boxes and option
// groups; releases them when destroyed.
class CHtmlClrCompCtrlFormat : public CHtmlElemAccess {
 public:
  CHtmlClrCompCtrlFormat() = default;
  CHtmlClrCompCtrlFormat(const CHtmlClrCompCtrlFormat&) = delete;
  CHtmlClrCompCtrlFormat& operator=(const CHtmlClrCompCtrlFormat&) = delete;
  ~CHtmlClrCompCtrlFormat() override;
  bool OnElementFound(IHTMLElement* element) override;
  const std::vector<IHTMLElement*>& GetElements() const { return m_elements; }

 private:
  std::vector<IHTMLElement*> m_elements;
};

// Strips the text-format elements from every check box and option group of the page,
// nested ones layer by layer.
void ClearCompoundCtrlFormat(IDispatch* document);
