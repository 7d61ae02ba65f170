/*
 * Keeps the formula properties of a data store up to date. SetDataStore reads the formulas from
 * the catalog, sorts them by what they read, orders them by dependency, runs them all and then
 * starts to follow the data items. From then on a changed property or an added or removed item
 * reruns the formulas concerned, at once or, between BeginUpdate and EndUpdate, when the outermost
 * update ends. StoreResults writes under such an update itself, so one formula's results set off
 * the formulas that read them, column by column. Renames in the catalog are carried into the
 * formula texts.
 */
#include "core/formulas/CustomFormulaFieldExecutor.h"

#include <algorithm>
#include <utility>

#include "core/CoreStrings.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomDefChange.h"
#include "core/formulas/FormulaErrorMessage.h"
#include "core/formulas/FormulaResultText.h"
#include "core/formulas/FormulaText.h"
#include "core/formulas/FormulaVariables.h"
#include "core/formulas/GlobalDataFormulaHost.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItemsOfType.h"
#include "core/globaldata/Filter.h"
#include "formula/FormulaDependencies.h"
#include "formula/FormulaEngine.h"
#include "formula/ValueReaders.h"
#include "groundwork/NumberUtil.h"

namespace {

// Paths have the form "/type/property": "/Task/Cost" gives "Task".
std::u16string ItemTypeOf(const std::u16string& path) {
  std::u16string type, property;
  SplitDataSrcPath(path.c_str(), type, property);
  return type;
}

// A null item or type name becomes an empty string, since a std::u16string must not be built from
// a null pointer.
std::u16string TypeOf(CDataItem* item) {
  const char16_t* type = item ? item->GetItemType() : nullptr;
  return type ? type : u"";
}

// Property flags come back as text; this turns one into the number that the CONTROLTYPE_ and
// DATAFORMAT_ constants are compared with.
int FlagNumber(CCatalogItem* catalogItem, const std::u16string& key, int flag) {
  return groundwork::BaseStrToInt(catalogItem->GetPropertyFlag(key.c_str(), flag, nullptr).c_str(), 0);
}

// Every occurrence of the pattern outside a quoted text literal replaced.
std::u16string ReplaceOutsideQuotes(std::u16string text, const std::u16string& pattern,
                                    const std::u16string& replacement) {
  // An empty pattern is found at every position, so the loop below could go on without end.
  if (pattern.empty()) return text;
  std::size_t at = text.find(pattern);
  while (at != std::u16string::npos) {
    if (IsInsideQuotes(text.c_str(), static_cast<int>(at))) {
      at = text.find(pattern, at + 1);
      continue;
    }
    text.replace(at, pattern.size(), replacement);
    // The search goes on behind the inserted text, so a replacement that contains the pattern is
    // not replaced again: "a" to "aa" turns "a+a" into "aa+aa" and stops.
    at = text.find(pattern, at + replacement.size());
  }
  return text;
}

}  // namespace

// One executor for the whole process, built on the first call and destroyed at program exit.
CCustomFormulaFieldExecutor& CCustomFormulaFieldExecutor::Instance() {
  static CCustomFormulaFieldExecutor executor;
  return executor;
}

// Detaching happens here, while the members are still alive, because it calls back into
// RemoveSubject, which changes the observed sets.
CCustomFormulaFieldExecutor::~CCustomFormulaFieldExecutor() {
  DetachDataItems();
  DetachCatalogItems();
  m_pEngine.Reset();
}

