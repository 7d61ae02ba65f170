/*
 * Walks a page from a given element downwards, chooses behaviour names from an element's kind and
 * attributes, and hands those names to addBehavior with this object as the factory. The name
 * passed there comes back as the url of FindBehavior, which turns it into a class id and creates
 * the object. The two halves therefore share the name constants and tables at the top. The set
 * m_attached links separate walks, so walking the same part of a page again adds what is missing.
 * The event sink has to be set through Advise before a behaviour is created for the host to hear
 * of it.
 */
#include "editsurface/BehaviorFactory.h"

#include <string>
#include <string_view>

#include "groundwork/ComUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/html/dom/Node.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlControlState.h"

namespace editsurface {

namespace {

// The addresses of these constants matter as well as their text: m_attached is keyed by the
// pointer, and FindBehavior recognises the optional section by comparing pointers. The tables must
// refer to the constants and not repeat the literals.
constexpr const char16_t* kFormPainter = u"FORMPAINTER";
constexpr const char16_t* kPagePainter = u"PAGEPAINTER";
constexpr const char16_t* kTablePainter = u"TABLEPAINTER";
constexpr const char16_t* kTableBorderPainter = u"TABLEBORDERPAINTER";
constexpr const char16_t* kDatePicker = u"DATEPICKERBEHAVIOR";
constexpr const char16_t* kOptionalSection = u"OPTIONALSECTIONBEHAVIOR";
constexpr const char16_t* kRotatedText = u"ROTATEDTEXTBEHAVIOR";
constexpr const char16_t* kPageBreak = u"PAGEBREAK";

struct NamedClass {
  const char16_t* name;
  const CLSID* clsid;
};
// The behaviours by name, in the order FindBehavior compares them.
constexpr NamedClass kBehaviors[] = {
    {kFormPainter, &CLSID_FormPainter},         {kPagePainter, &CLSID_PagePainter},
    {kTablePainter, &CLSID_TablePainter},       {kTableBorderPainter, &CLSID_TableBorderPainter},
    {kDatePicker, &CLSID_DatePickerBehavior},   {kOptionalSection, &CLSID_OptionalSectionBehavior},
    {kRotatedText, &CLSID_RotatedTextBehavior}, {kPageBreak, &CLSID_PageBreakBehavior},
};

struct ControlBehaviors {
  const char16_t* control;  // "clv:control", compared exactly
  const char16_t* first;
  const char16_t* second;  // or null
};
// The search stops at the first matching row, so a control's behaviours must all stand in one row.
// A control value without a row gets nothing.
constexpr ControlBehaviors kControls[] = {
    {u"date", kDatePicker, kFormPainter},
    {u"optionalsection", kOptionalSection, nullptr},
    {u"rotatedtext", kRotatedText, kFormPainter},
    {u"pagebreak", kPageBreak, nullptr},
    {u"text", kFormPainter, nullptr},
    {u"richtext", kFormPainter, nullptr},
    {u"list", kFormPainter, nullptr},
    {u"dropdown", kFormPainter, nullptr},
    {u"optiongroup", kFormPainter, nullptr},
    {u"check", kFormPainter, nullptr},
    {u"formula", kFormPainter, nullptr},
    {u"graph", kFormPainter, nullptr},
};

constexpr int kTableBorderPainterVersion = 8;  // the engine paints zero borders itself before

// Takes over the reference QueryInterface added, and yields an empty pointer for a null object or
// a missing interface, so callers need test only the result.
template <class I>
platform::ComPtr<I> Query(IUnknown* object, REFIID iid) {
  I* out = nullptr;
  if (!object || FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&out)))) out = nullptr;
  return platform::ComPtr<I>::Adopt(out);
}

// Advise has its own invoker because the sink arrives as a plain IUnknown and must first be asked
// for the events interface. An object without that interface ends up as Advise(nullptr), which
// clears the sink.
HRESULT InvokeAdvise(IDispatch* self, const DISPPARAMS& params, VARIANT*) {
  VARIANT argument;
  platform::VariantInit(&argument);
  HRESULT hr = platform::DispatchArgument(params, 0, VT_UNKNOWN, argument);
  if (SUCCEEDED(hr)) {
    // The factory keeps no reference: the caller keeps its sink alive.
    auto events = Query<IBehaviorFactoryEvents>(argument.punkVal, IID_IBehaviorFactoryEvents);
    hr = static_cast<IBehaviorFactory*>(self)->Advise(events.get());
  }
  platform::VariantClear(&argument);
  return hr;
}

}  // namespace

