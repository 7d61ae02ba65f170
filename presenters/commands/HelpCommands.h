#pragma once
// The commands of the Help menu and the web items of both editions: help, contents,
// webcasts, knowledge base, update check, feedback, technical support, the product's web
// page, contact, about, getting started and the dashboard. The application view model
// makes one of each at start-up, in the class of its edition, and owns it.
//
// A command runs through the one callback of the main window it was given; a web command
// opens a page of the maker's web site, the dashboard command the dashboard's current
// address. Some items are dead in an edition (no caption, never offered, doing nothing),
// so that the main window hides them. A live command given no callback is treated as
// dead too: it is neither available nor enabled and Execute does nothing. Every command
// ignores its argument.

#include <string>

#include "presenters/application/UICallbacks.h"
#include "presenters/commands/Command.h"

namespace presenters {

class IDashboardUrlProvider;

// The maker's web site; the web commands add the page paths to it.
inline constexpr char16_t kMakerWebSite[] = u"https://www.corvanta.example";

// The menu items of both editions, one per class.
enum class EHelpItem {
  kTraditionalHelp,
  kTessarinHelp,
  kTraditionalContents,
  kTessarinContents,
  kTraditionalWebcasts,
  kTessarinWebcasts,
  kTraditionalKnowledgebase,
  kTessarinKnowledgebase,
  kTraditionalCheckForUpdates,
  kTessarinCheckForUpdates,
  kTraditionalFeedback,
  kTessarinFeedback,
  kTraditionalTechnicalSupport,
  kTessarinTechnicalSupport,
  kTraditionalLumivaneOnTheWeb,
  kTessarinLumivaneOnTheWeb,
  kTraditionalContactUs,
  kTessarinContactUs,
  kTraditionalGetStarted,
  kTessarinGetStarted,
  kTraditionalAbout,
  kTessarinAbout,
  kTraditionalLaunchDashboard,
  kTessarinLaunchDashboard,
};

// Whether a command has what it calls.
enum class ECallbackState { kMissing, kGiven };

template <class T>
ECallbackState CallbackState(const T* callback) {
  return callback ? ECallbackState::kGiven : ECallbackState::kMissing;
}

// What the family shares: the item's caption, and whether it is offered.
class CHelpMenuCommand : public CBaseCommand {
 public:
  void Execute(ICommandArg* arg) override;
  bool IsEnabled(ICommandArg*) override { return m_enabled; }
  bool IsAvailable(ICommandArg*) override { return m_offered; }
  const char16_t* GetCaption() override { return m_itemCaption.c_str(); }

 protected:
  // A dead item, or a live one without its callback, is not offered.
  CHelpMenuCommand(EHelpItem item, ECallbackState callback);
  // The item's page on the maker's web site; empty for items without one.
  std::u16string PageAddress() const;

 private:
  // The call of a live item with its callback.
  virtual void Run() {}

  EHelpItem m_item;
  std::u16string m_itemCaption;
  bool m_offered = false;
  bool m_enabled = false;
};

// An item that calls `Call` of its callback.
template <class Callback, void (Callback::*Call)()>
class CCallbackMenuCommand : public CHelpMenuCommand {
 protected:
  CCallbackMenuCommand(EHelpItem item, Callback* callback)
      : CHelpMenuCommand(item, CallbackState(callback)), m_callback(callback) {}

 private:
  void Run() override { (m_callback->*Call)(); }
  Callback* m_callback;  // not owned: the main window
};

// An item that opens its page of the maker's web site.
class CWebPageMenuCommand : public CHelpMenuCommand {
 protected:
  CWebPageMenuCommand(EHelpItem item, IShowWebpageCallback* callback)
      : CHelpMenuCommand(item, CallbackState(callback)), m_callback(callback) {}

