/*
 * Fills the main window's toolbars from constant tables and connects them to the window's named
 * actions and to the event router. A choice in a box, palette or form control item stores its
 * value in the router under a command number and then runs that command; the action updates go the
 * other way and read the router's values back into lists, colours and check marks. The constructor
 * creates the image list first, then the bars' items, and connects the boxes last, because that
 * step needs them all to exist. The two zoom boxes serve one command, and the Standard toolbar's
 * visibility decides which of them counts. UpdateBoxes, RefreshStyleList and FillFontLists renew
 * what the boxes show once construction is over.
 */
#include "lv/mainwindow/Toolbars.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/document/Document.h"
#include "core/document/Style.h"
#include "lv/LvStrings.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/ToolbarGlyphs.h"
#include "platform/base/TextMetrics.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ToolWin.h"
#include "webtext/io/SharedUtil.h"

using namespace vcl;

namespace {

// A button over an action of the command table; a null name is a separator.
struct ButtonRow {
  const char16_t* name;
  // Looked up by name through CommandAction, so it must match the command table exactly; a name
  // that is not found drops the button without a message.
  const char16_t* action;
  // AddButtons puts this index on the action, not on the item. Rows that share an action, such as
  // the two for actViewBirdsEye, should therefore name the same glyph, or the row built last
  // decides.
  int glyph;
};
// An item whose tag is the kind it inserts.
struct KindRow {
  const char16_t* name;
  const char16_t* caption;
  // Compared with the router's value to check an item, and stored as the value itself for form
  // controls. It is a kind and not a position, so rows may be reordered but tags may not be
  // renumbered freely.
  int tag;
  int glyph;
};

constexpr ButtonRow kSeparator = {nullptr, nullptr, 0};

// clang-format off
constexpr ButtonRow kStandardButtons[] = {
    {u"tbiFileOpen", u"actFileOpen", glOpen}, {u"tbiFileSave", u"actFileSave", glSave}, kSeparator,
    {u"TBXItem5", u"actFilePrint", glPrint}, kSeparator,
    {u"tbiEditCut", u"actEditCut", glCut}, {u"tbiEditCopy", u"actEditCopy", glCopy},
    {u"tbiEditPaste", u"actEditPaste", glPaste}, kSeparator,
    {u"tbiEditUndo", u"actEditUndo", glUndo}, {u"tbiEditRedo", u"actEditRedo", glRedo}, kSeparator,
};
// Starts with a separator because the style, font and size boxes are put on the bar before these
// buttons.
constexpr ButtonRow kFormattingButtons[] = {
    kSeparator, {u"tbiFormatBold", u"actFormatBold", glBold}, {u"tbiFormatItalic", u"actFormatItalic", glItalic},
    {u"tbiFormatUnderline", u"actFormatUnderline", glUnderline}, kSeparator,
    {u"tbiFormatAlignLeft", u"actFormatAlignLeft", glAlignLeft},
    {u"tbiFormatAlignCenter", u"actFormatAlignCenter", glAlignCenter},
    {u"tbiFormatAlignRight", u"actFormatAlignRight", glAlignRight}, kSeparator,
    {u"tbiFormatListNumber", u"actFormatListNumber", glNumbers},
    {u"tbiFormatListBullet", u"actFormatListBullet", glBullets},
    {u"tbiFormatIndentDecrease", u"actFormatIndentDecrease", glIndentDecrease},
    {u"tbiFormatIndentIncrease", u"actFormatIndentIncrease", glIndentIncrease}, kSeparator,
};
constexpr ButtonRow kBrainstormButtons[] = {
    {u"tbiBrainstormInsertIdea", u"actBrainstormInsertIdea", glIdea},
    {u"tbiBrainstormInsertAffinity", u"actBrainstormInsertAffinity", glAffinity},
};
// The kinds the brainstorm toolbar's New button offers in its menu.
constexpr ButtonRow kBrainstormNewKinds[] = {
    {u"tbiBrainstormNewIdea", u"actBrainstormInsertIdea", glIdea},
    {u"tbiBrainstormNewAffinity", u"actBrainstormInsertAffinity", glAffinity},
};
constexpr ButtonRow kFlowButtons[] = {
    {u"tbiFlowSelect", u"actFlowSelect", glSelect}, {u"tbiFlowLock", u"actFlowLock", glMultiInsert}, kSeparator,
};
// Several bars have a second table like this one: generated kind items, drop-downs or boxes go
// between the two, and the order of adding is the order on the bar.
constexpr ButtonRow kFlowTailButtons[] = {
    {u"tbiFlowInsertText", u"actFlowInsertText", glTextBox},
    {u"tbiFlowInsertDepartment", u"actFlowInsertDepartment", glDepartment},
    {u"tbiFlowInsertPhase", u"actFlowInsertPhase", glPhase}, kSeparator,
    {u"tbiFlowShowGrid", u"actFlowShowGrid", glGrid},
};
constexpr ButtonRow kFormButtons[] = {
    {u"tbiFormDesign", u"actFormDesign", glDesign}, {u"tbiFormFillOut", u"actFormFillOut", glFillOut}, kSeparator,
};
constexpr ButtonRow kFormTailButtons[] = {
    kSeparator, {u"tbiFormInsertHyperlink", u"actFormInsertHyperlink", glHyperlink},
    {u"tbiInsertLayoutTable", u"actFormInsertLayoutTable", glLayoutTable},
    {u"tbiInsertDataTable", u"actFormInsertDataTable", glDataTable},
};
constexpr ButtonRow kMetricsButtons[] = {
    {u"tbiMetricsEditMetrics", u"actMetricsEditMetrics", glMetrics},
    {u"tbiMetricsEditMilestones", u"actMetricsEditMilestones", glMilestones}, kSeparator,
};
constexpr ButtonRow kSlidesButtons[] = {
    {u"tbiSlidesFirstPage", u"actSlidesFirstPage", glFirst}, {u"tbiSlidesPrevPage", u"actSlidesPrevPage", glPrevious},
    {u"tbiSlidesNextPage", u"actSlidesNextPage", glNext}, {u"tbiSlidesLastPage", u"actSlidesLastPage", glLast},
};
constexpr ButtonRow kSlidesTailButtons[] = {
    {u"tbiSlidesPanWindow", u"actViewBirdsEye", glPanWindow}, {u"tbiSlidesAutoPan", u"actSlidesAutoPan", glAutoPan},
    {u"tbiSlidesFullScreen", u"actSlidesFullScreen", glFullScreen}, kSeparator,
    {u"tbiSlidesInsertBlankPage", u"actSlidesInsertBlankPage", glNewSlide},
    {u"tbiSlidesInsertPicture", u"actSlidesInsertPicture", glPicture},
    {u"tbiSlidesInsertAnnotation", u"actSlidesInsertAnnotation", glTextBox},
    {u"tbiSlidesInsertTool", u"actSlidesInsertTool", glProcess},
    {u"tbiSlidesInsertLine", u"actSlidesInsertLine", glLineStraight},
    {u"tbiSlidesDrawFreehand", u"actSlidesDrawFreehand", glFreehand}, kSeparator,
    {u"tbiSlidesSelectMode", u"actSlidesSelectMode", glSelect},
    {u"tbiSlidesMultiInsertMode", u"actSlidesMultiInsertMode", glMultiInsert},
};
constexpr ButtonRow kVsmButtons[] = {
    {u"tbiVsmSelectMode", u"actVsmSelectMode", glSelect},
    {u"tbiVsmMultiInsertMode", u"actVsmMultiInsertMode", glMultiInsert}, kSeparator,
};
constexpr ButtonRow kVsmTailButtons[] = {
    {u"tbiVsmInsertTextBox", u"actVsmInsertTextBox", glTextBox}, kSeparator,
    {u"tbiVsmShowGrid", u"actVsmShowGrid", glGrid}, {u"tbiVsmShowTimeline", u"actVsmShowTimeline", glTimeline},
};
constexpr ButtonRow kExportButtons[] = {
    {u"tbiExportWord", u"actExportWord", glWord}, {u"tbiExportPowerPoint", u"actExportPowerPoint", glPowerPoint},
};

constexpr KindRow kFlowShapes[] = {
    {u"tbiFlowShapeStart", u"Start", 12, glTerminator}, {u"tbiFlowShapeEnd", u"End", 10, glTerminator},
    {u"tbiFlowShapeProcess", u"Process", 1, glProcess}, {u"tbiFlowShapeDecision", u"Decision", 8, glDecision},
    {u"tbiFlowShapeTransport", u"Transport", 19, glTransport}, {u"tbiFlowShapeStorage", u"Storage", 5, glStorage},
    {u"tbiFlowShapeDelay", u"Delay", 13, glDelay}, {u"tbiFlowShapeData", u"Data", 17, glData},
    {u"tbiFlowShapeDocument", u"Document", 14, glDocument}, {u"tbiFlowShapeDisplay", u"Display", 16, glDisplay},
    {u"tbiFlowShapeDiskStorage", u"Disk Storage", 15, glDiskStorage},
    {u"tbiFlowShapeAlternate", u"Alternate Process", 3, glAlternate},
    {u"tbiFlowShapeConnector", u"Connector", 2, glConnector},
};
// The tags in this table combine two digits: the units tell straight (0) from right angle (1), the
// tens give no, one or two arrowheads. Right Angle Double Arrow is thus 21. The drop-down's
// starting tag in BuildInsertGroups is one of these.
constexpr KindRow kFlowConnectors[] = {
    {u"tbiFlowConnectorStraight", u"Straight", 0, glLineStraight},
    {u"tbiFlowConnectorStraightArrow", u"Straight Arrow", 10, glLineStraightArrow},
    {u"tbiFlowConnectorStraightArrows", u"Straight Double Arrow", 20, glLineStraightArrows},
    {u"tbiFlowConnectorRightAngle", u"Right Angle", 1, glLineRightAngle},
    {u"tbiFlowConnectorRightAngleArrow", u"Right Angle Arrow", 11, glLineRightAngleArrow},
    {u"tbiFlowConnectorRightAngleArrows", u"Right Angle Double Arrow", 21, glLineRightAngleArrows},
};
constexpr KindRow kFormControls[] = {
    {u"tbiFormTextBox", u"Text Box", 1, glTextBox}, {u"tbiFormNumericBox", u"Numeric Box", 51, glNumeric},
    {u"tbiFormRichEdit", u"Rich Text Box", 2, glRichEdit}, {u"tbiFormDatePicker", u"Date", 3, glDate},
    {u"tbiFormList", u"List", 4, glList}, {u"tbiFormDropDown", u"Drop-Down List", 5, glDropDown},
    {u"tbiFormCheck", u"Check Box", 6, glCheck}, {u"tbiFormOption", u"Option Button", 7, glOption},
    {u"tbiFormFormula", u"Formula", 8, glFormula}, {u"tbiFormOptionalSection", u"Optional Section", 9,
                                                    glOptionalSection},
    {u"tbiFormBarChart", u"Bar Chart", 10, glBarChart}, {u"tbiFormParetoChart", u"Pareto Chart", 11, glPareto},
    {u"tbiFormScatterplot", u"Scatter Plot", 12, glScatter}, {u"tbiFormGanttChart", u"Gantt Chart", 13, glGantt},
};
constexpr KindRow kSlideShapes[] = {
    {u"tbiSlidesRectangle", u"Rectangle", 1, glRectangle}, {u"tbiSlidesOval", u"Oval", 2, glOval},
};
constexpr KindRow kVsmShapes[] = {
    {u"tbiVsmInsertInventory", u"Inventory", 20, glInventory},
    {u"tbiVsmInsertSupplierOrCustomer", u"Supplier or Customer", 21, glFactory},
    {u"tbiVsmInsertTruck", u"Truck Shipment", 22, glTruck}, {u"tbiVsmInsertWithdrawal", u"Withdrawal", 23, glKanban},
    {u"tbiVsmInsertKanbanPost", u"Kanban Post", 24, glKanban}, {u"tbiVsmInsertSupermarket", u"Supermarket", 25,
                                                                glStorage},
    {u"tbiVsmInsertProcess", u"Process", 26, glProcess}, {u"tbiVsmInsertBufferStock", u"Buffer Stock", 27, glStorage},
    {u"tbiVsmInsertKaizenBurst", u"Kaizen Burst", 28, glKaizen},
    {u"tbiVsmInsertInformation", u"Information", 29, glInformation},
    {u"tbiVsmInsertLoadLeveling", u"Load Leveling", 30, glKanban},
    {u"tbiVsmInsertSignalKanban", u"Signal Kanban", 31, glKanban},
    {u"tbiVsmInsertProductionKanban", u"Production Kanban", 32, glKanban},
    {u"tbiVsmInsertWithdrawalKanban", u"Withdrawal Kanban", 33, glKanban},
    {u"tbiVsmInsertBatchesKanban", u"Kanban in Batches", 34, glKanban},
    {u"tbiVsmInsertSeqPullBall", u"Sequenced Pull Ball", 35, glConnector},
    {u"tbiVsmInsertFifoSeqFlow", u"FIFO Lane", 36, glTransport}, {u"tbiVsmInsertOperator", u"Operator", 37,
                                                                   glOperator},
    {u"tbiVsmInsertGoSeeScheduling", u"Go See Scheduling", 38, glInformation},
};
constexpr KindRow kVsmConnectors[] = {
    {u"tbiVsmManualInformationFlow", u"Manual Information Flow", 0, glLineStraightArrow},
    {u"tbiVsmElectronicInformationFow", u"Electronic Information Flow", 4, glLineRightAngleArrow},
    {u"tbiVsmFinishedGoods", u"Finished Goods to Customer", 5, glTransport},
    {u"tbiVsmKanbanPath", u"Kanban Path", 71, glLineRightAngle},
    {u"tbiVsmPushArrow", u"Push Arrow", 87, glLineStraightArrows},
};

struct ZoomEntry {
  const char16_t* text;
  // Carried as the object of the list entry. ApplyZoomText reads it for the named entries only;
  // for a percentage it takes the number from the text, so the two must agree.
  int zoom;
};
constexpr ZoomEntry kZoomEntries[] = {
    {u"400%", 400}, {u"200%", 200}, {u"150%", 150}, {u"100%", 100}, {u"75%", 75}, {u"50%", 50},
    {u"Page Width", kZoomPageWidth}, {u"Whole Page", kZoomWholePage},
};
constexpr int kShortFontSizes[] = {8, 10, 12, 14, 18, 24, 36};
// The size box accepts only sizes from the list in use: 11 can be typed while this list is loaded,
// but not with the short one.
constexpr int kFullFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// clang-format on

constexpr int kBorderColumns = 3;
constexpr int kBorderRows = 4;

// Packs a plain number into the object slot of a string list, and ObjectInt unpacks it. The result
// is not a real object: it must not be dereferenced or freed, nor put in a list that owns its
// objects. Going through intptr_t keeps negative values intact.
TObject* IntObject(int value) { return reinterpret_cast<TObject*>(static_cast<std::intptr_t>(value)); }
int ObjectInt(const TObject* object) { return static_cast<int>(reinterpret_cast<std::intptr_t>(object)); }

// The leading number of a text ("250%" gives 250), rounded; 0 when there is none.
int LeadingNumber(std::u16string_view text) {
  std::string digits;
  for (char16_t ch : text) {
    // A sign counts only as the first character, and the first character that fits nothing ends
    // the number. A leading blank therefore gives 0, and so does "Page Width", which ApplyZoomText
    // relies on to tell names from percentages.
    if ((ch < u'0' || ch > u'9') && ch != u'.' && !(digits.empty() && (ch == u'-' || ch == u'+'))) break;
    digits += static_cast<char>(ch);
  }
  const double value = std::strtod(digits.c_str(), nullptr);
  // lround rounds halves away from zero, so "12.5" gives 13. The bound keeps the result inside an
  // int, and a run of digits too long for a double becomes infinite and gives 0.
  return std::isfinite(value) && std::fabs(value) < 1e9 ? static_cast<int>(std::lround(value)) : 0;
}

// The toolbar item a click came from: the item, or the item that fired the action.
TMenuItem* SenderItem(TObject* sender) {
  // A null sender, or one that is neither an item nor an action, ends as null, and the click
  // handlers then do nothing.
  if (auto* item = dynamic_cast<TMenuItem*>(sender)) return item;
  if (auto* action = dynamic_cast<TBasicAction*>(sender)) return dynamic_cast<TMenuItem*>(action->ActionComponent());
  return nullptr;
}

CEventHandler& Router() { return CEventHandler::Instance(); }

}  // namespace

