#include "presenters/commands/HelpCommands.h"

#include <iterator>

#include "presenters/PresentersStrings.h"
#include "presenters/application/ApplicationSettings.h"

namespace presenters {
namespace {

// One row per class, in the order of EHelpItem. A caption id of 0 marks an item that is
// dead in its edition; a page is the path on the maker's web site.
constexpr struct {
  EHelpItem item;
  unsigned int captionId;
  const char16_t* page;
} kHelpItems[] = {
    {EHelpItem::kTraditionalHelp, IDS_HELP_CAPTION_DESKTOP, nullptr},
    {EHelpItem::kTessarinHelp, IDS_HELP_CAPTION_SERVER, nullptr},
    {EHelpItem::kTraditionalContents, IDS_CONTENTS_CAPTION_DESKTOP, nullptr},
    {EHelpItem::kTessarinContents, 0, nullptr},
    {EHelpItem::kTraditionalWebcasts, IDS_WEBCASTS_CAPTION_DESKTOP, u"/resources/webinars/"},
    {EHelpItem::kTessarinWebcasts, 0, nullptr},
    {EHelpItem::kTraditionalKnowledgebase, IDS_KNOWLEDGEBASE_CAPTION_DESKTOP, u"/support/answers/"},
    {EHelpItem::kTessarinKnowledgebase, IDS_KNOWLEDGEBASE_CAPTION_SERVER, u"/support/answers/"},
    {EHelpItem::kTraditionalCheckForUpdates, IDS_CHECK_FOR_UPDATES_CAPTION_DESKTOP, nullptr},
    {EHelpItem::kTessarinCheckForUpdates, 0, nullptr},
    {EHelpItem::kTraditionalFeedback, IDS_FEEDBACK_CAPTION_DESKTOP, nullptr},
    {EHelpItem::kTessarinFeedback, IDS_FEEDBACK_CAPTION_SERVER, nullptr},
    {EHelpItem::kTraditionalTechnicalSupport, IDS_TECHNICAL_SUPPORT_CAPTION_DESKTOP, u"/support/"},
    {EHelpItem::kTessarinTechnicalSupport, IDS_TECHNICAL_SUPPORT_CAPTION_SERVER, u"/support/"},
    {EHelpItem::kTraditionalLumivaneOnTheWeb, IDS_ON_THE_WEB_CAPTION_DESKTOP, u"/products/lumivane/"},
    {EHelpItem::kTessarinLumivaneOnTheWeb, 0, nullptr},
    {EHelpItem::kTraditionalContactUs, IDS_CONTACT_US_CAPTION_DESKTOP, u"/contacts/"},
    {EHelpItem::kTessarinContactUs, IDS_CONTACT_US_CAPTION_SERVER, u"/contacts/"},
    {EHelpItem::kTraditionalGetStarted, IDS_GET_STARTED_CAPTION_DESKTOP, u"/support/docs/lumivane/"},
    {EHelpItem::kTessarinGetStarted, 0, nullptr},
    {EHelpItem::kTraditionalAbout, IDS_ABOUT_COMMAND_CAPTION_DESKTOP, nullptr},
    {EHelpItem::kTessarinAbout, IDS_ABOUT_COMMAND_CAPTION_SERVER, nullptr},
    {EHelpItem::kTraditionalLaunchDashboard, 0, nullptr},
    {EHelpItem::kTessarinLaunchDashboard, IDS_LAUNCH_DASHBOARD_CAPTION_SERVER, nullptr},
};

constexpr bool RowsFollowTheItems() {
  for (std::size_t row = 0; row < std::size(kHelpItems); ++row)
    if (static_cast<std::size_t>(kHelpItems[row].item) != row) return false;
  return true;
}
static_assert(RowsFollowTheItems(), "kHelpItems must list the items in the order of EHelpItem");

const auto& Row(EHelpItem item) { return kHelpItems[static_cast<std::size_t>(item)]; }

}  // namespace

CHelpMenuCommand::CHelpMenuCommand(EHelpItem item, ECallbackState callback) : m_item(item) {
  const unsigned int captionId = Row(item).captionId;
  if (captionId == 0) return;
  m_itemCaption = LoadPresentersString(captionId);
  m_offered = m_enabled = callback == ECallbackState::kGiven;
}

void CHelpMenuCommand::Execute(ICommandArg*) {
  if (m_offered) Run();
}

std::u16string CHelpMenuCommand::PageAddress() const {
  const char16_t* page = Row(m_item).page;
  return page ? std::u16string(kMakerWebSite) + page : std::u16string();
}

CTessarinLaunchDashboardCommand::CTessarinLaunchDashboardCommand(IShowWebpageCallback* callback,
                                                                 IDashboardUrlProvider* provider)
    : CHelpMenuCommand(EHelpItem::kTessarinLaunchDashboard,
                       callback && provider ? ECallbackState::kGiven : ECallbackState::kMissing),
      m_callback(callback),
      m_urlProvider(provider) {}

void CTessarinLaunchDashboardCommand::Run() { m_callback->ShowWebpage(m_urlProvider->GetDashboardUrl()); }

}  // namespace presenters
