/*
 * Answers a request from the first resolver in the chain that accepts it.
 */
#include "presenters/application/DependencyResolver.h"

namespace presenters {

CDependencyResolverCollection::CDependencyResolverCollection(IDependencyResolver* first) : m_resolvers{first} {}

void CDependencyResolverCollection::AddDependencyResolver(IDependencyResolver* resolver) {
  m_resolvers.insert(m_resolvers.begin(), resolver);
}

bool CDependencyResolverCollection::Resolve(const GUID& iid, void** out) {
  *out = nullptr;
  // Null entries are skipped, and a pointer left by a resolver that answered false is cleared
  // after the loop.
  for (IDependencyResolver* resolver : m_resolvers) {
    if (resolver && resolver->Resolve(iid, out)) return true;
  }
  *out = nullptr;
  return false;
}

}  // namespace presenters
