// The document's editing services: markup and display services with their pointers, the
// caret, selection services and segments, the undo manager, edit services with designers,
// the command target, element behaviours and the elements' default event source.
#include <algorithm>
#include <unordered_map>

#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/EditSupport.h"

namespace html {

namespace detail {

namespace {

// Puts COM-style editing interfaces on top of a document's EditContext, which holds the selection,
// caret and undo state. DocEdit builds one DocumentEdit per document on first use; it owns the
// context, the service tear-offs, the designers and the attached behaviours, and
// QueryEditInterface hands out its members. Callers' pointers and segments are turned back into
// engine objects by querying for private interface ids, so positions pass between services as
// Points. Elements have a smaller state of their own, ElementEdit, with their event sinks, which
// FireElementEvent calls. As a DocumentEdit observes its document, behaviours are let go when
// their element is removed, and ReleaseEditing or the destructor lets go of the rest.
constexpr IID IID_EnginePointer{0x2B7F0C91, 0x55E3, 0x4A0D, {0xA6, 0x3C, 0x91, 0x0E, 0x47, 0xB2, 0x6D, 0x58}};
constexpr IID IID_EngineSegment{0x4C2D8E17, 0x1F9A, 0x47B0, {0x8D, 0x55, 0x3A, 0x60, 0xE2, 0x19, 0xC4, 0x7E}};

// Copying an entry adds no references to the three raw pointers, so they pass along with the copy
// and DocumentEdit::Release must run once per attached behaviour, whatever the number of copies
// made. The painter is null when the behaviour does not paint.
struct BehaviorEntry {
  LONG cookie;
  Ref<Element> element;
  IElementBehavior* behavior;  // one reference each
  IElementBehaviorSite* site;
  IHTMLPainter* painter;
};

class DocumentEdit;
// Lets go of the sinks of the element's events that are the behaviour itself (by COM
// identity): a behaviour that goes hears its element no more. A behaviour holds its element
// and is the element's sink, so the two would otherwise keep each other, and the page, once
// the element has left the tree.
void DropBehaviorSinks(Element& e, IElementBehavior* behavior);

// A markup or display pointer: a live point, or unpositioned.
template <class I>
class PointerObject : public ComObject<I> {
 public:
  explicit PointerObject(Document& doc) : doc_(&doc), point_(EditOf(doc)) {}
  Point Get() const { return point_.Get(); }
  bool Positioned() const { return point_.IsSet(); }
  void Set(const Point& p) { point_.Set(p); }
  void Clear() { point_.Set({}); }

 protected:
  // Answers the private id as well as the public one. That is how PointOf and SetPointer tell an
  // object of this class from somebody else's implementation of the same interface before they
  // cast it.
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_EnginePointer || riid == PointerIid())
      return static_cast<I*>(this);
    return nullptr;
  }
  virtual const IID& PointerIid() const = 0;
  // Keeps the document alive as long as the pointer. It is declared before point_, so it is
  // destroyed after it, and the live point still has its document while it goes.
  Ref<Node> doc_;
  LivePoint point_;
};

// The point behind a markup or display pointer of this engine.
bool PointOf(IUnknown* pointer, Point& p) {
  // False stands for a null pointer, an object of another implementation and an unpositioned
  // pointer alike, and p is then left as it was. Callers that must report these cases differently
  // have to test for them first.
  if (!pointer) return false;
  void* raw = nullptr;
  if (pointer->QueryInterface(IID_EnginePointer, &raw) != S_OK || !raw) return false;
  // Find stored the address of the object's interface in raw, so the cast back relies on IDispatch
  // lying at that same address. The dynamic_casts that follow then find out which kind of pointer
  // it is.
  auto* obj = static_cast<IDispatch*>(raw);
  // Both pointer kinds put their one interface first.
  auto* mp = dynamic_cast<PointerObject<IMarkupPointer>*>(obj);
  auto* dp = dynamic_cast<PointerObject<IDisplayPointer>*>(obj);
  bool ok = false;
  if (mp && mp->Positioned()) p = mp->Get(), ok = true;
  if (dp && dp->Positioned()) p = dp->Get(), ok = true;
  // Balances the reference taken by QueryInterface. The point has been copied out by now, so the
  // result does not depend on the pointer object staying alive.
  obj->Release();
  return ok;
}

template <class I>
bool SetPointer(IUnknown* pointer, const Point& p) {
  if (!pointer) return false;
  void* raw = nullptr;
  if (pointer->QueryInterface(IID_EnginePointer, &raw) != S_OK || !raw) return false;
  auto* obj = static_cast<IDispatch*>(raw);
  bool ok = false;
  if (auto* mp = dynamic_cast<PointerObject<IMarkupPointer>*>(obj)) mp->Set(p), ok = true;
  if (auto* dp = dynamic_cast<PointerObject<IDisplayPointer>*>(obj)) dp->Set(p), ok = true;
  obj->Release();
  return ok;
}

class MarkupPointer final : public PointerObject<IMarkupPointer> {
 public:
  using PointerObject::PointerObject;
  HRESULT IsPositioned(BOOL* p) override {
    if (!p) return E_POINTER;
    *p = Positioned();
    return S_OK;
  }
  HRESULT Unposition() override {
    Clear();
    return S_OK;
  }
  HRESULT MoveAdjacentToElement(IHTMLElement* element, ELEMENT_ADJACENCY adj) override {
    Element* e = As<Element>(NodeFromInterface(element));
    // The live point was made with this document's editing context, so an element of another
    // document is refused.
    if (!e || &e->OwnerDocument() != doc_.get()) return E_INVALIDARG;
    // The points before and after an element lie in its parent, so an element without one offers
    // only the two inner positions.
    if ((adj == ELEM_ADJ_BeforeBegin || adj == ELEM_ADJ_AfterEnd) && !e->Parent()) return E_INVALIDARG;
    switch (adj) {
      case ELEM_ADJ_BeforeBegin: Set(PointBefore(*e)); break;
      case ELEM_ADJ_AfterBegin: Set(StartOf(*e)); break;
      case ELEM_ADJ_BeforeEnd: Set(EndOf(*e)); break;
      case ELEM_ADJ_AfterEnd: Set(PointAfter(*e)); break;
      default: return E_INVALIDARG;
    }
    return S_OK;
  }
  HRESULT MoveToPointer(IMarkupPointer* other) override {
    Point p;
    if (!PointOf(other, p)) return E_INVALIDARG;
    Set(p);
    return S_OK;
  }
  // From a point inside text this climbs to the nearest element. If no ancestor is an element, n
  // ends as null and that is what OutNodeAs is given.
  HRESULT CurrentScope(IHTMLElement** scope) override {
    if (!scope) return E_POINTER;
    *scope = nullptr;
    if (!Positioned()) return E_UNEXPECTED;
    Node* n = Get().node;
    while (n && !n->IsElement()) n = n->Parent();
    return OutNodeAs(n, IID_IHTMLElement, scope);
  }
  // clang-format off
  HRESULT IsLeftOf(IMarkupPointer* o, BOOL* r) override { return Compare(o, r, [](int c) { return c < 0; }); }
  HRESULT IsLeftOfOrEqualTo(IMarkupPointer* o, BOOL* r) override { return Compare(o, r, [](int c) { return c <= 0; }); }
  HRESULT IsRightOf(IMarkupPointer* o, BOOL* r) override { return Compare(o, r, [](int c) { return c > 0; }); }
  HRESULT IsRightOfOrEqualTo(IMarkupPointer* o, BOOL* r) override { return Compare(o, r, [](int c) { return c >= 0; }); }
  HRESULT IsEqualTo(IMarkupPointer* o, BOOL* r) override { return Compare(o, r, [](int c) { return c == 0; }); }
  // clang-format on
  HRESULT MoveUnit(MOVEUNIT_ACTION unit) override {
    if (!Positioned()) return E_UNEXPECTED;
    EditContext& ctx = EditOf(static_cast<Document&>(*doc_));
    Node* scope = ctx.TextScope();
    if (!scope) return E_FAIL;
    const TextMap& m = ctx.MapOf(*scope);
    // Starting with next equal to pos makes a move that is blocked at an edge show as no move. At
    // position 0, MOVEUNIT_PREVCHAR leaves next at 0, so the call returns S_FALSE and the pointer
    // stays where it was.
    size_t pos = m.PositionOf(Get()), next = pos;
    switch (unit) {
      case MOVEUNIT_PREVCHAR:
      case MOVEUNIT_PREVCLUSTERBEGIN:
      case MOVEUNIT_PREVCLUSTEREND:
        if (pos > 0) next = pos - 1;
        break;
      case MOVEUNIT_NEXTCHAR:
      case MOVEUNIT_NEXTCLUSTERBEGIN:
      case MOVEUNIT_NEXTCLUSTEREND:
        if (pos < m.Size()) next = pos + 1;
        break;
      case MOVEUNIT_PREVWORDBEGIN:
      case MOVEUNIT_PREVWORDEND: next = m.PreviousWord(pos); break;
      case MOVEUNIT_NEXTWORDBEGIN:
      case MOVEUNIT_NEXTWORDEND: next = m.NextWord(pos); break;
      default: return E_INVALIDARG;
    }
    if (next == pos) return S_FALSE;
    Set(m.PointAt(next));
    return S_OK;
  }