// Binds the executor to a store, or to none when null. The old formulas are dropped and the old
// subjects detached before the new store is set. The order at the end matters:
// FindCircularFormulas needs the maps that AddFormula fills, RunAll needs the run order it builds,
// and the items are attached last so that the writes of the full run do not come back as change
// notifications.
void CCustomFormulaFieldExecutor::SetDataStore(CDataStore* store) {
  m_mapDependents.clear();
  m_mapNoVariableFormulas.clear();
  m_setReferencedTypes.clear();
  m_vecRunOrder.clear();
  m_mapOtherTypeFormulas.clear();
  DetachDataItems();
  DetachCatalogItems();
  m_pDataStore = store;
  if (!store) return;

  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  if (CCatalogItems* catalogItems = store->GetCatalogItems()) {
    catalogItems->Attach(static_cast<CObserver<CCatalogItems>*>(this));
    m_observedCatalogCollection = catalogItems;
    const uint32_t count = static_cast<uint32_t>(catalogItems->GetCount());
    for (uint32_t i = 0; i < count; ++i) {
      CCatalogItem* catalogItem = catalogItems->GetAt(i);
      if (!catalogItem) continue;
      catalogItem->Attach(static_cast<CObserver<CCatalogItem>*>(this));
      const std::u16string type = catalogItem->GetItemFlag(IF_TYPE);
      for (const std::u16string& key : catalogItem->GetPropertyList()) {
        if (FlagNumber(catalogItem, key, PF_CONTROLTYPE) != CONTROLTYPE_FORMULA) continue;
        const std::u16string formula = catalogItem->GetPropertyFlag(key.c_str(), PF_FORMULA, nullptr);
        // The target is written in the same "/type/property" form as the variables of formulas, so
        // a result written to it can be looked up as the input of other formulas.
        const std::u16string target = u"/" + type + u"/" + key;
        AddFormula(formula, target);
        pairs.emplace_back(target, formula);
      }
    }
  }
  FindCircularFormulas(pairs);
  RunAll();
  AttachDataItems();
}

void CCustomFormulaFieldExecutor::EndUpdate() {
  // An EndUpdate without its BeginUpdate must not leave the executor holding changes that
  // no later EndUpdate would ever run.
  if (m_iUpdateCount <= 0) return;
  // Updates nest, and only the outermost end runs anything: after two BeginUpdate calls the first
  // EndUpdate goes from 2 to 1 and returns, the second reaches 0 and goes on.
  if (--m_iUpdateCount != 0) return;
  // Both sets are emptied before the runs, because each run that stores results opens and ends an
  // update of its own. That inner EndUpdate would otherwise find the same entries and run them
  // again; now it sees just the changes its own writes made.
  const std::set<std::u16string> types = std::exchange(m_setChangedTypes, {});
  const std::set<std::u16string> paths = std::exchange(m_setChangedPaths, {});
  for (const std::u16string& type : types) RunForItemType(type);
  for (const std::u16string& path : paths) RunDependents(path);
}

// Files the formula by what has to happen for it to run again. One that reads variables is entered
// under each of them, so "[/Task/A] + [/Task/B]" reruns when either column changes. One without
// variables depends only on which items its target type has.
void CCustomFormulaFieldExecutor::AddFormula(const std::u16string& formula, const std::u16string& target) {
  std::set<std::u16string> variables;
  ExtractVariablesInFormula(formula.c_str(), variables);
  if (variables.empty()) {
    m_mapNoVariableFormulas.emplace(target, formula);
    return;
  }
  const CFormulaInfo info{formula, target, false};
  const std::u16string ownType = ItemTypeOf(target);
  bool sameType = false;
  for (const std::u16string& variable : variables) {
    m_mapDependents[variable].push_back(info);
    const std::u16string type = ItemTypeOf(variable);
    m_setReferencedTypes.insert(type);
    if (type == ownType) sameType = true;
  }
  // A formula that reads nothing of its own type is not reached through m_mapDependents when an
  // item of the target type is added. With target "/Order/Total" reading "/Line/Price", a new
  // Order gets its total only through this map, which RunForItemType goes through.
  if (!sameType) m_mapOtherTypeFormulas.emplace(target, formula);
}

