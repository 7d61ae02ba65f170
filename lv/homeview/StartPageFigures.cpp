// The start page's variables, ballots and financial sections.
#include <array>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataItemsOfType.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectFinancial.h"
#include "core/survey/Respondent.h"
#include "core/survey/SurveyDocument.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/homeview/StartPage.h"
#include "lv/homeview/StartPageText.h"
#include "lv/viewbase/UIUtil.h"

using namespace startpage;

namespace {

// These numbers are compared with the status stored in an X variable, so they must keep matching
// the stored data.
enum EVariableStatus { kCritical = 1, kPotential = 2, kEliminated = 3 };

// Writes the list entries without the list element around them; an empty group gives an empty
// string.
std::u16string NameItems(const std::vector<CDataItem*>& items) {
  std::u16string html;
  for (CDataItem* item : items) html += u"<li>" + Escaped(item->GetProperty(u"name").c_str()) + u"</li>";
  return html;
}

std::vector<CDataItem*> OfStatus(const std::vector<CDataItem*>& items, int status) {
  std::vector<CDataItem*> out;
  for (CDataItem* item : items) {
    double number = 0;
    // The status is read as its list value, a number in text form. An item whose status is empty
    // or not numeric belongs to no group.
    if (TryParseDouble(item->GetProperty(u"status", CDataItem::paoListValue), &number, /*userFormat=*/false) &&
        number == status)
      out.push_back(item);
  }
  return out;
}

// The result ends inside the inner list, so the markup that the caller adds next decides where
// that list closes.
std::u16string StatusGroup(const std::vector<CDataItem*>& items, int status, const char16_t* label) {
  const std::vector<CDataItem*> group = OfStatus(items, status);
  return u"<li><b>" + Count(group.size()) + u" " + label + u"</b></li><ul>" + NameItems(group);
}

// The ballot's first section names it; an empty caption reads "Blank Ballot".
std::u16string BallotTitle(CConsensusDocument& ballot) {
  CSections* sections = ballot.GetSections();
  // The count is tested before the first section is fetched. A ballot without sections then takes
  // the same path as one with an empty caption.
  CSection* first = sections && sections->GetCount() > 0 ? sections->GetAt(0) : nullptr;
  const char16_t* caption = first ? first->GetCaption() : u"";
  return caption && *caption ? Escaped(caption) : u"Blank Ballot";
}

const char16_t* VotingText(EVotingState state) {
  if (state == vsComplete) return u" (Voting closed)";
  // Setup shows no remark, and a state other than setup or complete counts as open.
  return state == vsSetup ? u"" : u" (Voting open)";
}

// The identifier has to come from NoteDocument, or the link will not lead back to the ballot. It
// is written in the form the status rows use for a tool's name, so document 42 gives "tool:0:42".
std::u16string BallotRow(CConsensusDocument& ballot, std::uint32_t id) {
  CRespondents* respondents = ballot.GetRespondents();
  size_t voters = 0, finished = 0;
  // Respondents who finished are a subset of the voters, so 3 finished out of 5 shows 3 votes cast
  // and 5 voters. Without a respondent collection both read 0.
  for (int32_t i = 0; respondents && i < respondents->GetCount(); ++i) {
    ++voters;
    if (respondents->GetAt(static_cast<uint32_t>(i))->GetFinished()) ++finished;
  }
  return u"<tr><td><a href=\"tool:0:" + Count(id) + u"\" title=\"" + BallotTitle(ballot) + u"\">" +
         Escaped(ballot.GetName()) + u"</a>" + VotingText(ballot.GetVotingState()) + u"<li>Number of votes cast = " +
         Count(finished) + u"</li><li>Number of voters = " + Count(voters) + u"</li></td></tr>";
}

// One measure of the financial section: its label and whether each value shows.
struct SMeasure {
  // Written into the page without escaping, so it must be valid markup as it stands.
  const char16_t* label;
  double estimated;
  double final;
  bool showEstimated;
  bool showFinal;
};

// The order here is the order of the rows in both layouts. The values are matched to the fields by
// position, and two doubles or two flags that change places would still compile, so keep estimated
// before final.
std::array<SMeasure, 4> Measures(const CProjectFinancial& f, const SFinancialSectionSettings& s) {
  return {{
      {u"Hard Savings", f.GetHardSavingsEstimate(), f.GetHardSavingsFinal(), s.estimatedHard, s.finalHard},
      {u"Soft Savings", f.GetSoftSavingsEstimate(), f.GetSoftSavingsFinal(), s.estimatedSoft, s.finalSoft},
      {u"Implementation Cost", f.GetImplCostsEstimate(), f.GetImplCostsFinal(), s.estimatedCosts, s.finalCosts},
      {u"Cash Flow", f.GetEstimatedCashFlow(), f.GetFinalCashFlow(), s.estimatedCashFlow, s.finalCashFlow},
  }};
}

// A complete cell with its closing tag, unlike the result of Cell, which is left open.
std::u16string ValueCell(double value) { return u"<td nowrap align=\"right\">" + MoneyText(value) + u"</td>"; }

std::u16string TrackingRow(const CProjectFinancial& figures) {
  return u"<tr><td nowrap valign=\"top\">Tracking Period</td><td nowrap>" + Count(figures.GetTrackingPeriod()) +
         u"&nbsp;&nbsp;&nbsp;months</td></tr>";
}

// The two-column form's block of estimated or final values.
std::u16string ValueBlock(const std::array<SMeasure, 4>& measures, bool estimated) {
  // The rows are collected first because the heading depends on them.
  std::u16string rows;
  for (const SMeasure& m : measures)
    if (estimated ? m.showEstimated : m.showFinal)
      rows += std::u16string(u"<tr><td nowrap>") + m.label + u"</td>" + ValueCell(estimated ? m.estimated : m.final) +
              u"</tr>";
  // With no measure switched on for this block, its heading is left out as well.
  if (rows.empty()) return rows;
  return std::u16string(u"<tr><td nowrap colspan=\"2\" align=\"center\"><b>") + (estimated ? u"Estimated" : u"Final") +
         u"</b></td></tr>" + rows;
}

// Spans two columns, the width of the label and value rows in the two-column form.
constexpr const char16_t* kEmptyRow = u"<tr><td colspan=\"2\">&nbsp;</td></tr>";

// A flag arrives as text, so it is parsed as a number and cut to an integer before it is compared
// with the control type and format constants.
int FlagNumber(CCatalogItem& item, const std::u16string& key, int flag) {
  return static_cast<int>(
      groundwork::StrToDouble(item.GetPropertyFlag(key.c_str(), flag, nullptr).c_str(), groundwork::eRawFormat, 0));
}

// Stored values are parsed in the raw format; the user's format comes in when the result is shown.
double RawNumber(const std::u16string& text) {
  return groundwork::StrToDouble(text.c_str(), groundwork::eRawFormat, 0);
}

// The cell is left open on purpose, since CustomFinancialRows appends the closing tags. The text
// goes in as it is, so whatever comes from the project's data must be escaped by the caller.
std::u16string Cell(const char16_t* align, const std::u16string& text) {
  return std::u16string(u"<td nowrap align=\"") + align + u"\">" + text;
}

// A single-line field's cell by its data format.
std::u16string SingleValueCell(int format, const std::u16string& value) {
  // An integer goes through MoneyText and is therefore rounded, so a stored 1234.4 shows as 1234
  // with grouping.
  if (format == DATAFORMAT_INT) return Cell(u"right", MoneyText(RawNumber(value)));
  // A format that is neither integer nor float is treated as text, which needs escaping and is
  // aligned left.
  if (format != DATAFORMAT_FLOAT) return Cell(u"left", Escaped(value.c_str()));
  const double number = RawNumber(value);
  // The number of decimals follows from the value itself. The leading zero is kept here, while
  // MoneyText drops it.
  return Cell(u"right", groundwork::FormatNumber(number, GetSmallestDecimalPlace(number),
                                                 /*leadingZero=*/true, /*groupDigits=*/true));
}

std::u16string DateValueCell(int format, const std::u16string& value) {
  std::u16string shown;
  // A failed conversion must not leave partial text behind, so the result is cleared and the cell
  // stays empty, where DateText would say "None".
  if (format == DATAFORMAT_DATE && !FormatDate(RawNumber(value), u"ddddd", shown)) shown.clear();
  // A date control with another data format still gets a cell, but an empty one.
  return Cell(u"right", format == DATAFORMAT_DATE ? shown : u"");
}

std::u16string FormulaValueCell(CCatalogItem& item, CDataItem* values, const std::u16string& key, int format,
                                const std::u16string& value) {
  const std::u16string message = values ? values->GetProperty(key.c_str(), CDataItem::paoFormulaMessage) : u"";
  // A message attached to the formula takes the place of its value: the cell shows an asterisk and
  // carries the message as its tooltip. With no data item there is no message, and the method goes
  // on to the display value.
  if (!message.empty()) return u"<td nowrap align=\"right\" title=\"" + Escaped(message.c_str()) + u"\">*";
  return Cell(format == DATAFORMAT_STRING ? u"left" : u"right",
              Escaped(item.GetDisplayValue(key.c_str(), value.c_str()).c_str()));
}

}  // namespace

