#pragma once
// The descriptive record of a tool document: creator and creation date, last modifier and
// modification date, category, keywords, description and comments. Every document owns
// one; the document data item observes it and passes its changes on.
//
// A setter that changes its field notifies the observers with kind 0 and the property's
// lower-case key as data (a null key for the modifier and the modification date), marks
// the summary dirty and, while changes are tracked, the project. A value equal to the
// current one does nothing; texts compare exactly, dates as doubles without tolerance.
//
// Description and comments are stored as markup. Their getters and setters take a flag:
// true for markup, false for plain text, which the setter stores HTML-escaped and the
// getter returns in its plain-text reading. Both setters compare in the argument's form.

#include <string>

#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CDocumentSummary : public CPersist<CDocumentSummary>, public CSubject<CDocumentSummary> {
  DECLARE_PERSIST_CLASS(CDocumentSummary)
 public:
  CDocumentSummary() = default;
  ~CDocumentSummary() override;

  virtual void SetCreatedBy(const char16_t* value);
  virtual const char16_t* GetCreatedBy() const { return m_createdBy.c_str(); }
  virtual void SetCreated(double value);
  virtual double GetCreated() const { return m_created; }
  virtual void SetModifiedBy(const char16_t* value);
  virtual const char16_t* GetModifiedBy() const { return m_modifiedBy.c_str(); }
  virtual void SetModified(double value);
  virtual double GetModified() const { return m_modified; }
  virtual void SetCategory(const char16_t* value);
  virtual const char16_t* GetCategory() const { return m_category.c_str(); }
  virtual void SetKeywords(const char16_t* value);
  virtual const char16_t* GetKeywords() const { return m_keywords.c_str(); }
  virtual void SetDescription(const char16_t* text, bool markup);
  virtual std::u16string GetDescription(bool markup) const;
  virtual void SetComments(const char16_t* text, bool markup);
  virtual std::u16string GetComments(bool markup) const;

 private:
  void AssignText(std::u16string& field, const char16_t* value, const char16_t* key);
  void AssignDate(double& field, double value, const char16_t* key);
  void AssignMemo(std::u16string& field, const std::u16string& current, const char16_t* text, bool markup,
                  const char16_t* key);
  void Changed(const char16_t* key);

  std::u16string m_createdBy;
  double m_created = 0;
  std::u16string m_modifiedBy;
  double m_modified = 0;
  std::u16string m_category;
  std::u16string m_keywords;
  std::u16string m_description;
  std::u16string m_comments;
};
