#pragma once
// The credential encryptor: stored sign-in credentials (user name, password, sign-in
// cookie) are kept as hexadecimal cipher texts, never as plain text.
//
// Cipher: AES-256 in CBC mode with a zero initialisation vector and PKCS#7 padding; the
// key is derived from the passphrase's UTF-8 bytes: h = MD5(passphrase), then
// key = MD5((0x36 x 64) ^ h) || MD5((0x5C x 64) ^ h), where h is combined with the first
// 16 bytes of each block. The same plain text and passphrase always give the same cipher
// text, which `openssl enc -aes-256-cbc -K <key> -iv 0` reproduces.
//
// The passphrase of CEncryptor joins a random secret of the user with the account name.
// The secret is created once, 256 random bits, in a file of mode 0600 in the user's
// configuration folder (~/.config/Corvanta/Lumivane/credentials.key), so that a settings
// file copied to another account or machine does not decipher. Neither the passphrase nor
// a deciphered text is ever logged or written anywhere.

#include <string>

// Enciphers the plain text (its UTF-8 bytes; null counts as empty) and writes the cipher
// text as lower-case hexadecimal, a multiple of 32 characters, into out. False, with out
// unchanged, when enciphering fails.
bool EncryptData(const char16_t* plainText, std::u16string& out, const char16_t* passphrase);

// Deciphers a hexadecimal cipher text (digits of either case). True when it deciphered
// with valid padding: out then holds the plain text up to its first zero character. False,
// with out unchanged, for a text of odd length, a character that is not a hexadecimal
// digit, an empty text or invalid padding (wrong passphrase, another user, damage).
bool DecryptData(const char16_t* cipherText, std::u16string& out, const char16_t* passphrase);

// The passphrase of this user: the user's secret followed by the account name. The secret
// is created when missing; empty when it cannot be created or read, or when the file that
// holds it is not a regular file of this user closed to everyone else.
std::u16string GetCryptoKey();

class IEncryptor {
 public:
  virtual ~IEncryptor() = default;
  virtual bool Encrypt(const char16_t* plainText, std::u16string& out) = 0;
  virtual bool Decrypt(const char16_t* cipherText, std::u16string& out) = 0;
};

// EncryptData and DecryptData with the passphrase of GetCryptoKey, built anew on each call.
// Both fail, with out unchanged, when there is no passphrase.
class CEncryptor : public IEncryptor {
 public:
  bool Encrypt(const char16_t* plainText, std::u16string& out) override;
  bool Decrypt(const char16_t* cipherText, std::u16string& out) override;
};
