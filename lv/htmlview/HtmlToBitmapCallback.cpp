#include "lv/htmlview/HtmlToBitmapCallback.h"

#include "groundwork/ComUtil.h"
#include "lv/viewbase/DocHostUIHandler.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/DesignerTlb.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

// No 3-D border, no scroll bars, Enter makes a DIV.
constexpr DWORD kPictureHostFlags = 0x10C;

}  // namespace

CHtmlToBitmapCallback::~CHtmlToBitmapCallback() {
  if (m_hostHandler) m_hostHandler->Release();
}

void CHtmlToBitmapCallback::OnBeforeLoad(vcl::TCppWebBrowser* browser) {
  auto document = webtext::QueryAs<IHTMLDocument2>(browser->Document(), IID_IHTMLDocument2);
  if (m_designMode && document) document->put_designMode(ATL::CComBSTR(u"On"));
  if (!m_hostHandler) {
    m_hostHandler = new CDocHostUIHandlerImpl(browser);
    m_hostHandler->AddRef();
    m_hostHandler->SetHostFlags(kPictureHostFlags);
  }
  browser->Browser().SetHostHandler(m_hostHandler);
}

void CHtmlToBitmapCallback::OnAfterLoad(vcl::TCppWebBrowser* browser) {
  void* out = nullptr;
  auto document = webtext::QueryAs<IHTMLDocument2>(browser->Document(), IID_IHTMLDocument2);
  if (groundwork::CreateCOMObj(u"editsurface", CLSID_BehaviorFactoryForPrint, IID_IBehaviorFactoryForPrint, &out)) {
    auto factory = platform::ComPtr<IBehaviorFactoryForPrint>::Adopt(static_cast<IBehaviorFactoryForPrint*>(out));
    if (document) factory->SetDoc(document.get());
  }
  if (m_hostHandler) browser->Browser().SetHostHandler(m_hostHandler);
}