 private:
  const IID& PointerIid() const override { return IID_IMarkupPointer; }
  template <class F>
  HRESULT Compare(IMarkupPointer* other, BOOL* result, F test) {
    if (!result) return E_POINTER;
    Point p;
    if (!Positioned() || !PointOf(other, p)) return E_UNEXPECTED;
    *result = test(ComparePoints(Get(), p)) ? TRUE : FALSE;
    return S_OK;
  }
};

class DisplayPointer final : public PointerObject<IDisplayPointer> {
 public:
  using PointerObject::PointerObject;
  // The second argument, a line context, is not used: the display pointer takes over the plain
  // document position.
  HRESULT MoveToMarkupPointer(IMarkupPointer* pointer, IDisplayPointer*) override {
    Point p;
    if (!PointOf(pointer, p)) return E_INVALIDARG;
    Set(p);
    return S_OK;
  }
  HRESULT PositionMarkupPointer(IMarkupPointer* pointer) override {
    if (!Positioned()) return E_UNEXPECTED;
    return SetPointer<IMarkupPointer>(pointer, Get()) ? S_OK : E_INVALIDARG;
  }
  HRESULT MoveToPointer(IDisplayPointer* other) override {
    Point p;
    if (!PointOf(other, p)) return E_INVALIDARG;
    Set(p);
    return S_OK;
  }
  HRESULT IsPositioned(BOOL* p) override {
    if (!p) return E_POINTER;
    *p = Positioned();
    return S_OK;
  }
  HRESULT MoveToPoint(POINT, LONG, IHTMLElement*, DWORD, DWORD* results) override {
    if (results) *results = 0;
    return E_FAIL;  // no layout: no text lies at any point
  }

 private:
  const IID& PointerIid() const override { return IID_IDisplayPointer; }
};

// A handle on one segment of the selection. It holds a copy of the Segment, but that copy shares
// its start and end points with the selection's own, which lets SelectionServices::RemoveSegment
// recognise the segment later.
class SegmentObject final : public ComObject<IElementSegment> {
 public:
  SegmentObject(Document& doc, const Segment& s, bool primary) : doc_(&doc), seg_(s), primary_(primary) {}
  const Segment& Seg() const { return seg_; }
  HRESULT GetPointers(IMarkupPointer* start, IMarkupPointer* end) override {
    if (!SetPointer<IMarkupPointer>(start, seg_.start->Get()) || !SetPointer<IMarkupPointer>(end, seg_.end->Get()))
      return E_INVALIDARG;
    return S_OK;
  }
  HRESULT GetElement(IHTMLElement** element) override {
    return OutNodeAs(seg_.element.get(), IID_IHTMLElement, element);
  }
  HRESULT SetPrimary(BOOL primary) override {
    // Changes the flag of this object only. Segment objects made later for the same segment take
    // theirs from its index, where 0 is the primary one.
    primary_ = primary;
    return S_OK;
  }
  HRESULT IsPrimary(BOOL* primary) override {
    if (!primary) return E_POINTER;
    *primary = primary_;
    return S_OK;
  }

 private:
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ISegment || riid == IID_EngineSegment)
      return static_cast<IElementSegment*>(this);
    // Text segments refuse IID_IElementSegment although the class implements it, so a caller can
    // tell a control segment from a text segment by querying for the interface.
    if (riid == IID_IElementSegment && seg_.element) return static_cast<IElementSegment*>(this);
    return nullptr;
  }
  Ref<Node> doc_;
  Segment seg_;
  BOOL primary_;
};

