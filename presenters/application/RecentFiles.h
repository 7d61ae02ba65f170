#pragma once
// The entries of the recent-files lists and the serializers that keep each list in the
// shared settings store. Index 0 is the most recent entry. The desktop list keeps file
// paths under "General\RecentFiles" ("Count", "MRU0" ...); the server list keeps a
// repository id and path per entry under "General\TessarinRecentFiles\MRU<i>" ("ID",
// "Path") with its "Count". Display names are derived again on reading.
//
// A damaged settings file cannot make a load run long: at most kMaxStoredRecentFiles
// entries are read, and a count that is negative or not a finite number reads as 0.

#include <string>
#include <vector>

class IRegistryService;

namespace presenters {

inline constexpr int kMaxStoredRecentFiles = 256;

class IRecentFileInfo {
 public:
  virtual ~IRecentFileInfo() = default;
  // The text menus and lists show; valid while the entry lives unchanged.
  virtual const char16_t* GetDisplayName() const = 0;
  virtual const char16_t* GetPath() const = 0;
};

// A project file: shown by its file name.
class CTraditionalRecentFileInfo : public IRecentFileInfo {
 public:
  CTraditionalRecentFileInfo() = default;
  explicit CTraditionalRecentFileInfo(const std::u16string& path);

  const char16_t* GetDisplayName() const override { return m_displayName.c_str(); }
  const char16_t* GetPath() const override { return m_path.c_str(); }
  // The name alone, or with its folder ("Demo.lvp (/home/ann/2024)") where another entry of
  // the list has the same name.
  void ShowFolder(bool show);

 private:
  std::u16string m_path;
  std::u16string m_displayName;
};

// A repository project: its item id, its repository path ("Projects/2011/Line 4.lvp"),
// shown by the text after the path's last "/".
class CTessarinRecentFileInfo : public IRecentFileInfo {
 public:
  CTessarinRecentFileInfo() = default;
  CTessarinRecentFileInfo(const std::u16string& id, const std::u16string& path);

  const char16_t* GetDisplayName() const override { return m_displayName.c_str(); }
  const char16_t* GetPath() const override { return m_path.c_str(); }
  const char16_t* GetId() const { return m_id.c_str(); }

 private:
  std::u16string m_id;
  std::u16string m_path;
  std::u16string m_displayName;
};

// Both serializers do nothing with a null store; values the store lacks read as empty.
class CTraditionalRecentFilesSerializer {
 public:
  explicit CTraditionalRecentFilesSerializer(IRegistryService* store) : m_store(store) {}
  // Appends the stored entries in stored order.
  void Load(std::vector<CTraditionalRecentFileInfo>& entries);
  // Replaces the stored list, old entries included, by `entries`.
  void Save(const std::vector<CTraditionalRecentFileInfo>& entries);

 private:
  IRegistryService* m_store;  // not owned
};

class CTessarinRecentFilesSerializer {
 public:
  explicit CTessarinRecentFilesSerializer(IRegistryService* store) : m_store(store) {}
  void Load(std::vector<CTessarinRecentFileInfo>& entries);
  void Save(const std::vector<CTessarinRecentFileInfo>& entries);

 private:
  IRegistryService* m_store;  // not owned
};

}  // namespace presenters
