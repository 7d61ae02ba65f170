/*
 * Gives the property dialogs of form controls their common decisions as free functions that keep
 * no state between calls. Questions about a bound property go through PropertyFlag, which splits
 * the path and asks the store; the read-only rule and the data type both build on its answer.
 * DecideDataSharing combines that with the hint from the element's context. CCurrencyChoice is the
 * exception that holds state: its list of locales runs parallel to the items of one box, so Fill
 * must come before Select and Selected, with the same box.
 */
#include "lv/formdialogs/FormDialogFrame.h"

#include <algorithm>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/forms/DataSrcNames.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormSharedData.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/CurrencyUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/NameValidation.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/base/Locale.h"

namespace {

using Map = CHtmlElementProperties;

// The hint the data-table context asks for; only a control inside a data table has one.
EDataSrcHint DataTableHint(const Map* map) {
  // Tests whether the properties are present, not what they contain.
  if (!map || !Map::HasProperty(*map, u"datatable")) return EDataSrcHint::kNone;
  const bool inRow = Map::HasProperty(*map, u"repeatrowindex");
  const bool inCol = Map::HasProperty(*map, u"repeatcolindex");
  // Comes before the source test, so a cell repeating both ways gets this hint even when row and
  // column have their sources.
  if (inRow && inCol) return EDataSrcHint::kIntersection;
  // Each direction needs its own source: a repeating row without datasrc-row gets the hint even if
  // datasrc-col is present.
  if ((inRow && !Map::HasProperty(*map, u"datasrc-row")) || (inCol && !Map::HasProperty(*map, u"datasrc-col")))
    return EDataSrcHint::kNeedsTableSource;
  return EDataSrcHint::kNone;
}

// The flag of the property the path names; nothing for an unknown store, item or property
// (which read as empty).
std::optional<int> PropertyFlag(const std::u16string& path, CDataStore* store, int flag) {
  CCatalogItem* item = store ? store->GetCatalogItemByType(GetDataItemFromDataSrc(path.c_str()).c_str()) : nullptr;
  if (!item) return std::nullopt;
  const std::u16string text = item->GetPropertyFlag(GetDataPropFromDataSrc(path.c_str()).c_str(), flag, nullptr);
  // An empty answer is kept apart from a flag of 0, so callers can tell an unknown property from
  // one whose flag is not set.
  if (text.empty()) return std::nullopt;
  return groundwork::BaseStrToInt(text.c_str(), 0);
}

// Whether the store marks the path's property read-only; an unknown one is writable.
bool IsReadOnlyProperty(const std::u16string& path, CDataStore* store) {
  return PropertyFlag(path, store, PF_READONLY).value_or(0) != 0;
}

}  // namespace

CDataSharingState DecideDataSharing(const Map* map, const std::u16string& path, CDataStore* store) {
  CDataSharingState state;
  state.hint = DataTableHint(map);
  // Settled before the path is looked at, because a missing source may replace the hint below and
  // must not disable the button: choosing another source is how the user repairs it.
  state.sourceButtonEnabled = state.hint == EDataSrcHint::kNone;
  if (!path.empty()) {
    // A null store counts as a missing source too. For "/item/property" without a store the raw
    // path is shown, the hint is kMissingSource, the button follows the table hint alone and both
    // read-only flags stay false.
    state.sourceName = store ? DataSrcToUIPathName(path.c_str(), store) : std::u16string();
    if (state.sourceName.empty()) {
      state.sourceName = path;
      state.hint = EDataSrcHint::kMissingSource;
    }
  }
  // Leaves the defaults in place, so "Read only" is neither usable nor forced.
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
  // The control's own name is normally among the form's keys, so without this exit an unchanged
  // name would clash with itself. "Total" edited to "TOTAL" passes here. Two empty names pass only
  // under kPasses; otherwise the empty name goes on to the validation.
  if (mayShortcut && groundwork::ToUpper(edited.c_str()) == groundwork::ToUpper(original.c_str())) return true;
  std::set<std::u16string> keys;
  if (form && form->GetNoDataXmlDoc()) GetFieldKeys(form->GetNoDataXmlDoc(), keys);
  std::set<std::u16string> namesInUse;
  // Upper case, as in the comparison above, so that names differing in letter case fall together.
  for (const std::u16string& key : keys) namesInUse.insert(groundwork::ToUpper(key.c_str()));
  return ValidateControlName(edited.c_str(), namesInUse, message, kControlName);
}

