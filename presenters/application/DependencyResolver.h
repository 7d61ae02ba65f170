#pragma once
// How a view model finds its collaborators: by the GUID of the interface it needs. The
// main window is the root resolver; the configuration service and the application view
// models forward to it; a tool view model chains its view in front of them.
//
// The pointer `Resolve` writes is always that of exactly the interface the GUID names
// (the answerer casts to that interface first), and the asker converts it back to that
// interface only: with multiple inheritance any other cast is wrong. What it hands out
// is borrowed: the answerer keeps it alive.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/base/Com.h"

namespace presenters {

class IDependencyResolver {
 public:
  // Sets `*out` and answers true when this resolver can give the interface.
  virtual bool Resolve(const GUID& iid, void** out) = 0;

 protected:
  ~IDependencyResolver() = default;
};

// Asks the resolvers it holds, the one added last first. Never throws.
class CDependencyResolverCollection : public IDependencyResolver {
 public:
  explicit CDependencyResolverCollection(IDependencyResolver* first);
  ~CDependencyResolverCollection() = default;

  // Asked before every resolver added earlier.
  void AddDependencyResolver(IDependencyResolver* resolver);
  bool Resolve(const GUID& iid, void** out) override;

 private:
  std::vector<IDependencyResolver*> m_resolvers;  // not owned; front asked first
};

inline constexpr char kCannotResolveDependency[] = "Cannot resolve dependency";

// The interface `iid` names, or std::runtime_error "Cannot resolve dependency" (with
// " <name>." when a name is given) when `resolver` is null or cannot give it.
template <class I>
I* ResolveRequired(IDependencyResolver* resolver, const GUID& iid, const char* name = nullptr) {
  void* out = nullptr;
  if (resolver && resolver->Resolve(iid, &out) && out) return static_cast<I*>(out);
  std::string message = kCannotResolveDependency;
  if (name) message.append(" ").append(name).append(".");
  throw std::runtime_error(message);
}

// The interface `iid` names, or null: for collaborators a view model can do without.
template <class I>
I* ResolveOptional(IDependencyResolver* resolver, const GUID& iid) {
  void* out = nullptr;
  if (resolver && resolver->Resolve(iid, &out)) return static_cast<I*>(out);
  return nullptr;
}

// The collaborator the resolver gives, else a new `Made` (from `args`) kept in `own`.
template <class I, class Made, class Owned, class... Args>
I* ResolveOrMake(IDependencyResolver* resolver, const GUID& iid, std::unique_ptr<Owned>& own, Args&&... args) {
  if (I* resolved = ResolveOptional<I>(resolver, iid)) return resolved;
  own = std::make_unique<Made>(std::forward<Args>(args)...);
  return own.get();
}

}  // namespace presenters
