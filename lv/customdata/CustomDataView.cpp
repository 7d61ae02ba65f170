/*
 * Builds a category's field table into a loaded page and keeps its controls, the data store and
 * the undo history in step. The table comes first, then the link handlers and the controls,
 * because the later steps search for elements that the table brings. Edits pass from a control
 * through CommitElement to the store and m_undo. Changes come back through OnSubjectNotify, which
 * gathers paths in m_changedPaths until OnSharedDataTimerExpired refreshes their controls. First
 * focus, the empty-category check and scrolling to the end are held in pending flags that
 * OnUpdateCommands takes up.
 */
#include "lv/customdata/CustomDataView.h"

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "groundwork/FileUtil.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/ResourceUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/customdata/CustomFieldDialog.h"
#include "lv/htmlview/AttachEvents.h"
#include "lv/htmlview/HtmlFunctionObject.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/htmlview/SetDataLockStatus.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/DragObjects.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/UIUtil.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlModes.h"
#include "webtext/dom/HtmlEvents.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlStreams.h"
#include "webtext/io/HtmlUtil.h"

using namespace vcl;
using platform::ComPtr;

namespace {

constexpr char16_t kBlankPage[] = u"about:blank";
constexpr char16_t kPagePath[] = u"views/customdataview.htm";
// The event ids the page's link objects carry.
constexpr int kLinkClick = 1, kLinkEnter = 2, kLinkLeave = 3;

// Title elements of the page: their text becomes the category's name.
class CTitleWriter : public CHtmlElemAccess {
 public:
  explicit CTitleWriter(const std::u16string& name) : m_name(name) { m_TagNames = {u"TITLE"}; }
  bool OnElementFound(IHTMLElement* element) override {
    element->put_innerText(ATL::CComBSTR(m_name.c_str()));
    return true;
  }

 private:
  // Held by reference, so the string must outlive the walk, as the local in UpdateTitle does.
  const std::u16string& m_name;
};

// The field labels: each gets the three link events of the view.
class CHtmlAttachCustomFieldEventHandler : public CHtmlElemAccess {
 public:
  CHtmlAttachCustomFieldEventHandler(TCustomDataView* view, IDispatch* document) : m_view(view), m_document(document) {}
  bool OnElementFound(IHTMLElement* element) override {
    ATL::CComBSTR className;
    element->get_className(&className.m_str);
    // The whole class attribute is compared: an element with "customfield-link wide" would get no
    // handlers.
    if (webtext::BstrText(className) != u"customfield-link") return true;
    AttachLinkEvents(m_view, &TCustomDataView::OnLinkEvent, element, m_document);
    return true;
  }
  // Only the click handler varies. Hovering goes to OnLinkEvent for field labels and the add link
  // alike, so both underline in the same way.
  static void AttachLinkEvents(TCustomDataView* view, CHtmlFunctionObject<TCustomDataView>::Handler click,
                               IHTMLElement* element, IDispatch* document) {
    using Object = CHtmlFunctionObject<TCustomDataView>;
    Object::Attach(view, click, kLinkClick, element, document, u"onclick");
    Object::Attach(view, &TCustomDataView::OnLinkEvent, kLinkEnter, element, document, u"onmouseenter");
    Object::Attach(view, &TCustomDataView::OnLinkEvent, kLinkLeave, element, document, u"onmouseout");
  }

 private:
  TCustomDataView* m_view;
  IDispatch* m_document;
};

// The page's element of that id, or null.
ComPtr<IHTMLElement> ElementById(IUnknown* document, const std::u16string& id) {
  ComPtr<IHTMLElement> element;
  FindElementByID(id, document, ComOut(element));
  return element;
}

void SetUnderline(IDispatch* element, bool underline) {
  auto html = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  IHTMLStyle* style = nullptr;
  if (!html || FAILED(html->get_style(&style)) || !style) return;
  // get_style hands over a reference of its own; Adopt takes it without adding another, so it is
  // released once.
  auto held = ComPtr<IHTMLStyle>::Adopt(style);
  style->put_textDecorationUnderline(underline ? VARIANT_TRUE : VARIANT_FALSE);
}

}  // namespace