// Walks a copy of the segment list taken when the iterator was made. Adding or removing segments
// during the walk neither disturbs the position nor shows up in it.
class SegmentIterator final : public ComObject<ISegmentListIterator> {
 public:
  SegmentIterator(Document& doc, std::vector<Segment> segs) : doc_(&doc), segs_(std::move(segs)) {}
  HRESULT Current(ISegment** segment) override {
    if (!segment) return E_POINTER;
    *segment = nullptr;
    // Past the end, or with an empty selection, there is no current segment and the out pointer
    // stays null. IsDone answers S_OK in that state and S_FALSE while segments remain; both are
    // success codes, so callers must compare with S_OK.
    if (at_ >= segs_.size()) return E_FAIL;
    auto* s = new SegmentObject(static_cast<Document&>(*doc_), segs_[at_], at_ == 0);
    s->AddRef();
    *segment = s;
    return S_OK;
  }
  HRESULT First() override {
    at_ = 0;
    return S_OK;
  }
  HRESULT IsDone() override { return at_ >= segs_.size() ? S_OK : S_FALSE; }
  HRESULT Advance() override {
    if (at_ < segs_.size()) ++at_;
    return S_OK;
  }

 private:
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_ISegmentListIterator)
      return static_cast<ISegmentListIterator*>(this);
    return nullptr;
  }
  Ref<Node> doc_;
  std::vector<Segment> segs_;
  size_t at_ = 0;
};

// Base of the services that are members of DocumentEdit. They have no editing state of their own
// and fetch the context through the document on each call, so what one service changes is seen at
// once by the others.
template <class I>
class DocumentService : public TearOff<I> {
 public:
  explicit DocumentService(Document& d) : TearOff<I>(d) {}

 protected:
  // The cast is unchecked and holds because the constructor accepts nothing but a Document.
  Document& D() const { return static_cast<Document&>(this->node_); }
  EditContext& Ctx() const { return EditOf(D()); }
};

class MarkupServices final : public DocumentService<IMarkupServices> {
 public:
  using DocumentService::DocumentService;
  HRESULT CreateMarkupPointer(IMarkupPointer** pointer) override {
    if (!pointer) return E_POINTER;
    auto* p = new MarkupPointer(D());
    p->AddRef();
    *pointer = p;
    return S_OK;
  }
  HRESULT BeginUndoUnit(const OLECHAR* title) override {
    Ctx().Undo().Begin(std::u16string(View(title)));
    return S_OK;
  }
  // Pairs with BeginUndoUnit on the same undo manager, so the two calls may come through different
  // references to the services. When the manager reports that it could not end a unit, the caller
  // gets E_UNEXPECTED.
  HRESULT EndUndoUnit() override { return Ctx().Undo().End() ? S_OK : E_UNEXPECTED; }
};

class Caret final : public DocumentService<IHTMLCaret> {
 public:
  using DocumentService::DocumentService;
  HRESULT MoveCaretToPointer(IDisplayPointer* pointer, BOOL, CARET_DIRECTION) override { return MoveTo(pointer); }
  HRESULT MoveCaretToPointerEx(IDisplayPointer* pointer, BOOL visible, BOOL, CARET_DIRECTION) override {
    HRESULT hr = MoveTo(pointer);
    // The visibility changes only if the move worked, so a bad pointer leaves both the position
    // and the visibility alone.
    if (SUCCEEDED(hr)) Ctx().caretVisible = visible;
    return hr;
  }
  HRESULT MoveMarkupPointerToCaret(IMarkupPointer* pointer) override { return ToCaret(pointer); }
  HRESULT MoveDisplayPointerToCaret(IDisplayPointer* pointer) override { return ToCaret(pointer); }
  HRESULT IsVisible(BOOL* visible) override {
    if (!visible) return E_POINTER;
    *visible = Ctx().caretVisible;
    return S_OK;
  }
  HRESULT Show(BOOL) override {
    Ctx().caretVisible = true;
    return S_OK;
  }
  HRESULT Hide() override {
    Ctx().caretVisible = false;
    return S_OK;
  }
  HRESULT GetLocation(POINT* point, BOOL translate) override;

 private:
  HRESULT MoveTo(IDisplayPointer* pointer) {
    Point p;
    if (!PointOf(pointer, p)) return E_INVALIDARG;
    // With multiple selection on, the caret moves without taking the selected controls
    // away (a table's selected cells keep their place while the caret goes into the last).
    if (Ctx().multipleSelection && Ctx().Type() == EditContext::SelectionType::Control)
      Ctx().Caret().Set(p);
    else
      Ctx().SelectText(p, p);
    return S_OK;
  }
  HRESULT ToCaret(IUnknown* pointer) {
    // An unset caret has no position to copy, which is told apart from a pointer that is not the
    // engine's own: E_UNEXPECTED here, E_INVALIDARG below.
    if (!Ctx().Caret().IsSet()) return E_UNEXPECTED;
    return SetPointer<IMarkupPointer>(pointer, Ctx().Caret().Get()) ? S_OK : E_INVALIDARG;
  }
};

class DisplayServices final : public DocumentService<IDisplayServices> {
 public:
  using DocumentService::DocumentService;
  HRESULT CreateDisplayPointer(IDisplayPointer** pointer) override {
    if (!pointer) return E_POINTER;
    auto* p = new DisplayPointer(D());
    p->AddRef();
    *pointer = p;
    return S_OK;
  }
  HRESULT GetCaret(IHTMLCaret** caret) override;
  HRESULT TransformPoint(POINT* point, COORD_SYSTEM from, COORD_SYSTEM to, IHTMLElement* element) override;
};

class SegmentList final : public DocumentService<ISegmentList> {
 public:
  using DocumentService::DocumentService;
  HRESULT CreateIterator(ISegmentListIterator** it) override {
    if (!it) return E_POINTER;
    auto* i = new SegmentIterator(D(), Ctx().Segments());
    i->AddRef();
    *it = i;
    return S_OK;
  }
  HRESULT GetType(SELECTION_TYPE* type) override {
    if (!type) return E_POINTER;
    EditContext& c = Ctx();
    switch (c.Type()) {
      case EditContext::SelectionType::Control: *type = SELECTION_TYPE_Control; break;
      case EditContext::SelectionType::Text: *type = SELECTION_TYPE_Text; break;
      // A context that has neither a control nor a text selection may still hold a segment, namely
      // the collapsed one at the caret. With one segment the answer is SELECTION_TYPE_Caret, with
      // an empty list SELECTION_TYPE_None.
      default: *type = c.Segments().empty() ? SELECTION_TYPE_None : SELECTION_TYPE_Caret; break;
    }
    return S_OK;
  }
  HRESULT IsEmpty(BOOL* empty) override {
    if (!empty) return E_POINTER;
    *empty = Ctx().Segments().empty();
    return S_OK;
  }
};

