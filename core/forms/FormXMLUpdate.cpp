/*
 * Finds the fields of one control in the form's data XML and reads or writes them in the
 * representation that its kind uses. CreateXPath turns the address into an XPath, Update and
 * GetData run it on the borrowed document and then switch on the kind, so a new kind needs a case
 * in both and a name in CtrlStringToCtrlType. The writers report whether they wrote, and Update
 * sets the modified mark from that answer. Rich text takes a longer way: UpdateRichEditXml repairs
 * the fragment into XHTML and may hand back another field element, which is why the field travels
 * by reference.
 */
#include "core/forms/FormXMLUpdate.h"

#include <libxml/tree.h>

#include <climits>
#include <cstring>

#include "core/forms/FormDataXml.h"
#include "groundwork/DateUtil.h"
#include "groundwork/HtmlRepair.h"
#include "groundwork/MathUtil.h"
#include "groundwork/RegexUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"

using namespace formxml;

namespace {

std::string Text(const char* text) { return text ? text : ""; }

// Rich text compared and stored without line breaks and the indentation after them.
std::string WithoutLineIndents(const std::string& xml) { return regex_replace(xml, "\n *", ""); }

// The standard atol reading: leading blanks, a sign, digits up to the first non-digit, 0
// without digits; saturated instead of overflowing.
long long ReadInteger(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  bool negative = false;
  // At most one sign is taken: "+-5" stops at the minus and reads as 0.
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  long long value = 0;
  for (; platform::IsAsciiDigit(*text); ++text) {
    // Once value has reached LLONG_MAX / 10, further digits leave it unchanged, so neither this
    // step nor the negation below can overflow.
    if (value < LLONG_MAX / 10) value = value * 10 + (*text - '0');
  }
  return negative ? -value : value;
}

// Takes direct child elements in document order and skips the text between them, so indentation
// does not shift the 0-based index that UpdateSelectionData counts.
std::vector<_xmlNode*> Items(_xmlNode* field) {
  std::vector<_xmlNode*> items;
  items.reserve(100);
  for (_xmlNode* child = field->children; child; child = child->next) {
    if (child->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(child->name), kItem) == 0) {
      items.push_back(child);
    }
  }
  return items;
}

}  // namespace

EFormXMLControlType CtrlStringToCtrlType(const char* control) {
  static const struct {
    const char* name;
    EFormXMLControlType type;
    // clang-format off
  } kinds[] = {{"text", fxctText},   {"richtext", fxctRichText},       {"dropdown", fxctDropDown},
               {"list", fxctList},   {"check", fxctCheck},             {"optiongroup", fxctOptionGroup},
               {"date", fxctDate},   {"rotatedtext", fxctRotatedText}};
  // clang-format on
  if (!control) return fxctNone;
  // A kind missing here ends as fxctNone, for which Update writes nothing and GetData returns an
  // empty value.
  for (const auto& kind : kinds) {
    if (std::strcmp(control, kind.name) == 0) return kind.type;
  }
  return fxctNone;
}

// A form whose data XML did not parse has none: nothing is found and nothing is written.
CFormXMLDataUpdate::CFormXMLDataUpdate(_xmlDoc* doc) : m_pDoc(doc) {}

// Field "a" in table "t", section Body, row 3, column 2, rowCount 2 selects the Row elements with
// position() >= 3 and position() < 5 and, in each of them, the second Field whose id is "a". Ids
// go through XPathLiteral because they may contain quotes.
std::string CFormXMLDataUpdate::CreateXPath(const char* fieldId, const char* tableId, const char* section, int row,
                                            int column, int rowCount) {
  std::string xpath;
  xpath.reserve(100);
  xpath = "/Form/";
  const std::string fieldStep = std::string("Field[@id=") + XPathLiteral(Text(fieldId)) + "]";
  // Outside a data table the section, row and column have no meaning and are ignored.
  if (!tableId || !*tableId) return xpath + fieldStep;
  xpath += "DataTable[@id=" + XPathLiteral(tableId) + "]/" + Text(section) + "/Row";
  if (row > 0) {
    xpath += '[';
    // A rowCount of 1, 0 or less addresses a single row; GetData passes -1 for this.
    if (rowCount <= 1) {
      xpath += std::to_string(row);
    } else {
      // The sum is formed in long long, since row + rowCount could exceed an int.
      xpath += "position() >= " + std::to_string(row) + " and position() < " +
               std::to_string(static_cast<long long>(row) + rowCount);
    }
    xpath += ']';
  }
  xpath += '/' + fieldStep;
  // Counts among the fields of this id within one Row, not among all cells of the row.
  if (column > 0) xpath += '[' + std::to_string(column) + ']';
  return xpath;
}

