/*
 * Shows a form document in an embedded browser, either for design or for filling out. Switching
 * modes stores what the old mode holds, changes the page mode and then renders the document again
 * into the browser; the completed load then prepares the page's controls, formulas, charts and
 * formats. Design edits flow back by serializing the page into the document, while fill-out values
 * are stored control by control. The order matters throughout, because both storing and rendering
 * depend on the current page mode. A page that cannot be rendered is replaced by a blank one and
 * is not written back.
 */
#include "lv/formview/FormView.h"

#include <libxml/xmlsave.h>

#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormSharedData.h"
#include "core/globaldata/GlobalDataMonitor.h"
#include "groundwork/Base64.h"
#include "groundwork/Format.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/ViewGuids.h"
#include "lv/chartdialogs/GraphViewer.h"
#include "lv/formview/FormCtrlResize.h"
#include "lv/formview/FormSaveAs.h"
#include "lv/formview/FormTaskPanes.h"
#include "lv/formview/Hyperlinks.h"
#include "lv/formview/OptionalSections.h"
#include "lv/formview/PageStore.h"
#include "lv/htmlview/DataSourceChecks.h"
#include "lv/htmlview/FormulaResults.h"
#include "lv/htmlview/MergedCells.h"
#include "lv/htmlview/RotatedTextEditPopup.h"
#include "lv/htmlview/RotatedTextHeight.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FormatPainter.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/CppWebBrowser.h"
#include "presenters/tools/ToolViewModel.h"
#include "presenters/tools/ToolViewModelFactory.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlModes.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/io/HtmlUndoRedo.h"

using platform::ComPtr;

namespace {

constexpr int kFormViewHelpContext = 150;

// Gives an empty string when the length cannot be computed or encoding fails. The size passed to
// the encoder is the buffer's capacity on entry and the written length afterwards, hence the
// second resize.
std::string EncodeBase64(const std::string& bytes) {
  base64 encoder;
  const int count = static_cast<int>(bytes.size());
  int size = encoder.encoded_length(count, base64::no_line_breaks);
  if (size < 0) return {};
  std::string out(static_cast<size_t>(size), '\0');
  if (!encoder.encode(reinterpret_cast<const unsigned char*>(bytes.data()), count, out.data(), &size,
                      base64::no_line_breaks))
    return {};
  out.resize(static_cast<size_t>(size));
  return out;
}

// The form's page as the browser reads it. The page is rendered as XML, where an empty
// control is written "<span/>"; read as HTML, that would open a span around the rest of the
// page. Written again as XHTML, an empty element keeps its end tag and one that has none in
// HTML ("<br />") its short form. A page that does not parse is served as it is.
std::string PageForBrowser(const std::string& page) {
  // A UTF-8 byte order mark is kept from the parser and put back in front of the result.
  const size_t start = page.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  groundwork::XmlDocHandle parsed(ParseXML(page.c_str() + start, static_cast<int>(page.size() - start)));
  xmlBufferPtr buffer = parsed ? xmlBufferCreate() : nullptr;
  // Covers both a page that does not parse and a buffer that cannot be allocated.
  if (!buffer) return page;
  if (xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_FORMAT | XML_SAVE_XHTML | XML_SAVE_NO_DECL)) {
    xmlSaveDoc(save, parsed.get());
    // Closing flushes the writer, so it has to come before the buffer's content is read.
    xmlSaveClose(save);
  }
  std::string text = page.substr(0, start);
  text.append(reinterpret_cast<const char*>(xmlBufferContent(buffer)), static_cast<size_t>(xmlBufferLength(buffer)));
  xmlBufferFree(buffer);
  return text;
}

}  // namespace

