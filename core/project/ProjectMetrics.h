#pragma once
// The project's capability-metrics record: one per project, owned by the project document
// and at the same time the global data item of the type "capabilitymetric". It holds, each
// as baseline, final value, goal and stretch goal, the long-term DPMO (an integer), the
// short-term Z bench, Cpk, Ppk, Cp and the rolled throughput yield (doubles), the four
// dates (day numbers, 0 for none) and the text of the percent DPMO reduction.
//
// The percent DPMO reduction is not computed here: the catalog gives "percentdpmoreduce" a
// formula, whose evaluator writes its result (or its error block) by key. The record keeps
// that text as it comes, without notifying, and saves it with the project.
//
// A setter that changes its value notifies the record's own observers (kind 0, no key),
// then the observers of its data-item part (kind 0, the key; a change of the DPMO baseline
// or final value also "percentdpmoreduce", which depends on them), sets the dirty flag and,
// while changes are tracked, marks the project dirty. An unchanged value does nothing.

#include <string>

#include "core/globaldata/DataItem.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CProjectDocument;

class CProjectMetrics : public CPersist<CProjectMetrics>, public CSubject<CProjectMetrics>, public CDataItem {
  DECLARE_PERSIST_CLASS(CProjectMetrics)
 public:
  explicit CProjectMetrics(CProjectDocument* project = nullptr);
  ~CProjectMetrics() override;
  CProjectMetrics(const CProjectMetrics&) = delete;
  CProjectMetrics& operator=(const CProjectMetrics&) = delete;

  const char16_t* GetItemType() const override { return u"capabilitymetric"; }
  // The object GUID.
  GUID GetGUID() const override { return CPersist<CProjectMetrics>::GetPersistGuid(); }
  GUID GetPersistID() override { return CPersist<CProjectMetrics>::GetPersistGuid(); }

  virtual void SetDPMOBaseline(int value);
  virtual int GetDPMOBaseline() const { return m_dpmoBaseline; }
  virtual void SetDPMOFinal(int value);
  virtual int GetDPMOFinal() const { return m_dpmoFinal; }
  virtual void SetDPMOGoal(int value);
  virtual int GetDPMOGoal() const { return m_dpmoGoal; }
  virtual void SetDPMOStretchGoal(int value);
  virtual int GetDPMOStretchGoal() const { return m_dpmoStretchGoal; }
  virtual void SetZbenchBaseline(double value);
  virtual double GetZbenchBaseline() const { return m_zbenchBaseline; }
  virtual void SetZbenchFinal(double value);
  virtual double GetZbenchFinal() const { return m_zbenchFinal; }
  virtual void SetZbenchGoal(double value);
  virtual double GetZbenchGoal() const { return m_zbenchGoal; }
  virtual void SetZbenchStretchGoal(double value);
  virtual double GetZbenchStretchGoal() const { return m_zbenchStretchGoal; }
  virtual void SetCpkBaseline(double value);
  virtual double GetCpkBaseline() const { return m_cpkBaseline; }
  virtual void SetCpkFinal(double value);
  virtual double GetCpkFinal() const { return m_cpkFinal; }
  virtual void SetCpkGoal(double value);
  virtual double GetCpkGoal() const { return m_cpkGoal; }
  virtual void SetCpkStretchGoal(double value);
  virtual double GetCpkStretchGoal() const { return m_cpkStretchGoal; }
  virtual void SetPpkBaseline(double value);
  virtual double GetPpkBaseline() const { return m_ppkBaseline; }
  virtual void SetPpkFinal(double value);
  virtual double GetPpkFinal() const { return m_ppkFinal; }
  virtual void SetPpkGoal(double value);
  virtual double GetPpkGoal() const { return m_ppkGoal; }
  virtual void SetPpkStretchGoal(double value);
  virtual double GetPpkStretchGoal() const { return m_ppkStretchGoal; }
  virtual void SetCpBaseline(double value);
  virtual double GetCpBaseline() const { return m_cpBaseline; }
  virtual void SetCpFinal(double value);
  virtual double GetCpFinal() const { return m_cpFinal; }
  virtual void SetCpGoal(double value);
  virtual double GetCpGoal() const { return m_cpGoal; }
  virtual void SetCpStretchGoal(double value);
  virtual double GetCpStretchGoal() const { return m_cpStretchGoal; }
  virtual void SetYRTBaseline(double value);
  virtual double GetYRTBaseline() const { return m_yrtBaseline; }
  virtual void SetYRTFinal(double value);
  virtual double GetYRTFinal() const { return m_yrtFinal; }
  virtual void SetYRTGoal(double value);
  virtual double GetYRTGoal() const { return m_yrtGoal; }
  virtual void SetYRTStretchGoal(double value);
  virtual double GetYRTStretchGoal() const { return m_yrtStretchGoal; }
  virtual void SetBaselineDate(double value);
  virtual double GetBaselineDate() const { return m_baselineDate; }
  virtual void SetFinalDate(double value);
  virtual double GetFinalDate() const { return m_finalDate; }
  virtual void SetGoalDate(double value);
  virtual double GetGoalDate() const { return m_goalDate; }
  virtual void SetStretchGoalDate(double value);
  virtual double GetStretchGoalDate() const { return m_stretchGoalDate; }

  // The last result written under "percentdpmoreduce" as a fraction (0.25 for a quarter),
  // read through the data-item interface: 0 when it is empty, an error or no number.
  virtual double GetPercentDPMOReduction();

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
  void Assign(V& field, V value, const char16_t* key, const char16_t* dependentKey = nullptr);

  LONG m_dpmoBaseline = 0;
  LONG m_dpmoFinal = 0;
  LONG m_dpmoGoal = 0;
  LONG m_dpmoStretchGoal = 0;
  double m_zbenchBaseline = 0;
  double m_zbenchFinal = 0;
  double m_zbenchGoal = 0;
  double m_zbenchStretchGoal = 0;
  double m_cpkBaseline = 0;
  double m_cpkFinal = 0;
  double m_cpkGoal = 0;
  double m_cpkStretchGoal = 0;
  double m_ppkBaseline = 0;
  double m_ppkFinal = 0;
  double m_ppkGoal = 0;
  double m_ppkStretchGoal = 0;
  double m_cpBaseline = 0;
  double m_cpFinal = 0;
  double m_cpGoal = 0;
  double m_cpStretchGoal = 0;
  double m_yrtBaseline = 0;
  double m_yrtFinal = 0;
  double m_yrtGoal = 0;
  double m_yrtStretchGoal = 0;
  double m_baselineDate = 0;
  double m_finalDate = 0;
  double m_goalDate = 0;
  double m_stretchGoalDate = 0;
  std::u16string m_percentDPMOReduction;
  CProjectDocument* m_project = nullptr;
};
