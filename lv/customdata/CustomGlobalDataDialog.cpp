/*
 * Builds the form in code and keeps a tree of categories and fields in step with the project's
 * catalog. Each node stores a catalog key, and selecting a node sends control through
 * OnDataTreeChange, which looks that key up, sets the current category and field, enables the
 * commands and redraws the summary. The commands work on that shared selection, change the catalog
 * directly or through a modal dialog, then patch the tree and reselect, which runs the same
 * handler again. The tree is rebuilt from scratch only when the form is shown or the custom-only
 * filter is clicked, and ClearTree has to come before FillTree there.
 */
#include "lv/customdata/CustomGlobalDataDialog.h"

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/catalog/CustomDefChange.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataStore.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/Format.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/DialogButtons.h"
#include "lv/dialogs/DialogSupport.h"
#include "lv/dialogs/NewCategoryDialog.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/StandardCommands.h"
#include "lv/viewbase/UIUtil.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/html/browser/HtmlBrowser.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/webctl/CppWebBrowser.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"

using namespace vcl;

namespace {

// OnShow appends this directly to the locale folder, so that folder's text has to end with a
// separator.
constexpr char16_t kPreviewPage[] = u"views/customize_data_preview.htm";
// Virtual-key codes, as OnKeyDown delivers them.
constexpr WORD kDeleteKey = 46, kEscapeKey = 27;

// The node's children, or the top nodes for null.
std::vector<TTreeNode*> Siblings(TTreeView& tree, TTreeNode* parent) {
  // The result is a snapshot, so DeleteNode and ClearTree can remove nodes while they loop over
  // it.
  std::vector<TTreeNode*> nodes;
  for (TTreeNode* node = parent ? parent->GetFirstChild() : tree.Items().GetFirstNode(); node;
       node = node->GetNextSibling())
    nodes.push_back(node);
  return nodes;
}

// Brings the project's data into line after a custom definition was pasted or deleted, with an
// empty set of update details. It does nothing when the project or its data document is null.
void UpdateCustomData(CProjectDocument* project) {
  CCustomDefUpdateDetails none;
  if (CDataDocument* data = project ? project->GetDataDoc() : nullptr) data->UpdateCustomDataItems(&none);
}

}  // namespace

// The controls are built first because later steps and handlers use them without null checks. The
// project may be missing; the store is then null too, and the operations test m_store, the current
// category or the project before they work.
TCustomGlobalDataDialog::TCustomGlobalDataDialog(TComponent* owner) : TForm(owner) {
  BuildForm();
  SetHelpContext(kHelpContext);
  // Windows returns the same number for the same format name in every process of the session, so a
  // field copied in one running instance can be pasted in another.
  m_clipboardFormat = RegisterClipboardFormat(kFieldClipboardFormat);
  m_project = OpenProjectDocument();
  m_store = m_project ? m_project->GetDataStore() : nullptr;
}

// Has to run while the tree control still exists: the keys hang on its nodes as untyped pointers,
// which the control itself can't delete.
TCustomGlobalDataDialog::~TCustomGlobalDataDialog() { ClearTree(); }

