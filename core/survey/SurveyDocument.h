#pragma once
// The survey: the questionnaire behind a consensus ballot, in sections of questions, and
// the respondents with their stored answers.
//
// The answer walk moves one respondent's answers between the stored form and the working
// responses that the questions hold while a ballot is shown: SaveTo appends stored
// answers, LoadFrom sets working responses (clearing nothing), ClearResponses drops them,
// CheckComplete counts what is answered. Stored answers of all respondents are selected,
// totalled and averaged by the ending of their keys.
//
// Selections are answered from an index of the stored answers by key, built on first use
// and kept while the respondents, their answer lists and the answers' keys stay as they
// were; any change of those makes the next selection build it afresh. What a selection
// holds, in which order, is what a walk over every stored answer would find.
//
// The selection refers to answers the respondents own. While an answer is selected the
// survey watches it, and an answer that is destroyed leaves the selection first, so that
// the selection never holds a freed answer.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/document/Document.h"
#include "core/survey/Question.h"
#include "core/survey/Respondent.h"

// What a completeness check counted: the tests made and those that found an answer.
struct CCompleteStatus {
  int32_t Total = 0;
  int32_t Answered = 0;
};

class CSection;
using CSections = CObjectCollection<CSection, CDefaultObjectPolicy<CSection>>;

class CSurveyDocument : public CPersist<CSurveyDocument>, public CDocument, public CObserver<CRespondentDatum> {
  DECLARE_PERSIST_DERIVED_CLASS(CSurveyDocument, CDocument)
 public:
  explicit CSurveyDocument(CDocument* parent = nullptr);
  ~CSurveyDocument() override;

  // Raises the section counter and returns it, silently: 1 for the first section.
  virtual LONG GetNextSectionTag() { return ++m_autoInc; }
  virtual void SaveTo(CRespondent* respondent);
  virtual void LoadFrom(CRespondent* respondent);
  virtual void ClearResponses();
  // Resets the status, then asks the sections in order up to the first incomplete one.
  virtual bool CheckComplete(const char16_t* key, CCompleteStatus* status);
  // The sum of the leading integers of the selected responses; false, with 0, when the
  // key selects nothing.
  virtual bool GetTotalResponse(const char16_t* key, double& total);
  // That sum over the number of answers selected.
  virtual bool GetAverageResponse(const char16_t* key, double& average);

  CSections* GetSections() const { return m_sections; }
  CRespondents* GetRespondents() const { return m_respondents; }
  // Rebuilds the selection: every stored answer of every respondent whose key ends with
  // the key and holds it nowhere earlier (the empty key selects empty keys only).
  CSharedRespondentData* GetRespondentData(const char16_t* key);
  // Destroys every stored answer that the key selects.
  void RemoveResponses(const char16_t* key);

  void OnPostSave(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);

  // Kind 1 of a selected answer: it leaves the selection.
  void OnNotify(CRespondentDatum* datum, int kind, std::intptr_t data) override;

 private:
  void ClearSelection();
  // The selection by a walk over every stored answer.
  void SelectByWalk(std::u16string_view key);
  // The stored answers that the key selects, in walk order, from the index.
  std::vector<CRespondentDatum*> FindSelected(std::u16string_view key);

  class CAnswerIndex;
  std::unique_ptr<CAnswerIndex> m_index;
  LONG m_autoInc = 0;
  CSections* m_sections = nullptr;
  CRespondents* m_respondents = nullptr;
  CSharedRespondentData* m_selection = nullptr;
};

class CSection : public CPersist<CSection>, public CQuestion {
  DECLARE_PERSIST_DERIVED_CLASS(CSection, CQuestion)
 public:
  // Given a survey, the section takes it and its next number at once.
  explicit CSection(CSurveyDocument* survey = nullptr);
  ~CSection() override;

  // Takes the survey once; a section without a key names itself "Sec" and the survey's
  // next number.
  void SetDocument(CSurveyDocument* survey);
  CSurveyDocument* GetDocument() const { return m_survey; }
  CQuestions* GetQuestions() const { return m_questions; }

  void SaveTo(CRespondent* respondent) override;
  void LoadFrom(CRespondent* respondent) override;
  void ClearResponses() override;
  bool CheckComplete(const char16_t* key, CCompleteStatus* status) override;

  void OnPostSave(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);

 private:
  CSurveyDocument* m_survey = nullptr;
  CQuestions* m_questions = nullptr;
};

// Whether a stored answer's key is selected by the key: it ends with the key, and its
// first occurrence is that ending.
bool SurveyKeyMatches(std::u16string_view storedKey, std::u16string_view key);

// The answer walk over a collection of questions: SaveTo, LoadFrom, ClearResponses on each
// in order; CheckComplete up to the first that is incomplete.
void SaveQuestionsTo(const CQuestions& questions, CRespondent* respondent);
void LoadQuestionsFrom(const CQuestions& questions, CRespondent* respondent);
void ClearQuestionResponses(const CQuestions& questions);
