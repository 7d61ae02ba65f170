#pragma once
// String tables and named resources of the system's modules.
//
// Each deliverable's texts (UTF-16, keyed by a 16-bit id) and named resources (bytes keyed
// by a narrow type and name, such as "XML" / "IDT_BLANK_PROJECT") are compiled into it by
// the CMake function lv_resources (cmake/Lumivane.cmake) and registered here under the
// module's file name ("core.dll", "presenters.dll", "lv.exe") while the module is loaded:
// from its static initialisation until its unloading. A module counts as loaded exactly
// while it is registered. One module, the program itself, is registered as the main
// module; lookups for a module name that is not loaded, or for an empty name, go to it.
//
// Module names, resource types and resource names compare without regard to ASCII case.
// Texts and bytes are handed out in place: they are read-only memory of their module and
// stay valid while it stays loaded. Lookups and registrations may come from any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

namespace platform {

// ---- Lookups ----

// True when a module of that name is registered.
bool IsModuleLoaded(std::string_view moduleName);

// The text of `id` in the module's string table (the main module's when that module is not
// loaded); empty when the table has no such id, which is indistinguishable from an empty
// text. Ids above 65535 are never found.
std::u16string_view FindStringResource(std::string_view moduleName, UINT id);
// The same text as an owned copy.
std::u16string LoadStringResource(std::string_view moduleName, UINT id);

struct ResourceBytes {
  const unsigned char* data = nullptr;  // null when not found; never null when found
  std::size_t size = 0;
  explicit operator bool() const { return data != nullptr; }
};

// The bytes of the named resource of the module (the main module's when that module is not
// loaded); empty and false when there is none.
ResourceBytes FindResourceData(std::string_view moduleName, std::string_view type, std::string_view name);

// ---- Registration (used by the sources that lv_resources generates) ----

struct StringTableEntry {
  uint16_t id;
  uint32_t offset;  // first code unit in the module's pool
  uint32_t length;  // code units
};

struct NamedResource {
  const char* type;
  const char* name;
  const unsigned char* data;  // followed by one NUL byte that `size` leaves out
  std::size_t size;
};

struct ModuleResources {
  const char* moduleName;
  bool isMain;
  const char16_t* stringPool;
  const StringTableEntry* strings;  // ascending ids
  std::size_t stringCount;
  const NamedResource* resources;
  std::size_t resourceCount;
};

// Registers a module's resources; the data must outlive the registration. Registering a
// name that is already loaded adds a second module that lookups reach only once the
// first is gone.
void RegisterModuleResources(const ModuleResources& module);
void UnregisterModuleResources(const ModuleResources& module);

// Registers on construction and unregisters on destruction: one static object per module.
class ModuleResourcesRegistration {
 public:
  explicit ModuleResourcesRegistration(const ModuleResources& module) : m_module(module) {
    RegisterModuleResources(m_module);
  }
  ~ModuleResourcesRegistration() { UnregisterModuleResources(m_module); }
  ModuleResourcesRegistration(const ModuleResourcesRegistration&) = delete;
  ModuleResourcesRegistration& operator=(const ModuleResourcesRegistration&) = delete;

 private:
  const ModuleResources& m_module;
};

}  // namespace platform
