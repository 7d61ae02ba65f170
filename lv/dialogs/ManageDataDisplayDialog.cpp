/*
 * Lets the user arrange catalog fields on the four sides of a sample shape and choose which shapes
 * the arrangement is for. AddListItem moves a field from the tree into one of the shape's
 * annotation lists, and AddField brings it back. Both identify it by category and field key, kept
 * as node data in the tree and as the keys of label and value in a row. Defaults, shape type and
 * selection are handed in before Execute; the lists and GetApplyTargets give the outcome. Without
 * a data store the tree stays empty and no rows can be made.
 */
#include "lv/dialogs/ManageDataDisplayDialog.h"

#include <algorithm>
#include <array>

#include "core/catalog/CatalogItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowDataGraphics.h"
#include "lv/diagram/FlowShape.h"
#include "lv/dialogs/DialogSupport.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;

namespace {

// The Build methods derive their positions from these: tree and preview end at 760 - 150 - 40 =
// 570, the labels below start at 578 and the buttons at 728.
constexpr int kClientWidth = 820, kClientHeight = 760, kTreeWidth = 240, kBottomHeight = 150, kButtonsHeight = 40;

// The categories the tree lists, each with the fields it leaves out.
struct TListedCategory {
  // FillTree distinguishes just process map or not, so a dialog of another kind gets the value
  // stream row.
  int displayKind;
  const char16_t* category;
  // Unused places are null, and FillTree tests for that before it compares.
  std::array<const char16_t*, 6> skipped;
};
// clang-format off
constexpr TListedCategory kListedCategories[] = {
    {ddkProcessMap, u"xvariable", {u"activity", u"statuscomments", u"analysis", u"results", u"statusdate", u"comments"}},
    {ddkProcessMap, u"yvariable", {u"activity", u"comments"}},
    {ddkProcessMap, u"activity", {u"path", u"caption", u"comments", u"processmap"}},
    {ddkValueStreamMap, u"vsmshapedata", {u"path", u"caption", u"comments", u"processmap"}},
};
// clang-format on

// Each default type: the defaults it shows, its preview shape (0: the first shape type
// given), and whether selecting it in code loads its defaults.
struct TDefaultTypeRow {
  int type;
  // The part of a defaults key that LoadDefaults searches for. A row with a null key must keep
  // loadsOnSelect false, because LoadDefaults takes a std::u16string and that cannot be made from
  // null.
  const char16_t* key;
  int previewType;
  bool loadsOnSelect;
};
// OnDefaultTypeChange dereferences the rows for the two "all" types and the four single kinds
// without a check, so these must stay in the table.
constexpr TDefaultTypeRow kDefaultTypeRows[] = {
    {ddtSelectedShapes, nullptr, 0, false},
    {ddtAll, u"All", ntDocument, true},
    {ddtProcess, u"Process", ntRectangle, true},
    {ddtDecision, u"Decision", ntDiamond, false},
    {ddtVsmAll, u"VsmAll", ntVsmSupplierOrCustomer, true},
    {ddtVsmProcess, u"VsmProcess", ntVsmProcess, true},
    {ddtVsmInventory, u"VsmInventory", ntVsmInventory, false},
    {ddtTaskPane, u"TaskPane", 0, true},
};

const TDefaultTypeRow* FindDefaultType(int type) {
  for (const TDefaultTypeRow& row : kDefaultTypeRows)
    if (row.type == type) return &row;
  return nullptr;
}

bool IsProcessLike(int type) { return type == ntRectangle || type == ntVsmProcess; }

// Decisions and inventories share one check box, whose caption SetApplyCaptions chooses by display
// kind.
bool IsInventoryLike(int type) {
  return type == ntDiamond || type == ntVsmInventory || type == ntVsmSupermarket || type == ntVsmBufferStock ||
         type == ntVsmFifoSequenceFlow;
}

// "Top" 1, "Left" 2, "Bottom" 3, "Right" 4, anything else 0.
int SidePosition(const std::u16string& side) {
  // The comparison is exact, so a side name followed by further text gives 0.
  if (side == u"Top") return apAbove;
  if (side == u"Left") return apLeft;
  if (side == u"Bottom") return apBelow;
  if (side == u"Right") return apRight;
  return 0;
}

}  // namespace

// --- The drag picture -------------------------------------------------------------------

