#pragma once
// A main window, the shared settings on a fresh file and a brainstorm document of the
// kind the test asks for, with views made on it and ideas built in its tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/PropertyMap.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/tests/viewbase/DiagramViewFixture.h"
#include "platform/base/Utf.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/TestFiles.h"

class BrainstormViewTest : public DiagramViewTest {
 protected:
  void SetUp() override {
    DiagramViewTest::SetUp();
    settings = new CServiceObject<CRegistryService>();
    settings->OpenSettings(platform::FromUtf8(lvtest::FreshFolder("brainstorm-view") + "settings.xml").c_str());
    GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
  }
  void TearDown() override {
    GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
    DiagramViewTest::TearDown();
  }
  TBrainstormView* MakeBrainstormView(CDocument* doc = nullptr) {
    auto* view = vcl::New<TBrainstormView>(main, nullptr, doc ? doc : shown);
    view->SetBounds(0, 0, 900, 600);
    view->Show();
    view->Activate();
    return view;
  }
  // A new idea of the document under the parent (none: a root).
  CIdea* Idea(const char16_t* caption, CIdea* parent = nullptr, CIdea::EIdeaTypes type = CIdea::itIdea) {
    auto* idea = new CIdea(shown);
    idea->SetCaption(caption);
    idea->SetType(type);
    if (parent) parent->GetSubIdeas()->Add(idea);
    return idea;
  }
  std::u16string Key(const char16_t* key) {
    const char16_t* value = shown->GetPropertyMap()->FindValue(key);
    return value ? value : u"<missing>";
  }
  CRegistryService* settings = nullptr;
  CBrainstormDocument brainstorm;
  // The document the views show and the ideas join: `brainstorm` unless a fixture puts
  // one into a project.
  CBrainstormDocument* shown = &brainstorm;
};
