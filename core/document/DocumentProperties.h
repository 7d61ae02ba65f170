#pragma once
// Reads the template key and the summary fields (creator, creation date, category,
// keywords, description) of a stored project, template or tool file without building its
// object graph: a streaming reader walks the contents XML and stops right after the first
// summary's description.
//
// Every file read is remembered in a process-wide cache keyed by the path exactly as
// given, with the file's last-write time. A later Open answers from the cache while the
// file's time is the remembered one (to within a second); a file whose time moved, also
// backwards, or that is gone, is read again. The cache lives on across runs in the
// template metadata cache file (LoadCacheFile, SaveCacheFile).
//
// User-interface thread only: the cache takes no lock.

#include <map>
#include <string>

class CDocumentProperties {
 public:
  // The values of one file.
  struct CDocProps {
    // Creation date-time of the document; 0 when the file gives none.
    double Created = 0;
    // The file's last-write time when the values were read (local automation date).
    double FileTime = 0;
    std::u16string TemplateKey;
    std::u16string CreatedBy;
    std::u16string Category;
    std::u16string Keywords;
    // HTML character references turned back into characters.
    std::u16string Description;
  };

  CDocumentProperties() = default;
  virtual ~CDocumentProperties() = default;

  // Fills the record from the cache when its entry is current, else from the file; true
  // when the record was filled.
  bool Open(const char16_t* path);
  // Reads the file itself and refreshes its cache entry. False, with record and cache
  // unchanged, when the file can be neither opened as a package nor read as a file. A
  // file that is not well-formed gives what was read before its first error. A field the
  // file does not give keeps the value the record held.
  bool OpenImpl(const char16_t* path);

  double GetCreated() const { return m_props.Created; }
  // Never null; valid until the object changes.
  const char16_t* GetCreatedBy() const { return m_props.CreatedBy.c_str(); }
  const char16_t* GetCategory() const { return m_props.Category.c_str(); }
  const char16_t* GetKeywords() const { return m_props.Keywords.c_str(); }
  const char16_t* GetDescription() const { return m_props.Description.c_str(); }
  const char16_t* GetTemplateKey() const { return m_props.TemplateKey.c_str(); }

  // The date-time of a stored creation-date text: its date and time of day in the user's
  // locale, else its leading number (a stored day count), else 0.
  static double ConvertCreated(const char16_t* text);

  // Adds the entries of a cache file; an entry already in the cache stays. A missing or
  // unreadable file, and entries that lack a field, are skipped.
  static void LoadCacheFile(const char16_t* path);
  // Writes the whole cache, in path order; a file that cannot be written stays as it was.
  static void SaveCacheFile(const char16_t* path);

  static std::map<std::u16string, CDocProps> m_mapDocProps;

 private:
  CDocProps m_props;
};
