// The form view's pop-up values: the rotated-text editor's value and commit, and the
// quick-fill menu of text and rotated-text controls.

#include <string>

#include "core/catalog/CatalogItem.h"
#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormXMLUpdate.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/formview/ControlValues.h"
#include "lv/formview/FormView.h"
#include "lv/formview/QuickFill.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/htmlview/RotatedTextHeight.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/vcl/Menus.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;
using webtext::QueryAs;

std::u16string TFormView::GetRotatedTextValue(IHTMLElement* element) {
  _xmlDoc* data = m_formDoc ? m_formDoc->GetDataXmlDoc() : nullptr;
  if (!element || !data) return {};
  std::u16string tableId, section;
  int row = -1, column = -1;
  GetDataTableLocation(element, tableId, section, row, column);
  std::vector<CListItemInfo> items;
  CFormXMLDataUpdate reader(data);
  const std::string stored = reader.GetData(
      fxctRotatedText, groundwork::ToUtf8(GetHTMLNodeAttributeText(element, u"id")).c_str(),
      groundwork::ToUtf8(tableId).c_str(), groundwork::ToUtf8(section).c_str(), row, column, items, nullptr, nullptr);
  CFormCtrlDataValidation display;
  InitDataValidationFromElement(display, element);
  return display.StorageToUser(groundwork::FromUtf8(stored).c_str());
}

bool TFormView::CommitControlValue(IHTMLElement* element, const std::u16string& text, std::u16string& message) {
  message.clear();
  if (!element) return false;
  const std::u16string dataSrc = GetHTMLNodeAttributeText(element, u"clv:datasrc");
  const std::u16string dataId = GetHTMLNodeAttributeText(element, u"clv:dataid");
  CDataStore* store = m_formDoc ? m_formDoc->GetDataStore() : nullptr;
  if (!dataSrc.empty() && !dataId.empty() && store) {
    std::u16string itemType, property;
    SplitDataSrcPath(dataSrc.c_str(), itemType, property);
    CDataItem* item = GetDataItemFromGUID(groundwork::StringToGUID(dataId.c_str()), itemType.c_str(), store);
    CCatalogItem* catalog = store->GetCatalogItemByType(itemType.c_str());
    if (catalog && !catalog->Validate(item, property.c_str(), text.c_str(), CCatalogItem::EValidateOption{})) {
      message = catalog->GetValidateError();
      return false;
    }
  }
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element);
  const std::u16string stored = validation.UserToStorage(text.c_str());
  if (!validation.Validate(stored.c_str(), message, /*userForm=*/false)) return false;
  SetHTMLNodeAttribute(element, u"clv:value", stored.c_str());
  SaveControlValue(element);
  SetHTMLNodeAttribute(element, u"clv:display-value", validation.Format(stored.c_str(), /*userForm=*/false).c_str());
  return true;
}

// ---- Quick fill -----------------------------------------------------------------------

void TFormView::OnQuickFillHasItems(IDispatch* element, VARIANT_BOOL* hasItems) {
  if (!hasItems) return;
  auto control = QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  const bool offered = control && !IsControlReadOnly(control.get()) &&
                       !GetQuickFillItems(control.get(), m_formDoc ? m_formDoc->GetDataXmlDoc() : nullptr,
                                          m_formDoc ? m_formDoc->GetDataStore() : nullptr)
                            .values.empty();
  *hasItems = offered ? VARIANT_TRUE : VARIANT_FALSE;
}

void TFormView::OnQuickFillClick(IDispatch* element) {
  m_quickFillTarget = QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  // The painter's button may stand beside a control that has been locked since.
  if (!m_quickFillTarget || IsControlReadOnly(m_quickFillTarget.get())) return;
  const QuickFillItems items =
      GetQuickFillItems(m_quickFillTarget.get(), m_formDoc ? m_formDoc->GetDataXmlDoc() : nullptr,
                        m_formDoc ? m_formDoc->GetDataStore() : nullptr);
  if (items.values.empty()) return;
  pmQuickFill->Items()->Clear();
  if (!items.caption.empty()) {
    auto* caption = new vcl::TMenuItem(pmQuickFill);
    caption->SetCaption(items.caption);
    caption->SetEnabled(false);
    caption->SetDefault(true);
    pmQuickFill->Items()->Add(caption);
    auto* separator = new vcl::TMenuItem(pmQuickFill);
    separator->SetCaption(u"-");
    pmQuickFill->Items()->Add(separator);
  }
  for (size_t i = 0; i < items.values.size(); ++i) {
    auto* item = new vcl::TMenuItem(pmQuickFill);
    item->SetName(u"miQuickFill" + groundwork::BaseIntToStr(static_cast<int>(i) + 1, 10));
    item->SetCaption(EscapeMenuAmpersands(items.values[i]));
    item->OnClick = [this](vcl::TObject* sender) { OnQuickFillPopupClick(sender); };
    pmQuickFill->Items()->Add(item);
  }
  gfx::Rect place;
  GetElementPositionOnScreen(m_quickFillTarget.get(), &place);
  pmQuickFill->Popup(place.right, place.bottom);
}

void TFormView::OnQuickFillPopupClick(vcl::TObject* sender) {
  auto* item = dynamic_cast<vcl::TMenuItem*>(sender);
  IHTMLElement* target = m_quickFillTarget.get();
  if (!item || !target || IsControlReadOnly(target)) return;
  std::u16string value = item->Caption();
  groundwork::StringReplace(value, u"&&", u"&");
  switch (CheckSelectedControlType(target, nullptr)) {
    case eSelTextBox:
      SetHTMLNodeText(target, value.c_str());
      CommitElementValue(target, EReformat::kNo);
      break;
    case eSelRotatedText: {
      std::u16string message;
      CommitControlValue(target, value, message);
      ResetRotatedTextHeightInTable(target);
      break;
    }
    default: break;
  }
}
