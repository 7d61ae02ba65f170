/*
 * Shows a project's properties as an HTML page with a tab for each section, and stores what the
 * user enters back into the project's data store. Start-up loads the page, builds the custom-field
 * tables, turns placeholders into filled and hooked controls, and only then selects a section.
 * From there edits run from a control through CommitElement to the store and the undo list, while
 * changes in the store arrive in OnSubjectNotify, gather in m_pendingPaths and reach the page when
 * the timer expires. Section names hold it together: element ids, catalog types and
 * "/section/property" paths are all built from them.
 */
#include "lv/projecttree/ProjectVw.h"

#include <algorithm>
#include <utility>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/document/PropertyMap.h"
#include "core/globaldata/DataDocument.h"
#include "core/globaldata/DataItem.h"
#include "core/globaldata/DataStore.h"
#include "core/globaldata/Filter.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/FileUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/customdata/CustomFieldDialog.h"
#include "lv/formdialogs/NewFieldDialog.h"
#include "lv/htmlview/AttachEvents.h"
#include "lv/htmlview/HtmlEngineEvents.h"
#include "lv/htmlview/HtmlFunctionObject.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/htmlview/SetDataLockStatus.h"
#include "lv/projecttree/ProjectVwUtil.h"
#include "lv/viewbase/BalloonHint.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MenuTable.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/UIUtil.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/application/InterfaceIds.h"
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
using presenters::ProjectManagerState;

namespace {

constexpr char16_t kBlankPage[] = u"about:blank";
constexpr char16_t kPagePath[] = u"views/projectview.htm";
// Serves both as the section used when none is named and as the item type whose "name" property
// supplies the view's caption.
constexpr char16_t kProjectType[] = u"project";
// The event ids the page's tab and link objects carry.
constexpr int kLinkClick = 1, kLinkEnter = 2, kLinkLeave = 3;
constexpr long kDownArrow = 40;
// The quick-fill text is "source=" followed by the data-source path.
constexpr size_t kQuickFillPrefix = 7;

// Takes null, so callers can pass the result of a lookup that found nothing. get_style hands over
// a counted reference, which Adopt takes on without adding another.
void SetDisplay(IHTMLElement* element, const char16_t* display) {
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style)) || !style) return;
  auto held = ComPtr<IHTMLStyle>::Adopt(style);
  style->put_display(ATL::CComBSTR(display));
}

using Hook = CHtmlFunctionObject<TProjectView>;

// Entering and leaving share one handler, which tells them apart by the event id.
void HookLink(TProjectView* view, Hook::Handler click, Hook::Handler hover, IHTMLElement* element,
              IDispatch* document) {
  Hook::Attach(view, click, kLinkClick, element, document, u"onclick");
  Hook::Attach(view, hover, kLinkEnter, element, document, u"onmouseenter");
  Hook::Attach(view, hover, kLinkLeave, element, document, u"onmouseout");
}

std::u16string ElementId(IDispatch* element) {
  auto html = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  ATL::CComBSTR id;
  if (html) html->get_id(&id.m_str);
  return webtext::BstrText(id);
}

// A missing prefix and a prefix with nothing after it both give an empty string, so callers test
// only for empty: with "tab_", "tab_financial" gives "financial" and "page_financial" gives "".
std::u16string WithoutPrefix(const std::u16string& text, const std::u16string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0 ? text.substr(prefix.size()) : std::u16string();
}

// The result points into the static section table, so it stays valid and must not be freed; an
// unknown name gives null.
const SProjectSection* FindSection(const std::u16string& name, bool caseSensitive) {
  for (const SProjectSection& section : ProjectSections())
    if (caseSensitive ? name == section.name
                      : groundwork::StringsEqual(name.c_str(), section.name, /*caseSensitive=*/false))
      return &section;
  return nullptr;
}

// The section of a field's data source "/section/property".
std::u16string SectionOfField(IHTMLElement* field) {
  const std::u16string path = GetHTMLNodeAttributeText(field, u"clv:datasrc");
  // The search starts at 1 to pass over the leading slash. In "/financial/trackingperiod" the
  // second slash is at 10, so substr(1, 9) yields "financial". Text without both slashes is
  // returned whole.
  const size_t end = path.find(u'/', 1);
  return path.size() > 1 && path[0] == u'/' && end != std::u16string::npos ? path.substr(1, end - 1) : path;
}

}  // namespace

