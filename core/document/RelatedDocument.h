#pragma once
// A document of the project that stands for a file or web page made with other programs:
// a link to it, or a copy of the file stored inside the project package (InternalStorage).
// A stored copy is opened from a working copy in a private folder of the process (see
// CRelatedWorkingCopy), written back into the package at every save and noticed when the
// user has edited it.
//
// What a related document names is outside input: open it only through CheckLinkToOpen
// (core/document/LinkOpener.h) with GetStoragePath, and ask the user before opening a file.

#include <string>

#include "core/document/Document.h"
#include "core/document/RelatedWorkingCopy.h"

class CRelatedDocument : public CPersist<CRelatedDocument>, public CDocument, public CSubject<CRelatedDocument> {
  DECLARE_PERSIST_DERIVED_CLASS(CRelatedDocument, CDocument)
 public:
  explicit CRelatedDocument(CDocument* parent = nullptr);
  ~CRelatedDocument() override;

  // The file path or web address that the user chose; null counts as empty. The working
  // copy's names follow the link; a copy stored under the previous link is still found.
  void SetLink(const char16_t* link);
  const char16_t* GetLink() const { return m_link.c_str(); }
  void SetInternalDisplay(bool value);
  bool GetInternalDisplay() const { return m_internalDisplay; }
  // True when a copy of the file lives inside the project package.
  void SetInternalStorage(bool value);
  bool GetInternalStorage() const { return m_internalStorage; }

  // The path that opens the document: the link, or for a stored copy its working copy
  // (which SaveStorageToFile extracts when it does not exist yet).
  const char16_t* GetStoragePath();
  // Copies the file in as the stored copy. True when the copy was made.
  bool LoadStorageFromFile(const char16_t* path);
  // Extracts the stored copy from the project package as the working copy. False when
  // nothing was written (no stored copy, the working copy exists, the part is missing or
  // damaged, the file cannot be written).
  bool SaveStorageToFile(const char16_t* package);
  // Adds the stored copy to the package being written (the working copy, else the part of
  // the previously saved package). kWritten also for a link-only document, which adds
  // nothing. kFailed when the stored copy could not be written: the project service must
  // then keep the previous package rather than move the new one into place, or the copy is
  // lost. kMissing when there is no copy to write (a damaged or hand-edited package lacks
  // the part): the rest of the project is saved, and the user hears of it.
  using EStoredCopy = CRelatedWorkingCopy::EStoredCopy;
  EStoredCopy SaveToZip(const char16_t* newPackage, const char16_t* oldPackage);
  // True, and the document and project marked dirty, when the working copy was saved by
  // another program since it was last recorded.
  bool IsUpdated();

  std::u16string GenerateInternalLink(const char16_t* source) const;
  std::u16string GenerateZipPartName(const char16_t* source) const;
  static std::u16string GenerateFileName(const char16_t* source);

 private:
  void Changed();

  std::u16string m_link;
  bool m_internalDisplay = false;
  bool m_internalStorage = false;
  CRelatedWorkingCopy m_workingCopy;
};
