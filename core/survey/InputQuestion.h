#pragma once
// An input question: a free text answered once per response key. The working answers are
// transient responses held by the question; SaveTo writes every one, an empty text too,
// in response-key order, and LoadFrom takes back every datum under the key path.

#include <string>

#include "core/survey/Question.h"
#include "core/survey/ResponseMap.h"

class CInputQuestion;

class CInputResponse {
 public:
  CInputResponse(CInputQuestion* parent, const char16_t* key) : m_key(key ? key : u""), m_parent(parent) {}
  virtual ~CInputResponse() = default;

  virtual void SetValue(const char16_t* value) { m_value = value ? value : u""; }
  virtual const char16_t* GetValue() const { return m_value.c_str(); }
  virtual void SetKey(const char16_t* key) { m_key = key ? key : u""; }
  virtual const char16_t* GetKey() const { return m_key.c_str(); }
  virtual CInputQuestion* GetParent() const { return m_parent; }
  virtual void SetParent(CInputQuestion* parent) {
    if (!m_parent) m_parent = parent;
  }

 private:
  std::u16string m_value;
  std::u16string m_key;
  CInputQuestion* m_parent = nullptr;
};

class CInputQuestion : public CPersist<CInputQuestion>, public CQuestion {
  DECLARE_PERSIST_DERIVED_CLASS(CInputQuestion, CQuestion)
 public:
  explicit CInputQuestion(CQuestion* parent = nullptr) : CQuestion(parent) {}
  ~CInputQuestion() override;

  void SaveTo(CRespondent* respondent) override;
  void LoadFrom(CRespondent* respondent) override;
  // Counts one test; answered by any response under the key (any at all for the empty key).
  bool CheckComplete(const char16_t* key, CCompleteStatus* status) override;
  void ClearResponses() override { m_responses.clear(); }

  // The response under the key; without one, null or (create) a new empty one.
  CInputResponse* GetResponse(const char16_t* key, bool create);
  void RemoveResponse(const char16_t* key);

 private:
  CResponseMap<CInputResponse> m_responses;
};
