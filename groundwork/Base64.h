#pragma once
// Base64 (the standard alphabet, "=" padding) in MIME layout: lines of 76 characters
// separated by CR LF. Binary data inside documents is stored this way.
//
// Neither encode nor decode writes a terminator; with line breaks on, encoded_length
// always leaves room for one. Byte counts above 536,870,911 are not supported.

class base64 {
 public:
  // Flags of encode and encoded_length.
  enum { no_padding = 1, no_line_breaks = 2 };

  base64() = default;

  // The buffer size that encode needs for `count` bytes (an upper bound of its output);
  // -1 for a negative or unsupported count.
  int encoded_length(int count, int flags = 0);
  // Encodes `count` bytes. *size gives the buffer size and receives the characters
  // written. False, writing nothing, for a null argument or a buffer smaller than
  // encoded_length. A CR LF follows every complete line of 76 characters.
  bool encode(const unsigned char* data, int count, char* out, int* size, int flags = 0);

  // The value 0-63 of an alphabet character, -1 for any other.
  int decode_base64_char(unsigned int c);
  // An upper bound of the bytes that `count` characters decode to: count itself.
  int decoded_length(int count);
  // Decodes `count` characters, skipping every character outside the alphabet (line
  // breaks, spaces, "="); a final group of one character adds nothing. *size gives the
  // buffer size and receives the number of bytes decoded. With a null output or too small
  // a buffer the whole input is still counted and the result is false.
  bool decode(const char* text, int count, unsigned char* out, int* size);
  // The same over UTF-16 text; every unit beyond one byte is outside the alphabet.
  bool decode(const char16_t* text, int count, unsigned char* out, int* size);
};
