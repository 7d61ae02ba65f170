/*
 * Puts calculated values from the form's data XML into the formula controls of the page, and
 * applies data formats to text, rotated text and date controls. For a formula control, a data path
 * is taken from its attribute or built from its place in the tables; the XPath query then yields a
 * node whose text is formatted and shown and whose "error" attribute becomes the title.
 * FormulaDataPath and IsFormulaDataPathShape describe the same path grammar, one writing it and
 * one checking it, so they must change together.
 */
#include "lv/formview/FormulaResults.h"

#include <libxml/tree.h>

#include <string_view>

#include "core/forms/FormDataXml.h"
#include "groundwork/DateUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/base/WinTypes.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"

namespace {

// Custom date formats are written in this fixed locale, so their output does not vary with the
// user's settings.
constexpr LCID kEnglishUnitedStates = 1033;

// A null element, a failed call and a missing id all give an empty string.
std::u16string ElementId(IHTMLElement* element) {
  ATL::CComBSTR id;
  if (!element || FAILED(element->get_id(&id.m_str)) || !id.m_str) return {};
  return std::u16string(id.m_str, id.Length());
}

void SetTitle(IHTMLElement* element, const std::u16string& title) { element->put_title(ATL::CComBSTR(title.c_str())); }

// The builder and the shape check both use this step, so they agree on it to the letter.
// XPathLiteral keeps an id that contains quote marks within one literal.
std::string FieldStep(const std::u16string& elementId) {
  return "Field[@id=" + formxml::XPathLiteral(platform::ToUtf8(elementId)) + "]";
}

// Reads `word` at the front of `rest` and drops it.
bool Take(std::string_view& rest, std::string_view word) {
  // substr stops at the end of the text, so a rest shorter than the word simply does not match. On
  // a mismatch the rest stays as it was, which lets callers try one alternative after another.
  if (rest.substr(0, word.size()) != word) return false;
  rest.remove_prefix(word.size());
  return true;
}

// A quoted piece: text between apostrophes or between quotes, without that mark inside.
bool TakeQuoted(std::string_view& rest) {
  if (rest.empty() || (rest[0] != '\'' && rest[0] != '"')) return false;
  // The mark that opens the piece must also close it, so the other kind of mark may stand inside.
  // Without a closing mark nothing is consumed.
  const size_t close = rest.find(rest[0], 1);
  if (close == std::string_view::npos) return false;
  rest.remove_prefix(close + 1);
  return true;
}

// A literal as XPathLiteral writes it: one quoted piece, or concat() of quoted pieces.
bool TakeLiteral(std::string_view& rest) {
  if (!Take(rest, "concat(")) return TakeQuoted(rest);
  // At least one piece is required, and each comma must be followed by another. In
  // concat('a',"'",'b') three pieces are taken and then the bracket; blanks between the pieces are
  // not accepted.
  do {
    if (!TakeQuoted(rest)) return false;
  } while (Take(rest, ","));
  return Take(rest, ")");
}

// Takes at most ten digits, enough for any 32-bit integer. A longer number leaves digits behind,
// and the caller's next Take then fails on them.
bool TakeNumber(std::string_view& rest, bool allowMinus) {
  if (allowMinus) Take(rest, "-");
  size_t digits = 0;
  while (digits < rest.size() && digits < 10 && platform::IsAsciiDigit(rest[digits])) ++digits;
  if (digits == 0) return false;
  rest.remove_prefix(digits);
  return true;
}

}  // namespace

// Table T, section "body", row 2, column 1 and field F give /Form/DataTable[@id=T]/Body/Row[2
// ]/Field[@id=F][1], with the quotes around the ids left out here. A control outside any table
// gets just /Form/ and its field step.
std::string FormulaDataPath(const std::u16string& elementId, const FormulaFieldPlace& place) {
  const std::string field = FieldStep(elementId);
  if (place.tableId.empty()) return "/Form/" + field;
  std::string path = "/Form/DataTable[@id=" + formxml::XPathLiteral(platform::ToUtf8(place.tableId)) + "]/";
  if (place.section == u"body") {
    // The blank before the bracket means nothing to XPath, but the shape check expects it;
    // dropping it here alone would make every stored body path fail the check.
    path += "Body/Row[" + std::to_string(place.row) + " ]/" + field;
  } else {
    // Sections other than the body carry no row number, and the star accepts whichever child of
    // the table holds the row.
    path += "*/Row/" + field;
  }
  // XPath positions start at 1, so a column below 1 means that no column is selected and no
  // position is added.
  if (place.col >= 1) path += "[" + std::to_string(place.col) + "]";
  return path;
}