// clang-format off
const platform::DispatchMember kBehaviorFactoryMembers[] = {
    {u"SetDoc", 1, platform::InvokeMethod<IBehaviorFactory, IDispatch*, &IBehaviorFactory::SetDoc>},
    {u"Advise", 2, InvokeAdvise},
    {u"SetElement", 3, platform::InvokeMethod<IBehaviorFactory, IDispatch*, &IBehaviorFactory::SetElement>},
    {nullptr, 0, nullptr}};
// clang-format on

void* TBehaviorFactoryImpl::Find(REFIID riid) {
  // IDispatch is answered through IBehaviorFactory because that base carries the member table.
  // InvokeAdvise relies on this too, as it casts the IDispatch it receives back to
  // IBehaviorFactory.
  if (riid == IID_IBehaviorFactory || riid == IID_IDispatch) return static_cast<IBehaviorFactory*>(this);
  if (riid == IID_IElementBehaviorFactory) return static_cast<IElementBehaviorFactory*>(this);
  return nullptr;
}

// Replaces the previous sink without counting a reference. Null is accepted and silences
// CreateBehavior.
HRESULT TBehaviorFactoryImpl::Advise(IBehaviorFactoryEvents* events) {
  m_events = events;
  return S_OK;
}

// Starts the walk at the body. A document that is null, of another kind or still without a body is
// not an error: nothing is attached and S_OK is returned.
HRESULT TBehaviorFactoryImpl::SetDoc(IDispatch* document) {
  auto doc = Query<IHTMLDocument2>(document, IID_IHTMLDocument2);
  IHTMLElement* body = nullptr;
  if (doc && SUCCEEDED(doc->get_body(&body)) && body) {
    SetElement(body);
    body->Release();
  }
  return S_OK;
}

namespace {

// The walk of SetElement: the start element, then its descendants. Over our own engine's
// page an element is looked at where it lies, and only one that may take a behaviour (the
// body, a table, a form control) is wrapped: the rows and cells of a long table are not
// each given an interface they keep.
class TBehaviorWalk final : public CHtmlElemAccess {
 public:
  explicit TBehaviorWalk(TBehaviorFactoryImpl& factory) : m_factory(factory) {}
  bool OnElementFound(IHTMLElement* element) override {
    m_factory.AttachBehaviors(element);
    return true;
  }
  // This filter must let through whatever AttachBehaviors acts on, so a new element kind there
  // needs a case here as well. A div with clv:control="text" is wrapped, a plain div is not, and a
  // TD is skipped even if it carries the attribute.
  bool OnEngineElement(html::Element& element) override {
    const html::Tag kind = element.Kind();
    const std::u16string* control = element.GetAttribute(u"clv:control");
    if (kind == html::Tag::Tr || kind == html::Tag::Td) return true;
    if (kind != html::Tag::Body && kind != html::Tag::Table && (!control || control->empty())) return true;
    if (platform::ComPtr<IHTMLElement> wrapped = Wrap(element)) m_factory.AttachBehaviors(wrapped.get());
    return true;
  }

 private:
  TBehaviorFactoryImpl& m_factory;
};

}  // namespace

HRESULT TBehaviorFactoryImpl::SetElement(IDispatch* element) {
  auto start = Query<IHTMLElement>(element, IID_IHTMLElement);
  if (!start) return S_OK;
  TBehaviorWalk walk(*this);
  IterateHtmlDocDown(start.get(), &walk);
  return S_OK;
}

