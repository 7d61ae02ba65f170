#pragma once
// The consensus ballot: a team votes on candidates, optionally against weighted criteria,
// until it agrees. The ballot is a survey of a fixed shape: one section holding one matrix
// question, whose items are the candidates and whose sub-questions are the criteria; the
// survey's respondents are the voters and their stored answers the votes, ratings and
// weights.
//
// On top of the survey the document keeps the ballot settings. Its setters notify with
// hint 0 and no property name. The sort order is handed to the pages but never stored, so
// a loaded or copied ballot starts at 0.
//
// GetXML, Load, Save (and the copies in ConsensusDocUtil.h) use the process-wide runtime
// manager: they must not overlap another persist operation.

#include <cstdint>
#include <memory>
#include <string>

#include "core/survey/SurveyDocument.h"

class CMatrixItem;
class CMatrixQuestion;

// The key of a voter's answer for a candidate on a criterion: the criterion's key path, a
// backslash and the candidate's key.
std::u16string BallotAnswerKey(CQuestion* criterion, CMatrixItem* candidate);

enum EVotingState : int32_t {
  vsNew = 0,
  vsSetup = 1,
  vsVoterSelection = 2,
  vsVoting = 3,
  vsViewResults = 4,
  vsComplete = 5,
};

class CConsensusDocument : public CPersist<CConsensusDocument>, public CSurveyDocument, public IMarkupSource {
  DECLARE_PERSIST_DERIVED_CLASS(CConsensusDocument, CSurveyDocument)
 public:
  enum CBallotType : int32_t {
    btMultiVote = 0,
    btGroupMultiVote = 1,
    btRatingVote = 2,
  };
  using CSortOrder = int32_t;

  // One section with one empty matrix question; no candidates, criteria or voters.
  explicit CConsensusDocument(CDocument* parent = nullptr);
  ~CConsensusDocument() override;

  // Settings: stored unchanged, without range checks.
  virtual void SetBallotType(CBallotType type);
  virtual CBallotType GetBallotType() const { return m_ballotType; }
  virtual void SetVotesPerVoter(int votes);
  virtual int GetVotesPerVoter() const { return m_votesPerVoter; }
  virtual void SetLocalMode(bool local);
  virtual bool GetLocalMode() const { return m_localMode; }
  virtual void SetAnonymous(bool anonymous);
  virtual bool GetAnonymous() const { return m_anonymous; }
  virtual void SetUseWeighting(bool weighting);
  virtual bool GetUseWeighting() const { return m_useWeighting; }
  virtual void SetVotingState(EVotingState state);
  virtual EVotingState GetVotingState() const { return m_votingState; }
  virtual void SetSortOrder(CSortOrder order);
  virtual CSortOrder GetSortOrder() const { return m_sortOrder; }
  // The threshold in percent with which the views compare the dispersion ratio.
  virtual void SetConsensusThreshold(int threshold);
  virtual int GetConsensusThreshold() const { return m_threshold; }
  // Where the ballot came from (a form's GUID, then ":" and more); null sets the empty text.
  virtual void SetSource(const char16_t* source);
  virtual const char16_t* GetSource() const { return m_source.c_str(); }

  // The survey's check; with weighting on, every choice criterion also needs a weight.
  bool CheckComplete(const char16_t* key, CCompleteStatus* status) override;

  // An empty page: the ballot prints through its views.
  std::string GetMarkupType(unsigned int part) override;
  std::string GetMarkup(unsigned int part) override;
  unsigned int GetPartCount() override;

  // The whole ballot as UTF-8 XML, written as a fragment: the parent document, if any,
  // stands as identity 0.
  std::string GetXML();

  // The ballot's matrix question: first question of the first section; null when the
  // ballot lacks that shape.
  CMatrixQuestion* GetMatrixQuestion() const;

  // ---- Scoring ----
  // The share of a criterion in a weighted average: 1/n without weighting, else its
  // average weight over the sum of all, an unweighted criterion counting as an average one.
  double GetCriterionWeight(CQuestion* criterion);
  // The score of a candidate on a criterion: the average rating on rating ballots (false
  // when nobody rated the cell), the vote total on the others (true even without votes).
  bool GetScore(CQuestion* criterion, CMatrixItem* candidate, double& score);
  // The candidate's average over the criteria: the mean rating, weighted on request when
  // the ballot weighs; on vote ballots its share of all votes in percent.
  bool GetAverageScore(CMatrixItem* candidate, double& average, bool weighted);
  // The largest rating scale of a rating ballot's choice criteria; 0 for other ballots.
  int GetMaxScale();
  // The largest score of any cell, never below 0.
  double GetMaxScore();

  // While alive, the scoring answers each selection of stored answers once and weighs each
  // criterion once, so that building a page that scores every cell several times costs no
  // more than scoring each once. The ballot must not change meanwhile. Scopes nest.
  class CScoringScope {
   public:
    explicit CScoringScope(CConsensusDocument& document);
    ~CScoringScope();
    CScoringScope(const CScoringScope&) = delete;
    CScoringScope& operator=(const CScoringScope&) = delete;

   private:
    CConsensusDocument& m_document;
  };

 private:
  CBallotType m_ballotType = btMultiVote;
  EVotingState m_votingState = vsNew;
  CSortOrder m_sortOrder = 0;
  LONG m_votesPerVoter = 1;
  LONG m_threshold = 75;
  bool m_localMode = true;
  bool m_anonymous = false;
  bool m_useWeighting = false;
  std::u16string m_recorder;
  std::u16string m_source;

  template <class V>
  void Assign(V& field, const V& value);
  // The survey's average (or total) of the answers the key selects, remembered while a
  // scoring scope is open.
  bool Selected(const std::u16string& key, bool average, double& value);

  struct CScoringMemo;
  std::unique_ptr<CScoringMemo> m_memo;
  int m_memoDepth = 0;
};