// Consumes the path from the front, piece by piece, and accepts it only if nothing is left over.
// The field must be the given one, but table id, row and column may have any value, so a match
// does not prove that the path fits the control's present place.
bool IsFormulaDataPathShape(std::string_view path, const std::u16string& elementId) {
  const std::string field = FieldStep(elementId);
  if (!Take(path, "/Form/")) return false;
  if (Take(path, field)) return path.empty();
  if (!Take(path, "DataTable[@id=") || !TakeLiteral(path) || !Take(path, "]/")) return false;
  if (Take(path, "Body/Row[")) {
    // A minus is accepted because the builder prints the row as it gets it; columns are printed
    // only from 1 up, so theirs may have none.
    if (!TakeNumber(path, /*allowMinus=*/true) || !Take(path, " ]/")) return false;
  } else if (!Take(path, "*/Row/")) {
    return false;
  }
  if (!Take(path, field)) return false;
  if (path.empty()) return true;
  return Take(path, "[") && TakeNumber(path, /*allowMinus=*/false) && Take(path, "]") && path.empty();
}

namespace {

EFormCtrlDataType DataTypeOf(IHTMLElement* element) {
  const std::u16string type = GetHTMLNodeAttributeText(element, u"clv:datatype");
  if (type == u"integer") return eCtrlDataTypeInteger;
  if (type == u"decimal") return eCtrlDataTypeDecimal;
  // A missing or unknown type counts as text.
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

// Differs from the overload above only in the cache, which the caller keeps across many controls.
void InitDataValidationFromElement(CFormCtrlDataValidation& validation, IHTMLElement* element,
                                   CFormCtrlDataValidation::FormatCache& cache) {
  validation.SetDataType(DataTypeOf(element));
  validation.SetFormatString(GetHTMLNodeAttributeText(element, u"clv:format").c_str(), cache);
}

std::u16string FormatDateForDisplay(IHTMLElement* dateControl, const char16_t* text) {
  if (!dateControl) return {};
  std::u16string format = GetHTMLNodeAttributeText(dateControl, u"clv:date-format");
  if (format.empty()) format = u"ddddd";
  // These two formats follow the user's locale, both here and in the conversion below.
  const bool userForm = format == u"ddddd" || format == u"dddddd";
  double date = 0.0;
  // The text is read in the user's locale whatever the output format is. A date value of 0 counts
  // as no date and, like unreadable text, gives an empty result.
  if (!groundwork::ConvertStrToDate(text ? text : u"", &date, LOCALE_USER_DEFAULT) || date == 0.0) return {};
  std::u16string shown;
  if (!groundwork::ConvertDateToStr(date, format.c_str(), shown, userForm ? LOCALE_USER_DEFAULT : kEnglishUnitedStates))
    return {};
  return shown;
}

void ApplyDateFormat(IHTMLElement* dateControl) {
  const std::u16string text = NodeText(dateControl);
  if (text.empty()) return;
  // The displayed text is itself the input, so text that cannot be read as a date is replaced by
  // an empty one.
  SetHTMLNodeText(dateControl, FormatDateForDisplay(dateControl, text.c_str()).c_str());
}

CHtmlSetFormulaResult::CHtmlSetFormulaResult(_xmlDoc* dataXml, EPaths paths) : m_paths(paths) {
  // Without data there is no query object, and the walk then only brings the path attributes up to
  // date.
  if (dataXml) m_xpath = std::make_unique<CDoXPath>(dataXml, nullptr);
  m_TagNames = {u"SPAN"};
}

CHtmlSetFormulaResult::~CHtmlSetFormulaResult() = default;

std::string CHtmlSetFormulaResult::DataPathOf(IHTMLElement* element, const std::u16string& id) {
  m_path.clear();
  GetHTMLNodeAttribute(element, m_pathName, m_path);
  std::string stored = platform::ToUtf8(m_path);
  // A stored path is reused only if the caller asked for it and its shape fits this id; otherwise
  // the walk up to the enclosing table supplies the place for a new one.
  if (m_paths == EPaths::kKeepStored && !stored.empty() && IsFormulaDataPathShape(stored, id)) return stored;
  CHtmlElemFindDataTableAttr place;
  IterateHtmlDocUp(element, &place);
  std::string built = FormulaDataPath(
      id, {place.GetDataTableID(), place.GetTableSection(), place.GetRepeatRowIndex(), place.GetRepeatColIndex()});
  // Stored on the element so that a later walk with kKeepStored can skip the search for the table.
  SetHTMLNodeAttribute(element, u"clv:formula-xpath-to-data", platform::FromUtf8(built).c_str());
  return built;
}

std::u16string CHtmlSetFormulaResult::FormatFormulaResult(IHTMLElement* element, const std::u16string& id,
                                                          const std::u16string& value) {
  // One formatter serves all controls with the same id, such as those repeated in table rows, and
  // takes its type and format from the first one met. The look-up inserts an empty entry for a new
  // id, which the next lines fill.
  std::unique_ptr<CFormCtrlDataValidation>& validation = m_validations[id];
  if (!validation) {
    validation = std::make_unique<CFormCtrlDataValidation>(false);
    InitDataValidationFromElement(*validation, element);
  }
  return validation->Format(value.c_str(), /*userForm=*/false);
}

bool CHtmlSetFormulaResult::OnElementFound(IHTMLElement* element) {
  // The document is fetched once and kept for the whole walk, so one visitor must not be used for
  // two pages. get_document hands over a reference, hence the Release after the query.
  if (!m_doc3) {
    IDispatch* document = nullptr;
    if (SUCCEEDED(element->get_document(&document)) && document) {
      m_doc3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
      document->Release();
    }
  }
  m_kind.clear();
  GetHTMLNodeAttribute(element, m_controlName, m_kind);
  if (m_kind != u"formula") return true;
  const std::u16string id = ElementId(element);
  // Comes before the test for data because it also refreshes the path attribute.
  const std::string path = DataPathOf(element, id);
  if (!m_xpath) return true;
  _xmlNode* node = m_xpath->DoXPath(path.c_str(), nullptr);
  // With no node for the path, the control keeps its present text and title.
  if (!node) return true;
  SetTitle(element, platform::FromUtf8(GetNodeAttrib(node, "error")));
  const std::u16string shown = FormatFormulaResult(element, id, platform::FromUtf8(GetNodeValue(node)));
  SetHTMLNodeText(element, shown.c_str(), m_doc3.get());
  return true;
}

CHtmlApplyCtrlDataFormat::CHtmlApplyCtrlDataFormat() { m_TagNames = {u"SPAN"}; }

void CHtmlApplyCtrlDataFormat::FormatText(IHTMLElement* element) {
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element, m_formats);
  // With neither a format nor the decimal type there is nothing to apply. Decimals go on even
  // without a format.
  if (validation.GetDataFormat() == CFormCtrlFormatProxy::eFormatNone &&
      validation.GetDataType() != eCtrlDataTypeDecimal)
    return;
  const std::u16string text = NodeText(element);
  if (!text.empty()) SetHTMLNodeText(element, validation.Format(text.c_str(), /*userForm=*/false).c_str());
}

void CHtmlApplyCtrlDataFormat::FormatRotatedText(IHTMLElement* element) {
  std::u16string value;
  GetHTMLNodeAttribute(element, m_valueName, value);
  if (value.empty()) return;
  CFormCtrlDataValidation validation;
  InitDataValidationFromElement(validation, element, m_formats);
  // The result goes into an attribute and not into the element's text, unlike for plain text
  // controls.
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