// The document may be of another type, in which case m_formDoc is null; the methods test it before
// use. The panes can take the unfinished view here because their constructors merely keep the
// pointer.
TFormView::TFormView(vcl::TComponent* owner, CDocument* document, presenters::IToolViewModelFactory* factory)
    : THtmlView(owner, document),
      m_formDoc(dynamic_cast<CFormDocument*>(document)),
      m_factory(factory),
      m_undo(std::make_unique<CFormUndoHistory>()),
      m_panes(std::make_unique<TFormPanes>(this)) {
  m_resizer = std::make_unique<CFormCtrlResizeHelper>();
  SetHelpContext(kFormViewHelpContext);
  SetCaption(u"Form View");
  tSharedDataTimer = vcl::New<vcl::TTimer>(this);
  // Both timers start disabled, so neither handler runs during construction.
  tSharedDataTimer->SetEnabled(false);
  tSharedDataTimer->OnTimer = [this](vcl::TObject* sender) { OnSharedDataTimerExpired(sender); };
  tFillOutUpdateTimer = vcl::New<vcl::TTimer>(this);
  tFillOutUpdateTimer->SetEnabled(false);
  tFillOutUpdateTimer->SetInterval(kFirstUpdateInterval);
  pmQuickFill = MakeMenu<vcl::TPopupMenu>(*this, u"pmQuickFill");
  tFillOutUpdateTimer->OnTimer = [this](vcl::TObject* sender) { OnFillOutTimerExpired(sender); };
  if (m_factory) m_viewModel.reset(m_factory->CreateFormViewModel());
  m_tableKeyboard = std::make_unique<CHtmlTableKeyboardHandler<TFormView>>(this);
  m_formatPainter = std::make_unique<CFormatPainterHelper>(wbBrowser);
  m_commandSender = vcl::New<vcl::TComponent>(this);
  CreateMenus();
  CreateObservers();
  m_graphViewers = std::make_unique<CGraphManager>(document);
  // Comes last, so that a notification from the document finds the menus, observers and chart
  // manager in place.
  if (m_formDoc) m_formDoc->Advise(this);
}

// The observers go before the view model, which may still hold the view as a resolver.
TFormView::~TFormView() {
  // The panes and the document's notifications point back at the view, so they are detached while
  // its members still exist.
  RemovePanes();
  if (m_formDoc) m_formDoc->Unadvise(this);
  // The chart windows of a closed form go with it.
  if (auto* manager = dynamic_cast<CGraphManager*>(m_graphViewers.get())) manager->CloseAllViewers();
  m_resizer->EndResize();
  m_tableKeyboard.reset();
  m_monitorObserver.reset();
  m_customCatalogObserver.reset();
  m_catalogItemObserver.reset();
  m_documentsObserver.reset();
  m_documentObserver.reset();
  m_dataDocumentObserver.reset();
  m_viewModel.reset();
}

void TFormView::GetViewTypeId(GUID& viewType) { viewType = CLSID_TFormView; }

// Connects the panes to the view model, reads the stored settings and then loads the form in the
// stored mode, or in fill-out mode when none is stored.
void TFormView::OnInitialize() {
  THtmlView::OnInitialize();
  if (m_viewModel) m_viewModel->AddDependencyResolver(this);
  if (m_viewModel) {
    m_panes->tasks.SetViewModel(m_viewModel.get());
    m_panes->controls.SetHelpModel(m_viewModel->GetInsertControlsTaskPaneViewModel());
    m_panes->summary.SetHelpModel(m_viewModel->GetControlSummaryTaskPaneViewModel());
    m_panes->protection.SetHelpModel(m_viewModel->GetProtectDocumentTaskPaneViewModel());
  }
  EHtmlPageMode mode = EHtmlPageMode::kFillOut;
  ReadStoredMode(mode);
  ReadStoredGrouping();
  // The blank page gives the browser a document, without which the mode switch below would return
  // early. The flag keeps its completion from being treated as a form page; it is cleared again
  // here in case no completion arrived.
  m_skipDocumentComplete = true;
  Navigate(u"zid://blank/");
  m_skipDocumentComplete = false;
  // Set before the switch, because the load started there is the one that checks the hyperlinks.
  m_applyHyperlinksOnOpen = true;
  // Forced, since the page mode may already equal the stored mode and an unforced switch would
  // then load nothing.
  SwitchDesignFillout(mode, ESwitch::kForce);
}