class SelectionServices final : public DocumentService<ISelectionServices> {
 public:
  using DocumentService::DocumentService;
  HRESULT SetSelectionType(SELECTION_TYPE type, IUnknown*) override {
    // Only None has an effect, clearing the selection. The other types are accepted without being
    // stored, since SegmentList::GetType works out the type from what is actually selected.
    if (type == SELECTION_TYPE_None) Ctx().ClearSelection();
    return S_OK;
  }
  HRESULT AddSegment(IMarkupPointer* start, IMarkupPointer* end, ISegment** segment) override {
    Point a, b;
    if (segment) *segment = nullptr;
    if (!PointOf(start, a) || !PointOf(end, b)) return E_INVALIDARG;
    // The ends may come in either order; SelectText is given them in document order. An end at
    // offset 9 and a start at offset 4 of one text become the range 4 to 9.
    if (ComparePoints(a, b) > 0) std::swap(a, b);
    // With multiple selection on, text segments add up as element segments do.
    Ctx().SelectText(a, b, Ctx().multipleSelection);
    // Takes the last segment of the list as the one just selected. Without multiple selection the
    // new text replaces the old segments instead of joining them.
    return OutSegment(Ctx().Segments().size() - 1, reinterpret_cast<void**>(segment));
  }
  HRESULT AddElementSegment(IHTMLElement* element, IElementSegment** segment) override {
    if (segment) *segment = nullptr;
    Element* e = As<Element>(NodeFromInterface(element));
    if (!e || &e->OwnerDocument() != &D()) return E_INVALIDARG;
    EditContext& c = Ctx();
    c.SelectElement(*e, c.multipleSelection);
    // The segment is looked up by its element instead of being taken from the end of the list, so
    // its place does not matter. If the context did not take the element into the selection, the
    // search finds nothing and the call fails.
    for (size_t i = 0; i < c.Segments().size(); ++i)
      if (c.Segments()[i].element.get() == e) return OutSegment(i, reinterpret_cast<void**>(segment));
    return E_FAIL;
  }
  HRESULT RemoveSegment(ISegment* segment) override {
    if (!segment) return E_INVALIDARG;
    void* raw = nullptr;
    // The private id is answered by SegmentObject alone, with its IElementSegment address, so the
    // two casts below are valid only after this query has succeeded.
    if (segment->QueryInterface(IID_EngineSegment, &raw) != S_OK) return E_INVALIDARG;
    auto* s = static_cast<SegmentObject*>(static_cast<IElementSegment*>(raw));
    EditContext& c = Ctx();
    HRESULT hr = E_INVALIDARG;
    for (size_t i = 0; i < c.Segments().size(); ++i)
      if (c.Segments()[i].start == s->Seg().start) {
        c.RemoveSegment(i);
        hr = S_OK;
        break;
      }
    s->Release();
    return hr;
  }

 private:
  // Gives a new object holding one reference for the caller. A null out is allowed for callers who
  // do not want the segment. The IElementSegment address serves both AddSegment and
  // AddElementSegment, as SegmentObject uses the same one for either interface.
  HRESULT OutSegment(size_t i, void** out) {
    if (!out) return S_OK;
    auto* s = new SegmentObject(D(), Ctx().Segments()[i], i == 0);
    s->AddRef();
    *out = static_cast<IElementSegment*>(s);
    return S_OK;
  }
};

class UndoManagerObject final : public DocumentService<IOleUndoManager> {
 public:
  using DocumentService::DocumentService;
  HRESULT GetLastUndoDescription(BSTR* d) override { return Out(Ctx().Undo().LastUndoTitle(), d); }
  HRESULT GetLastRedoDescription(BSTR* d) override { return Out(Ctx().Undo().LastRedoTitle(), d); }

 private:
  static HRESULT Out(const std::u16string* title, BSTR* d) {
    if (!d) return E_POINTER;
    *d = nullptr;
    // A null title means there is nothing to undo or redo: the call fails and the string is
    // already null.
    if (!title) return E_FAIL;
    return OutBstr(*title, d);
  }
};

class EditServicesObject final : public DocumentService<IHTMLEditServices> {
 public:
  using DocumentService::DocumentService;
  HRESULT AddDesigner(IHTMLEditDesigner* designer) override;
  HRESULT RemoveDesigner(IHTMLEditDesigner* designer) override;
  HRESULT GetSelectionServices(IMarkupContainer*, ISelectionServices** services) override {
    return QueryNode(D(), IID_ISelectionServices, reinterpret_cast<void**>(services));
  }
};

class ServiceProvider final : public DocumentService<IServiceProvider> {
 public:
  using DocumentService::DocumentService;
  HRESULT QueryService(REFGUID service, REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    // These service ids only say that the document itself is to be asked; riid alone decides which
    // interface comes back. Other services go to the browser's lookup.
    if (service == SID_SOleUndoManager || service == SID_SHTMLEditServices || service == IID_IMarkupServices ||
        service == IID_IDisplayServices)
      return QueryNode(D(), riid, object);
    return QueryBrowserService(D(), service, riid, object);
  }
};

class CommandTarget final : public DocumentService<IOleCommandTarget> {
 public:
  using DocumentService::DocumentService;
  HRESULT QueryStatus(const GUID* group, ULONG count, OLECMD commands[], OLECMDTEXT* text) override {
    if (!group || *group != CGID_MSHTML) return OLECMDERR_E_UNKNOWNGROUP;
    if (count && !commands) return E_POINTER;
    if (text) text->cwActual = 0;
    // Fills in the state of the commands one by one, replacing the caller's cmdf. A count of zero
    // is fine even with a null array, as the check above lets it through.
    for (ULONG i = 0; i < count; ++i) commands[i].cmdf = CommandStatus(D(), commands[i].cmdID);
    return S_OK;
  }
  HRESULT Exec(const GUID* group, DWORD id, DWORD options, VARIANT* in, VARIANT* out) override {
    if (!group || *group != CGID_MSHTML) return OLECMDERR_E_UNKNOWNGROUP;
    return ExecCommand(D(), id, options, in, out);
  }
};

