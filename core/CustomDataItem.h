#pragma once
// The data item of a user-defined type, or the custom data attached to an item of a
// built-in type: its values are named custom data properties, one per property of its
// custom catalog item. An attached custom data item names the item that owns it and
// reaches the data store through it.
//
// This is the part of the custom data items that global data needs: the type, the GUID,
// the named values and the link to the owning item.

#include <string>

#include "core/DataItem.h"
#include "core/ObjectCollection.h"

class CCustomDataProperty {
 public:
  CCustomDataProperty(std::u16string name, std::u16string value) : m_name(std::move(name)), m_value(std::move(value)) {}
  virtual ~CCustomDataProperty() = default;

  const char16_t* GetName() const { return m_name.c_str(); }
  const char16_t* GetValue() const { return m_value.c_str(); }
  void SetValue(const char16_t* value) { m_value = value ? value : u""; }

 private:
  std::u16string m_name;
  std::u16string m_value;
};

using CCustomDataProperties = CObjectCollection<CCustomDataProperty, CDefaultObjectPolicy<CCustomDataProperty>>;

class CCustomDataItem : public CDataItem {
 public:
  explicit CCustomDataItem(const char16_t* type);
  ~CCustomDataItem() override;

  const char16_t* GetItemType() const override { return m_type.c_str(); }
  void SetItemType(const char16_t* type) override { m_type = type ? type : u""; }
  GUID GetGUID() const override { return m_guid; }
  // Its own store, or else that of the item it is attached to.
  CDataStore* GetDataStore() const override;

  void SetAttachedTo(CDataItem* owner) { m_attachedTo = owner; }
  CDataItem* GetAttachedTo() const { return m_attachedTo; }

  CCustomDataProperties* GetCustomDataProperties() { return &m_properties; }
  // Appends a named value (the key of a property of the custom catalog item).
  void AddCustomDataProperty(const char16_t* name, const char16_t* value);

 protected:
  // "dataid" is the GUID in braces; every other key is a named value, empty when unknown.
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  // Stores a known key's value and notifies kind 0 with the key; unknown keys are ignored.
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;

 private:
  CCustomDataProperty* FindProperty(const char16_t* key) const;

  std::u16string m_type;
  GUID m_guid{};
  CDataItem* m_attachedTo = nullptr;
  CCustomDataProperties m_properties;
};
