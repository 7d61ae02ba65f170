#include "platform/html/layout/Presentation.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/base/Ascii.h"
#include "platform/html/dom/Style.h"

namespace html::layout {

namespace {

bool IsDigit(char16_t c) { return platform::IsAsciiDigit(c); }

// A non-negative count attribute ("span", "colspan"); `fallback` when absent or bad.
int CountAttribute(const Element& e, std::u16string_view name, int fallback, int limit) {
  const std::u16string* v = e.GetAttribute(name);
  if (!v) return fallback;
  long n = 0;
  size_t i = 0;
  while (i < v->size() && (*v)[i] == u' ') ++i;
  if (i == v->size() || !IsDigit((*v)[i])) return fallback;
  for (; i < v->size() && IsDigit((*v)[i]); ++i) n = std::min<long>(n * 10 + ((*v)[i] - u'0'), limit);
  return n < 1 ? fallback : int(n);
}

// The width a COL or COLGROUP states: its style's, else its attribute's.
std::u16string ColumnWidth(const Element& col) {
  if (const std::u16string* style = col.GetAttribute(u"style")) {
    // "width: 80px" as written; the layout's own parser reads it again on the cells.
    std::u16string lower = AsciiLower(*style);
    size_t at = lower.find(u"width");
    while (at != std::u16string::npos && at > 0 && (lower[at - 1] == u'-' || std::isalpha(int(lower[at - 1] & 0x7f))))
      at = lower.find(u"width", at + 1);
    if (at != std::u16string::npos) {
      size_t colon = lower.find(u':', at);
      if (colon != std::u16string::npos) {
        size_t end = lower.find(u';', colon);
        std::u16string v = lower.substr(colon + 1, end == std::u16string::npos ? end : end - colon - 1);
        while (!v.empty() && v.front() == u' ') v.erase(0, 1);
        while (!v.empty() && v.back() == u' ') v.pop_back();
        if (!v.empty()) return v;
      }
    }
  }
  const std::u16string* w = col.GetAttribute(u"width");
  return w ? AttributeLength(*w) : std::u16string();
}

constexpr int kMaxSpan = 1000;  // as browsers limit span and colspan

// The widths of the grid columns a table's COL and COLGROUP elements give ("" where none).
std::vector<std::u16string> ColumnWidths(const Element& table) {
  std::vector<std::u16string> widths;
  auto add = [&](const std::u16string& w, int span) {
    for (int i = 0; i < span && widths.size() < size_t(kMaxSpan); ++i) widths.push_back(w);
  };
  for (const auto& child : table.Children()) {
    const Element* e = As<Element>(child.get());
    if (!e) continue;
    if (e->Is(Tag::Col)) {
      add(ColumnWidth(*e), CountAttribute(*e, u"span", 1, kMaxSpan));
    } else if (e->Is(Tag::ColGroup)) {
      std::u16string groupWidth = ColumnWidth(*e);
      bool hasCols = false;
      for (const auto& c : e->Children()) {
        const Element* col = As<Element>(c.get());
        if (!col || !col->Is(Tag::Col)) continue;
        hasCols = true;
        std::u16string w = ColumnWidth(*col);
        add(w.empty() ? groupWidth : w, CountAttribute(*col, u"span", 1, kMaxSpan));
      }
      if (!hasCols) add(groupWidth, CountAttribute(*e, u"span", 1, kMaxSpan));
    }
  }
  return widths;
}

// The rows of a table in grid order: its own and those of its sections.
std::vector<const Element*> RowsOf(const Element& table) {
  std::vector<const Element*> rows;
  for (const auto& child : table.Children()) {
    const Element* e = As<Element>(child.get());
    if (!e) continue;
    if (e->Is(Tag::Tr)) rows.push_back(e);
    if (e->Is(Tag::THead) || e->Is(Tag::TBody) || e->Is(Tag::TFoot))
      for (const auto& r : e->Children())
        if (const Element* row = As<Element>(r.get()); row && row->Is(Tag::Tr)) rows.push_back(row);
  }
  return rows;
}

bool IsCell(const Element& e) { return e.Is(Tag::Td) || e.Is(Tag::Th); }

void Append(PresentationMap& map, const Element& e, const std::u16string& declarations) {
  if (!declarations.empty()) map[&e] += declarations;
}

void TableStyles(const Element& table, PresentationMap& map) {
  std::u16string cellStyle;
  if (const std::u16string* pad = table.GetAttribute(u"cellpadding")) {
    std::u16string len = AttributeLength(*pad);
    if (!len.empty() && len.back() != u'%') cellStyle += u"padding:" + len + u";";
  }
  if (const std::u16string* border = table.GetAttribute(u"border")) {
    // A table with a border draws one pixel around each of its cells.
    std::u16string len = AttributeLength(*border);
    if (border->empty() || (!len.empty() && len != u"0px")) cellStyle += u"border:1px inset gray;";
  }
  if (const std::u16string* h = table.GetAttribute(u"height")) {
    std::u16string len = AttributeLength(*h);
    if (!len.empty()) Append(map, table, u"height:" + len + u";");
  }
  std::vector<std::u16string> widths = ColumnWidths(table);
  // Columns taken by cells of rows above that span down into this one.
  std::vector<int> occupied;
  for (const Element* row : RowsOf(table)) {
    size_t column = 0;
    for (const auto& c : row->Children()) {
      const Element* cell = As<Element>(c.get());
      if (!cell || !IsCell(*cell)) continue;
      while (column < occupied.size() && occupied[column] > 0) ++column;
      int colspan = CountAttribute(*cell, u"colspan", 1, kMaxSpan);
      int rowspan = CountAttribute(*cell, u"rowspan", 1, 65534);
      if (occupied.size() < column + size_t(colspan)) occupied.resize(column + size_t(colspan), 0);
      for (int k = 0; k < colspan; ++k) occupied[column + size_t(k)] = rowspan;
      std::u16string own = cellStyle;
      if (colspan == 1 && column < widths.size() && !widths[column].empty() && !cell->HasAttribute(u"width"))
        own += u"width:" + widths[column] + u";";
      Append(map, *cell, own);
      column += size_t(colspan);
    }
    for (int& o : occupied)
      if (o > 0) --o;
  }
}

}  // namespace

std::u16string AttributeLength(std::u16string_view value) {
  size_t i = 0;
  while (i < value.size() && value[i] == u' ') ++i;
  size_t start = i;
  while (i < value.size() && (IsDigit(value[i]) || value[i] == u'.')) ++i;
  if (i == start) return {};
  std::u16string number(value.substr(start, i - start));
  if (i < value.size() && value[i] == u'%') return number + u"%";
  return number + u"px";
}

namespace {

void AddElementStyles(const Element* e, PresentationMap& map) {
  // Prefixed (VML) elements are boxes of the size their style gives.
  if (e->IsPrefixed()) Append(map, *e, u"display:inline-block;");
  if (e->Is(Tag::Table)) {
    TableStyles(*e, map);
  } else if (e->Is(Tag::IFrame)) {
    // A frame is a box of the size it asks for, its content laid out by its own page.
    std::u16string s;
    for (const char16_t* name : {u"width", u"height"})
      if (const std::u16string* v = e->GetAttribute(name))
        if (std::u16string len = AttributeLength(*v); !len.empty()) s += std::u16string(name) + u":" + len + u";";
    if (const std::u16string* b = e->GetAttribute(u"frameborder"); b && *b == u"0") s += u"border:0;";
    Append(map, *e, s);
  } else if (e->Is(Tag::Tr) || IsCell(*e)) {
    std::u16string s;
    if (const std::u16string* h = e->GetAttribute(u"height")) {
      std::u16string len = AttributeLength(*h);
      if (!len.empty()) s += u"height:" + len + u";";
    }
    // A row's minimum height is the height rows grow from: table layout gives a row at
    // least the height it asks for.
    if (e->Is(Tag::Tr)) {
      std::u16string minHeight = StyleValue(e->RuntimeStyle(), u"min-height");
      if (minHeight.empty()) minHeight = InlineStyleValue(*e, u"min-height");
      if (!minHeight.empty()) s += u"height:" + minHeight + u";";
    }
    if (IsCell(*e) && e->HasAttribute(u"nowrap")) s += u"white-space:nowrap;";
    if (const std::u16string* v = e->GetAttribute(u"valign")) {
      std::u16string a = AsciiLower(*v);
      if (a == u"top" || a == u"middle" || a == u"bottom" || a == u"baseline") s += u"vertical-align:" + a + u";";
    }
    if (const std::u16string* v = e->GetAttribute(u"align")) {
      std::u16string a = AsciiLower(*v);
      if (a == u"left" || a == u"right" || a == u"center" || a == u"justify") s += u"text-align:" + a + u";";
    }
    Append(map, *e, s);
  }
}

}  // namespace

void AddPresentationalStyles(const Element& e, PresentationMap& map) { AddElementStyles(&e, map); }

}  // namespace html::layout
