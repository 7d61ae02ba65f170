#include "lv/htmlview/FormulaResults.h"

#include <libxml/tree.h>

#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/forms/FormDataXml.h"
#include "groundwork/DateUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Locale.h"
#include "platform/base/Utf.h"
#include "platform/base/WinTypes.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

constexpr LCID kEnglishUnitedStates = 1033;

// Counts the resets of the user's locale settings, after which numbers and dates are
// written anew.
unsigned& LocaleResets() {
  static unsigned resets = 0;
  return resets;
}

unsigned LocaleGeneration() {
  static const bool watched = [] {
    platform::OnLocaleCacheReset([] { ++LocaleResets(); });
    return true;
  }();
  (void)watched;
  return LocaleResets();
}

// The text of the node's attribute as GetNodeAttrib reads it, without a copy when it is
// one text node (`scratch` holds it otherwise).
std::string_view AttributeText(_xmlNode* node, const char* name, std::string& scratch) {
  const xmlAttr* attr = xmlHasProp(node, groundwork::ToXmlChar(name));
  if (!attr) return {};
  const xmlNode* text = attr->type == XML_ATTRIBUTE_NODE ? attr->children : nullptr;
  if (text && !text->next && text->type == XML_TEXT_NODE && text->content)
    return reinterpret_cast<const char*>(text->content);
  scratch = GetNodeAttrib(node, name);
  return scratch;
}

std::u16string ElementId(IHTMLElement* element) {
  ATL::CComBSTR id;
  if (!element || FAILED(element->get_id(&id.m_str)) || !id.m_str) return {};
  return std::u16string(id.m_str, id.Length());
}

std::string FieldStep(const std::u16string& elementId) {
  return "Field[@id=" + formxml::XPathLiteral(platform::ToUtf8(elementId)) + "]";
}

// Reads `word` at the front of `rest` and drops it.
bool Take(std::string_view& rest, std::string_view word) {
  if (rest.substr(0, word.size()) != word) return false;
  rest.remove_prefix(word.size());
  return true;
}

// A quoted piece: text between apostrophes or between quotes, without that mark inside;
// its text is added to `text` when given.
bool TakeQuoted(std::string_view& rest, std::string* text) {
  if (rest.empty() || (rest[0] != '\'' && rest[0] != '"')) return false;
  const size_t close = rest.find(rest[0], 1);
  if (close == std::string_view::npos) return false;
  if (text) text->append(rest.substr(1, close - 1));
  rest.remove_prefix(close + 1);
  return true;
}

// A literal as XPathLiteral writes it: one quoted piece, or concat() of quoted pieces.
bool TakeLiteral(std::string_view& rest, std::string* text = nullptr) {
  if (!Take(rest, "concat(")) return TakeQuoted(rest, text);
  do {
    if (!TakeQuoted(rest, text)) return false;
  } while (Take(rest, ","));
  return Take(rest, ")");
}

bool TakeNumber(std::string_view& rest, bool allowMinus, long long* value = nullptr) {
  const bool minus = allowMinus && Take(rest, "-");
  size_t digits = 0;
  while (digits < rest.size() && digits < 10 && platform::IsAsciiDigit(rest[digits])) ++digits;
  if (digits == 0) return false;
  long long number = 0;
  for (size_t i = 0; i < digits; ++i) number = number * 10 + (rest[i] - '0');
  if (value) *value = minus ? -number : number;
  rest.remove_prefix(digits);
  return true;
}

// The parts of a data path of one of FormulaDataPath's shapes, literals decoded.
struct DataPathParts {
  bool inTable = false;
  std::string tableId;
  bool bodyRow = false;  // Body/Row[row]; otherwise */Row
  long long row = 0;
  std::string fieldId;
  std::string_view fieldStep;  // the Field step as written
  long long column = 0;        // the Field's position among its namesakes in the row; 0 none
};

bool TakeFieldStep(std::string_view& rest, DataPathParts& parts) {
  const std::string_view start = rest;
  if (!Take(rest, "Field[@id=") || !TakeLiteral(rest, &parts.fieldId) || !Take(rest, "]")) return false;
  parts.fieldStep = start.substr(0, start.size() - rest.size());
  return true;
}

bool ParseDataPath(std::string_view path, DataPathParts& parts) {
  if (!Take(path, "/Form/")) return false;
  if (TakeFieldStep(path, parts)) return path.empty();
  parts.inTable = true;
  if (!Take(path, "DataTable[@id=") || !TakeLiteral(path, &parts.tableId) || !Take(path, "]/")) return false;
  parts.bodyRow = Take(path, "Body/Row[");
  if (parts.bodyRow) {
    if (!TakeNumber(path, /*allowMinus=*/true, &parts.row) || !Take(path, " ]/")) return false;
  } else if (!Take(path, "*/Row/")) {
    return false;
  }
  if (!TakeFieldStep(path, parts)) return false;
  if (path.empty()) return true;
  return Take(path, "[") && TakeNumber(path, /*allowMinus=*/false, &parts.column) && Take(path, "]") && path.empty();
}

