#pragma once
// The base form of every view that shows a diagram: the diagram control with its rulers
// and scroll bars, the view state kept in the document's property map ("\View\Zoom",
// "\View\ScrollX", "\View\ScrollY"), zoom, display units and page breaks from the
// document's page setup; the styles applied to and read from items, web and archive
// export, and the pan window.
//
// Stored view-state values that do not parse fall back to zoom 100 and scroll 0; a page
// setup with an adjust percentage or a fit count of 0 counts them as 100 % and 1 page.
// User-interface thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lv/viewbase/BaseView.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class CFormatPainterHelper;
class CStyle;
class TBirdsEyeView;
class TFlowChart;
class TFlowItem;
class TFlowRuler;
namespace vcl {
class TBitmap;
class TGraphic;
class TMetafile;
}  // namespace vcl

// The display units of SetDisplayUnits.
enum EDisplayUnits : int { duInches = 0, duCentimetres = 1 };
// Which items an export or a copy takes.
enum EExportItems : int { eiAll = 0, eiSelection = 1 };

// The view-state keys of the document's property map.
inline constexpr const char16_t* kViewZoomKey = u"\\View\\Zoom";
inline constexpr const char16_t* kViewScrollXKey = u"\\View\\ScrollX";
inline constexpr const char16_t* kViewScrollYKey = u"\\View\\ScrollY";
// The display switches of the diagram views that draw shapes with icons and data.
inline constexpr const char16_t* kViewCommentsKey = u"\\View\\Comments";
inline constexpr const char16_t* kViewHyperlinkKey = u"\\View\\Hyperlink";
inline constexpr const char16_t* kViewDataKey = u"\\View\\Data";
inline constexpr const char16_t* kViewGridKey = u"\\View\\Grid";
inline constexpr const char16_t* kViewSnapToGridKey = u"\\View\\SnapToGrid";
inline constexpr const char16_t* kViewRulerKey = u"\\View\\Ruler";
inline constexpr const char16_t* kViewPageBreaksKey = u"\\View\\PageBreaks";

// A view-state text read as a Boolean: "0" false, any other integer true, "true" and
// "false" in any case; none for anything else.
std::optional<bool> ParseViewBoolean(const char16_t* text);

// The page size the diagram starts with, in twips.
inline constexpr int kDiagramPageSize = 86400;

// The page breaks for a page setup: the page's content size (paper less margins, twips),
// divided for the scaling: by the adjust percentage / 100, or the workspace (twips) by the
// fit-to-pages counts. A percentage of 0 counts as 100 and a count of 0 as 1.
vcl::TPoint PageBreakSize(const CPageSetup& setup, const vcl::TRect& workspace);
// The paper of the page setup less its margins, in twips, turned for the orientation.
vcl::TPoint PageContentSize(const CPageSetup& setup);

// The style of the document for the kind: the one the property map names under
// "\Defaults\" and the kind, else the one named like the kind, else a new "Default "
// style; the key is written for the last two. Null without styles or property map.
CStyle* LoadDefaultStyle(CDocument* document, const std::u16string& kind);

class TDiagramView : public TBaseView {
 public:
  using TMetafiles = std::vector<std::unique_ptr<vcl::TMetafile>>;

  TDiagramView(vcl::TComponent* owner, CDocument* document);
  ~TDiagramView() override;

