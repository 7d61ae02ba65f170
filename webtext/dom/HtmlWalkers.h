#pragma once
// Walks over a page that offer each element to a visitor, and the general finders built on
// them. A visitor answers true to go on and false to stop; it lives for one walk, keeps
// its results (with references) and releases them when it is destroyed. Elements a finder
// hands out carry a new reference for the caller.

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"
#include "webtext/dom/HtmlQuery.h"

namespace html {
class Element;
}

class CHtmlElemAccess {
 public:
  virtual ~CHtmlElemAccess() = default;
  virtual bool OnElementFound(IHTMLElement* element) = 0;
  // Over one of our own engine's documents, IterateHtmlDoc offers each element of the
  // model here first, and answers as OnElementFound does. The default hands the element
  // out (wrapped) to OnElementFound; a visitor that keeps few of the elements looks at the
  // model, which costs far less, and wraps only those it keeps.
  virtual bool OnEngineElement(html::Element& element);
  // The element's own interface, with a reference for the caller; null when it has none.
  static platform::ComPtr<IHTMLElement> Wrap(html::Element& element);

  // Tags to which IterateHtmlDoc restricts the walk (none: every element), and whether
  // the elements of those tags come in document order.
  std::vector<std::u16string> m_TagNames;
  bool m_bSortBySourceIndex = false;
};

// Every element of the document in source order (or those of the visitor's tags).
void IterateHtmlDoc(IDispatch* document, CHtmlElemAccess* visitor);
// The elements of the listed tags: grouped by tag in the list's order, or in document
// order (each element once) when `sourceOrder` is set.
void IterateHtmlDocByTagNames(IDispatch* document, CHtmlElemAccess* visitor,
                              const std::vector<std::u16string>& tagNames, bool sourceOrder);
// The page's controls (elements with a "clv:control" attribute), each offered in one pass
// over the page to every visitor whose tags it has: the same controls IterateHtmlDoc gives
// each visitor, each wrapped once, and no other element wrapped. For visitors that act on
// controls alone; a visitor that answers false is offered no more.
void IterateHtmlControls(IDispatch* document, std::initializer_list<CHtmlElemAccess*> visitors);
// The start element (whatever it answers), then its descendants in source order.
void IterateHtmlDocDown(IHTMLElement* start, CHtmlElemAccess* visitor);
// The start element, then each ancestor up to the root.
void IterateHtmlDocUp(IHTMLElement* start, CHtmlElemAccess* visitor);
// The element descendants depth-first in document order, a child's subtree after the
// child when the visitor answered true for it; the start element is not offered. True
// when the walk ran to its end. Walks with its own stack, so page depth costs no call
// depth.
bool IterateHtmlDocDOM(IHTMLElement* start, CHtmlElemAccess* visitor);

// The first element whose id is the one searched for.
class CHtmlElemFindByID : public CHtmlElemAccess {
 public:
  explicit CHtmlElemFindByID(const char16_t* id);
  bool OnElementFound(IHTMLElement* element) override;
  bool IsElementFound() const { return static_cast<bool>(m_element); }
  // True (the default) compares exactly; false compares the upper-cased ids.
  void SetCaseSensitive(bool caseSensitive);
  void GetElement(IHTMLElement** element) {
    if (m_element && element) *element = webtext::QueryAs<IHTMLElement>(m_element.get(), IID_IHTMLElement).Detach();
  }

 private:
  std::u16string m_id;
  bool m_caseSensitive = true;
  platform::ComPtr<IHTMLElement> m_element;
};

// A list of found elements, handed out by index.
class CHtmlElemFoundList {
 public:
  int GetNumberOfElements() const { return static_cast<int>(m_found.size()); }
  void GetElement(IHTMLElement** element, int index) {
    if (!element || index < 0 || index >= GetNumberOfElements()) return;
    *element = webtext::QueryAs<IHTMLElement>(m_found[static_cast<size_t>(index)].get(), IID_IHTMLElement).Detach();
  }

 protected:
  std::vector<platform::ComPtr<IHTMLElement>> m_found;
};

