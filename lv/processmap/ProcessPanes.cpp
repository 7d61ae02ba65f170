// The shared part of the process map's data panes: page filling, writing back, the key
// filter of numeric fields, errors at fields and the commands all data panes offer.

#include "lv/processmap/ProcessPanes.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/DateUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/processmap/CustomFieldRows.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/AutoReset.h"
#include "platform/base/Utf.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"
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

// The data panes' names of the panes ChangePane shows.
const GUID& PaneOfTab(const std::u16string& name) {
  if (name == u"variables_tab") return kVariablesPaneId;
  if (name == u"process_tab") return kProcessDataPaneId;
  if (name == u"lean_tab") return kLeanDataPaneId;
  return GUID_NULL;
}

}  // namespace

void FillFlowPaneInfo(TaskPaneInfo* info, const char16_t* title, const GUID& paneId) {
  const std::u16string_view text(title);
  const size_t length = std::min<size_t>(text.size(), std::size(info->title) - 1);
  std::copy_n(text.data(), length, info->title);
  info->title[length] = 0;
  info->kind = 2;
  info->flags = 0;
  info->paneId = paneId;
}

void WriteFlowPanePage(char* buffer, const char* page) {
  const std::string path = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "panes/" + page;
  const size_t length = std::min<size_t>(path.size(), kTaskPaneBufferBytes - 1);
  std::memcpy(buffer, path.data(), length);
  buffer[length] = 0;
}

void EnableLayoutPage(IHTMLDocument2* page, bool alignEnabled, bool spacingEnabled) {
  webtext::ScopedVariant align, spacing;
  align.v.vt = spacing.v.vt = VT_BOOL;
  align.v.boolVal = alignEnabled ? VARIANT_TRUE : VARIANT_FALSE;
  spacing.v.boolVal = spacingEnabled ? VARIANT_TRUE : VARIANT_FALSE;
  HtmlExecScript(page, u"enableAlign", nullptr, &align.v);
  HtmlExecScript(page, u"enableSpacing", nullptr, &spacing.v);
}

CCommonProcessPanes::CCommonProcessPanes(TFlowView* view) : m_view(view), m_dialogOwner(view) {
  if (auto* map = view ? dynamic_cast<CFlowDocument*>(view->GetDocument()) : nullptr) m_dataStore = map->GetDataStore();
}

// ---- Page ------------------------------------------------------------------------------

void CCommonProcessPanes::AttachDocument(IDispatch* document) {
  m_document = document;
  RefreshFields(u"");
  UpdateErrorMessage();
}

void CCommonProcessPanes::DetachDocument() {
  m_document = nullptr;
  if (vcl::TCustomForm* main = vcl::Application->MainForm()) vcl::PostMessage(main->Handle(), WM_CLOSE_BALLOONS, 0, 0);
}

ComPtr<IHTMLElement> CCommonProcessPanes::FindElement(const std::u16string& id) const {
  IHTMLElement* element = nullptr;
  if (!m_document || !FindElementByID(id, m_document, &element) || !element) return {};
  return ComPtr<IHTMLElement>::Adopt(element);
}

bool CCommonProcessPanes::ExecScript(const std::u16string& function, VARIANT* first, VARIANT* second,
                                     VARIANT* third) const {
  auto page = QueryAs<IHTMLDocument2>(m_document, IID_IHTMLDocument2);
  return page && HtmlExecScript(page.get(), function, nullptr, first, second, third);
}

void CCommonProcessPanes::UpdateErrorMessage() {
  if (!m_document) return;
  ScopedVariant text(m_message.c_str());
  ExecScript(u"setErrorMessage", &text.v);
}

// ---- The current item ------------------------------------------------------------------

