/*
 * Runs the field dialog modally and turns its outcome into a single undo step, comparing the
 * field's state before and after.
 */
#include "lv/customdata/CustomFieldDialog.h"

#include <memory>
#include <utility>

#include "core/catalog/CustomCatalogItem.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/viewbase/GridUndo.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"

using namespace vcl;

bool RunCustomFieldDialog(TComponent* owner, CCustomDataUndo& undo, CCustomCatalogItem& custom,
                          const std::u16string& type, const std::u16string& property, CDataItem* item,
                          CCatalogItem* category) {
  CCatalogUndoItem payload(&custom);
  // Taken before the dialog can edit the definitions; later it would hold the new state.
  auto snapshot = std::make_unique<CCombinedUndoRedo::Snapshot>(ukChanged, &payload);
  std::unique_ptr<TNewFieldDialog> dialog(New<TNewFieldDialog>(owner));
  dialog->Setup(type.c_str(), u"", property.c_str(), ftmAll);
  const bool known = !property.empty() && item && category;
  const std::u16string before = known ? GetCustomFieldState(property, item, category) : std::u16string();
  if (dialog->ShowModal() != mrOk) return false;
  std::unique_ptr<CSimpleUndoRedo> change;
  if (known && GetCustomFieldState(property, item, category) != before) {
    std::u16string key = u"/" + type + u"/" + property;
    // Renaming "Amount" to "Total" in "Price" gives "/Price/Total|/Price/Amount".
    if (dialog->GetPropertyName() != property) key = u"/" + type + u"/" + dialog->GetPropertyName() + u"|" + key;
    change = std::make_unique<CSimpleUndoRedo>(CSimpleUndoRedo::urtSnapshot, platform::ToUtf8(key).c_str(),
                                               platform::ToUtf8(before).c_str());
  }
  // The value part is null for a new field or an unchanged state, and the step then restores the
  // definition alone.
  undo.Add(new CCombinedUndoRedo(std::move(change), std::move(snapshot), type));
  return true;
}
