#pragma once
// A data item whose values are texts under a fixed set of keys, with its own GUID
// ("dataid"), and the holder of a document's activities that tells each activity its
// document. The process-map and value stream activities and the value stream map data
// are built on them.

#include <initializer_list>
#include <map>
#include <string>

#include "core/globaldata/DataItem.h"
#include "core/model/ObjectCollection.h"
#include "groundwork/StringUtil.h"

class CKeyedDataItem : public CDataItem {
 public:
  CKeyedDataItem(const char16_t* type, std::initializer_list<const char16_t*> keys);
  ~CKeyedDataItem() override;

  const char16_t* GetItemType() const override { return m_type; }
  GUID GetGUID() const override { return m_guid; }

 protected:
  // "dataid" is the GUID in braces; a known key its text; any other key empty.
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  // A known key's text changes and kind 0 goes out with the key; other keys are ignored.
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;
  // The stored text of a known key (empty for others).
  const std::u16string& GetValue(const char16_t* key) const;

 private:
  const char16_t* m_type;
  GUID m_guid{};
  std::map<std::u16string, std::u16string, std::less<>> m_values;
};

// An activity of a document of TDocument: its name is the stored "name".
template <class TDocument>
class CDocumentActivity : public CKeyedDataItem {
 public:
  using CKeyedDataItem::CKeyedDataItem;

  const char16_t* GetName() const { return GetValue(u"name").c_str(); }
  TDocument* GetDocument() const { return m_document; }
  void SetDocument(TDocument* document) { m_document = document; }

 private:
  TDocument* m_document = nullptr;
};

// The activities of one document, owned and kept in order; each added activity learns the
// document, each removed one forgets it.
template <class TActivity, class TDocument>
class CActivityHolder : public CObserver<CObjectCollection<TActivity, CDefaultObjectPolicy<TActivity>>> {
 public:
  using Activities = CObjectCollection<TActivity, CDefaultObjectPolicy<TActivity>>;

  CActivityHolder() { m_activities.Attach(this); }
  ~CActivityHolder() override {
    // The activities go before the holder's other parts, while they may still ask for it.
    m_activities.RemoveAll();
  }

  Activities* GetActivities() { return &m_activities; }
  const std::u16string& GetName() const { return m_name; }
  void SetName(const char16_t* name) { m_name = name ? name : u""; }

  void OnNotify(Activities*, int hint, std::intptr_t data) override {
    auto* activity = reinterpret_cast<TActivity*>(data);
    if (!activity) return;
    if (hint == kNotifyMemberAdded) activity->SetDocument(static_cast<TDocument*>(this));
    if (hint == kNotifyMemberRemoved) activity->SetDocument(nullptr);
  }

 private:
  std::u16string m_name;
  Activities m_activities;
};

// Another activity of the same name, letter case ignored; the activity being named is
// skipped (a null activity skips none). The candidate's name is read afresh each time.
template <class TActivity>
class CDifferentActivityFindByName {
 public:
  CDifferentActivityFindByName(const char16_t* name, TActivity* activity)
      : m_lowerName(groundwork::ToLower(name ? name : u"")), m_activity(activity) {}
  bool operator()(TActivity* candidate) const {
    return candidate != m_activity && groundwork::ToLower(candidate->GetName()) == m_lowerName;
  }

 private:
  std::u16string m_lowerName;
  TActivity* m_activity;
};

// The first activity of the collection that the predicate accepts, or null.
template <class TActivity>
TActivity* FindFirstActivity(CObjectCollection<TActivity, CDefaultObjectPolicy<TActivity>>* activities,
                             CDifferentActivityFindByName<TActivity> find) {
  return activities ? activities->Find(find) : nullptr;
}

// What is wrong with a new activity name: "blank" when it is empty, "taken" when another
// activity of the item's document has it (only for an item of TActivity in a document);
// null when the name may be given.
template <class TActivity>
const char16_t* ActivityNameError(CDataItem* item, const char16_t* value, const char16_t* blank, const char16_t* taken) {
  if (!value || !*value) return blank;
  auto* activity = dynamic_cast<TActivity*>(item);
  if (!activity || !activity->GetDocument()) return nullptr;
  const bool found = FindFirstActivity(activity->GetDocument()->GetActivities(),
                                       CDifferentActivityFindByName<TActivity>(value, activity)) != nullptr;
  return found ? taken : nullptr;
}
