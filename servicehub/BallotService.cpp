/*
 * Collects the description of a ballot through its setters and Add calls, then turns it into a
 * consensus document in the open project. CreateBallot writes an embedded template to a temporary
 * file, has the project service open it, lets SetBallotInfo move the pending entries into the
 * matrix, and calls ClearBallot to free what was not taken. SyncResults goes the other way and
 * finds its form through the source strings stored in the ballot. Both reach the project through
 * Projects, so IsAvailable must have bound the service first.
 */
#include "servicehub/BallotService.h"

#include <algorithm>
#include <stdexcept>

#include "core/ballots/ConsensusDocUtil.h"
#include "core/ballots/ConsensusDocument.h"
#include "core/forms/FormDoc.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Respondent.h"
#include "core/survey/SurveyDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/FileUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/XmlUtil.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"

namespace {

// The name of the one respondent that SetBallotInfo adds for a group vote, in place of the pending
// voters.
constexpr const char16_t* kGroupRespondent = u"#GroupRespondent#";

// Building a string from a null pointer is undefined, so null becomes empty here and the setters
// can take either.
std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

// The matrix of a ballot: the first question of its first section.
CMatrixQuestion* MatrixOf(CConsensusDocument* ballot, CSection** section = nullptr) {
  CSections* sections = ballot ? ballot->GetSections() : nullptr;
  CSection* first = sections && sections->GetCount() > 0 ? sections->GetAt(0) : nullptr;
  // Set before the question is looked at, so the caller can get a section even when the result is
  // null.
  if (section) *section = first;
  CQuestions* questions = first ? first->GetQuestions() : nullptr;
  return questions && questions->GetCount() > 0 ? dynamic_cast<CMatrixQuestion*>(questions->GetAt(0)) : nullptr;
}

void AddRespondent(CConsensusDocument* ballot, const std::u16string& name) {
  auto* respondent = new CRespondent(ballot);
  respondent->SetName(name.c_str());
  // A refused respondent still belongs to this function; an accepted one belongs to the ballot.
  if (!ballot->GetRespondents()->Add(respondent)) delete respondent;
}

}  // namespace

CBallotService::~CBallotService() { ClearBallot(); }

IProjectService* CBallotService::Projects() {
  // A project service unregistered since it was bound is gone: never reach it again.
  if (m_projectService && servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid) != m_projectService)
    m_projectService = nullptr;
  return m_projectService;
}

bool CBallotService::IsAvailable() {
  if (!m_projectService) m_projectService = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  return true;
}

void CBallotService::SetBallotInfo(const char16_t* centralIssue, EBallotType type) {
  m_centralIssue = Text(centralIssue);
  m_type = type;
}
void CBallotService::SetBallotName(const char16_t* name) { m_name = Text(name); }
void CBallotService::SetCandidateSource(const char16_t* source) { m_candidateSource = Text(source); }
void CBallotService::SetAnonymous(bool anonymous) { m_anonymous = anonymous; }
void CBallotService::SetChoicesPerVoter(int choices) { m_choicesPerVoter = choices; }
void CBallotService::SetUseWeighting(bool weighting) { m_useWeighting = weighting; }

bool CBallotService::AddVoter(const char16_t* name) {
  const std::u16string voter = Text(name);
  // A null name counts as an empty one, so it is accepted once and refused the second time.
  if (std::find(m_voters.begin(), m_voters.end(), voter) != m_voters.end()) return false;
  m_voters.push_back(voter);
  return true;
}

bool CBallotService::AddCandidate(const char16_t* caption) {
  const std::u16string text = Text(caption);
  for (CMatrixItem* candidate : m_candidates)
    if (candidate && text == candidate->GetCaption()) return false;
  auto* candidate = new CMatrixItem();
  candidate->SetCaption(text.c_str());
  m_candidates.push_back(candidate);
  return true;
}

