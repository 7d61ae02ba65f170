/*
 * Turns the placeholders of the project page into form controls, shows stored values in them and
 * stores what the user enters. An element's data source path, such as "/project/owner", leads to a
 * catalog category and a data item, and the property's control type then picks the markup, the
 * display and the reading, so the three switches have to agree. The page walkers first collect
 * elements and change them in a second call, which the caller must make after the walk.
 */
#include "lv/projecttree/ProjectVwUtil.h"

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormDatePickerProxy.h"
#include "core/forms/FormListBoxProxy.h"
#include "core/forms/FormRichEditProxy.h"
#include "core/forms/FormTextBoxProxy.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/DateUtil.h"
#include "groundwork/Format.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomDataHtml.h"
#include "lv/customdata/FieldPageView.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Clipbrd.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace projvw {
namespace {

constexpr LCID kUserLocale = 1024;
// The three colour bytes are equal, so the byte order of COLORREF makes no difference here.
constexpr COLORREF kSilver = 0xC0C0C0;
// The formula result shown with two decimals as a percentage.
constexpr const char16_t* kPercentProperty = u"percentdpmoreduce";

// Catalog flags come as text; the number is what gets compared with the CONTROLTYPE_ and
// DATAFORMAT_ constants.
int FlagNumber(CCatalogItem* category, const std::u16string& property, int flag) {
  return groundwork::BaseStrToInt(category->GetPropertyFlag(property.c_str(), flag, nullptr).c_str(), 0);
}

bool IsReadOnly(CCatalogItem* category, const std::u16string& property) {
  return FlagNumber(category, property, PF_READONLY) != 0;
}

std::u16string ElementText(IHTMLElement* element) {
  std::u16string text;
  GetHTMLNodeText(element, text);
  return text;
}

std::u16string ElementHtml(IHTMLElement* element) {
  ATL::CComBSTR html;
  element->get_innerHTML(&html.m_str);
  return webtext::BstrText(html);
}

std::u16string TextBoxMarkup(CCatalogItem* category, const std::u16string& property, const std::u16string& path,
                             const std::u16string& quickFill, const CStyle& style) {
  CFormTextBoxProxy text;
  text.SetDataSrc(path.c_str());
  const int format = FlagNumber(category, property, PF_DATAFORMAT);
  // A format other than integer or float is treated as text, which includes the format of most
  // formula fields unless the catalog gives them a number format.
  text.SetDataType(format == DATAFORMAT_INT     ? eCtrlDataTypeInteger
                   : format == DATAFORMAT_FLOAT ? eCtrlDataTypeDecimal
                                                : eCtrlDataTypeText);
  text.SetReadOnly(IsReadOnly(category, property));
  text.GetStyleProxy()->SetStyle(style);
  text.GetStyleProxy()->SetWidth(u"100%");
  // The placeholder writes "source=" and the path; the control keeps the path, which the
  // text box writes behind its own "source:".
  constexpr std::u16string_view kSourcePrefix = u"source=";
  // "source=/project/owner" becomes "/project/owner"; a text without the prefix is taken whole. An
  // empty result leaves the text box without quick fill.
  const std::u16string source =
      quickFill.starts_with(kSourcePrefix) ? quickFill.substr(kSourcePrefix.size()) : quickFill;
  if (!source.empty()) {
    text.SetQuickFillOption(CFormTextBoxProxy::eQuickFillSource);
    text.SetQuickFillDataSrc(source.c_str());
  }
  return text.CreateHTML();
}

std::u16string ListMarkup(CCatalogItem* category, const std::u16string& property, const std::u16string& path) {
  CFormListBoxProxy list(CFormListBoxProxy::eDropDown);
  list.SetDataSrc(path.c_str());
  list.SetReadOnly(IsReadOnly(category, property));
  list.GetStyleProxy()->SetWidth(u"100%");
  // The entries keep the catalog's order, and this order matters: a list property stores the
  // position of its entry, not the text, so a different order would make stored numbers select
  // other entries.
  for (const auto& [text, value] : category->GetListValues(property.c_str())) list.AddListItem({text, value, false});
  return list.CreateHTML();
}

template <class Proxy>
std::u16string StyledMarkup(CCatalogItem* category, const std::u16string& property, const std::u16string& path,
                            const CStyle& style) {
  // Shared by the date and memo controls, whose proxies are set up alike and need neither a data
  // type nor a quick-fill source.
  Proxy proxy;
  proxy.SetDataSrc(path.c_str());
  proxy.SetReadOnly(IsReadOnly(category, property));
  proxy.GetStyleProxy()->SetStyle(style);
  proxy.GetStyleProxy()->SetWidth(u"100%");
  return proxy.CreateHTML();
}

// What a formula field shows: "*" with the result's error message as its tooltip.
void ShowFormulaResult(IHTMLElement* element, CCatalogItem* category, CDataItem* item, const std::u16string& property,
                       const std::u16string& value) {
  const std::u16string message = item->GetProperty(property.c_str(), CDataItem::paoFormulaMessage);
  std::u16string text;
  if (!message.empty()) {
    text = u"*";
  } else if (property == kPercentProperty) {
    CFormCtrlDataValidation percent(false);
    percent.SetDataType(eCtrlDataTypeDecimal);
    percent.SetDataFormat(CFormCtrlFormatProxy::eFormatPercent);
    percent.SetDecimalPlaces(2);
    text = percent.Format(value.c_str(), false);
  } else {
    text = category->GetDisplayValue(property.c_str(), value.c_str());
  }
  // The tooltip is written even when the message is empty, so that the message of an earlier
  // failed calculation disappears once the formula has a result.
  element->put_title(ATL::CComBSTR(message.c_str()));
  element->put_innerText(ATL::CComBSTR(text.c_str()));
}

void ShowStoredValue(IHTMLElement* element, CCatalogItem* category, CDataItem* item, const std::u16string& property) {
  const std::u16string value = item->GetProperty(property.c_str());
  const auto display = [&] { return category->GetDisplayValue(property.c_str(), value.c_str()); };
  switch (FlagNumber(category, property, PF_CONTROLTYPE)) {
    case CONTROLTYPE_SINGLE: {
      // Only a float that has a value goes through the display format. Integers and strings are
      // shown as stored, and an empty float stays empty.
      const bool formatted = FlagNumber(category, property, PF_DATAFORMAT) == DATAFORMAT_FLOAT && !value.empty();
      element->put_innerText(ATL::CComBSTR((formatted ? display() : value).c_str()));
      return;
    }
    case CONTROLTYPE_LIST:
      // The stored text is the zero-based position of the entry: "2" selects the third one.
      // ReadList writes the same number back.
      if (auto select = webtext::QueryAs<IHTMLSelectElement>(element, IID_IHTMLSelectElement))
        select->put_selectedIndex(groundwork::BaseStrToInt(value.c_str(), 0));
      return;
    case CONTROLTYPE_DATE: element->put_innerText(ATL::CComBSTR(display().c_str())); return;
    // A memo holds markup and is written as HTML, after SanitizedMarkup. The other text branches
    // use the inner text, where angle brackets appear as characters.
    case CONTROLTYPE_MEMO: element->put_innerHTML(ATL::CComBSTR(SanitizedMarkup(display()).c_str())); return;
    case CONTROLTYPE_FORMULA: ShowFormulaResult(element, category, item, property, value); return;
    default: return;
  }
}

struct SBoundField {
  CCatalogItem* category = nullptr;
  CDataItem* item = nullptr;
  std::u16string type, property;
};

// Succeeds only if the path is complete and both the category and the data item exist. The two
// pointers are borrowed; type and property may already be filled when the result is false.
bool FindBoundField(IHTMLElement* element, CDataStore* store, SBoundField& field) {
  if (!element || !store || !GetDataSourceParts(element, field.type, field.property)) return false;
  FindCategoryAndItem(field.type.c_str(), store, &field.category, &field.item);
  return field.category && field.item;
}

// What a control holds, read for storing.
enum class EReadResult { kValue, kRefused, kNoConversion };

EReadResult ReadNumber(const std::u16string& content, std::u16string& value, std::u16string& error) {
  // An emptied field is a valid entry: the value stays empty, and the caller goes on to compare
  // and validate it like any other. Other text is converted from the user's notation to the raw
  // one.
  if (content.empty() || groundwork::UserToRaw(content.c_str(), value)) return EReadResult::kValue;
  error = LoadLvString(IDS_PROJVW_NOT_A_NUMBER);
  return EReadResult::kRefused;
}

EReadResult ReadDate(const std::u16string& content, std::u16string& value, std::u16string& error) {
  if (content.empty()) return EReadResult::kValue;
  double date = 0;
  if (groundwork::ConvertStrToDate(content.c_str(), &date, kUserLocale)) {
    // The date is stored as a number in raw format, so the stored text does not depend on the
    // user's date notation.
    value = groundwork::DoubleToStr(date, groundwork::eRawFormat);
    return EReadResult::kValue;
  }
  // The message includes today's date, written for the same locale that the entry was read with.
  std::u16string today;
  groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, kUserLocale);
  error = groundwork::Format(LoadLvString(IDS_PROJVW_INVALID_DATE).c_str(), today);
  return EReadResult::kRefused;
}

