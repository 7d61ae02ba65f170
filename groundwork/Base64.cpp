#include "groundwork/Base64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kLineLength = 76;
constexpr int kGroupsPerLine = kLineLength / 4;
constexpr int kMaxCount = 536870911;  // the largest count whose count * 4 fits an int

// Two output characters for every 12-bit value, so a group of three bytes is two lookups.
struct CPairTable {
  std::array<char, 4096 * 2> pairs{};
  constexpr CPairTable() {
    for (int v = 0; v < 4096; ++v) {
      pairs[2 * v] = kAlphabet[v >> 6];
      pairs[2 * v + 1] = kAlphabet[v & 63];
    }
  }
};
constexpr CPairTable kPairs;

struct CValueTable {
  std::array<int8_t, 256> values{};
  constexpr CValueTable() {
    for (std::size_t c = 0; c < values.size(); ++c) values[c] = -1;
    for (int v = 0; v < 64; ++v) values[static_cast<unsigned char>(kAlphabet[v])] = static_cast<int8_t>(v);
  }
};
constexpr CValueTable kValues;

inline char* EncodeGroup(const unsigned char* in, char* out) {
  const uint32_t bits = (uint32_t(in[0]) << 16) | (uint32_t(in[1]) << 8) | in[2];
  std::memcpy(out, &kPairs.pairs[2 * (bits >> 12)], 2);
  std::memcpy(out + 2, &kPairs.pairs[2 * (bits & 0xFFF)], 2);
  return out + 4;
}

}  // namespace

int base64::encoded_length(int count, int flags) {
  if (count < 0 || count > kMaxCount) return -1;
  int length = count * 4 / 3;
  if (!(flags & no_padding)) length += count % 3;
  const int breaks = 2 * (length / kLineLength + 1);
  if (length % kLineLength != 0 && length % 4 != 0) length = (length / 4 + 1) * 4;
  if (!(flags & no_line_breaks)) length += breaks;
  return length;
}

bool base64::encode(const unsigned char* data, int count, char* out, int* size, int flags) {
  if (!data || !out || !size) return false;
  const int needed = encoded_length(count, flags);
  if (needed < 0 || *size < needed) return false;

  const bool lineBreaks = !(flags & no_line_breaks);
  const int groups = count / 3;
  const int lines = groups / kGroupsPerLine;
  const unsigned char* in = data;
  char* p = out;
  for (int line = 0; line <= lines; ++line) {
    const int lineGroups = line < lines ? kGroupsPerLine : groups % kGroupsPerLine;
    for (int g = 0; g < lineGroups; ++g, in += 3) p = EncodeGroup(in, p);
    if (lineBreaks) {
      *p++ = '\r';
      *p++ = '\n';
    }
  }
  if (lineBreaks) p -= 2;  // the last line's break is taken back

  const int rest = count % 3;
  if (rest > 0) {
    const unsigned char tail[3] = {in[0], rest > 1 ? in[1] : static_cast<unsigned char>(0), 0};
    char group[4];
    EncodeGroup(tail, group);
    std::memcpy(p, group, static_cast<std::size_t>(rest + 1));
    p += rest + 1;
    if (!(flags & no_padding)) {
      for (int i = rest; i < 3; ++i) *p++ = '=';
    }
  }
  *size = static_cast<int>(p - out);
  return true;
}

int base64::decode_base64_char(unsigned int c) { return c < 256 ? kValues.values[c] : -1; }

int base64::decoded_length(int count) { return count; }

namespace {

// The value of a text unit: a byte as itself, a UTF-16 unit beyond one byte as no alphabet
// character.
inline int ValueOf(const int8_t* values, char c) { return values[static_cast<unsigned char>(c)]; }
inline int ValueOf(const int8_t* values, char16_t c) { return c < 256 ? values[c] : -1; }
inline unsigned ByteOf(char c) { return static_cast<unsigned char>(c); }
inline unsigned ByteOf(char16_t c) { return c; }

// The values of the four places of a group, already shifted; kNotInAlphabet marks any
// character outside the alphabet, so one OR of four lookups decodes a whole group.
constexpr uint32_t kNotInAlphabet = 0x80000000u;
struct CGroupTables {
  std::array<std::array<uint32_t, 256>, 4> places{};
  constexpr CGroupTables() {
    for (int place = 0; place < 4; ++place)
      for (int c = 0; c < 256; ++c) {
        const int v = kValues.values[static_cast<std::size_t>(c)];
        places[static_cast<std::size_t>(place)][static_cast<std::size_t>(c)] =
            v < 0 ? kNotInAlphabet : static_cast<uint32_t>(v) << (18 - 6 * place);
      }
  }
};
constexpr CGroupTables kGroups;

// The 24 bits of four units, or a value with kNotInAlphabet.
template <class Unit>
inline uint32_t GroupBits(const Unit* in) {
  const unsigned a = ByteOf(in[0]), b = ByteOf(in[1]), c = ByteOf(in[2]), d = ByteOf(in[3]);
  if constexpr (sizeof(Unit) > 1) {
    if ((a | b | c | d) > 255) return kNotInAlphabet;
  }
  const auto& t = kGroups.places;
  return t[0][a] | t[1][b] | t[2][c] | t[3][d];
}

// Both widths of text decode here.
template <class Unit>
bool DecodeUnits(const Unit* in, int count, unsigned char* out, int* size) {
  if (!in || !size || count < 0) return false;
  const int8_t* values = kValues.values.data();
  bool countingOnly = out == nullptr;
  const int capacity = countingOnly ? 0 : *size;
  int written = 0;
  int i = 0;
  while (i < count) {
    // Four alphabet characters in a row: the common case, written at once.
    while (!countingOnly && count - i >= 4 && capacity - written >= 3) {
      const uint32_t bits = GroupBits(in + i);
      if (bits & kNotInAlphabet) break;
      out[written] = static_cast<unsigned char>(bits >> 16);
      out[written + 1] = static_cast<unsigned char>(bits >> 8);
      out[written + 2] = static_cast<unsigned char>(bits);
      written += 3;
      i += 4;
    }
    if (i >= count) break;
    // Otherwise gather the next (up to) four alphabet characters, skipping all others.
    uint32_t bits = 0;
    int valid = 0;
    while (valid < 4 && i < count) {
      const int v = ValueOf(values, in[i++]);
      if (v >= 0) {
        bits = (bits << 6) | static_cast<uint32_t>(v);
        ++valid;
      }
    }
    if (valid == 0) break;
    bits <<= 6 * (4 - valid);
    const int bytes = 6 * valid / 8;
    if (!countingOnly && written + bytes > capacity) countingOnly = true;
    if (!countingOnly) {
      for (int k = 0; k < bytes; ++k) out[written + k] = static_cast<unsigned char>(bits >> (16 - 8 * k));
    }
    written += bytes;
  }
  *size = written;
  return !countingOnly;
}

}  // namespace

bool base64::decode(const char* text, int count, unsigned char* out, int* size) {
  return DecodeUnits(text, count, out, size);
}

bool base64::decode(const char16_t* text, int count, unsigned char* out, int* size) {
  return DecodeUnits(text, count, out, size);
}
