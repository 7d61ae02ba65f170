/*
 * Turns the custom fields of a category into page markup and carries their values between the
 * page's controls and the data store. The table is written first, with a placeholder for each
 * field; one walk over the page collects the placeholders to be swapped for controls, and a later
 * one collects the controls to be filled. The clv:datasrc path ties a control to its type and
 * property at each stage. Edits return through CommitCustomFieldControl, which can hand out a
 * record of the former state, and ApplyCustomDataUndoRedo exchanges such a record's state with the
 * current one.
 */
#include "lv/customdata/CustomDataHtml.h"

#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/forms/FormDatePickerProxy.h"
#include "core/forms/FormListBoxProxy.h"
#include "core/forms/FormRichEditProxy.h"
#include "core/forms/FormTextBoxProxy.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/DateUtil.h"
#include "groundwork/Format.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

using platform::ComPtr;

namespace {

// Used both to write today's date into the error message and to parse a typed date, so the example
// the user sees follows the same locale as the parser.
constexpr LCID kUserLocale = 1024;
// The rows of a drop-down list before its list values: the empty entry.
constexpr int kNoEntryRows = 1;
// Separates the text of a rich-text field from its picture data inside one state string.
// GetCustomFieldState writes it and SetCustomFieldState splits at its first occurrence, so both
// must use the same marker.
constexpr const char16_t* kPictureMarker = u"RICHTEXT_IMAGEDATABLOCK_BEGIN_{2A524251-D779-480b-9868-19A279D9770F}:";

std::u16string Escaped(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false);
}

// A flag that is empty or not a number counts as 0.
int FlagNumber(CCatalogItem* category, const std::u16string& property, int flag) {
  const std::u16string text = category->GetPropertyFlag(property.c_str(), flag, nullptr);
  return groundwork::BaseStrToInt(text.c_str(), 0);
}

// Just these three spellings mark a field read-only; an empty flag or any other text leaves it
// editable.
bool IsReadOnly(CCatalogItem* category, const std::u16string& property) {
  const std::u16string flag = category->GetPropertyFlag(property.c_str(), PF_READONLY, nullptr);
  return flag == u"1" || flag == u"true" || flag == u"TRUE";
}

std::u16string Attribute(IHTMLElement* element, const char16_t* name) {
  return GetHTMLNodeAttributeText(element, name);
}

// The category, data item and property a control names; false when any is missing.
struct SBoundField {
  // The null defaults matter: FindCategoryAndItem writes nothing when the store is null, and the
  // callers then recognise the failed lookup by these pointers.
  CCatalogItem* category = nullptr;
  CDataItem* item = nullptr;
  std::u16string type, property;
};

// A false result can leave the field partly filled, for example with type and property set but no
// data item, so callers use it only after true.
bool FindBoundField(IHTMLElement* control, CDataStore* store, SBoundField& field) {
  if (!control || !store) return false;
  if (!SplitCustomFieldPath(Attribute(control, u"clv:datasrc"), field.type, field.property)) return false;
  FindCategoryAndItem(field.type.c_str(), store, &field.category, &field.item);
  return field.category && field.item;
}

std::u16string TodayShortDate() {
  std::u16string today;
  groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, kUserLocale);
  return today;
}

// The value a control holds in storage form; false with the message when it has none.
bool ReadControlValue(IHTMLElement* control, CCatalogItem* category, const std::u16string& property,
                      std::u16string& value, std::u16string& message) {
  const int controlType = FlagNumber(category, property, PF_CONTROLTYPE);
  // Rich text is taken as markup, before the plain-text reading below, because its formatting
  // would be lost there.
  if (controlType == CONTROLTYPE_MEMO) {
    ATL::CComBSTR html;
    control->get_innerHTML(&html.m_str);
    value = webtext::BstrText(html);
    return true;
  }
  if (controlType == CONTROLTYPE_LIST) {
    auto select = webtext::QueryAs<IHTMLSelectElement>(control, IID_IHTMLSelectElement);
    if (!select) {
      message = LoadLvString(IDS_DATAVIEW_INTERNAL_ERROR);
      return false;
    }
    LONG row = -1;
    select->get_selectedIndex(&row);
    // Row 0 is the empty entry, so the stored index is one less than the row: row 3 is stored as
    // "2". Row 0, or -1 for no selection, gives an empty value.
    const LONG index = row - kNoEntryRows;
    value = index < 0 ? std::u16string() : groundwork::DoubleToStr(index, groundwork::eRawFormat);
    return true;
  }
  std::u16string text;
  GetHTMLNodeText(control, text);
  value.clear();
  // A cleared field is accepted here as an empty value without being parsed as a date or number;
  // whether the field may be empty is left to Validate in CommitCustomFieldControl.
  if (text.empty()) return true;
  if (controlType == CONTROLTYPE_DATE) {
    double date = 0;
    if (!groundwork::ConvertStrToDate(text.c_str(), &date, kUserLocale)) {
      message = groundwork::Format(LoadLvString(IDS_DATAVIEW_INVALID_DATE).c_str(), TodayShortDate());
      return false;
    }
    // A date is stored as its raw number, not as the text typed, so the stored value doesn't
    // depend on the user's date format.
    value = groundwork::DoubleToStr(date, groundwork::eRawFormat);
    return true;
  }
  const int dataFormat = FlagNumber(category, property, PF_DATAFORMAT);
  if (dataFormat == DATAFORMAT_INT || dataFormat == DATAFORMAT_FLOAT) {
    if (!groundwork::UserToRaw(text.c_str(), value)) {
      message = LoadLvString(IDS_DATAVIEW_NOT_A_NUMBER);
      return false;
    }
    return true;
  }
  value = text;
  return true;
}

}  // namespace

