// The data document as one page: four tables of the project's process data (X variables,
// Y variables, the activities' process measures and their lean measures), each value as
// the catalog of its row's type shows it.

#include <map>
#include <optional>
#include <string>

#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/CatalogActivity.h"
#include "core/processmap/CatalogInputOutput.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

namespace {

struct Column {
  const char* title;
  const char16_t* property;
};

constexpr Column kXColumns[] = {
    // clang-format off
    {"Process Map Activity", u"activity"}, {"Name", u"name"},        {"Type", u"type"},
    {"Data Type", u"datatype"},            {"Lower Limit", u"lowerlimit"}, {"Target", u"target"},
    {"Upper Limit", u"upperlimit"},        {"Status", u"status"},    {"Analysis", u"analysis"},
    {"Results", u"results"},               {"Status Date", u"statusdate"}, {"Units", u"units"},
    // clang-format on
};
constexpr Column kYColumns[] = {
    // clang-format off
    {"Process Map Activity", u"activity"}, {"Name", u"name"},          {"Data Type", u"datatype"},
    {"Units", u"units"},                   {"Lower Limit", u"lowerlimit"}, {"Target", u"target"},
    {"Upper Limit", u"upperlimit"},
    // clang-format on
};
// An activity has no property "activity": its column shows the activity's name, the text
// by which the map shows it.
constexpr Column kProcessColumns[] = {
    {"Seq ID", u"sequenceid"}, {"Process Map Activity", u"name"},     {"DPMO", u"dpmo"},
    {"Scrap %", u"scrap"},     {"Yield TRAD %", u"yieldtraditional"}, {"Rework %", u"rework"},
    {"Defect %", u"defect"},   {"Yield TP %", u"yieldthroughput"},
};
constexpr Column kLeanColumns[] = {
    // clang-format off
    {"Seq ID", u"sequenceid"}, {"Process Map Activity", u"name"}, {"Cycle Time", u"cycletime"},
    {"Units", u"units"},       {"StDev", u"cycletimestdev"},          {"VA %", u"vapct"},
    {"BVA %", u"bvapct"},      {"NVA %", u"nvapct"},                  {"VA CT", u"vact"},
    {"BVA CT", u"bvact"},      {"NVA CT", u"nvact"},                  {"Cost Per Unit", u"cost"},
    {"FTE", u"fte"},           {"# Inventory Turns", u"inventory"},   {"Max Queue", u"maxqueue"},
    // clang-format on
    {"Avg Queue", u"avgqueue"},
};

// Text as cell content: the four characters that could end it or open markup escaped.
void AppendEscaped(std::string& out, const std::string& text) {
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c; break;
    }
  }
}

template <std::size_t N>
std::string Opening(const char* id, const char* lead, const char* firstHeader, const Column (&columns)[N],
                    bool lineBreak) {
  std::string html = std::string("<Div id=\"") + id + "\">" + lead + "<Table border><TR>" + firstHeader;
  for (const Column& column : columns) html += std::string("<TD><B>") + column.title + "</B></TD>";
  html += "</TR>";
  if (lineBreak) html += '\n';
  return html;
}

// The display texts of one table: a list property's names are looked up once per page, not
// once per row (the activity list walks the whole store), other values go through the
// catalog's formatting.
class CCellTexts {
 public:
  explicit CCellTexts(CCatalogItem* catalogItem) : m_catalogItem(catalogItem) {}

  std::u16string Display(CDataItem* item, const char16_t* key) {
    auto found = m_lists.find(key);
    if (found == m_lists.end()) {
      std::optional<CListValues> list;
      if (groundwork::BaseStrToInt(m_catalogItem->GetPropertyFlag(key, PF_CONTROLTYPE, nullptr).c_str(), 0) ==
          CONTROLTYPE_LIST)
        list = m_catalogItem->GetListValues(key);
      found = m_lists.emplace(key, std::move(list)).first;
    }
    if (!found->second) return m_catalogItem->GetDisplayValue(key, item->GetProperty(key).c_str());
    const CListValues& list = *found->second;
    // The entry of the stored value: asking for its position would build the list again
    // for every row.
    const std::u16string value = item->GetProperty(key, CDataItem::paoListValue);
    for (const auto& [name, entry] : list)
      if (entry == value) return name;
    const std::u16string position = item->GetProperty(key);
    if (!groundwork::IsInteger(position.c_str(), groundwork::eRawFormat)) return position;
    const int index = groundwork::BaseStrToInt(position.c_str(), -1);
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)].first
                                                                       : position;
  }

 private:
  CCatalogItem* m_catalogItem;
  std::map<std::u16string, std::optional<CListValues>> m_lists;
};

template <std::size_t N>
void AppendRow(std::string& html, CDataItem* item, CCellTexts& texts, const Column (&columns)[N]) {
  html += "<TR><TD>Pic";
  for (const Column& column : columns) {
    html += "</TD><TD>";
    AppendEscaped(html, groundwork::ToUtf8(texts.Display(item, column.property)));
  }
  html += "</TD></TR>";
}

constexpr char kClose[] = "</Table></Div>";

}  // namespace

std::string CDataDocument::GetMarkup(unsigned int) {
  std::string x = Opening("XVars", "X Variables: <BR/><BR/>", "<TD>PICTURE</TD>", kXColumns, /*lineBreak=*/true);
  std::string y =
      Opening("YVars", "Y-Variables: <Br/><BR/>", "<TD><B>PICTURE</B></TD>", kYColumns, /*lineBreak=*/false);
  std::string process =
      Opening("Process", "Process Data: <Br/><BR/>", "<TD><B>PICTURE</B></TD>", kProcessColumns, /*lineBreak=*/false);
  std::string lean =
      Opening("Lean Data", "Lean Data: <Br/><BR/>", "<TD><B>PICTURE</B></TD>", kLeanColumns, /*lineBreak=*/false);

  CDataStore* store = GetDataStore();
  CDataItems* items = store ? store->GetDataItems() : nullptr;
  auto* activity = store ? dynamic_cast<CCatalogActivity*>(store->GetCatalogItemByType(u"activity")) : nullptr;
  if (items && activity) {
    CCellTexts inputTexts(m_catalogInput), outputTexts(m_catalogOutput), activityTexts(activity);
    for (uint32_t i = 0; CDataItem* item = items->GetAt(i); ++i) {
      const std::u16string type = item->GetItemType() ? item->GetItemType() : u"";
      if (type == u"xvariable" && m_catalogInput) {
        AppendRow(x, item, inputTexts, kXColumns);
      } else if (type == u"yvariable" && m_catalogOutput) {
        AppendRow(y, item, outputTexts, kYColumns);
      } else if (type == u"activity") {
        AppendRow(process, item, activityTexts, kProcessColumns);
        AppendRow(lean, item, activityTexts, kLeanColumns);
      }
    }
  }
  return "<HTML><BODY>" + x + kClose + y + kClose + process + kClose + lean + kClose + "</BODY></HTML>";
}
