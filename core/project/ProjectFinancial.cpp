/*
 * Turns the financial record's figures into persisted fields, typed setters and text properties
 * reached by key. The key table ties each property key to a getter and setter pair, so a keyed
 * write converts its text and then calls the same typed setter a direct caller would use. The
 * setters all end in Assign, the one place here where a figure changes and its observers are told.
 * The persist map names the fields themselves rather than the setters. The link to the project is
 * used at destruction, when the item leaves the project's store.
 */
#include "core/project/ProjectFinancial.h"

#include "core/globaldata/AttachedDataItemPersist.h"
#include "core/project/ProjectRecord.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"

// The names in the map are separate from the property keys: the same field is "ImplCostsEstimate"
// here and "implcosts-estimate" by key. A new figure needs both an entry here and a row in kKeys.
IMPLEMENT_PERSIST_CLASS(CProjectFinancial, "C9D1209E-6B40-4265-A8CA-EA76F98CD8EE")
// clang-format off
BEGIN_PERSIST_MAP(CProjectFinancial)
  PersistEntry<&CProjectFinancial::m_trackingPeriod>("TrackingPeriod"),
  PersistEntry<&CProjectFinancial::m_hardSavingsEstimate>("HardSavingsEstimate"),
  PersistEntry<&CProjectFinancial::m_softSavingsEstimate>("SoftSavingsEstimate"),
  PersistEntry<&CProjectFinancial::m_implCostsEstimate>("ImplCostsEstimate"),
  PersistEntry<&CProjectFinancial::m_hardSavingsFinal>("HardSavingsFinal"),
  PersistEntry<&CProjectFinancial::m_softSavingsFinal>("SoftSavingsFinal"),
  PersistEntry<&CProjectFinancial::m_implCostsFinal>("ImplCostsFinal"),
  PersistEntry<&CProjectFinancial::m_cashFlowEstimate>("CashFlowEstimate"),
  PersistEntry<&CProjectFinancial::m_cashFlowFinal>("CashFlowFinal"),
  AttachedDataItemEntry<CProjectFinancial, &CProjectFinancial::SetAttachedDataItem>(),
END_PERSIST_MAP()
// clang-format on

namespace {

// One figure by key: the tracking period through the integer accessors, every other figure
// through the double accessors; a row without accessors is the item's identity.
struct FinancialKey {
  // The setter repeats this text when it calls Assign, so a renamed key must change in both places
  // or observers hear a key that the table no longer finds.
  const char16_t* key;
  // A row fills either the integer pair or the number pair, not both: the writer tests the two
  // setters independently and would run both.
  int (CProjectFinancial::*getInt)() const;
  void (CProjectFinancial::*setInt)(int);
  double (CProjectFinancial::*getNumber)() const;
  void (CProjectFinancial::*setNumber)(double);
};

using F = CProjectFinancial;
// clang-format off
constexpr FinancialKey kKeys[] = {
    {u"trackingperiod", &F::GetTrackingPeriod, &F::SetTrackingPeriod, nullptr, nullptr},
    {u"hardsavings-estimate", nullptr, nullptr, &F::GetHardSavingsEstimate, &F::SetHardSavingsEstimate},
    {u"softsavings-estimate", nullptr, nullptr, &F::GetSoftSavingsEstimate, &F::SetSoftSavingsEstimate},
    {u"implcosts-estimate", nullptr, nullptr, &F::GetImplCostsEstimate, &F::SetImplCostsEstimate},
    {u"hardsavings-final", nullptr, nullptr, &F::GetHardSavingsFinal, &F::SetHardSavingsFinal},
    {u"softsavings-final", nullptr, nullptr, &F::GetSoftSavingsFinal, &F::SetSoftSavingsFinal},
    {u"implcosts-final", nullptr, nullptr, &F::GetImplCostsFinal, &F::SetImplCostsFinal},
    {u"cashflow-estimate", nullptr, nullptr, &F::GetEstimatedCashFlow, &F::SetEstimatedCashFlow},
    {u"cashflow-final", nullptr, nullptr, &F::GetFinalCashFlow, &F::SetFinalCashFlow},
    {u"dataid", nullptr, nullptr, nullptr, nullptr},
};
// clang-format on

}  // namespace

