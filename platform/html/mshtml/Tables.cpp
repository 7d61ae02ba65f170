// Table interfaces: IHTMLTable, IHTMLTableSection, IHTMLTableRow, IHTMLTableCell,
// IHTMLTableCol. Rows of a table are those of its THEAD, then of its bodies (and rows
// directly in the table), then of its TFOOT; a row inserted into a table without a body
// gets a new TBODY, so the tree always has the body the parser would have made.
#include "platform/html/mshtml/ComSupport.h"

namespace html::detail {

namespace {

// Looks at direct children alone and appends to `out` in tree order. Rows of a table nested in a
// cell are therefore not mixed with those of the outer table.
template <class Pred>
void ChildElements(Node& parent, Pred pred, std::vector<Element*>& out) {
  for (const auto& c : parent.Children())
    if (auto* e = As<Element>(c.get()); e && pred(*e)) out.push_back(e);
}

bool IsRowElem(const Element& e) { return e.Is(Tag::Tr); }
bool IsCellElem(const Element& e) { return e.Is(Tag::Td) || e.Is(Tag::Th); }

// Collects three groups in one pass and joins them, so the position of the sections in the tree
// does not matter: TFOOT[f], TBODY[b1, b2], THEAD[h] gives h, b1, b2, f. This order defines the
// indexes in get_rows, insertRow, deleteRow and get_rowIndex.
void TableRows(Node& table, std::vector<Element*>& out) {
  std::vector<Element*> head, body, foot;
  for (const auto& c : table.Children()) {
    auto* e = As<Element>(c.get());
    if (!e) continue;
    if (e->Is(Tag::THead))
      ChildElements(*e, IsRowElem, head);
    else if (e->Is(Tag::TFoot))
      ChildElements(*e, IsRowElem, foot);
    else if (e->Is(Tag::TBody))
      ChildElements(*e, IsRowElem, body);
    else if (e->Is(Tag::Tr))
      body.push_back(e);
  }
  out.insert(out.end(), head.begin(), head.end());
  out.insert(out.end(), body.begin(), body.end());
  out.insert(out.end(), foot.begin(), foot.end());
}

void SectionRows(Node& section, std::vector<Element*>& out) { ChildElements(section, IsRowElem, out); }
void RowCells(Node& row, std::vector<Element*>& out) { ChildElements(row, IsCellElem, out); }

Element* FirstChildOfKind(Node& parent, Tag t) {
  for (const auto& c : parent.Children())
    if (auto* e = As<Element>(c.get()); e && e->Is(t)) return e;
  return nullptr;
}

// insertRow uses the last body, so that an appended row follows the rows of earlier bodies.
Element* LastChildOfKind(Node& parent, Tag t) {
  for (auto it = parent.Children().rbegin(); it != parent.Children().rend(); ++it)
    if (auto* e = As<Element>(it->get()); e && e->Is(t)) return e;
  return nullptr;
}

// The result -1 for an element not in the list is passed on to callers as the index of a row or
// cell without a table or row.
long IndexIn(const std::vector<Element*>& list, const Element* e) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == e) return long(i);
  return -1;
}

HRESULT OutCollection(Node& root, ElementFilter filter, IHTMLElementCollection** p) {
  if (!p) return E_POINTER;
  *p = NewElementCollection(root, std::move(filter));
  return S_OK;
}

HRESULT OutNewElement(Element* e, IDispatch** p) {
  // The new element is optional for the caller. By now the tree has been changed, so a null
  // pointer still counts as success.
  if (!p) return S_OK;
  return OutNodeAs(e, IID_IDispatch, p);
}

using Lister = void (*)(Node& parent, std::vector<Element*>& out);

// Inserts a new child (TR into a section, TD into a row) at `index` of the children that
// `list` gives: -1 or their count appends.
HRESULT InsertAt(Node& parent, Lister list, LONG index, Ref<Element> fresh, IDispatch** p) {
  // `fresh` is taken by value and holds the new element until the parent does; if the index is
  // refused, it is simply released.
  if (p) *p = nullptr;
  std::vector<Element*> siblings;
  list(parent, siblings);
  // With 3 cells, -1 to 3 are valid: 1 inserts before the second cell, while 3 and -1 both put the
  // new one after the third.
  if (index < -1 || index > LONG(siblings.size())) return E_INVALIDARG;
  Node* before = index == -1 || index == LONG(siblings.size()) ? nullptr : siblings[index];
  // An append goes right behind the last listed child, not to the end of the parent, so text or
  // other nodes after it stay behind the new one. With no listed child, `before` stays null and
  // the parent appends.
  if (!before && !siblings.empty()) before = siblings.back()->NextSibling();
  parent.InsertBefore(*fresh, before);
  return OutNewElement(fresh.get(), p);
}