void TFormView::OnActivate() {
  THtmlView::OnActivate();
  CEventHandler::Instance().SetCaption(cmd::kSaveToolAs, LoadLvString(IDS_FORM_SAVE_AS));
  CEventHandler::Instance().SetCaption(cmd::kSaveAsTemplate, LoadLvString(IDS_FORM_SAVE_AS_TEMPLATE));
  m_graphViewers->ShowViewer(kAllViewers);
  AddPanes();
}

// Stores the state of the page before the base class deactivates and the panes go. The resize ends
// first, so that the page is not serialized in the middle of one.
void TFormView::OnDeactivate() {
  m_resizer->EndResize();
  StoreDesignEdits(ERebuildData::kYes);
  if (!IsDesignMode()) ResetOptionalSectionStates();
  m_formatPainter->SetActive(false);
  UpdateDataSourceIndicator(nullptr, EFocus::kLost);
  THtmlView::OnDeactivate();
  m_graphViewers->HideViewer(kAllViewers);
  RemovePanes();
}

// What the page shows is what is saved: the value in the control being typed in, and the
// text in the rotated-text editor, are stored whichever commit this is. Nothing closes:
// the caret and the editor stay where the user types (a refused text stays in the editor
// and is not stored).
void TFormView::OnCommitEdits(ECommitEdits) {
  if (!IsDesignMode()) {
    // The editor's text is committed before the active element's value is saved. The text is
    // trimmed, and a refusal ends up in a local string without a message from here.
    if (RotatedTextPopup() && RotatedTextElement()) {
      std::u16string refused;
      CommitControlValue(RotatedTextElement(), groundwork::Trim(RotatedTextPopup()->Text().c_str()), refused);
    }
    SaveActiveElementValue();
    ResetOptionalSectionStates();
  }
  // Does nothing in fill-out mode, so it needs no condition of its own.
  StoreDesignEdits(ERebuildData::kYes);
  SetAsideUnusedPictures();
}

// Despite its name, this writes the present states of the optional sections into the document's
// property map, from which PrepareFillOutPage applies them to the next page.
void TFormView::ResetOptionalSectionStates() {
  CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr;
  if (auto document = Document(); document && map) RecordOptSectionStates(document.get(), map);
}

// The control being edited must hold a value that may be stored; a text accepted and not
// changed since is not read again.
bool TFormView::OnCanLeave() {
  // In design mode the page holds no entered value to validate.
  if (IsDesignMode()) return true;
  const ComPtr<IHTMLElement> edited = EditedElement();
  return m_leaveCheck.Passes(edited.get(), [&] { return ValidateElementValue(edited.get()); });
}

// The selected element, else the parent of the selected text; a selection outside the
// controls (a caret not yet placed) leaves the focused control.
ComPtr<IHTMLElement> TFormView::EditedElement() const {
  auto document = Document();
  ComPtr<IHTMLElement> element = document ? GetSelectedElementOrParent(document.get()) : ComPtr<IHTMLElement>();
  if (element && !GetHTMLNodeAttributeText(element.get(), u"clv:control").empty()) return element;
  return ActiveElement();
}

// Leaves the caller's mode as it is when nothing is stored, so the caller's initial value is the
// default.
void TFormView::ReadStoredMode(EHtmlPageMode& mode) {
  CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr;
  const char16_t* stored = map ? map->FindValue(kFormDesignModeKey) : nullptr;
  if (!stored) return;
  // Any non-zero integer is design mode: files of other releases wrote 1 as well as -1.
  mode = groundwork::LeadingIntToInt(stored) != 0 ? EHtmlPageMode::kDesign : EHtmlPageMode::kFillOut;
}

void TFormView::ReadStoredGrouping() {
  CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr;
  // The comparison is exact: "On" turns grouping on, any other stored text turns it off, and a
  // missing entry keeps the current setting.
  if (const char16_t* stored = map ? map->FindValue(kFormGroupingKey) : nullptr)
    m_columnGrouping = std::u16string_view(stored) == u"On";
}

