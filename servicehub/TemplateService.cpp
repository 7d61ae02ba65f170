/*
 * Keeps four template folders as plain texts and searches them by wildcard each time templates are
 * asked for. GetTemplates gathers files through GetTemplatesAt and then filters them by the key in
 * their document properties. For a workgroup folder on a network path it reads the local copy,
 * which is only as fresh as the last SynchWorkgroupFolders run. ConfigureTemplateService sets the
 * folders and loads the metadata cache, so it belongs before the first search.
 */
#include "servicehub/TemplateService.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

#include "core/document/DocumentProperties.h"
#include "groundwork/FileUtil.h"
#include "groundwork/MathUtil.h"
#include "groundwork/ProfileUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Process.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "servicehub/ProjectServiceInternal.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServicehubStrings.h"

namespace {

bool ValidLocation(int location) { return location >= 0 && location <= 3; }

std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

}  // namespace

void CTemplateService::SetTemplateFolder(const char16_t* folder, ETemplateLocation location) {
  if (ValidLocation(location)) m_folders[location] = Text(folder);
}

std::u16string CTemplateService::GetTemplateFolder(ETemplateLocation location) {
  return ValidLocation(location) ? m_folders[location] : std::u16string();
}

void CTemplateService::GetTemplatesAt(const std::u16string& pattern, const std::u16string& folder,
                                      std::vector<TemplateEntry>& entries, bool fullPaths) {
  // The folder and the pattern form one search text, as a wildcard search takes it: a
  // folder without its final separator searches its parent.
  const std::u16string search = folder + pattern;
  // "/t/" and "*.lvt" give the directory "/t/" and the name "*.lvt"; "/t" and "*.lvt" give "/" and
  // "t*.lvt", which finds other files.
  const std::u16string directory = groundwork::ExtractFilePath(search);
  const std::string name = groundwork::ToUtf8(groundwork::ExtractFileName(search));
  if (name.empty()) return;
  std::error_code error;
  std::filesystem::directory_iterator it(groundwork::ToNativePath(directory.empty() ? u"./" : directory), error);
  // A folder that is missing or cannot be opened adds nothing; the entries of the folders searched
  // before it stay.
  if (error) return;
  for (const std::filesystem::directory_entry& entry : it) {
    if (!entry.is_regular_file(error)) continue;
    const std::string fileName = entry.path().filename().string();
    // Windows' wildcard search ignores letter case: "*.lvt" finds "A.LVT" too.
    if (fnmatch(name.c_str(), fileName.c_str(), FNM_CASEFOLD) != 0) continue;
    const std::u16string wideName = platform::FromUtf8(fileName);
    const std::u16string fullPath = directory + wideName;
    TemplateEntry found(fullPaths ? fullPath : wideName, groundwork::FileGetTime(fullPath));
    // Name and time must both match to count as listed, so with full paths a folder set for two
    // locations gives its files once.
    if (std::find(entries.begin(), entries.end(), found) == entries.end()) entries.push_back(std::move(found));
  }
}

int CTemplateService::GetTemplates(const char16_t* type, const char16_t* pattern, std::vector<std::u16string>* paths) {
  const std::u16string templateType = Text(type);
  std::u16string filePattern = Text(pattern);
  // Decided before the default pattern is filled in: "User Defined" together with a pattern is an
  // ordinary type, compared with the template's key.
  const bool userDefined = templateType == u"User Defined" && filePattern.empty();
  if (filePattern.empty()) filePattern = u"*.lvt";

  std::vector<TemplateEntry> entries;
  if (!m_folders[eInstalledTemplates].empty() && !userDefined)
    GetTemplatesAt(filePattern, m_folders[eInstalledTemplates], entries, /*fullPaths=*/true);
  if (!m_folders[ePersonalTemplates].empty())
    GetTemplatesAt(filePattern, m_folders[ePersonalTemplates], entries, /*fullPaths=*/true);
  if (!m_folders[eWorkgroupTemplates].empty()) {
    // Both conditions are needed: a workgroup folder on a local path is searched directly, and so
    // is a network one when no local copy folder is set.
    const bool useCopy =
        !m_folders[eLocalWorkgroupTemplates].empty() && groundwork::IsNetworkPath(m_folders[eWorkgroupTemplates]);
    GetTemplatesAt(filePattern, m_folders[useCopy ? eLocalWorkgroupTemplates : eWorkgroupTemplates], entries,
                   /*fullPaths=*/true);
  }

  int count = 0;
  for (const TemplateEntry& entry : entries) {
    bool keep = true;
    // With an empty type nothing is filtered, and no file has to be opened for its properties.
    if (userDefined || !templateType.empty()) {
      CDocumentProperties properties;
      properties.Open(entry.first.c_str());
      const char16_t* key = properties.GetTemplateKey();
      // The project test ignores letter case, while a named type must equal the key exactly.
      keep = userDefined ? !groundwork::StringsEqual(key, u"Project", /*caseSensitive=*/false) : templateType == key;
    }
    if (!keep) continue;
    // The list is not cleared first, so the count returned covers this call only and can be
    // smaller than the list's size.
    if (paths) paths->push_back(entry.first);
    ++count;
  }
  return count;
}

