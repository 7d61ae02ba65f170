/*
 * Quotes text for XPath 1.0, whose literals have no escape for their own delimiter.
 */
#include "core/forms/FormDataXml.h"

#include "groundwork/XPathUtil.h"

namespace formxml {

std::string XPathLiteral(const std::string& text) {
  if (text.find('\'') == std::string::npos) return '\'' + text + '\'';
  return SafeXPathString(text);
}

}  // namespace formxml
