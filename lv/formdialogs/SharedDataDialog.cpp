/*
 * Builds a modal dialog around a tree of data categories and fields, and turns the selected node
 * into a data-source path in the caller's property map. Setup fills the tree and selects the
 * stored path; each selection change then refreshes the information and hint panes. The same field
 * tests drive the grey drawing, the hints, the place of a new field and the refusal on OK. Tree
 * nodes carry pointers into m_keys, so nodes and keys must be created and cleared in step. OK and
 * a double-click both go through Confirm, which checks first and writes last.
 */
#include "lv/formdialogs/SharedDataDialog.h"

#include <algorithm>
#include <memory>

#include "core/catalog/CatalogItem.h"
#include "core/forms/DataSrcNames.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/Format.h"
#include "groundwork/MessageText.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/NewCategoryDialog.h"
#include "lv/formdialogs/HtmlElementProperties.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/vcl/SystemFacts.h"

using namespace vcl;

namespace {

// The outer size that Setup gives the form, in pixels; the constructor's client size governs only
// until then.
constexpr int kMinWidth = 640, kMinHeight = 332, kButtonsHeight = 36, kBorder = 5;
// The right-hand panes start at 225 because the tree begins at 8, is 209 wide and is followed by a
// gap of 8.
constexpr int kTreeWidth = 209, kPaneLeft = 225, kPaneWidth = 364, kInfoHeight = 85, kHintHeight = 97;

// The control text of a control type (1 and 5 a text box).
unsigned int ControlTextId(int controlType) {
  // Returns 0 for a control type without a text. LoadOrEmpty turns that into an empty string, so
  // callers need no check of their own.
  switch (controlType) {
    case CONTROLTYPE_SINGLE:
    case CONTROLTYPE_FORMULA: return IDS_CONTROL_TEXT_BOX;
    case CONTROLTYPE_LIST: return IDS_CONTROL_LIST;
    case CONTROLTYPE_DATE: return IDS_CONTROL_DATE;
    case CONTROLTYPE_MEMO: return IDS_CONTROL_RICH_EDIT;
    default: return 0;
  }
}

// A memo control settles the answer before the data format is looked at, so a memo field with a
// string format still reads as rich text. An unlisted format gives 0, which LoadOrEmpty shows as
// nothing.
unsigned int ValueTypeId(int controlType, int dataFormat) {
  if (controlType == CONTROLTYPE_MEMO) return IDS_VALUE_RICH_TEXT;
  switch (dataFormat) {
    case DATAFORMAT_INT: return IDS_VALUE_INTEGER;
    case DATAFORMAT_FLOAT: return IDS_VALUE_DECIMAL;
    case DATAFORMAT_STRING: return IDS_VALUE_TEXT;
    case DATAFORMAT_GUID: return IDS_VALUE_REFERENCE;
    case DATAFORMAT_DATE: return IDS_VALUE_DATE;
    default: return 0;
  }
}

std::u16string LoadOrEmpty(unsigned int id) { return id ? LoadLvString(id) : std::u16string(); }

// Fills one placeholder of a rich text template. A placeholder that is absent leaves the text
// unchanged, and a second occurrence of the same one would stay.
void ReplaceFirst(std::u16string& text, const std::u16string& what, const std::u16string& with) {
  const auto at = text.find(what);
  if (at != std::u16string::npos) text.replace(at, what.size(), with);
}

// Converts plain text for insertion into a rich text template, so that names holding characters
// with a meaning in RTF do not disturb the markup around them.
std::u16string Rtf(const std::u16string& text) { return groundwork::StrToRTF(text.c_str()); }

TButton* MakeButton(TComponent* owner, TWinControl* parent, const char16_t* name, const char16_t* caption, int left) {
  auto* button = MakeControl<TButton>(owner, parent, name, left, 6, 75, 25);
  button->SetCaption(caption);
  return button;
}

}  // namespace

