#pragma once
// The words of the form data XML, the one format in which a form keeps everything that is
// not layout (its no-data XML and its data XML), and the marker texts of form stylesheets.
//
// Root "Form" (binding "clv" to the program's namespace) holds, in this order, one "Field"
// per control outside data tables (grouped by kind: text, rich text, list, drop-down,
// check, option group, formula, date, rotated text), one "Graph" per graph control outside
// data tables, and one "DataTable" per data table. A table holds "Header", "Body" and
// "Footer", each with "Row" elements whose children are the cells' fields in column order;
// a repeating-column cell without a control is a placeholder "Empty<n>" (n counted from 1
// in each section). Names are in no namespace; an absent attribute reads as empty and flags
// count as set only when "true". Fields, graphs and tables are found by "id" (a GUID text),
// "key" (the upper-case name) or "name".

#include "groundwork/ClvNamespace.h"

namespace formxml {

// Elements.
inline constexpr const char kForm[] = "Form";
inline constexpr const char kField[] = "Field";
inline constexpr const char kGraph[] = "Graph";
inline constexpr const char kDataTable[] = "DataTable";
inline constexpr const char kHeader[] = "Header";
inline constexpr const char kBody[] = "Body";
inline constexpr const char kFooter[] = "Footer";
inline constexpr const char kRow[] = "Row";
inline constexpr const char kItem[] = "Item";
// A placeholder is this followed by its decimal counter.
inline constexpr const char kEmptyPrefix[] = "Empty";

// Attributes of fields, graphs and tables.
inline constexpr const char kName[] = "name";
inline constexpr const char kId[] = "id";
inline constexpr const char kKey[] = "key";
inline constexpr const char kDefaultValue[] = "default-value";
inline constexpr const char kDataType[] = "datatype";
inline constexpr const char kFormat[] = "format";
inline constexpr const char kAutoPopulate[] = "auto-populate";
inline constexpr const char kMergeCells[] = "merge-cells";
inline constexpr const char kDataForm[] = "dataform";
inline constexpr const char kFormula[] = "formula";
inline constexpr const char kValueChecked[] = "value-checked";
inline constexpr const char kValueUnchecked[] = "value-unchecked";
inline constexpr const char kChecked[] = "checked";
inline constexpr const char kDataSrc[] = "datasrc";
inline constexpr const char kDataId[] = "dataid";
inline constexpr const char kDataSrcRow[] = "datasrc-row";
inline constexpr const char kDataSrcCol[] = "datasrc-col";
inline constexpr const char kFilterRow[] = "filter-row";
inline constexpr const char kFilterCol[] = "filter-col";
inline constexpr const char kFilterRowManual[] = "filter-row-manual";
inline constexpr const char kFilterColManual[] = "filter-col-manual";
inline constexpr const char kDataModeRow[] = "datamode-row";
inline constexpr const char kDataModeCol[] = "datamode-col";
inline constexpr const char kRepeatCol[] = "repeatcol";
inline constexpr const char kModified[] = "modified";
inline constexpr const char kDisabled[] = "disabled";
inline constexpr const char kError[] = "error";
inline constexpr const char kInvalidDataSrc[] = "invalid-datasrc";
// Attributes of "Item".
inline constexpr const char kValue[] = "value";
inline constexpr const char kSelected[] = "selected";

// Values.
inline constexpr const char kTrue[] = "true";
inline constexpr const char kFalse[] = "false";
inline constexpr const char kSingle[] = "single";
inline constexpr const char kList[] = "list";
inline constexpr const char kTrueFalse[] = "true-false";
inline constexpr const char kRichText[] = "richtext";
inline constexpr const char kDate[] = "date";

// The data-source attributes that a field or table copies from its control, in the order
// in which they are written; "dataid" is written always, the others only when not empty.
// clang-format off
inline constexpr const char* kTableSourceAttributes[] = {kDataSrcRow,     kDataSrcCol,     kFilterRow,
                                                         kFilterCol,      kFilterRowManual, kFilterColManual,
                                                         kDataModeRow,    kDataModeCol};
// clang-format on

}  // namespace formxml

// Marker texts of form stylesheets and form HTML. Stored stylesheets and templates contain
// them, so they never change.
// Stands for "{" of the form's own text inside its stylesheet; the renderer puts "{" back.
inline constexpr const char kFormLeftBraceMarker[] = "TempCurlyBracketOptn-2D707CDF-D668-4d89-9E3F-38F5FC8C9E98";
// Stands for "}"; the renderer puts "}" back.
inline constexpr const char kFormRightBraceMarker[] = "TempCurlyBracketOptn-078EEB87-52EA-436d-92E6-DCFDF55F778A";
// Keeps a rendered element from being written empty; the renderer deletes it.
inline constexpr const char kFormDeleteAfterXsltMarker[] = "TempDeleteAfterXslt-B495EF23-693D-45ce-AD71-557BFD0964E7";
// Filler that the form view puts into elements that the HTML repair would drop.
inline constexpr const char kFormOptionalSectionMarker[] =
    "TemporaryOptionalSectionText-DBEA4E28-12BD-4cde-8B08-1D7CAEC22413";

#include <string>

namespace formxml {

// An id, name or value as an XPath string literal: between apostrophes as the stored paths
// write it ("Field[@id='F1']"), or through SafeXPathString when the text holds an
// apostrophe, so that outside text never changes what an expression selects.
std::string XPathLiteral(const std::string& text);

}  // namespace formxml
