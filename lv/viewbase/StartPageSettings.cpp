#include "lv/viewbase/StartPageSettings.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataStore.h"
#include "servicehub/RegistryService.h"

namespace {

std::u16string Key(std::u16string_view section) {
  return std::u16string(kStartPageKey) + u"\\" + std::u16string(section);
}

class CSectionReader {
 public:
  CSectionReader(IRegistryService& store, std::u16string_view section) : m_store(store), m_key(Key(section)) {}
  bool Bool(const char16_t* item, bool fallback) { return m_store.GetBool(m_key.c_str(), item, fallback); }
  int Number(const char16_t* item) { return ReadSettingInt(&m_store, m_key.c_str(), item, 0); }
  SSectionSettings Section(const char16_t* showItem) { return {Bool(showItem, true), Bool(u"Collapsed", false)}; }

 private:
  IRegistryService& m_store;
  std::u16string m_key;
};

EDueWindow WindowOf(int index) {
  if (index == 0) return EDueWindow::kOneWeek;
  return index == 1 ? EDueWindow::kTwoWeeks : EDueWindow::kNoLimit;
}

struct SFilterItems {
  const char16_t* section;
  const char16_t* show;
  const char16_t* mine;
  const char16_t* all;
  const char16_t* completed;
  const char16_t* uncompleted;
  const char16_t* weeks;
  const char16_t* noDueDate;
  const char16_t* planned;
};
constexpr SFilterItems kTaskItems{u"Tasks",
                                  u"ShowTasks",
                                  u"MyTasks",
                                  u"AllTasks",
                                  u"CompletedTasks",
                                  u"UncompletedTasks",
                                  u"WeeksForTasksIndex",
                                  u"TasksNoDueDate",
                                  u"TasksPlannedDates"};
constexpr SFilterItems kToolItems{u"Tools",
                                  u"ShowStatus",
                                  u"MyTools",
                                  u"AllTools",
                                  u"CompletedTools",
                                  u"UncompletedTools",
                                  u"WeeksForToolsIndex",
                                  u"ToolsNoDueDate",
                                  u"ToolsPlannedDates"};

void ReadFilter(IRegistryService& store, const SFilterItems& items, SItemFilterSettings& out) {
  CSectionReader reader(store, items.section);
  static_cast<SSectionSettings&>(out) = reader.Section(items.show);
  out.mine = reader.Bool(items.mine, false);
  out.all = reader.Bool(items.all, true);
  out.completed = reader.Bool(items.completed, false);
  out.limitUncompleted = reader.Bool(items.uncompleted, false);
  out.window = WindowOf(reader.Number(items.weeks));
  out.noDueDate = reader.Bool(items.noDueDate, false);
  out.plannedDates = reader.Bool(items.planned, true);
}

SFinancialSectionSettings ReadFinancial(IRegistryService& store) {
  CSectionReader reader(store, u"Financial");
  SFinancialSectionSettings out;
  static_cast<SSectionSettings&>(out) = reader.Section(u"ShowFinancial");
  out.estimatedHard = reader.Bool(u"bEstimatedHardSavings", true);
  out.estimatedSoft = reader.Bool(u"bEstimatedSoftSavings", true);
  out.estimatedCosts = reader.Bool(u"bEstimatedImpCosts", true);
  out.estimatedCashFlow = reader.Bool(u"bEstimatedCashFlow", false);
  out.finalHard = reader.Bool(u"bFinalHardSavings", true);
  out.finalSoft = reader.Bool(u"bFinalSoftSavings", true);
  out.finalCosts = reader.Bool(u"bFinalImpCosts", true);
  out.finalCashFlow = reader.Bool(u"bFinalCashFlow", false);
  return out;
}

}  // namespace

SStartPageSettings ReadStartPageSettings(IRegistryService* store) {
  SStartPageSettings settings;
  if (!store) return settings;
  CSettingsUpdateScope scope(*store);
  settings.style = ReadSettingInt(store, kStartPageKey, u"Style", 0);
  settings.welcome = CSectionReader(*store, u"Welcome").Section(u"ShowWelcome");
  settings.financial = ReadFinancial(*store);
  ReadFilter(*store, kTaskItems, settings.tasks);
  ReadFilter(*store, kToolItems, settings.tools);
  settings.tools.order =
      CSectionReader(*store, u"Tools").Number(u"SortForToolsIndex") == 1 ? EToolOrder::kDueDate : EToolOrder::kRoadmap;
  settings.variables = CSectionReader(*store, u"Variables").Section(u"ShowVariables");
  settings.ballots = CSectionReader(*store, u"Ballots").Section(u"ShowBallots");
  return settings;
}

std::u16string_view SectionKeyOfToggleId(std::u16string_view toggleId) {
  static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 6> kKeys{{
      {u"welcome", u"Welcome"},
      {u"financial", u"Financial"},
      {u"variable", u"Variables"},
      {u"ballot", u"Ballots"},
      {u"task", u"Tasks"},
      {u"status", u"Tools"},
  }};
  for (const auto& [id, key] : kKeys)
    if (id == toggleId) return key;
  return {};
}

bool StoreSectionCollapsed(IRegistryService* store, std::u16string_view toggleId, bool collapsed) {
  const std::u16string_view section = SectionKeyOfToggleId(toggleId);
  if (!store || section.empty()) return false;
  return store->SetBool(Key(section).c_str(), u"Collapsed", collapsed);
}

CSettingsUpdateScope::CSettingsUpdateScope(IRegistryService& store) : m_store(store) { m_store.BeginUpdate(); }
CSettingsUpdateScope::~CSettingsUpdateScope() { m_store.EndUpdate(); }

CCatalogItem* CustomFinancialItem(CDataStore* data) {
  CCatalogItem* financial = data ? data->GetCatalogItemByType(u"financial") : nullptr;
  return financial ? financial->GetAttachedCatalogItem() : nullptr;
}

void ReadCustomFinancialSettings(IRegistryService* store, CDataStore* data, SFinancialSectionSettings& financial) {
  financial.customItem = CustomFinancialItem(data);
  financial.customShown.clear();
  if (!store || !financial.customItem) return;
  const std::u16string key = std::u16string(kStartPageKey) + u"\\Financial";
  for (const std::u16string& name : financial.customItem->GetPropertyList())
    if (store->GetBool(key.c_str(), name.c_str(), false)) financial.customShown.push_back(name);
}

bool MoveCustomFinancialSwitch(IRegistryService* store, const std::u16string& oldName, const std::u16string& newName) {
  const std::u16string key = std::u16string(kStartPageKey) + u"\\Financial";
  if (!store || oldName.empty() || !store->ItemExists(key.c_str(), oldName.c_str())) return false;
  store->DeleteItem(key.c_str(), oldName.c_str());
  store->SetBool(key.c_str(), newName.c_str(), true);
  return true;
}
