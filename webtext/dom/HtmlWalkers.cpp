/*
 * Walks the elements of an HTML page and hands them one at a time to a visitor, whose answer
 * decides whether the walk goes on. A document or element of the in-house engine is recognised
 * through html::NodeFromInterface and read straight from its model, while other implementations
 * are read through COM collections. The finders are visitors that store their matches with a
 * reference during a walk and are asked for them afterwards. The GetEnclosing functions join the
 * two: they walk up from a start element with a finder for one interface and pass its result to
 * the caller. The last-event functions use no walk and take their element from the event the
 * document reports.
 */
#include "webtext/dom/HtmlWalkers.h"

#include <algorithm>
#include <utility>

#include "groundwork/DebugHelper.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Ascii.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/DomWalk.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlEvents.h"

using platform::ComPtr;
using webtext::QueryAs;

namespace {

// Takes over the caller's reference to `object`, which is released on return whether or not the
// query succeeds. The collection returned holds a reference of its own.
ComPtr<IHTMLElementCollection> AsCollection(IDispatch* object) {
  ComPtr<IDispatch> held = ComPtr<IDispatch>::Adopt(object);
  return QueryAs<IHTMLElementCollection>(held.get(), IID_IHTMLElementCollection);
}

// The item returned by CollectionItem is a temporary that lives until the end of the full
// expression, so it is still held while it is queried.
ComPtr<IHTMLElement> ItemAt(IHTMLElementCollection* collection, LONG index) {
  return QueryAs<IHTMLElement>(webtext::CollectionItem(collection, index).get(), IID_IHTMLElement);
}

// Offers the collection's elements in order until the visitor stops; the length is read
// once.
void OfferCollection(IHTMLElementCollection* collection, CHtmlElemAccess* visitor) {
  LONG length = 0;
  // A null collection is accepted because IterateHtmlDocDown passes on the result of a query
  // without testing it.
  if (!collection || FAILED(collection->get_length(&length))) return;
  for (LONG i = 0; i < length; ++i) {
    ComPtr<IHTMLElement> element = ItemAt(collection, i);
    // An index that yields no element is skipped and does not end the walk, so a collection that
    // shrinks under the visitor simply runs out of items.
    if (element && !visitor->OnElementFound(element.get())) return;
  }
}

// Takes ownership of `text` and frees it on every path, a failed call included. The length comes
// from SysStringLen and not from a search for the terminator, so a NUL inside the string is kept.
// Failure and null both give an empty string.
std::u16string ReadBstr(HRESULT hr, BSTR text) {
  std::u16string result;
  if (SUCCEEDED(hr) && text) result.assign(text, platform::SysStringLen(text));
  platform::SysFreeString(text);
  return result;
}

std::u16string IdOf(IHTMLElement* element) {
  BSTR id = nullptr;
  // The call stands in its own statement because function arguments have no fixed order of
  // evaluation: written inside the ReadBstr call, `id` could be copied while it is still null.
  HRESULT hr = element->get_id(&id);
  return ReadBstr(hr, id);
}

// Offers every element of one of our own engine's documents as its `all` collection would,
// reading the model's element list at each step: the length is taken once, and a visitor
// that changes the page sees the list as the collection shows it after the change. False
// for any other implementation.
bool OfferEngineElements(IDispatch* document, CHtmlElemAccess* visitor) {
  html::Node* node = html::NodeFromInterface(document);
  if (!node || node->Type() != html::NodeType::Document) return false;
  const html::Document& model = *static_cast<html::Document*>(node);
  const size_t length = model.AllElements().size();
  for (size_t i = 0; i < length; ++i) {
    const std::vector<html::Element*>& all = model.AllElements();
    // The bounds test covers a visitor that removes elements. With a length of 5 and a list cut to
    // 3 at the second step, indexes 3 and 4 are passed over. A visitor that stops also gives true,
    // since the result tells whether the document was handled here and not whether the walk was
    // complete; false would make IterateHtmlDoc start again through the collection.
    if (i < all.size() && !visitor->OnEngineElement(*all[i])) return true;
  }
  return true;
}

}  // namespace

ComPtr<IHTMLElement> CHtmlElemAccess::Wrap(html::Element& element) {
  IHTMLElement* found = nullptr;
  // QueryNode hands back a counted reference, which Adopt takes over without adding another.
  if (html::QueryNode(element, IID_IHTMLElement, reinterpret_cast<void**>(&found)) != S_OK) return {};
  return ComPtr<IHTMLElement>::Adopt(found);
}

