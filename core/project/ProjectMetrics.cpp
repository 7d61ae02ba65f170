/*
 * Turns the capability metrics into persisted fields, typed setters and text properties reached by
 * key. Each row of the key table carries a kind, and the keyed reader and writer switch on it to
 * pick the conversion and the accessor pair. Typed setters, and keyed writes of numbers and dates
 * through them, end in Assign, which stores a changed value and then notifies. The percent DPMO
 * reduction stands apart: it is a text written only by key, stored directly, and turned into a
 * number when GetPercentDPMOReduction is called.
 */
#include "core/project/ProjectMetrics.h"

#include "core/globaldata/AttachedDataItemPersist.h"
#include "core/project/ProjectRecord.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/NumberUtil.h"

// The four dates are entered as ptDateTime although their fields are plain doubles like the other
// figures. The percent DPMO reduction is stored as text, under a name that differs from its
// property key "percentdpmoreduce". A new metric needs an entry here as well as a row in kKeys.
IMPLEMENT_PERSIST_CLASS(CProjectMetrics, "B812AEFF-13C4-4976-8152-255FDF43530D")
// clang-format off
BEGIN_PERSIST_MAP(CProjectMetrics)
  PersistEntry<&CProjectMetrics::m_dpmoBaseline>("DPMOBaseline"),
  PersistEntry<&CProjectMetrics::m_dpmoFinal>("DPMOFinal"),
  PersistEntry<&CProjectMetrics::m_dpmoGoal>("DPMOGoal"),
  PersistEntry<&CProjectMetrics::m_dpmoStretchGoal>("DPMOStretchGoal"),
  PersistEntry<&CProjectMetrics::m_zbenchBaseline>("ZbenchBaseline"),
  PersistEntry<&CProjectMetrics::m_zbenchFinal>("ZbenchFinal"),
  PersistEntry<&CProjectMetrics::m_zbenchGoal>("ZbenchGoal"),
  PersistEntry<&CProjectMetrics::m_zbenchStretchGoal>("ZbenchStretchGoal"),
  PersistEntry<&CProjectMetrics::m_cpkBaseline>("CpkBaseline"),
  PersistEntry<&CProjectMetrics::m_cpkFinal>("CpkFinal"),
  PersistEntry<&CProjectMetrics::m_cpkGoal>("CpkGoal"),
  PersistEntry<&CProjectMetrics::m_cpkStretchGoal>("CpkStretchGoal"),
  PersistEntry<&CProjectMetrics::m_ppkBaseline>("PpkBaseline"),
  PersistEntry<&CProjectMetrics::m_ppkFinal>("PpkFinal"),
  PersistEntry<&CProjectMetrics::m_ppkGoal>("PpkGoal"),
  PersistEntry<&CProjectMetrics::m_ppkStretchGoal>("PpkStretchGoal"),
  PersistEntry<&CProjectMetrics::m_cpBaseline>("CpBaseline"),
  PersistEntry<&CProjectMetrics::m_cpFinal>("CpFinal"),
  PersistEntry<&CProjectMetrics::m_cpGoal>("CpGoal"),
  PersistEntry<&CProjectMetrics::m_cpStretchGoal>("CpStretchGoal"),
  PersistEntry<&CProjectMetrics::m_yrtBaseline>("YRTBaseline"),
  PersistEntry<&CProjectMetrics::m_yrtFinal>("YRTFinal"),
  PersistEntry<&CProjectMetrics::m_yrtGoal>("YRTGoal"),
  PersistEntry<&CProjectMetrics::m_yrtStretchGoal>("YRTStretchGoal"),
  PersistEntry<&CProjectMetrics::m_baselineDate, ptDateTime>("BaselineDate"),
  PersistEntry<&CProjectMetrics::m_finalDate, ptDateTime>("FinalDate"),
  PersistEntry<&CProjectMetrics::m_goalDate, ptDateTime>("GoalDate"),
  PersistEntry<&CProjectMetrics::m_stretchGoalDate, ptDateTime>("StretchGoalDate"),
  PersistEntry<&CProjectMetrics::m_percentDPMOReduction>("PercentDPMOReduction"),
  AttachedDataItemEntry<CProjectMetrics, &CProjectMetrics::SetAttachedDataItem>(),
END_PERSIST_MAP()
// clang-format on