bool CFormXMLDataUpdate::Update(EFormXMLControlType type, const char* fieldId, const char* value, const char* tableId,
                                const char* section, int row, int column, int rowCount) {
  std::vector<_xmlNode*> fields;
  SimpleDoXPath(CreateXPath(fieldId, tableId, section, row, column, rowCount).c_str(), m_pDoc, fields);
  bool changed = false;
  // By reference, because a rich-text write may replace the element; SetDirty below must mark the
  // new one.
  for (_xmlNode*& field : fields) {
    bool written = false;
    switch (type) {
      case fxctText:
      case fxctDate:
      case fxctRotatedText: written = UpdateValueData(field, value); break;
      case fxctDropDown:
      case fxctList:
      case fxctOptionGroup: written = UpdateSelectionData(field, value); break;
      case fxctCheck: written = UpdateCheckData(field, value); break;
      case fxctRichText: written = UpdateRichEditData(field, value); break;
      default: break;
    }
    if (written) SetDirty(field);
    changed = changed || written;
  }
  return changed;
}

std::string CFormXMLDataUpdate::GetData(EFormXMLControlType type, const char* fieldId, const char* tableId,
                                        const char* section, int row, int column, std::vector<CListItemInfo>& items,
                                        bool* disabled, std::u16string* error) {
  // With row or column at 0 or less the path can match several fields; a single one is read.
  _xmlNode* field = SimpleDoXPath(CreateXPath(fieldId, tableId, section, row, column, -1).c_str(), m_pDoc);
  std::string result;
  if (!field) return result;
  switch (type) {
    case fxctText:
    case fxctRotatedText: result = GetNodeValue(field); break;
    case fxctDate: {
      result = GetNodeValue(field);
      double date = 0;
      // A text that converts to date 0 stands for no date and is returned as empty; a text that
      // does not convert is returned unchanged.
      if (groundwork::ConvertStrToDate(groundwork::FromUtf8(result).c_str(), &date, LOCALE_USER_DEFAULT) &&
          IsDoubleEqual(date, 0)) {
        result.clear();
      }
      break;
    }
    case fxctRichText: result = WithoutLineIndents(GetInnerXml(field)); break;
    case fxctDropDown:
    case fxctList:
    case fxctOptionGroup:
      for (_xmlNode* item : Items(field)) {
        const bool selected = GetNodeAttrib(item, kSelected) == kTrue;
        const std::string text = GetNodeValue(item);
        items.emplace_back(text, GetNodeAttrib(item, kValue), selected);
        // Should several items be selected, the text of the last one is the result; with none
        // selected it stays empty.
        if (selected) result = text;
      }
      break;
    case fxctCheck: result = GetNodeAttrib(field, kChecked) == kTrue ? "checked" : "unchecked"; break;
    default: break;
  }
  if (disabled) *disabled = GetNodeAttrib(field, kDisabled) == kTrue;
  if (error) *error = groundwork::FromUtf8(GetNodeAttrib(field, kError));
  return result;
}

bool CFormXMLDataUpdate::UpdateValueData(_xmlNode* field, const char* value) {
  const std::string text = Text(value);
  // An equal text is not written, so the field does not get the modified mark. A null value counts
  // as empty text.
  if (GetNodeValue(field) == text) return false;
  SetNodeValue(field, text.c_str(), /*escape=*/true);
  return true;
}

bool CFormXMLDataUpdate::UpdateSelectionData(_xmlNode* field, const char* value) {
  const long long index = ReadInteger(value);
  long long position = 0;
  for (_xmlNode* item : Items(field)) {
    // Exactly one position can match, so selecting an item clears the others; "-1" or an index
    // past the end clears the whole selection. Text without digits reads as 0, the first item.
    if (position++ == index) {
      SetNodeAttrib(item, kSelected, kTrue);
    } else {
      RemoveNodeAttrib(item, kSelected);
    }
  }
  // Reports a write even when the same item was selected before, so Update marks the field in that
  // case too.
  return true;
}