bool CBallotService::AddCriterion(const char16_t* caption, const char16_t* source, int scaleSize,
                                  const char16_t* instructions) {
  const std::u16string text = Text(caption);
  for (CChoiceQuestion* criterion : m_criteria)
    if (criterion && text == criterion->GetCaption()) return false;
  auto* criterion = new CChoiceQuestion();
  // Once in the list, the criterion is freed by ClearBallot even if one of the steps below throws.
  m_criteria.push_back(criterion);
  criterion->SetCaption(text.c_str());
  criterion->SetInstructions(Text(instructions).c_str());
  criterion->SetSource(Text(source).c_str());
  // A scale size of 5 gives the keys "1" to "5"; 1 is raised to 3 and 12 is lowered to 10.
  const int size = std::clamp(scaleSize, 3, 10);
  for (int i = 1; i <= size; ++i) {
    auto* choice = new CChoiceItem(criterion);
    choice->SetKey(groundwork::BaseIntToStr(i, 10).c_str());
    if (!criterion->GetChoiceItems()->Add(choice)) delete choice;
  }
  return true;
}

void CBallotService::ClearBallot() {
  // What a ballot took is its own; the entries left were never handed to one.
  for (CMatrixItem* candidate : m_candidates) delete candidate;
  // SetBallotInfo sets the slots of taken entries to null, and deleting null does nothing, so one
  // loop serves both cases.
  for (CChoiceQuestion* criterion : m_criteria) delete criterion;
  m_candidates.clear();
  m_criteria.clear();
  m_voters.clear();
  m_centralIssue.clear();
  m_type = eMultiVote;
  m_anonymous = false;
  m_useWeighting = false;
  m_choicesPerVoter = 1;
}

bool CBallotService::WriteBallotTemplateToTempFile(CTempFile& file) {
  void* data = nullptr;
  int size = 0;
  if (!groundwork::GetResourceData("IDT_BALLOT", "XML", "servicehub.dll", &data, &size) || !data || size <= 0)
    return false;
  groundwork::XmlDocHandle doc(ParseXML(static_cast<const char*>(data), size));
  if (doc) SaveXML(file.GetFile().c_str(), doc.get());
  return groundwork::FileExists(file.GetFile());
}

// Candidates go into the matrix for each type, the voters for all but a group vote, and the
// criteria only for a rating vote.
void CBallotService::SetBallotInfo(CConsensusDocument* ballot) {
  CSection* section = nullptr;
  CMatrixQuestion* matrix = MatrixOf(ballot, &section);
  if (!matrix) return;
  section->SetCaption(m_centralIssue.c_str());
  // The two enums are matched by number, so their values must stay in step.
  ballot->SetBallotType(static_cast<CConsensusDocument::CBallotType>(m_type));
  if (!m_name.empty()) ballot->SetName(m_name.c_str());
  matrix->SetSource(m_candidateSource.c_str());
  // Taken by reference so that the slot itself can be set to null when the matrix accepts the
  // candidate; otherwise ClearBallot would delete an object the matrix owns. CreateBallot empties
  // the lists straight afterwards, because a second pass would call SetParent on the null slots.
  for (CMatrixItem*& candidate : m_candidates) {
    candidate->SetParent(matrix);
    if (matrix->GetItems()->Add(candidate)) candidate = nullptr;
  }
  // A group vote ends here: anonymity, votes per voter and weighting stay as the template has
  // them, and pending voters are ignored.
  if (m_type == eGroupMultiVote) {
    AddRespondent(ballot, kGroupRespondent);
    return;
  }
  ballot->SetAnonymous(m_anonymous);
  for (const std::u16string& voter : m_voters) AddRespondent(ballot, voter);
  if (m_type == eMultiVote) ballot->SetVotesPerVoter(m_choicesPerVoter);
  if (m_type != eRatingVote) return;
  ballot->SetUseWeighting(m_useWeighting);
  // The same handover as for the candidates: a slot set to null marks a criterion that now belongs
  // to the matrix.
  for (CChoiceQuestion*& criterion : m_criteria) {
    criterion->SetParent(matrix);
    if (matrix->GetQuestions()->Add(criterion)) criterion = nullptr;
  }
}