// The window is the owner of every component created here and frees them in the usual VCL way. The
// other bars must already exist in the window, since they get their images and items from this
// constructor.
CMainToolbars::CMainToolbars(TMainForm& window) : m_window(window) {
  imlToolbars = MakeToolbarImages(&window);
  tlbStandard = new TTBXToolbar(&window);
  tlbStandard->SetName(u"tlbStandard");
  tlbStandard->SetCaption(u"Standard");
  tlbStandard->SetDockRow(1);
  tlbStandard->SetCurrentDock(window.tbxDockMain);
  for (TTBXToolbar* bar : {tlbStandard, window.tlbBrainstorm, window.tlbFlowchart, window.tlbForm, window.tlbMetrics,
                           window.tlbSlides, window.tlbVsm, window.tlbExport, window.tlbFormatting})
    bar->SetImages(imlToolbars);
  BuildStandard();
  BuildFormatting();
  BuildInsertGroups();
  BuildSlides();
  // Must follow the three builders that create the zoom, style, font, size, metric and slide
  // boxes, because it dereferences each of them.
  WireBoxes();
  // A bare frame has none of the program's commands for the Standard toolbar to show.
  if (!window.IsProgram()) tlbStandard->SetVisible(false);
  // The handler is attached only now and then called once by hand, so the starting visibility,
  // including the hidden bar of a bare frame, reaches the zoom boxes and pan buttons.
  tlbStandard->OnVisibleChanged = [this](TObject*) { OnStandardToolbarVisibleChanged(); };
  OnStandardToolbarVisibleChanged();
}

