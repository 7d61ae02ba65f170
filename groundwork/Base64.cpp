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

bool base64::decode(const char* text, int count, unsigned char* out, int* size) {
  if (!text || !size || count < 0) return false;
  const auto* in = reinterpret_cast<const unsigned char*>(text);
  const int8_t* values = kValues.values.data();
  bool countingOnly = out == nullptr;
  const int capacity = countingOnly ? 0 : *size;
  int written = 0;
  int i = 0;
  while (i < count) {
    // Four alphabet characters in a row: the common case, written at once.
    if (!countingOnly && count - i >= 4 && capacity - written >= 3) {
      const int a = values[in[i]], b = values[in[i + 1]], c = values[in[i + 2]], d = values[in[i + 3]];
      if ((a | b | c | d) >= 0) {
        const uint32_t bits = (uint32_t(a) << 18) | (uint32_t(b) << 12) | (uint32_t(c) << 6) | uint32_t(d);
        out[written] = static_cast<unsigned char>(bits >> 16);
        out[written + 1] = static_cast<unsigned char>(bits >> 8);
        out[written + 2] = static_cast<unsigned char>(bits);
        written += 3;
        i += 4;
        continue;
      }
    }
    // Otherwise gather the next (up to) four alphabet characters, skipping all others.
    uint32_t bits = 0;
    int valid = 0;
    while (valid < 4 && i < count) {
      const int v = values[in[i++]];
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
