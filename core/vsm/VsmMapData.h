#pragma once
// The map-wide data record of a value stream map (the global data item of type
// "vsmmapdata"): the shift pattern and the customer demand, from which the available hours
// per day and the takt time follow, and the timeline totals that the map's view computes
// from its shapes and writes back. Every value is a text kept exactly as given; each time
// or distance total has a second text with its unit as a decimal index.
//
// A setter that changes its field notifies the record's own observers, then its data-item
// observers, both with kind 0 and the field's lower-case key, runs its recomputations and
// marks the record dirty and, while changes are tracked, the project. An equal text does
// nothing; null counts as empty.
//
// Recomputation: break minutes, hours per shift and shifts per day renew the hours per day
// and then the takt time; customer demand, its period, the takt unit and the days per
// week and month renew the takt time. Each renewal stores its result and notifies its key
// ("hoursperday", "takttime") even when the text stays the same, and leaves the dirty flag
// alone. A computed value that is no finite number (a zero demand, a product beyond the
// range of a double) is stored as the empty text, as for an input that is no number.
//
// Units. Time: 0 seconds, 1 minutes, 2 hours, 3 days, 4 weeks, 5 months, a day being
// this map's hours per day and a week and a month its working days. Distance: 0 inches,
// 1 feet, 2 yards, 3 miles, 4 and 5 millimetres, 6 centimetres, 7 metres, 8 kilometres.
// A unit text is read by its leading integer ("1.5" is 1, no number is 0). An unknown
// time code counts as one second and an unknown distance code as one foot.

#include <string>

#include "core/globaldata/DataItem.h"
#include "core/model/ObjectCollection.h"
#include "core/model/Persist.h"
#include "core/model/Subject.h"

class CVsmActivity;
using CVsmActivities = CObjectCollection<CVsmActivity, CDefaultObjectPolicy<CVsmActivity>>;

class CVsmMapData : public CPersist<CVsmMapData>, public CSubject<CVsmMapData>, public CDataItem {
  DECLARE_PERSIST_CLASS(CVsmMapData)
 public:
  CVsmMapData();
  ~CVsmMapData() override;

  using CSubject<CVsmMapData>::Attach;
  using CSubject<CDataItem>::Attach;
  using CSubject<CVsmMapData>::Detach;
  using CSubject<CDataItem>::Detach;
  using CSubject<CVsmMapData>::IsAttached;
  using CSubject<CDataItem>::IsAttached;
  using CSubject<CVsmMapData>::Notify;
  using CSubject<CDataItem>::Notify;

  const char16_t* GetItemType() const override { return u"vsmmapdata"; }
  GUID GetGUID() const override { return CPersist<CVsmMapData>::GetPersistGuid(); }
  GUID GetPersistID() override { return CPersist<CVsmMapData>::GetPersistGuid(); }

  virtual void SetBreakMinutesPerShift(const char16_t* value);
  virtual const char16_t* GetBreakMinutesPerShift() const { return m_breakMinutesPerShift.c_str(); }
  virtual void SetCustomerDemand(const char16_t* value);
  virtual const char16_t* GetCustomerDemand() const { return m_customerDemand.c_str(); }
  virtual void SetDaysPerMonth(const char16_t* value);
  virtual const char16_t* GetDaysPerMonth() const { return m_daysPerMonth.c_str(); }
  virtual void SetDaysPerWeek(const char16_t* value);
  virtual const char16_t* GetDaysPerWeek() const { return m_daysPerWeek.c_str(); }
  virtual void SetTotalDistance(const char16_t* value);
  virtual const char16_t* GetTotalDistance() const { return m_totalDistance.c_str(); }
  virtual void SetHoursPerShift(const char16_t* value);
  virtual const char16_t* GetHoursPerShift() const { return m_hoursPerShift.c_str(); }
  virtual void SetHoursPerDay(const char16_t* value);
  virtual const char16_t* GetHoursPerDay() const { return m_hoursPerDay.c_str(); }
  virtual void SetLeadTime(const char16_t* value);
  virtual const char16_t* GetLeadTime() const { return m_leadTime.c_str(); }
  virtual void SetShiftsPerDay(const char16_t* value);
  virtual const char16_t* GetShiftsPerDay() const { return m_shiftsPerDay.c_str(); }
  virtual void SetTaktTime(const char16_t* value);
  virtual const char16_t* GetTaktTime() const { return m_taktTime.c_str(); }
  virtual void SetTotalCycleTime(const char16_t* value);
  virtual const char16_t* GetTotalCycleTime() const { return m_totalCycleTime.c_str(); }
  virtual void SetWIPTime(const char16_t* value);
  virtual const char16_t* GetWIPTime() const { return m_wipTime.c_str(); }
  virtual void SetWIPTimeUnits(const char16_t* value);
  virtual const char16_t* GetWIPTimeUnits() const { return m_wipTimeUnits.c_str(); }
  virtual void SetTaktTimeUnits(const char16_t* value);
  virtual const char16_t* GetTaktTimeUnits() const { return m_taktTimeUnits.c_str(); }
  virtual void SetCustomerDemandUnits(const char16_t* value);
  virtual const char16_t* GetCustomerDemandUnits() const { return m_customerDemandUnits.c_str(); }
  virtual void SetTotalDistanceUnits(const char16_t* value);
  virtual const char16_t* GetTotalDistanceUnits() const { return m_totalDistanceUnits.c_str(); }
  virtual void SetLeadTimeUnits(const char16_t* value);
  virtual const char16_t* GetLeadTimeUnits() const { return m_leadTimeUnits.c_str(); }
  virtual void SetTotalCycleTimeUnits(const char16_t* value);
  virtual const char16_t* GetTotalCycleTimeUnits() const { return m_totalCycleTimeUnits.c_str(); }
  virtual void SetTotalVATimeUnits(const char16_t* value);
  virtual const char16_t* GetTotalVATimeUnits() const { return m_totalVATimeUnits.c_str(); }
  virtual void SetTotalNVATimeUnits(const char16_t* value);
  virtual const char16_t* GetTotalNVATimeUnits() const { return m_totalNVATimeUnits.c_str(); }
  virtual void SetTotalVATime(const char16_t* value);
  virtual const char16_t* GetTotalVATime() const { return m_totalVATime.c_str(); }
  virtual void SetTotalNVATime(const char16_t* value);
  virtual const char16_t* GetTotalNVATime() const { return m_totalNVATime.c_str(); }

