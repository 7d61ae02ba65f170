// The page binding of the data-entry panes: page filling, writing back, the key filter of
// numeric fields, errors at fields and the custom field commands.

#include "lv/viewbase/DataPaneFields.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/FlowActivity.h"
#include "groundwork/DateUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/DiagramDocumentBinding.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;
using webtext::QueryAs;
using webtext::ScopedVariant;

namespace {

// The catalog's flag of the property as text.
std::u16string Flag(CCatalogItem& catalog, const std::u16string& property, EPropertyFlag flag) {
  return catalog.GetPropertyFlag(property.c_str(), flag, nullptr);
}

int LeadingFlag(CCatalogItem& catalog, const std::u16string& property, EPropertyFlag flag) {
  return groundwork::LeadingIntToInt(Flag(catalog, property, flag).c_str());
}

int FlagOr(CCatalogItem& catalog, const std::u16string& property, EPropertyFlag flag, int defaultValue) {
  return groundwork::BaseStrToInt(Flag(catalog, property, flag).c_str(), defaultValue);
}

void SetStyle(IHTMLElement* element, const char16_t* backgroundColour) {
  IHTMLStyle* style = nullptr;
  if (FAILED(element->get_style(&style)) || !style) return;
  auto held = ComPtr<IHTMLStyle>::Adopt(style);
  ScopedVariant colour(backgroundColour);
  held->put_backgroundColor(colour.v);
}

}  // namespace

// ---- Page ------------------------------------------------------------------------------

void CDataPaneFields::AttachDocument(IDispatch* document) {
  m_document = document;
  RefreshFields(u"");
  UpdateErrorMessage();
}

void CDataPaneFields::DetachDocument() {
  m_document = nullptr;
  if (vcl::TCustomForm* main = vcl::Application->MainForm()) vcl::PostMessage(main->Handle(), WM_CLOSE_BALLOONS, 0, 0);
}

ComPtr<IHTMLElement> CDataPaneFields::FindElement(const std::u16string& id) const {
  IHTMLElement* element = nullptr;
  if (!m_document || !FindElementByID(id, m_document, &element) || !element) return {};
  return ComPtr<IHTMLElement>::Adopt(element);
}

bool CDataPaneFields::ExecScript(const std::u16string& function, VARIANT* first, VARIANT* second,
                                 VARIANT* third) const {
  auto page = QueryAs<IHTMLDocument2>(m_document, IID_IHTMLDocument2);
  return page && HtmlExecScript(page.get(), function, nullptr, first, second, third);
}

void CDataPaneFields::UpdateErrorMessage() {
  if (!m_document) return;
  ScopedVariant text(m_message.c_str());
  ExecScript(u"setErrorMessage", &text.v);
}

// ---- The current item ------------------------------------------------------------------

void CDataPaneFields::SetCommentsBox(ECommentsBox state) {
  ComPtr<IHTMLElement> comments = FindElement(u"comments");
  if (!comments) return;
  ATL::CComBSTR disabled(u"disabled");
  if (state == ECommentsBox::kDisabled) {
    ScopedVariant yes(u"true");
    comments->setAttribute(disabled, yes.v, 0);
    SetStyle(comments.get(), u"lightgrey");
    return;
  }
  VARIANT_BOOL removed = VARIANT_FALSE;
  comments->removeAttribute(disabled, 0, &removed);
  SetStyle(comments.get(), u"white");
}

void CDataPaneFields::SetCurrentItem(CDataItem* item, const std::u16string& message, bool force) {
  if (item == m_currentItem && !force && message == m_message) {
    if (!m_message.empty()) SetCommentsBox(ECommentsBox::kDisabled);
    return;
  }
  m_currentItem = item;
  if (message != m_message) {
    m_message = message;
    UpdateErrorMessage();
  }
  SetCommentsBox(ECommentsBox::kEnabled);
  if (m_document)
    RefreshFields(u"");
  else
    ReloadPage();
  OnCurrentItemChanged();
}

// ---- Filling the fields ----------------------------------------------------------------

void CDataPaneFields::RefreshFields(const std::u16string& filter) {
  if (!m_document || !m_dataStore) return;
  const char16_t* type = GetItemType();
  CCatalogItem* catalog = type ? m_dataStore->GetCatalogItemByType(type) : nullptr;
  if (!catalog) return;
  const std::vector<std::u16string> properties = catalog->GetPropertyList();
  // The value-added percentages are computed from each other: clear all three first.
  if (filter.empty() && std::find(properties.begin(), properties.end(), u"vapct") != properties.end()) {
    for (const char16_t* name : {u"vapct", u"bvapct", u"nvapct"}) {
      ScopedVariant id(name), empty(u"");
      ExecScript(u"set_value", &id.v, &empty.v);
    }
  }
  for (const std::u16string& property : properties) FillField(*catalog, property, filter);
}

