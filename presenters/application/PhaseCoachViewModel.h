#pragma once
// The view model of the coach window, which shows the guidance pages of a project phase.
// The coach window asks it once for the command provider (for its new-from-template
// links) and calls PrepareCoach each time a page has finished loading.

#include "presenters/application/ApplicationViewModel.h"
#include "presenters/dialogs/GenericDialogViewModel.h"

namespace presenters {

// Implemented by the coach window.
class IPhaseCoach {
 public:
  // Compacts the loaded page to the window's narrow layout.
  virtual void CompactPage() = 0;

 protected:
  ~IPhaseCoach() = default;
};

class IPhaseCoachViewModel : public virtual IGenericDialogViewModel {
 public:
  ~IPhaseCoachViewModel() override = default;
  virtual void PrepareCoach(IPhaseCoach* coach) = 0;
  virtual ICommandProvider* GetCommandProvider() = 0;
};

// The desktop coach shows its pages as they load.
class CTraditionalPhaseCoachViewModel : public IPhaseCoachViewModel, public CTraditionalGenericDialogViewModel {
 public:
  explicit CTraditionalPhaseCoachViewModel(ICommandProvider* commandProvider) : m_commandProvider(commandProvider) {}
  void PrepareCoach(IPhaseCoach*) override {}
  ICommandProvider* GetCommandProvider() override { return m_commandProvider; }

 private:
  ICommandProvider* m_commandProvider;  // not owned: the application view model
};

// The server coach compacts every page it loads.
class CTessarinPhaseCoachViewModel : public IPhaseCoachViewModel, public CTessarinGenericDialogViewModel {
 public:
  explicit CTessarinPhaseCoachViewModel(ICommandProvider* commandProvider) : m_commandProvider(commandProvider) {}
  void PrepareCoach(IPhaseCoach* coach) override {
    if (coach) coach->CompactPage();
  }
  ICommandProvider* GetCommandProvider() override { return m_commandProvider; }

 private:
  ICommandProvider* m_commandProvider;  // not owned: the application view model
};

}  // namespace presenters
