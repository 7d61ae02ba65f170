#pragma once
// The catalog item of the type "teammember": its nine text properties, the item flags,
// new members (named "teammember<n>" when added without a name), the suggestion lists of
// "name", "role", "department" and "jobtitle", and the rule that a name is not empty.
// The lists suggest only: any text is accepted.

#include <string>

#include "core/catalog/CatalogItem.h"

class CTeamDocument;

class CCatalogTeamMember : public CCatalogItem {
 public:
  // The document may be null: then nothing is added and the lists hold no members.
  explicit CCatalogTeamMember(CTeamDocument* document);
  ~CCatalogTeamMember() override;

  std::u16string GetItemFlag(int flag) const override;
  void AddItemToCollection(CDataItem* item) override;
  bool Validate(CDataItem* item, const char16_t* key, const char16_t* value, EValidateOption option) override;

  static bool ListValueSort(const std::pair<std::u16string, std::u16string>& a,
                            const std::pair<std::u16string, std::u16string>& b);

 protected:
  // A new member of the document, unnamed and in no collection yet.
  CDataItem* CreateNewItemImpl() override;
  CListValues GetListValuesImpl(const char16_t* key) override;

 private:
  CTeamDocument* m_document;
};