// The value cell of one custom financial field, read from the project's financial item;
// a value that cannot be read shows as empty or zero.
std::u16string CustomFinancialValueText(CCatalogItem& item, CDataItem* values, const std::u16string& key) {
  // Both settings belong to the field's definition in the catalog item, not to the stored value,
  // so they are known even when the project has no financial item.
  const int control = FlagNumber(item, key, PF_CONTROLTYPE);
  const int format = FlagNumber(item, key, PF_DATAFORMAT);
  const auto option = control == CONTROLTYPE_MEMO ? CDataItem::paoPlainText : CDataItem::paoDefault;
  // Without a data item the value is empty, and the cases below still run, so the row keeps its
  // cell.
  std::u16string value = values ? values->GetProperty(key.c_str(), option) : u"";
  switch (control) {
    case CONTROLTYPE_SINGLE: return SingleValueCell(format, value);
    case CONTROLTYPE_LIST:
      // The stored value of a list field is an index, not a name: a stored "2" is looked up as
      // entry 2 and the name found is shown.
      return Cell(u"left", Escaped(item.ListIndexToName(key.c_str(), static_cast<int>(RawNumber(value))).c_str()));
    case CONTROLTYPE_MEMO: return Cell(u"left", Escaped(value.c_str()));
    case CONTROLTYPE_DATE: return DateValueCell(format, value);
    case CONTROLTYPE_FORMULA: return FormulaValueCell(item, values, key, format, value);
    // An unknown control type still opens a cell, because the caller closes one for whatever comes
    // back.
    default: return Cell(u"left", u"");
  }
}