namespace {

// Buttons over the window's actions; a table row whose action the window lacks (a bare
// frame has no command table) is left out.
template <std::size_t N>
void AddButtons(TMainForm& window, TMenuItem* parent, const ButtonRow (&rows)[N]) {
  // Separators are added even when the rows around them are left out, so a bare frame's bars can
  // hold separators without buttons.
  for (const ButtonRow& row : rows) {
    if (!row.name) {
      parent->Add(new TTBXSeparatorItem(&window));
      continue;
    }
    TAction* action = window.CommandAction(row.action);
    if (!action) continue;
    // The picture is set on the action before the item is tied to it, so the item shows it through
    // the action.
    action->SetImageIndex(row.glyph);
    auto* item = new TTBXItem(&window);
    item->SetName(row.name);
    item->SetAction(action);
    parent->Add(item);
  }
}

// Makes items that have no action of their own: they share one click handler, which tells them
// apart by tag. The returned list keeps the table's order; callers that need to check or enable
// the items later store it, the others drop it.
template <std::size_t N>
std::vector<TMenuItem*> AddKindItems(TMainForm& window, TMenuItem* parent, const KindRow (&rows)[N],
                                     const TNotifyEvent& onClick) {
  std::vector<TMenuItem*> items;
  for (const KindRow& row : rows) {
    auto* item = new TTBXItem(&window);
    item->SetName(row.name);
    item->SetCaption(row.caption);
    item->SetHint(row.caption);
    item->SetTag(row.tag);
    item->SetImageIndex(row.glyph);
    item->OnClick = onClick;
    parent->Add(item);
    items.push_back(item);
  }
  return items;
}

TTBXSubmenuItem* AddDropDown(TMainForm& window, TMenuItem* parent, const char16_t* name, const char16_t* caption,
                             int glyph) {
  auto* item = new TTBXSubmenuItem(&window);
  item->SetName(name);
  item->SetCaption(caption);
  item->SetHint(caption);
  item->SetImageIndex(glyph);
  // Splits the button: pressing the face fires OnClick, and only the arrow opens the menu. The
  // connector and colour buttons need this to repeat their last choice.
  item->SetDropdownCombo(true);
  parent->Add(item);
  return item;
}

}  // namespace