// Works out the order of a full run and which formulas are circular. Each pair goes to the
// dependency calculation as an assignment, "[/Task/Total] = ...", so that it can tie a formula's
// output to the formulas that read it. Level -1 means no usable level; after the correction for
// formulas without variables it is taken as circular.
void CCustomFormulaFieldExecutor::FindCircularFormulas(
    const std::vector<std::pair<std::u16string, std::u16string>>& pairs) {
  m_vecRunOrder.clear();
  const auto dependencies = platform::ComPtr<IFormulaDependencies>::Adopt(CreateFormulaDependencies());
  std::vector<int> levels;
  if (dependencies) {
    std::vector<std::u16string> texts;
    texts.reserve(pairs.size());
    for (const auto& [target, formula] : pairs) texts.push_back(u"[" + target + u"] = " + formula);
    dependencies->ComputeLevels(texts, levels);
  }
  // Without levels every formula stands at level 0, in the order read.
  if (!dependencies) levels.assign(pairs.size(), 0);
  // Keeps one level per pair, so the loops below can index both lists alike; a level that was not
  // delivered counts as -1.
  levels.resize(pairs.size(), -1);
  // A formula that does not parse reads nothing and takes part in no cycle: it runs, and
  // says so with its syntax error.
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto found = m_mapNoVariableFormulas.find(pairs[i].first);
    // The text is compared as well as the target, because the map keeps only the first formula of
    // a target that occurs twice.
    if (levels[i] == -1 && found != m_mapNoVariableFormulas.end() && found->second == pairs[i].second) levels[i] = 0;
  }
  // Starting at -1 makes the bucket count below 0 when there are no formulas or all are circular.
  int highest = -1;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (levels[i] == -1) MarkCircular(pairs[i].second, pairs[i].first);
    highest = std::max(highest, levels[i]);
  }
  // The order of a full run: level by level, formulas on a cycle last.
  std::vector<std::vector<std::size_t>> byLevel(static_cast<std::size_t>(highest + 1));
  // Levels {1, 0, -1, 1} give the run order 1, 0, 3, 2: level 0 first, then level 1 in the order
  // read, then the circular one.
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (levels[i] >= 0) byLevel[static_cast<std::size_t>(levels[i])].push_back(i);
  for (const std::vector<std::size_t>& level : byLevel)
    for (std::size_t i : level) m_vecRunOrder.push_back({pairs[i].second, pairs[i].first, false});
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (levels[i] == -1) m_vecRunOrder.push_back({pairs[i].second, pairs[i].first, true});
}

// A formula has one copy under every variable it reads, and all of them must carry the flag, or a
// change of one variable would still evaluate it. Text and target are both compared, since several
// targets may use the same text.
void CCustomFormulaFieldExecutor::MarkCircular(const std::u16string& formula, const std::u16string& target) {
  for (auto& [path, infos] : m_mapDependents)
    for (CFormulaInfo& info : infos)
      if (info.m_sFormula == formula && info.m_sTarget == target) info.m_bCircular = true;
}

// Evaluates one formula for its whole target column. The engine is created on first use and kept
// for later runs. When evaluation returns no values object, nothing is stored and the items keep
// what they had.
void CCustomFormulaFieldExecutor::RunFormula(const std::u16string& formula, const std::u16string& target) {
  if (!m_pEngine) m_pEngine = platform::ComPtr<IFormulaEngine>::Adopt(CreateFormulaEngine());
  if (!m_pEngine) return;
  ++m_formulaRuns;
  CGlobalDataFormulaHost host(m_pDataStore, target.c_str());
  // The engine takes a leading name for the formula's output: give it one of its own.
  const std::u16string text = u"dummy_output_var_name = " + formula;
  if (const auto values = platform::ComPtr<IFormulaValues>::Adopt(m_pEngine->Evaluate(text.c_str(), &host)))
    StoreResults(values.get(), target);
}