// Updates an existing entry but does not add one. Design mode is written as -1 and fill-out as 0,
// which ReadStoredMode maps back to the same modes.
void TFormView::WriteStoredMode() {
  CPropertyMap* map = GetDocument() ? GetDocument()->GetPropertyMap() : nullptr;
  if (map && map->Contains(kFormDesignModeKey, /*partial=*/false))
    map->SetValue(kFormDesignModeKey, IsDesignMode() ? u"-1" : u"0");
}

// ---- Modes ---------------------------------------------------------------------------

bool TFormView::SwitchDesignFillout(EHtmlPageMode mode, ESwitch force) {
  // Happens before the tests below, so the chart viewers of a fill-out page close even if the
  // switch is then refused.
  if (!IsDesignMode()) m_graphViewers->CloseViewers();
  if (mode == PageMode() && force == ESwitch::kIfChanged) return false;
  // Force does not override this: a control with an unacceptable value keeps the form in fill-out
  // mode.
  if (mode != PageMode() && !IsDesignMode() && !OnCanLeave()) return false;
  if (mode == EHtmlPageMode::kDesign && !IsDesignMode()) {
    // The value and section states are read from the present page, so they must be saved before
    // ReloadFormPage replaces it.
    SaveActiveElementValue();
    ResetOptionalSectionStates();
    UpdateDataSourceIndicator(nullptr, EFocus::kLost);
    LeaveFillOut();
  }
  auto document = Document();
  if (!document) {
    // The page mode has not changed yet, so this stores the old mode and not the requested one.
    WriteStoredMode();
    return false;
  }
  if (mode == EHtmlPageMode::kDesign) {
    document->put_designMode(ATL::CComBSTR(u"On"));
    if (m_formDoc) m_formDoc->UnlockDataItems();
  } else {
    // Needs the page mode still to be design, as StoreDesignEdits returns at once otherwise; that
    // is also why SetPageMode comes later. It rebuilds the data XML, on which the shared data
    // below then runs.
    StoreDesignEdits(ERebuildData::kYes);
    CDataStore* store = m_formDoc ? m_formDoc->GetDataStore() : nullptr;
    if (store) ExecuteSharedData(m_formDoc->GetDataXmlDoc(), store);
    document->put_designMode(ATL::CComBSTR(u"Off"));
    // The records hold data XML and element places of the form as it was before the design
    // session, which may no longer fit.
    m_undo->Clear();
    if (m_formDoc) m_formulaGlobals.Rebuild(m_formDoc->GetNoDataXmlDoc());
  }
  // From here on IsDesignMode reports the new mode, which the monitor update, the rendering and
  // the stored entry below rely on.
  SetPageMode(mode);
  if (m_formDoc) CGlobalDataMonitor::Instance().Update(m_formDoc, /*autoUpdate=*/!IsDesignMode());
  ReloadFormPage();
  WriteStoredMode();
  if (m_viewModel) m_viewModel->SetFormMode(IsDesignMode() ? presenters::fmDesign : presenters::fmFillOut);
  return true;
}

// What leaving fill-out mode keeps of the page: the rotated-text edit in progress goes.
void TFormView::LeaveFillOut() {
  if (RotatedTextPopup()) CommitRotatedTextEdit(ECommit::kDrop, EShowMessage::kNo);
}