// The order of the tests decides: rows and cells leave first, then the body and tables are settled
// by their kind, and what remains is judged by clv:control. That attribute is thus ignored on a
// body or a table.
void TBehaviorFactoryImpl::AttachBehaviors(IHTMLElement* element) {
  ATL::CComBSTR tag;
  element->get_tagName(&tag.m_str);
  const std::u16string_view tagName(tag.m_str ? tag.m_str : u"", tag.Length());
  if (tagName == u"TR" || tagName == u"TD") return;
  if (Query<IHTMLBodyElement>(element, IID_IHTMLBodyElement)) {
    AddBehavior(kPagePainter, element);
    // Tested after the page painter is added, so the body gets that one in either case. Version 7
    // stops here; version 8 goes on and adds the border painter in design mode.
    if (html::GetIEMajorVersion() < kTableBorderPainterVersion) return;
    IDispatch* document = nullptr;
    element->get_document(&document);
    const bool design = IsInDesignMode(document);
    if (document) document->Release();
    if (design) AddBehavior(kTableBorderPainter, element);
    return;
  }
  if (Query<IHTMLTable>(element, IID_IHTMLTable)) {
    std::u16string dataTable;
    GetHTMLNodeAttribute(element, u"clv:datatable", dataTable);
    if (dataTable == u"table") AddBehavior(kTablePainter, element);
    return;
  }
  AttachByControl(element);
}

// For "rotatedtext" the row gives kRotatedText and then kFormPainter, added in that order.
void TBehaviorFactoryImpl::AttachByControl(IHTMLElement* element) {
  std::u16string control;
  GetHTMLNodeAttribute(element, u"clv:control", control);
  if (control.empty()) return;
  for (const ControlBehaviors& row : kControls) {
    if (control != row.control) continue;
    AddBehavior(row.first, element);
    if (row.second) AddBehavior(row.second, element);
    return;
  }
}

void TBehaviorFactoryImpl::AddBehavior(const char16_t* name, IHTMLElement* element) {
  auto element2 = Query<IHTMLElement2>(element, IID_IHTMLElement2);
  if (!element2) return;
  // An element without an engine node has no serial number to be remembered by. Its key is neither
  // looked up nor stored, so addBehavior is called for it on every walk.
  const html::Node* node = html::NodeFromInterface(element);
  const std::pair<uint32_t, const char16_t*> key{node ? node->Serial() : 0, name};
  if (node && m_attached.count(key)) return;  // attached before: no second painter
  VARIANT factory;
  platform::VariantInit(&factory);
  factory.vt = VT_UNKNOWN;
  factory.punkVal = InnerUnknown();
  // The variant needs a counted reference of its own, because VariantClear releases one after the
  // call.
  factory.punkVal->AddRef();
  ATL::CComBSTR url(name);
  LONG cookie = 0;
  const HRESULT hr = element2->addBehavior(url, &factory, &cookie);
  platform::VariantClear(&factory);
  // Recorded only after success, so a name that failed is tried again on the next walk.
  if (SUCCEEDED(hr) && node) m_attached.insert(key);
}

// The name must match exactly, including case. An unknown or null url still returns S_OK and
// leaves the out parameter as the caller set it.
HRESULT TBehaviorFactoryImpl::FindBehavior(BSTR, BSTR url, IElementBehaviorSite*, IElementBehavior** behavior) {
  const std::u16string_view name(url ? url : u"", platform::SysStringLen(url));
  for (const NamedClass& entry : kBehaviors) {
    if (name != entry.name) continue;
    CreateBehavior(*entry.clsid, behavior);
    // This runs after CreateBehavior has told the host, so the collapsed default set here comes
    // later than whatever the host does in OnCreate.
    if (entry.name == kOptionalSection && behavior && *behavior)
      if (auto section = Query<IOptionalSectionBehavior>(*behavior, IID_IOptionalSectionBehavior))
        section->SetCollapsedByDefault(VARIANT_TRUE);
    break;
  }
  return S_OK;
}

// The reference stored in the out parameter belongs to the caller; the IDispatch one lasts just
// for the announcement. A class that could not be created is not announced.
void TBehaviorFactoryImpl::CreateBehavior(const CLSID& clsid, IElementBehavior** behavior) {
  if (!behavior) return;
  if (!groundwork::CreateCOMObj(u"editsurface.dll", clsid, IID_IElementBehavior, reinterpret_cast<void**>(behavior)))
    return;
  auto dispatch = Query<IDispatch>(*behavior, IID_IDispatch);
  if (dispatch && m_events) m_events->OnCreate(dispatch.get());
}

}  // namespace editsurface
