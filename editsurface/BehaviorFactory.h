#pragma once
// The element behaviour factory of form pages: decides which behaviours and painters each
// element needs while the page is designed or filled out, adds them by name with itself as
// the factory, and makes them by class id when the browser asks, announcing each to the
// host. Each name is added to an element once: a second SetElement on an element (a
// drop target's cell, the BODY) attaches only what is missing, so no control gets a second
// painter.

#include <cstdint>
#include <set>
#include <utility>

#include "platform/base/ComServer.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/DesignerTlb.h"

namespace editsurface {

extern const platform::DispatchMember kBehaviorFactoryMembers[];

class TBehaviorFactoryImpl final
    : public platform::ServerObject<platform::DualInterface<IBehaviorFactory, kBehaviorFactoryMembers>,
                                    platform::DualInterface<IElementBehaviorFactory, nullptr>> {
 public:
  TBehaviorFactoryImpl(platform::ServerModule& module, IUnknown* outer) : ServerObject(module, outer) {}

  // IElementBehaviorFactory
  HRESULT FindBehavior(BSTR name, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) override;
  // IBehaviorFactory
  HRESULT Advise(IBehaviorFactoryEvents* events) override;
  HRESULT SetDoc(IDispatch* document) override;
  HRESULT SetElement(IDispatch* element) override;
  // Attaches the behaviours the element takes by its kind (SetElement's walk asks it of each
  // element it meets).
  void AttachBehaviors(IHTMLElement* element);

 private:
  void* Find(REFIID riid) override;
  void AttachByControl(IHTMLElement* element);
  void AddBehavior(const char16_t* name, IHTMLElement* element);
  void CreateBehavior(const CLSID& clsid, IElementBehavior** behavior);

  IBehaviorFactoryEvents* m_events = nullptr;  // not owned: the host keeps it alive
  // The names added so far, by the element's serial number.
  std::set<std::pair<uint32_t, const char16_t*>> m_attached;
};

}  // namespace editsurface