CTemplateService::ETemplateLocation CTemplateService::FindTemplateLocation(const char16_t* path) {
  const std::u16string folder = groundwork::ExtractFilePath(Text(path));
  // The texts must be equal, so a file in a subfolder of the personal folder does not count as
  // personal. When two locations hold the same folder, the first in this order wins.
  for (ETemplateLocation location : {ePersonalTemplates, eWorkgroupTemplates, eLocalWorkgroupTemplates})
    if (folder == m_folders[location]) return location;
  return eInstalledTemplates;
}

void CTemplateService::SynchWorkgroupFolders() {
  const std::u16string& workgroup = m_folders[eWorkgroupTemplates];
  const std::u16string& localCopy = m_folders[eLocalWorkgroupTemplates];
  // Both folders must exist before anything is compared: a share that is not there would otherwise
  // look empty, and every local copy would be removed as stale.
  if (workgroup.empty() || !groundwork::DirectoryExists(workgroup) || !groundwork::IsNetworkPath(workgroup) ||
      localCopy.empty() || !groundwork::DirectoryExists(localCopy))
    return;
  std::vector<TemplateEntry> shared;
  std::vector<TemplateEntry> copies;
  // Bare file names, because the full paths of the two folders would never match.
  GetTemplatesAt(u"*.lvt", workgroup, shared, /*fullPaths=*/false);
  GetTemplatesAt(u"*.lvt", localCopy, copies, /*fullPaths=*/false);

  std::vector<std::u16string> toCopy;
  for (const TemplateEntry& entry : shared) {
    const auto copy =
        std::find_if(copies.begin(), copies.end(), [&](const TemplateEntry& c) { return c.first == entry.first; });
    if (copy == copies.end()) {
      toCopy.push_back(entry.first);
      continue;
    }
    // Any difference in time counts, also a copy newer than the workgroup file. With A at time 1
    // and B at 2 in the workgroup folder, and B at 3 and C at 4 in the copy, A and B are copied
    // and C is removed.
    if (!IsDoubleEqual(copy->second, entry.second)) toCopy.push_back(entry.first);
    // Taking out each matched copy leaves only the stale ones for the loop below. The iterator is
    // invalid from here on, so the times are compared first.
    copies.erase(copy);
  }
  // What is left has no workgroup file any more.
  for (const TemplateEntry& stale : copies) {
    std::error_code ignored;
    std::filesystem::remove(groundwork::ToNativePath(localCopy + stale.first), ignored);
  }
  // Comes after the removal, so stale copies go even when nothing has to be copied; no progress is
  // shown then.
  if (toCopy.empty()) return;

  // False without a progress object or when Start refuses; the later progress calls, Stop
  // included, depend on it.
  const bool shown = m_progress && m_progress->Start(ServicehubString(IDS_SYNC_TITLE).c_str(),
                                                     ServicehubString(IDS_SYNC_CANCELLING).c_str(),
                                                     ServicehubString(IDS_SYNC_DURATION).c_str());
  const unsigned total = static_cast<unsigned>(toCopy.size());
  for (unsigned i = 0; i < total; ++i) {
    const std::u16string& name = toCopy[i];
    if (shown) {
      // Counts in half files, so the bar stands in the middle of the current one: three files show
      // 1, 3 and 5 of 6.
      m_progress->SetProgress(2 * i + 1, 2 * total);
      m_progress->SetLine1(servicehub::FillPlaceholder(ServicehubString(IDS_SYNC_FILE), name).c_str());
      // Files copied so far stay, the others are found again by the next run, and Stop below is
      // still reached.
      if (m_progress->HasUserCancelled()) break;
    }
    const std::u16string target = localCopy + name;
    // A read-only copy is replaced too; the new copy goes through a temporary name and
    // keeps the workgroup file's time. A failed copy is tried again at the next run.
    groundwork::RemoveReadOnly(target);
    platform::CopyFileAtomically(groundwork::ToNativePath(workgroup + name), groundwork::ToNativePath(target),
                                 platform::FileKind::kDocument, /*sourceAttributes=*/true);
    // The copy is made with the source's attributes and may arrive read-only again.
    groundwork::RemoveReadOnly(target);
    CDocumentProperties properties;
    properties.Open(target.c_str());
  }
  if (shown) m_progress->Stop();
}

