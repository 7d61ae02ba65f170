#pragma once
// The server module of the editing designer library: its class table, lock count and
// the helpers its behaviours share (the safety options of scripts, the connection to an
// element's events).

#include "platform/base/ComServer.h"
#include "platform/html/mshtml/MsHtmlEdit.h"

namespace editsurface {

platform::ServerModule& Module();

// Connects `sink` to the default source event interface of `element` (from its
// IProvideClassInfo2); the connection is kept for the element's life. False when the
// element has no such interface or refuses.
bool ConnectToElementEvents(IHTMLElement* element, IDispatch* sink);

// The safety options of a behaviour or painter: both supported, none enabled at first;
// setting them ignores the interface named.
class TObjectSafetyOptions {
 public:
  HRESULT Get(IUnknown* self, REFIID riid, DWORD* supported, DWORD* enabled) const {
    return platform::GetSafetyOptions(self, riid, m_enabled, supported, enabled);
  }
  HRESULT Set(DWORD mask, DWORD enabled) {
    m_enabled = platform::MergeSafetyOptions(m_enabled, mask, enabled);
    return S_OK;
  }

 private:
  DWORD m_enabled = 0;
};

}  // namespace editsurface