CDataItemImageProvider::CDataItemImageProvider(CDataStore* store, const TFont& font, std::u16string category,
                                               std::u16string field)
    : m_store(store), m_category(std::move(category)), m_field(std::move(field)) {
  // Assign copies the font's settings, so later changes to the passed font do not reach the drag
  // picture.
  m_font.Assign(font);
}

std::u16string CDataItemImageProvider::Text() const {
  // Without a store or a matching item the text is empty, and DragImageExtent then reports a zero
  // size.
  CCatalogItem* item = m_store ? m_store->GetCatalogItemByType(m_category.c_str()) : nullptr;
  if (!item) return {};
  return item->GetItemFlag(IF_UINAME) + u"   " + item->GetPropertyFlag(m_field.c_str(), 2, nullptr);
}

TPoint CDataItemImageProvider::DragImageExtent() {
  const std::u16string text = Text();
  if (text.empty()) return {};
  // The bitmap just supplies a canvas to measure on. It needs the same font as DrawDragImage, or
  // the text would not match the extent.
  TBitmap measure;
  measure.Canvas().Font().Assign(m_font);
  return measure.Canvas().TextExtent(text);
}

void CDataItemImageProvider::DrawDragImage(TCanvas& canvas) {
  canvas.Font().Assign(m_font);
  // A clear brush keeps TextOut from filling the background behind the letters.
  canvas.Brush().SetStyle(bsClear);
  canvas.TextOut(0, 0, Text());
}

// --- Construction -----------------------------------------------------------------------

