#include "presenters/tools/ToolViewModelFactory.h"

#include "presenters/tools/HomeViewModel.h"
#include "presenters/tools/ToolViewModels.h"

namespace presenters {

template <ESKUType E>
IBallotViewModel* CToolViewModelFactory<E>::CreateBallotViewModel() {
  return new CBallotViewModel<E>(m_resolver);
}

template <ESKUType E>
IBrainstormViewModel* CToolViewModelFactory<E>::CreateBrainstormViewModel() {
  return new CBrainstormViewModel<E>(m_resolver);
}

template <ESKUType E>
CFormViewModel* CToolViewModelFactory<E>::CreateFormViewModel() {
  return new CFormToolViewModel<E>(m_resolver);
}

template <ESKUType E>
IHomeViewModel* CToolViewModelFactory<E>::CreateHomeViewModel() {
  return new ByEdition<E, CTraditionalHomeViewModel, CTessarinHomeViewModel>(m_application);
}

template <ESKUType E>
IMultiValueDataViewModel* CToolViewModelFactory<E>::CreateMultiValueDataViewModel(IDependencyResolver* viewResolver) {
  return new CMultiValueDataViewModel<E>(viewResolver);
}

template <ESKUType E>
IMultiValueDataViewModel* CToolViewModelFactory<E>::CreateSingleValueDataViewModel(IDependencyResolver* viewResolver) {
  return new CSingleValueDataViewModel<E>(viewResolver);
}

template <ESKUType E>
IMultiValueDataViewModel* CToolViewModelFactory<E>::CreateProjectDataViewModel(IDependencyResolver* viewResolver) {
  return new CProjectDataViewModel<E>(viewResolver);
}

template <ESKUType E>
IPresentationViewModel* CToolViewModelFactory<E>::CreatePresentationViewModel() {
  return new CPresentationViewModel<E>(m_resolver);
}

template <ESKUType E>
IProcessMapDataViewModel* CToolViewModelFactory<E>::CreateProcessMapDataViewModel(IDependencyResolver* viewResolver) {
  return new CProcessMapDataViewModel<E>(viewResolver);
}

template <ESKUType E>
IProcessMapViewModel* CToolViewModelFactory<E>::CreateProcessMapViewModel() {
  return new CProcessMapViewModel<E>(m_resolver);
}

template <ESKUType E>
ITasksViewModel* CToolViewModelFactory<E>::CreateTasksViewModel(IDependencyResolver* viewResolver) {
  return new CTasksViewModel<E>(viewResolver);
}

template <ESKUType E>
ITeamViewModel* CToolViewModelFactory<E>::CreateTeamViewModel(IDependencyResolver* viewResolver) {
  return new CTeamViewModel<E>(viewResolver);
}

template <ESKUType E>
IValueStreamMapViewModel* CToolViewModelFactory<E>::CreateValueStreamMapViewModel() {
  return new CValueStreamMapViewModel<E>(m_resolver);
}

template <ESKUType E>
IYMetricsViewModel* CToolViewModelFactory<E>::CreateYMetricsViewModel() {
  return new CYMetricsViewModel<E>();
}

template class CToolViewModelFactory<skuTraditional>;
template class CToolViewModelFactory<skuTessarin>;

}  // namespace presenters
