/*
 * Turns a user's answer, or a check of what is open, into the next step of a run. A question's
 * Execute builds its texts from string resources, hands a state object to a callback found through
 * the dependency resolver, and then executes one link with the same args. The Save As, duplicate
 * data and lost connection boxes leave their answer in the state, while the other questions return
 * it. Whatever later actions must know is written to args before the link executes.
 */
#include "presenters/workflows/QueryActions.h"

#include "groundwork/Format.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/ProductNameProvider.h"
#include "presenters/application/RelatedDocumentInfo.h"
#include "presenters/application/UICallbacks.h"
#include "presenters/dialogs/ResultInfo.h"

namespace presenters {

namespace {

std::u16string Text(unsigned int id) { return LoadPresentersString(id); }

ISaveUICallback* SaveCallback(IDependencyResolver* resolver) {
  return ResolveRequired<ISaveUICallback>(resolver, IID_ISaveUICallback);
}

std::u16string ProductName(IDependencyResolver* resolver) {
  return ResolveRequired<IProductNameProvider>(resolver, IID_IProductNameProvider)->GetProductName();
}

}  // namespace

void CConfirmAction::Execute(IActionArgs* args) {
  auto* callback = ResolveRequired<IConfirmationCallback>(m_resolver, IID_IConfirmationCallback);
  CConfirmMessageBoxState state(Text(IDS_INFORMATION_TITLE), Text(m_messageId), Text(IDS_OK_BUTTON), m_type);
  callback->ShowConfirmation(state);
  // The result record is not touched here, so actions after the notice still see the code that was
  // there before it.
  ExecuteLink(m_next, args);
}

void CQuerySaveAsAction::Execute(IActionArgs* args) {
  ISaveUICallback* callback = SaveCallback(m_resolver);
  // One flag selects both the question text and the callback method, so the two must stay in step.
  // The buttons and the meaning of the answer are the same for both questions.
  const bool checkedOut = m_question == EQuestion::kCheckedOut;
  CSaveAsMessageBoxState state(Text(IDS_INFORMATION_TITLE),
                               Text(checkedOut ? IDS_CHECKED_OUT_QUESTION : IDS_ITEM_DELETED_QUESTION),
                               Text(IDS_SAVE_AS_BUTTON), Text(IDS_DISCARD_BUTTON));
  if (checkedOut)
    callback->ShowCheckedOutMessage(state);
  else
    callback->ShowItemDeletedMessage(state);
  ExecuteLink(state.GetSaveAs() ? m_first : m_second, args);
}

void CQueryDuplicateDataAction::Execute(IActionArgs* args) {
  ISaveUICallback* callback = SaveCallback(m_resolver);
  CDuplicateDataMessageBoxState state(Text(IDS_WARNING_TITLE), Text(IDS_DUPLICATE_DATA_QUESTION),
                                      Text(IDS_CONTINUE_BUTTON), Text(IDS_CANCEL_BUTTON));
  callback->ShowDuplicateDataMessage(state);
  ExecuteLink(state.GetContinue() ? m_first : m_second, args);
}

void CQueryLostCommunicationAction::Execute(IActionArgs* args) {
  ISaveUICallback* callback = SaveCallback(m_resolver);
  CLostConnectionMessageBoxState state(Text(IDS_INFORMATION_TITLE), Text(IDS_LOST_CONNECTION_QUESTION),
                                       Text(IDS_SAVE_RECOVERY_FILE_BUTTON), Text(IDS_TRY_AGAIN_BUTTON));
  callback->ShowLostConnectionMessage(state);
  // The test is for the second link, unlike in the other two-way questions: m_second is Save
  // Recovery File and m_first is Try Again.
  ExecuteLink(state.GetSaveRecoveryFile() ? m_second : m_first, args);
}

void CQueryOpenReadOnlyAction::Execute(IActionArgs* args) {
  auto* callback = ResolveRequired<IOpenProjectReadOnlyCallback>(m_resolver, IID_IOpenProjectReadOnlyCallback);
  CBaseMessageBoxState state(Text(IDS_READ_ONLY_TITLE), Text(IDS_READ_ONLY_QUESTION), mbtInformation);
  // Any answer other than daYes takes the cancel link and leaves the record's flag as it was.
  const bool readOnly = callback->AskOpenReadOnly(state) == daYes;
  if (readOnly) WorkingRecord(args)->SetReadOnly(true);
  // Replaces the code recorded earlier in the run. It has to come before the link, since a reset
  // afterwards would wipe out a code recorded by the actions that follow.
  args->GetResultInfo()->SetResultCode(0);
  ExecuteLink(readOnly ? m_first : m_second, args);
}

void CQuerySaveAction::Execute(IActionArgs* args) {
  auto* callback = ResolveRequired<ISaveProjectDecisionCallback>(m_resolver, IID_ISaveProjectDecisionCallback);
  std::u16string name = args->GetProjectInfo()->GetServerPath();
  // A project without a server path has no name to put in the question, so the untitled text
  // stands in for it.
  if (name.empty()) name = Text(IDS_UNTITLED);
  CBaseMessageBoxState state(ProductName(m_resolver), groundwork::Format(Text(IDS_SAVE_PROJECT_QUESTION).c_str(), name),
                             mbtInformation);
  switch (callback->AskSaveProject(state)) {
    case daYes: ExecuteLink(m_save, args); return;
    case daNo:
      // Set before the discard link executes, so that actions on that branch can already read it.
      // Yes and Cancel leave the key alone.
      args->SetValue(kSkipSaveLocallyKey, kContextTrue);
      ExecuteLink(m_discard, args);
      return;
    case daCancel: ExecuteLink(m_cancel, args); return;
    default: return;  // no answer the question knows: the run ends here
  }
}

CRelatedDocumentCheckAction::CRelatedDocumentCheckAction(IDependencyResolver* resolver)
    : CTwoWayAction(resolver), m_checker(ResolveOptional<IRelatedDocumentInfo>(resolver, IID_IRelatedDocumentInfo)) {
  if (!m_checker) {
    // The fallback is owned by m_ownChecker, and m_checker merely points at it. Execute can
    // therefore use m_checker without asking where it came from.
    m_ownChecker = std::make_unique<CRelatedDocumentInfo>();
    m_checker = m_ownChecker.get();
  }
}

// Defined here because the header only forward-declares IRelatedDocumentInfo, and the unique_ptr
// needs the complete type to delete it.
CRelatedDocumentCheckAction::~CRelatedDocumentCheckAction() = default;

void CRelatedDocumentCheckAction::Execute(IActionArgs* args) {
  // With nothing open the run continues at once, and the callback is not even resolved.
  if (!m_checker->IsRelatedDocumentOpen()) {
    ExecuteLink(m_first, args);
    return;
  }
  auto* callback =
      ResolveRequired<IRelatedDocumentCurrentlyOpenCallback>(m_resolver, IID_IRelatedDocumentCurrentlyOpenCallback);
  CBaseMessageBoxState state(ProductName(m_resolver), Text(IDS_RELATED_DOCUMENTS_OPEN_QUESTION), mbtInformation);
  ExecuteLink(callback->AskContinue(state) == daYes ? m_first : m_second, args);
}

CActiveToolCheckAction::CActiveToolCheckAction(IDependencyResolver* resolver)
    : m_callback(ResolveRequired<IViewCloseQueryCallback>(resolver, IID_IViewCloseQueryCallback)) {}

void CActiveToolCheckAction::Execute(IActionArgs* args) {
  // The callback gives the verdict itself; no message state is built and no result code is
  // recorded here.
  ExecuteLink(m_callback->CanCloseAllViews() ? m_canClose : m_cannotClose, args);
}

}  // namespace presenters