TManageDataDisplayDialog::TManageDataDisplayDialog(TComponent* owner, int displayKind, CDataStore* store)
    : TForm(owner), m_store(store ? store : FindProjectData().store), m_displayKind(displayKind) {
  SetName(u"ManageDataDisplayDialog");
  SetCaption(u"Manage Data Display");
  SetBorderStyle(bsSizeable);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  SetHelpContext(displayKind == ddkProcessMap ? kHelpProcessMap : kHelpValueStreamMap);
  // The controls have to exist before the rest: the preview shape goes into fcFlow, FillTree fills
  // the tree view, and SetApplyCaptions writes to the check boxes.
  BuildControls();
  BuildApplyGroup();
  BuildButtons();
  BuildMenus();
  // The document type is a start value that SetPreviewType replaces, and ResetDefaultSize below
  // replaces the rectangle's size.
  m_previewShape = new TFlowShape(fcFlow, ntDocument, TRect(0, 0, 1440, 720));
  // With selecting and moving switched off, the mouse can arrange the rows while the shape keeps
  // its place.
  m_previewShape->Selectable = false;
  m_previewShape->Moveable = false;
  fcFlow->Items().Add(m_previewShape);
  m_previewShape->ResetDefaultSize();
  m_previewShape->GetShadow().SetVisible(false);
  fcFlow->SetPageY(kPreviewPageHeight);
  CentreShape();
  tvGlobalData->SetDoubleBuffered(true);
  FillTree();
  SetApplyCaptions();
  ApplyHelpButtonRule(*btnHelp);
  // Connected last, so that sizing during construction does not run these handlers.
  OnShow = [this](TObject* s) { OnFormShow(s); };
  OnResize = [this](TObject* s) { OnFormResize(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { OnFormClose(s, a); };
}

TManageDataDisplayDialog::~TManageDataDisplayDialog() {
  // The nodes point to strings in m_keys. Members are destroyed before the base class takes down
  // the controls it owns, so the pointers are cleared while the strings still exist.
  for (TTreeNode* node = tvGlobalData->Items().GetFirstNode(); node; node = node->GetNext()) node->SetData(nullptr);
}

void TManageDataDisplayDialog::BuildControls() {
  tvGlobalData = MakeControl<TTreeView>(this, this, u"tvGlobalData", 8, 8, kTreeWidth,
                                        kClientHeight - kBottomHeight - kButtonsHeight - 8);
  tvGlobalData->SetAnchors(akLeft | akTop | akBottom);
  tvGlobalData->SetReadOnly(true);
  tvGlobalData->SetHideSelection(false);
  tvGlobalData->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    OnTreeMouseDown(s, b, sh, x, y);
  };
  // Tree and preview share the handlers for the start and the end of a drag; hovering and dropping
  // have one for either target.
  tvGlobalData->OnStartDrag = [this](TObject* s, TDragObject*& d) { OnStartDrag(s, d); };
  tvGlobalData->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& a) {
    OnTreeDragOver(s, src, x, y, st, a);
  };
  tvGlobalData->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { OnTreeDragDrop(s, src, x, y); };
  tvGlobalData->OnEndDrag = [this](TObject* s, TObject* t, int x, int y) { OnEndDrag(s, t, x, y); };
  const int left = kTreeWidth + 16, width = kClientWidth - left - 8;
  imgInfo = MakeControl<TImage>(this, this, u"imgInfo", left, 8, 16, 16);
  imgInfo->Picture().SetGraphic(SystemIcon(kIconInformation));
  lblInstructions = MakeLabel(this, this, u"lblInstructions",
                              u"To display data on the map, drag data from the list to where you want it to appear "
                              u"next to the shape.",
                              left + 24, 8);
  // Leaves 17 pixels at the right for scbVert: the chart runs from 256 to 256 + 539 = 795, where
  // the bar begins.
  fcFlow = MakeControl<TFlowChart>(this, this, u"fcFlow", left, 32, width - 17,
                                   kClientHeight - kBottomHeight - kButtonsHeight - 32);
  fcFlow->SetAnchors(akLeft | akTop | akRight | akBottom);
  fcFlow->SetShowAnnotations(true);
  fcFlow->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    OnPreviewMouseDown(s, b, sh, x, y);
  };
  fcFlow->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { OnPreviewMouseMove(s, sh, x, y); };
  fcFlow->OnStartDrag = [this](TObject* s, TDragObject*& d) { OnStartDrag(s, d); };
  fcFlow->OnDragOver = [this](TObject* s, TObject* src, int x, int y, TDragState st, bool& a) {
    OnPreviewDragOver(s, src, x, y, st, a);
  };
  fcFlow->OnDragDrop = [this](TObject* s, TObject* src, int x, int y) { OnPreviewDragDrop(s, src, x, y); };
  fcFlow->OnEndDrag = [this](TObject* s, TObject* t, int x, int y) { OnEndDrag(s, t, x, y); };
  fcFlow->OnAdvancedCustomDraw = [this](TFlowChart* c, TCustomDrawStage st) { OnPreviewDraw(c, st); };
  fcFlow->OnScrollChanged = [this](TFlowChart*) { PlaceLists(); };
  scbVert = MakeControl<TScrollBar>(this, this, u"scbVert", left + width - 17, 32, 17, fcFlow->Height());
  scbVert->SetKind(sbVertical);
  scbVert->SetAnchors(akTop | akRight | akBottom);
  scbVert->OnChange = [this](TObject* s) { OnScroll(s); };
  scbVert->OnMouseEnter = [this](TObject*) {
    // CanFocus guards the call, because the VCL raises an exception when a hidden or disabled
    // control is given the focus.
    if (fcFlow->CanFocus()) fcFlow->SetFocus();
  };
}

void TManageDataDisplayDialog::BuildApplyGroup() {
  const int top = kClientHeight - kBottomHeight - kButtonsHeight + 8, left = kTreeWidth + 16;
  lblData = MakeLabel(this, this, u"lblData", u"Data:", 8, top);
  lblLocation = MakeLabel(this, this, u"lblLocation", u"Display Location:", left, top);
  lblDefaultType =
      MakeLabel(this, this, u"lblDefaultType", u"View the current default display settings for:", 8, top + 24);
  cbDefaultType = MakeControl<TComboBox>(this, this, u"cbDefaultType", 8, top + 44, kTreeWidth, 21);
  cbDefaultType->SetStyle(csDropDownList);
  // Tree and preview above are anchored to top and bottom and take up added height, so these
  // controls move with the bottom edge.
  for (TControl* control : std::initializer_list<TControl*>{lblData, lblLocation, lblDefaultType, cbDefaultType})
    control->SetAnchors(akLeft | akBottom);
  cbDefaultType->OnChange = [this](TObject* s) { OnDefaultTypeChange(s); };
  gbApply = MakeControl<TGroupBox>(this, this, u"gbApply", left, top + 24, kClientWidth - left - 8, kBottomHeight - 32);
  gbApply->SetCaption(u"Apply the new default display settings to");
  gbApply->SetAnchors(akLeft | akRight | akBottom);
  const std::array<std::pair<TCheckBox**, const char16_t*>, 4> boxes = {{
      {&xbSelectedShapes, u"xbSelectedShapes"},
      {&xbAllShapes, u"xbAllShapes"},
      {&xbProcessShapes, u"xbProcessShapes"},
      {&xbInventoryShapes, u"xbInventoryShapes"},
  }};
  // The boxes follow at steps of 22 pixels from 20 down, so the fourth ends at 86 + 19 = 105,
  // inside the group's height of 118.
  for (size_t i = 0; i < boxes.size(); ++i)
    *boxes[i].first = MakeControl<TCheckBox>(this, gbApply, boxes[i].second, 12, 20 + static_cast<int>(i) * 22,
                                             gbApply->Width() - 24, 19);
  // The other three captions come from SetApplyCaptions.
  xbSelectedShapes->SetCaption(u"&Selected shapes");
}

