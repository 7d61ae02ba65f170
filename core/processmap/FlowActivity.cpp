/*
 * Keeps the records behind a process map's shapes and the document that owns them. Texts are read
 * and written by key through one table of getters and setters, and a changed field is announced to
 * two groups of observers: the activity's own and those of its data item. The document learns of
 * joining and leaving activities by observing its collection; there it numbers, names, indexes and
 * registers them, or undoes this and destroys the process variables bound to them. Loading raises
 * a flag that changes both paths, and removal batches gather the ids of leaving activities so that
 * the data store is walked once.
 */
#include "core/processmap/FlowActivity.h"

#include <algorithm>
#include <array>
#include <unordered_set>
#include <vector>

#include "core/document/CustomHelp.h"
#include "core/document/DataStorage.h"
#include "core/document/Hyperlink.h"
#include "core/globaldata/AttachedDataItemPersist.h"
#include "core/globaldata/DataFilters.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/RecordFields.h"
#include "core/processmap/CatalogActivity.h"
#include "core/processmap/DiagramMarkup.h"
#include "core/processmap/ProcessVariables.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"

// The document registers first, its activities after it.
IMPLEMENT_PERSIST_CLASS(CFlowDocument, "761D66D0-CE95-4731-BF67-3349AF33F1BB")
// clang-format off
BEGIN_PERSIST_MAP(CFlowDocument)
  PersistEntry<&CFlowDocument::m_autoInc>("AutoInc"),
END_PERSIST_MAP()
// clang-format on

IMPLEMENT_PERSIST_CLASS(CFlowActivity, "BDAAE724-D16C-4e4c-A723-E1F1ECCDFF87")
// clang-format off
BEGIN_PERSIST_MAP(CFlowActivity)
  PersistEntry<&CFlowActivity::m_tag>("Tag", 1, kPersistKeepOnPaste),
  PersistEntry<&CFlowActivity::m_name>("Name"),
  PersistEntry<&CFlowActivity::m_caption>("Caption"),
  PersistEntry<&CFlowActivity::m_units>("Units"),
  PersistEntry<&CFlowActivity::m_comments>("Comments"),
  PersistEntry<&CFlowActivity::m_hyperlink, ptOwnedObject>("Hyperlink"),
  PersistEntry<&CFlowActivity::m_cycleTime>("CycleTime"),
  PersistEntry<&CFlowActivity::m_standardDeviation>("StandardDeviation"),
  PersistEntry<&CFlowActivity::m_vaPercent>("VAPercent"),
  PersistEntry<&CFlowActivity::m_bvaPercent>("BVAPercent"),
  PersistEntry<&CFlowActivity::m_nvaPercent>("NVAPercent"),
  PersistEntry<&CFlowActivity::m_vact>("VACT"),
  PersistEntry<&CFlowActivity::m_bvact>("BVACT"),
  PersistEntry<&CFlowActivity::m_nvact>("NVACT"),
  PersistEntry<&CFlowActivity::m_cost>("Cost"),
  PersistEntry<&CFlowActivity::m_fte>("FTE"),
  PersistEntry<&CFlowActivity::m_maxQueue>("MaxQueue"),
  PersistEntry<&CFlowActivity::m_avgQueue>("AvgQueue"),
  PersistEntry<&CFlowActivity::m_inventoryTurns>("InventoryTurns"),
  PersistEntry<&CFlowActivity::m_dpmo>("DPMO"),
  PersistEntry<&CFlowActivity::m_scrap>("Scrap"),
  PersistEntry<&CFlowActivity::m_tradYield>("TraditionalYield"),
  PersistEntry<&CFlowActivity::m_rework>("Rework"),
  PersistEntry<&CFlowActivity::m_defect>("Defect"),
  PersistEntry<&CFlowActivity::m_rightYield>("RightYield"),
  PersistEntry<&CFlowActivity::m_shape>("Shape"),
  PersistEntry<&CFlowActivity::m_sequenceId>("SequenceID"),
  PersistEntry<&CFlowActivity::m_autoName>("AutoName"),
  AttachedDataItemEntry<CFlowActivity, &CFlowActivity::SetAttachedDataItem>(),
