#pragma once
// The schema of one type of global data: the type's item flags (its name, collection type
// and display names), its ordered property definitions, the list values of its list
// properties, the display text of stored values and the validation of a value before it
// is stored.
//
// A built-in type may be extended by the user: the custom catalog item of the same type
// name in the project's data document is then its attached catalog item, and look-ups of
// properties, flags and list values that the type cannot answer itself go on to it, so
// callers see one merged schema.
//
// The item observes its own properties (a change reaches the item's observers as kind 1,
// a destroyed property leaves the collection) and the collection itself, and keeps a cache
// of properties by key that every change of either empties.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Subject.h"

class CCatalogItem;
class CDataItem;
class CDataStore;
class CProjectDocument;

using CCatalogProperties = CObjectCollection<CCatalogProperty, CDefaultObjectPolicy<CCatalogProperty>>;

// The kind with which a catalog item passes a change of one of its properties on to its
// observers (the data: the property's change record). It has the value of
// kNotifyDestroying, so the item's subject delivers it at once, also while notifications
// are held.
inline constexpr int kNotifyPropertyChanged = kNotifyDestroying;

// The (name, value) pairs of a list property: the name is shown, the value is stored.
using CListValues = std::vector<std::pair<std::u16string, std::u16string>>;

// The item flags of a catalog item.
enum EItemFlag {
  IF_TYPE = 1,
  IF_COLLECTIONTYPE = 2,
  IF_UINAME = 3,
  IF_UINAMEPLURAL = 4,
  IF_CANCREATE = 5,
  IF_CANDELETE = 6,
};

// One row of a type's property table: the ten texts and numbers that CreateProperty takes.
struct CCatalogPropertyRow {
  const char16_t* name;
  const char16_t* uiName;
  const char16_t* longName;
  int dataFormat;
  int controlType;
  const char16_t* min;
  const char16_t* max;
  const char16_t* type;
  const char16_t* readOnly;
  const char16_t* defaultValue;
};

enum ECollectionType {
  COLLECTIONTYPE_COLLECTION = 1,  // a project holds any number of items of the type
  COLLECTIONTYPE_SINGLE = 2,      // exactly one item
};

class CCatalogItem : public CObserver<CCatalogProperty>,
                     public CSubject<CCatalogItem>,
                     public CObserver<CCatalogItem>,
                     public CObserver<CCatalogProperties> {
 public:
  // Bit 0: the value of a list property is its stored list value, not its position.
  enum EValidateOption : int {
    voListIndex = 0,
    voListValue = 1,
  };

  CCatalogItem();
  ~CCatalogItem() override;

  // A change of a property (kind 0) goes on to this item's observers as kind 1 with the
  // same data; a property being destroyed (kind 1) leaves the collection.
  void OnNotify(CCatalogProperty* property, int hint, std::intptr_t data) override;

  virtual std::u16string GetItemFlag(int flag) const = 0;
  // Adds a new data item of this type to the collection that holds such items.
  virtual void AddItemToCollection(CDataItem* item);
  // The flag of the property of the key, or the attached catalog item's; empty otherwise.
  // The data item is passed on for types that answer per item.
  virtual std::u16string GetPropertyFlag(const char16_t* key, int flag, CDataItem* item);
  // The keys of the own properties in order, then those of the attached catalog item.
  virtual std::vector<std::u16string> GetPropertyList();
  // The keys whose control type is the one given, own first, each once.
  virtual std::vector<std::u16string> GetPropertiesByControlType(int controlType);
  // The text to show for a stored value (list name, user number form, short date).
  virtual std::u16string GetDisplayValue(const char16_t* key, const char16_t* value);
  // Whether the value may be stored under the key; the message of a refusal is kept for
  // GetValidateError. The base checks list membership, number form, bounds and dates.
  virtual bool Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option);
  // The message of the last refused validation; empty after an accepted one.
  virtual const char16_t* GetValidateError() const { return m_validateError.c_str(); }
  // Notifications of an observed catalog item go on to this item's observers.
  void OnNotify(CCatalogItem* item, int hint, std::intptr_t data) override;

  void SetDataStore(CDataStore* store) { m_dataStore = store; }
  CDataStore* GetDataStore() const { return m_dataStore; }
  void SetProjectDoc(CProjectDocument* project) { m_projectDoc = project; }
  CProjectDocument* GetProjectDoc() const { return m_projectDoc; }

  // A new data item of this type, owned by the caller; null where the type makes none.
  CDataItem* CreateNewItem() { return CreateNewItemImpl(); }
  // Appends one property definition with its first ten flags.
  void CreateProperty(const char16_t* name, const char16_t* uiName, const char16_t* longName, int dataFormat,
                      int controlType, const char16_t* min, const char16_t* max, const char16_t* type,
                      const char16_t* readOnly, const char16_t* defaultValue);

  // The property of the key, own or attached; null when neither has it.
  CCatalogProperty* GetProperty(const char16_t* key);
  // The property's descriptive text; empty when no property has the key.
  std::u16string GetPropertyString(const char16_t* key);
  bool IsCustomProperty(const char16_t* key);
  // The custom catalog item of this type in the project's data document, or null.
  CCatalogItem* GetAttachedCatalogItem() const;

  CListValues GetListValues(const char16_t* key);
  int ListValueToIndex(const char16_t* key, const char16_t* value);
  int ListNameToIndex(const char16_t* key, const char16_t* name);
  std::u16string ListIndexToValue(const char16_t* key, int index);
  std::u16string ListIndexToName(const char16_t* key, int index);

  bool IsBuiltInCatalog() const;
  static bool IsBuiltInCatalog(const char16_t* type);

  CCatalogProperties* GetProperties() { return &m_properties; }

 protected:
  virtual CDataItem* CreateNewItemImpl() { return nullptr; }
  // The type's own list of the key; empty in the base.
  virtual CListValues GetListValuesImpl(const char16_t* key);

  void SetValidateError(std::u16string message) { m_validateError = std::move(message); }
  // CreateProperty for each row, in order.
  template <std::size_t N>
  void CreateProperties(const CCatalogPropertyRow (&rows)[N]) {
    for (const CCatalogPropertyRow& r : rows)
      CreateProperty(r.name, r.uiName, r.longName, r.dataFormat, r.controlType, r.min, r.max, r.type, r.readOnly,
                     r.defaultValue);
  }
  // Sets the formula (flag 12) of an own property.
  void SetFormula(const char16_t* key, const char16_t* formula);

 private:
  // A property that leaves the collection in any way empties the cache.
  void OnNotify(CCatalogProperties* collection, int hint, std::intptr_t data) override;
  int GetControlType(const char16_t* key);

  CDataStore* m_dataStore = nullptr;
  CProjectDocument* m_projectDoc = nullptr;
  CCatalogProperties m_properties;
  std::u16string m_validateError;
  std::unordered_map<std::u16string, CCatalogProperty*> m_propertyCache;
};
