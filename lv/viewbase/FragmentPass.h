#pragma once
// The reading and writing of a persistence fragment about one document, as the views'
// clipboards and tool files use it: while a pass lives, the runtime manager is in fragment
// mode (members kept on paste, such as tags, are not read) and the document, when there is
// one, is the running object alias 0, so that a reference to it is written as 0. A pass
// that reads also registers the document, so that 0 read is the target document; a
// writing pass leaves it unregistered, which writes the same text (a reference in a
// fragment is written as a back-reference either way, and the document itself is never
// written in one). The running objects are cleared and fragment mode left when the pass
// ends, on every path. The fragment state is process-wide: user-interface thread only, one
// pass at a time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/Document.h"
#include "core/model/Persist.h"
#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "platform/base/Ascii.h"

class CFragmentPass {
 public:
  enum class EReading { kNo, kYes };
  // `document` may be null: fragment mode without an identity 0.
  CFragmentPass(CDocument* document, EReading reading) {
    CRuntimeManager& manager = CRuntimeManager::Instance();
    manager.IsFragment(/*fragment=*/true, kPersistFlagKeepMarkedMembers);
    if (!document) return;
    const ULONG key = CRuntimeManager::GetRunningKey(document);
    manager.SetRunningObjectAlias(key, 0);
    if (reading == EReading::kYes) manager.SetRunningObject(key, document);
  }
  CFragmentPass(CDocument& document, EReading reading) : CFragmentPass(&document, reading) {}
  ~CFragmentPass() {
    CRuntimeManager& manager = CRuntimeManager::Instance();
    manager.ClearRunningObjects();
    manager.IsFragment(/*fragment=*/false, kPersistFlagKeepMarkedMembers);
  }
  CFragmentPass(const CFragmentPass&) = delete;
  CFragmentPass& operator=(const CFragmentPass&) = delete;
};

// The text of the objects (null ones left out) written in order in one writing pass about
// the document (may be null).
template <class T>
std::string WriteFragment(CDocument* document, const std::vector<T*>& objects) {
  CXmlStorage2 storage;
  storage.NewDoc();
  {
    const CFragmentPass pass(document, CFragmentPass::EReading::kNo);
    for (T* object : objects)
      if (object) object->Save(&storage);
  }
  const char* text = storage.SaveToText();
  return text ? text : "";
}

// The class read from a fragment is the class of the GUID text.
inline bool IsFragmentClass(const std::string& type, const char* classGuid) {
  return platform::EqualsNoCaseAscii(std::string_view(type), std::string_view(classGuid));
}

// Moves the storage's cursor past the object element without making anything of it.
inline void SkipFragmentObject(CXmlStorage2& storage, const std::string& type) {
  storage.ReadObjectBegin(type.c_str(), 0);
  storage.ReadObjectEnd();
}

// The object at the storage's cursor, of the class read, made and read; null (the cursor
// past it) when the class makes no T.
template <class T>
std::unique_ptr<T> ReadFragmentObject(CXmlStorage2& storage, const std::string& type) {
  std::unique_ptr<CPersistBase> made(CRuntimeManager::Instance().Create(type.c_str()));
  auto* object = dynamic_cast<T*>(made.get());
  if (!object) {
    SkipFragmentObject(storage, type);
    return nullptr;
  }
  made.release();
  object->Load(&storage);
  return std::unique_ptr<T>(object);
}

// The same for the object at the cursor, its class read first.
template <class T>
std::unique_ptr<T> ReadFragmentObject(CXmlStorage2& storage) {
  return ReadFragmentObject<T>(storage, CRuntimeManager::Instance().ReadType(&storage));
}
