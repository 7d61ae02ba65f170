// The team view's HTML: the page frame, the row templates, the member fill and the page
// they make, with the picture and the printed pages drawn from it.

#include "lv/teamview/TeamMarkup.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/document/PageSetup.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/services/PageProducer.h"
#include "lv/services/PrinterPaper.h"
#include "lv/teamview/TeamView.h"
#include "lv/viewbase/DragObjects.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/NxGrid.h"
#include "platform/webctl/HtmlPictures.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/SessionService.h"
#include "webtext/io/SharedUtil.h"

using namespace vcl;

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
// Taken off the content width for the column widths alone; the page is still laid out at the full
// width. A content width of 700 gives columns worked out for 678.
constexpr int kPrintMargin = 22;
constexpr char16_t kFontColorMarker[] = u"<!--FontColor-->";
// The quotes belong to the value, because the row template writes the marker as a bare attribute
// value.
constexpr char16_t kFontColor[] = u"\"#000000\"";

// Hyphens stay hyphens: a phone number in the saved page or its text is still one.
std::u16string Escaped(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/true, /*lineBreaks=*/true, /*dashes=*/false);
}

std::u16string Placeholder(const std::u16string& name) { return u"<!--" + name + u"-->"; }

void ReplaceAll(std::u16string& html, const std::u16string& marker, const std::u16string& value) {
  html = ReplaceHtmlMarker(html, marker, value, u"", Corvanta::rfReplaceAll, /*wholeWord=*/false);
}

// The nine standard fields, in the order of the memo rows.
enum class EField { kName, kJobTitle, kDepartment, kRole, kEmail, kBusinessPhone, kMobilePhone, kAddress, kComments };

// Ties a member field to its label and its placeholder, so that the memo template and the fill
// can't disagree about the marker's spelling.
struct StandardField {
  EField field;
  unsigned int label;
  const char16_t* placeholder;
};

// clang-format off
constexpr std::array<StandardField, 9> kMemoFields{{
    {EField::kName, IDS_TEAM_COL_NAME, u"<!--Name-->"},
    {EField::kJobTitle, IDS_TEAM_COL_JOB_TITLE, u"<!--JobTitle-->"},
    {EField::kDepartment, IDS_TEAM_COL_DEPARTMENT, u"<!--Department-->"},
    {EField::kRole, IDS_TEAM_COL_ROLE, u"<!--Role-->"},
    {EField::kEmail, IDS_TEAM_COL_EMAIL, u"<!--EmailAddress-->"},
    {EField::kBusinessPhone, IDS_TEAM_COL_BUSINESS_PHONE, u"<!--BusinessPhone-->"},
    {EField::kMobilePhone, IDS_TEAM_COL_MOBILE_PHONE, u"<!--MobilePhone-->"},
    {EField::kAddress, IDS_TEAM_LABEL_ADDRESS_PRINT, u"<!--Address-->"},
    {EField::kComments, IDS_TEAM_LABEL_OTHER_COMMENTS, u"<!--OtherInfo-->"},
}};
// The fill order of the standard placeholders.
constexpr std::array<EField, 9> kFillOrder{EField::kName, EField::kJobTitle, EField::kDepartment,
                                           EField::kRole, EField::kEmail, EField::kBusinessPhone,
                                           EField::kMobilePhone, EField::kAddress, EField::kComments};
// clang-format on

const StandardField& FieldOf(EField field) {
  // The result is used without a check for the end, so each EField value needs its row in
  // kMemoFields. Add both together.
  return *std::find_if(kMemoFields.begin(), kMemoFields.end(), [field](const auto& f) { return f.field == field; });
}

// Address and comments are read in their plain form, since the callers escape the text and markup
// in it would show as characters.
std::u16string FieldValue(const CTeamMember& member, EField field) {
  switch (field) {
    case EField::kName: return member.GetName();
    case EField::kJobTitle: return member.GetJobTitle();
    case EField::kDepartment: return member.GetDepartment();
    case EField::kRole: return member.GetRole();
    case EField::kEmail: return member.GetEmail();
    case EField::kBusinessPhone: return member.GetBusinessPhone();
    case EField::kMobilePhone: return member.GetMobilePhone();
    case EField::kAddress: return member.GetAddress(/*rich=*/false);
    case EField::kComments: return member.GetComments(/*rich=*/false);
  }
  return {};
}

