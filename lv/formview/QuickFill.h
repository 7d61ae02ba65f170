#pragma once
// The quick-fill values of a text or rotated-text control of a fill-out page, from its
// "clv:quick-fill": "column" (the distinct values of its field in its data table), "source:"
// and a data-source path (the distinct values of that property in global data, captioned
// with the category and property names), or "custom:" and values each ended by ";" (in
// their order). Values are in display form. The attribute comes from the form's markup.

#include <string>
#include <vector>

#include "platform/html/mshtml/MsHtml.h"

struct _xmlDoc;
class CDataStore;

struct QuickFillItems {
  std::vector<std::u16string> values;
  std::u16string caption;
};

// The data XML and the store are borrowed and may be null.
QuickFillItems GetQuickFillItems(IHTMLElement* element, _xmlDoc* dataXml, CDataStore* store);
