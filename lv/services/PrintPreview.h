#pragma once
// The print preview: the pages of the current print source side by side as many as fit, at
// a chosen zoom, with page navigation, page setup and a Print button that hands the run back
// to the print service. Pages are drawn by the print source at 100 % and kept in a cache,
// one entry per page with one bitmap per zoom shown; other zooms are scaled from the 100 %
// picture (smoothly when smaller).
//
// The cache is bounded: beyond kPageCacheBytes of page pictures the oldest entries go first
// (the page being drawn stays), as they do when a picture cannot be made; an empty cache that
// still cannot make one raises the error to the caller. Missing print source or UI handler:
// the window opens with no pages. User-interface thread only.

#include <cstddef>
#include <list>
#include <map>
#include <unordered_map>

#include "platform/gfx/Image.h"
#include "platform/vcl/Dialogs.h"

class IPrintService;
class IPrintEvents;
class IPrintUIHandler;
namespace vcl {
class TButton;
class TComboBox;
class TEdit;
class TLabel;
class TPaintBox;
class TPanel;
class TScrollBox;
}  // namespace vcl

class TPrintPreviewForm : public vcl::TTntForm {
 public:
  static constexpr int kHelpContext = 1631;
  static constexpr std::size_t kPageCacheBytes = std::size_t(256) << 20;
  // The zoom list's special values.
  static constexpr int kZoomPageWidth = -2, kZoomWholePage = -3, kZoomTwoPages = -4;

  TPrintPreviewForm(vcl::TComponent* owner, IPrintService* service);
  ~TPrintPreviewForm() override;

  // Set when the Print button closed the window.
  bool PrintRequested = false;

  void OnFormShow(vcl::TObject* sender);
  void OnPaintPages(vcl::TObject* sender);
  void OnFormResize(vcl::TObject* sender);
  void OnFormKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  void OnFormMouseWheel(vcl::TObject* sender, vcl::TShiftState shift, int delta, vcl::TPoint at, bool& handled);
  bool CancelHelp(WORD command, std::intptr_t data, bool& callHelp);
  void OnPrintClick(vcl::TObject* sender);
  void OnPageSetupClick(vcl::TObject* sender);
  void OnFirstClick(vcl::TObject* sender);
  void OnPreviousClick(vcl::TObject* sender);
  void OnNextClick(vcl::TObject* sender);
  void OnLastClick(vcl::TObject* sender);
  void OnZoomInClick(vcl::TObject* sender);
  void OnZoomOutClick(vcl::TObject* sender);
  void OnZoomChange(vcl::TObject* sender);

  // For the views' tests and the benchmark: the state behind the picture.
  int PageCount() const { return m_pageCount; }
  int FirstPage() const { return m_firstPage; }
  double Zoom() const { return m_zoom; }
  int CachedPages() const { return static_cast<int>(m_cache.size()); }
  std::size_t CachedBytes() const { return m_cacheBytes; }
  // How many bitmaps the print source drew.
  int RenderedPages() const { return m_rendered; }
  // The page's picture at the current zoom, drawn or scaled when not cached.
  const gfx::Bitmap& GetPageBitmap(int page);
  void ClearPageCache();
  // A lower bound for tests of the cache's limit.
  void SetCacheLimitForTesting(std::size_t bytes) { m_cacheLimit = bytes; }

  // Form components, owned by the form.
  vcl::TPanel* tbPreview = nullptr;
  vcl::TButton* tbiPrint = nullptr;
  vcl::TButton* tbiPageSetup = nullptr;
  vcl::TButton* tbiFirst = nullptr;
  vcl::TButton* tbiPrevious = nullptr;
  vcl::TEdit* tbiPage = nullptr;
  vcl::TButton* tbiNext = nullptr;
  vcl::TButton* tbiLast = nullptr;
  vcl::TButton* tbiZoomIn = nullptr;
  vcl::TButton* tbiZoomOut = nullptr;
  vcl::TComboBox* tbiZoom = nullptr;
  vcl::TButton* tbiHelp = nullptr;
  vcl::TButton* tbiClose = nullptr;
  vcl::TScrollBox* sbPages = nullptr;
  vcl::TPaintBox* pbPages = nullptr;
  vcl::TPanel* stbPreview = nullptr;
  vcl::TLabel* lblStatus = nullptr;

 private:
  struct CBitmapPages {
    int nPage = 0;
    std::map<int, gfx::Bitmap> Bitmaps;  // by zoom percentage
  };
  void BuildToolbar();
  void ReadPages();
  void ApplyZoom();
  void FitZoom(int choice);
  void ResizePaintBox();
  int ZoomValue() const;
  void StepZoom(int direction);
  // Moves the vertical bar by dy (down for a positive dy), within its range.
  void ScrollPages(int dy);
  const gfx::Bitmap& RenderPage(int page);
  gfx::Bitmap DrawAtFullSize(int page);
  void MakeRoom(std::size_t bytes, const CBitmapPages* keep);
  void UpdateNavigation(int shown);

  IPrintService* m_service;  // not owned
  IPrintEvents* m_source = nullptr;
  IPrintUIHandler* m_handler = nullptr;
  int m_pageWidth = 0, m_pageHeight = 0, m_pageCount = 0;
  double m_zoom = 1.0;
  int m_firstPage = 0;
  bool m_helpAvailable = false;
  std::list<CBitmapPages> m_cache;  // oldest first
  std::unordered_map<int, std::list<CBitmapPages>::iterator> m_cacheIndex;
  std::size_t m_cacheBytes = 0;
  std::size_t m_cacheLimit = kPageCacheBytes;
  int m_rendered = 0;
};