// Each row holds the section name, the label width for its custom-field table, the property whose
// field gets the first focus, and the state flag that shows its tab. Row order matters, because
// ApplyProjectManagerState falls back to the first enabled row. The names must match the page's
// ids with the prefixes tab_, page_, customdata_ and addnew_; an element that is not found is
// skipped.
const std::array<SProjectSection, 4>& ProjectSections() {
  static const std::array<SProjectSection, 4> sections{{
      {u"project", 136, u"name", &ProjectManagerState::ProjectData},
      {u"projectsummary", 136, u"projectleader", &ProjectManagerState::ProjectSummary},
      {u"financial", 165, u"trackingperiod", &ProjectManagerState::Financial},
      {u"capabilitymetric", 136, u"baselinedate", &ProjectManagerState::CapabilityMetrics},
  }};
  return sections;
}

// m_project is null when the document is null or of another kind. Store() then returns null too,
// and the methods that read or write data return early on either.
TProjectView::TProjectView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document)
    : TFieldPageView(owner, document),
      m_project(dynamic_cast<CProjectDocument*>(document)),
      m_factory(factory),
      m_pane(std::make_unique<CProjectVwTaskPane>(this)),
      m_saveAs(std::make_unique<CProjectSaveAs>(*this)) {
  SetName(u"ProjectView");
  SetCaption(document && document->GetName() ? std::u16string(document->GetName()) : LoadLvString(IDS_PROJVW_CAPTION));
  pmQuickFill = MakeMenu<TPopupMenu>(*this, u"pmQuickFill");
  m_observer = std::make_unique<CObserverHelper<CGlobalDataMonitor, TProjectView>>();
  m_observer->SetOwner(this);
  CGlobalDataMonitor::Instance().Attach(m_observer.get());
  CreateViewMenu(IDS_PROJVW_CUT, IDS_PROJVW_COPY, IDS_PROJVW_PASTE, IDS_PROJVW_SELECT_ALL, IDS_PROJVW_DELETE);
}

TProjectView::~TProjectView() {
  m_observer.reset();
  m_undo.reset();
  // m_pane still owns the pane here, so the service is told to drop it before the member's
  // destruction frees it.
  if (ITaskPaneService* panes = TaskPanes()) panes->RemovePane(m_pane.get());
}

CDataStore* TProjectView::Store() const { return m_project ? m_project->GetDataStore() : nullptr; }

void TProjectView::GetViewTypeId(GUID& viewType) { viewType = CLSID_TProjectView; }

bool TProjectView::Resolve(const GUID& iid, void** out) {
  // m_saveAs is asked first; the view adds the custom-properties interface only when it has a
  // project. The pointer leaves as void*, so the static_cast matters: it selects the
  // ISupportsCustomProperties part of the project object, which need not lie at the object's
  // start.
  if (m_saveAs->Resolve(iid, out)) return true;
  if (!out) return false;
  if (iid == presenters::IID_ISupportsCustomProperties && m_project)
    *out = static_cast<ISupportsCustomProperties*>(m_project);
  return *out != nullptr;
}

ComPtr<IHTMLElement> TProjectView::ElementById(const std::u16string& id) const {
  ComPtr<IHTMLElement> element;
  if (ComPtr<IHTMLDocument2> document = Document()) FindElementByID(id, document.get(), ComOut(element));
  return element;
}

// ---- Sections ----

void TProjectView::SetSection(const char16_t* name) { m_startSection = name && *name ? name : kProjectType; }

