// base64 decoding of outside text (embedded pictures and files of documents): any bytes,
// any buffer size. Checks that counting and decoding agree and that decoded bytes encode
// and decode back unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "groundwork/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1 << 20)) return 0;
  base64 codec;
  const char* text = reinterpret_cast<const char*>(data + 1);
  const int count = static_cast<int>(size - 1);

  int needed = 0;
  codec.decode(text, count, nullptr, &needed);
  if (needed > codec.decoded_length(count)) std::abort();

  // A buffer of a size chosen by the input: full decoding exactly when it is big enough.
  const int capacity = data[0] % 2 ? needed : needed * data[0] / 256;
  std::vector<unsigned char> out(static_cast<size_t>(capacity) + 1);
  int written = capacity;
  const bool ok = codec.decode(text, count, out.data(), &written);
  if (written != needed || ok != (capacity >= needed)) std::abort();
  if (!ok) return 0;

  for (int flags = 0; flags < 4; ++flags) {
    std::vector<char> encoded(static_cast<size_t>(codec.encoded_length(written, flags)) + 1);
    int length = static_cast<int>(encoded.size());
    if (!codec.encode(out.data(), written, encoded.data(), &length, flags)) std::abort();
    std::vector<unsigned char> back(static_cast<size_t>(written) + 1);
    int backSize = static_cast<int>(back.size());
    if (!codec.decode(encoded.data(), length, back.data(), &backSize) || backSize != written) std::abort();
    for (int i = 0; i < written; ++i) {
      if (back[static_cast<size_t>(i)] != out[static_cast<size_t>(i)]) std::abort();
    }
  }
  return 0;
}