void TCustomGlobalDataDialog::BuildForm() {
  SetName(u"CustomGlobalDataDialog");
  SetCaption(u"Customize Data");
  SetBorderStyle(bsSizeable);
  SetPosition(poMainFormCenter);
  SetClientWidth(620);
  SetClientHeight(420);
  btnAddCategory = MakeButton(this, this, u"btnAddCategory", u"New Category", 12, 10, mrNone);
  btnAddCategory->SetHint(u"New Category");
  btnAddCategory->OnClick = [this](TObject*) { OnNewCategory(); };
  btnAddField = MakeButton(this, this, u"btnAddField", u"Add Field", 108, 10, mrNone);
  btnAddField->OnClick = [this](TObject*) { OnNewFieldClick(); };
  btnEdit = MakeButton(this, this, u"btnEdit", u"&Edit...", 204, 10, mrNone);
  btnEdit->OnClick = [this](TObject*) { OnEditClick(); };
  btnDelete = MakeButton(this, this, u"btnDelete", u"Delete", 300, 10, mrNone);
  btnDelete->OnClick = [this](TObject*) { OnDeleteClick(); };
  for (TButton* button : {btnAddCategory, btnAddField, btnEdit, btnDelete}) button->SetWidth(90);
  tvDataTree = MakeControl<TTreeView>(this, this, u"tvDataTree", 12, 44, 260, 330);
  tvDataTree->SetReadOnly(true);
  tvDataTree->SetAnchors(akLeft | akTop | akBottom);
  tvDataTree->OnChange = [this](TObject*, TTreeNode* node) { OnDataTreeChange(node); };
  // Refuses in-place label editing. A node's text changes only through the edit dialogs, which
  // keep it together with the node's key.
  tvDataTree->OnEditing = [](TObject*, TTreeNode*, bool& allow) { allow = false; };
  tvDataTree->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) { OnTreeKeyDown(key, shift); };
  wbCurrentValues = MakeControl<TCppWebBrowser>(this, this, u"wbCurrentValues", 284, 44, 324, 330);
  wbCurrentValues->SetAnchors(akLeft | akTop | akRight | akBottom);
  cbShowCustom = MakeControl<TCheckBox>(this, this, u"cbShowCustom", 12, 384, 160, 20);
  cbShowCustom->SetCaption(u"&Show Only Custom");
  cbShowCustom->OnClick = [this](TObject*) { OnShowCustomClick(); };
  btnHelp = MakeHelpButton(this, this, 456, 384, [this](TObject*) {
    if (IsHelpRequestAllowed()) Application->HelpContext(HelpContext());
  });
  // Enter and Escape both press this button and close with mrOk; changes are already stored by
  // then, so there is no separate cancel result.
  btnClose = MakeButton(this, this, u"btnClose", u"Close", 533, 384, mrOk, EButtonRole::DefaultAndCancel);
  // The check box stays at the bottom left while Help and Close follow the bottom right corner
  // when the form is resized.
  for (TControl* control :
       {static_cast<TControl*>(cbShowCustom), static_cast<TControl*>(btnHelp), static_cast<TControl*>(btnClose)})
    control->SetAnchors(akBottom | (control == cbShowCustom ? akLeft : akRight));
  BuildMenu();
  // The qualification is needed: this class has a method named OnShow that hides the event of the
  // same name in TForm.
  TForm::OnShow = [this](TObject*) { OnShow(); };
}

// Called at the end of BuildForm, because the finished menu is attached to tvDataTree. The items
// call the same methods as the buttons, so both ways share one set of checks.
void TCustomGlobalDataDialog::BuildMenu() {
  pmTreePopup = New<TPopupMenu>(this);
  pmTreePopup->SetName(u"pmTreePopup");
  auto add = [this](const char16_t* name, const char16_t* caption, std::function<void()> click) {
    auto* item = New<TMenuItem>(this);
    item->SetName(name);
    item->SetCaption(caption);
    item->OnClick = [click](TObject*) { click(); };
    pmTreePopup->Items()->Add(item);
    return item;
  };
  miNewCategory = add(u"miNewCategory", u"New &Category...", [this] { OnNewCategory(); });
  // This caption is a placeholder; OnDataTreeChange replaces it with the name of the selected
  // category.
  miAddNewField = add(u"miAddNewField", u"Add &Field to", [this] { OnNewFieldClick(); });
  miEdit = add(u"miEdit", u"&Edit...", [this] { OnEditClick(); });
  miDelete = add(u"miDelete", StandardCommand(cmd::kDelete).caption, [this] { OnDeleteClick(); });
  miCut = add(u"miCut", StandardCommand(cmd::kCut).caption, [this] { OnTreeCut(); });
  miCopy = add(u"miCopy", StandardCommand(cmd::kCopy).caption, [this] { OnTreeCopy(); });
  miPaste = add(u"miPaste", StandardCommand(cmd::kPaste).caption, [this] { OnTreePaste(); });
  pmTreePopup->OnPopup = [this](TObject*) { OnTreePopupInitPopup(); };
  tvDataTree->SetPopupMenu(pmTreePopup);
}