bool CHtmlElemAccess::OnEngineElement(html::Element& element) {
  const ComPtr<IHTMLElement> wrapped = Wrap(element);
  // An element without the interface counts as passed over, so the walk goes on.
  return !wrapped || OnElementFound(wrapped.get());
}

// Chooses one of three routes: by tag when the visitor lists tags, by the engine's model, or by
// the document's `all` collection. An object that does not support the document interface offers
// nothing and reports nothing.
void IterateHtmlDoc(IDispatch* document, CHtmlElemAccess* visitor) {
  if (!visitor) return;
  // This route offers its elements through OnElementFound alone, so a visitor that overrides
  // OnEngineElement must give the same answers in both methods.
  if (!visitor->m_TagNames.empty()) {
    IterateHtmlDocByTagNames(document, visitor, visitor->m_TagNames, visitor->m_bSortBySourceIndex);
    return;
  }
  ComPtr<IHTMLDocument2> document2 = QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
  if (!document2) return;
  if (OfferEngineElements(document, visitor)) return;
  IHTMLElementCollection* all = nullptr;
  if (FAILED(document2->get_all(&all)) || !all) return;
  ComPtr<IHTMLElementCollection> held = ComPtr<IHTMLElementCollection>::Adopt(all);
  OfferCollection(held.get(), visitor);
}

namespace {

// The elements of one of our own engine's documents whose tag is one of `tagNames`, in
// source order and each once, read in one pass over the model's element list: the same
// elements the engine's collections give, sorted by source index. False for any other
// implementation. The elements are held before any is offered, as the collections' are.
bool EngineElementsInSourceOrder(IDispatch* document, const std::vector<std::u16string>& tagNames,
                                 std::vector<ComPtr<IHTMLElement>>& collected) {
  html::Node* node = html::NodeFromInterface(document);
  if (!node || node->Type() != html::NodeType::Document) return false;
  // The views point into the strings of `tagNames`, which must stay unchanged during the pass.
  std::vector<std::u16string_view> tags;
  bool any = false;
  for (const std::u16string& tag : tagNames) {
    tags.emplace_back(tag.c_str());  // the engine reads a tag name up to its first NUL
    any = any || tags.back() == u"*";
  }
  for (html::Element* element : static_cast<html::Document*>(node)->AllElements()) {
    // The outer loop runs over elements and not over tags, so an element is collected once however
    // many entries match it: the list "td", "TD" gives a cell a single time. A "*" anywhere in the
    // list turns the test off.
    if (!any && std::none_of(tags.begin(), tags.end(), [element](std::u16string_view tag) {
          return platform::EqualsNoCaseAscii(element->TagName(), tag);
        }))
      continue;
    IHTMLElement* found = nullptr;
    if (html::QueryNode(*element, IID_IHTMLElement, reinterpret_cast<void**>(&found)) == S_OK && found)
      collected.push_back(ComPtr<IHTMLElement>::Adopt(found));
  }
  return true;
}

}  // namespace

// Collects and holds all matches before the first is offered, so a visitor that changes the page
// alters neither the set nor its order. Without `sourceOrder`, the list "tr", "td" gives all rows
// and then all cells, and a tag listed twice has its elements offered twice.
void IterateHtmlDocByTagNames(IDispatch* document, CHtmlElemAccess* visitor,
                              const std::vector<std::u16string>& tagNames, bool sourceOrder) {
  ComPtr<IHTMLDocument3> document3 = QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
  if (!document3 || !visitor) return;
  if (sourceOrder) {
    std::vector<ComPtr<IHTMLElement>> inOrder;
    // A true result with an empty list means that the page has no such element, and the walk ends
    // here without asking the collections.
    if (EngineElementsInSourceOrder(document, tagNames, inOrder)) {
      for (const auto& element : inOrder)
        if (!visitor->OnElementFound(element.get())) return;
      return;
    }
  }
  std::vector<ComPtr<IHTMLElement>> collected;
  collected.reserve(1000);
  for (const std::u16string& tag : tagNames) {
    IHTMLElementCollection* found = nullptr;
    // A tag whose lookup fails is left out, and the remaining tags are still searched.
    if (FAILED(document3->getElementsByTagName(ATL::CComBSTR(tag.c_str()), &found)) || !found) continue;
    ComPtr<IHTMLElementCollection> held = ComPtr<IHTMLElementCollection>::Adopt(found);
    LONG length = 0;
    if (FAILED(held->get_length(&length))) continue;
    for (LONG i = 0; i < length; ++i)
      if (ComPtr<IHTMLElement> element = ItemAt(held.get(), i)) collected.push_back(std::move(element));
  }
  if (!sourceOrder) {
    for (const auto& element : collected)
      if (!visitor->OnElementFound(element.get())) return;
    return;
  }
  // Source order; an element met twice (a tag named twice) is offered once.
  std::vector<std::pair<LONG, size_t>> bySourceIndex;
  bySourceIndex.reserve(collected.size());
  for (size_t i = 0; i < collected.size(); ++i) {
    LONG index = -1;
    // An element that cannot tell its source index has no place in the order and is not offered.
    if (SUCCEEDED(collected[i]->get_sourceIndex(&index))) bySourceIndex.emplace_back(index, i);
  }
  std::stable_sort(bySourceIndex.begin(), bySourceIndex.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t k = 0; k < bySourceIndex.size(); ++k) {
    // Equal indexes are neighbours after the sort, and all but the last of such a run are skipped.
    // Indexes 4, 7, 7 offer the element at 4 once and the one at 7 once.
    if (k + 1 < bySourceIndex.size() && bySourceIndex[k + 1].first == bySourceIndex[k].first) continue;
    if (!visitor->OnElementFound(collected[bySourceIndex[k].second].get())) return;
  }
}

