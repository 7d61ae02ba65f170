/*
 * Gathers the about box's texts and pushes them into the view. The constructor resolves the
 * services and loads the fixed texts, while the products text waits for Initialize, which builds
 * it once and then fills the view. After that, the products and contact operations swap the
 * contents of the same lower text area. The two edition classes differ in caption, in the edition
 * given to the product name provider and in the picture they show.
 */
#include "presenters/dialogs/AboutDialogViewModel.h"

#include "groundwork/FileUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/DateTime.h"
#include "platform/base/Launch.h"
#include "platform/base/Process.h"
#include "platform/base/Utf.h"
#include "presenters/PresentersStrings.h"
#include "presenters/application/ApplicationSettings.h"
#include "presenters/application/DependencyResolver.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/application/UICallbacks.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

namespace presenters {
namespace {

// An RTF paragraph break. The line feed ends the control word; without it, letters that follow
// would be read as part of its name.
constexpr char16_t kParagraphMark[] = u"\\par\n";
constexpr double kDesignPixelsPerInch = 96;

std::u16string LoadRichText(const char* name) { return groundwork::GetRichTextResource(name, kPresentersModule); }

}  // namespace

void CDisplaySystemInfoCallback::DisplaySystemInfo(const char16_t* path) {
  platform::LaunchDetached({platform::ToUtf8(path)});
}

// Two failures give the empty date: a time of 0, taken as unreadable, and a time that does not
// convert. The conversion fills the time structure, so it has to succeed before the formatting
// reads it.
std::u16string ShortFileDate(const std::u16string& path) {
  const double written = groundwork::FileGetTime(path);
  SYSTEMTIME time;
  std::u16string date;
  if (written == 0 || !platform::VariantTimeToSystemTime(written, &time)) return date;
  platform::GetDateFormat(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date);
  return date;
}

CBaseAboutDialogViewModel::CBaseAboutDialogViewModel(IDependencyResolver* resolver, ESKUType edition,
                                                     unsigned int captionId)
    : m_caption(LoadPresentersString(captionId)),
      m_registry(ResolveRequired<groundwork::IWindowsRegistryProxy>(resolver, IID_IWindowsRegistryProxy)),
      m_systemInfoCallback(ResolveRequired<IDisplaySystemInfoCallback>(resolver, IID_IDisplaySystemInfoCallback)),
      m_settings(ResolveRequired<IApplicationSettings>(resolver, IID_IApplicationSettings)),
      m_screen(ResolveRequired<IScreenInfoProvider>(resolver, IID_IScreenInfoProvider)),
      m_userSettings(ResolveOptional<IRegistryService>(resolver, servicehub::kRegistryServiceGuid)),
      m_productNameProvider(edition) {
  // Read access is implied; the flag asks for the 32-bit view.
  m_systemInfoPath =
      m_registry->GetString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shared Tools\\MSInfo", u"Path", KEY_WOW64_32KEY);
  // This form of StringReplace returns a new string, unlike the calls in BuildInstalledProducts,
  // which change their first argument in place. The loaded text is a temporary that lives until
  // the statement ends, so its pointer is valid during the call.
  m_creditsText = groundwork::StringReplace(LoadRichText("IDT_ABOUT_COPYRIGHT").c_str(), u"<--other-->", u"");
  m_contactText = LoadRichText("IDT_ABOUT_CONTACT");
}

std::u16string CBaseAboutDialogViewModel::GetProgramFileDate() {
  return ShortFileDate(platform::FromUtf8(platform::ExecutablePath()));
}

// Called from Initialize and not from the constructor, where the virtual GetProgramFileDate could
// not reach an override in a derived class.
void CBaseAboutDialogViewModel::BuildInstalledProducts() {
  const std::u16string date = GetProgramFileDate();
  std::u16string version = m_settings->GetApplicationVersion();
  if (version.empty()) version = platform::FromUtf8(LV_FILE_VERSION);
  const char16_t* ownerKey = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
  // Asks for the 64-bit view of the registry, since a 32-bit process would otherwise be redirected
  // to a separate copy of this key.
  const DWORD access = KEY_WOW64_64KEY | KEY_QUERY_VALUE;
  std::u16string owner = m_registry->GetString(HKEY_LOCAL_MACHINE, ownerKey, u"RegisteredOwner", access);
  // The settings service is optional, so it is tested before use; without it the owner stays
  // empty.
  if (owner.empty() && m_userSettings) owner = m_userSettings->GetString(u"\\User", u"Name", u"");
  const std::u16string organisation =
      m_registry->GetString(HKEY_LOCAL_MACHINE, ownerKey, u"RegisteredOrganization", access);
  m_installedProductsText = LoadRichText("IDT_ABOUT_PRODUCTS");
  // Puts owner and organisation in two paragraphs. The break is inserted even when one of them is
  // empty.
  groundwork::StringReplace(m_installedProductsText, u"<--user-->", (owner + kParagraphMark + organisation).c_str());
  // The product's name heads its version: the list names what is installed.
  const std::u16string product = m_productNameProvider.GetProductName();
  // Avoids a leading blank when there is no product name: "Name" and "2.1" give "Name 2.1", while
  // an empty name gives "2.1".
  const std::u16string modules = product.empty() ? version : product + u" " + version;
  groundwork::StringReplace(m_installedProductsText, u"<--modules-->", (modules + kParagraphMark + date).c_str());
}

void CBaseAboutDialogViewModel::Initialize(IAboutDialogView* view) {
  // An empty text marks it as not built yet, so a second Initialize reuses the first result.
  if (m_installedProductsText.empty()) BuildInstalledProducts();
  view->SetCaption(m_caption.c_str());
  view->ShowSystemInfoButton(!m_systemInfoPath.empty() && groundwork::FileExists(m_systemInfoPath));
  ShowEditionImage(view);
  view->SetCreditsText(m_creditsText.c_str());
  // The caret is moved after the text is set and before scrolling, because the scroll goes to
  // wherever the caret is; this order shows the text from its beginning.
  view->SetCreditsCaret(0);
  view->ScrollCreditsToCaret();
  view->SetModulesText(m_installedProductsText.c_str());
  view->SetModulesCaret(0);
  view->ScrollModulesToCaret();
  // The factor shrinks as the screen gets denser: 96 pixels per inch give 1, 192 give 0.5.
  view->ScaleFonts(kDesignPixelsPerInch / m_screen->GetPixelsPerInch());
  // From here on ShowModules has a view to write to. The pointer is only borrowed, so the view
  // must outlive any later call that uses it.
  m_view = view;
}

// Replaces the lower text and returns to its top, so a scroll position from the previous text does
// not carry over.
void CBaseAboutDialogViewModel::ShowModules(const std::u16string& text) {
  if (!m_view) return;
  m_view->SetModulesText(text.c_str());
  m_view->SetModulesCaret(0);
  m_view->ScrollModulesToCaret();
}

void CBaseAboutDialogViewModel::ShowInstalledProducts() { ShowModules(m_installedProductsText); }

void CBaseAboutDialogViewModel::ShowContactInformation() { ShowModules(m_contactText); }

void CBaseAboutDialogViewModel::ShowSystemInformation() {
  m_systemInfoCallback->DisplaySystemInfo(m_systemInfoPath.c_str());
}

CTraditionalAboutDialogViewModel::CTraditionalAboutDialogViewModel(IDependencyResolver* resolver)
    : CBaseAboutDialogViewModel(resolver, skuTraditional, IDS_ABOUT_CAPTION_DESKTOP) {}

void CTraditionalAboutDialogViewModel::ShowEditionImage(IAboutDialogView* view) { view->ShowDesktopEditionImage(); }

CTessarinAboutDialogViewModel::CTessarinAboutDialogViewModel(IDependencyResolver* resolver)
    : CBaseAboutDialogViewModel(resolver, skuTessarin, IDS_ABOUT_CAPTION_SERVER) {}

void CTessarinAboutDialogViewModel::ShowEditionImage(IAboutDialogView* view) { view->ShowServerEditionImage(); }

}  // namespace presenters
