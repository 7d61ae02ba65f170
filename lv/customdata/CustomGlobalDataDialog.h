#pragma once
// The "Customize Data" dialog: the open project's data categories with their fields in a
// two-level tree, sorted by name, with a read-only summary of the selection beside it.
// The user creates categories and fields, edits and deletes the custom ones, copies, cuts
// and pastes field definitions, and may show only the custom definitions. Every change
// goes straight into the project's catalog and data: nothing is pending, there is no
// undo and no Cancel.
//
// Keys and names come from project files: the summary escapes every key and name it
// shows. A pasted field block is outside input (see FieldClipboard.h). Without the
// project service or an open project the tree stays empty and every operation does
// nothing. User-interface thread only. Each tree node owns its key (a heap copy in its
// data pointer), freed with the node.

#include <string>

#include "lv/customdata/FieldClipboard.h"
#include "platform/vcl/Forms.h"

class CCatalogItem;
class CCustomCatalogItem;
class CDataStore;
class CProjectDocument;
namespace vcl {
class TBitBtn;
class TButton;
class TCheckBox;
class TCppWebBrowser;
class TMenuItem;
class TPopupMenu;
class TTreeNode;
class TTreeView;
}  // namespace vcl

// The summary of a category and of one of its fields: one two-column table (and, for a
// list field, the table of its list values).
std::u16string CategoryPreviewHtml(CCatalogItem* category);
std::u16string FieldPreviewHtml(CCatalogItem* category, const std::u16string& field);
// A key as the summary shows it: without one leading "_", HTML-escaped.
std::u16string PreviewKey(const std::u16string& key);

class TCustomGlobalDataDialog : public vcl::TForm {
 public:
  explicit TCustomGlobalDataDialog(vcl::TComponent* owner);
  ~TCustomGlobalDataDialog() override;

  static constexpr int kHelpContext = 2900;

  vcl::TTreeView* tvDataTree = nullptr;
  vcl::TButton *btnAddCategory = nullptr, *btnAddField = nullptr, *btnEdit = nullptr, *btnDelete = nullptr,
               *btnClose = nullptr;
  vcl::TBitBtn* btnHelp = nullptr;
  vcl::TCheckBox* cbShowCustom = nullptr;
  vcl::TCppWebBrowser* wbCurrentValues = nullptr;
  vcl::TPopupMenu* pmTreePopup = nullptr;
  vcl::TMenuItem *miNewCategory = nullptr, *miAddNewField = nullptr, *miEdit = nullptr, *miDelete = nullptr,
                 *miCut = nullptr, *miCopy = nullptr, *miPaste = nullptr;

  void OnShow();
  void FillTree();
  void ClearTree();
  void OnDataTreeChange(vcl::TTreeNode* node);
  void UpdatePreview();
  void OnNewCategory();
  void OnNewFieldClick();
  void OnEditClick();
  void OnDeleteClick();
  void OnShowCustomClick();
  void OnTreeKeyDown(WORD& key, vcl::TShiftState shift);
  // The field clipboard.
  void OnTreeCopy();
  void OnTreeCut();
  void OnTreePaste();
  void OnTreePopupInitPopup();

  // The key a node owns, or empty.
  static std::u16string NodeKey(const vcl::TTreeNode* node);
  vcl::TTreeNode* CurrentNode() const { return m_currentNode; }
  const std::u16string& CurrentFieldKey() const { return m_currentField; }
  // The summary page's body as HTML.
  std::u16string PreviewBody() const;

 private:
  void BuildForm();
  void BuildMenu();
  void AddCategoryNode(CCatalogItem* category);
  vcl::TTreeNode* AddNode(vcl::TTreeNode* parent, const std::u16string& text, const std::u16string& key);
  void SetNodeKey(vcl::TTreeNode* node, const std::u16string& key);
  void DeleteNode(vcl::TTreeNode* node);
  void SelectNode(vcl::TTreeNode* node);
  void SetDeleteEnabled(bool enabled, const std::u16string& name);
  vcl::TTreeNode* CategoryNode() const;
  CCustomCatalogItem* GetCustomCatalogItem(const std::u16string& categoryKey) const;
  CCustomCatalogItem* MakeExtension(const std::u16string& categoryKey);
  bool IsDisplayNameUnique(const std::u16string& categoryKey, const std::u16string& name) const;
  std::u16string MakeUniqueDisplayName(CCustomCatalogItem* custom) const;
  bool IsFieldIdUnique(const std::u16string& categoryKey, const std::u16string& key) const;
  std::u16string MakeUniqueFieldId(CCustomCatalogItem* custom) const;
  void PasteField(const FieldBlock& block, vcl::TTreeNode* categoryNode);

  CProjectDocument* m_project = nullptr;  // not owned; may be null
  CDataStore* m_store = nullptr;          // not owned; may be null
  CCatalogItem* m_currentCategory = nullptr;
  std::u16string m_currentField;
  vcl::TTreeNode* m_currentNode = nullptr;
  bool m_showOnlyCustom = false;
  unsigned m_clipboardFormat = 0;
};
