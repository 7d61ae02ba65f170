#pragma once
// The data display dialog ("Manage Data Display"): the user chooses which data fields
// show beside the shapes of a process map or a value stream map, and on which side. The
// tree lists the fields of the project's data categories that the preview does not show;
// fields are dragged (or added from the tree's menu) onto the four sides of one preview
// shape, reordered by dragging and removed again. The arrangement can be loaded from the
// stored defaults of a kind of shape or from the selected shape's data graphics; the check
// boxes say which groups of shapes the result is for.
//
// The views drive it through IDataDisplay: create; SetDefaults; SetSelection; SetShapeType;
// AddDefaultType for each kind offered; SelectDefaultType; Execute; on OK read every list
// (GetListItemCount, GetListItem) and GetApplyTargets; Release.
//
// Without an open project the tree stays empty and nothing can be added. A category the
// catalog lacks is never listed nor added. The window's size and place are kept in the
// settings store. User-interface thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "lv/viewbase/Datagraphicsutil.h"
#include "lv/viewbase/DragObjects.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"

class CDataStore;
class TFlowAnnotation;
class TFlowChart;
class TFlowItem;
class TFlowShape;

// The bits of GetApplyTargets.
enum EApplyTarget : int { atSelectedShapes = 1, atAllShapes = 2, atProcessShapes = 4, atInventoryShapes = 8 };

// The kinds of default display the combo box offers (its entries' data).
enum EDefaultDisplayType : int {
  ddtSelectedShapes = 1,
  ddtAll = 2,
  ddtProcess = 3,
  ddtDecision = 4,
  ddtVsmAll = 5,
  ddtVsmProcess = 6,
  ddtVsmInventory = 7,
  ddtTaskPane = 8,
};

// Which views' data the dialog arranges.
enum EDataDisplayKind : int { ddkProcessMap = 0, ddkValueStreamMap = 1 };

class IDataDisplay : public IDataDisplayRows {
 public:
  virtual int GetListCount() = 0;
  virtual int GetListItemCount(int index) = 0;
  virtual void AddField(const std::u16string& category, const std::u16string& field) = 0;
  virtual void SetShapeType(int type) = 0;
  virtual void SetSelection(TFlowShape* shape, const std::vector<TFlowItem*>& items) = 0;
  virtual void AddListItem(const std::u16string& category, const std::u16string& field, int position) = 0;
  // 0, with nothing filled, when there is no such list or row; else the position.
  virtual int GetListItem(int index, int row, std::u16string& category, std::u16string& field, int& position) = 0;
  virtual void AddDefaultType(const std::u16string& caption, int type) = 0;
  virtual int GetDefaultType() = 0;
  virtual void SelectDefaultType(int type) = 0;
  virtual void SetDefaults(const std::map<std::u16string, std::u16string>& defaults) = 0;
  virtual bool Execute() = 0;
  // Destroys the dialog.
  virtual void Release() = 0;
  virtual int GetApplyTargets() = 0;

  // The rows as the data-graphics exchange reads and writes them.
  int GetPositionCount() override { return GetListCount(); }
  int GetRowCount(int positionIndex) override { return GetListItemCount(positionIndex); }
  bool GetRow(int positionIndex, int row, std::u16string& category, std::u16string& field, int& position) override {
    return GetListItem(positionIndex, row, category, field, position) != 0;
  }
  void AddRow(const std::u16string& category, const std::u16string& field, int position) override {
    AddListItem(category, field, position);
  }
};

// The picture a dragged field shows: the category's and the field's display names.
class CDataItemImageProvider : public Corvanta::IDragImageProvider {
 public:
  CDataItemImageProvider(CDataStore* store, const vcl::TFont& font, std::u16string category, std::u16string field);
  virtual ~CDataItemImageProvider() = default;
  vcl::TPoint DragImageExtent() override;
  void DrawDragImage(vcl::TCanvas& canvas) override;
  // The text drawn; empty when the store or the category is missing.
  std::u16string Text() const;

 private:
  CDataStore* m_store;  // not owned
  vcl::TFont m_font;
  std::u16string m_category;
  std::u16string m_field;
};

class TManageDataDisplayDialog : public vcl::TForm, public IDataDisplay {
 public:
  static constexpr int kHelpProcessMap = 2009, kHelpValueStreamMap = 3205;
  static constexpr int kPreviewPageHeight = 10000;
  static constexpr int kDefaultWidth = 840, kDefaultHeight = 800;  // 96-dpi units
  static constexpr const char16_t* kPlacementKey = u"General\\Windows\\ManageDataDisplay";

  // The store of the open project unless one is given.
  TManageDataDisplayDialog(vcl::TComponent* owner, int displayKind, CDataStore* store = nullptr);
  ~TManageDataDisplayDialog() override;

  // IDataDisplay.
  int GetListCount() override { return 4; }
  int GetListItemCount(int index) override;
  void AddField(const std::u16string& category, const std::u16string& field) override;
  void SetShapeType(int type) override;
  void SetSelection(TFlowShape* shape, const std::vector<TFlowItem*>& items) override;
  void AddListItem(const std::u16string& category, const std::u16string& field, int position) override;
  int GetListItem(int index, int row, std::u16string& category, std::u16string& field, int& position) override;
  void AddDefaultType(const std::u16string& caption, int type) override;
  int GetDefaultType() override;
  void SelectDefaultType(int type) override;
  void SetDefaults(const std::map<std::u16string, std::u16string>& defaults) override;
  bool Execute() override;
  void Release() override;
  int GetApplyTargets() override;

