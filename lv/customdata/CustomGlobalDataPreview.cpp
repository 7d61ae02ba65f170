// The summary of the Customize Data dialog: a category's or a field's definition as a
// table. Keys, names, defaults and formulas come from project files and are escaped.
#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "groundwork/DateUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/customdata/CustomGlobalDataDialog.h"

namespace {

constexpr LCID kUserLocale = 1024;

std::u16string Escaped(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false);
}

// Rows of label and value; the value is HTML already.
struct SRow {
  // Labels go into the page unescaped and must be fixed text. Values must be escaped by whoever
  // fills the row, exactly once.
  std::u16string label;
  std::u16string value;
  // Not owned, so it should point to a literal; null means no extra style. It applies to the label
  // cell only.
  const char16_t* labelStyle = nullptr;
};

std::u16string Table(const std::vector<SRow>& rows) {
  std::u16string html = u"<table><colgroup><col width=\"100px\"><col width=\"*\"></colgroup>";
  for (size_t i = 0; i < rows.size(); ++i) {
    std::u16string style;
    // The first row gets extra space above in both cells. The text ends with a semicolon because a
    // labelStyle may be appended to it.
    if (i == 0) style = u"padding-top:6px;";
    if (rows[i].labelStyle) style += rows[i].labelStyle;
    const std::u16string attribute = style.empty() ? u"" : u" style=\"" + style + u"\"";
    const std::u16string first = i == 0 ? u" style=\"padding-top:6px;\"" : u"";
    html += u"<tr><td class=\"bold_text\"" + attribute + u">" + rows[i].label + u"</td><td class=\"plain_text\"" +
            first + u">" + rows[i].value + u"</td></tr>";
  }
  return html + u"</table>";
}

std::u16string Flag(CCatalogItem* category, const std::u16string& field, int flag) {
  return category->GetPropertyFlag(field.c_str(), flag, nullptr);
}

// Missing or non-numeric text counts as 0.
int FlagNumber(CCatalogItem* category, const std::u16string& field, int flag) {
  return groundwork::BaseStrToInt(Flag(category, field, flag).c_str(), 0);
}

// Turns a number from its stored form into the user's format. Text that can't be converted is
// shown as stored, so a bad value stays visible.
std::u16string UserNumber(const std::u16string& raw) {
  std::u16string user;
  return groundwork::RawToUser(raw.c_str(), user) ? user : raw;
}

std::u16string FormatName(int dataFormat) {
  switch (dataFormat) {
    case DATAFORMAT_INT: return LoadLvString(IDS_FIELD_TYPE_INTEGER);
    case DATAFORMAT_FLOAT: return LoadLvString(IDS_FIELD_TYPE_DECIMAL);
    case DATAFORMAT_STRING: return LoadLvString(IDS_FIELD_TYPE_TEXT);
    default: return {};
  }
}

// A date default is stored as a number in raw format. If the text is no number or can't be turned
// into a date, the default is shown empty.
std::u16string DateDefault(const std::u16string& stored) {
  std::u16string text;
  if (!groundwork::IsNumber(stored.c_str(), groundwork::eRawFormat)) return {};
  const double date = groundwork::StrToDouble(stored.c_str(), groundwork::eRawFormat, 0);
  if (!groundwork::ConvertDateToStr(date, u"ddddd", text, kUserLocale)) return {};
  return text.substr(0, 1024);
}