// The placeholders of the table layout's columns 1 to 7.
constexpr std::array<const char16_t*, 7> kColumnPlaceholders{
    u"<!--Name-->",          u"<!--JobTitle-->",    u"<!--Department-->", u"<!--EmailAddress-->",
    u"<!--BusinessPhone-->", u"<!--MobilePhone-->", u"<!--Role-->"};

// The style is compared with the text loaded from the resources. A style that doesn't match it
// gets the memo layout; there is no third one.
bool IsTableStyle(const std::u16string& style) { return style == LoadLvString(IDS_TEAM_STYLE_TABLE); }

std::u16string Decimal(int value) { return groundwork::BaseIntToStr(value, 10); }

// The file-name part of the session's project, escaped; empty without the service.
std::u16string ProjectName() {
  auto* session = servicehub::FindService<ISessionService>(servicehub::kSessionServiceGuid);
  if (!session || !session->IsAvailable() || !session->GetProject()) return {};
  // Escaped here because the marker replacement inserts its value as it stands.
  return Escaped(groundwork::ExtractFileName(session->GetProject()));
}

}  // namespace

// Example with a page of 640 and widths 200, 300, 200, 100. The first fits (300 + 200 + 10 = 510)
// and leaves 440. The second needs 200 + 300 + 10 = 510, more than 440, so it is written as 440 +
// 10 = 450 and a new page starts. The last two fit there, which gives 200, 450, 200, 100.
std::vector<int> TeamPrintedColumnWidths(const std::vector<int>& widths, int pageWidth) {
  const int page = pageWidth < 1 ? kTeamDefaultPageWidth : pageWidth;
  std::vector<int> written;
  int left = page;
  int pageNumber = 1;
  for (size_t i = 0; i < widths.size(); ++i) {
    const int width = widths[i];
    // The last column has no neighbour, so only its own width and the 10 pixels have to fit.
    const int next = i + 1 < widths.size() ? widths[i + 1] : 0;
    const int extra = pageNumber == 1 ? 10 : 20;
    // On the first page a column of 700 is written as 640 + 10 = 650, and the next column starts
    // with a full page of space.
    if (width >= page) {
      written.push_back(page + extra);
      left = page;
    } else if (next + width + 10 > left) {
      written.push_back(left + extra);
      left = page;
      ++pageNumber;
    } else {
      written.push_back(width);
      left -= width;
    }
  }
  return written;
}

// The style element the task list's page uses too.
const std::u16string& TeamPageStyle() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const std::u16string style =
      u"<style>\r\n"
      u"table { border-collapse:collapse; }\r\n"
      u"td { padding:1px; }\r\n"
      u"img { cursor:pointer; }\r\n"
      u"ul { margin-left:0px; list-style-type:none; }\r\n"
      u"ul ul { margin-left:30px; list-style-type:none; }\r\n"
      u".title { font-family:tahoma; font-weight:bold; font-size:medium; border-bottom:solid 1 black }\r\n"
      u".subtitle { font-family:tahoma; font-weight:bold; font-size:medium; padding-top:30px; }\r\n"
      u".label { font-family:tahoma; font-weight:bold; font-size:x-small; }\r\n"
      u".commentlabel { font-family:tahoma; font-weight:bold; font-size:x-small; text-decoration:underline; "
      u"padding-top:10px; }\r\n"
      u".text { font-family:tahoma; font-size:x-small;overflow: hidden; text-overflow: ellipsis; }\r\n"
      u".gridtable { width: 100%; table-layout: fixed; border: 1px solid black; border-collapse: collapse; }\r\n"
      u".gridtable td { overflow: hidden; border: 1px solid black; font-size:8pt; font-family:tahoma; "
      u"white-space: nowrap; text-overflow: ellipsis; padding: 1px; vertical-align:top; }\r\n"
      u"</style>";
  return style;
}

// ---- The builders ----

std::vector<int> TTeamView::MarkupColumns() const {
  std::vector<int> columns;
  // Walks the columns in display order but collects their indexes. The column widths, the heading
  // cells and the row cells are all made from this list and line up only while they share its
  // order. The picture column is left out, having no placeholder to fill.
  for (int position = 0; position < gvTeam->Columns().Count(); ++position) {
    TNxCustomColumn* column = gvTeam->Columns().AtPosition(position);
    if (column && column->Index() != kImageColumn && column->Visible()) columns.push_back(column->Index());
  }
  return columns;
}