// Nothing is deleted here because the controls belong to the window. Many of their handlers
// capture this object, so none of them may fire after it is gone.
CMainToolbars::~CMainToolbars() = default;

// A box is named, in its tooltip and to a screen reader, by the command its choice runs,
// and described by the command's description (the status bar's text): the box follows the
// command's caption and hint, set before the box is made or after.
TTBXComboBoxItem* CMainToolbars::MakeCombo(TTBXToolbar* bar, const char16_t* name, int width, const char16_t* action) {
  auto* combo = new TTBXComboBoxItem(&m_window);
  combo->SetName(name);
  combo->SetEditWidth(width);
  if (TAction* command = m_window.CommandAction(action))
    TBasicActionLink::Link(m_boxLinks.emplace_back(), command, [combo](const TBasicAction& changed) {
      // The callback gets the general action type; one without caption and hint state leaves the
      // tooltip as it was.
      const TCustomAction* state = ActionState(changed);
      if (!state) return;
      const std::u16string caption = StripHotkey(state->Caption());
      const std::u16string hint = GetLongHint(state->Hint());
      // A hint holds the short text, a bar and the long text. Caption "&Zoom" with the long hint
      // "Sets the size" gives "Zoom|Sets the size". An empty long hint, or one equal to the
      // caption, leaves the caption alone, so the description does not repeat the name.
      combo->SetHint(hint.empty() || hint == caption ? caption : caption + u"|" + hint);
    });
  // The box is added even when its command does not exist; the members that point to the boxes are
  // used later without null checks.
  bar->Items()->Add(combo);
  return combo;
}

// The bar's order is the order of these calls: command buttons, Go To, the zoom box, then the pan
// and coach buttons. The pan buttons are found again by name in OnStandardToolbarVisibleChanged,
// so their names must stay the same there.
void CMainToolbars::BuildStandard() {
  AddButtons(m_window, tlbStandard->Items(), kStandardButtons);
  BuildGoTo();
  cbZoom = MakeCombo(tlbStandard, u"cbZoom", 72, u"actViewZoom");
  const ButtonRow pan[] = {{u"tbiBirdsEye", u"actViewBirdsEye", glPanWindow},
                           {u"tbiAutoPan", u"actSlidesAutoPan", glAutoPan},
                           kSeparator,
                           {u"tbiViewCoach", u"actViewCoach", glCoach}};
  AddButtons(m_window, tlbStandard->Items(), pan);
}

// The Go To button's menu: the project's own views, over the View menu's Go To actions.
void CMainToolbars::BuildGoTo() {
  // clang-format off
  static constexpr const char16_t* kGoToItems[][2] = {
      {u"tbiGoToProjectToday", u"actViewGoToHome"},      {u"tbiGoToProjectData", u"actViewGoToProjectData"},
      {u"tbiGoToTeam", u"actViewGoToTeam"},              {u"tbiGoToTasks", u"actViewGoToTasks"},
      {u"tbiGoToFinancial", u"actViewGoToFinancial"},    {u"tbiGoToProcessData", u"actViewGoToProcessData"},
      {u"tbiGoToMetrics", u"actViewGoToMetrics"},
  };
  // clang-format on
  if (!m_window.CommandAction(kGoToItems[0][1])) return;  // a bare frame has no Go To
  tbiGoTo = new TTBXSubmenuItem(&m_window);
  tbiGoTo->SetName(u"tbiGoTo");
  tbiGoTo->SetCaption(u"&Go To");
  tbiGoTo->SetHint(u"Go To|Opens one of the project's own views");
  // Only the first action was checked above; it stands for the whole group, so the remaining names
  // are expected in the same command table.
  for (const auto& [name, action] : kGoToItems) {
    auto* item = new TTBXItem(&m_window);
    item->SetName(name);
    item->SetAction(m_window.CommandAction(action));
    tbiGoTo->Add(item);
  }
  tlbStandard->Items()->Add(tbiGoTo);
  tlbStandard->Items()->Add(new TTBXSeparatorItem(&m_window));
}

void CMainToolbars::BuildFormatting() {
  TTBXToolbar* bar = m_window.tlbFormatting;
  cbStyleName = MakeCombo(bar, u"cbStyleName", 120, u"actFormatStyleName");
  // This box shows a prompt and not the current style: it is a command to apply a style, and
  // ApplyNamedBox puts the prompt back after each use.
  cbStyleName->SetText(kApplyFormatText);
  cbFontName = MakeCombo(bar, u"cbFontName", 120, u"actFormatFontName");
  cbFontSize = MakeCombo(bar, u"cbFontSize", 40, u"actFormatFontSize");
  AddButtons(m_window, bar->Items(), kFormattingButtons);
  BuildColorButton(m_fontColor, cmd::kFontColor, u"actFormatFontColor", u"tbiFontDefaultColor", u"Default", clBlack,
                   glFontColor);
  BuildColorButton(m_lineColor, cmd::kLineColor, u"actFormatLineColor", u"tbiLineDefaultColor", u"No Line", clNone,
                   glLineColor);
  BuildColorButton(m_fillColor, cmd::kFillColor, u"actFormatFillColor", u"tbiFillDefaultColor", u"No Fill", clNone,
                   glFillColor);
  auto* border = AddDropDown(m_window, bar->Items(), u"tbiFormatShowBorder", u"Borders", glBorder);
  tbpFormatShowBorder = new TTBXToolPalette(&m_window);
  tbpFormatShowBorder->SetName(u"tbpFormatShowBorder");
  tbpFormatShowBorder->SetColCount(kBorderColumns);
  tbpFormatShowBorder->SetRowCount(kBorderRows);
  tbpFormatShowBorder->OnCellClick = [this](TObject* sender, int row, int column, bool&) {
    // Cells are numbered row by row: with three columns, row 2 and column 1 give 2 * 3 + 1 = 7,
    // and the whole palette covers 0 to 11. The value is stored first so that it is in place when
    // the command runs.
    Router().SetValue(cmd::kSetBorder, row * tbpFormatShowBorder->ColCount() + column);
    Router().Execute(cmd::kSetBorder, sender);
  };
  border->Add(tbpFormatShowBorder);
  const ButtonRow painter[] = {kSeparator, {u"tbiFormatPainter", u"actFormatPainter", glPainter}};
  AddButtons(m_window, bar->Items(), painter);
}

