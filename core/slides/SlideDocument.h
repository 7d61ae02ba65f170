#pragma once
// The presentation tool document: an ordered list of slides that it owns, stored after the
// document part as a collection without a name. Adding, removing or taking out a slide
// marks the slide, the document and (with tracking) the project dirty. As a markup source
// it hands out one ".html" part per slide followed by one ".bmp" part per slide.

#include <string>

#include "core/document/Document.h"
#include "core/slides/Slide.h"

class CSlideDocument : public CPersist<CSlideDocument>,
                       public CDocument,
                       public CObserver<CSlides>,
                       public IMarkupSource {
  DECLARE_PERSIST_DERIVED_CLASS(CSlideDocument, CDocument)
 public:
  explicit CSlideDocument(CDocument* parent = nullptr);
  ~CSlideDocument() override;

  CSlides* GetSlides() { return &m_slides; }

  // A change of the list: data is the slide concerned (0 for none).
  void OnNotify(CSlides* slides, int hint, std::intptr_t data) override;

  void OnPostLoad(CPersistStorage* storage);
  void OnPostSave(CPersistStorage* storage);

  // Two parts per slide: the first half ".html" with the markup "<html>", the rest ".bmp"
  // without markup (the view renders the pictures itself).
  unsigned int GetPartCount() override;
  std::string GetMarkupType(unsigned int part) override;
  std::string GetMarkup(unsigned int part) override;

 private:
  CSlides m_slides;
};