// ---- Per-document state ----

// Lets go of the event sinks connected to the document's elements: a sink often holds its
// element (a behaviour does), which would keep both alive after the page.
void ReleaseElementSinks(Document& doc);

// The editing state of one document, owned by the document's Binding. It must be registered as an
// observer for as long as it lives, because behaviours are taken off by hearing removals, and its
// behaviour list and behaviorsOn must change together.
class DocumentEdit final : public NodeExtension, public MutationObserver {
 public:
  explicit DocumentEdit(Document& d)
      : ctx(d),
        markup(d),
        display(d),
        caret(d),
        segments(d),
        selection(d),
        undo(d),
        services(d),
        provider(d),
        commands(d) {
    d.AddObserver(this);
  }
  ~DocumentEdit() override {
    // Comes first so that tree changes made by the objects released below no longer reach this
    // half torn down state.
    ctx.Doc().RemoveObserver(this);
    for (auto& b : TakeBehaviors()) Release(b);
    for (auto* d : designers) d->Release();
    // The document's last reference went (or the page is unloaded): its elements stay only
    // where something outside holds them, and hear no more events.
    ReleaseElementSinks(ctx.Doc());
  }
  // Ends one behaviour whose entry is already out of the list. Detach comes first, while the
  // behaviour still has its site and sinks. The entry's own reference goes after
  // DropBehaviorSinks, which still has to query the behaviour for its identity.
  static void Release(BehaviorEntry& b) {
    b.behavior->Detach();
    DropBehaviorSinks(*b.element, b.behavior);
    b.behavior->Release();
    b.site->Release();
    if (b.painter) b.painter->Release();
  }
  void OnMutation(const Mutation& m) override {
    // The cheap tests come first: a removal in a page without behaviours costs no walk at all, and
    // one in a subtree without them never reaches the loop over the page's entries.
    if (m.kind != Mutation::Removed || behaviors.empty() || !AnyBehaviorIn(*m.child)) return;
    std::vector<BehaviorEntry> gone;
    RemovedNodes removed(*m.child);
    for (auto it = behaviors.begin(); it != behaviors.end();) {
      if (removed.Holds(it->element.get())) {
        gone.push_back(*it);
        // Runs while the iterator is still valid, as Detached reads the element from the entry
        // that the next line erases.
        Detached(*it);
        it = behaviors.erase(it);
      } else {
        ++it;
      }
    }
    mutationChecks += removed.Steps();
    // Released only after the loop. Detach runs foreign code that may add or remove behaviours,
    // which would invalidate an iterator still in use.
    for (auto& b : gone) Release(b);
  }
  // Whether an element of a removed subtree holds a behaviour: its nodes are looked at, not
  // the behaviours of the page (a formats pass takes thousands of texts out of a page whose
  // every field has its behaviour).
  bool AnyBehaviorIn(const Node& root) {
    std::vector<const Node*> stack{&root};
    while (!stack.empty()) {
      const Node* n = stack.back();
      stack.pop_back();
      ++mutationChecks;
      if (behaviorsOn.count(n)) return true;
      for (const Ref<Node>& c : n->Children()) stack.push_back(c.get());
    }
    return false;
  }
  void Attached(const BehaviorEntry& b) {
    behaviors.push_back(b);
    ++behaviorsOn[b.element.get()];
    ++behaviorChanges;
  }
  // Before the entry leaves `behaviors`.
  void Detached(const BehaviorEntry& b) {
    // Counts down and drops the key at zero, since AnyBehaviorIn tests only whether a key is
    // present. With two behaviours on one element the count goes from 2 to 1 and the key stays;
    // the second call removes it.
    if (auto it = behaviorsOn.find(b.element.get()); it != behaviorsOn.end() && --it->second == 0)
      behaviorsOn.erase(it);
    ++behaviorChanges;
  }
  // Empties the list before anything is released, so code run by a release finds no half-finished
  // entries and cannot release one twice. The caller must call Release on every entry returned.
  std::vector<BehaviorEntry> TakeBehaviors() {
    std::vector<BehaviorEntry> all;
    all.swap(behaviors);
    behaviorsOn.clear();
    // Adds one for the whole list, even if it was empty. The counter therefore tells that the
    // behaviours may have changed, not how many did.
    ++behaviorChanges;
    return all;
  }

  // Declared first and so destroyed last of the members, after the services that work on it.
  EditContext ctx;
  MarkupServices markup;
  DisplayServices display;
  Caret caret;
  SegmentList segments;
  SelectionServices selection;
  UndoManagerObject undo;
  EditServicesObject services;
  ServiceProvider provider;
  CommandTarget commands;
  std::vector<IHTMLEditDesigner*> designers;
  std::vector<BehaviorEntry> behaviors;
  std::unordered_map<const Node*, size_t> behaviorsOn;  // the elements of `behaviors`, with their count
  size_t behaviorChanges = 0;                           // behaviours attached and taken off so far
  size_t mutationChecks = 0;                            // nodes and behaviours looked at for the removals heard
  LONG nextCookie = 1;
  HostCommandHandler host;
  PaintInvalidation invalidate;
  // Not owned: whoever sets the provider must keep it alive until it is replaced or set to null.
  // Null means there is no layout, and the position queries then fail.
  ILayoutProvider* layout = nullptr;
};

// Any access creates the state, even one that only reads. Code that must not create it, such as
// ReleaseEditing, looks at the Binding itself. The cast holds because a document's edit slot is
// filled only here, while an element's is filled by ElemEdit.
DocumentEdit& DocEdit(Document& doc) {
  Binding& b = BindingOf(doc);
  if (!b.edit) b.edit = std::make_unique<DocumentEdit>(doc);
  return static_cast<DocumentEdit&>(*b.edit);
}