void TManageDataDisplayDialog::BuildButtons() {
  const int top = kClientHeight - kButtonsHeight + 8;
  auto make = [this, top](const char16_t* name, const char16_t* caption, int left) {
    auto* button = MakeControl<TButton>(this, this, name, left, top, 75, 25);
    button->SetCaption(caption);
    // A button in the left half holds to the left edge, the others to the right: Help at 8 goes
    // left, OK at 640 and Cancel at 721 go right.
    button->SetAnchors(left < kClientWidth / 2 ? akLeft | akBottom : akRight | akBottom);
    return button;
  };
  btnHelp = make(u"btnHelp", u"Help", 8);
  btnHelp->OnClick = [this](TObject*) { Application->HelpContext(HelpContext()); };
  btnOk = make(u"btnOk", u"OK", kClientWidth - 180);
  btnOk->SetDefault(true);
  // Execute compares the modal result with this value to report that the user accepted.
  btnOk->SetModalResult(mrOk);
  btnCancel = make(u"btnCancel", u"Cancel", kClientWidth - 99);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
}

void TManageDataDisplayDialog::BuildMenus() {
  // The tag carries the target position of the "Add to" entries, which lets one click handler
  // serve all four; the remove entries leave it at 0.
  auto item = [this](TPopupMenu* menu, const char16_t* caption, TNotifyEvent click, int tag = 0) {
    auto* entry = new TMenuItem(this);
    entry->SetCaption(caption);
    entry->SetTag(tag);
    entry->OnClick = std::move(click);
    menu->Items()->Add(entry);
    return entry;
  };
  pmPreview = new TPopupMenu(this);
  pmPreview->OnPopup = [this](TObject* s) { OnPreviewPopup(s); };
  miRemove = item(pmPreview, u"&Remove", [this](TObject* s) { OnRemoveClick(s); });
  miRemoveAll = item(pmPreview, u"Remove &All", [this](TObject* s) { OnRemoveAllClick(s); });
  fcFlow->SetPopupMenu(pmPreview);
  pmTree = new TPopupMenu(this);
  pmTree->OnPopup = [this](TObject* s) { OnTreePopup(s); };
  // The menu's order differs from that of the position constants (bottom is 3, left is 2), so the
  // position is stated with the caption and cannot be taken from the index.
  const std::array<std::pair<const char16_t*, int>, 4> entries = {
      {{u"Add to top", apAbove}, {u"Add to bottom", apBelow}, {u"Add to left", apLeft}, {u"Add to right", apRight}}};
  for (const auto& [caption, position] : entries)
    miAddTo.push_back(item(
        pmTree, caption, [this](TObject* s) { OnAddToClick(s); }, position));
  tvGlobalData->SetPopupMenu(pmTree);
}

// --- The tree ---------------------------------------------------------------------------

