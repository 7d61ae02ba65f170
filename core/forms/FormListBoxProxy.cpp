/*
 * Turns a list of items into the markup of a list box, a drop-down or a group of radio buttons,
 * chosen by the list type. The first two share one builder, since they differ only in the control
 * name and the size attribute. Each builder creates and stores an id if there is none, then writes
 * the control's attributes and after them the items in order.
 */
#include "core/forms/FormListBoxProxy.h"

#include <algorithm>

#include "groundwork/NumberUtil.h"

// Gives a zero-based index, or -1 when no item is selected; the builders then leave out the
// default-value attribute.
int CFormListBoxProxy::FirstSelected() const {
  for (size_t i = 0; i < m_items.size(); ++i) {
    if (m_items[i].selected) return static_cast<int>(i);
  }
  return -1;
}

std::u16string CFormListBoxProxy::CreateHTML() {
  switch (m_listType) {
    case eListBox: return CreateListOrComboHTML(true);
    case eDropDown: return CreateListOrComboHTML(false);
    case eOptionGroup: return CreateRadioGroupHTML();
  }
  // Reached only when the list type holds none of the three values; the result is empty markup.
  return {};
}

std::u16string CFormListBoxProxy::CreateListOrComboHTML(bool listBox) {
  if (m_id.empty()) m_id = CreateNewControlID();
  const int selected = FirstSelected();
  std::u16string html = u"<select id=\"" + EscapeCLVAttribValue(m_id) + u"\" disabled=\"true\" ";
  html += u"style=\"" + EscapeCLVAttribValue(m_style.CreateStyleString()) + u"\" ";
  AppendCLVAttrib(html, u"control", listBox ? u"list" : u"dropdown");
  AppendCLVAttrib(html, u"controlname", EscapeCLVAttribValue(m_name));
  AppendCLVAttrib(html, u"datatype", CtrlDataTypeToString(m_dataType));
  AppendCLVAttrib(html, u"read-only", CLVBoolText(m_readOnly));
  AppendCLVAttrib(html, u"datasrc", EscapeCLVAttribValue(m_dataSrc));
  if (listBox) {
    // The item count is capped before the cast so that it fits an int, then raised to at least 2,
    // because browsers show a single-choice select of size 1 as a drop-down. No items or one item
    // give 2, five give 5.
    const int size = std::max(static_cast<int>(std::min<size_t>(m_items.size(), 0x7FFFFFFF)), 2);
    html += u"size=\"" + groundwork::BaseIntToStr(size, 10) + u"\" ";
  }
  if (selected >= 0) AppendCLVAttrib(html, u"default-value", groundwork::BaseIntToStr(selected, 10));
  html += u">";
  for (size_t i = 0; i < m_items.size(); ++i) {
    html += u"<option value=\"" + EscapeCLVText(m_items[i].value) + u"\" ";
    // Only the first selected item is marked, in agreement with default-value, even if more items
    // carry the flag.
    if (static_cast<int>(i) == selected) html += u"selected";
    html += u">" + EscapeCLVText(m_items[i].text) + u"</option>";
  }
  html += u"</select>";
  return html;
}

std::u16string CFormListBoxProxy::CreateRadioGroupHTML() {
  if (m_id.empty()) m_id = CreateNewControlID();
  // The escaped id serves as the span's id, as the shared name that makes the radio buttons one
  // group, and as the stem of each button's id.
  const std::u16string id = EscapeCLVAttribValue(m_id);
  const int selected = FirstSelected();
  std::u16string html = u"<span contenteditable=\"false\" id=\"" + id + u"\" ";
  html += u"style=\"" + EscapeCLVAttribValue(m_style.CreateStyleString()) + u"\" ";
  AppendCLVAttrib(html, u"controlname", EscapeCLVAttribValue(m_name));
  AppendCLVAttrib(html, u"control", u"optiongroup");
  AppendCLVAttrib(html, u"datatype", CtrlDataTypeToString(m_dataType));
  AppendCLVAttrib(html, u"datasrc", EscapeCLVAttribValue(m_dataSrc));
  AppendCLVAttrib(html, u"read-only", CLVBoolText(m_readOnly));
  AppendCLVAttrib(html, u"controllayout", m_radioGroupOption == eRadioStack ? u"stack" : u"flow");
  if (selected >= 0) AppendCLVAttrib(html, u"default-value", groundwork::BaseIntToStr(selected, 10));
  html += u">";
  const char16_t* separator = m_radioGroupOption == eRadioStack  ? u"<br/>"
                              : m_radioGroupOption == eRadioFlow ? u"&#160;"
                                                                 : u"";
  for (size_t i = 0; i < m_items.size(); ++i) {
    // Button ids count from 1 while default-value counts from 0: with the id "c", the second item
    // is "c_2" and its index is 1.
    const std::u16string buttonId = id + u"_" + groundwork::BaseIntToStr(static_cast<int>(i + 1), 10);
    html += u"<input type=\"radio\" disabled=\"true\" name=\"" + id + u"\" id=\"" + buttonId + u"\" value=\"" +
            EscapeCLVText(m_items[i].value) + u"\" ";
    AppendCLVAttrib(html, u"control", u"optionbutton");
    if (m_items[i].selected) html += u" checked";
    html += u"/>";
    html += u"<label for=\"" + buttonId + u"\">" + EscapeCLVText(m_items[i].text) + u"</label>";
    // The separator goes between items only, so none trails the last label.
    if (i + 1 < m_items.size()) html += separator;
  }
  html += u"</span>";
  return html;
}