void CCommonProcessPanes::SetCommentsBox(ECommentsBox state) {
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

void CCommonProcessPanes::SetCurrentItem(CDataItem* item, const std::u16string& message, bool force) {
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

void CCommonProcessPanes::RefreshFields(const std::u16string& filter) {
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

void CCommonProcessPanes::FillField(CCatalogItem& catalog, const std::u16string& property,
                                    const std::u16string& filter) {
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

std::u16string CCommonProcessPanes::ToStoredForm(const std::u16string& text, int dataFormat) const {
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

bool CCommonProcessPanes::SetDataProperty(const std::u16string& name, const std::u16string& text) {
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
  m_currentItem->SetProperty(name.c_str(), stored.c_str(),
                             control == CONTROLTYPE_MEMO ? CDataItem::paoPlainText : CDataItem::paoDefault);
  RefreshFields(name);
  return true;
}

// ---- Keys and errors -------------------------------------------------------------------

void CCommonProcessPanes::ValidateKey(const std::u16string& name, const std::u16string& text) {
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

void CCommonProcessPanes::ShowError(const std::u16string& message, const std::u16string& elementId) {
  ComPtr<IHTMLElement> element = FindElement(elementId);
  if (!element) return;
  int x = 0, y = 0;
  GetElementPositionOnScreen(element.get(), &x, &y);
  ShowBalloonHintAt(message, bkError, x, y);
  if (auto focusable = QueryAs<IHTMLElement2>(element.get(), IID_IHTMLElement2)) focusable->focus();
}

// ---- Commands --------------------------------------------------------------------------

void CCommonProcessPanes::ChangePane(const std::u16string& name) {
  auto* panes = servicehub::FindService<ITaskPaneService>(servicehub::kTaskPaneServiceGuid);
  if (!panes) return;
  if (ITaskPane* pane = panes->FindPaneByGuid(PaneOfTab(name))) panes->ShowPane(pane, spShow);
}

void CCommonProcessPanes::OpenDataStore(int tab) {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  CProjectDocument* project = projects && projects->IsAvailable() ? projects->GetProjectDoc() : nullptr;
  if (!project) return;
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (!views || !views->IsAvailable()) return;
  TBaseView* dataView = views->ShowDocument(project->GetDataDoc(), nullptr, u"");
  if (dataView) vcl::PostMessage(dataView->Handle(), kSelectProcessDataTabMessage, tab, 0);
}

CCommonProcessPanes::EFieldDialog CCommonProcessPanes::RunTypeFieldDialog(const char16_t* type,
                                                                          const char16_t* category,
                                                                          const std::u16string& name) {
  std::unique_ptr<TNewFieldDialog> dialog(vcl::New<TNewFieldDialog>(m_dialogOwner));
  dialog->Setup(type, category, name.c_str(), ftmAll);
  return dialog->ShowModal() == vcl::mrOk ? EFieldDialog::kAccepted : EFieldDialog::kCancelled;
}

void CCommonProcessPanes::RunFieldDialog(const std::u16string& category, const std::u16string& name, bool& accepted) {
  const bool ofVariables = category.find(u"var") != std::u16string::npos;
  const EFieldDialog result = ofVariables ? RunTypeFieldDialog(category.c_str(), u"", name)
                                          : RunTypeFieldDialog(u"activity", category.c_str(), name);
  accepted = result == EFieldDialog::kAccepted;
}

void CCommonProcessPanes::ExpandCustomSection() {
  if (!m_document) return;
  if (ComPtr<IHTMLElement> section = FindElement(u"custom_data_section")) SetElementDisplay(section.get(), u"block");
  if (ComPtr<IHTMLElement> toggle = FindElement(u"custom_data_toggle"))
    toggle->put_innerHTML(ATL::CComBSTR(u"<img src='images/minus16.gif'>"));
}

void CCommonProcessPanes::AddData(const std::u16string& category) {
  bool accepted = false;
  RunFieldDialog(category, u"", accepted);
  if (accepted) ExpandCustomSection();
}

void CCommonProcessPanes::EditData(const std::u16string& category, const std::u16string& name) {
  platform::AutoReset<bool> editing(m_editingField, true);
  bool accepted = false;
  RunFieldDialog(category, name, accepted);
  if (accepted) RefreshFields(u"");
}

CCommonProcessPanes::EFieldDialog CCommonProcessPanes::AddTypeField(const char16_t* catalogType) {
  const EFieldDialog result = RunTypeFieldDialog(catalogType, u"", u"");
  if (result == EFieldDialog::kAccepted) ExpandCustomSection();
  return result;
}

CCommonProcessPanes::EFieldDialog CCommonProcessPanes::EditTypeField(const char16_t* catalogType,
                                                                     const std::u16string& name) {
  platform::AutoReset<bool> editing(m_editingField, true);
  const EFieldDialog result = RunTypeFieldDialog(catalogType, u"", name);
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
