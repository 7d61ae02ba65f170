// The consensus view's shared helpers: the comments record of a candidate or criterion and
// the GUID text of a ballot.

#include "lv/consensusview/ConsensusVwUtil.h"

#include <libxml/tree.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/ballots/ConsensusDocument.h"
#include "core/ballots/ConsensusXMLHelper.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/InputQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Question.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "platform/base/Utf.h"

// Turns a ballot document into page HTML and brings what the user does on that page back into the
// document. BuildBallotPageBody renders the ballot through a stylesheet; ApplyBallotClick takes
// the id of a clicked element apart and finds candidate, criterion and choice again by the GUIDs
// in it. ApplyGroupVote stores typed votes without going through an id. Both report whether an
// answer changed. The functions keep no state between calls, so everything lasting is in the
// document passed in.
CCommentsHelper CCommentsHelper::NoItem() {
  CCommentsHelper none;
  none.comments = LoadLvString(IDS_BALLOT_COMMENTS_HINT);
  return none;
}

// The null case assigns the record NoItem builds. NoItem starts from the default constructor, so
// the two do not call each other in a circle.
CCommentsHelper::CCommentsHelper(const CMatrixItem* candidate) {
  if (!candidate) {
    *this = NoItem();
    return;
  }
  comments = candidate->GetComments();
  caption = candidate->GetCaption();
  id = candidate->GetPersistID();
  kind = kCandidate;
}

CCommentsHelper::CCommentsHelper(const CQuestion* criterion) {
  if (!criterion) {
    *this = NoItem();
    return;
  }
  comments = criterion->GetComments();
  caption = criterion->GetCaption();
  id = criterion->GetPersistID();
  kind = kCriterion;
}

std::u16string BallotGuidText(const GUID& guid) { return groundwork::GUIDToString(guid, /*withoutBraces=*/false); }

// From position 20 with range 90, a delta of -240 gives two steps, 20 + 100 = 120, which is cut to
// 90. A delta of 30 divides to 0 and is raised to one step.
int WheelScrollPosition(int position, int range, int delta) {
  constexpr int kStep = 50, kWheelDelta = 120;
  // Zero has to leave here: further down it would be raised to one step and count as scrolling
  // down.
  if (delta == 0) return position;
  const int steps = std::max(1, std::abs(delta) / kWheelDelta);
  const int moved = delta > 0 ? position - steps * kStep : position + steps * kStep;
  // A negative range is raised to 0 because std::clamp needs its upper bound to be no less than
  // its lower one.
  return std::clamp(moved, 0, std::max(0, range));
}

GUID BallotIdGuid(const std::u16string& part) {
  if (part.empty()) return GUID_NULL;
  return groundwork::StringToGUID(part.c_str());
}

namespace {

// Splits at underscores, which the text of a GUID does not contain. "radio_A_B_C" gives four
// parts; an empty id gives one empty part, so parts[0] exists for any input.
std::vector<std::u16string> IdParts(const std::u16string& id) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = id.find(u'_', start)) != std::u16string::npos; start = at + 1)
    parts.push_back(id.substr(start, at - start));
  // The rest after the last underscore, or the whole id when there is none.
  parts.push_back(id.substr(start));
  return parts;
}

}  // namespace

// Both the first word and the number of parts must fit, so an id with a part too many or too few
// falls through to the final false.
bool ApplyBallotClick(CConsensusDocument* document, const std::u16string& id) {
  CMatrixQuestion* matrix = document ? document->GetMatrixQuestion() : nullptr;
  if (!matrix) return false;
  const std::vector<std::u16string> parts = IdParts(id);
  if (parts.size() == 4 && parts[0] == u"radio") {
    CMatrixItem* candidate = matrix->GetItems()->Find(CMatrixItemFindByID(BallotIdGuid(parts[1])));
    auto* criterion =
        dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->Find(CQuestionFindByID(BallotIdGuid(parts[2]))));
    if (!candidate || !criterion) return false;
    const GUID choiceId = BallotIdGuid(parts[3]);
    CChoiceItem* choice = criterion->GetChoiceItems()->Find(
        [&choiceId](const CChoiceItem* item) { return item && item->GetPersistID() == choiceId; });
    // The response is requested after candidate, criterion and choice are found, so an id that
    // names an unknown object creates no answer.
    CChoiceResponse* response = choice ? choice->GetResponse(candidate->GetKey(), /*create=*/true) : nullptr;
    // A click on the choice already set is no change.
    if (!response || response->GetValue() == 1) return false;
    response->SetValue(1);
    return true;
  }
  if (parts.size() == 2 && parts[0] == u"check") {
    CMatrixItem* candidate = matrix->GetItems()->Find(CMatrixItemFindByID(BallotIdGuid(parts[1])));
    auto* criterion = dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->GetAt(0));
    CChoiceItem* vote = criterion ? criterion->GetChoiceItems()->GetAt(0) : nullptr;
    CChoiceResponse* response = candidate && vote ? vote->GetResponse(candidate->GetKey(), /*create=*/true) : nullptr;
    if (!response) return false;
    // Any value other than 0 counts as a vote and goes back to 0.
    response->SetValue(response->GetValue() == 0 ? 1 : 0);
    return true;
  }
  if (parts.size() == 3 && parts[0] == u"weight") {
    auto* criterion =
        dynamic_cast<CChoiceQuestion*>(matrix->GetQuestions()->Find(CQuestionFindByID(BallotIdGuid(parts[1]))));
    int weight = 0;
    // The order matters: the criterion is tested before its weight is read, and the number is
    // parsed before it is compared.
    if (!criterion || !groundwork::BaseStrToInt(parts[2].c_str(), &weight) || weight == criterion->GetWeight())
      return false;
    criterion->SetWeight(weight);
    return true;
  }
  return false;
}