void CDataPaneFields::FillField(CCatalogItem& catalog, const std::u16string& property, const std::u16string& filter) {
  std::u16string value, title;
  bool disabled = true;
  if (m_currentItem) {
    const int control = FlagOr(catalog, property, PF_CONTROLTYPE, 0);
    value = m_currentItem->GetProperty(property.c_str(),
                                       control == CONTROLTYPE_MEMO ? CDataItem::paoPlainText : CDataItem::paoDefault);
    if (property == u"sequenceid" && value.empty())
      if (auto* activity = dynamic_cast<CFlowActivity*>(m_currentItem))
        value = groundwork::BaseIntToStr(activity->GetTag(), 10);
    disabled = LeadingFlag(catalog, property, PF_READONLY) != 0;
    if (control == CONTROLTYPE_FORMULA && value.empty()) {
      title = m_currentItem->GetProperty(property.c_str(), CDataItem::paoFormulaMessage);
      if (!title.empty()) value.assign(1, u'*');
    }
  } else {
    value = groundwork::ConvertHtmlToPlainText(Flag(catalog, property, PF_DEFAULT).c_str(), true);
  }
  if (title.empty()) AdjustFieldValue(property, value, disabled);
  // A refresh for one field also refreshes the read-only ones, which may be computed from it.
  if (!filter.empty() && filter != property && !disabled) return;
  value = catalog.GetDisplayValue(property.c_str(), value.c_str());
  ScopedVariant id(property.c_str()), text(value.c_str()), tip(title.c_str()), readOnly;
  readOnly.v.vt = VT_BOOL;
  readOnly.v.boolVal = disabled ? VARIANT_TRUE : VARIANT_FALSE;
  ExecScript(u"set_value", &id.v, &text.v);
  ExecScript(u"set_disabled", &id.v, &readOnly.v);
  ExecScript(u"set_title", &id.v, &tip.v);
}

// ---- Writing a value -------------------------------------------------------------------

std::u16string CDataPaneFields::ToStoredForm(const std::u16string& text, int dataFormat) const {
  if (dataFormat == DATAFORMAT_INT || dataFormat == DATAFORMAT_FLOAT) {
    std::u16string raw = text;
    if (groundwork::IsNumber(text.c_str(), groundwork::eUserFormat)) groundwork::UserToRaw(text.c_str(), raw);
    return raw;
  }
  if (dataFormat != DATAFORMAT_DATE || text.empty()) return text;
  // A text that is no date becomes one no date validation accepts, so that the field's
  // own error is shown.
  if (!groundwork::IsDateFormat(text.c_str(), LOCALE_USER_DEFAULT)) return u"abc";
  double date = 0;
  groundwork::ConvertStrToDate(text.c_str(), &date, LOCALE_USER_DEFAULT);
  return date != 0 ? groundwork::DoubleToStr(date, groundwork::eRawFormat) : text;
}

bool CDataPaneFields::SetDataProperty(const std::u16string& name, const std::u16string& text) {
  CCatalogItem* catalog = m_currentItem && m_dataStore && m_currentItem->GetItemType()
                              ? m_dataStore->GetCatalogItemByType(m_currentItem->GetItemType())
                              : nullptr;
  if (!catalog) return true;
  const int dataFormat = FlagOr(*catalog, name, PF_DATAFORMAT, DATAFORMAT_INT);
  const int control = FlagOr(*catalog, name, PF_CONTROLTYPE, CONTROLTYPE_SINGLE);
  if (control == CONTROLTYPE_FORMULA) return true;  // computed: nothing to write
  const std::u16string stored = ToStoredForm(text, dataFormat);
  if (!catalog->Validate(m_currentItem, name.c_str(), stored.c_str(), CCatalogItem::voListIndex)) {
    ShowError(catalog->GetValidateError(), name);
    return false;
  }
  // One commit is one undo step of the diagram showing the item, whatever it changes.
  const TUserCommand command;
  m_currentItem->SetProperty(name.c_str(), stored.c_str(),
                             control == CONTROLTYPE_MEMO ? CDataItem::paoPlainText : CDataItem::paoDefault);
  RefreshFields(name);
  return true;
}

