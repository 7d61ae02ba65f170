// Outside markup loaded into the HTML engine and then worked through its MSHTML-shaped
// interfaces the way the views and task panes do: walking the tree, querying it,
// reading and changing attributes, styles, markup, tables and form fields, and moving
// nodes about (also into places where they cannot go). Whatever the markup and the
// operations, nothing crashes, every answer is a valid HRESULT, no reference leaks and
// the document serialises at the end.
//
// Input: the markup, a NUL, then operations: one byte each, followed by the operation's
// arguments (a byte, or a NUL-terminated UTF-8 text). A cursor node (the body at first)
// and four saved nodes are what the operations act on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "fuzz/FuzzSupport.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/HtmlEngine.h"

namespace {

// An owning interface pointer.
template <class T>
class Com {
 public:
  // Every non-null pointer held here owns exactly one reference. Copying adds one, destruction
  // gives one back, and a pointer received through Out() arrives with its reference already
  // counted by the callee.
  Com() = default;
  ~Com() { Reset(); }
  Com(const Com& o) : p_(o.p_) {
    if (p_) p_->AddRef();
  }
  // The parameter is taken by value, so the copy has its own reference before the swap, and the
  // old pointer is released when the parameter dies. Assigning an object to itself is therefore
  // harmless.
  Com& operator=(Com o) {
    std::swap(p_, o.p_);
    return *this;
  }
  // The old reference is dropped first because the callee overwrites the pointer without releasing
  // it. This also leaves null in place for a callee that fails without writing, so callers can
  // test the result afterwards.
  T** Out() {
    Reset();
    return &p_;
  }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // The object behind `object` as another interface; empty when it has none.
  template <class U>
  static Com From(U* object, REFIID iid) {
    // QueryInterface hands back a counted reference, which the result adopts without a further
    // AddRef. A null object skips the call and gives an empty pointer, so calls to From can be
    // chained and tested once at the end.
    Com result;
    if (object) object->QueryInterface(iid, reinterpret_cast<void**>(result.Out()));
    return result;
  }