void TManageDataDisplayDialog::FillTree() {
  if (!m_store) return;
  tvGlobalData->Items().BeginUpdate();
  for (const TListedCategory& listed : kListedCategories) {
    if ((listed.displayKind == ddkProcessMap) != (m_displayKind == ddkProcessMap)) continue;
    CCatalogItem* item = m_store->GetCatalogItemByType(listed.category);
    if (!item) continue;
    // The nodes are keyed by the type the item itself reports, and CategoryNode and FieldNode
    // search for that key.
    const std::u16string type = item->GetItemFlag(IF_TYPE);
    for (const std::u16string& field : item->GetPropertyList()) {
      const bool skipped = std::any_of(listed.skipped.begin(), listed.skipped.end(),
                                       [&](const char16_t* name) { return name && field == name; });
      // The second test keeps a field that is already in the tree from being entered twice.
      if (skipped || FieldNode(type, field)) continue;
      // The category node is created together with its first listed field, so a category whose
      // fields are all left out does not appear.
      TTreeNode* parent = CategoryNode(type);
      if (!parent) parent = InsertSorted(nullptr, item->GetItemFlag(IF_UINAME), type);
      InsertSorted(parent, FieldCaption(type, field), field);
    }
  }
  tvGlobalData->Items().EndUpdate();
  if (TTreeNode* first = tvGlobalData->Items().GetFirstNode()) tvGlobalData->SetSelected(first);
}

// Reads the key behind a node; a missing node or one without data gives an empty string.
static std::u16string NodeName(const TTreeNode* node) {
  const auto* name = node ? static_cast<const std::u16string*>(node->Data()) : nullptr;
  return name ? *name : std::u16string();
}

TTreeNode* TManageDataDisplayDialog::CategoryNode(const std::u16string& category) const {
  for (TTreeNode* node = tvGlobalData->Items().GetFirstNode(); node; node = node->GetNextSibling())
    if (NodeName(node) == category) return node;
  return nullptr;
}

// Looks under the category's own node, since two categories can hold the same field name:
// "comments" is in the skip lists of several.
TTreeNode* TManageDataDisplayDialog::FieldNode(const std::u16string& category, const std::u16string& field) const {
  TTreeNode* parent = CategoryNode(category);
  for (TTreeNode* node = parent ? parent->GetFirstChild() : nullptr; node; node = node->GetNextSibling())
    if (NodeName(node) == field) return node;
  return nullptr;
}

// The node goes before the first sibling whose caption sorts after its own, which keeps
// every level in alphabetical order.
TTreeNode* TManageDataDisplayDialog::InsertSorted(TTreeNode* parent, const std::u16string& text,
                                                  const std::u16string& key) {
  // The node gets a raw pointer to the key. A separate allocation for the string keeps that
  // address valid when m_keys grows. Deleting a node leaves its key here until the dialog is
  // destroyed.
  m_keys.push_back(std::make_unique<std::u16string>(key));
  void* data = m_keys.back().get();
  TTreeNode* sibling = parent ? parent->GetFirstChild() : tvGlobalData->Items().GetFirstNode();
  // Relies on the level being sorted already. "Cost" added to "Area" and "Delay" stops at "Delay"
  // and goes before it; "Zone" finds no stop and is appended. An equal caption goes after the ones
  // present.
  for (; sibling; sibling = sibling->GetNextSibling())
    if (groundwork::CompareStringA(sibling->Text().c_str(), text.c_str()) > 0)
      return tvGlobalData->Items().InsertObject(sibling, text, data);
  return parent ? tvGlobalData->Items().AddChildObject(parent, text, data)
                : tvGlobalData->Items().AddObject(nullptr, text, data);
}

std::u16string TManageDataDisplayDialog::FieldCaption(const std::u16string& category,
                                                      const std::u16string& field) const {
  // This one field takes its caption from the string resources; tree nodes and rows both get it
  // here, so they agree.
  if (category == u"activity" && field == u"units") return LoadLvString(IDS_DD_CYCLE_TIME_WITH_UNITS);
  CCatalogItem* item = m_store ? m_store->GetCatalogItemByType(category.c_str()) : nullptr;
  return item ? item->GetPropertyFlag(field.c_str(), 2, nullptr) : field;
}

void TManageDataDisplayDialog::AddField(const std::u16string& category, const std::u16string& field) {
  CCatalogItem* item = m_store ? m_store->GetCatalogItemByType(category.c_str()) : nullptr;
  // An unknown category or a field already in the tree is ignored, so returning the same row twice
  // does no harm.
  if (!item || FieldNode(category, field)) return;
  TTreeNode* parent = CategoryNode(category);
  // The category may have no node yet, for example if FillTree left it out, and is then inserted
  // in its sorted place.
  if (!parent) parent = InsertSorted(nullptr, item->GetItemFlag(IF_UINAME), category);
  tvGlobalData->SetSelected(InsertSorted(parent, FieldCaption(category, field), field));
}

