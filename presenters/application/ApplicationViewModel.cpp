#include "presenters/application/ApplicationViewModel.h"

#include "groundwork/ResourceUtil.h"
#include "presenters/application/ProjectManagerViewModel.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/commands/Command.h"
#include "presenters/dialogs/ApplicationDialogFactory.h"
#include "presenters/tools/GettingStartedTaskPaneViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"

namespace presenters {

CApplicationViewModel::CApplicationViewModel()
    : m_registryProxy(std::make_unique<groundwork::CWindowsRegistryProxy>()) {}

CApplicationViewModel::~CApplicationViewModel() {
  m_projectManagerViewModel.reset();
  for (std::unique_ptr<ICommand>* command : {&m_openCommand,
                                             &m_newTemplateCommand,
                                             &m_saveCommand,
                                             &m_saveProjectAsTemplateCommand,
                                             &m_reservedCommand,
                                             &m_saveToolAsTemplateCommand,
                                             &m_autoSaveCommand,
                                             &m_startupCommand,
                                             &m_closeProjectCommand,
                                             &m_getStartedCommand,
                                             &m_helpCommand,
                                             &m_contentsCommand,
                                             &m_webcastsCommand,
                                             &m_knowledgebaseCommand,
                                             &m_checkForUpdatesCommand,
                                             &m_feedbackCommand,
                                             &m_technicalSupportCommand,
                                             &m_onTheWebCommand,
                                             &m_contactUsCommand,
                                             &m_aboutCommand,
                                             &m_installTemplatesCommand,
                                             &m_launchDashboardCommand})
    command->reset();
  m_recentFilesViewModel.reset();
  m_gettingStartedViewModel.reset();
  m_toolViewModelFactory.reset();
  m_dialogFactory.reset();
  m_registryProxy.reset();
}

}  // namespace presenters