void TCustomGlobalDataDialog::OnShow() {
  // The folder must be allowed in the browser before the page inside it is opened. The page is
  // only a frame: UpdatePreview writes the summary into its body.
  const std::u16string folder = groundwork::GetLocaleResourcePath(true);
  // The summary page is our own and runs no script.
  wbCurrentValues->Browser().AllowFolder(platform::ToUtf8(folder), /*trusted=*/false);
  wbCurrentValues->Navigate(u"file://" + folder + kPreviewPage);
  // The form can be shown more than once, and FillTree only adds nodes, so the old ones go first.
  ClearTree();
  FillTree();
}

// ---- The tree ----

std::u16string TCustomGlobalDataDialog::NodeKey(const TTreeNode* node) {
  const auto* key = node ? static_cast<const std::u16string*>(node->Data()) : nullptr;
  return key ? *key : std::u16string();
}

void TCustomGlobalDataDialog::SetNodeKey(TTreeNode* node, const std::u16string& key) {
  // The old key is freed before the new one is copied, so `key` must not refer to the string the
  // node holds. NodeKey returns a copy and is therefore fine as a source.
  delete static_cast<std::u16string*>(node->Data());
  node->SetData(new std::u16string(key));
}

// A node in its place by text among its siblings.
TTreeNode* TCustomGlobalDataDialog::AddNode(TTreeNode* parent, const std::u16string& text, const std::u16string& key) {
  // Looks for the first sibling that sorts after the new text and inserts in front of it. With
  // "Alpha" and "Delta" present, "Beta" goes before "Delta". With no such sibling the node is
  // appended, so an equal text lands behind the existing one.
  TTreeNode* before = nullptr;
  for (TTreeNode* sibling : Siblings(*tvDataTree, parent))
    if (groundwork::CompareStringA(text.c_str(), sibling->Text().c_str()) < 0) {
      before = sibling;
      break;
    }
  TTreeNode* node = before   ? tvDataTree->Items().Insert(before, text)
                    : parent ? tvDataTree->Items().AddChild(parent, text)
                             : tvDataTree->Items().Add(nullptr, text);
  node->SetData(new std::u16string(key));
  return node;
}

// Works from the leaves up, so that every descendant's key is freed before the control drops the
// node. Nodes must be removed through this method; deleting them directly in the control would
// leak their keys.
void TCustomGlobalDataDialog::DeleteNode(TTreeNode* node) {
  for (TTreeNode* child : Siblings(*tvDataTree, node)) DeleteNode(child);
  delete static_cast<std::u16string*>(node->Data());
  // Removing the node can raise a change event, so neither its data pointer nor m_currentNode may
  // still lead to freed memory by then.
  node->SetData(nullptr);
  if (m_currentNode == node) m_currentNode = nullptr;
  tvDataTree->Items().Delete(node);
}

// Nodes show the display name but carry the catalog key: the type for a category, the property
// name for a field. Lookups go by key, so two nodes with the same text stay distinct.
void TCustomGlobalDataDialog::AddCategoryNode(CCatalogItem* category) {
  TTreeNode* node = AddNode(nullptr, category->GetItemFlag(IF_UINAME), category->GetItemFlag(IF_TYPE));
  for (const std::u16string& field : category->GetPropertyList())
    AddNode(node, category->GetPropertyFlag(field.c_str(), PF_UINAME, nullptr), field);
}

