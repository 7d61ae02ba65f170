#pragma once
// Makes the view model of each tool view, in the classes of the running edition. The
// application view model creates one factory per run and deletes it through this
// interface. Each create operation returns a new object that the caller owns and deletes
// through its interface.

#include "presenters/application/Edition.h"

namespace presenters {

class CFormViewModel;
class IApplicationViewModel;
class IBallotViewModel;
class IBrainstormViewModel;
class IDependencyResolver;
class IHomeViewModel;
class IMultiValueDataViewModel;
class IPresentationViewModel;
class IProcessMapDataViewModel;
class IProcessMapViewModel;
class ITasksViewModel;
class ITeamViewModel;
class IValueStreamMapViewModel;
class IYMetricsViewModel;

class IToolViewModelFactory {
 public:
  virtual ~IToolViewModelFactory() = default;
  virtual IBallotViewModel* CreateBallotViewModel() = 0;
  virtual IBrainstormViewModel* CreateBrainstormViewModel() = 0;
  virtual CFormViewModel* CreateFormViewModel() = 0;
  virtual IHomeViewModel* CreateHomeViewModel() = 0;
  // The data views pass their own resolver, which the view model asks first.
  virtual IMultiValueDataViewModel* CreateMultiValueDataViewModel(IDependencyResolver* viewResolver) = 0;
  virtual IMultiValueDataViewModel* CreateSingleValueDataViewModel(IDependencyResolver* viewResolver) = 0;
  virtual IMultiValueDataViewModel* CreateProjectDataViewModel(IDependencyResolver* viewResolver) = 0;
  virtual IPresentationViewModel* CreatePresentationViewModel() = 0;
  virtual IProcessMapDataViewModel* CreateProcessMapDataViewModel(IDependencyResolver* viewResolver) = 0;
  virtual IProcessMapViewModel* CreateProcessMapViewModel() = 0;
  virtual ITasksViewModel* CreateTasksViewModel(IDependencyResolver* viewResolver) = 0;
  virtual ITeamViewModel* CreateTeamViewModel(IDependencyResolver* viewResolver) = 0;
  virtual IValueStreamMapViewModel* CreateValueStreamMapViewModel() = 0;
  virtual IYMetricsViewModel* CreateYMetricsViewModel() = 0;
  // The resolver the factory was made with; not a new object.
  virtual IDependencyResolver* GetDependencyResolver() = 0;
};

// Both editions' factories: the document tools get the factory's resolver (the
// application view model's), the data and list tools the view's own, the home view model
// the application view model, the Y metrics nothing. Both references are borrowed.
template <ESKUType E>
class CToolViewModelFactory : public IToolViewModelFactory {
 public:
  CToolViewModelFactory(IDependencyResolver* resolver, IApplicationViewModel* application)
      : m_resolver(resolver), m_application(application) {}

  IBallotViewModel* CreateBallotViewModel() override;
  IBrainstormViewModel* CreateBrainstormViewModel() override;
  CFormViewModel* CreateFormViewModel() override;
  IHomeViewModel* CreateHomeViewModel() override;
  IMultiValueDataViewModel* CreateMultiValueDataViewModel(IDependencyResolver* viewResolver) override;
  IMultiValueDataViewModel* CreateSingleValueDataViewModel(IDependencyResolver* viewResolver) override;
  IMultiValueDataViewModel* CreateProjectDataViewModel(IDependencyResolver* viewResolver) override;
  IPresentationViewModel* CreatePresentationViewModel() override;
  IProcessMapDataViewModel* CreateProcessMapDataViewModel(IDependencyResolver* viewResolver) override;
  IProcessMapViewModel* CreateProcessMapViewModel() override;
  ITasksViewModel* CreateTasksViewModel(IDependencyResolver* viewResolver) override;
  ITeamViewModel* CreateTeamViewModel(IDependencyResolver* viewResolver) override;
  IValueStreamMapViewModel* CreateValueStreamMapViewModel() override;
  IYMetricsViewModel* CreateYMetricsViewModel() override;
  IDependencyResolver* GetDependencyResolver() override { return m_resolver; }

 private:
  IDependencyResolver* m_resolver;       // not owned
  IApplicationViewModel* m_application;  // not owned
};

class CTraditionalToolViewModelFactory : public CToolViewModelFactory<skuTraditional> {
 public:
  using CToolViewModelFactory::CToolViewModelFactory;
};

class CTessarinToolViewModelFactory : public CToolViewModelFactory<skuTessarin> {
 public:
  using CToolViewModelFactory::CToolViewModelFactory;
};

}  // namespace presenters