void TProjectView::SelectSection(const char16_t* name) {
  // Before the page is loaded there are no elements to switch. A name wanted that early has to go
  // through SetSection, which keeps it for OnInitialize.
  if (!PageLoaded()) return;
  // The field being edited is stored before its section goes out of view; one that refuses
  // its value keeps its section shown, with its balloon, rather than hold the keys hidden.
  if (ComPtr<IHTMLElement> field = EditedField(); field && SectionOfField(field.get()) != (name ? name : u"") &&
                                                  !CommitElement(field.get(), ERefusedValue::kHoldTyped))
    return;
  // A null name becomes an empty one, which matches no section and so leaves every page hidden and
  // no tab selected.
  m_currentSection = name ? name : u"";
  CCatalogItem* category = nullptr;
  FindCategoryAndItem(m_currentSection.c_str(), Store(), &category, nullptr);
  // Without a category m_displayName keeps its former text. OnUpdateCommands puts it into the
  // caption of the Save As command.
  if (category)
    m_displayName = category->GetItemFlag(IF_TYPE) == kProjectType ? LoadLvString(IDS_PROJVW_CAPTION)
                                                                   : category->GetItemFlag(IF_UINAME);
  for (const SProjectSection& section : ProjectSections()) {
    ComPtr<IHTMLElement> tab = ElementById(u"tab_" + std::u16string(section.name));
    ComPtr<IHTMLElement> page = ElementById(u"page_" + std::u16string(section.name));
    // Tab and page are switched together or not at all, so a section lacking one of them is left
    // as it is.
    if (!tab || !page) continue;
    const bool shown = m_currentSection == section.name;
    tab->put_className(ATL::CComBSTR(shown ? u"selected" : u""));
    SetDisplay(page.get(), shown ? u"block" : u"none");
  }
  const SProjectSection* section = FindSection(m_currentSection, /*caseSensitive=*/true);
  // Only notes where the focus should go, for example "/financial/trackingperiod";
  // PlaceCaretAtPendingField acts on it at a later command update. A name outside the table gives
  // a path with no property.
  m_pendingFocusPath = u"/" + m_currentSection + u"/" + (section ? section->firstField : u"");
}

void TProjectView::ApplyProjectManagerState(const ProjectManagerState& state) {
  // Kept even when the page is not loaded yet, because OnInitialize applies m_state once the
  // elements exist.
  m_state = state;
  if (!PageLoaded()) return;
  for (const SProjectSection& section : ProjectSections())
    SetDisplay(ElementById(u"tab_" + std::u16string(section.name)).get(),
               state.*section.enabledBy ? u"inline" : u"none");
  const SProjectSection* current = FindSection(m_currentSection, /*caseSensitive=*/false);
  // Moves on only when the current section has just lost its tab. If "financial" is switched off
  // while ProjectData is on, "project" is selected, being the first row enabled. With no row
  // enabled the current section stays shown.
  if (!current || state.*current->enabledBy) return;
  for (const SProjectSection& section : ProjectSections())
    if (state.*section.enabledBy) return SelectSection(section.name);
}

// ---- Life ----

void TProjectView::OnInitialize() {
  // The browser control has no document until it has navigated somewhere, so the blank page comes
  // first and gives LoadDocumentFromStream one to fill.
  NavigateAndWait(wbBrowser, kBlankPage, nullptr);
  const std::u16string path = groundwork::GetLocaleResourcePath(true) + kPagePath;
  m_pageLoaded = LoadDocumentFromStream(groundwork::ReadFile(platform::ToUtf8(path).c_str()));
  HookSectionTabs();
  // The tables must exist before the next steps: HookCustomDataLinks searches the page for their
  // labels, and PreparePageRegion walks the body with the tables already in it.
  BuildCustomDataTables();
  HookCustomDataLinks();
  if (ComPtr<IHTMLDocument2> document = Document()) {
    IHTMLElement* body = nullptr;
    document->get_body(&body);
    PreparePageRegion(ComPtr<IHTMLElement>::Adopt(body).get());
  }
  // Selecting comes after the controls are in place. The call below then shows the tabs the state
  // allows, and moves to another section if this one is switched off.
  SelectSection(m_startSection.c_str());
  ApplyProjectManagerState(m_state);
  // Made once; a later initialization keeps the view model that is already there.
  if (!m_viewModel && m_factory) m_viewModel.reset(m_factory->CreateProjectDataViewModel(this));
  if (m_viewModel) m_pane->SetViewModel(m_viewModel->GetMainTaskPaneViewModel());
}

void TProjectView::HookSectionTabs() {
  ComPtr<IHTMLDocument2> document = Document();
  for (const SProjectSection& section : ProjectSections())
    if (ComPtr<IHTMLElement> tab = ElementById(u"tab_" + std::u16string(section.name)))
      Hook::Attach(this, &TProjectView::OnTabEvent, kLinkClick, tab.get(), document.get(), u"onclick");
}