// The client position of a coordinate system's origin.
static bool OriginOf(Document& doc, Element* e, COORD_SYSTEM system, POINT& origin) {
  origin = POINT{0, 0};
  if (system == COORD_SYSTEM_GLOBAL || system == COORD_SYSTEM_FRAME) return true;
  ILayoutProvider* layout = DocEdit(doc).layout;
  if (!layout) return false;
  // The parent system is the content system of the parent element. With no element, or one without
  // a parent, the origin stays at 0,0 and the call still succeeds.
  if (system == COORD_SYSTEM_PARENT) {
    e = e ? e->ParentElement() : nullptr;
    system = COORD_SYSTEM_CONTENT;
    if (!e) return true;
  }
  if (!e) e = doc.Body();
  LayoutRect box, client;
  if (!e || !layout->BoundingBox(*e, box) || !layout->ClientBox(*e, client)) return false;
  // The client box is relative to the bounding box, so the two add up. With a box at left 10, a
  // client offset of 2 and a left padding of 5, the origin is 12, and 17 for the content system.
  origin = POINT{box.left + client.left, box.top + client.top};
  if (system == COORD_SYSTEM_CONTENT) {
    std::u16string pad;
    for (auto [side, out] : {std::pair{u"padding-left", &origin.x}, std::pair{u"padding-top", &origin.y}}) {
      // A side whose padding the layout cannot give counts as zero instead of failing the whole
      // conversion.
      if (!layout->ComputedStyle(*e, side, pad)) continue;
      *out += LONG(ParseLong(pad, 0));
    }
  }
  return true;
}

HRESULT DisplayServices::TransformPoint(POINT* point, COORD_SYSTEM from, COORD_SYSTEM to, IHTMLElement* element) {
  if (!point) return E_POINTER;
  Element* e = As<Element>(NodeFromInterface(element));
  // A null element is allowed and leaves the choice to OriginOf, which mostly falls back to the
  // body. A non-null one that is not an element of this engine is an error.
  if (element && !e) return E_INVALIDARG;
  POINT a, b;
  if (!OriginOf(D(), e, from, a) || !OriginOf(D(), e, to, b)) return E_FAIL;
  // Goes through client coordinates: adding the source origin and taking away the target's. The
  // point 3,4 in a system with origin 17,40 becomes 20,44 in the global one. Both origins are
  // found beforehand, so a failure leaves the point untouched.
  point->x += a.x - b.x;
  point->y += a.y - b.y;
  return S_OK;
}

HRESULT DisplayServices::GetCaret(IHTMLCaret** caret) { return OutInterface<IHTMLCaret>(&DocEdit(D()).caret, caret); }

// In client coordinates when asked to translate, else in the page's (the client point
// plus the document's scroll position).
HRESULT Caret::GetLocation(POINT* point, BOOL translate) {
  if (!point) return E_POINTER;
  point->x = point->y = 0;
  ILayoutProvider* layout = DocEdit(D()).layout;
  Point c = Ctx().Caret().Get();
  // An unset caret shows here as a point without a node and fails like a missing layout does.
  if (!layout || !c.node || !layout->CaretLocation(*c.node, c.offset, *point)) return E_FAIL;
  LayoutRect scroll;
  // A client y of 30 on a page scrolled down by 200 gives 230. If there is no body or no scroll
  // box, the client point is returned as it is, still with S_OK.
  if (!translate && D().Body() && layout->ScrollBox(*D().Body(), scroll)) {
    point->x += scroll.left;
    point->y += scroll.top;
  }
  return S_OK;
}

HRESULT EditServicesObject::AddDesigner(IHTMLEditDesigner* designer) {
  if (!designer) return E_INVALIDARG;
  auto& list = DocEdit(D()).designers;
  // A designer is listed once however often it is added, with one reference, so a single
  // RemoveDesigner undoes repeated adds.
  if (std::find(list.begin(), list.end(), designer) != list.end()) return S_OK;
  designer->AddRef();
  list.push_back(designer);
  return S_OK;
}

HRESULT EditServicesObject::RemoveDesigner(IHTMLEditDesigner* designer) {
  auto& list = DocEdit(D()).designers;
  auto it = std::find(list.begin(), list.end(), designer);
  if (it == list.end()) return E_INVALIDARG;
  list.erase(it);
  // Released after it has left the list, as this may be its last reference.
  designer->Release();
  return S_OK;
}

// ---- Elements: the default event source ----

class ClassInfo final : public TearOff<IProvideClassInfo2> {
 public:
  using TearOff::TearOff;
  HRESULT GetClassInfo(ITypeInfo** info) override {
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  // Names the event interface that ConnectionPoints accepts, so a caller can ask here for the id
  // and then look up the connection point with it. For another kind the guid is GUID_NULL and the
  // call fails.
  HRESULT GetGUID(DWORD kind, GUID* guid) override {
    if (!guid) return E_POINTER;
    *guid = GUID_NULL;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = DIID_HTMLElementEvents2;
    return S_OK;
  }
};

class ConnectionPoint final : public TearOff<IConnectionPoint> {
 public:
  using TearOff::TearOff;
  ~ConnectionPoint() override {
    for (auto& s : sinks) s.second->Release();
  }
  HRESULT GetConnectionInterface(IID* iid) override {
    if (!iid) return E_POINTER;
    *iid = DIID_HTMLElementEvents2;
    return S_OK;
  }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** c) override {
    return QueryNode(node_, IID_IConnectionPointContainer, reinterpret_cast<void**>(c));
  }
  // Any object that answers IDispatch can be a sink. The reference taken by QueryInterface is kept
  // in the list and given back by Unadvise, by the destructor or by one of the two functions that
  // drop sinks.
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
    if (!cookie) return E_POINTER;
    *cookie = 0;
    IDispatch* d = nullptr;
    if (!sink || sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d)) != S_OK || !d)
      return CONNECT_E_CANNOTCONNECT;
    *cookie = next++;
    sinks.emplace_back(*cookie, d);
    return S_OK;
  }
  HRESULT Unadvise(DWORD cookie) override {
    for (auto it = sinks.begin(); it != sinks.end(); ++it)
      if (it->first == cookie) {
        IDispatch* d = it->second;
        sinks.erase(it);
        // The sink leaves the list before its release, which may run code that comes back to this
        // list.
        d->Release();
        return S_OK;
      }
    return CONNECT_E_NOCONNECTION;
  }
  std::vector<std::pair<DWORD, IDispatch*>> sinks;
  DWORD next = 1;
};

class ConnectionPoints final : public TearOff<IConnectionPointContainer> {
 public:
  using TearOff::TearOff;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;
};

// The editing state of one element: three tear-offs, of which only the connection point holds
// data, its sinks. They live as long as the element's Binding keeps this object.
class ElementEdit final : public NodeExtension {
 public:
  explicit ElementEdit(Element& e) : info(e), point(e), container(e) {}
  ClassInfo info;
  ConnectionPoint point;
  ConnectionPoints container;
};

