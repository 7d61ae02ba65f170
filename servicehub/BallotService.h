#pragma once
// The ballot service: builds a consensus ballot in the open project from a pending
// description (central issue, type, voters, candidates, rating criteria), and writes a
// rating ballot's scores back into the form table it was made from.
//
// The pending ballot is shared by all callers; CreateBallot clears it (but keeps the
// ballot name and the candidate source). Candidates and criteria belong to the pending
// ballot until a ballot takes them; those never handed to one are freed by ClearBallot.

#include <string>
#include <vector>

#include "platform/base/Com.h"
#include "servicehub/ServiceBroker.h"

class CChoiceQuestion;
class CConsensusDocument;
class CMatrixItem;
class CMatrixQuestion;
class IProjectService;
class CTempFile;

class IBallotService : public IBaseService {
 public:
  enum EBallotType : int {
    eMultiVote = 0,       // each voter votes for a set number of candidates
    eGroupMultiVote = 1,  // the group as a whole casts votes for each candidate
    eRatingVote = 2,      // each voter evaluates the candidates on a set of criteria
  };

  // The object GUID of the new ballot, or the null GUID when none was built.
  virtual GUID CreateBallot(const GUID& sourceDocument) = 0;
  virtual void ClearBallot() = 0;
  virtual void SetCandidateSource(const char16_t* source) = 0;
  virtual void SetBallotInfo(const char16_t* centralIssue, EBallotType type) = 0;
  virtual void SetBallotName(const char16_t* name) = 0;
  virtual void SetAnonymous(bool anonymous) = 0;
  virtual void SetChoicesPerVoter(int choices) = 0;
  virtual void SetUseWeighting(bool weighting) = 0;
  // False, changing nothing, for a name (caption) already pending, compared exactly.
  virtual bool AddVoter(const char16_t* name) = 0;
  virtual bool AddCandidate(const char16_t* caption) = 0;
  // A rating criterion with the choices "1" to the scale size (kept within 3 to 10).
  virtual bool AddCriterion(const char16_t* caption, const char16_t* source, int scaleSize,
                            const char16_t* instructions) = 0;
  // Writes the ballot's scores into the form it was made from; true when any was written.
  virtual bool SyncResults(const GUID& ballot) = 0;
  // The ballot has a criterion made from a form table.
  virtual bool CanSyncResults(const GUID& ballot) = 0;

 protected:
  ~IBallotService() = default;
};

class CBallotService : public IBallotService {
 public:
  CBallotService() = default;
  virtual ~CBallotService();
  CBallotService(const CBallotService&) = delete;
  CBallotService& operator=(const CBallotService&) = delete;

  // AddRef and Release come from the wrapper that registers the service (CServiceObject).
  // Binds the project service on the first call that finds one; always true.
  bool IsAvailable() override;
  GUID CreateBallot(const GUID& sourceDocument) override;
  void ClearBallot() override;
  void SetCandidateSource(const char16_t* source) override;
  void SetBallotInfo(const char16_t* centralIssue, EBallotType type) override;
  void SetBallotName(const char16_t* name) override;
  void SetAnonymous(bool anonymous) override;
  void SetChoicesPerVoter(int choices) override;
  void SetUseWeighting(bool weighting) override;
  bool AddVoter(const char16_t* name) override;
  bool AddCandidate(const char16_t* caption) override;
  bool AddCriterion(const char16_t* caption, const char16_t* source, int scaleSize,
                    const char16_t* instructions) override;
  bool SyncResults(const GUID& ballot) override;
  bool CanSyncResults(const GUID& ballot) override;

  // Writes the ballot template of the program to the file; whether a file is there now.
  bool WriteBallotTemplateToTempFile(CTempFile& file);
  // Fills the ballot from the pending ballot; nothing when it has no matrix.
  void SetBallotInfo(CConsensusDocument* ballot);

 private:
  IProjectService* Projects();
  CConsensusDocument* FindBallot(const GUID& ballot, CMatrixQuestion*& matrix);

  IProjectService* m_projectService = nullptr;  // not owned, no reference held
  std::u16string m_centralIssue;
  std::u16string m_name;
  std::u16string m_candidateSource;
  EBallotType m_type = eMultiVote;
  std::vector<std::u16string> m_voters;
  std::vector<CMatrixItem*> m_candidates;
  std::vector<CChoiceQuestion*> m_criteria;
  bool m_anonymous = false;
  bool m_useWeighting = false;
  int m_choicesPerVoter = 1;
};