END_PERSIST_MAP()
// clang-format on

namespace {

using groundwork::eRawFormat;

// The keys whose value is a stored text, with the getter that reads it and the setter that
// writes it (null: not writable).
struct CTextKey {
  std::u16string_view key;  // a view, so that a look-up compares lengths first and never measures a key
  // Must not return null: GetPropertyImpl and StoredText build a string or a view straight from
  // the result.
  const char16_t* (CFlowActivity::*get)() const;
  void (CFlowActivity::*set)(const char16_t*);
};

// The position in this table is the number that StoredTextKey hands out and StoredText takes back,
// so both must see the same order; "caption" is 1, for example. An entry without a setter can be
// read, but a write to it is dropped.
constexpr CTextKey kTextKeys[] = {
    {u"name", &CFlowActivity::GetName, &CFlowActivity::SetName},
    {u"caption", &CFlowActivity::GetCaption, &CFlowActivity::SetCaption},
    {u"cycletime", &CFlowActivity::GetCycleTime, &CFlowActivity::SetCycleTime},
    {u"cycletimestdev", &CFlowActivity::GetStandardDeviation, &CFlowActivity::SetStandardDeviation},
    {u"vapct", &CFlowActivity::GetVAPercent, &CFlowActivity::SetVAPercent},
    {u"bvapct", &CFlowActivity::GetBVAPercent, &CFlowActivity::SetBVAPercent},
    {u"nvapct", &CFlowActivity::GetNVAPercent, &CFlowActivity::SetNVAPercent},
    {u"vact", &CFlowActivity::GetVACT, &CFlowActivity::SetVACT},
    {u"bvact", &CFlowActivity::GetBVACT, &CFlowActivity::SetBVACT},
    {u"nvact", &CFlowActivity::GetNVACT, &CFlowActivity::SetNVACT},
    {u"cost", &CFlowActivity::GetCost, &CFlowActivity::SetCost},
    {u"fte", &CFlowActivity::GetFTE, &CFlowActivity::SetFTE},
    {u"maxqueue", &CFlowActivity::GetMaxQueue, &CFlowActivity::SetMaxQueue},
    {u"avgqueue", &CFlowActivity::GetAvgQueue, &CFlowActivity::SetAvgQueue},
    {u"inventory", &CFlowActivity::GetInventoryTurns, &CFlowActivity::SetInventoryTurns},
    {u"dpmo", &CFlowActivity::GetDPMO, &CFlowActivity::SetDPMO},
    {u"scrap", &CFlowActivity::GetScrap, &CFlowActivity::SetScrap},
    {u"yieldtraditional", &CFlowActivity::GetTradYield, &CFlowActivity::SetTradYield},
    {u"rework", &CFlowActivity::GetRework, &CFlowActivity::SetRework},
    {u"defect", &CFlowActivity::GetDefect, &CFlowActivity::SetDefect},
    {u"yieldthroughput", &CFlowActivity::GetRightYield, &CFlowActivity::SetRightYield},
    {u"sequenceid", &CFlowActivity::GetSequenceID, &CFlowActivity::SetSequenceID},
    {u"processmap", &CFlowActivity::GetProcessMapName, nullptr},
};

// Every read and write of a field by its key looks here (an open reads each catalog field of
// every activity): only the keys of the same length are compared, a few at most.
const CTextKey* FindTextKey(std::u16string_view key) {
  // Worked out at compile time from the table, so a longer key widens the buckets by itself. At
  // present "yieldtraditional" with 16 characters is the longest, which makes 17 buckets, 0 to 16.
  static constexpr std::size_t kLongest = [] {
    std::size_t longest = 0;
    for (const CTextKey& entry : kTextKeys) longest = std::max(longest, entry.key.size());
    return longest;
  }();
  // Filled once, on the first look-up. The pointers stay good because the table they point into is
  // static and constant.
  static const std::array<std::vector<const CTextKey*>, kLongest + 1> byLength = [] {
    std::array<std::vector<const CTextKey*>, kLongest + 1> keys;
    for (const CTextKey& entry : kTextKeys) keys[entry.key.size()].push_back(&entry);
    return keys;
  }();
  // Guards the array index below; a longer key cannot be in the table anyway.
  if (key.size() > kLongest) return nullptr;
  // A look-up of "cost" compares only the keys of four characters: "name", "vact", then "cost"
  // itself.
  for (const CTextKey* entry : byLength[key.size()])
    if (key == entry->key) return entry;
  return nullptr;
}

// The derived cycle time of a share: empty when either text is empty.
std::u16string DerivedTime(const std::u16string& cycleTime, double ct, const std::u16string& share) {
  // An empty text means "not entered" and must not turn into a zero, so the result stays empty
  // too.
  if (cycleTime.empty() || share.empty()) return {};
  // The share is used as a plain factor, without a division by 100: a cycle time of 10 with a
  // share of 0.5 gives 5.
  return groundwork::DoubleToStr(ct * groundwork::StrToDouble(share.c_str(), eRawFormat, 0.0), eRawFormat);
}

// Destroys the process inputs and outputs of the store bound to any of the activities: one
// walk of the items from the end, each variable's activity read once.
void DestroyVariablesOf(CDataStore* store, const std::unordered_set<GUID>& activities) {
  CDataItems* items = store->GetDataItems();
  // A locked list keeps its items, and may still hold members destroyed meanwhile.
  if (activities.empty() || items->IsLocked()) return;
  // Going from the end keeps the positions still to be visited valid when an item is taken out.
  for (int32_t i = items->GetCount() - 1; i >= 0; --i) {
    CDataItem* item = items->GetAt(static_cast<uint32_t>(i));
    if (!item) continue;  // the list shrank under a destroyed variable
    const std::u16string_view type = RecordText(item->GetItemType());
    if (type != u"xvariable" && type != u"yvariable") continue;
    // With paoListValue the property gives the stored id of the activity rather than its position
    // in a list.
    const GUID bound = groundwork::StringToGUID(item->GetProperty(u"activity", CDataItem::paoListValue).c_str());
    // A variable is deleted only once the list has let go of it; if the extraction fails it stays
    // alive, since the list still refers to it.
    if (!activities.contains(bound) || !items->Extract(item)) continue;
    delete item;
  }
}

// Filters the store's items by type text first and then checks the class, so an item that bears
// the type but is not a V is passed over. All variables of the type are told, not just those bound
// to the renamed activity.
template <class V>
void NotifyPathChangeOfType(CDataStore* store, const char16_t* type) {
  CDataTypeFilter filter(type);
  CObjectIterator<CDataItem, CDataItems, CDataTypeFilter> it(store->GetDataItems(), &filter);
  for (CDataItem* item = it.First(); item; item = it.Next())
    if (auto* variable = dynamic_cast<V*>(item)) variable->NotifyActivityPathChange();
}

}  // namespace

