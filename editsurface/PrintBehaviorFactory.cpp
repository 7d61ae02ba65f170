/*
 * Attaches print behaviours in two stages that share one table. SetDoc walks the document and,
 * where an element's "clv:control" matches a row, calls addBehavior with the row's name and this
 * factory. The browser then comes back through FindBehavior with that name, which selects the
 * class to create, and Configure adjusts the new object before it is handed over. The factory
 * keeps no record of the elements it has visited.
 */
#include "editsurface/PrintBehaviorFactory.h"

#include <string>
#include <string_view>

#include "groundwork/ComUtil.h"
#include "platform/base/ComBSTR.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"

namespace editsurface {

namespace {

struct PrintBehavior {
  const char16_t* control;  // "clv:control", compared exactly
  const char16_t* name;
  const CLSID* clsid;
};
// Each row links both stages: the control value selects the name during the walk, and the name
// selects the class in FindBehavior. An element with the control "date" is given "DATEPICKER",
// which later creates CLSID_DatePickerBehavior; "Date" matches no row. A new print behaviour needs
// a row here, and a branch in Configure if it has settings.
constexpr PrintBehavior kPrintBehaviors[] = {
    {u"date", u"DATEPICKER", &CLSID_DatePickerBehavior},
    {u"optionalsection", u"OPTIONALSECTION", &CLSID_OptionalSectionBehavior},
    {u"rotatedtext", u"ROTATEDTEXT", &CLSID_RotatedTextBehavior},
};

// Adds the print behaviour of each element with the factory as its maker.
class CHtmlFindElementToAttachBehavior final : public CHtmlElemAccess {
 public:
  // The factory must not be null, as it is used without a test. The reference taken here is given
  // back by the destructor.
  explicit CHtmlFindElementToAttachBehavior(IUnknown* factory) : m_factory(factory) { m_factory->AddRef(); }
  ~CHtmlFindElementToAttachBehavior() override { m_factory->Release(); }
  // Copying is ruled out because two visitors would release the same single reference.
  CHtmlFindElementToAttachBehavior(const CHtmlFindElementToAttachBehavior&) = delete;
  CHtmlFindElementToAttachBehavior& operator=(const CHtmlFindElementToAttachBehavior&) = delete;

  bool OnElementFound(IHTMLElement* element) override {
    std::u16string control;
    GetHTMLNodeAttribute(element, u"clv:control", control);
    for (const PrintBehavior& row : kPrintBehaviors)
      if (control == row.control) Attach(element, row.name);
    return true;
  }

 private:
  void Attach(IHTMLElement* element, const char16_t* name) {
    IHTMLElement2* element2 = nullptr;
    if (FAILED(element->QueryInterface(IID_IHTMLElement2, reinterpret_cast<void**>(&element2))) || !element2) return;
    VARIANT factory;
    platform::VariantInit(&factory);
    factory.vt = VT_UNKNOWN;
    factory.punkVal = m_factory;
    // The variant owns a reference of its own, which VariantClear releases below. Without this
    // AddRef, that call would use up the visitor's reference, and the destructor would release one
    // too many.
    m_factory->AddRef();
    LONG cookie = 0;
    // The result is not examined, so an element that refuses the behaviour does not stop the walk.
    element2->addBehavior(ATL::CComBSTR(name), &factory, &cookie);
    platform::VariantClear(&factory);
    element2->Release();
  }

  IUnknown* m_factory;  // one reference
};

HRESULT InvokeSetDoc(IDispatch* self, const DISPPARAMS& params, VARIANT*) {
  IBehaviorFactoryForPrint* factory = nullptr;
  if (FAILED(self->QueryInterface(IID_IBehaviorFactoryForPrint, reinterpret_cast<void**>(&factory))))
    return E_NOINTERFACE;
  VARIANT argument;
  platform::VariantInit(&argument);
  HRESULT hr = platform::DispatchArgument(params, 0, VT_DISPATCH, argument);
  if (SUCCEEDED(hr)) hr = factory->SetDoc(argument.pdispVal);
  // The variant is cleared only after SetDoc has returned, since the document pointer passed to it
  // is borrowed from the variant.
  platform::VariantClear(&argument);
  factory->Release();
  return hr;
}

// What a behaviour made for print is told before the page is drawn.
void Configure(const CLSID& clsid, IElementBehavior* behavior) {
  // Both branches ask for the class's own interface and skip the setting if it is not there.
  // Rotated text has no branch and is used as created.
  if (clsid == CLSID_DatePickerBehavior) {
    IDatePickerBehavior* picker = nullptr;
    if (SUCCEEDED(behavior->QueryInterface(IID_IDatePickerBehavior, reinterpret_cast<void**>(&picker)))) {
      picker->HideIcon(VARIANT_TRUE);
      picker->Release();
    }
  } else if (clsid == CLSID_OptionalSectionBehavior) {
    IOptionalSectionBehavior* section = nullptr;
    if (SUCCEEDED(behavior->QueryInterface(IID_IOptionalSectionBehavior, reinterpret_cast<void**>(&section)))) {
      section->SetAlwaysShowBorderInDesign(VARIANT_TRUE);
      section->Release();
    }
  }
}

}  // namespace

const platform::DispatchMember kPrintFactoryMembers[] = {{u"SetDoc", 1, InvokeSetDoc}, {nullptr, 0, nullptr}};

void* TBehaviorFactoryForPrintImpl::Find(REFIID riid) {
  if (riid == IID_IBehaviorFactoryForPrint) return static_cast<IBehaviorFactoryForPrint*>(this);
  // IDispatch: the factory interface, whose table begins with IDispatch's methods.
  if (riid == IID_IElementBehaviorFactory || riid == IID_IDispatch) return static_cast<IElementBehaviorFactory*>(this);
  return nullptr;
}

HRESULT TBehaviorFactoryForPrintImpl::SetDoc(IDispatch* document) {
  if (!document) return S_OK;
  CHtmlFindElementToAttachBehavior visitor(InnerUnknown());
  IterateHtmlDoc(document, &visitor);
  return S_OK;
}

HRESULT TBehaviorFactoryForPrintImpl::FindBehavior(BSTR, BSTR url, IElementBehaviorSite*, IElementBehavior** behavior) {
  // The name is taken from the second string, and its length from the BSTR itself. A null string
  // becomes an empty view, which matches no row.
  const std::u16string_view name(url ? url : u"", platform::SysStringLen(url));
  for (const PrintBehavior& row : kPrintBehaviors) {
    if (name != row.name) continue;
    // Configure dereferences *behavior, so it runs only when the caller gave a place for the
    // result and creation reported success.
    if (behavior && groundwork::CreateCOMObj(u"editsurface.dll", *row.clsid, IID_IElementBehavior,
                                             reinterpret_cast<void**>(behavior)))
      Configure(*row.clsid, *behavior);
    break;
  }
  return S_OK;
}

}  // namespace editsurface
