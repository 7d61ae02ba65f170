#pragma once
// A matrix question: the same sub-questions asked of each of its items. In a ballot the
// items are the candidates and the sub-questions the criteria; a sub-question stores one
// answer per item, under its own key path, a backslash and the item's key ("MI" and the
// matrix question's item number).

#include "core/survey/Question.h"

class CMatrixQuestion;
class CSection;

class CMatrixItem : public CPersist<CMatrixItem>, public CSubject<CMatrixItem> {
  DECLARE_PERSIST_CLASS(CMatrixItem)
 public:
  explicit CMatrixItem(CMatrixQuestion* parent = nullptr);
  ~CMatrixItem() override;

  virtual void SetCaption(const char16_t* text);
  virtual const char16_t* GetCaption() const { return m_caption.c_str(); }
  virtual void SetComments(const char16_t* text);
  virtual const char16_t* GetComments() const { return m_comments.c_str(); }
  // Takes the parent once; an item without a key takes the parent's next item number.
  virtual void SetParent(CMatrixQuestion* parent);
  virtual CMatrixQuestion* GetParent() const { return m_parent; }
  virtual const char16_t* GetKey() const { return m_key.c_str(); }

 private:
  void Changed();

  std::u16string m_caption;
  std::u16string m_comments;
  CMatrixQuestion* m_parent = nullptr;
  std::u16string m_key;
};

using CMatrixItems = CObjectCollection<CMatrixItem, CDefaultObjectPolicy<CMatrixItem>>;

class CMatrixQuestion : public CPersist<CMatrixQuestion>, public CQuestion {
  DECLARE_PERSIST_DERIVED_CLASS(CMatrixQuestion, CQuestion)
 public:
  explicit CMatrixQuestion(CSection* section = nullptr);
  ~CMatrixQuestion() override;

  // Raises the item counter (apart from the sub-question counter) and returns it.
  LONG GetNextItemTag() { return ++m_autoInc; }
  CQuestions* GetQuestions() const { return m_questions; }
  CMatrixItems* GetItems() const { return m_items; }

  void SaveTo(CRespondent* respondent) override;
  void LoadFrom(CRespondent* respondent) override;
  void ClearResponses() override;
  // Asks every sub-question under every item's key, all pairs even after a miss; the key
  // given is not used.
  bool CheckComplete(const char16_t* key, CCompleteStatus* status) override;

  void OnPostSave(CPersistStorage* storage);
  void OnPostLoad(CPersistStorage* storage);

 private:
  LONG m_autoInc = 0;
  CQuestions* m_questions = nullptr;
  CMatrixItems* m_items = nullptr;
};