namespace {}  // namespace

// Lists the X variables by status and the Y variables by name. In the two-column style the Y
// variables go on a row below the X variables; otherwise they take a second cell beside them.
std::u16string CStartPageBuilder::BuildVariablesSection() const {
  const bool collapsed = m_settings.variables.collapsed;
  const std::u16string firstCell = TwoColumns() ? u"<td nowrap>" : u"<td nowrap valign=\"top\">";
  std::u16string html;
  html.reserve(kSectionCapacity);
  html += kFrameOpen;
  html += LinkHeading(u"images/database_table16.gif", u"Variables &raquo;",
                      ViewLink(u"\\View\\ProcessMap") ? u"variablestore:" : nullptr, u"variable", collapsed);
  // The heading's table ends here and the content gets a table of its own, named after the
  // toggle's identifier with "_content" added. The other sections pair their names in the same
  // way, so change both together.
  html += u"</table><table id=\"variable_content\" role=\"presentation\" cellspacing=\"2\" width=\"100%\"";
  html += CollapseText(collapsed, EQuote::kSingle);
  html += u"><tr>";
  const std::vector<CDataItem*> xs = GetDataItemsOfType(m_project.GetDataStore(), u"xvariable");
  // The total counts all X variables, while the groups take those with a known status. Five
  // variables with statuses 1, 1, 2, 3 and 0 show a total of 5 with groups of 2, 1 and 1.
  html += firstCell + u"<b>" + Count(xs.size()) + u" X variables</b>";
  if (!xs.empty())
    html += StatusGroup(xs, kCritical, u"Critical") + u"</ul>" + StatusGroup(xs, kPotential, u"Potential") + u"</ul>" +
            StatusGroup(xs, kEliminated, u"Eliminated");
  html += u"</td>";
  const std::vector<CDataItem*> ys = GetDataItemsOfType(m_project.GetDataStore(), u"yvariable");
  // The first form starts a new table row and the second just a new cell, which is what moves the
  // Y variables below or beside the others.
  html += TwoColumns() ? u"<tr><td nowrap>" : u"</td><td nowrap valign=\"top\">";
  html += u"<b>" + Count(ys.size()) + u" Y variables</b>" + NameItems(ys) + u"</td></tr>";
  if (!TwoColumns()) html += u"</td>";
  html += u"</table></div>";
  return html;
}