// ---- CFlowActivity ----

CFlowActivity::CFlowActivity(CFlowDocument* document) : m_document(document) {
  // A document given here numbers and observes the activity, but does not yet own it: the activity
  // joins only when it is added to the collection.
  if (m_document) {
    m_tag = m_document->GetNextID();
    m_document->CSubject<CDocument>::Attach(static_cast<CObserver<CDocument>*>(this));
  }
  // Just a starting value; from here on the sequence id is a text of its own that does not follow
  // the tag.
  m_sequenceId = groundwork::BaseIntToStr(m_tag, 10);
}

// Both groups of observers hear of the end while every field is still there; the document
// takes the activity out of its collection at the first.
CFlowActivity::~CFlowActivity() {
  // Kind 1 makes the document extract the activity from its collection, and the collection's kind
  // 3 then clears the name index, the bound variables and the store entry. All of that still asks
  // the activity for its id, so it has to run before any member goes.
  CSubject<CFlowActivity>::Notify(this, 1, 0);
  NotifyDestroying();
  delete m_hyperlink;
  m_hyperlink = nullptr;
}

// An activity constructed with a document returns at once, as it is already observing and
// numbered. A tag that was loaded is kept; only -1, the mark of an untagged activity, draws a new
// number.
void CFlowActivity::SetDocument(CFlowDocument* document) {
  if (m_document || !document) return;
  m_document = document;
  auto* observer = static_cast<CObserver<CDocument>*>(this);
  if (!m_document->CSubject<CDocument>::IsAttached(observer)) m_document->CSubject<CDocument>::Attach(observer);
  if (m_tag == -1) m_tag = m_document->GetNextID();
}

