#pragma once
// Around storing a form page in design mode: CTidyWorkAround fills the elements that the
// HTML repair would drop when empty (optional-section bodies, rotated texts, options of
// lists) with a placeholder while the page is saved and empties them again afterwards;
// CHtmlSaveOffGraphContents collects the markup of every chart for the charts document.

#include <string>
#include <utility>
#include <vector>

#include "webtext/dom/HtmlWalkers.h"

class CTidyWorkAround : public CHtmlElemAccess {
 public:
  enum EMode : int { kNothing = 0, kFillPlaceholders = 1, kRemovePlaceholders = 2 };
  void SetMode(int mode) { m_mode = mode; }
  bool OnElementFound(IHTMLElement* element) override;

 private:
  int m_mode = kNothing;
};

class CHtmlSaveOffGraphContents : public CHtmlElemAccess {
 public:
  bool OnElementFound(IHTMLElement* element) override;
  // (chart id, chart markup) in page order, UTF-8.
  const std::vector<std::pair<std::string, std::string>>& Graphs() const { return m_graphs; }

 private:
  std::vector<std::pair<std::string, std::string>> m_graphs;
};

// The charts document of the collected charts; chart ids are escaped as attribute values.
void GetGraphsXml(std::string& result, const CHtmlSaveOffGraphContents& graphs);
