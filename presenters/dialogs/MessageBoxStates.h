#pragma once
// The questions the workflows ask without knowing a window. The asker fills a state with
// its title, message and button texts, passes it by reference to a callback of
// application/UICallbacks.h, and reads the answer back; the state lives on the asker's
// stack for that one call. Every answer flag starts false, so an asker that reads a flag
// the callback did not write takes the negative branch.

#include <cstdint>
#include <string>

class CImportLVDSummary;

namespace presenters {

// The icon of a box; any other value shows the information icon.
enum EMessageBoxType : int32_t { mbtWarning = 0, mbtError = 1, mbtInformation = 2, mbtConfirmation = 3 };

class CBaseMessageBoxState {
 public:
  CBaseMessageBoxState(const std::u16string& title, const std::u16string& message, EMessageBoxType type);
  CBaseMessageBoxState(const CBaseMessageBoxState& other);
  CBaseMessageBoxState& operator=(const CBaseMessageBoxState& other);
  virtual ~CBaseMessageBoxState() = default;

  void SetTitle(const std::u16string& title) { m_title = title; }
  std::u16string GetTitle() const { return m_title; }
  void SetDisplayMessage(const std::u16string& message) { m_displayMessage = message; }
  std::u16string GetDisplayMessage() const { return m_displayMessage; }
  void SetMessageBoxType(EMessageBoxType type) { m_type = type; }
  EMessageBoxType GetMessageBoxType() const { return m_type; }

 protected:
  // Copies the fields this class adds.
  void Copy(const CBaseMessageBoxState& other);

 private:
  std::u16string m_title;
  std::u16string m_displayMessage;
  EMessageBoxType m_type;
};

// A notice with one OK button captioned with the confirm text.
class CConfirmMessageBoxState : public CBaseMessageBoxState {
 public:
  CConfirmMessageBoxState(const std::u16string& title, const std::u16string& message, const std::u16string& confirmText,
                          EMessageBoxType type);
  CConfirmMessageBoxState(const CConfirmMessageBoxState& other);
  CConfirmMessageBoxState& operator=(const CConfirmMessageBoxState& other);

  void SetConfirmButtonText(const std::u16string& text) { m_confirmText = text; }
  std::u16string GetConfirmButtonText() const { return m_confirmText; }

 protected:
  void Copy(const CConfirmMessageBoxState& other);

 private:
  std::u16string m_confirmText;
};

class CDuplicateDataMessageBoxState : public CBaseMessageBoxState {
 public:
  CDuplicateDataMessageBoxState(const std::u16string& title, const std::u16string& message,
                                const std::u16string& continueText, const std::u16string& cancelText);
  CDuplicateDataMessageBoxState(const CDuplicateDataMessageBoxState& other);
  CDuplicateDataMessageBoxState& operator=(const CDuplicateDataMessageBoxState& other);

  void SetContinueButtonText(const std::u16string& text) { m_continueText = text; }
  std::u16string GetContinueButtonText() const { return m_continueText; }
  void SetCancelButtonText(const std::u16string& text) { m_cancelText = text; }
  std::u16string GetCancelButtonText() const { return m_cancelText; }
  void SetContinue(bool value) { m_continue = value; }
  bool GetContinue() const { return m_continue; }
  void SetCancel(bool value) { m_cancel = value; }
  bool GetCancel() const { return m_cancel; }

 protected:
  void Copy(const CDuplicateDataMessageBoxState& other);

 private:
  std::u16string m_continueText;
  std::u16string m_cancelText;
  bool m_continue = false;
  bool m_cancel = false;
};

class CLostConnectionMessageBoxState : public CBaseMessageBoxState {
 public:
  CLostConnectionMessageBoxState(const std::u16string& title, const std::u16string& message,
                                 const std::u16string& saveText, const std::u16string& tryAgainText);
  CLostConnectionMessageBoxState(const CLostConnectionMessageBoxState& other);
  CLostConnectionMessageBoxState& operator=(const CLostConnectionMessageBoxState& other);

