#pragma once
// The working responses of a question or choice, one per response key, ordered by UTF-16
// code units ("MI10" before "MI2") and owned by the map.

#include <map>
#include <memory>
#include <string>

template <class R>
using CResponseMap = std::map<std::u16string, std::unique_ptr<R>>;

// The response under the key; without one, null or (create) a new one made for the owner.
template <class R, class Owner>
R* GetMapResponse(CResponseMap<R>& responses, Owner* owner, const char16_t* key, bool create) {
  std::u16string k = key ? key : u"";
  const auto found = responses.find(k);
  if (found != responses.end()) return found->second.get();
  if (!create) return nullptr;
  auto response = std::make_unique<R>(owner, k.c_str());
  R* made = response.get();
  responses.emplace(std::move(k), std::move(response));
  return made;
}