 private:
  void Run() override { m_callback->ShowWebpage(PageAddress().c_str()); }
  IShowWebpageCallback* m_callback;  // not owned: the main window
};

// An item that is dead in its edition.
class CDeadMenuCommand : public CHelpMenuCommand {
 protected:
  explicit CDeadMenuCommand(EHelpItem item) : CHelpMenuCommand(item, ECallbackState::kMissing) {}
};

using CTraditionalShowHomeCommand =
    CCallbackMenuCommand<ITraditionalShowHomeCallback, &ITraditionalShowHomeCallback::ShowHome>;
using CTessarinShowHomeCommand = CCallbackMenuCommand<ITessarinShowHomeCallback, &ITessarinShowHomeCallback::ShowHome>;
using CShowContentsCommand = CCallbackMenuCommand<IShowContentsCallback, &IShowContentsCallback::ShowContents>;
using CCheckForUpdatesMenuCommand =
    CCallbackMenuCommand<ICheckForUpdatesCallback, &ICheckForUpdatesCallback::CheckForUpdates>;
using CShowFeedbackCommand = CCallbackMenuCommand<IShowFeedbackCallback, &IShowFeedbackCallback::ShowFeedback>;
using CShowAboutCommand = CCallbackMenuCommand<IShowAboutDialogCallback, &IShowAboutDialogCallback::ShowAboutDialog>;

// ---- The classes of the two editions ----

class CTraditionalHelpCommand : public CTraditionalShowHomeCommand {
 public:
  explicit CTraditionalHelpCommand(ITraditionalShowHomeCallback* callback)
      : CTraditionalShowHomeCommand(EHelpItem::kTraditionalHelp, callback) {}
};

class CTessarinHelpCommand : public CTessarinShowHomeCommand {
 public:
  explicit CTessarinHelpCommand(ITessarinShowHomeCallback* callback)
      : CTessarinShowHomeCommand(EHelpItem::kTessarinHelp, callback) {}
};

class CTraditionalContentsCommand : public CShowContentsCommand {
 public:
  explicit CTraditionalContentsCommand(IShowContentsCallback* callback)
      : CShowContentsCommand(EHelpItem::kTraditionalContents, callback) {}
};

class CTessarinContentsCommand : public CDeadMenuCommand {
 public:
  CTessarinContentsCommand() : CDeadMenuCommand(EHelpItem::kTessarinContents) {}
};

class CTraditionalWebcastsCommand : public CWebPageMenuCommand {
 public:
  explicit CTraditionalWebcastsCommand(IShowWebpageCallback* callback)
      : CWebPageMenuCommand(EHelpItem::kTraditionalWebcasts, callback) {}
};

class CTessarinWebcastsCommand : public CDeadMenuCommand {
 public:
  CTessarinWebcastsCommand() : CDeadMenuCommand(EHelpItem::kTessarinWebcasts) {}
};

class CTraditionalKnowledgebaseCommand : public CWebPageMenuCommand {
 public:
  explicit CTraditionalKnowledgebaseCommand(IShowWebpageCallback* callback)
      : CWebPageMenuCommand(EHelpItem::kTraditionalKnowledgebase, callback) {}
};

class CTessarinKnowledgebaseCommand : public CWebPageMenuCommand {
 public:
  explicit CTessarinKnowledgebaseCommand(IShowWebpageCallback* callback)
      : CWebPageMenuCommand(EHelpItem::kTessarinKnowledgebase, callback) {}
};

class CTraditionalCheckForUpdatesCommand : public CCheckForUpdatesMenuCommand {
 public:
  explicit CTraditionalCheckForUpdatesCommand(ICheckForUpdatesCallback* callback)
      : CCheckForUpdatesMenuCommand(EHelpItem::kTraditionalCheckForUpdates, callback) {}
};

class CTessarinCheckForUpdatesCommand : public CDeadMenuCommand {
 public:
  CTessarinCheckForUpdatesCommand() : CDeadMenuCommand(EHelpItem::kTessarinCheckForUpdates) {}
};

class CTraditionalFeedbackCommand : public CShowFeedbackCommand {
 public:
  explicit CTraditionalFeedbackCommand(IShowFeedbackCallback* callback)
      : CShowFeedbackCommand(EHelpItem::kTraditionalFeedback, callback) {}
};

class CTessarinFeedbackCommand : public CShowFeedbackCommand {
 public:
  explicit CTessarinFeedbackCommand(IShowFeedbackCallback* callback)
      : CShowFeedbackCommand(EHelpItem::kTessarinFeedback, callback) {}
};

class CTraditionalTechnicalSupportCommand : public CWebPageMenuCommand {
 public:
  explicit CTraditionalTechnicalSupportCommand(IShowWebpageCallback* callback)
      : CWebPageMenuCommand(EHelpItem::kTraditionalTechnicalSupport, callback) {}
};

class CTessarinTechnicalSupportCommand : public CWebPageMenuCommand {
 public:
  explicit CTessarinTechnicalSupportCommand(IShowWebpageCallback* callback)
      : CWebPageMenuCommand(EHelpItem::kTessarinTechnicalSupport, callback) {}
};

class CTraditionalLumivaneOnTheWebCommand : public CWebPageMenuCommand {
 public:
  explicit CTraditionalLumivaneOnTheWebCommand(IShowWebpageCallback* callback)
      : CWebPageMenuCommand(EHelpItem::kTraditionalLumivaneOnTheWeb, callback) {}
};

class CTessarinLumivaneOnTheWebCommand : public CDeadMenuCommand {
 public:
  CTessarinLumivaneOnTheWebCommand() : CDeadMenuCommand(EHelpItem::kTessarinLumivaneOnTheWeb) {}
};

class CTraditionalContactUsCommand : public CWebPageMenuCommand {
 public:
  explicit CTraditionalContactUsCommand(IShowWebpageCallback* callback)
      : CWebPageMenuCommand(EHelpItem::kTraditionalContactUs, callback) {}
};

class CTessarinContactUsCommand : public CWebPageMenuCommand {
 public:
  explicit CTessarinContactUsCommand(IShowWebpageCallback* callback)
      : CWebPageMenuCommand(EHelpItem::kTessarinContactUs, callback) {}
};

class CTraditionalGetStartedCommand : public CWebPageMenuCommand {
 public:
  explicit CTraditionalGetStartedCommand(IShowWebpageCallback* callback)
      : CWebPageMenuCommand(EHelpItem::kTraditionalGetStarted, callback) {}
};

class CTessarinGetStartedCommand : public CDeadMenuCommand {
 public:
  CTessarinGetStartedCommand() : CDeadMenuCommand(EHelpItem::kTessarinGetStarted) {}
};

class CTraditionalAboutCommand : public CShowAboutCommand {
 public:
  explicit CTraditionalAboutCommand(IShowAboutDialogCallback* callback)
      : CShowAboutCommand(EHelpItem::kTraditionalAbout, callback) {}
};

class CTessarinAboutCommand : public CShowAboutCommand {
 public:
  explicit CTessarinAboutCommand(IShowAboutDialogCallback* callback)
      : CShowAboutCommand(EHelpItem::kTessarinAbout, callback) {}
};

class CTraditionalLaunchDashboardCommand : public CDeadMenuCommand {
 public:
  CTraditionalLaunchDashboardCommand() : CDeadMenuCommand(EHelpItem::kTraditionalLaunchDashboard) {}
};

// Opens the dashboard at the address the provider gives at that moment; not offered
// without both the callback and the provider.
class CTessarinLaunchDashboardCommand : public CHelpMenuCommand {
 public:
  CTessarinLaunchDashboardCommand(IShowWebpageCallback* callback, IDashboardUrlProvider* provider);

 private:
  void Run() override;
  IShowWebpageCallback* m_callback;      // not owned: the main window
  IDashboardUrlProvider* m_urlProvider;  // not owned: the server edition's settings
};

}  // namespace presenters