void CFlowActivity::SetTag(int tag) { AssignNumber(m_tag, tag, u"tag"); }

CHyperlink* CFlowActivity::GetHyperlink() const { return EnsureHyperlink(m_hyperlink); }

const char16_t* CFlowActivity::GetProcessMapName() const { return m_document ? m_document->GetName() : u""; }

// The name is stored as given, even when another activity already has it; only automatic names
// avoid duplicates. Giving the current name again returns early and therefore leaves automatic
// naming switched on.
void CFlowActivity::SetName(const char16_t* name) {
  const std::u16string_view text = RecordText(name);
  if (m_name == text) return;
  // Stores and indexes the name before anyone is notified, so that observers who ask for names
  // already find the new one.
  StoreName(std::u16string(text));
  m_autoName = false;
  CSubject<CFlowActivity>::Notify(this, 0, 0);
  CSubject<CDataItem>::NotifyText(this, 0, u"name");
  CSubject<CDataItem>::NotifyText(this, 0, u"path");
  NotifyNameChangeToVariables();
  CPersist<CFlowActivity>::SetDirty(true);
}

void CFlowActivity::SetCaption(const char16_t* caption) {
  const std::u16string_view text = RecordText(caption);
  if (m_caption == text) return;
  m_caption.assign(text);
  if (m_autoName) {
    // If another activity is called "weld", the caption "Weld" leads to the name "Weld2", while
    // the caption itself stays "Weld".
    StoreName(GenerateAutoName(m_caption));
    CSubject<CDataItem>::NotifyText(this, 0, u"name");
  }
  NotifyRecordChange(*this, u"caption");
}

void CFlowActivity::SetUnits(int units) { AssignNumber(m_units, units, u"units"); }

void CFlowActivity::SetComments(const char16_t* text, bool rich) {
  AssignRecordMemo(*this, m_comments, GetComments(rich), text, rich, u"comments");
}

std::u16string CFlowActivity::GetComments(bool rich) const { return MemoReading(m_comments, rich); }

// All three derived times are brought up to date before the first notification, so no observer
// sees a new cycle time beside old derived ones. From "10" and a value-added share of "0.5" the
// value-added time becomes 5; an empty share empties its time, even one that was entered by hand.
void CFlowActivity::SetCycleTime(const char16_t* value) {
  const std::u16string_view text = RecordText(value);
  if (m_cycleTime == text) return;
  m_cycleTime.assign(text);
  const double ct = groundwork::StrToDouble(m_cycleTime.c_str(), eRawFormat, 0.0);
  const bool va = UpdateValue(m_vact, DerivedTime(m_cycleTime, ct, m_vaPercent).c_str());
  const bool bva = UpdateValue(m_bvact, DerivedTime(m_cycleTime, ct, m_bvaPercent).c_str());
  const bool nva = UpdateValue(m_nvact, DerivedTime(m_cycleTime, ct, m_nvaPercent).c_str());
  CSubject<CFlowActivity>::Notify(this, 0, 0);
  CSubject<CDataItem>::NotifyText(this, 0, u"cycletime");
  // The derived keys are announced only where the text really changed, which is what UpdateValue
  // reported.
  if (va) CSubject<CDataItem>::NotifyText(this, 0, u"vact");
  if (bva) CSubject<CDataItem>::NotifyText(this, 0, u"bvact");
  if (nva) CSubject<CDataItem>::NotifyText(this, 0, u"nvact");
  CPersist<CFlowActivity>::SetDirty(true);
}

