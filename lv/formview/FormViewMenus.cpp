// The form view's menus: the Insert, Format, Table and Actions items and the View items
// that the main window merges into its menus, and the page's context menu. Their items are
// built from one table each; the command update sets their states.
#include "lv/formview/FormView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/StandardCommands.h"
#include "platform/base/Ascii.h"
#include "platform/vcl/Menus.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

using V = TFormView;
using Row = TMenuRow<TFormView>;
// A shortcut is a modifier flag combined with a virtual key code. For letters that code is the
// capital's, so K must stay upper case: 'K' is 0x4B, while a small k would be 0x6B, the plus key
// of the number pad. The first goes to Page Break and the second to Hyperlink.
constexpr TShortCut kCtrlEnter = scCtrl | VK_RETURN, kCtrlK = scCtrl | 'K';

// clang-format off
constexpr Row kMainRows[] = {
    {0, u"miInsert", u"&Insert"},
    {1, u"miInsertLineBreak", u"&Line Break", 6, &V::OnInsertHtmlClick},
    {1, u"miInsertPageBreak", u"P&age Break", 50, &V::OnInsertControlClick, kCtrlEnter},
    {1, u"miInsertLine", u"&Horizontal Line", 8, &V::OnInsertHtmlClick},
    {1, u"miInsertSymbol", u"&Symbol...", 3, &V::OnInsertHtmlClick},
    {1, u"miInsertControl", u"&Control", 9},
    {2, u"miInsertTextBox", u"&Text Box", 1, &V::OnInsertControlClick},
    {2, u"miInsertNumericBox", u"&Numeric Box", 51, &V::OnInsertControlClick},
    {2, u"miInsertTextArea", u"&Rich Edit", 2, &V::OnInsertControlClick},
    {2, u"miInsertDateTime", u"&Date Picker", 3, &V::OnInsertControlClick},
    {2, u"miInsertListBox", u"&List", 4, &V::OnInsertControlClick},
    {2, u"miInsertComboBox", u"Drop Do&wn", 5, &V::OnInsertControlClick},
    {2, u"miInsertCheckbox", u"&Check", 6, &V::OnInsertControlClick},
    {2, u"miInsertRadioButton", u"&Option", 7, &V::OnInsertControlClick},
    {2, u"miInsertFormula", u"&Formula", 8, &V::OnInsertControlClick},
    {2, u"miInsertOptionalSection", u"O&ptional Section", 9, &V::OnInsertControlClick},
    {2, u"miInsertBarChart", u"&Bar Chart", 10, &V::OnInsertControlClick},
    {2, u"miInsertParetoChart", u"P&areto Chart", 11, &V::OnInsertControlClick},
    {2, u"miInsertScatterPlot", u"&Scatterplot", 12, &V::OnInsertControlClick},
    {2, u"miInsertGanttChart", u"&Gantt Chart", 13, &V::OnInsertControlClick},
    {1, u"miInsertHyperlink", u"H&yperlink", V::kHyperlinkKind, &V::OnInsertControlClick, kCtrlK},
    {1, u"miInsertPicture", u"&Picture", 0, &V::OnInsertPictureClick},
    {1, u"miInsertWizards", u"&Wizards", 0, {}, 0, EMenuRow::kHidden},
    {0, u"miFormat", u"F&ormat"},
    {1, u"miFormatText", u"&Text...", 0, &V::OnFormatTextClick},
    {1, u"miFormatBorders", u"&Borders...", 1, &V::OnFormatBordersClick},
    {1, u"miFormatShading", u"S&hading...", 2, &V::OnFormatShadingClick},
    {1, u"miFormatStyle", u"&Quick Format...", 0, &V::OnFormatStyleClick},
    {1, u"miFormatCondFormat", u"&Conditional Format...", 0, &V::OnFormatConditionalFormat},
    {1, u"miFormatResetPageWidth", u"&Reset Page Width To Content", 0, &V::OnFormatResetPageWidthClick},
    {0, u"miTable", u"Ta&ble"},
    {1, u"miTableInsert", u"&Insert"},
    {2, u"miTableInsertDataTable", u"&Data Table...", 2, &V::OnInsertHtmlClick},
    {2, u"miTableInsertTable", u"&Layout Table...", 1, &V::OnInsertHtmlClick},
    {2, u"miTableInsertRow", u"&Row...", V::kInsertRows, &V::OnTableCommandClick},
    {2, u"miTableInsertColumn", u"&Column...", V::kInsertColumns, &V::OnTableCommandClick},
    {1, u"miTableDelete", u"&Delete"},
    {2, u"miTableDeleteTable", u"&Table", V::kDeleteTable, &V::OnTableCommandClick},
    {2, u"miTableDeleteRow", u"&Row", V::kDeleteRows, &V::OnTableCommandClick},
    {2, u"miTableDeleteColumn", u"&Column", V::kDeleteColumns, &V::OnTableCommandClick},
    {1, u"miTableSelect", u"&Select"},
    {2, u"miTableSelectTable", u"&Table", V::kSelectTable, &V::OnTableCommandClick},
    {2, u"miTableSelectRow", u"&Row", V::kSelectRows, &V::OnTableCommandClick},
    {2, u"miTableSelectColumn", u"&Column", V::kSelectColumns, &V::OnTableCommandClick},
    {2, u"miTableSelectCell", u"C&ell", V::kSelectCell, &V::OnTableCommandClick},
    {1, u"miTableMergeCells", u"&Merge Cells", V::kMergeCells, &V::OnTableCommandClick},
    {1, u"miTableSplitCell", u"&Split Cell...", V::kSplitCell, &V::OnTableCommandClick},
    {1, u"miTableSetColumnWidth", u"Set C&olumn Width...", V::kColumnWidth, &V::OnTableCommandClick},
    {1, u"miTableDistributeCols", u"Dist&ribute Columns Evenly", V::kDistributeColumns, &V::OnTableCommandClick},
    {1, u"miTableSetRowHeight", u"Se&t Row Height...", V::kRowHeight, &V::OnTableCommandClick},
    {1, u"miTableDistributeRows", u"Distribute Ro&ws Evenly", V::kDistributeRows, &V::OnTableCommandClick},
    {1, u"miTableDataTableProperties", u"Data Ta&ble Properties...", 0, &V::OnClickDataTableProperties},
    {1, u"miTableSetAsRepeatCol", u"Set As &Repeating Column", V::kSetRepeatCol, &V::OnTableCommandClick},
    {1, u"miTableRemoveRepeatCol", u"Remo&ve Repeating Column", V::kRemoveRepeatCol, &V::OnTableCommandClick},
    {0, u"miActions", u"&Actions"},
    {1, u"miActionsApplyColGrouping", u"&Apply Column Grouping", 0, &V::OnApplyColumnGrouping},
    {1, u"miActionsClearForm", u"&Reset Form", 0, &V::OnClearFormMenuClick},
    {1, u"miActionsConvertToBallot", u"&Create Ballot from Table", 0, &V::OnConvertToBallotClick},
};