// Controls are built before anything refers to them: the lines after the three Build calls already
// use both tab sheets and the filter editors. The tree stays empty here, because its content
// depends on the modes that the caller sets before Setup.
TSharedDataDialog::TSharedDataDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName(u"SharedDataDialog");
  SetCaption(u"Data Sharing Setup");
  SetBorderStyle(bsSizeable);
  SetPosition(poMainFormCenter);
  SetClientWidth(kClientWidth);
  SetClientHeight(kClientHeight);
  BuildButtons();
  BuildDataPage();
  BuildFilterPage();
  tsData->SetHelpContext(kHelpData);
  tsFilter->SetHelpContext(kHelpFilter);
  pcPages->SetActivePage(tsData);
  SetHelpContext(tsData->HelpContext());
  lblValue->SetFocusControl(cbFilterValue);
  // The Filter tab starts hidden, and Setup shows it only for a category-only tree whose pane mask
  // asks for it. Confirm later reads this visibility to decide whether a filter is composed and
  // written.
  tsFilter->SetTabVisible(false);
  rbSelectRows->SetChecked(true);
  // Without a project the store stays null. The tree then lists no categories, the field tests
  // fail and the field texts come back empty.
  if (CProjectData data = FindProjectData(); data.project) dataStore = data.store;
  imgDataItemHint->Picture().SetGraphic(SystemIcon(kIconInformation));
  cbFilterValue->SetVisible(false);
  dpFilterValue->SetVisible(false);
  dpFilterValue->SetDate(0);
  ApplyHelpButtonRule(*btnHelp);
  OnShow = [this](TObject* s) { OnFormShow(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { OnSharedDataDialogClose(s, a); };
}

// The key strings are a member and go before the TForm base, which still owns the tree. Detaching
// the nodes from them first keeps the tree's own teardown from holding pointers to destroyed
// strings.
TSharedDataDialog::~TSharedDataDialog() { ClearKeys(); }

void TSharedDataDialog::BuildButtons() {
  pnlButtons = MakePanel(this, this, u"pnlButtons", 0, kClientHeight - kButtonsHeight, kClientWidth, kButtonsHeight);
  pnlButtons->SetAlign(alBottom);
  btnHelp = MakeButton(this, pnlButtons, u"btnHelp", u"Help", 8);
  btnHelp->OnClick = [this](TObject* s) { btnHelpClick(s); };
  btnOk = MakeButton(this, pnlButtons, u"btnOk", u"OK", kClientWidth - 180);
  btnOk->SetDefault(true);
  // The button sets the form's modal result before its click handler runs. OnOKClick relies on
  // this order: it resets the result to mrNone when the choice is refused, and the dialog stays
  // open.
  btnOk->SetModalResult(mrOk);
  btnOk->OnClick = [this](TObject* s) { OnOKClick(s); };
  btnCancel = MakeButton(this, pnlButtons, u"btnCancel", u"Cancel", kClientWidth - 99);
  btnCancel->SetCancel(true);
  btnCancel->SetModalResult(mrCancel);
  for (TButton* button : {btnOk, btnCancel}) button->SetAnchors(akRight | akTop);
  pbGripper = MakeControl<TPaintBox>(this, pnlButtons, u"pbGripper", kClientWidth - 16, kButtonsHeight - 16, 16, 16);
  pbGripper->SetAnchors(akRight | akBottom);
  pbGripper->OnPaint = [this](TObject* s) { OnGripperPaint(s); };
}

void TSharedDataDialog::BuildDataPage() {
  pcPages = MakeControl<TPageControl>(this, this, u"pcPages", kBorder, kBorder, kClientWidth - 2 * kBorder,
                                      kClientHeight - kButtonsHeight - kBorder);
  pcPages->SetAnchors(akLeft | akTop | akRight | akBottom);
  pcPages->OnChange = [this](TObject* s) { OnPageChange(s); };
  tsData = new TTabSheet(this);
  tsData->SetName(u"tsData");
  tsData->SetCaption(u"Data");
  tsData->SetPageControl(pcPages);
  // The tree's height comes from the page control's client area, less 8 pixels above and 8 below.
  // The anchors keep those margins when the form is resized, so the starting height has to be
  // right.
  const TRect page = pcPages->ClientRect();
  const int height = page.Bottom - page.Top;
  tvSharedData = MakeControl<TTreeView>(this, tsData, u"tvSharedData", 8, 8, kTreeWidth, height - 16);
  tvSharedData->SetAnchors(akLeft | akTop | akBottom);
  tvSharedData->SetReadOnly(true);
  // Keeps the chosen node marked while the focus is on another control, since the selection is
  // what OK will write.
  tvSharedData->SetHideSelection(false);
  tvSharedData->SetIndent(19);
  tvSharedData->OnAdvancedCustomDrawItem = [this](TCustomTreeView* t, TTreeNode* n, TCustomDrawState st,
                                                  TCustomDrawStage sg, bool& p,
                                                  bool& d) { OnAdvancedCustomDrawItem(t, n, st, sg, p, d); };
  tvSharedData->OnChange = [this](TObject* s, TTreeNode* n) { OnTvSharedDataChange(s, n); };
  tvSharedData->OnChanging = [this](TObject* s, TTreeNode* n, bool& a) { OnTreeChanging(s, n, a); };
  tvSharedData->OnDblClick = [this](TObject* s) { OnTvDblClick(s); };
  // Links are worked by these mouse handlers and not by selection, because OnTreeChanging refuses
  // to select a link node.
  tvSharedData->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    OnMouseDown(s, b, sh, x, y);
  };
  tvSharedData->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { OnMouseMove(s, sh, x, y); };
  tvSharedData->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    OnMouseUp(s, b, sh, x, y);
  };
  pnlDataProp = MakePanel(this, tsData, u"pnlDataProp", kPaneLeft, 8, kPaneWidth, kInfoHeight);
  pnlDataProp->SetAnchors(akLeft | akTop | akRight);
  reDataItemInfo = MakeControl<TRichEdit>(this, pnlDataProp, u"reDataItemInfo", 0, 0, kPaneWidth, kInfoHeight);
  reDataItemInfo->SetAlign(alClient);
  reDataItemInfo->SetReadOnly(true);
  reDataItemInfo->SetBorderStyle(TBorderStyle::bsNone);
  reDataItemInfo->SetTabStop(false);
  pnlDataItemHint =
      MakePanel(this, tsData, u"pnlDataItemHint", kPaneLeft, 8 + kInfoHeight + 8, kPaneWidth, kHintHeight);
  pnlDataItemHint->SetAnchors(akLeft | akTop | akRight | akBottom);
  shpBackground = MakeControl<TPaintBox>(this, pnlDataItemHint, u"shpBackground", 0, 0, kPaneWidth, kHintHeight);
  shpBackground->SetAlign(alClient);
  // Paints the hint's background in the system's tooltip colour with a thin border; the label
  // above it is transparent so that this shows through.
  shpBackground->OnPaint = [this](TObject*) {
    TCanvas& canvas = shpBackground->Canvas();
    canvas.Brush().SetColor(clInfoBk);
    canvas.Pen().SetColor(clScrollBar);
    canvas.Rectangle(0, 0, shpBackground->Width(), shpBackground->Height());
  };
  imgDataItemHint = MakeControl<TImage>(this, pnlDataItemHint, u"imgDataItemHint", 8, 9, 16, 16);
  lblDataItemHint = MakeLabel(this, pnlDataItemHint, u"lblDataItemHint",
                              u"There is no data which is compatible with the selected control.", 32, 9);
  lblDataItemHint->SetAutoSize(false);
  lblDataItemHint->SetWordWrap(true);
  lblDataItemHint->SetTransparent(true);
  lblDataItemHint->SetBounds(32, 9, kPaneWidth - 40, kHintHeight - 16);
  lblDataItemHint->SetAnchors(akLeft | akTop | akRight | akBottom);
}

