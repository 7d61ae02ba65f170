// The main window's settings: the defaults a first start writes, the template folders the
// template service is told, the window placement, and the old personal project template
// that the start-up sets aside.

#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "groundwork/FileUtil.h"
#include "groundwork/LocaleUtil.h"
#include "groundwork/ProfileUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/viewbase/FileDialogs.h"
#include "platform/base/Locale.h"
#include "platform/base/Process.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "servicehub/TemplateService.h"

using namespace vcl;

namespace {

constexpr char16_t kDisplayKey[] = u"\\General\\Display";
constexpr char16_t kSaveKey[] = u"\\General\\Save";
constexpr char16_t kFoldersKey[] = u"\\General\\Folders";
constexpr char16_t kProductFolder[] = u"Corvanta/Lumivane";
constexpr char16_t kPersonalTemplatesFolder[] = u"Corvanta/Lumivane/Templates";
// A personal project template of this format predates the current templates.
constexpr char16_t kOldTemplateFormat[] = u"2-b3";

IRegistryService* SharedSettings() {
  return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
}

// An empty name is ignored, so the callers can pass on a folder that the ini file does not name.
void EnsureFolder(const std::u16string& folder) {
  if (!folder.empty() && !groundwork::DirectoryExists(folder)) groundwork::CreateFolder(folder);
}

std::u16string IniFolder(const char16_t* key) {
  const std::u16string ini = platform::FromUtf8(platform::ProgramDataDir() + "lvan.ini");
  return groundwork::ReadProfileString(ini, u"Folders", key);
}

// LOCALE_IMEASURE gives "0" for the metric system and "1" for the U.S. system.
bool UsesMetricUnits() { return groundwork::GetLocaleInfoA(platform::GetUserDefaultLCID(), LOCALE_IMEASURE) == u"0"; }

void WriteStringIfMissing(IRegistryService& settings, const char16_t* key, const char16_t* item,
                          const std::u16string& value) {
  if (!settings.ItemExists(key, item)) settings.SetString(key, item, value.c_str());
}

}  // namespace

// Only items that do not exist yet are written; an existing one stays, even when empty.
void TMainForm::WriteSettingsDefaults(IRegistryService& settings) {
  CSettingsUpdate update(&settings);
  // Here -1 stands for a missing item. Where the locale is not metric nothing is written, so the
  // item stays missing and the question comes up again at the next call.
  if (settings.GetNumeric(kDisplayKey, u"DisplayUnits", -1) == -1 && UsesMetricUnits())
    settings.SetNumeric(kDisplayKey, u"DisplayUnits", 1);
  if (!settings.ItemExists(kSaveKey, u"Backup")) settings.SetBool(kSaveKey, u"Backup", true);
  // The interval is written together with the switch. If AutoSave exists already, a missing
  // AutoSaveTime is not added.
  if (!settings.ItemExists(kSaveKey, u"AutoSave")) {
    settings.SetBool(kSaveKey, u"AutoSave", true);
    settings.SetString(kSaveKey, u"AutoSaveTime", u"10");
  }
  // The ini file's folder wins over the one in the application data path. The result also goes to
  // SetTemplateFolders as the default, whether or not it was written to the settings.
  std::u16string personal = IniFolder(u"Personal");
  if (personal.empty()) personal = GetAppDataPath(kPersonalTemplatesFolder);
  WriteStringIfMissing(settings, kFoldersKey, u"PersonalTemplates", personal);
  // Written even if the ini file names no folder. The item exists from then on, and the ini file
  // is not asked for it again.
  if (!settings.ItemExists(kFoldersKey, u"WorkgroupTemplates")) {
    const std::u16string workgroup = IniFolder(u"Workgroup");
    settings.SetString(kFoldersKey, u"WorkgroupTemplates", workgroup.c_str());
    EnsureFolder(workgroup);
  }
  if (!settings.ItemExists(kFoldersKey, u"Initial")) {
    std::u16string data = IniFolder(u"Data");
    if (data.empty()) data = GetDocumentsPath();
    settings.SetString(kFoldersKey, u"Initial", data.c_str());
    EnsureFolder(data);
  }
  SetTemplateFolders(settings, personal);
}

