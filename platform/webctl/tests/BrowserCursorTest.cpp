// The cursor an edit designer chooses while the page handles a mouse event stands until
// the next mouse event; without one the control picks the cursor for the point.

#include <gtest/gtest.h>

#include "platform/base/ComObject.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/mshtml/MsHtmlEdit.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"

namespace {

using namespace vcl;
using vcltest::VclTest;

class BrowserCursor : public VclTest {};

// Chooses `cursor` on every mouse move while `choose` is set.
struct CursorDesigner final : platform::ComObject<IHTMLEditDesigner> {
  bool choose = false;
  TCursor cursor = crSizeWE;
  HRESULT PreHandleEvent(DISPID id, IHTMLEventObj*) override {
    // SetPageCursor has effect only during a mouse event, so it is called from inside the handler.
    if (choose && id == html::browser::DISPID_EVMETH_ONMOUSEMOVE) SetPageCursor(cursor);
    // S_FALSE lets the event go on to its usual handling, so the designer changes nothing but the
    // cursor.
    return S_FALSE;
  }
  HRESULT PostHandleEvent(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT TranslateAccelerator(DISPID, IHTMLEventObj*) override { return S_FALSE; }
  HRESULT PostEditorEventNotify(DISPID, IHTMLEventObj*) override { return S_OK; }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return S_OK; }
  // Answers for two interfaces with the same pointer; other ids get null.
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IHTMLEditDesigner ? static_cast<IHTMLEditDesigner*>(this) : nullptr;
  }
};

TEST_F(BrowserCursor, ADesignersCursorStandsUntilTheNextMouseEvent) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* b = new TCppWebBrowser(&form);
  b->SetParent(&form);
  b->SetAlign(alClient);
  form.Show();
  // With no margin and a link 40 high, the points used below, x 5 to 8 at y 5, lie on the link, so
  // the hand is what the control picks by itself.
  b->Browser().Load("<body style='margin:0'><a href='x.htm' style='display:block;height:40px'>link</a></body>",
                    u"res://lumivane/page.htm", true);
  auto* designer = new CursorDesigner;
  // Holds a reference for the whole test, so that `choose` can be switched through the raw pointer
  // after the designer is registered.
  platform::ComPtr<IHTMLEditDesigner> held(designer);
  IServiceProvider* provider = nullptr;
  ASSERT_EQ(b->Browser().Document()->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&provider)), S_OK);
  IHTMLEditServices* services = nullptr;
  provider->QueryService(SID_SHTMLEditServices, IID_IHTMLEditServices, reinterpret_cast<void**>(&services));
  // The provider is needed only to reach the edit services, whose own reference is released at the
  // end.
  provider->Release();
  ASSERT_TRUE(services);
  services->AddDesigner(designer);
  TBrowserServer& server = *b->ServerWindow();
  server.MouseMove(TShiftState(), 5, 5);
  EXPECT_EQ(server.Cursor(), crHandPoint);  // the link's
  designer->choose = true;
  server.MouseMove(TShiftState(), 6, 5);
  EXPECT_EQ(server.Cursor(), crSizeWE);
  designer->choose = false;
  // The designer sets nothing during this move, so its earlier choice lapses and the link's cursor
  // returns.
  server.MouseMove(TShiftState(), 7, 5);
  EXPECT_EQ(server.Cursor(), crHandPoint);
  SetPageCursor(crCross);  // outside a mouse event: nothing
  // A cursor kept from the call above would show as crCross here.
  server.MouseMove(TShiftState(), 8, 5);
  EXPECT_EQ(server.Cursor(), crHandPoint);
  // Removed while `held` still keeps it alive, and before the services are let go.
  services->RemoveDesigner(designer);
  services->Release();
}

}  // namespace