void CTemplateService::LoadCachedTemplateMetadata(const char16_t* path) {
  // Remembered for SaveCachedTemplateMetadata; a null path becomes empty, and saving then does
  // nothing.
  m_cacheFile = Text(path);
  CDocumentProperties::LoadCacheFile(m_cacheFile.c_str());
}

void CTemplateService::SaveCachedTemplateMetadata() {
  if (!m_cacheFile.empty()) CDocumentProperties::SaveCacheFile(m_cacheFile.c_str());
}

namespace {

// An empty folder stays empty, so the callers' tests for a missing value still work after it.
std::u16string WithSeparator(std::u16string folder) {
  if (!folder.empty() && folder.back() != u'/' && folder.back() != u'\\') folder += u'/';
  return folder;
}

constexpr const char16_t* kFoldersKey = u"\\General\\Folders";

}  // namespace

// Without a service nothing happens; without settings the folders come from the profile file or
// the defaults, and nothing is stored.
void ConfigureTemplateService(ITemplateService* service, IRegistryService* settings) {
  if (!service) return;
  const std::u16string appData = groundwork::GetSpecialFolder(26) + u"Corvanta/Lumivane/";
  const std::u16string profile = platform::FromUtf8(platform::ProgramDataDir()) + u"lvan.ini";

  const std::u16string installed = groundwork::GetLocaleResourcePath(true) + u"Templates/";
  groundwork::CreateFolder(installed);
  service->SetTemplateFolder(installed.c_str(), ITemplateService::eInstalledTemplates);

  std::u16string personal =
      settings ? std::u16string(settings->GetString(kFoldersKey, u"PersonalTemplates", u"")) : u"";
  // The first text that is not empty wins: settings, profile file, default. Only the profile value
  // gets a separator added; a settings value is used as it stands.
  if (personal.empty()) personal = WithSeparator(groundwork::ReadProfileString(profile, u"Folders", u"Personal"));
  if (personal.empty()) personal = appData + u"Templates/";
  // Stores the choice, so later starts find it in the settings and no longer ask the profile file.
  if (settings) settings->SetString(kFoldersKey, u"PersonalTemplates", personal.c_str());
  groundwork::CreateFolder(personal);
  service->SetTemplateFolder(personal.c_str(), ITemplateService::ePersonalTemplates);

  std::u16string workgroup;
  // Asks whether the item exists, not whether it has text: a stored empty value means no workgroup
  // folder and keeps the profile file from being read.
  if (settings && settings->ItemExists(kFoldersKey, u"WorkgroupTemplates")) {
    workgroup = settings->GetString(kFoldersKey, u"WorkgroupTemplates", u"");
  } else {
    workgroup = WithSeparator(groundwork::ReadProfileString(profile, u"Folders", u"Workgroup"));
    if (settings && !workgroup.empty()) settings->SetString(kFoldersKey, u"WorkgroupTemplates", workgroup.c_str());
  }
  // There is no default here, and unlike the other three folders this one is not created.
  if (!workgroup.empty()) service->SetTemplateFolder(workgroup.c_str(), ITemplateService::eWorkgroupTemplates);

  const std::u16string localCopy = appData + u"Cached Workgroup Templates/";
  groundwork::CreateFolder(localCopy);
  service->SetTemplateFolder(localCopy.c_str(), ITemplateService::eLocalWorkgroupTemplates);

  service->LoadCachedTemplateMetadata((appData + u"TemplateMetadataCache.xml").c_str());
}