// --- Configuration ----------------------------------------------------------------------

void TSharedDataDialog::SetModes(int category, int field, int panes, int checks) {
  categoryMode = category;
  fieldMode = field;
  paneMask = panes;
  checkMask = checks;
}

void TSharedDataDialog::SetControlProperties(CHtmlElementProperties* map, const std::u16string& attribute) {
  // A null map ends the call before Setup, so no tree is built. A caller without a map has to use
  // SetModes and Setup instead.
  if (!map) return;
  const std::u16string control = CHtmlElementProperties::GetProperty(*map, u"control");
  // A data table is bound to a whole collection, so fields are not listed and the Filter page
  // becomes available. The check mask is left as it stands in this branch.
  if (control == u"datatable") {
    paneMask = pmFilterPage | pmCategoryInfo;
    categoryMode = cmCollections;
    fieldMode = fmNone;
  } else {
    paneMask = pmFieldInfo | pmFieldHint;
    categoryMode = cmSingleValue;
    // A control inside a repeating row or column may bind only to the category that the repetition
    // itself shows. The row is looked at first and wins if both indexes are present. A
    // "datasrc-row" of "/orders" gives the category type "orders", which ListedCategories compares
    // with each item's type.
    for (const char16_t* repeat : {u"row", u"col"}) {
      if (!CHtmlElementProperties::HasProperty(*map, std::u16string(u"repeat") + repeat + u"index")) continue;
      categoryMode = cmOneType;
      categoryType = groundwork::StringReplace(
          CHtmlElementProperties::GetProperty(*map, std::u16string(u"datasrc-") + repeat).c_str(), u"/", u"");
      break;
    }
    fieldMode = fmCompatibleFirst;
    // A category alone is no valid choice for a single control: the required field makes
    // CheckSelection refuse it, and the compatibility bit greys fields of another control type.
    checkMask = ckCompatible | ckFieldRequired;
    // A control name not matched here leaves the kind unchanged, which is ckdNone on a new dialog.
    if (control == u"text" || control == u"rotatedtext") controlKind = ckdTextBox;
    if (control == u"richtext") controlKind = ckdRichEdit;
    if (control == u"list" || control == u"dropdown" || control == u"optiongroup") controlKind = ckdList;
    if (control == u"date") controlKind = ckdDate;
  }
  Setup(map, attribute, kHelpData);
}

void TSharedDataDialog::Setup(CHtmlElementProperties* map, const std::u16string& attribute, int helpContext) {
  SetWidth(kMinWidth);
  SetHeight(kMinHeight);
  properties = map;
  attributeName = attribute;
  // BuildTree selects the first category as a fallback, and the stored path is looked up
  // afterwards so that it can replace this. The Filter page is set up last, when the selection is
  // settled.
  BuildTree();
  if (map) SelectPath(CHtmlElementProperties::GetProperty(*map, attributeName));
  // The page needs both its pane bit and a tree without fields, as a filter applies to the rows of
  // a whole category.
  const bool filterPage = (paneMask & pmFilterPage) && fieldMode == fmNone;
  tsFilter->SetTabVisible(filterPage);
  if (filterPage) SetupFilterPage();
  tsData->SetHelpContext(helpContext);
}

// --- The tree ---------------------------------------------------------------------------

std::vector<CCatalogItem*> TSharedDataDialog::ListedCategories() const {
  // The result holds pointers into the data store's catalog, which are not owned here. A missing
  // store or catalog gives an empty list.
  std::vector<CCatalogItem*> listed;
  if (!dataStore || !dataStore->GetCatalogItems()) return listed;
  CCatalogItems& items = *dataStore->GetCatalogItems();
  for (uint32_t i = 0; i < static_cast<uint32_t>(items.GetCount()); ++i) {
    CCatalogItem* item = items.GetAt(i);
    // A collection flag that is not a number counts as 0 before it is compared with the collection
    // types.
    const int collection = groundwork::BaseStrToInt(item->GetItemFlag(IF_COLLECTIONTYPE).c_str(), 0);
    const bool kept = categoryMode == cmAll || (categoryMode == cmSingleValue && collection == COLLECTIONTYPE_SINGLE) ||
                      (categoryMode == cmCollections && collection == COLLECTIONTYPE_COLLECTION) ||
                      (categoryMode == cmOneType && item->GetItemFlag(IF_TYPE) == categoryType);
    if (kept) listed.push_back(item);
  }
  return listed;
}