EReadResult ReadList(IHTMLElement* element, std::u16string& value, std::u16string& error) {
  auto select = webtext::QueryAs<IHTMLSelectElement>(element, IID_IHTMLSelectElement);
  if (!select) {
    error = LoadLvString(IDS_PROJVW_INTERNAL_ERROR);
    return EReadResult::kRefused;
  }
  // The position counts from zero, so choosing the first entry stores "0".
  LONG index = 0;
  select->get_selectedIndex(&index);
  value = groundwork::BaseIntToStr(static_cast<int>(index), 10);
  return EReadResult::kValue;
}

EReadResult ReadControl(IHTMLElement* element, const SBoundField& field, std::u16string& value, std::u16string& error) {
  switch (FlagNumber(field.category, field.property, PF_CONTROLTYPE)) {
    case CONTROLTYPE_SINGLE:
      switch (FlagNumber(field.category, field.property, PF_DATAFORMAT)) {
        case DATAFORMAT_INT:
        case DATAFORMAT_FLOAT: return ReadNumber(ElementText(element), value, error);
        case DATAFORMAT_STRING: value = ElementText(element); return EReadResult::kValue;
        // No conversion is not a refusal: the commit then ends successfully without storing
        // anything. Formula fields end up there too, through the outer default, so a calculated
        // result is never written back as input.
        default: return EReadResult::kNoConversion;
      }
    case CONTROLTYPE_LIST: return ReadList(element, value, error);
    case CONTROLTYPE_DATE: return ReadDate(ElementText(element), value, error);
    case CONTROLTYPE_MEMO: value = ElementHtml(element); return EReadResult::kValue;
    default: return EReadResult::kNoConversion;
  }
}

