#pragma once
// Heights of rotated-text fields. A field's turned text needs as much height as the text
// is long; fields whose cells cover the same rows of a table get one height, that of the
// longest text, and the rows they cover are stretched so that fields spanning several
// rows line up with their neighbours. Each table met is sized on its own. Never lower than
// the sample text "ABCDEF". User-interface thread only.

#include <vector>

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlWalkers.h"

// Walked over a page or a table (SPAN elements only), then Apply writes the heights.
class CHtmlResetRotatedTextHeight : public CHtmlElemAccess {
 public:
  struct CRotatedTextElemGroup {
    int firstRow = 0;
    int rowSpan = 0;
    int height = 0;  // pixels
    std::vector<platform::ComPtr<IHTMLElement>> elements;
    platform::ComPtr<IHTMLTable> table;
    int level = 0;
  };

  CHtmlResetRotatedTextHeight();
  bool OnElementFound(IHTMLElement* element) override;
  void Apply();

 private:
  CRotatedTextElemGroup* GetGroup(IHTMLTableCell* cell, IHTMLStyle* style);
  int GetTableLevel(IHTMLTable* table);

  std::vector<CRotatedTextElemGroup> m_groups;
  int m_highestLevel = -1;
};

// Sizes the rotated-text fields of the table that holds the element (of the element
// itself outside tables).
void ResetRotatedTextHeightInTable(IHTMLElement* element);
