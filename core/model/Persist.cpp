/*
 * Moves plain value members of persistent objects between memory and a CPersistStorage, and
 * brackets a load or save as a pass of the runtime manager. CPersist's Write and Read walk the
 * persist map inside such a pass and call WriteValue or ReadValue for entries with a size, handing
 * over the member as an untyped pointer. The entry's type alone picks the cast, so the two
 * switches must agree on how a type is stored.
 */
#include "core/model/Persist.h"

#include <cstring>

CPersistPass::CPersistPass() : m_uncaught(std::uncaught_exceptions()) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  // Sampled before BeginPersist, so that it tells whether another pass was already running.
  m_outermost = !manager.IsStreaming();
  manager.BeginPersist();
}

CPersistPass::~CPersistPass() {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  // Compared with the count at construction, not with zero: a pass run by a destructor during
  // unwinding starts at 1, leaves at 1 and still ends normally.
  if (std::uncaught_exceptions() > m_uncaught)
    manager.Reset();
  else
    manager.EndPersist();
}

namespace persist_detail {

void WriteValue(CPersistStorage* storage, EPersistType type, const char* name, void* member, uint32_t size) {
  switch (type) {
    case ptLong:
    case ptEnum: {
      LONG value;
      // Copied as bytes because the member may be of any enumeration type; PersistEntry checks
      // that it has 4 bytes.
      std::memcpy(&value, member, sizeof value);
      storage->WriteLong(name, value);
      break;
    }
    case ptDouble: storage->WriteDouble(name, *static_cast<const double*>(member)); break;
    case ptBool: storage->WriteBool(name, *static_cast<const bool*>(member)); break;
    case ptString: storage->WriteString(name, static_cast<const std::string*>(member)->c_str()); break;
    case ptWideString: storage->WriteWideString(name, static_cast<const std::u16string*>(member)->c_str()); break;
    case ptDateTime: storage->WriteDateTime(name, *static_cast<const double*>(member)); break;
    case ptBytes: storage->WriteByte(name, member, static_cast<LONG>(size)); break;
    case ptGuid: {
      // Room for the 38 characters of a braced GUID and the terminating null.
      OLECHAR text[39];
      platform::StringFromGUID2(*static_cast<const GUID*>(member), text, 39);
      storage->WriteWideString(name, text);
      break;
    }
    default: break;
  }
}

void ReadValue(CPersistStorage* storage, EPersistType type, const char* name, void* member, uint32_t size,
               bool assign) {
  switch (type) {
    case ptLong:
    case ptEnum: {
      const LONG value = storage->ReadLong(name);
      if (assign) std::memcpy(member, &value, sizeof value);
      break;
    }
    case ptDouble: {
      const double value = storage->ReadDouble(name);
      if (assign) *static_cast<double*>(member) = value;
      break;
    }
    case ptBool: {
      const bool value = storage->ReadBool(name);
      if (assign) *static_cast<bool*>(member) = value;
      break;
    }
    case ptString: {
      const char* text = storage->ReadString(name);
      if (assign) static_cast<std::string*>(member)->assign(text ? text : "");
      break;
    }
    case ptWideString: {
      const char16_t* text = storage->ReadWideString(name);
      if (assign) static_cast<std::u16string*>(member)->assign(text ? text : u"");
      break;
    }
    case ptDateTime: {
      const double value = storage->ReadDateTime(name);
      if (assign) *static_cast<double*>(member) = value;
      break;
    }
    case ptBytes: {
      // Read whether it is assigned or not, so that what follows stays in place.
      const void* block = storage->ReadByte(name, static_cast<LONG>(size));
      // A null block leaves the member unchanged, whereas null text empties a string member.
      if (assign && block) std::memcpy(member, block, size);
      break;
    }
    case ptGuid: {
      const char16_t* text = storage->ReadWideString(name);
      if (assign) platform::CLSIDFromString(text ? text : u"", static_cast<GUID*>(member));
      break;
    }
    default: break;
  }
}

}  // namespace persist_detail
