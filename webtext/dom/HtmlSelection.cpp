#include "webtext/dom/HtmlSelection.h"

#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;
using webtext::QueryAs;
using webtext::SameObject;

namespace {

// The range of the document's selection object (a text or a control range).
ComPtr<IDispatch> SelectionRange(IDispatch* document) {
  auto doc = QueryAs<IHTMLDocument2>(document, IID_IHTMLDocument2);
  if (!doc) return {};
  IHTMLSelectionObject* selection = nullptr;
  if (FAILED(doc->get_selection(&selection))) selection = nullptr;
  ComPtr<IHTMLSelectionObject> held = ComPtr<IHTMLSelectionObject>::Adopt(selection);
  if (!held) return {};
  IDispatch* range = nullptr;
  if (FAILED(held->createRange(&range))) range = nullptr;
  return ComPtr<IDispatch>::Adopt(range);
}

ComPtr<IHTMLElement> FirstControl(IHTMLControlRange* controls) {
  IHTMLElement* first = nullptr;
  if (!controls || FAILED(controls->item(0, &first))) first = nullptr;
  return ComPtr<IHTMLElement>::Adopt(first);
}

ComPtr<IDispatch> DocumentOf(IHTMLElement* element) {
  IDispatch* owner = nullptr;
  if (!element || FAILED(element->get_document(&owner))) owner = nullptr;
  return ComPtr<IDispatch>::Adopt(owner);
}

ComPtr<ISegmentList> SegmentListOf(ISelectionServices* services) {
  return QueryAs<ISegmentList>(services, IID_ISegmentList);
}

ComPtr<ISelectionServices> ServicesOf(IHTMLElement* element) {
  ISelectionServices* services = nullptr;
  GetSelectionServices(&services, element);
  return ComPtr<ISelectionServices>::Adopt(services);
}

// Calls `visit` with each segment of the list, in order, until it answers false.
template <class Visit>
void ForEachSegment(ISegmentList* list, Visit visit) {
  ISegmentListIterator* made = nullptr;
  if (!list || FAILED(list->CreateIterator(&made)) || !made) return;
  ComPtr<ISegmentListIterator> iterator = ComPtr<ISegmentListIterator>::Adopt(made);
  if (FAILED(iterator->First())) return;
  while (iterator->IsDone() == S_FALSE) {
    ISegment* segment = nullptr;
    if (FAILED(iterator->Current(&segment))) segment = nullptr;
    ComPtr<ISegment> held = ComPtr<ISegment>::Adopt(segment);
    if (held && !visit(held.get())) return;
    if (FAILED(iterator->Advance())) return;
  }
}

ComPtr<IHTMLElement> SegmentElement(ISegment* segment) {
  auto element = QueryAs<IElementSegment>(segment, IID_IElementSegment);
  IHTMLElement* held = nullptr;
  if (!element || FAILED(element->GetElement(&held))) held = nullptr;
  return ComPtr<IHTMLElement>::Adopt(held);
}

ComPtr<IMarkupPointer> NewPointer(IMarkupServices* markup) {
  IMarkupPointer* pointer = nullptr;
  if (!markup || FAILED(markup->CreateMarkupPointer(&pointer))) pointer = nullptr;
  return ComPtr<IMarkupPointer>::Adopt(pointer);
}

ComPtr<IHTMLElement> ScopeOf(IMarkupPointer* pointer) {
  IHTMLElement* scope = nullptr;
  if (FAILED(pointer->CurrentScope(&scope))) scope = nullptr;
  return ComPtr<IHTMLElement>::Adopt(scope);
}

// The two ends of a text segment as markup pointers; false when they cannot be placed.
bool PlaceEnds(IMarkupServices* markup, ISegment* segment, ComPtr<IMarkupPointer>& start, ComPtr<IMarkupPointer>& end) {
  start = NewPointer(markup);
  end = NewPointer(markup);
  return start && end && SUCCEEDED(segment->GetPointers(start.get(), end.get()));
}

class Gathering {
 public:
  Gathering(std::vector<IHTMLElement*>& elements, IHtmlSelectionFilter* filter)
      : elements_(elements), filter_(filter) {}

  void Offer(IHTMLElement* element) {
    if (!element) return;
    IHTMLElement* replacement = nullptr;
    const int answer = filter_->FilterElement(element, &replacement);
    ComPtr<IHTMLElement> candidate = ComPtr<IHTMLElement>::Adopt(replacement);
    if (answer == IHtmlSelectionFilter::eTake)
      candidate = ComPtr<IHTMLElement>(element);
    else if (answer != IHtmlSelectionFilter::eReplace)
      return;
    if (!candidate) return;
    for (IHTMLElement* held : elements_)
      if (SameObject(held, candidate.get())) return;
    elements_.push_back(candidate.Detach());
  }

