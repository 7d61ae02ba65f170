/*
 * Resets and reads the Field elements of a form's data XML and gathers names and keys from it. The
 * "dataform" word decides where a field keeps its value: in its text, in the selected Item of a
 * list or in the checked attribute. InitializeXMLFieldEntry writes these places and GetFieldValue
 * reads them, so the two must agree. The gathering functions hand a query to Collect, which
 * filters the nodes and adds to the caller's container.
 */
#include "core/forms/FormDataXml.h"
#include "core/forms/FormDocUtil.h"
#include "core/forms/FormDocUtilDetail.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/XmlUtil.h"

using namespace formxml;
using namespace formdoc::detail;

// ---- Fields ---------------------------------------------------------------------------------

namespace {

struct MaskBit {
  const char* word;
  int bit;
};

constexpr MaskBit kDataTypeBits[] = {{"integer", kFieldTypeInteger},
                                     {"decimal", kFieldTypeDecimal},
                                     {"text", kFieldTypeText},
                                     {"date", kFieldTypeDate},
                                     {"richtext", kFieldTypeRichText}};
constexpr MaskBit kDataFormBits[] = {
    {kSingle, kFieldFormSingle}, {kList, kFieldFormList}, {kTrueFalse, kFieldFormTrueFalse}};

// An unknown or missing word gives 0, which no mask can match, so such a field fails even the
// masks that accept every kind.
template <std::size_t N>
int Bit(const std::string& word, const MaskBit (&bits)[N]) {
  for (const MaskBit& entry : bits)
    if (word == entry.word) return entry.bit;
  return 0;
}

// Both words must hit. With type mask 3 and form mask 1, a decimal single field gives 2 & 3 and 1
// & 1 and passes; a decimal list gives 2 & 1, which is 0, and fails.
bool PassesMasks(_xmlNode* field, int dataTypeMask, int dataFormMask) {
  const int type = Bit(GetNodeAttrib(field, kDataType), kDataTypeBits);
  const int form = Bit(GetNodeAttrib(field, kDataForm), kDataFormBits);
  return (type & dataTypeMask) && (form & dataFormMask);
}

template <typename Container>
void Collect(_xmlDoc* doc, const std::string& expression, const char* attribute, bool keepEmpty, int typeMask,
             int formMask, bool masked, Container& out) {
  for (_xmlNode* node : Query(doc, expression)) {
    if (masked && !PassesMasks(node, typeMask, formMask)) continue;
    const std::string value = GetNodeAttrib(node, attribute);
    if (value.empty() && !keepEmpty) continue;
    // Inserting at the end suits both containers: a vector appends in query order and keeps
    // duplicates, a set takes the position as a hint and drops them.
    out.insert(out.end(), groundwork::FromUtf8(value));
  }
}

}  // namespace

_xmlNode* InitializeXMLFieldEntry(_xmlNode* field, FieldInitialValues* initialValues, bool markModified) {
  if (!field) return field;
  const std::string dataForm = GetNodeAttrib(field, kDataForm);
  const std::string dataType = GetNodeAttrib(field, kDataType);
  const std::string defaultValue = GetNodeAttrib(field, kDefaultValue);
  bool done = false;
  if (initialValues) {
    auto it = initialValues->find(groundwork::FromUtf8(GetNodeAttrib(field, kId)));
    if (it != initialValues->end() && !it->second.empty()) {
      SetNodeValue(field, groundwork::ToUtf8(it->second).c_str(), /*escape=*/true);
      done = true;
    }
  }
  if (!done) {
    if (dataForm == kSingle) {
      // The replacement takes over the variable, so that the value, "dataid" and "modified" land
      // on the element that is returned.
      if (dataType == kRichText) field = EmptyNode(field, /*dropAttributes=*/false);
      SetNodeValue(field, defaultValue.c_str(), /*escape=*/true);
    } else if (dataForm == kTrueFalse) {
      // Only the exact word "checked" ticks the field; an empty default unticks it.
      SetNodeAttrib(field, kChecked, defaultValue == "checked" ? kTrue : kFalse);
    } else {
      // The index below never equals -1, so an empty default deselects every item, as does a
      // position past the last one. With "2" the third Item is selected and the others lose the
      // attribute.
      const int position =
          defaultValue.empty() ? -1 : groundwork::BaseStrToInt(groundwork::FromUtf8(defaultValue).c_str(), 0);
      int index = 0;
      for (_xmlNode* child : formdoc::ElementChildren(field)) {
        // Other child elements are skipped before the index moves, so they do not shift the
        // positions.
        if (!IsElementNamed(child, kItem)) continue;
        if (index++ == position) {
          SetNodeAttrib(child, kSelected, kTrue);
        } else {
          RemoveNodeAttrib(child, kSelected);
        }
      }
    }
  }
  SetNodeAttrib(field, kDataId, "");
  if (markModified) SetNodeAttrib(field, kModified, kTrue);
  return field;
}

