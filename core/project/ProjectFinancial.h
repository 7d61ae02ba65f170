#pragma once
// The project's financial record: one per project, owned by the project document and at
// the same time the global data item of the type "financial". It holds the tracking period
// (months over which savings count) and the estimated and final hard savings, soft savings,
// implementation costs and cash flow. Outside the record they are read and written by key
// as raw-format number texts; a text that is no number in that form writes 0.
//
// A setter that changes its figure notifies the record's own observers (kind 0, no key),
// then the observers of its data-item part (kind 0, the key), sets the dirty flag and,
// while changes are tracked, marks the project dirty. An unchanged value does nothing.

#include <string>

#include "core/globaldata/DataItem.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CProjectDocument;

class CProjectFinancial : public CPersist<CProjectFinancial>, public CSubject<CProjectFinancial>, public CDataItem {
  DECLARE_PERSIST_CLASS(CProjectFinancial)
 public:
  explicit CProjectFinancial(CProjectDocument* project = nullptr);
  ~CProjectFinancial() override;
  CProjectFinancial(const CProjectFinancial&) = delete;
  CProjectFinancial& operator=(const CProjectFinancial&) = delete;

  const char16_t* GetItemType() const override { return u"financial"; }
  // The object GUID.
  GUID GetGUID() const override { return CPersist<CProjectFinancial>::GetPersistGuid(); }
  GUID GetPersistID() override { return CPersist<CProjectFinancial>::GetPersistGuid(); }

  virtual void SetTrackingPeriod(int value);
  virtual int GetTrackingPeriod() const { return m_trackingPeriod; }
  virtual void SetHardSavingsEstimate(double value);
  virtual double GetHardSavingsEstimate() const { return m_hardSavingsEstimate; }
  virtual void SetSoftSavingsEstimate(double value);
  virtual double GetSoftSavingsEstimate() const { return m_softSavingsEstimate; }
  virtual void SetImplCostsEstimate(double value);
  virtual double GetImplCostsEstimate() const { return m_implCostsEstimate; }
  virtual void SetHardSavingsFinal(double value);
  virtual double GetHardSavingsFinal() const { return m_hardSavingsFinal; }
  virtual void SetSoftSavingsFinal(double value);
  virtual double GetSoftSavingsFinal() const { return m_softSavingsFinal; }
  virtual void SetImplCostsFinal(double value);
  virtual double GetImplCostsFinal() const { return m_implCostsFinal; }
  virtual void SetEstimatedCashFlow(double value);
  virtual double GetEstimatedCashFlow() const { return m_cashFlowEstimate; }
  virtual void SetFinalCashFlow(double value);
  virtual double GetFinalCashFlow() const { return m_cashFlowFinal; }

  // Stores the link only: nothing is notified, nothing marked dirty.
  virtual void SetProject(CProjectDocument* project) { m_project = project; }
  CProjectDocument* GetProject() const { return m_project; }

 protected:
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;

 private:
  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);
  template <class V>
  void Assign(V& field, V value, const char16_t* key);

  LONG m_trackingPeriod = 0;
  double m_hardSavingsEstimate = 0;
  double m_softSavingsEstimate = 0;
  double m_implCostsEstimate = 0;
  double m_hardSavingsFinal = 0;
  double m_softSavingsFinal = 0;
  double m_implCostsFinal = 0;
  double m_cashFlowEstimate = 0;
  double m_cashFlowFinal = 0;
  CProjectDocument* m_project = nullptr;
};