void TCustomGlobalDataDialog::FillTree() {
  if (m_store && !m_showOnlyCustom) {
    CCatalogItems* items = m_store->GetCatalogItems();
    // The list has no count here; a null entry marks its end.
    for (uint32_t i = 0; items && items->GetAt(i); ++i) AddCategoryNode(items->GetAt(i));
  }
  CDataDocument* data = m_project ? m_project->GetDataDoc() : nullptr;
  if (m_store && m_showOnlyCustom && data) {
    for (uint32_t i = 0; CCustomCatalogItem* custom = data->GetCustomCatalogItems()->GetAt(i); ++i) {
      // A custom item whose type is a built-in one is an extension that only holds added fields.
      // Without fields it has nothing custom to show and is left out, while a user's own category
      // appears even when empty.
      const bool extension = CCatalogItem::IsBuiltInCatalog(custom->GetItemFlag(IF_TYPE).c_str());
      if (!extension || !custom->GetPropertyList().empty()) AddCategoryNode(custom);
    }
  }
  SelectNode(tvDataTree->Items().GetFirstNode());
  UpdatePreview();
}

// Takes the change handler off the tree while nodes are deleted, since it would otherwise run for
// each selection move and look up categories in a half-cleared tree. One call with null afterwards
// resets the selection state, the commands and the summary.
void TCustomGlobalDataDialog::ClearTree() {
  m_currentNode = nullptr;
  auto change = std::move(tvDataTree->OnChange);
  for (TTreeNode* node : Siblings(*tvDataTree, nullptr)) DeleteNode(node);
  tvDataTree->OnChange = std::move(change);
  OnDataTreeChange(nullptr);
}

// A real node is selected in the control, whose change event then updates the dialog. For null the
// handler is called directly, so the state is reset even if the control raises no event.
void TCustomGlobalDataDialog::SelectNode(TTreeNode* node) {
  if (node)
    tvDataTree->SetSelected(node);
  else
    OnDataTreeChange(nullptr);
}

// The tree has two levels, so a node with a parent is a field and its parent is the category. This
// lets Add Field and Paste work with either kind of node selected.
TTreeNode* TCustomGlobalDataDialog::CategoryNode() const {
  if (!m_currentNode) return nullptr;
  return m_currentNode->Parent() ? m_currentNode->Parent() : m_currentNode;
}

// ---- Selection ----

void TCustomGlobalDataDialog::SetDeleteEnabled(bool enabled, const std::u16string& name) {
  for (TControl* control : {static_cast<TControl*>(btnEdit), static_cast<TControl*>(btnDelete)})
    control->SetEnabled(enabled);
  miEdit->SetEnabled(enabled);
  miDelete->SetEnabled(enabled);
  btnDelete->SetHint(enabled ? groundwork::Format(u"Delete %s", name) : std::u16string());
}

// The one place that derives the current category and field from a node. An empty m_currentField
// means that a category is selected, and PreviewBody and the copy commands rely on that. Field and
// category are reset before the lookup, so a null node, a missing store or an unknown key leaves
// nothing stale behind.
void TCustomGlobalDataDialog::OnDataTreeChange(TTreeNode* node) {
  m_currentNode = node;
  m_currentField.clear();
  m_currentCategory = nullptr;
  if (m_store && node) {
    TTreeNode* categoryNode = node->Parent() ? node->Parent() : node;
    m_currentCategory = m_store->GetCatalogItemByType(NodeKey(categoryNode).c_str());
  }
  if (!m_currentCategory) {
    SetDeleteEnabled(false, u"");
    miCut->SetEnabled(false);
    return UpdatePreview();
  }
  const std::u16string categoryName = m_currentCategory->GetItemFlag(IF_UINAME);
  if (node->Parent()) {
    m_currentField = NodeKey(node);
    // A field can be edited, deleted or cut only if it is custom, even inside a built-in category.
    // A category can be edited or deleted only if it is not built in, and it can't be cut.
    const bool custom = m_currentCategory->IsCustomProperty(m_currentField.c_str());
    SetDeleteEnabled(custom, m_currentCategory->GetPropertyFlag(m_currentField.c_str(), PF_UINAME, nullptr));
    miCut->SetEnabled(custom);
  } else {
    SetDeleteEnabled(!m_currentCategory->IsBuiltInCatalog(), categoryName);
    miCut->SetEnabled(false);
  }
  btnAddField->SetHint(groundwork::Format(u"Add a Field to '%s'", categoryName));
  // The leading ampersand makes the first letter the menu's access key. Ampersands in the category
  // name are escaped so that they don't act as access keys too; the hint above uses the plain
  // name.
  miAddNewField->SetCaption(u"&" + groundwork::Format(u"Add a Field to '%s'", EscapeMenuAmpersands(categoryName)) +
                            u"...");
  UpdatePreview();
}

