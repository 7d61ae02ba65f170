// Create Ballot from Table: a data table of the form becomes a rating ballot of the
// project, made by the ballot service from the columns the convert dialog names.

#include <string>
#include <vector>

#include "core/forms/FormDataXml.h"
#include "core/forms/FormDoc.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/consensusview/ConvertToBallotDialog.h"
#include "lv/formview/FormView.h"
#include "platform/base/Utf.h"
#include "servicehub/BallotService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/ViewService.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tables/HtmlTable.h"

using platform::ComPtr;

namespace {

std::vector<std::u16string> SplitAtColons(const std::u16string& text) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (size_t colon; (colon = text.find(u':', start)) != std::u16string::npos; start = colon + 1)
    parts.push_back(text.substr(start, colon - start));
  parts.push_back(text.substr(start));
  return parts;
}

// A position of a repeated column: a positive decimal number of a sensible length, so
// that the text the dialog gave cannot change what the expression selects.
bool IsPosition(const std::u16string& text) {
  if (text.empty() || text.size() > 9 || text[0] == u'0') return false;
  for (char16_t c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The chosen entry of a list field, else the field itself.
std::string CandidateText(_xmlNode* field) {
  if (GetNodeAttrib(field, "dataform") == "list") field = SimpleDoXPath("Item[@selected='true']", field);
  return field ? GetNodeValue(field) : std::string();
}

// The convert dialog over the form's table, colouring the chosen columns in the page while
// it is open.
bool RunConvertDialog(TFormView& view, _xmlDoc* data, const std::u16string& table, IHTMLElement* element,
                      TFormView::TBallotRequest& request) {
  TConvertToBallotDialog dialog(&view);
  dialog.OnColumnColor = [&view](TConvertToBallotDialog&, const std::u16string& key, const std::u16string& colour) {
    view.HighlightCandidateColumn(key, colour == TConvertToBallotDialog::kRemoveAllColours
                                           ? std::u16string(TFormView::kRemoveAllColours)
                                           : colour);
  };
  dialog.Setup(data, table, element);
  if (dialog.ShowModal() != vcl::mrOk) return false;
  request.candidateSource = dialog.GetCandidateKey();
  dialog.GetCriteria(request.criteria);
  request.scale = dialog.GetScale();
  return true;
}

}  // namespace

void TFormView::OnConvertToBallotClick(vcl::TObject*) {
  auto document = Document();
  _xmlDoc* data = m_formDoc ? m_formDoc->GetDataXmlDoc() : nullptr;
  if (!document || !data) return;
  ComPtr<IHTMLElement> active;
  document->get_activeElement(ComOut(active));
  ComPtr<IHTMLTableCell> cell;
  if (active) GetEnclosingTableCell(active.get(), ComOut(cell));
  ComPtr<IHTMLTable> table;
  if (cell) GetContainingTable(cell.get(), ComOut(table));
  auto element = webtext::QueryAs<IHTMLElement>(table.get(), IID_IHTMLElement);
  if (!element) return;
  TBallotRequest request;
  const TBallotDialog& dialog = m_ballotDialog ? m_ballotDialog : TBallotDialog(RunConvertDialog);
  if (!dialog(*this, data, GetHTMLNodeAttributeText(element.get(), u"clv:controlname"), element.get(), request)) return;
  const GUID ballot = CreateBallotFromTable(data, request);
  if (ballot == GUID_NULL) return;
  CDocument* made = m_formDoc->FindDocument(ballot);
  auto* views = servicehub::FindService<IViewService>(servicehub::kViewServiceGuid);
  if (made && views && views->IsAvailable()) views->OpenView(made, GUID_NULL, u"");
}

GUID TFormView::CreateBallotFromTable(_xmlDoc* data, const TBallotRequest& request) {
  auto* ballots = servicehub::FindService<IBallotService>(servicehub::kBallotServiceGuid);
  if (!ballots || !ballots->IsAvailable() || !m_formDoc || !data) return GUID_NULL;
  ballots->SetBallotInfo(m_formDoc->GetName(), IBallotService::eRatingVote);
  const std::vector<std::u16string> source = SplitAtColons(request.candidateSource);
  if (source.size() >= 2 && IsPosition(source[1])) {
    ballots->SetCandidateSource(source[0].c_str());
    const std::string path =
        "//Field[@id=" + formxml::XPathLiteral(platform::ToUtf8(source[0])) + "][" + platform::ToUtf8(source[1]) + "]";
    std::vector<_xmlNode*> fields;
    SimpleDoXPath(path.c_str(), data, fields);
    for (_xmlNode* field : fields) {
      const std::string text = CandidateText(field);
      if (!text.empty()) ballots->AddCandidate(platform::FromUtf8(text).c_str());
    }
  }
  const int scale = request.scale >= 3 && request.scale <= 10 ? request.scale : 5;
  for (const std::u16string& criterion : request.criteria) {
    // A criterion typed into the dialog names no column: "caption:".
    if (!criterion.empty() && criterion.back() == u':') {
      ballots->AddCriterion(criterion.substr(0, criterion.size() - 1).c_str(), u"", scale, u"");
      continue;
    }
    const std::vector<std::u16string> parts = SplitAtColons(criterion);
    if (parts.size() <= 2) continue;
    ballots->AddCriterion(parts[0].c_str(), (parts[1] + u":" + parts[2]).c_str(), scale, u"");
  }
  return ballots->CreateBallot(m_formDoc->GetPersistID());
}
