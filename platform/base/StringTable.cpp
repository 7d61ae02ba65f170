/*
 * Keeps one process-wide list of the modules' resource tables and answers lookups from it.
 * Registering and unregistering lock the list exclusively, while lookups share the lock. Text and
 * data lookups first choose a module through Registry::Resolve, then search that module's own
 * tables. The list holds pointers and the results point into the modules, so the lock protects the
 * list but not a result used after the call.
 */
#include "platform/base/StringTable.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "platform/base/Ascii.h"

namespace platform {

namespace {

struct Registry {
  std::shared_mutex mutex;
  std::vector<const ModuleResources*> modules;  // in registration order

  // The module a lookup for `name` goes to; call with the mutex held.
  const ModuleResources* Resolve(std::string_view name) const {
    // An empty name skips straight to the main module; otherwise the earliest registered match
    // wins.
    if (!name.empty())
      for (const ModuleResources* m : modules)
        if (EqualsNoCaseAscii(m->moduleName, name)) return m;
    for (const ModuleResources* m : modules)
      if (m->isMain) return m;
    return nullptr;
  }
};

// Never destroyed: modules unregister from their static destructors, which may run after
// this library's own at exit.
Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

void RegisterModuleResources(const ModuleResources& module) {
  Registry& r = TheRegistry();
  std::unique_lock lock(r.mutex);
  r.modules.push_back(&module);
}

void UnregisterModuleResources(const ModuleResources& module) {
  Registry& r = TheRegistry();
  std::unique_lock lock(r.mutex);
  // Found by address, not by name, so of two modules with the same name the right one goes. An
  // unregistered module is ignored.
  auto it = std::find(r.modules.begin(), r.modules.end(), &module);
  if (it != r.modules.end()) r.modules.erase(it);
}

bool IsModuleLoaded(std::string_view moduleName) {
  Registry& r = TheRegistry();
  std::shared_lock lock(r.mutex);
  // Resolve would not do here: its fallback to the main module would make an absent name look
  // loaded.
  return std::any_of(r.modules.begin(), r.modules.end(),
                     [&](const ModuleResources* m) { return EqualsNoCaseAscii(m->moduleName, moduleName); });
}

std::u16string_view FindStringResource(std::string_view moduleName, UINT id) {
  if (id > 0xFFFF) return {};
  Registry& r = TheRegistry();
  std::shared_lock lock(r.mutex);
  const ModuleResources* m = r.Resolve(moduleName);
  if (!m || !m->strings) return {};
  const StringTableEntry* end = m->strings + m->stringCount;
  // The binary search depends on ascending ids. It stops at the first id not below the one asked
  // for: among 10, 20 and 30, asking for 15 lands on 20, which the equality test then rejects.
  const StringTableEntry* e =
      std::lower_bound(m->strings, end, id, [](const StringTableEntry& x, UINT key) { return x.id < key; });
  if (e == end || e->id != id) return {};
  return {m->stringPool + e->offset, e->length};
}

std::u16string LoadStringResource(std::string_view moduleName, UINT id) {
  // The copy is made after the lookup has released the lock, so the module must stay loaded until
  // this returns.
  return std::u16string(FindStringResource(moduleName, id));
}

ResourceBytes FindResourceData(std::string_view moduleName, std::string_view type, std::string_view name) {
  Registry& r = TheRegistry();
  std::shared_lock lock(r.mutex);
  const ModuleResources* m = r.Resolve(moduleName);
  if (!m) return {};
  for (std::size_t i = 0; i < m->resourceCount; ++i) {
    const NamedResource& res = m->resources[i];
    if (EqualsNoCaseAscii(res.type, type) && EqualsNoCaseAscii(res.name, name)) return {res.data, res.size};
  }
  return {};
}

}  // namespace platform