std::u16string TCustomGlobalDataDialog::PreviewBody() const {
  if (!m_currentCategory || !m_currentNode) return {};
  return m_currentField.empty() ? CategoryPreviewHtml(m_currentCategory)
                                : FieldPreviewHtml(m_currentCategory, m_currentField);
}

// Replaces the content of the page's body and leaves the page itself loaded. Until the browser has
// a document with a body, the call does nothing.
void TCustomGlobalDataDialog::UpdatePreview() {
  auto document = webtext::QueryAs<IHTMLDocument2>(wbCurrentValues->Document(), IID_IHTMLDocument2);
  IHTMLElement* body = nullptr;
  if (!document || FAILED(document->get_body(&body)) || !body) return;
  // get_body hands over a counted reference; Adopt takes it without adding another and releases it
  // at the end of the scope.
  auto held = platform::ComPtr<IHTMLElement>::Adopt(body);
  body->put_innerHTML(ATL::CComBSTR(PreviewBody().c_str()));
}

// ---- Operations ----

void TCustomGlobalDataDialog::OnNewCategory() {
  if (!m_store) return;
  std::unique_ptr<TNewCategoryDialog> dialog(New<TNewCategoryDialog>(this));
  if (dialog->ShowModal() != mrOk) return;
  // The node's key has to be the category type, because the selection this triggers looks the
  // category up by it.
  SelectNode(AddNode(nullptr, dialog->GetName(), dialog->GetCategoryType()));
}

void TCustomGlobalDataDialog::OnNewFieldClick() {
  // With a field selected, the new field becomes its sibling in the same category.
  TTreeNode* categoryNode = CategoryNode();
  if (!categoryNode || !m_store) return;
  std::unique_ptr<TNewFieldDialog> dialog(New<TNewFieldDialog>(this));
  dialog->Setup(NodeKey(categoryNode).c_str(), u"", u"", ftmAll);
  if (dialog->ShowModal() != mrOk) return;
  SelectNode(AddNode(categoryNode, dialog->GetDisplayName(), dialog->GetPropertyName()));
}

void TCustomGlobalDataDialog::OnEditClick() {
  // Kept in a local because clearing the selection further down runs OnDataTreeChange, which sets
  // m_currentNode to null.
  TTreeNode* node = m_currentNode;
  if (!node || !m_currentCategory) return;
  if (node->Parent()) {
    std::unique_ptr<TNewFieldDialog> dialog(New<TNewFieldDialog>(this));
    const std::u16string type = m_currentCategory->GetPropertyFlag(m_currentField.c_str(), PF_TYPE, nullptr);
    dialog->Setup(NodeKey(node->Parent()).c_str(), type.c_str(), m_currentField.c_str(), ftmAll);
    if (dialog->ShowModal() != mrOk) return;
    // An empty name after OK is treated as the entry being gone: its node is removed and the
    // dialog moves on to whatever the tree has selected then. The category branch follows the same
    // rule.
    if (dialog->GetDisplayName().empty()) return DeleteNode(node), SelectNode(tvDataTree->Selected());
    node->SetText(dialog->GetDisplayName());
    // The key must be current before the node is selected again, since the change handler finds
    // the definition by it.
    SetNodeKey(node, dialog->GetPropertyName());
  } else {
    std::unique_ptr<TNewCategoryDialog> dialog(New<TNewCategoryDialog>(this));
    dialog->SetCategory(NodeKey(node).c_str(), -1);
    if (dialog->ShowModal() != mrOk) return;
    if (dialog->GetName().empty()) return DeleteNode(node), SelectNode(tvDataTree->Selected());
    node->SetText(dialog->GetName());
    SetNodeKey(node, dialog->GetCategoryType());
  }
  // The node is already selected, and selecting it again would raise no change event. Clearing the
  // selection first makes the handler run and refresh the hints, the commands and the summary.
  tvDataTree->SetSelected(nullptr);
  SelectNode(node);
}