void TProjectView::BuildCustomDataTables() {
  CDataStore* store = Store();
  if (!store) return;
  for (const SProjectSection& section : ProjectSections()) {
    // A section gets a table only if the page has a placeholder for it and the store knows a
    // category of that type.
    ComPtr<IHTMLElement> placeholder = ElementById(u"customdata_" + std::u16string(section.name));
    CCatalogItem* category = store->GetCatalogItemByType(section.name);
    if (placeholder && category) projvw::BuildCustomDataTable(placeholder.get(), category, section.labelWidth);
  }
}

// Field labels open the field dialog; the "Add..." links add a field to their section.
void TProjectView::HookCustomDataLinks() {
  ComPtr<IHTMLDocument2> document = Document();
  if (!document) return;
  CHtmlElemFindByAttribute labels(u"class", u"customfield-link", false);
  IterateHtmlDoc(document.get(), &labels);
  // The search has finished collecting by now, so hooking the labels does not disturb the walk
  // over the document.
  for (int i = 0; i < labels.GetNumberOfElements(); ++i) {
    ComPtr<IHTMLElement> label;
    labels.GetElement(ComOut(label), i);
    HookLink(this, &TProjectView::OnLinkEvent, &TProjectView::OnLinkEvent, label.get(), document.get());
  }
  // Here only the click differs: it goes to OnAddNewEvent, while hovering uses OnLinkEvent for the
  // same underline as the labels.
  for (const SProjectSection& section : ProjectSections())
    if (ComPtr<IHTMLElement> addNew = ElementById(u"addnew_" + std::u16string(section.name)))
      HookLink(this, &TProjectView::OnAddNewEvent, &TProjectView::OnLinkEvent, addNew.get(), document.get());
}

// Works on the whole body at start-up and on a single customdata_ region after a rebuild. The
// passes depend on their order, since every later one walks the controls that the first has put
// in.
void TProjectView::PreparePageRegion(IHTMLElement* root) {
  CDataStore* store = Store();
  if (!store || !root) return;
  projvw::CHtmlProjViewInsertCtrls insert(store);
  IterateHtmlDocDown(root, &insert);
  // The walk only gathers the placeholders; replacing them waits until it is over, so the tree
  // does not change under the iterator.
  insert.ReplacePlaceholders();
  if (IBehaviorFactory* factory = BehaviorFactory()) factory->SetElement(root);
  CHtmlElemEnableCLVControls enable;
  IterateHtmlDocDown(root, &enable);
  // Again in two steps: the walk collects the controls, and UpdateValues then fills them from the
  // store.
  projvw::CHtmlProjViewUpateCtrlValues values(store, projvw::CHtmlProjViewUpateCtrlValues::kAllControls);
  IterateHtmlDocDown(root, &values);
  values.UpdateValues();
  CHtmlUpdateSETDATALockStatus locks(store, CHtmlUpdateSETDATALockStatus::kFirstOfType,
                                     CHtmlUpdateSETDATALockStatus::EBackground::kPaint);
  IterateHtmlDocDown(root, &locks);
  // Handlers are attached after the replacement, as an earlier walk would have met placeholders
  // instead of the controls.
  CHtmlAttachEventHandler2<TProjectView> events(this, &TProjectView::OnControlChange, &TProjectView::OnControlFocus,
                                                &TProjectView::OnControlBlur, &TProjectView::OnControlKeyUp);
  IterateHtmlDocDown(root, &events);
}

