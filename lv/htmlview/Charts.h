#pragma once
// Charts of a form page: DIV elements with "clv:control" "graph" whose inner markup is the
// chart as VML. CHtmlUpdateGraphs draws every chart again from the form data during a walk
// and writes the new markup afterwards, only where its hash ("clv:graph-hash") changed or
// the chart is blank; a chart open in a viewer window gets the new markup there too.
// Refreshing a viewer never takes the keyboard focus from the form the user types in.

#include <string>
#include <vector>

#include "platform/base/ComPtr.h"
#include "webtext/dom/HtmlWalkers.h"

struct _xmlDoc;

// The chart viewer windows, by chart id, as the chart windows provide them.
class IGraphViewers {
 public:
  virtual ~IGraphViewers() = default;
  virtual bool HasViewer(const std::u16string& id) = 0;
  // The page of the viewer's browser (borrowed), or null.
  virtual IHTMLDocument3* GetViewerPage(const std::u16string& id) = 0;
  virtual void ShowViewer(const std::u16string& id) = 0;
  // Restores a minimised viewer and brings it to the front, leaving the focus where it is.
  virtual void RaiseViewer(const std::u16string& id) = 0;
  // Brings the viewer to the front and gives it the focus: for commands that open it.
  virtual void ActivateViewer(const std::u16string& id) = 0;
  // Hides the viewer; kAllViewers hides every one (they come back with ShowViewer).
  virtual void HideViewer(const std::u16string& id) = 0;
  // Destroys every viewer window.
  virtual void CloseViewers() = 0;
};

// The id that names every viewer in ShowViewer and HideViewer.
inline constexpr const char16_t* kAllViewers = u"*";

// No viewer windows: what a view without chart windows hands over.
class CNoGraphViewers : public IGraphViewers {
 public:
  bool HasViewer(const std::u16string&) override { return false; }
  IHTMLDocument3* GetViewerPage(const std::u16string&) override { return nullptr; }
  void ShowViewer(const std::u16string&) override {}
  void RaiseViewer(const std::u16string&) override {}
  void ActivateViewer(const std::u16string&) override {}
  void HideViewer(const std::u16string&) override {}
  void CloseViewers() override {}
};

// Replaces the element `id` of a chart window's page (borrowed; may be null) by the chart's
// markup with its drawing only: the window's page is trusted, the markup the project's.
void ReplaceChartMarkup(IHTMLDocument3* page, const std::u16string& id, const std::u16string& outerHtml);

// Chart markup taken from the browser as well-formed XML (empty when it cannot be repaired).
void FixGraphXml(std::string& result, const std::string& xml);
// True when the chart's first rectangle has no fill colour (the chart was never drawn).
bool IsGraphBlank(const char* chartXml);
// The chart XML of a chart element's inner markup, as the chart models read it.
std::string GraphXmlOf(const std::u16string& innerHtml);

class CHtmlUpdateGraphs : public CHtmlElemAccess {
 public:
  enum class EMode { kFillOut, kDesign };
  // The data XML is borrowed.
  CHtmlUpdateGraphs(_xmlDoc* dataXml, EMode mode);
  void SetGraphManager(IGraphViewers* viewers);
  bool OnElementFound(IHTMLElement* element) override;
  // Writes the new markup of the walk into the page and refreshes open viewers.
  void ApplyGraphUpdates();

 private:
  struct Update {
    platform::ComPtr<IHTMLElement> chart;
    std::u16string markup;
    bool blank;
  };
  void RefreshGraphViewer(IHTMLElement* chart);

  _xmlDoc* m_dataXml;
  EMode m_mode;
  IGraphViewers* m_viewers = nullptr;  // not owned
  std::vector<Update> m_updates;
};