// Not const, unlike the other two sections in this file, because listing a ballot records its
// link.
std::u16string CStartPageBuilder::BuildBallotsSection() {
  const bool collapsed = m_settings.ballots.collapsed;
  std::u16string html;
  html.reserve(kSectionCapacity);
  html +=
      u"<div style=\"border: 1px solid silver; border-collapse: collapse; margin-bottom:10px\">"
      u"<table cellspacing=\"0\" width=\"100%\" >";
  html += PlainHeading(u"images/ballot.gif", u"Ballots", u"ballot", collapsed);
  html += u"</table><table id=\"ballot_content\" role=\"presentation\" cellspacing=\"2\" width=\"100%\"";
  html += CollapseText(collapsed, EQuote::kDouble);
  html += u">";
  size_t ballots = 0;
  // The task and tool filters are not applied here, so ballots are taken from all phases whatever
  // their assignee or date.
  for (CDocument* document : PhaseDocuments(m_project)) {
    // The cast picks the ballots out of the other documents, and a null entry also fails it.
    auto* ballot = dynamic_cast<CConsensusDocument*>(document);
    if (!ballot) continue;
    ++ballots;
    html += BallotRow(*ballot, NoteDocument(*document));
  }
  html += u"<tr><td>";
  if (ballots == 0) html += u"No ballots assigned to you - ";
  html += u"<a href=\"consensusview:\"><b>Add a Ballot</b></a></td></tr></table></div>";
  return html;
}

std::u16string CStartPageBuilder::BuildFinancialSection() const {
  const CProjectFinancial* figures = m_project.GetProjectFinancial();
  std::u16string html;
  html.reserve(kSectionCapacity);
  html += kFrameOpen;
  html += LinkHeading(u"images/cash_16.gif", u"Financial Data &raquo;",
                      ViewLink(u"\\View\\Financial") ? u"financialview:" : nullptr, u"financial",
                      m_settings.financial.collapsed);
  html += u"</table>";
  // The content table has not been opened yet at this point, so just the frame is closed.
  if (!figures) return html + u"</div>";
  // Either helper opens the content table and leaves it open for the return below to close.
  html += TwoColumns() ? FinancialTwoColumns(*figures) : FinancialOneColumn(*figures);
  return html + u"</table></div>";
}

std::u16string CStartPageBuilder::FinancialTwoColumns(const CProjectFinancial& figures) const {
  const auto measures = Measures(figures, m_settings.financial);
  std::u16string html = u"<table id=\"financial_content\" role=\"presentation\" cellspacing=\"2\" width=\"90%\"";
  html += CollapseText(m_settings.financial.collapsed, EQuote::kSingle);
  // The spacer rows are written even when the block after them comes back empty.
  html += u">" + TrackingRow(figures) + kEmptyRow + ValueBlock(measures, /*estimated=*/true) + kEmptyRow +
          ValueBlock(measures, /*estimated=*/false);
  if (!m_settings.financial.customShown.empty())
    html += std::u16string(kEmptyRow) +
            u"<tr><td nowrap colspan=\"2\" align=\"center\"><b>Custom Financial Data</b></td></tr>" +
            CustomFinancialRows(u"<td nowrap>");
  return html;
}