// Leaves the project name, style and body markers in the text for BuildMarkup to fill. Both
// layouts put the body marker inside an open table, so what replaces it has to be table rows.
std::u16string TTeamView::BuildPageFrame(const std::u16string& style, int pageWidth) const {
  std::u16string html = u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\" />";
  html += u"<title><!--Project Name--> " + LoadLvString(IDS_TITLE_TEAM) + u" </title><!--Style--></head><body>";
  html += u"<table width=\"100%\"><tr>" + LoadLvString(IDS_TEAM_PAGE_TITLE_CELL);
  html += u"</tr><tr><td>&nbsp</td></tr></table>";
  if (!IsTableStyle(style)) {
    html += u"<table width=\"100%\"><col width=\"25%\"><col width=\"75%\"><!--Body-->";
    return html + u"</table></body></html>";
  }
  html += u"<table class=\"gridtable\">";
  const std::vector<int> columns = MarkupColumns();
  std::vector<int> widths;
  // The list holds column indexes, not positions, which is why the column is looked up with []
  // here and not with AtPosition.
  for (int column : columns) widths.push_back(gvTeam->Columns()[column]->Width());
  for (int width : TeamPrintedColumnWidths(widths, pageWidth)) html += u"<col width=\"" + Decimal(width) + u"\">";
  html += u"<tr>";
  for (int column : columns) {
    const std::u16string caption = column < kFixedColumnCount ? gvTeam->Columns()[column]->Header().Caption()
                                                              : Escaped(gvTeam->Columns()[column]->Header().Caption());
    html += u"<td class=\"label\">" + caption + u"</td>";
  }
  return html + u"</tr><!--Body--></table></body></html>";
}

// Label and placeholder are written as given, so a label that may hold markup characters must be
// escaped by the caller. A hidden row is an empty string, which lets the caller append the result
// without a test.
std::u16string TTeamView::BuildMemoRow(EMemoRow show, const std::u16string& label, const std::u16string& placeholder) {
  if (show == EMemoRow::kHidden) return {};
  return u"<tr><td class=\"label\" style=\"vertical-align=top\">" + label +
         u":</td><td class=\"text\" style=\"vertical-align=top\">" + placeholder + u"</td></tr>";
}

// Makes the row of one member with placeholders in place of values. The table layout depends on
// the visible columns alone; the memo layout also looks at the members to be written, which is why
// the rows are passed in.
std::u16string TTeamView::BuildRowTemplate(ETeamRows rows, const std::u16string& style) const {
  if (IsTableStyle(style)) {
    std::u16string html = u"<tr>";
    for (int column : MarkupColumns()) {
      // The fixed columns count from 1 and the array from 0: column 1 takes entry 0, the name, and
      // column 7 takes entry 6, the role. Later columns are known by their caption, which
      // FillMemberMarkup must turn into the same placeholder.
      const std::u16string placeholder = column < kFixedColumnCount
                                             ? std::u16string(kColumnPlaceholders[column - 1])
                                             : Placeholder(gvTeam->Columns()[column]->Header().Caption());
      html += u"<td class=\"text\"><font color = <!--FontColor-->>" + placeholder + u"</font></td>";
    }
    return html + u"</tr>";
  }
  return BuildMemoTemplate(rows);
}

// One template serves the whole export, so a row is kept if at least one exported member has a
// value for it. With three members and one mobile phone among them, each of the three gets the
// mobile phone row, blank for two. A field that is empty for everyone gets no row.
std::u16string TTeamView::BuildMemoTemplate(ETeamRows rows) const {
  std::array<bool, kMemoFields.size()> filled{};
  for (CTeamMember* member : ExportedMembers(rows))
    for (size_t i = 0; i < kMemoFields.size(); ++i)
      filled[i] = filled[i] || !FieldValue(*member, kMemoFields[i].field).empty();
  std::u16string html;
  for (size_t i = 0; i < kMemoFields.size(); ++i)
    html += BuildMemoRow(filled[i] ? EMemoRow::kShown : EMemoRow::kHidden, LoadLvString(kMemoFields[i].label),
                         kMemoFields[i].placeholder);
  CCatalogItem* attached = TeamCatalog() ? TeamCatalog()->GetAttachedCatalogItem() : nullptr;
  // Properties of the attached catalog item get a row whether or not a member has a value. The
  // label is escaped for display, but the placeholder keeps the raw property name, because the
  // fill looks for exactly that text.
  if (attached)
    for (const std::u16string& name : attached->GetPropertyList())
      html += BuildMemoRow(EMemoRow::kShown, Escaped(attached->GetPropertyFlag(name.c_str(), 2, nullptr)),
                           Placeholder(name));
  return html + u"<tr><td colspan=\"2\"><hr noshade=\"noshade\" size=\"1\" /></td></tr>";
}