namespace {

using groundwork::eRawFormat;

// What a key reads and writes: an integer in decimal, a number or a date in the raw number
// form (a date of 0 reads as the empty text), the percent DPMO reduction text as it is,
// the item's identity.
enum EMetricKind { kInteger, kNumber, kDate, kText, kIdentity };

// One row per property key. The kind decides which accessors are called, and the switches do not
// test the pointers first, so a kInteger row must have the integer pair and a kNumber or kDate row
// the number pair. Rows of kind kText and kIdentity use none and leave all four null.
struct MetricKey {
  // The typed setter passes the same text to Assign, so the table and the setter must agree on the
  // spelling.
  const char16_t* key;
  // Separates a date from an ordinary number, which share the same accessor types but differ when
  // a zero is read.
  EMetricKind kind;
  int (CProjectMetrics::*getInt)() const;
  void (CProjectMetrics::*setInt)(int);
  // Serves dates too, since a date is held as a double day number.
  double (CProjectMetrics::*getNumber)() const;
  void (CProjectMetrics::*setNumber)(double);
};

using M = CProjectMetrics;
// clang-format off
constexpr MetricKey kKeys[] = {
    {u"dpmo-baseline", kInteger, &M::GetDPMOBaseline, &M::SetDPMOBaseline, nullptr, nullptr},
    {u"dpmo-final", kInteger, &M::GetDPMOFinal, &M::SetDPMOFinal, nullptr, nullptr},
    {u"dpmo-goal", kInteger, &M::GetDPMOGoal, &M::SetDPMOGoal, nullptr, nullptr},
    {u"dpmo-stretchgoal", kInteger, &M::GetDPMOStretchGoal, &M::SetDPMOStretchGoal, nullptr, nullptr},
    {u"zbench-baseline", kNumber, nullptr, nullptr, &M::GetZbenchBaseline, &M::SetZbenchBaseline},
    {u"zbench-final", kNumber, nullptr, nullptr, &M::GetZbenchFinal, &M::SetZbenchFinal},
    {u"zbench-goal", kNumber, nullptr, nullptr, &M::GetZbenchGoal, &M::SetZbenchGoal},
    {u"zbench-stretchgoal", kNumber, nullptr, nullptr, &M::GetZbenchStretchGoal, &M::SetZbenchStretchGoal},
    {u"cpk-baseline", kNumber, nullptr, nullptr, &M::GetCpkBaseline, &M::SetCpkBaseline},
    {u"cpk-final", kNumber, nullptr, nullptr, &M::GetCpkFinal, &M::SetCpkFinal},
    {u"cpk-goal", kNumber, nullptr, nullptr, &M::GetCpkGoal, &M::SetCpkGoal},
    {u"cpk-stretchgoal", kNumber, nullptr, nullptr, &M::GetCpkStretchGoal, &M::SetCpkStretchGoal},
    {u"ppk-baseline", kNumber, nullptr, nullptr, &M::GetPpkBaseline, &M::SetPpkBaseline},
    {u"ppk-final", kNumber, nullptr, nullptr, &M::GetPpkFinal, &M::SetPpkFinal},
    {u"ppk-goal", kNumber, nullptr, nullptr, &M::GetPpkGoal, &M::SetPpkGoal},
    {u"ppk-stretchgoal", kNumber, nullptr, nullptr, &M::GetPpkStretchGoal, &M::SetPpkStretchGoal},
    {u"cp-baseline", kNumber, nullptr, nullptr, &M::GetCpBaseline, &M::SetCpBaseline},
    {u"cp-final", kNumber, nullptr, nullptr, &M::GetCpFinal, &M::SetCpFinal},
    {u"cp-goal", kNumber, nullptr, nullptr, &M::GetCpGoal, &M::SetCpGoal},
    {u"cp-stretchgoal", kNumber, nullptr, nullptr, &M::GetCpStretchGoal, &M::SetCpStretchGoal},
    {u"yrt-baseline", kNumber, nullptr, nullptr, &M::GetYRTBaseline, &M::SetYRTBaseline},
    {u"yrt-final", kNumber, nullptr, nullptr, &M::GetYRTFinal, &M::SetYRTFinal},
    {u"yrt-goal", kNumber, nullptr, nullptr, &M::GetYRTGoal, &M::SetYRTGoal},
    {u"yrt-stretchgoal", kNumber, nullptr, nullptr, &M::GetYRTStretchGoal, &M::SetYRTStretchGoal},
    {u"baselinedate", kDate, nullptr, nullptr, &M::GetBaselineDate, &M::SetBaselineDate},
    {u"finaldate", kDate, nullptr, nullptr, &M::GetFinalDate, &M::SetFinalDate},
    {u"goaldate", kDate, nullptr, nullptr, &M::GetGoalDate, &M::SetGoalDate},
    {u"stretchgoaldate", kDate, nullptr, nullptr, &M::GetStretchGoalDate, &M::SetStretchGoalDate},
    {u"percentdpmoreduce", kText, nullptr, nullptr, nullptr, nullptr},
    {u"dataid", kIdentity, nullptr, nullptr, nullptr, nullptr},
};
// clang-format on

}  // namespace

