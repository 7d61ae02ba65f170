#pragma once
// The fixture of the style dialogs' tests: the settings store on a file of the test HOME
// (the display unit of the indents), a main window that records the style messages, and
// a value stream map document with a built-in, a user and a deleted style.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/document/Style.h"
#include "core/vsm/VsmDocument.h"
#include "lv/dialogs/StyleCache.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

namespace lvtest {

// Records the messages the style cache sends to the main window.
class TRecordingMainForm : public vcl::TForm {
 public:
  explicit TRecordingMainForm(vcl::TComponent* owner) : vcl::TForm(owner) { SetName(u"MainForm"); }
  void WndProc(vcl::TMessage& message) override {
    if (message.Msg == CStyleCache::kStylesChanged) {
      const auto* style = reinterpret_cast<const CStyle*>(message.LParam);
      received.push_back({static_cast<int>(message.WParam), style ? std::u16string(style->GetName()) : u"",
                          style ? static_cast<int>(style->GetType()) : -1});
    }
    vcl::TForm::WndProc(message);
  }
  struct Received {
    int change;
    std::u16string name;
    int type;
    bool operator==(const Received&) const = default;
  };
  std::vector<Received> received;
};

class StyleDialogTest : public vcltest::VclTest {
 protected:
  void SetUp() override {
    settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(FreshPath("styles/settings.xml")).c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
    main = new TRecordingMainForm(vcl::Application);
    vcl::Application->SetMainForm(main);
    for (const auto& [name, type] : std::vector<std::pair<const char16_t*, CStyle::CStyleType>>{
             {u"Connector", CStyle::styBuiltIn}, {u"Mine", CStyle::styUserDefined}, {u"{gone}", CStyle::styAnonymous}})
      AddStyle(name, type);
  }
  void TearDown() override {
    vcl::Application->SetMainForm(nullptr);
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);  // frees it
    vcltest::VclTest::TearDown();
  }
  CStyle* AddStyle(const char16_t* name, CStyle::CStyleType type) {
    auto* style = new CStyle();
    style->SetName(name);
    style->SetType(type);
    document.GetStyles()->Add(style);
    return style;
  }
  CStyle* DocumentStyle(const char16_t* name) { return document.GetStyles()->Find(CStyleFindByName(name)); }

  CServiceObject<CRegistryService>* settings = nullptr;
  TRecordingMainForm* main = nullptr;
  CVsmDocument document;
};

}  // namespace lvtest