// Deletes the field's node alone; the category node stays, even without children.
void TManageDataDisplayDialog::RemoveFromTree(const std::u16string& category, const std::u16string& field) {
  if (TTreeNode* node = FieldNode(category, field)) node->Delete();
}

// --- The preview's lists ----------------------------------------------------------------

int TManageDataDisplayDialog::GetListItemCount(int index) {
  // The index counts from 0 and positions from 1, so index 0 is the list above the shape and index
  // 3 the one to its right. GetListItem converts in the same way.
  TFlowAnnotationList* list = m_previewShape->GetAnnotationListByPosition(index + 1);
  return list ? list->Count() : 0;
}

// The caller owns the new row until a list takes it. The captions are for display, while the keys
// are what GetListItem and ReturnRowToTree read back. Null when the store has no such category.
TFlowAnnotation* TManageDataDisplayDialog::MakeRow(const std::u16string& category, const std::u16string& field) const {
  CCatalogItem* item = m_store ? m_store->GetCatalogItemByType(category.c_str()) : nullptr;
  if (!item) return nullptr;
  auto* row = new TFlowAnnotation();
  row->Label().SetCaption(item->GetItemFlag(IF_UINAME));
  row->Label().Key = category;
  row->Value().SetCaption(FieldCaption(category, field));
  row->Value().Key = field;
  return row;
}

void TManageDataDisplayDialog::AddListItem(const std::u16string& category, const std::u16string& field, int position) {
  TFlowAnnotationList* list = m_previewShape->GetAnnotationListByPosition(position);
  // Tested before MakeRow, so that no row is created without a list to own it.
  if (!list) return;
  if (TFlowAnnotation* row = MakeRow(category, field)) {
    list->Add(row);
    // Done after the row has been added: if MakeRow returns null, the field stays in the tree.
    RemoveFromTree(category, field);
  }
}

int TManageDataDisplayDialog::GetListItem(int index, int row, std::u16string& category, std::u16string& field,
                                          int& position) {
  TFlowAnnotationList* list = m_previewShape->GetAnnotationListByPosition(index + 1);
  // On failure the result is 0, which is no valid position, and the three output arguments keep
  // their values.
  if (!list || row < 0 || row >= list->Count()) return 0;
  category = list->Item(row)->Label().Key;
  field = list->Item(row)->Value().Key;
  position = list->Position();
  return position;
}

void TManageDataDisplayDialog::ReturnRowToTree(TFlowAnnotation* row) {
  if (row) AddField(row->Label().Key, row->Value().Key);
}

// Puts the fields back into the tree but leaves the rows in their lists. ClearLists or
// LoadDefaults has to follow, or the fields would be in both places.
void TManageDataDisplayDialog::ReturnAllRowsToTree() {
  for (int position = apAbove; position <= apRight; ++position) {
    TFlowAnnotationList* list = m_previewShape->GetAnnotationListByPosition(position);
    for (int i = 0; i < list->Count(); ++i) ReturnRowToTree(list->Item(i));
  }
}

// Frees the rows without returning their fields, which is why OnDefaultTypeChange calls
// ReturnAllRowsToTree beforehand.
void TManageDataDisplayDialog::ClearLists() {
  // The dragged row may be one of those freed below, so the pointer is dropped first.
  m_draggedRow = nullptr;
  for (int position = apAbove; position <= apRight; ++position) {
    TFlowAnnotationList* list = m_previewShape->GetAnnotationListByPosition(position);
    while (list->Count() > 0) list->Remove(list->Item(list->Count() - 1), /*free=*/true);
  }
}

// Every key holding the type name somewhere names its side after the name and the
// separator that follows it: "\Defaults\Display\Process\Left" gives the left side.
void TManageDataDisplayDialog::LoadDefaults(const std::u16string& typeName) {
  ClearLists();
  for (const auto& [key, value] : m_defaults) {
    const size_t at = key.find(typeName);
    if (at == std::u16string::npos) continue;
    // In "\Defaults\Display\Process\Left" the type name is found at 18; 18 + 7 + 1 = 26 skips the
    // name and the separator and leaves "Left".
    const size_t sideAt = at + typeName.size() + 1;
    // A key that ends with the type name puts sideAt one past its size, where substr would throw;
    // the test turns that into an empty side and position 0.
    const int position = SidePosition(sideAt <= key.size() ? key.substr(sideAt) : std::u16string());
    vcl::TStringList entries;
    entries.SetCommaText(value);
    for (int i = 0; i < entries.Count(); ++i) {
      // An entry has the category before its first colon and the fields after it: "activity:units"
      // adds the field "units" of "activity". An entry without a colon is passed over.
      const std::u16string entry = entries.Strings(i);
      const size_t colon = entry.find(u':');
      if (colon == std::u16string::npos) continue;
      // One entry can name several fields; they share its category and side and are appended in
      // the order SplitDataFields gives them.
      for (const std::u16string& field : SplitDataFields(entry.substr(colon + 1)))
        if (!field.empty()) AddListItem(entry.substr(0, colon), field, position);
    }
  }
}

