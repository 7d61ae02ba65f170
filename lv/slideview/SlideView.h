#pragma once
// The presentation view: a diagram view whose chart always shows exactly one slide of a
// CSlideDocument, the active slide. Each slide keeps its drawing as diagram XML in its
// "slide-xml" storage; the chart is the working copy of the active slide, loaded when the
// slide is shown and written back (SaveSlide) before anything else reads the slide or the
// view leaves it. The active slide is remembered under "\ActiveSlide" in the document's
// property map as GUID text in braces, so a reopened presentation opens where it was left.
//
// A slide whose stored drawing does not parse is shown empty, the user is told once, and
// its stored text is kept until the user changes that slide: a damaged slide is never
// overwritten by the empty drawing that stood in for it.
//
// Undo: every record holds one whole slide (lv/slideview/SlideUndo.h); a gesture that raises
// several item events suspends recording after its one record and resumes at its end.
//
// User-interface thread only.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lv/diagram/FlowItem.h"
#include "lv/slideview/SlideUndo.h"
#include "lv/viewbase/DiagramVw.h"
#include "lv/viewbase/FullScreenView.h"
#include "lv/viewbase/UndoRedoManager.h"
#include "lv/viewbase/ViewServices.h"

class CSlide;
class TFlowNode;
class CSlideDocument;
class CStyle;
class CFormatPainterHelper;
class CPresentationListTaskPane;
class CPageLayoutTaskPane;
class CSlideTaskPane;
class CCustomTaskPane;
class CCustomHelp;
class ITaskPaneService;
namespace slideview {
class CSlidePrintJob;
}  // namespace slideview
class ITaskPane;
class TFlowChart;
class TFlowItem;
namespace vcl {
class TAction;
class TMenuItem;
class TTBItemContainer;
class TTBXPopupMenu;
enum class TCustomDrawStage;
}  // namespace vcl
namespace presenters {
class IToolViewModelFactory;
class IPresentationViewModel;
}  // namespace presenters

// The view settings of a presentation, besides those of the diagram views.
inline constexpr const char16_t* kActiveSlideKey = u"\\ActiveSlide";
inline constexpr const char16_t* kViewSlideNumbersKey = u"\\View\\SlideNumbers";
// The storage of a slide's drawing.
inline constexpr const char16_t* kSlideXmlStorage = u"slide-xml";
// The Tag of a slide's title box, and the text a fresh one shows (never a slide's title).
inline constexpr int kTitleBoxTag = 1;
inline constexpr std::u16string_view kTitleBoxPrompt = u"Double-click to add title";
// Whether the item is a slide's title box: a text item with that Tag.
bool IsTitleBox(const TFlowItem* item);
// Shows the node's picture centred in it.
void CentrePicture(TFlowNode* node);
// The clipboard formats of the view.
inline constexpr const char16_t* kPresentationClipboardFormat = u"LV Presentation Format";
inline constexpr const char16_t* kSlideClipboardFormat = u"LV Slide Format";

// {CD284693-E886-4C67-9778-17D8285AD69F}
inline constexpr GUID kInsertSlidePaneId = {
    0xCD284693, 0xE886, 0x4C67, {0x97, 0x78, 0x17, 0xD8, 0x28, 0x5A, 0xD6, 0x9F}};
// {873FC24F-E35A-4F4D-B6FC-8CA73468D69F}
inline constexpr GUID kSlideListPaneId = {0x873FC24F, 0xE35A, 0x4F4D, {0xB6, 0xFC, 0x8C, 0xA7, 0x34, 0x68, 0xD6, 0x9F}};
// {B258EF97-1544-4047-98C8-BA8232EC0BB5}
inline constexpr GUID kPresentationTasksPaneId = {
    0xB258EF97, 0x1544, 0x4047, {0x98, 0xC8, 0xBA, 0x82, 0x32, 0xEC, 0x0B, 0xB5}};
// {5AD4DCCA-614A-421A-9386-8B726B74ABE7}
inline constexpr GUID kPresentationCoachPaneId = {
    0x5AD4DCCA, 0x614A, 0x421A, {0x93, 0x86, 0x8B, 0x72, 0x6B, 0x74, 0xAB, 0xE7}};