std::vector<std::u16string> TSharedDataDialog::ListedFields(CCatalogItem& category) const {
  // Fields are first sorted by display text, and the mode then filters or regroups that sorted
  // list. With fmAll the sorted list is returned as it is.
  std::vector<std::u16string> fields = category.GetPropertyList();
  std::sort(fields.begin(), fields.end(), CompareDisplayStringPredicate(&category));
  const std::u16string type = category.GetItemFlag(IF_TYPE);
  if (fieldMode == fmSingleValues) {
    // Removes fields whose control is not the single-value kind or whose format does not fit the
    // value kind. An integer value accepts integers only, a numeric one also accepts decimals, and
    // for other kinds the format does not matter.
    std::erase_if(fields, [&](const std::u16string& field) {
      const int format = FieldFlag(type, field, 3);
      const bool fits = valueKind == vkInteger   ? format == DATAFORMAT_INT
                        : valueKind == vkNumeric ? format == DATAFORMAT_INT || format == DATAFORMAT_FLOAT
                                                 : true;
      return FieldFlag(type, field, 4) != CONTROLTYPE_SINGLE || !fits;
    });
  } else if (fieldMode == fmCompatibleFirst || fieldMode == fmTargetsFirst || fieldMode == fmUsableFirst) {
    // The partition is stable, so both groups keep their display order. If B and D pass among A,
    // B, C, D, the list becomes B, D, A, C. AddFieldThroughDialog counts on the passing fields
    // standing first.
    std::stable_partition(fields.begin(), fields.end(), [&](const std::u16string& field) {
      return fieldMode == fmCompatibleFirst ? TestCompatible(type, field)
             : fieldMode == fmTargetsFirst  ? TestFormulaTarget(type, field)
                                            : TestFormulaUsable(type, field);
    });
  }
  return fields;
}

// The node stores the address of its key inside m_keys. A deque leaves existing elements in place
// when one is appended at the end; a vector could move them and break the pointers of earlier
// nodes.
TTreeNode* TSharedDataDialog::AddNode(TTreeNode* parent, const std::u16string& text, const std::u16string& key) {
  m_keys.push_back(key);
  return parent ? tvSharedData->Items().AddChildObject(parent, text, &m_keys.back())
                : tvSharedData->Items().AddObject(nullptr, text, &m_keys.back());
}

// Places a sibling ahead of the given node, under the same parent. The key is stored as in
// AddNode, so keys lie in order of creation and not in tree order.
TTreeNode* TSharedDataDialog::InsertNode(TTreeNode* before, const std::u16string& text, const std::u16string& key) {
  m_keys.push_back(key);
  return tvSharedData->Items().InsertObject(before, text, &m_keys.back());
}

// Appends to whatever the tree holds, so a rebuild must clear nodes and keys first, as
// AddCategoryThroughDialog does.
void TSharedDataDialog::BuildTree() {
  tvSharedData->SetHotTrack(true);
  tvSharedData->Items().BeginUpdate();
  const std::vector<CCatalogItem*> categories = ListedCategories();
  for (CCatalogItem* category : categories) {
    TTreeNode* node = AddNode(nullptr, category->GetItemFlag(IF_UINAME), category->GetItemFlag(IF_TYPE));
    if (fieldMode == fmNone) continue;
    const std::u16string type = category->GetItemFlag(IF_TYPE);
    for (const std::u16string& field : ListedFields(*category)) AddNode(node, FieldText(type, field, 2), field);
    // The link is added after the fields and so closes each category's list, where
    // AddFieldThroughDialog uses it as the last possible insertion point.
    AddNode(node, LoadLvString(IDS_LINK_ADD), LoadLvString(IDS_LINK_ADD));
    // A lone category is opened at once; with two or more, all start closed. This follows the
    // adding of the children, because a node without children has nothing to expand.
    node->SetExpanded(categories.size() == 1);
  }
  if (fieldMode == fmNone) AddNode(nullptr, LoadLvString(IDS_LINK_NEW_CATEGORY), LoadLvString(IDS_LINK_NEW_CATEGORY));
  tvSharedData->Items().EndUpdate();
  // In a category-only tree without categories the first node is the "New Category..." link. It
  // must not become the selection, so nothing is selected.
  if (TTreeNode* first = tvSharedData->Items().GetFirstNode(); first && !IsLinkNode(first))
    tvSharedData->SetSelected(first);
}

// Detaches the nodes before the strings go. From then on NodeKey gives an empty string for the
// remaining nodes. Calling it twice, on close and again in the destructor, does no harm.
void TSharedDataDialog::ClearKeys() {
  for (TTreeNode* node = tvSharedData->Items().GetFirstNode(); node; node = node->GetNext()) node->SetData(nullptr);
  m_keys.clear();
}

// A null node and a node without data both give an empty key, so callers need not test for either.
std::u16string TSharedDataDialog::NodeKey(const TTreeNode* node) {
  const auto* key = node ? static_cast<const std::u16string*>(node->Data()) : nullptr;
  return key ? *key : std::u16string();
}

// The tree has two levels, so a node with a parent is a field or an "Add..." link and its category
// is that parent. For field "amount" below category "orders" this gives "orders", as it does for
// the category node itself.
std::u16string TSharedDataDialog::CategoryKey(const TTreeNode* node) {
  return node && node->Parent() ? NodeKey(node->Parent()) : NodeKey(node);
}

// An empty result means that the node is a category; Confirm and the panes rely on this to tell
// the two levels apart.
std::u16string TSharedDataDialog::FieldKey(const TTreeNode* node) {
  return node && node->Parent() ? NodeKey(node) : std::u16string();
}

