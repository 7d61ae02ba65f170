// A view's command rows: each kind of member gets what its row promises when the router runs
// the command, and a row that names one of the view's items runs as a click on that item.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/Document.h"
#include "lv/tests/viewbase/ViewTestFixture.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/CommandTable.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Menus.h"

namespace CommandTableTest {

using vcl::TComponent;
using vcl::TObject;

class TRowsView : public TBaseView {
 public:
  TRowsView(TComponent* owner, CDocument* document) : TBaseView(owner, document) {
    miCopy = vcl::New<vcl::TMenuItem>(this);
    miCopy->SetName(u"miCopy");
  }
  void RegisterCommands() override {
    using V = TRowsView;
    static constexpr TCommandRow<V> kRows[] = {
        {1, &V::Given},
        {2, &V::Plain},
        {3, &V::Tagged},
        {4, &V::AsComponent},
        {5, &V::Given, &V::miCopy},
        {6, &V::AsComponent, &V::miCopy},
    };
    RegisterCommandRows(*this, kRows);
  }
  void Given(TObject* sender) { log.push_back("given " + NameOf(sender)); }
  void Plain() { log.push_back("plain"); }
  void Tagged(int id) { log.push_back("tagged " + std::to_string(id)); }
  void AsComponent(TComponent* item) { log.push_back("component " + NameOf(item)); }

  vcl::TMenuItem* miCopy = nullptr;
  std::vector<std::string> log;

 private:
  static std::string NameOf(TObject* object) {
    auto* component = dynamic_cast<TComponent*>(object);
    return component ? platform::ToUtf8(component->Name()) : "none";
  }
};

using CommandRows = lvtest::MainWindowTest;

TEST_F(CommandRows, EachRowRunsItsMemberWithWhatTheRowPromises) {
  CDocument document;
  auto* view = vcl::New<TRowsView>(main, &document);
  CEventHandler& router = CEventHandler::Instance();
  EXPECT_EQ(router.ViewCommands(view), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  router.SetActiveView(view);
  auto* button = vcl::New<vcl::TMenuItem>(main);
  button->SetName(u"button");
  // The item a row names is read when the command runs, not when it was registered.
  auto* paste = vcl::New<vcl::TMenuItem>(view);
  paste->SetName(u"miPaste");
  view->miCopy = paste;
  for (int id = 1; id <= 6; ++id) router.Execute(id, button);
  EXPECT_EQ(view->log, (std::vector<std::string>{"given button", "plain", "tagged 3", "component button",
                                                 "given miPaste", "component miPaste"}));
  router.SetActiveView(nullptr);
  delete view;
}

}  // namespace CommandTableTest
