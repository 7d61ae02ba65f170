/*
 * Builds a ballot document in memory through short calls. The constructor fixes the ballot type
 * and fetches the matrix question; candidates and criteria then go into that matrix and voters
 * into the document. Answers and weights come last, because their keys are made from criteria and
 * candidates that must exist by then.
 */
#pragma once
// Ballots for tests: a consensus document with candidates, criteria and voters whose
// answers are stored under the keys the scoring reads.

#include <string>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/InputQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "groundwork/NumberUtil.h"

namespace ballottest {

struct Ballot {
  explicit Ballot(CConsensusDocument::CBallotType type, CDocument* parent = nullptr) : doc(parent) {
    // The type is set before the matrix is fetched, and the pointer is kept for the later Add
    // calls.
    doc.SetBallotType(type);
    matrix = doc.GetMatrixQuestion();
  }

  CMatrixItem* AddCandidate(const char16_t* name) {
    auto* item = new CMatrixItem(matrix);
    item->SetCaption(name);
    // The collection takes the new item; the returned pointer is for use while doc holds it.
    matrix->GetItems()->Add(item);
    return item;
  }
  // A rating criterion with points 1..scale.
  CChoiceQuestion* AddRating(const char16_t* caption, int scale) {
    auto* q = new CChoiceQuestion(matrix);
    q->SetCaption(caption);
    for (int i = 1; i <= scale; ++i) {
      auto* choice = new CChoiceItem(q);
      // Keys are the points in decimal, "1" to "5" for a scale of 5, the same text that Answer
      // stores for an int.
      choice->SetKey(groundwork::BaseIntToStr(i, 10).c_str());
      q->GetChoiceItems()->Add(choice);
    }
    matrix->GetQuestions()->Add(q);
    return q;
  }
  CInputQuestion* AddInput(const char16_t* caption) {
    auto* q = new CInputQuestion(matrix);
    q->SetCaption(caption);
    matrix->GetQuestions()->Add(q);
    return q;
  }
  CRespondent* AddVoter(const char16_t* name) {
    auto* r = new CRespondent(&doc);
    r->SetName(name);
    doc.GetRespondents()->Add(r);
    return r;
  }
  static std::u16string Key(CQuestion* criterion, CMatrixItem* candidate) {
    return BallotAnswerKey(criterion, candidate);
  }
  static void Answer(CRespondent* voter, CQuestion* criterion, CMatrixItem* candidate, const std::u16string& text) {
    voter->AddDatum(Key(criterion, candidate), text);
  }
  static void Answer(CRespondent* voter, CQuestion* criterion, CMatrixItem* candidate, int value) {
    Answer(voter, criterion, candidate, groundwork::BaseIntToStr(value, 10));
  }
  static void Weigh(CRespondent* voter, CQuestion* criterion, int weight) {
    // A weight belongs to a voter and a criterion, not to a candidate, so its key is the
    // criterion's key path with a fixed suffix.
    voter->AddDatum(std::u16string(criterion->GetKeyPath()) + u"\\_WEIGHT", groundwork::BaseIntToStr(weight, 10));
  }

  CConsensusDocument doc;
  CMatrixQuestion* matrix = nullptr;
};

}  // namespace ballottest
