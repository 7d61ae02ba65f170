#pragma once
// The predicates that select objects of global data by one criterion. Filters (IsValid)
// serve a filtered iterator; finders (a call operator) pick the first match of a
// collection. Every test is an exact comparison, letter case counting; a null text given to
// a constructor counts as empty text. A test needs a non-null object.

#include <string>

#include "platform/base/Com.h"

class CCatalogItem;
class CCatalogProperty;
class CDataItem;

// Data items of one type.
class CDataTypeFilter {
 public:
  explicit CDataTypeFilter(const char16_t* type) : m_type(type ? type : u"") {}
  bool IsValid(CDataItem* item) const;

 private:
  std::u16string m_type;
};

// Data items of one type whose value under a key equals a text; with the list-value switch
// a list property compares by its list value instead of its position.
class CFilterByPropertyValue {
 public:
  CFilterByPropertyValue(const char16_t* type, const char16_t* key, const char16_t* value, bool listValue)
      : m_type(type ? type : u""), m_key(key ? key : u""), m_value(value ? value : u""), m_listValue(listValue) {}
  bool IsValid(CDataItem* item) const;

 private:
  std::u16string m_type;
  std::u16string m_key;
  std::u16string m_value;
  bool m_listValue;
};

// Catalog items of one collection type (item flag 2; a flag that is no number counts as 0).
class CCollectionTypeFilter {
 public:
  explicit CCollectionTypeFilter(int collectionType) : m_collectionType(collectionType) {}
  bool IsValid(CCatalogItem* item) const;

 private:
  int m_collectionType;
};

// The data item of a GUID; the null GUID finds nothing.
class CDataItemFindByGUID {
 public:
  explicit CDataItemFindByGUID(GUID guid) : m_guid(guid), m_isSet(!(guid == GUID_NULL)) {}
  bool operator()(CDataItem* item) const;

 private:
  GUID m_guid;
  bool m_isSet;
};

// The catalog item of a type name (item flag 1).
class CCatalogTypeFind {
 public:
  explicit CCatalogTypeFind(const char16_t* type) : m_type(type ? type : u"") {}
  bool operator()(CCatalogItem* item) const;

 private:
  std::u16string m_type;
};

// The catalog property of a key (property flag 1).
class CCatalogPropertyFind {
 public:
  explicit CCatalogPropertyFind(const char16_t* name) : m_name(name ? name : u"") {}
  bool operator()(CCatalogProperty* property) const;

 private:
  std::u16string m_name;
};