// Keeps the link only; this body does not put the item into the project's store. All numbers and
// dates start at 0 and the reduction text starts empty.
CProjectMetrics::CProjectMetrics(CProjectDocument* project) : m_project(project) {}

// Both kinds of observers hear of the end while every field is still there; the data
// item's observers hear it once, the base part does not repeat it. Then the item leaves
// the project's store (which, watching the item, may have let it go already).
CProjectMetrics::~CProjectMetrics() {
  // The record's own observers come first and the data-item observers second, the same order as
  // for a change. Observers can still read properties here, because virtual calls resolve to this
  // class until its destructor has finished.
  CSubject<CProjectMetrics>::Notify(this, kNotifyDestroying, 0);
  NotifyDestroying();
  // The link is passed on as it is, and it is null for a record built without a project. This
  // comes last, after both groups of observers have been told.
  project_record::LeaveProjectStore(m_project, this);
}

// Names "percentdpmoreduce" as a second changed key. Moving the baseline from 1000 to 800
// therefore reports both "dpmo-baseline" and "percentdpmoreduce", while the stored reduction text
// stays as it was until a new result is written by key.
void CProjectMetrics::SetDPMOBaseline(int value) {
  Assign(m_dpmoBaseline, static_cast<LONG>(value), u"dpmo-baseline", u"percentdpmoreduce");
}
void CProjectMetrics::SetDPMOFinal(int value) {
  // The final value is the other input of the reduction, so it reports the dependent key as well.
  Assign(m_dpmoFinal, static_cast<LONG>(value), u"dpmo-final", u"percentdpmoreduce");
}
// The goal and stretch goal do not enter the reduction, so they leave the dependent key at its
// null default. The cast to LONG here and in the other DPMO setters lets the template deduce one
// type for field and value.
void CProjectMetrics::SetDPMOGoal(int value) { Assign(m_dpmoGoal, static_cast<LONG>(value), u"dpmo-goal"); }
void CProjectMetrics::SetDPMOStretchGoal(int value) {
  Assign(m_dpmoStretchGoal, static_cast<LONG>(value), u"dpmo-stretchgoal");
}
// From here down the setters take doubles, which match their fields without a cast. Values are
// stored as given, with no range check, so a negative Z bench is accepted.
void CProjectMetrics::SetZbenchBaseline(double value) { Assign(m_zbenchBaseline, value, u"zbench-baseline"); }
void CProjectMetrics::SetZbenchFinal(double value) { Assign(m_zbenchFinal, value, u"zbench-final"); }
void CProjectMetrics::SetZbenchGoal(double value) { Assign(m_zbenchGoal, value, u"zbench-goal"); }
void CProjectMetrics::SetZbenchStretchGoal(double value) { Assign(m_zbenchStretchGoal, value, u"zbench-stretchgoal"); }
void CProjectMetrics::SetCpkBaseline(double value) { Assign(m_cpkBaseline, value, u"cpk-baseline"); }
void CProjectMetrics::SetCpkFinal(double value) { Assign(m_cpkFinal, value, u"cpk-final"); }
void CProjectMetrics::SetCpkGoal(double value) { Assign(m_cpkGoal, value, u"cpk-goal"); }
void CProjectMetrics::SetCpkStretchGoal(double value) { Assign(m_cpkStretchGoal, value, u"cpk-stretchgoal"); }
void CProjectMetrics::SetPpkBaseline(double value) { Assign(m_ppkBaseline, value, u"ppk-baseline"); }
void CProjectMetrics::SetPpkFinal(double value) { Assign(m_ppkFinal, value, u"ppk-final"); }
void CProjectMetrics::SetPpkGoal(double value) { Assign(m_ppkGoal, value, u"ppk-goal"); }
void CProjectMetrics::SetPpkStretchGoal(double value) { Assign(m_ppkStretchGoal, value, u"ppk-stretchgoal"); }
void CProjectMetrics::SetCpBaseline(double value) { Assign(m_cpBaseline, value, u"cp-baseline"); }
void CProjectMetrics::SetCpFinal(double value) { Assign(m_cpFinal, value, u"cp-final"); }
void CProjectMetrics::SetCpGoal(double value) { Assign(m_cpGoal, value, u"cp-goal"); }
void CProjectMetrics::SetCpStretchGoal(double value) { Assign(m_cpStretchGoal, value, u"cp-stretchgoal"); }
void CProjectMetrics::SetYRTBaseline(double value) { Assign(m_yrtBaseline, value, u"yrt-baseline"); }
void CProjectMetrics::SetYRTFinal(double value) { Assign(m_yrtFinal, value, u"yrt-final"); }
void CProjectMetrics::SetYRTGoal(double value) { Assign(m_yrtGoal, value, u"yrt-goal"); }
void CProjectMetrics::SetYRTStretchGoal(double value) { Assign(m_yrtStretchGoal, value, u"yrt-stretchgoal"); }
// Setting 0 clears a date: the field becomes 0 and the key then reads as empty text. The other
// three date setters work the same way.
void CProjectMetrics::SetBaselineDate(double value) { Assign(m_baselineDate, value, u"baselinedate"); }
void CProjectMetrics::SetFinalDate(double value) { Assign(m_finalDate, value, u"finaldate"); }
void CProjectMetrics::SetGoalDate(double value) { Assign(m_goalDate, value, u"goaldate"); }
void CProjectMetrics::SetStretchGoalDate(double value) { Assign(m_stretchGoalDate, value, u"stretchgoaldate"); }