// Every row is at depth 0, because these items go straight into a menu the main window already
// has; in kMainRows depth 0 stands for whole menus. The HTML row starts hidden, and CreateMenus
// decides whether it is shown.
constexpr Row kViewRows[] = {
    {0, u"miViewFillOutMode", u"&Fill Out Mode", 0, &V::OnFillOutClick},
    {0, u"miViewDesignMode", u"Design M&ode", 0, &V::OnDesignClick},
    {0, u"miViewPageBreaks", u"&Page Breaks", 0, &V::OnShowPageBreaksClick},
    {0, u"miViewShowHTML", u"&HTML...", 0, &V::OnShowHTMLClick, 0, EMenuRow::kHidden},
};

// The page's context menu; the pop-up sets every item but the separators.
constexpr Row kPopupRows[] = {
    StandardCommandRow<V>(cmd::kCut, &V::OnEditEvent),
    StandardCommandRow<V>(cmd::kCopy, &V::OnEditEvent),
    StandardCommandRow<V>(cmd::kPaste, &V::OnEditEvent),
    {0, u"N1", u"-"},
    {0, u"miSelect", u"&Select"},
    {1, u"miSelectAll", u"&All", cmd::kSelectAll, &V::OnEditEvent},
    {1, u"N2", u"-"},
    {1, u"miSelectTable", u"&Table", V::kSelectTable, &V::OnTableCommandClick},
    {1, u"miSelectRow", u"&Row", V::kSelectRows, &V::OnTableCommandClick},
    {1, u"miSelectColumn", u"&Column", V::kSelectColumns, &V::OnTableCommandClick},
    {1, u"miSelectCell", u"C&ell", V::kSelectCell, &V::OnTableCommandClick},
    {1, u"N3", u"-"},
    {1, u"miSelectGraph", u"&Graph", 0, &V::OnSelectGraphClick},
    {0, u"miSelectAllRoot", u"&Select All", cmd::kSelectAll, &V::OnEditEvent},
    {0, u"miInsertRowOrCol", u"&Insert"},
    {1, u"miInsertRow", u"&Row...", V::kInsertRows, &V::OnTableCommandClick},
    {1, u"miInsertCol", u"&Column...", V::kInsertColumns, &V::OnTableCommandClick},
    StandardCommandRow<V>(cmd::kDelete, &V::OnEditEvent, u"miDeleteRoot"),
    {0, u"miDelete", u"&Delete"},
    {1, u"miDeleteSelection", u"&Selection", cmd::kDelete, &V::OnEditEvent},
    {1, u"N4", u"-"},
    {1, u"miDeleteTable", u"&Table", V::kDeleteTable, &V::OnTableCommandClick},
    {1, u"miDeleteRowRcm", u"&Row", V::kDeleteRows, &V::OnTableCommandClick},
    {1, u"miDeleteColRcm", u"&Column", V::kDeleteColumns, &V::OnTableCommandClick},
    {0, u"miDeleteDataTableItems", u"&Delete"},
    {1, u"miDeleteDataTableRows", u"&Rows", 0, &V::OnDataTableCommandClick},
    {1, u"miDeleteDataTableRowsFromTable", u"Rows from &Table", 1, &V::OnDataTableCommandClick},
    {1, u"miDeleteDataTableRowsFromProject", u"Rows from &Project", 2, &V::OnDataTableCommandClick},
    {1, u"miDeleteDataTableCols", u"&Columns", 3, &V::OnDataTableCommandClick},
    {1, u"miDeleteDataTableColsFromTable", u"Columns from T&able", 4, &V::OnDataTableCommandClick},
    {1, u"miDeleteDataTableColsFromProject", u"Columns from P&roject", 5, &V::OnDataTableCommandClick},
    {0, u"N5", u"-"},
    {0, u"miSort", u"S&ort"},
    {1, u"miSortAscending", u"&Ascending", 0, &V::OnSortDataTable},
    {1, u"miSortDescending", u"&Descending", 1, &V::OnSortDataTable},
    {0, u"miApplyGrouping", u"Apply Column &Grouping", 0, &V::OnApplyColumnGrouping},
    {0, u"N6", u"-"},
    {0, u"mipmFormat", u"F&ormat"},
    {1, u"mipmFormatText", u"&Text...", 0, &V::OnFormatTextClick},
    {1, u"mipmFormatBorders", u"&Borders...", 1, &V::OnFormatBordersClick},
    {1, u"mipmFormatShading", u"&Shading...", 2, &V::OnFormatShadingClick},
    {0, u"miCondFormat", u"Condition&al Format...", 0, &V::OnFormatConditionalFormat},
    {0, u"N7", u"-"},
    {0, u"miMergeCells", u"&Merge Cells", V::kMergeCells, &V::OnTableCommandClick},
    {0, u"miSplitCell", u"Split C&ell", V::kSplitCell, &V::OnTableCommandClick},
    {0, u"N8", u"-"},
    {0, u"miSetColumnWidth", u"Set C&olumn Width...", V::kColumnWidth, &V::OnTableCommandClick},
    {0, u"miDistributeCols", u"Dist&ribute Columns Evenly", V::kDistributeColumns, &V::OnTableCommandClick},
    {0, u"miSetAsRepeatCol", u"Set As Repeating Co&lumn", V::kSetRepeatCol, &V::OnTableCommandClick},
    {0, u"miRemoveRepeatCol", u"Remo&ve Repeating Column", V::kRemoveRepeatCol, &V::OnTableCommandClick},
    {0, u"N9", u"-"},
    {0, u"miSetRowHeight", u"Se&t Row Height...", V::kRowHeight, &V::OnTableCommandClick},
    {0, u"miDistributeRows", u"Distribute Ro&ws Evenly", V::kDistributeRows, &V::OnTableCommandClick},
    {0, u"N10", u"-"},
    {0, u"miEditHyperlink", u"Edit &Hyperlink...", V::kEditHyperlink, &V::OnHyperlinkCommandClick},
    {0, u"miOpenHyperlink", u"Ope&n Hyperlink", V::kOpenHyperlink, &V::OnHyperlinkCommandClick},
    {0, u"miRemoveHyperlink", u"Delete H&yperlink", V::kDeleteHyperlink, &V::OnHyperlinkCommandClick},
    {0, u"N11", u"-"},
    {0, u"miEditRotatedText", u"Ed&it Text", 0},
    {0, u"N12", u"-"},
    {0, u"miOpenChartInWindow", u"Open Chart in &Window", 0, &V::OnOpenChartInWindowClick},
    {0, u"miConvertToBallot", u"C&reate Ballot from Table...", 0, &V::OnConvertToBallotClick},
    {0, u"N13", u"-"},
    {0, u"miDataTableProperties", u"Data Ta&ble Properties...", 0, &V::OnClickDataTableProperties},
    {0, u"miProperties", u"Prope&rties...", 0, &V::OnPropertiesClick},
};