// Keeps the link only; this body does not put the item into the project's store. The figures start
// at 0 from their initializers in the class.
CProjectFinancial::CProjectFinancial(CProjectDocument* project) : m_project(project) {}

// Both kinds of observers hear of the end while every field is still there; the data
// item's observers hear it once, the base part does not repeat it. Then the item leaves
// the project's store (which, watching the item, may have let it go already).
CProjectFinancial::~CProjectFinancial() {
  // Virtual calls made by observers still reach this class's overrides here; once the base
  // destructors run they no longer would.
  CSubject<CProjectFinancial>::Notify(this, kNotifyDestroying, 0);
  NotifyDestroying();
  project_record::LeaveProjectStore(m_project, this);
}

void CProjectFinancial::SetTrackingPeriod(int value) {
  // The cast makes both arguments LONG; with an int value the template could not deduce a single
  // type V.
  Assign(m_trackingPeriod, static_cast<LONG>(value), u"trackingperiod");
}
void CProjectFinancial::SetHardSavingsEstimate(double value) {
  Assign(m_hardSavingsEstimate, value, u"hardsavings-estimate");
}
void CProjectFinancial::SetSoftSavingsEstimate(double value) {
  Assign(m_softSavingsEstimate, value, u"softsavings-estimate");
}
void CProjectFinancial::SetImplCostsEstimate(double value) {
  Assign(m_implCostsEstimate, value, u"implcosts-estimate");
}
void CProjectFinancial::SetHardSavingsFinal(double value) { Assign(m_hardSavingsFinal, value, u"hardsavings-final"); }
void CProjectFinancial::SetSoftSavingsFinal(double value) { Assign(m_softSavingsFinal, value, u"softsavings-final"); }
void CProjectFinancial::SetImplCostsFinal(double value) { Assign(m_implCostsFinal, value, u"implcosts-final"); }
void CProjectFinancial::SetEstimatedCashFlow(double value) { Assign(m_cashFlowEstimate, value, u"cashflow-estimate"); }
void CProjectFinancial::SetFinalCashFlow(double value) { Assign(m_cashFlowFinal, value, u"cashflow-final"); }

// Takes the field by reference, so one body serves the LONG period and the double figures.
// Example: with the hard savings estimate at 0, setting 1500 stores 1500 and notifies with
// "hardsavings-estimate"; setting 1500 again returns at once.
template <class V>
void CProjectFinancial::Assign(V& field, V value, const char16_t* key) {
  // The comparison is exact, so even a tiny difference counts as a change. It also ends the round
  // when an observer writes the same value back.
  if (field == value) return;
  // Stored before notifying, so an observer that reads the figure gets the new value.
  field = value;
  NotifyRecordChange(*this, key);
}

// Finds the row and formats what its getter returns; an unknown key gives the empty text. A
// tracking period of 12 reads as "12". The access option has no influence.
std::u16string CProjectFinancial::GetPropertyImpl(const char16_t* key, EPropertyAccessOption) {
  const FinancialKey* row = project_record::FindKey(kKeys, key);
  if (!row) return {};
  if (row->getInt) return groundwork::BaseIntToStr((this->*row->getInt)(), 10);
  if (row->getNumber) return groundwork::DoubleToStr((this->*row->getNumber)(), groundwork::eRawFormat);
  // Reached only by "dataid", the one row without getters.
  return groundwork::GUIDToString(GetGUID(), /*withoutBraces=*/false);
}

// Converts the text and hands it to the row's setter, so "12" under "trackingperiod" ends in
// SetTrackingPeriod(12) with its usual notification. An unknown key is ignored, and so is
// "dataid", which has no setter. A null value counts as empty text.
void CProjectFinancial::SetPropertyImpl(const char16_t* key, const char16_t* value, EPropertyAccessOption) {
  const FinancialKey* row = project_record::FindKey(kKeys, key);
  if (!row) return;
  const char16_t* text = value ? value : u"";
  if (row->setInt) (this->*row->setInt)(groundwork::BaseStrToInt(text, 0));
  if (row->setNumber) (this->*row->setNumber)(groundwork::StrToDouble(text, groundwork::eRawFormat, 0.0));
}

// Runs after the map has restored the attached data item, so there is something to observe by
// then.
void CProjectFinancial::OnPostLoad(CPersistStorage*) { ObserveAttachedDataItem(); }
void CProjectFinancial::OnPostSave(CPersistStorage*) {}