// Links are recognised by their displayed text, loaded from the same string resources that
// BuildTree uses for them. Both must keep using the same identifiers.
bool TSharedDataDialog::IsLinkNode(const TTreeNode* node) const {
  return node && (node->Text() == LoadLvString(IDS_LINK_ADD) || node->Text() == LoadLvString(IDS_LINK_NEW_CATEGORY));
}

void TSharedDataDialog::SelectPath(const std::u16string& path) {
  std::u16string type, field;
  // Both parts must match, so "/orders" finds the category node and "/orders/amount" finds only
  // the field below it. A path that is not in the tree leaves the current selection alone.
  SplitDataSrcPath(path.c_str(), type, field);
  for (TTreeNode* node = tvSharedData->Items().GetFirstNode(); node; node = node->GetNext())
    if (!IsLinkNode(node) && CategoryKey(node) == type && FieldKey(node) == field) {
      tvSharedData->SetSelected(node);
      return;
    }
}

// Runs after OK has composed its results. Those are separate strings, so DataSource, DataMode and
// Filter can still be read once the dialog has closed, while the node keys are gone.
void TSharedDataDialog::OnSharedDataDialogClose(TObject*, TCloseAction&) { ClearKeys(); }

// --- Tests ------------------------------------------------------------------------------

std::u16string TSharedDataDialog::FieldText(const std::u16string& type, const std::u16string& field, int flag) const {
  // Flag numbers as this class uses them: 2 is the text shown for a field, 3 the data format, 4
  // the control type, 5 and 6 the minimum and maximum, 8 marks read-only, and 11 is the name in
  // the information pane. An unknown category gives an empty string.
  CCatalogItem* category = dataStore ? dataStore->GetCatalogItemByType(type.c_str()) : nullptr;
  return category ? category->GetPropertyFlag(field.c_str(), flag, nullptr) : std::u16string();
}

// Text that is missing or not a number becomes 0, so an absent read-only flag means that the field
// can be written.
int TSharedDataDialog::FieldFlag(const std::u16string& type, const std::u16string& field, int flag) const {
  return groundwork::BaseStrToInt(FieldText(type, field, flag).c_str(), 0);
}

bool TSharedDataDialog::TestCompatible(const std::u16string& type, const std::u16string& field) const {
  if (field.empty() || !dataStore || !dataStore->GetCatalogItemByType(type.c_str())) return false;
  // The field's control type is compared directly with EControlKind, so the two sets of numbers
  // must stay in step. A text box also takes formula fields, whose type has no control kind of its
  // own.
  const int control = FieldFlag(type, field, 4);
  return (control == CONTROLTYPE_FORMULA && controlKind == ckdTextBox) || control == controlKind;
}

bool TSharedDataDialog::TestFormulaTarget(const std::u16string& type, const std::u16string& field) const {
  if (field.empty() || !dataStore || !dataStore->GetCatalogItemByType(type.c_str())) return false;
  // A formula's result has to be stored in the field, so a read-only field fails whatever its
  // type.
  if (FieldFlag(type, field, 8) != 0) return false;
  const int control = FieldFlag(type, field, 4), format = FieldFlag(type, field, 3);
  // Numeric results may go to a date field as well as to integer and decimal ones. Text results go
  // to plain text or rich text. Any other value kind has no possible target and the test fails.
  if (valueKind == vkNumeric)
    return (control == CONTROLTYPE_SINGLE && (format == DATAFORMAT_INT || format == DATAFORMAT_FLOAT)) ||
           control == CONTROLTYPE_DATE;
  if (valueKind == vkText)
    return (control == CONTROLTYPE_SINGLE && format == DATAFORMAT_STRING) || control == CONTROLTYPE_MEMO;
  return false;
}

bool TSharedDataDialog::TestFormulaUsable(const std::u16string& type, const std::u16string& field) const {
  if (field.empty() || !dataStore || !dataStore->GetCatalogItemByType(type.c_str())) return false;
  // Every format except a reference can be read by a formula, so read-only fields pass here
  // although they fail as targets.
  return FieldFlag(type, field, 3) != DATAFORMAT_GUID;
}

bool TSharedDataDialog::PassesChecks(const std::u16string& type, const std::u16string& field) const {
  // Each bit that is set must pass, and a mask without these three bits accepts everything. The
  // tests reject an empty field, so a category node fails as soon as one bit is set. The
  // required-field bit is not tested here but in CheckSelection.
  return !((checkMask & ckCompatible) && !TestCompatible(type, field)) &&
         !((checkMask & ckFormulaTarget) && !TestFormulaTarget(type, field)) &&
         !((checkMask & ckFormulaUsable) && !TestFormulaUsable(type, field));
}

// --- Drawing and panes ------------------------------------------------------------------

void TSharedDataDialog::OnAdvancedCustomDrawItem(TCustomTreeView* Sender, TTreeNode* Node, TCustomDrawState,
                                                 TCustomDrawStage, bool&, bool&) {
  // Changes only the font and leaves the drawing itself to the tree. One hot flag serves the whole
  // tree, so the visible links are underlined together. Category nodes are never greyed, even when
  // they could not be confirmed.
  TFont& font = Sender->Canvas().Font();
  if (IsLinkNode(Node)) {
    font.SetColor(clBlue);
    font.SetStyle(linkHot ? font.Style() | fsUnderline : font.Style() & ~fsUnderline);
  } else if (Node->Parent() && !PassesChecks(CategoryKey(Node), FieldKey(Node))) {
    font.SetColor(clGrayText);
  }
}

