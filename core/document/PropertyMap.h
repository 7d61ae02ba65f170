#pragma once
// The property map: the small key/value store of every document, in which views and
// services keep per-document settings under path-like keys ("\View\Zoom",
// "\Desktop\Tree\Phase3\Expanded"). The map gives the keys and values no meaning.
//
// Keys compare exactly (same UTF-16 units, letter case included, no trimming). The map is
// an ordered list without an index: lookups walk it from the front, the partial forms of
// Contains and Remove (a substring anywhere in the key) walk it from the back. Keys stored
// through SetValue are unique; a loaded map keeps stored duplicates, and the first of them
// answers. Changing a value marks nothing dirty and notifies nobody; adding and removing
// properties notifies the observers of the property collection (kinds 2 and 3).
//
// A null text counts as the empty text wherever a key or value is taken.

#include <string>
#include <string_view>

#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"

// One entry of a property map: a name and a value, both owned copies.
class CProperty : public CPersist<CProperty> {
  DECLARE_PERSIST_CLASS(CProperty)
 public:
  CProperty() = default;
  CProperty(const char16_t* name, const char16_t* value);

  // Valid until the text is set again or the property is destroyed.
  const char16_t* GetName() const { return m_name.c_str(); }
  const char16_t* GetValue() const { return m_value.c_str(); }
  // Neither notifies nor marks anything dirty.
  void SetName(const char16_t* name);
  void SetValue(const char16_t* value);

 private:
  std::u16string m_name;
  std::u16string m_value;
};

// The properties of a map, in insertion order; the collection owns them.
using CProperties = CObjectCollection<CProperty, CDefaultObjectPolicy<CProperty>>;

// {E9CC5CE6-CEBD-4732-8D8D-B9101D4DB278}: the identifier under which the open project's
// map is handed to the view models.
inline constexpr IID IID_IPropertyMap = ParseClassGuid("E9CC5CE6-CEBD-4732-8D8D-B9101D4DB278");

class IPropertyMap {
 public:
  virtual ~IPropertyMap() = default;
  virtual void SetValue(const char16_t* key, const char16_t* value) = 0;
  virtual const char16_t* GetValue(const char16_t* key) const = 0;
};

// The lookup predicate: whether a property's name equals the key (kept as a copy).
class CPropertyFind {
 public:
  explicit CPropertyFind(const char16_t* key) : m_key(key ? key : u"") {}
  bool operator()(const CProperty* property) const { return property && m_key == property->GetName(); }

 private:
  std::u16string m_key;
};

class CPropertyMap : public CPersist<CPropertyMap>, public IPropertyMap {
  DECLARE_PERSIST_CLASS(CPropertyMap)
 public:
  CPropertyMap() = default;
  CPropertyMap(const CPropertyMap&) = delete;
  CPropertyMap& operator=(const CPropertyMap&) = delete;

  // Replaces the value of the first property with the key in place, or appends a new
  // property at the end (kind 2 to the collection's observers; refused while the
  // collection is locked).
  void SetValue(const char16_t* key, const char16_t* value) override;
  // The value of the first property with the key; throws CPersistError (MissingMember,
  // "missing property") when there is none. Valid until that value changes.
  const char16_t* GetValue(const char16_t* key) const override;
  // The same lookup without the exception: null when the key is absent.
  const char16_t* FindValue(const char16_t* key) const;

  // partial false: a property with exactly the key exists. partial true: some property's
  // name contains the key anywhere (the empty key: the map is not empty).
  bool Contains(const char16_t* key, bool partial) const;
  // partial false: removes the first property with exactly the key. partial true: removes
  // every property whose name contains the key, from the last to the first. Each removal
  // notifies kind 3 and deletes the property; nothing is removed while the collection is
  // locked.
  void Remove(const char16_t* key, bool partial);
  // Removes every property from the front (kind 3 each); nothing while locked.
  void Clear();

  CProperties* GetProperties() { return &m_properties; }
  const CProperties* GetProperties() const { return &m_properties; }

 private:
  // The map has no fields of its own: its properties travel as a collection after them.
  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

  CProperty* Find(const char16_t* key) const;

  CProperties m_properties;
};
