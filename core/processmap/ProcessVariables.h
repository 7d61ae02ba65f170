#pragma once
// The X and Y variables of the process maps: process inputs (item type "xvariable") and
// process outputs ("yvariable"). Each is a global data item, a subject of its own kind and
// a persistent object. A variable belongs to one process activity through the activity's
// GUID, or to none (the null GUID).
//
// Setters change nothing for an equal value; a change notifies the variable's own
// observers (kind 0, data 0), then the data-item observers (kind 0, the key), and marks the
// variable dirty. The data document owns the variables of a project in its two
// collections.
//
// By key: "type", "datatype", "status" and "activity" are list keys; without the
// list-value option they read and write positions in the catalog's list. The status codes
// are 1 critical, 2 potential, 3 eliminated; 0 stores 2.

#include <string>

#include "core/globaldata/DataItem.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CProcessInput : public CPersist<CProcessInput>, public CSubject<CProcessInput>, public CDataItem {
  DECLARE_PERSIST_CLASS(CProcessInput)
 public:
  CProcessInput() = default;
  ~CProcessInput() override;

  using CSubject<CProcessInput>::Attach;
  using CSubject<CDataItem>::Attach;
  using CSubject<CProcessInput>::Detach;
  using CSubject<CDataItem>::Detach;
  using CSubject<CProcessInput>::IsAttached;
  using CSubject<CDataItem>::IsAttached;
  using CSubject<CProcessInput>::Notify;
  using CSubject<CDataItem>::Notify;

  const char16_t* GetItemType() const override { return u"xvariable"; }
  GUID GetGUID() const override { return CPersist<CProcessInput>::GetPersistGuid(); }
  GUID GetPersistID() override { return CPersist<CProcessInput>::GetPersistGuid(); }

  virtual void SetName(const char16_t* name);
  virtual const char16_t* GetName() const { return m_name.c_str(); }
  virtual void SetType(int type);
  virtual int GetType() const { return m_type; }
  virtual void SetDataType(int dataType);
  virtual int GetDataType() const { return m_dataType; }
  virtual void SetUnits(const char16_t* units);
  virtual const char16_t* GetUnits() const { return m_units.c_str(); }
  virtual void SetOptimal(const char16_t* optimal);
  virtual const char16_t* GetOptimal() const { return m_optimal.c_str(); }
  virtual void SetUpperLimit(const char16_t* limit);
  virtual const char16_t* GetUpperLimit() const { return m_upperLimit.c_str(); }
  virtual void SetTarget(const char16_t* target);
  virtual const char16_t* GetTarget() const { return m_target.c_str(); }
  virtual void SetLowerLimit(const char16_t* limit);
  virtual const char16_t* GetLowerLimit() const { return m_lowerLimit.c_str(); }
  // rich: the text is in the stored rich-text form; else plain text, escaped on the way in.
  virtual void SetComments(const char16_t* text, bool rich);
  virtual std::u16string GetComments(bool rich) const;
  // A new status also dates it today.
  virtual void SetStatusType(int status);
  virtual int GetStatusType() const { return m_statusType; }
  virtual void SetStatusDate(double date);
  virtual double GetStatusDate() const { return m_statusDate; }
  virtual void SetAnalysis(const char16_t* analysis);
  virtual const char16_t* GetAnalysis() const { return m_analysis.c_str(); }
  virtual void SetResult(const char16_t* result);
  virtual const char16_t* GetResult() const { return m_result.c_str(); }
  virtual void SetStatusComments(const char16_t* text, bool rich);
  virtual std::u16string GetStatusComments(bool rich) const;
  virtual void SetActivityGUID(GUID activity);
  virtual GUID GetActivityGUID() const { return m_activityGuid; }

  // Tells the data-item observers that "activity" changed (its path did), changing nothing.
  void NotifyActivityPathChange();

  void OnNotify(CDataItem* subject, int hint, std::intptr_t data) override { CDataItem::OnNotify(subject, hint, data); }
  void OnPostLoad(CPersistStorage* storage);

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;

 private:
  std::u16string m_name;
  LONG m_type = 0;
  LONG m_dataType = 0;
  std::u16string m_units;
  std::u16string m_optimal;
  std::u16string m_upperLimit;
  std::u16string m_target;
  std::u16string m_lowerLimit;
  std::u16string m_comments;
  GUID m_activityGuid{};
  LONG m_statusType = 2;
  double m_statusDate = 0;
  std::u16string m_analysis;
  std::u16string m_result;
  std::u16string m_statusComments;
};

class CProcessOutput : public CPersist<CProcessOutput>, public CSubject<CProcessOutput>, public CDataItem {
  DECLARE_PERSIST_CLASS(CProcessOutput)
 public:
  CProcessOutput() = default;
  ~CProcessOutput() override;

  using CSubject<CProcessOutput>::Attach;
  using CSubject<CDataItem>::Attach;
  using CSubject<CProcessOutput>::Detach;
  using CSubject<CDataItem>::Detach;
  using CSubject<CProcessOutput>::IsAttached;
  using CSubject<CDataItem>::IsAttached;
  using CSubject<CProcessOutput>::Notify;
  using CSubject<CDataItem>::Notify;

  const char16_t* GetItemType() const override { return u"yvariable"; }
  GUID GetGUID() const override { return CPersist<CProcessOutput>::GetPersistGuid(); }
  GUID GetPersistID() override { return CPersist<CProcessOutput>::GetPersistGuid(); }

  virtual void SetName(const char16_t* name);
  virtual const char16_t* GetName() const { return m_name.c_str(); }
  virtual void SetDataType(int dataType);
  virtual int GetDataType() const { return m_dataType; }
  virtual void SetUnits(const char16_t* units);
  virtual const char16_t* GetUnits() const { return m_units.c_str(); }
  virtual void SetUpperLimit(const char16_t* limit);
  virtual const char16_t* GetUpperLimit() const { return m_upperLimit.c_str(); }
  virtual void SetTarget(const char16_t* target);
  virtual const char16_t* GetTarget() const { return m_target.c_str(); }
  virtual void SetLowerLimit(const char16_t* limit);
  virtual const char16_t* GetLowerLimit() const { return m_lowerLimit.c_str(); }
  virtual void SetComments(const char16_t* text, bool rich);
  virtual std::u16string GetComments(bool rich) const;
  virtual void SetActivityGUID(GUID activity);
  virtual GUID GetActivityGUID() const { return m_activityGuid; }

  void NotifyActivityPathChange();

  void OnNotify(CDataItem* subject, int hint, std::intptr_t data) override { CDataItem::OnNotify(subject, hint, data); }
  void OnPostLoad(CPersistStorage* storage);

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;

 private:
  std::u16string m_name;
  LONG m_dataType = 0;
  std::u16string m_units;
  std::u16string m_upperLimit;
  std::u16string m_target;
  std::u16string m_lowerLimit;
  std::u16string m_comments;
  GUID m_activityGuid{};
};

using CProcessInputs = CObjectCollection<CProcessInput, CDefaultObjectPolicy<CProcessInput>>;
using CProcessOutputs = CObjectCollection<CProcessOutput, CDefaultObjectPolicy<CProcessOutput>>;