  // The scope element of every cluster position from the start to the end, then the end's.
  void OfferRange(IMarkupServices* markup, ISegment* segment) {
    ComPtr<IMarkupPointer> start, end;
    if (!PlaceEnds(markup, segment, start, end)) return;
    for (;;) {
      Offer(ScopeOf(start.get()).get());
      // A pointer that does not move (the text's end) ends the walk too, so it always stops.
      if (start->MoveUnit(MOVEUNIT_NEXTCLUSTERBEGIN) != S_OK) break;
      BOOL past = TRUE;
      if (FAILED(start->IsRightOfOrEqualTo(end.get(), &past)) || past) break;
    }
    Offer(ScopeOf(end.get()).get());
  }

 private:
  std::vector<IHTMLElement*>& elements_;
  IHtmlSelectionFilter* filter_;
};

}  // namespace

void GetSelectedItem(IDispatch* document, IHTMLElement** element, IHTMLTxtRange** range) {
  if (element) *element = nullptr;
  if (range) *range = nullptr;
  ComPtr<IDispatch> selected = SelectionRange(document);
  if (auto controls = QueryAs<IHTMLControlRange>(selected.get(), IID_IHTMLControlRange)) {
    if (element) *element = FirstControl(controls.get()).Detach();
    return;
  }
  if (auto text = QueryAs<IHTMLTxtRange>(selected.get(), IID_IHTMLTxtRange))
    if (range) *range = text.Detach();
}

void GetSelectedElements(IDispatch* document, std::vector<IHTMLElement*>& elements, IHtmlSelectionFilter* filter) {
  if (!filter) return;
  ISelectionServices* services = nullptr;
  GetSelectionServices(&services, document);
  ComPtr<ISegmentList> list = SegmentListOf(ComPtr<ISelectionServices>::Adopt(services).get());
  if (!list) return;
  const int type = filter->GetSelectionType();
  const bool wantElements = type == IHtmlSelectionFilter::eElements || type == IHtmlSelectionFilter::eBoth;
  const bool wantRanges = type == IHtmlSelectionFilter::eTextRanges || type == IHtmlSelectionFilter::eBoth;
  auto markup = QueryAs<IMarkupServices>(document, IID_IMarkupServices);
  Gathering gathering(elements, filter);
  ForEachSegment(list.get(), [&](ISegment* segment) {
    if (QueryAs<IElementSegment>(segment, IID_IElementSegment)) {
      if (wantElements) gathering.Offer(SegmentElement(segment).get());
    } else if (wantRanges) {
      gathering.OfferRange(markup.get(), segment);
    }
    return true;
  });
}

void GetSelectionServices(ISelectionServices** services, IDispatch* document) {
  if (!services) return;
  *services = nullptr;
  auto provider = QueryAs<IServiceProvider>(document, IID_IServiceProvider);
  if (!provider) return;
  IHTMLEditServices* edit = nullptr;
  if (FAILED(provider->QueryService(SID_SHTMLEditServices, IID_IHTMLEditServices, reinterpret_cast<void**>(&edit))))
    edit = nullptr;
  ComPtr<IHTMLEditServices> held = ComPtr<IHTMLEditServices>::Adopt(edit);
  // The engine's edit services serve the document's one markup container.
  ISelectionServices* found = nullptr;
  if (!held || FAILED(held->GetSelectionServices(nullptr, &found))) found = nullptr;
  *services = found;
}

void GetSelectionServices(ISelectionServices** services, IHTMLElement* element) {
  if (!services) return;
  *services = nullptr;
  GetSelectionServices(services, DocumentOf(element).get());
}

void AddToSelectionList(IHTMLElement* element) {
  if (!element) return;
  ComPtr<ISelectionServices> services = ServicesOf(element);
  ComPtr<ISegmentList> list = SegmentListOf(services.get());
  if (!list) return;
  bool present = false;
  ForEachSegment(list.get(), [&](ISegment* segment) {
    ComPtr<IHTMLElement> held = SegmentElement(segment);
    present = held && SameObject(held.get(), element);
    return !present;
  });
  if (present) return;
  IElementSegment* added = nullptr;
  if (SUCCEEDED(services->AddElementSegment(element, &added)) && added) added->Release();
}