// The menus of the table painter's icons; their captions are set on every pop-up.
constexpr Row kTableRowRows[] = {
    {0, u"miAddRow", u"&Add Row"},
    {1, u"miAddRowAbove", u"&Above", 0, &V::OnAddRow},
    {1, u"miAddRowBelow", u"&Below", 1, &V::OnAddRow},
    {1, u"miAddRowWithValue", u"With &Values"},
    {1, u"miAddMultipleRows", u"&Multiple Rows...", 2, &V::OnAddRow},
    {0, u"miDeleteRow", u"&Delete Row", 0, &V::OnDeleteRow},
    {0, u"miDeleteRowItemFromProject", u"Delete Data From &Project", 0, &V::OnDeleteRow},
    {0, u"miSelectExistingRowItem", u"&Select Existing", 0, &V::OnSelectExistingItemClick},
};

// The tags follow the row menu: 0 adds before, 1 adds after and 2 adds several. Both delete items
// share one handler and the tag 0, so the tag alone cannot tell them apart. Select Existing shares
// its handler with the row menu, where its tag is 0, and so needs a tag of its own here.
constexpr Row kTableColRows[] = {
    {0, u"miAddCol", u"&Add Column"},
    {1, u"miAddColBefore", u"&Left", 0, &V::OnAddColumn},
    {1, u"miAddColAfter", u"&Right", 1, &V::OnAddColumn},
    {1, u"miAddMultipleCols", u"&Multiple Columns...", 2, &V::OnAddColumn},
    {0, u"miDeleteCol", u"&Delete Column", 0, &V::OnDeleteColumn},
    {0, u"miDeleteColItemFromProject", u"Delete Data From &Project", 0, &V::OnDeleteColumn},
    {0, u"miSelectExistingColItem", u"&Select Existing", TFormView::kSelectExistingColumns,
     &V::OnSelectExistingItemClick},
};