// Deletes the child at `index` of those that `list` gives (-1: the last).
HRESULT DeleteAt(Node& parent, Lister list, LONG index) {
  std::vector<Element*> items;
  list(parent, items);
  // For an empty list -1 remains -1, and the range test below refuses it.
  if (index == -1) index = LONG(items.size()) - 1;
  if (index < 0 || index >= LONG(items.size())) return E_INVALIDARG;
  // Removes the element from its own parent, which for a table's rows is usually a section and not
  // `parent`.
  items[index]->Remove();
  return S_OK;
}

// The setters call this before writing, so a span of 0 or less leaves the attribute as it was.
HRESULT CheckSpan(LONG v) { return v >= 1 ? S_OK : E_INVALIDARG; }

// The alignment properties that sections, rows, cells and columns share.
template <class I>
class AlignedTearOff : public ElementTearOff<I> {
 public:
  using ElementTearOff<I>::ElementTearOff;
  // The `this->` is required: the base class depends on the template parameter, so E() would not
  // be found without it.
  HRESULT put_align(BSTR v) override { return PutAttrText(this->E(), u"align", v); }
  HRESULT get_align(BSTR* p) override { return GetAttrText(this->E(), u"align", p); }
  HRESULT put_vAlign(BSTR v) override { return PutAttrText(this->E(), u"valign", v); }
  HRESULT get_vAlign(BSTR* p) override { return GetAttrText(this->E(), u"valign", p); }
};

// ... and the background colour of sections, rows and cells.
template <class I>
class ColouredTearOff : public AlignedTearOff<I> {
 public:
  using AlignedTearOff<I>::AlignedTearOff;
  // The last argument is true for the colour attributes in this file and false for sizes and
  // borders; keep to this when adding one.
  HRESULT put_bgColor(VARIANT v) override { return PutAttrVariant(this->E(), u"bgcolor", v, true); }
  HRESULT get_bgColor(VARIANT* p) override { return GetAttrVariant(this->E(), u"bgcolor", p); }
};

