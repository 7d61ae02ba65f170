#pragma once
// The base of everything a survey asks: sections and the matrix, choice and input
// questions. A question has its texts (caption, comments, instructions, source), the
// question it belongs to (its parent, set once) and a key that the parent hands out ("Q"
// and the parent's next question number). The keys from the section down, joined by
// backslashes, form the key path under which a respondent's answers to the question are
// stored.
//
// The four steps of the answer walk (save into a respondent, load back, clear, check
// complete) do nothing here; the derived questions give them their meaning.
//
// The setters of the survey model notify kind 0 with no data: observers refresh on any
// change of the object.

#include <cstdint>
#include <string>

#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CRespondent;
struct CCompleteStatus;

class CQuestion : public CPersist<CQuestion>, public CSubject<CQuestion> {
  DECLARE_PERSIST_CLASS(CQuestion)
 public:
  explicit CQuestion(CQuestion* parent = nullptr);
  ~CQuestion() override;

  // Raises the sub-question counter and returns it: 1 for the first sub-question.
  virtual LONG GetNextQuestionTag() { return ++m_autoInc; }

  virtual void SetCaption(const char16_t* text);
  virtual const char16_t* GetCaption() const { return m_caption.c_str(); }
  virtual void SetComments(const char16_t* text);
  virtual const char16_t* GetComments() const { return m_comments.c_str(); }
  // Takes the parent once and with it the key "Q" and the parent's next number; null, or
  // a question that has its parent already, changes nothing.
  virtual void SetParent(CQuestion* parent);
  virtual CQuestion* GetParent() const { return m_parent; }
  virtual void SetSource(const char16_t* text);
  virtual const char16_t* GetSource() const { return m_source.c_str(); }
  virtual const char16_t* GetKey() const { return m_key.c_str(); }
  // The keys from the top of the chain of parents down to this question, joined by
  // backslashes; the text lives here until the next call. A chain that comes back to a
  // question it passed (a damaged file) ends at the last question before the repeat.
  virtual const char16_t* GetKeyPath();
  virtual void SetInstructions(const char16_t* text);
  virtual const char16_t* GetInstructions() const { return m_instructions.c_str(); }

  virtual void SaveTo(CRespondent*) {}
  virtual void LoadFrom(CRespondent*) {}
  virtual void ClearResponses() {}
  // A plain question is never answered; the status stays as it was.
  virtual bool CheckComplete(const char16_t* key, CCompleteStatus* status);

 protected:
  // A changed property: kind 0 with no data, then the whole object's dirty flag.
  void Changed();
  // Names the question without the ceremony of a setter (a section's own key).
  void AssignKey(std::u16string key) { m_key = std::move(key); }

 private:
  void AssignText(std::u16string& member, const char16_t* text);

  std::u16string m_caption;
  std::u16string m_comments;
  CQuestion* m_parent = nullptr;
  std::u16string m_key;
  std::u16string m_keyPath;
  std::u16string m_instructions;
  std::u16string m_source;
  LONG m_autoInc = 0;
};

using CQuestions = CObjectCollection<CQuestion, CDefaultObjectPolicy<CQuestion>>;

// The key of an answer slot under a question: the key path, a backslash and the slot.
std::u16string SurveyAnswerKey(CQuestion& question, const std::u16string& slot);