// Tags and handler are those of the Sort items in the context menu, 0 for ascending and 1 for
// descending, so both places sort alike. The names differ on purpose of lookup: all menus are
// searched together by name, and a name used twice would no longer point to one item.
constexpr Row kSortRows[] = {
    {0, u"miDataTableSort", u"&Sort"},
    {1, u"miDataTableSortAscending", u"&Ascending", 0, &V::OnSortDataTable},
    {1, u"miDataTableSortDescending", u"&Descending", 1, &V::OnSortDataTable},
};
// clang-format on

}  // namespace

// Builds the menus first and adjusts single items afterwards, since MenuItem can find only what
// AddMenu has made. The items fetched here are used without a null test, so a row renamed in a
// table must be renamed here too. The browser control has to exist before this is called.
void TFormView::CreateMenus() {
  // The container holds the four menus at depth 0, Insert, Format, Table and Actions, with their
  // items below them. GetMenuContainer later hands it out by name.
  tbiMain = m_menus.AddMenu<TTBItemContainer, TTBXItem>(*this, u"tbiMain", kMainRows);
  tbiView = m_menus.AddMenu<TTBItemContainer, TTBXItem>(*this, u"tbiView", kViewRows);
  pmView = m_menus.AddMenu<TTBXPopupMenu, TTBXItem>(*this, u"pmView", kPopupRows);
  // A default item is the one a menu shows in bold. It is set once here and does not depend on
  // what was clicked.
  MenuItem(u"miOpenChartInWindow")->SetDefault(true);
  // The page's source is a developer's look inside: offered only where the settings ask.
  IRegistryService* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
  // The item shows only when the settings service is found and the value is not zero. A missing
  // value reads as 0, the default passed in, so an ordinary installation does not offer it.
  MenuItem(u"miViewShowHTML")->SetVisible(settings && settings->GetNumeric(u"\\Debug\\Menus", u"ShowHtml", 0) != 0);
  // Edit Text opens the rotated text's editor, as a click on the text does in fill-out mode.
  MenuItem(u"miEditRotatedText")->OnClick = [this](TObject*) {
    // The text is asked for at the moment of the click, not when the menu is built, because it
    // depends on where the menu was opened. Without a rotated text there the click does nothing.
    // The row in the table has no handler, so this one is its only action.
    if (IHTMLElement* text = ContextRotatedText()) OnRotatedTextClick(text, nullptr);
  };
  // Runs each time the context menu is about to open, so the items match the current selection and
  // not the state at the time of building.
  pmView->OnPopup = [this](TObject* sender) { OnViewPopup(sender); };
  // These pop-ups are built here but not given to the browser, which shows only pmView on its own.
  CreateTableMenus();
  // Comes last, so that the browser gets a menu whose items and pop-up handler are already in
  // place.
  wbBrowser->SetPopupMenu(pmView);
}

