/*
 * Watches its own slide list from construction to destruction and turns list changes into dirty
 * flags, while the markup methods number the parts by slide count.
 */
#include "core/slides/SlideDocument.h"

#include "core/document/CustomHelp.h"

IMPLEMENT_PERSIST_CLASS(CSlideDocument, "FD13ECEB-D79E-491F-9EC3-90F270880B31")
// clang-format off
BEGIN_PERSIST_MAP(CSlideDocument)
END_PERSIST_MAP()
// clang-format on

CSlideDocument::CSlideDocument(CDocument* parent) : CDocument(parent) {
  SetCustomHelp(new CCustomHelp());
  m_slides.Attach(this);
}

CSlideDocument::~CSlideDocument() {
  // The slides die with the list: closing a presentation changes nothing that needs saving.
  m_slides.Detach(this);
  m_slides.RemoveAll();
  // The help object made in the constructor is owned here; the link is cleared so that the base
  // destructor finds no dangling pointer.
  delete GetCustomHelp();
  SetCustomHelp(nullptr);
}

void CSlideDocument::OnNotify(CSlides*, int, std::intptr_t data) {
  // The slide is used here, so it must still exist when the list notifies.
  if (data != 0) reinterpret_cast<CSlide*>(data)->SetDirty(true);
  CPersist<CSlideDocument>::SetDirty(true);
}

void CSlideDocument::OnPostLoad(CPersistStorage* storage) { storage->ReadCollection(m_slides, nullptr); }

void CSlideDocument::OnPostSave(CPersistStorage* storage) { storage->WriteCollection(m_slides, nullptr); }

// Three slides give six parts: 0 to 2 are ".html", 3 to 5 are ".bmp".
unsigned int CSlideDocument::GetPartCount() { return 2 * static_cast<unsigned int>(m_slides.GetCount()); }

std::string CSlideDocument::GetMarkupType(unsigned int part) {
  return part < static_cast<unsigned int>(m_slides.GetCount()) ? ".html" : ".bmp";
}

std::string CSlideDocument::GetMarkup(unsigned int part) {
  return part < static_cast<unsigned int>(m_slides.GetCount()) ? "<html>" : "";
}