// Uses the same walker as the ordinary refresh, limited to this element and what lies below it. In
// the all-controls mode the set of pending paths is not consulted.
void ShowStoredValueAgain(IHTMLElement* element, CDataStore* store) {
  CHtmlProjViewUpateCtrlValues update(store, CHtmlProjViewUpateCtrlValues::kAllControls);
  IterateHtmlDocDown(element, &update);
  update.UpdateValues();
}

}  // namespace

bool GetDataSourceParts(IHTMLElement* element, std::u16string& type, std::u16string& property) {
  if (!element) return false;
  const std::u16string path = GetHTMLNodeAttributeText(element, u"clv:datasrc");
  // The parts are split into local strings first, so the caller's strings change only when both
  // are present. "/project/owner" gives the type "project" and the property "owner"; a path
  // lacking either part fails.
  std::u16string itemType, key;
  SplitDataSrcPath(path.c_str(), itemType, key);
  if (itemType.empty() || key.empty()) return false;
  type = itemType;
  property = key;
  return true;
}

// Builds the control's HTML from the property's control type. A formula is a text box with a
// silver background. An unknown control type gives an empty string, which makes the caller leave
// the placeholder in the page.
std::u16string ControlMarkup(CCatalogItem* category, const std::u16string& property, const std::u16string& path,
                             const std::u16string& quickFill) {
  CScratchStyle borderless;
  borderless.SetBorderStyle(CStyle::bdrNone);
  switch (FlagNumber(category, property, PF_CONTROLTYPE)) {
    case CONTROLTYPE_SINGLE: return TextBoxMarkup(category, property, path, quickFill, borderless);
    case CONTROLTYPE_FORMULA: {
      CScratchStyle silver;
      silver.SetBorderStyle(CStyle::bdrNone);
      silver.SetBackgroundColor(kSilver);
      return TextBoxMarkup(category, property, path, quickFill, silver);
    }
    case CONTROLTYPE_LIST: return ListMarkup(category, property, path);
    case CONTROLTYPE_DATE: return StyledMarkup<CFormDatePickerProxy>(category, property, path, borderless);
    case CONTROLTYPE_MEMO: return StyledMarkup<CFormRichEditProxy>(category, property, path, borderless);
    default: return {};
  }
}