// Neither notifies nor marks anything dirty; a caller that changes a field through it has to do
// both, as SetCycleTime does.
bool CFlowActivity::UpdateValue(std::u16string& field, const char16_t* value) {
  if (!value || field == value) return false;
  field = value;
  return true;
}

void CFlowActivity::SetStandardDeviation(const char16_t* value) {
  AssignText(m_standardDeviation, value, u"cycletimestdev");
}
// Changing a share does not recompute the derived time here; the multiplication happens only when
// the cycle time changes.
void CFlowActivity::SetVAPercent(const char16_t* value) { AssignText(m_vaPercent, value, u"vapct"); }
void CFlowActivity::SetBVAPercent(const char16_t* value) { AssignText(m_bvaPercent, value, u"bvapct"); }
void CFlowActivity::SetNVAPercent(const char16_t* value) { AssignText(m_nvaPercent, value, u"nvapct"); }
void CFlowActivity::SetVACT(const char16_t* value) { AssignText(m_vact, value, u"vact"); }
void CFlowActivity::SetBVACT(const char16_t* value) { AssignText(m_bvact, value, u"bvact"); }
void CFlowActivity::SetNVACT(const char16_t* value) { AssignText(m_nvact, value, u"nvact"); }
void CFlowActivity::SetCost(const char16_t* value) { AssignText(m_cost, value, u"cost"); }
void CFlowActivity::SetFTE(const char16_t* value) { AssignText(m_fte, value, u"fte"); }
void CFlowActivity::SetMaxQueue(const char16_t* value) { AssignText(m_maxQueue, value, u"maxqueue"); }
void CFlowActivity::SetAvgQueue(const char16_t* value) { AssignText(m_avgQueue, value, u"avgqueue"); }
void CFlowActivity::SetInventoryTurns(const char16_t* value) { AssignText(m_inventoryTurns, value, u"inventory"); }
void CFlowActivity::SetDPMO(const char16_t* value) { AssignText(m_dpmo, value, u"dpmo"); }
void CFlowActivity::SetScrap(const char16_t* value) { AssignText(m_scrap, value, u"scrap"); }
void CFlowActivity::SetTradYield(const char16_t* value) { AssignText(m_tradYield, value, u"yieldtraditional"); }
void CFlowActivity::SetRework(const char16_t* value) { AssignText(m_rework, value, u"rework"); }
void CFlowActivity::SetDefect(const char16_t* value) { AssignText(m_defect, value, u"defect"); }
void CFlowActivity::SetRightYield(const char16_t* value) { AssignText(m_rightYield, value, u"yieldthroughput"); }
void CFlowActivity::SetShape(int shape) { AssignNumber(m_shape, shape, u"shape"); }
void CFlowActivity::SetSequenceID(const char16_t* value) { AssignText(m_sequenceId, value, u"sequenceid"); }

// The returned pointer refers to m_path, whose buffer is reused by each call. Once set, the
// document is never cleared, so without a document m_path is still empty.
const char16_t* CFlowActivity::GetPath() {
  // Made in place: an open reads the path of every activity.
  if (m_document) m_path.assign(m_document->GetName()).append(u" - ").append(m_name);
  return m_path.c_str();
}

void CFlowActivity::CleanupSharedData() {
  CDataStore* store = m_document ? m_document->GetDataStore() : nullptr;
  if (store) DestroyVariablesOf(store, {GetGUID()});
}

// Passing the activity itself lets the index ignore its own entry, so that it can keep the name it
// already has instead of being numbered against itself.
std::u16string CFlowActivity::GenerateAutoName(std::u16string base) {
  return CActivityNameIndex::GenerateAutoName(m_document ? &m_document->m_names : nullptr, this, std::move(base),
                                              m_caption);
}

// A name of the activity's own is made unique here as well: one called "Cut" that joins a document
// with a "cut" becomes "Cut2". The automatic naming flag is not changed.
void CFlowActivity::InitName() { StoreName(GenerateAutoName(m_autoName ? m_caption : m_name)); }

