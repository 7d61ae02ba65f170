/*
 * Checks the base64 codec against fixed vectors, against OpenSSL's encoder and against text with
 * foreign characters in it. Encode and Decode ask the codec for a buffer length, pass it in
 * through the size argument and cut the string to the count that comes back, so the tests can
 * compare plain strings. Both helpers expect success, so the tests for refusals and for counting
 * without output call the codec directly.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "groundwork/Base64.h"

namespace {

std::string Encode(const std::string& bytes, int flags = 0) {
  base64 codec;
  // The length asked for is larger than the text: with flags 0 it is 6 for 3 bytes, which encode
  // to 4 characters. The size that encode writes back is therefore the one to cut to.
  std::string out(static_cast<std::size_t>(codec.encoded_length(static_cast<int>(bytes.size()), flags)), '\0');
  int size = static_cast<int>(out.size());
  EXPECT_TRUE(codec.encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()),
                           out.data(), &size, flags));
  out.resize(static_cast<std::size_t>(size));
  return out;
}

std::string Decode(const std::string& text) {
  base64 codec;
  // The bound is simply the length of the text, so the buffer also suffices for input without any
  // breaks or padding.
  std::string out(static_cast<std::size_t>(codec.decoded_length(static_cast<int>(text.size()))), '\0');
  int size = static_cast<int>(out.size());
  EXPECT_TRUE(
      codec.decode(text.data(), static_cast<int>(text.size()), reinterpret_cast<unsigned char*>(out.data()), &size));
  out.resize(static_cast<std::size_t>(size));
  return out;
}

std::string Bytes(int count) {
  std::string bytes;
  // 37 is odd, so the pattern runs through all 256 byte values before it repeats. A shorter result
  // is a prefix of a longer one, which LineLayout relies on when it compares Bytes(57) with
  // Bytes(58).
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
  return bytes;
}

// OpenSSL's encoding of the same bytes on one line.
std::string Reference(const std::string& bytes) {
  // EVP_EncodeBlock writes a terminating zero after the text but leaves it out of its result,
  // hence the extra byte: 58 bytes need 4 * 20 + 1 = 81, and 80 are kept.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string WithoutBreaks(std::string text) {
  std::erase(text, '\r');
  std::erase(text, '\n');
  return text;
}

}  // namespace

TEST(Base64, Rfc4648Vectors) {
  struct Case {
    const char* bytes;
    const char* padded;
    const char* unpadded;
  } cases[] = {{"", "", ""},
               {"f", "Zg==", "Zg"},
               {"fo", "Zm8=", "Zm8"},
               {"foo", "Zm9v", "Zm9v"},
               {"foob", "Zm9vYg==", "Zm9vYg"},
               {"fooba", "Zm9vYmE=", "Zm9vYmE"},
               {"foobar", "Zm9vYmFy", "Zm9vYmFy"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(c.bytes), c.padded) << c.bytes;
    EXPECT_EQ(Encode(c.bytes, base64::no_padding), c.unpadded) << c.bytes;
    EXPECT_EQ(Decode(c.padded), c.bytes);
    EXPECT_EQ(Decode(c.unpadded), c.bytes);
  }
}

TEST(Base64, EncodedLength) {
  base64 codec;
  // With flags 0 the length covers the characters, a CR LF after each full line and 2 more: 58
  // bytes give 80 + 2 + 2 = 84, and no bytes still give 2. A negative count and a count of 2^29
  // are answered with -1.
  struct Case {
    int count;
    int flags;
    int length;
  } cases[] = {{0, 0, 2}, {1, 0, 6}, {3, 0, 6}, {57, 0, 80}, {58, 0, 84}, {0, 3, 0}, {-1, 0, -1}, {536870912, 0, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(codec.encoded_length(c.count, c.flags), c.length) << c.count << " flags " << c.flags;
  }
  EXPECT_EQ(codec.decoded_length(77), 77);
}

TEST(Base64, LineLayout) {
  // 57 bytes fill one line exactly (57 / 3 * 4 = 76), and a full line gets its break even when
  // nothing follows it.
  EXPECT_EQ(Encode(Bytes(57)), Reference(Bytes(57)) + "\r\n");
  // Byte 58 starts a second line that holds one padded group, so the size is 76 + 2 + 4 = 82.
  EXPECT_EQ(Encode(Bytes(58)), Reference(Bytes(57)) + "\r\n" + Reference(Bytes(58)).substr(76));
  EXPECT_EQ(Encode(Bytes(58)).size(), 82u);
  EXPECT_TRUE(Encode(Bytes(58)).ends_with("=="));
  const std::string three = Encode(Bytes(120));  // 76 + 76 + 8 characters
  // The second break lies at 76 + 2 + 76 = 154. The last line of 8 characters is not full and gets
  // none, so the total is 160 + 4 = 164.
  EXPECT_EQ(three.substr(76, 2), "\r\n");
  EXPECT_EQ(three.substr(154, 2), "\r\n");
  EXPECT_EQ(three.size(), 164u);
}

TEST(Base64, AgreesWithOpenSslForEveryLengthAndFlag) {
  // 400 bytes reach past seven full lines, so every remainder by 3 is met together with full and
  // partly filled lines.
  for (int n = 0; n <= 400; ++n) {
    const std::string bytes = Bytes(n);
    const std::string reference = Reference(bytes);
    std::string unpadded = reference;
    while (!unpadded.empty() && unpadded.back() == '=') unpadded.pop_back();
    const std::string encoded = Encode(bytes);
    ASSERT_EQ(WithoutBreaks(encoded), reference) << n;
    ASSERT_EQ(Encode(bytes, base64::no_line_breaks), reference) << n;
    ASSERT_EQ(Encode(bytes, base64::no_padding | base64::no_line_breaks), unpadded) << n;
    // Without padding 1 byte takes 2 characters and 2 bytes take 3, which is 4n/3 rounded up.
    ASSERT_EQ(unpadded.size(), static_cast<std::size_t>(std::ceil(4.0 * n / 3))) << n;
    // Lines of 76 characters with CR LF, and a buffer of encoded_length always has room
    // for a terminator.
    for (std::size_t at = 76; at < encoded.size(); at += 78) ASSERT_EQ(encoded.substr(at, 2), "\r\n") << n;
    ASSERT_LT(encoded.size(), static_cast<std::size_t>(base64().encoded_length(n, 0))) << n;
    ASSERT_EQ(Decode(encoded), bytes) << n;
  }
}

TEST(Base64, EncodeRefusesSmallBuffersAndNulls) {
  base64 codec;
  const unsigned char data[4] = {1, 2, 3, 4};
  char out[16];
  std::memset(out, '#', sizeof out);
  // Four bytes encode to 8 characters and encoded_length gives 10. A size of 9 is refused although
  // the characters alone would fit, and the refusal leaves both the buffer and the size as they
  // were.
  int size = codec.encoded_length(4, 0) - 1;
  EXPECT_FALSE(codec.encode(data, 4, out, &size));
  EXPECT_EQ(out[0], '#');
  EXPECT_EQ(size, codec.encoded_length(4, 0) - 1);
  EXPECT_FALSE(codec.encode(nullptr, 4, out, &size));
  EXPECT_FALSE(codec.encode(data, 4, nullptr, &size));
  EXPECT_FALSE(codec.encode(data, 4, out, nullptr));
  // Even an empty input needs the full encoded_length of 2; a size of 1 is refused below.
  size = 2;
  EXPECT_TRUE(codec.encode(data, 0, out, &size));
  EXPECT_EQ(size, 0);
  size = 1;
  EXPECT_FALSE(codec.encode(data, 0, out, &size));
}

TEST(Base64, DecodeSkipsOtherCharacters) {
  EXPECT_EQ(Decode("Zm9v\r\nYm Fy"), "foobar");
  EXPECT_EQ(Decode("Zm=9vYg=="), "foob");
  EXPECT_EQ(Decode("Zm9v\x80Yg\xff=="), "foob");
  EXPECT_EQ(Decode("Zm9vYmFyZ"), "foobar") << "a stray last character adds no byte";
  // Neither padding nor a zero byte ends decoding: "ZgZg" is one group.
  EXPECT_EQ(Decode("Zg==Zg=="), "f\x06\x60");
  // Z stands for 25 and g for 32, so the bits 011001 100000 011001 100000 regroup into 0x66, 0x06
  // and 0x60. The explicit length 6 keeps the zero bytes in the string.
  EXPECT_EQ(Decode(std::string("Zg\0\0Zg", 6)), "f\x06\x60");
  EXPECT_EQ(Decode(""), "");
  EXPECT_EQ(Decode("\r\n==="), "");
  base64 codec;
  EXPECT_EQ(codec.decode_base64_char('A'), 0);
  EXPECT_EQ(codec.decode_base64_char('/'), 63);
  EXPECT_EQ(codec.decode_base64_char('='), -1);
  // The low byte of 0x141 is 0x41, an 'A'. Cutting the argument to one byte would give 0 here.
  EXPECT_EQ(codec.decode_base64_char(0x141), -1);
}

// UTF-16 text decodes as its narrow twin, and a unit beyond one byte is skipped even when
// its low byte is an alphabet character ("\u0141" ends in 'A', "\u2B2F" in '/').
TEST(Base64, WideTextDecodesAsNarrowText) {
  const struct {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {u"Zm9vYmFy", "foobar"},           {u"Zm9v\r\nYm Fy", "foobar"},
      {u"Zm9v\u0141Yg\u2B2F==", "foob"}, {u"\u0141\u0141\u0141\u0141Zm9v", "foo"},
      {u"Zm9vYmFyZ", "foobar"},          {u"", ""},
  };
  base64 codec;
  for (const auto& c : cases) {
    std::string out(c.text.size() + 1, '\0');
    int size = static_cast<int>(out.size());
    EXPECT_TRUE(codec.decode(c.text.data(), static_cast<int>(c.text.size()),
                             reinterpret_cast<unsigned char*>(out.data()), &size));
    out.resize(static_cast<std::size_t>(size));
    EXPECT_EQ(out, c.bytes);
  }
  // A long text crosses from the fast groups to the gathering path and back.
  const std::string bytes(3000, '\x5a');
  // 3000 bytes make 4000 characters, so a line break interrupts the groups after every 76 of them.
  const std::string narrow = Encode(bytes);
  EXPECT_EQ(Decode(narrow), bytes);
  const std::u16string wide(narrow.begin(), narrow.end());
  std::string out(wide.size(), '\0');
  int size = static_cast<int>(out.size());
  EXPECT_TRUE(
      codec.decode(wide.data(), static_cast<int>(wide.size()), reinterpret_cast<unsigned char*>(out.data()), &size));
  out.resize(static_cast<std::size_t>(size));
  EXPECT_EQ(out, bytes);
}

TEST(Base64, DecodeCountsWhenOutputIsMissingOrSmall) {
  base64 codec;
  const std::string text = "Zm9v\r\nYmFy";
  int size = 0;
  // A null output gives false but still counts the bytes, so the size then tells how large a
  // buffer must be.
  EXPECT_FALSE(codec.decode(text.data(), static_cast<int>(text.size()), nullptr, &size));
  EXPECT_EQ(size, 6);
  unsigned char out[8] = {};
  // Room for 4 bytes takes the first group of 3 but not the second. The size still reports all 6,
  // more than was written.
  size = 4;
  EXPECT_FALSE(codec.decode(text.data(), static_cast<int>(text.size()), out, &size));
  EXPECT_EQ(size, 6);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), "foo") << "groups that fitted were written";
  EXPECT_EQ(out[3], 0) << "nothing after the first group that did not fit";
  EXPECT_FALSE(codec.decode(static_cast<const char*>(nullptr), 4, out, &size));
  EXPECT_FALSE(codec.decode(text.data(), 4, out, nullptr));
}
