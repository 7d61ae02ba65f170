/*
 * Turns recent-file entries into settings values and back, and derives the text each entry is
 * shown by. Load and Save of a serializer share the same key helpers, so the names written are the
 * names read. Order is carried solely by the index in an entry's name.
 */
#include "presenters/application/RecentFiles.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "groundwork/FileUtil.h"
#include "servicehub/RegistryService.h"

namespace presenters {
namespace {

constexpr char16_t kDesktopKey[] = u"General\\RecentFiles";
constexpr char16_t kServerKey[] = u"General\\TessarinRecentFiles";
constexpr char16_t kCountItem[] = u"Count";
constexpr char16_t kIdItem[] = u"ID";
constexpr char16_t kPathItem[] = u"Path";

// Index 3 gives "MRU3". The digits are plain ASCII, so widening them one at a time is enough.
std::u16string EntryName(size_t index) {
  std::u16string name = u"MRU";
  for (char c : std::to_string(index)) name.push_back(static_cast<char16_t>(c));
  return name;
}

// Index 2 gives "General\TessarinRecentFiles\MRU2", a key of its own, because a server entry has
// two values.
std::u16string ServerEntryKey(size_t index) { return std::u16string(kServerKey) + u"\\" + EntryName(index); }

// The stored count, truncated toward zero and bounded.
size_t StoredCount(IRegistryService* store, const char16_t* key) {
  // Tested and bounded while still a double, since converting a NaN or an out-of-range double to
  // size_t is undefined. 2.9 gives 2, 1e12 gives 256.
  const double count = store->GetNumeric(key, kCountItem, 0);
  if (!std::isfinite(count) || count <= 0) return 0;
  return static_cast<size_t>(std::min(std::trunc(count), double(kMaxStoredRecentFiles)));
}

}  // namespace

CTraditionalRecentFileInfo::CTraditionalRecentFileInfo(const std::u16string& path)
    : m_path(path), m_displayName(groundwork::ExtractFileName(path)) {}

// Starts again from the path, so repeated calls never pile up folders.
void CTraditionalRecentFileInfo::ShowFolder(bool show) {
  m_displayName = groundwork::ExtractFileName(m_path);
  if (!show) return;
  std::u16string folder = m_path.substr(0, m_path.size() - m_displayName.size());
  // Drops the trailing separator but keeps a lone root: "/Demo.lvp" shows as "Demo.lvp (/)".
  if (folder.size() > 1 && (folder.back() == u'/' || folder.back() == u'\\')) folder.pop_back();
  if (!folder.empty()) m_displayName += u" (" + folder + u")";
}

CTessarinRecentFileInfo::CTessarinRecentFileInfo(const std::u16string& id, const std::u16string& path)
    : m_id(id), m_path(path) {
  // A path without a slash is shown whole.
  const size_t slash = path.rfind(u'/');
  m_displayName = slash == std::u16string::npos ? path : path.substr(slash + 1);
}

void CTraditionalRecentFilesSerializer::Load(std::vector<CTraditionalRecentFileInfo>& entries) {
  if (!m_store) return;
  const CSettingsUpdate update(m_store);
  const size_t count = StoredCount(m_store, kDesktopKey);
  for (size_t i = 0; i < count; ++i) {
    // A missing value still adds an entry, with an empty path; the desktop LoadRecentFiles drops
    // it.
    entries.emplace_back(m_store->GetString(kDesktopKey, EntryName(i).c_str(), u""));
  }
}

void CTraditionalRecentFilesSerializer::Save(const std::vector<CTraditionalRecentFileInfo>& entries) {
  if (!m_store) return;
  const CSettingsUpdate update(m_store);
  // Must come before the writes: shrinking from five entries to three would otherwise leave MRU3
  // and MRU4 behind, and deleting later would remove the new count.
  m_store->DeleteKey(kDesktopKey);
  m_store->SetNumeric(kDesktopKey, kCountItem, double(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    m_store->SetString(kDesktopKey, EntryName(i).c_str(), entries[i].GetPath());
  }
}

void CTessarinRecentFilesSerializer::Load(std::vector<CTessarinRecentFileInfo>& entries) {
  if (!m_store) return;
  const CSettingsUpdate update(m_store);
  const size_t count = StoredCount(m_store, kServerKey);
  for (size_t i = 0; i < count; ++i) {
    const std::u16string key = ServerEntryKey(i);
    const std::u16string id = m_store->GetString(key.c_str(), kIdItem, u"");
    const std::u16string path = m_store->GetString(key.c_str(), kPathItem, u"");
    entries.emplace_back(id, path);
  }
}

void CTessarinRecentFilesSerializer::Save(const std::vector<CTessarinRecentFileInfo>& entries) {
  if (!m_store) return;
  const CSettingsUpdate update(m_store);
  m_store->DeleteKey(kServerKey);
  m_store->SetNumeric(kServerKey, kCountItem, double(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::u16string key = ServerEntryKey(i);
    m_store->SetString(key.c_str(), kIdItem, entries[i].GetId());
    m_store->SetString(key.c_str(), kPathItem, entries[i].GetPath());
  }
}

}  // namespace presenters