// Fills in one of the colour members and builds its split button, with a default item above a
// palette. The handlers keep a reference to that member, so it must stay at the same address for
// as long as the button lives.
void CMainToolbars::BuildColorButton(ColorButton& button, int command, const char16_t* action,
                                     const char16_t* defaultName, const char16_t* defaultCaption, TColor defaultColor,
                                     int image) {
  button.command = command;
  button.defaultColor = defaultColor;
  button.action = m_window.CommandAction(action);
  // Takes the four letters after "tbi", so the default item's name has to follow that pattern.
  // "tbiFontDefaultColor" gives "Font", and from it the names "tbiFontColor" and
  // "tbiFontColorPalette" and the caption "Font Color".
  const std::u16string stem = std::u16string(defaultName).substr(3, 4);  // "Font", "Line", "Fill"
  button.button = AddDropDown(m_window, m_window.tlbFormatting->Items(), (u"tbi" + stem + u"Color").c_str(),
                              (stem + u" Color").c_str(), image);
  // The handler draws the whole image: the glyph ("A", the pen, the bucket), then the chosen
  // colour as a bar under it.
  button.button->OnDrawImage = [this, &button, image](TObject*, TCanvas& canvas, TRect r, TPoint offset,
                                                      unsigned state) {
    imlToolbars->Draw(canvas, r.Left + offset.X, r.Top + offset.Y, image, !(state & isDisabled));
    // A disabled button, or one whose colour is clNone, shows the glyph alone. "No Line" and "No
    // Fill" therefore have no bar.
    if ((state & isDisabled) || button.palette->Color() == clNone) return;
    // The swatch framed in the glyphs' ink: a colour as dark (or light) as the button shows.
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(button.palette->Color());
    canvas.Pen().SetColor(ToolbarGlyphInk());
    canvas.Pen().SetWidth(1);
    // The bar takes the lowest four pixels of the image area: with a bottom edge at 22 it runs
    // from 18 to 22.
    canvas.Rectangle(r.Left + offset.X, r.Bottom - 4 + offset.Y, r.Right + offset.X, r.Bottom + offset.Y);
  };
  button.defaultItem = new TTBXItem(&m_window);
  button.defaultItem->SetName(defaultName);
  button.defaultItem->SetCaption(defaultCaption);
  button.defaultItem->OnClick = [this, &button](TObject*) { OnColorDefaultClick(button); };
  button.button->Add(button.defaultItem);
  button.palette = new TTBXColorPalette(&m_window);
  button.palette->SetName((u"tbi" + stem + u"ColorPalette").c_str());
  // The starting colour is set before OnChange is attached; the other way round, building the
  // toolbar could run the colour command.
  button.palette->SetColor(defaultColor);
  button.palette->OnChange = [this, &button](TObject*) { OnColorChange(button); };
  button.button->Add(button.palette);
  // Pressing the button's face applies the stored colour again. The click executes the action,
  // whose OnExecute below hands the command to the router without changing the value kept there.
  button.button->OnClick = [&button](TObject*) {
    if (button.action) button.action->Execute();
  };
  if (button.action) {
    button.action->OnExecute = [&button](TObject* sender) { Router().Execute(button.command, sender); };
    // Brings the colour back from the router whenever the action is updated, so the bar under the
    // glyph follows it.
    button.action->OnUpdate = [this, &button](TObject*) { OnColorUpdate(button); };
  }
}

void CMainToolbars::BuildInsertGroups() {
  BuildBrainstormNew();
  AddButtons(m_window, m_window.tlbBrainstorm->Items(), kBrainstormButtons);
  TMenuItem* flow = m_window.tlbFlowchart->Items();
  AddButtons(m_window, flow, kFlowButtons);
  // Kept in a member because the group update at the end of this method holds a reference to the
  // list and walks it on each update.
  m_flowShapes =
      AddKindItems(m_window, flow, kFlowShapes, [this](TObject* s) { OnShapeItemClick(s, cmd::kFlowInsertShape); });
  tbiFlowInsertConnector =
      AddDropDown(m_window, flow, u"tbiFlowInsertConnector", u"Insert Connector", glLineRightAngleArrow);
  // Matches the button's first picture: 11 is the tag of Right Angle Arrow, so pressing the button
  // before anything is picked from the menu inserts what it shows.
  tbiFlowInsertConnector->SetTag(11);
  AddKindItems(m_window, tbiFlowInsertConnector, kFlowConnectors,
               [this](TObject* s) { OnConnectorItemClick(s, cmd::kFlowInsertConnector); });
  // The face of the button uses the same handler as the menu items; the handler recognizes the
  // button itself and leaves its tag and picture alone.
  tbiFlowInsertConnector->OnClick = [this](TObject* s) { OnConnectorItemClick(s, cmd::kFlowInsertConnector); };
  AddButtons(m_window, flow, kFlowTailButtons);

  TMenuItem* form = m_window.tlbForm->Items();
  AddButtons(m_window, form, kFormButtons);
  // These items have their own handler, which stores the kind in the router. The returned list is
  // dropped, as form controls show no checked state.
  AddKindItems(m_window, form, kFormControls, [this](TObject* s) { OnControlItemClick(s); });
  AddButtons(m_window, form, kFormTailButtons);

  TMenuItem* vsm = m_window.tlbVsm->Items();
  AddButtons(m_window, vsm, kVsmButtons);
  m_vsmShapes =
      AddKindItems(m_window, vsm, kVsmShapes, [this](TObject* s) { OnShapeItemClick(s, cmd::kVsmInsertShape); });
  // No tag is set, and the VCL default of 0 is the tag of Manual Information Flow, whose picture
  // the button starts with.
  tbiVsmInsertConnector =
      AddDropDown(m_window, vsm, u"tbiVsmInsertConnector", u"Insert VSM Connector", glLineStraightArrow);
  AddKindItems(m_window, tbiVsmInsertConnector, kVsmConnectors,
               [this](TObject* s) { OnConnectorItemClick(s, cmd::kVsmInsertConnector); });
  tbiVsmInsertConnector->OnClick = [this](TObject* s) { OnConnectorItemClick(s, cmd::kVsmInsertConnector); };
  AddButtons(m_window, vsm, kVsmTailButtons);
  AddButtons(m_window, m_window.tlbExport->Items(), kExportButtons);

  // The group actions follow the items: the checked one is the kind the view inserts.
  auto groupUpdate = [this](const char16_t* action, int command, std::vector<TMenuItem*>& items) {
    // The lists are captured by reference, so they have to be members and not locals. A window
    // without the action gets no update, and its items keep the state they were built with.
    if (TAction* a = m_window.CommandAction(action))
      a->OnUpdate = [this, command, &items](TObject* sender) {
        // The cast relies on an action passing itself as the sender of its OnUpdate.
        OnShapeItemUpdate(*static_cast<TAction*>(sender), command, items);
      };
  };
  groupUpdate(u"actFlowInsertShape", cmd::kFlowInsertShape, m_flowShapes);
  groupUpdate(u"actVsmInsertShape", cmd::kVsmInsertShape, m_vsmShapes);
}

