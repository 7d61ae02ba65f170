#pragma once
// The working-copy protocol of the text storage: fragment mode with flags 4 around a save
// into one stream and a load from a second that holds the same text.

#include <sstream>

#include "core/model/RuntimeManager.h"
#include "core/model/TextStorage.h"

template <class T>
void CopyThroughText(T& source, T& target) {
  CRuntimeManager& manager = CRuntimeManager::Instance();
  manager.ClearRunningObjects();
  manager.IsFragment(/*fragment=*/true, 4);
  std::stringstream first;
  CTextStorage writer(&first);
  source.Save(&writer);
  std::stringstream second(first.str());
  CTextStorage reader(&second);
  manager.ReadType(&reader);
  target.Load(&reader);
  manager.IsFragment(/*fragment=*/false, 4);
  manager.ClearRunningObjects();
}