// Builds the three menus for the table painter's icons into the same collection as the others.
// MenuItem therefore finds their items too, and their row names must differ from those of the main
// and context menus.
void TFormView::CreateTableMenus() {
  pmTableRow = m_menus.AddMenu<TTBXPopupMenu, TTBXItem>(*this, u"pmTableRow", kTableRowRows);
  pmTableCol = m_menus.AddMenu<TTBXPopupMenu, TTBXItem>(*this, u"pmTableCol", kTableColRows);
  pmSort = m_menus.AddMenu<TTBXPopupMenu, TTBXItem>(*this, u"pmSort", kSortRows);
}

// Searches all the menus built through m_menus, whichever one the item is in: miSort gives the
// context menu's item and miDataTableSort the one of the sort icon. An unknown name may give null,
// so test the result unless the row is certain to exist.
TMenuItem* TFormView::MenuItem(std::u16string_view name) const { return m_menus.Find(name); }

// Offers only the two containers that are merged into the main window's menus. The context menu
// and the table pop-ups cannot be had this way. Both members are filled by CreateMenus, so ask
// only after it has run.
TComponent* TFormView::GetMenuContainer(const std::u16string& name) {
  return NamedMenuContainer(name, tbiMain, tbiView);
}

// A name that no menu holds is passed over in silence, so a misspelt one shows only as an item
// whose state never changes. This sets whether the item can be used and leaves its visibility
// alone.
void TFormView::EnableItem(const char16_t* name, bool enabled) {
  if (TMenuItem* item = MenuItem(name)) item->SetEnabled(enabled);
}
