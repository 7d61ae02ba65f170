#pragma once
// HTML views over a project, with the page protocol and the editing designer's behaviour
// factory bound as the program binds them, and recording stand-ins for the table designer
// and the table selector. The test view answers "zid://page/..." with a page naming the
// view, and records its hooks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/globaldata/DataItem.h"
#include "core/project/ProjectDocument.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/base/ComActivation.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComObject.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"

// A data item whose rich-text property "Notes" holds a picture list.
class TPictureItem final : public CDataItem {
 public:
  static constexpr GUID kId{0x1D2C3B4A, 0x5E6F, 0x4708, {0x91, 0xA2, 0xB3, 0xC4, 0xD5, 0xE6, 0xF7, 0x08}};
  std::u16string pictures;
  GUID GetGUID() const override { return kId; }
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override {
    return std::u16string(key) == u"Notes" && (option & paoImageData) ? pictures : u"";
  }
  void SetPropertyImpl(const char16_t*, const char16_t*, EPropertyAccessOption) override {}
};

// The IDispatch part of the designer's dual interfaces, for stand-ins that answer the
// interface `kIid` (and IUnknown and IDispatch).
template <class I, const IID& kIid>
class DispatchStub : public platform::ComObject<I> {
 public:
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

 protected:
  void* Find(REFIID riid) override {
    return riid == IID_IUnknown || riid == IID_IDispatch || riid == kIid ? static_cast<I*>(this) : nullptr;
  }
};

// What a designer stand-in was bound to, in order: "design" (a document), "none" (null).
struct DesignerLog {
  std::vector<std::string> tableDesigner;
  std::vector<std::string> tableSelector;
};
DesignerLog& Designers();

class TRecordingHtmlView : public THtmlView {
 public:
  TRecordingHtmlView(vcl::TComponent* owner, CDocument* document, std::string name)
      : THtmlView(owner, document), name(std::move(name)) {}

  std::string name;
  std::vector<std::string> log;
  bool allowDrag = false;
  bool cancelResize = false;
  int renderFlags = 0;

  bool ProvideProtocolData(const std::u16string& url, const std::u16string& protocol, const std::u16string& domain,
                           const std::u16string& item, VARIANT_BOOL& isBinary, std::string& data) override {
    if (domain != u"page") return THtmlView::ProvideProtocolData(url, protocol, domain, item, isBinary, data);
    data = "<html><body><p id=\"who\">" + name + "</p><img src=\"zid://page/picture\"></body></html>";
    log.push_back("asked");
    return true;
  }
  int GetRenderFlags() override { return renderFlags; }
  void DoDocumentComplete() override { log.push_back("complete"); }
  void DoNavigationComplete() override { log.push_back("navigated"); }
  void DoClick() override { log.push_back("click"); }
  void DoMouseDown() override { log.push_back("mousedown"); }
  void DoKeyDown() override { log.push_back("keydown"); }
  void DoSelectionChange() override { log.push_back("selectionchange"); }
  void DoDragStart(IHTMLElement* element, bool& cancel) override {
    log.push_back(element ? "dragstart body" : "dragstart");
    if (!allowDrag) THtmlView::DoDragStart(element, cancel);
  }
  void DoResizeStart(IHTMLElement*, bool& cancel) override {
    log.push_back("resizestart");
    cancel = cancelResize;
  }
  int OnTablePainterClick(int x, int y, IDispatch*, ETablePainterEvent event, int index, bool rightClick) override {
    log.push_back("table " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(event) + " " +
                  std::to_string(index) + (rightClick ? " right" : ""));
    return 7;
  }
  void OnDatePickerClick(IHTMLElement*) override { log.push_back("date"); }
  void OnRotatedTextClick(IHTMLElement*, IRotatedTextBehavior*) override { log.push_back("rotated"); }
  using THtmlView::SetPageMode;
};

class HtmlViewTest : public lvtest::ViewTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  TRecordingHtmlView* Open(const std::string& name, CDocument* document = nullptr);
  static std::u16string BodyText(THtmlView* view);
  // Shows the view and loads the page into it.
  static void ShowPage(THtmlView* view, const std::string& html);
  // The element of the view's page with that id, or null.
  static platform::ComPtr<IHTMLElement> ById(THtmlView* view, const char16_t* id);
  // Fires the DOM event at the element (as a page script's fireEvent); true when cancelled.
  static bool Fire(IHTMLElement* element, const char16_t* event);

  CProjectDocument project;
};