// Spreads the values over the items of the target type by position, so the k-th value belongs to
// the k-th item that ItemsOfType returns. Without items, or without a catalog item to give the
// data format, nothing is written.
void CCustomFormulaFieldExecutor::StoreResults(IFormulaValues* values, const std::u16string& target) {
  if (!m_pDataStore) return;
  std::u16string type, property;
  SplitDataSrcPath(target.c_str(), type, property);
  std::vector<CDataItem*> items = ItemsOfType(type);
  CCatalogItem* catalogItem = items.empty() ? nullptr : items.front()->GetCatalogItem();
  if (!catalogItem) return;
  const int dataFormat = FlagNumber(catalogItem, property, PF_DATAFORMAT);
  const char16_t* key = property.c_str();
  // The items of this store and type share the store's catalog item of the type, so the
  // control type is read once.
  const int controlType = CDataItem::ControlTypeOf(m_pDataStore->GetCatalogItemByType(type.c_str()), key);
  // The control type read above holds only for items of this store; an item that belongs to
  // another store goes through the plain SetProperty.
  const auto write = [&](CDataItem* item, const char16_t* text, CDataItem::EPropertyAccessOption option) {
    if (item->GetDataStore() == m_pDataStore)
      item->SetPropertyOfControlType(key, text, controlType, option);
    else
      item->SetProperty(key, text, option);
  };

  // The writes are held, so that the formulas that read this column run once, on the
  // finished column, not once per item on a half-written one.
  struct Hold {
    // The destructor ends the update on every way out, the early return for a wrong count
    // included; a count left above 0 would keep later changes waiting.
    CCustomFormulaFieldExecutor& executor;
    explicit Hold(CCustomFormulaFieldExecutor& e) : executor(e) { executor.BeginUpdate(); }
    ~Hold() { executor.EndUpdate(); }
  } hold(*this);
  const int n = static_cast<int>(items.size());
  const int c = values->GetCount();
  // One value goes to all items, and n values go to n items one by one. Anything else cannot be
  // matched: with 5 items and 3 values, all 5 get the message and no value is stored.
  if (c != 1 && c != n) {
    const std::u16string message = CoreString(IDS_FORMULA_COUNT_MISMATCH);
    for (CDataItem* item : items) write(item, message.c_str(), CDataItem::paoFormulaMessage);
    return;
  }
  for (int i = 0; i < n; ++i) {
    CDataItem* item = items[static_cast<std::size_t>(i)];
    const int k = c == 1 ? 0 : i;
    // A missing value shows its own error text in its item only; the other items still get their
    // values.
    if (values->GetType(k) == vtMissing) {
      const std::u16string message = GetFormulaErrorMessage(values->GetMissingCode(k), values->GetMissingMessage(k));
      write(item, message.c_str(), CDataItem::paoFormulaMessage);
      continue;
    }
    std::u16string text;
    bool failed = false;
    // Whole-number fields take numbers as decimal ones do, rounded as SETDATA rounds.
    if (dataFormat == DATAFORMAT_FLOAT || dataFormat == DATAFORMAT_INT) {
      double number = 0;
      if (!GetNumericValueAt(values, k, &number, /*bMissingAsNumber=*/false))
        failed = true;
      else if (dataFormat == DATAFORMAT_INT)
        text = WholeNumberResultText(number);
      else
        text = groundwork::DoubleToStr(number, groundwork::eRawFormat);
    } else if (dataFormat == DATAFORMAT_STRING) {
      failed = !GetStringValueAt(values, k, text);
    }
    // When a number cannot be read, the text is still empty here, so an empty value replaces the
    // old result before the message is written. A stale number does not stay behind the error.
    write(item, text.c_str(), CDataItem::paoDefault);
    if (failed) write(item, CoreString(IDS_FORMULA_TYPE_MISMATCH).c_str(), CDataItem::paoFormulaMessage);
  }
}

