// Resolution: the collection's order and the required and optional forms.
#include <gtest/gtest.h>

#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/tests/FakeMainWindow.h"

namespace presenters {
namespace {

// Answers one id with its own address and records that it was asked.
struct Answerer : IDependencyResolver {
  Answerer(char name, bool answers, std::string* log) : name(name), answers(answers), log(log) {}
  bool Resolve(const GUID&, void** out) override {
    *log += name;
    if (answers) *out = this;
    return answers;
  }
  char name;
  bool answers;
  std::string* log;
};

TEST(DependencyResolverTest, TheResolverAddedLastIsAskedFirst) {
  std::string log;
  Answerer a('A', true, &log), b('B', true, &log), c('C', false, &log);
  CDependencyResolverCollection collection(&a);
  collection.AddDependencyResolver(&b);
  collection.AddDependencyResolver(&c);
  void* out = nullptr;
  EXPECT_TRUE(collection.Resolve(IID_ISaveUICallback, &out));
  EXPECT_EQ(log, "CB");
  EXPECT_EQ(out, &b);

  std::string refusals;
  Answerer x('X', false, &refusals), y('Y', false, &refusals);
  CDependencyResolverCollection none(&x);
  none.AddDependencyResolver(&y);
  out = &x;
  EXPECT_FALSE(none.Resolve(IID_ISaveUICallback, &out));
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(refusals, "YX");
}

TEST(DependencyResolverTest, RequiredCollaboratorsThrowOptionalOnesGiveNull) {
  test::FakeMainWindow window;
  EXPECT_EQ(ResolveRequired<IMessageUIHandler>(&window, IID_IMessageUIHandler),
            static_cast<IMessageUIHandler*>(&window));
  window.Omit(IID_IMessageUIHandler);
  EXPECT_EQ(ResolveOptional<IMessageUIHandler>(&window, IID_IMessageUIHandler), nullptr);
  try {
    ResolveRequired<IMessageUIHandler>(&window, IID_IMessageUIHandler);
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Cannot resolve dependency");
  }
  try {
    ResolveRequired<IMessageUIHandler>(&window, IID_IMessageUIHandler, "IMessageUIHandler");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Cannot resolve dependency IMessageUIHandler.");
  }
  EXPECT_THROW(ResolveRequired<IMessageUIHandler>(nullptr, IID_IMessageUIHandler), std::runtime_error);
}

}  // namespace
}  // namespace presenters
