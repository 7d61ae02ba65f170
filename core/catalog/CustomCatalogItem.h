#pragma once
// A user-defined item type, or the custom fields that users add to a built-in type (then
// it is the built-in catalog item's attached catalog item). Its item flags are set from
// text; its list properties keep their choices packed in property flag 10.
//
// A category is persistent: its six item fields, then its property definitions. Being
// destroyed, it tells the observers of its own kind (its data document) first.

#include <string>
#include <utility>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CDataDocument;

class CCustomCatalogItem : public CPersist<CCustomCatalogItem>,
                           public CSubject<CCustomCatalogItem>,
                           public CCatalogItem {
  DECLARE_PERSIST_CLASS(CCustomCatalogItem)
 public:
  explicit CCustomCatalogItem(CDataDocument* document = nullptr);
  ~CCustomCatalogItem() override;

  // The two subjects are told apart by the type of the observer or subject.
  using CSubject<CCustomCatalogItem>::Attach;
  using CSubject<CCatalogItem>::Attach;
  using CSubject<CCustomCatalogItem>::Detach;
  using CSubject<CCatalogItem>::Detach;
  using CSubject<CCustomCatalogItem>::IsAttached;
  using CSubject<CCatalogItem>::IsAttached;
  using CSubject<CCustomCatalogItem>::Notify;
  using CSubject<CCatalogItem>::Notify;

  // 1 category id, 2 collection type, 3 display name, 4 plural display name, 5 can create
  // and 6 can delete ("1" or "0"); empty for other numbers.
  std::u16string GetItemFlag(int flag) const override;
  // Sets one item flag from its text and notifies the observers (kind 0) when it changed;
  // a new type or display name comes with a CCustomDefChange as data.
  void SetItemFlag(int flag, const char16_t* value);
  // Sets one flag of the named property; nothing when the item has no such property.
  virtual void SetPropertyFlag(const char16_t* property, int flag, const char16_t* value);
  // Removes and destroys the named own property definition (not while the collection is
  // locked, and never one of an attached category).
  virtual void DeleteProperty(const char16_t* property);
  // Hands a record of this type to the data document, which owns it from then on.
  void AddItemToCollection(CDataItem* item) override;

  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

  CDataDocument* GetDataDocument() const { return m_document; }
  // Records the data document whose collection holds the category; nothing else.
  virtual void SetDocument(CDataDocument* document) { m_document = document; }

  // The packed text of (name, value) pairs: each escaped, joined by "|", pairs by ",".
  static std::u16string MakeListValuesString(const CListValues& pairs);
  // "/" as "//", then "|" as "/|", then "," as "/,".
  static std::u16string EscapeListString(const std::u16string& text);
  // The pairs of a packed text; an empty text gives none.
  static CListValues EscapedPairsSplit(const char16_t* packed);
  // The same, appended to what the list already holds.
  static void EscapedPairsSplit(const char16_t* packed, CListValues& pairs);

 protected:
  // The parsed list values of the property's flag 10.
  CListValues GetListValuesImpl(const char16_t* key) override;
  // A custom data item of this type with each property's default value.
  CDataItem* CreateNewItemImpl() override;

 private:
  CDataDocument* m_document;
  std::u16string m_uiName;
  std::u16string m_uiNamePlural;
  LONG m_collectionType = 0;
  std::u16string m_type;
  bool m_canCreate = false;
  bool m_canDelete = false;
};

using CCustomCatalogItems = CObjectCollection<CCustomCatalogItem, CSharedObjectPolicy<CCustomCatalogItem>>;
