#pragma once
// One entry of a project's task list: a numbered record with its creator, subject, rich
// description and comments, priority, assignee, four dates, status, percent complete and
// a link to a tool of the project. It is also the global data item of type "task", read
// and written by lower-case key.
//
// A setter that changes its field notifies the task's observers (kind 0, no data), then
// its data-item observers (kind 0, the field's key), and marks the task dirty and, while
// changes are tracked, the project. An equal value does nothing: texts compare exactly,
// numbers and dates without tolerance, GUIDs byte by byte. No setter validates; the
// checks of user input are the task catalog item's.
//
// Completion date, status and percent complete are kept in line with each other and the
// actual start by the status rules (core/project/StatusLogic.h): after one of them changes, its
// rule runs over the four values, read through the virtual getters, and writes them back
// through the virtual setters (status, percent complete, completion date, actual start),
// where a value that changes runs its own rule at once. NaN counts as unchanged for the
// percentage and the completion date, so that the cascade always ends.
//
// The due date is notified as "enddate"; the three parts of the tool link as "tool".

#include <string>

#include "core/globaldata/DataItem.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CTaskDocument;

class CTask : public CPersist<CTask>, public CSubject<CTask>, public CDataItem {
  DECLARE_PERSIST_CLASS(CTask)
 public:
  explicit CTask(CTaskDocument* document = nullptr);
  ~CTask() override;

  // Takes a document only while the task has none; null changes nothing.
  virtual void SetDocument(CTaskDocument* document);
  virtual CTaskDocument* GetDocument() const { return m_document; }

  const char16_t* GetItemType() const override { return u"task"; }
  GUID GetGUID() const override { return GetPersistID(); }
  GUID GetPersistID() override { return CPersist<CTask>::GetPersistGuid(); }

  // A task without a tag (-1) takes its document's next tag, silently; without a
  // document it keeps -1.
  virtual void AssignTag();

  virtual void SetTag(int tag);
  virtual int GetTag() const { return m_tag; }
  virtual void SetCreatedBy(const char16_t* value);
  virtual const char16_t* GetCreatedBy() const { return m_createdBy.c_str(); }
  virtual void SetCreated(double value);
  virtual double GetCreated() const { return m_created; }
  virtual void SetSubject(const char16_t* value);
  virtual const char16_t* GetSubject() const { return m_subject.c_str(); }
  // Rich text as given; plain text (rich false) is stored HTML-escaped and read back in
  // its plain-text reading. The comparison uses the argument's form.
  virtual void SetDescription(const char16_t* text, bool rich);
  virtual std::u16string GetDescription(bool rich) const;
  virtual void SetPriority(int value);
  virtual int GetPriority() const { return m_priority; }
  virtual void SetComments(const char16_t* text, bool rich);
  virtual std::u16string GetComments(bool rich) const;
  virtual void SetAssignedTo(const char16_t* value);
  virtual const char16_t* GetAssignedTo() const { return m_assignedTo.c_str(); }
  virtual void SetDueDate(double value);
  virtual double GetDueDate() const { return m_dueDate; }
  virtual void SetStartDate(double value);
  virtual double GetStartDate() const { return m_startDate; }
  virtual void SetActualStartDate(double value);
  virtual double GetActualStartDate() const { return m_actualStart; }
  virtual void SetCompletionDate(double value);
  virtual double GetCompletionDate() const { return m_completion; }
  virtual void SetStatus(int value);
  virtual int GetStatus() const { return m_status; }
  // A fraction: 1 is 100 %.
  virtual void SetPercentComplete(double value);
  virtual double GetPercentComplete() const { return m_percentComplete; }
  // Completed, or exactly 100 % done.
  virtual bool GetFinished() const;
  // A task of that status and fraction complete is finished.
  static bool IsFinished(int32_t status, double percentComplete);
  virtual void SetToolGUID(GUID value);
  virtual GUID GetToolGUID() const { return m_tool; }
  virtual void SetToolViewGUID(GUID value);
  virtual GUID GetToolViewGUID() const { return m_toolViewGuid; }
  virtual void SetToolViewHint(const char16_t* value);
  virtual const char16_t* GetToolViewHint() const { return m_toolViewHint.c_str(); }

  void OnNotify(CDataItem* subject, int kind, std::intptr_t data) override { CDataItem::OnNotify(subject, kind, data); }

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;

 private:
  void OnPostLoad(CPersistStorage* storage);
  void Changed(const char16_t* key);
  bool AssignText(std::u16string& field, const char16_t* value, const char16_t* key);
  bool AssignNumber(double& field, double value, const char16_t* key);
  bool AssignGuid(GUID& field, GUID value);
  // The tool link as one text: tool GUID, view GUID unless null, hint.
  std::u16string GetToolLink() const;
  void SetToolLink(const std::u16string& text);

  CTaskDocument* m_document = nullptr;
  LONG m_tag = -1;
  std::u16string m_createdBy;
  double m_created = 0;
  std::u16string m_subject;
  std::u16string m_description;
  LONG m_priority = 3;
  std::u16string m_comments;
  std::u16string m_assignedTo;
  double m_dueDate = 0;
  double m_startDate = 0;
  double m_actualStart = 0;
  double m_completion = 0;
  LONG m_status = -2;
  double m_percentComplete = 0;
  GUID m_tool{};
  GUID m_toolViewGuid{};
  std::u16string m_toolViewHint;
};
