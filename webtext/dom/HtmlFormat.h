#pragma once
// Reading the formatting of a document's selection into one CStyle record and applying a
// record back to the same elements. Three kinds of selection, in this order: table cells
// selected as elements, form controls and pictures, a text range. For several elements the
// record holds the first one's values and marks in its overlay mask each attribute on which
// they differ. Applying writes only the attributes the record's mask marks.

#include <initializer_list>
#include <vector>

#include "core/document/Style.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlControlType.h"

class CFormatHtml {
 public:
  // Bits telling a style dialog which of its pages do not apply.
  enum EFormatOptions : int {
    eNoFont = 1,
    eNoParagraph = 2,
    eNoBorder = 4,
    eNoShading = 8,
    eTableCells = 48,
  };
  enum ESelectionType : int { eSelTypeNone = 0, eSelTypeRange = 1, eSelTypeControls = 2, eSelTypeCells = 3 };

  // A selected cell's inline style with the edges of the selection's bounding box it lies
  // on, or a neighbour's with the one side of the box it lies beyond: 1 left, 2 right,
  // 4 top, 8 bottom.
  struct CBorderStyle {
    IHTMLStyle* style;
    int sides;
  };

  explicit CFormatHtml(IDispatch* document);
  CFormatHtml(const CFormatHtml&) = delete;
  CFormatHtml& operator=(const CFormatHtml&) = delete;
  ~CFormatHtml();

  // True when a selection of one of the three kinds was found; `options` (when given)
  // receives the dialog bits, 0 when nothing was found. With forceMask every attribute of
  // each group read is marked.
  bool GetStyle(CStyle* style, EFormatOptions* options, bool forceMask);
  // Writes the record's masked attributes to the elements read. For cells, `edges` (0 for
  // all) limits the border written to those sides of the selection's box.
  void SetStyle(CStyle* style, int edges);

  int GetSelectionType() const { return m_selectionType; }
  ESelectedHtmlItem GetSelectedItem() const { return m_selectedItem; }
  bool IsMultipleCtrlsSelected() const { return m_multipleControls; }

  bool CheckTableSelection(CStyle* style, EFormatOptions* options);
  bool CheckCtrlSelection(CStyle* style, EFormatOptions* options);
  bool CheckRangeSelection(CStyle* style, EFormatOptions* options);
  void CheckParaElemsOverRangeSel(CStyle* style);

 private:
  using Reader = void (*)(IHTMLStyle*, CStyle*, bool);
  // Reads the styles into the record with the readers, merging from the second style on.
  void Merge(const std::vector<IHTMLStyle*>& styles, CStyle* record, std::initializer_list<Reader> first,
             std::initializer_list<Reader> further) const;
  void WriteCellBorder(const CBorderStyle& cell, CStyle* style, int edges);

  platform::ComPtr<IDispatch> m_document;
  bool m_styleRead = false;
  int m_selectionType = eSelTypeNone;
  ESelectedHtmlItem m_selectedItem = eSelNone;
  bool m_multipleControls = false;
  std::vector<IHTMLStyle*> m_rangeParagraphs;
  std::vector<IHTMLStyle*> m_controls;
  std::vector<IHTMLStyle*> m_controlParagraphs;
  std::vector<CBorderStyle> m_cells;
  std::vector<CBorderStyle> m_neighbours;
  bool m_forceMask = false;
};