// The list is taken by value: a run can write data, and the notifications can lead back here or
// into SetDataStore, which clears the maps that the callers' lists come from.
void CCustomFormulaFieldExecutor::RunFormulas(std::vector<CFormulaInfo> infos) {
  for (const CFormulaInfo& info : infos) {
    if (!info.m_bCircular) {
      RunFormula(info.m_sFormula, info.m_sTarget);
      continue;
    }
    // A circular formula is not evaluated; the items of its target type get the message instead.
    std::u16string type, property;
    SplitDataSrcPath(info.m_sTarget.c_str(), type, property);
    const std::u16string message = CoreString(IDS_FORMULA_CIRCULAR);
    for (CDataItem* item : ItemsOfType(type))
      item->SetProperty(property.c_str(), message.c_str(), CDataItem::paoFormulaMessage);
  }
}

void CCustomFormulaFieldExecutor::RunAll() {
  // Each formula once, after the formulas whose results it reads; a copy, since a run may
  // re-enter the executor.
  const std::vector<CFormulaInfo> order = m_vecRunOrder;
  RunFormulas(order);
}

// The items of the types that formulas read are followed, and only they are asked for:
// items of other types that are still to be read (a project's tasks) stay so.
void CCustomFormulaFieldExecutor::AttachDataItems() {
  CDataItems* collection = m_pDataStore ? m_pDataStore->GetDataItemsAsLoaded() : nullptr;
  if (!collection) return;
  collection->Attach(static_cast<CObserver<CDataItems>*>(this));
  m_observedCollection = collection;
  // Depends on m_setReferencedTypes being filled, so AddFormula must have seen every formula
  // before this runs.
  for (const std::u16string& type : m_setReferencedTypes)
    for (CDataItem* item : m_pDataStore->GetDataItemsOfType(type.c_str()))
      item->Attach(static_cast<CObserver<CDataItem>*>(this));
}

// Works on a copy of the set, because each Detach comes back through RemoveSubject, which erases
// from m_observedItems and would invalidate the iteration.
void CCustomFormulaFieldExecutor::DetachDataItems() {
  const std::vector<CSubject<CDataItem>*> items(m_observedItems.begin(), m_observedItems.end());
  for (CSubject<CDataItem>* item : items) item->Detach(static_cast<CObserver<CDataItem>*>(this));
  m_observedItems.clear();
  // Forgotten before the detach, so that RemoveSubject below sees a collection that is
  // not the observed one any more.
  if (CDataItems* collection = std::exchange(m_observedCollection, nullptr))
    collection->Detach(static_cast<CObserver<CDataItems>*>(this));
}

void CCustomFormulaFieldExecutor::DetachCatalogItems() {
  // Copied for the same reason as the data items: RemoveSubject erases from the set during the
  // loop.
  const std::vector<CSubject<CCatalogItem>*> items(m_observedCatalogItems.begin(), m_observedCatalogItems.end());
  for (CSubject<CCatalogItem>* item : items) item->Detach(static_cast<CObserver<CCatalogItem>*>(this));
  m_observedCatalogItems.clear();
  if (CCatalogItems* collection = std::exchange(m_observedCatalogCollection, nullptr))
    collection->Detach(static_cast<CObserver<CCatalogItems>*>(this));
}

// A path that no formula reads is normal and does nothing.
void CCustomFormulaFieldExecutor::RunDependents(const std::u16string& path) {
  auto it = m_mapDependents.find(path);
  if (it != m_mapDependents.end()) RunFormulas(it->second);
}

// Runs what depends on which items a type has. An added or removed item changes the length of the
// type's columns, so their readers run again; formulas that write to this type without reading
// from it run too, so that a new item gets its value. The maps are copied first, since a run may
// re-enter the executor and change them.
void CCustomFormulaFieldExecutor::RunForItemType(const std::u16string& type) {
  if (m_setReferencedTypes.count(type)) {
    const auto dependents = m_mapDependents;
    for (const auto& [path, infos] : dependents)
      if (ItemTypeOf(path) == type) RunFormulas(infos);
  }
  const auto noVariable = m_mapNoVariableFormulas;
  for (const auto& [target, formula] : noVariable)
    if (ItemTypeOf(target) == type) RunFormula(formula, target);
  const auto otherType = m_mapOtherTypeFormulas;
  for (const auto& [target, formula] : otherType)
    if (ItemTypeOf(target) == type) RunFormula(formula, target);
}