 private:
  T* p_ = nullptr;
};

class Bstr {
 public:
  explicit Bstr(const std::u16string& s = {})
      : s_(platform::SysAllocStringLen(s.data(), static_cast<UINT>(s.size()))) {}
  ~Bstr() { platform::SysFreeString(s_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  // Frees the current string before lending the address, since a getter stores a new string there
  // without looking at the old one.
  BSTR* Out() {
    platform::SysFreeString(s_);
    s_ = nullptr;
    return &s_;
  }
  // Lends the string and keeps ownership. A temporary such as Bstr(text) in an argument list lives
  // until the end of the full expression, so the pointer stays valid for the whole call.
  operator BSTR() const { return s_; }  // NOLINT

 private:
  BSTR s_;
};

class Variant {
 public:
  Variant() { platform::VariantInit(&v_); }
  static Variant Long(LONG value) {
    Variant r;
    r.v_.vt = VT_I4;
    r.v_.lVal = value;
    return r;
  }
  static Variant Text(const std::u16string& text) {
    Variant r;
    r.v_.vt = VT_BSTR;
    r.v_.bstrVal = platform::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return r;
  }
  // The variant takes its own reference because VariantClear releases punkVal in the destructor. A
  // null node is allowed and stays a VT_UNKNOWN holding null, which case 18 passes when the cursor
  // has no child.
  static Variant Node(IUnknown* node) {
    Variant r;
    r.v_.vt = VT_UNKNOWN;
    r.v_.punkVal = node;
    if (node) node->AddRef();
    return r;
  }
  // The source is reset to empty after its bits are taken over. Without that, both destructors
  // would clear the same string or interface.
  Variant(Variant&& o) noexcept : v_(o.v_) { platform::VariantInit(&o.v_); }
  ~Variant() { platform::VariantClear(&v_); }
  Variant& operator=(const Variant&) = delete;
  // Gives the address of the inner VARIANT, so that &value fits COM signatures. Unlike Out() in
  // the wrappers above, it clears nothing, so use a fresh Variant for an out argument: an earlier
  // string or reference would be overwritten and lost.
  VARIANT* operator&() { return &v_; }  // NOLINT
  const VARIANT& get() const { return v_; }

 private:
  VARIANT v_;
};

// Every answer is a valid HRESULT of the engine: S_OK, S_FALSE or a failure code.
void Check(HRESULT hr) { FUZZ_CHECK(hr == S_OK || hr == S_FALSE || hr < 0); }

class Session {
 public:
  // Keeps a reference to the caller's reader, which must outlive the session and already stand
  // past the markup. The steps use cursor_ without a null test, so the body has to exist and offer
  // IHTMLDOMNode.
  Session(fuzz::Reader& in, Com<IHTMLDocument2> doc) : in_(in), doc_(std::move(doc)) {
    Com<IHTMLElement> body;
    Check(doc_->get_body(body.Out()));
    cursor_ = Com<IHTMLDOMNode>::From(body.get(), IID_IHTMLDOMNode);
  }

  void Run() {
    // The cap of 256 steps bounds the time spent on one input, and bytes after that are ignored.
    // Left() is asked only before an operation byte, not before the arguments that the operation
    // reads.
    for (int step = 0; step < 256 && in_.Left() > 0; ++step) Step(in_.Byte());
  }

 private:
  std::u16string Text() { return platform::FromUtf8(in_.Text()); }
  // Reads one byte as signed, so 0x05 gives 5, 0xFF gives -1 and 0x80 gives -128. Indexes, spans
  // and lengths thus get negative values too.
  LONG Small() { return static_cast<LONG>(static_cast<int8_t>(in_.Byte())); }
  Com<IHTMLElement> Element() const { return Com<IHTMLElement>::From(cursor_.get(), IID_IHTMLElement); }
  // Leaves the cursor where it is when the node is null or is not a DOM node. This keeps cursor_
  // from ever becoming empty through a failed lookup.
  void MoveTo(IUnknown* node) {
    Com<IHTMLDOMNode> next = Com<IHTMLDOMNode>::From(node, IID_IHTMLDOMNode);
    if (next) cursor_ = next;
  }
  // The index is deliberately not limited to the length: an index outside the collection must
  // still give a valid HRESULT, and if no item comes back the cursor stays. Callers read the index
  // byte before the null test here, so it is consumed even without a collection.
  void MoveToItem(IHTMLElementCollection* collection, LONG index) {
    if (!collection) return;
    LONG length = 0;
    Check(collection->get_length(&length));
    FUZZ_CHECK(length >= 0);
    Com<IDispatch> item;
    Check(collection->item(Variant::Long(index).get(), Variant().get(), item.Out()));
    MoveTo(item.get());
  }
  // Consumes one byte and returns a reference, so the same call serves to read a slot and to
  // assign to it. The slot may still be empty.
  Com<IHTMLDOMNode>& Slot() { return slots_[in_.Byte() % 4]; }

  void Step(uint8_t op) {
    // The modulus must equal the number of cases, so that every byte names an operation: 45 runs
    // case 5, for example. Changing it gives stored inputs a different meaning.
    switch (op % 40) {
      case 0: Walk(&IHTMLDOMNode::get_firstChild); break;
      case 1: Walk(&IHTMLDOMNode::get_nextSibling); break;
      case 2: Walk(&IHTMLDOMNode::get_parentNode); break;
      case 3: Walk(&IHTMLDOMNode::get_lastChild); break;
      case 4: Walk(&IHTMLDOMNode::get_previousSibling); break;
      case 5: {
        Com<IHTMLElementCollection> all;
        Check(doc_->get_all(all.Out()));
        MoveToItem(all.get(), Small());
        break;
      }
      case 6: {
        Com<IHTMLDocument3> d3 = Com<IHTMLDocument3>::From(doc_.get(), IID_IHTMLDocument3);
        Com<IHTMLElementCollection> found;
        Check(d3->getElementsByTagName(Bstr(Text()), found.Out()));
        MoveToItem(found.get(), Small());
        break;
      }
      case 7: {
        Com<IHTMLDocument3> d3 = Com<IHTMLDocument3>::From(doc_.get(), IID_IHTMLDocument3);
        Com<IHTMLElement> found;
        Check(d3->getElementById(Bstr(Text()), found.Out()));
        MoveTo(found.get());
        break;
      }
      case 8: {
        // Name and value are read in separate statements because the evaluation order of function
        // arguments is unspecified. Two reads inside one call could swap the texts between
        // compilers, and the same input would no longer replay the same way.
        const std::u16string name = Text();
        const std::u16string value = Text();
        if (Com<IHTMLElement> e = Element())
          Check(e->setAttribute(Bstr(name), Variant::Text(value).get(), in_.Byte() & 1));
        break;
      }
      case 9: {
        const std::u16string name = Text();
        if (Com<IHTMLElement> e = Element()) {
          Variant value;
          Check(e->getAttribute(Bstr(name), 0, &value));
          VARIANT_BOOL removed = VARIANT_FALSE;
          Check(e->removeAttribute(Bstr(name), 0, &removed));
        }
        break;
      }
      case 10: SetText(&IHTMLElement::put_innerHTML); break;
      // This can take the cursor's own element out of the tree. The cursor's reference keeps the
      // node alive, so later steps may work on a detached node.
      case 11: SetText(&IHTMLElement::put_outerHTML); break;
      case 12: {
        static const char16_t* kWhere[] = {u"beforeBegin", u"afterBegin", u"beforeEnd", u"afterEnd"};
        const std::u16string where = kWhere[in_.Byte() % 4];
        const std::u16string markup = Text();
        if (Com<IHTMLElement> e = Element()) Check(e->insertAdjacentHTML(Bstr(where), Bstr(markup)));
        break;
      }
      case 13: SetText(&IHTMLElement::put_innerText); break;
      case 14:
        if (Com<IHTMLElement> e = Element()) {
          // The braced list compiles because all six getters share one signature. Each pass has
          // its own Bstr, which frees that getter's string before the next call.
          for (auto get : {&IHTMLElement::get_outerHTML, &IHTMLElement::get_innerHTML, &IHTMLElement::get_innerText,
                           &IHTMLElement::get_tagName, &IHTMLElement::get_className, &IHTMLElement::get_id}) {
            Bstr out;
            Check((e.get()->*get)(out.Out()));
          }
        }
        break;
      case 15: {
        Com<IHTMLDOMNode> clone;
        Check(cursor_->cloneNode(in_.Bool() ? VARIANT_TRUE : VARIANT_FALSE, clone.Out()));
        if (clone) Slot() = clone;
        break;
      }
      // Stores another reference to the same node, not a copy. Saving to slot 1 and then running
      // case 17 with slot 1 asks a node to append itself, which the engine has to refuse or handle
      // with a valid HRESULT.
      case 16: Slot() = cursor_; break;
      case 17: {
        Com<IHTMLDOMNode> node = Slot();
        Com<IHTMLDOMNode> added;
        if (node) Check(cursor_->appendChild(node.get(), added.Out()));
        break;
      }
      case 18: {
        Com<IHTMLDOMNode> node = Slot();
        Com<IHTMLDOMNode> first, added;
        Check(cursor_->get_firstChild(first.Out()));
        if (node) Check(cursor_->insertBefore(node.get(), Variant::Node(first.get()).get(), added.Out()));
        break;
      }
      case 19: {
        Com<IHTMLDOMNode> removed;
        // The first flag chooses between removing the first child and removing the cursor node
        // itself. Only the second path reads another flag, and the cursor stays on the removed
        // node afterwards.
        if (in_.Bool()) {
          Com<IHTMLDOMNode> child;
          Check(cursor_->get_firstChild(child.Out()));
          if (child) Check(cursor_->removeChild(child.get(), removed.Out()));
        } else {
          Check(cursor_->removeNode(in_.Bool() ? VARIANT_TRUE : VARIANT_FALSE, removed.Out()));
        }
        break;
      }
      case 20: {
        Com<IHTMLDOMNode> node = Slot();
        Com<IHTMLDOMNode> old, replaced;
        Check(cursor_->get_firstChild(old.Out()));
        if (node && old) Check(cursor_->replaceChild(node.get(), old.get(), replaced.Out()));
        break;
      }
      case 21: Style(); break;
      case 22: Table(); break;
      case 23: Row(); break;
      case 24: Cell(); break;
      case 25: FormField(); break;
      case 26: Attributes(); break;
      case 27: {
        Com<IHTMLElement> made;
        Check(doc_->createElement(Bstr(Text()), made.Out()));
        Com<IHTMLDOMNode> node = Com<IHTMLDOMNode>::From(made.get(), IID_IHTMLDOMNode);
        Com<IHTMLDOMNode> added;
        if (node) Check(cursor_->appendChild(node.get(), added.Out()));
        break;
      }
      case 28: {
        Com<IHTMLDocument3> d3 = Com<IHTMLDocument3>::From(doc_.get(), IID_IHTMLDocument3);
        Com<IHTMLDocument5> d5 = Com<IHTMLDocument5>::From(doc_.get(), IID_IHTMLDocument5);
        const std::u16string text = Text();
        Com<IHTMLDOMNode> made, added;
        Check(in_.Bool() ? d3->createTextNode(Bstr(text), made.Out()) : d5->createComment(Bstr(text), made.Out()));
        if (made) Check(cursor_->appendChild(made.get(), added.Out()));
        break;
      }
      case 29: {
        Com<IHTMLDocument5> d5 = Com<IHTMLDocument5>::From(doc_.get(), IID_IHTMLDocument5);
        const std::u16string name = Text();
        Com<IHTMLDOMAttribute> attribute, replaced;
        Check(d5->createAttribute(Bstr(name), attribute.Out()));
        // The value text is read only if the attribute was created. That happens before the cursor
        // is asked for IHTMLElement4, so the bytes consumed do not depend on the kind of node
        // under the cursor.
        if (attribute) Check(attribute->put_nodeValue(Variant::Text(Text()).get()));
        if (Com<IHTMLElement4> e4 = Com<IHTMLElement4>::From(cursor_.get(), IID_IHTMLElement4); e4 && attribute)
          Check(e4->setAttributeNode(attribute.get(), replaced.Out()));
        break;
      }
      case 30: {
        const std::u16string text = Text();
        if (Com<IHTMLElement3> e3 = Com<IHTMLElement3>::From(cursor_.get(), IID_IHTMLElement3)) {
          VARIANT_BOOL result = VARIANT_TRUE;
          Check(in_.Bool() ? e3->put_contentEditable(Bstr(text)) : e3->fireEvent(Bstr(text), nullptr, &result));
          Check(e3->get_isContentEditable(&result));
        }
        if (Com<IHTMLElement> e = Element()) Check(e->click());
        break;
      }
      case 31: {
        Com<IHTMLDocument4> d4 = Com<IHTMLDocument4>::From(doc_.get(), IID_IHTMLDocument4);
        Com<IDispatch> spaces;
        Check(d4->get_namespaces(spaces.Out()));
        Com<IHTMLNamespaceCollection> collection =
            Com<IHTMLNamespaceCollection>::From(spaces.get(), IID_IHTMLNamespaceCollection);
        LONG length = 0;
        if (collection) Check(collection->get_length(&length));
        Com<IDispatch> item;
        if (collection) Check(collection->item(Variant::Long(Small()).get(), item.Out()));
        Com<IHTMLNamespace> space = Com<IHTMLNamespace>::From(item.get(), IID_IHTMLNamespace);
        Bstr name, urn;
        if (space) Check(space->get_name(name.Out()));
        if (space) Check(space->get_urn(urn.Out()));
        break;
      }
      case 32: {
        const std::u16string text = Text();
        Check(in_.Bool() ? doc_->put_designMode(Bstr(text)) : doc_->put_title(Bstr(text)));
        Bstr mode;
        Check(doc_->get_designMode(mode.Out()));
        break;
      }
      case 33: {
        const std::u16string text = Text();
        if (Com<IHTMLDOMTextNode> node = Com<IHTMLDOMTextNode>::From(cursor_.get(), IID_IHTMLDOMTextNode)) {
          Check(node->put_data(Bstr(text)));
          LONG length = 0;
          Check(node->get_length(&length));
          // Both sides count UTF-16 units, not input bytes or characters. An é takes two bytes of
          // UTF-8 and counts 1, while a character beyond U+FFFF takes four bytes and counts 2.
          FUZZ_CHECK(length == static_cast<LONG>(text.size()));
        } else {
          Check(cursor_->put_nodeValue(Variant::Text(text).get()));
        }
        break;
      }
      case 34: {
        Com<IDispatch> children;
        Check(cursor_->get_childNodes(children.Out()));
        Com<IHTMLDOMChildrenCollection> collection =
            Com<IHTMLDOMChildrenCollection>::From(children.get(), IID_IHTMLDOMChildrenCollection);
        LONG length = 0;
        if (collection) Check(collection->get_length(&length));
        Com<IDispatch> item;
        if (collection && length > 0) {
          // The remainder keeps the index in range, so byte 7 with three children asks for child
          // 1, and an item must come back. The test for length > 0 also prevents a division by
          // zero.
          Check(collection->item(static_cast<LONG>(in_.Byte()) % length, item.Out()));
          FUZZ_CHECK(item);
          MoveTo(item.get());
        }
        break;
      }
      case 35: {
        Com<IHTMLElement> e = Element();
        Com<IHTMLElement> other = Com<IHTMLElement>::From(Slot().get(), IID_IHTMLElement);
        if (e && other) {
          VARIANT_BOOL inside = VARIANT_FALSE;
          Check(e->contains(other.get(), &inside));
          LONG index = 0;
          Check(e->get_sourceIndex(&index));
        }
        break;
      }
      case 36: SetText(&IHTMLElement::put_className); break;
      case 37: SetText(&IHTMLElement::put_id); break;
      case 38: {
        Com<IHTMLElement2> e2 = Com<IHTMLElement2>::From(cursor_.get(), IID_IHTMLElement2);
        Com<IHTMLElementCollection> found;
        // The tag name is read only when the cursor offers IHTMLElement2, but the index byte below
        // is read either way. The same bytes are therefore split differently for a text node and
        // an element.
        if (e2) Check(e2->getElementsByTagName(Bstr(Text()), found.Out()));
        MoveToItem(found.get(), Small());
        break;
      }
      case 39: {
        Com<IDispatch> owner;
        Com<IHTMLDOMNode2> n2 = Com<IHTMLDOMNode2>::From(cursor_.get(), IID_IHTMLDOMNode2);
        if (n2) Check(n2->get_ownerDocument(owner.Out()));
        Com<IHTMLElement> e = Element();
        Com<IDispatch> all;
        if (e) Check(e->get_all(all.Out()));
        MoveToItem(Com<IHTMLElementCollection>::From(all.get(), IID_IHTMLElementCollection).get(), Small());
        break;
      }
    }
  }

  // Receives the neighbour in a separate pointer. Passing cursor_.Out() instead would release the
  // current node before the call on it and leave the cursor empty at the edge of the tree.
  void Walk(HRESULT (IHTMLDOMNode::*get)(IHTMLDOMNode**)) {
    Com<IHTMLDOMNode> next;
    Check((cursor_.get()->*get)(next.Out()));
    if (next) cursor_ = next;
  }

  void SetText(HRESULT (IHTMLElement::*put)(BSTR)) {
    // The text is consumed before the element test, so the operations that follow start at the
    // same byte whether or not the cursor is an element.
    const std::u16string text = Text();
    if (Com<IHTMLElement> e = Element()) Check((e.get()->*put)(Bstr(text)));
  }

  // Reads a flag for inline or runtime style, the text, a flag for the kind of value, a number if
  // that kind was chosen, and last the property. Font family, border and text alignment use the
  // text even when the value is a number.
  void Style() {
    Com<IHTMLElement> e = Element();
    if (!e) return;
    Com<IHTMLStyle> style;
    if (in_.Bool()) {
      Check(e->get_style(style.Out()));
    } else if (Com<IHTMLElement2> e2 = Com<IHTMLElement2>::From(e.get(), IID_IHTMLElement2)) {
      Check(e2->get_runtimeStyle(style.Out()));
    }
    if (!style) return;
    const std::u16string text = Text();
    const Variant value = in_.Bool() ? Variant::Text(text) : Variant::Long(Small());
    switch (in_.Byte() % 8) {
      case 0: Check(style->put_color(value.get())); break;
      case 1: Check(style->put_fontSize(value.get())); break;
      case 2: Check(style->put_backgroundColor(value.get())); break;
      case 3: Check(style->put_fontFamily(Bstr(text))); break;
      case 4: Check(style->put_border(Bstr(text))); break;
      case 5: Check(style->put_textIndent(value.get())); break;
      case 6: Check(style->put_borderTopColor(value.get())); break;
      case 7: Check(style->put_textAlign(Bstr(text))); break;
    }
    Variant color;
    Check(style->get_color(&color));
    Bstr family;
    Check(style->get_fontFamily(family.Out()));
  }

  // Ends by moving the cursor to a row if the index finds one. Row() can then move on to a cell
  // and Cell() can work on it, so operations 22, 23 and 24 in sequence descend through a table.
  void Table() {
    Com<IHTMLTable> table = Com<IHTMLTable>::From(cursor_.get(), IID_IHTMLTable);
    if (!table) return;
    Com<IDispatch> made;
    switch (in_.Byte() % 7) {
      case 0: Check(table->insertRow(Small(), made.Out())); break;
      case 1: Check(table->deleteRow(Small())); break;
      case 2: Check(table->createTHead(made.Out())); break;
      case 3: Check(table->createTFoot(made.Out())); break;
      case 4: Check(table->deleteTHead()); break;
      case 5: Check(table->deleteTFoot()); break;
      case 6: Check(table->put_border(Variant::Text(Text()).get())); break;
    }
    Com<IHTMLElementCollection> rows;
    Check(table->get_rows(rows.Out()));
    MoveToItem(rows.get(), Small());
  }

  void Row() {
    Com<IHTMLTableRow> row = Com<IHTMLTableRow>::From(cursor_.get(), IID_IHTMLTableRow);
    if (!row) return;
    Com<IDispatch> cell;
    if (in_.Bool())
      Check(row->insertCell(Small(), cell.Out()));
    else
      Check(row->deleteCell(Small()));
    LONG index = 0;
    Check(row->get_rowIndex(&index));
    Check(row->get_sectionRowIndex(&index));
    Com<IHTMLElementCollection> cells;
    Check(row->get_cells(cells.Out()));
    MoveToItem(cells.get(), Small());
  }

  void Cell() {
    Com<IHTMLTableCell> cell = Com<IHTMLTableCell>::From(cursor_.get(), IID_IHTMLTableCell);
    if (!cell) return;
    // Spans range from -128 to 127, so zero and negative values are tried as well. The getters
    // below are checked for their HRESULT only, not for the value they return.
    Check(in_.Bool() ? cell->put_rowSpan(Small()) : cell->put_colSpan(Small()));
    LONG value = 0;
    Check(cell->get_rowSpan(&value));
    Check(cell->get_colSpan(&value));
    Check(cell->get_cellIndex(&value));
    Check(cell->put_width(Variant::Text(Text()).get()));
  }

  // Text and number are read before the kind of field is known, so all three kinds consume the
  // same bytes. On any other node the arguments are used up and nothing happens.
  void FormField() {
    const std::u16string text = Text();
    const LONG number = Small();
    if (Com<IHTMLSelectElement> select = Com<IHTMLSelectElement>::From(cursor_.get(), IID_IHTMLSelectElement)) {
      Check(select->put_selectedIndex(number));
      Check(select->put_value(Bstr(text)));
      Bstr value;
      Check(select->get_value(value.Out()));
      Com<IDispatch> option;
      Check(select->item(Variant::Long(number).get(), Variant().get(), option.Out()));
    } else if (Com<IHTMLInputElement> input = Com<IHTMLInputElement>::From(cursor_.get(), IID_IHTMLInputElement)) {
      // One number drives three settings: bit 0 chooses type or value, bit 1 sets checked, and the
      // whole number is the maximum length. With 3, the text becomes the type, the box is checked
      // and the length is 3; -1 has both bits set and asks for length -1.
      Check(number & 1 ? input->put_type(Bstr(text)) : input->put_value(Bstr(text)));
      Check(input->put_checked(number & 2 ? VARIANT_TRUE : VARIANT_FALSE));
      Check(input->put_maxLength(number));
      Bstr type;
      Check(input->get_type(type.Out()));
    } else if (Com<IHTMLTextAreaElement> area =
                   Com<IHTMLTextAreaElement>::From(cursor_.get(), IID_IHTMLTextAreaElement)) {
      Check(area->put_value(Bstr(text)));
      Bstr value;
      Check(area->get_value(value.Out()));
    }
  }

  void Attributes() {
    Com<IDispatch> attributes;
    Check(cursor_->get_attributes(attributes.Out()));
    Com<IHTMLAttributeCollection> collection =
        Com<IHTMLAttributeCollection>::From(attributes.get(), IID_IHTMLAttributeCollection);
    if (!collection) return;
    LONG length = 0;
    Check(collection->get_length(&length));
    Variant index = in_.Bool() ? Variant::Long(Small()) : Variant::Text(Text());
    Com<IDispatch> item;
    Check(collection->item(&index, item.Out()));
    if (Com<IHTMLDOMAttribute> attribute = Com<IHTMLDOMAttribute>::From(item.get(), IID_IHTMLDOMAttribute)) {
      Check(attribute->put_nodeValue(Variant::Text(Text()).get()));
      Bstr name;
      Check(attribute->get_nodeName(name.Out()));
      if (Com<IHTMLElement4> e4 = Com<IHTMLElement4>::From(cursor_.get(), IID_IHTMLElement4); e4 && in_.Bool()) {
        Com<IHTMLDOMAttribute> removed;
        Check(e4->removeAttributeNode(attribute.get(), removed.Out()));
      }
    }
    // Asks the same attributes object for its second interface after the attribute may have been
    // removed above. The lookup by name therefore also runs on a collection that has just changed.
    if (Com<IHTMLAttributeCollection2> named =
            Com<IHTMLAttributeCollection2>::From(attributes.get(), IID_IHTMLAttributeCollection2)) {
      Com<IHTMLDOMAttribute> found;
      const std::u16string name = Text();
      Check(named->getNamedItem(Bstr(name), found.Out()));
      Com<IHTMLDOMAttribute> removed;
      if (in_.Bool()) Check(named->removeNamedItem(Bstr(name), removed.Out()));
    }
  }

  fuzz::Reader& in_;
  Com<IHTMLDocument2> doc_;
  Com<IHTMLDOMNode> cursor_;
  // The count must match the modulus in Slot(). Slots start empty and are filled by cases 15 and
  // 16, and their references keep clones and detached nodes alive until the session ends.
  Com<IHTMLDOMNode> slots_[4];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Bounds the work for one input. Exactly 65536 bytes are still accepted.
  if (size > (1 << 16)) return 0;
  fuzz::Reader in(data, size);
  const std::string markup = in.Text();
  Com<IHTMLDocument2> doc;
  FUZZ_CHECK(html::LoadDocument(markup, doc.Out()) == S_OK && doc);
  {
    // The inner scope destroys the session first, which releases the cursor and the saved nodes.
    // The final serialisation then runs with only the document held here.
    Session session(in, doc);
    session.Run();
  }
  Com<IHTMLDocument3> d3 = Com<IHTMLDocument3>::From(doc.get(), IID_IHTMLDocument3);
  Com<IHTMLElement> root;
  Check(d3->get_documentElement(root.Out()));
  Bstr all;
  // The steps may have removed the root element, so a missing root is accepted and only an
  // existing one is serialised.
  if (root) Check(root->get_outerHTML(all.Out()));
  return 0;
}
