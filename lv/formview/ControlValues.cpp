/*
 * Carries values in both directions between the controls of a form page and the form's data XML.
 * StoreControlValue reads a control into a PageValue according to its kind and passes it to the
 * update unless it is refused. LoadControlValue fetches the stored value, converts it for display
 * or editing and writes it into the control by kind. Both use GetDataTableLocation to find the
 * table row and column that the control lies in, and each direction has to understand the form the
 * other one writes.
 */
#include "lv/formview/ControlValues.h"

#include <vector>

#include "core/forms/FormCtrlDataValidation.h"
#include "core/forms/FormCtrlMarkup.h"
#include "core/forms/FormXMLUpdate.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/formview/PageCleanUp.h"
#include "lv/htmlview/ElementMarkup.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/htmlview/MergedCells.h"
#include "lv/htmlview/RotatedTextHeight.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/base/WinTypes.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

namespace {

using platform::ComPtr;
using platform::ToUtf8;
using webtext::QueryAs;

// Caret shown, scrolled into view, at the end of the content.
constexpr int kCaretAtEndFlags = 11;

// A null BSTR becomes an empty string. The length comes from the BSTR itself, so embedded null
// characters do not cut the text short.
std::u16string Text(const ATL::CComBSTR& text) {
  return text.m_str ? std::u16string(text.m_str, text.Length()) : std::u16string();
}

std::u16string IdOf(IHTMLElement* element) {
  ATL::CComBSTR id;
  if (!element || FAILED(element->get_id(&id.m_str))) return {};
  return Text(id);
}

// Check boxes and radio buttons are inputs inside the element that carries the field's id, so
// their value is filed under the parent. The parent reference is owned by the caller and released
// through Adopt; without a parent the id is empty.
std::u16string ParentId(IHTMLElement* element) {
  IHTMLElement* parent = nullptr;
  element->get_parentElement(&parent);
  return IdOf(ComPtr<IHTMLElement>::Adopt(parent).get());
}

std::u16string NodeText(IHTMLElement* element) {
  std::u16string text;
  GetHTMLNodeText(element, text);
  return text;
}

// The value that a control of the page holds, with its code in the data XML.
struct PageValue {
  // While this stays fxctNone there is nothing to store, and StoreControlValue returns false.
  EFormXMLControlType code = fxctNone;
  std::u16string fieldId;
  std::u16string value;
  // Set when the control holds something that cannot be stored as its type.
  bool refused = false;
};

void ReadInput(IHTMLInputElement* input, IHTMLElement* element, PageValue& page) {
  ATL::CComBSTR type;
  input->get_type(&type.m_str);
  VARIANT_BOOL checked = VARIANT_FALSE;
  input->get_checked(&checked);
  if (Text(type) == u"checkbox") {
    page = {fxctCheck, ParentId(element), checked ? u"checked" : u"", false};
  } else if (Text(type) == u"radio") {
    // An unchecked radio button sets only the field id and leaves the code at fxctNone, so it
    // stores nothing. The checked one stores its index in the group as a decimal number.
    page.fieldId = ParentId(element);
    if (checked)
      page = {fxctOptionGroup, page.fieldId, groundwork::BaseIntToStr(GetRadioButtonIndex(element), 10), false};
  }
}

void ReadSelect(IHTMLSelectElement* select, PageValue& page) {
  ATL::CComBSTR type;
  select->get_type(&type.m_str);
  LONG index = -1;
  select->get_selectedIndex(&index);
  page.code = Text(type) == u"select-multiple" ? fxctList : fxctDropDown;
  // What is stored is the zero-based index and not the option's text: the third option gives "2".
  // With nothing selected the index is -1 and the value is empty.
  page.value = index >= 0 ? groundwork::BaseIntToStr(static_cast<int>(index), 10) : u"";
}

void ReadText(IHTMLElement* element, PageValue& page) {
  std::u16string text = NodeText(element);
  const std::u16string trimmed = groundwork::Trim(text.c_str());
  // The trimmed text is also written back to the page, so " 12 " becomes "12" for the user as
  // well. The page is touched only if trimming changed something.
  if (!text.empty() && trimmed != text) {
    SetHTMLNodeText(element, trimmed.c_str());
    text = trimmed;
  }
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element);
  // The text is converted from the user's form first and then validated in storage form, hence
  // userForm is false below.
  const std::u16string stored = validation.UserToStorage(text.c_str());
  std::u16string message;
  // A typed text that is no number of the data type converts to nothing: refused too.
  page.refused = !validation.Validate(stored.c_str(), message, /*userForm=*/false) || (!text.empty() && stored.empty());
  page.code = fxctText;
  page.value = stored;
}