void ShowDialogProblem(vcl::TPageControl* pages, vcl::TTabSheet* page, vcl::TWinControl* control,
                       const std::u16string& text) {
  if (pages && page) pages->SetActivePage(page);
  ShowBalloonHintForControl(text, 0, control);
}

vcl::TWinControl* DialogOwnerWindow(const vcl::TCustomForm& dialog) {
  if (dialog.Parent()) return nullptr;
  if (auto* owner = dynamic_cast<vcl::TWinControl*>(dialog.Owner())) return owner;
  vcl::TCustomForm* active = vcl::Screen ? vcl::Screen->ActiveForm() : nullptr;
  // On a dialog that is already active the screen reports the dialog itself, and a window cannot
  // own itself.
  return active == &dialog ? nullptr : active;
}

void TakeActivePageHelpContext(vcl::TCustomForm& dialog, const vcl::TPageControl& pages) {
  if (const vcl::TTabSheet* page = pages.ActivePage()) dialog.SetHelpContext(page->HelpContext());
}

std::optional<EFormCtrlDataType> DataTypeForDataFormat(int dataFormat) {
  switch (dataFormat) {
    case DATAFORMAT_INT: return eCtrlDataTypeInteger;
    case DATAFORMAT_FLOAT: return eCtrlDataTypeDecimal;
    case DATAFORMAT_STRING:
    case DATAFORMAT_DATE: return eCtrlDataTypeText;
    default: return std::nullopt;
  }
}

std::optional<EFormCtrlDataType> DataTypeForDataSrc(const std::u16string& path, CDataStore* store) {
  const std::optional<int> format = PropertyFlag(path, store, PF_DATAFORMAT);
  return format ? DataTypeForDataFormat(*format) : std::nullopt;
}

vcl::TTabSheet* MakeDialogPage(vcl::TComponent* owner, vcl::TPageControl* pages, const char16_t* name,
                               const char16_t* caption, int helpContext) {
  auto* page = new vcl::TTabSheet(owner);
  page->SetName(name);
  page->SetCaption(caption);
  // Adds the page behind the existing ones, so the order of calls is the order of the tabs.
  page->SetPageControl(pages);
  page->SetHelpContext(helpContext);
  return page;
}

void CCurrencyChoice::Fill(vcl::TComboBox& box, EText text) {
  std::vector<groundwork::CCurrencyInfo> currencies;
  groundwork::CreateCurrencyList(currencies);
  // Text and locale are sorted as pairs so that each locale stays with its text.
  std::vector<std::pair<std::u16string, LCID>> entries;
  for (const groundwork::CCurrencyInfo& info : currencies)
    entries.emplace_back(text == EText::kSymbolFirst ? info.currencySymbol + u" " + info.languageName
                                                     : info.languageName + u" " + info.currencySymbol,
                         info.lcid);
  // Compares by character code, not by the rules of a language. Entries with equal text keep the
  // order of the system list.
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  box.Items().Clear();
  m_lcids.clear();
  // Both lists grow in step: item i of the box belongs to m_lcids[i]. The box must not sort its
  // items itself, or the indexes would no longer match.
  for (const auto& [shown, lcid] : entries) {
    box.Items().Add(shown);
    m_lcids.push_back(lcid);
  }
  // If the user's locale is not in the list, the freshly filled box is left without a choice.
  Select(box, platform::GetUserDefaultLCID());
}

void CCurrencyChoice::Select(vcl::TComboBox& box, LCID lcid) const {
  const auto found = std::find(m_lcids.begin(), m_lcids.end(), lcid);
  if (found != m_lcids.end()) box.SetItemIndex(static_cast<int>(found - m_lcids.begin()));
}

LCID CCurrencyChoice::Selected(const vcl::TComboBox& box) const {
  const int index = box.ItemIndex();
  // An index of -1, for no choice, gives 0, and so does an index beyond the list, for example when
  // Fill has not run.
  return index >= 0 && index < static_cast<int>(m_lcids.size()) ? m_lcids[index] : 0;
}
