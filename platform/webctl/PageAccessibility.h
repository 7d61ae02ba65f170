#pragma once
// The elements of the page a browser control shows, as the parts assistive technologies
// see (platform/vcl/Accessibility.h): text, links and clickable elements, form fields with
// their names, values and states, in document order. Asked afresh at every call, from the
// document as it stands; nothing is kept between calls.

#include <optional>
#include <string>
#include <vector>

#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Accessibility.h"

namespace html {
class Element;
}

namespace vcl {

class TCppWebBrowser;

// Where the element lies in the page's view (its bounding client rectangle, in the server
// window's client units); empty for none.
TRect ElementClientBox(IHTMLElement* element);

class TPageParts final : public IAccessibleParts {
 public:
  explicit TPageParts(TCppWebBrowser& browser);
  int PartCount() const override;
  TAccessibleInfo Part(int index) const override;
  // Press clicks the element as a click of the user would; focus focuses it.
  bool DoPartAction(int index, TAccessibleAction action) override;
  // The entry of the page's active element.
  int FocusedPart() const override;
  // The box of the page's active element, found at once (a paint of the focus mark asks):
  // nothing while the page itself (its body) has the focus.
  std::optional<TRect> FocusedBounds() const override;

 private:
  struct Entry {
    html::Element* element;  // text entries: the element that holds the text
    TAccessibleRole role;
    std::u16string text;
  };
  html::Element* Body() const;
  std::vector<Entry> Entries() const;
  void Collect(html::Element& element, std::vector<Entry>& entries) const;
  static std::optional<TAccessibleRole> FieldRole(const html::Element& element);
  void DescribeField(html::Element& element, const std::vector<Entry>& entries, int index, TAccessibleInfo& info) const;
  std::u16string FieldName(html::Element& element, const std::vector<Entry>& entries, int index) const;
  static TRect BoxOf(html::Element& element);
  bool IsFocused(html::Element& element) const;
  html::Element* ActiveElement() const;

  TCppWebBrowser& m_browser;
};

}  // namespace vcl