// Serializes the design page and its chart contents into the document. A damaged page is skipped,
// because the browser then shows the blank substitute and storing that would overwrite the form.
void TFormView::StoreDesignEdits(ERebuildData rebuild) {
  auto document = Document();
  if (!IsDesignMode() || !document || !m_formDoc || m_pageDamaged) return;
  CHtmlUndoRedo unit(document.get(), CHtmlUndoRedo::kSkipUndoTitle);
  CTidyWorkAround tidy;
  // Placeholders are put into the page for the save only and are removed again at the end, so the
  // two walks must stay paired around it.
  tidy.SetMode(CTidyWorkAround::kFillPlaceholders);
  IterateHtmlDoc(document.get(), &tidy);
  std::string page;
  SaveDocumentToStream(page, /*terminate=*/false);
  CHtmlSaveOffGraphContents graphs;
  IterateHtmlDoc(document.get(), &graphs);
  std::string graphXml;
  GetGraphsXml(graphXml, graphs);
  // An empty result counts as a failed save and leaves the document's page unchanged.
  if (!page.empty()) m_formDoc->SetData(page.c_str(), graphXml.c_str(), rebuild == ERebuildData::kYes);
  tidy.SetMode(CTidyWorkAround::kRemovePlaceholders);
  IterateHtmlDoc(document.get(), &tidy);
}

void TFormView::ReloadFormPage() {
  if (!m_formDoc) return;
  // The page goes away with the element of a resize whose mouse-up never came.
  m_resizer->EndResize();
  // Rendering sets m_pageDamaged, so it has to run before the flag is tested below. The blank page
  // is loaded first and the message follows.
  const std::string page = RenderedPage();
  LoadDocumentFromStream(page);
  // The damage is reported once per view; later reloads, such as those of a mode switch, stay
  // silent.
  if (!m_pageDamaged || m_pageDamageReported) return;
  m_pageDamageReported = true;
  const std::u16string name = GetDocument() ? GetDocument()->GetName() : u"";
  ShowMessageBox(groundwork::Format(LoadLvString(IDS_FORM_PAGE_DAMAGED).c_str(), name), vcl::mtError,
                 vcl::MsgDlgSet({vcl::mbOK}));
}

// Design mode asks the document for the page without data, fill-out mode for the page with it.
// Each call refreshes m_pageDamaged, including calls made through the page protocol.
std::string TFormView::RenderedPage() {
  std::string page;
  m_pageDamaged = m_formDoc && !m_formDoc->GetData(/*noData=*/IsDesignMode(), page);
  return m_pageDamaged ? std::string(kBlankFormPage) : PageForBrowser(page);
}

void TFormView::NotifyDocumentEvent(int event) {
  // Other events are ignored, and in fill-out mode even this one has no effect.
  if (event == 2) StoreDesignEdits(ERebuildData::kYes);
}

// ---- The loaded page -----------------------------------------------------------------

void TFormView::DoDocumentComplete() {
  // Prepares a freshly loaded page. Data sources are checked first, then formulas are calculated,
  // then values are formatted, and only after that are fields sized to their text.
  vcl::TCursorGuard busy;
  // The flag is good for one load and clears itself, so the form page that follows the blank one
  // is processed normally.
  if (m_skipDocumentComplete) {
    m_skipDocumentComplete = false;
    return;
  }
  auto document = Document();
  bool changed = false;
  if (document) {
    CHtmlElemValidateDataSrcPath sources(GetDocument() ? GetDocument()->GetDataStore() : nullptr,
                                         CHtmlElemValidateDataSrcPath::EMode::kMark);
    IterateHtmlDoc(document.get(), &sources);
    // Remembered until the end, so that the page is redrawn once after all the walks.
    changed = sources.WasChanged();
    m_condFormatState = 0;  // a new page: not yet known to have conditional formats
    if (!IsDesignMode()) PrepareFillOutPage(document.get());
    CHtmlApplyCtrlDataFormat formats;
    IterateHtmlDoc(document.get(), &formats);
    if (!IsDesignMode()) SizeFillOutFields(document.get());
    // In design mode no control is to take the focus on load.
    m_focusFirstControl = !IsDesignMode();
    DisableListWindows();
    CHtmlElemOptSectSize sections;
    IterateHtmlDoc(document.get(), &sections);
    if (m_applyHyperlinksOnOpen) CheckHyperlinksOnOpen(document.get());
  }
  if (changed) InvalidateDocumentRect(nullptr);
}

