/*
 * Lets a value stream activity be saved, loaded, edited and read by key, and keeps its name in
 * step with the document's name index. Setters store the value first and notify afterwards, so an
 * observer reads the new state. Access by key runs through one table of getter and setter pairs,
 * so a write by key has the same effects as calling the setter. Loading fills the texts and
 * numbers through the persist map, past the setters, which is why OnPostLoad catches up on the tag
 * and the index. Joining a document's collection ends in InitName, which may rename the activity.
 */
#include "core/vsm/VsmActivity.h"

#include <iterator>
#include <string_view>
#include <unordered_map>

#include "core/document/Hyperlink.h"
#include "core/globaldata/AttachedDataItemPersist.h"
#include "core/globaldata/RecordFields.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"

// clang-format off
BEGIN_PERSIST_MAP(CVsmActivity)
  PersistEntry<&CVsmActivity::m_tag>("Tag", 1, kPersistKeepOnPaste),
  PersistEntry<&CVsmActivity::m_name>("Name"),
  PersistEntry<&CVsmActivity::m_caption>("Caption"),
  PersistEntry<&CVsmActivity::m_comments>("Comments"),
  PersistEntry<&CVsmActivity::m_hyperlink, ptOwnedObject>("Hyperlink"),
  PersistEntry<&CVsmActivity::m_shape>("Shape"),
  PersistEntry<&CVsmActivity::m_sequenceId>("SequenceID"),
  PersistEntry<&CVsmActivity::m_autoName>("AutoName"),
  PersistEntry<&CVsmActivity::m_operatorAvailability>("OperatorAvailability"),
  PersistEntry<&CVsmActivity::m_availableWorkTime>("AvailableWorkTime"),
  PersistEntry<&CVsmActivity::m_batchSize>("BatchSize"),
  PersistEntry<&CVsmActivity::m_bufferStockSize>("BufferStockSize"),
  PersistEntry<&CVsmActivity::m_changeoverTime>("ChangeoverTime"),
  PersistEntry<&CVsmActivity::m_cycleTime>("CycleTime"),
  PersistEntry<&CVsmActivity::m_distance>("Distance"),
  PersistEntry<&CVsmActivity::m_machineAvailability>("MachineAvailability"),
  PersistEntry<&CVsmActivity::m_defectPercent>("DefectPercent"),
  PersistEntry<&CVsmActivity::m_everyPartEvery>("EveryPartEvery"),
  PersistEntry<&CVsmActivity::m_firstPassYield>("FirstPassYield"),
  PersistEntry<&CVsmActivity::m_inventory>("Inventory"),
  PersistEntry<&CVsmActivity::m_numberOfKanbans>("NumberOfKanbans"),
  PersistEntry<&CVsmActivity::m_machineRunTime>("MachineRunTime"),
  PersistEntry<&CVsmActivity::m_nvact>("NVACT"),
  PersistEntry<&CVsmActivity::m_operators>("Operators"),
  PersistEntry<&CVsmActivity::m_quantityPerKanban>("QuantityPerKanban"),
  PersistEntry<&CVsmActivity::m_inventoryTime>("InventoryTime"),
  PersistEntry<&CVsmActivity::m_safetyStockSize>("SafetyStockSize"),
  PersistEntry<&CVsmActivity::m_supermarketSize>("SupermarketSize"),
  PersistEntry<&CVsmActivity::m_uptimePercent>("UptimePercent"),
  PersistEntry<&CVsmActivity::m_vact>("VACT"),
  PersistEntry<&CVsmActivity::m_availableWorkTimeUnits>("AvailableWorkTimeUnits"),
  PersistEntry<&CVsmActivity::m_changeoverTimeUnits>("ChangeoverTimeUnits"),
  PersistEntry<&CVsmActivity::m_cycleTimeUnits>("CycleTimeUnits"),
  PersistEntry<&CVsmActivity::m_distanceUnits>("DistanceUnits"),
  PersistEntry<&CVsmActivity::m_everyPartEveryUnits>("EveryPartEveryUnits"),
  PersistEntry<&CVsmActivity::m_machineRunTimeUnits>("MachineRunTimeUnits"),
  PersistEntry<&CVsmActivity::m_nvactUnits>("NVACTUnits"),
  PersistEntry<&CVsmActivity::m_inventoryTimeUnits>("InventoryTimeUnits"),
  PersistEntry<&CVsmActivity::m_vactUnits>("VACTUnits"),
  AttachedDataItemEntry<CVsmActivity, &CVsmActivity::SetAttachedDataItem>(),
