#pragma once
// A print source for the print tests: a book of pages, each a picture of the page producer
// with the footer "page of pages", and a recording print UI handler.

#include <memory>
#include <string>
#include <vector>

#include "core/document/PageSetup.h"
#include "lv/services/PageProducer.h"
#include "lv/services/PrintService.h"
#include "lv/services/PrintUIHandler.h"
#include "lv/services/PrinterPaper.h"
#include "lv/viewbase/PrintJobInfo.h"
#include "lv/viewbase/ServiceInterfaces.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/FakePrinter.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace lvtest {

class CBookSource final : public IPrintEvents {
 public:
  // `pages` pages of content (none: no pages).
  CBookSource(vcl::TWinControl* form, int pages) : m_producer(form), m_pages(pages) {
    setup.SetFooter(u"&[l]&[c]&[page] of &[pages]&[r]");
    setup.SetHeader(u"&[l]&[tool]&[c]&[r]");
    setup.SetAdjustSize(100);
  }
  bool SupportsService(const GUID&, int) override { return true; }
  void GetPrintSettings(PRINTJOBINFO* settings) override {
    log.push_back("settings");
    if (range) {
      settings->nRange = prPages;
      settings->nFromPage = from;
      settings->nToPage = to;
    }
  }
  void GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO*) override {
    log.push_back("count");
    if (m_pages == 0) {
      pageInfo->nPages = 0;
      return;
    }
    setup.SetLeftMargin(720);
    setup.SetRightMargin(720);
    setup.SetTopMargin(1440);
    setup.SetBottomMargin(1440);
    setup.SetHeaderMargin(720);
    setup.SetFooterMargin(720);
    const int paperWidth = pageInfo->nPaperWidth > 0 ? pageInfo->nPaperWidth : 12240;
    const int paperHeight = pageInfo->nPaperHeight > 0 ? pageInfo->nPaperHeight : 15840;
    // At 96 pixels per inch, 15 twips a pixel: the content area less a pixel for rounding.
    const int width = (paperWidth - 1440) / 15 - 1, height = (paperHeight - 2880) / 15 - 1;
    m_producer.Initialize(gfx::Bitmap(width, height * m_pages, gfx::Color(0xFFC0D8F0)), setup, paperWidth, paperHeight);
    m_producer.Tool = u"Charter";
    pageInfo->nPages = m_producer.GetPageCount();
  }
  void PrintPage(vcl::TCanvas* canvas, int page) override {
    log.push_back("page " + std::to_string(page));
    m_producer.DrawPage(*canvas, page);
  }
  void BeginPrint() override { log.push_back("begin"); }
  void EndPrint() override { log.push_back("end"); }

  CPageSetup setup;
  std::vector<std::string> log;
  bool range = false;
  int from = 1, to = 1;

 private:
  CBitmapPageProducer m_producer;
  int m_pages;
};

class CRecordingPrintUIHandler final : public IPrintUIHandler {
 public:
  bool ShowPrintDialog(PRINTJOBINFO* settings) override {
    ++dialogs;
    return confirm && RunPrintDialog(*settings);
  }
  bool ShowPageSetup(IPrintService*) override {
    ++pageSetups;
    return true;
  }
  void ApplyPageSetupToPrinter(IPrintService*) override {
    ++applied;
    if (log) log->push_back("apply");
  }
  void GetWindowInfo(PRINTWINDOWINFO* info) override { *info = PRINTWINDOWINFO{0, 0, 0, 800, 600, false}; }
  int dialogs = 0, pageSetups = 0, applied = 0;
  bool confirm = true;
  std::vector<std::string>* log = nullptr;  // set: "apply" is written into it
};

// One fake printer "Office", the screen at 96 pixels per inch, a form for the page
// producers, and the print service with the recording handler.
class PrintFixture : public vcltest::VclTest {
 protected:
  void SetUp() override {
    vcltest::FakePrinterSpec office;
    office.name = u"Office";
    printers.Add(office);
    previousPrinters = vcl::SetPrintSystem(&printers);
    vcl::Screen->SetPixelsPerInch(96);
    form = vcl::New<vcl::TForm>(vcl::Application);
    service.SetUIHandler(&handler);
  }
  void TearDown() override {
    vcl::SetPrintSystem(previousPrinters);
    vcltest::VclTest::TearDown();
  }
  CBookSource& Book(int pages) {
    book = std::make_unique<CBookSource>(form, pages);
    service.SetPrintSource(book.get());
    return *book;
  }
  vcltest::FakePrintSystem printers;
  vcl::IPrintSystem* previousPrinters = nullptr;
  vcl::TForm* form = nullptr;
  CRecordingPrintUIHandler handler;
  CServiceObject<CPrintService> service;
  std::unique_ptr<CBookSource> book;
};

}  // namespace lvtest