// Name and index have to change together, or a later automatic name would be checked against the
// old one. For an activity that is not in the collection yet, IndexName does nothing.
void CFlowActivity::StoreName(std::u16string name) {
  m_name = std::move(name);
  if (m_document) m_document->IndexName(this);
}

void CFlowActivity::BeginUpdate() {
  CSubject<CFlowActivity>::BeginUpdate();
  CSubject<CDataItem>::BeginUpdate();
}

void CFlowActivity::EndUpdate() {
  CSubject<CFlowActivity>::EndUpdate();
  CSubject<CDataItem>::EndUpdate();
}

void CFlowActivity::NotifyNameChangeToVariables() {
  CDataStore* store = m_document ? m_document->GetDataStore() : nullptr;
  if (!store) return;
  NotifyPathChangeOfType<CProcessInput>(store, u"xvariable");
  NotifyPathChangeOfType<CProcessOutput>(store, u"yvariable");
}

// The data of kind 0 is the key of the changed property as text; any key but "name" leaves the
// activity's readings as they were.
void CFlowActivity::OnNotify(CDocument*, int hint, std::intptr_t data) {
  if (hint != 0 || !data || std::u16string_view(reinterpret_cast<const char16_t*>(data)) != u"name") return;
  CSubject<CDataItem>::NotifyText(this, 0, u"processmap");
  CSubject<CDataItem>::NotifyText(this, 0, u"path");
  NotifyNameChangeToVariables();
}

// The hyperlink is otherwise made only on request, so it is made now for the owned-object entry
// "Hyperlink" to have an object to write.
void CFlowActivity::OnPreSave(CPersistStorage*) { EnsureHyperlink(m_hyperlink); }

void CFlowActivity::OnPostLoad(CPersistStorage*) {
  if (m_document) {
    auto* observer = static_cast<CObserver<CDocument>*>(this);
    if (!m_document->CSubject<CDocument>::IsAttached(observer)) m_document->CSubject<CDocument>::Attach(observer);
    if (m_tag == -1) m_tag = m_document->GetNextID();
    // Loading fills m_name directly, past StoreName, so the index has to be told separately. An
    // activity not yet in the collection is entered when it joins.
    m_document->IndexName(this);
  }
  ObserveAttachedDataItem();
}

void CFlowActivity::AssignText(std::u16string& field, const char16_t* value, const char16_t* key) {
  AssignRecordText(*this, field, value, key);
}

void CFlowActivity::AssignNumber(LONG& field, int value, const char16_t* key) {
  if (field == value) return;
  field = value;
  NotifyRecordChange(*this, key);
}

// The stored texts are tried first, then the readings that have to be made; an unknown key gives
// an empty text. Comments go out in rich form, the form in which SetPropertyImpl takes them back.
std::u16string CFlowActivity::GetPropertyImpl(const char16_t* keyText, EPropertyAccessOption option) {
  const std::u16string_view key = RecordText(keyText);
  if (const CTextKey* entry = FindTextKey(key)) return (this->*entry->get)();
  if (key == u"comments") return GetComments(true);
  if (key == u"shape") return groundwork::BaseIntToStr(m_shape, 10);
  if (key == u"path") return GetPath();
  if (key == u"dataid") return groundwork::GUIDToString(GetGUID(), /*withoutBraces=*/false);
  if (key == u"units") return UnitsReading(option);
  return {};
}

std::u16string CFlowActivity::UnitsReading(EPropertyAccessOption option) {
  const std::u16string code = groundwork::BaseIntToStr(m_units, 10);
  // The option is a set of bits. With paoListValue the caller gets the stored code, otherwise the
  // position in the list of units.
  if (option & paoListValue) return code;
  // The activities' own catalog knows its list of units by heart: an open reads the units of
  // every shape, and no list is made to find a code in.
  CCatalogItem* catalog = GetCatalogItem();
  // A null catalog or one of another class fails this cast and takes the general conversion.
  if (!dynamic_cast<CCatalogActivity*>(catalog)) return ConvertListValueToIndex(u"units", code.c_str());
  if (ControlTypeOf(catalog, u"units") != CONTROLTYPE_LIST) return {};
  return groundwork::BaseIntToStr(CCatalogActivity::UnitsPosition(m_units), 10);
}