void RemoveFromSelectionList(IHTMLElement* element) {
  if (!element) return;
  ComPtr<ISelectionServices> services = ServicesOf(element);
  ComPtr<ISegmentList> list = SegmentListOf(services.get());
  if (!list) return;
  ComPtr<ISegment> found;
  ForEachSegment(list.get(), [&](ISegment* segment) {
    ComPtr<IHTMLElement> held = SegmentElement(segment);
    if (held && SameObject(held.get(), element)) found = ComPtr<ISegment>(segment);
    return !found;
  });
  if (found) services->RemoveSegment(found.get());
}

void ClearSelectionList(IHTMLElement* element) {
  if (ComPtr<ISelectionServices> services = ServicesOf(element))
    services->SetSelectionType(SELECTION_TYPE_None, nullptr);
}

std::u16string PeekSelectionList(IDispatch* document) {
  ISelectionServices* services = nullptr;
  GetSelectionServices(&services, document);
  ComPtr<ISegmentList> list = SegmentListOf(ComPtr<ISelectionServices>::Adopt(services).get());
  std::u16string out;
  if (!list) return out;
  auto markup = QueryAs<IMarkupServices>(document, IID_IMarkupServices);
  auto outerText = [](IHTMLElement* element) {
    ATL::CComBSTR text;
    if (element) element->get_outerText(&text.m_str);
    return std::u16string(text.m_str ? text.m_str : u"", text.Length());
  };
  ForEachSegment(list.get(), [&](ISegment* segment) {
    if (QueryAs<IElementSegment>(segment, IID_IElementSegment)) {
      if (ComPtr<IHTMLElement> element = SegmentElement(segment))
        out += u"ELEMENT: " + webtext::TagName(element.get()) + u"\r\n\r\n";
      return true;
    }
    ComPtr<IMarkupPointer> start, end;
    if (PlaceEnds(markup.get(), segment, start, end))
      out += u"RANGE FROM: " + outerText(ScopeOf(start.get()).get()) + u"\r\nRANGE TO: " +
             outerText(ScopeOf(end.get()).get()) + u"\r\n\r\n";
    return true;
  });
  return out;
}

void SelectControl(IHTMLElement* element) {
  auto element2 = QueryAs<IHTMLElement2>(element, IID_IHTMLElement2);
  if (!element2) return;
  IDispatch* made = nullptr;
  if (FAILED(element2->createControlRange(&made))) made = nullptr;
  auto controls = QueryAs<IHTMLControlRange>(ComPtr<IDispatch>::Adopt(made).get(), IID_IHTMLControlRange);
  if (!controls) return;
  // The engine's control range starts empty: the element goes in first.
  LONG count = 0;
  if (SUCCEEDED(controls->get_length(&count)) && count == 0) {
    auto control = QueryAs<IHTMLControlElement>(element, IID_IHTMLControlElement);
    if (!control || FAILED(controls->add(control.get()))) return;
  }
  controls->select();
}

void SelectControlText(IHTMLElement* element) {
  std::u16string kind;
  if (!element || !GetHTMLNodeAttribute(element, u"clv:control", kind)) return;
  if (kind != u"text" && kind != u"date" && kind != u"richtext") return;
  IHTMLTxtRange* made = nullptr;
  CreateTxtRange(element, &made);
  if (ComPtr<IHTMLTxtRange> range = ComPtr<IHTMLTxtRange>::Adopt(made)) range->select();
}

void FixUpSelection(IDispatch* document) {
  auto controls = QueryAs<IHTMLControlRange>(SelectionRange(document).get(), IID_IHTMLControlRange);
  ComPtr<IHTMLElement> item = FirstControl(controls.get());
  if (!item) return;
  bool formControl = false;
  CheckSelectedControlType(item.get(), &formControl);
  if (!formControl) return;
  ISelectionServices* services = nullptr;
  GetSelectionServices(&services, document);
  ComPtr<ISegmentList> list = SegmentListOf(ComPtr<ISelectionServices>::Adopt(services).get());
  SELECTION_TYPE type = SELECTION_TYPE_Control;
  if (!list || FAILED(list->GetType(&type))) return;
  if (type == SELECTION_TYPE_None) controls->select();
}

platform::ComPtr<IHTMLElement> GetSelectedElementOrParent(IDispatch* document, platform::ComPtr<IHTMLTxtRange>* range) {
  IHTMLElement* element = nullptr;
  IHTMLTxtRange* text = nullptr;
  GetSelectedItem(document, &element, &text);
  auto selected = platform::ComPtr<IHTMLElement>::Adopt(element);
  auto textRange = platform::ComPtr<IHTMLTxtRange>::Adopt(text);
  if (!selected && textRange) {
    IHTMLElement* parent = nullptr;
    if (SUCCEEDED(textRange->parentElement(&parent))) selected = platform::ComPtr<IHTMLElement>::Adopt(parent);
  }
  if (range) *range = textRange;
  return selected;
}