// --- Shape type, selection and default types --------------------------------------------

void TManageDataDisplayDialog::SetPreviewType(int type) {
  m_previewShape->SetType(static_cast<TNodeType>(type));
  // The default size belongs to the type just set, and centring needs the final size, so the order
  // of the three calls matters.
  m_previewShape->ResetDefaultSize();
  CentreShape();
}

void TManageDataDisplayDialog::SetShapeType(int type) {
  // Remembers the first nonzero type. Later calls change the preview but not this value, which
  // OnDefaultTypeChange uses to return to the shape the dialog was opened for.
  if (m_firstShapeType == 0) m_firstShapeType = type;
  SetPreviewType(type);
}

// Sets the three group boxes and leaves xbSelectedShapes to the callers. With allOthers the "all"
// box is ticked and the two kinds are cleared; a type that belongs to neither kind clears all
// three.
void TManageDataDisplayDialog::CheckTargetsFor(int shapeType, bool allOthers) {
  xbAllShapes->SetChecked(allOthers);
  xbProcessShapes->SetChecked(!allOthers && IsProcessLike(shapeType));
  xbInventoryShapes->SetChecked(!allOthers && IsInventoryLike(shapeType));
}

void TManageDataDisplayDialog::SetSelection(TFlowShape* shape, const std::vector<TFlowItem*>& items) {
  if (shape && !items.empty()) {
    xbSelectedShapes->SetChecked(true);
    xbSelectedShapes->SetEnabled(true);
    m_selectedShape = shape;
    // Items that are not shapes do not count as a different type, so they cannot spoil the match.
    const bool sameType = std::all_of(items.begin(), items.end(), [shape](TFlowItem* item) {
      auto* other = dynamic_cast<TFlowShape*>(item);
      return !other || other->Type() == shape->Type();
    });
    // Two selected rectangles also tick the process box; a rectangle with a diamond passes 0 and
    // leaves just the selected shapes ticked.
    CheckTargetsFor(sameType ? shape->Type() : 0, /*allOthers=*/false);
  } else {
    xbSelectedShapes->SetChecked(false);
    // Without a selection this target has nothing to apply to, so it is disabled and "all shapes"
    // is ticked in its place.
    xbSelectedShapes->SetEnabled(false);
    CheckTargetsFor(0, /*allOthers=*/true);
  }
  SetApplyCaptions();
}

// The second group means inventories on a value stream map and decisions on a process map,
// matching the types IsInventoryLike accepts.
void TManageDataDisplayDialog::SetApplyCaptions() {
  const bool vsm = m_displayKind != ddkProcessMap;
  xbAllShapes->SetCaption(LoadLvString(vsm ? IDS_DD_APPLY_ALL_VSM : IDS_DD_APPLY_ALL));
  xbProcessShapes->SetCaption(LoadLvString(IDS_DD_APPLY_PROCESS));
  xbInventoryShapes->SetCaption(LoadLvString(vsm ? IDS_DD_APPLY_INVENTORY : IDS_DD_APPLY_DECISION));
}

void TManageDataDisplayDialog::AddDefaultType(const std::u16string& caption, int type) {
  // m_defaultTypes runs parallel to the items of the box: entry i there is the type of item i.
  // Both are extended together below, and an empty caption or a repeated type changes neither.
  if (caption.empty() || std::find(m_defaultTypes.begin(), m_defaultTypes.end(), type) != m_defaultTypes.end()) return;
  cbDefaultType->Items().Add(caption);
  m_defaultTypes.push_back(type);
}

