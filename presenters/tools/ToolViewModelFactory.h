#pragma once
// Makes the view model of each tool view, in the classes of the running edition. The
// application view model creates one factory per run and deletes it through this
// interface. Declared ahead of the tool view models it creates: each create operation
// returns a new object that the caller owns and deletes through its interface.

namespace presenters {

class CFormViewModel;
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

}  // namespace presenters
