#include "groundwork/EncryptionUtil.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>
#include <string_view>
#include <vector>

#include "groundwork/StringUtil.h"
#include "platform/base/Folders.h"
#include "platform/base/Process.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"

namespace {

constexpr std::size_t kBlockSize = 16;
constexpr std::size_t kSecretBytes = 32;
constexpr std::size_t kSecretHexLength = 2 * kSecretBytes;
constexpr const char* kSecretFolders[] = {"Corvanta/", "Lumivane/"};
constexpr const char* kSecretFileName = "credentials.key";

using Key = std::array<unsigned char, 32>;

// Bytes that held a secret are wiped before their memory is given back.
struct CleansedBytes {
  std::vector<unsigned char> bytes;
  explicit CleansedBytes(std::size_t size) : bytes(size) {}
  ~CleansedBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
  unsigned char* data() { return bytes.data(); }
};

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

bool Md5(const void* data, std::size_t size, unsigned char (&digest)[16]) {
  unsigned int length = 0;
  return EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr) == 1 && length == 16;
}

// The AES-256 key of a passphrase: MD5 of its UTF-8 bytes, widened to 32 bytes through the
// two padded blocks of 0x36 and 0x5C.
bool DeriveKey(const char16_t* passphrase, Key& key) {
  std::string utf8 = groundwork::ToUtf8(passphrase ? std::u16string_view(passphrase) : std::u16string_view());
  unsigned char hash[16];
  const bool hashed = Md5(utf8.data(), utf8.size(), hash);
  OPENSSL_cleanse(utf8.data(), utf8.size());
  if (!hashed) return false;
  bool derived = true;
  unsigned char block[64];
  unsigned char half[16];
  for (int i = 0; i < 2 && derived; ++i) {
    const unsigned char fill = i == 0 ? 0x36 : 0x5C;
    for (std::size_t j = 0; j < sizeof block; ++j) block[j] = j < sizeof hash ? fill ^ hash[j] : fill;
    derived = Md5(block, sizeof block, half);
    std::copy(std::begin(half), std::end(half), key.begin() + 16 * i);
  }
  OPENSSL_cleanse(hash, sizeof hash);
  OPENSSL_cleanse(block, sizeof block);
  OPENSSL_cleanse(half, sizeof half);
  return derived;
}

// AES-256-CBC with a zero IV and PKCS#7 padding over `input`; the result replaces `output`.
bool Cipher(bool encrypt, const Key& key, const unsigned char* input, std::size_t size, CleansedBytes& output,
            std::size_t& outputSize) {
  if (size > static_cast<std::size_t>(INT32_MAX) - kBlockSize) return false;
  CipherContext context(EVP_CIPHER_CTX_new());
  const unsigned char iv[kBlockSize] = {};
  if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv, encrypt ? 1 : 0) != 1)
    return false;
  output.bytes.assign(size + kBlockSize, 0);
  int updated = 0;
  int finished = 0;
  if (EVP_CipherUpdate(context.get(), output.data(), &updated, input, static_cast<int>(size)) != 1 ||
      EVP_CipherFinal_ex(context.get(), output.data() + updated, &finished) != 1)
    return false;
  outputSize = static_cast<std::size_t>(updated) + static_cast<std::size_t>(finished);
  return true;
}

// ---- The user's secret ----

std::string SecretFolder() {
  std::string folder = platform::SpecialFolder(platform::CSIDL_APPDATA);
  if (folder.empty()) return folder;
  for (const char* level : kSecretFolders) {
    folder += level;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  }
  return folder;
}

bool IsHexText(std::string_view text) {
  for (char c : text)
    if (platform::HexDigitValue(static_cast<unsigned char>(c)) < 0) return false;
  return true;
}

// The secret held in the file, or empty when the file is missing, is not a regular file of
// this user closed to group and others, or does not hold exactly one secret.
std::string ReadSecret(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::string();
  std::string secret;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0 &&
      info.st_size == static_cast<off_t>(kSecretHexLength)) {
    secret.resize(kSecretHexLength);
    if (::read(fd, secret.data(), secret.size()) != static_cast<ssize_t>(secret.size()) || !IsHexText(secret)) {
      OPENSSL_cleanse(secret.data(), secret.size());
      secret.clear();
    }
  }
  ::close(fd);
  return secret;
}

