#include "webtext/dom/HtmlControlType.h"

#include <string>

#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

struct ControlKind {
  const char16_t* name;
  ESelectedHtmlItem item;
};

// Compared whole and case-sensitively, first match wins.
constexpr ControlKind kKinds[] = {
    // clang-format off
    {u"text", eSelTextBox},         {u"richtext", eSelRichTextBox},
    {u"check", eSelCheckBox},       {u"optiongroup", eSelOptionGroup},
    {u"formula", eSelFormula},      {u"date", eSelDate},
    {u"list", eSelListBox},         {u"dropdown", eSelDropDown},
    {u"optionalsection", eSelOptionalSection}, {u"rotatedtext", eSelRotatedText},
    {u"graph", eSelChart},          {u"hyperlink", eSelHyperlink},
    // clang-format on
};

ESelectedHtmlItem Classify(IHTMLElement* element) {
  if (!element) return eSelNone;
  const std::u16string tag = webtext::TagName(element);
  if (tag == u"HR") return eSelHorizontalRule;
  if (tag == u"IMG") return eSelImage;
  std::u16string kind;
  if (!GetHTMLNodeAttribute(element, u"clv:control", kind)) kind.clear();
  for (const ControlKind& k : kKinds) {
    if (kind == k.name) return k.item;
  }
  return eSelNone;
}

}  // namespace

bool IsFormControl(ESelectedHtmlItem item) { return item >= eSelTextBox && item <= eSelHyperlink; }

ESelectedHtmlItem CheckSelectedControlType(IHTMLElement* element, bool* isFormControl) {
  const ESelectedHtmlItem item = Classify(element);
  if (isFormControl) *isFormControl = IsFormControl(item);
  return item;
}
