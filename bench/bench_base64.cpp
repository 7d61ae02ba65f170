// base64 of 64 MB: the MIME-layout encoder and the decoder of groundwork against OpenSSL's
// single-line EVP_EncodeBlock and EVP_DecodeBlock.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdint>
#include <vector>

#include "groundwork/Base64.h"

namespace {

// 67,108,864 bytes. This and the encoded length, about 89.5 million characters, both fit in the
// int that the codec and OpenSSL take as a length.
constexpr int kBytes = 64 * 1024 * 1024;

const std::vector<unsigned char>& Data() {
  static const std::vector<unsigned char> data = [] {
    std::vector<unsigned char> bytes(kBytes);
    // A xorshift generator with a fixed start, so every run encodes the same bytes. The start must
    // not be zero, since shifts and xors of zero stay zero.
    uint32_t x = 2463534242u;
    for (unsigned char& b : bytes) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = static_cast<unsigned char>(x);
    }
    return bytes;
  }();
  return data;
}

const std::vector<char>& MimeText() {
  static const std::vector<char> text = [] {
    base64 codec;
    std::vector<char> out(static_cast<size_t>(codec.encoded_length(kBytes, 0)));
    // size goes in as the room in the buffer and comes back as the length written, to which the
    // text is then cut.
    int size = static_cast<int>(out.size());
    codec.encode(Data().data(), kBytes, out.data(), &size, 0);
    out.resize(static_cast<size_t>(size));
    return out;
  }();
  return text;
}

const std::vector<unsigned char>& LineText() {
  static const std::vector<unsigned char> text = [] {
    // Four characters for each three bytes begun, plus one for the NUL that EVP_EncodeBlock adds:
    // (67,108,864 + 2) / 3 = 22,369,622 groups, so 89,478,488 characters and the NUL. The returned
    // length leaves the NUL out, so the resize drops it.
    std::vector<unsigned char> out(4 * ((kBytes + 2) / 3) + 1);
    out.resize(static_cast<size_t>(EVP_EncodeBlock(out.data(), Data().data(), kBytes)));
    return out;
  }();
  return text;
}

void BM_Base64Encode(benchmark::State& state) {
  base64 codec;
  std::vector<char> out(static_cast<size_t>(codec.encoded_length(kBytes, 0)));
  for (auto _ : state) {
    // Set again each round, because encode overwrites it.
    int size = static_cast<int>(out.size());
    benchmark::DoNotOptimize(codec.encode(Data().data(), kBytes, out.data(), &size, 0));
    benchmark::ClobberMemory();
  }
  // All rows count the raw bytes, not the text, so their rates compare directly. The int64_t keeps
  // the product from overflowing an int.
  state.SetBytesProcessed(state.iterations() * int64_t{kBytes});
}
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMillisecond);

void BM_OpenSslEncodeBlock(benchmark::State& state) {
  std::vector<unsigned char> out(4 * ((kBytes + 2) / 3) + 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(EVP_EncodeBlock(out.data(), Data().data(), kBytes));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kBytes});
}
BENCHMARK(BM_OpenSslEncodeBlock)->Unit(benchmark::kMillisecond);

// Decoding the MIME layout (line breaks skipped) and the single line OpenSSL reads.
void BM_Base64DecodeMime(benchmark::State& state) {
  base64 codec;
  const std::vector<char>& text = MimeText();
  // Room for the text's length is more than enough, as four characters decode to at most three
  // bytes.
  std::vector<unsigned char> out(text.size());
  for (auto _ : state) {
    int size = static_cast<int>(out.size());
    benchmark::DoNotOptimize(codec.decode(text.data(), static_cast<int>(text.size()), out.data(), &size));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kBytes});
}
BENCHMARK(BM_Base64DecodeMime)->Unit(benchmark::kMillisecond);

// Reads the very text that EVP_DecodeBlock gets, so this pair differs only in the decoder.
void BM_Base64DecodeLine(benchmark::State& state) {
  base64 codec;
  const std::vector<unsigned char>& text = LineText();
  std::vector<unsigned char> out(text.size());
  for (auto _ : state) {
    int size = static_cast<int>(out.size());
    benchmark::DoNotOptimize(
        codec.decode(reinterpret_cast<const char*>(text.data()), static_cast<int>(text.size()), out.data(), &size));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kBytes});
}
BENCHMARK(BM_Base64DecodeLine)->Unit(benchmark::kMillisecond);

void BM_OpenSslDecodeBlock(benchmark::State& state) {
  const std::vector<unsigned char>& text = LineText();
  std::vector<unsigned char> out(text.size());
  for (auto _ : state) {
    // EVP_DecodeBlock counts the padding as zero bytes, so it writes 67,108,866 bytes here, two
    // more than the data had; the buffer has room for them.
    benchmark::DoNotOptimize(EVP_DecodeBlock(out.data(), text.data(), static_cast<int>(text.size())));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kBytes});
}
BENCHMARK(BM_OpenSslDecodeBlock)->Unit(benchmark::kMillisecond);

}  // namespace