// ---- Keys and errors -------------------------------------------------------------------

void CDataPaneFields::ValidateKey(const std::u16string& name, const std::u16string& text) {
  if (!m_document || !m_currentItem || !m_dataStore || !m_currentItem->GetItemType()) return;
  IHTMLEventObj* raw = nullptr;
  GetLastEvent(m_document, &raw);
  if (!raw) return;
  auto event = ComPtr<IHTMLEventObj>::Adopt(raw);
  CCatalogItem* catalog = m_dataStore->GetCatalogItemByType(m_currentItem->GetItemType());
  if (!catalog) return;
  const int dataFormat = LeadingFlag(*catalog, name, PF_DATAFORMAT);
  if (dataFormat != DATAFORMAT_INT && dataFormat != DATAFORMAT_FLOAT) return;
  LONG code = 0;
  event->get_keyCode(&code);
  int start = 0, end = 0;
  IHTMLElement* source = nullptr;
  if (SUCCEEDED(event->get_srcElement(&source)) && source) {
    auto held = ComPtr<IHTMLElement>::Adopt(source);
    if (auto input = QueryAs<IHTMLInputElement>(held.get(), IID_IHTMLInputElement))
      GetInputCursorPos(input.get(), &start, &end);
  }
  const bool noNegatives = LeadingFlag(*catalog, name, PF_MIN) > 0;
  char16_t key = static_cast<char16_t>(code);
  IsNumericKeyAllowed(key, text, start, end, /*noDecimals=*/dataFormat == DATAFORMAT_INT, noNegatives);
  if (key != static_cast<char16_t>(code)) event->put_keyCode(key);
}

void CDataPaneFields::ShowError(const std::u16string& message, const std::u16string& elementId) {
  ComPtr<IHTMLElement> element = FindElement(elementId);
  if (!element) return;
  int x = 0, y = 0;
  GetElementPositionOnScreen(element.get(), &x, &y);
  ShowBalloonHintAt(message, bkError, x, y);
  if (auto focusable = QueryAs<IHTMLElement2>(element.get(), IID_IHTMLElement2)) focusable->focus();
}

// ---- Commands --------------------------------------------------------------------------

void CDataPaneFields::ExpandCustomSection() {
  if (!m_document) return;
  if (ComPtr<IHTMLElement> section = FindElement(u"custom_data_section")) SetElementDisplay(section.get(), u"block");
  if (ComPtr<IHTMLElement> toggle = FindElement(u"custom_data_toggle"))
    toggle->put_innerHTML(ATL::CComBSTR(u"<img src='images/minus16.gif'>"));
}

CDataPaneFields::EFieldDialog CDataPaneFields::RunFieldDialog(const char16_t* catalogType, const char16_t* category,
                                                              const std::u16string& name) {
  const bool accepted = m_fieldDialog && m_fieldDialog(m_dialogOwner, catalogType, category, name);
  return accepted ? EFieldDialog::kAccepted : EFieldDialog::kCancelled;
}

CDataPaneFields::EFieldDialog CDataPaneFields::AddField(const char16_t* catalogType, const char16_t* category) {
  const EFieldDialog result = RunFieldDialog(catalogType, category, u"");
  if (result == EFieldDialog::kAccepted) ExpandCustomSection();
  return result;
}

CDataPaneFields::EFieldDialog CDataPaneFields::EditField(const char16_t* catalogType, const char16_t* category,
                                                         const std::u16string& name) {
  platform::AutoReset<bool> editing(m_editingField, true);
  const EFieldDialog result = RunFieldDialog(catalogType, category, name);
  if (result == EFieldDialog::kAccepted) RefreshFields(u"");
  return result;
}

std::u16string PercentToFraction(const std::u16string& typed) {
  if (typed.empty() || !groundwork::IsNumber(typed.c_str(), groundwork::eUserFormat)) return typed;
  return groundwork::DoubleToStr(groundwork::StrToDouble(typed.c_str(), groundwork::eUserFormat, 0) * 0.01,
                                 groundwork::eUserFormat);
}

std::u16string FractionToPercent(const std::u16string& raw) {
  if (raw.empty()) return raw;
  return groundwork::DoubleToStr(groundwork::StrToDouble(raw.c_str(), groundwork::eRawFormat, 0) * 100,
                                 groundwork::eRawFormat);
}