// The rows past "Field ID:" by the field's control type and format; `type` gets the type text.
std::vector<SRow> KindRows(CCatalogItem* category, const std::u16string& field, std::u16string& type) {
  const int format = FlagNumber(category, field, PF_DATAFORMAT);
  const std::u16string defaultValue = Flag(category, field, PF_DEFAULT);
  const SRow defaultRow{u"Default Value:", u"", u"vertical-align:top"};
  auto withDefault = [&](const std::u16string& value) {
    SRow row = defaultRow;
    row.value = Escaped(value);
    return row;
  };
  switch (FlagNumber(category, field, PF_CONTROLTYPE)) {
    case CONTROLTYPE_SINGLE: {
      type = FormatName(format);
      // Text has no range, so only the default is shown. Formats other than integer, decimal and
      // text get an empty default row.
      if (format == DATAFORMAT_STRING) return {withDefault(defaultValue)};
      if (format != DATAFORMAT_INT && format != DATAFORMAT_FLOAT) return {withDefault(u"")};
      // Only decimals pass through the user's number format; integers are shown as stored.
      auto number = [&](const std::u16string& raw) { return format == DATAFORMAT_FLOAT ? UserNumber(raw) : raw; };
      return {withDefault(number(defaultValue)),
              {u"Minimum:", Escaped(number(Flag(category, field, PF_MIN)))},
              {u"Maximum:", Escaped(number(Flag(category, field, PF_MAX)))}};
    }
    case CONTROLTYPE_LIST:
      type = LoadLvString(IDS_FIELD_TYPE_LIST);
      // No default row here: the default of a list is one of its entries and is check-marked in
      // ListTable.
      return {{u"Data Type:", Escaped(FormatName(format))}};
    case CONTROLTYPE_DATE: type = LoadLvString(IDS_FIELD_TYPE_DATE); return {withDefault(DateDefault(defaultValue))};
    case CONTROLTYPE_MEMO:
      type = LoadLvString(IDS_FIELD_TYPE_RICH_TEXT);
      // A rich text default is HTML. It is reduced to plain text first and then escaped by
      // withDefault, so its markup neither shows up as tags nor takes effect in the summary.
      return {withDefault(groundwork::ConvertHtmlToPlainText(defaultValue.c_str(), /*keepLineBreaks=*/true))};
    case CONTROLTYPE_FORMULA: {
      type = LoadLvString(IDS_FIELD_TYPE_FORMULA);
      const std::u16string dataType = format == DATAFORMAT_FLOAT    ? u"Numeric"
                                      : format == DATAFORMAT_STRING ? LoadLvString(IDS_FIELD_TYPE_TEXT)
                                                                    : u"";
      return {{u"Data Type:", Escaped(dataType)}, {u"Formula:", Escaped(Flag(category, field, PF_FORMULA))}};
    }
    default: return {};
  }
}

std::u16string ListTable(CCatalogItem* category, const std::u16string& field) {
  const int format = FlagNumber(category, field, PF_DATAFORMAT);
  // The default of a list is the zero-based position of an entry, so "1" marks the second row.
  // Without a number the fallback is a position far beyond a usual list, and no row is marked; a
  // fallback of 0 would wrongly mark the first.
  const int defaultIndex = groundwork::BaseStrToInt(Flag(category, field, PF_DEFAULT).c_str(), 1000000);
  std::u16string html =
      u"<br><table width=\"100%\" border=\"1\"><tr><td><b>Display Name</b></td><td><b>Value</b></td><td><b>Default</b>"
      u"</td></tr>";
  int index = 0;
  for (const auto& [name, value] : category->GetListValues(field.c_str())) {
    html += u"<tr><td>" + (name.empty() ? u"&nbsp;" : Escaped(name)) + u"</td>";
    if (format != DATAFORMAT_GUID)
      html += u"<td>" + Escaped(format == DATAFORMAT_FLOAT ? UserNumber(value) : value) + u"</td>";
    // The position is compared first and then advanced, so this has to run exactly once per entry.
    html += index++ == defaultIndex ? u"<td>&#10003;</td></tr>" : u"<td></td></tr>";
  }
  return html + u"</table>";
}

}  // namespace

// Removes one underscore at most: "_cost" becomes "cost" and "__cost" becomes "_cost". The result
// is already escaped, so rows take it as it is.
std::u16string PreviewKey(const std::u16string& key) {
  return Escaped(!key.empty() && key[0] == u'_' ? key.substr(1) : key);
}

std::u16string CategoryPreviewHtml(CCatalogItem* category) {
  if (!category) return {};
  // Any collection type other than "1", including an empty one, is shown as a single value.
  const bool multiple = category->GetItemFlag(IF_COLLECTIONTYPE) == u"1";
  return Table({{u"Name:", Escaped(category->GetItemFlag(IF_UINAME))},
                {u"Category ID:", PreviewKey(category->GetItemFlag(IF_TYPE))},
                {u"Category Type:", multiple ? u"Multiple entry" : u"Single value"}});
}

std::u16string FieldPreviewHtml(CCatalogItem* category, const std::u16string& field) {
  if (!category) return {};
  std::u16string type;
  // Must come before the rows below are built, because it fills in the type text they show.
  std::vector<SRow> kind = KindRows(category, field, type);
  std::vector<SRow> rows = {{u"Name:", Escaped(Flag(category, field, PF_UINAME))},
                            {u"Type:", Escaped(type)},
                            {u"Field ID:", PreviewKey(field)}};
  // The rows for the kind follow the three common ones, so the first-row spacing in Table falls on
  // "Name:".
  rows.insert(rows.end(), kind.begin(), kind.end());
  std::u16string html = Table(rows);
  if (FlagNumber(category, field, PF_CONTROLTYPE) == CONTROLTYPE_LIST) html += ListTable(category, field);
  return html;
}