namespace {

// Applies the same tag rule as the document walks: no tags means every element, "*" matches all,
// and other names are compared without ASCII case.
bool HasTagOf(const html::Element& element, const CHtmlElemAccess& visitor) {
  if (visitor.m_TagNames.empty()) return true;
  return std::any_of(visitor.m_TagNames.begin(), visitor.m_TagNames.end(), [&element](const std::u16string& tag) {
    return tag == u"*" || platform::EqualsNoCaseAscii(element.TagName(), tag);
  });
}

}  // namespace

// On an engine document the visitors take turns: the first control goes to each matching visitor
// in list order, then the second control, and so on. On any other document each visitor has a full
// walk of its own before the next one starts, and it is offered elements that are not controls
// too, so it must still test for the attribute itself.
void IterateHtmlControls(IDispatch* document, std::initializer_list<CHtmlElemAccess*> visitors) {
  html::Node* node = html::NodeFromInterface(document);
  if (!node || node->Type() != html::NodeType::Document) {
    for (CHtmlElemAccess* visitor : visitors) IterateHtmlDoc(document, visitor);
    return;
  }
  // The controls are held before any is offered, as the collections hold theirs: a visitor
  // that changes the page does not make the walk read the page's element list again.
  std::vector<CHtmlElemAccess*> active;
  // Null visitors are dropped here; on the other route IterateHtmlDoc returns at once for them.
  for (CHtmlElemAccess* visitor : visitors)
    if (visitor) active.push_back(visitor);
  std::vector<std::pair<ComPtr<IHTMLElement>, html::Element*>> controls;
  for (html::Element* element : static_cast<html::Document*>(node)->AllElements()) {
    // The test is on the pointer and not on the text, so an element whose attribute is present but
    // empty is collected as well.
    if (!element->GetAttribute(u"clv:control") ||
        std::none_of(active.begin(), active.end(),
                     [element](const CHtmlElemAccess* visitor) { return HasTagOf(*element, *visitor); }))
      continue;
    // The wrapper is stored beside the raw model pointer because the tag test below still reads
    // the model element after earlier visitors may have changed the page.
    if (ComPtr<IHTMLElement> wrapped = CHtmlElemAccess::Wrap(*element))
      controls.emplace_back(std::move(wrapped), element);
  }
  for (const auto& [control, element] : controls) {
    // The loop variable is a reference to the slot in `active`, so setting it to null strikes the
    // visitor out for all later controls while the others carry on.
    for (CHtmlElemAccess*& visitor : active)
      if (visitor && HasTagOf(*element, *visitor) && !visitor->OnElementFound(control.get())) visitor = nullptr;
  }
}