END_PERSIST_MAP()
// clang-format on

namespace {

// The keys whose value is a stored text, with its getter and setter.
struct CShapeKey {
  // Lower case and compared exactly: "Name" does not find "name".
  const char16_t* key;
  // Getter and setter are virtual, so a call through these pointers still reaches an override in a
  // derived class.
  const char16_t* (CVsmActivity::*get)() const;
  void (CVsmActivity::*set)(const char16_t*);
};

// An entry's position is the number StoredTextKey hands out, so reordering the table changes those
// numbers. A key can differ from the name in the persist map: "defect" is stored as
// "DefectPercent", "uptimepct" as "UptimePercent". Each key must equal the one its setter notifies
// with, or a listener could not read the changed field back by the key it was told.
constexpr CShapeKey kShapeKeys[] = {
    {u"name", &CVsmActivity::GetName, &CVsmActivity::SetName},
    {u"caption", &CVsmActivity::GetCaption, &CVsmActivity::SetCaption},
    {u"comments", &CVsmActivity::GetComments, &CVsmActivity::SetComments},
    {u"sequenceid", &CVsmActivity::GetSequenceID, &CVsmActivity::SetSequenceID},
    {u"operatoravailabilitypct", &CVsmActivity::GetOperatorAvailability, &CVsmActivity::SetOperatorAvailability},
    {u"batchsize", &CVsmActivity::GetBatchSize, &CVsmActivity::SetBatchSize},
    {u"bufferstocksize", &CVsmActivity::GetBufferStockSize, &CVsmActivity::SetBufferStockSize},
    {u"changeovertime", &CVsmActivity::GetChangeoverTime, &CVsmActivity::SetChangeoverTime},
    {u"cycletime", &CVsmActivity::GetCycleTime, &CVsmActivity::SetCycleTime},
    {u"distance", &CVsmActivity::GetDistance, &CVsmActivity::SetDistance},
    {u"machineavailabilitypct", &CVsmActivity::GetMachineAvailabilityPercent,
     &CVsmActivity::SetMachineAvailabilityPercent},
    {u"everypartevery", &CVsmActivity::GetEveryPartEvery, &CVsmActivity::SetEveryPartEvery},
    {u"firstpassyield", &CVsmActivity::GetFirstPassYield, &CVsmActivity::SetFirstPassYield},
    {u"inventory", &CVsmActivity::GetInventory, &CVsmActivity::SetInventory},
    {u"numberofkanbans", &CVsmActivity::GetNumberOfKanbans, &CVsmActivity::SetNumberOfKanbans},
    {u"quantityperkanban", &CVsmActivity::GetQuantityPerKanban, &CVsmActivity::SetQuantityPerKanban},
    {u"nvact", &CVsmActivity::GetNVACT, &CVsmActivity::SetNVACT},
    {u"machineruntime", &CVsmActivity::GetMachineRunTime, &CVsmActivity::SetMachineRunTime},
    {u"operators", &CVsmActivity::GetOperators, &CVsmActivity::SetOperators},
    {u"inventorytime", &CVsmActivity::GetInventoryTime, &CVsmActivity::SetInventoryTime},
    {u"safetystocksize", &CVsmActivity::GetSafetyStockSize, &CVsmActivity::SetSafetyStockSize},
    {u"supermarketsize", &CVsmActivity::GetSupermarketSize, &CVsmActivity::SetSupermarketSize},
    {u"uptimepct", &CVsmActivity::GetUptimePercent, &CVsmActivity::SetUptimePercent},
    {u"vact", &CVsmActivity::GetVACT, &CVsmActivity::SetVACT},
    {u"changeovertimeunits", &CVsmActivity::GetChangeoverTimeUnits, &CVsmActivity::SetChangeoverTimeUnits},
    {u"cycletimeunits", &CVsmActivity::GetCycleTimeUnits, &CVsmActivity::SetCycleTimeUnits},
    {u"distanceunits", &CVsmActivity::GetDistanceUnits, &CVsmActivity::SetDistanceUnits},
    {u"everyparteveryunits", &CVsmActivity::GetEveryPartEveryUnits, &CVsmActivity::SetEveryPartEveryUnits},
    {u"machineruntimeunits", &CVsmActivity::GetMachineRunTimeUnits, &CVsmActivity::SetMachineRunTimeUnits},
    {u"nvactunits", &CVsmActivity::GetNVACTUnits, &CVsmActivity::SetNVACTUnits},
    {u"inventorytimeunits", &CVsmActivity::GetInventoryTimeUnits, &CVsmActivity::SetInventoryTimeUnits},
    {u"vactunits", &CVsmActivity::GetVACTUnits, &CVsmActivity::SetVACTUnits},
    {u"defect", &CVsmActivity::GetDefectPercent, &CVsmActivity::SetDefectPercent},
};

// Every read and write of a field by its key passes here (a binding pass reads every field
// of every shape): the keys are found through a table made once.
const CShapeKey* FindShapeKey(std::u16string_view key) {
  // The views and pointers in the map refer to string literals and to the constant table, which
  // both last as long as the program. Initialization of a local static runs once, even when
  // several threads arrive together.
  static const std::unordered_map<std::u16string_view, const CShapeKey*> byKey = [] {
    std::unordered_map<std::u16string_view, const CShapeKey*> keys;
    // emplace keeps the first entry of a key; a later duplicate in the table would be ignored
    // without notice.
    for (const CShapeKey& entry : kShapeKeys) keys.emplace(entry.key, &entry);
    return keys;
  }();
  const auto found = byKey.find(key);
  return found == byKey.end() ? nullptr : found->second;
}

}  // namespace