// A document of another class leaves m_dataDocument null. Store and Category then return null, and
// the steps that build the table and insert the controls do nothing.
TCustomDataView::TCustomDataView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document)
    : TFieldPageView(owner, document),
      m_dataDocument(dynamic_cast<CDataDocument*>(document)),
      m_factory(factory),
      m_pane(std::make_unique<CCustomDataVwTaskPane>(this)) {
  SetName(u"CustomDataView");
  SetCaption(LoadLvString(IDS_DATAVIEW_CAPTION));
  m_monitorObserver = std::make_unique<CObserverHelper<CGlobalDataMonitor, TCustomDataView>>();
  // The owner is set before Attach, so a notice that follows at once already has a view to go to.
  m_monitorObserver->SetOwner(this);
  CGlobalDataMonitor::Instance().Attach(m_monitorObserver.get());
  CreateViewMenu(IDS_DATAVIEW_CUT, IDS_DATAVIEW_COPY, IDS_DATAVIEW_PASTE, IDS_DATAVIEW_SELECT_ALL, IDS_DATAVIEW_DELETE);
  miCut->SetEnabled(false);
  miPaste->SetEnabled(false);
  SetHelpContext(kHelpContext);
}

TCustomDataView::~TCustomDataView() {
  m_monitorObserver.reset();
  m_undo.reset();
  // The service was given a plain pointer to the pane, so the pane must be removed here, while
  // m_pane still owns it.
  if (ITaskPaneService* panes = TaskPanes()) panes->RemovePane(m_pane.get());
}

void TCustomDataView::OnFileExport() {
  // Save-as can be asked for before OnInitialize has run, so whichever comes first creates the
  // view model. Without a factory there is no command and the call does nothing.
  if (!m_viewModel && m_factory) m_viewModel.reset(m_factory->CreateSingleValueDataViewModel(this));
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsCommand() : nullptr;
  presenters::CCustomDataCommandArgs args(GetDataItemUIName().c_str(), m_dataItemName.c_str());
  if (command) command->Execute(&args);
}

// ---- Names ----

CDataStore* TCustomDataView::Store() const { return m_dataDocument ? m_dataDocument->GetDataStore() : nullptr; }

// Looked up on each call and not kept, so the result follows the catalog and turns null when the
// type is no longer there.
CCatalogItem* TCustomDataView::Category() const {
  CDataStore* store = Store();
  return store ? store->GetCatalogItemByType(m_dataItemName.c_str()) : nullptr;
}

// Records the name and the title but builds no table. The name must be set before OnInitialize,
// because the table is built for the category found under it, and TableElement searches for an id
// that contains it.
void TCustomDataView::SetDataItemName(const std::u16string& type) {
  m_dataItemName = type;
  UpdateTitle();
  m_emptyCheckPending = true;
}

// This is the type as the catalog has it, empty without the category; GetStoredDataItemName
// returns the name as it was set, whether or not the category exists.
std::u16string TCustomDataView::GetDataItemName() const {
  CCatalogItem* category = Category();
  return category ? category->GetItemFlag(IF_TYPE) : std::u16string();
}

std::u16string TCustomDataView::PrintTitle(const GUID& viewClass) {
  return GetViewTitle(GetDocument(), viewClass, GetDataItemName());
}

std::u16string TCustomDataView::GetDataItemUIName() const {
  CCatalogItem* category = Category();
  return category ? category->GetItemFlag(IF_UINAME) : std::u16string();
}

void TCustomDataView::GetViewTypeId(GUID& viewType) { viewType = CLSID_TCustomDataView; }

bool TCustomDataView::IsViewOf(CDocument* document, const GUID& viewType, const char16_t* name) {
  // The stored name is compared, so a view is still recognised when its category is missing from
  // the catalog. A null name matches no view.
  return document == GetDocument() && viewType == CLSID_TCustomDataView && name && m_dataItemName == name;
}

// ---- Life ----

void TCustomDataView::OnInitialize() {
  // A browser control has no document to load a stream into until it has navigated somewhere,
  // hence the blank page first.
  NavigateAndWait(wbBrowser, kBlankPage, nullptr);
  const std::u16string path = groundwork::GetLocaleResourcePath(true) + kPagePath;
  LoadDocumentFromStream(groundwork::ReadFile(platform::ToUtf8(path).c_str()));
  UpdateTitle();
  BuildCustomDataTable();
  AttachLinkHandlers();
  InsertControls();
  // Set only now that the controls exist; OnUpdateCommands then looks for the first one to focus.
  m_firstFocusPending = true;
  if (!m_viewModel && m_factory) m_viewModel.reset(m_factory->CreateSingleValueDataViewModel(this));
  if (m_viewModel) m_pane->SetHelpSource(m_viewModel->GetMainTaskPaneViewModel());
}

