#pragma once
// What the project tree takes from the application: the new-from-template command, the
// tool view model factory it hands every tool view, and the phase-coach view model it
// hands every coach window. Owned by the application view model; holds nothing it owns.

#include "presenters/application/ApplicationViewModel.h"

namespace presenters {

class IPhaseCoachViewModel;

class CProjectManagerViewModel : public virtual ICommandProvider {
 public:
  CProjectManagerViewModel(IToolViewModelFactory* toolFactory, ICommandProvider* commandProvider,
                           IPhaseCoachViewModel* phaseCoach)
      : m_commandProvider(commandProvider), m_toolFactory(toolFactory), m_phaseCoach(phaseCoach) {}
  virtual ~CProjectManagerViewModel() = default;

  // The command provider's.
  ICommand* GetNewTemplateCommand() override { return m_commandProvider->GetNewTemplateCommand(); }
  IToolViewModelFactory* GetToolFactory() { return m_toolFactory; }
  IPhaseCoachViewModel* GetPhaseCoachViewModel() { return m_phaseCoach; }

 private:
  ICommandProvider* m_commandProvider;   // not owned: the application view model
  IToolViewModelFactory* m_toolFactory;  // not owned
  IPhaseCoachViewModel* m_phaseCoach;    // not owned
};

}  // namespace presenters