// New, over cmd::kNew: its arrow opens the menu of idea kinds, and the button asks the
// active view, which drops the same menu down.
void CMainToolbars::BuildBrainstormNew() {
  TAction* action = m_window.CommandAction(u"actEditNew");
  if (!action) return;
  TMenuItem* bar = m_window.tlbBrainstorm->Items();
  auto* item = AddDropDown(m_window, bar, u"tbiBrainstormNew", u"New", glIdea);
  item->SetAction(action);
  // Set again after SetAction, because linking an action copies its image index to the item.
  item->SetImageIndex(glIdea);
  // The menu entries run the same actions as the separate Insert buttons, so they are enabled and
  // disabled along with them.
  AddButtons(m_window, item, kBrainstormNewKinds);
  bar->Add(new TTBXSeparatorItem(&m_window));
}

// Builds the slide bar and also the metrics bar. The page and zoom boxes sit between the two
// groups of slide buttons, so the calls must stay in this order.
void CMainToolbars::BuildSlides() {
  TTBXToolbar* bar = m_window.tlbSlides;
  AddButtons(m_window, bar->Items(), kSlidesButtons);
  cbSlidesSelectPage = MakeCombo(bar, u"cbSlidesSelectPage", 120, u"actSlidesSelectPage");
  // Uses the same action as the Standard toolbar's zoom box; only one of the two is visible at a
  // time.
  cbSlidesZoom = MakeCombo(bar, u"cbSlidesZoom", 72, u"actViewZoom");
  AddButtons(m_window, bar->Items(), kSlidesTailButtons);
  m_slideShapes = AddKindItems(m_window, bar->Items(), kSlideShapes,
                               [this](TObject* s) { OnShapeItemClick(s, cmd::kSlideInsertShape); });

  TTBXToolbar* metrics = m_window.tlbMetrics;
  AddButtons(m_window, metrics->Items(), kMetricsButtons);
  cbSelectedMetric = MakeCombo(metrics, u"cbSelectedMetric", 140, u"actMetricsSelectedMetric");
  // Created without entries: OnYVariablesUpdate links it to a menu supplied through the router.
  miMetricVariables = AddDropDown(m_window, metrics->Items(), u"miMetricVariables", u"Y Variables", glVariables);
  if (TAction* variables = m_window.CommandAction(u"actMetricsYVariables")) {
    variables->SetImageIndex(glVariables);
    variables->OnUpdate = [this](TObject*) { OnYVariablesUpdate(); };
  }
}

void CMainToolbars::WireBoxes() {
  for (TTBXComboBoxItem* zoom : {cbZoom, cbSlidesZoom}) {
    // Both boxes get the same entries in the same order, which lets OnZoomClick copy an index from
    // one to the other.
    for (const ZoomEntry& entry : kZoomEntries) zoom->Strings().AddObject(entry.text, IntObject(entry.zoom));
    zoom->OnAcceptText = [this](TObject*, std::u16string& text, bool& accept) { OnZoomAcceptText(text, accept); };
    zoom->OnClick = [this, zoom](TObject*) { OnZoomClick(*zoom); };
  }
  struct Named {
    TTBXComboBoxItem* combo;
    int command;
    const char16_t* action;
  };
  for (const Named& box : {Named{cbStyleName, cmd::kQuickFormat, u"actFormatStyleName"},
                           Named{cbFontName, cmd::kFontName, u"actFormatFontName"},
                           Named{cbFontSize, cmd::kFontSize, u"actFormatFontSize"}}) {
    // The handlers capture a copy of the row, since the row itself lives only as long as this
    // loop.
    box.combo->OnAcceptText = [this, box](TObject*, std::u16string& text, bool& accept) {
      // Only text that is in the list is accepted, so RefreshStyleList and FillFontLists decide
      // what can be typed here.
      accept = box.combo->Strings().IndexOf(text) >= 0;
      if (!accept) return;
      box.combo->SetText(text);
      ApplyNamedBox(*box.combo, box.command, box.action);
      // Read back after the command has run, because the style box has been reset to its prompt by
      // then and must not end up showing the typed name.
      text = box.combo->Text();
    };
    box.combo->OnClick = [this, box](TObject*) {
      // An index of -1 means that no entry is chosen, and then there is nothing to apply.
      if (box.combo->ItemIndex() >= 0) ApplyNamedBox(*box.combo, box.command, box.action);
    };
  }
  cbSelectedMetric->OnClick = [this](TObject*) {
    OnListBoxClick(*cbSelectedMetric, cmd::kSelectedMetric, u"actMetricsSelectedMetric");
  };
  cbSlidesSelectPage->OnClick = [this](TObject*) {
    OnListBoxClick(*cbSlidesSelectPage, cmd::kSelectSlide, u"actSlidesSelectPage");
  };
  // The metric and slide lists are not filled here; their actions' updates fetch the choices from
  // the router.
  if (TAction* metric = m_window.CommandAction(u"actMetricsSelectedMetric"))
    metric->OnUpdate = [this](TObject*) { OnListBoxUpdate(*cbSelectedMetric, cmd::kSelectedMetric); };
  if (TAction* page = m_window.CommandAction(u"actSlidesSelectPage"))
    page->OnUpdate = [this](TObject*) { OnListBoxUpdate(*cbSlidesSelectPage, cmd::kSelectSlide); };
}

// A name the window does not know is passed over, so a box on a bare frame can be used without
// effect.
void CMainToolbars::RunAction(const char16_t* name) {
  if (TAction* action = m_window.CommandAction(name)) action->Execute();
}

// The style, font and size boxes store their text (the size as a number) and run their action.
void CMainToolbars::ApplyNamedBox(TTBXComboBoxItem& combo, int command, const char16_t* action) {
  // The text is taken before the action runs, and the router must hold the value by then, as the
  // action gets no argument.
  const std::u16string text = combo.Text();
  if (command == cmd::kFontSize) {
    const int size = LeadingNumber(text);
    // Text without a positive leading number falls back to the default size, so zero or a negative
    // size is not stored.
    Router().SetValue(command, size > 0 ? size : kDefaultFontSize);
  } else {
    Router().SetText(command, text);
  }
  RunAction(action);
  if (command == cmd::kQuickFormat) combo.SetText(kApplyFormatText);
}

// ---- Kind items ----