// ---- Finding a field of the data XML without an XPath run ---------------------------------

bool IsElementNamed(const _xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE && !node->ns && xmlStrEqual(node->name, BAD_CAST name);
}

// The element's "id" in no namespace equals the text, as the path's [@id=...] compares it.
bool HasId(_xmlNode* node, const std::string& id) {
  xmlAttr* attr = xmlHasNsProp(node, BAD_CAST "id", nullptr);
  if (!attr || attr->type != XML_ATTRIBUTE_NODE) return false;
  const _xmlNode* text = attr->children;
  if (text && !text->next && text->type == XML_TEXT_NODE) return xmlStrEqual(text->content, BAD_CAST id.c_str());
  xmlChar* value = xmlNodeListGetString(node->doc, attr->children, 1);
  const bool same = value ? id == reinterpret_cast<const char*>(value) : id.empty();
  xmlFree(value);
  return same;
}

}  // namespace

// The field a data path selects, as the XPath run selects it: the first in document order.
// The Row children of each table section are listed once per walk.
class CFormulaFieldFinder {
 public:
  explicit CFormulaFieldFinder(_xmlDoc* data) : m_root(data ? xmlDocGetRootElement(data) : nullptr) {}

  _xmlNode* Find(const DataPathParts& parts) {
    if (!m_root || !IsElementNamed(m_root, "Form")) return nullptr;
    if (!parts.inTable) return FieldIn(m_root, parts.fieldId, 0);
    for (_xmlNode* table = m_root->children; table; table = table->next) {
      if (!IsElementNamed(table, "DataTable") || !HasId(table, parts.tableId)) continue;
      if (_xmlNode* found = FindInTable(table, parts)) return found;
    }
    return nullptr;
  }

 private:
  _xmlNode* FindInTable(_xmlNode* table, const DataPathParts& parts) {
    for (_xmlNode* section = table->children; section; section = section->next) {
      if (section->type != XML_ELEMENT_NODE) continue;
      if (parts.bodyRow) {
        if (!IsElementNamed(section, "Body")) continue;
        const std::vector<_xmlNode*>& rows = RowsOf(section);
        if (parts.row < 1 || parts.row > static_cast<long long>(rows.size())) continue;
        if (_xmlNode* found = FieldIn(rows[static_cast<size_t>(parts.row - 1)], parts.fieldId, parts.column))
          return found;
        continue;
      }
      for (_xmlNode* row : RowsOf(section))
        if (_xmlNode* found = FieldIn(row, parts.fieldId, parts.column)) return found;
    }
    return nullptr;
  }

  const std::vector<_xmlNode*>& RowsOf(_xmlNode* section) {
    auto [entry, added] = m_rows.try_emplace(section);
    if (added)
      for (_xmlNode* row = section->children; row; row = row->next)
        if (IsElementNamed(row, "Row")) entry->second.push_back(row);
    return entry->second;
  }

  // The field child with the id; with a column, the column-th of them.
  static _xmlNode* FieldIn(_xmlNode* parent, const std::string& id, long long column) {
    long long seen = 0;
    for (_xmlNode* field = parent->children; field; field = field->next) {
      if (!IsElementNamed(field, "Field") || !HasId(field, id)) continue;
      if (column == 0 || ++seen == column) return field;
    }
    return nullptr;
  }

  _xmlNode* m_root;
  std::unordered_map<_xmlNode*, std::vector<_xmlNode*>> m_rows;
};

std::string FormulaDataPath(const std::u16string& elementId, const FormulaFieldPlace& place) {
  const std::string field = FieldStep(elementId);
  if (place.tableId.empty()) return "/Form/" + field;
  std::string path = "/Form/DataTable[@id=" + formxml::XPathLiteral(platform::ToUtf8(place.tableId)) + "]/";
  if (place.section == u"body") {
    path += "Body/Row[" + std::to_string(place.row) + " ]/" + field;
  } else {
    path += "*/Row/" + field;
  }
  if (place.col >= 1) path += "[" + std::to_string(place.col) + "]";
  return path;
}

bool IsFormulaDataPathShape(std::string_view path, const std::u16string& elementId) {
  DataPathParts parts;
  return ParseDataPath(path, parts) && parts.fieldStep == FieldStep(elementId);
}