void FindCategoryAndItem(const char16_t* type, CDataStore* store, CCatalogItem** category, CDataItem** item) {
  if (!type || !store) return;
  if (category) *category = store->GetCatalogItemByType(type);
  if (item) {
    // A type without data items gives a null item even when its category was found, so callers
    // have to check both pointers.
    const std::vector<CDataItem*> items = store->GetDataItemsOfType(type);
    *item = items.empty() ? nullptr : items.front();
  }
}

// Neither part may contain a slash, since SplitCustomFieldPath refuses a path with a third one.
std::u16string CustomFieldPath(const std::u16string& type, const std::u16string& property) {
  return u"/" + type + u"/" + property;
}

bool SplitCustomFieldPath(const std::u16string& path, std::u16string& type, std::u16string& property) {
  // The shortest valid path has four characters: "/a/b" has its second slash at 2 and gives "a"
  // and "b". The checks below refuse "//bc" (no type), "/ab/" (no property) and "/a/b/c" (a third
  // part). The out strings are written only on success.
  if (path.size() < 4 || path[0] != u'/') return false;
  const size_t slash = path.find(u'/', 1);
  if (slash == std::u16string::npos || slash == 1 || slash + 1 >= path.size()) return false;
  if (path.find(u'/', slash + 1) != std::u16string::npos) return false;
  type = path.substr(1, slash - 1);
  property = path.substr(slash + 1);
  return true;
}

std::u16string CustomDataTableHtml(CCatalogItem* category, int labelWidth) {
  const std::u16string type = category->GetItemFlag(IF_TYPE);
  std::u16string html = u"<table class=\"customdata-table\" id=\"" + Escaped(u"customdata_" + type) +
                        u"\"><colgroup><col style=\"width:" +
                        groundwork::DoubleToStr(labelWidth, groundwork::eRawFormat) + u"px\"><col></colgroup><tbody>";
  for (const std::u16string& property : category->GetPropertyList()) {
    if (!category->IsCustomProperty(property.c_str())) continue;
    // The label and the placeholder carry the same path. It is escaped for the attribute only;
    // reading the attribute back gives the plain path, which SplitCustomFieldPath can take apart.
    const std::u16string path = Escaped(CustomFieldPath(type, property));
    const std::u16string tip = category->GetPropertyFlag(property.c_str(), PF_LONGNAME, nullptr);
    html += u"<tr><td><span class=\"customfield-link\" clv:datasrc=\"" + path + u"\" title=\"" + Escaped(tip) + u"\">" +
            Escaped(category->GetPropertyFlag(property.c_str(), PF_UINAME, nullptr)) +
            u"</span></td><td><span class=\"temp-ctrl\" clv:datasrc=\"" + path + u"\"></span></td></tr>";
  }
  html += u"<tr><td style=\"padding-top:10px; padding-left:10px\"><span class=\"addnew-link\" id=\"" +
          Escaped(u"addnew_" + type) + u"\">" + Escaped(LoadLvString(IDS_DATAVIEW_ADD)) +
          u"</span></td><td>&nbsp;</td></tr></tbody></table>";
  return html;
}

void BuildCustomDataTableHtml(IHTMLElement* placeholder, CCatalogItem* category, int labelWidth) {
  if (!placeholder || !category) return;
  placeholder->put_outerHTML(ATL::CComBSTR(CustomDataTableHtml(category, labelWidth).c_str()));
}