// Writes a new secret into a file of its own that takes the name `path` only where nothing
// stands there yet. Whoever is first wins, so two processes that start together end up
// with one secret.
void CreateSecret(const std::string& path) {
  unsigned char random[kSecretBytes];
  if (RAND_bytes(random, sizeof random) != 1) return;
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(kSecretHexLength, '0');
  for (std::size_t i = 0; i < kSecretBytes; ++i) {
    text[2 * i] = kDigits[random[i] >> 4];
    text[2 * i + 1] = kDigits[random[i] & 15];
  }
  OPENSSL_cleanse(random, sizeof random);

  platform::AtomicFileWriter file(path, platform::FileKind::kPrivate);
  if (file.Write(text)) (void)file.CommitIfAbsent();
  OPENSSL_cleanse(text.data(), text.size());
}

std::string UserSecret() {
  const std::string folder = SecretFolder();
  if (folder.empty()) return std::string();
  const std::string path = folder + kSecretFileName;
  std::string secret = ReadSecret(path);
  if (secret.empty()) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) {
      CreateSecret(path);
      secret = ReadSecret(path);
    }
  }
  return secret;
}

}  // namespace

bool EncryptData(const char16_t* plainText, std::u16string& out, const char16_t* passphrase) {
  Key key{};
  if (!DeriveKey(passphrase, key)) return false;
  std::string plain = groundwork::ToUtf8(plainText ? std::u16string_view(plainText) : std::u16string_view());
  CleansedBytes cipher(0);
  std::size_t size = 0;
  const bool enciphered =
      Cipher(/*encrypt=*/true, key, reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), cipher, size);
  OPENSSL_cleanse(plain.data(), plain.size());
  OPENSSL_cleanse(key.data(), key.size());
  if (!enciphered) return false;

  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string hex(2 * size, u'0');
  for (std::size_t i = 0; i < size; ++i) {
    hex[2 * i] = kDigits[cipher.bytes[i] >> 4];
    hex[2 * i + 1] = kDigits[cipher.bytes[i] & 15];
  }
  out = std::move(hex);
  return true;
}

bool DecryptData(const char16_t* cipherText, std::u16string& out, const char16_t* passphrase) {
  const std::u16string_view hex = cipherText ? std::u16string_view(cipherText) : std::u16string_view();
  // A damaged settings file is no developer error: odd lengths and stray characters fail.
  if (hex.empty() || hex.size() % 2 != 0) return false;
  std::vector<unsigned char> bytes(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const int high = platform::HexDigitValue(hex[2 * i]);
    const int low = platform::HexDigitValue(hex[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    bytes[i] = static_cast<unsigned char>(high << 4 | low);
  }

  Key key{};
  if (!DeriveKey(passphrase, key)) return false;
  CleansedBytes plain(0);
  std::size_t size = 0;
  const bool deciphered = Cipher(/*encrypt=*/false, key, bytes.data(), bytes.size(), plain, size);
  OPENSSL_cleanse(key.data(), key.size());
  if (!deciphered) return false;

  std::string_view text(reinterpret_cast<const char*>(plain.data()), size);
  text = text.substr(0, text.find('\0'));
  out = groundwork::FromUtf8(text);
  return true;
}

std::u16string GetCryptoKey() {
  std::string secret = UserSecret();
  if (secret.empty()) return std::u16string();
  std::u16string key = groundwork::FromUtf8(secret) + groundwork::FromUtf8(platform::CurrentUserName());
  OPENSSL_cleanse(secret.data(), secret.size());
  return key;
}

namespace {

// Runs the cipher with the passphrase of this user, wiped again afterwards.
template <typename Function>
bool WithCryptoKey(Function function) {
  std::u16string key = GetCryptoKey();
  const bool done = !key.empty() && function(key.c_str());
  OPENSSL_cleanse(key.data(), key.size() * sizeof(char16_t));
  return done;
}

}  // namespace

bool CEncryptor::Encrypt(const char16_t* plainText, std::u16string& out) {
  return WithCryptoKey([&](const char16_t* key) { return EncryptData(plainText, out, key); });
}

bool CEncryptor::Decrypt(const char16_t* cipherText, std::u16string& out) {
  return WithCryptoKey([&](const char16_t* key) { return DecryptData(cipherText, out, key); });
}
