#pragma once
// The custom properties ("--name: value") of a page's style, checked before litehtml
// substitutes them. litehtml puts each "var(--name)" in a value in place of that name's
// value, again and again until none is left, and keeps the result: properties that name
// each other twice a level double at every level (forty levels of a kilobyte's page would
// need terabytes). As browsers do, a custom property whose value, every reference put in
// place, would pass kMaxCustomPropertyLength characters or kMaxSubstitutions references, or
// that refers to itself through others, is invalid: its declarations are left out, and so
// are the declarations that use it.
//
// The check reads every declaration of the page's sheets and style attributes (Note), by
// name alone: a name's value at any element is one of its declarations, so the bound holds
// wherever it is used. Not thread-safe; one check for each mirror of a page.

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace html::layout {

constexpr size_t kMaxCustomPropertyLength = 16384;
constexpr size_t kMaxSubstitutions = 1024;

class CustomPropertyCheck {
 public:
  // Notes the declarations of style text (a sheet or a style attribute, UTF-8).
  void Note(std::string_view css);
  // Whether a noted custom property is invalid; found once all the page's text is noted.
  bool AnyInvalid();
  bool IsInvalid(std::string_view name);
  // `css` without the declarations of invalid custom properties and those that use one.
  std::string Clean(std::string_view css);
  // The number of steps the check has taken so far (a declaration read, a name's value
  // bounded): it grows with the page's style text, whatever its references.
  size_t Work() const { return work_; }

 private:
  struct Bound {
    size_t length = 0, substitutions = 0;
  };
  struct Definition {
    size_t ownLength = 0;           // the value's characters without its references
    std::vector<std::string> uses;  // the names it refers to, once for each reference
  };
  void Resolve();
  bool Within(const Bound& b) const;

  std::unordered_map<std::string, std::vector<Definition>> definitions_;
  std::unordered_set<std::string> invalid_;
  bool resolved_ = false;
  size_t work_ = 0;
};

}  // namespace html::layout