void ReadDate(IHTMLElement* element, PageValue& page) {
  const std::u16string text = NodeText(element);
  page.code = fxctDate;
  // An empty date is a valid value and is stored as empty, which lets the user clear the field.
  if (text.empty()) return;
  double date = 0.0;
  // Read by the user's locale but written as year, month and day in fixed order, so that the
  // stored date does not depend on that locale. If either step fails the value is refused.
  page.refused = !groundwork::ConvertStrToDate(text.c_str(), &date, LOCALE_USER_DEFAULT) ||
                 !groundwork::ConvertDateToStr(date, u"yyyy-MM-dd", page.value, LOCALE_USER_DEFAULT);
}

void ReadRichText(IHTMLElement* element, PageValue& page) {
  // The walk works on the page itself and comes before the markup is read, so the stored value
  // reflects it. The replacement below changes only the text to be stored.
  CHtmlElemRemoveFontBgColor fonts;
  IterateHtmlDocDown(element, &fonts);
  page.code = fxctRichText;
  page.value = InnerHtml(element);
  groundwork::StringReplace(page.value, u"xmlns=\"\"", u"");
}

PageValue ReadPageValue(IHTMLElement* element, const std::u16string& id) {
  PageValue page;
  page.fieldId = id;
  const std::u16string kind = GetHTMLNodeAttributeText(element, u"clv:control");
  // Inputs and selects are recognised by their DOM interface, the rest by the clv:control
  // attribute. An element that matches nothing keeps the code fxctNone.
  if (auto input = QueryAs<IHTMLInputElement>(element, IID_IHTMLInputElement)) {
    ReadInput(input.get(), element, page);
  } else if (auto select = QueryAs<IHTMLSelectElement>(element, IID_IHTMLSelectElement)) {
    ReadSelect(select.get(), page);
  } else if (kind == u"text") {
    ReadText(element, page);
  } else if (kind == u"date") {
    ReadDate(element, page);
  } else if (kind == u"richtext") {
    ReadRichText(element, page);
  } else if (kind == u"rotatedtext") {
    page.code = fxctRotatedText;
    // Taken from the attribute that LoadByKind fills with the stored form, so no conversion is
    // needed; the text for display is kept in a separate attribute.
    page.value = GetHTMLNodeAttributeText(element, u"clv:value");
  }
  return page;
}

int MergedRowSpan(IHTMLElement* element, EMergedCells merged) {
  // The span is looked up only if the caller asks for it and the control is marked for merging.
  // Otherwise, and for a control outside a TD, the value applies to a single row.
  if (merged != EMergedCells::kUseRowSpan || GetHTMLNodeAttributeText(element, u"clv:merge-cells") != u"true") return 1;
  CHtmlElemFindByTagName cell(u"TD", /*stopAtFirst=*/true);
  IterateHtmlDocUp(element, &cell);
  IHTMLElement* found = nullptr;
  cell.GetElement(&found, 0);
  if (!found) return 1;
  return GetCellRowSpan(ComPtr<IHTMLElement>::Adopt(found).get());
}

}  // namespace