// Properties map to attributes of the table element, while the row and section methods edit the
// tree. Creating a head or foot returns the existing one if there is one, and deleting a missing
// one succeeds.
class TableImpl final : public ElementTearOff<IHTMLTable> {
 public:
  using ElementTearOff::ElementTearOff;
  HRESULT put_border(VARIANT v) override { return PutAttrVariant(E(), u"border", v, false); }
  HRESULT get_border(VARIANT* p) override { return GetAttrVariant(E(), u"border", p); }
  HRESULT put_width(VARIANT v) override { return PutAttrVariant(E(), u"width", v, false); }
  HRESULT get_width(VARIANT* p) override { return GetAttrVariant(E(), u"width", p); }
  HRESULT put_height(VARIANT v) override { return PutAttrVariant(E(), u"height", v, false); }
  HRESULT get_height(VARIANT* p) override { return GetAttrVariant(E(), u"height", p); }
  HRESULT put_cellSpacing(VARIANT v) override { return PutAttrVariant(E(), u"cellspacing", v, false); }
  HRESULT get_cellSpacing(VARIANT* p) override { return GetAttrVariant(E(), u"cellspacing", p); }
  HRESULT put_cellPadding(VARIANT v) override { return PutAttrVariant(E(), u"cellpadding", v, false); }
  HRESULT get_cellPadding(VARIANT* p) override { return GetAttrVariant(E(), u"cellpadding", p); }
  HRESULT put_bgColor(VARIANT v) override { return PutAttrVariant(E(), u"bgcolor", v, true); }
  HRESULT get_bgColor(VARIANT* p) override { return GetAttrVariant(E(), u"bgcolor", p); }
  HRESULT put_borderColor(VARIANT v) override { return PutAttrVariant(E(), u"bordercolor", v, true); }
  HRESULT get_borderColor(VARIANT* p) override { return GetAttrVariant(E(), u"bordercolor", p); }
  HRESULT put_align(BSTR v) override { return PutAttrText(E(), u"align", v); }
  HRESULT get_align(BSTR* p) override { return GetAttrText(E(), u"align", p); }
  HRESULT get_rows(IHTMLElementCollection** p) override { return OutCollection(E(), TableRows, p); }
  HRESULT get_tHead(IHTMLTableSection** p) override {
    return OutNodeAs(FirstChildOfKind(E(), Tag::THead), IID_IHTMLTableSection, p);
  }
  HRESULT get_tFoot(IHTMLTableSection** p) override {
    return OutNodeAs(FirstChildOfKind(E(), Tag::TFoot), IID_IHTMLTableSection, p);
  }
  HRESULT get_tBodies(IHTMLElementCollection** p) override {
    return OutCollection(
        E(),
        [](Node& t, std::vector<Element*>& out) {
          ChildElements(
              t, [](const Element& e) { return e.Is(Tag::TBody); }, out);
        },
        p);
  }
  HRESULT createTHead(IDispatch** head) override {
    Element* h = FirstChildOfKind(E(), Tag::THead);
    if (!h) {
      // After a caption and the column groups, before everything else.
      Node* before = E().FirstChild();
      // Stops at the first element that is not a caption or column; text and comments are passed
      // over. For [CAPTION, text, TBODY] the head goes directly before TBODY. If nothing stops the
      // walk, `before` ends as null and the head is appended.
      while (before) {
        auto* e = As<Element>(before);
        // IsElement comes first because `e` is null for text and comments.
        if (before->IsElement() && !(e->Is(Tag::Caption) || e->Is(Tag::ColGroup) || e->Is(Tag::Col))) break;
        before = before->NextSibling();
      }
      Ref<Element> fresh = D().CreateElement(u"THEAD");
      E().InsertBefore(*fresh, before);
      // The plain pointer outlives `fresh`, which is released at the end of this block; the tree
      // now holds the element.
      h = fresh.get();
    }
    return OutNewElement(h, head);
  }
  HRESULT deleteTHead() override {
    if (Element* h = FirstChildOfKind(E(), Tag::THead)) h->Remove();
    return S_OK;
  }
  HRESULT createTFoot(IDispatch** foot) override {
    Element* f = FirstChildOfKind(E(), Tag::TFoot);
    if (!f) {
      Ref<Element> fresh = D().CreateElement(u"TFOOT");
      // The foot goes to the end of the table, after all bodies present at that time.
      E().AppendChild(*fresh);
      f = fresh.get();
    }
    return OutNewElement(f, foot);
  }
  HRESULT deleteTFoot() override {
    if (Element* f = FirstChildOfKind(E(), Tag::TFoot)) f->Remove();
    return S_OK;
  }
  // The index counts rows over the whole table in the order of TableRows. It is checked before
  // anything is created, so a refused call leaves the tree as it was.
  HRESULT insertRow(LONG index, IDispatch** row) override {
    if (row) *row = nullptr;
    std::vector<Element*> rows;
    TableRows(E(), rows);
    if (index < -1 || index > LONG(rows.size())) return E_INVALIDARG;
    Ref<Element> fresh = D().CreateElement(u"TR");
    if (index == -1 || index == LONG(rows.size())) {
      Element* body = LastChildOfKind(E(), Tag::TBody);
      if (!body) {
        Ref<Element> b = D().CreateElement(u"TBODY");
        // The new body goes before the foot if there is one; otherwise `before` is null and the
        // body is appended.
        Node* before = FirstChildOfKind(E(), Tag::TFoot);
        E().InsertBefore(*b, before);
        body = b.get();
      }
      body->AppendChild(*fresh);
    } else {
      // Goes through the row's own parent, because rows of one table have different parents. With
      // THEAD[h] and TBODY[b1, b2], index 1 inserts before b1 in the body and index 0 before h in
      // the head.
      rows[index]->Parent()->InsertBefore(*fresh, rows[index]);
    }
    return OutNewElement(fresh.get(), row);
  }
  // TableRows supplies the list, so the index has the same meaning as in get_rows, across all
  // sections.
  HRESULT deleteRow(LONG index) override { return DeleteAt(E(), TableRows, index); }
};

// Same operations as on the table, but the list is SectionRows, so indexes start at 0 within this
// section.
class SectionImpl final : public ColouredTearOff<IHTMLTableSection> {
 public:
  using ColouredTearOff::ColouredTearOff;
  HRESULT get_rows(IHTMLElementCollection** p) override { return OutCollection(E(), SectionRows, p); }
  HRESULT insertRow(LONG index, IDispatch** row) override {
    return InsertAt(E(), SectionRows, index, D().CreateElement(u"TR"), row);
  }
  HRESULT deleteRow(LONG index) override { return DeleteAt(E(), SectionRows, index); }
};

// Accepts a row in a section or directly in the table. Gives null for a detached row, or for a
// section that is outside a table.
Element* TableOfRow(const Element& row) {
  Element* p = row.ParentElement();
  if (p && (p->Is(Tag::THead) || p->Is(Tag::TBody) || p->Is(Tag::TFoot))) p = p->ParentElement();
  return p && p->Is(Tag::Table) ? p : nullptr;
}