void TCustomGlobalDataDialog::OnDeleteClick() {
  TTreeNode* node = m_currentNode;
  if (!node || !m_currentCategory) return;
  const bool field = node->Parent() != nullptr;
  const std::u16string question = field ? FormatMessageResource(IDS_GRID_DELETE_FIELD_QUESTION,
                                                                {node->Text(), node->Parent()->Text(), node->Text()})
                                        : FormatMessageResource(IDS_REMOVE_WITH_DATA, {node->Text()});
  if (ShowMessageBox(question, mtConfirmation, MsgDlgSet({mbYes, mbNo})) != mrYes) return;
  // Everything that depends on the selection is read before OnDataTreeChange(nullptr) below, which
  // clears m_currentCategory and m_currentField.
  CCustomCatalogItem* custom = GetCustomCatalogItem(NodeKey(field ? node->Parent() : node));
  const bool builtIn = m_currentCategory->IsBuiltInCatalog();
  if (custom && field) custom->DeleteProperty(m_currentField.c_str());
  TTreeNode* parent = node->Parent();
  // Drops the dialog's pointer to the category before the custom item is removed from the project,
  // so the summary can't be built from an item that is gone.
  OnDataTreeChange(nullptr);
  // In the custom-only view, a built-in category is listed only for its custom fields. When the
  // last one goes, the category node goes with it, as FillTree would leave it out too.
  if (field && m_showOnlyCustom && builtIn && parent->Count() == 1) node = parent;
  if (!field && custom && m_project && m_project->GetDataDoc())
    m_project->GetDataDoc()->GetCustomCatalogItems()->Remove(custom);
  DeleteNode(node);
  // The definitions are changed first and the data is updated afterwards; only then is a new
  // selection made and its summary read.
  UpdateCustomData(m_project);
  SelectNode(tvDataTree->Selected());
}

void TCustomGlobalDataDialog::OnShowCustomClick() {
  m_currentNode = nullptr;
  m_showOnlyCustom = cbShowCustom->Checked();
  ClearTree();
  FillTree();
}

void TCustomGlobalDataDialog::OnTreeKeyDown(WORD& key, TShiftState shift) {
  // Delete and Escape are handled before the Ctrl test and so work with or without modifiers. The
  // letters are compared as virtual-key codes, which are upper case whatever the Shift state.
  if (key == kDeleteKey && btnDelete->Enabled()) return OnDeleteClick();
  if (key == kEscapeKey) return SetModalResult(mrOk);
  if (!(shift & ssCtrl)) return;
  if (key == 'C') OnTreeCopy();
  if (key == 'V') OnTreePaste();
  if (key == 'X') OnTreeCut();
}

// ---- The field clipboard ----

CCustomCatalogItem* TCustomGlobalDataDialog::GetCustomCatalogItem(const std::u16string& categoryKey) const {
  CCatalogItem* category = m_store ? m_store->GetCatalogItemByType(categoryKey.c_str()) : nullptr;
  if (auto* custom = dynamic_cast<CCustomCatalogItem*>(category)) return custom;
  return category ? dynamic_cast<CCustomCatalogItem*>(category->GetAttachedCatalogItem()) : nullptr;
}

void TCustomGlobalDataDialog::OnTreePopupInitPopup() {
  // The same condition as in OnTreeCopy, which repeats it because Ctrl+C gets there without
  // opening the menu.
  const bool field = !m_currentField.empty() && m_currentCategory &&
                     m_currentCategory->GetPropertyFlag(m_currentField.c_str(), PF_DATAFORMAT, nullptr) != u"4";
  miCopy->SetEnabled(field);
  miPaste->SetEnabled(Clipboard().HasFormat(m_clipboardFormat));
}