// Carries a renamed item type or property into the formulas that read it. The keys of
// m_mapDependents show which formulas are affected, and the new text goes into the PF_FORMULA flag
// of the target's catalog property. For a type rename, Task to Job turns "[/Task/Cost] * 2" into
// "[/Job/Cost] * 2".
void CCustomFormulaFieldExecutor::RenameInFormulas(const std::u16string& oldText, const std::u16string& newText,
                                                   bool itemType, const std::u16string& catalogType) {
  for (const auto& [path, infos] : m_mapDependents) {
    std::u16string variableType, variableProperty;
    SplitDataSrcPath(path.c_str(), variableType, variableProperty);
    std::u16string pattern, replacement;
    if (itemType && variableType == oldText) {
      // The closing slash keeps longer names apart: "[/Task/" does not match "[/TaskGroup/Cost]".
      pattern = u"[/" + oldText + u"/";
      replacement = u"[/" + newText + u"/";
    } else if (!itemType && variableType == catalogType && variableProperty == oldText) {
      // Only this type's property: "[/other/old]" of another type stays as it is.
      pattern = u"[/" + catalogType + u"/" + oldText + u"]";
      replacement = u"[/" + catalogType + u"/" + newText + u"]";
    } else {
      continue;
    }
    for (const CFormulaInfo& info : infos) {
      const std::u16string formula = ReplaceOutsideQuotes(info.m_sFormula, pattern, replacement);
      std::u16string targetType, targetProperty;
      SplitDataSrcPath(info.m_sTarget.c_str(), targetType, targetProperty);
      // When the target's own type is the renamed one, the catalog is asked for it by its new
      // name, while the stored target path still has the old one.
      const std::u16string lookupType = itemType && targetType == oldText ? newText : targetType;
      if (!m_pDataStore) continue;
      CCatalogItem* catalogItem = m_pDataStore->GetCatalogItemByType(lookupType.c_str());
      CCatalogProperty* property = catalogItem ? catalogItem->GetProperty(targetProperty.c_str()) : nullptr;
      if (property) property->SetPropertyFlag(PF_FORMULA, formula.c_str());
    }
  }
}

std::vector<CDataItem*> CCustomFormulaFieldExecutor::ItemsOfType(const std::u16string& type) const {
  return GetDataItemsOfType(m_pDataStore, type.c_str());
}

// For this hint the datum is the name of the changed property. During an update the paths gather
// in a set, so a hundred items written in one column leave a single entry and the readers of that
// column run once.
void CCustomFormulaFieldExecutor::OnNotify(CDataItem* item, int hint, std::intptr_t data) {
  if (hint != kNotifyChanged || !item || !data) return;
  const std::u16string path = u"/" + TypeOf(item) + u"/" + reinterpret_cast<const char16_t*>(data);
  if (m_iUpdateCount != 0)
    m_setChangedPaths.insert(path);
  else
    RunDependents(path);
}

// Notes each followed item, so that DetachDataItems can let go of exactly these without asking the
// store for its items again.
void CCustomFormulaFieldExecutor::AddSubject(CSubject<CDataItem>* subject) {
  CObserver<CDataItem>::AddSubject(subject);
  if (subject) m_observedItems.insert(subject);
}

// Takes the item off the list on detaching, so that DetachDataItems does not call it again later.
void CCustomFormulaFieldExecutor::RemoveSubject(CSubject<CDataItem>* subject) {
  CObserver<CDataItem>::RemoveSubject(subject);
  m_observedItems.erase(subject);
}