class RowImpl final : public ColouredTearOff<IHTMLTableRow> {
 public:
  using ColouredTearOff::ColouredTearOff;
  HRESULT get_rowIndex(LONG* p) override {
    std::vector<Element*> rows;
    // Without a table the list stays empty and the index comes out as -1. The second row of a body
    // after a one-row head has rowIndex 2, while its sectionRowIndex is 1.
    if (Element* t = TableOfRow(E())) TableRows(*t, rows);
    return OutLong(LONG(IndexIn(rows, &E())), p);
  }
  HRESULT get_sectionRowIndex(LONG* p) override {
    std::vector<Element*> rows;
    // Uses whatever the parent is, so a row directly in the table is counted among the table's own
    // TR children.
    if (Node* parent = E().Parent()) SectionRows(*parent, rows);
    return OutLong(LONG(IndexIn(rows, &E())), p);
  }
  HRESULT get_cells(IHTMLElementCollection** p) override { return OutCollection(E(), RowCells, p); }
  HRESULT insertCell(LONG index, IDispatch** cell) override {
    // New cells are TD, but RowCells lists TH as well, so the index counts both kinds.
    return InsertAt(E(), RowCells, index, D().CreateElement(u"TD"), cell);
  }
  HRESULT deleteCell(LONG index) override { return DeleteAt(E(), RowCells, index); }
};

class CellImpl final : public ColouredTearOff<IHTMLTableCell> {
 public:
  using ColouredTearOff::ColouredTearOff;
  HRESULT put_rowSpan(LONG v) override {
    if (FAILED(CheckSpan(v))) return E_INVALIDARG;
    return PutAttrLong(E(), u"rowspan", v);
  }
  HRESULT get_rowSpan(LONG* p) override { return GetSpan(u"rowspan", p); }
  HRESULT put_colSpan(LONG v) override {
    if (FAILED(CheckSpan(v))) return E_INVALIDARG;
    return PutAttrLong(E(), u"colspan", v);
  }
  HRESULT get_colSpan(LONG* p) override { return GetSpan(u"colspan", p); }
  HRESULT put_noWrap(VARIANT_BOOL v) override { return PutAttrFlag(E(), u"nowrap", v); }
  HRESULT get_noWrap(VARIANT_BOOL* p) override { return GetAttrFlag(E(), u"nowrap", p); }
  HRESULT put_borderColor(VARIANT v) override { return PutAttrVariant(E(), u"bordercolor", v, true); }
  HRESULT get_borderColor(VARIANT* p) override { return GetAttrVariant(E(), u"bordercolor", p); }
  HRESULT put_width(VARIANT v) override { return PutAttrVariant(E(), u"width", v, false); }
  HRESULT get_width(VARIANT* p) override { return GetAttrVariant(E(), u"width", p); }
  HRESULT put_height(VARIANT v) override { return PutAttrVariant(E(), u"height", v, false); }
  HRESULT get_height(VARIANT* p) override { return GetAttrVariant(E(), u"height", p); }
  HRESULT get_cellIndex(LONG* p) override {
    std::vector<Element*> cells;
    // A cell whose parent is not a TR leaves the list empty and reports -1.
    if (Element* row = E().ParentElement(); row && row->Is(Tag::Tr)) RowCells(*row, cells);
    return OutLong(LONG(IndexIn(cells, &E())), p);
  }

 private:
  // A span that is missing or not a positive number reads as 1.
  HRESULT GetSpan(std::u16string_view name, LONG* p) {
    LONG v;
    GetAttrLong(E(), name, 1, &v);
    // The setters refuse values below 1, but the markup may still contain them: rowspan="0" or
    // "-3" reads as 1.
    return OutLong(v >= 1 ? v : 1, p);
  }
};

// Derives from AlignedTearOff and not ColouredTearOff, so columns have the alignment properties
// without bgColor.
class ColImpl final : public AlignedTearOff<IHTMLTableCol> {
 public:
  using AlignedTearOff::AlignedTearOff;
  HRESULT put_span(LONG v) override {
    if (FAILED(CheckSpan(v))) return E_INVALIDARG;
    return PutAttrLong(E(), u"span", v);
  }
  HRESULT get_span(LONG* p) override {
    LONG v;
    GetAttrLong(E(), u"span", 1, &v);
    // Same rule as for cell spans: 1 is the default and also the lowest value reported.
    return OutLong(v >= 1 ? v : 1, p);
  }
  HRESULT put_width(VARIANT v) override { return PutAttrVariant(E(), u"width", v, false); }
  HRESULT get_width(VARIANT* p) override { return GetAttrVariant(E(), u"width", p); }
};

}  // namespace

// The slot must suit the element, as its tag is not checked here. A slot that is not listed gives
// the column object. AddRef is not called on the result.
IDispatch* MakeTableTearOff(Slot slot, Element& e) {
  switch (slot) {
    case kTable: return new TableImpl(e);
    case kSection: return new SectionImpl(e);
    case kRow: return new RowImpl(e);
    case kCell: return new CellImpl(e);
    default: return new ColImpl(e);
  }
}

}  // namespace html::detail
