#pragma once
// The shared data dialog ("Data Sharing Setup"): binds a form element to the open
// project's global data. It lists the data store's categories as a tree, each with its
// fields, lets the user pick a category or a field, and on OK writes the data-source path
// ("/type" or "/type/field") into the caller's element property map under the attribute
// the caller names. For a data table a Filter page chooses which rows the table shows and
// writes its mode and condition beside the source (SharedDataFilterPage.cpp).
//
// Modes (SetModes, or SetControlProperties from the element's own attributes) decide
// which categories and fields are listed, which tests a field must pass (a failing field
// is drawn grey, explained by a hint and refused on OK) and which panes show. The link
// nodes "Add..." and "New Category..." open the custom field and category dialogs; the
// dialog writes to the project only through them.
//
// Calling order: construct; SetControlProperties, or SetModes (SetCategoryType,
// SetValueKind as needed) and Setup; ShowModal; read the map; destroy. Nothing is written
// on Cancel. A refused choice keeps the dialog open with a warning balloon.
// User-interface thread only.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/RichEdit.h"
#include "platform/vcl/StdCtrls.h"

class CCatalogItem;
class CDataStore;
class CHtmlElementProperties;

// Which categories the tree lists.
enum ECategoryMode : int { cmAll = 0, cmSingleValue = 1, cmCollections = 2, cmOneType = 3 };
// Which fields the tree lists below each category, and in which order.
enum EFieldMode : int {
  fmNone = 0,             // categories only, and "New Category..." at the end
  fmAll = 1,              // every field
  fmCompatibleFirst = 2,  // fields passing test A first
  fmSingleValues = 3,     // single-value fields of a fitting data format only
  fmTargetsFirst = 4,     // fields passing test B first
  fmUsableFirst = 5,      // fields passing test C first
};
// The panes (bits).
enum EPaneMask : int { pmFilterPage = 1, pmCategoryInfo = 2, pmFieldInfo = 4, pmFieldHint = 8 };
// The tests a choice must pass (bits).
enum ECheckMask : int { ckCompatible = 1, ckFormulaTarget = 2, ckFormulaUsable = 4, ckFieldRequired = 8 };
// The kind of form control being bound, and the kind of value a formula gives.
enum EControlKind : int { ckdNone = 0, ckdTextBox = 1, ckdList = 2, ckdDate = 3, ckdRichEdit = 4 };
enum EValueKind : int { vkAny = 0, vkInteger = 1, vkNumeric = 2, vkText = 3 };

class TSharedDataDialog : public vcl::TForm {
 public:
  static constexpr int kHelpData = 2108, kHelpFilter = 2109;
  static constexpr int kClientWidth = 624, kClientHeight = 296;
  static constexpr int kCategoryInfoHeight = 182;
  // Names per column of the category information, and the count past which it scrolls.
  static constexpr int kColumnRows = 12, kScrollNames = 24;

  explicit TSharedDataDialog(vcl::TComponent* AOwner);
  ~TSharedDataDialog() override;

  void SetControlProperties(CHtmlElementProperties* properties, const std::u16string& attributeName);
  void SetModes(int categoryMode, int fieldMode, int paneMask, int checkMask);
  void SetCategoryType(const std::u16string& type) { categoryType = type; }
  void SetValueKind(int kind) { valueKind = kind; }
  void Setup(CHtmlElementProperties* properties, const std::u16string& attributeName, int helpContext);

  // The results composed on OK.
  const std::u16string& DataSource() const { return dataSource; }
  const std::u16string& DataMode() const { return dataMode; }
  const std::u16string& Filter() const { return filter; }
  int ControlKind() const { return controlKind; }

  // The category key and field key of a node (see the tree's rules).
  static std::u16string CategoryKey(const vcl::TTreeNode* node);
  static std::u16string FieldKey(const vcl::TTreeNode* node);
  static std::u16string NodeKey(const vcl::TTreeNode* node);
  bool IsLinkNode(const vcl::TTreeNode* node) const;
  // Whether the field passes the tests of the check mask's bits 1, 2 and 4.
  bool PassesChecks(const std::u16string& type, const std::u16string& field) const;

  vcl::TPanel* pnlButtons;
  vcl::TButton* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TPaintBox* pbGripper;
  vcl::TPageControl* pcPages;
  vcl::TTabSheet* tsData;
  vcl::TTreeView* tvSharedData;
  vcl::TPanel* pnlDataProp;
  vcl::TRichEdit* reDataItemInfo;
  vcl::TPanel* pnlDataItemHint;
  vcl::TPaintBox* shpBackground;
  vcl::TImage* imgDataItemHint;
  vcl::TLabel* lblDataItemHint;
  // The Filter page.
  vcl::TTabSheet* tsFilter;
  vcl::TLabel* lblFillOutTime;
  vcl::TRadioButton* rbShowAll;
  vcl::TRadioButton* rbSelectRows;
  vcl::TRadioButton* rbFilter;
  vcl::TLabel* lblColumn;
  vcl::TComboBox* cbFilterProperty;
  vcl::TLabel* lblComparison;
  vcl::TComboBox* cbFilterComparison;
  vcl::TLabel* lblValue;
  vcl::TComboBox* cbFilterValue;
  vcl::TEdit* ebFilterValue;
  vcl::TDateTimePicker* dpFilterValue;