void TSharedDataDialog::OnFormShow(TObject*) {
  // Setting the focus to a control that cannot take it raises an error in the VCL, hence the test.
  if (tvSharedData->CanFocus()) tvSharedData->SetFocus();
  if (paneMask & pmFieldHint) return;
  // Without a hint pane the information pane may take the tree's full height. This waits until the
  // form is shown, when Setup's resizing is done, and the bottom anchor is added only after the
  // height is set.
  pnlDataProp->SetHeight(tvSharedData->Height());
  pnlDataProp->SetAnchors(akLeft | akTop | akRight | akBottom);
}

void TSharedDataDialog::OnTvSharedDataChange(TObject*, TTreeNode* Node) {
  // Both panes are hidden first and each Show method brings its own back. A node with nothing to
  // show therefore leaves the area blank instead of keeping the previous node's text.
  pnlDataProp->SetVisible(false);
  pnlDataItemHint->SetVisible(false);
  if (!Node || IsLinkNode(Node)) return;
  const std::u16string type = CategoryKey(Node), field = FieldKey(Node);
  if (!field.empty()) {
    if (paneMask & pmFieldInfo) ShowFieldInfo(type, field);
    if (paneMask & pmFieldHint) ShowFieldHint(type, field);
  } else if (paneMask & pmCategoryInfo) {
    if (CCatalogItem* category = dataStore ? dataStore->GetCatalogItemByType(type.c_str()) : nullptr)
      ShowCategoryInfo(*category);
  }
}

void TSharedDataDialog::ShowRichText(const std::u16string& rtf) {
  SetEditTextOrRtf(platform::ToUtf8(rtf), *reDataItemInfo);
  pnlDataProp->SetVisible(true);
}

void TSharedDataDialog::ShowCategoryInfo(CCatalogItem& category) {
  std::vector<std::u16string> names;
  // Collects the fields' display texts and sorts them by plain string order, independently of the
  // field mode and the tree's order.
  for (const std::u16string& field : category.GetPropertyList())
    names.push_back(category.GetPropertyFlag(field.c_str(), 2, nullptr));
  std::sort(names.begin(), names.end());
  const int count = static_cast<int>(names.size());
  // Names run down the first column and continue in the second. With 15 names the first column
  // takes 12 and the second 3. Past 24 the columns are evened out and the pane scrolls: 31 names
  // give 16 and 15.
  const int first = count > kScrollNames ? (count + 1) / 2 : std::min(count, kColumnRows);
  std::u16string rows;
  for (int i = 0; i < first; ++i) {
    rows += Rtf(names[static_cast<size_t>(i)]);
    // Row i pairs name i with name first + i; a row whose partner lies past the end has one name
    // and no tab.
    if (first + i < count) rows += u"\\tab " + Rtf(names[static_cast<size_t>(first + i)]);
    rows += u"\\par\r\n";
  }
  std::u16string rtf = groundwork::GetRichTextResource("IDT_DATAITEM_LIST", kLvModule);
  ReplaceFirst(rtf, u"<dataitem>", Rtf(category.GetItemFlag(IF_UINAME)));
  ReplaceFirst(rtf, u"<props>", rows);
  ShowRichText(rtf);
  reDataItemInfo->SetScrollBars(count > kScrollNames ? ssVertical : ssNone);
  pnlDataProp->SetHeight(kCategoryInfoHeight);
}

void TSharedDataDialog::ShowFieldInfo(const std::u16string& type, const std::u16string& field) {
  const int control = FieldFlag(type, field, 4), format = FieldFlag(type, field, 3);
  const std::u16string min = FieldText(type, field, 5), max = FieldText(type, field, 6);
  // Limits appear only when the field defines them, so this part is empty for a writable field
  // without a minimum or maximum.
  std::u16string extra;
  if (!min.empty()) extra += groundwork::Format(LoadLvString(IDS_INFO_MIN).c_str(), min);
  if (!max.empty()) extra += groundwork::Format(LoadLvString(IDS_INFO_MAX).c_str(), max);
  if (FieldText(type, field, 8) == u"1") extra += LoadLvString(IDS_INFO_READ_ONLY);
  std::u16string rtf = groundwork::GetRichTextResource("IDT_DATAITEM_INFO", kLvModule);
  ReplaceFirst(rtf, u"<name>", Rtf(FieldText(type, field, 11)));
  ReplaceFirst(rtf, u"<controls>", LoadOrEmpty(ControlTextId(control)));
  ReplaceFirst(rtf, u"<valuetype>", LoadOrEmpty(ValueTypeId(control, format)));
  ReplaceFirst(rtf, u"<extrainfo>", extra);
  ShowRichText(rtf);
}

