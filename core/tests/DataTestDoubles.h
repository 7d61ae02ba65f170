#pragma once
// Test doubles of global data: a data item that keeps any key it is given, a catalog item
// whose flags and lists the test sets, and an observer that records what it hears.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataItem.h"
#include "core/model/IdentityEvents.h"
#include "core/model/PersistBase.h"

// Keeps every key written (or only the keys listed, when some are); counts the writes.
class CTestDataItem : public CDataItem {
 public:
  explicit CTestDataItem(std::u16string type = u"thing", GUID guid = GUID_NULL)
      : m_type(std::move(type)), m_guid(guid) {}
  ~CTestDataItem() override { NotifyDestroying(); }

  const char16_t* GetItemType() const override { return m_type.c_str(); }
  GUID GetGUID() const override { return m_guid; }
  // As a load does: the item answers another GUID from now on.
  enum class EEvent { kUnknownObject, kThisObject };
  void Reload(GUID guid, EEvent event = EEvent::kUnknownObject) {
    m_guid = guid;
    if (event == EEvent::kThisObject)
      IdentityOfObjectMayHaveChanged(dynamic_cast<const void*>(this));
    else
      CPersistBase::IdentityMayHaveChanged();
  }

  void Put(const std::u16string& key, const std::u16string& value) { m_values[key] = value; }
  std::u16string Stored(const std::u16string& key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? std::u16string() : it->second;
  }
  int writes = 0;
  int reads = 0;

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption) override {
    ++reads;
    return Stored(key);
  }
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption) override {
    ++writes;
    if (m_values[key] == value) return;
    m_values[key] = value;
    NotifyText(this, 0, key);
  }

 private:
  std::u16string m_type;
  GUID m_guid;
  std::map<std::u16string, std::u16string> m_values;
};

// Item flags and list values as the test sets them.
class CTestCatalogItem : public CCatalogItem {
 public:
  explicit CTestCatalogItem(std::u16string type = u"thing") { flags[IF_TYPE] = std::move(type); }

  std::u16string GetItemFlag(int flag) const override {
    auto it = flags.find(flag);
    return it == flags.end() ? std::u16string() : it->second;
  }
  void AddProperty(const char16_t* name, int dataFormat, int controlType, const char16_t* min = u"",
                   const char16_t* max = u"") {
    CreateProperty(name, name, name, dataFormat, controlType, min, max, u"", u"", u"");
  }

  std::map<int, std::u16string> flags;
  std::map<std::u16string, CListValues> lists;

 protected:
  CListValues GetListValuesImpl(const char16_t* key) override {
    auto it = lists.find(key);
    return it == lists.end() ? CListValues() : it->second;
  }
};

struct CHeard {
  int hint;
  std::intptr_t data;
  std::u16string text;  // the data read as a key text, for kinds 0 and 2 of data items
};

// Records the notifications of one subject type.
template <class T>
class CRecordingObserver : public CObserver<T> {
 public:
  void OnNotify(T*, int hint, std::intptr_t data) override { heard.push_back({hint, data, {}}); }
  std::vector<CHeard> heard;
};

class CDataItemRecorder : public CObserver<CDataItem> {
 public:
  void OnNotify(CDataItem*, int hint, std::intptr_t data) override {
    std::u16string text;
    if ((hint == 0 || hint == 2) && data) text = reinterpret_cast<const char16_t*>(data);
    heard.push_back({hint, data, text});
  }
  // The keys of the kind-0 notices heard, in order.
  std::vector<std::u16string> Keys() const {
    std::vector<std::u16string> keys;
    for (const CHeard& h : heard)
      if (h.hint == 0) keys.push_back(h.text);
    return keys;
  }
  std::vector<CHeard> heard;
};