std::u16string CustomFieldControlHtml(CCatalogItem* category, const std::u16string& property,
                                      const std::u16string& path) {
  const bool readOnly = IsReadOnly(category, property);
  switch (FlagNumber(category, property, PF_CONTROLTYPE)) {
    case CONTROLTYPE_SINGLE:
    case CONTROLTYPE_FORMULA: {
      CFormTextBoxProxy text;
      text.SetDataSrc(path.c_str());
      text.SetReadOnly(readOnly);
      const int format = FlagNumber(category, property, PF_DATAFORMAT);
      if (format == DATAFORMAT_INT) text.SetDataType(eCtrlDataTypeInteger);
      if (format == DATAFORMAT_FLOAT) text.SetDataType(eCtrlDataTypeDecimal);
      text.GetStyleProxy()->SetWidth(u"100%");
      std::u16string html = text.CreateHTML();
      // A formula field shares the text box but gets its background by editing the finished
      // markup. The 7 is the length of the searched text, so the colour goes in front of the
      // declarations already there, and the width is kept. Without a style attribute the markup
      // stays as it is.
      if (FlagNumber(category, property, PF_CONTROLTYPE) == CONTROLTYPE_FORMULA) {
        const size_t style = html.find(u"style=\"");
        if (style != std::u16string::npos) html.insert(style + 7, u"background-color:silver;");
      }
      return html;
    }
    case CONTROLTYPE_LIST: {
      CFormListBoxProxy list(CFormListBoxProxy::eDropDown);
      list.SetDataSrc(path.c_str());
      list.SetReadOnly(readOnly);
      list.GetStyleProxy()->SetWidth(u"100%");
      // A single-row list always shows an entry: the first one stands for no value.
      list.AddListItem({u"", u"", false});
      // The entries must keep the order of the category's list values, because the stored value is
      // a position in that list. Reading and writing a control both convert it with kNoEntryRows,
      // which counts the empty entry added above.
      for (const auto& [name, value] : category->GetListValues(property.c_str()))
        list.AddListItem({name, value, false});
      return list.CreateHTML();
    }
    case CONTROLTYPE_DATE: {
      CFormDatePickerProxy date;
      date.SetDataSrc(path.c_str());
      date.SetReadOnly(readOnly);
      date.SetFormatting(u"ddddd");
      date.GetStyleProxy()->SetWidth(u"100%");
      return date.CreateHTML();
    }
    case CONTROLTYPE_MEMO: {
      CFormRichEditProxy memo;
      memo.SetDataSrc(path.c_str());
      memo.SetReadOnly(readOnly);
      memo.GetStyleProxy()->SetWidth(u"100%");
      return memo.CreateHTML();
    }
    default: return {};
  }
}

// Only collects, because replacing an element here would change the page while it is being walked.
// The class must be exactly "temp-ctrl"; an element with a second class is passed over. Matches
// and non-matches alike return true.
bool CHtmlProjViewInsertCtrls::OnElementFound(IHTMLElement* element) {
  ATL::CComBSTR className;
  element->get_className(&className.m_str);
  if (webtext::BstrText(className) != u"temp-ctrl") return true;
  const std::u16string path = Attribute(element, u"clv:datasrc");
  std::u16string type, property;
  if (!SplitCustomFieldPath(path, type, property) || !m_store) return true;
  CCatalogItem* category = m_store->GetCatalogItemByType(type.c_str());
  if (!category) return true;
  m_found.emplace_back(ComPtr<IHTMLElement>(element), CustomFieldControlHtml(category, property, path));
  return true;
}

// To be called once the walk is over. An unknown control type produced empty markup, and its
// placeholder is left in the page. Clearing the list releases the elements, so a second call does
// nothing.
void CHtmlProjViewInsertCtrls::ReplacePlaceholders() {
  for (auto& [element, html] : m_found)
    if (!html.empty()) element->put_outerHTML(ATL::CComBSTR(html.c_str()));
  m_found.clear();
}

bool CHtmlProjViewUpateCtrlValues::OnElementFound(IHTMLElement* element) {
  if (Attribute(element, u"clv:control").empty()) return true;
  // SetPaths has to be called before the walk in this mode, as the filter is applied while
  // collecting; with no paths set, no control is collected.
  if (m_mode == kListedPaths && !m_paths.count(Attribute(element, u"clv:datasrc"))) return true;
  m_controls.emplace_back(element);
  return true;
}

void CHtmlProjViewUpateCtrlValues::UpdateValues() {
  for (const ComPtr<IHTMLElement>& control : m_controls) {
    SBoundField field;
    if (FindBoundField(control.get(), m_store, field))
      WriteCustomFieldControl(control.get(), field.category, field.item, field.property);
  }
  m_controls.clear();
}

