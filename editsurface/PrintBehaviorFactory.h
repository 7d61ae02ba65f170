#pragma once
// The behaviour factory of pages about to be printed: the date picker with its icon
// hidden, the optional section with its border always shown in design, and the rotated
// text. It walks the document once, adds the behaviours by name and makes them when the
// browser asks; it announces nothing.

#include "platform/base/ComServer.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "webtext/dom/DesignerTlb.h"

namespace editsurface {

extern const platform::DispatchMember kPrintFactoryMembers[];

class TBehaviorFactoryForPrintImpl final
    : public platform::ServerObject<IBehaviorFactoryForPrint,
                                    platform::DualInterface<IElementBehaviorFactory, kPrintFactoryMembers>> {
 public:
  TBehaviorFactoryForPrintImpl(platform::ServerModule& module, IUnknown* outer) : ServerObject(module, outer) {}

  HRESULT SetDoc(IDispatch* document) override;
  HRESULT FindBehavior(BSTR name, BSTR url, IElementBehaviorSite* site, IElementBehavior** behavior) override;

 private:
  void* Find(REFIID riid) override;
};

}  // namespace editsurface