// Takes a number but does not enter the document's collection; until it is added there, the name
// index passes it over.
CVsmActivity::CVsmActivity(CVsmDocument* document) : m_document(document) {
  if (m_document) m_tag = m_document->GetNextID();
  // The sequence id starts as the decimal text of the tag, "1" for the first activity of a new
  // document. It is a field of its own from then on: SetTag does not renew it.
  m_sequenceId = groundwork::BaseIntToStr(m_tag, 10);
}

// Both groups of observers hear of the end while every field is still there; the document
// takes the activity out of its collection at the first.
CVsmActivity::~CVsmActivity() {
  CSubject<CVsmActivity>::Notify(this, kNotifyDestroying, 0);
  NotifyDestroying();
  // The link goes only after both notices, because GetHyperlink makes a new one whenever the
  // pointer is null.
  delete m_hyperlink;
  m_hyperlink = nullptr;
}

CHyperlink* CVsmActivity::GetHyperlink() const { return EnsureHyperlink(m_hyperlink); }

// An activity constructed with a document returns at the first line, so its tag is not drawn
// twice. One that was loaded with a tag keeps it; -1 is the mark for "no tag yet".
void CVsmActivity::SetDocument(CVsmDocument* document) {
  if (m_document || !document) return;
  m_document = document;
  if (m_tag == -1) m_tag = m_document->GetNextID();
}

// Does not move the document's counter, and does not check whether another activity has the tag.
void CVsmActivity::SetTag(int tag) { AssignNumber(m_tag, tag, u"tag"); }

const char16_t* CVsmActivity::GetVsmName() const { return m_document ? m_document->GetName() : u""; }

// The name is taken as given, without a check against other activities. Setting the present name
// returns early and so leaves automatic naming on. The index is brought up to date before
// observers hear of the change.
void CVsmActivity::SetName(const char16_t* name) {
  const std::u16string_view text = RecordText(name);
  if (m_name == text) return;
  StoreName(std::u16string(text));
  m_autoName = false;
  NotifyRecordChange(*this, u"name");
}

// The caption is stored first because GenerateAutoName also reads it as its fallback. The "name"
// notice goes to the data-item observers alone; the activity's own observers, the document among
// them, hear once, through the caption change. It is sent even when the generated name comes out
// the same as before.
void CVsmActivity::SetCaption(const char16_t* caption) {
  const std::u16string_view text = RecordText(caption);
  if (m_caption == text) return;
  m_caption.assign(text);
  if (m_autoName) {
    StoreName(GenerateAutoName(m_caption));
    CSubject<CDataItem>::NotifyText(this, kNotifyChanged, u"name");
  }
  NotifyRecordChange(*this, u"caption");
}

void CVsmActivity::SetComments(const char16_t* comments) { AssignText(m_comments, comments, u"comments"); }
// "shape" and "tag" are told to observers as keys but are not in the key table, so reading them by
// key gives an empty text.
void CVsmActivity::SetShape(int shape) { AssignNumber(m_shape, shape, u"shape"); }
void CVsmActivity::SetSequenceID(const char16_t* value) { AssignText(m_sequenceId, value, u"sequenceid"); }