  // Added operations, in their slot order.
  virtual void OnDiagramInit() {}
  // The pictures to export, one per page of the export, each with its name.
  virtual void GetExportMetafiles(TMetafiles& metafiles, std::vector<std::u16string>& names, EExportItems items) {}
  // Writes the HTML page that shows the exported pictures.
  virtual bool WriteExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath, int option,
                               EExportItems items) {
    return false;
  }
  virtual void ApplyStyle(CStyle* style, TFlowItem* item);
  virtual void ReadStyle(TFlowItem* item, CStyle* style);
  virtual void ApplyStyleToAll(CStyle* style);
  virtual TBirdsEyeView* GetPanWindow() { return m_panWindow; }

  // Overrides of the view base.
  void OnInitialize() override;
  void OnActivate() override;
  void OnDeactivate() override;
  // Text typed into a shape and not yet stored (TypedEdit.h).
  bool OnHasTypedEdit() override;
  void GetViewTypeId(GUID& viewType) override { viewType = kViewTypeId; }
  void OnPageSetupNotify(CPageSetup* subject, int hint, std::intptr_t data) override { UpdatePageBreaks(); }
  // Every diagram view finds through the chart's word walk.
  int ReplacementsMade(void* context) override;

  // 10 to 400, -2 (page width) or -3 (whole page); any other value is ignored.
  void SetZoom(int zoom);
  void SetDisplayUnits(int units);
  void ToggleRulers();
  bool RulersVisible() const { return m_rulersVisible; }
  void TogglePageBreaks();
  void UpdatePageBreaks();
  void UpdateScrollBars(vcl::TScrollBar* horizontal, vcl::TScrollBar* vertical);
  void EndAutoPan();
  void TogglePanWindow();
  void UpdatePanWindow();
  // Centres the view on a point of the diagram in screen pixels at zoom 100.
  void PanTo(int x, int y);
  // The part of the diagram the control shows, in page twips.
  vcl::TRect VisibleRect() const;

  // Styles and export.
  void GetSelectionStyle(CStyle* style);
  // True: the document's style list took the style (the caller must not free it).
  bool ApplyStyleToItem(CStyle* style, TFlowItem* item);
  void RemoveUnusedStyle(const std::u16string& name);
  // The menu item's tag chooses: 1 centre, 2 left/top, 3 stretch, 4 remove.
  void SetPictureLayout(vcl::TComponent* sender);
  // 1 centre, 2 begin, 3 end.
  void SetConnectorTextPosition(vcl::TComponent* sender);
  std::unique_ptr<vcl::TMetafile> CreateMetafile(EExportItems items);
  static std::unique_ptr<vcl::TBitmap> GraphicToBitmap(vcl::TGraphic& graphic);
  bool SaveAsWebPage(const std::u16string& pagePath, EExportItems items, int option);
  bool SaveAsWebArchive(const std::u16string& archivePath, EExportItems items, int option);

  TFlowChart* Flow() const { return fcFlow; }

  // {CB7FA7A5-5D14-4F96-AE68-0F81AEA5A4D3}
  static constexpr GUID kViewTypeId = {0xCB7FA7A5, 0x5D14, 0x4F96, {0xAE, 0x68, 0x0F, 0x81, 0xAE, 0xA5, 0xA4, 0xD3}};

  vcl::TPanel* pnlDiagram;
  vcl::TPanel* pnlBottom;
  vcl::TScrollBar* scbHorz;
  vcl::TScrollBar* scbVert;
  vcl::TPanel* pnlWorkArea;
  vcl::TPanel* pnlTop;
  vcl::TPanel* pnlCorner;
  TFlowRuler* rulHorz;
  vcl::TPanel* pnlLeft;
  TFlowRuler* rulVert;
  TFlowChart* fcFlow;
  vcl::TApplicationEvents* ApplicationEvents1;

 protected:
  // The format painter's click at a point of the canvas (client units): the visible,
  // selectable item there takes the painter's format as one undo step (`snapshot` records
  // it first); then the painter goes off unless it is locked. Nothing while it is off.
  void PaintItemAt(CFormatPainterHelper& painter, vcl::TPoint client, const std::function<void()>& snapshot);
  void OnFlowZoomChanged(TFlowChart* sender);
  void OnFlowScrollChanged(TFlowChart* sender);
  void OnScrollChange(vcl::TObject* sender);
  void OnScrollFocus(vcl::TObject* sender);
  void OnFormResize(vcl::TObject* sender);
  void OnAppActivate(vcl::TObject* sender);
  void OnAppDeactivate(vcl::TObject* sender);
  void Resize() override;

  // A switch of the view state: a stored value that parses becomes the state, one that
  // does not keeps it (left for whoever wrote it), and a missing one is written from it.
  void RestoreViewValue(const char16_t* key, bool& state);
  void WriteViewBoolean(const char16_t* key, bool value);
  // The switches every shape diagram keeps: data graphics (shown unless stored off), grid,
  // snap to grid (from snapByDefault), rulers (rulersShown, toggled to match) and page breaks.
  void ReadDiagramSwitches(bool snapByDefault, bool& rulersShown);
  // The program options of shape diagrams: display units and the smallest node size.
  void ApplyShapeDiagramOptions();
  // True while the view is the main window's active child.
  bool IsActiveChild() const;

 private:
  void BuildForm();
  void BuildFlow();
  void ReadViewState();
  void WriteViewValue(const char16_t* key, int value);
  void FeedPanWindowRects();
  void ConnectPanWindow();
  void OnPanWindowClosed();
  void SavePanPlacement();
  // ApplyStyle's and ReadStyle's parts by item kind.
  void ApplyNodeStyle(CStyle& style, TFlowItem* item);
  void ApplyLinkStyle(CStyle& style, TFlowItem* item);
  void ApplyInkStyle(CStyle& style, TFlowItem* item);
  void ReadNodeStyle(TFlowItem* item, CStyle& style);
  void ReadLinkStyle(TFlowItem* item, CStyle& style);
  void ReadInkStyle(TFlowItem* item, CStyle& style);
  CStyle* FindDocumentStyle(const std::u16string& name) const;
  CStyle* FindDocumentStyleByDescription(const char16_t* description) const;
  bool IsStyleInUse(CStyle& style);

  CDocument* m_document;  // not owned, the same as the base's
  bool m_rulersVisible = true;
  // The pan window frees itself when it closes; its closed event clears this first.
  TBirdsEyeView* m_panWindow = nullptr;
};