// Only the first check bit set decides the hint.
bool TSharedDataDialog::ShowFieldHint(const std::u16string& type, const std::u16string& field) {
  // Returns whether a hint was shown. An empty field or an unknown category is left without one.
  if (field.empty() || !dataStore || !dataStore->GetCatalogItemByType(type.c_str())) return false;
  const std::u16string name = FieldText(type, field, 2);
  std::u16string hint;
  if (checkMask & ckCompatible) {
    if (!TestCompatible(type, field))
      hint = groundwork::Format(LoadLvString(IDS_HINT_INCOMPATIBLE).c_str(),
                                groundwork::Isolated(FieldText(type, field, 11)),
                                LoadOrEmpty(ControlTextId(FieldFlag(type, field, 4))));
  } else if (checkMask & ckFormulaTarget) {
    // Read-only and list fields are singled out first because TestFormulaTarget rejects them too,
    // and the general message about text or numeric values would not give the real reason.
    if (FieldFlag(type, field, 8) != 0)
      hint = LoadLvString(IDS_HINT_READ_ONLY_TARGET);
    else if (FieldFlag(type, field, 4) == CONTROLTYPE_LIST)
      hint = LoadLvString(IDS_HINT_LIST_TARGET);
    else if (!TestFormulaTarget(type, field))
      hint = groundwork::Format(
          LoadLvString(FieldFlag(type, field, 3) == DATAFORMAT_STRING ? IDS_HINT_NEEDS_TEXT : IDS_HINT_NEEDS_NUMERIC)
              .c_str(),
          groundwork::Isolated(name));
  } else if ((checkMask & ckFormulaUsable) && !TestFormulaUsable(type, field)) {
    hint = groundwork::Format(LoadLvString(IDS_HINT_NOT_IN_FORMULA).c_str(), groundwork::Isolated(name));
  }
  // No hint means that the field passed the deciding test. The pane then stays hidden, as
  // OnTvSharedDataChange left it.
  if (hint.empty()) return false;
  lblDataItemHint->SetCaption(hint);
  pnlDataItemHint->SetVisible(true);
  return true;
}

// The three diagonal rows of dots of a size grip in the paint box's corner.
void TSharedDataDialog::OnGripperPaint(TObject*) {
  TCanvas& canvas = pbGripper->Canvas();
  const int w = pbGripper->Width(), h = pbGripper->Height();
  for (int row = 0; row < 3; ++row)
    for (int dot = 0; dot <= row; ++dot) {
      // Row r has r + 1 dots on a diagonal. In a box of 16 by 16, row 0 is at (12, 12), row 1 at
      // (8, 12) and (12, 8), and row 2 at (4, 12), (8, 8) and (12, 4).
      const int x = w - 4 - 4 * (row - dot), y = h - 4 - 4 * dot;
      canvas.Brush().SetColor(clBtnHighlight);
      canvas.FillRect({x, y, x + 2, y + 2});
      // The grey square is shifted up and left by one pixel and painted second, so it covers the
      // shared pixel and the light one remains as an edge.
      canvas.Brush().SetColor(clGrayText);
      canvas.FillRect({x - 1, y - 1, x + 1, y + 1});
    }
}

void TSharedDataDialog::OnPageChange(TObject*) {
  // The form's own help context follows the page, so that the help key opens the same topic as the
  // Help button.
  if (pcPages->ActivePage()) SetHelpContext(pcPages->ActivePage()->HelpContext());
}

void TSharedDataDialog::btnHelpClick(TObject*) {
  if (pcPages->ActivePage()) Application->HelpContext(pcPages->ActivePage()->HelpContext());
}

bool TSharedDataDialog::CancelHelp(WORD, std::intptr_t, bool& CallHelp) {
  // The permission sets both outputs in opposite directions: an allowed request gives CallHelp
  // true and a result of false, a refused one the reverse.
  CallHelp = IsHelpRequestAllowed();
  return !CallHelp;
}

// --- Links ------------------------------------------------------------------------------

void TSharedDataDialog::OnTreeChanging(TObject*, TTreeNode* Node, bool& AllowChange) {
  // Keeps links from becoming the selection by mouse or keyboard, so the code behind OK sees only
  // categories and fields.
  if (IsLinkNode(Node)) AllowChange = false;
}

TTreeNode* TSharedDataDialog::LinkNodeAt(int x, int y) const {
  // The hit test must be on the item itself, so the empty space beside a link does not react to
  // the mouse.
  if (!(tvSharedData->GetHitTestInfoAt(x, y) & htOnItem)) return nullptr;
  TTreeNode* node = tvSharedData->GetNodeAt(x, y);
  return IsLinkNode(node) ? node : nullptr;
}

void TSharedDataDialog::OnMouseMove(TObject*, TShiftState, int X, int Y) {
  const bool hot = LinkNodeAt(X, Y) != nullptr;
  // Repaints only when the pointer enters or leaves a link. Without this return each mouse move
  // would redraw the whole tree.
  if (hot == linkHot) return;
  linkHot = hot;
  tvSharedData->Invalidate();
  tvSharedData->SetCursor(hot ? crHandPoint : crDefault);
}

// Only remembers the press; the link opens on release, and releasing away from a link cancels it.
void TSharedDataDialog::OnMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  if (Button == TMouseButton::mbLeft && LinkNodeAt(X, Y)) linkPressed = true;
}

void TSharedDataDialog::OnMouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
  if (!linkPressed) return;
  // Cleared before OpenLink, which runs a modal dialog and may rebuild the tree, so that no later
  // release finds a stale press.
  linkPressed = false;
  if (TTreeNode* link = LinkNodeAt(X, Y)) OpenLink(link);
}

void TSharedDataDialog::OpenLink(TTreeNode* link) {
  // The category test in the second branch is what lets AddFieldThroughDialog use the store and
  // the link's parent without checking them again.
  if (link->Text() == LoadLvString(IDS_LINK_NEW_CATEGORY))
    AddCategoryThroughDialog();
  else if (link->Parent() && dataStore && dataStore->GetCatalogItemByType(CategoryKey(link).c_str()))
    AddFieldThroughDialog(link);
}