namespace {

// The element descendants of `root`, in source order.
void ElementsBelow(const html::Node& root, std::vector<html::Element*>& out) {
  // Clearing first lets the caller refill the same vector after a change of the page.
  out.clear();
  html::ForEachDescendant(root, [&out](const html::Node& n) {
    // The walk hands out const nodes, while OnEngineElement takes an element it may change, hence
    // the cast.
    if (n.IsElement()) out.push_back(const_cast<html::Element*>(static_cast<const html::Element*>(&n)));
  });
}

// Offers the descendants of one of our own engine's elements as its `all` collection would:
// the length is taken once, and a visitor that changes the page sees the list as the
// collection shows it after the change. Each element is offered where it lies, so a visitor
// that keeps few of them wraps only those (a walk of a long table gave every row and cell
// an interface it kept). False for any other implementation.
bool OfferEngineElementsBelow(IHTMLElement* start, CHtmlElemAccess* visitor) {
  html::Node* root = html::NodeFromInterface(start);
  if (!root || !root->IsElement()) return false;
  // Keeps the start element alive for the whole walk, even if the visitor takes it out of the
  // page.
  const html::Ref<html::Node> held(root);
  const html::Document& page = root->OwnerDocument();
  std::vector<html::Element*> below;
  ElementsBelow(*root, below);
  uint64_t generation = page.Generation();
  const size_t length = below.size();
  for (size_t i = 0; i < length; ++i) {
    // `below` holds raw pointers without references, so it is rebuilt as soon as the page's
    // generation has moved and before the next pointer is used. While the page stays unchanged the
    // descendants are gathered just once.
    if (page.Generation() != generation) {
      ElementsBelow(*root, below);
      generation = page.Generation();
    }
    // As in OfferEngineElements, positions past the end of a shortened list are skipped, and true
    // is returned when the visitor stops as well.
    if (i < below.size() && !visitor->OnEngineElement(*below[i])) return true;
  }
  return true;
}

}  // namespace

void IterateHtmlDocDown(IHTMLElement* start, CHtmlElemAccess* visitor) {
  if (!start || !visitor) return;
  // The start element goes to OnElementFound on both routes; its descendants go to OnEngineElement
  // when the engine is recognised.
  visitor->OnElementFound(start);
  if (OfferEngineElementsBelow(start, visitor)) return;
  IDispatch* all = nullptr;
  if (FAILED(start->get_all(&all)) || !all) return;
  // AsCollection takes over the reference in `all`, so it must not be released here.
  ComPtr<IHTMLElementCollection> descendants = AsCollection(all);
  OfferCollection(descendants.get(), visitor);
}

// Holds the current element while the visitor runs and asks for the parent afterwards, so a
// visitor that moves the element changes the path of the walk. The root's null parent ends the
// loop, as does a null start.
void IterateHtmlDocUp(IHTMLElement* start, CHtmlElemAccess* visitor) {
  if (!visitor) return;
  ComPtr<IHTMLElement> current(start);
  while (current && visitor->OnElementFound(current.get())) {
    IHTMLElement* parent = nullptr;
    if (FAILED(current->get_parentElement(&parent))) break;
    current = ComPtr<IHTMLElement>::Adopt(parent);
  }
}

bool IterateHtmlDocDOM(IHTMLElement* start, CHtmlElemAccess* visitor) {
  // With nothing to walk the result is true, the same as for a walk that ran to its end.
  if (!start || !visitor) return true;
  return webtext::WalkChildNodes(start, [visitor](IDispatch* child) {
    ComPtr<IHTMLElement> element = QueryAs<IHTMLElement>(child, IID_IHTMLElement);
    // A child that is not an element, such as text, is stepped over without being offered.
    if (!element) return webtext::ChildStep::Next;
    return visitor->OnElementFound(element.get()) ? webtext::ChildStep::Descend : webtext::ChildStep::Stop;
  });
}

// Null becomes an empty id, because a string cannot be built from a null pointer.
CHtmlElemFindByID::CHtmlElemFindByID(const char16_t* id) : m_id(id ? id : u"") {}

void CHtmlElemFindByID::SetCaseSensitive(bool caseSensitive) { m_caseSensitive = caseSensitive; }

bool CHtmlElemFindByID::OnElementFound(IHTMLElement* element) {
  std::u16string id = IdOf(element);
  if (!m_caseSensitive) {
    // The case choice is made after construction, so the searched id is upper-cased here;
    // repeating it for later elements changes nothing. With case ignored, "Total1" and "TOTAL1"
    // match. The exact spelling is gone after the first element, so SetCaseSensitive belongs
    // before the walk.
    m_id = groundwork::ToUpper(m_id.c_str());
    id = groundwork::ToUpper(id.c_str());
  }
  if (id != m_id) return true;
  m_element = element;
  return false;
}