GUID CBallotService::CreateBallot(const GUID& sourceDocument) {
  // Stays the null GUID until the last step, so each early return and the exception path report
  // that no ballot was built.
  GUID result{};
  IProjectService* projects = Projects();
  if (!projects) return result;
  try {
    CTempFile file;
    if (!WriteBallotTemplateToTempFile(file)) return result;
    CDocument* opened = nullptr;
    projects->OpenFile(file.GetFile().c_str(), &opened);
    auto* ballot = dynamic_cast<CConsensusDocument*>(opened);
    CProjectDocument* project = projects->GetProjectDoc();
    if (!ballot || !project) return result;
    // The ballot joins the phase of its source document. If that document is not found or has no
    // phase, this step is skipped and the ballot is still filled in.
    if (CDocument* source = project->FindDocument(sourceDocument)) {
      if (CPhase* phase = source->GetPhase()) phase->GetDocs()->Add(ballot);
    }
    // SyncResults later extracts this GUID again to find the form that receives the scores.
    ballot->SetSource(groundwork::GUIDToString(sourceDocument, /*withoutBraces=*/false).c_str());
    SetBallotInfo(ballot);
    // Must come after SetBallotInfo, which uses the pending entries. The early returns above skip
    // it, so the description is still there for another try.
    ClearBallot();
    result = ballot->GetPersistID();
  } catch (const std::runtime_error&) {
    // No usable temporary folder: no ballot.
  }
  return result;
}

// The result and the matrix are either both set or both null, so callers need to test only the
// result.
CConsensusDocument* CBallotService::FindBallot(const GUID& ballot, CMatrixQuestion*& matrix) {
  matrix = nullptr;
  IProjectService* projects = Projects();
  CProjectDocument* project = projects ? projects->GetProjectDoc() : nullptr;
  auto* document = project ? dynamic_cast<CConsensusDocument*>(project->FindDocument(ballot)) : nullptr;
  matrix = MatrixOf(document);
  return matrix ? document : nullptr;
}

bool CBallotService::CanSyncResults(const GUID& ballot) {
  CMatrixQuestion* matrix = nullptr;
  if (!FindBallot(ballot, matrix)) return false;
  CQuestions* questions = matrix->GetQuestions();
  for (uint32_t i = 0; i < static_cast<uint32_t>(questions->GetCount()); ++i) {
    auto* criterion = dynamic_cast<CChoiceQuestion*>(questions->GetAt(i));
    // Reads the first character of the source, so one criterion with a non-empty source is enough.
    if (criterion && *criterion->GetSource()) return true;
  }
  return false;
}

bool CBallotService::SyncResults(const GUID& ballotGuid) {
  CMatrixQuestion* matrix = nullptr;
  CConsensusDocument* ballot = FindBallot(ballotGuid, matrix);
  if (!ballot) return false;
  // FindBallot has just reached the project through this same service, so neither pointer is
  // tested again.
  CProjectDocument* project = Projects()->GetProjectDoc();
  // A source that names no document, or one that is not a form, ends the sync before any update
  // begins.
  auto* form = dynamic_cast<CFormDocument*>(project->FindDocument(ExtractGUIDFromSource(ballot->GetSource())));
  if (!form) return false;
  // The GUID in the candidate source goes with each candidate's caption, to tell the form which
  // record a score is for.
  const std::u16string key =
      groundwork::GUIDToString(ExtractGUIDFromSource(matrix->GetSource()), /*withoutBraces=*/true);
  IDataSource2* data = form;
  bool written = false;
  // No return lies between this call and EndUpdate, so the two stay paired.
  data->BeginUpdate();
  CMatrixItems* candidates = matrix->GetItems();
  CQuestions* questions = matrix->GetQuestions();
  for (uint32_t c = 0; c < static_cast<uint32_t>(candidates->GetCount()); ++c) {
    CMatrixItem* candidate = candidates->GetAt(c);
    // Each candidate is paired with each choice criterion: 3 candidates and 4 criteria make 12
    // writes. A question of another class is skipped.
    for (uint32_t q = 0; q < static_cast<uint32_t>(questions->GetCount()); ++q) {
      auto* criterion = dynamic_cast<CChoiceQuestion*>(questions->GetAt(q));
      if (!criterion) continue;
      const std::u16string score = GetScore(ballot, criterion, candidate);
      // One successful write makes the result true; it does not mean that all scores were written.
      if (data->SetDataWithKey(criterion->GetSource(), score.c_str(), key.c_str(), candidate->GetCaption()))
        written = true;
    }
  }
  data->EndUpdate();
  return written;
}