// The common end of every typed setter. Example: with the Cpk goal at 0, setting 1.33 stores it
// and notifies with "cpk-goal" and no dependent key; setting 1.33 again does nothing.
template <class V>
void CProjectMetrics::Assign(V& field, V value, const char16_t* key, const char16_t* dependentKey) {
  // Exact comparison, also for doubles. An observer that writes the same value back stops here
  // instead of starting another round.
  if (field == value) return;
  // Must precede the notification, so that observers reading the metric see the new value.
  field = value;
  NotifyRecordChange(*this, key, dependentKey);
}

// Asks for the property by key instead of reading the field, then parses the text on each call; no
// number is cached. A text of "0.25" gives 0.25.
double CProjectMetrics::GetPercentDPMOReduction() {
  const std::u16string text = GetProperty(u"percentdpmoreduce", paoDefault);
  // Set beforehand because the outcome of the conversion is not checked below; this is the value
  // returned when the text yields no number.
  double result = 0.0;
  groundwork::StrToDouble(text.c_str(), &result, eRawFormat);
  return result;
}

// Looks up the row and formats its value by kind. An unknown key gives the empty text, which is
// also what an unset date or an unwritten reduction gives, so a caller cannot tell these cases
// apart. The access option has no influence.
std::u16string CProjectMetrics::GetPropertyImpl(const char16_t* key, EPropertyAccessOption) {
  const MetricKey* row = project_record::FindKey(kKeys, key);
  if (!row) return {};
  switch (row->kind) {
    case kInteger: return groundwork::BaseIntToStr((this->*row->getInt)(), 10);
    case kNumber: return groundwork::DoubleToStr((this->*row->getNumber)(), eRawFormat);
    case kDate: {
      const double date = (this->*row->getNumber)();
      // A date of 0 means none and must not show as the number 0. Writing the empty text back
      // falls to 0 in SetPropertyImpl, so an unset date survives a read and write by key.
      return IsDoubleEqual(date, 0) ? std::u16string() : groundwork::DoubleToStr(date, eRawFormat);
    }
    // May be an error block rather than a number; callers that need a number use
    // GetPercentDPMOReduction.
    case kText: return m_percentDPMOReduction;
    // Leaves the switch for the GUID text returned below it; every other kind has returned by
    // then.
    case kIdentity: break;
  }
  return groundwork::GUIDToString(GetGUID(), /*withoutBraces=*/false);
}

// Converts the text by kind and passes numbers to the typed setter, so "1.33" under "cpk-goal"
// ends in SetCpkGoal(1.33), and a value equal to the current one notifies nobody. An unknown key
// is ignored, and a null value counts as empty text.
void CProjectMetrics::SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption) {
  const MetricKey* row = project_record::FindKey(kKeys, key);
  if (!row) return;
  const char16_t* text = value ? value : u"";
  switch (row->kind) {
    // The 0 is the fallback for text that is no integer, so such text resets the metric rather
    // than leaving it alone.
    case kInteger: (this->*row->setInt)(groundwork::BaseStrToInt(text, 0)); break;
    case kNumber:
    // Numbers and dates share this conversion; for a date the fallback of 0 means that empty text
    // removes it.
    case kDate: (this->*row->setNumber)(groundwork::StrToDouble(text, eRawFormat, 0.0)); break;
    case kText:
      // The formula evaluator's result: kept as it comes, no change of the project.
      m_percentDPMOReduction = text;
      break;
    // The identity is read-only by key: a write to "dataid" is dropped without notice.
    case kIdentity: break;
  }
}

// Runs after loading, when the map has restored the attached data item that is to be observed.
void CProjectMetrics::OnPostLoad(CPersistStorage*) { ObserveAttachedDataItem(); }
void CProjectMetrics::OnPostSave(CPersistStorage*) {}
