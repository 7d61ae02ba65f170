#include "presenters/dialogs/ApplicationDialogFactory.h"

#include "presenters/dialogs/AboutDialogViewModel.h"
#include "presenters/dialogs/FindReplaceDialogViewModel.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "presenters/dialogs/SpellCheckDialogViewModel.h"

namespace presenters {

template <class Options, class About, class SpellCheck, class FindReplace>
IGenericDialogViewModel* CApplicationDialogFactory<Options, About, SpellCheck, FindReplace>::CreateDialogViewModel(
    const GUID& dialogId) {
  if (dialogId == kOptionsDialogId) return new Options(m_resolver);
  if (dialogId == kAboutDialogId) return new About(m_resolver);
  if (dialogId == kSpellCheckDialogId) return new SpellCheck();
  if (dialogId == kFindReplaceDialogId) return new FindReplace();
  return nullptr;
}

template class CApplicationDialogFactory<CTraditionalOptionsDialogViewModel, CTraditionalAboutDialogViewModel,
                                         CTraditionalSpellCheckDialogViewModel, CTraditionalFindReplaceDialogViewModel>;
template class CApplicationDialogFactory<CTessarinOptionsDialogViewModel, CTessarinAboutDialogViewModel,
                                         CTessarinSpellCheckDialogViewModel, CTessarinFindReplaceDialogViewModel>;

}  // namespace presenters