// The section's first field gets the focus as well as the caret, once: Tab goes on from it
// and leaving it stores what was typed. Its value is selected, as Tab selects it, so that
// typing replaces it rather than going in front of it.
void TProjectView::PlaceCaretAtPendingField() {
  ComPtr<IHTMLDocument2> document = Document();
  // Runs at each command update. The path is kept until its field is found and yields a text
  // range, so a field that is not ready is tried again at the next update.
  if (m_pendingFocusPath.empty() || !document) return;
  CHtmlElemFindByAttribute find(u"clv:datasrc", m_pendingFocusPath.c_str(), true);
  IterateHtmlDoc(document.get(), &find);
  ComPtr<IHTMLElement> field;
  if (find.GetNumberOfElements() > 0) find.GetElement(ComOut(field), 0);
  ComPtr<IHTMLTxtRange> range;
  if (field) CreateTxtRange(field.get(), ComOut(range));
  if (!range) return;
  // Cleared before focus(), so that an OnControlFocus set off by it finds no placing pending, and
  // so that later updates leave the caret alone.
  m_pendingFocusPath.clear();
  if (auto focusable = webtext::QueryAs<IHTMLElement2>(field.get(), IID_IHTMLElement2)) focusable->focus();
  range->select();
  OnFieldFocused(field.get());
}

void TProjectView::OnUpdateCommands() {
  THtmlView::OnUpdateCommands();
  CEventHandler& router = CEventHandler::Instance();
  // Set on each update because m_displayName changes with the selected section.
  router.SetCaption(cmd::kSaveToolAs, FormatStringResource(IDS_PROJVW_SAVE_AS, {m_displayName}));
  PlaceCaretAtPendingField();
  EnableEditCommands();
  // AddNewField asks for this scroll, and exchange resets the flag so that it happens once. Max
  // less PageSize is the last full page: with 1000 and 300 the view scrolls to 700.
  if (std::exchange(m_scrollToEnd, false)) OnScroll(scbVert, scbVert->Max() - scbVert->PageSize());
}

void TProjectView::OnGlobalDataNotify(int hint, const char16_t* name) {
  // Rebuilds the custom fields in the same order as OnInitialize. Only the customdata_ regions are
  // prepared again, since the controls elsewhere on the page already have their values and
  // handlers.
  if (hint == 0) {
    BuildCustomDataTables();
    HookCustomDataLinks();
    for (const SProjectSection& section : ProjectSections())
      PreparePageRegion(ElementById(u"customdata_" + std::u16string(section.name)).get());
  } else if (hint == kShowSectionHint && name) {
    // SelectSection does nothing before the page is loaded, so the name is also kept as the start
    // section. Applying the state afterwards leaves the section again if it is switched off.
    SetSection(name);
    SelectSection(name);
    ApplyProjectManagerState(m_state);
  }
}

// ---- Events ----

void TProjectView::OnTabEvent(int, IDispatch* element, VARIANT*) {
  const std::u16string section = WithoutPrefix(ElementId(element), u"tab_");
  if (!section.empty()) SelectSection(section.c_str());
}

void TProjectView::OnControlFocus() {
  ComPtr<IHTMLElement> source = EventSource();
  if (!source) return;
  ScrollElementIntoView(source.get());
  const std::u16string kind = GetHTMLNodeAttributeText(source.get(), u"clv:control");
  // A field focused, by the page's first placing or by the user, ends the pending placing,
  // which would otherwise take the caret back out of a rich-text field at the next update.
  const bool placed = !m_pendingFocusPath.empty();
  // placed has to be read before this line, because the test below uses it to leave the selection
  // alone when a placing was pending.
  m_pendingFocusPath.clear();
  if (kind != u"dropdown" && kind != u"richtext" && !placed) SelectControlText(source.get());
  InvalidateDocumentRect(nullptr);
  OnFieldFocused(source.get());
}

void TProjectView::OnControlKeyUp() {
  ComPtr<IHTMLElement> source = EventSource();
  ComPtr<IHTMLDocument2> document = Document();
  if (!source || !document) return;
  ComPtr<IHTMLEventObj> event;
  GetLastEvent(document.get(), ComOut(event));
  LONG key = 0;
  VARIANT_BOOL ctrl = VARIANT_FALSE;
  if (event) {
    event->get_keyCode(&key);
    event->get_ctrlKey(&ctrl);
  }
  // Ctrl+Down opens the quick-fill menu from the keyboard, for fields that carry the attribute
  // only. VARIANT_TRUE is -1, so the flag is compared with VARIANT_FALSE rather than with 1.
  if (key == kDownArrow && ctrl != VARIANT_FALSE && !GetHTMLNodeAttributeText(source.get(), u"clv:quick-fill").empty())
    OnQuickFillClick(source.get());
}