// The category and item must not be null: they are used unchecked, and the callers here test them
// first.
void WriteCustomFieldControl(IHTMLElement* control, CCatalogItem* category, CDataItem* item,
                             const std::u16string& property) {
  const std::u16string value = item->GetProperty(property.c_str());
  switch (FlagNumber(category, property, PF_CONTROLTYPE)) {
    case CONTROLTYPE_MEMO: control->put_innerHTML(ATL::CComBSTR(value.c_str())); return;
    case CONTROLTYPE_LIST:
      if (auto select = webtext::QueryAs<IHTMLSelectElement>(control, IID_IHTMLSelectElement)) {
        // An empty or unknown value shows no entry, so that nothing is chosen for the user.
        const bool isIndex = groundwork::IsInteger(value.c_str(), groundwork::eRawFormat);
        const int index = isIndex ? groundwork::BaseStrToInt(value.c_str(), -1) : -1;
        const auto count = static_cast<int>(category->GetListValues(property.c_str()).size());
        // With five list values, a stored "2" selects row 3, while "7", "-1" or an empty value
        // selects row 0, the empty entry.
        select->put_selectedIndex(index >= 0 && index < count ? index + kNoEntryRows : 0);
      }
      return;
    default: control->put_innerText(ATL::CComBSTR(category->GetDisplayValue(property.c_str(), value.c_str()).c_str()));
  }
}

std::u16string GetCustomFieldState(const std::u16string& property, CDataItem* item, CCatalogItem* category) {
  std::u16string state = item->GetProperty(property.c_str());
  if (FlagNumber(category, property, PF_CONTROLTYPE) != CONTROLTYPE_MEMO) return state;
  // Pictures are kept apart from the field's text, under paoImageData, so a state made of the text
  // alone would lose them. The marker is added only when there are pictures.
  const std::u16string pictures = item->GetProperty(property.c_str(), CDataItem::paoImageData);
  if (!pictures.empty()) state += kPictureMarker + pictures;
  return state;
}

void SetCustomFieldState(const std::u16string& property, const std::u16string& state, CDataItem* item,
                         CCatalogItem* category) {
  if (FlagNumber(category, property, PF_CONTROLTYPE) != CONTROLTYPE_MEMO) {
    item->SetProperty(property.c_str(), state.c_str());
    return;
  }
  // Without a marker the position is npos, and substr(0, npos) yields the whole state as the text.
  const size_t marker = state.find(kPictureMarker);
  item->SetProperty(property.c_str(), state.substr(0, marker).c_str());
  if (marker != std::u16string::npos)
    item->SetProperty(property.c_str(),
                      state.substr(marker + std::char_traits<char16_t>::length(kPictureMarker)).c_str(),
                      CDataItem::paoImageData);
}

bool ShowsStoredValue(IHTMLElement* control, CCatalogItem* category, CDataItem* item, const std::u16string& property) {
  if (!control || !category || !item) return false;
  const int controlType = FlagNumber(category, property, PF_CONTROLTYPE);
  // Lists and rich text are compared by their read value in CommitCustomFieldControl instead, and
  // a formula field has already been turned away there.
  if (controlType != CONTROLTYPE_SINGLE && controlType != CONTROLTYPE_DATE) return false;
  const std::u16string stored = item->GetProperty(property.c_str());
  if (stored.empty()) return false;
  std::u16string text;
  GetHTMLNodeText(control, text);
  return text == category->GetDisplayValue(property.c_str(), stored.c_str());
}

