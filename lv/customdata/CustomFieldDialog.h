#pragma once
// The field dialog over a user-made category, as the data pages run it (the project data
// view and the custom data view alike), with its one undo step.
//
// Undo rule: OK records the category's definition as it was and, when the field's stored
// value or name changed (a rename, a new format, new list values), the value before under
// the field's path; a renamed field's key is "<new path>|<old path>", so that Undo gives
// the value back to the old name (the property is no orphan then) and Redo to the new.
// Cancel records nothing. User-interface thread only.

#include <string>

#include "lv/customdata/CustomDataHtml.h"

class CCatalogItem;
class CCustomCatalogItem;
class CDataItem;
namespace vcl {
class TComponent;
}  // namespace vcl

// The dialog for `property` of the category of `type` (an empty property: a new field),
// whose definitions `custom` holds. `item` and `category` are the type's data item and
// catalog item; without them no value is recorded. True on OK.
bool RunCustomFieldDialog(vcl::TComponent* owner, CCustomDataUndo& undo, CCustomCatalogItem& custom,
                          const std::u16string& type, const std::u16string& property, CDataItem* item,
                          CCatalogItem* category);