// A null value is searched for as empty text and does not mean any value; the constructor without
// a value does that.
CHtmlElemFindByAttribute::CHtmlElemFindByAttribute(const char16_t* name, const char16_t* value, bool stopAtFirst)
    : m_name(name), m_value(value ? value : u""), m_anyValue(false), m_stopAtFirst(stopAtFirst) {}

CHtmlElemFindByAttribute::CHtmlElemFindByAttribute(const char16_t* name, bool stopAtFirst)
    : m_name(name), m_anyValue(true), m_stopAtFirst(stopAtFirst) {}

bool CHtmlElemFindByAttribute::OnElementFound(IHTMLElement* element) {
  m_read.clear();
  if (!GetHTMLNodeAttribute(element, m_name, m_read)) return true;
  // The value is compared exactly, case included.
  if (!m_anyValue && m_read != m_value) return true;
  m_found.emplace_back(element);
  // False ends the walk at the first match; otherwise all matches are gathered in the order in
  // which they are offered.
  return !m_stopAtFirst;
}

CHtmlElemFindByTagName::CHtmlElemFindByTagName(const char16_t* tagName, bool stopAtFirst)
    : m_tagName(groundwork::ToLower(tagName ? tagName : u"")), m_stopAtFirst(stopAtFirst) {}

bool CHtmlElemFindByTagName::OnElementFound(IHTMLElement* element) {
  BSTR tag = nullptr;
  HRESULT hr = element->get_tagName(&tag);
  std::u16string name = ReadBstr(hr, tag);
  // Both sides are lower-cased, the searched name once in the constructor, so a page's "TD"
  // matches a search for "td".
  if (groundwork::ToLower(name.c_str()) != m_tagName) return true;
  m_found.emplace_back(element);
  return !m_stopAtFirst;
}

CHtmlElemFindDataTableAttr::CHtmlElemFindDataTableAttr()
    : m_colIndexName(u"clv:repeatcolindex"), m_rowIndexName(u"clv:repeatrowindex"), m_dataTableName(u"clv:datatable") {}

// Expects the order of an upward walk: cell, row, section, table. For a cell with column index "2"
// in a row with index "5" it stores 2 and 5, then the section's attribute, and stops at the table
// with its id. Elements are told apart by the interface they support and not by tag name, so td
// and th count alike as cells.
bool CHtmlElemFindDataTableAttr::OnElementFound(IHTMLElement* element) {
  if (QueryAs<IHTMLTableCell>(element, IID_IHTMLTableCell)) {
    m_cellValue.clear();
    GetHTMLNodeAttribute(element, m_colIndexName, m_cellValue);
    // A missing attribute leaves the index at -1, which keeps "no index" apart from a real index
    // of 0.
    if (!m_cellValue.empty()) m_repeatCol = groundwork::BaseStrToInt(m_cellValue.c_str(), 0);
    return true;
  }
  if (QueryAs<IHTMLTableRow>(element, IID_IHTMLTableRow)) {
    m_rowValue.clear();
    GetHTMLNodeAttribute(element, m_rowIndexName, m_rowValue);
    if (!m_rowValue.empty()) m_repeatRow = groundwork::BaseStrToInt(m_rowValue.c_str(), 0);
    return true;
  }
  if (QueryAs<IHTMLTableSection>(element, IID_IHTMLTableSection)) {
    GetHTMLNodeAttribute(element, m_dataTableName, m_section);
    return true;
  }
  if (QueryAs<IHTMLTable>(element, IID_IHTMLTable)) {
    m_tableId = IdOf(element);
    // Stopping at the nearest table keeps the cells and rows of an outer table from overwriting
    // the values found.
    return false;
  }
  return true;
}

// Only an element with a control kind can be a control.
bool CHtmlElemFindCLVControls::IsWanted(std::u16string_view kind) const {
  if (kind.empty()) return false;
  // Excluded kinds are compared exactly, case included.
  for (const std::u16string& excluded : m_exclude)
    if (excluded == kind) return false;
  return true;
}

bool CHtmlElemFindCLVControls::OnElementFound(IHTMLElement* element) {
  m_kind.clear();
  // The result of the call can be ignored: m_kind was emptied before, and IsWanted rejects an
  // empty kind.
  GetHTMLNodeAttribute(element, m_controlName, m_kind);
  if (IsWanted(m_kind)) m_found.emplace_back(element);
  return true;
}