void TCustomDataView::SetCommandCaptions() {
  // The caption lives in an event handler shared by the views, so it is set on activation and,
  // after a data notice, only while this view is active. Ampersands are escaped so that a name
  // such as "R&D" shows its ampersand instead of marking a shortcut letter.
  CEventHandler::Instance().SetCaption(
      cmd::kSaveToolAs, FormatStringResource(IDS_DATAVIEW_SAVE_TOOL_AS, {EscapeMenuAmpersands(GetDataItemUIName())}));
}

void TCustomDataView::OnActivate() {
  SetCommandCaptions();
  TFieldPageView::OnActivate();
}

void TCustomDataView::OnUpdateCommands() {
  THtmlView::OnUpdateCommands();
  if (m_firstFocusPending && Document()) {
    CHtmlElemFocusOnFirstCtrl focus;
    IterateHtmlDoc(Document().get(), &focus);
    // When a plain field is found, the flag stays set and OnControlFocus clears it as the focus
    // arrives. It is cleared here if there is no control to focus, or for rich text, where
    // OnControlFocus leaves the flag alone.
    if (!focus.IsCtrlFound() || focus.IsRichTextFound()) m_firstFocusPending = false;
  }
  EnableEditCommands();
  // The flag is cleared before AddNewField opens its modal dialog. Commands can be updated again
  // while the dialog runs, and a flag still set would open a second one. A category without
  // properties thus offers its first field once.
  if (std::exchange(m_emptyCheckPending, false) && m_dataDocument) {
    CCatalogItem* category = Category();
    if (category && category->GetPropertyList().empty()) AddNewField();
  }
  // Comes after the empty check so that a field added there is scrolled to in the same pass. With
  // a Max of 1200 and a PageSize of 400 the page scrolls to 800, where its last part just fills
  // the window.
  if (std::exchange(m_scrollToEndPending, false)) OnScroll(scbVert, scbVert->Max() - scbVert->PageSize());
}

void TCustomDataView::OnUndoOrRedo(EUndoDirection direction) {
  if (!m_dataDocument) return;
  std::u16string path, type;
  ApplyCustomDataUndoRedo(*m_undo, direction, m_dataDocument, path, type);
  // An empty path means that the step names no field whose control needs a refresh.
  if (path.empty()) return;
  m_changedPaths.insert(path);
  // Called directly instead of starting the timer, so the undone value shows at once. Paths
  // already waiting are refreshed along with it.
  OnSharedDataTimerExpired();
}

void TCustomDataView::OnGlobalDataNotify(int hint, const char16_t*) {
  if (hint == 0) {
    // The rebuilt table is new markup without handlers or controls, so both steps have to follow
    // it again. The title and the pane text are renewed too, since the category's display name may
    // have changed.
    BuildCustomDataTable();
    AttachLinkHandlers();
    InsertControls();
    UpdateTitle();
    m_pane->UpdateBlurb();
  }
  if (IsActive()) SetCommandCaptions();
}

// ---- Page content ----

void TCustomDataView::UpdateTitle() {
  // The name is needed in two forms. The heading is set as HTML and gets it escaped, so "A<B" goes
  // in as "A&lt;B"; CTitleWriter sets plain text and takes it unescaped. Without the category the
  // name is empty, and so is the caption.
  const std::u16string name = GetDataItemUIName();
  if (ComPtr<IHTMLDocument2> document = Document()) {
    if (ComPtr<IHTMLElement> title = ElementById(document.get(), u"title"))
      title->put_innerHTML(ATL::CComBSTR(
          groundwork::HtmlEscape(name.c_str(), /*spaces=*/true, /*lineBreaks=*/true, /*dashes=*/false).c_str()));
    CTitleWriter titles(name);
    IterateHtmlDoc(document.get(), &titles);
  }
  SetCaption(name);
}

ComPtr<IHTMLElement> TCustomDataView::TableElement() const {
  ComPtr<IHTMLDocument2> document = Document();
  return document ? ElementById(document.get(), u"customdata_" + m_dataItemName) : ComPtr<IHTMLElement>();
}

