#pragma once
// The brainstorm view's outputs under test: a session whose project path the test sets,
// and a small idea map (central question, two affinities, ideas below them) on a view.

#include <string>

#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/SessionService.h"

class CFixedSession final : public ISessionService {
 public:
  bool IsAvailable() override { return true; }
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  const char16_t* GetName() override { return name.c_str(); }
  const char16_t* GetProject() override { return project.c_str(); }
  std::u16string name = u"Ann";
  std::u16string project = u"/home/ann/Plant 3.old.lvp";
};

class BrainstormOutputTest : public BrainstormViewTest {
 protected:
  void TearDown() override {
    if (m_sessionOn) GetServiceBroker()->UnregisterService(servicehub::kSessionServiceGuid);
    BrainstormViewTest::TearDown();
  }
  void UseSession() {
    GetServiceBroker()->RegisterService(servicehub::kSessionServiceGuid, &session);
    m_sessionOn = true;
  }
  // "Late deliveries" with "People" (comments) over "Too few drivers" (comments) and
  // "New staff", and "Methods" over "No checklist" (comments with a line break).
  // On the view given (made on `shown`), else on a new one.
  TBrainstormView* MakeMap(TBrainstormView* made = nullptr) {
    shown->SetType(btIdeaMap);
    if (!made) made = MakeBrainstormView();
    cq = Idea(u"Late deliveries", nullptr, CIdea::itCentralQuestion);
    people = Idea(u"People", cq, CIdea::itAffinity);
    drivers = Idea(u"Too few drivers", people);
    staff = Idea(u"New staff", people);
    methods = Idea(u"Methods", cq, CIdea::itAffinity);
    checklist = Idea(u"No checklist", methods);
    people->SetComments(u"Shifts & <rotas>");
    drivers->SetComments(u"Two left");
    checklist->SetComments(u"Paper\nlost");
    made->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
    made->LayoutDiagram();
    return made;
  }
  TFlowShape* NodeOf(TBrainstormView* view, CIdea* idea) { return view->FindIdeaNode(idea); }

  CFixedSession session;
  CIdea *cq = nullptr, *people = nullptr, *drivers = nullptr, *staff = nullptr, *methods = nullptr,
        *checklist = nullptr;

 private:
  bool m_sessionOn = false;
};
