#pragma once
// The data item of a user-defined type, or the custom data attached to an item of a
// built-in type: its values are named custom data properties, one per field of its
// category (custom catalog item). An attached custom data item names the item that owns
// it and reaches the data store through it.
//
// Names are compared exactly. A list field stores the position of the chosen list value
// as decimal text; with the list-value access option reads and writes exchange the value.
// "dataid" always reads as the item's GUID in braces, whatever properties it holds.
//
// Notifications: a property's value change reaches the item's two subjects (its own kind
// and the data-item kind) as kind 0 with the field's name; a property's name change as
// kind 0 with data 0. Destroying an item tells both subjects kind 1 first.
//
// Both classes are persistent: the item stores its type and then its properties as a
// collection; a property its name and value.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/globaldata/DataItem.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CCustomCatalogItem;
class CCustomDefUpdateDetails;

class CCustomDataProperty : public CPersist<CCustomDataProperty>, public CSubject<CCustomDataProperty> {
  DECLARE_PERSIST_CLASS(CCustomDataProperty)
 public:
  CCustomDataProperty() = default;
  CCustomDataProperty(std::u16string name, std::u16string value) : m_name(std::move(name)), m_value(std::move(value)) {}
  ~CCustomDataProperty() override;

  // Null counts as empty; an unchanged text does nothing. A change notifies kind 0 (data 0
  // for the name, the name's text for the value) and marks the property dirty.
  virtual void SetName(const char16_t* name);
  virtual const char16_t* GetName() const { return m_name.c_str(); }
  virtual void SetValue(const char16_t* value);
  virtual const char16_t* GetValue() const { return m_value.c_str(); }

 private:
  void Changed(std::intptr_t data);

  std::u16string m_name;
  std::u16string m_value;
};

using CCustomDataProperties = CObjectCollection<CCustomDataProperty, CDefaultObjectPolicy<CCustomDataProperty>>;

// Finds a property by its exact name.
class CCustomDataPropertyFind {
 public:
  explicit CCustomDataPropertyFind(const char16_t* name) : m_name(name ? name : u"") {}
  bool operator()(const CCustomDataProperty* property) const { return m_name == property->GetName(); }

 private:
  std::u16string m_name;
};

class CCustomDataItem : public CPersist<CCustomDataItem>,
                        public CSubject<CCustomDataItem>,
                        public CObserver<CCustomDataProperty>,
                        public CObserver<CCustomDataProperties>,
                        public CDataItem {
  DECLARE_PERSIST_CLASS(CCustomDataItem)
 public:
  explicit CCustomDataItem(const char16_t* type = nullptr);
  ~CCustomDataItem() override;

  // The two subjects are told apart by the type of the observer or subject.
  using CSubject<CCustomDataItem>::Attach;
  using CSubject<CDataItem>::Attach;
  using CSubject<CCustomDataItem>::Detach;
  using CSubject<CDataItem>::Detach;
  using CSubject<CCustomDataItem>::IsAttached;
  using CSubject<CDataItem>::IsAttached;
  using CSubject<CCustomDataItem>::Notify;
  using CSubject<CDataItem>::Notify;

  const char16_t* GetItemType() const override { return m_type.c_str(); }
  // No notification, no dirty flag.
  void SetItemType(const char16_t* type) override;
  GUID GetGUID() const override { return CPersist<CCustomDataItem>::GetPersistGuid(); }
  GUID GetPersistID() override { return CPersist<CCustomDataItem>::GetPersistGuid(); }
  // Its own store, or else that of the item it is attached to.
  CDataStore* GetDataStore() const override;

  void SetAttachedTo(CDataItem* owner) { m_attachedTo = owner; }
  CDataItem* GetAttachedTo() const { return m_attachedTo; }

  CCustomDataProperties* GetCustomDataProperties() { return m_properties; }
  // Appends a named value (the key of a field of the category).
  void AddCustomDataProperty(const char16_t* name, const char16_t* value);

  // Brings the properties in line with the category's fields: renamed fields keep their
  // values, converted or cleared after a change of control type or data format, list
  // positions renumbered, values the category refuses cleared, new fields added with their
  // defaults and properties of vanished fields deleted. Nothing for a category of another
  // type. The change list may be null.
  void UpdateDataProperties(CCustomCatalogItem* category, CCustomDefUpdateDetails* changes);

  void OnNotify(CCustomDataProperty* property, int hint, std::intptr_t data) override;
  void OnNotify(CCustomDataProperties* collection, int hint, std::intptr_t data) override;
  void OnNotify(CDataItem* subject, int hint, std::intptr_t data) override { CDataItem::OnNotify(subject, hint, data); }

  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

 protected:
  // "dataid" is the GUID in braces; every other key is a named value, empty when unknown.
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  // Stores a known key's value; unknown keys are ignored.
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;

 private:
  CCustomDataProperty* FindProperty(const char16_t* key);
  bool IsListField(const char16_t* key);

  std::u16string m_type;
  CCustomDataProperties* m_properties;
  CDataItem* m_attachedTo = nullptr;
  // The names of the properties in collection order, side by side, so that a lookup reads
  // one small array rather than every property object; rebuilt after the collection or a
  // name changed.
  std::vector<std::pair<std::u16string, CCustomDataProperty*>> m_names;
  bool m_namesStale = true;
};

using CCustomDataItems = CObjectCollection<CCustomDataItem, CDefaultObjectPolicy<CCustomDataItem>>;

// Records of one category: the item type equals the kept type name exactly.
class CFilterCustomDataItem {
 public:
  explicit CFilterCustomDataItem(const char16_t* type) : m_type(type ? type : u"") {}
  bool IsValid(CCustomDataItem* item) const { return m_type == item->GetItemType(); }

 private:
  std::u16string m_type;
};

// Records whose category no longer exists: the item type is not among the kept names.
class CFilterOrphanCustomDataItem {
 public:
  explicit CFilterOrphanCustomDataItem(const std::set<std::u16string>& types) : m_types(types) {}
  bool IsValid(CCustomDataItem* item) const { return m_types.count(item->GetItemType()) == 0; }

 private:
  std::set<std::u16string> m_types;
};