void CMainToolbars::OnShapeItemClick(TObject* sender, int command) {
  // Stores no value, unlike OnControlItemClick: the sender goes on to the router, and the kind
  // travels as the item's tag. Clicks that do not come from an item are dropped.
  if (SenderItem(sender)) Router().Execute(command, sender);
}

// The drop-down repeats the last connector chosen: it takes the item's kind and picture.
void CMainToolbars::OnConnectorItemClick(TObject* sender, int command) {
  TMenuItem* item = SenderItem(sender);
  if (!item) return;
  TTBXSubmenuItem* dropDown = command == cmd::kFlowInsertConnector ? tbiFlowInsertConnector : tbiVsmInsertConnector;
  if (item != dropDown) {
    // Choosing Straight (tag 0) from the flowchart menu gives the button tag 0 and the straight
    // picture, and the next press of its face sends the button itself with that tag.
    dropDown->SetTag(item->Tag());
    dropDown->SetImageIndex(item->ImageIndex());
  }
  Router().Execute(command, dropDown == item ? static_cast<TObject*>(dropDown) : sender);
}

void CMainToolbars::OnControlItemClick(TObject* sender) {
  TMenuItem* item = SenderItem(sender);
  if (!item) return;
  // The kind has to be in the router before Execute, or the command would run with the one chosen
  // last.
  Router().SetValue(cmd::kFormInsertControl, static_cast<int>(item->Tag()));
  Router().Execute(cmd::kFormInsertControl, sender);
}

// The items of a group follow the group's action; the checked one has the kind the view stores.
void CMainToolbars::OnShapeItemUpdate(TAction& action, int command, const std::vector<TMenuItem*>& items) {
  // An unchecked action gives -1, which is no tag in the shape tables, so every item loses its
  // check mark.
  const int kind = action.Checked() ? Router().GetValue(command) : -1;
  for (TMenuItem* item : items) {
    item->SetEnabled(action.Enabled());
    item->SetChecked(item->Tag() == kind);
  }
}

// ---- Zoom ----

TTBXComboBoxItem* CMainToolbars::VisibleZoomBox() const { return tlbStandard->Visible() ? cbZoom : cbSlidesZoom; }

void CMainToolbars::OnZoomAcceptText(std::u16string& text, bool& accept) {
  const int n = LeadingNumber(text);
  // Two ways in: the exact text of an entry, such as "Page Width", or a leading number within the
  // typed bounds, which lets values through that are not in the list. Refused text leaves the
  // stored zoom alone.
  accept = VisibleZoomBox()->Strings().IndexOf(text) >= 0 || (n >= kMinTypedZoom && n <= kMaxTypedZoom);
  if (accept) ApplyZoomText(text);
}

void CMainToolbars::OnZoomClick(TTBXComboBoxItem& combo) {
  auto* view = dynamic_cast<TBaseView*>(m_window.ActiveMDIChild());
  // The view is asked before anything is stored; if it cannot be left now, the zoom stays as it
  // is.
  if (view && !view->CanLeaveView()) return;
  TTBXComboBoxItem* visible = VisibleZoomBox();
  TTBXComboBoxItem* other = visible == cbZoom ? cbSlidesZoom : cbZoom;
  // A choice made in the box that is not showing is first carried over to the visible one, so the
  // rest of the method works from a single index.
  if (&combo != visible) visible->SetItemIndex(combo.ItemIndex());
  const int index = visible->ItemIndex();
  if (index < 0) return;
  // Keeps the two boxes on the same entry, so a later switch between the toolbars does not bring
  // up an older choice.
  other->SetItemIndex(index);
  ApplyZoomText(visible->Strings().Strings(index));
}

// A named entry ("Page Width") stores its zoom mode; a percentage between the bounds stores itself.
void CMainToolbars::ApplyZoomText(std::u16string_view text) {
  const int n = LeadingNumber(text);
  TStrings& entries = VisibleZoomBox()->Strings();
  const int entry = entries.IndexOf(text);
  // For "Page Width" the number is 0 and the entry's index 6, so the object's mode kZoomPageWidth
  // is stored. "150%" gives 150 and goes to the branch below, where the number itself is stored if
  // it lies within the bounds.
  if (n == 0 && entry >= 0) {
    Router().SetValue(cmd::kZoom, ObjectInt(entries.Objects(entry)));
    RunAction(u"actViewZoom");
  }
  if (n >= kMinTypedZoom && n <= kMaxTypedZoom) {
    Router().SetValue(cmd::kZoom, n);
    RunAction(u"actViewZoom");
  }
}

// Exactly one zoom box and one set of pan buttons show: those of the Standard toolbar while it is
// visible, otherwise those of the slide bar.
void CMainToolbars::OnStandardToolbarVisibleChanged() {
  const bool standard = tlbStandard->Visible();
  cbZoom->SetVisible(standard);
  cbSlidesZoom->SetVisible(!standard);
  // The buttons are looked up by name because AddButtons leaves them out when their actions do not
  // exist; the cast then gives null and the name is skipped.
  for (const char16_t* name : {u"tbiAutoPan", u"tbiBirdsEye"})
    if (auto* item = dynamic_cast<TMenuItem*>(m_window.FindComponent(name))) item->SetVisible(standard);
  for (const char16_t* name : {u"tbiSlidesAutoPan", u"tbiSlidesPanWindow"})
    if (auto* item = dynamic_cast<TMenuItem*>(m_window.FindComponent(name))) item->SetVisible(!standard);
}

// ---- Colours ----

void CMainToolbars::OnColorChange(ColorButton& button) {
  const TColor color = button.palette->Color();
  button.defaultItem->SetChecked(color == button.defaultColor);
  // The value goes in before Execute, and the router is called directly, with the action as
  // sender, without a detour through the action's own OnExecute.
  Router().SetValue(button.command, static_cast<int>(color));
  Router().Execute(button.command, button.action);
  // The bar under the glyph is painted from the palette's colour, so it changes only when the
  // toolbar is drawn again.
  m_window.tlbFormatting->Invalidate();
}

void CMainToolbars::OnColorDefaultClick(ColorButton& button) {
  button.defaultItem->SetChecked(true);
  // Sends the default colour without touching the palette, which takes it over when OnColorUpdate
  // next reads it from the router.
  Router().SetValue(button.command, static_cast<int>(button.defaultColor));
  Router().Execute(button.command, button.action);
  m_window.tlbFormatting->Invalidate();
}

