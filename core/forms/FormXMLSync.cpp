/*
 * Carries the entries of an old form document into a freshly converted one that has none. Sync
 * edits the new document in place: fields outside tables are paired by id, while tables are first
 * grown to the old number of repeating columns and rows and then paired row by row. SyncField
 * decides for each pair whether the old entry still applies. The names of repeating cells are
 * shared state that lives for one run. At the end stands a separate pass that sets the modified
 * mark on entries lacking it, and SyncField carries nothing without that mark.
 */
#include "core/forms/FormXMLSync.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/forms/FormDataXml.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"

using namespace formxml;

namespace {

// Accepts null, which lets callers test a parent without checking it first. The name is compared
// without any namespace prefix.
bool IsElement(const _xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Takes direct children only and returns them as a list of their own, so a caller may replace or
// insert siblings while going through it.
std::vector<_xmlNode*> ChildElements(_xmlNode* parent, const char* name) {
  std::vector<_xmlNode*> children;
  if (!parent) return children;
  for (_xmlNode* child = parent->children; child; child = child->next) {
    if (IsElement(child, name)) children.push_back(child);
  }
  return children;
}

// The "DataTable" of a field in a table row (Row, section, table), or null.
_xmlNode* TableOfField(_xmlNode* field) {
  _xmlNode* row = field->parent;
  if (!IsElement(row, kRow) || !row->parent) return nullptr;
  return row->parent->parent;
}

bool SameAttribute(_xmlNode* a, _xmlNode* b, const char* name) {
  return GetNodeAttrib(a, name) == GetNodeAttrib(b, name);
}

void InsertCopiesAfter(_xmlNode* node, int copies) {
  // The 1 asks for a deep copy with attributes and children, so the copies repeat the ids of the
  // original. Each goes directly after the node; being identical, their order among themselves
  // does not matter.
  for (int i = 0; i < copies; ++i) xmlAddNextSibling(node, xmlCopyNode(node, 1));
}

// The rows of one section element of an old table, with their fields by id on demand.
struct COldSection {
  // The three vectors run in parallel with one entry per row; SyncTableSection sizes them together
  // before Find is called.
  std::vector<_xmlNode*> rows;
  std::vector<std::unordered_map<std::string, std::vector<_xmlNode*>>> fieldsById;
  std::vector<bool> indexed;

  // The j-th (1-based) "Field" child of row k (1-based) with the id; null when none.
  _xmlNode* Find(size_t k, const std::string& id, size_t j) {
    // Both numbers count from 1, as in XPath. A row number beyond the old rows is normal when the
    // new table has more of them.
    if (k == 0 || k > rows.size()) return nullptr;
    // A row is indexed on its first lookup; the flag is needed because a row without fields leaves
    // its map empty.
    if (!indexed[k - 1]) {
      indexed[k - 1] = true;
      for (_xmlNode* field : ChildElements(rows[k - 1], kField))
        fieldsById[k - 1][GetNodeAttrib(field, kId)].push_back(field);
    }
    const auto& byId = fieldsById[k - 1];
    const auto found = byId.find(id);
    // In a row with the field ids a, b, a, asking for id a with j = 2 gives the third field, and j
    // = 3 gives null.
    return found == byId.end() || j == 0 || j > found->second.size() ? nullptr : found->second[j - 1];
  }
};

}  // namespace

struct CFormXMLSync::CState {
  // Non-empty names of repeating cells in the new and the old document.
  std::unordered_set<std::string> newRepeatNames;
  std::unordered_set<std::string> oldRepeatNames;
};

CFormXMLSync::CFormXMLSync() = default;
CFormXMLSync::~CFormXMLSync() = default;

// The new document decides which fields exist: one without an old counterpart keeps its default,
// and an old field without a new one is dropped. An empty string means that one of the two texts
// did not parse.
std::string CFormXMLSync::Sync(const char* newNoDataXml, const char* oldDataXml) {
  groundwork::XmlDocHandle newDoc(ParseXML(newNoDataXml, -1));
  groundwork::XmlDocHandle oldDoc(ParseXML(oldDataXml, -1));
  if (!newDoc || !oldDoc) return std::string();
  m_state = std::make_unique<CState>();

  // The repeating-cell names of the whole form, as every table's check compares them.
  for (auto [doc, names] :
       {std::pair{newDoc.get(), &m_state->newRepeatNames}, std::pair{oldDoc.get(), &m_state->oldRepeatNames}}) {
    std::vector<_xmlNode*> cells;
    SimpleDoXPath("//*[@repeatcol='true']", doc, cells);
    for (_xmlNode* cell : cells) {
      const std::string name = GetNodeAttrib(cell, kName);
      // Cells without a name, such as the placeholders the conversion makes for empty repeating
      // cells, take no part in the comparison.
      if (!name.empty()) names->insert(name);
    }
  }

  // Counterparts by id, the first in document order.
  auto indexById = [](_xmlDoc* doc, const char* expression) {
    std::vector<_xmlNode*> nodes;
    SimpleDoXPath(expression, doc, nodes);
    std::unordered_map<std::string, _xmlNode*> byId;
    for (_xmlNode* node : nodes) byId.emplace(GetNodeAttrib(node, kId), node);
    return byId;
  };
  // These paths reach just the direct children of the form; fields inside tables repeat their ids
  // from row to row and are paired in SyncTableSection.
  const auto oldFields = indexById(oldDoc.get(), "/Form/Field");
  const auto oldTables = indexById(oldDoc.get(), "/Form/DataTable");

  std::vector<_xmlNode*> newFields;
  SimpleDoXPath("/Form/Field", newDoc.get(), newFields);
  for (_xmlNode* field : newFields) {
    const auto old = oldFields.find(GetNodeAttrib(field, kId));
    if (old != oldFields.end()) SyncField(field, old->second);
  }
  std::vector<_xmlNode*> newTables;
  SimpleDoXPath("/Form/DataTable", newDoc.get(), newTables);
  for (_xmlNode* table : newTables) {
    const auto old = oldTables.find(GetNodeAttrib(table, kId));
    if (old != oldTables.end()) SyncDataTable(table, old->second);
  }
  m_state.reset();
  return GetXML(newDoc.get());
}

// Copies one old entry, in a way that depends on the new field's type and form: rich text as a
// whole node, single values as text, check boxes as their state, lists as a selection.
void CFormXMLSync::SyncField(_xmlNode*& newField, _xmlNode* oldField) {
  const std::string dataType = GetNodeAttrib(newField, kDataType);
  const std::string dataForm = GetNodeAttrib(newField, kDataForm);
  const std::string dataSrc = GetNodeAttrib(newField, kDataSrc);
  const std::string oldDataSrc = GetNodeAttrib(oldField, kDataSrc);
  // An entry survives only if it was marked modified and the field is still bound to the same data
  // source. Otherwise the new form's default stands, and the data id is not carried either.
  if (dataSrc != oldDataSrc || GetNodeAttrib(oldField, kModified) != kTrue) return;

  if (dataType == kRichText) {
    // The copy is made for the new document, because the old one is freed when Sync returns.
    _xmlNode* copy = xmlDocCopyNode(oldField, newField->doc, 1);
    CopyNodeAttributes(newField, copy);
    SetNodeAttrib(copy, kDataSrc, dataSrc.c_str());
    ReplaceNode(newField, copy);
    // The old field's own attributes stay, a repeating-cell mark among them.
    if (GetNodeAttrib(newField, kRepeatCol) == kTrue && !GetNodeAttrib(newField, kName).empty()) {
      m_state->newRepeatNames.insert(GetNodeAttrib(newField, kName));
    }
  } else if (dataForm == kSingle) {
    // The value is plain text, so it is escaped on the way in; an entry like "a < b" would
    // otherwise be read as markup.
    SetNodeValue(newField, GetNodeValue(oldField).c_str(), /*escape=*/true);
  } else if (dataForm == kTrueFalse) {
    SetNodeAttrib(newField, kChecked, GetNodeAttrib(oldField, kChecked).c_str());
  } else if (dataForm == kList) {
    SyncSelection(newField, oldField);
  }

  const std::string oldDataId = GetNodeAttrib(oldField, kDataId);
  if (!oldDataId.empty()) {
    bool carry = true;
    // A table field with no source of its own depends on the table's bindings. In the body, the
    // old id is carried if the row source is unchanged; in a header or footer, a repeating cell
    // needs the same column source. Other fields keep their id unconditionally.
    if (oldDataSrc.empty() && IsElement(oldField->parent, kRow)) {
      _xmlNode* oldTable = TableOfField(oldField);
      _xmlNode* newTable = TableOfField(newField);
      if (IsElement(oldField->parent->parent, kBody)) {
        carry = GetNodeAttrib(oldTable, kDataSrcRow) == GetNodeAttrib(newTable, kDataSrcRow);
      } else if (GetNodeAttrib(oldField, kRepeatCol) == kTrue) {
        carry = GetNodeAttrib(oldTable, kDataSrcCol) == GetNodeAttrib(newTable, kDataSrcCol);
      }
    }
    if (carry) SetNodeAttrib(newField, kDataId, oldDataId.c_str());
  }
  // Without the mark on the result, the next Sync would treat this entry as a default and drop it.
  SetNodeAttrib(newField, kModified, kTrue);
}

void CFormXMLSync::SyncSelection(_xmlNode* newField, _xmlNode* oldField) {
  // What the old field had selected: by the items' texts (their text children), values
  // and positions.
  std::unordered_set<std::string> texts;
  std::unordered_set<std::string> values;
  std::unordered_set<size_t> positions;
  size_t position = 0;
  for (_xmlNode* item : ChildElements(oldField, kItem)) {
    ++position;
    // The position was already advanced above, so unselected items count too: if the third of four
    // items is selected, the set holds 3.
    if (GetNodeAttrib(item, kSelected) != kTrue) continue;
    for (_xmlNode* text = item->children; text; text = text->next) {
      if (text->type == XML_TEXT_NODE || text->type == XML_CDATA_SECTION_NODE) {
        texts.insert(text->content ? reinterpret_cast<const char*>(text->content) : "");
      }
    }
    if (NodeHasAttrib(item, kValue)) values.insert(GetNodeAttrib(item, kValue));
    positions.insert(position);
  }
  bool selected = false;
  position = 0;
  for (_xmlNode* item : ChildElements(newField, kItem)) {
    ++position;
    const std::string text = GetNodeValue(item);
    const std::string value = GetNodeAttrib(item, kValue);
    bool found;
    // One criterion is used per item: its text, else its value, else its position. An old
    // selection "Red" is found again wherever "Red" now stands, but an item renamed to "Crimson"
    // is not matched, even with the same value.
    if (!text.empty()) {
      found = texts.count(text) > 0;
    } else if (!value.empty()) {
      found = values.count(value) > 0;
    } else {
      found = positions.count(position) > 0;
    }
    // The first match wins and every other item loses its mark. This also clears the new form's
    // own preselection, so nothing is selected when no item matches.
    if (found && !selected) {
      SetNodeAttrib(item, kSelected, kTrue);
      selected = true;
    } else {
      RemoveNodeAttrib(item, kSelected);
    }
  }
}

// Growing must come before the sections are synced, since fields are paired by row number and
// instance; it also makes the copies from cells that still hold their defaults. Columns grow
// first, so the body row copied next already has its full set of cells.
void CFormXMLSync::SyncDataTable(_xmlNode* newTable, _xmlNode* oldTable) {
  SyncRepeatingColumns(newTable, oldTable);
  SyncRepeatingRows(newTable, oldTable);
  SyncTableSection(newTable, oldTable, kHeader);
  SyncTableSection(newTable, oldTable, kBody);
  SyncTableSection(newTable, oldTable, kFooter);
  // A manual row filter is carried only while the row source is the same; the column filter below
  // follows the column source in the same way.
  if (SameAttribute(newTable, oldTable, kDataSrcRow)) {
    SetNodeAttrib(newTable, kFilterRowManual, GetNodeAttrib(oldTable, kFilterRowManual).c_str());
  }
  if (SameAttribute(newTable, oldTable, kDataSrcCol)) {
    SetNodeAttrib(newTable, kFilterColManual, GetNodeAttrib(oldTable, kFilterColManual).c_str());
  }
}

// The table arguments are unused: the test compares the names gathered from both whole forms.
// Walking the smaller set and looking up in the larger keeps the number of lookups low.
bool CFormXMLSync::HasCommonRepeatingColumn(_xmlNode*, _xmlNode*) {
  const auto& smaller = m_state->newRepeatNames.size() < m_state->oldRepeatNames.size() ? m_state->newRepeatNames
                                                                                        : m_state->oldRepeatNames;
  const auto& larger = &smaller == &m_state->newRepeatNames ? m_state->oldRepeatNames : m_state->newRepeatNames;
  return std::any_of(smaller.begin(), smaller.end(),
                     [&larger](const std::string& name) { return larger.count(name) > 0; });
}

void CFormXMLSync::SyncRepeatingColumns(_xmlNode* newTable, _xmlNode* oldTable) {
  if (!HasCommonRepeatingColumn(newTable, oldTable)) return;
  std::vector<_xmlNode*> oldCells;
  // Takes the first section that has a row with marked cells, and in it the first such row, and
  // counts the cells there. One repeating column that had grown to 4 cells gives 3 copies, so the
  // new cell ends up 4 times.
  SimpleDoXPath("*[Row[*[@repeatcol]]][1]/Row[*[@repeatcol]][1]/*[@repeatcol='true']", oldTable, oldCells);
  // The test above runs over the whole form, so this table may have no repeating cell at
  // all: then nothing is copied.
  const int copies = std::max(static_cast<int>(oldCells.size()) - 1, 0);
  std::vector<_xmlNode*> newCells;
  SimpleDoXPath("*/Row/*[@repeatcol='true']", newTable, newCells);
  // The list was complete before the first insertion, so the copies are not copied in turn.
  for (_xmlNode* cell : newCells) InsertCopiesAfter(cell, copies);
}

void CFormXMLSync::SyncRepeatingRows(_xmlNode* newTable, _xmlNode* oldTable) {
  std::vector<_xmlNode*> oldRows;
  SimpleDoXPath("Body/Row", oldTable, oldRows);
  _xmlNode* first = SimpleDoXPath("Body/Row", newTable);
  // The first body row of the new table is the pattern. With 5 old rows it gets 4 copies; with one
  // old row or none it gets no copies.
  if (first) InsertCopiesAfter(first, std::max(static_cast<int>(oldRows.size()) - 1, 0));
}

void CFormXMLSync::SyncTableSection(_xmlNode* newTable, _xmlNode* oldTable, const char* section) {
  std::vector<COldSection> oldSections;
  for (_xmlNode* sectionElement : ChildElements(oldTable, section)) {
    COldSection old;
    old.rows = ChildElements(sectionElement, kRow);
    old.fieldsById.resize(old.rows.size());
    old.indexed.assign(old.rows.size(), false);
    oldSections.push_back(std::move(old));
  }
  // "<section>/Row[k]/Field[@id=...][j]" over the old table: the first match in document
  // order, section element by section element.
  auto counterpart = [&oldSections](size_t k, const std::string& id, size_t j) -> _xmlNode* {
    // A section element that lacks the row or the field passes the search on to the next one.
    for (COldSection& old : oldSections) {
      if (_xmlNode* found = old.Find(k, id, j)) return found;
    }
    return nullptr;
  };
  std::vector<_xmlNode*> newRows;
  for (_xmlNode* sectionElement : ChildElements(newTable, section)) {
    for (_xmlNode* row : ChildElements(sectionElement, kRow)) newRows.push_back(row);
  }
  for (size_t k = 1; k <= newRows.size(); ++k) {
    std::vector<_xmlNode*> plain;
    std::vector<_xmlNode*> repeating;
    // Fields with a repeating mark are set apart because their ids occur several times in a row; a
    // plain field takes the first old field of its id.
    for (_xmlNode* field : ChildElements(newRows[k - 1], kField)) {
      (NodeHasAttrib(field, kRepeatCol) ? repeating : plain).push_back(field);
    }
    for (_xmlNode* field : plain) {
      if (_xmlNode* old = counterpart(k, GetNodeAttrib(field, kId), 1)) SyncField(field, old);
    }
    // The j-th instance of a repeating column takes the old row's j-th field of its id.
    // (Counting over all repeating fields of the row would give the second column of a
    // row with two repeating columns positions its old row does not have, and lose it.)
    std::unordered_map<std::string, size_t> instances;
    for (_xmlNode* field : repeating) {
      const std::string id = GetNodeAttrib(field, kId);
      // The counter starts at 0 and is raised before use. Cells with ids A, A, B, B ask for A 1, A
      // 2, B 1 and B 2. It is raised even when no counterpart exists, so later cells keep their
      // own positions.
      if (_xmlNode* old = counterpart(k, id, ++instances[id])) SyncField(field, old);
    }
  }
}

// The caller's text is replaced only after a successful run; on false it is unchanged.
bool SyncFormXMLData(const char* newNoDataXml, std::string& dataXml) {
  std::string result = CFormXMLSync().Sync(newNoDataXml, dataXml.c_str());
  if (result.empty()) return false;
  dataXml.swap(result);
  return true;
}

namespace {

// Where a field stands: its table's id and section ("" outside tables) and its own id.
std::string FieldPlace(_xmlNode* field) {
  // A field "f1" in the body of table "t1" gives the three lines "t1", "Body", "f1"; outside
  // tables the place is just "f1". Row and instance are left out, so all copies of a table cell
  // are compared with the same default.
  std::string place;
  _xmlNode* row = field->parent;
  if (IsElement(row, kRow) && row->parent && row->parent->name) {
    _xmlNode* table = row->parent->parent;
    place = (table ? GetNodeAttrib(table, kId) : std::string()) + '\n' +
            reinterpret_cast<const char*>(row->parent->name) + '\n';
  }
  return place + GetNodeAttrib(field, kId);
}

// The inner XML covers the text and a list's items with their selected marks; the state of a check
// box is an attribute of the field itself and is added separately.
std::string FieldValue(_xmlNode* field) { return GetInnerXml(field) + '\n' + GetNodeAttrib(field, kChecked); }

}  // namespace

void MarkEntriesMadeWithoutMark(_xmlDoc* dataXml, _xmlDoc* noDataXml) {
  if (!dataXml || !noDataXml) return;
  std::vector<_xmlNode*> defaults;
  SimpleDoXPath("//Field", noDataXml, defaults);
  std::unordered_map<std::string, std::string> defaultValues;
  // When several fields share a place, emplace keeps the value of the first.
  for (_xmlNode* field : defaults) defaultValues.emplace(FieldPlace(field), FieldValue(field));
  std::vector<_xmlNode*> fields;
  SimpleDoXPath("//Field[not(@modified='true')]", dataXml, fields);
  for (_xmlNode* field : fields) {
    const auto found = defaultValues.find(FieldPlace(field));
    // A field with no counterpart in the no-data form stays unmarked, as there is no default to
    // tell an entry from.
    if (found != defaultValues.end() && found->second != FieldValue(field)) SetNodeAttrib(field, kModified, kTrue);
  }
}