// Only the controls kept are wrapped: the kind is read where it lies.
bool CHtmlElemFindCLVControls::OnEngineElement(html::Element& element) {
  // Must keep the same elements as OnElementFound, which is why both leave the decision to
  // IsWanted.
  const std::u16string* kind = element.GetAttribute(u"clv:control");
  if (!kind || !IsWanted(*kind)) return true;
  if (ComPtr<IHTMLElement> wrapped = Wrap(element)) m_found.push_back(std::move(wrapped));
  return true;
}

namespace {

// The range's parent element, after the two argument checks.
ComPtr<IHTMLElement> RangeParent(IHTMLTxtRange* range, const void* out, const char* outName) {
  // Either null argument is reported by an assertion and gives an empty result, which EnclosingOf
  // treats as nothing to do. The callers can therefore chain the two without a test in between.
  if (!range) {
    DebugHlpr_MASSERT("pTxtRange", "HtmlDOM", __LINE__);
    return {};
  }
  if (!out) {
    DebugHlpr_MASSERT(outName, "HtmlDOM", __LINE__);
    return {};
  }
  IHTMLElement* parent = nullptr;
  // The pointer is reset on failure so that Adopt does not take over a leftover value.
  if (FAILED(range->parentElement(&parent))) parent = nullptr;
  return ComPtr<IHTMLElement>::Adopt(parent);
}

// Walks up from `start`, itself included, to the first element that supports `iid`, which must be
// the id of T. Detach passes the finder's reference to the caller, so the finder's destructor does
// not release it. When nothing is found `*out` is not written.
template <class T>
void EnclosingOf(IHTMLElement* start, REFIID iid, T** out) {
  if (!start) return;
  CHtmlElemFindByType<T> finder(iid);
  IterateHtmlDocUp(start, &finder);
  if (finder.m_pElement) *out = finder.m_pElement.Detach();
}

}  // namespace

// `*cell` keeps its old value when there is no enclosing cell, so a caller that tests it
// afterwards must set it to null first.
void GetEnclosingTableCell(IHTMLElement* element, IHTMLTableCell** cell) {
  if (!element) {
    DebugHlpr_MASSERT("pElement", "HtmlDOM", __LINE__);
    return;
  }
  if (!cell) {
    DebugHlpr_MASSERT("ppTableCell", "HtmlDOM", __LINE__);
    return;
  }
  EnclosingOf(element, IID_IHTMLTableCell, cell);
}

void GetEnclosingParagraph(IHTMLTxtRange* range, IHTMLParaElement** paragraph) {
  // The range's parent is a temporary that lives until the end of this statement, and so stays
  // held through the whole walk.
  EnclosingOf(RangeParent(range, paragraph, "ppParaElem").get(), IID_IHTMLParaElement, paragraph);
}

void GetEnclosingTableCell(IHTMLTxtRange* range, IHTMLTableCell** cell) {
  EnclosingOf(RangeParent(range, cell, "ppTableCell").get(), IID_IHTMLTableCell, cell);
}

void GetEnclosingTableRow(IHTMLTxtRange* range, IHTMLTableRow** row) {
  EnclosingOf(RangeParent(range, row, "ppTableRow").get(), IID_IHTMLTableRow, row);
}

bool GetElementFromLastEvent(IDispatch* document, IHTMLElement** element) {
  if (!document || !element) return false;
  IHTMLEventObj* found = nullptr;
  GetLastEvent(document, &found);
  if (!found) return false;
  ComPtr<IHTMLEventObj> event = ComPtr<IHTMLEventObj>::Adopt(found);
  // `*element` is read only after the call has succeeded, and an event without a source element
  // gives false. The reference passes to the caller.
  return SUCCEEDED(event->get_srcElement(element)) && *element;
}

bool GetElementFromLastEvent2(IDispatch* document, IHTMLElement** element) {
  if (!document || !element) return false;
  IHTMLEventObj* found = nullptr;
  GetLastEvent(document, &found);
  // Adopting before the tests releases the event on the early return as well.
  ComPtr<IHTMLEventObj> event = ComPtr<IHTMLEventObj>::Adopt(found);
  ComPtr<IHTMLDocument2> document2 = QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
  if (!event || !document2) return false;
  LONG x = 0, y = 0;
  // A coordinate that cannot be read counts as 0, and the lookup still goes ahead.
  if (FAILED(event->get_clientX(&x))) x = 0;
  if (FAILED(event->get_clientY(&y))) y = 0;
  return SUCCEEDED(document2->elementFromPoint(x, y, element)) && *element;
}
