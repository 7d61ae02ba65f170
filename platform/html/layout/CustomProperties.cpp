// Custom properties bounded before litehtml substitutes them.
#include "platform/html/layout/CustomProperties.h"

#include <algorithm>

#include "platform/base/Ascii.h"

namespace html::layout {

namespace {

bool IsNameByte(char c) {
  return platform::IsAsciiLetter(c) || platform::IsAsciiDigit(c) || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && platform::IsAsciiSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && platform::IsAsciiSpace(s.back())) s.remove_suffix(1);
  return s;
}

// One declaration of style text: where it lies, and for a custom property its name.
struct Declaration {
  size_t begin = 0, end = 0;  // [begin, end) in the text, without its delimiter
  std::string name;           // lower case, empty for a property that is not custom
  std::string_view value;
};

// Calls `visit` for each declaration of `css`: the text between "{" or ";" and the next
// ";" or "}" outside quotes and parentheses. A sheet's selectors (ended by "{") are none.
template <class Visit>
void EachDeclaration(std::string_view css, Visit visit) {
  size_t begin = 0;
  int depth = 0;
  char quote = 0;
  for (size_t i = 0; i <= css.size(); ++i) {
    const char c = i < css.size() ? css[i] : ';';
    if (quote) {
      if (c == '\\')
        ++i;
      else if (c == quote)
        quote = 0;
      continue;
    }
    if (c == '"' || c == '\'')
      quote = c;
    else if (c == '(')
      ++depth;
    else if (c == ')' && depth > 0)
      --depth;
    if (depth > 0 && i < css.size()) continue;
    if (c != ';' && c != '}' && c != '{') continue;
    if (c != '{') {
      Declaration d{begin, i, {}, {}};
      std::string_view text = css.substr(begin, i - begin);
      const size_t colon = text.find(':');
      if (colon != std::string_view::npos) {
        std::string_view name = Trim(text.substr(0, colon));
        if (name.size() > 2 && name.substr(0, 2) == "--") d.name = platform::AsciiLower(std::string(name));
        d.value = text.substr(colon + 1);
        visit(d);
      }
    }
    begin = i + 1;
    depth = 0;
  }
}

// Calls `use` for each "var(--name" in a value, with the name (lower case) and the length of
// its reference up to the name's end.
template <class Use>
void EachReference(std::string_view value, Use use) {
  for (size_t at = value.find("var("); at != std::string_view::npos; at = value.find("var(", at + 4)) {
    size_t i = at + 4;
    while (i < value.size() && platform::IsAsciiSpace(value[i])) ++i;
    size_t start = i;
    while (i < value.size() && IsNameByte(value[i])) ++i;
    std::string_view name = value.substr(start, i - start);
    if (name.size() > 2 && name.substr(0, 2) == "--") use(platform::AsciiLower(std::string(name)), i - at);
  }
}

size_t AddCapped(size_t a, size_t b, size_t cap) { return std::min(cap, a + std::min(b, cap)); }

}  // namespace

void CustomPropertyCheck::Note(std::string_view css) {
  if (css.find("--") == std::string_view::npos) return;
  resolved_ = false;
  EachDeclaration(css, [&](const Declaration& d) {
    ++work_;
    if (d.name.empty()) return;
    Definition def;
    size_t referenced = 0;
    EachReference(d.value, [&](std::string name, size_t length) {
      def.uses.push_back(std::move(name));
      referenced += length;
    });
    def.ownLength = Trim(d.value).size() - std::min(referenced, Trim(d.value).size());
    definitions_[d.name].push_back(std::move(def));
  });
}

bool CustomPropertyCheck::Within(const Bound& b) const {
  return b.length <= kMaxCustomPropertyLength && b.substitutions <= kMaxSubstitutions;
}

// Bounds every name's substituted value, depth first without recursion (a chain of names
// may be as long as the page); a name met again while its own bound is open is a cycle.
void CustomPropertyCheck::Resolve() {
  if (resolved_) return;
  resolved_ = true;
  invalid_.clear();
  const size_t lengthCap = kMaxCustomPropertyLength + 1, countCap = kMaxSubstitutions + 1;
  const Bound unbounded{lengthCap, countCap};
  enum class State { kOpen, kDone };
  std::unordered_map<std::string, State> state;
  std::unordered_map<std::string, Bound> bounds;
  for (const auto& [root, rootDefs] : definitions_) {
    if (state.count(root)) continue;
    // Each open name with the place of the next reference it has to bound.
    struct Frame {
      const std::string* name;
      size_t def = 0, use = 0;
    };
    std::vector<Frame> stack{{&root}};
    state[root] = State::kOpen;
    while (!stack.empty()) {
      Frame& top = stack.back();
      const std::string& name = *top.name;
      const std::vector<Definition>& defs = definitions_.at(name);
      const std::string* next = nullptr;
      for (; !next && top.def < defs.size(); top.use = 0, ++top.def) {
        for (; top.use < defs[top.def].uses.size(); ++top.use) {
          const std::string& use = defs[top.def].uses[top.use];
          ++work_;
          if (!definitions_.count(use)) continue;
          auto it = state.find(use);
          if (it == state.end()) {
            next = &use;
            break;
          }
          if (it->second == State::kOpen) bounds[use] = unbounded;  // a cycle
        }
        if (next) break;
      }
      if (next) {
        state[*next] = State::kOpen;
        stack.push_back({next});
        continue;
      }
      // Every name it uses is bounded: so is it.
      Bound b;
      for (const Definition& def : definitions_.at(name)) {
        Bound d{def.ownLength, 0};
        for (const std::string& use : def.uses) {
          auto it = bounds.find(use);
          const Bound u = it == bounds.end() ? Bound{use.size() + 6, 0} : it->second;
          d.length = AddCapped(d.length, u.length, lengthCap);
          d.substitutions = AddCapped(d.substitutions, u.substitutions + 1, countCap);
        }
        b.length = std::max(b.length, d.length);
        b.substitutions = std::max(b.substitutions, d.substitutions);
      }
      if (auto it = bounds.find(name); it != bounds.end()) b = unbounded;  // met in its own cycle
      bounds[name] = b;
      if (!Within(b)) invalid_.insert(name);
      state[name] = State::kDone;
      stack.pop_back();
    }
  }
}

bool CustomPropertyCheck::AnyInvalid() {
  Resolve();
  return !invalid_.empty();
}

bool CustomPropertyCheck::IsInvalid(std::string_view name) {
  Resolve();
  return invalid_.count(platform::AsciiLower(std::string(name))) > 0;
}

std::string CustomPropertyCheck::Clean(std::string_view css) {
  Resolve();
  if (invalid_.empty() || css.find("--") == std::string_view::npos) return std::string(css);
  std::string out;
  size_t copied = 0;
  EachDeclaration(css, [&](const Declaration& d) {
    bool drop = !d.name.empty() && invalid_.count(d.name);
    EachReference(d.value, [&](const std::string& name, size_t) { drop = drop || invalid_.count(name); });
    if (!drop) return;
    out.append(css.substr(copied, d.begin - copied));
    copied = d.end;
  });
  out.append(css.substr(copied));
  return out;
}

}  // namespace html::layout
