#pragma once
// Which sections the home page's settings dialog ("Customize Project Today") lists, with
// which captions, and which settings page belongs to each list entry. The server edition
// has no welcome section: its list starts with the status section. The list is fixed at
// construction; the section settings themselves live in the shared settings.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "presenters/dialogs/GenericDialogViewModel.h"

namespace presenters {

// The settings pages of the dialog.
enum EHomepageSection : int32_t {
  hsWelcome = 0,
  hsStatus = 1,
  hsFinancial = 2,
  hsTasks = 3,
  hsVariables = 4,
  hsBallots = 5,
};

class ICustomizeHomepageDialogViewModel : public virtual IGenericDialogViewModel {
 public:
  ~ICustomizeHomepageDialogViewModel() override = default;
  // The captions in list order.
  virtual std::vector<std::u16string> GetSectionNames() = 0;
  // The page of the entry at `index`; hsWelcome past the end of the list.
  virtual int32_t GetSectionPage(unsigned int index) = 0;
};

// Both editions' classes: `Generic` is the edition's generic dialog view model.
template <class Generic>
class CCustomizeHomepageDialogViewModel : public ICustomizeHomepageDialogViewModel, public Generic {
 public:
  std::vector<std::u16string> GetSectionNames() override;
  int32_t GetSectionPage(unsigned int index) override;

 protected:
  // Lists the sections from `first` to the last one.
  explicit CCustomizeHomepageDialogViewModel(EHomepageSection first);

 private:
  std::vector<std::pair<int32_t, std::u16string>> m_sections;
};

class CTraditionalCustomizeHomepageDialogViewModel
    : public CCustomizeHomepageDialogViewModel<CTraditionalGenericDialogViewModel> {
 public:
  CTraditionalCustomizeHomepageDialogViewModel() : CCustomizeHomepageDialogViewModel(hsWelcome) {}
};

class CTessarinCustomizeHomepageDialogViewModel
    : public CCustomizeHomepageDialogViewModel<CTessarinGenericDialogViewModel> {
 public:
  CTessarinCustomizeHomepageDialogViewModel() : CCustomizeHomepageDialogViewModel(hsStatus) {}
};

}  // namespace presenters