ElementEdit& ElemEdit(Element& e) {
  Binding& b = BindingOf(e);
  if (!b.edit) {
    // The document's editing state lets go of the element's sinks when the page goes.
    DocEdit(e.OwnerDocument());
    b.edit = std::make_unique<ElementEdit>(e);
  }
  return static_cast<ElementEdit&>(*b.edit);
}

void DropBehaviorSinks(Element& e, IElementBehavior* behavior) {
  // An element without editing state has no sinks, so none is created just to find an empty list.
  if (!e.extension || !BindingOf(e).edit) return;
  IUnknown* self = nullptr;
  if (behavior->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&self)) != S_OK || !self) return;
  auto& sinks = static_cast<ElementEdit&>(*BindingOf(e).edit).point.sinks;
  std::vector<IDispatch*> gone;
  for (auto it = sinks.begin(); it != sinks.end();) {
    IUnknown* sink = nullptr;
    // COM identity is the address returned for IID_IUnknown; other interface pointers of one
    // object may differ, so comparing the IDispatch with the behaviour directly could miss a
    // match.
    const bool same = it->second->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&sink)) == S_OK && sink == self;
    if (sink) sink->Release();
    if (same) {
      gone.push_back(it->second);
      it = sinks.erase(it);
    } else {
      ++it;
    }
  }
  self->Release();
  // The list is in its final shape before the first release, so a sink that calls Unadvise while
  // it goes does not disturb the loop above.
  for (IDispatch* d : gone) d->Release();
}

void ReleaseElementSinks(Document& doc) {
  // The tree as it stands (the document's element list may be out of date while the
  // document goes), each element held while its sinks go.
  std::vector<Ref<Element>> elements;
  std::vector<Node*> stack{&doc};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // Only elements that already have editing state are collected. Nothing is released during this
    // walk, which lets the stack hold plain node pointers.
    if (n->IsElement() && n->extension && BindingOf(*n).edit) elements.emplace_back(static_cast<Element*>(n));
    for (const auto& c : n->Children()) stack.push_back(c.get());
  }
  for (const Ref<Element>& e : elements) {
    // Takes the whole list away first. A sink that calls Unadvise during its release then gets
    // CONNECT_E_NOCONNECTION and is not released twice.
    auto sinks = std::exchange(static_cast<ElementEdit&>(*BindingOf(*e).edit).point.sinks, {});
    for (auto& s : sinks) s.second->Release();
  }
}

HRESULT ConnectionPoints::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  // IID_IDispatch is accepted as another name for the element events; both give the same
  // connection point and the same list of sinks.
  if (iid != DIID_HTMLElementEvents2 && iid != IID_IDispatch) return CONNECT_E_NOCONNECTION;
  return OutInterface<IConnectionPoint>(&ElemEdit(static_cast<Element&>(node_)).point, point);
}

// ---- Behaviours ----

class BehaviorSite final : public ComObject<IElementBehaviorSite, IHTMLPaintSite> {
 public:
  explicit BehaviorSite(Element& e) : element_(&e) {}
  HRESULT GetElement(IHTMLElement** element) override { return OutNodeAs(element_.get(), IID_IHTMLElement, element); }
  HRESULT RegisterNotification(LONG) override { return S_OK; }
  HRESULT InvalidatePainterInfo() override { return S_OK; }
  HRESULT InvalidateRect(void* rect) override {
    // Without a callback the request is dropped and still succeeds. The rectangle is passed on as
    // it came; InvalidatePaint passes null for the element as a whole.
    if (auto& invalidate = DocEdit(element_->OwnerDocument()).invalidate)
      invalidate(*element_, static_cast<const RECT*>(rect));
    return S_OK;
  }
  HRESULT TransformLocalToGlobal(POINT local, POINT* global) override {
    if (!global) return E_POINTER;
    *global = local;
    ILayoutProvider* layout = LayoutProviderOf(element_->OwnerDocument());
    LayoutRect box;
    if (!layout || !layout->BoundingBox(*element_, box)) return E_FAIL;
    global->x += box.left;
    global->y += box.top;
    return S_OK;
  }

 private:
  void* Find(REFIID riid) override {
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == IID_IElementBehaviorSite)
      return static_cast<IElementBehaviorSite*>(this);
    if (riid == IID_IHTMLPaintSite) return static_cast<IHTMLPaintSite*>(this);
    return nullptr;
  }
  Ref<Element> element_;
};

}  // namespace

EditContext& EditOf(Document& doc) { return DocEdit(doc).ctx; }

HRESULT QueryEditInterface(Node& node, REFIID riid, void** object) {
  if (Document* d = As<Document>(&node)) {
    DocumentEdit* de = nullptr;
    // Creates the editing state only once an interface has matched, so asking a document for an
    // interface it does not have leaves no state behind.
    auto get = [&]() -> DocumentEdit& { return de ? *de : *(de = &DocEdit(*d)); };
    IDispatch* found = nullptr;
    if (riid == IID_IOleCommandTarget)
      found = &get().commands;
    else if (riid == IID_IServiceProvider)
      found = &get().provider;
    else if (riid == IID_IMarkupServices)
      found = &get().markup;
    else if (riid == IID_IDisplayServices)
      found = &get().display;
    else if (riid == IID_IOleUndoManager)
      found = &get().undo;
    else if (riid == IID_IHTMLEditServices)
      found = &get().services;
    else if (riid == IID_ISelectionServices)
      found = &get().selection;
    else if (riid == IID_ISegmentList)
      found = &get().segments;
    if (!found) return E_NOINTERFACE;
    found->AddRef();
    *object = found;
    return S_OK;
  }
  if (Element* e = As<Element>(&node)) {
    IDispatch* found = nullptr;
    if (riid == IID_IProvideClassInfo2)
      found = &ElemEdit(*e).info;
    else if (riid == IID_IConnectionPointContainer)
      found = &ElemEdit(*e).container;
    if (!found) return E_NOINTERFACE;
    found->AddRef();
    *object = found;
    return S_OK;
  }
  return E_NOINTERFACE;
}

