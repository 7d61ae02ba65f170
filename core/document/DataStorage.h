#pragma once
// Data storages: named content parts that a document keeps as one byte string without
// modelling them field by field (diagram XML, form stylesheets and data, pictures, word
// lists). The content is UTF-8 text or the base64 text of raw bytes; the format type
// records which setter filled it last, and no getter consults it.
//
// Every setter that changes something notifies the observers with event kind 0 and data 0
// (no property name), sets the dirty flag and, while changes are tracked, the project's.
// A dying storage notifies kind 1. Loading assigns the fields directly.

#include <cstdint>
#include <string>
#include <string_view>

#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CDataStorage : public CPersist<CDataStorage>, public CSubject<CDataStorage> {
  DECLARE_PERSIST_CLASS(CDataStorage)

 public:
  // Which setter filled the data last.
  enum CFormatType : int32_t {
    ftText = 0,    // SetText: the UTF-8 form of UTF-16 text
    ftBinary = 1,  // SetBinary: base64 text of the bytes
    ftUTF8 = 2,    // SetUTF8: the caller's bytes unchanged
  };

  CDataStorage();
  // A new storage of that name (null counts as empty): making it is no change.
  explicit CDataStorage(const char16_t* name);
  ~CDataStorage() override;

  // A null name counts as empty.
  virtual void SetName(const char16_t* name);
  virtual const char16_t* GetName() const;
  virtual CFormatType GetType() const;
  // The data as stored (UTF-8 or base64 text); valid until the storage changes.
  virtual const char* GetData() const;
  // Stores the text as UTF-8 (type ftText); a null text counts as empty.
  virtual void SetText(const char16_t* text);
  // The data read as UTF-8, whatever the type; valid until the next GetText.
  virtual const char16_t* GetText();
  // Stores the bytes as base64 in lines of 76 characters (type ftBinary). Null bytes or a
  // count of 0 empty a storage that holds data. False, with the data unchanged, for a
  // negative count or when the encoder refuses (null bytes on an empty storage).
  virtual bool SetBinary(const unsigned char* bytes, int32_t count);
  // Without a buffer: *count becomes an upper bound of the decoded size, true. With one,
  // *count is its capacity and becomes the number of bytes decoded; when the capacity is
  // too small the result is false, *count 0 and the first byte 0.
  virtual bool GetBinary(unsigned char* buffer, int32_t* count) const;
  // Stores the bytes up to the first NUL unchanged (type ftUTF8); null counts as empty.
  virtual void SetUTF8(const char* text);
  virtual const char* GetUTF8() const;
  // The same text as GetUTF8, with its length: should the data ever hold a NUL, what
  // follows it is left out, as GetUTF8's readers leave it.
  std::string_view GetUTF8View() const {
    const std::string_view data = m_data;
    return data.substr(0, data.find('\0'));
  }
  // Empties the data, silently: no notification, no dirty flag; the type stays.
  virtual void Clear();
  virtual bool IsEmpty() const;
  virtual void SetType(CFormatType type);

 private:
  // The setter pattern after an assignment.
  void Changed();
  // Assigns the data under the setter pattern (nothing happens when it is equal).
  void StoreData(std::string data);

  std::u16string m_name;
  CFormatType m_type = ftText;
  std::string m_data;
  std::u16string m_textCache;
};

// Matches a storage whose name equals the wanted one exactly (case-sensitive).
class CDataStorageFind {
 public:
  explicit CDataStorageFind(const char16_t* name) : m_name(name ? name : u"") {}
  bool operator()(const CDataStorage* storage) const { return storage && m_name == storage->GetName(); }

 private:
  std::u16string m_name;
};

// The storages of a document (or a slide); owns them.
class CDataStorages : public CObjectCollection<CDataStorage, CDefaultObjectPolicy<CDataStorage>> {
 public:
  // The first member with exactly that name, or null.
  CDataStorage* FindStorage(const char16_t* name) const;
  // The base name when no member has it, else the first of base_1, base_2, ... that no
  // member has. Nothing is reserved. Valid until the next call.
  const char16_t* FindUniqueName(const char16_t* baseName);

 private:
  std::u16string m_uniqueName;
};