namespace {

EFormCtrlDataType DataTypeOf(IHTMLElement* element) {
  const std::u16string type = GetHTMLNodeAttributeText(element, u"clv:datatype");
  if (type == u"integer") return eCtrlDataTypeInteger;
  if (type == u"decimal") return eCtrlDataTypeDecimal;
  return eCtrlDataTypeText;
}

std::u16string NodeText(IHTMLElement* element) {
  std::u16string text;
  GetHTMLNodeText(element, text);
  return text;
}

}  // namespace

void InitDataValidationFromElement(CFormCtrlDataValidation& validation, IHTMLElement* element) {
  validation.SetDataType(DataTypeOf(element));
  validation.SetFormatString(GetHTMLNodeAttributeText(element, u"clv:format").c_str());
}

void InitDataValidationFromElement(CFormCtrlDataValidation& validation, IHTMLElement* element,
                                   CFormCtrlDataValidation::FormatCache& cache) {
  validation.SetDataType(DataTypeOf(element));
  validation.SetFormatString(GetHTMLNodeAttributeText(element, u"clv:format").c_str(), cache);
}

std::u16string FormatDateForDisplay(IHTMLElement* dateControl, const char16_t* text) {
  if (!dateControl) return {};
  std::u16string format = GetHTMLNodeAttributeText(dateControl, u"clv:date-format");
  if (format.empty()) format = u"ddddd";
  const bool userForm = format == u"ddddd" || format == u"dddddd";
  double date = 0.0;
  if (!groundwork::ConvertStrToDate(text ? text : u"", &date, LOCALE_USER_DEFAULT) || date == 0.0) return {};
  std::u16string shown;
  if (!groundwork::ConvertDateToStr(date, format.c_str(), shown, userForm ? LOCALE_USER_DEFAULT : kEnglishUnitedStates))
    return {};
  return shown;
}

void ApplyDateFormat(IHTMLElement* dateControl) {
  const std::u16string text = NodeText(dateControl);
  if (text.empty()) return;
  const std::u16string shown = FormatDateForDisplay(dateControl, text.c_str());
  if (!HTMLNodeHoldsOnlyText(dateControl, shown)) SetHTMLNodeText(dateControl, shown.c_str());
}

// A control as one walk learnt it. A formula control's path is parsed once: `parts` holds
// the parts of a path of FormulaDataPath's shapes, others go through XPath.
struct CFormulaControlCache::Control {
  bool formula = false;
  std::u16string id;
  std::string path;
  bool direct = false;
  DataPathParts parts;                            // its fieldStep is not kept
  CFormCtrlDataValidation* validation = nullptr;  // owned by the cache's m_validations
  // The last result shown: the field's stored text and error, and what they gave; the
  // display text holds until the user's number and date settings change.
  bool shown = false;
  unsigned shownLocale = 0;
  std::string shownValue, shownError;
  std::u16string shownText, shownTitle;
};

CFormulaControlCache::CFormulaControlCache() = default;
CFormulaControlCache::~CFormulaControlCache() = default;

void CFormulaControlCache::Clear() {
  m_controls.clear();
  m_validations.clear();
}

CHtmlSetFormulaResult::CHtmlSetFormulaResult(_xmlDoc* dataXml, EPaths paths, CFormulaControlCache* cache)
    : m_data(dataXml), m_paths(paths), m_cache(cache ? cache : &m_ownCache) {
  if (dataXml) m_fields = std::make_unique<CFormulaFieldFinder>(dataXml);
  if (paths == EPaths::kRebuild) m_cache->Clear();
  m_TagNames = {u"SPAN"};
}

CHtmlSetFormulaResult::~CHtmlSetFormulaResult() = default;

std::string CHtmlSetFormulaResult::DataPathOf(IHTMLElement* element, const std::u16string& id) {
  m_path.clear();
  GetHTMLNodeAttribute(element, m_pathName, m_path);
  std::string stored = platform::ToUtf8(m_path);
  if (m_paths == EPaths::kKeepStored && !stored.empty() && IsFormulaDataPathShape(stored, id)) return stored;
  CHtmlElemFindDataTableAttr place;
  IterateHtmlDocUp(element, &place);
  std::string built = FormulaDataPath(
      id, {place.GetDataTableID(), place.GetTableSection(), place.GetRepeatRowIndex(), place.GetRepeatColIndex()});
  SetHTMLNodeAttribute(element, u"clv:formula-xpath-to-data", platform::FromUtf8(built).c_str());
  return built;
}

// What the cache knows of the control; on first sight its kind, id and data path (written
// back when rebuilt) and the format of its id. A rebuilding walk learns afresh each time.
CFormulaControlCache::Control& CHtmlSetFormulaResult::Learn(IHTMLElement* element) {
  std::unique_ptr<CFormulaControlCache::Control>& known = m_cache->m_controls[element];
  if (known && m_paths == EPaths::kKeepStored) return *known;
  known = std::make_unique<CFormulaControlCache::Control>();
  m_kind.clear();
  GetHTMLNodeAttribute(element, m_controlName, m_kind);
  known->formula = m_kind == u"formula";
  if (!known->formula) return *known;
  known->id = ElementId(element);
  known->path = DataPathOf(element, known->id);
  known->direct = ParseDataPath(known->path, known->parts);
  known->parts.fieldStep = {};
  return *known;
}