// The text passed in is the whole body so far, not just the newest row. That works because the
// rows before it have no placeholders left; appending two templates before a fill would write the
// first member's values into both. Values are escaped before they go in, so a comment that spells
// out a placeholder isn't taken for one by the replacements that follow.
void TTeamView::FillMemberMarkup(std::u16string& html, CTeamMember* member) const {
  if (!member) return;
  for (EField field : kFillOrder) ReplaceAll(html, FieldOf(field).placeholder, Escaped(FieldValue(*member, field)));
  ReplaceAll(html, kFontColorMarker, kFontColor);
  CCatalogTeamMember* catalog = TeamCatalog();
  if (!catalog) return;
  // Columns from the role on are filled through the catalog: the property is read by the column's
  // key, turned into its display value and put where the column's caption was written.
  for (int column = kRoleColumn; column < gvTeam->Columns().Count(); ++column) {
    const std::u16string key = GetColumnKey(column);
    const std::u16string value = catalog->GetDisplayValue(key.c_str(), member->GetProperty(key.c_str()).c_str());
    ReplaceAll(html, Placeholder(gvTeam->Columns()[column]->Header().Caption()), Escaped(value));
  }
  CCatalogItem* attached = catalog->GetAttachedCatalogItem();
  if (!attached) return;
  for (const std::u16string& name : attached->GetPropertyList()) {
    // Attached properties go by name, in both the placeholder and the lookup, where the columns
    // above go by caption and key.
    const std::u16string value = member->GetProperty(name.c_str(), CDataItem::paoPlainText);
    ReplaceAll(html, Placeholder(name), Escaped(catalog->GetDisplayValue(name.c_str(), value.c_str())));
  }
}

// Members come in the order of the grid's rows, and rows without a member are skipped. The
// pointers still belong to the team list, so the result is good only until members are removed.
// Sending mail uses the same selection.
std::vector<CTeamMember*> TTeamView::ExportedMembers(ETeamRows rows) const {
  std::vector<CTeamMember*> members;
  for (int row = 0; row < gvTeam->RowCount(); ++row)
    if (rows == ETeamRows::kAll || gvTeam->Selected(row))
      if (CTeamMember* member = RowMember(row)) members.push_back(member);
  return members;
}

std::string TTeamView::BuildMarkup(ETeamRows rows, const std::u16string& style, int pageWidth) const {
  // Project name and style are filled while the page is still an empty frame. The body goes in
  // last, so those two replacements never search the members' rows.
  std::u16string page = BuildPageFrame(style, pageWidth);
  ReplaceAll(page, kTeamProjectNameMarker, ProjectName());
  ReplaceAll(page, kTeamStyleMarker, TeamPageStyle());
  // Built once before the loop, as the memo variant goes through the exported members itself.
  const std::u16string rowTemplate = BuildRowTemplate(rows, style);
  std::u16string body;
  for (CTeamMember* member : ExportedMembers(rows)) {
    body += rowTemplate;
    // Has to follow each append directly, while this row is the only one with open placeholders.
    FillMemberMarkup(body, member);
  }
  page = ReplaceHtmlMarker(page, kTeamBodyMarker, body, u"&nbsp;", Corvanta::rfReplaceAll, /*wholeWord=*/false);
  // The page's head declares utf-8, so the conversion and the byte order mark belong together at
  // the very end, after the last text replacement.
  return kByteOrderMark + platform::ToUtf8(page);
}

void TTeamView::BuildMarkup(ETeamRows rows, TStream& stream, const std::u16string& style, int pageWidth) const {
  const std::string bytes = BuildMarkup(rows, style, pageWidth);
  // Writes the byte order mark with the page but no terminating zero, since size() doesn't count
  // it.
  stream.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
}

std::u16string TTeamView::LayoutStyle() const {
  // Both pointers are checked here because the picture and the print settings ask for the style
  // without checking either.
  const CPageSetup* setup = m_document ? m_document->GetPageSetup() : nullptr;
  return setup ? setup->GetLayoutStyle() : u"";
}

