#pragma once
// Test support for the project records: one log of what the record's own observers and
// the observers of its data-item part receive, in the order it arrives, as "own 0 -",
// "item 0 projecty" and so on ("-" for no key); a fixture with a record in a project's
// data store; the saved fields of a record.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/model/RuntimeManager.h"
#include "core/model/Subject.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/StringUtil.h"

template <class T>
class CRecordLog : public CObserver<T>, public CObserver<CDataItem> {
 public:
  // The observer parts leave the record by themselves, whichever of the two goes first.
  explicit CRecordLog(T& record) {
    record.CSubject<T>::Attach(static_cast<CObserver<T>*>(this));
    record.CSubject<CDataItem>::Attach(static_cast<CObserver<CDataItem>*>(this));
  }

  void OnNotify(T*, int kind, std::intptr_t data) override { Add("own", kind, data); }
  void OnNotify(CDataItem*, int kind, std::intptr_t data) override { Add("item", kind, data); }

  std::vector<std::string> entries;

 private:
  void Add(const char* who, int kind, std::intptr_t data) {
    // Only kind 0 carries a key; the destruction notice carries 0.
    const auto* key = kind == 0 ? reinterpret_cast<const char16_t*>(data) : nullptr;
    entries.push_back(std::string(who) + " " + std::to_string(kind) + " " + (key ? groundwork::ToUtf8(key) : "-"));
  }
};

// The field elements of a saved record in document order: every "<Name>" or "<Name/>"
// without attributes, with the text it holds ("" for an empty element).
inline std::vector<std::pair<std::string, std::string>> SavedFields(const std::string& xml) {
  std::vector<std::pair<std::string, std::string>> fields;
  for (std::size_t at = xml.find('<'); at != std::string::npos; at = xml.find('<', at + 1)) {
    const std::size_t end = xml.find_first_of(" >/", at + 1);
    if (end == std::string::npos || end == at + 1 || xml[at + 1] == '/' || xml[at + 1] == '?') continue;
    const std::string name = xml.substr(at + 1, end - at - 1);
    if (xml.compare(end, 2, "/>") == 0) {
      fields.emplace_back(name, "");
    } else if (xml[end] == '>') {
      const std::size_t close = xml.find("</" + name + ">", end);
      const std::size_t next = xml.find('<', end);
      // Only leaf elements: their text runs up to their own end tag.
      if (close != std::string::npos && next == close) fields.emplace_back(name, xml.substr(end + 1, close - end - 1));
    }
  }
  return fields;
}

// A record of its own (besides the project's) in the data store of a project, so that the
// catalog item of its type is known; every test starts with a clean log and clean dirty
// flags. Subject is the record class whose own observers the log joins.
template <class T, class Subject = T>
class CProjectRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project.GetDataStore()->GetDataItems()->Add(&record);
    Reset();
  }
  void Reset() {
    log.entries.clear();
    record.SetDirty(false);
    CRuntimeManager::Instance().SetDirty(false);
  }

  // Writes the value by key twice: the first write notifies what `expected` lists and
  // marks the record and the project dirty, the second changes nothing at all.
  void ExpectChangeOnlyOnce(const char16_t* key, const char16_t* value, const std::vector<std::string>& expected) {
    Reset();
    record.SetProperty(key, value);
    EXPECT_EQ(log.entries, expected);
    EXPECT_TRUE(record.IsDirty());
    EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
    Reset();
    record.SetProperty(key, value);
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(record.IsDirty());
    EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  }

  CProjectDocument project;
  T record{&project};
  CRecordLog<Subject> log{record};
};