void TCustomGlobalDataDialog::OnTreeCopy() {
  if (m_currentField.empty() || !m_currentCategory) return;
  auto flag = [this](int number) {
    return m_currentCategory->GetPropertyFlag(m_currentField.c_str(), number, nullptr);
  };
  if (flag(PF_DATAFORMAT) == u"4") return;
  FieldBlock block;
  // Stores the field's flags as text. PasteField reads them back by the same block indexes, so a
  // flag added here needs its counterpart there.
  block[fbKey] = flag(PF_NAME);
  block[fbDisplayName] = flag(PF_UINAME);
  block[fbLongName] = flag(PF_LONGNAME);
  block[fbDataFormat] = flag(PF_DATAFORMAT);
  block[fbControlType] = flag(PF_CONTROLTYPE);
  block[fbMinimum] = flag(PF_MIN);
  block[fbMaximum] = flag(PF_MAX);
  block[fbType] = flag(PF_TYPE);
  block[fbReadOnly] = flag(PF_READONLY);
  block[fbDefault] = flag(PF_DEFAULT);
  // List values are packed into one string, the form in which PasteField hands them to
  // PF_LISTVALUES.
  block[fbListValues] =
      CCustomCatalogItem::MakeListValuesString(m_currentCategory->GetListValues(m_currentField.c_str()));
  block[fbFormula] = flag(PF_FORMULA);
  const std::string bytes = WriteFieldBlock(block);
  Clipboard().SetBuffer(m_clipboardFormat, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void TCustomGlobalDataDialog::OnTreeCut() {
  // Ctrl+X doesn't pass through the menu, so the item's state is checked here. Deleting still asks
  // first; after a No the field stays and the copy remains on the clipboard.
  if (!miCut->Enabled()) return;
  OnTreeCopy();
  OnDeleteClick();
}

void TCustomGlobalDataDialog::OnTreePaste() {
  // The target is the category of the selected node, so pasting onto a field adds a sibling to it.
  TTreeNode* categoryNode = CategoryNode();
  m_currentField.clear();
  if (!Clipboard().HasFormat(m_clipboardFormat) || !m_currentCategory || !categoryNode) return;
  const std::optional<std::vector<std::uint8_t>> bytes = Clipboard().GetBuffer(m_clipboardFormat);
  // The clipboard can change between the format test and the read, so a missing buffer is an
  // expected case. A block that ReadFieldBlock rejects is ignored in the same way.
  if (!bytes) return;
  const std::optional<FieldBlock> block =
      ReadFieldBlock(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (block) PasteField(*block, categoryNode);
}

// A built-in category without custom fields gets its extension first.
CCustomCatalogItem* TCustomGlobalDataDialog::MakeExtension(const std::u16string& categoryKey) {
  CCatalogItem* builtIn = m_store->GetCatalogItemByType(categoryKey.c_str());
  CDataDocument* data = m_project ? m_project->GetDataDoc() : nullptr;
  if (!builtIn || !data) return nullptr;
  auto* extension = new CCustomCatalogItem();
  // Taking over the built-in type is what marks the new item as an extension: FillTree recognizes
  // one by its built-in type.
  for (int flag : {IF_UINAME, IF_TYPE, IF_COLLECTIONTYPE, IF_CANCREATE, IF_CANDELETE})
    extension->SetItemFlag(flag, builtIn->GetItemFlag(flag).c_str());
  data->GetCustomCatalogItems()->Add(extension);
  return extension;
}

// Compares display names exactly, including case, with the fields the store lists for the
// category. An unknown category has no fields to clash with.
bool TCustomGlobalDataDialog::IsDisplayNameUnique(const std::u16string& categoryKey, const std::u16string& name) const {
  CCatalogItem* category = m_store->GetCatalogItemByType(categoryKey.c_str());
  if (!category) return true;
  for (const std::u16string& field : category->GetPropertyList())
    if (category->GetPropertyFlag(field.c_str(), PF_UINAME, nullptr) == name) return false;
  return true;
}

std::u16string TCustomGlobalDataDialog::MakeUniqueDisplayName(CCustomCatalogItem* custom) const {
  const std::u16string base = u"New Field";
  auto taken = [custom](const std::u16string& name) {
    for (const std::u16string& field : custom->GetPropertyList())
      if (custom->GetPropertyFlag(field.c_str(), PF_UINAME, nullptr) == name) return true;
    return false;
  };
  std::u16string name = base;
  // Tries the plain name, then adds numbers from 1. If "New Field" and "New Field1" exist, the
  // result is "New Field2".
  for (int n = 1; taken(name); ++n) name = base + groundwork::BaseIntToStr(n, 10);
  return name;
}

// Expects a key that starts with "_", as PasteField prepares it; an empty key would make substr
// throw. The key clashes with a field equal to it apart from ASCII case, or exactly equal to it
// without the underscore: "_cost" clashes with "_Cost" and "cost", but not with "Cost".
bool TCustomGlobalDataDialog::IsFieldIdUnique(const std::u16string& categoryKey, const std::u16string& key) const {
  CCatalogItem* category = m_store->GetCatalogItemByType(categoryKey.c_str());
  const std::u16string bare = key.substr(1);
  for (const std::u16string& field : category ? category->GetPropertyList() : std::vector<std::u16string>{})
    if (platform::EqualsNoCaseAscii(field, key) || field == bare) return false;
  return true;
}

// Counts like MakeUniqueDisplayName but ignores ASCII case, so an existing "_New_Field" leads to
// "_new_field1".
std::u16string TCustomGlobalDataDialog::MakeUniqueFieldId(CCustomCatalogItem* custom) const {
  const std::u16string base = u"_new_field";
  auto taken = [custom](const std::u16string& key) {
    for (const std::u16string& field : custom->GetPropertyList())
      if (platform::EqualsNoCaseAscii(field, key)) return true;
    return false;
  };
  std::u16string key = base;
  for (int n = 1; taken(key); ++n) key = base + groundwork::BaseIntToStr(n, 10);
  return key;
}

void TCustomGlobalDataDialog::PasteField(const FieldBlock& block, TTreeNode* categoryNode) {
  const std::u16string categoryKey = NodeKey(categoryNode);
  CCustomCatalogItem* custom = GetCustomCatalogItem(categoryKey);
  if (!custom) custom = MakeExtension(categoryKey);
  if (!custom) return;
  // Only fields of the "activity" category carry a type. One pasted from another category may have
  // none and then becomes a "process" field; elsewhere a type in the block is dropped.
  std::u16string type = categoryKey == u"activity" ? block[fbType] : u"";
  if (categoryKey == u"activity" && type.empty()) type = u"process";
  std::u16string name = block[fbDisplayName], longName = block[fbLongName];
  // On a clash both names are replaced, so the long name doesn't keep describing the field under
  // its old name.
  if (!IsDisplayNameUnique(categoryKey, name)) name = longName = MakeUniqueDisplayName(custom);
  // Custom keys start with an underscore: "cost" from a built-in field becomes "_cost", while
  // "_cost" stays as it is. This must come before the uniqueness test, which strips the first
  // character.
  std::u16string key = !block[fbKey].empty() && block[fbKey][0] == u'_' ? block[fbKey] : u"_" + block[fbKey];
  if (!IsFieldIdUnique(categoryKey, key)) key = MakeUniqueFieldId(custom);
  // Text that is not a number becomes -1.
  auto number = [](const std::u16string& text) { return groundwork::BaseStrToInt(text.c_str(), -1); };
  custom->CreateProperty(key.c_str(), name.c_str(), longName.c_str(), number(block[fbDataFormat]),
                         number(block[fbControlType]), block[fbMinimum].c_str(), block[fbMaximum].c_str(), type.c_str(),
                         block[fbReadOnly].c_str(), block[fbDefault].c_str());
  // These flags are addressed by key, so the property has to be created first.
  custom->SetPropertyFlag(key.c_str(), PF_LISTVALUES, block[fbListValues].c_str());
  custom->SetPropertyFlag(key.c_str(), PF_FORMULA, block[fbFormula].c_str());
  UpdateCustomData(m_project);
  SelectNode(AddNode(categoryNode, name, key));
}