CHtmlProjViewInsertCtrls::CHtmlProjViewInsertCtrls(CDataStore* store) : m_store(store) {
  m_style.SetBorderStyle(CStyle::bdrNone);
}

bool CHtmlProjViewInsertCtrls::OnElementFound(IHTMLElement* element) {
  ATL::CComBSTR className;
  element->get_className(&className.m_str);
  std::u16string type, property;
  // The class name must be exactly "temp-ctrl"; an element that carries a second class as well is
  // passed over.
  if (webtext::BstrText(className) != u"temp-ctrl" || !m_store || !GetDataSourceParts(element, type, property))
    return true;
  CCatalogItem* category = m_store->GetCatalogItemByType(type.c_str());
  if (!category) return true;
  const std::u16string quickFill = GetHTMLNodeAttributeText(element, u"clv:quick-fill");
  std::u16string markup = ControlMarkup(category, property, u"/" + type + u"/" + property, quickFill);
  // The markup is only noted here. Replacing an element during the walk would change the tree that
  // is being walked.
  if (!markup.empty()) m_found.emplace_back(ComPtr<IHTMLElement>(element), std::move(markup));
  return true;
}

void CHtmlProjViewInsertCtrls::ReplacePlaceholders() {
  // Setting the outer HTML takes the placeholder out of the page, while the held reference keeps
  // the object alive until the list is cleared. The new controls are different elements, so
  // showing their values takes a new walk.
  for (auto& [element, markup] : m_found) element->put_outerHTML(ATL::CComBSTR(markup.c_str()));
  m_found.clear();
}

bool CHtmlProjViewUpateCtrlValues::OnElementFound(IHTMLElement* element) {
  if (!GetHTMLNodeAttributeText(element, u"clv:control").empty()) m_controls.emplace_back(element);
  return true;
}

void CHtmlProjViewUpateCtrlValues::UpdateValues() {
  for (const ComPtr<IHTMLElement>& control : m_controls) {
    SBoundField field;
    if (!GetDataSourceParts(control.get(), field.type, field.property)) continue;
    // The path is put together again from its parts and must match a collected path exactly. In
    // this mode a control whose path is not pending is skipped before its category and item are
    // looked up.
    if (m_mode == kPendingPaths && !m_pending.count(u"/" + field.type + u"/" + field.property)) continue;
    FindCategoryAndItem(field.type.c_str(), m_store, &field.category, &field.item);
    if (field.category && field.item) ShowStoredValue(control.get(), field.category, field.item, field.property);
  }
  // The list is used up by one update; another one needs another walk.
  m_controls.clear();
}