// The GUID as the view writes it: 32 upper-case hexadecimal digits in groups of 8, 4, 4,
// 4 and 12, in braces.
std::u16string SlideGuidText(const GUID& guid);
// The GUID of such a text (braces optional, any case), or the null GUID for anything else.
GUID ParseSlideGuid(const char16_t* text);

// Pictures and tools on slides; the presentation saved as a file.
struct CNodeData;
class TFlowNode;
namespace slideview {
class CSlideSaveAs;
}  // namespace slideview
namespace vcl {
class TPicture;
enum class TDragState;
}  // namespace vcl

// The last drawing of a slide, as loaded: parsed, or damaged text kept as it was stored.
enum class ESlideLoad { kLoaded, kDamaged };

class TSlideView : public TDiagramView, public IFullScreenView {
 public:
  TSlideView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
  ~TSlideView() override;

  // Overrides of the view base.
  void OnInitialize() override;
  void OnUninitialize() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnUpdateCommands() override;
  void OnCommitEdits(ECommitEdits commit) override;
  void InitDefaultStyles() override;
  vcl::TComponent* GetMenuContainer(const std::u16string& name) override;
  void RegisterCommands() override;
  void GetViewTypeId(GUID& viewType) override { viewType = kSlideViewTypeId; }
  bool SupportsService(const GUID& service, int mode) override;

