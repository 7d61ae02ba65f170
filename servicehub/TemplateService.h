#pragma once
// The template service: the four template folders of the desktop edition (installed,
// personal, workgroup and the local copy of the workgroup folder), which of them holds a
// template, the templates of a type across them, and the template metadata cache.
//
// Folders are kept as given and compared as texts: every folder handed in ends with "/".

#include <string>
#include <utility>
#include <vector>

#include "servicehub/ServiceBroker.h"

// What the view models of the new-from-template dialogs ask for.
class ITraditionalTemplateProvider {
 public:
  // Appends to the list (when there is one) the full paths of the templates of the type
  // that match the pattern ("*.lvt" when empty) and answers how many there are. The type
  // "User Defined" with an empty pattern lists every template that is not a project's,
  // from the personal and workgroup folders; an empty type lists every match.
  virtual int GetTemplates(const char16_t* type, const char16_t* pattern, std::vector<std::u16string>* paths) = 0;

 protected:
  ~ITraditionalTemplateProvider() = default;
};

class ITemplateService : public IBaseService, public virtual ITraditionalTemplateProvider {
 public:
  enum ETemplateLocation : int {
    eInstalledTemplates = 0,
    ePersonalTemplates = 1,
    eWorkgroupTemplates = 2,       // shared, often on a network share
    eLocalWorkgroupTemplates = 3,  // the local copy of the workgroup folder
  };

  // Locations outside 0 to 3 change nothing; null counts as empty.
  virtual void SetTemplateFolder(const char16_t* folder, ETemplateLocation location) = 0;
  virtual std::u16string GetTemplateFolder(ETemplateLocation location) = 0;
  // Brings the local copy up to date with a workgroup folder on a network path.
  virtual void SynchWorkgroupFolders() = 0;
  // The personal, workgroup or local copy folder that holds the file, else the installed
  // templates (0), also for a file anywhere else.
  virtual ETemplateLocation FindTemplateLocation(const char16_t* path) = 0;
  // Remembers the cache file's path and loads the cache from it.
  virtual void LoadCachedTemplateMetadata(const char16_t* path) = 0;
  // Writes the cache back to the remembered path, when there is one.
  virtual void SaveCachedTemplateMetadata() = 0;

 protected:
  ~ITemplateService() = default;
};

// The progress shown while the workgroup templates are copied, supplied by the program.
class ITemplateCopyProgress {
 public:
  // Shows the progress with its title, the text shown while cancelling and the second
  // line; false when it cannot be shown (the copy then runs without it).
  virtual bool Start(const char16_t* title, const char16_t* cancelMessage, const char16_t* line2) = 0;
  virtual void SetProgress(unsigned done, unsigned total) = 0;
  virtual void SetLine1(const char16_t* text) = 0;
  virtual bool HasUserCancelled() = 0;
  virtual void Stop() = 0;

 protected:
  ~ITemplateCopyProgress() = default;
};

class CTemplateService : public ITemplateService {
 public:
  // A template found while the folders are searched: its name (full path or bare file
  // name) and its last-write time (local automation date).
  using TemplateEntry = std::pair<std::u16string, double>;

  CTemplateService() = default;
  virtual ~CTemplateService() = default;

  void SetTemplateFolder(const char16_t* folder, ETemplateLocation location) override;
  std::u16string GetTemplateFolder(ETemplateLocation location) override;
  void SynchWorkgroupFolders() override;
  ETemplateLocation FindTemplateLocation(const char16_t* path) override;
  void LoadCachedTemplateMetadata(const char16_t* path) override;
  void SaveCachedTemplateMetadata() override;
  // AddRef and Release come from the wrapper that registers the service (CServiceObject).
  bool IsAvailable() override { return true; }
  int GetTemplates(const char16_t* type, const char16_t* pattern, std::vector<std::u16string>* paths) override;

  // Searches the folder followed directly by the pattern (wildcards "*" and "?", letter
  // case ignored) and appends each file not listed yet with the same name and time.
  static void GetTemplatesAt(const std::u16string& pattern, const std::u16string& folder,
                             std::vector<TemplateEntry>& entries, bool fullPaths);

  // The progress shown by SynchWorkgroupFolders (not owned); without one it shows none.
  void SetCopyProgress(ITemplateCopyProgress* progress) { m_progress = progress; }

 private:
  ITemplateCopyProgress* m_progress = nullptr;
  std::u16string m_folders[4];
  std::u16string m_cacheFile;
};

// The start-up configuration of the template service by the main program: the installed
// templates below the locale resource folder, the personal and workgroup folders from the
// shared settings (filled from "Personal" and "Workgroup" of section "Folders" of
// "lvan.ini" beside the program when the settings hold none), the local copy of the
// workgroup folder and the metadata cache in the application-data folder.
class IRegistryService;
void ConfigureTemplateService(ITemplateService* service, IRegistryService* settings);