// ---- Picture and printing ----

bool TTeamView::RenderToPicture(TPicture* picture, int* state) {
  // Set before the picture is tested, so the caller gets -1 on the failing path too.
  if (state) *state = -1;
  if (!picture) return false;
  // A width of -1 is below 1, so the columns are worked out for 640 pixels, the same width the
  // bitmap is drawn at.
  const std::string page = BuildMarkup(ETeamRows::kAll, LayoutStyle(), -1);
  std::unique_ptr<TBitmap> bitmap = HtmlToBitmap(page, kTeamDefaultPageWidth);
  // If no bitmap comes back, the picture keeps what it had and the result is still true; false
  // means only that no picture was passed.
  if (bitmap) picture->SetGraphic(bitmap.get());
  return true;
}

void TTeamView::GetPrintSettings(PRINTJOBINFO* settings) {
  if (!settings) return;
  const int selected = gvTeam->SelectedCount();
  const std::u16string style = LayoutStyle();
  const bool styled = style == LoadLvString(IDS_TEAM_STYLE_MEMO) || IsTableStyle(style);
  // In the memo and table styles one selected row is enough to offer the selection; with another
  // style it takes two. One selected row thus gives prSelection in the memo style and prAll in an
  // unknown one.
  const bool selectionCounts = styled ? selected >= 1 : selected >= 2;
  if (selected == 0) settings->dwFlags = pjfBase;
  // The range is changed only when one of these flags is set; otherwise the caller's own choice
  // stands.
  if (settings->dwFlags & (pjfBase | pjfSelection)) settings->nRange = selectionCounts ? ::prSelection : ::prAll;
  PRINTPAGEINFO query{0, 0, 0};
  const TwipSize paper = GetPrinterPaperSize();
  query.nPaperWidth = paper.first;
  query.nPaperHeight = paper.second;
  // This pass lays out all members whatever the range, so the last page set below is that of the
  // complete list.
  PreparePrintBitmap(&query, *settings, EPrintPreparation::kForSettings);
  settings->nFromPage = 1;
  settings->nToPage = query.nPages;
}

// Has to run before PrintPage: it creates the page producer that the pages are drawn from, for the
// paper size in pageInfo.
void TTeamView::GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) {
  if (pageInfo && settings) PreparePrintBitmap(pageInfo, *settings, EPrintPreparation::kForPrinting);
}

void TTeamView::PrintPage(TCanvas* canvas, int page) {
  // Pages count from 1. Before the first preparation there is no producer, and a page outside its
  // count draws nothing.
  if (!canvas || !m_pageProducer || page < 1 || page > m_pageProducer->GetPageCount()) return;
  m_pageProducer->DrawPage(*canvas, page);
}

void TTeamView::PreparePrintBitmap(PRINTPAGEINFO* pageInfo, const PRINTJOBINFO& settings,
                                   EPrintPreparation preparation) {
  // A new producer replaces the earlier one and its pages, and the count is cleared at once, so
  // each early return below reports 0 pages.
  m_pageProducer = std::make_unique<CBitmapPageProducer>(this);
  if (pageInfo) pageInfo->nPages = 0;
  const CPageSetup* setup = m_document ? m_document->GetPageSetup() : nullptr;
  if (!setup) return;
  const int contentWidth = GetPageContentPixels(*setup).first;
  // The selection is honoured only when really printing; the pass for the settings ignores it.
  const bool selection = settings.nRange == ::prSelection && preparation == EPrintPreparation::kForPrinting;
  const std::string page =
      BuildMarkup(selection ? ETeamRows::kSelected : ETeamRows::kAll, LayoutStyle(), contentWidth - kPrintMargin);
  if (!m_pageProducer->InitializeFromMarkup(page, contentWidth, *setup, pageInfo ? pageInfo->nPaperWidth : 0,
                                            pageInfo ? pageInfo->nPaperHeight : 0))
    return;
  m_pageProducer->TakeSessionNames();
  m_pageProducer->Tool = GetViewTitle(m_document, CLSID_TTeamView, LoadLvString(IDS_TITLE_TEAM));
  m_pageProducer->PrintTime = settings.dtPrintTime;
  if (pageInfo) pageInfo->nPages = m_pageProducer->GetPageCount();
}
