#pragma once
// What the view does to the hidden browser of a page picture: a design page is drawn in
// design mode, the program's host handler hosts it, and the print behaviour factory gives
// its fields their printed look.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/webctl/HtmlPictures.h"
#include "webtext/dom/HtmlWalkers.h"

class CDocHostUIHandlerImpl;

// Where the picture of a chart goes: the file written and the reference its IMG gives.
struct CChartPictureFile {
  std::u16string file;
  std::u16string src;
};
// The place of chart `number` (from 1); an empty file leaves that chart as it is.
using TChartPictureNamer = std::function<CChartPictureFile(int number)>;

// Replaces each visible chart of a page by a picture of it: the chart alone is drawn on a
// copy of its page with an empty body without margin, padding or border, and the picture
// less its 1-pixel frame is written to a temporary file that an IMG of the chart names. A
// page without "<body" gives no template and its charts keep their content, as does a
// chart that draws to 3 pixels or less either way. The files are deleted with the visitor; pictures placed by a
// namer are PNG files that stay.
class CHtmlMakeTempGraphImgs : public CHtmlElemAccess {
 public:
  CHtmlMakeTempGraphImgs() = default;
  explicit CHtmlMakeTempGraphImgs(TChartPictureNamer namer) : m_namer(std::move(namer)) {}
  ~CHtmlMakeTempGraphImgs() override;
  CHtmlMakeTempGraphImgs(const CHtmlMakeTempGraphImgs&) = delete;
  CHtmlMakeTempGraphImgs& operator=(const CHtmlMakeTempGraphImgs&) = delete;

  bool OnElementFound(IHTMLElement* element) override;
  const std::vector<std::u16string>& TempFiles() const { return m_tempFiles; }
  // The charts replaced by pictures.
  int Replaced() const { return m_replaced; }

 private:
  void MakeTemplate(IHTMLElement* element);
  void ReplaceByPicture(IHTMLElement* element, const vcl::TBitmap& chart);

  std::string m_template;
  std::size_t m_insertAt = 0;  // 0 until the template is made
  bool m_templateTried = false;
  std::vector<std::u16string> m_tempFiles;
  TChartPictureNamer m_namer;  // empty: temporary files
  int m_replaced = 0;
};

// The hidden browser may read the program's resource folder (the pages' icons) and the
// temporary folder (the charts' pictures), neither trusted; the charts' pictures stay until
// the callback goes, since the page reads its pictures when it is drawn, after the load.
class CHtmlToBitmapCallback : public vcl::IHtmlToBitmapCallback {
 public:
  explicit CHtmlToBitmapCallback(bool designMode) : m_designMode(designMode) {}
  ~CHtmlToBitmapCallback() override;
  CHtmlToBitmapCallback(const CHtmlToBitmapCallback&) = delete;
  CHtmlToBitmapCallback& operator=(const CHtmlToBitmapCallback&) = delete;

  void OnBeforeLoad(vcl::TCppWebBrowser* browser) override;
  void OnAfterLoad(vcl::TCppWebBrowser* browser) override;

 private:
  bool m_designMode;
  CDocHostUIHandlerImpl* m_hostHandler = nullptr;                 // one reference
  std::vector<std::unique_ptr<CHtmlMakeTempGraphImgs>> m_charts;  // one a load
};