// Unchecked is stored as a missing attribute, which GetData reads back as "unchecked".
bool CFormXMLDataUpdate::UpdateCheckData(_xmlNode* field, const char* value) {
  if (Text(value) == "checked") {
    SetNodeAttrib(field, kChecked, kTrue);
  } else {
    RemoveNodeAttrib(field, kChecked);
  }
  return true;
}

bool CFormXMLDataUpdate::UpdateRichEditData(_xmlNode*& field, const char* value) {
  return UpdateRichEditXml(field, value);
}

void CFormXMLDataUpdate::SetDirty(_xmlNode* field) { SetNodeAttrib(field, kModified, kTrue); }

void UpdateFormXMLData(_xmlDoc* doc, EFormXMLControlType type, const char* fieldId, const char* value,
                       const char* tableId, const char* section, int row, int column, int rowCount, bool* changed) {
  const bool result = CFormXMLDataUpdate(doc).Update(type, fieldId, value, tableId, section, row, column, rowCount);
  if (changed) *changed = result;
}

std::string GetFormXMLData(_xmlDoc* doc, EFormXMLControlType type, const char* fieldId, const char* tableId,
                           const char* section, int row, int column, std::vector<CListItemInfo>& items, bool* disabled,
                           std::u16string* error) {
  return CFormXMLDataUpdate(doc).GetData(type, fieldId, tableId, section, row, column, items, disabled, error);
}

bool UpdateRichEditXml(_xmlNode*& field, const char* fragment) {
  if (!field) return false;
  // The page declares the clv prefix so that clv attributes inside the fragment can be parsed, and
  // the div gives the fragment one parent from which it is taken back after the repair.
  std::string page = std::string("<html xmlns:") + groundwork::kClvPrefix + "=\"" + groundwork::kClvNamespaceURI +
                     "\"><body><div id=\"temp\">" + Text(fragment) + "</div></body></html>";
  groundwork::XmlDocHandle parsed(ParseXML(ConvertHtmlToXHtml(page.c_str(), nullptr).c_str(), -1));
  if (!parsed) return false;
  // The star matches the div whatever namespace the repaired page puts it in.
  _xmlNode* wrapper = SimpleDoXPath("//*[@id='temp']", parsed.get());
  if (!wrapper) return false;
  const std::string content = WithoutLineIndents(GetInnerXml(wrapper));
  // Both sides lose their line indents first; otherwise a mere reformatting by the repair would
  // count as a change and mark the field.
  if (content == WithoutLineIndents(GetInnerXml(field))) return false;
  if (!SetInnerXml(field, content.c_str())) return false;
  std::vector<_xmlNode*> links;
  // The links are collected before anything is moved, because moving hyperlink-url takes a link
  // out of this search.
  SimpleDoXPath((std::string("//a[@") + "hyperlink-url" + "]").c_str(), field, links);
  for (_xmlNode* link : links) {
    for (const char* name : {"control", "hyperlink-toolname", "hyperlink-type", "hyperlink-url", "hyperlink-toolguid",
                             "hyperlink-toolhint"}) {
      MoveAttribToCLVNamespace(link, name);
    }
  }
  return true;
}

void MoveAttribToCLVNamespace(_xmlNode* element, const char* name) {
  // Only an unprefixed attribute moves; one already in a namespace stays as it is (taking
  // the first of any prefix would remove a clv attribute that is already in place).
  _xmlAttr* plain = element && name ? xmlHasNsProp(element, groundwork::ToXmlChar(name), nullptr) : nullptr;
  // xmlHasNsProp can also return a default declared in a DTD, which is no attribute node of this
  // element and cannot be removed from it.
  if (!plain || plain->type != XML_ATTRIBUTE_NODE) return;
  // The value is copied first, since xmlRemoveProp frees the attribute.
  groundwork::XmlStringHandle value(xmlNodeGetContent(reinterpret_cast<xmlNode*>(plain)));
  xmlRemoveProp(plain);
  SetNodeAttrib(element, (std::string(groundwork::kClvPrefix) + ":" + name).c_str(),
                value ? groundwork::FromXmlChar(value.get()) : "");
}