void CVsmActivity::SetOperatorAvailability(const char16_t* value) {
  AssignText(m_operatorAvailability, value, u"operatoravailabilitypct");
}
void CVsmActivity::SetBatchSize(const char16_t* value) { AssignText(m_batchSize, value, u"batchsize"); }
void CVsmActivity::SetBufferStockSize(const char16_t* value) {
  AssignText(m_bufferStockSize, value, u"bufferstocksize");
}
void CVsmActivity::SetChangeoverTime(const char16_t* value) { AssignText(m_changeoverTime, value, u"changeovertime"); }
void CVsmActivity::SetDistance(const char16_t* value) { AssignText(m_distance, value, u"distance"); }
void CVsmActivity::SetMachineAvailabilityPercent(const char16_t* value) {
  AssignText(m_machineAvailability, value, u"machineavailabilitypct");
}
void CVsmActivity::SetDefectPercent(const char16_t* value) { AssignText(m_defectPercent, value, u"defect"); }
void CVsmActivity::SetEveryPartEvery(const char16_t* value) { AssignText(m_everyPartEvery, value, u"everypartevery"); }
void CVsmActivity::SetFirstPassYield(const char16_t* value) { AssignText(m_firstPassYield, value, u"firstpassyield"); }
void CVsmActivity::SetInventory(const char16_t* value) { AssignText(m_inventory, value, u"inventory"); }
void CVsmActivity::SetNumberOfKanbans(const char16_t* value) {
  AssignText(m_numberOfKanbans, value, u"numberofkanbans");
}
void CVsmActivity::SetQuantityPerKanban(const char16_t* value) {
  AssignText(m_quantityPerKanban, value, u"quantityperkanban");
}
void CVsmActivity::SetMachineRunTime(const char16_t* value) { AssignText(m_machineRunTime, value, u"machineruntime"); }
void CVsmActivity::SetNVACT(const char16_t* value) { AssignText(m_nvact, value, u"nvact"); }
void CVsmActivity::SetOperators(const char16_t* value) { AssignText(m_operators, value, u"operators"); }
void CVsmActivity::SetInventoryTime(const char16_t* value) { AssignText(m_inventoryTime, value, u"inventorytime"); }
void CVsmActivity::SetSafetyStockSize(const char16_t* value) {
  AssignText(m_safetyStockSize, value, u"safetystocksize");
}
void CVsmActivity::SetSupermarketSize(const char16_t* value) {
  AssignText(m_supermarketSize, value, u"supermarketsize");
}
void CVsmActivity::SetUptimePercent(const char16_t* value) { AssignText(m_uptimePercent, value, u"uptimepct"); }
void CVsmActivity::SetVACT(const char16_t* value) { AssignText(m_vact, value, u"vact"); }
// A unit setter changes the code alone and converts nothing: with an NVACT of "90", going from
// unit "1" to "2" leaves "90".
void CVsmActivity::SetNVACTUnits(const char16_t* value) { AssignText(m_nvactUnits, value, u"nvactunits"); }
void CVsmActivity::SetVACTUnits(const char16_t* value) { AssignText(m_vactUnits, value, u"vactunits"); }
void CVsmActivity::SetChangeoverTimeUnits(const char16_t* value) {
  AssignText(m_changeoverTimeUnits, value, u"changeovertimeunits");
}
void CVsmActivity::SetCycleTimeUnits(const char16_t* value) { AssignText(m_cycleTimeUnits, value, u"cycletimeunits"); }
void CVsmActivity::SetCycleTime(const char16_t* value) { AssignText(m_cycleTime, value, u"cycletime"); }
void CVsmActivity::SetDistanceUnits(const char16_t* value) { AssignText(m_distanceUnits, value, u"distanceunits"); }
void CVsmActivity::SetEveryPartEveryUnits(const char16_t* value) {
  AssignText(m_everyPartEveryUnits, value, u"everyparteveryunits");
}
void CVsmActivity::SetMachineRunTimeUnits(const char16_t* value) {
  AssignText(m_machineRunTimeUnits, value, u"machineruntimeunits");
}
void CVsmActivity::SetInventoryTimeUnits(const char16_t* value) {
  AssignText(m_inventoryTimeUnits, value, u"inventorytimeunits");
}