  void SetSaveButtonText(const std::u16string& text) { m_saveText = text; }
  std::u16string GetSaveButtonText() const { return m_saveText; }
  void SetTryAgainButtonText(const std::u16string& text) { m_tryAgainText = text; }
  std::u16string GetTryAgainButtonText() const { return m_tryAgainText; }
  void SetSaveRecoveryFile(bool value) { m_saveRecoveryFile = value; }
  bool GetSaveRecoveryFile() const { return m_saveRecoveryFile; }
  void SetTryAgain(bool value) { m_tryAgain = value; }
  bool GetTryAgain() const { return m_tryAgain; }

 protected:
  void Copy(const CLostConnectionMessageBoxState& other);

 private:
  std::u16string m_saveText;
  std::u16string m_tryAgainText;
  bool m_saveRecoveryFile = false;
  bool m_tryAgain = false;
};

// Open or delete the recovery files left by a run that did not end properly. The two
// answers are separate: closing the box sets neither, so the files stay for the next
// start rather than being deleted.
class CRecoverFileMessageBoxState : public CBaseMessageBoxState {
 public:
  CRecoverFileMessageBoxState(const std::u16string& title, const std::u16string& message,
                              const std::u16string& openText, const std::u16string& deleteText);
  CRecoverFileMessageBoxState(const CRecoverFileMessageBoxState&) = delete;
  CRecoverFileMessageBoxState& operator=(const CRecoverFileMessageBoxState&) = delete;

  void SetOpenButtonText(const std::u16string& text) { m_openText = text; }
  std::u16string GetOpenButtonText() const { return m_openText; }
  void SetDeleteButtonText(const std::u16string& text) { m_deleteText = text; }
  std::u16string GetDeleteButtonText() const { return m_deleteText; }
  void SetOpen(bool value) { m_open = value; }
  bool GetOpen() const { return m_open; }
  // Set only by the delete button.
  void SetDelete(bool value) { m_delete = value; }
  bool GetDelete() const { return m_delete; }

 private:
  std::u16string m_openText;
  std::u16string m_deleteText;
  bool m_open = false;
  bool m_delete = false;
};

class CSaveAsMessageBoxState : public CBaseMessageBoxState {
 public:
  CSaveAsMessageBoxState(const std::u16string& title, const std::u16string& message, const std::u16string& saveAsText,
                         const std::u16string& discardText);
  CSaveAsMessageBoxState(const CSaveAsMessageBoxState& other);
  CSaveAsMessageBoxState& operator=(const CSaveAsMessageBoxState& other);

  void SetSaveAsButtonText(const std::u16string& text) { m_saveAsText = text; }
  std::u16string GetSaveAsButtonText() const { return m_saveAsText; }
  void SetDiscardButtonText(const std::u16string& text) { m_discardText = text; }
  std::u16string GetDiscardButtonText() const { return m_discardText; }
  void SetSaveAs(bool value) { m_saveAs = value; }
  bool GetSaveAs() const { return m_saveAs; }
  void SetDiscardChanges(bool value) { m_discardChanges = value; }
  bool GetDiscardChanges() const { return m_discardChanges; }

 protected:
  void Copy(const CSaveAsMessageBoxState& other);

 private:
  std::u16string m_saveAsText;
  std::u16string m_discardText;
  bool m_discardChanges = false;
  bool m_saveAs = false;
};

// Carries a custom-data import's summary to the window's summary dialog.
class CCustomDataImportSummaryState {
 public:
  CCustomDataImportSummaryState(CImportLVDSummary* summary, const std::u16string& fileName)
      : m_summary(summary), m_fileName(fileName) {}
  CCustomDataImportSummaryState(const CCustomDataImportSummaryState&) = delete;
  CCustomDataImportSummaryState& operator=(const CCustomDataImportSummaryState&) = delete;

  CImportLVDSummary* GetImportSummary() const { return m_summary; }
  std::u16string GetFileName() const { return m_fileName; }

 private:
  CImportLVDSummary* m_summary;  // not owned; valid during the call
  std::u16string m_fileName;
};

}  // namespace presenters