// Outputs are written only as far as the place is known. Outside a data table nothing is set, and
// without a section only the table id is. Callers therefore start with empty strings and zeros,
// which then stand for a control outside a table.
void GetDataTableLocation(IHTMLElement* element, std::u16string& tableId, std::u16string& section, int& row,
                          int& column) {
  CHtmlElemFindDataTableAttr place;
  IterateHtmlDocUp(element, &place);
  const std::u16string id = place.GetDataTableID();
  if (id.empty()) return;
  tableId = id;
  const std::u16string found = place.GetTableSection();
  if (found.empty()) return;
  if (found == u"header") section = u"Header";
  if (found == u"body") section = u"Body";
  if (found == u"footer") section = u"Footer";
  row = place.GetRepeatRowIndex();
  column = place.GetRepeatColIndex();
}

bool StoreControlValue(IHTMLElement* element, CFormXMLDataUpdate& update, EMergedCells merged) {
  const std::u16string id = IdOf(element);
  if (id.empty()) return false;
  std::u16string tableId, section;
  int row = 0;
  int column = 0;
  GetDataTableLocation(element, tableId, section, row, column);
  const PageValue page = ReadPageValue(element, id);
  // A refused value leaves the data as it was. The caller sees false here just as for an element
  // without an id or of an unknown kind.
  if (page.refused || page.code == fxctNone) return false;
  return update.Update(page.code, ToUtf8(page.fieldId).c_str(), ToUtf8(page.value).c_str(), ToUtf8(tableId).c_str(),
                       ToUtf8(section).c_str(), row, column, MergedRowSpan(element, merged));
}

std::u16string OptionGroupMarkup(const std::u16string& group, const std::vector<OptionItem>& items,
                                 EOptionLayout layout, const std::vector<std::u16string>& buttonIds) {
  std::u16string html;
  // Stops at the shorter of the two lists, so an item without a button id gets no button. The
  // shared name makes the buttons one group, and each label refers to its button by id.
  for (size_t i = 0; i < items.size() && i < buttonIds.size(); ++i) {
    const OptionItem& item = items[i];
    const std::u16string& id = buttonIds[i];
    html += u"<input id=\"" + EscapeCLVAttribValue(id) + u"\" type=\"radio\" name=\"" + EscapeCLVAttribValue(group) +
            u"\" value=\"" + EscapeCLVAttribValue(item.value) + u"\" " + (item.selected ? u"checked" : u"") +
            u" clv:control=\"optionbutton\"/> <label for=\"" + EscapeCLVAttribValue(id) + u"\">" +
            EscapeCLVText(item.text) + u"</label>";
    // Breaks go between the buttons and not after the last: three stacked items get two.
    if (layout == EOptionLayout::kStack && i + 1 < items.size()) html += u"<br>";
  }
  return html;
}

namespace {

// What LoadControlValue puts into one control.
struct StoredValue {
  // The value as the data XML holds it, in UTF-8; dates and rotated text need it besides the
  // converted form.
  std::string stored;
  // The value converted by the validation, for display or for editing depending on the flags.
  std::u16string shown;
  std::vector<CListItemInfo> items;
  std::u16string tooltip;
  int flags;
};

// Returns -1 if no item is selected, which as a select's index means no selection.
int FirstSelected(const std::vector<CListItemInfo>& items) {
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].m_bSelected) return static_cast<int>(i);
  return -1;
}

void SetCaretAtEnd(IHTMLElement* element, int flags) {
  if (flags & kLoadCaretAtEnd) MoveCaret(element, kCaretAtEndFlags);
}

void LoadDate(IHTMLElement* element, const StoredValue& value) {
  const std::u16string stored = platform::FromUtf8(value.stored);
  std::u16string text;
  // Dates start from the stored form instead of value.shown. For editing the date is written in
  // the user's locale, and an empty or unreadable one leaves the control empty.
  if (value.flags & kLoadDisplayForm) {
    text = FormatDateForDisplay(element, stored.c_str());
  } else {
    double date = 0.0;
    if (!groundwork::ConvertStrToDate(stored.c_str(), &date, LOCALE_USER_DEFAULT) ||
        !groundwork::ConvertDateToStr(date, u"ddddd", text, LOCALE_USER_DEFAULT))
      text.clear();
  }
  SetHTMLNodeText(element, text.c_str());
  SetCaretAtEnd(element, value.flags);
}

