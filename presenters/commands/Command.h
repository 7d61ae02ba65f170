#pragma once
// The commands that view models hand to the user interface, and the records that carry a
// command's arguments and results. A command belongs to the view model that made it; the
// user interface only borrows it. An argument record belongs to its caller and lives for
// one call: no command keeps a pointer to it. A command that needs a particular record
// finds it by dynamic_cast; a null record, or one of another class, gets the command's
// "no argument" behaviour.

#include <memory>
#include <string>

#include "core/ballots/ConsensusDocument.h"
#include "presenters/commands/Delegate.h"

namespace presenters {

class ICommandArg {
 public:
  virtual ~ICommandArg() = default;
};

class ICommand {
 public:
  virtual void Execute(ICommandArg* arg) = 0;
  // Whether the action can run now with this argument.
  virtual bool IsEnabled(ICommandArg* arg) = 0;
  // Whether the action is offered at all: the item of a command that is not is hidden.
  virtual bool IsAvailable(ICommandArg* arg) = 0;
  // Owned by the command; empty, never null, when it has none.
  virtual const char16_t* GetCaption() = 0;
  virtual ~ICommand() = default;
};

using IActionDelegate = IDelegate<void, ICommandArg*>;
using ITestDelegate = IDelegate<bool, ICommandArg*>;

// Enabled for every argument; available as `m_available` says (false unless a derived
// class sets it); no caption unless a derived class gives one.
class CBaseCommand : public ICommand {
 public:
  bool IsEnabled(ICommandArg* arg) override;
  bool IsAvailable(ICommandArg* arg) override;
  const char16_t* GetCaption() override;

 protected:
  bool m_available = false;
  std::u16string m_caption;
};

// Runs a member of its view model. Owns both delegates. Without an availability delegate
// the command is not available: it runs when asked, but its item stays hidden.
class CRelayCommand : public CBaseCommand {
 public:
  explicit CRelayCommand(IActionDelegate* execute);
  CRelayCommand(IActionDelegate* execute, ITestDelegate* availability);
  CRelayCommand(const CRelayCommand&) = delete;
  CRelayCommand& operator=(const CRelayCommand&) = delete;

  void Execute(ICommandArg* arg) override;
  bool IsAvailable(ICommandArg* arg) override;

 private:
  std::unique_ptr<IActionDelegate> m_execute;
  std::unique_ptr<ITestDelegate> m_availability;  // null when built without one
};

// Neither enabled nor available; Execute does nothing.
class CDisabledCommand : public CBaseCommand {
 public:
  void Execute(ICommandArg* arg) override;
  bool IsEnabled(ICommandArg* arg) override;
};

// ---- Argument records ----

class CBallotCommandArgs : public ICommandArg {
 public:
  explicit CBallotCommandArgs(EVotingState state) : m_state(state) {}
  EVotingState GetVotingState() const { return m_state; }

 private:
  EVotingState m_state;
};

// The close-project command writes whether the project was closed; the window closes
// only when it was.
class CCloseProjectCommandArgs : public ICommandArg {
 public:
  bool GetSucceeded() const { return m_succeeded; }
  void SetSucceeded(bool succeeded) { m_succeeded = succeeded; }

 private:
  bool m_succeeded = false;
};

class CCustomDataCommandArgs : public ICommandArg {
 public:
  explicit CCustomDataCommandArgs(const char16_t* uiName);
  CCustomDataCommandArgs(const char16_t* uiName, const char16_t* codeName);
  const char16_t* GetUIName() const { return m_uiName.c_str(); }
  const char16_t* GetCodename() const { return m_codeName.c_str(); }

 private:
  std::u16string m_uiName;
  std::u16string m_codeName;
};

// The template kinds of the new-tool actions.
inline constexpr char16_t kUserDefinedTemplateType[] = u"User Defined";

class CNewTemplateCommandArgs : public ICommandArg {
 public:
  explicit CNewTemplateCommandArgs(const char16_t* templateType);
  CNewTemplateCommandArgs(const char16_t* templateType, const char16_t* templateName);
  const char16_t* GetTemplateType() const { return m_templateType.c_str(); }
  const char16_t* GetTemplateName() const { return m_templateName.c_str(); }
  bool GetSuccess() const { return m_success; }
  void SetSuccess(bool success) { m_success = success; }
  int GetErrorCode() const { return m_errorCode; }
  void SetErrorCode(int code) { m_errorCode = code; }

 private:
  std::u16string m_templateType;
  std::u16string m_templateName;
  bool m_success = false;
  int m_errorCode = 0;
};

class CNotifyAssigneeCommandArgs : public ICommandArg {
 public:
  explicit CNotifyAssigneeCommandArgs(bool hasSelection) : m_hasSelection(hasSelection) {}
  bool HasSelection() const { return m_hasSelection; }

 private:
  bool m_hasSelection;
};

// A file path in the desktop edition, a repository id in the server edition.
class COpenCommandArgs : public ICommandArg {
 public:
  explicit COpenCommandArgs(const char16_t* path) : m_path(path) {}
  const char16_t* GetFilepath() const { return m_path.c_str(); }

 private:
  std::u16string m_path;
};

enum class ESaveKind { kSave, kSaveAs };

class CSaveCommandArgs : public ICommandArg {
 public:
  explicit CSaveCommandArgs(ESaveKind kind) : m_saveAs(kind == ESaveKind::kSaveAs) {}
  bool GetSaveAs() const { return m_saveAs; }
  void SetSaved(bool saved) { m_saved = saved; }
  bool GetSaved() const { return m_saved; }

 private:
  bool m_saveAs;
  bool m_saved = false;
};

}  // namespace presenters
