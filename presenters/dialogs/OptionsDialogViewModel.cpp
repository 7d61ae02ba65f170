/*
 * Reads the project-manager flags out of the open project's property map, lets the dialog edit the
 * copy, and decides at Commit what goes back. One table ties flag to key, so reading and writing
 * cannot disagree on names. The template holds what both editions share; the two constructors at
 * the end fix the edition value and whether dashboard settings exist. The edition value then
 * steers the dictionary paths and the dashboard texts.
 */
#include "presenters/dialogs/OptionsDialogViewModel.h"

#include "core/document/PropertyMap.h"
#include "core/model/PersistError.h"
#include "groundwork/NumberUtil.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/SpellCheckDialogViewModel.h"

namespace presenters {
namespace {

// The items with their keys, in the order they are written.
constexpr struct {
  // A pointer to member lets the constructor and WriteTo walk this one table. A flag left out of
  // it would still count in the comparison in Commit, yet would be neither read nor stored.
  bool ProjectManagerState::*flag;
  const char16_t* key;
} kProjectManagerItems[] = {
    {&ProjectManagerState::ProjectToday, u"\\View\\ProjectToday"},
    {&ProjectManagerState::Team, u"\\View\\Team"},
    {&ProjectManagerState::Tasks, u"\\View\\Tasks"},
    {&ProjectManagerState::Financial, u"\\View\\Financial"},
    {&ProjectManagerState::ProcessMap, u"\\View\\ProcessMap"},
    {&ProjectManagerState::YMetrics, u"\\View\\YMetrics"},
    {&ProjectManagerState::RelatedDocs, u"\\View\\RelatedDocs"},
    {&ProjectManagerState::Custom, u"\\View\\Custom"},
    {&ProjectManagerState::ProjectData, u"\\View\\ProjectData"},
    {&ProjectManagerState::ProjectSummary, u"\\View\\ProjectSummary"},
    {&ProjectManagerState::CapabilityMetrics, u"\\View\\CapabilityMetrics"},
};

// The document model's map answers an absent key with an error rather than an empty
// text; either way the flag is false.
bool ReadFlag(const IPropertyMap& map, const char16_t* key) {
  try {
    // The comparison is with exactly 1, so a text that reads as 2 gives false, just as 0 does.
    return groundwork::StrToDouble(map.GetValue(key), groundwork::eRawFormat, 0) == 1;
  } catch (const CPersistError&) {
    return false;
  }
}

}  // namespace

ProjectManagerState::ProjectManagerState(const IPropertyMap* map) {
  if (!map) return;
  for (const auto& item : kProjectManagerItems) this->*item.flag = ReadFlag(*map, item.key);
}

void ProjectManagerState::WriteTo(IPropertyMap& map) const {
  for (const auto& item : kProjectManagerItems) map.SetValue(item.key, this->*item.flag ? u"1" : u"0");
}

// The state is built from m_propertyMap, not from the resolver, so the map has to stay declared
// before it in the class. Map and callback may both come out null, and Commit tests each before
// use.
template <class Generic>
COptionsDialogViewModel<Generic>::COptionsDialogViewModel(
    ESKUType edition, IDependencyResolver* resolver, std::unique_ptr<CDashboardSettingsViewModel> dashboardSettings)
    : m_edition(edition),
      m_dashboardSettings(std::move(dashboardSettings)),
      m_propertyMap(ResolveOptional<IPropertyMap>(resolver, IID_IPropertyMap)),
      m_projectManagerState(std::make_unique<ProjectManagerState>(m_propertyMap)),
      m_updateCallback(ResolveOptional<IUpdateProjectManagerCallback>(resolver, IID_IUpdateProjectManagerCallback)) {}

template <class Generic>
COptionsDialogViewModel<Generic>::~COptionsDialogViewModel() = default;

template <class Generic>
void COptionsDialogViewModel<Generic>::Commit() {
  // Saved before the early return below, so that dashboard changes are kept even when the
  // project's items are unchanged.
  if (m_dashboardSettings) m_dashboardSettings->Save();
  // The Management items are the project's; the other options are the user's settings, no
  // change of the project: the project is changed only when its choice of items is.
  if (m_propertyMap && ProjectManagerState(m_propertyMap) == *m_projectManagerState) return;
  // One changed flag rewrites every key. With "01" stored for Team, a Commit without changes
  // leaves "01" there, while switching Tasks on also turns it into "1". Without a map nothing is
  // compared or written, but the callback still runs.
  if (m_propertyMap) m_projectManagerState->WriteTo(*m_propertyMap);
  if (m_updateCallback) m_updateCallback->UpdateProjectManager(m_projectManagerState.get());
}

template <class Generic>
std::u16string COptionsDialogViewModel<Generic>::GetUserDictionaryPath() {
  return CustomDictionaryPath(m_edition, kUserDictionaryFile);
}

template <class Generic>
std::u16string COptionsDialogViewModel<Generic>::GetProjectDictionaryPath() {
  return CustomDictionaryPath(m_edition, kProjectDictionaryFile);
}

// Loads the string for skuTessarin only; the four dashboard texts below all come through here.
template <class Generic>
std::u16string COptionsDialogViewModel<Generic>::ServerText(unsigned int id) const {
  return m_edition == skuTessarin ? LoadPresentersString(id) : std::u16string();
}

template <class Generic>
std::u16string COptionsDialogViewModel<Generic>::GetDashboardPageCaption() {
  return ServerText(IDS_DASHBOARD_PAGE_CAPTION);
}

template <class Generic>
std::u16string COptionsDialogViewModel<Generic>::GetDashboardSettingsCaption() {
  return ServerText(IDS_DASHBOARD_SETTINGS_CAPTION);
}

template <class Generic>
std::u16string COptionsDialogViewModel<Generic>::GetDashboardUrlLabel() {
  return ServerText(IDS_DASHBOARD_URL_LABEL);
}

template <class Generic>
std::u16string COptionsDialogViewModel<Generic>::GetRememberPasswordCaption() {
  return ServerText(IDS_REMEMBER_PASSWORD_CAPTION);
}

// The member definitions above are visible in this source alone, so both editions' instantiations
// are made here; a further Generic needs its own line.
template class COptionsDialogViewModel<CTraditionalGenericDialogViewModel>;
template class COptionsDialogViewModel<CTessarinGenericDialogViewModel>;

// The null settings make Commit skip Save and GetDashboardSettingsViewModel return null.
CTraditionalOptionsDialogViewModel::CTraditionalOptionsDialogViewModel(IDependencyResolver* resolver)
    : COptionsDialogViewModel(skuTraditional, resolver, nullptr) {}

CTessarinOptionsDialogViewModel::CTessarinOptionsDialogViewModel(IDependencyResolver* resolver)
    : COptionsDialogViewModel(skuTessarin, resolver, std::make_unique<CDashboardSettingsViewModel>(resolver)) {}

}  // namespace presenters