void TProjectView::OnLinkEvent(int eventId, IDispatch* element, VARIANT*) {
  auto label = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  // Both hover events end here, for the field labels and for the "Add..." links alike; only a
  // label's click goes on to the dialog.
  if (eventId != kLinkClick) {
    projvw::SetLinkUnderline(
        label.get(), eventId == kLinkEnter ? projvw::ELinkUnderline::kUnderline : projvw::ELinkUnderline::kNone);
    return;
  }
  if (m_project && label) EditCustomField(label.get());
}

void TProjectView::OnAddNewEvent(int, IDispatch* element, VARIANT*) {
  const std::u16string section = WithoutPrefix(ElementId(element), u"addnew_");
  if (m_project && !section.empty()) AddNewField(section.c_str());
}

// ---- Values ----

bool TProjectView::CommitElement(IHTMLElement* element, ERefusedValue refused) {
  // True means that nothing holds the user in the field: the value was stored, there was nothing
  // to store it in, or it failed without a message. Only a refusal with an error text returns
  // false, and SelectSection then stays where it is.
  if (!m_project || !element) return true;
  std::u16string error;
  std::unique_ptr<CSimpleUndoRedo> change;
  if (projvw::CommitFieldValue(element, Store(), error, &change, refused)) {
    // A commit can succeed without producing a change, and then adds no undo step.
    if (change) m_undo->Add(new PROJVW_COMBINED_UNDOREDO(std::move(change), nullptr, u""));
    return true;
  }
  if (error.empty()) return true;
  // kKeepTyped makes the refusal silent; the caller still learns of it from the result.
  if (refused != ERefusedValue::kKeepTyped) ShowRefusal(element, error);
  return false;
}

// ---- Find, replace and spelling ----

void TProjectView::OnEngineSelected(IHTMLElement* element) {
  CommitActiveElement();
  ScrollElementIntoView(element);
}

// The engines report the element around the changed text, which inside a rich-text field
// may be a run of formatting: the value is stored through the control that holds it.
void TProjectView::CommitEngineChange(IHTMLElement* element) {
  // Text outside a control has no value to store, so nothing happens for it.
  if (ComPtr<IHTMLElement> control = EnclosingClvControl(element)) CommitElement(control.get());
}

// Made on first use and then shared. The callbacks capture this, and m_findEvents keeps ownership,
// so the caller must not free the pointer or use it after the view is gone.
IFindReplaceHelperEvents* TProjectView::CreateFindReplaceEvents() {
  if (!m_findEvents)
    m_findEvents = MakeFindReplaceEvents({[this](IHTMLElement* element) { OnEngineSelected(element); },
                                          [this](IHTMLElement* element) {
                                            ScrollElementIntoView(element);
                                            CommitEngineChange(element);
                                          }});
  return m_findEvents.get();
}

// Follows the same pattern and ownership as the find events, except that a correction is stored
// without scrolling to it.
ISpellCheckHelperEvents* TProjectView::CreateSpellCheckEvents() {
  if (!m_spellEvents)
    m_spellEvents = MakeSpellCheckEvents({[this](IHTMLElement* element) { OnEngineSelected(element); },
                                          [this](IHTMLElement* element) { CommitEngineChange(element); }});
  return m_spellEvents.get();
}

// ---- Quick fill ----