  TFlowShape* PreviewShape() const { return m_previewShape; }
  int DropPosition() const { return m_dropPosition; }
  // The tree node of the field, or null.
  vcl::TTreeNode* FieldNode(const std::u16string& category, const std::u16string& field) const;
  // The preview's row under the point (preview client units), or null.
  TFlowAnnotation* RowAt(vcl::TPoint client) const;

  vcl::TTreeView* tvGlobalData;
  vcl::TImage* imgInfo;
  vcl::TLabel* lblInstructions;
  TFlowChart* fcFlow;
  vcl::TScrollBar* scbVert;
  vcl::TLabel* lblDefaultType;
  vcl::TComboBox* cbDefaultType;
  vcl::TGroupBox* gbApply;
  vcl::TCheckBox* xbSelectedShapes;
  vcl::TCheckBox* xbAllShapes;
  vcl::TCheckBox* xbProcessShapes;
  vcl::TCheckBox* xbInventoryShapes;
  vcl::TLabel* lblData;
  vcl::TLabel* lblLocation;
  vcl::TButton* btnHelp;
  vcl::TButton* btnOk;
  vcl::TButton* btnCancel;
  vcl::TPopupMenu* pmPreview;
  vcl::TMenuItem* miRemove;
  vcl::TMenuItem* miRemoveAll;
  vcl::TPopupMenu* pmTree;
  std::vector<vcl::TMenuItem*> miAddTo;  // top, bottom, left, right

  // The events (ManageDataDisplayDrag.cpp holds the drags, the preview and the menus).
  void OnDefaultTypeChange(vcl::TObject* sender);
  void OnTreeMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void OnPreviewMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void OnPreviewMouseMove(vcl::TObject* sender, vcl::TShiftState shift, int x, int y);
  void OnStartDrag(vcl::TObject* sender, vcl::TDragObject*& dragObject);
  void OnPreviewDragOver(vcl::TObject* sender, vcl::TObject* source, int x, int y, vcl::TDragState state, bool& accept);
  void OnPreviewDragDrop(vcl::TObject* sender, vcl::TObject* source, int x, int y);
  void OnTreeDragOver(vcl::TObject* sender, vcl::TObject* source, int x, int y, vcl::TDragState state, bool& accept);
  void OnTreeDragDrop(vcl::TObject* sender, vcl::TObject* source, int x, int y);
  void OnEndDrag(vcl::TObject* sender, vcl::TObject* target, int x, int y);
  void OnPreviewPopup(vcl::TObject* sender);
  void OnRemoveClick(vcl::TObject* sender);
  void OnRemoveAllClick(vcl::TObject* sender);
  void OnTreePopup(vcl::TObject* sender);
  void OnAddToClick(vcl::TObject* sender);
  void OnPreviewDraw(TFlowChart* sender, vcl::TCustomDrawStage stage);
  void OnScroll(vcl::TObject* sender);
  void OnFormShow(vcl::TObject* sender);
  void OnFormResize(vcl::TObject* sender);
  void OnFormClose(vcl::TObject* sender, vcl::TCloseAction& action);

 private:
  void BuildControls();
  void BuildApplyGroup();
  void BuildButtons();
  void BuildMenus();
  void FillTree();
  // The tree's parts.
  vcl::TTreeNode* CategoryNode(const std::u16string& category) const;
  vcl::TTreeNode* InsertSorted(vcl::TTreeNode* parent, const std::u16string& text, const std::u16string& key);
  void RemoveFromTree(const std::u16string& category, const std::u16string& field);
  std::u16string FieldCaption(const std::u16string& category, const std::u16string& field) const;
  // The preview's parts.
  TFlowAnnotation* MakeRow(const std::u16string& category, const std::u16string& field) const;
  void ReturnRowToTree(TFlowAnnotation* row);
  void ReturnAllRowsToTree();
  void ClearLists();
  void LoadDefaults(const std::u16string& typeName);
  void SetPreviewType(int type);
  void CentreShape();
  void PlaceLists();
  void UpdateScrollBar();
  void ReanchorLists();
  void CheckTargetsFor(int shapeType, bool allOthers);
  void SetApplyCaptions();
  // The mouse point of the preview in page twips on the minor grid.
  vcl::TPoint PagePoint(int x, int y) const;
  CAnnotationDragDropHelper DragPoint(int x, int y) const;
  void RestorePlacement();
  void StorePlacement();

  CDataStore* m_store = nullptr;         // not owned
  TFlowShape* m_previewShape = nullptr;  // owned by the preview chart's items
  TFlowShape* m_selectedShape = nullptr;
  TFlowAnnotation* m_draggedRow = nullptr;
  int m_dropPosition = 0;
  vcl::TPoint m_contextPoint{-1, -1};  // page twips, scroll taken off
  vcl::TPoint m_mouse{-1, -1};         // the last mouse point over the preview (client)
  int m_displayKind = ddkProcessMap;
  int m_firstShapeType = 0;
  std::map<std::u16string, std::u16string> m_defaults;
  std::unique_ptr<CDataItemImageProvider> m_dragImage;
  std::vector<int> m_defaultTypes;  // the type of each entry of cbDefaultType
  // The nodes' names; a node's data points at its entry.
  std::vector<std::unique_ptr<std::u16string>> m_keys;
};
