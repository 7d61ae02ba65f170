#pragma once
// A map keyed by formula text that is looked up with a view of the text, so that a lookup
// copies nothing.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct FormulaTextHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
};

template <typename T>
using TextKeyedMap = std::unordered_map<std::u16string, T, FormulaTextHash, std::equal_to<>>;