// Tells the template service where its four kinds of folder are. Without an available service no
// folder is made here and the workgroup flags stay as they are.
void TMainForm::SetTemplateFolders(IRegistryService& settings, const std::u16string& personalDefault) {
  auto* templates = servicehub::FindService<ITemplateService>(servicehub::kTemplateServiceGuid);
  if (!templates || !templates->IsAvailable()) return;
  const std::u16string installed = groundwork::GetLocaleResourcePath(true) + u"Templates/";
  EnsureFolder(installed);
  std::u16string personal = settings.GetString(kFoldersKey, u"PersonalTemplates", personalDefault.c_str());
  // An empty PersonalTemplates passes WriteSettingsDefaults untouched, since it exists; here it is
  // replaced by the default and stored.
  if (personal.empty()) {
    personal = personalDefault;
    settings.SetString(kFoldersKey, u"PersonalTemplates", personal.c_str());
  }
  personal = WithSlash(personal);
  EnsureFolder(personal);
  templates->SetTemplateFolder(installed.c_str(), ITemplateService::eInstalledTemplates);
  templates->SetTemplateFolder(personal.c_str(), ITemplateService::ePersonalTemplates);
  // The workgroup folder is not created here, and the service is told of it even if it is missing.
  // One of the two flags records which case it was, and RunStartupCommands acts on it later, when
  // the view model is there.
  const std::u16string workgroup = WithSlash(settings.GetString(kFoldersKey, u"WorkgroupTemplates", u""));
  if (!workgroup.empty()) {
    templates->SetTemplateFolder(workgroup.c_str(), ITemplateService::eWorkgroupTemplates);
    (groundwork::DirectoryExists(workgroup) ? m_bWorkgroupAvailable : m_bWorkgroupMissing) = true;
  }
  // The names below are appended without a separator, so this path has to end in a slash.
  const std::u16string product = GetAppDataPath(kProductFolder);
  const std::u16string cache = product + u"Cached Workgroup Templates/";
  EnsureFolder(cache);
  templates->SetTemplateFolder(cache.c_str(), ITemplateService::eLocalWorkgroupTemplates);
  templates->LoadCachedTemplateMetadata((product + u"TemplateMetadataCache.xml").c_str());
}

// A personal "Project.lvt" of the old format is renamed beside itself ("Project.2-b3.lvt.bak",
// made unique), so that no template lists it and the user's file is kept.
void TMainForm::SetAsideOldProjectTemplate() {
  IRegistryService* settings = SharedSettings();
  if (!settings) return;
  const std::u16string fallback = GetAppDataPath(kPersonalTemplatesFolder);
  const std::u16string folder = WithSlash(settings->GetString(kFoldersKey, u"PersonalTemplates", fallback.c_str()));
  const std::u16string file = folder + u"Project.lvt";
  if (folder.empty() || !groundwork::FileExists(file)) return;
  groundwork::XmlDocHandle doc(LoadXML(file.c_str()));
  _xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
  // A file that cannot be parsed or has another format stays where it is.
  if (!root || GetNodeAttrib(root, "format") != platform::ToUtf8(kOldTemplateFormat)) return;
  // Frees the parsed tree; root pointed into it and must not be used after this.
  doc.reset();
  const std::u16string aside = MakeUniqueFileName(folder + u"Project." + kOldTemplateFormat + u".lvt.bak");
  // With an error_code the rename does not throw when it fails. The file then stays where it was
  // and the start-up goes on.
  std::error_code error;
  std::filesystem::rename(groundwork::ToNativePath(file), groundwork::ToNativePath(aside), error);
}

void TMainForm::HideInactiveToolbars() {
  IRegistryService* settings = SharedSettings();
  if (!settings || !settings->GetBool(u"General\\Display", u"HideInactiveToolbars", true)) return;
  // The loop relies on the kinds from vtBrainstorm to vtFormatting being consecutive values; a
  // kind added between the two is hidden as well.
  for (int kind = EViewToolbarType::vtBrainstorm; kind <= EViewToolbarType::vtFormatting; ++kind)
    SetToolbarVisible(static_cast<EViewToolbarType>(kind), false);
}

