#pragma once
// A respondent of a survey (in a ballot, a voter) and its stored answers: a flat list of
// pairs of a key (the key path of the question that wrote it, a backslash and the answer
// slot) and a response text, in the order they were added. Keys compare exactly.

#include <string>

#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CRespondent;
class CSurveyDocument;

// Assigns a survey property: false when the value is unchanged.
template <class V>
bool AssignSurveyValue(V& member, const V& value) {
  if (member == value) return false;
  member = value;
  return true;
}
inline bool AssignSurveyText(std::u16string& member, const char16_t* text) {
  return AssignSurveyValue(member, std::u16string(text ? text : u""));
}

class CRespondentDatum : public CPersist<CRespondentDatum>, public CSubject<CRespondentDatum> {
  DECLARE_PERSIST_CLASS(CRespondentDatum)
 public:
  explicit CRespondentDatum(CRespondent* respondent = nullptr) : m_parent(respondent) {}
  ~CRespondentDatum() override;

  virtual CRespondent* GetParent() const { return m_parent; }
  virtual void SetResponse(const char16_t* text);
  virtual const char16_t* GetResponse() const { return m_response.c_str(); }
  virtual void SetKey(const char16_t* text);
  virtual const char16_t* GetKey() const { return m_key.c_str(); }

  // Moves, to a value not seen before, whenever any stored answer's key changes or any
  // stored answer is destroyed: what was worked out from the keys holds until it moves.
  static uint64_t GetKeyRevision();

  // Loading assigns the key directly, past SetKey: the revision moves here instead.
  void OnPostLoad(CPersistStorage* storage);

 private:
  void Changed();

  CRespondent* m_parent = nullptr;
  std::u16string m_response;
  std::u16string m_key;
};

using CRespondentData = CObjectCollection<CRespondentDatum, CDefaultObjectPolicy<CRespondentDatum>>;
using CSharedRespondentData = CObjectCollection<CRespondentDatum, CSharedObjectPolicy<CRespondentDatum>>;

class CRespondent : public CPersist<CRespondent>, public CSubject<CRespondent> {
  DECLARE_PERSIST_CLASS(CRespondent)
 public:
  explicit CRespondent(CSurveyDocument* survey = nullptr);
  ~CRespondent() override;

  virtual CSurveyDocument* GetParent() const { return m_parent; }
  // Takes the survey only while the respondent has none.
  virtual void SetParent(CSurveyDocument* survey) {
    if (!m_parent) m_parent = survey;
  }
  virtual void SetName(const char16_t* text);
  virtual const char16_t* GetName() const { return m_name.c_str(); }
  virtual void SetEmail(const char16_t* text);
  virtual const char16_t* GetEmail() const { return m_email.c_str(); }
  virtual void SetAllowSkip(bool allow);
  virtual bool GetAllowSkip() const { return m_allowSkip; }
  virtual void SetFinished(bool finished);
  virtual bool GetFinished() const { return m_finished; }
  // The response of the first stored answer with exactly this key; empty when none has it.
  virtual const char16_t* GetResponse(const char16_t* key) const;

  CRespondentData* GetRespondentData() const { return m_data; }
  // Appends a new stored answer with this key and response.
  void AddDatum(const std::u16string& key, const std::u16string& response);

  void OnPostSave(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);

 private:
  void Changed();

  CSurveyDocument* m_parent = nullptr;
  std::u16string m_name;
  std::u16string m_email;
  bool m_allowSkip = false;
  bool m_finished = false;
  CRespondentData* m_data = nullptr;
};

using CRespondents = CObjectCollection<CRespondent, CDefaultObjectPolicy<CRespondent>>;
