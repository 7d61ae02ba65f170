#pragma once
// One grid of the process data view as a complete HTML page: a title table with the
// project's file name and the tab's caption, the column widths laid out in strips as wide
// as the page, a header row of the columns' labels and one row per data item, in the
// grid's order and column positions. Activity cells repeat the grid's colours: computed
// cells grey, cells that break a percentage rule red, the others white. Copying, pictures,
// printing and the exports all start from this page.
//
// Every text of an item, a label and the project's name is HTML-escaped, and the markers
// of the row template are made from escaped property names, so a name or value from a
// project file can neither end a marker nor add markup. Hidden columns and the icon
// column are never written. The page is built in time linear in its size, in one pass:
// what a column needs (its property's control type in the catalog, its colour rule) is
// found once a page, and every row goes from the split template straight into the UTF-8
// bytes. User-interface thread.

#include <string>
#include <unordered_map>
#include <vector>

class CCatalogItem;
class CDataItem;
class TProcessView;
namespace vcl {
class TNextGrid;
class TStream;
}  // namespace vcl

// The page width of every output but printing.
inline constexpr int kProcessPageWidth = 640;

class CProcessGridHtml {
 public:
  explicit CProcessGridHtml(const TProcessView& view) : m_view(view) {}

  // The page of the grid, EF BB BF and UTF-8: all rows, or only the selected ones. A page
  // width below 1 means 640. The layout name and the plain-text flag do not change the
  // page (callers that want text convert it afterwards).
  std::string WriteGridHtml(bool selectedOnly, const std::u16string& layout, int pageWidth, bool plainText,
                            vcl::TNextGrid* grid) const;
  void WriteGridHtml(bool selectedOnly, vcl::TStream& stream, const std::u16string& layout, int pageWidth,
                     bool plainText, vcl::TNextGrid* grid) const;

  // The page without its values: the markers "<!--Project Name-->", "<!--Tab Title-->",
  // "<!--Style-->" and "<!--Body-->" are still in it.
  std::u16string BuildPageTemplate(const std::u16string& layout, vcl::TNextGrid* grid, int pageWidth) const;
  // One table row with a marker per shown column, in display order.
  std::u16string BuildRowTemplate(const std::u16string& layout, vcl::TNextGrid* grid) const;
  // The value of one activity cell: the rest of its bgcolor attribute, then the font
  // element with the escaped text; empty when the grid has no column for the property.
  std::u16string ActivityCellHtml(const std::u16string& property, vcl::TNextGrid* grid, int row, CDataItem* item) const;
  // "<!--" + the escaped property name + "-->".
  static std::u16string MakePropertyMarker(const std::u16string& property);

  // The columns the page shows, by index in index order: visible, not the icon column.
  static std::vector<int> PageColumns(const vcl::TNextGrid& grid);
  // The same columns in display order.
  static std::vector<int> PageColumnsInDisplayOrder(const vcl::TNextGrid& grid);

 private:
  // A column the page shows, with what every row's fill needs of it.
  struct PageColumn {
    int column;
    std::u16string property;
    std::u16string marker;
    bool custom;          // a user-defined column
    int controlType = 0;  // of the property in the grid's catalog item
    // What the activity grids' colouring asks of the property, decided once a page.
    enum class Kind { kOther, kPath, kScrapRework, kValueSplit } kind = Kind::kOther;
    bool percentage = false;  // shown as the grid shows it, the stored fraction times 100
  };
  // What the cells of the page share: the grid's catalog item and the control types of
  // the keys the percentage rules read, found once a page rather than once a cell.
  struct PageTypes {
    CCatalogItem* catalog = nullptr;
    int scrap = 0, rework = 0, vapct = 0, bvapct = 0, nvapct = 0;
  };
  // What a row's cells share: whether its scrap/rework and value split rules hold
  // (-1 until a cell asked), so that each is read once per row, and whether the item is
  // of the grid's catalog item (so that its keys have the page's control types).
  struct RowRules {
    int scrapRework = -1;
    int valueSplit = -1;
    bool pageTyped = false;
  };
  // A column's escaped display values in UTF-8 by raw value, kept for one page.
  using DisplayValues = std::unordered_map<std::u16string, std::string>;
  static PageColumn MakePageColumn(int column, std::u16string property, bool custom, CCatalogItem* catalog);
  std::vector<PageColumn> ColumnsOfPage(vcl::TNextGrid* grid, CCatalogItem* catalog) const;
  PageTypes TypesOfPage(vcl::TNextGrid* grid) const;
  // The item's value of the key, read with the page's control type when the row has it.
  static std::u16string Raw(CDataItem* item, const char16_t* key, int controlType, const RowRules& rules);
  // The escaped display value of the item's property in UTF-8, from `known` when it is
  // there (and then kept in it); `scratch` holds it otherwise.
  static const std::string& EscapedDisplayValue(const PageColumn& shown, CDataItem* item, CCatalogItem* catalog,
                                                const RowRules& rules, DisplayValues* known, std::string& scratch);
  void AppendCellValue(std::string& out, const PageColumn& shown, vcl::TNextGrid* grid, int row, CDataItem* item,
                       const PageTypes& types, RowRules& rules, DisplayValues* known) const;
  void AppendActivityCell(std::string& out, const PageColumn& shown, vcl::TNextGrid* grid, int row, CDataItem* item,
                          const PageTypes& types, RowRules& rules, DisplayValues* known) const;
  // A row template split at its column markers, in UTF-8: literals[i] comes before the
  // value of columns[slots[i]], the last literal ends the row. The font colour is filled in.
  struct RowTemplate {
    static constexpr int kNone = -1;
    static constexpr int kFontColor = -2;
    std::vector<std::string> literals;
    std::vector<int> slots;
  };
  static RowTemplate CompileRow(const std::u16string& text, const std::vector<PageColumn>& columns);
  // Appends the row filled with the values of the grid's row; `known` holds each column's
  // display values for the page.
  void AppendRow(std::string& out, const RowTemplate& compiled, CDataItem* item, vcl::TNextGrid* grid, int row,
                 const std::vector<PageColumn>& columns, const PageTypes& types,
                 std::vector<DisplayValues>& known) const;
  std::u16string TabTitle(vcl::TNextGrid* grid) const;

  const TProcessView& m_view;
};
