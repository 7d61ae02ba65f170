/*
 * Builds and copies the state objects that carry a question to a message box and its answer back.
 * The base class holds title, message and icon type, and each derived constructor adds its button
 * texts, some also fixing the icon. Copying runs from the base outwards, with each level's Copy
 * handling its own fields alone. Copy is not virtual: a derived Copy hides the base one, so the
 * level that calls it decides which fields move.
 */
#include "presenters/dialogs/MessageBoxStates.h"

namespace presenters {

// Each state copies the fields it adds in its own Copy; copy construction builds the base
// from the other state first, and assignment to itself changes nothing.
#define LV_STATE_COPY_OPERATIONS(Class, Base)                     \
  Class::Class(const Class& other) : Base(other) { Copy(other); } \
  Class& Class::operator=(const Class& other) {                   \
    if (this != &other) {                                         \
      Base::operator=(other);                                     \
      Copy(other);                                                \
    }                                                             \
    return *this;                                                 \
  }

CBaseMessageBoxState::CBaseMessageBoxState(const std::u16string& title, const std::u16string& message,
                                           EMessageBoxType type)
    : m_title(title), m_displayMessage(message), m_type(type) {}

// The type has no default of its own, so the initializer list gives it a value; the strings start
// empty and get their contents from Copy.
CBaseMessageBoxState::CBaseMessageBoxState(const CBaseMessageBoxState& other) : m_type(other.m_type) { Copy(other); }

CBaseMessageBoxState& CBaseMessageBoxState::operator=(const CBaseMessageBoxState& other) {
  if (this != &other) Copy(other);
  return *this;
}

// A field added to this class must be added here too. Otherwise a copied object would not receive
// it and an assigned one would keep its old value. The same holds for the Copy of each derived
// state.
void CBaseMessageBoxState::Copy(const CBaseMessageBoxState& other) {
  m_title = other.m_title;
  m_displayMessage = other.m_displayMessage;
  m_type = other.m_type;
}

CConfirmMessageBoxState::CConfirmMessageBoxState(const std::u16string& title, const std::u16string& message,
                                                 const std::u16string& confirmText, EMessageBoxType type)
    : CBaseMessageBoxState(title, message, type), m_confirmText(confirmText) {}

// Inside the expansion, Copy means this class's own function. The title, message and type have
// already been handled by the base's constructor or operator=.
LV_STATE_COPY_OPERATIONS(CConfirmMessageBoxState, CBaseMessageBoxState)

void CConfirmMessageBoxState::Copy(const CConfirmMessageBoxState& other) { m_confirmText = other.m_confirmText; }

// The icon is fixed to a warning; both answers keep their false initial values until SetContinue
// or SetCancel is called.
CDuplicateDataMessageBoxState::CDuplicateDataMessageBoxState(const std::u16string& title, const std::u16string& message,
                                                             const std::u16string& continueText,
                                                             const std::u16string& cancelText)
    : CBaseMessageBoxState(title, message, mbtWarning), m_continueText(continueText), m_cancelText(cancelText) {}

LV_STATE_COPY_OPERATIONS(CDuplicateDataMessageBoxState, CBaseMessageBoxState)

void CDuplicateDataMessageBoxState::Copy(const CDuplicateDataMessageBoxState& other) {
  m_continueText = other.m_continueText;
  m_cancelText = other.m_cancelText;
  // Answers are copied along with the texts, so a copy of an answered state is answered too.
  // Assigning a fresh state over an answered one sets both flags back to false.
  m_continue = other.m_continue;
  m_cancel = other.m_cancel;
}

CLostConnectionMessageBoxState::CLostConnectionMessageBoxState(const std::u16string& title,
                                                               const std::u16string& message,
                                                               const std::u16string& saveText,
                                                               const std::u16string& tryAgainText)
    : CBaseMessageBoxState(title, message, mbtInformation), m_saveText(saveText), m_tryAgainText(tryAgainText) {}

LV_STATE_COPY_OPERATIONS(CLostConnectionMessageBoxState, CBaseMessageBoxState)

void CLostConnectionMessageBoxState::Copy(const CLostConnectionMessageBoxState& other) {
  m_saveText = other.m_saveText;
  m_tryAgainText = other.m_tryAgainText;
  m_saveRecoveryFile = other.m_saveRecoveryFile;
  m_tryAgain = other.m_tryAgain;
}

// This state has no copy operations here because the header deletes them; it can only be passed by
// reference or pointer.
CRecoverFileMessageBoxState::CRecoverFileMessageBoxState(const std::u16string& title, const std::u16string& message,
                                                         const std::u16string& openText,
                                                         const std::u16string& deleteText)
    : CBaseMessageBoxState(title, message, mbtWarning), m_openText(openText), m_deleteText(deleteText) {}

CSaveAsMessageBoxState::CSaveAsMessageBoxState(const std::u16string& title, const std::u16string& message,
                                               const std::u16string& saveAsText, const std::u16string& discardText)
    : CBaseMessageBoxState(title, message, mbtInformation), m_saveAsText(saveAsText), m_discardText(discardText) {}

// The macro relies on the class declaring the copy constructor, operator= and Copy in its header,
// and must be used before the #undef below.
LV_STATE_COPY_OPERATIONS(CSaveAsMessageBoxState, CBaseMessageBoxState)

void CSaveAsMessageBoxState::Copy(const CSaveAsMessageBoxState& other) {
  m_saveAsText = other.m_saveAsText;
  m_discardText = other.m_discardText;
  m_discardChanges = other.m_discardChanges;
  m_saveAs = other.m_saveAs;
}

#undef LV_STATE_COPY_OPERATIONS

}  // namespace presenters
