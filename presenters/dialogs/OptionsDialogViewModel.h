#pragma once
// What the Tools > Options dialog takes from the view-model layer: which pages and
// controls the edition has (File Locations and the backup box on the desktop, the
// dashboard page on the server), the dashboard page's texts and remember-password flag,
// the eleven project-manager items of the open project, and the two custom dictionaries
// the dialog can clear. The project's items are kept in its property map under
// "\View\<name>" as "1" or "0"; Commit writes them back and hands them to the main
// window when they changed (which changes the project), and only then.

#include <memory>
#include <string>

#include "presenters/application/DashboardSettingsViewModel.h"
#include "presenters/application/Edition.h"
#include "presenters/dialogs/GenericDialogViewModel.h"

class IPropertyMap;

namespace presenters {

class IUpdateProjectManagerCallback;

// Which items the project manager shows for the open project.
class ProjectManagerState {
 public:
  // Every flag false.
  ProjectManagerState() = default;
  // Each flag true when the text under its key reads as the number 1 ("01" does, "yes"
  // does not); every flag false without a map.
  explicit ProjectManagerState(const IPropertyMap* map);
  // Writes every flag under its key, in order, as "1" or "0".
  void WriteTo(IPropertyMap& map) const;
  bool operator==(const ProjectManagerState&) const = default;

  bool ProjectToday = false;
  bool Team = false;
  bool Tasks = false;
  bool Financial = false;
  bool ProcessMap = false;
  bool YMetrics = false;
  bool RelatedDocs = false;
  bool Custom = false;
  bool ProjectData = false;
  bool ProjectSummary = false;
  bool CapabilityMetrics = false;
};

class IOptionsDialogViewModel : public virtual IGenericDialogViewModel {
 public:
  ~IOptionsDialogViewModel() override = default;
  virtual bool IsFileLocationsPageAvailable() = 0;
  virtual bool IsBackupOptionAvailable() = 0;
  // Null in the desktop edition, which has no dashboard page.
  virtual IDashboardSettingsViewModel* GetDashboardSettingsViewModel() = 0;
  // What the dialog edits; owned by the view model.
  virtual ProjectManagerState* GetProjectManagerState() = 0;
  virtual void Commit() = 0;
  // Built anew on every call.
  virtual std::u16string GetUserDictionaryPath() = 0;
  virtual std::u16string GetProjectDictionaryPath() = 0;
  // The dashboard page's texts; empty in the desktop edition.
  virtual std::u16string GetDashboardPageCaption() = 0;
  virtual std::u16string GetDashboardSettingsCaption() = 0;
  virtual std::u16string GetDashboardUrlLabel() = 0;
  virtual std::u16string GetRememberPasswordCaption() = 0;
};

// What both editions share. `Generic` is the edition's generic dialog view model.
template <class Generic>
class COptionsDialogViewModel : public IOptionsDialogViewModel, public Generic {
 public:
  ~COptionsDialogViewModel() override;

  bool IsFileLocationsPageAvailable() override { return m_edition == skuTraditional; }
  bool IsBackupOptionAvailable() override { return m_edition == skuTraditional; }
  IDashboardSettingsViewModel* GetDashboardSettingsViewModel() override { return m_dashboardSettings.get(); }
  ProjectManagerState* GetProjectManagerState() override { return m_projectManagerState.get(); }
  // Saves the dashboard settings (server edition), writes the items into the open
  // project's map, and hands them to the main window, also without a project.
  void Commit() override;
  std::u16string GetUserDictionaryPath() override;
  std::u16string GetProjectDictionaryPath() override;
  std::u16string GetDashboardPageCaption() override;
  std::u16string GetDashboardSettingsCaption() override;
  std::u16string GetDashboardUrlLabel() override;
  std::u16string GetRememberPasswordCaption() override;

 protected:
  // `dashboardSettings` is made first (and may throw) by the server edition; null on the
  // desktop. The open project's map and the main window's update callback are optional.
  COptionsDialogViewModel(ESKUType edition, IDependencyResolver* resolver,
                          std::unique_ptr<CDashboardSettingsViewModel> dashboardSettings);

 private:
  std::u16string ServerText(unsigned int id) const;

  ESKUType m_edition;
  std::unique_ptr<CDashboardSettingsViewModel> m_dashboardSettings;  // server edition only
  IPropertyMap* m_propertyMap;                                       // not owned; null without a project
  std::unique_ptr<ProjectManagerState> m_projectManagerState;
  IUpdateProjectManagerCallback* m_updateCallback;  // not owned: the main window
};

class CTraditionalOptionsDialogViewModel : public COptionsDialogViewModel<CTraditionalGenericDialogViewModel> {
 public:
  explicit CTraditionalOptionsDialogViewModel(IDependencyResolver* resolver);
};

class CTessarinOptionsDialogViewModel : public COptionsDialogViewModel<CTessarinGenericDialogViewModel> {
 public:
  // Throws the dashboard settings' "Cannot resolve dependency" errors.
  explicit CTessarinOptionsDialogViewModel(IDependencyResolver* resolver);
};

}  // namespace presenters