int TManageDataDisplayDialog::GetDefaultType() {
  const int index = cbDefaultType->ItemIndex();
  // With nothing chosen the index is -1 and the result 0.
  return index >= 0 && index < static_cast<int>(m_defaultTypes.size()) ? m_defaultTypes[static_cast<size_t>(index)] : 0;
}

void TManageDataDisplayDialog::SelectDefaultType(int type) {
  const auto at = std::find(m_defaultTypes.begin(), m_defaultTypes.end(), type);
  if (at != m_defaultTypes.end())
    cbDefaultType->SetItemIndex(static_cast<int>(at - m_defaultTypes.begin()));
  else if (!m_defaultTypes.empty())
    cbDefaultType->SetItemIndex(0);
  // Setting the item index from code does not raise OnChange in the VCL, so the defaults are
  // loaded here for the rows flagged for it. SetDefaults has to come earlier, because LoadDefaults
  // reads the map it stores.
  if (const TDefaultTypeRow* row = FindDefaultType(type); row && row->loadsOnSelect) LoadDefaults(row->key);
}

void TManageDataDisplayDialog::SetDefaults(const std::map<std::u16string, std::u16string>& defaults) {
  m_defaults = defaults;
}

// Choosing a kind in the box shows its arrangement and ticks the groups it is for.
void TManageDataDisplayDialog::OnDefaultTypeChange(TObject*) {
  // Has to come first: every branch below frees the rows, and LoadDefaults then takes the fields
  // it places out of the tree again.
  ReturnAllRowsToTree();
  const int type = GetDefaultType();
  switch (type) {
    case ddtSelectedShapes:
    case ddtTaskPane:
      // Both types preview the shape the dialog was opened for, so SetShapeType must have supplied
      // it by now.
      SetPreviewType(m_firstShapeType);
      if (type == ddtTaskPane) {
        LoadDefaults(u"TaskPane");
      } else {
        ClearLists();
        // The arrangement comes from the selected shape itself and not from the stored defaults;
        // without a shape the lists stay empty.
        if (m_selectedShape) ReadDataGraphicsIntoDialog(this, &m_selectedShape->DataGraphics());
      }
      xbSelectedShapes->SetChecked(true);
      CheckTargetsFor(m_selectedShape ? m_selectedShape->Type() : 0, /*allOthers=*/!m_selectedShape);
      break;
    case ddtProcess:
    case ddtDecision:
    case ddtVsmProcess:
    case ddtVsmInventory: {
      // For ddtDecision, for example, this previews a diamond, loads the "Decision" defaults and
      // ticks the box that decisions share with inventories. The selected shapes are ticked as
      // well if there are any.
      const TDefaultTypeRow& row = *FindDefaultType(type);
      SetPreviewType(row.previewType);
      LoadDefaults(row.key);
      xbSelectedShapes->SetChecked(m_selectedShape != nullptr);
      CheckTargetsFor(row.previewType, /*allOthers=*/false);
      break;
    }
    default: {
      // Covers the "all" types as well as an empty choice in the box; the display kind and not the
      // chosen type decides which row applies.
      const TDefaultTypeRow& row = *FindDefaultType(m_displayKind == ddkProcessMap ? ddtAll : ddtVsmAll);
      SetPreviewType(row.previewType);
      LoadDefaults(row.key);
      xbSelectedShapes->SetChecked(m_selectedShape != nullptr);
      CheckTargetsFor(0, /*allOthers=*/true);
      break;
    }
  }
  fcFlow->Invalidate();
  // Comes after the new shape and rows are in place, as both have changed by then.
  ReanchorLists();
}

// Combines the ticked boxes into one set of flags: selected and process shapes together give
// atSelectedShapes | atProcessShapes, and no tick gives 0.
int TManageDataDisplayDialog::GetApplyTargets() {
  return (xbSelectedShapes->Checked() ? atSelectedShapes : 0) | (xbAllShapes->Checked() ? atAllShapes : 0) |
         (xbProcessShapes->Checked() ? atProcessShapes : 0) | (xbInventoryShapes->Checked() ? atInventoryShapes : 0);
}

// The dialog still exists after this returns, so the caller can read the rows and targets before
// it calls Release.
bool TManageDataDisplayDialog::Execute() { return ShowModal() == mrOk; }

// Destroys the dialog at once, so it must have been created with new and must not be touched
// afterwards, not even by one of its own handlers still running.
void TManageDataDisplayDialog::Release() { delete this; }