std::vector<std::u16string> TProjectView::GetQuickFillItems(IHTMLElement* element) {
  std::vector<std::u16string> values;
  const std::u16string text = GetHTMLNodeAttributeText(element, u"clv:quick-fill");
  // The prefix is cut by its length, so the attribute must begin with "source=":
  // "source=/project/name" leaves "/project/name". Text of seven characters or fewer leaves no
  // path, and the list stays empty.
  const std::u16string path = text.size() > kQuickFillPrefix ? text.substr(kQuickFillPrefix) : u"";
  CDataStore* store = Store();
  if (path.empty() || !store) return values;
  std::u16string type, property;
  SplitDataSrcPath(path.c_str(), type, property);
  for (CDataItem* item : store->GetDataItemsOfType(type.c_str())) values.push_back(item->GetProperty(property.c_str()));
  // unique drops only neighbouring duplicates, so sorting has to come first: B, A, B becomes A, B,
  // B and then A, B.
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

void TProjectView::OnQuickFillClick(IDispatch* element) {
  // Remembered in a member because the menu click arrives later and brings only the menu item, not
  // the field.
  m_quickFillTarget = webtext::QueryAs<IHTMLElement>(element, IID_IHTMLElement);
  pmQuickFill->Items()->Clear();
  if (!m_quickFillTarget) return;
  for (const std::u16string& value : GetQuickFillItems(m_quickFillTarget.get())) {
    // The menu is passed as owner and, by the VCL convention, frees the item, so no pointer is
    // kept here.
    auto* item = new TMenuItem(pmQuickFill);
    // In a menu caption a single "&" marks the shortcut letter, so "R&D" is stored as "R&&D".
    // OnQuickFillPopupClick turns the pair back before using the caption as the value.
    item->SetCaption(EscapeMenuAmpersands(value));
    item->OnClick = [this](TObject* sender) { OnQuickFillPopupClick(sender); };
    pmQuickFill->Items()->Add(item);
  }
  gfx::Rect at;
  GetElementPositionOnScreen(m_quickFillTarget.get(), &at);
  // The menu opens at the field's lower right corner, in screen coordinates.
  pmQuickFill->Popup(at.right, at.bottom);
}

void TProjectView::OnQuickFillPopupClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  if (!m_quickFillTarget || !item) return;
  std::u16string value = item->Caption();
  groundwork::StringReplace(value, u"&&", u"&");
  m_quickFillTarget->put_innerText(ATL::CComBSTR(value.c_str()));
  // Changing the element's text does not store it, so the value is committed here as if it had
  // been typed, with its undo step and any refusal message.
  CommitElement(m_quickFillTarget.get());
}

// ---- Shared data ----

void TProjectView::OnSubjectNotify(CGlobalDataMonitor*, int kind, std::intptr_t data) {
  const auto* record = reinterpret_cast<const CGlobalDataNotifyInfo*>(data);
  // The cast below relies on the kind test: m_pSource is treated as a CDataItem only for item
  // notices.
  if (!record || !record->m_pSource || kind != kMonitorItemNotice) return;
  const auto* item = static_cast<const CDataItem*>(record->m_pSource);
  if (record->m_nHint == kNotifyChanged) {
    // For a change notice m_lData carries a pointer to the property's name, which is why it is
    // read only inside this branch.
    const auto* property = reinterpret_cast<const char16_t*>(record->m_lData);
    const char16_t* type = item->GetItemType();
    if (!type || !*type || !property || !*property) return;
    // Nothing is redrawn yet. The paths form a set, so several changes to "/project/name" before
    // the timer expires lead to one refresh of that field.
    m_pendingPaths.insert(u"/" + std::u16string(type) + u"/" + property);
    RestartSharedDataTimer();
    if (std::u16string(type) == kProjectType && std::u16string(property) == u"name" && m_project)
      SetCaption(m_project->GetName());
  } else if (record->m_nHint == kNotifyLockChanged && Document()) {
    // A lock change does not wait for the timer: the lock display of the whole document is brought
    // up to date at once.
    CHtmlUpdateSETDATALockStatus locks(Store(), CHtmlUpdateSETDATALockStatus::kFirstOfType,
                                       CHtmlUpdateSETDATALockStatus::EBackground::kPaint);
    IterateHtmlDoc(Document().get(), &locks);
  }
}

void TProjectView::OnSharedDataTimerExpired() {
  // Also called directly by OnUndoOrRedo. Without a document the pending paths are left in place.
  if (ComPtr<IHTMLDocument2> document = Document())
    RefreshChangedFields(m_pendingPaths, [&](const std::set<std::u16string>& paths) {
      projvw::CHtmlProjViewUpateCtrlValues values(Store(), projvw::CHtmlProjViewUpateCtrlValues::kPendingPaths);
      values.SetPendingPaths(paths);
      IterateHtmlDoc(document.get(), &values);
      values.UpdateValues();
    });
  // A VCL timer keeps firing until it is disabled; the next change notice starts it again.
  tSharedDataTimer->SetEnabled(false);
}

// ---- Undo and custom fields ----