bool CommitCustomFieldControl(IHTMLElement* control, CDataStore* store, std::u16string& message,
                              std::unique_ptr<CSimpleUndoRedo>* valueChange, ERefusedValue refused) {
  SBoundField field;
  if (!FindBoundField(control, store, field)) return false;
  // A formula field's control shows a result; its stored formula is never overwritten.
  if (FlagNumber(field.category, field.property, PF_CONTROLTYPE) == CONTROLTYPE_FORMULA) return true;
  // Must come before the control is read: reading would turn a shortened number or a date without
  // its time into a new value and store it over the full one.
  if (ShowsStoredValue(control, field.category, field.item, field.property)) return true;
  std::u16string value;
  bool accepted = ReadControlValue(control, field.category, field.property, value, message);
  // An unchanged value counts as success but is neither validated nor stored, and it leaves
  // valueChange untouched, so no empty undo step arises.
  if (accepted && value == field.item->GetProperty(field.property.c_str())) return true;
  // ReadControlValue returns a list choice as its index, not its name, hence voListIndex.
  if (accepted &&
      !field.category->Validate(field.item, field.property.c_str(), value.c_str(), CCatalogItem::voListIndex)) {
    message = field.category->GetValidateError();
    accepted = false;
  }
  // Whether reading or validation failed, the data item is unchanged at this point. Only
  // kShowStored touches the control; the two modes that keep the typed text behave alike here, and
  // the difference between them is left to the caller.
  if (!accepted) {
    if (refused == ERefusedValue::kShowStored)
      WriteCustomFieldControl(control, field.category, field.item, field.property);
    return false;
  }
  // The state has to be taken before SetProperty below replaces the value. The field's path
  // becomes the record's tag, by which ApplyCustomDataUndoRedo finds the field again.
  if (valueChange) {
    const std::u16string state = GetCustomFieldState(field.property, field.item, field.category);
    *valueChange = std::make_unique<CSimpleUndoRedo>(
        CSimpleUndoRedo::urtSnapshot, platform::ToUtf8(CustomFieldPath(field.type, field.property)).c_str(),
        platform::ToUtf8(state).c_str());
  }
  field.item->SetProperty(field.property.c_str(), value.c_str());
  return true;
}

namespace {

// Restores the category's definition from the snapshot, which keeps the current one.
void RestoreSnapshot(CCombinedUndoRedo& record, CDataDocument* document) {
  CCombinedUndoRedo::Snapshot* snapshot = record.CatalogSnapshot();
  if (!snapshot || !document || !document->GetCustomCatalogItems()) return;
  CCustomCatalogItems* items = document->GetCustomCatalogItems();
  for (uint32_t i = 0; CCustomCatalogItem* category = items->GetAt(i); ++i) {
    // The categories are matched by GUID rather than by type or name. If none matches, nothing is
    // restored.
    CCatalogUndoItem payload(category);
    if (payload.GetGUID() != snapshot->GetObjectId()) continue;
    snapshot->Undo(&payload);
    // Brings the data items in line with the restored definition before ApplyCustomDataUndoRedo
    // looks up the field to write.
    document->UpdateCustomDataItems(nullptr);
    return;
  }
}

}  // namespace

void ApplyCustomDataUndoRedo(CCustomDataUndo& undo, EUndoDirection direction, CDataDocument* document,
                             std::u16string& path, std::u16string& type) {
  CCombinedUndoRedo* record = direction == EUndoDirection::kUndo ? undo.Undo() : undo.Redo();
  if (!record || !document) return;
  CSimpleUndoRedo* change = record->ValueChange();
  // A record with a snapshot alone has no field value to exchange: type comes from the record's
  // name and path stays as the caller passed it.
  if (!change) {
    RestoreSnapshot(*record, document);
    type = record->Name();
    return;
  }
  // A rename keeps "new path|old path": the value is read under the first, written under the last.
  std::u16string tag = platform::FromUtf8(change->GetTag());
  // For the tag "/t/new|/t/old" first is "/t/new" and last is "/t/old". Without a bar both are the
  // whole tag.
  const size_t bar = tag.find(u'|');
  const std::u16string first = tag.substr(0, bar);
  const std::u16string last = bar == std::u16string::npos ? first : tag.substr(bar + 1);
  CDataStore* store = document->GetDataStore();
  SBoundField now, then;
  std::u16string current;
  // The current value must be read before RestoreSnapshot, which may bring back the old
  // definition, where the property no longer goes by its first name.
  if (SplitCustomFieldPath(first, now.type, now.property)) {
    FindCategoryAndItem(now.type.c_str(), store, &now.category, &now.item);
    if (now.category && now.item) current = GetCustomFieldState(now.property, now.item, now.category);
  }
  RestoreSnapshot(*record, document);
  if (!SplitCustomFieldPath(last, then.type, then.property)) return;
  // Looked up afresh, since restoring the definition may have changed the category and its data
  // items.
  FindCategoryAndItem(then.type.c_str(), store, &then.category, &then.item);
  if (!then.category || !then.item) return;
  SetCustomFieldState(then.property, platform::FromUtf8(change->GetState()), then.item, then.category);
  // The record now takes the value it has just replaced, so the same record serves the other
  // direction: with "5" in the item and "3" in the record, undo leaves "3" and "5", and redo swaps
  // them back.
  change->SetState(platform::ToUtf8(current).c_str());
  // The two paths change places as well, so the next run reads under the name just written and
  // writes under the other.
  if (bar != std::u16string::npos) change->SetTag(platform::ToUtf8(last + u"|" + first).c_str());
  path = last;
  type = then.type;
}
