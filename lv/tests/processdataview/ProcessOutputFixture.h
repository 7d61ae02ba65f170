#pragma once
// The process data view's fixture with user-defined fields: the custom catalog item of an
// item type made on first use, fields added to it, and values of an item's custom fields.

#include <string>

#include "core/catalog/CustomCatalogItem.h"
#include "lv/tests/processdataview/ProcessViewFixture.h"

namespace lvtest {

struct ProcessOutputFixture : ProcessViewFixture {
  CCatalogItem* CustomCatalog(const std::u16string& type) {
    // The project may hold the type's custom catalog item already.
    if (CCatalogItem* attached = Catalog(type.c_str())->GetAttachedCatalogItem()) return attached;
    auto* custom = new CCustomCatalogItem();
    custom->SetItemFlag(IF_TYPE, type.c_str());
    custom->SetItemFlag(IF_UINAME, type.c_str());
    project.GetDataDoc()->GetCustomCatalogItems()->Add(custom);
    return custom;
  }
  // A field of the type's custom catalog item; `category` is the activity grid it belongs
  // to ("process" or "lean"), empty for the variables. Control type 4 is a memo.
  void AddCustomField(const std::u16string& type, const char16_t* name, const char16_t* caption, int controlType = 1,
                      const char16_t* category = u"") {
    CustomCatalog(type)->CreateProperty(name, caption, caption, 0, controlType, u"", u"", category, u"", u"");
  }
  static void SetCustom(CDataItem* item, const char16_t* key, const char16_t* value) {
    if (!item->GetAttachedDataItem()) item->CreateAttachedDataItem();
    item->SetProperty(key, value);
  }
};

}  // namespace lvtest
