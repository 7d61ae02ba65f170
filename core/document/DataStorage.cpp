/*
 * Holds one payload in a single string: text as UTF-8, bytes as Base64, with the type recording
 * which form was stored. The setters for content set the type first and then pass the string to
 * StoreData, which reports a change only when the content differs. The collection at the end looks
 * storages up by name and finds free names.
 */
#include "core/document/DataStorage.h"

#include <memory>

#include "groundwork/Base64.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

IMPLEMENT_PERSIST_CLASS(CDataStorage, "8B87BD08-8AC5-4C24-BE62-22508CD83FD2")

// clang-format off
BEGIN_PERSIST_MAP(CDataStorage)
  PersistEntry<&CDataStorage::m_name>("Name"),
  PersistEntry<&CDataStorage::m_type>("Type"),
  PersistEntry<&CDataStorage::m_data>("Data"),
END_PERSIST_MAP()
// clang-format on

CDataStorage::CDataStorage() = default;

CDataStorage::CDataStorage(const char16_t* name) : m_name(name ? name : u"") {}

CDataStorage::~CDataStorage() { Notify(this, kNotifyDestroying, 0); }

void CDataStorage::Changed() {
  Notify(this, kNotifyChanged, 0);
  SetDirty(true);
}

void CDataStorage::StoreData(std::string data) {
  if (data == m_data) return;
  m_data = std::move(data);
  Changed();
}

void CDataStorage::SetName(const char16_t* name) {
  const std::u16string_view value = name ? name : u"";
  if (value == m_name) return;
  m_name = value;
  Changed();
}

const char16_t* CDataStorage::GetName() const { return m_name.c_str(); }

void CDataStorage::SetType(CFormatType type) {
  if (type == m_type) return;
  m_type = type;
  Changed();
}

CDataStorage::CFormatType CDataStorage::GetType() const { return m_type; }

const char* CDataStorage::GetData() const { return m_data.c_str(); }

void CDataStorage::SetText(const char16_t* text) {
  // A change of both type and content reaches the observers twice; at the first call the old
  // content is still in place.
  SetType(ftText);
  StoreData(groundwork::ToUtf8(text ? text : u""));
}

const char16_t* CDataStorage::GetText() {
  // The conversion is kept in m_textCache because the caller gets a bare pointer; the next GetText
  // replaces it.
  m_textCache = groundwork::FromUtf8(m_data);
  return m_textCache.c_str();
}

bool CDataStorage::SetBinary(const unsigned char* bytes, int32_t count) {
  if (count < 0) return false;
  SetType(ftBinary);
  if (!((bytes && count != 0) || m_data.empty())) {
    // No bytes: the storage is emptied.
    m_data.clear();
    Changed();
    return true;
  }
  base64 codec;
  const int capacity = codec.encoded_length(count, 0);
  if (capacity < 0) return false;
  std::string encoded(static_cast<std::size_t>(capacity), '\0');
  // Goes in as the room available and comes back as the characters written, to which the string is
  // then cut.
  int length = capacity;
  if (!codec.encode(bytes, count, encoded.data(), &length, 0)) return false;
  encoded.resize(static_cast<std::size_t>(length));
  StoreData(std::move(encoded));
  return true;
}

bool CDataStorage::GetBinary(unsigned char* buffer, int32_t* count) const {
  if (!count) return false;
  // A size query: the answer is the length of the Base64 text, an upper bound for the decoded
  // bytes, so 8 characters yield at most 6 bytes.
  if (!buffer) {
    *count = static_cast<int32_t>(m_data.size());
    return true;
  }
  base64 codec;
  int size = *count;
  if (codec.decode(m_data.data(), static_cast<int>(m_data.size()), buffer, &size)) {
    *count = size;
    return true;
  }
  if (*count > 0) buffer[0] = 0;
  *count = 0;
  return false;
}

void CDataStorage::SetUTF8(const char* text) {
  SetType(ftUTF8);
  StoreData(text ? text : "");
}

const char* CDataStorage::GetUTF8() const { return m_data.c_str(); }

void CDataStorage::Clear() { m_data.clear(); }

bool CDataStorage::IsEmpty() const { return m_data.empty(); }

// ---- CDataStorages ----

CDataStorage* CDataStorages::FindStorage(const char16_t* name) const { return Find(CDataStorageFind(name)); }

const char16_t* CDataStorages::FindUniqueName(const char16_t* baseName) {
  // Copied first, as baseName may be the pointer returned by the previous call, which the next
  // line overwrites. With "Page" and "Page_1" taken the result is "Page_2"; it is not reserved and
  // lasts until the next call.
  const std::u16string base = baseName ? baseName : u"";
  m_uniqueName = base;
  for (int n = 1; FindStorage(m_uniqueName.c_str()); ++n) m_uniqueName = base + u"_" + groundwork::BaseIntToStr(n, 10);
  return m_uniqueName.c_str();
}
