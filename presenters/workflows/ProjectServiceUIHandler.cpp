/*
 * Lets a project service call run without stopping for the user, and forwards just the import
 * summary to the main window's callback.
 */
#include "presenters/workflows/ProjectServiceUIHandler.h"

#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/MessageBoxStates.h"

namespace presenters {

void CProjectServiceUIHandler::QuerySaveChanges(const char16_t*, bool, bool* answer) {
  if (answer) *answer = true;
}

void CProjectServiceUIHandler::ShowImportSummary(CImportLVDSummary* summary, const char16_t* path) {
  // Resolved before the null test, so a missing callback throws even when there is no summary to
  // show.
  auto* callback = ResolveRequired<ICustomDataImportCallback>(m_resolver, IID_ICustomDataImportCallback);
  if (!summary || !path) return;
  CCustomDataImportSummaryState state(summary, path);
  callback->ShowImportSummary(state);
}

}  // namespace presenters
