// The page's elements as the parts of the browser server window, for assistive
// technologies: its text, links and clickable elements, its form fields with their values,
// its headings and its tables, in document order. A field is named by its label (a LABEL
// for it), else its title, else the text just before it; a link or a button by its text.
// An element's "aria-label" names it before all of these, and its "role" says what it is
// where its tag does not: "heading" (with "aria-level"), "button", and "presentation" or
// "none" for a table that only lays out what it holds.

#include "platform/webctl/PageAccessibility.h"

#include <algorithm>

#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/html/browser/EditController.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/html/mshtml/EditEngine.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/webctl/CppWebBrowser.h"

namespace vcl {

namespace {

// A page tells at most this many elements.
constexpr size_t kMaxPageParts = 5000;

std::u16string Trimmed(std::u16string_view text) {
  std::u16string out;
  bool space = false;
  for (char16_t c : text) {
    if (platform::IsHtmlSpace(c) || c == 0xA0) {
      space = !out.empty();
      continue;
    }
    if (space) out += u' ';
    space = false;
    out += c;
  }
  return out;
}

template <class I>
platform::ComPtr<I> Query(html::Node& node, REFIID iid) {
  void* out = nullptr;
  if (html::QueryNode(node, iid, &out) != S_OK || !out) return {};
  return platform::ComPtr<I>::Adopt(static_cast<I*>(out));
}

std::u16string Attribute(const html::Element& element, std::u16string_view name) {
  const std::u16string* value = element.GetAttribute(name);
  return value ? *value : std::u16string();
}

bool Clickable(html::Element& element) {
  if (element.HasAttribute(u"onclick")) return true;
  auto com = Query<IHTMLElement>(element, IID_IHTMLElement);
  VARIANT handler{};
  if (!com || com->get_onclick(&handler) != S_OK) return false;
  const bool set = handler.vt == VT_DISPATCH && handler.pdispVal;
  platform::VariantClear(&handler);
  return set;
}

// An element the user types into in place (a form's text field).
bool Editable(const html::Element& element) {
  return platform::EqualsNoCaseAscii(Attribute(element, u"contenteditable"), u"true");
}

// Such an element holds one line when its text does not wrap (a text box drawn as an
// element); one that wraps holds lines, unless the page says with "aria-multiline" what
// the field takes (a text box that wraps its text but takes no line break is one line).
bool OneLine(html::Element& element) {
  const std::u16string multiLine = platform::AsciiLower(Attribute(element, u"aria-multiline"));
  if (multiLine == u"false" || multiLine == u"true") return multiLine == u"false";
  html::ILayoutProvider* layout = html::LayoutProviderOf(element.OwnerDocument());
  std::u16string wrap;
  return layout && layout->ComputedStyle(element, u"white-space", wrap) && wrap == u"nowrap";
}

int ColumnSpan(const html::Element& cell) {
  const std::u16string span = Attribute(cell, u"colspan");
  int n = 0;
  for (char16_t c : span) {
    if (c < u'0' || c > u'9' || n > 1000) break;
    n = n * 10 + (c - u'0');
  }
  return std::max(n, 1);
}

bool IsCell(const html::Element& e) { return e.Is(html::Tag::Td) || e.Is(html::Tag::Th); }

std::u16string Role(const html::Element& element) { return platform::AsciiLower(Attribute(element, u"role")); }

// A heading's level: H1 to H6 by their tag, an element of role "heading" by its
// "aria-level" (2 without one); 0 for an element that is no heading.
int HeadingLevel(const html::Element& element) {
  const std::u16string& tag = element.TagName();
  if (tag.size() == 2 && (tag[0] == u'h' || tag[0] == u'H') && tag[1] >= u'1' && tag[1] <= u'6') return tag[1] - u'0';
  if (Role(element) != u"heading") return 0;
  const std::u16string level = Attribute(element, u"aria-level");
  return level.size() == 1 && level[0] >= u'1' && level[0] <= u'9' ? level[0] - u'0' : 2;
}

// A table of rows and cells, not one that only lays out what it holds.
bool DataTable(const html::Element& element) {
  if (!element.Is(html::Tag::Table)) return false;
  const std::u16string role = Role(element);
  return role != u"presentation" && role != u"none";
}

// A cell's role: a data cell, or a header cell (TH, or a cell the page names a header by
// its "role") that heads its column, or its row when the row holds data cells too.
TAccessibleRole CellRole(const html::Element& cell, bool rowHoldsData) {
  const std::u16string role = Role(cell);
  if (role == u"columnheader") return arColumnHeader;
  if (role == u"rowheader") return arRowHeader;
  if (cell.Is(html::Tag::Td)) return arCell;
  return rowHoldsData ? arRowHeader : arColumnHeader;
}

bool Skipped(const html::Element& element) {
  switch (element.Kind()) {
    case html::Tag::Head:
    case html::Tag::Script:
    case html::Tag::Style:
    case html::Tag::Title:
    case html::Tag::Option: return true;
    default: return false;
  }
}

// The controls a user works (links, buttons, fields), whose renaming a reader is told of.
bool IsControl(TAccessibleRole role) {
  return role == arLink || role == arPushButton || role == arCheckBox || role == arRadioButton || role == arEdit ||
         role == arComboBox;
}

}  // namespace

TPageParts::TPageParts(TCppWebBrowser& browser) : m_browser(browser) {}

TPageParts::~TPageParts() {
  if (m_document) m_document->RemoveObserver(this);
}

html::Element* TPageParts::Body() const {
  Entries();
  return m_document ? m_document->Body() : nullptr;
}

const std::vector<TPageParts::Entry>& TPageParts::Entries() const {
  auto* shown = static_cast<IHTMLDocument2*>(m_browser.Document());
  html::Node* node = shown ? html::NodeFromInterface(shown) : nullptr;
  auto* document = html::As<html::Document>(node);
  if (m_document && html::BehaviorChanges(*m_document) != m_behaviorChanges) m_stale = true;
  if (document != m_document.get()) {
    if (m_document) m_document->RemoveObserver(const_cast<TPageParts*>(this));
    m_document = html::Ref<html::Document>(document);
    if (m_document) m_document->AddObserver(const_cast<TPageParts*>(this));
    m_stale = true;
    m_names.clear();
    m_namesFound = false;
  }
  if (m_stale) Rebuild();
  // The names a client can read from now on, the first time one listens.
  if (!m_namesFound && AccessibilityActive()) {
    m_namesFound = true;
    m_names = ControlNames();
  }
  return m_entries;
}

void TPageParts::OnMutation(const html::Mutation&) {
  m_stale = true;
  if (m_changeTold || !OnChanged || !AccessibilityActive()) return;
  m_changeTold = true;
  OnChanged();
}

std::unordered_map<TPartKey, std::u16string> TPageParts::ControlNames() const {
  std::unordered_map<TPartKey, std::u16string> names;
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (IsControl(m_entries[i].role)) names.emplace(m_entries[i].key, Part(static_cast<int>(i)).name);
  return names;
}

std::vector<int> TPageParts::RenamedParts() {
  m_changeTold = false;
  const html::Document* document = m_document.get();
  const bool found = m_namesFound;
  std::unordered_map<TPartKey, std::u16string> before = std::move(m_names);
  m_names.clear();
  Entries();
  // Names found only now, or of another page, were never heard renamed.
  if (!found || m_document.get() != document) return {};
  std::vector<int> renamed;
  m_names = ControlNames();
  for (const auto& [key, name] : m_names)
    if (auto was = before.find(key); was != before.end() && was->second != name) renamed.push_back(PartIndex(key));
  std::sort(renamed.begin(), renamed.end());
  return renamed;
}

// The entries, their keys and the names the page's labels give, in one walk each.
void TPageParts::Rebuild() const {
  m_stale = false;
  m_entries.clear();
  m_indexOf.clear();
  m_labels.clear();
  m_children.clear();
  m_top.clear();
  m_grids.clear();
  html::Element* body = m_document ? m_document->Body() : nullptr;
  if (!body) return;
  m_behaviorChanges = html::BehaviorChanges(*m_document);
  for (const html::ElementPainter& p : html::PaintersOf(*m_document)) {
    void* button = nullptr;
    if (p.painter->QueryInterface(IID_IHTMLPainterButton, &button) != S_OK || !button) continue;
    // The behaviour holds the painter: the entry borrows it as it borrows the element.
    static_cast<IHTMLPainterButton*>(button)->Release();
    m_buttons[p.element].push_back(static_cast<IHTMLPainterButton*>(button));
  }
  Collect(*body, -1, m_entries);
  m_buttons.clear();
  m_children.resize(m_entries.size());
  for (size_t i = 0; i < m_entries.size(); ++i) {
    m_indexOf.emplace(m_entries[i].key, static_cast<int>(i));
    (m_entries[i].parent < 0 ? m_top : m_children[m_entries[i].parent]).push_back(static_cast<int>(i));
  }
  html::ForEachDescendant(*body, [this](const html::Node& node) {
    const auto* label = html::As<html::Element>(const_cast<html::Node*>(&node));
    if (!label || !label->Is(html::Tag::Label)) return;
    const std::u16string target = Attribute(*label, u"for");
    if (!target.empty() && !m_labels.count(target)) m_labels.emplace(target, Trimmed(label->TextContent()));
  });
}

// Walks the element's children in document order: text outside the fields and links
// becomes text entries, each field, link and clickable element an entry of its own, each
// heading and table an entry that holds what lies in it (`parent`: the entry that holds
// what is found here).
void TPageParts::Collect(html::Element& element, int parent, std::vector<Entry>& entries) const {
  for (const auto& child : element.Children()) {
    if (entries.size() >= kMaxPageParts) return;
    if (auto* text = html::As<html::Text>(child.get())) {
      std::u16string shown = Trimmed(text->Data());
      if (!shown.empty()) entries.push_back({&element, text, arStaticText, std::move(shown), parent});
      continue;
    }
    auto* sub = html::As<html::Element>(child.get());
    if (!sub || Skipped(*sub)) continue;
    if (std::optional<TAccessibleRole> role = FieldRole(*sub)) {
      entries.push_back({sub, sub, *role, {}, parent});
      CollectButtons(*sub, static_cast<int>(entries.size()) - 1, entries);
      continue;
    }
    if ((sub->Is(html::Tag::A) && sub->HasAttribute(u"href")) || Clickable(*sub)) {
      const TAccessibleRole role = Role(*sub) == u"button" ? arPushButton : arLink;
      entries.push_back({sub, sub, role, Trimmed(sub->TextContent()), parent});
      continue;
    }
    if (DataTable(*sub)) {
      CollectTable(*sub, parent, entries);
      continue;
    }
    if (const int level = HeadingLevel(*sub)) {
      entries.push_back({sub, sub, arHeading, Trimmed(sub->TextContent()), parent, level});
      Collect(*sub, static_cast<int>(entries.size()) - 1, entries);
      continue;
    }
    Collect(*sub, parent, entries);
  }
}

// A table, its rows (in its head, bodies and foot, or itself) and their cells, each cell
// at the columns it spans; a header cell heads its column, or its row when the row holds
// data cells too.
void TPageParts::CollectTable(html::Element& table, int parent, std::vector<Entry>& entries) const {
  const int tableEntry = static_cast<int>(entries.size());
  entries.push_back({&table, &table, arTable, {}, parent});
  std::vector<html::Element*> rows;
  for (const auto& child : table.Children()) {
    auto* sub = html::As<html::Element>(child.get());
    if (!sub) continue;
    if (sub->Is(html::Tag::Caption)) entries[tableEntry].text = Trimmed(sub->TextContent());
    if (sub->Is(html::Tag::Tr)) rows.push_back(sub);
    if (sub->Is(html::Tag::THead) || sub->Is(html::Tag::TBody) || sub->Is(html::Tag::TFoot))
      for (const auto& row : sub->Children())
        if (auto* tr = html::As<html::Element>(row.get()); tr && tr->Is(html::Tag::Tr)) rows.push_back(tr);
  }
  Grid grid;
  std::vector<std::vector<int>> cellsOfRows;
  for (html::Element* tr : rows) {
    if (entries.size() >= kMaxPageParts) break;
    const int rowEntry = static_cast<int>(entries.size());
    entries.push_back({tr, tr, arRow, {}, tableEntry});
    bool holdsData = false;
    for (const auto& child : tr->Children())
      if (auto* td = html::As<html::Element>(child.get()); td && IsCell(*td) && CellRole(*td, true) == arCell)
        holdsData = true;
    std::vector<int>& cells = cellsOfRows.emplace_back();
    int column = 0;
    for (const auto& child : tr->Children()) {
      auto* cell = html::As<html::Element>(child.get());
      if (!cell || !IsCell(*cell) || entries.size() >= kMaxPageParts) continue;
      const TAccessibleRole role = CellRole(*cell, holdsData);
      const int cellEntry = static_cast<int>(entries.size());
      entries.push_back({cell, cell, role, Trimmed(cell->TextContent()), rowEntry});
      entries.back().row = grid.rows;
      entries.back().column = column;
      for (int span = ColumnSpan(*cell); span > 0 && cells.size() < 1000; --span) cells.push_back(cellEntry);
      column = static_cast<int>(cells.size());
      Collect(*cell, cellEntry, entries);
    }
    ++grid.rows;
    grid.columns = std::max(grid.columns, static_cast<int>(cells.size()));
  }
  grid.cells.assign(static_cast<size_t>(grid.rows) * grid.columns, -1);
  for (int r = 0; r < grid.rows; ++r)
    std::copy(cellsOfRows[r].begin(), cellsOfRows[r].end(), grid.cells.begin() + static_cast<size_t>(r) * grid.columns);
  m_grids.emplace(tableEntry, std::move(grid));
}

// The buttons the field's painters draw over it, inside the field.
void TPageParts::CollectButtons(html::Element& field, int fieldEntry, std::vector<Entry>& entries) const {
  auto painters = m_buttons.find(&field);
  if (painters == m_buttons.end()) return;
  for (IHTMLPainterButton* button : painters->second) {
    if (entries.size() >= kMaxPageParts) return;
    entries.push_back({&field, button, arPushButton, {}, fieldEntry});
    entries.back().button = button;
  }
}

std::optional<TAccessibleRole> TPageParts::FieldRole(const html::Element& element) {
  switch (element.Kind()) {
    case html::Tag::Input: {
      const std::u16string type = platform::AsciiLower(Attribute(element, u"type"));
      if (type == u"hidden") return std::nullopt;
      if (type == u"checkbox") return arCheckBox;
      if (type == u"radio") return arRadioButton;
      if (type == u"button" || type == u"submit" || type == u"reset" || type == u"image") return arPushButton;
      return arEdit;
    }
    case html::Tag::TextArea: return arEdit;
    case html::Tag::Select: return arComboBox;
    case html::Tag::Button: return arPushButton;
    default: return Editable(element) ? std::optional(arEdit) : std::nullopt;
  }
}

int TPageParts::PartCount() const { return static_cast<int>(Entries().size()); }

TAccessibleInfo TPageParts::Part(int index) const {
  const auto& entries = Entries();
  TAccessibleInfo info;
  if (index < 0 || index >= static_cast<int>(entries.size())) return info;
  const Entry& entry = entries[index];
  if (entry.button) {
    DescribeButton(entry, info);
    return info;
  }
  html::Element& element = *entry.element;
  info.role = entry.role;
  info.name = entry.text;
  info.bounds = BoxOf(element);
  if (info.bounds.Width() <= 0 || info.bounds.Height() <= 0) info.states |= asInvisible;
  auto com = Query<IHTMLElement>(element, IID_IHTMLElement);
  if (com) {
    ATL::CComBSTR title;
    com->get_title(&title.m_str);
    if (title.m_str) info.description = title.m_str;
  }
  info.level = entry.level;
  switch (entry.role) {
    case arCell:
      // A cell that takes clicks of its own is pressed as a link is.
      if (Clickable(element)) info.actions = aaPress;
      if (std::u16string label = Trimmed(Attribute(element, u"aria-label")); !label.empty())
        info.name = std::move(label);
      return info;
    case arStaticText:
    case arHeading:
    case arTable:
    case arRow:
    case arColumnHeader:
    case arRowHeader: return info;
    default: break;
  }
  if (entry.role == arLink || (entry.role == arPushButton && !FieldRole(element))) {
    info.actions = aaPress | aaFocus;
    info.states |= asFocusable;
  } else {
    DescribeField(element, index, info);
  }
  if (std::u16string label = Trimmed(Attribute(element, u"aria-label")); !label.empty()) info.name = std::move(label);
  if (IsFocused(element)) info.states |= asFocused;
  return info;
}

// A painter's button: named by the painter, described by its field's name, in its field's
// box where it was drawn; pressed, never focused (the keys it tells press it from the field).
void TPageParts::DescribeButton(const Entry& entry, TAccessibleInfo& info) const {
  info.role = arPushButton;
  ATL::CComBSTR name, keys;
  RECT box{0, 0, 0, 0};
  const bool shown = entry.button->GetButton(&name.m_str, &keys.m_str, &box) == S_OK;
  if (name.m_str) info.name = name.m_str;
  if (keys.m_str) info.keyBinding = keys.m_str;
  const TRect field = BoxOf(*entry.element);
  info.bounds = Rect(field.Left + int(box.left), field.Top + int(box.top), field.Left + int(box.right),
                     field.Top + int(box.bottom));
  info.description = FieldName(*entry.element, entry.parent);
  if (!shown || info.bounds.Width() <= 0 || info.bounds.Height() <= 0) {
    info.states |= asInvisible;
    return;
  }
  info.actions = aaPress;
  if (entry.element->HasAttribute(u"disabled")) info.states |= asDisabled;
}

const TPageParts::Entry* TPageParts::EntryAt(int index) const {
  const auto& entries = Entries();
  return index >= 0 && index < static_cast<int>(entries.size()) ? &entries[index] : nullptr;
}

int TPageParts::ParentPart(int index) const {
  const Entry* entry = EntryAt(index);
  return entry ? entry->parent : -1;
}

int TPageParts::ChildPartCount(int parent) const {
  Entries();
  if (parent < 0) return static_cast<int>(m_top.size());
  return parent < static_cast<int>(m_children.size()) ? static_cast<int>(m_children[parent].size()) : 0;
}

int TPageParts::ChildPart(int parent, int n) const {
  Entries();
  const std::vector<int>* held = parent < 0                                     ? &m_top
                                 : parent < static_cast<int>(m_children.size()) ? &m_children[parent]
                                                                                : nullptr;
  return held && n >= 0 && n < static_cast<int>(held->size()) ? (*held)[n] : -1;
}

bool TPageParts::PartTableSize(int table, int& rows, int& columns) const {
  Entries();
  auto at = m_grids.find(table);
  if (at == m_grids.end()) return false;
  rows = at->second.rows;
  columns = at->second.columns;
  return true;
}

int TPageParts::PartTableCell(int table, int row, int column) const {
  Entries();
  auto at = m_grids.find(table);
  if (at == m_grids.end() || row < 0 || column < 0 || row >= at->second.rows || column >= at->second.columns) return -1;
  return at->second.cells[static_cast<size_t>(row) * at->second.columns + column];
}

bool TPageParts::CellOf(int index, int& row, int& column) const {
  const Entry* entry = EntryAt(index);
  if (!entry || entry->row < 0) return false;
  row = entry->row;
  column = entry->column;
  return true;
}

void TPageParts::DescribeField(html::Element& element, int index, TAccessibleInfo& info) const {
  info.states |= asFocusable;
  info.actions = aaFocus;
  if (element.HasAttribute(u"disabled")) info.states |= asDisabled;
  if (auto input = Query<IHTMLInputElement>(element, IID_IHTMLInputElement)) {
    ATL::CComBSTR value;
    input->get_value(&value.m_str);
    if (info.role == arCheckBox || info.role == arRadioButton) {
      VARIANT_BOOL checked = VARIANT_FALSE;
      input->get_checked(&checked);
      info.states |= asCheckable | (checked ? asChecked : asNone);
      info.actions |= aaPress | (info.role == arCheckBox ? aaToggle : aaNone);
    } else if (info.role == arPushButton) {
      info.name = value.m_str ? value.m_str : u"";
      info.actions |= aaPress;
    } else {
      info.states |= asEditable;
      if (Attribute(element, u"type") == u"password") {
        info.states |= asPassword;
      } else if (value.m_str) {
        info.value = value.m_str;
      }
    }
  } else if (auto area = Query<IHTMLTextAreaElement>(element, IID_IHTMLTextAreaElement)) {
    ATL::CComBSTR value;
    area->get_value(&value.m_str);
    if (value.m_str) info.value = value.m_str;
    info.states |= asEditable | asMultiLine;
  } else if (auto select = Query<IHTMLSelectElement>(element, IID_IHTMLSelectElement)) {
    LONG chosen = -1;
    select->get_selectedIndex(&chosen);
    int option = 0;
    for (const auto& child : element.Children())
      if (auto* sub = html::As<html::Element>(child.get()); sub && sub->Is(html::Tag::Option) && option++ == chosen)
        info.value = Trimmed(sub->TextContent());
    info.states |= asHasPopup;
  } else if (element.Is(html::Tag::Button)) {
    info.name = Trimmed(element.TextContent());
    info.actions |= aaPress;
  } else if (Editable(element)) {
    info.value = Trimmed(element.TextContent());
    info.states |= asEditable | (OneLine(element) ? asNone : asMultiLine);
  }
  if (element.HasAttribute(u"readonly")) info.states |= asReadOnly;
  if (info.role != arPushButton) info.name = FieldName(element, index);
}

namespace {

html::Element* Enclosing(html::Element& element, html::Tag tag) {
  for (html::Element* e = element.ParentElement(); e; e = e->ParentElement())
    if (e->Is(tag)) return e;
  return nullptr;
}

// The table's first row (in its head, its body or itself).
html::Element* FirstRow(html::Element& table) {
  for (const auto& child : table.Children()) {
    auto* sub = html::As<html::Element>(child.get());
    if (!sub) continue;
    if (sub->Is(html::Tag::Tr)) return sub;
    if (sub->Is(html::Tag::THead) || sub->Is(html::Tag::TBody) || sub->Is(html::Tag::TFoot))
      for (const auto& row : sub->Children())
        if (auto* tr = html::As<html::Element>(row.get()); tr && tr->Is(html::Tag::Tr)) return tr;
  }
  return nullptr;
}

}  // namespace

// The header of the table column that holds the field: the text of the cell of the table's
// first row above it, when the field lies in a later row and the first row holds no field
// (a row of headers, not a row of label and field).
std::u16string TPageParts::ColumnHeader(html::Element& field) const {
  html::Element* cell = field.Is(html::Tag::Td) ? &field : Enclosing(field, html::Tag::Td);
  html::Element* row = cell ? cell->ParentElement() : nullptr;
  html::Element* table = row && row->Is(html::Tag::Tr) ? Enclosing(*row, html::Tag::Table) : nullptr;
  html::Element* first = table ? FirstRow(*table) : nullptr;
  if (!first || first == row) return {};
  bool fieldInFirst = false;
  html::ForEachDescendant(*first, [&](const html::Node& node) {
    const auto* e = html::As<html::Element>(const_cast<html::Node*>(&node));
    if (e && FieldRole(*e)) fieldInFirst = true;
    return !fieldInFirst;
  });
  if (fieldInFirst) return {};
  int column = 0;
  for (const auto& child : row->Children()) {
    auto* sub = html::As<html::Element>(child.get());
    if (sub == cell) break;
    if (sub && IsCell(*sub)) column += ColumnSpan(*sub);
  }
  int at = 0;
  for (const auto& child : first->Children()) {
    auto* header = html::As<html::Element>(child.get());
    if (!header || !IsCell(*header)) continue;
    at += ColumnSpan(*header);
    if (column < at) return Trimmed(header->TextContent());
  }
  return {};
}

// The field's "aria-label", else the label for it, else its title, else its column's
// header, else the text just before it.
std::u16string TPageParts::FieldName(html::Element& element, int index) const {
  const std::vector<Entry>& entries = Entries();
  if (std::u16string label = Trimmed(Attribute(element, u"aria-label")); !label.empty()) return label;
  if (const std::u16string id = Attribute(element, u"id"); !id.empty())
    if (auto label = m_labels.find(id); label != m_labels.end() && !label->second.empty()) return label->second;
  if (std::u16string title = Attribute(element, u"title"); !title.empty()) return title;
  if (std::u16string header = ColumnHeader(element); !header.empty()) return header;
  for (int i = index - 1; i >= 0; --i) {
    const TAccessibleRole role = entries[i].role;
    if (role == arRow || role == arCell || role == arColumnHeader || role == arRowHeader) continue;
    if (role != arStaticText) break;
    std::u16string text = entries[i].text;
    while (!text.empty() && (text.back() == u':' || text.back() == u' ')) text.pop_back();
    if (!text.empty()) return text;
  }
  return {};
}

TRect TPageParts::BoxOf(html::Element& element) {
  auto com = Query<IHTMLElement>(element, IID_IHTMLElement);
  return com ? ElementClientBox(com.get()) : TRect{};
}

TRect ElementClientBox(IHTMLElement* element) {
  void* out = nullptr;
  if (!element || element->QueryInterface(IID_IHTMLElement2, &out) != S_OK || !out) return {};
  auto box = platform::ComPtr<IHTMLElement2>::Adopt(static_cast<IHTMLElement2*>(out));
  IHTMLRect* raw = nullptr;
  if (box->getBoundingClientRect(&raw) != S_OK || !raw) return {};
  auto rect = platform::ComPtr<IHTMLRect>::Adopt(raw);
  LONG left = 0, top = 0, right = 0, bottom = 0;
  rect->get_left(&left);
  rect->get_top(&top);
  rect->get_right(&right);
  rect->get_bottom(&bottom);
  return Rect(int(left), int(top), int(right), int(bottom));
}

html::Element* TPageParts::ActiveElement() const {
  auto* document = static_cast<IHTMLDocument2*>(m_browser.Document());
  IHTMLElement* active = nullptr;
  if (!document || document->get_activeElement(&active) != S_OK || !active) return nullptr;
  auto held = platform::ComPtr<IHTMLElement>::Adopt(active);
  auto* element = html::As<html::Element>(html::NodeFromInterface(active));
  return element && !element->Is(html::Tag::Body) && !element->Is(html::Tag::Html) ? element : nullptr;
}

bool TPageParts::IsFocused(html::Element& element) const { return ActiveElement() == &element; }

std::optional<TRect> TPageParts::FocusedBounds() const {
  html::Element* active = ActiveElement();
  if (!active) return std::nullopt;
  const TRect box = BoxOf(*active);
  if (box.Width() <= 0 || box.Height() <= 0) return std::nullopt;
  return box;
}

bool TPageParts::DoPartAction(int index, TAccessibleAction action) {
  const auto& entries = Entries();
  if (index < 0 || index >= static_cast<int>(entries.size())) return false;
  const TAccessibleInfo info = Part(index);
  if (!(info.actions & action) || (info.states & asDisabled)) return false;
  if (entries[index].button) return entries[index].button->Press() == S_OK;
  html::Element& element = *entries[index].element;
  if (action == aaFocus) {
    auto box = Query<IHTMLElement2>(element, IID_IHTMLElement2);
    return box && box->focus() == S_OK;
  }
  auto com = Query<IHTMLElement>(element, IID_IHTMLElement);
  return com && m_browser.Browser().Click(com.get());
}

int TPageParts::FocusedPart() const {
  html::Element* active = ActiveElement();
  return active ? PartIndex(active) : -1;
}

TPartKey TPageParts::PartKey(int index) const {
  const auto& entries = Entries();
  return index >= 0 && index < static_cast<int>(entries.size()) ? entries[index].key : nullptr;
}

int TPageParts::PartIndex(TPartKey key) const {
  Entries();
  auto at = m_indexOf.find(key);
  return at == m_indexOf.end() ? -1 : at->second;
}

html::Element* TPageParts::TypedField(int index) const {
  const auto& entries = Entries();
  if (index < 0 || index >= static_cast<int>(entries.size()) || entries[index].role != arEdit) return nullptr;
  html::Element& element = *entries[index].element;
  if (element.HasAttribute(u"disabled") || platform::EqualsNoCaseAscii(Attribute(element, u"type"), u"password"))
    return nullptr;
  return &element;
}

std::optional<TAccessibleText> TPageParts::PartText(int index) const {
  html::Element* field = TypedField(index);
  if (!field || !m_browser.Browser().Document()) return std::nullopt;
  html::browser::EditController& input = m_browser.Browser().Input();
  TAccessibleText now;
  if (!input.FieldText(*field, now.text)) now.text = Part(index).value;
  std::u16string around;
  int caret = 0, anchor = 0;
  if (IsFocused(*field) && input.CaretSurroundings(around, caret, anchor) && around == now.text) {
    now.caret = caret;
    now.anchor = anchor;
  }
  // A space the field shows while it ends the text is a no-break one until the next letter
  // makes it plain: a reader hears a space either way, and nothing when it turns plain.
  std::replace(now.text.begin(), now.text.end(), char16_t(0xA0), u' ');
  return now;
}

bool TPageParts::SelectPartText(int index, int anchor, int caret) {
  html::Element* field = TypedField(index);
  return field && m_browser.Browser().Document() && m_browser.Browser().Input().SelectInField(*field, anchor, caret);
}

// The selection typed over, as the keys of a user would: Delete for a removal alone.
bool TPageParts::EditPartText(int index, int start, int end, std::u16string_view text) {
  html::Element* field = TypedField(index);
  if (!field || field->HasAttribute(u"readonly") || !SelectPartText(index, start, end)) return false;
  html::browser::EditController& input = m_browser.Browser().Input();
  if (text.empty() && start != end) {
    input.KeyDown(0x2E);  // VK_DELETE
    input.KeyUp(0x2E);
  }
  for (char16_t c : text) {
    if (!m_browser.Browser().Document()) return false;
    input.KeyPress(c, 0);
  }
  return true;
}

namespace {
// A field's text longer than this is read by its line feeds alone: following it would ask
// the layout for every position.
constexpr size_t kMaxFollowedText = 4000;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == 0xA0; }
}  // namespace

