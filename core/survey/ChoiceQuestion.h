#pragma once
// A choice question: a list of choices (keyed "1" to "n" in order) taken or not for each
// response key, and a weight. The working answers live in transient responses held by the
// choices; SaveTo writes each taken choice as a stored answer (key path, backslash,
// response key; the choice's key as the response) and a non-zero weight last, under the
// key path and "\_WEIGHT". An exclusive question keeps at most one choice taken per key.

#include <string>

#include "core/survey/Question.h"
#include "core/survey/ResponseMap.h"

class CChoiceItem;
class CChoiceQuestion;

class CChoiceResponse {
 public:
  CChoiceResponse(CChoiceItem* parent, const char16_t* key) : m_key(key ? key : u""), m_parent(parent) {}
  virtual ~CChoiceResponse() = default;

  // A changed value goes to the item, and through it to the question's exclusivity.
  virtual void SetValue(int value);
  virtual int GetValue() const { return m_value; }
  virtual void SetKey(const char16_t* key) { m_key = key ? key : u""; }
  virtual const char16_t* GetKey() const { return m_key.c_str(); }
  virtual CChoiceItem* GetParent() const { return m_parent; }
  virtual void SetParent(CChoiceItem* parent) {
    if (!m_parent) m_parent = parent;
  }

 private:
  int m_value = 0;
  std::u16string m_key;
  CChoiceItem* m_parent = nullptr;
};

class CChoiceItem : public CPersist<CChoiceItem>, public CSubject<CChoiceItem> {
  DECLARE_PERSIST_CLASS(CChoiceItem)
 public:
  explicit CChoiceItem(CChoiceQuestion* parent = nullptr) : m_parent(parent) {}
  ~CChoiceItem() override;

  virtual void ClearResponses() { m_responses.clear(); }
  virtual void SetCaption(const char16_t* text);
  virtual const char16_t* GetCaption() const { return m_caption.c_str(); }
  virtual void SetKey(const char16_t* text);
  virtual const char16_t* GetKey() const { return m_key.c_str(); }
  virtual void SetParent(CChoiceQuestion* parent) { m_parent = parent; }
  virtual CChoiceQuestion* GetParent() const { return m_parent; }
  // The taken choices, in response-key order.
  virtual void SaveTo(CRespondent* respondent);
  // With an empty key: any response at all; else a non-zero one under the key.
  virtual bool CheckComplete(const char16_t* key);

  // The response under the key; without one, null or (create) a new one of value 0.
  CChoiceResponse* GetResponse(const char16_t* key, bool create);
  void OnResponse(CChoiceResponse* response);

 private:
  void Changed();

  CResponseMap<CChoiceResponse> m_responses;
  std::u16string m_caption;
  std::u16string m_key;
  CChoiceQuestion* m_parent = nullptr;
};

using CChoiceItems = CObjectCollection<CChoiceItem, CDefaultObjectPolicy<CChoiceItem>>;

class CChoiceQuestion : public CPersist<CChoiceQuestion>, public CQuestion {
  DECLARE_PERSIST_DERIVED_CLASS(CChoiceQuestion, CQuestion)
 public:
  // Stored as numbers: 0 and 2 are exclusive, every other value independent.
  enum CChoiceType : int32_t { ctExclusive = 0, ctIndependent = 1, ctExclusiveAlt = 2 };
  // Stored and handed back; the survey attaches no behaviour to it.
  enum CDisplayType : int32_t { dtDefault = 0 };

  explicit CChoiceQuestion(CQuestion* parent = nullptr);
  ~CChoiceQuestion() override;

  virtual void SetChoiceType(CChoiceType type);
  virtual CChoiceType GetChoiceType() const { return m_choiceType; }
  virtual void SetDisplayType(CDisplayType type);
  virtual CDisplayType GetDisplayType() const { return m_displayType; }
  virtual void SetWeight(int weight);
  virtual int GetWeight() const { return m_weight; }

  void SaveTo(CRespondent* respondent) override;
  // Reads the data under the key path up to the weight datum; the datum's number picks
  // the choice (the only one, whatever the number, in a question of one choice).
  void LoadFrom(CRespondent* respondent) override;
  // Drops every response and the weight.
  void ClearResponses() override;
  // Counts one test; answered when some choice is.
  bool CheckComplete(const char16_t* key, CCompleteStatus* status) override;

  CChoiceItems* GetChoiceItems() const { return m_items; }
  // Clears the other choices under the changed response's key in an exclusive question.
  void OnChoiceChange(CChoiceItem* item, CChoiceResponse* response);

  void OnPostSave(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);

 private:
  int m_weight = 0;
  CChoiceType m_choiceType = ctExclusive;
  CDisplayType m_displayType = dtDefault;
  CChoiceItems* m_items = nullptr;
  bool m_inChange = false;
};
