#pragma once
// The schedule of a tool document: assignee, planned start and end, actual start,
// completion date, status and percent complete. Every document owns one; the document
// data item observes it and passes its changes on.
//
// A setter that changes its field notifies the observers with kind 0 and the property's
// lower-case key, marks the schedule dirty and, while changes are tracked, the project;
// an equal value does nothing. Changing the completion date, the status or percent
// complete then runs the matching status rule (core/project/StatusLogic.h) over the four progress
// values and writes them back through the setters, status first, then percent complete,
// completion date and actual start; a value that changes there runs its own rule at once.
// The cascade ends because equal values are ignored and the rules settle. A NaN percent
// complete or completion date counts as unchanged: being unequal to itself it would
// otherwise cascade without end.
//
// Loading assigns the stored values as they are, even when they disagree with the rules.

#include <string>

#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CDocumentSchedule : public CPersist<CDocumentSchedule>, public CSubject<CDocumentSchedule> {
  DECLARE_PERSIST_CLASS(CDocumentSchedule)
 public:
  CDocumentSchedule() = default;
  ~CDocumentSchedule() override;

  virtual void SetAssigned(const char16_t* value);
  virtual const char16_t* GetAssigned() const { return m_assigned.c_str(); }
  virtual void SetStartDate(double value);
  virtual double GetStartDate() const { return m_startDate; }
  virtual void SetEndDate(double value);
  virtual double GetEndDate() const { return m_endDate; }
  virtual void SetActualStartDate(double value);
  virtual double GetActualStartDate() const { return m_actualStartDate; }
  virtual void SetCompletionDate(double value);
  virtual double GetCompletionDate() const { return m_completionDate; }
  // Any code is stored; see CStatusLogic::CStatusLevel for the known ones.
  virtual void SetStatus(int value);
  virtual int GetStatus() const { return m_status; }
  // The fraction done: 0 nothing, 1 all.
  virtual void SetPercentComplete(double value);
  virtual double GetPercentComplete() const { return m_percentComplete; }
  // True exactly for the status "Completed".
  virtual bool GetFinished() const;

 private:
  bool Assign(double& field, double value, const char16_t* key);
  void Changed(const char16_t* key);

  std::u16string m_assigned;
  double m_startDate = 0;
  double m_endDate = 0;
  double m_actualStartDate = 0;
  double m_completionDate = 0;
  LONG m_status = -2;
  double m_percentComplete = 0;
};
