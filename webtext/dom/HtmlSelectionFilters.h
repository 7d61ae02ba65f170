#pragma once
// Filters that decide which elements of a selection count, and the paragraph finder they
// climb with. A filter may put another element (a paragraph, a table cell) in the offered
// element's place; it keeps state only for the one gathering it serves.

#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlWalkers.h"

// Walked upward, the nearest element that carries paragraph formatting (P, DIV, SPAN,
// TD, LI), the start element first.
class CHtmlElemFindWithParaStyle : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
  // The element found, with a new reference; `element` is left alone when none was.
  void GetElement(IHTMLElement** element);

 private:
  platform::ComPtr<IHTMLElement> m_element;
};

class IHtmlSelectionFilter {
 public:
  // Which segments the filter looks at.
  enum { eTextRanges = 1, eElements = 2, eBoth = 3 };
  // What FilterElement answers.
  enum { eTake = 0, eSkip = 1, eReplace = 2 };

  // 1 text ranges, 2 element segments, 3 both.
  virtual int GetSelectionType() = 0;
  // 0 take the element, 1 skip it, 2 take *replacement (given a reference) instead.
  virtual int FilterElement(IHTMLElement* element, IHTMLElement** replacement) = 0;

 protected:
  ~IHtmlSelectionFilter() = default;
};

// The paragraphs that a text range covers.
class CHtmlSelFilterParasInRange : public IHtmlSelectionFilter {
 public:
  int GetSelectionType() override { return eTextRanges; }
  int FilterElement(IHTMLElement* element, IHTMLElement** replacement) override;
};

// The paragraphs of the selected controls; rules and the controls that have no paragraph
// of their own (page break, list, drop-down, option group) are skipped.
class CHtmlSelFilterCtrlParas : public IHtmlSelectionFilter {
 public:
  int GetSelectionType() override { return eElements; }
  int FilterElement(IHTMLElement* element, IHTMLElement** replacement) override;
};

// Selected form controls and pictures.
class CHtmlSelFilterCtrlAndImg : public IHtmlSelectionFilter {
 public:
  int GetSelectionType() override { return eElements; }
  int FilterElement(IHTMLElement* element, IHTMLElement** replacement) override;
};

// Selected "TD" cells; with `climbToCell`, also the cell that holds another selected
// element, from the table of the first such cell only.
class CHtmlSelFilterTableCells : public IHtmlSelectionFilter {
 public:
  explicit CHtmlSelFilterTableCells(bool climbToCell) : m_climbToCell(climbToCell) {}
  virtual ~CHtmlSelFilterTableCells() = default;
  int GetSelectionType() override { return eElements; }
  int FilterElement(IHTMLElement* element, IHTMLElement** replacement) override;

 private:
  bool m_climbToCell;
  // Compared for identity only; held without a reference.
  IUnknown* m_table = nullptr;
};
