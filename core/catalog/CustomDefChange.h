#pragma once
// The change records of an edit of user data definitions, and the change list of one edit.
//
// A record says what changed (its kind) and carries four texts: the name after the change,
// the field's data-source path after the change ("/type/field"; empty for category
// changes), the old and the new value. The setters of categories and field definitions
// send single records (kinds 0 to 3) as the data of their change notifications; those live
// only for the notification. The editors collect records in a CCustomDefUpdateDetails and
// hand it to the data document's update of the records.

#include <cstdint>
#include <string>
#include <vector>

class CCustomDefChange {
 public:
  enum ECustomDataChangeType {
    ctItemTypeChanged = 0,      // a category's type name: new name, -, old, new
    ctItemUINameChanged = 1,    // a category's display name: new name, -, old, new
    ctPropertyNameChanged = 2,  // a field's name: new name, path, old name, new name
    ctUINameChanged = 3,        // a field's display name: field name, -, old, new
    ctControlTypeChanged = 4,   // field name, path, old code, new code
    ctDataFormatChanged = 5,    // field name, path, old code, new code
    ctListValuesChanged = 6,    // field name, path, -, the old positions of the new list joined by ","
  };
  using EChangeType = ECustomDataChangeType;

  CCustomDefChange(EChangeType type, std::u16string changedName, std::u16string dataSource, std::u16string oldValue,
                   std::u16string newValue)
      : m_type(type),
        m_changedName(std::move(changedName)),
        m_dataSource(std::move(dataSource)),
        m_oldValue(std::move(oldValue)),
        m_newValue(std::move(newValue)) {}

  EChangeType GetChangeType() const { return m_type; }
  const std::u16string& GetChangedName() const { return m_changedName; }
  const std::u16string& GetDataSource() const { return m_dataSource; }
  const std::u16string& GetOldValue() const { return m_oldValue; }
  const std::u16string& GetNewValue() const { return m_newValue; }
  // The four texts by position.
  const std::u16string& GetFirst() const { return m_changedName; }
  const std::u16string& GetSecond() const { return m_dataSource; }
  const std::u16string& GetThird() const { return m_oldValue; }
  const std::u16string& GetFourth() const { return m_newValue; }

  bool operator==(const CCustomDefChange&) const = default;

 private:
  EChangeType m_type;
  std::u16string m_changedName;
  std::u16string m_dataSource;
  std::u16string m_oldValue;
  std::u16string m_newValue;
};

// The changes of one edit, in the order they were added (duplicates kept).
class CCustomDefUpdateDetails {
 public:
  // Of a fixed type, so that any number a caller passes is a value (an unknown one).
  enum EFindBy : int32_t { fbChangedName = 0, fbDataSource = 1, fbOldValue = 2, fbNewValue = 3 };

  void Add(const CCustomDefChange& change) { m_changes.push_back(change); }

  // The first change of the kind whose chosen text equals the text exactly; null when none.
  // An unknown EFindBy compares the empty text.
  const CCustomDefChange* Find(CCustomDefChange::EChangeType kind, const std::u16string& text, EFindBy by) const {
    static const std::u16string none;
    for (const CCustomDefChange& change : m_changes) {
      if (change.GetChangeType() != kind) continue;
      const std::u16string& compared = by == fbChangedName  ? change.GetChangedName()
                                       : by == fbDataSource ? change.GetDataSource()
                                       : by == fbOldValue   ? change.GetOldValue()
                                       : by == fbNewValue   ? change.GetNewValue()
                                                            : none;
      if (compared == text) return &change;
    }
    return nullptr;
  }

  const std::vector<CCustomDefChange>& GetAllChanges() const { return m_changes; }

 private:
  std::vector<CCustomDefChange> m_changes;
};