// Asks the factory for a behaviour, initialises it with a new site, and only then records it.
// Until Attached runs, the references to site and behaviour belong to this function and the
// failing paths give them back; afterwards the entry owns them. The cookie stays 0 unless
// everything worked.
HRESULT AddBehavior(Element& e, BSTR url, VARIANT* factory, LONG* cookie) {
  if (cookie) *cookie = 0;
  if (!factory || (factory->vt != VT_UNKNOWN && factory->vt != VT_DISPATCH) || !factory->punkVal) return E_INVALIDARG;
  IElementBehaviorFactory* f = nullptr;
  if (factory->punkVal->QueryInterface(IID_IElementBehaviorFactory, reinterpret_cast<void**>(&f)) != S_OK || !f)
    return E_INVALIDARG;
  auto* site = new BehaviorSite(e);
  site->AddRef();
  IElementBehavior* behavior = nullptr;
  HRESULT hr = f->FindBehavior(url, url, site, &behavior);
  f->Release();
  // A factory that reports success but returns no behaviour counts as failed, with E_FAIL in place
  // of its success code.
  if (FAILED(hr) || !behavior) {
    site->Release();
    return FAILED(hr) ? hr : E_FAIL;
  }
  hr = behavior->Init(site);
  if (FAILED(hr)) {
    behavior->Release();
    site->Release();
    return hr;
  }
  IHTMLPainter* painter = nullptr;
  // The reference from a successful query goes into the entry and is given back by
  // DocumentEdit::Release. A failed query is turned into null, which marks a behaviour that does
  // not paint.
  if (behavior->QueryInterface(IID_IHTMLPainter, reinterpret_cast<void**>(&painter)) != S_OK) painter = nullptr;
  DocumentEdit& de = DocEdit(e.OwnerDocument());
  LONG id = de.nextCookie++;
  // Recorded before the two notifications, so code they run already finds the behaviour and its
  // painter in the list.
  de.Attached({id, &e, behavior, site, painter});
  behavior->Notify(0, nullptr);  // content ready
  behavior->Notify(1, nullptr);  // document ready
  if (cookie) *cookie = id;
  return S_OK;
}

HRESULT RemoveBehavior(Element& e, LONG cookie, VARIANT_BOOL* result) {
  if (result) *result = VARIANT_FALSE;
  DocumentEdit& de = DocEdit(e.OwnerDocument());
  for (auto it = de.behaviors.begin(); it != de.behaviors.end(); ++it)
    if (it->cookie == cookie && it->element.get() == &e) {
      // The copy keeps the element and the pointers usable after the erase. Release comes last
      // because it runs the behaviour's own code, which may change the list.
      BehaviorEntry b = *it;
      de.Detached(b);
      de.behaviors.erase(it);
      DocumentEdit::Release(b);
      if (result) *result = VARIANT_TRUE;
      return S_OK;
    }
  return S_OK;
}

// The pointer leads into the document's state, so it must not be kept beyond it, and
// SetHostCommandHandler changes what it points to. Null means no handler is set.
HostCommandHandler* HostHandlerOf(Document& doc) {
  DocumentEdit& de = DocEdit(doc);
  return de.host ? &de.host : nullptr;
}

}  // namespace detail

void SetHostCommandHandler(Document& doc, HostCommandHandler handler) {
  detail::DocEdit(doc).host = std::move(handler);
}
void SetLayoutProvider(Document& doc, ILayoutProvider* provider) { detail::DocEdit(doc).layout = provider; }
ILayoutProvider* LayoutProviderOf(Document& doc) { return detail::DocEdit(doc).layout; }

// The list is a copy, so designers may be added or removed while a caller goes through it. It
// carries no references of its own, though, so an entry is good only while its designer is kept
// alive.
std::vector<IHTMLEditDesigner*> DesignersOf(Document& doc) { return detail::DocEdit(doc).designers; }

// Lets go of behaviours, designers and sinks while the document itself stays. The state object
// remains and may be used again, and its destructor later deals with whatever was added since.
// Host handler, layout provider and paint callback are kept.
void ReleaseEditing(Document& doc) {
  Ref<Document> keep(&doc);  // what is released may hold the last other reference
  // Looks without creating, so a document that was never edited gets no state merely to be
  // emptied.
  auto editOf = [](Node& n) -> NodeExtension* { return n.extension ? detail::BindingOf(n).edit.get() : nullptr; };
  if (auto* edit = static_cast<detail::DocumentEdit*>(editOf(doc))) {
    for (auto& b : edit->TakeBehaviors()) detail::DocumentEdit::Release(b);
    std::vector<IHTMLEditDesigner*> designers;
    designers.swap(edit->designers);
    for (IHTMLEditDesigner* d : designers) d->Release();
  }
  detail::ReleaseElementSinks(doc);
}

int FireElementEvent(Element& e, DISPID id) {
  Ref<Element> keep(&e);
  // Works on a copy with a reference for each sink, since a handler may connect or disconnect
  // sinks. One disconnected during the event is still called, and one connected during it waits
  // for the next event.
  auto sinks = detail::ElemEdit(e).point.sinks;
  for (auto& s : sinks) s.second->AddRef();
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  for (auto& s : sinks) {
    s.second->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    s.second->Release();
  }
  // Counts the sinks that were called; their results are not looked at, so a failing one counts
  // too.
  return int(sinks.size());
}

std::vector<ElementPainter> PaintersOf(Document& doc) {
  // Painters come in the order their behaviours were attached. The pointers carry no added
  // references and are good only while the behaviour stays attached.
  std::vector<ElementPainter> out;
  for (auto& b : detail::DocEdit(doc).behaviors)
    if (b.painter) out.push_back({b.element.get(), b.painter});
  return out;
}

size_t BehaviorChanges(Document& doc) { return detail::DocEdit(doc).behaviorChanges; }
size_t MutationChecks(Document& doc) {
  detail::DocumentEdit& edit = detail::DocEdit(doc);
  // Adds the context's own count to that of the behaviours, so the total covers both kinds of work
  // done for tree changes.
  return edit.mutationChecks + edit.ctx.MutationChecks();
}

void SetPaintInvalidation(Document& doc, PaintInvalidation invalidate) {
  detail::DocEdit(doc).invalidate = std::move(invalidate);
}

void InvalidatePaint(Element& e) {
  if (auto& invalidate = detail::DocEdit(e.OwnerDocument()).invalidate) invalidate(e, nullptr);
}

EditContext& EditingOf(Document& doc) { return detail::EditOf(doc); }

std::vector<IHTMLPainter*> PaintersOf(Element& e) {
  std::vector<IHTMLPainter*> out;
  for (auto& b : detail::DocEdit(e.OwnerDocument()).behaviors)
    if (b.element.get() == &e && b.painter) out.push_back(b.painter);
  return out;
}

}  // namespace html