// Gives the table position as a number for StoredText, so that repeated reads of one field skip
// the look-up; -1 stands for a key without a stored text.
int CFlowActivity::StoredTextKey(std::u16string_view key) const {
  const CTextKey* entry = FindTextKey(key);
  return entry ? static_cast<int>(entry - kTextKeys) : -1;
}

std::u16string_view CFlowActivity::StoredText(int key) const {
  // Also catches the -1 of StoredTextKey. The returned view points into the field itself, so it
  // goes stale when that field is next set.
  if (key < 0 || key >= static_cast<int>(std::size(kTextKeys))) return {};
  return (this->*kTextKeys[key].get)();
}

void CFlowActivity::SetPropertyImpl(const char16_t* keyText, const char16_t* valueText, EPropertyAccessOption option) {
  const std::u16string_view key = RecordText(keyText);
  if (const CTextKey* entry = FindTextKey(key)) {
    // The value is copied first, so null arrives as an empty text and a value that points into one
    // of the activity's own fields survives the assignment.
    if (entry->set) (this->*entry->set)(std::u16string(RecordText(valueText)).c_str());
  } else if (key == u"comments") {
    SetComments(valueText, /*rich=*/true);
  } else if (key == u"units") {
    std::u16string text(RecordText(valueText));
    // Without paoListValue the text is a position in the list of units and is first turned into
    // the code. A text that is no integer is ignored, before the conversion and again after it,
    // leaving the units unchanged.
    if (!(option & paoListValue)) {
      if (!groundwork::IsInteger(text.c_str(), eRawFormat)) return;
      text = ConvertListIndexToValue(keyText, text.c_str());
    }
    if (groundwork::IsInteger(text.c_str(), eRawFormat)) SetUnits(groundwork::BaseStrToInt(text.c_str(), 0));
  }
}

// ---- CFlowDocument ----

CFlowDocument::CFlowDocument(CDocument* parent) : CDocument(parent) {
  SetCustomHelp(new CCustomHelp());
  m_activities = new CFlowActivities();
  AddDiagramStorage(GetStorages());
  // From here on every activity that joins or leaves is handled in OnNotify, so the collection
  // must exist before the document attaches to it.
  m_activities->Attach(static_cast<CObserver<CFlowActivities>*>(this));
}

// Every activity leaves while the document still observes the collection: its variables
// go and its data item leaves the store.
CFlowDocument::~CFlowDocument() {
  delete GetCustomHelp();
  SetCustomHelp(nullptr);
  {
    // The batch ends with this block, after the collection is gone but while the document's
    // members and its CDocument base still exist; its end needs both m_leaving and the way to the
    // store.
    const CRemovalBatch batch(this);
    delete m_activities;
    // Null before the batch ends: IndexName and the activity observer test this pointer and then
    // do nothing.
    m_activities = nullptr;
  }
}

void CFlowDocument::SetParent(CDocument* parent) {
  CDocument::SetParent(parent);
  CDataStore* store = parent ? parent->GetDataStore() : nullptr;
  if (!store) return;
  // Covers the activities that joined before a store could be reached; later ones are registered
  // in OnNotify as they join.
  for (uint32_t i = 0; CFlowActivity* activity = m_activities->GetAt(i); ++i)
    store->GetDataItemsAsLoaded()->Add(activity);
}

CDataStorage* CFlowDocument::GetData() { return FindDiagramStorage(GetStorages()); }

void CFlowDocument::CleanupSharedData() {
  // Nothing leaves here; the ids are merely put where the end of the batch looks for them. Inside
  // an outer batch the walk waits until that one ends too.
  const CRemovalBatch batch(this);
  for (uint32_t i = 0; CFlowActivity* activity = m_activities->GetAt(i); ++i) m_leaving.insert(activity->GetGUID());
}