void CCustomFormulaFieldExecutor::RemoveSubject(CSubject<CDataItems>* subject) {
  CObserver<CDataItems>::RemoveSubject(subject);
  // A detach made by DetachDataItems has already cleared m_observedCollection and ends here; only
  // a collection that goes away by itself reaches the cleanup.
  if (subject != m_observedCollection || !subject) return;
  // The collection goes with its store: a store destroyed without being unbound first must
  // not leave the executor pointing at it.
  m_observedCollection = nullptr;
  m_pDataStore = nullptr;
  m_mapDependents.clear();
  m_mapNoVariableFormulas.clear();
  m_mapOtherTypeFormulas.clear();
  m_setReferencedTypes.clear();
  m_vecRunOrder.clear();
}

void CCustomFormulaFieldExecutor::AddSubject(CSubject<CCatalogItem>* subject) {
  CObserver<CCatalogItem>::AddSubject(subject);
  if (subject) m_observedCatalogItems.insert(subject);
}

void CCustomFormulaFieldExecutor::RemoveSubject(CSubject<CCatalogItem>* subject) {
  CObserver<CCatalogItem>::RemoveSubject(subject);
  m_observedCatalogItems.erase(subject);
}

// Only the pointer is forgotten, so that DetachCatalogItems does not detach from it later; the
// formulas already read stay in use.
void CCustomFormulaFieldExecutor::RemoveSubject(CSubject<CCatalogItems>* subject) {
  CObserver<CCatalogItems>::RemoveSubject(subject);
  if (subject && subject == m_observedCatalogCollection) m_observedCatalogCollection = nullptr;
}

// Follows membership of the collection. A new item is attached whatever its type; if no formula
// reads that type, its later changes find no dependents. Attaching or detaching comes before the
// formulas run, so a new item's results are noticed and a removed item is no longer followed.
void CCustomFormulaFieldExecutor::OnNotify(CDataItems* collection, int hint, std::intptr_t data) {
  if ((hint != kNotifyMemberAdded && hint != kNotifyMemberRemoved) || !data) return;
  auto* item = reinterpret_cast<CDataItem*>(data);
  if (hint == kNotifyMemberAdded)
    item->Attach(static_cast<CObserver<CDataItem>*>(this));
  else
    item->Detach(static_cast<CObserver<CDataItem>*>(this));
  const std::u16string type = TypeOf(item);
  if (m_iUpdateCount != 0)
    m_setChangedTypes.insert(type);
  else
    RunForItemType(type);
}

// A changed document may have another store or none, so everything is rebuilt from the store it
// has now.
void CCustomFormulaFieldExecutor::OnNotify(CDataDocument* document, int hint, std::intptr_t data) {
  if (hint == kNotifyChanged && document) SetDataStore(document->GetDataStore());
}

// Only renames matter here; other changes to a catalog item leave the formula texts as they are.
// The hint has to be checked before the cast, because it alone tells what the datum points to.
void CCustomFormulaFieldExecutor::OnNotify(CCatalogItem* item, int hint, std::intptr_t data) {
  if ((hint != kNotifyChanged && hint != kNotifyPropertyChanged) || !item || !data) return;
  // Every datum of these kinds is a change record.
  const auto* change = reinterpret_cast<const CCustomDefChange*>(data);
  const auto kind = change->GetChangeType();
  if (kind != CCustomDefChange::ctItemTypeChanged && kind != CCustomDefChange::ctPropertyNameChanged) return;
  // The item's type limits a property rename to that type; for a type rename the argument is not
  // used.
  RenameInFormulas(change->GetOldValue(), change->GetNewValue(), kind == CCustomDefChange::ctItemTypeChanged,
                   item->GetItemFlag(IF_TYPE));
}

// Attaching lets later renames in the new catalog item be heard. Its formulas are not read here;
// SetDataStore does that for the whole catalog.
void CCustomFormulaFieldExecutor::OnNotify(CCatalogItems* collection, int hint, std::intptr_t data) {
  if (hint == kNotifyMemberAdded && data)
    reinterpret_cast<CCatalogItem*>(data)->Attach(static_cast<CObserver<CCatalogItem>*>(this));
}
