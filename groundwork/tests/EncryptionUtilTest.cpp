/*
 * Checks text encryption against the openssl tool, the refusal of unusable cipher texts, and the
 * per-user passphrase kept on disk. Cipher texts travel as hexadecimal in UTF-16 strings, and the
 * plain text is encrypted in its UTF-8 form. CEncryptor takes no passphrase and depends on
 * GetCryptoKey, so both of its operations fail when the key comes back empty. The last test
 * changes the real key file step by step, and each step relies on the state the one before left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "groundwork/EncryptionUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Folders.h"
#include "platform/base/Process.h"
#include "testkit/TestFiles.h"

using groundwork::FromUtf8;
using groundwork::ToUtf8;

namespace {

std::string HexOf(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // The unsigned type keeps b >> 4 within 0 to 15; a negative char would index outside the digits.
  // Byte 0xC3 becomes "c3".
  for (unsigned char b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

// The cipher text of `openssl enc` under the key that Python's hashlib derives from the
// passphrase, as lower-case hexadecimal.
std::string OpensslCipher(const std::string& plain, const std::string& passphrase) {
  const std::string input = lvtest::Scratch("openssl-plain");
  lvtest::WriteAll(input, plain);
  // Derives the key independently of the code under test: the passphrase's MD5 is padded with
  // zeros to 64 bytes, XORed once with 0x36 and once with 0x5c, and the MD5 digests of both blocks
  // are joined into 32 bytes. The passphrase stands between single quotes in a shell command, so
  // it must not contain one.
  const std::string key = lvtest::RunTool(
      "python3 -c \"import hashlib,sys\nh=hashlib.md5(sys.argv[1].encode()).digest()\n"
      "b=lambda f: hashlib.md5(bytes(x^y for x,y in zip(h.ljust(64,b'\\0'),bytes([f])*64))).hexdigest()\n"
      "print(b(0x36)+b(0x5c),end='')\" '" +
      passphrase + "'");
  // An ASSERT can't be used here, because it returns without a value and this function returns a
  // string.
  EXPECT_EQ(key.size(), 64u);
  return HexOf(lvtest::RunTool("openssl enc -aes-256-cbc -K " + key + " -iv 00000000000000000000000000000000 -in '" +
                               input + "'"));
}

// The parts are joined without a separator, so the special folder has to end in a slash.
std::string SecretPath() {
  return platform::SpecialFolder(platform::CSIDL_APPDATA) + "Corvanta/Lumivane/credentials.key";
}

}  // namespace

TEST(EncryptionUtilTest, CipherTextsMatchOpenssl) {
  if (!lvtest::RequireTool("openssl") || !lvtest::RequireTool("python3")) return;
  const std::string passphrase = "3f2a9c-machine-secretalice";
  for (const std::string plain : {"", "password", "0123456789abcdef", "Grüße € 𝄞 and a longer sentence"}) {
    SCOPED_TRACE(plain);
    std::u16string cipher = u"old";
    ASSERT_TRUE(EncryptData(FromUtf8(plain).c_str(), cipher, FromUtf8(passphrase).c_str()));
    EXPECT_EQ(ToUtf8(cipher), OpensslCipher(plain, passphrase));
    // Padding adds 1 to 16 bytes, so a full block gains another: 8 bytes give 32 digits, 16 bytes
    // give 64.
    EXPECT_EQ(cipher.size(), 32 * (plain.size() / 16 + 1));

    std::u16string back = u"old";
    ASSERT_TRUE(DecryptData(cipher.c_str(), back, FromUtf8(passphrase).c_str()));
    EXPECT_EQ(ToUtf8(back), plain);
    // Upper-case digits must decrypt as well, although EncryptData writes lower case.
    std::u16string upper = groundwork::ToUpper(cipher.c_str());
    back.clear();
    ASSERT_TRUE(DecryptData(upper.c_str(), back, FromUtf8(passphrase).c_str()));
    EXPECT_EQ(ToUtf8(back), plain);
  }
}

TEST(EncryptionUtilTest, RefusesDamagedTextsAndOtherPassphrasesLeavingOutUnchanged) {
  std::u16string cipher;
  ASSERT_TRUE(EncryptData(u"secret", cipher, u"one"));
  std::u16string again;
  ASSERT_TRUE(EncryptData(u"secret", again, u"one"));
  // Equal input gives equal cipher text; nothing random goes into it.
  EXPECT_EQ(again, cipher);

  const std::u16string cases[] = {
      cipher.substr(0, cipher.size() - 1),  // odd length: no assertion, just false
      cipher.substr(0, cipher.size() - 2),  // not whole blocks
      cipher.substr(0, cipher.size() - 1) + u"g",
      u"",
  };
  // The third case has the right length but a digit that isn't hexadecimal. The empty text is
  // refused because even an empty plain text encrypts to one whole block.
  for (const std::u16string& text : cases) {
    std::u16string out = u"unchanged";
    EXPECT_FALSE(DecryptData(text.c_str(), out, u"one")) << ToUtf8(text);
    EXPECT_EQ(out, u"unchanged");
  }
  std::u16string out = u"unchanged";
  EXPECT_FALSE(DecryptData(cipher.c_str(), out, u"two"));
  EXPECT_EQ(out, u"unchanged");
}

TEST(EncryptionUtilTest, CryptoKeyJoinsAPrivateUserSecretWithTheAccount) {
  const std::string path = SecretPath();
  // Starts without a secret, so the next call has to create one.
  std::filesystem::remove(path);
  const std::u16string key = GetCryptoKey();
  const std::string user = platform::CurrentUserName();
  // The key is 64 characters of secret followed by the account name.
  ASSERT_EQ(key.size(), 64 + FromUtf8(user).size());
  EXPECT_EQ(key.substr(64), FromUtf8(user));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(GetCryptoKey(), key) << "the secret is created once";

  CEncryptor encryptor;
  IEncryptor& through = encryptor;
  std::u16string cipher;
  ASSERT_TRUE(through.Encrypt(u"cookie=abc", cipher));
  std::u16string plain;
  ASSERT_TRUE(through.Decrypt(cipher.c_str(), plain));
  EXPECT_EQ(plain, u"cookie=abc");

  // A secret that others may read is not used, nor is it replaced.
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  EXPECT_EQ(GetCryptoKey(), u"");
  std::u16string out = u"unchanged";
  EXPECT_FALSE(encryptor.Encrypt(u"x", out));
  EXPECT_FALSE(encryptor.Decrypt(cipher.c_str(), out));
  EXPECT_EQ(out, u"unchanged");
  // Restores the mode, so that in the next step the link is the sole reason for refusal.
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);

  // Nor is a link planted in its place.
  const std::string elsewhere = lvtest::Scratch("planted.key");
  // rename can't move a file between file systems, so the scratch folder and the settings folder
  // must share one.
  std::filesystem::rename(path, elsewhere);
  std::filesystem::create_symlink(elsewhere, path);
  EXPECT_EQ(GetCryptoKey(), u"");
  // Removes the link and not its target, so the secret can move back and give the same key again.
  std::filesystem::remove(path);
  std::filesystem::rename(elsewhere, path);
  EXPECT_EQ(GetCryptoKey(), key);

  // A lost secret is made anew, and with it a new passphrase.
  std::filesystem::remove(path);
  EXPECT_NE(GetCryptoKey(), key);
}
