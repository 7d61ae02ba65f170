/*
 * Ties a project document to the file or web address it names and leaves the file work to its
 * working-copy member. The storage calls hand that member the document's persist id and current
 * link, from which it derives file and part names. The InternalStorage flag decides whether a path
 * request or a save uses the link alone or a stored copy.
 */
#include "core/document/RelatedDocument.h"

#include "core/document/CustomHelp.h"

// The working copy's state is not among the stored fields: in a freshly loaded document its part
// name is empty, so the part is found by the link's name.
IMPLEMENT_PERSIST_CLASS(CRelatedDocument, "4A950BB7-B82D-4f18-B805-36ACCA40D6D9")
// clang-format off
BEGIN_PERSIST_MAP(CRelatedDocument)
  PersistEntry<&CRelatedDocument::m_link>("Link"),
  PersistEntry<&CRelatedDocument::m_internalDisplay>("InternalDisplay"),
  PersistEntry<&CRelatedDocument::m_internalStorage>("InternalStorage"),
END_PERSIST_MAP()
// clang-format on

CRelatedDocument::CRelatedDocument(CDocument* parent) : CDocument(parent) {
  SetTemplateKey(u"Related Document");
  SetCustomHelp(new CCustomHelp());
}

CRelatedDocument::~CRelatedDocument() {
  delete GetCustomHelp();
  // The base destructor runs next and must not meet the deleted pointer.
  SetCustomHelp(nullptr);
}

void CRelatedDocument::SetLink(const char16_t* link) {
  const std::u16string_view text = link ? std::u16string_view(link) : std::u16string_view();
  if (m_link == text) return;
  m_link.assign(text);
  Changed();
}

void CRelatedDocument::SetInternalDisplay(bool value) {
  if (m_internalDisplay == value) return;
  m_internalDisplay = value;
  Changed();
}

void CRelatedDocument::SetInternalStorage(bool value) {
  if (m_internalStorage == value) return;
  m_internalStorage = value;
  Changed();
}

void CRelatedDocument::Changed() {
  CSubject<CRelatedDocument>::Notify(this, kNotifyChanged, 0);
  CPersist<CRelatedDocument>::SetDirty(true);
}

const char16_t* CRelatedDocument::GetStoragePath() {
  if (!m_internalStorage) return m_link.c_str();
  // The path is remembered from first use: after the link changes from a.doc to b.doc this still
  // returns the copy named after a.doc, until a load or save names it anew.
  return m_workingCopy.PrepareTemporaryPath(GetPersistID(), m_link.c_str()).c_str();
}

bool CRelatedDocument::LoadStorageFromFile(const char16_t* path) {
  return m_workingCopy.LoadFromFile(GetPersistID(), m_link.c_str(), path);
}

bool CRelatedDocument::SaveStorageToFile(const char16_t* package) {
  if (!m_internalStorage) {
    m_workingCopy.RecordWithoutCopy(GetPersistID(), m_link.c_str());
    return false;
  }
  return m_workingCopy.ExtractFromPackage(GetPersistID(), m_link.c_str(), package);
}

CRelatedDocument::EStoredCopy CRelatedDocument::SaveToZip(const char16_t* newPackage, const char16_t* oldPackage) {
  if (!m_internalStorage) {
    m_workingCopy.RecordWithoutCopy(GetPersistID(), m_link.c_str());
    return EStoredCopy::kWritten;
  }
  return m_workingCopy.SaveToPackage(GetPersistID(), m_link.c_str(), newPackage, oldPackage);
}

bool CRelatedDocument::IsUpdated() {
  if (!m_workingCopy.IsUpdated(GetPersistID(), m_link.c_str())) return false;
  // The recorded time is not advanced here, so repeated calls keep returning true until a save or
  // another recording step catches up.
  CPersist<CRelatedDocument>::SetDirty(true);
  return true;
}

std::u16string CRelatedDocument::GenerateInternalLink(const char16_t* source) const {
  return CRelatedWorkingCopy::GenerateInternalLink(GetPersistID(), source);
}

std::u16string CRelatedDocument::GenerateZipPartName(const char16_t* source) const {
  return CRelatedWorkingCopy::GenerateZipPartName(GetPersistID(), source);
}

std::u16string CRelatedDocument::GenerateFileName(const char16_t* source) {
  return CRelatedWorkingCopy::GenerateFileName(source);
}
