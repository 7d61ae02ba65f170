/*
 * Keeps a help page's title, location, window choice and archived copy for the project file. A
 * setter that really changes a value goes on to Changed, which tells the observers and then marks
 * the object dirty. The archived copy lives in an owned CDataStorage, which SaveStorageToFile
 * decodes and writes out.
 */
#include "core/document/CustomHelp.h"

#include <string_view>
#include <vector>

#include "groundwork/FileUtil.h"
#include "platform/base/SafeFiles.h"

IMPLEMENT_PERSIST_CLASS(CCustomHelp, "DFAAA111-2E44-44AD-A966-130811CFD35F")

// clang-format off
BEGIN_PERSIST_MAP(CCustomHelp)
  PersistEntry<&CCustomHelp::m_title>("Title"),
  PersistEntry<&CCustomHelp::m_location>("Location"),
  PersistEntry<&CCustomHelp::m_separateWindow>("SeparateWindow"),
  PersistEntry<&CCustomHelp::m_content, ptOwnedObject>("Content"),
END_PERSIST_MAP()
// clang-format on

// A new help is no change of the project it is made for: a tool or related document made
// and then dropped (a dialog left by Cancel) leaves the project as it was.
CCustomHelp::CCustomHelp() : m_content(new CDataStorage(u"CONTENT")) {}

CCustomHelp::~CCustomHelp() {
  // Sent before the storage is deleted, so that an observer can still reach it through GetStorage.
  Notify(this, kNotifyDestroying, 0);
  delete m_content;
}

void CCustomHelp::Changed() {
  Notify(this, kNotifyChanged, 0);
  SetDirty(true);
}

void CCustomHelp::SetTitle(const char16_t* title) {
  const std::u16string_view value = title ? title : u"";
  if (value == m_title) return;
  m_title = value;
  Changed();
}

const char16_t* CCustomHelp::GetTitle() const { return m_title.c_str(); }

void CCustomHelp::SetLocation(const char16_t* location) {
  const std::u16string_view value = location ? location : u"";
  if (value == m_location) return;
  m_location = value;
  Changed();
}

const char16_t* CCustomHelp::GetLocation() const { return m_location.c_str(); }

void CCustomHelp::SetSeparateWindow(bool separateWindow) {
  if (separateWindow == m_separateWindow) return;
  m_separateWindow = separateWindow;
  Changed();
}

bool CCustomHelp::GetSeparateWindow() const { return m_separateWindow; }

bool CCustomHelp::IsEnabled() const { return !m_title.empty() && !m_location.empty(); }

bool CCustomHelp::GetInternalStorage() const { return m_content && !m_content->IsEmpty(); }

CDataStorage* CCustomHelp::GetStorage() const { return m_content; }

bool CCustomHelp::SaveStorageToFile(const char16_t* path) const {
  if (!m_content || !path) return false;
  int32_t count = 0;
  m_content->GetBinary(nullptr, &count);
  // The first GetBinary call gives the length of the encoded text, which is at least the number of
  // bytes decoded from it; the second sets count to the true size. The extra byte keeps the
  // pointer non-null for an empty storage, as GetBinary takes a null buffer for a size query.
  std::vector<unsigned char> bytes(static_cast<std::size_t>(count) + 1);
  m_content->GetBinary(bytes.data(), &count);
  return platform::WriteFileAtomically(
      groundwork::ToNativePath(path),
      std::string_view(reinterpret_cast<const char*>(bytes.data()), static_cast<std::size_t>(count)));
}
