#pragma once
// The template, add-from-file and notify-assignee commands of both editions, and the
// reader that tells which edition wrote a project file. None has a caption.

#include <memory>
#include <string>

#include "groundwork/LVFileHelper.h"
#include "presenters/application/Edition.h"
#include "presenters/commands/Command.h"

namespace presenters {

class IAddFromFileCallback;
class IDependencyResolver;
class IInstallTemplatesCallback;
class INotifyAssigneeCallback;

// The server edition's new command: runs its view model's new-from-template operation.
// Not available for a user-defined tool; available for anything else, no argument too.
class CTessarinNewTemplateCommand : public CBaseCommand {
 public:
  explicit CTessarinNewTemplateCommand(IActionDelegate* action) : m_action(action) {}
  void Execute(ICommandArg* arg) override;
  bool IsAvailable(ICommandArg* arg) override;

 private:
  std::unique_ptr<IActionDelegate> m_action;
};

// Shows the install-templates dialog; always available.
class CTraditionalInstallTemplatesCommand : public CBaseCommand {
 public:
  explicit CTraditionalInstallTemplatesCommand(IInstallTemplatesCallback* callback);
  void Execute(ICommandArg* arg) override;

 private:
  IInstallTemplatesCallback* m_callback;  // not owned
};

// The server edition installs no templates: never available, does nothing.
class CTessarinInstallTemplatesCommand : public CBaseCommand {
 public:
  void Execute(ICommandArg*) override {}
};

// These decide only whether the window shows its two save-as-template items; the tools
// save themselves as templates through their own view models' commands.
class CTraditionalSaveToolAsTemplateCommand : public CBaseCommand {
 public:
  void Execute(ICommandArg*) override {}
};

class CTraditionalSaveProjectAsTemplateCommand : public CBaseCommand {
 public:
  void Execute(ICommandArg*) override {}
};

// The signed-in dashboard user's role that may save tools as templates.
inline constexpr int kTemplateAuthorRole = 1;

class CTessarinSaveToolAsTemplateCommand : public CBaseCommand {
 public:
  explicit CTessarinSaveToolAsTemplateCommand(int role) { m_available = role == kTemplateAuthorRole; }
  void Execute(ICommandArg*) override {}
};

// Adds team members from a file chosen in the team view's open dialog: a vCard (".vcf" in
// any case) goes to the vCard import; in the desktop edition any other file goes to the
// import from a tool file, in the server edition nowhere. Always available.
class CAddFromFileCommand : public CBaseCommand {
 public:
  void Execute(ICommandArg* arg) override;

 protected:
  // Throws "Cannot resolve dependency IAddFromFileCallback." without the callback.
  CAddFromFileCommand(IDependencyResolver* resolver, ESKUType edition);

 private:
  IAddFromFileCallback* m_callback;  // not owned
  ESKUType m_edition;
};

class CTraditionalAddFromFileCommand : public CAddFromFileCommand {
 public:
  explicit CTraditionalAddFromFileCommand(IDependencyResolver* resolver)
      : CAddFromFileCommand(resolver, skuTraditional) {}
};

class CTessarinAddFromFileCommand : public CAddFromFileCommand {
 public:
  explicit CTessarinAddFromFileCommand(IDependencyResolver* resolver) : CAddFromFileCommand(resolver, skuTessarin) {}
};

// Mails the assignees of the selected tasks: enabled, and run, only for a
// CNotifyAssigneeCommandArgs that has a selection.
class CTraditionalNotifyAssigneeCommand : public ICommand {
 public:
  explicit CTraditionalNotifyAssigneeCommand(INotifyAssigneeCallback* callback) : m_callback(callback) {}
  void Execute(ICommandArg* arg) override;
  bool IsEnabled(ICommandArg* arg) override;
  bool IsAvailable(ICommandArg*) override { return true; }
  const char16_t* GetCaption() override { return m_caption.c_str(); }

 private:
  std::u16string m_caption;
  INotifyAssigneeCallback* m_callback;  // not owned
};

// The server edition sends no mail: neither enabled nor available.
class CTessarinNotifyAssigneeCommand : public ICommand {
 public:
  void Execute(ICommandArg*) override {}
  bool IsEnabled(ICommandArg*) override { return false; }
  bool IsAvailable(ICommandArg*) override { return false; }
  const char16_t* GetCaption() override { return m_caption.c_str(); }

 private:
  std::u16string m_caption;
};

// Which edition wrote a project file: the server edition when its "FileVersion" part
// holds exactly kTessarinPackageFileVersion; the desktop edition for anything else (a
// bare XML file, a file that cannot be opened). Read once, on the first GetSku.
class CLumivaneFileInfo {
 public:
  explicit CLumivaneFileInfo(const std::u16string& path);
  CLumivaneFileInfo(const CLumivaneFileInfo&) = delete;
  CLumivaneFileInfo& operator=(const CLumivaneFileInfo&) = delete;

  ESKUType GetSku();

 private:
  ESKUType m_edition = skuUnknown;
  std::unique_ptr<CLVFileHelper> m_file;
};

}  // namespace presenters