int TSharedDataDialog::FieldTypeMask() const {
  // A known control kind decides alone. The value kind is consulted only for ckdNone, where a
  // numeric value offers integers and decimals, a text value plain and rich text, and other kinds
  // every type.
  switch (controlKind) {
    case ckdTextBox: return ftmText | ftmInteger | ftmDecimal | ftmFormula;
    case ckdList: return ftmList;
    case ckdDate: return ftmDate;
    case ckdRichEdit: return ftmRichText;
    default: break;
  }
  if (valueKind == vkNumeric) return ftmInteger | ftmDecimal;
  if (valueKind == vkText) return ftmText | ftmRichText;
  return ftmAll;
}

// The new field's node goes before the first child that fails an active test (the link
// counts as failing), so it ends the compatible fields.
void TSharedDataDialog::AddFieldThroughDialog(TTreeNode* link) {
  const std::u16string type = CategoryKey(link);
  TNewFieldDialog dialog(this);
  dialog.Setup(type.c_str(), u"", u"", static_cast<std::uint8_t>(FieldTypeMask()));
  if (dialog.ShowModal() != mrOk) return;
  // The category is looked up again after the dialog, which may have changed the project, and its
  // property list is read afresh. The last entry is taken as the new field, so this relies on new
  // fields being appended.
  CCatalogItem* category = dataStore->GetCatalogItemByType(type.c_str());
  const std::vector<std::u16string> fields = category ? category->GetPropertyList() : std::vector<std::u16string>();
  if (fields.empty()) return;
  TTreeNode* parent = link->Parent();
  // With no test bit set the search stops only at the link, and the new field then goes to the end
  // of the list.
  TTreeNode* before = link;
  for (TTreeNode* child = parent->GetFirstChild(); child; child = child->GetNextSibling())
    if (IsLinkNode(child) ||
        ((checkMask & (ckCompatible | ckFormulaTarget | ckFormulaUsable)) && !PassesChecks(type, FieldKey(child)))) {
      before = child;
      break;
    }
  // Selecting the new node fires the change handler, which fills the panes for it.
  tvSharedData->SetSelected(InsertNode(before, FieldText(type, fields.back(), 2), fields.back()));
}

void TSharedDataDialog::AddCategoryThroughDialog() {
  TNewCategoryDialog dialog(this);
  dialog.SetCategory(u"", ckMultipleEntry);
  if (dialog.ShowModal() != mrOk) return;
  // The order matters here: dropping the selection lets the change handler hide the panes, the
  // nodes go while their keys still exist, and only then are the keys freed and the tree rebuilt.
  tvSharedData->SetSelected(nullptr);
  tvSharedData->Items().Clear();
  ClearKeys();
  BuildTree();
  const int count = tvSharedData->Items().Count();
  // The last node is the "New Category..." link, so the one before it is the category listed last,
  // taken to be the new one. With three categories there are four nodes and item 2 is selected. A
  // count of 1 means that the link stands alone.
  if (count >= 2) tvSharedData->SetSelected(tvSharedData->Items().Item(count - 2));
}

// --- OK ---------------------------------------------------------------------------------

bool TSharedDataDialog::CheckSelection() {
  TTreeNode* node = tvSharedData->Selected();
  if (!node) return true;
  unsigned int refusal = 0;
  // The missing field is tested first, because a category node would also fail the field tests and
  // be reported as incompatible, which says less.
  if ((checkMask & ckFieldRequired) && !node->Parent())
    refusal = IDS_SELECTION_CATEGORY;
  else if ((checkMask & (ckCompatible | ckFormulaTarget | ckFormulaUsable)) &&
           !PassesChecks(CategoryKey(node), FieldKey(node)))
    refusal = IDS_SELECTION_INCOMPATIBLE;
  if (refusal == 0) return true;
  // The balloon points at the tree, so the Data page must be in front before it appears.
  pcPages->SetActivePage(tsData);
  ShowBalloonHintForControl(groundwork::Format(LoadLvString(refusal).c_str(), groundwork::Isolated(node->Text())),
                            bkWarning, tvSharedData);
  return false;
}

// OK without a selected node (no category qualified) writes nothing and closes.
bool TSharedDataDialog::Confirm() {
  TTreeNode* node = tvSharedData->Selected();
  if (!node) return true;
  // The selection is checked first and a refusal skips the filter check, so the user gets one
  // warning at a time. Nothing has been changed yet at this point.
  if (!CheckSelection() || !CheckFilterValue()) return false;
  const std::u16string type = CategoryKey(node), field = FieldKey(node);
  // Category "orders" with field "amount" gives "/orders/amount", the category alone gives
  // "/orders", and an empty type gives an empty source.
  dataSource = type.empty() ? u"" : u"/" + type + (field.empty() ? u"" : u"/" + field);
  const bool filterPage = tsFilter->TabVisible();
  if (filterPage) ComposeFilter();
  // Without a map the results are still composed, and the caller can read them through DataSource,
  // DataMode and Filter.
  if (!properties) return true;
  CHtmlElementProperties::SetProperty(*properties, attributeName, dataSource.c_str());
  if (filterPage) WriteFilter();
  return true;
}

void TSharedDataDialog::OnOKClick(TObject*) {
  // Undoes the mrOk that the button has already set, which keeps the modal loop running.
  if (!Confirm()) SetModalResult(mrNone);
}

void TSharedDataDialog::OnTvDblClick(TObject*) {
  TTreeNode* node = tvSharedData->Selected();
  // A double-click on a node with children opens or closes it and must not confirm as well. A
  // field, or a category in a tree without fields, is confirmed as with OK, but here the modal
  // result is set only after Confirm has agreed.
  if (node && node->Count() > 0) return;
  if (Confirm()) SetModalResult(mrOk);
}
