#pragma once
// Visitors run over a whole document with IterateHtmlDoc: the images grouped by their
// source, and the vertical positions of the page-break controls.

#include <map>
#include <string>
#include <vector>

#include "webtext/dom/HtmlWalkers.h"

// The document's images by their "src" (exact text), each group in walking order; every
// image is held with one reference until the visitor goes.
class CHtmlSaveOffImgs : public CHtmlElemAccess {
 public:
  CHtmlSaveOffImgs() = default;
  CHtmlSaveOffImgs(const CHtmlSaveOffImgs&) = delete;
  CHtmlSaveOffImgs& operator=(const CHtmlSaveOffImgs&) = delete;
  ~CHtmlSaveOffImgs() override;
  bool OnElementFound(IHTMLElement* element) override;

  std::map<std::u16string, std::vector<IHTMLImgElement*>> m_images;
};

// The vertical middle, in pixels from the body's top, of every "pagebreak" control.
class CHtmlFindPageBreaks : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
  const std::vector<int>& GetPageBreaks() const { return m_breaks; }

 private:
  std::vector<int> m_breaks;
};