void TMainForm::RestorePlacement() {
  IRegistryService* settings = SharedSettings();
  if (!settings) return;
  CSettingsUpdate update(settings);
  // A first start has no place saved: the window is centred on the work area then.
  if (settings->ItemExists(kMainWindowKey, u"Left") && IsSavedPositionOnDesktop(*this, kMainWindowKey)) {
    // Stored in 96-dpi units, which are the form's own: the window layer scales them.
    const int width = ReadSettingInt(settings, kMainWindowKey, u"Width", kMainWindowWidth96);
    const int height = ReadSettingInt(settings, kMainWindowKey, u"Height", kMainWindowHeight96);
    const int top = ReadSettingInt(settings, kMainWindowKey, u"Top", Top());
    const int left = ReadSettingInt(settings, kMainWindowKey, u"Left", Left());
    SetBoundsRect(InsideWorkArea(Rect(left, top, left + width, top + height)));
  } else {
    CenterOnMainMonitor(*this, kMainWindowWidth96, kMainWindowHeight96);
  }
  // Comes after the bounds, so that the size and place just set are those the window returns to
  // when it is restored.
  if (settings->GetBool(kMainWindowKey, u"Maximized", false)) SetWindowState(wsMaximized);
}

void TMainForm::SavePlacement() {
  IRegistryService* settings = SharedSettings();
  if (!settings) return;
  CSettingsUpdate update(settings);
  settings->SetBool(kMainWindowKey, u"Maximized", WindowState() == wsMaximized);
  settings->SetNumeric(kMainWindowKey, u"Width", Width());
  settings->SetNumeric(kMainWindowKey, u"Height", Height());
  settings->SetNumeric(kMainWindowKey, u"Top", Top());
  // RestorePlacement takes the existence of this item as the sign that a place was saved.
  settings->SetNumeric(kMainWindowKey, u"Left", Left());
}

// The size is limited first, which keeps the upper limit of each clamp from falling below the
// lower one. In a work area from 0,0 to 1920,1040, bounds of 1280 by 800 at 1500,100 move to left
// 640, because 1920 - 1280 = 640; top 100 is within its limit of 240 and stays. An empty work area
// falls back to the whole monitor, and an empty monitor gives the bounds back unchanged.
TRect InsideWorkArea(const TRect& bounds) {
  const TMonitor& monitor = Screen->MonitorFromRect(bounds);
  TRect area = monitor.WorkareaRect;
  if (area.Width() <= 0 || area.Height() <= 0) area = monitor.BoundsRect;
  if (area.Width() <= 0 || area.Height() <= 0) return bounds;
  const int width = std::min(bounds.Width(), area.Width());
  const int height = std::min(bounds.Height(), area.Height());
  const int left = std::clamp(bounds.Left, area.Left, area.Right - width);
  const int top = std::clamp(bounds.Top, area.Top, area.Bottom - height);
  return Rect(left, top, left + width, top + height);
}

// One corner on the desktop is enough, since RestorePlacement then moves the window inside the
// work area. Missing items are read as the form's present values. A window so large that its four
// corners lie outside the desktop counts as not on it.
bool IsSavedPositionOnDesktop(TCustomForm& form, const std::u16string& key) {
  IRegistryService* settings = SharedSettings();
  if (!settings) return false;
  CSettingsUpdate update(settings);
  const int top = ReadSettingInt(settings, key.c_str(), u"Top", form.Top());
  const int left = ReadSettingInt(settings, key.c_str(), u"Left", form.Left());
  const int width = ReadSettingInt(settings, key.c_str(), u"Width", form.Width());
  const int height = ReadSettingInt(settings, key.c_str(), u"Height", form.Height());
  const TRect desktop = Screen->DesktopRect();
  const TPoint corners[] = {{left, top}, {left + width, top}, {left, top + height}, {left + width, top + height}};
  for (const TPoint& corner : corners)
    if (desktop.Contains(corner)) return true;
  return false;
}

// Takes the monitor of the main form, or of the form itself while there is none. A size of 1000 by
// 700 in a work area of 1920 by 1040 at 0,0 goes to 460,170.
void CenterOnMainMonitor(TCustomForm& form, int width96, int height96) {
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  const TMonitor& monitor = Screen->MonitorFromRect(main ? main->BoundsRect() : form.BoundsRect());
  // Within the monitor's work area (the screen less its panels), smaller where it is small.
  TRect area = monitor.WorkareaRect;
  if (area.Width() <= 0 || area.Height() <= 0) area = monitor.BoundsRect;
  const int width = std::min(width96, area.Width());
  const int height = std::min(height96, area.Height());
  form.SetBounds(area.Left + (area.Width() - width) / 2, area.Top + (area.Height() - height) / 2, width, height);
}