void TCustomDataView::BuildCustomDataTable() {
  ComPtr<IHTMLDocument2> document = Document();
  CCatalogItem* category = Category();
  if (!document || !category) return;
  // The first build finds the page's own "customdata" element. When that id is no longer there,
  // the existing table is taken instead, for example "customdata_Price" for the type "Price".
  ComPtr<IHTMLElement> placeholder = ElementById(document.get(), u"customdata");
  if (!placeholder) placeholder = TableElement();
  BuildCustomDataTableHtml(placeholder.get(), category, kLabelWidth);
}

void TCustomDataView::AttachLinkHandlers() {
  ComPtr<IHTMLDocument2> document = Document();
  if (!document) return;
  CHtmlAttachCustomFieldEventHandler labels(this, document.get());
  IterateHtmlDoc(document.get(), &labels);
  if (ComPtr<IHTMLElement> addNew = ElementById(document.get(), u"addnew_" + m_dataItemName))
    CHtmlAttachCustomFieldEventHandler::AttachLinkEvents(this, &TCustomDataView::OnAddNewEvent, addNew.get(),
                                                         document.get());
}

void TCustomDataView::InsertControls() {
  ComPtr<IHTMLElement> table = TableElement();
  if (!m_dataDocument || !table) return;
  CHtmlProjViewInsertCtrls insert(Store());
  IterateHtmlDocDown(table.get(), &insert);
  // Runs after the walk, so that the tree is not changed while it is being iterated. The walks
  // below look for the real controls and therefore need the placeholders replaced first.
  insert.ReplacePlaceholders();
  if (IBehaviorFactory* factory = BehaviorFactory()) factory->SetElement(table.get());
  CHtmlElemEnableCLVControls enable;
  IterateHtmlDocDown(table.get(), &enable);
  CHtmlProjViewUpateCtrlValues values(Store(), CHtmlProjViewUpateCtrlValues::kAll);
  IterateHtmlDocDown(table.get(), &values);
  values.UpdateValues();
  CHtmlUpdateSETDATALockStatus locks(Store(), CHtmlUpdateSETDATALockStatus::kFirstOfType,
                                     CHtmlUpdateSETDATALockStatus::EBackground::kPaint);
  IterateHtmlDocDown(table.get(), &locks);
  // Attached last, so that filling in the stored values above does not reach OnControlChange of
  // the new controls as if the user had edited them.
  CHtmlAttachEventHandler2<TCustomDataView> events(this, &TCustomDataView::OnControlChange,
                                                   &TCustomDataView::OnControlFocus, &TCustomDataView::OnControlBlur,
                                                   nullptr);
  IterateHtmlDocDown(table.get(), &events);
}

// ---- Events ----

void TCustomDataView::OnControlFocus() {
  ComPtr<IHTMLElement> source = EventSource();
  if (!source) return;
  const std::u16string kind = GetHTMLNodeAttributeText(source.get(), u"clv:control");
  ScrollElementIntoView(source.get());
  // Lists and rich text are left out of the text selection, and focusing one does not use up
  // m_firstFocusPending.
  if (kind != u"dropdown" && kind != u"richtext") {
    if (std::exchange(m_firstFocusPending, false)) {
      // The first field after the load has its text selected already.
    } else {
      SelectControlText(source.get());
    }
  }
  InvalidateDocumentRect(nullptr);
  OnFieldFocused(source.get());
}

void TCustomDataView::OnLinkEvent(int eventId, IDispatch* element, VARIANT*) {
  // Hover events are answered before the checks below, so the underline works without a data
  // document. What remains is a click.
  if (eventId == kLinkEnter || eventId == kLinkLeave) {
    SetUnderline(element, eventId == kLinkEnter);
    return;
  }
  auto label = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  std::u16string type, property;
  if (!label || !m_dataDocument) return;
  // The label carries its field's path: "/Price/Amount" opens the dialog for "Amount". The type
  // part is not used, since RunFieldDialog works on the category shown. A path that cannot be
  // split opens nothing.
  if (SplitCustomFieldPath(GetHTMLNodeAttributeText(label.get(), u"clv:datasrc"), type, property))
    RunFieldDialog(property);
}

void TCustomDataView::OnAddNewEvent(int eventId, IDispatch* element, VARIANT* result) {
  if (eventId == kLinkClick)
    AddNewField();
  else
    OnLinkEvent(eventId, element, result);
}

// ---- Commit and fields ----