void RebuildOptions(IHTMLElement* element, const std::vector<CListItemInfo>& items) {
  auto node = QueryAs<IHTMLDOMNode>(element, IID_IHTMLDOMNode);
  CHtmlElemFindByTagName options(u"OPTION", /*stopAtFirst=*/false);
  IterateHtmlDocDown(element, &options);
  for (int i = options.GetNumberOfElements() - 1; i >= 0; --i) {
    IHTMLElement* option = nullptr;
    options.GetElement(&option, i);
    // removeNode with VARIANT_TRUE takes the option's text along with it. It hands back a
    // reference to the removed node, which must be released, as must the one from appendChild
    // below.
    IHTMLDOMNode* removed = nullptr;
    QueryAs<IHTMLDOMNode>(ComPtr<IHTMLElement>::Adopt(option).get(), IID_IHTMLDOMNode)
        ->removeNode(VARIANT_TRUE, &removed);
    if (removed) removed->Release();
  }
  IDispatch* owner = nullptr;
  element->get_document(&owner);
  auto document = QueryAs<IHTMLDocument2>(ComPtr<IDispatch>::Adopt(owner).get(), IID_IHTMLDocument2);
  for (const CListItemInfo& item : items) {
    IHTMLElement* made = nullptr;
    if (!document || FAILED(document->createElement(ATL::CComBSTR(u"OPTION"), &made)) || !made) continue;
    auto option = ComPtr<IHTMLElement>::Adopt(made);
    SetHTMLNodeText(option.get(), platform::FromUtf8(item.m_strText).c_str());
    SetHTMLNodeAttribute(option.get(), u"value", platform::FromUtf8(item.m_strValue).c_str());
    IHTMLDOMNode* appended = nullptr;
    node->appendChild(QueryAs<IHTMLDOMNode>(option.get(), IID_IHTMLDOMNode).get(), &appended);
    if (appended) appended->Release();
  }
}

void LoadList(IHTMLElement* element, const StoredValue& value) {
  // Only a list bound to a data source gets new options; otherwise the page's own options stay.
  // The selection is set afterwards, since its index counts within the rebuilt list.
  if (!GetHTMLNodeAttributeText(element, u"clv:datasrc").empty()) RebuildOptions(element, value.items);
  if (auto select = QueryAs<IHTMLSelectElement>(element, IID_IHTMLSelectElement))
    select->put_selectedIndex(FirstSelected(value.items));
}

void LoadOptionGroup(IHTMLElement* element, const StoredValue& value, bool* rebuilt) {
  if (GetHTMLNodeAttributeText(element, u"clv:datasrc").empty()) {
    CheckRadioButton(element, FirstSelected(value.items));
    return;
  }
  // The group name and the button ids are new on each load. Copies of one control in several table
  // rows would otherwise share a name, and checking a button in one row would clear the one in
  // another.
  const std::u16string group = groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/false);
  std::vector<OptionItem> items;
  std::vector<std::u16string> ids;
  for (const CListItemInfo& item : value.items) {
    items.push_back({platform::FromUtf8(item.m_strText), platform::FromUtf8(item.m_strValue), item.m_bSelected});
    ids.push_back(groundwork::GUIDToString(groundwork::CreateGUID(), /*withoutBraces=*/false));
  }
  const EOptionLayout layout = GetHTMLNodeAttributeText(element, u"clv:controllayout") == u"stack"
                                   ? EOptionLayout::kStack
                                   : EOptionLayout::kFlow;
  element->put_innerHTML(ATL::CComBSTR(OptionGroupMarkup(group, items, layout, ids).c_str()));
  // Tells the caller that the buttons are new elements, so references to the old ones no longer
  // lead to the page's content.
  if (rebuilt) *rebuilt = true;
}

void LoadCheck(IHTMLElement* element, const StoredValue& value) {
  CHtmlElemFindByTagName input(u"INPUT", /*stopAtFirst=*/true);
  IterateHtmlDocDown(element, &input);
  IHTMLElement* found = nullptr;
  input.GetElement(&found, 0);
  auto box = QueryAs<IHTMLInputElement>(ComPtr<IHTMLElement>::Adopt(found).get(), IID_IHTMLInputElement);
  // Counterpart of ReadInput: the word "checked" sets the box, and an empty or other value clears
  // it.
  if (box) box->put_checked(value.shown == u"checked" ? VARIANT_TRUE : VARIANT_FALSE);
}

