// The data document as one page: four tables of the project's process data (X variables,
// Y variables, the activities' process measures and their lean measures), each value as
// the catalog of its row's type shows it.

#include <string>

#include "core/processmap/CatalogInputOutput.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/processmap/CatalogActivity.h"
#include "groundwork/StringUtil.h"

namespace {

struct Column {
  const char* title;
  const char16_t* property;
};

constexpr Column kXColumns[] = {
    {"Process Map Activity", u"activity"}, {"Name", u"name"},        {"Type", u"type"},
    {"Data Type", u"datatype"},            {"Lower Limit", u"lowerlimit"}, {"Target", u"target"},
    {"Upper Limit", u"upperlimit"},        {"Status", u"status"},    {"Analysis", u"analysis"},
    {"Results", u"results"},               {"Status Date", u"statusdate"}, {"Units", u"units"},
};
constexpr Column kYColumns[] = {
    {"Process Map Activity", u"activity"}, {"Name", u"name"},          {"Data Type", u"datatype"},
    {"Units", u"units"},                   {"Lower Limit", u"lowerlimit"}, {"Target", u"target"},
    {"Upper Limit", u"upperlimit"},
};
constexpr Column kProcessColumns[] = {
    {"Seq ID", u"sequenceid"}, {"Process Map Activity", u"activity"}, {"DPMO", u"dpmo"},
    {"Scrap %", u"scrap"},     {"Yield TRAD %", u"yieldtraditional"},  {"Rework %", u"rework"},
    {"Defect %", u"defect"},   {"Yield TP %", u"yieldthroughput"},
};
constexpr Column kLeanColumns[] = {
    {"Seq ID", u"sequenceid"}, {"Process Map Activity", u"activity"}, {"Cycle Time", u"cycletime"},
    {"Units", u"units"},       {"StDev", u"cycletimestdev"},          {"VA %", u"vapct"},
    {"BVA %", u"bvapct"},      {"NVA %", u"nvapct"},                  {"VA CT", u"vact"},
    {"BVA CT", u"bvact"},      {"NVA CT", u"nvact"},                  {"Cost Per Unit", u"cost"},
    {"FTE", u"fte"},           {"# Inventory Turns", u"inventory"},   {"Max Queue", u"maxqueue"},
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

template <std::size_t N>
void AppendRow(std::string& html, CDataItem* item, CCatalogItem* catalogItem, const Column (&columns)[N]) {
  html += "<TR><TD>Pic";
  for (const Column& column : columns) {
    html += "</TD><TD>";
    const std::u16string value = item->GetProperty(column.property);
    AppendEscaped(html, groundwork::ToUtf8(catalogItem->GetDisplayValue(column.property, value.c_str())));
  }
  html += "</TD></TR>";
}

constexpr char kClose[] = "</Table></Div>";

}  // namespace

std::string CDataDocument::GetMarkup(unsigned int) {
  std::string x = Opening("XVars", "X Variables: <BR/><BR/>", "<TD>PICTURE</TD>", kXColumns, true);
  std::string y = Opening("YVars", "Y-Variables: <Br/><BR/>", "<TD><B>PICTURE</B></TD>", kYColumns, false);
  std::string process =
      Opening("Process", "Process Data: <Br/><BR/>", "<TD><B>PICTURE</B></TD>", kProcessColumns, false);
  std::string lean = Opening("Lean Data", "Lean Data: <Br/><BR/>", "<TD><B>PICTURE</B></TD>", kLeanColumns, false);

  CDataStore* store = GetDataStore();
  CDataItems* items = store ? store->GetDataItems() : nullptr;
  auto* activity = store ? dynamic_cast<CCatalogActivity*>(store->GetCatalogItemByType(u"activity")) : nullptr;
  if (items && activity) {
    for (uint32_t i = 0; CDataItem* item = items->GetAt(i); ++i) {
      const std::u16string type = item->GetItemType() ? item->GetItemType() : u"";
      if (type == u"xvariable" && m_catalogInput) {
        AppendRow(x, item, m_catalogInput, kXColumns);
      } else if (type == u"yvariable" && m_catalogOutput) {
        AppendRow(y, item, m_catalogOutput, kYColumns);
      } else if (type == u"activity") {
        AppendRow(process, item, activity, kProcessColumns);
        AppendRow(lean, item, activity, kLeanColumns);
      }
    }
  }
  return "<HTML><BODY>" + x + kClose + y + kClose + process + kClose + lean + kClose + "</BODY></HTML>";
}