// Builds a wide table with two tables nested in its single row: tracking period and measures on
// the left, custom fields on the right.
std::u16string CStartPageBuilder::FinancialOneColumn(const CProjectFinancial& figures) const {
  const auto measures = Measures(figures, m_settings.financial);
  // A column heading is wanted as soon as one measure shows that kind of value, so the flags are
  // gathered before any row is written.
  bool anyEstimated = false, anyFinal = false;
  for (const SMeasure& m : measures) {
    anyEstimated |= m.showEstimated;
    anyFinal |= m.showFinal;
  }
  std::u16string html = u"<table id=\"financial_content\" role=\"presentation\" cellspacing=\"2\" width=\"100%\"";
  html += CollapseText(m_settings.financial.collapsed, EQuote::kSingle);
  html +=
      u"><tr><td nowrap width=\"35%\" valign=\"top\"><table role=\"presentation\" cellspacing=\"2\" width=\"80%\">" +
      TrackingRow(figures) + u"<tr rowspan=\"1\"><td colspan=\"4\">&nbsp;</td></tr><tr><td></td>";
  // When no estimate shows, a blank cell stands in for the heading.
  html += anyEstimated ? u"<td nowrap align=\"right\"><b>Estimated</b></td><td colspan=\"3\"></td>"
                       : u"<td colspan=\"4\"></td>";
  if (anyFinal) html += u"<td nowrap align=\"right\"><b>Final</b></td>";
  html += u"</tr>";
  for (const SMeasure& m : measures) {
    // A measure with both values switched off gets no row, not even its label.
    if (!m.showEstimated && !m.showFinal) continue;
    html += std::u16string(u"<tr><td nowrap>") + m.label + u"</td>";
    // A hidden value still takes an empty cell; without it a final value would slide into the
    // estimated column.
    html += m.showEstimated ? ValueCell(m.estimated) : u"<td></td>";
    html += m.showFinal ? ValueCell(m.final) : u"<td></td>";
    html += u"</tr>";
  }
  // Closes the measures' table and opens the right-hand one, whose two blank rows push the custom
  // fields down.
  html +=
      u"</table></td><td nowrap align=\"top\" width=\"5%\" valign=\"top\"><td nowrap align=\"top\" width=\"20%\" "
      u"valign=\"top\"><table role=\"presentation\" cellspacing=\"2\" "
      u"width=\"100%\"><tr><td>&nbsp;</td></tr><tr><td>&nbsp;</td></tr>";
  if (!m_settings.financial.customShown.empty())
    html += u"<tr><td nowrap colspan=\"2\" valign=\"center\"><b>Custom Financial Data</b></td></tr>" +
            CustomFinancialRows(u"<td nowrap colspan=\"2\">");
  // Closes the nested table and the outer row. The outer table is left to BuildFinancialSection.
  html += u"</table></td></tr>";
  return html;
}

// The label cell is passed in as an opening tag because the two layouts give it different widths.
std::u16string CStartPageBuilder::CustomFinancialRows(const char16_t* labelCell) const {
  CCatalogItem* item = m_settings.financial.customItem;
  if (!item) return {};
  const std::vector<CDataItem*> financial = GetDataItemsOfType(m_project.GetDataStore(), u"financial");
  // The first financial item supplies the values. If the project has none, the rows still appear
  // with their labels.
  CDataItem* values = financial.empty() ? nullptr : financial.front();
  std::u16string rows;
  // Rows follow the order of the settings. The parentheses around the label are needed: without
  // them the expression would begin by adding two character pointers, which does not compile.
  for (const std::u16string& key : m_settings.financial.customShown)
    rows += u"<tr>" + (labelCell + Escaped(item->GetPropertyFlag(key.c_str(), PF_UINAME, nullptr).c_str())) + u"</td>" +
            CustomFinancialValueText(*item, values, key) + u"</td></tr>";
  return rows;
}