// The text is kept in a member so that the returned pointer outlives the call. A document "Plant"
// and a name "Weld" give "Plant - Weld".
const char16_t* CVsmActivity::GetPath() {
  m_path.clear();
  if (m_document) m_path = std::u16string(m_document->GetName()) + u" - " + m_name;
  return m_path.c_str();
}

// Passing this keeps the activity's own indexed name from counting as a clash with itself.
std::u16string CVsmActivity::GenerateAutoName(std::u16string base) {
  return CActivityNameIndex::GenerateAutoName(m_document ? &m_document->m_names : nullptr, this, std::move(base),
                                              m_caption);
}

// Called by the document when the activity joins its collection. A name set by hand serves as the
// base again, whatever the caption says, and changes only as far as needed to be unique there. The
// automatic naming flag stays as it was.
void CVsmActivity::InitName() { StoreName(GenerateAutoName(m_autoName ? m_caption : m_name)); }

// The order matters: IndexName reads the name back through GetName, so the field must hold the new
// one by then.
void CVsmActivity::StoreName(std::u16string name) {
  m_name = std::move(name);
  if (m_document) m_document->IndexName(this);
}

void CVsmActivity::BeginUpdate() {
  CSubject<CVsmActivity>::BeginUpdate();
  CSubject<CDataItem>::BeginUpdate();
}

// Every BeginUpdate needs its EndUpdate, as both subjects are held. The activity's own observers
// are released before the data-item observers, the same order a setter uses.
void CVsmActivity::EndUpdate() {
  CSubject<CVsmActivity>::EndUpdate();
  CSubject<CDataItem>::EndUpdate();
}

// Makes the link if nobody has asked for it yet, so that the "Hyperlink" entry has an object to
// write.
void CVsmActivity::OnPreSave(CPersistStorage*) { EnsureHyperlink(m_hyperlink); }

// Without a document, tag and index wait until the activity is added to one; the attached data
// item is observed in either case.
void CVsmActivity::OnPostLoad(CPersistStorage*) {
  if (m_document) {
    if (m_tag == -1) m_tag = m_document->GetNextID();
    // The load wrote m_name directly, so the index has not heard of it through StoreName.
    m_document->IndexName(this);
  }
  ObserveAttachedDataItem();
}

void CVsmActivity::AssignText(std::u16string& field, const char16_t* value, const char16_t* key) {
  AssignRecordText(*this, field, value, key);
}

// The early return keeps an unchanged number from notifying or marking anything dirty.
void CVsmActivity::AssignNumber(LONG& field, int value, const char16_t* key) {
  if (field == value) return;
  field = value;
  NotifyRecordChange(*this, key);
}

// The table comes first, then the two made values; "dataid" is written with braces. A null key
// counts as empty and matches nothing. The result is a copy, so a later GetPath call does not
// disturb it.
std::u16string CVsmActivity::GetPropertyImpl(const char16_t* keyText, EPropertyAccessOption) {
  const std::u16string_view key = RecordText(keyText);
  if (const CShapeKey* entry = FindShapeKey(key)) return (this->*entry->get)();
  if (key == u"dataid") return groundwork::GUIDToString(GetGUID(), /*withoutBraces=*/false);
  if (key == u"path") return GetPath();
  return {};
}

// The distance from the start of the table: "name" gives 0, "caption" 1 and "defect" 32. "dataid"
// and "path" give -1, since no field holds them.
int CVsmActivity::StoredTextKey(std::u16string_view key) const {
  const CShapeKey* entry = FindShapeKey(key);
  return entry ? static_cast<int>(entry - kShapeKeys) : -1;
}

// Accepts any number, including the -1 of StoredTextKey, and returns an empty view outside the
// table. The view points into the field itself and ends with the next change of that field.
std::u16string_view CVsmActivity::StoredText(int key) const {
  if (key < 0 || key >= static_cast<int>(std::size(kShapeKeys))) return {};
  return (this->*kShapeKeys[key].get)();
}

// Because the setter does the work, writing "name" ends automatic naming and writing "caption" may
// renew the name. The value is copied first: the setter gets a terminated text that lasts through
// its notifications, even if the caller's pointer leads into a field being changed.
void CVsmActivity::SetPropertyImpl(const char16_t* keyText, const char16_t* value, EPropertyAccessOption) {
  if (const CShapeKey* entry = FindShapeKey(RecordText(keyText)))
    (this->*entry->set)(std::u16string(RecordText(value)).c_str());
}
