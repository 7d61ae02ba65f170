#pragma once
// What the view does to the hidden browser of a page picture: a design page is drawn in
// design mode, the program's host handler hosts it, and the print behaviour factory gives
// its fields their printed look.

#include <string>
#include <vector>

#include "platform/webctl/HtmlPictures.h"
#include "webtext/dom/HtmlWalkers.h"

class CDocHostUIHandlerImpl;

// Replaces each visible chart of a page by a picture of it: the chart alone is drawn on a
// copy of its page with an empty, margin-less body, and the picture less its 1-pixel frame
// is written to a temporary file that an IMG of the chart names. A page without "<body"
// gives no template and its charts keep their content, as does a chart that draws to 3
// pixels or less either way. The files are deleted with the visitor.
class CHtmlMakeTempGraphImgs : public CHtmlElemAccess {
 public:
  CHtmlMakeTempGraphImgs() = default;
  ~CHtmlMakeTempGraphImgs() override;
  CHtmlMakeTempGraphImgs(const CHtmlMakeTempGraphImgs&) = delete;
  CHtmlMakeTempGraphImgs& operator=(const CHtmlMakeTempGraphImgs&) = delete;

  bool OnElementFound(IHTMLElement* element) override;
  const std::vector<std::u16string>& TempFiles() const { return m_tempFiles; }

 private:
  void MakeTemplate(IHTMLElement* element);
  void ReplaceByPicture(IHTMLElement* element, const vcl::TBitmap& chart);

  std::string m_template;
  std::size_t m_insertAt = 0;  // 0 until the template is made
  bool m_templateTried = false;
  std::vector<std::u16string> m_tempFiles;
};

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
  CDocHostUIHandlerImpl* m_hostHandler = nullptr;  // one reference
};
