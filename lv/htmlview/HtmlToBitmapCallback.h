#pragma once
// What the view does to the hidden browser of a page picture: a design page is drawn in
// design mode, the program's host handler hosts it, and the print behaviour factory gives
// its fields their printed look.

#include "platform/webctl/HtmlPictures.h"

class CDocHostUIHandlerImpl;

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