  // Hold and deliver the notifications of both subjects at once.
  void BeginUpdate() override;
  void EndUpdate() override;

  // The document's activities, kept but never read here.
  void SetVsmActivities(CVsmActivities* activities) { m_activities = activities; }
  CVsmActivities* GetVsmActivities() const { return m_activities; }

  // An activity was added, removed or changed: the takt time is renewed.
  virtual void UpdateActivityBasedFormulas();
  // Hours per shift times shifts per day, less the break minutes of every shift; then the
  // takt time.
  virtual void UpdateHoursPerDay();
  // The available time per day in the takt unit over the demand per day.
  virtual void UpdateTaktTime();

  // The seconds in one unit of the time code. Codes 3 to 5 set ok to whether the map's
  // texts they use are numbers (the result means nothing when ok is false); the others
  // leave ok alone.
  double GetTimeUnitToSeconds(const char16_t* unit, bool& ok) const;
  // The factor that turns a length in the first distance code into the second.
  double GetTotalDistanceRatio(const char16_t* from, const char16_t* to) const;
  // The available time per day in the takt unit: 0 seconds, 1 minutes, 2 hours, 3 days,
  // 4 weeks, 5 months. ok: the hours per day and the shifts per day are numbers (and the
  // days per week or month for 4 and 5); any other unit gives ok false.
  double GetTaktTimeRatio(int unit, bool& ok) const;
  // The factor that turns a demand per period (the time codes) into a demand per day. ok
  // as for the takt unit, except that the weekly and monthly periods need only their days;
  // any other period gives ok false.
  double GetDemandRatio(int period, bool& ok) const;

 protected:
  // The 22 keys, matched exactly; any other key reads empty and is not written.
  std::u16string GetPropertyImpl(const char16_t* key, EPropertyAccessOption option) override;
  void SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption option) override;

 private:
  enum class EFollowUp { kNone, kTaktTime, kHoursPerDay };
  void Assign(std::u16string& field, const char16_t* value, const char16_t* key, EFollowUp followUp);
  // Stores a computed value and announces it, changed or not.
  void StoreComputed(std::u16string& field, double value, bool defined, const char16_t* key);
  void NotifyKey(const char16_t* key);

  std::u16string m_breakMinutesPerShift;
  std::u16string m_customerDemand;
  std::u16string m_daysPerMonth;
  std::u16string m_daysPerWeek;
  std::u16string m_totalDistance;
  std::u16string m_hoursPerShift;
  std::u16string m_hoursPerDay;
  std::u16string m_leadTime;
  std::u16string m_shiftsPerDay;
  std::u16string m_taktTime;
  std::u16string m_totalCycleTime;
  std::u16string m_totalVATime;
  std::u16string m_totalNVATime;
  std::u16string m_wipTime;
  std::u16string m_wipTimeUnits;
  std::u16string m_customerDemandUnits;
  std::u16string m_taktTimeUnits;
  std::u16string m_totalDistanceUnits;
  std::u16string m_leadTimeUnits;
  std::u16string m_totalCycleTimeUnits;
  std::u16string m_totalVATimeUnits;
  std::u16string m_totalNVATimeUnits;
  CVsmActivities* m_activities = nullptr;
};