void CMainToolbars::OnColorUpdate(ColorButton& button) {
  // While the command is disabled the palette and the check mark keep their last values.
  if (!button.action || !button.action->Enabled()) return;
  const auto value = static_cast<TColor>(Router().GetValue(button.command));
  if (button.palette->Color() != value) {
    // The handler is taken off while the colour is set; otherwise SetColor would end in
    // OnColorChange and apply the colour as if the user had picked it. The explicit null is needed
    // because a moved-from handler is not sure to be empty.
    TNotifyEvent change = std::move(button.palette->OnChange);
    button.palette->OnChange = nullptr;
    button.palette->SetColor(value);
    button.palette->OnChange = std::move(change);
    m_window.tlbFormatting->Invalidate();
  }
  button.defaultItem->SetChecked(value == button.defaultColor);
}

// ---- Metric and slide lists ----

void CMainToolbars::OnListBoxClick(TTBXComboBoxItem& combo, int command, const char16_t* action) {
  const int index = combo.ItemIndex();
  if (index < 0) return;
  if (command == cmd::kSelectedMetric) {
    auto* view = dynamic_cast<TBaseView*>(m_window.ActiveMDIChild());
    // Changing the metric needs the view's consent first; choosing a slide does not ask here.
    if (view && !view->CanLeaveView()) return;
  }
  // Both the position and the text are stored, so the command can use either one.
  Router().SetValue(command, index);
  Router().SetText(command, combo.Strings().Strings(index));
  RunAction(action);
}

void CMainToolbars::OnListBoxUpdate(TTBXComboBoxItem& combo, int command) {
  TAction* action =
      m_window.CommandAction(command == cmd::kSelectedMetric ? u"actMetricsSelectedMetric" : u"actSlidesSelectPage");
  // A disabled command leaves the list untouched; emptying its display is left to UpdateBoxes.
  if (!action || !action->Enabled()) return;
  const int index = Router().GetValue(command);
  const std::u16string choices = Router().GetItems(command);
  // This runs on each action update, so an unchanged list is not rebuilt. The choices are compared
  // in comma-text form, the format in which the router delivers them.
  if (index == combo.ItemIndex() && choices == combo.Strings().CommaText()) return;
  TStrings& entries = combo.Strings();
  entries.BeginUpdate();
  TStringList parsed;
  // Comma text separates entries with commas and quotes those that contain blanks: Cost,"Lead
  // Time" gives two entries, which are added with the objects 0 and 1.
  parsed.SetCommaText(choices);
  entries.Clear();
  for (int i = 0; i < parsed.Count(); ++i) entries.AddObject(parsed.Strings(i), IntObject(i));
  entries.EndUpdate();
  // Set after the refill, because clearing the list also drops its selection.
  combo.SetItemIndex(index);
}

void CMainToolbars::OnYVariablesUpdate() {
  auto* container = dynamic_cast<TTBItemContainer*>(Router().GetItemContainer(cmd::kYVariables));
  // A missing or empty container gives null, and the button then keeps the menu it had.
  TMenuItem* first = container && container->Items()->Count() > 0 ? container->Items()->Items(0) : nullptr;
  // Shows the subitems of the container's first item through a link, without copying them. The
  // link is renewed only when that item is a different one.
  if (first && miMetricVariables->LinkSubitems() != first) miMetricVariables->SetLinkSubitems(first);
}

// ---- The idle pass's boxes ----

void CMainToolbars::UpdateBoxes() {
  // A command that does not exist counts as disabled, so its box is shown empty.
  auto enabled = [this](const char16_t* name) {
    TAction* action = m_window.CommandAction(name);
    return action && action->Enabled();
  };
  // Reads kZoomPercent and not kZoom, since the latter can hold a mode such as kZoomPageWidth
  // where a percentage is needed. A value of 75 shows as "75%"; zero, a negative value or a
  // disabled command shows nothing.
  const int zoom = Router().GetValue(cmd::kZoomPercent);
  const std::u16string zoomText = zoom > 0 && enabled(u"actViewZoom") ? Corvanta::IntToStr(zoom) + u"%" : u"";
  cbZoom->SetText(zoomText);
  cbSlidesZoom->SetText(zoomText);
  cbFontName->SetText(enabled(u"actFormatFontName") ? Router().GetText(cmd::kFontName) : u"");
  const int size = Router().GetValue(cmd::kFontSize);
  cbFontSize->SetText(enabled(u"actFormatFontSize") && size > 0 ? Corvanta::IntToStr(size) : u"");
  // OnListBoxUpdate does nothing for a disabled command, so the old selection has to be cleared
  // here. The index of -1 also makes that method see a difference, and select the entry again,
  // once the command is enabled and reports a valid index.
  if (!enabled(u"actSlidesSelectPage")) {
    cbSlidesSelectPage->SetItemIndex(-1);
    cbSlidesSelectPage->SetText(u"");
  }
  if (!enabled(u"actMetricsSelectedMetric")) {
    cbSelectedMetric->SetItemIndex(-1);
    cbSelectedMetric->SetText(u"");
  }
}

void CMainToolbars::RefreshStyleList() {
  TStrings& entries = cbStyleName->Strings();
  entries.BeginUpdate();
  entries.Clear();
  // With no active view, no document or no styles the list simply ends up empty, and no style name
  // can then be accepted in the box.
  auto* view = dynamic_cast<TBaseView*>(m_window.ActiveMDIChild());
  CDocument* document = view ? view->GetDocument() : nullptr;
  if (CStyles* styles = document ? document->GetStyles() : nullptr)
    for (int32_t i = 0; i < styles->GetCount(); ++i)
      if (CStyle* style = styles->GetAt(static_cast<uint32_t>(i)); style && style->GetType() != CStyle::styAnonymous)
        entries.Add(style->GetName());
  entries.EndUpdate();
  // Rebuilding the list must not leave a name from the previous document in the box, so the prompt
  // is put back.
  cbStyleName->SetText(kApplyFormatText);
}

void CMainToolbars::FillFontLists(EFontSizes sizes) {
  TStrings& names = cbFontName->Strings();
  names.Clear();
  const std::u16string defaultName = LoadStringResource(IDS_FONT_DEFAULT);
  for (const std::u16string& family : platform::InstalledFontFamilies()) {
    // Left out are the family whose name equals the default-font text from the resources, any name
    // containing "WST_", and the exact names "Roman" and "Script"; a longer name such as "Script
    // MT" stays.
    if (family == defaultName || family.find(u"WST_") != std::u16string::npos || family == u"Roman" ||
        family == u"Script")
      continue;
    names.Add(family);
  }
  TStrings& sizeList = cbFontSize->Strings();
  sizeList.Clear();
  // Each size is added as text, with the number as its object. ApplyNamedBox works from the text,
  // so the text has to begin with the size.
  auto add = [&sizeList](int size) { sizeList.AddObject(Corvanta::IntToStr(size), IntObject(size)); };
  if (sizes == EFontSizes::kShort)
    for (int size : kShortFontSizes) add(size);
  else
    for (int size : kFullFontSizes) add(size);
}
