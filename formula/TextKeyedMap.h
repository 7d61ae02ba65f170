#pragma once
// A map keyed by formula text that is looked up with a view of the text, so that a lookup
// copies nothing.

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

struct FormulaTextHash {
  using is_transparent = void;
  std::size_t operator()(std::u16string_view text) const { return std::hash<std::u16string_view>{}(text); }
};

// Equal texts are equal bytes: one memory comparison instead of a loop over characters.
struct FormulaTextEqual {
  using is_transparent = void;
  bool operator()(std::u16string_view a, std::u16string_view b) const {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
  }
};

template <typename T>
using TextKeyedMap = std::unordered_map<std::u16string, T, FormulaTextHash, FormulaTextEqual>;