void LoadByKind(IHTMLElement* element, const std::u16string& kind, const StoredValue& value, bool* rotatedTextSet,
                bool* optionGroupRebuilt) {
  const bool textOnly = GetHTMLNodeAttributeText(element, u"clv:datatype") == u"text";
  // The numbers-only flag passes over text and rotated text whose data type is text; the other
  // kinds do not look at it.
  const bool skipText = (value.flags & kLoadNumbersOnly) && textOnly;
  const bool keepLists = value.flags & kLoadKeepLists;
  if (kind == u"text" && !skipText) {
    SetHTMLNodeText(element, value.shown.c_str());
    if (!value.tooltip.empty()) element->put_title(ATL::CComBSTR(value.tooltip.c_str()));
    SetCaretAtEnd(element, value.flags);
  } else if (kind == u"date") {
    LoadDate(element, value);
  } else if (kind == u"rotatedtext" && !skipText) {
    // Both forms are kept on the element: ReadPageValue later stores clv:value as it is, and
    // clv:display-value holds the converted text.
    SetHTMLNodeAttribute(element, u"clv:value", platform::FromUtf8(value.stored).c_str());
    SetHTMLNodeAttribute(element, u"clv:display-value", value.shown.c_str());
    if (!(value.flags & kLoadKeepRotatedCells)) ResetRotatedTextHeightInTable(element);
    if (rotatedTextSet) *rotatedTextSet = true;
  } else if (kind == u"richtext" && !(value.flags & kLoadKeepRichText)) {
    // Equal markup is not written again, because setting innerHTML replaces the child nodes even
    // when the content is the same.
    if (InnerHtml(element) != value.shown) element->put_innerHTML(ATL::CComBSTR(value.shown.c_str()));
    SetCaretAtEnd(element, value.flags);
  } else if ((kind == u"list" || kind == u"dropdown") && !keepLists) {
    LoadList(element, value);
  } else if (kind == u"optiongroup" && !keepLists) {
    LoadOptionGroup(element, value, optionGroupRebuilt);
  } else if (kind == u"check" && !keepLists) {
    LoadCheck(element, value);
  }
}

}  // namespace

void LoadControlValue(IHTMLElement* element, _xmlDoc* dataXml, int flags, bool* rotatedTextSet,
                      bool* optionGroupRebuilt) {
  if (!element) return;
  const std::u16string id = IdOf(element);
  const std::u16string kind = GetHTMLNodeAttributeText(element, u"clv:control");
  std::u16string tableId, section;
  int row = 0;
  int column = 0;
  GetDataTableLocation(element, tableId, section, row, column);
  StoredValue value{{}, {}, {}, {}, flags};
  bool disabled = false;
  // One call yields the value, the list items, the disabled state and the tooltip, for the place
  // that GetDataTableLocation found.
  value.stored =
      GetFormXMLData(dataXml, CtrlStringToCtrlType(ToUtf8(kind).c_str()), ToUtf8(id).c_str(), ToUtf8(tableId).c_str(),
                     ToUtf8(section).c_str(), row, column, value.items, &disabled, &value.tooltip);
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element);
  const std::u16string stored = platform::FromUtf8(value.stored);
  // The display form applies the control's number format, while the editing form is what
  // UserToStorage in ReadText converts back.
  value.shown = flags & kLoadDisplayForm ? validation.Format(stored.c_str(), /*userForm=*/false)
                                         : validation.StorageToUser(stored.c_str());
  LoadByKind(element, kind, value, rotatedTextSet, optionGroupRebuilt);
  // Written after the value and for every kind, also when the flags made LoadByKind leave the
  // content alone.
  SetHTMLNodeAttribute(element, u"clv:disabled", disabled ? u"true" : u"false");
}