CFlowDocument::CRemovalBatch::CRemovalBatch(CFlowDocument* document) : m_document(document) {
  if (m_document) ++m_document->m_batches;
}

// Two nested scopes count 1, 2, 1, 0, and the walk runs only at 0.
CFlowDocument::CRemovalBatch::~CRemovalBatch() {
  if (m_document && --m_document->m_batches == 0) m_document->CleanupLeaving();
}

void CFlowDocument::CleanupLeaving() {
  // The set is taken over before the walk, so that ids added while variables are destroyed go into
  // a fresh set and not into the one being read. The clear is needed because a moved-from set has
  // no guaranteed content.
  std::unordered_set<GUID> leaving = std::move(m_leaving);
  m_leaving.clear();
  // Without a store the ids are simply dropped.
  if (CDataStore* store = GetDataStore()) DestroyVariablesOf(store, leaving);
}

bool CFlowDocument::IsActivityNameTaken(const CFlowActivity* activity, std::u16string_view name) const {
  return m_names.IsTaken(activity, name);
}

void CFlowDocument::IndexName(const CFlowActivity* activity) {
  // Keeps non-members out of the index: the notification that takes an entry out again comes only
  // for activities of the collection.
  if (m_activities && m_activities->Contains(activity)) m_names.Index(activity, activity->GetName());
}

void CFlowDocument::OnNotify(CFlowActivities*, int hint, std::intptr_t data) {
  auto* activity = reinterpret_cast<CFlowActivity*>(data);
  if (!activity) return;
  CDataStore* store = GetDataStore();
  if (hint == 2) {
    IndexName(activity);
    auto* observer = static_cast<CObserver<CFlowActivity>*>(this);
    if (!activity->CSubject<CFlowActivity>::IsAttached(observer)) activity->CSubject<CFlowActivity>::Attach(observer);
    // Comes before SetDocument, which may draw a number: with the counter at 3 and a loaded tag of
    // 7 the counter becomes 7, and the next untagged activity gets 8.
    if (m_reading) KeepCounterAboveTag(m_autoInc, activity->GetTag());
    // Comes before InitName, which finds the name index through the activity's document; without
    // it, duplicates would go unnoticed.
    activity->SetDocument(this);
    if (store) store->GetDataItemsAsLoaded()->Add(activity);
    activity->InitName();
    // InitName updates the index of the activity's own document, which is the first it was given
    // and may be another one; this call enters the final name here as well.
    IndexName(activity);
  } else if (hint == 3) {
    // The index is keyed by address, so the entry has to go before the activity dies and its
    // address can be used again.
    UnindexName(activity);
    // While the document reads itself the same activities come back: their variables stay.
    if (!m_reading && m_batches > 0) m_leaving.insert(activity->GetGUID());
    // Outside a batch the store is walked at once. Inside one only the id was kept, because the
    // activity may no longer exist when the batch ends.
    if (!m_reading && m_batches == 0) activity->CleanupSharedData();
    if (store) store->GetDataItemsAsLoaded()->Extract(activity);
  }
}

void CFlowDocument::OnNotify(CFlowActivity* activity, int hint, std::intptr_t) {
  if (!activity || !m_activities) return;
  if (hint == 0) IndexName(activity);  // a name given through another document
  // The extraction comes back as kind 3 of the collection, where the rest of the leaving is done.
  if (hint == 1) m_activities->Extract(activity);
}

std::string CFlowDocument::GetMarkupType(unsigned int) { return ".html"; }

// The part number is ignored since there is only one part; without a diagram storage the markup is
// empty.
std::string CFlowDocument::GetMarkup(unsigned int) { return GetDiagramMarkup(GetData()); }

// The raised flag makes joining activities lift the counter above their tags and lets activities
// that are replaced during the read leave without their variables being destroyed.
void CFlowDocument::OnPostLoad(CPersistStorage* storage) { ReadActivityCollection(storage, *m_activities, m_reading); }

void CFlowDocument::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(*m_activities, nullptr); }
