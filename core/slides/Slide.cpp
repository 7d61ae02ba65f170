/*
 * Creates a slide with its drawing storage, and sends each real change of title or zoom through
 * Changed; the storages load and save behind the mapped fields.
 */
#include "core/slides/Slide.h"

namespace {
constexpr const char16_t* kSlideXml = u"slide-xml";
}

IMPLEMENT_PERSIST_CLASS(CSlide, "6B2FA6CF-9E84-4DC5-A483-F18EC0B5568E")
// clang-format off
BEGIN_PERSIST_MAP(CSlide)
  PersistEntry<&CSlide::m_title>("Title"),
  PersistEntry<&CSlide::m_zoom>("Zoom"),
END_PERSIST_MAP()
// clang-format on

CSlide::CSlide() {
  auto* xml = new CDataStorage();
  // Tracking stays off until the name is set and the dirty flag cleared, so that setting up a new
  // slide does not count as a change.
  xml->SetTrackChanges(false);
  xml->SetName(kSlideXml);
  xml->SetDirty(false);
  xml->SetTrackChanges(true);
  m_storages.Add(xml);
}

void CSlide::SetTitle(const char16_t* title) {
  // A null title counts as empty text.
  const std::u16string_view text = title ? std::u16string_view(title) : std::u16string_view();
  if (m_title == text) return;
  m_title.assign(text);
  Changed();
}

void CSlide::SetZoom(LONG zoom) {
  if (m_zoom == zoom) return;
  m_zoom = zoom;
  Changed();
}

CDataStorage* CSlide::GetXml() const { return m_storages.FindStorage(kSlideXml); }

void CSlide::OnPostLoad(CPersistStorage* storage) { storage->ReadCollection(m_storages, nullptr); }

void CSlide::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(m_storages, nullptr); }

void CSlide::Changed() {
  Notify(this, kNotifyChanged, 0);
  SetDirty(true);
}
