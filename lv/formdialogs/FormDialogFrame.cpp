#include "lv/formdialogs/FormDialogFrame.h"

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/forms/DataSrcNames.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormSharedData.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/formview/NameValidation.h"
#include "lv/viewbase/BalloonHint.h"

namespace {

using Map = CHtmlElementProperties;

// The hint the data-table context asks for; only a control inside a data table has one.
EDataSrcHint DataTableHint(const Map* map) {
  if (!map || !Map::HasProperty(*map, u"datatable")) return EDataSrcHint::kNone;
  const bool inRow = Map::HasProperty(*map, u"repeatrowindex");
  const bool inCol = Map::HasProperty(*map, u"repeatcolindex");
  if (inRow && inCol) return EDataSrcHint::kIntersection;
  if ((inRow && !Map::HasProperty(*map, u"datasrc-row")) || (inCol && !Map::HasProperty(*map, u"datasrc-col")))
    return EDataSrcHint::kNeedsTableSource;
  return EDataSrcHint::kNone;
}

// Whether the store marks the path's property read-only; an unknown one is writable.
bool IsReadOnlyProperty(const std::u16string& path, CDataStore* store) {
  CCatalogItem* item = store ? store->GetCatalogItemByType(GetDataItemFromDataSrc(path.c_str()).c_str()) : nullptr;
  if (!item) return false;
  const std::u16string flag = item->GetPropertyFlag(GetDataPropFromDataSrc(path.c_str()).c_str(), PF_READONLY, nullptr);
  return groundwork::BaseStrToInt(flag.c_str(), 0) != 0;
}

}  // namespace

CDataSharingState DecideDataSharing(const Map* map, const std::u16string& path, CDataStore* store) {
  CDataSharingState state;
  state.hint = DataTableHint(map);
  state.sourceButtonEnabled = state.hint == EDataSrcHint::kNone;
  if (!path.empty()) {
    state.sourceName = store ? DataSrcToUIPathName(path.c_str(), store) : std::u16string();
    if (state.sourceName.empty()) {
      state.sourceName = path;
      state.hint = EDataSrcHint::kMissingSource;
    }
  }
  if (path.empty() || state.hint != EDataSrcHint::kNone) return state;
  state.readOnlyForced = IsReadOnlyProperty(path, store);
  state.readOnlyEnabled = !state.readOnlyForced;
  return state;
}

std::u16string DataSrcHintText(EDataSrcHint hint) {
  switch (hint) {
    case EDataSrcHint::kIntersection: return LoadLvString(IDS_DATASRC_HINT_INTERSECTION);
    case EDataSrcHint::kNeedsTableSource: return LoadLvString(IDS_DATASRC_HINT_TABLE_FIRST);
    case EDataSrcHint::kMissingSource: return LoadLvString(IDS_DATASRC_HINT_MISSING);
    case EDataSrcHint::kNone: break;
  }
  return {};
}

bool CheckEditedControlName(const std::u16string& edited, const std::u16string& original, CFormDocument* form,
                            EUnchangedName unchanged, std::u16string& message) {
  const bool mayShortcut = unchanged == EUnchangedName::kPasses || !edited.empty();
  if (mayShortcut && groundwork::ToUpper(edited.c_str()) == groundwork::ToUpper(original.c_str())) return true;
  std::set<std::u16string> keys;
  if (form && form->GetNoDataXmlDoc()) GetFieldKeys(form->GetNoDataXmlDoc(), keys);
  std::set<std::u16string> namesInUse;
  for (const std::u16string& key : keys) namesInUse.insert(groundwork::ToUpper(key.c_str()));
  return ValidateControlName(edited.c_str(), namesInUse, message, kControlName);
}

void ShowDialogProblem(vcl::TPageControl* pages, vcl::TTabSheet* page, vcl::TWinControl* control,
                       const std::u16string& text) {
  if (pages && page) pages->SetActivePage(page);
  ShowBalloonHintForControl(text, 0, control);
}