bool TCustomDataView::CommitElement(IHTMLElement* element, ERefusedValue refused) {
  // True means that nothing holds the focus back, so having no document or no element counts as
  // success.
  if (!m_dataDocument || !element) return true;
  std::u16string message;
  std::unique_ptr<CSimpleUndoRedo> change;
  if (CommitCustomFieldControl(element, Store(), message, &change, refused)) {
    // A successful commit may bring no change record, and then no undo step is added. The empty
    // second part marks a step that changes a value but no field definition.
    if (change) m_undo->Add(new CCombinedUndoRedo(std::move(change), nullptr, u""));
    return true;
  }
  // A failure without a message is let through, as the user would otherwise be held in the field
  // with no reason shown.
  if (message.empty() || !webtext::QueryAs<IHTMLElement2>(element, IID_IHTMLElement2)) return true;
  // With kKeepTyped the refusal is still reported to the caller, but no balloon appears.
  if (refused != ERefusedValue::kKeepTyped) ShowRefusal(element, message);
  return false;
}

// A field dialog over the shown user-made category: a new field for an empty property.
void TCustomDataView::RunFieldDialog(const std::u16string& property) {
  CCatalogItem* category = nullptr;
  CDataItem* item = nullptr;
  FindCategoryAndItem(m_dataItemName.c_str(), Store(), &category, &item);
  auto* custom = dynamic_cast<CCustomCatalogItem*>(category);
  // The shown category may not be user-made itself but have a user-made one attached. The dialog
  // then edits the attached definitions, while the value is still read through the shown category.
  // If neither is user-made, no dialog opens.
  if (!custom && category) custom = dynamic_cast<CCustomCatalogItem*>(category->GetAttachedCatalogItem());
  if (custom) RunCustomFieldDialog(this, *m_undo, *custom, custom->GetItemFlag(IF_TYPE), property, item, category);
}

void TCustomDataView::AddNewField() {
  RunFieldDialog(u"");
  // The scroll waits for the next OnUpdateCommands. RunFieldDialog returns no result, so it is
  // requested after Cancel as well.
  m_scrollToEndPending = true;
}

// ---- Shared data ----

void TCustomDataView::OnSubjectNotify(CGlobalDataMonitor*, int kind, std::intptr_t data) {
  const auto* record = reinterpret_cast<const CGlobalDataNotifyInfo*>(data);
  if (!record || !record->m_pSource || kind != kMonitorItemNotice) return;
  const auto* item = static_cast<const CDataItem*>(record->m_pSource);
  if (record->m_nHint == kNotifyChanged) {
    const auto* property = reinterpret_cast<const char16_t*>(record->m_lData);
    const char16_t* type = item->GetItemType();
    // The monitor reports changes of other types too; those, and notices without a property name,
    // are dropped here.
    if (!type || m_dataItemName != type || !property || !*property) return;
    // A set keeps one entry per path, however often the same field changes.
    m_changedPaths.insert(CustomFieldPath(type, property));
    // Each change starts the wait anew, so a burst costs one refresh: changes at 0, 400 and 900 ms
    // are shown at 1900 ms.
    RestartSharedDataTimer();
  } else if (record->m_nHint == kNotifyLockChanged && Document()) {
    // Lock changes are painted at once over the whole document; they carry no path to collect.
    CHtmlUpdateSETDATALockStatus locks(Store(), CHtmlUpdateSETDATALockStatus::kFirstOfType,
                                       CHtmlUpdateSETDATALockStatus::EBackground::kPaint);
    IterateHtmlDoc(Document().get(), &locks);
  }
}

// Reached from the timer and directly from OnUndoOrRedo. Disabling the timer at the end makes it
// fire once per wait and also ends a wait whose paths an undo has just refreshed. Without a
// document the collected paths are left as they are.
void TCustomDataView::OnSharedDataTimerExpired() {
  if (ComPtr<IHTMLDocument2> document = Document())
    RefreshChangedFields(m_changedPaths, [&](const std::set<std::u16string>& paths) {
      CHtmlProjViewUpateCtrlValues values(Store(), CHtmlProjViewUpateCtrlValues::kListedPaths);
      values.SetPaths(paths);
      IterateHtmlDoc(document.get(), &values);
      values.UpdateValues();
    });
  tSharedDataTimer->SetEnabled(false);
}

TBaseView* CreateCustomDataView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  return New<TCustomDataView>(owner, factory, document);
}

void SetCustomDataCategory(TBaseView* view, const std::u16string& hint, CProjectDocument*) {
  // The hint is the category's type name. A view of another class is left alone.
  if (auto* page = dynamic_cast<TCustomDataView*>(view)) page->SetDataItemName(hint);
}