// Elements with the attribute: with exactly this value, or (the name-only form) any value.
class CHtmlElemFindByAttribute : public CHtmlElemAccess, public CHtmlElemFoundList {
 public:
  CHtmlElemFindByAttribute(const char16_t* name, const char16_t* value, bool stopAtFirst);
  CHtmlElemFindByAttribute(const char16_t* name, bool stopAtFirst);
  bool OnElementFound(IHTMLElement* element) override;

 private:
  ATL::CComBSTR m_name;
  std::u16string m_value;
  std::u16string m_read;
  bool m_anyValue;
  bool m_stopAtFirst;
};

// Elements of one tag, compared without case.
class CHtmlElemFindByTagName : public CHtmlElemAccess, public CHtmlElemFoundList {
 public:
  CHtmlElemFindByTagName(const char16_t* tagName, bool stopAtFirst);
  bool OnElementFound(IHTMLElement* element) override;

 private:
  std::u16string m_tagName;
  bool m_stopAtFirst;
};

// The first element that supports the interface T.
template <class T>
class CHtmlElemFindByType : public CHtmlElemAccess {
 public:
  explicit CHtmlElemFindByType(REFIID iid) : m_iid(iid) {}
  bool OnElementFound(IHTMLElement* element) override {
    platform::ComPtr<T> found = webtext::QueryAs<T>(element, m_iid);
    if (!found) return true;
    m_pElement = found;
    return false;
  }
  platform::ComPtr<T> m_pElement;

 private:
  IID m_iid;
};

// Walked up from an element inside a data table: the innermost cell's repeat column
// index, its row's repeat row index, its section's kind and the innermost table's id.
class CHtmlElemFindDataTableAttr : public CHtmlElemAccess {
 public:
  CHtmlElemFindDataTableAttr();
  bool OnElementFound(IHTMLElement* element) override;
  const char16_t* GetDataTableID() const { return m_tableId.c_str(); }
  const char16_t* GetTableSection() const { return m_section.c_str(); }
  int GetRepeatRowIndex() const { return m_repeatRow; }
  int GetRepeatColIndex() const { return m_repeatCol; }

 private:
  std::u16string m_tableId;
  std::u16string m_section;
  int m_repeatRow = -1;
  int m_repeatCol = -1;
  ATL::CComBSTR m_colIndexName, m_rowIndexName, m_dataTableName;
  std::u16string m_cellValue, m_rowValue;
};

// Every form control ("clv:control" set), but the kinds on the exclude list.
class CHtmlElemFindCLVControls : public CHtmlElemAccess, public CHtmlElemFoundList {
 public:
  bool OnElementFound(IHTMLElement* element) override;
  bool OnEngineElement(html::Element& element) override;
  void AddToExcludeList(const char16_t* kind) { m_exclude.emplace_back(kind ? kind : u""); }
  bool IsCtrlFound() const { return !m_found.empty(); }

 private:
  // A control of a kind that is not excluded (the kind is the attribute's value).
  bool IsWanted(std::u16string_view kind) const;
  std::vector<std::u16string> m_exclude;
  ATL::CComBSTR m_controlName{u"clv:control"};  // made once, read for every element
  std::u16string m_kind;
};

// The cell that holds the element, the element itself included (null when none).
void GetEnclosingTableCell(IHTMLElement* element, IHTMLTableCell** cell);
// The paragraph, cell or row around a text range's parent element (the element itself
// first); the out pointer is left alone when there is none.
void GetEnclosingParagraph(IHTMLTxtRange* range, IHTMLParaElement** paragraph);
void GetEnclosingTableCell(IHTMLTxtRange* range, IHTMLTableCell** cell);
void GetEnclosingTableRow(IHTMLTxtRange* range, IHTMLTableRow** row);
// The source element of the event being dispatched.
bool GetElementFromLastEvent(IDispatch* document, IHTMLElement** element);
// The element under the event's client position (none until the page has a layout).
bool GetElementFromLastEvent2(IDispatch* document, IHTMLElement** element);