void TFormView::PrepareFillOutPage(IHTMLDocument2* document) {
  CHtmlElemEnableCLVControls enable;
  IterateHtmlDoc(document, &enable);
  CHtmlElemMarkForReaders readers;
  IterateHtmlDoc(document, &readers);
  CHtmlSetHyperlinkRuntimeStyle hands;
  IterateHtmlDoc(document, &hands);
  AttachControlEvents(nullptr);
  AttachTableKeyboard(nullptr);
  // Formulas run before the charts and conditional formats, so that these work from the new
  // results; the formula paths are rebuilt because the page's elements are new.
  RecalculateFormulas(/*rebuildPaths=*/true);
  UpdateCharts();
  ApplyConditionalFormats();
  if (m_columnGrouping) {
    CHtmlApplyColGrouping grouping(m_formDoc ? m_formDoc->GetDataXmlDoc() : nullptr,
                                   CHtmlApplyColGrouping::EGrouping::kApply);
    IterateHtmlDoc(document, &grouping);
  }
  // Applies the states that ResetOptionalSectionStates recorded, so a section keeps its state when
  // the page is rendered again.
  CHtmlElemOptSectState sections(CHtmlElemOptSectState::kApply,
                                 GetDocument() ? GetDocument()->GetPropertyMap() : nullptr);
  IterateHtmlDoc(document, &sections);
}

// Once the values are formatted: the rotated-text fields take the height their text needs,
// and the text boxes that show a computed value get the tooltip of its result.
void TFormView::SizeFillOutFields(IHTMLDocument2* document) {
  CHtmlResetRotatedTextHeight heights;
  IterateHtmlDoc(document, &heights);
  // The walk gathers the fields and the heights are set afterwards, so the layout does not change
  // under the walk.
  heights.Apply();
  // The callback lets the tooltip pass reload a text box through the view.
  CHtmlUpdateTextBoxTooltip tooltips(m_formDoc ? m_formDoc->GetDataStore() : nullptr,
                                     [this](IHTMLElement* element) { ReloadControl(element); });
  IterateHtmlDoc(document, &tooltips);
}

// ---- The page protocol ---------------------------------------------------------------

bool TFormView::ProvideProtocolData(const std::u16string& url, const std::u16string& protocol,
                                    const std::u16string& domain, const std::u16string& item, VARIANT_BOOL& isBinary,
                                    std::string& data) {
  // The base class answers first; the domains below are reached only by requests it does not
  // handle.
  if (THtmlView::ProvideProtocolData(url, protocol, domain, item, isBinary, data)) return true;
  if (domain == u"form") {
    // Renders the page anew at each request, so the browser gets the document's present state. It
    // is sent as base64 and marked binary, unlike the blank page, which goes out as plain text.
    data = EncodeBase64(RenderedPage());
    isBinary = VARIANT_TRUE;
    return true;
  }
  if (domain == u"blank") {
    data = kBlankFormPage;
    isBinary = VARIANT_FALSE;
    return true;
  }
  // In any other domain the item names one of the document's storages, and without a name the
  // request is declined.
  if (item.empty()) return false;
  CDataStorages* storages = GetDocument() ? GetDocument()->GetStorages() : nullptr;
  CDataStorage* storage = storages ? storages->FindStorage(item.c_str()) : nullptr;
  // A missing or empty storage still counts as answered, with empty text, so the browser is not
  // told that the request failed.
  data = storage && storage->GetData() ? storage->GetData() : "";
  isBinary = storage && storage->GetType() == CDataStorage::ftBinary ? VARIANT_TRUE : VARIANT_FALSE;
  return true;
}

// Gives null for a document that is not a form, so a caller must check the result; otherwise the
// view is created under the given owner.
TBaseView* CreateFormView(vcl::TComponent* owner, presenters::IToolViewModelFactory* factory, CDocument* document) {
  if (!dynamic_cast<CFormDocument*>(document)) return nullptr;
  return vcl::New<TFormView>(owner, document, factory);
}