bool ApplyGroupVote(CConsensusDocument* document, const GUID& candidateId, const std::u16string& text) {
  CMatrixQuestion* matrix = document ? document->GetMatrixQuestion() : nullptr;
  auto* votes = matrix ? dynamic_cast<CInputQuestion*>(matrix->GetQuestions()->GetAt(0)) : nullptr;
  CMatrixItem* candidate = matrix ? matrix->GetItems()->Find(CMatrixItemFindByID(candidateId)) : nullptr;
  if (!votes || !candidate) return false;
  CInputResponse* response = votes->GetResponse(candidate->GetKey(), /*create=*/true);
  // Compared before the store below, which overwrites or removes the old value. An empty text on a
  // candidate without votes creates a response here and removes it again.
  const bool changed = text != response->GetValue();
  if (text.empty())
    votes->RemoveResponse(candidate->GetKey());
  else
    response->SetValue(text.c_str());
  return changed;
}

namespace {

// The result of a page build as written, without added indentation: the white space of a
// formatted dump would become text of the page.
std::string PageText(_xmlDoc* result) {
  if (!result) return {};
  xmlChar* text = nullptr;
  int size = 0;
  // libxml2 allocates the buffer and the caller frees it, hence the copy into a string before
  // xmlFree.
  xmlDocDumpMemoryEnc(result, &text, &size, "UTF-8");
  std::string page =
      text && size > 0 ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size)) : "";
  xmlFree(text);
  return page;
}

}  // namespace

std::u16string BuildBallotPageBody(CConsensusDocument* document, CRespondent* voter, int width, bool canSync,
                                   const std::string& stylesheetPath) {
  if (!document) return {};
  const std::string ballotText = document->GetXML();
  _xmlDoc* ballotXml = ParseXML(ballotText.c_str(), -1);
  _xmlDoc* stylesheet = LoadXML(platform::FromUtf8(stylesheetPath).c_str());
  // One of the two may have loaded while the other failed, so both are released.
  if (!ballotXml || !stylesheet) {
    FreeXMLDoc(ballotXml);
    FreeXMLDoc(stylesheet);
    return {};
  }
  // The helper works on the same tree that the stylesheet reads, so PreprocessDoc has to run
  // before DoXSLT, and the voter, width and sync state are set before that.
  CConsensusXMLHelper helper(document, ballotXml);
  helper.SetCurrentVoter(voter);
  helper.SetWorkspaceWidth(width);
  helper.SetCanSync(canSync);
  helper.PreprocessDoc();
  _xmlDoc* result = DoXSLT(stylesheet, ballotXml);
  if (!result) FreeXMLDoc(stylesheet);  // the stylesheet stays ours when it did not compile
  const std::string html = PageText(result);
  FreeXMLDoc(result);
  FreeXMLDoc(ballotXml);
  // Tested before the mark is put in front, since with it the text would no longer be empty.
  if (html.empty()) return {};
  // The mark is three bytes in UTF-8 but a single UTF-16 unit after the conversion, so one
  // character is erased below.
  std::u16string body = platform::FromUtf8(groundwork::SafeHtml(("\xEF\xBB\xBF" + html).c_str()));
  // The mark tells the cleaner the encoding; it is no part of the body.
  if (!body.empty() && body.front() == u'\uFEFF') body.erase(0, 1);
  return body;
}
