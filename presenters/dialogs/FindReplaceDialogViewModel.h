#pragma once
// The messages the find-and-replace dialog shows when a pass over the document or the
// selection ends; they name the product, so each edition has its own. One view model
// serves every find-and-replace dialog while the program runs. Each text is loaded anew
// on every call.

#include <string>

#include "presenters/PresentersStrings.h"
#include "presenters/dialogs/GenericDialogViewModel.h"

namespace presenters {

class IFindReplaceDialogViewModel : public virtual IGenericDialogViewModel {
 public:
  ~IFindReplaceDialogViewModel() override = default;
  // The item was found at least once during the pass.
  virtual std::u16string GetSelectionSearchedMessage() = 0;
  virtual std::u16string GetDocumentSearchedMessage() = 0;
  // It was not found.
  virtual std::u16string GetSelectionNotFoundMessage() = 0;
  virtual std::u16string GetDocumentNotFoundMessage() = 0;
};

// The four message ids of an edition.
struct FindReplaceMessages {
  unsigned int selectionSearched;
  unsigned int documentSearched;
  unsigned int selectionNotFound;
  unsigned int documentNotFound;
};

// Both editions' classes: `Generic` is the edition's generic dialog view model.
template <class Generic>
class CFindReplaceDialogViewModel : public IFindReplaceDialogViewModel, public Generic {
 public:
  std::u16string GetSelectionSearchedMessage() override { return Load(m_messages.selectionSearched); }
  std::u16string GetDocumentSearchedMessage() override { return Load(m_messages.documentSearched); }
  std::u16string GetSelectionNotFoundMessage() override { return Load(m_messages.selectionNotFound); }
  std::u16string GetDocumentNotFoundMessage() override { return Load(m_messages.documentNotFound); }

 protected:
  explicit CFindReplaceDialogViewModel(const FindReplaceMessages& messages) : m_messages(messages) {}

 private:
  static std::u16string Load(unsigned int id) { return LoadPresentersString(id); }
  FindReplaceMessages m_messages;
};

class CTraditionalFindReplaceDialogViewModel : public CFindReplaceDialogViewModel<CTraditionalGenericDialogViewModel> {
 public:
  CTraditionalFindReplaceDialogViewModel();
};

class CTessarinFindReplaceDialogViewModel : public CFindReplaceDialogViewModel<CTessarinGenericDialogViewModel> {
 public:
  CTessarinFindReplaceDialogViewModel();
};

}  // namespace presenters
