#include "platform/base/Collator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/usetiter.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/base/Locale.h"

namespace platform {
namespace {

// What a collator is built for: the strength and the numeric ordering of digit runs.
enum class Kind { kLogical, kIgnoreCase, kExact, kCount };

std::unique_ptr<icu::Collator> MakeCollator(LCID lcid, Kind kind) {
  UErrorCode status = U_ZERO_ERROR;
  const std::string name = IcuLocaleName(lcid);
  std::unique_ptr<icu::Collator> collator(
      icu::Collator::createInstance(name.empty() ? icu::Locale::getRoot() : icu::Locale(name.c_str()), status));
  if (U_FAILURE(status) || !collator) {
    status = U_ZERO_ERROR;
    collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) collator.reset();
  }
  if (!collator) return nullptr;
  collator->setStrength(kind == Kind::kExact ? icu::Collator::TERTIARY : icu::Collator::SECONDARY);
  if (kind == Kind::kLogical) collator->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
  return U_SUCCESS(status) ? std::move(collator) : nullptr;
}

// Natural order of pure ASCII texts without ICU's per-call work: the primary weight of
// each ASCII character under the collator, as a rank, with all decimal digits sharing the
// rank of the numbers. Built from the collator itself, and only used where that gives the
// collator's own result: no tailoring touches ASCII (no "ch" or "aa" contractions), no
// case level, and the numbers' weights apart from every other character's.
struct AsciiWeights {
  bool usable = false;
  uint8_t rank[128] = {};  // 0: ignorable (control characters)
};

AsciiWeights MakeAsciiWeights(const icu::Collator& collator) {
  AsciiWeights w;
  UErrorCode status = U_ZERO_ERROR;
  if (collator.getAttribute(UCOL_CASE_LEVEL, status) == UCOL_ON || U_FAILURE(status)) return w;
  const std::unique_ptr<icu::UnicodeSet> tailored(collator.getTailoredSet(status));
  if (U_FAILURE(status) || !tailored || tailored->containsSome(0, 0x7F)) return w;
  for (icu::UnicodeSetIterator it(*tailored); it.next();)
    if (it.isString() && !it.getString().isEmpty() && it.getString().charAt(0) < 0x80) return w;

  const std::unique_ptr<icu::Collator> primary(collator.clone());
  if (!primary) return w;
  primary->setStrength(icu::Collator::PRIMARY);
  std::string keys[128];
  for (char16_t c = 0; c < 128; ++c) {
    uint8_t key[64];
    const int32_t n = primary->getSortKey(&c, 1, key, sizeof key);
    if (n < 1 || n > static_cast<int32_t>(sizeof key)) return w;
    keys[c].assign(reinterpret_cast<const char*>(key), n - 1);  // without the terminating 0
  }
  const std::string& number = keys[u'0'];
  if (number.empty()) return w;
  std::vector<std::string> order{number};
  for (char16_t c = 0; c < 128; ++c) {
    if (IsAsciiDigit(c) || keys[c].empty()) continue;
    if (keys[c][0] == number[0]) return w;  // would interleave with the numbers
    order.push_back(keys[c]);
  }
  std::sort(order.begin(), order.end());
  order.erase(std::unique(order.begin(), order.end()), order.end());
  for (char16_t c = 0; c < 128; ++c) {
    const std::string& key = IsAsciiDigit(c) ? number : keys[c];
    if (!key.empty())
      w.rank[c] = static_cast<uint8_t>(std::lower_bound(order.begin(), order.end(), key) - order.begin() + 1);
  }
  w.usable = true;
  return w;
}

constexpr int kUndecided = 2;

bool IsAscii(std::u16string_view s) {
  char16_t all = 0;  // no early exit, so that the loop vectorises
  for (char16_t c : s) all |= c;
  return all < 0x80;
}

// The collator's primary comparison of two ASCII texts: -1, 0, 1, or kUndecided for texts
// that are not ASCII or whose digit runs are longer than ICU compares as one number.
int CompareAscii(const AsciiWeights& w, std::u16string_view a, std::u16string_view b) {
  constexpr size_t kLongestNumber = 254;
  if (!IsAscii(a) || !IsAscii(b)) return kUndecided;
  size_t i = 0;
  size_t j = 0;
  for (;;) {
    while (i < a.size() && w.rank[a[i]] == 0) ++i;
    while (j < b.size() && w.rank[b[j]] == 0) ++j;
    if (i == a.size() || j == b.size()) break;
    if (IsAsciiDigit(a[i]) && IsAsciiDigit(b[j])) {
      // Numbers: leading zeros do not count, then more digits is more, then digit by digit.
      while (i + 1 < a.size() && a[i] == u'0' && IsAsciiDigit(a[i + 1])) ++i;
      while (j + 1 < b.size() && b[j] == u'0' && IsAsciiDigit(b[j + 1])) ++j;
      size_t ei = i;
      size_t ej = j;
      while (ei < a.size() && IsAsciiDigit(a[ei])) ++ei;
      while (ej < b.size() && IsAsciiDigit(b[ej])) ++ej;
      if (ei - i > kLongestNumber || ej - j > kLongestNumber) return kUndecided;
      if (ei - i != ej - j) return ei - i < ej - j ? -1 : 1;
      const int r = a.substr(i, ei - i).compare(b.substr(j, ej - j));
      if (r != 0) return r < 0 ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    const uint8_t ra = w.rank[a[i]];
    const uint8_t rb = w.rank[b[j]];
    if (ra != rb) return ra < rb ? -1 : 1;
    ++i;
    ++j;
  }
  while (i < a.size() && w.rank[a[i]] == 0) ++i;
  while (j < b.size() && w.rank[b[j]] == 0) ++j;
  return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

struct Built {
  std::unique_ptr<icu::Collator> collator;
  AsciiWeights ascii;  // for the natural order only
};

// The collators of the process: those of the user locale behind lock-free pointers (the
// sorting path), the others found under the lock. All are owned by `m_owned`.
class CollatorCache {
 public:
  CollatorCache() {
    OnLocaleCacheReset([this] { Reset(); });
  }

  // Null only when ICU has no collation data at all.
  const Built* Get(LCID lcid, Kind kind) {
    std::atomic<const Built*>* fast = nullptr;
    if (lcid == LOCALE_USER_DEFAULT) {
      fast = &m_user[static_cast<int>(kind)];
      if (const Built* b = fast->load(std::memory_order_acquire)) return b;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    const LCID resolved = ResolveLcid(lcid);
    const Built* found = nullptr;
    for (const Entry& e : m_owned)
      if (e.lcid == resolved && e.kind == kind) found = e.built.get();
    if (!found) {
      auto built = std::make_unique<Built>();
      built->collator = MakeCollator(resolved, kind);
      if (!built->collator) return nullptr;
      if (kind == Kind::kLogical) built->ascii = MakeAsciiWeights(*built->collator);
      found = built.get();
      m_owned.push_back({resolved, kind, std::move(built)});
    }
    if (fast) fast->store(found, std::memory_order_release);
    return found;
  }

  void Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& p : m_user) p.store(nullptr, std::memory_order_release);
    m_owned.clear();
  }

 private:
  struct Entry {
    LCID lcid;
    Kind kind;
    std::unique_ptr<Built> built;
  };
  std::mutex m_mutex;
  std::atomic<const Built*> m_user[static_cast<int>(Kind::kCount)] = {};
  std::vector<Entry> m_owned;
};

CollatorCache& Cache() {
  static CollatorCache cache;
  return cache;
}

int Sign(int v) { return (v > 0) - (v < 0); }

// -1, 0 or 1 from the collator; kUndecided when ICU cannot compare.
int Collate(const Built* built, std::u16string_view a, std::u16string_view b) {
  if (!built) return kUndecided;
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = built->collator->compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                      static_cast<int32_t>(b.size()), status);
  if (U_FAILURE(status)) return kUndecided;
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

char16_t MapUnit(char16_t c, UChar32 (*map)(UChar32)) {
  if (c >= 0xD800 && c <= 0xDFFF) return c;
  const UChar32 m = map(c);
  return m <= 0xFFFF ? static_cast<char16_t>(m) : c;
}

}  // namespace

int StrCmpI(std::u16string_view a, std::u16string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    if (a[i] == b[i]) continue;
    const UChar32 fa = u_foldCase(a[i], U_FOLD_CASE_DEFAULT);
    const UChar32 fb = u_foldCase(b[i], U_FOLD_CASE_DEFAULT);
    if (fa != fb) return fa < fb ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int StrCmpLogical(std::u16string_view a, std::u16string_view b) {
  if (a == b) return 0;
  const Built* built = Cache().Get(LOCALE_USER_DEFAULT, Kind::kLogical);
  int r = built && built->ascii.usable ? CompareAscii(built->ascii, a, b) : kUndecided;
  if (r == kUndecided) r = Collate(built, a, b);
  // Texts equal under the collation but not identical are ordered by their folded units.
  return r == 0 || r == kUndecided ? StrCmpI(a, b) : r;
}

int CompareString(LCID lcid, DWORD flags, std::u16string_view a, std::u16string_view b) {
  if (a == b) return 0;
  const bool ignoreCase = (flags & NORM_IGNORECASE) != 0;
  const int r = Collate(Cache().Get(lcid, ignoreCase ? Kind::kIgnoreCase : Kind::kExact), a, b);
  if (r != kUndecided) return r;
  return ignoreCase ? StrCmpI(a, b) : Sign(a.compare(b));
}

// ASCII, most of what is mapped, changes its letters alone: no look-up in the tables.
char16_t CharUpper(char16_t c) {
  if (c < 0x80) return ToUpperAscii(c);
  return MapUnit(c, u_toupper);
}
char16_t CharLower(char16_t c) {
  if (c < 0x80) return ToLowerAscii(c);
  return MapUnit(c, u_tolower);
}

void CharUpperBuff(char16_t* text, size_t length) {
  for (size_t i = 0; i < length; ++i) text[i] = CharUpper(text[i]);
}

void CharLowerBuff(char16_t* text, size_t length) {
  for (size_t i = 0; i < length; ++i) text[i] = CharLower(text[i]);
}

}  // namespace platform
