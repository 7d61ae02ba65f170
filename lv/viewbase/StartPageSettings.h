#pragma once
// The user's choices for the project's start page, held in the settings store under
// "General\StartPage": the layout, and for each section whether it shows, whether it is
// collapsed and what it lists. Without a store every record stays zeroed: no section
// shows and the layout is the one-column page.

#include <string>
#include <string_view>
#include <vector>

class CCatalogItem;
class CDataStore;
class IRegistryService;

// Whether a section shows at all, and whether its content is folded away.
struct SSectionSettings {
  bool shown = false;
  bool collapsed = false;
};

// How far ahead unfinished items are listed when the due-date limit is on.
enum class EDueWindow { kOneWeek = 0, kTwoWeeks = 1, kNoLimit = 2 };
enum class EToolOrder { kRoadmap = 0, kDueDate = 1 };

// The filter that the task list and the tool list share. "all" is kept because the
// store holds it; only "mine" decides.
struct SItemFilterSettings : SSectionSettings {
  bool mine = false;
  bool all = false;
  bool completed = false;
  bool limitUncompleted = false;
  EDueWindow window = EDueWindow::kOneWeek;
  bool noDueDate = false;
  bool plannedDates = false;
};

struct SToolsSectionSettings : SItemFilterSettings {
  EToolOrder order = EToolOrder::kRoadmap;
};

// The estimated and the final value of each of the four measures.
struct SFinancialSectionSettings : SSectionSettings {
  bool estimatedHard = false, estimatedSoft = false, estimatedCosts = false, estimatedCashFlow = false;
  bool finalHard = false, finalSoft = false, finalCosts = false, finalCashFlow = false;
  // The user-made fields of the financial category: its attached catalog item (borrowed
  // from the project's data store; null without one) and the keys of the fields switched
  // on, in the item's order. The custom rows show when this list is not empty.
  CCatalogItem* customItem = nullptr;
  std::vector<std::u16string> customShown;
};

struct SStartPageSettings {
  // 1 loads the two-column page; the sections use their two-column form for any value
  // other than 0.
  int style = 0;
  SItemFilterSettings tasks;
  SToolsSectionSettings tools;
  SSectionSettings welcome;
  SSectionSettings variables;
  SSectionSettings ballots;
  SFinancialSectionSettings financial;
};

inline constexpr const char16_t* kStartPageKey = u"General\\StartPage";

// Brackets reads or writes of the store, so that it answers from one consistent state and
// writes them as one change.
class CSettingsUpdateScope {
 public:
  explicit CSettingsUpdateScope(IRegistryService& store);
  ~CSettingsUpdateScope();
  CSettingsUpdateScope(const CSettingsUpdateScope&) = delete;
  CSettingsUpdateScope& operator=(const CSettingsUpdateScope&) = delete;

 private:
  IRegistryService& m_store;
};

// Reads every record; a null store leaves `settings` zeroed.
SStartPageSettings ReadStartPageSettings(IRegistryService* store);

// The attached catalog item of the store's "financial" type, or null.
CCatalogItem* CustomFinancialItem(CDataStore* data);
// Finds the custom financial fields of `data` and which of them the store switches on.
void ReadCustomFinancialSettings(IRegistryService* store, CDataStore* data, SFinancialSectionSettings& financial);
// A custom financial field was renamed: a stored switch of the old name moves to the new
// one, switched on. False when there was nothing stored under the old name.
bool MoveCustomFinancialSwitch(IRegistryService* store, const std::u16string& oldName, const std::u16string& newName);

// The settings key name of a page section's toggle id ("task" -> "Tasks"); empty for an
// id the page does not use.
std::u16string_view SectionKeyOfToggleId(std::u16string_view toggleId);

// Stores the collapsed state that the page's toggle reported; false for an unknown id or
// a null store.
bool StoreSectionCollapsed(IRegistryService* store, std::u16string_view toggleId, bool collapsed);