std::string GetFieldValue(_xmlNode* field, bool referenceText) {
  if (!field) return std::string();
  const std::string dataForm = GetNodeAttrib(field, kDataForm);
  if (dataForm == kList) {
    _xmlNode* item = SimpleDoXPath("Item[@selected='true']", field);
    if (!item) return std::string();
    const std::string source = GetNodeAttrib(field, kDataSrc);
    if (referenceText &&
        (source == "/task/tool" || source == "/xvariable/activity" || source == "/yvariable/activity")) {
      return GetNodeValue(item);
    }
    return GetNodeAttrib(item, kValue);
  }
  if (dataForm == kTrueFalse) {
    return GetNodeAttrib(field, GetNodeAttrib(field, kChecked) == kTrue ? kValueChecked : kValueUnchecked);
  }
  return GetNodeValue(field);
}

void RetrieveFieldData(_xmlDoc* doc, const char16_t* fieldId, std::u16string& value) {
  if (!doc) return;
  if (_xmlNode* field = SimpleDoXPath(("//Field[@id=" + XPathLiteral(Utf8(fieldId)) + "]").c_str(), doc)) {
    value = groundwork::FromUtf8(GetNodeValue(field));
  }
}

void GetDataFromXML(_xmlDoc* doc, const char* fieldId, const char* tableId, const char* section,
                    std::vector<std::string>& values) {
  // With a table and section "Body" the path is /Form/DataTable[...]/Body/Row/Field[...]; without
  // a table it is /Form/Field[...], which passes over fields inside tables. A null section leaves
  // "//Row", which takes the rows of all sections.
  std::string expression = "/Form/";
  if (tableId && *tableId) {
    expression += "DataTable[@id=" + XPathLiteral(tableId) + "]/" + Text(section) + "/Row/";
  }
  expression += "Field[@id=" + XPathLiteral(Text(fieldId)) + "]";
  for (_xmlNode* field : Query(doc, expression)) values.push_back(GetNodeValue(field));
}

void GetFieldNames(_xmlDoc* doc, std::set<std::u16string>& names, int dataTypeMask, int dataFormMask) {
  Collect(doc, "//Field", kName, /*keepEmpty=*/true, dataTypeMask, dataFormMask, /*masked=*/true, names);
}

void GetFieldKeys(_xmlDoc* doc, std::set<std::u16string>& keys) {
  Collect(doc, "//Field", kKey, /*keepEmpty=*/false, 0, 0, /*masked=*/false, keys);
}
void GetDataTableNames(_xmlDoc* doc, std::set<std::u16string>& names) {
  Collect(doc, "//DataTable", kName, /*keepEmpty=*/false, 0, 0, /*masked=*/false, names);
}
void GetDataTableKeys(_xmlDoc* doc, std::set<std::u16string>& keys) {
  Collect(doc, "//DataTable", kKey, /*keepEmpty=*/false, 0, 0, /*masked=*/false, keys);
}
void GetGraphNames(_xmlDoc* doc, std::set<std::u16string>& names) {
  Collect(doc, "//Graph", kName, /*keepEmpty=*/false, 0, 0, /*masked=*/false, names);
}
void GetGraphKeys(_xmlDoc* doc, std::set<std::u16string>& keys) {
  Collect(doc, "//Graph", kKey, /*keepEmpty=*/false, 0, 0, /*masked=*/false, keys);
}

// A field in a body row has Body as its grandparent. For a field directly under Form the
// grandparent is the document node, whose name is empty, so it passes, as do fields of header and
// footer rows.
void GetFieldNamesGlobal(_xmlDoc* doc, std::vector<std::u16string>& names, int dataTypeMask, int dataFormMask) {
  Collect(doc, "//Field[not(@repeatcol) and name(../..) != 'Body']", kName, /*keepEmpty=*/true, dataTypeMask,
          dataFormMask, /*masked=*/true, names);
}

// Row[1] counts within each Body, so several tables of the same name each contribute their first
// row. Copies of a repeating column repeat their name in the result.
void GetFieldNamesInDataTable(_xmlDoc* doc, const char16_t* tableName, std::vector<std::u16string>& names,
                              int dataTypeMask, int dataFormMask) {
  Collect(doc, "//DataTable[@name=" + XPathLiteral(Utf8(tableName)) + "]/Body/Row[1]/Field", kName, /*keepEmpty=*/true,
          dataTypeMask, dataFormMask, /*masked=*/true, names);
}