// True means that the value was stored or that there was nothing to store. False with a message
// means that the entry was refused; false without one means that the element is not bound to an
// existing category and item. The undo record is filled only when a value is really stored.
bool CommitFieldValue(IHTMLElement* element, CDataStore* store, std::u16string& error,
                      std::unique_ptr<CSimpleUndoRedo>* valueChange, ERefusedValue refused) {
  SBoundField field;
  if (!FindBoundField(element, store, field)) return false;
  // Ends the commit before the control is read, so a field that still shows its stored value is
  // neither converted nor validated.
  if (ShowsStoredValue(element, field.category, field.item, field.property)) return true;
  std::u16string value;
  const EReadResult read = ReadControl(element, field, value, error);
  if (read == EReadResult::kNoConversion) return true;
  bool ok = read == EReadResult::kValue;
  // Compares the converted value, so an entry that is merely written differently but converts to
  // the stored text leaves no undo record and no change.
  if (ok && field.item->GetProperty(field.property.c_str()) == value) return true;
  if (ok && !field.category->Validate(field.item, field.property.c_str(), value.c_str(), CCatalogItem::voListIndex)) {
    error = field.category->GetValidateError();
    ok = false;
  }
  if (!ok) {
    // With the other mode the refused entry stays in the control. The error text is already set at
    // this point and is not affected by the refresh.
    if (refused == ERefusedValue::kShowStored) ShowStoredValueAgain(element, store);
    return false;
  }
  // The snapshot has to be taken before SetProperty below; taken afterwards it would hold the new
  // value, and undo would restore nothing. A null pointer means that the caller wants no undo
  // record.
  if (valueChange) {
    const std::u16string key = CustomFieldPath(field.item->GetItemType(), field.property);
    *valueChange = std::make_unique<CSimpleUndoRedo>(
        CSimpleUndoRedo::urtSnapshot, platform::ToUtf8(key).c_str(),
        platform::ToUtf8(GetCustomFieldState(field.property, field.item, field.category)).c_str());
  }
  field.item->SetProperty(field.property.c_str(), value.c_str());
  return true;
}

void BuildCustomDataTable(IHTMLElement* placeholder, CCatalogItem* category, int labelWidth) {
  if (!placeholder || !category) return;
  IHTMLElement* parent = nullptr;
  // The parent is fetched before the table is built, because the placeholder may no longer lead to
  // it afterwards. The call returns a counted reference, which Adopt takes over without adding
  // another. Starting the tooltip walk at the parent also covers the new table.
  placeholder->get_parentElement(&parent);
  auto heldParent = ComPtr<IHTMLElement>::Adopt(parent);
  BuildCustomDataTableHtml(placeholder, category, labelWidth);
  if (!heldParent) return;
  CHtmlAddTooltipToCustomFieldLabel tooltips;
  IterateHtmlDocDown(heldParent.get(), &tooltips);
}

bool CHtmlAddTooltipToCustomFieldLabel::OnElementFound(IHTMLElement* element) {
  ATL::CComBSTR className;
  element->get_className(&className.m_str);
  if (webtext::BstrText(className) != u"customfield-link") return true;
  auto element2 = webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2);
  IHTMLElement* parent = nullptr;
  element->get_parentElement(&parent);
  auto parent2 = webtext::QueryAs<IHTMLElement2>(ComPtr<IHTMLElement>::Adopt(parent).get(), IID_IHTMLElement2);
  if (!element2 || !parent2) return true;
  LONG scrollWidth = 0, clientWidth = 0;
  element2->get_scrollWidth(&scrollWidth);
  parent2->get_clientWidth(&clientWidth);
  // Only a label that is cut off gets its full text as tooltip: a text 180 pixels wide in a parent
  // of 150 does, one of exactly 150 does not. The parent's width is used because it is what limits
  // the visible part.
  if (scrollWidth > clientWidth) element->put_title(ATL::CComBSTR(ElementText(element).c_str()));
  return true;
}

void SetLinkUnderline(IHTMLElement* element, ELinkUnderline underline) {
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style)) || !style) return;
  auto held = ComPtr<IHTMLStyle>::Adopt(style);
  // Switches only the underline, so other text decorations of the element stay as they are.
  style->put_textDecorationUnderline(underline == ELinkUnderline::kUnderline ? VARIANT_TRUE : VARIANT_FALSE);
}

}  // namespace projvw
