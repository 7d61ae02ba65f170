#include "presenters/dialogs/FindReplaceDialogViewModel.h"

namespace presenters {

CTraditionalFindReplaceDialogViewModel::CTraditionalFindReplaceDialogViewModel()
    : CFindReplaceDialogViewModel({IDS_SELECTION_SEARCHED_DESKTOP, IDS_DOCUMENT_SEARCHED_DESKTOP,
                                   IDS_SELECTION_NOT_FOUND_DESKTOP, IDS_DOCUMENT_NOT_FOUND_DESKTOP}) {}

CTessarinFindReplaceDialogViewModel::CTessarinFindReplaceDialogViewModel()
    : CFindReplaceDialogViewModel({IDS_SELECTION_SEARCHED_SERVER, IDS_DOCUMENT_SEARCHED_SERVER,
                                   IDS_SELECTION_NOT_FOUND_SERVER, IDS_DOCUMENT_NOT_FOUND_SERVER}) {}

}  // namespace presenters