  void OnAdvancedCustomDrawItem(vcl::TCustomTreeView* Sender, vcl::TTreeNode* Node, vcl::TCustomDrawState State,
                                vcl::TCustomDrawStage Stage, bool& PaintImages, bool& DefaultDraw);
  void OnTvSharedDataChange(vcl::TObject* Sender, vcl::TTreeNode* Node);
  void OnTreeChanging(vcl::TObject* Sender, vcl::TTreeNode* Node, bool& AllowChange);
  void OnTvDblClick(vcl::TObject* Sender);
  void OnMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
  void OnMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);
  void OnMouseUp(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
  void OnOKClick(vcl::TObject* Sender);
  void OnFormShow(vcl::TObject* Sender);
  void OnPageChange(vcl::TObject* Sender);
  void OnGripperPaint(vcl::TObject* Sender);
  void OnSharedDataDialogClose(vcl::TObject* Sender, vcl::TCloseAction& Action);
  void btnHelpClick(vcl::TObject* Sender);
  bool CancelHelp(WORD Command, std::intptr_t Data, bool& CallHelp);
  // The Filter page (SharedDataFilterPage.cpp).
  void OnFilterModeChange(vcl::TObject* Sender);
  void OnFilterPropertyChange(vcl::TObject* Sender);
  void OnFilterPropValueChange(vcl::TObject* Sender);
  void OnChangeFilterValue(vcl::TObject* Sender);
  void OnFilterTabEnter(vcl::TObject* Sender);

  bool LinkHot() const { return linkHot; }

 private:
  void BuildButtons();
  void BuildDataPage();
  void BuildFilterPage();
  vcl::TRadioButton* AddModeButton(const char16_t* name, const char16_t* caption, int top);
  template <class T>
  T* AddFilterEditor(const char16_t* name, int left, int top, int width);

  // The tree.
  void BuildTree();
  std::vector<CCatalogItem*> ListedCategories() const;
  std::vector<std::u16string> ListedFields(CCatalogItem& category) const;
  vcl::TTreeNode* AddNode(vcl::TTreeNode* parent, const std::u16string& text, const std::u16string& key);
  vcl::TTreeNode* InsertNode(vcl::TTreeNode* before, const std::u16string& text, const std::u16string& key);
  void SelectPath(const std::u16string& path);
  void ClearKeys();
  vcl::TTreeNode* LinkNodeAt(int x, int y) const;
  void OpenLink(vcl::TTreeNode* link);
  void AddFieldThroughDialog(vcl::TTreeNode* link);
  void AddCategoryThroughDialog();
  int FieldTypeMask() const;
  bool CheckSelection();
  bool Confirm();

  // The tests.
  bool TestCompatible(const std::u16string& type, const std::u16string& field) const;
  bool TestFormulaTarget(const std::u16string& type, const std::u16string& field) const;
  bool TestFormulaUsable(const std::u16string& type, const std::u16string& field) const;
  int FieldFlag(const std::u16string& type, const std::u16string& field, int flag) const;
  std::u16string FieldText(const std::u16string& type, const std::u16string& field, int flag) const;

  // The panes.
  void ShowCategoryInfo(CCatalogItem& category);
  void ShowFieldInfo(const std::u16string& type, const std::u16string& field);
  bool ShowFieldHint(const std::u16string& type, const std::u16string& field);
  void ShowRichText(const std::u16string& rtf);

  // The Filter page's parts.
  void SetupFilterPage();
  void FillColumnList();
  void FillComparisonList();
  void FillValueList();
  void ShowValueEditor();
  void ResetFilterPageIfSourceChanged();
  void EnableFilterControls(bool enable, bool withLists);
  void RestoreFilter(const std::u16string& text);
  void RestoreFilterValue(CCatalogItem& category, const std::u16string& field, const std::u16string& value);
  bool CheckFilterValue();
  void ComposeFilter();
  std::u16string FilterValue(int dataFormat) const;
  void WriteFilter();
  std::u16string SelectedColumnField() const;
  std::u16string SelectedComparison() const;
  std::u16string CurrentSource() const;
  CCatalogItem* SelectedCategory() const;

  CDataStore* dataStore = nullptr;               // not owned
  CHtmlElementProperties* properties = nullptr;  // the caller's, not owned
  std::u16string attributeName;
  int categoryMode = cmAll;
  int fieldMode = fmAll;
  int paneMask = 0;
  int checkMask = 0;
  int controlKind = ckdNone;
  int valueKind = vkAny;
  std::u16string categoryType;
  std::u16string dataSource, dataMode, filter;
  std::u16string filterPageSource;
  std::map<int, std::u16string> columnKeys, valueKeys;
  std::vector<std::u16string> comparisonCodes;
  bool linkHot = false;
  bool linkPressed = false;
  // The nodes' keys; a node's data points at its entry.
  std::deque<std::u16string> m_keys;
};