void TProjectView::OnUndoOrRedo(EUndoDirection direction) {
  if (!m_project) return;
  std::u16string path, section;
  // The step that was undone or redone reports through path and section what it touched, and
  // either may stay empty. The section is shown first, so that the refreshed field is in view.
  ApplyCustomDataUndoRedo(*m_undo, direction, m_project->GetDataDoc(), path, section);
  if (!section.empty() && section != m_currentSection) SelectSection(section.c_str());
  if (path.empty()) return;
  m_pendingPaths.insert(path);
  // Runs the refresh directly, so the restored value appears without waiting for the timer.
  OnSharedDataTimerExpired();
}

namespace {

// The custom catalog item that holds the section's custom fields, made when there is none.
CCustomCatalogItem* CustomItemOf(CCatalogItem* category, CDataDocument* document) {
  // An attached item is used as it is and no second one is made. If it is not a custom catalog
  // item the cast gives null, and AddNewField then opens no dialog.
  if (CCatalogItem* attached = category->GetAttachedCatalogItem()) return dynamic_cast<CCustomCatalogItem*>(attached);
  auto* custom = new CCustomCatalogItem(document);
  // Copying these flags gives the new item the category's type and name, and the same rules for
  // creating and deleting items.
  for (int flag : {IF_UINAME, IF_TYPE, IF_COLLECTIONTYPE, IF_CANCREATE, IF_CANDELETE})
    custom->SetItemFlag(flag, category->GetItemFlag(flag).c_str());
  document->GetCustomCatalogItems()->Add(custom);
  return custom;
}

}  // namespace

void TProjectView::AddNewField(const char16_t* section) {
  // Null stands for the section now shown.
  const std::u16string type = section ? section : m_currentSection;
  CCatalogItem* category = nullptr;
  FindCategoryAndItem(type.c_str(), Store(), &category, nullptr);
  CDataDocument* document = m_project ? m_project->GetDataDoc() : nullptr;
  if (CCustomCatalogItem* custom = category && document ? CustomItemOf(category, document) : nullptr) {
    CCatalogUndoItem payload(custom);
    // Taken before the dialog opens, so that it holds the catalog item as it was without the new
    // field. On OK it moves into the undo step; otherwise it is discarded with the pointer.
    auto snapshot = std::make_unique<PROJVW_COMBINED_UNDOREDO::Snapshot>(ukChanged, &payload);
    std::unique_ptr<TNewFieldDialog> dialog(New<TNewFieldDialog>(this));
    dialog->Setup(type.c_str(), u"", u"", ftmAll);
    if (dialog->ShowModal() == mrOk)
      m_undo->Add(new PROJVW_COMBINED_UNDOREDO(nullptr, std::move(snapshot), category->GetItemFlag(IF_TYPE)));
  }
  // Acted on at the next OnUpdateCommands, whichever way the dialog was closed.
  m_scrollToEnd = true;
}

void TProjectView::EditCustomField(IHTMLElement* label) {
  std::u16string type, property;
  if (!projvw::GetDataSourceParts(label, type, property)) return;
  CCatalogItem* category = nullptr;
  CDataItem* item = nullptr;
  FindCategoryAndItem(type.c_str(), Store(), &category, &item);
  if (!category || !item) return;
  // Custom fields live in the attached item if there is one; otherwise the category may itself be
  // the custom item, which the cast decides. Unlike AddNewField, this path creates no item, so a
  // field of a plain category opens nothing.
  CCatalogItem* holder = category->GetAttachedCatalogItem() ? category->GetAttachedCatalogItem() : category;
  if (auto* custom = dynamic_cast<CCustomCatalogItem*>(holder))
    RunCustomFieldDialog(this, *m_undo, *custom, type, property, item, category);
}

TBaseView* CreateProjectView(TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  return New<TProjectView>(owner, factory, document);
}

void SetProjectViewSection(TBaseView* view, const std::u16string& hint, CProjectDocument* project) {
  auto* page = dynamic_cast<TProjectView*>(view);
  // Views of another type are ignored.
  if (!page) return;
  // This records only the start section. On a page that is already loaded, the section shown
  // changes here only if the state applied next has switched it off. Without a project the state
  // is built from a null property map.
  page->SetSection(hint.c_str());
  page->ApplyProjectManagerState(ProjectManagerState(project ? project->GetPropertyMap() : nullptr));
}