  // Slides and navigation.
  CSlideDocument* SlideDocument() const { return m_document; }
  GUID GetActiveSlideId() const;
  void SetActiveSlideId(CSlide* slide);
  CSlide* FindSlide(const GUID& id) const;
  // The slide FindSlide gives for GetActiveSlideId: the first slide when none is named.
  CSlide* ActiveSlide() const { return FindSlide(GetActiveSlideId()); }
  // The slide's position in the presentation, or -1.
  int IndexOfSlide(const CSlide* slide) const;
  int SlideCount() const;
  CSlide* SlideAt(int index) const;
  void SaveSlide(CSlide* slide);
  void LoadSlide(CSlide* slide, bool fromList);
  void ActivateSlide(CSlide* slide, bool fromList);
  void ShowActiveSlide(bool fromList);
  void DeleteSlide(CSlide* slide);
  void UpdateSlideChoices();
  // Whether the shown slide's stored drawing did not parse (and is kept as stored).
  ESlideLoad SlideLoad() const { return m_slideLoad; }
  // A new slide from a page layout (1 Title ...), inserted after the active slide and
  // shown; recorded for undo when asked.
  CSlide* InsertLayoutSlide(int layout, bool recordUndo);
  // The new slide command: a slide of the Title Only layout, recorded for undo.
  void OnInsertTitleOnlyPage(vcl::TObject* sender);
  // Shows the Slide List pane, or the tasks pane when the list is shown.
  void OnViewPresentationListClick();
  void OnFirstPageClick(vcl::TObject* sender);
  void OnPrevPageClick(vcl::TObject* sender);
  void OnNextPageClick(vcl::TObject* sender);
  void OnLastPageClick(vcl::TObject* sender);
  void OnSelectedPageClick(vcl::TObject* sender);
  void OnViewSlideNumbersClick(vcl::TObject* sender);
  bool SlideNumbersShown() const { return m_slideNumbers; }
  // The drawing stage after painting draws the slide number.
  void OnSlideAdvancedCustomDraw(TFlowChart* sender, vcl::TCustomDrawStage stage);
  // Keys of the form and of the chart; a handled key becomes 0.
  void OnSlideKeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  void OnSlideKeyUp(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
  void OnSlideMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void OnSlideMouseUp(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);

  // Undo and redo of whole slides.
  void OnEditUndoClick(vcl::TObject* sender);
  void OnEditRedoClick(vcl::TObject* sender);
  // A record of the slide before it changes; inside an undo group, the group's.
  void PushSlideUndo(int kind, CSlide* slide);
  // The auto-save's commit between two keys of a text edit: the slide takes the text the
  // editor shows and the editor stays open. The edit's record, the slide before the edit, is
  // made at the first such write, so that one undo still takes the whole edit away.
  void StoreOpenEdit();
  void PushSlideMoveUndo(CSlide* slide, int from, int to);
  // Adds the record to the open undo group, else to the history unless it is suspended.
  void AddSlideUndo(std::unique_ptr<CSlideUndoRedo> record);
  // The records pushed between the two are one undo step (nothing for none); an open group
  // is closed first.
  void BeginUndoGroup();
  void EndUndoGroup();
  void ApplyUndo(CSlideUndoRedo* record);
  void ApplyRedo(CSlideUndoRedo* record);
  CUndoRedoManager<CSlideUndoRedo>& UndoRedo() { return *m_undo; }
  // Moves a slide within the presentation so that it ends at position `to`; false when
  // either position is outside it.
  bool MoveSlide(int from, int to);
  // Tells the Slide List pane the slides changed.
  void RefreshSlideList();

  // Zoom, pan and the drawing modes.
  void OnZoomEvent(vcl::TObject* sender);
  void OnAutoPanClick(vcl::TObject* sender);
  void OnBirdsEyeViewClick(vcl::TObject* sender);
  void OnSelectMode(vcl::TObject* sender);
  void OnLockMode(vcl::TObject* sender);
  void OnDrawMode(vcl::TObject* sender);
  void OnTextMode(vcl::TObject* sender);
  void OnShapeMode(vcl::TObject* sender);
  void OnLineMode(vcl::TObject* sender);
  void SetShapeMode(int nodeType);
  void SetLineMode(int linkType);
  void OnViewPageBreaksClick(vcl::TObject* sender);
  void OnShowToolbarClick(vcl::TObject* sender);
  void OnPopupSlide(vcl::TObject* sender);
  void OnFullScreenClick(vcl::TObject* sender);
  bool IsFullScreen() const;
  void RefreshPanWindow();
  bool LockMode() const { return m_lockMode; }
  // Whether a picture may be inserted, as of the last command update.
  bool PictureInsertAllowed() const { return m_pictureOk; }

  // The item events of the chart.
  void OnItemAdded(TFlowChart* sender, TFlowItem* item);
  void OnFlowEdited(TFlowChart* sender, TFlowItem* item, std::u16string& text);
  void OnItemResizeStart(TFlowChart* sender, TFlowItem* item, THandleFlag handle);
  void OnItemResizeEnd(TFlowChart* sender, TFlowItem* item, THandleFlag handle);

  CPresentationListTaskPane* ListPane() const { return m_listPane.get(); }
  presenters::IPresentationViewModel* ViewModel() const { return m_viewModel.get(); }

  // {3DE0DAA4-7EB1-4CE6-9AD6-6FEE326C0FDA}
  static constexpr GUID kSlideViewTypeId = {
      0x3DE0DAA4, 0x7EB1, 0x4CE6, {0x9A, 0xD6, 0x6F, 0xEE, 0x32, 0x6C, 0x0F, 0xDA}};
  static constexpr int kHelpContext = 200;

  // The containers merged into the main window's menus, and the slide's context menu.
  vcl::TTBItemContainer* tbiView = nullptr;
  vcl::TTBItemContainer* tbiMain = nullptr;
  vcl::TTBXPopupMenu* pmSlide = nullptr;
  vcl::TMenuItem* miViewFullScreen = nullptr;
  vcl::TMenuItem* miViewSlideNumbers = nullptr;
  vcl::TMenuItem* miViewPageBreaks = nullptr;

  // Printing (SlidePrint.cpp): the slides one after the other, each laid out in a hidden
  // chart of the print run, from BeginPrint to EndPrint.
  void GetPrintSettings(PRINTJOBINFO* settings) override;
  void GetPageCount(PRINTPAGEINFO* pageInfo, PRINTJOBINFO* settings) override;
  void PrintPage(vcl::TCanvas* canvas, int page) override;
  void BeginPrint() override;
  void EndPrint() override;
  slideview::CSlidePrintJob* PrintJob() const { return m_printJob.get(); }
  // Every slide with a readable drawing to a new PowerPoint presentation, written as a
  // .pptx file and opened (PowerPointExport.cpp).
  void OnExportToPowerPointClick(vcl::TObject* sender);
  // The web page: one picture per slide with a readable drawing, and the slide viewer page
  // (SlideExport.cpp).
  void GetExportMetafiles(TMetafiles& metafiles, std::vector<std::u16string>& names, EExportItems items) override;
  bool WriteExportPage(const std::vector<std::u16string>& names, const std::u16string& pagePath, int option,
                       EExportItems items) override;

  // ---- Find, replace and spelling; the remaining commands ----
  // Find, replace and the spelling check over the texts of the shown slide (SlideFind.cpp);
  // the context is a TFlowWordIterator over the chart. Each replacement is one undo step,
  // and renames the slide when it changes the title box.
  void BeginFind(char16_t* selection, int* scope, void** context) override;
  bool FindNext(const char16_t* text, const FINDREPLACEINFO* info, void* context) override;
  bool ReplaceNext(const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info, bool replaceAll,
                   void* context) override;
  void EndFind(void* context) override;
  void BeginSpellCheck(void** context) override;
  bool GetNextWord(char16_t* word, void* context) override;
  void SelectWord(void* context) override;
  void ReplaceWord(const char16_t* word, bool all, void* context) override;
  void EndSpellCheck(void* context) override;
  // cmd::kSaveAsTemplate, the "main" container's Insert menu and the slide menu's toolbar
  // item (SlideCommands.cpp); cmd::kProperties is the drawing commands'.
  void OnFileSaveToolAsTemplate(vcl::TObject* sender);
  void BuildCommandMenus();
  // Puts the slide menu's items, made by the view's several parts, in their order, with
  // the Insert submenu's drawing items and the pan window item.
  void ArrangeSlideMenu();
  void UpdateCommandMenus();
  vcl::TMenuItem* miInsert = nullptr;
  vcl::TMenuItem* miSlideShowToolbar = nullptr;

 private:
  void BuildMenus();
  void BindChartEvents();
  std::string SlideXml();
  bool LoadSlideXml(const char* text);
  // The user changed the shown slide: a damaged stored text may now be written over.
  void MarkSlideChanged() { m_slideLoad = ESlideLoad::kLoaded; }
  void TellDamaged(CSlide* slide);
  void RestoreSlide(CSlideUndoRedo* record, bool undo);
  // The slide to show after one is taken out by undo or redo: the one before, else after.
  CSlide* NeighbourForRemoval(CSlide* slide) const;
  void RemoveSlideById(const GUID& id);
  void ReinsertSlide(CSlideUndoRedo* record);
  void RestoreChangedSlide(CSlideUndoRedo* record);

  CSlideDocument* m_document = nullptr;  // not owned; null after OnUninitialize
  std::unique_ptr<CUndoRedoManager<CSlideUndoRedo>> m_undo;
  std::unique_ptr<TUndoGroup<CSlideUndoRedo>> m_undoGroup;  // while records are gathered
  std::unique_ptr<CPresentationListTaskPane> m_listPane;
  ITaskPane* m_lastPane = nullptr;  // not owned
  // Not owned: the document's styles, in the order of kDefaultStyleKinds.
  CStyle* m_styles[6] = {};
  std::unique_ptr<CFormatPainterHelper> m_formatPainter;
  unsigned m_richTextFormat = 0;
  unsigned m_presentationFormat = 0;
  unsigned m_slideFormat = 0;
  bool m_pictureInsert = false;
  bool m_toolInsert = false;
  std::u16string m_copiedTitle;
  bool m_slideListPaste = false;
  bool m_lockMode = false;
  bool m_slideNumbers = true;
  bool m_ctrlDrawing = false;
  bool m_activated = false;
  bool m_pictureOk = false;
  // First, previous, next and last slide: the View menu's items, then the slide menu's.
  vcl::TMenuItem* m_navigationItems[8] = {};
  ESlideLoad m_slideLoad = ESlideLoad::kLoaded;
  // The drawing of the slide shown as the view read it; while it is the same, the stored one
  // stays as it is (looking at a slide is no change).
  GUID m_readSlide{};
  std::string m_readSlideXml;
  // The slides whose damaged drawing the user has been told of (once per slide and view).
  std::vector<GUID> m_toldDamaged;
  std::unique_ptr<presenters::IPresentationViewModel> m_viewModel;
  std::unique_ptr<slideview::CSlidePrintJob> m_printJob;

 public:
  static constexpr const char16_t* kDefaultStyleKinds[6] = {u"Text Box", u"Title",    u"Shape",
                                                            u"Line",     u"Freehand", u"Geometric"};
  CStyle* DefaultStyle(int index) const { return m_styles[index]; }

  // ---- Slide clipboard and slide operations (SlideClipboard.cpp) ----
  // Cut, copy, paste and delete work on the text edited in place, else on the selected
  // items, else on the whole shown slide; each change is one undo record, and recording is
  // suspended afterwards exactly as it was before.
  void OnClickSlideCopy(vcl::TObject* sender);
  void OnClickSlideCut(vcl::TObject* sender);
  void OnClickSlidePaste(vcl::TObject* sender);
  void OnEditPasteSpecial(vcl::TObject* sender);
  void OnClickSlideDelete(vcl::TObject* sender);
  // The shown slide onto the clipboard as "LV Slide Format"; its title is remembered.
  void CopySlide();
  // The paste core: reads the clipboard in the format the code names (ESlidePasteCode) and
  // applies it; nothing without an active slide, except that a whole slide is appended.
  void PasteFormat(int code);
  // One text box with the text, centred on the slide's centre moved by dx, dy twips.
  void AddTextBox(const std::u16string& text, int dx, int dy);
  unsigned GetSlideClipboardFormat() const { return m_slideFormat; }
  // Set by the Slide List pane around its paste: only slides and pictures are pasted then,
  // a picture as a new slide.
  void SetSlideListPaste(bool on) { m_slideListPaste = on; }
  bool SlideListPaste() const { return m_slideListPaste; }
  const std::u16string& CopiedSlideTitle() const { return m_copiedTitle; }
  vcl::TMenuItem* miSlideCut = nullptr;
  vcl::TMenuItem* miSlideCopy = nullptr;
  vcl::TMenuItem* miSlidePaste = nullptr;
  vcl::TMenuItem* miSlideDelete = nullptr;

 private:
  void BuildClipboardMenuItems(vcl::TMenuItem& popup);
  // The slide menu's clipboard items follow the commands' states.
  void UpdateClipboardMenuItems(bool editOk, bool pasteOk, bool itemsSelected);
  void PasteIntoSlideEditor();
  void PastePicture(int code);
  void PasteUnicodeText();
  void PasteRichText();
  void PasteDrawingObjects();
  void PasteWholeSlide();
  // The clipboard's slide as the block this view last wrote, so that a title it remembers
  // is never given to a slide that another view copied.
  std::string m_copiedSlideXml;

 public:
  // ---- Drawing objects, default styles and formatting (SlideDrawing.cpp); the slide show
  // (SlideShow.cpp) ----
  // The places of the kinds in kDefaultStyleKinds and DefaultStyle.
  enum EDefaultStyle : int { dsTextBox = 0, dsTitle = 1, dsShape = 2, dsLine = 3, dsFreehand = 4, dsGeometric = 5 };
  // The document's default style of one kind of object (see LoadDefaultStyle).
  static CStyle* InitDefaultStyle(const std::u16string& kind, CDocument* document);
  void OnItemChanged(TFlowChart* sender, TFlowItem* item, TChangeType change);
  // Text (tag 1), Lines (2) and Fill (3): the format dialog on the selection's look.
  void OnFormatClick(vcl::TObject* sender);
  void OnFormatStyleClick(vcl::TObject* sender);
  // The Quick Format dialog's apply: the whole style onto every selected item.
  void ApplyStyleToSelection(CStyle* style);
  void OnFormatDefaultsClick(vcl::TObject* sender);
  // The format toolbar's commands on the selection: cmd::kQuickFormat to cmd::kAlignCenter
  // and cmd::kNumberedList to cmd::kFillColor.
  void OnFormatEvent(int command);
  void OnFormatPainterEvent(vcl::TObject* sender);
  void OnBringToFrontClick(vcl::TObject* sender);
  void OnSendToBackClick(vcl::TObject* sender);
  void OnBringForwardClick(vcl::TObject* sender);
  void OnSendBackwardClick(vcl::TObject* sender);
  void OnRotateTextClick(vcl::TObject* sender);
  // The menu item's tag: 1 centre, 2 left/top, 3 stretch, 4 remove; 1 centre, 2 begin, 3 end.
  void OnFormatPictureLayoutClick(vcl::TObject* sender);
  void OnPositionLabelClick(vcl::TObject* sender);
  void OnEditSelectAll(vcl::TObject* sender);
  void OnEditProperties(vcl::TObject* sender);
  CFormatPainterHelper& FormatPainter() { return *m_formatPainter; }
  vcl::TAction* actText = nullptr;
  vcl::TAction* actLines = nullptr;
  vcl::TAction* actFill = nullptr;
  vcl::TAction* actStyle = nullptr;
  // Shifts the shown slide's items so that the drawing is centred across the window, and
  // makes them unselectable; only in the show. The stored slide is not changed.
  void CenterForShow();

 private:
  void BuildDrawingMenus();
  void RegisterDrawingCommands();
  void UpdateDrawingCommands();
  void ReleaseDrawingEvents();
  // One changed-slide record, then the step for every selected item.
  void ArrangeSelection(void (TFlowItem::*step)());
  void OnShowMouseDown(vcl::TMouseButton button);
  // The show hides the view's own chrome (rulers and scroll bars) and puts back what was
  // shown before it.
  void ShowViewChrome(bool show);
  // In the show a new size of the window (the full-screen state arrives after the request)
  // or a new zoom centres the slide again, from its stored drawing.
  void Resize() override;
  void RecentreShow();
  bool m_recentring = false;
  std::vector<std::pair<vcl::TControl*, bool>> m_hiddenForShow;
  // The suspension the last mouse press in a drawing mode took, which its release gives back.
  CUndoSuspendToken m_pressUndo;
  // The suspensions the starts of the running move or resize took, one per tracked item.
  int m_resizeHolds = 0;
  // ---- Insert Slide pane, page layouts and slide titles; Presentation Tasks pane and coach
  // (SlideTitles.cpp, PageLayoutTaskPane.cpp, SlideTaskPane.cpp).
 public:
  // A slide titled "Blank Slide" after the active slide, shown, recorded for undo.
  CSlide* InsertBlankSlide();
  // The layout file's drawing into the slide, which is then shown. False when the file
  // cannot be read or does not parse: the slide keeps the drawing it had.
  bool LoadLayoutFile(const std::string& path, CSlide* slide);
  // Whether the shown slide has a title box (an item of Tag 1).
  bool HasTitleBox() const;
  // A new title box on the shown slide, in the title style, being edited.
  void OnInsertTitle(vcl::TObject* sender);
  // After the text of an item was edited: the title box's new text becomes the slide's
  // title, unless it is empty or the title prompt.
  void SyncSlideTitle(CSlide* slide, const std::u16string& text, TFlowItem* item);
  void ShowPageLayoutPane();
  // The View menu's Insert Slide: the tasks pane when the Insert Slide pane is shown.
  void OnViewPageLayoutClick(vcl::TObject* sender);
  void OnDisplayPresentationListClick();
  // The coach: its pane, its own window, or the Coach page of the properties without one.
  void ShowCoach();
  void ShowCoachProperties();
  // The tool properties dialog of the presentation on the page (TDocumentPropertyDialog's).
  void ShowToolProperties(int startPage);
  void OnCustomHelpNotify(CCustomHelp* subject, int hint, std::intptr_t data) override;
  CPageLayoutTaskPane* LayoutPane() const { return m_pageLayoutPane.get(); }
  CSlideTaskPane* TasksPane() const { return m_slideTasksPane.get(); }
  CCustomTaskPane* CoachPane() const { return m_slideCoachPane.get(); }
  // A new menu item at the end of `parent`.
  static vcl::TMenuItem* AddMenuItem(vcl::TComponent* owner, vcl::TMenuItem& parent, const char16_t* name,
                                     const char16_t* caption, vcl::TNotifyEvent click);
  vcl::TMenuItem* miViewPageLayout = nullptr;
  vcl::TMenuItem* miInsertTitle = nullptr;
  vcl::TMenuItem* miSlideInsertTitle = nullptr;

 private:
  void CreateSlidePanes();
  void BuildTitleMenus();
  void UpdateTitleCommands();
  // Shows the tasks pane when the host shows `pane`; false otherwise (nothing shown).
  bool ShowTasksInsteadOf(ITaskPane* pane);
  // The coach content when it is shown in the coach pane (enabled, not a window of its own).
  CCustomHelp* PaneCoach() const;
  // Activation adds the tasks pane (the host's default), the Insert Slide pane and the coach
  // pane; deactivation takes them out and remembers the one shown when it is one of them.
  // Shows the slide list after a slide was inserted; in full-screen mode only when another
  // kind of pane is shown.
  void ShowSlideList();
  // Appends the slide and moves it after the active slide; appended when none is named or
  // the one named is gone.
  void AddSlideAfterActive(CSlide* slide);
  void AddSlidePanes(ITaskPaneService* panes);
  void RemoveSlidePanes(ITaskPaneService* panes);
  std::unique_ptr<CSlideTaskPane> m_slideTasksPane;
  std::unique_ptr<CPageLayoutTaskPane> m_pageLayoutPane;
  std::unique_ptr<CCustomTaskPane> m_slideCoachPane;

 public:
  // ---- Pictures and tools on slides; the presentation saved as a file ------------------
  // (SlideToolPictures.cpp, SlideTools.cpp, SlideSaveAs.cpp)
  // Insert > Picture: a picture file into the selected node (a placeholder stops being
  // one) or as a new picture on the slide.
  void OnInsertPicture(vcl::TObject* sender);
  // Insert > Tool: the chosen tool's pictures as new slides, one undo step.
  void OnInsertTool(vcl::TObject* sender);
  // Before in-place editing: a text placeholder becomes plain text; a picture or tool
  // placeholder is filled through its dialog instead of being edited.
  void OnFlowEditing(TFlowChart* sender, TFlowItem* item, bool& allowEdit);
  // Tools dragged from the project tree onto the slide.
  void OnSlideDragOver(vcl::TObject* sender, vcl::TObject* source, int x, int y, vcl::TDragState state, bool& accept);
  void OnSlideDragDrop(vcl::TObject* sender, vcl::TObject* source, int x, int y);
  // Renders the tool of the record (its view is opened when the record has none) into
  // new slides, or into the placeholder; the number of slides added.
  int InsertTool(CNodeData& selection, bool asNewSlides, TFlowNode* placeholder);
  void AddToolSlide(vcl::TPicture* picture, const std::u16string& title);
  void FillToolPlaceholder(TFlowNode* placeholder, vcl::TPicture* picture, const std::u16string& title);
  // The node sized to the picture at the screen's resolution, with a margin.
  void FitNodeToPicture(TFlowNode* node, vcl::TPicture* picture);
  // For the custom categories: the hint, a category's display name, becomes its type.
  void ResolveCategoryHint(CNodeData& selection);
  // A picture into the single selected node, else as a new centred picture item; the
  // node that holds it, or null when the picture is empty.
  TFlowNode* PlacePicture(vcl::TPicture& picture);
  bool PictureInsertRunning() const { return m_pictureInsert; }
  bool ToolInsertRunning() const { return m_toolInsert; }
  vcl::TMenuItem* miSlideInsertPicture = nullptr;
  vcl::TMenuItem* miSlideInsertTool = nullptr;

  // Save Tool As through the view model, and the writers it and Save As Template call back
  // (a tool file, a template, the web page and archive, a picture of the slide).
  void OnFileExport(vcl::TObject* sender);
  void SaveToolFile(const std::u16string& path);
  slideview::CSlideSaveAs& SaveAs();

 private:
  void BuildToolMenus();
  void BindToolEvents();
  void UnbindToolEvents();
  void SetInsertFlags(bool picture, bool tool);
  // Asks for a picture file; the picture read, or none when cancelled or unreadable.
  bool ChoosePicture(vcl::TPicture& picture);
  // A layout placeholder becomes a plain item: no border, no text margins.
  void LeavePlaceholder(TFlowNode* node);
  void ApplyPictureStyle(TFlowNode* node);
  void FillPicturePlaceholder(TFlowNode* placeholder);
  void FillToolPlaceholderFromDialog(TFlowNode* placeholder);
  bool IsSlideChart(const vcl::TObject* sender) const;
  // Records the last `added` slides, which end at the active slide, as one undo step.
  void RecordAddedSlides(int added);
  std::unique_ptr<slideview::CSlideSaveAs> m_saveAs;
};

// The view factory's constructor of presentation views: null for any other document.
TBaseView* CreateSlideView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document);