// Paths of FormulaDataPath's shapes are followed directly; any other goes through XPath.
_xmlNode* CHtmlSetFormulaResult::FindField(const CFormulaControlCache::Control& control) {
  if (control.direct) return m_fields->Find(control.parts);
  if (!m_xpath) m_xpath = std::make_unique<CDoXPath>(m_data, nullptr);
  return m_xpath->DoXPath(control.path.c_str(), nullptr);
}

// The format of an id comes from the first of its controls that shows a result.
CFormCtrlDataValidation& CHtmlSetFormulaResult::ValidationOf(IHTMLElement* element,
                                                             CFormulaControlCache::Control& control) {
  if (control.validation) return *control.validation;
  std::unique_ptr<CFormCtrlDataValidation>& validation = m_cache->m_validations[control.id];
  if (!validation) {
    validation = std::make_unique<CFormCtrlDataValidation>(false);
    InitDataValidationFromElement(*validation, element);
  }
  control.validation = validation.get();
  return *validation;
}

// A result that has not changed since the last run is left as it is shown.
// The page is compared with what it should show on every run, since other passes and the
// user's edits may have changed it; only the formatting is not done again.
void CHtmlSetFormulaResult::ShowResult(IHTMLElement* element, CFormulaControlCache::Control& control, _xmlNode* field) {
  const unsigned locale = LocaleGeneration();
  std::string value = GetNodeValue(field);
  const std::string_view error = AttributeText(field, "error", m_error);
  if (!control.shown || control.shownLocale != locale || control.shownValue != value) {
    control.shownText = ValidationOf(element, control).Format(platform::FromUtf8(value).c_str(), /*userForm=*/false);
    control.shownValue = std::move(value);
  }
  if (!control.shown || control.shownError != error) {
    control.shownTitle = platform::FromUtf8(error);
    control.shownError = error;
  }
  control.shown = true;
  control.shownLocale = locale;
  if (!HTMLNodeAttributeIs(element, m_titleName, control.shownTitle))
    element->put_title(ATL::CComBSTR(control.shownTitle.c_str()));
  if (!HTMLNodeHoldsOnlyText(element, control.shownText))
    SetHTMLNodeText(element, control.shownText.c_str(), m_doc3.get());
}

bool CHtmlSetFormulaResult::OnElementFound(IHTMLElement* element) {
  if (!m_doc3) {
    IDispatch* document = nullptr;
    if (SUCCEEDED(element->get_document(&document)) && document) {
      m_doc3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
      document->Release();
    }
  }
  CFormulaControlCache::Control& control = Learn(element);
  if (!control.formula || !m_data) return true;
  if (_xmlNode* field = FindField(control)) ShowResult(element, control, field);
  return true;
}

CHtmlApplyCtrlDataFormat::CHtmlApplyCtrlDataFormat() { m_TagNames = {u"SPAN"}; }

void CHtmlApplyCtrlDataFormat::FormatText(IHTMLElement* element) {
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element, m_formats);
  if (validation.GetDataFormat() == CFormCtrlFormatProxy::eFormatNone &&
      validation.GetDataType() != eCtrlDataTypeDecimal)
    return;
  const std::u16string text = NodeText(element);
  if (text.empty()) return;
  // A value already shown as its format gives it keeps its text: the thousands of fields of
  // a long table are not emptied and filled again as the page opens.
  const std::u16string shown = validation.Format(text.c_str(), /*userForm=*/false);
  if (!HTMLNodeHoldsOnlyText(element, shown)) SetHTMLNodeText(element, shown.c_str());
}

void CHtmlApplyCtrlDataFormat::FormatRotatedText(IHTMLElement* element) {
  std::u16string value;
  GetHTMLNodeAttribute(element, m_valueName, value);
  if (value.empty()) return;
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element, m_formats);
  SetHTMLNodeAttribute(element, u"clv:display-value", validation.Format(value.c_str(), /*userForm=*/false).c_str());
}

bool CHtmlApplyCtrlDataFormat::OnElementFound(IHTMLElement* element) {
  m_kind.clear();
  GetHTMLNodeAttribute(element, m_controlName, m_kind);
  if (m_kind == u"text") FormatText(element);
  if (m_kind == u"rotatedtext") FormatRotatedText(element);
  if (m_kind == u"date") ApplyDateFormat(element);
  return true;
}