std::vector<html::LayoutRect> TPageParts::CaretBars(int index) const {
  std::vector<html::LayoutRect> bars;
  const Entry* entry = EntryAt(index);
  if (!entry || entry->role != arEdit || !m_document) return bars;
  html::ILayoutProvider* layout = html::LayoutProviderOf(*m_document);
  html::browser::EditController& input = m_browser.Browser().Input();
  std::u16string text;
  if (!layout || !input.FieldText(*entry->element, text) || text.size() > kMaxFollowedText) return bars;
  bars.reserve(text.size() + 1);
  for (size_t position = 0; position <= text.size(); ++position) {
    html::Point at;
    html::LayoutRect bar;
    if (!input.PointInField(*entry->element, static_cast<int>(position), at) || !at.node ||
        !layout->CaretBar(*at.node, at.offset, bar))
      return {};
    bars.push_back(bar);
  }
  return bars;
}

// A line starts where the caret's bar goes down. The caret at a wrap stands either at the end
// of the line above or at the start of the line below; the text tells which: a line breaks
// after a blank, so the line starts after the blank.
std::vector<int> TPageParts::PartLineStarts(int index) const {
  const std::vector<html::LayoutRect> bars = CaretBars(index);
  std::u16string text;
  if (bars.size() < 2 || !m_browser.Browser().Input().FieldText(*EntryAt(index)->element, text)) return {};
  std::vector<int> starts{0};
  for (size_t p = 0; p + 1 < bars.size(); ++p) {
    if (bars[p + 1].top <= bars[p].top) continue;
    const bool breakBefore = p > 0 && !IsBlank(text[p]) && IsBlank(text[p - 1]);
    const int start = static_cast<int>(breakBefore ? p : p + 1);
    if (start > starts.back() && start < static_cast<int>(text.size())) starts.push_back(start);
  }
  return starts;
}

std::optional<TRect> TPageParts::PartCharacterBox(int index, int offset) const {
  const std::vector<html::LayoutRect> bars = CaretBars(index);
  if (offset < 0 || offset + 1 >= static_cast<int>(bars.size())) return std::nullopt;
  const html::LayoutRect& at = bars[offset];
  const html::LayoutRect& next = bars[offset + 1];
  // On one line the character lies between its bar and the next; at a wrap it takes half its
  // line's height beside the bar on its own line.
  if (next.top == at.top && next.left > at.left)
    return Rect(int(at.left), int(at.top), int(next.left), int(at.top + at.height));
  const std::vector<int> starts = PartLineStarts(index);
  if (std::find(starts.begin(), starts.end(), offset) != starts.end() && next.top > at.top)
    return Rect(int(next.left - next.height / 2), int(next.top), int(next.left), int(next.top + next.height));
  return Rect(int(at.left), int(at.top), int(at.left + at.height / 2), int(at.top + at.height));
}

}  // namespace vcl
