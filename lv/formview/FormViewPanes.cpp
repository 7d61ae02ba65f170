// The form view's task panes: their pages, what each fills in, and the methods the pages
// call back.
#include <algorithm>

#include "core/document/CustomHelp.h"
#include "core/forms/DataSrcNames.h"
#include "core/forms/FormDoc.h"
#include "groundwork/HtmlStyle.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/ResourceUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/LvStrings.h"
#include "lv/dialogs/PasswordDialog.h"
#include "lv/dialogs/WizardFiles.h"
#include "lv/formdialogs/DocumentPropertyDialog.h"
#include "lv/formview/FormTaskPanes.h"
#include "lv/formview/FormView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ToolCoach.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/base/Locale.h"
#include "platform/base/SafeFiles.h"
#include "platform/base/Utf.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "presenters/tools/ToolViewModel.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlControlType.h"
#include "webtext/dom/HtmlEditStatus.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/dom/HtmlSelection.h"
#include "webtext/dom/HtmlSelectionFilters.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

using platform::ComPtr;

namespace {

// Holds the path that SetFormWizardListForTesting writes and LocaleFormWizards reads. The
// reference is to a static local, so a value set once stays for the life of the process; empty
// means the locale's own list is used.
std::string& WizardListOverride() {
  static std::string path;
  return path;
}

// FindElementByID hands over a reference, and Adopt takes it without adding another, so it is
// released once. A null page or an unknown id gives an empty pointer, which callers test before
// use.
ComPtr<IHTMLElement> PaneElement(IDispatch* page, const char16_t* id) {
  IHTMLElement* found = nullptr;
  if (!page || !FindElementByID(id, page, &found)) return {};
  return ComPtr<IHTMLElement>::Adopt(found);
}

// The text goes in as innerText, so markup characters in a control's name or formula show
// literally. An element the page lacks is skipped.
void SetElementText(IDispatch* page, const char16_t* id, const std::u16string& text) {
  if (auto element = PaneElement(page, id)) element->put_innerText(ATL::CComBSTR(text.c_str()));
}

// get_style returns a reference that this function owns and must release itself; the early return
// is taken only when there is none to release.
void SetPaneElementDisplay(IDispatch* page, const char16_t* id, bool shown) {
  auto element = PaneElement(page, id);
  IHTMLStyle* style = nullptr;
  if (!element || FAILED(element->get_style(&style)) || !style) return;
  style->put_display(ATL::CComBSTR(shown ? u"block" : u"none"));
  style->Release();
}

// A pane's state can be set before its page has loaded; the script call is then dropped, and
// OnDocumentComplete brings flags and page together later.
void RunPageScript(IHTMLDocument2* page, const char16_t* name) {
  if (page) HtmlExecScript(page, name, nullptr);
}

// Without a form page the mode counts as fill-out, so the panes then offer no design commands.
EWizardMode WizardModeOf(IHTMLDocument2* formPage) {
  return formPage && IsInDesignMode(formPage) ? EWizardMode::kDesign : EWizardMode::kFillOut;
}

// The flags are written after the shared overload has run, so the value given here is the one that
// stands.
void FillPaneInfo(TaskPaneInfo* info, const char16_t* title, const GUID& id, int flags) {
  FillPaneInfo(info, title, id);
  info->flags = flags;
}

// The currency symbol of a locale number; the text itself when it names no locale.
std::u16string CurrencySymbolOf(const std::u16string& localeNumber) {
  // Nine digits at most keep the sum below within 32 bits: the largest is 999,999,999, while ten
  // digits could overflow an LCID.
  if (localeNumber.empty() || localeNumber.size() > 9) return localeNumber;
  LCID lcid = 0;
  for (char16_t c : localeNumber) {
    // One character that is not an ASCII digit makes the whole text a literal symbol, returned
    // unchanged. For "1033" the number builds up as 1, 10, 103, 1033.
    if (!platform::IsAsciiDigit(c)) return localeNumber;
    lcid = lcid * 10 + static_cast<LCID>(c - u'0');
  }
  return platform::GetLocaleInfo(lcid, LOCALE_SCURRENCY).value_or(localeNumber);
}

// For text that is placed into HTML. Only the basic escaping is asked for: spaces, line breaks and
// dashes get no special treatment.
std::u16string Escaped(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false);
}

}  // namespace

// ---- Wizard lists ----------------------------------------------------------------------

std::vector<TFormWizard> FormWizardCaptions(std::string_view listXml, EWizardMode mode) {
  // Each early return gives an empty list, so callers can't tell a bad list from one without
  // wizards for the mode. For entries of type "form", "form/design", "form", fill-out mode yields
  // the numbers 1 and 3, and design mode yields 2.
  std::vector<TFormWizard> captions;
  if (listXml.empty() || listXml.size() > kMaxWizardListBytes) return captions;
  // The handle owns the parsed tree and its nodes, so captions are converted to strings of their
  // own before it goes out of scope.
  const groundwork::XmlDocHandle doc(ParseXML(listXml.data(), static_cast<int>(listXml.size())));
  _xmlNode* root = doc ? GetXMLRoot(doc.get()) : nullptr;
  if (!root || GetNodeName(root) != "Wizards") return captions;
  const char* wanted = mode == EWizardMode::kDesign ? "form/design" : "form";
  int number = 0;
  // The cap applies to the captions collected for this mode, not to the elements walked over.
  for (xmlNode* child = root->children; child && captions.size() < kMaxFormWizards; child = child->next) {
    if (child->type != XML_ELEMENT_NODE || GetNodeName(child) != "Wizard") continue;
    // Counted before the type is compared, so wizards of the other mode use up numbers too.
    // showWizard depends on this to find the wizard's place in the whole list. Text nodes,
    // comments and other elements are not counted.
    ++number;
    if (GetNodeAttrib(child, "type") == wanted)
      captions.push_back({platform::FromUtf8(GetNodeAttrib(child, "caption")), number});
  }
  return captions;
}

// The list is read from disk on each call, so an override set between two calls takes effect at
// the next. Any result but a complete read gives an empty list, and CFormTaskPane then hides its
// wizard link.
std::vector<TFormWizard> LocaleFormWizards(EWizardMode mode) {
  std::string path = WizardListOverride();
  if (path.empty()) path = platform::ToUtf8(groundwork::GetLocaleResourcePath(true)) + "Wizards/wizards.xml";
  std::string list;
  if (platform::ReadFileCapped(path, kMaxWizardListBytes, list) != platform::FileRead::kRead) return {};
  return FormWizardCaptions(list, mode);
}

// An empty path brings back the locale's list.
void SetFormWizardListForTesting(const std::string& path) { WizardListOverride() = path; }

// Turns a style string into one "name: value" line per declaration, in the order the map yields
// them. Name and value are both escaped because the result is inserted as HTML; only the <br> is
// meant as markup.
std::u16string FormatSummaryHtml(const std::u16string& format) {
  groundwork::StyleMap declarations;
  groundwork::ParseHtmlStyleString(format.c_str(), declarations);
  std::u16string html;
  for (const auto& [name, value] : declarations) {
    // The currency symbol may be stored as a locale number: "currency-symbol: 1033" is shown with
    // the dollar sign of US English, while a value that is already a symbol passes through.
    const std::u16string shown = name == u"currency-symbol" ? CurrencySymbolOf(value) : value;
    html += Escaped(name) + u": " + Escaped(shown) + u"<br>";
  }
  return html;
}

// ---- What the panes share --------------------------------------------------------------

void CFormPane::ShowHelp() { RunPaneHelp(m_help); }

// Works on m_page and m_help, so both must be set before it is called; the OnDocumentComplete
// methods store the page first.
void CFormPane::FillHelpText() { FillPaneHelpText(m_page.get(), m_help); }

// ---- Form Tasks ------------------------------------------------------------------------

const CDispatchEntry<CFormTaskPane>* CFormTaskPane::DispatchTable() {
  // Pairs the names the page's script calls with the methods that answer them, so a name changed
  // here must change in the page as well. DispEnd closes the table, and being static it outlives
  // the call that returns it.
  static const CDispatchEntry<CFormTaskPane> table[] = {
      DispEntry<&CFormTaskPane::showWizards>(u"showWizards"),
      DispEntry<&CFormTaskPane::showLayoutTable>(u"showLayoutTable"),
      DispEntry<&CFormTaskPane::showDataTable>(u"showDataTable"),
      DispEntry<&CFormTaskPane::showControlToolbar>(u"showControlToolbar"),
      DispEntry<&CFormTaskPane::showControlSummary>(u"showControlSummary"),
      DispEntry<&CFormTaskPane::showDataSharingSummary>(u"showDataSharingSummary"),
      DispEntry<&CFormTaskPane::showCoach>(u"showCoach"),
      DispEntry<&CFormTaskPane::showHelp>(u"showHelp"),
      DispEnd<CFormTaskPane>(),
  };
  return table;
}

void CFormTaskPane::GetInfo(TaskPaneInfo* info) { FillPaneInfo(info, u"Form Tasks", kFormTasksPaneId, kFormPaneFlag); }

void CFormTaskPane::GetPage(char* page) { WritePanePage(page, "form_tasks.htm"); }

// The view model's help is preferred when a model is set; otherwise the help already stored in
// m_help is used.
presenters::IHelpTaskPane* CFormTaskPane::HelpModel() {
  return m_model ? m_model->GetFormTasksTaskPaneViewModel() : m_help;
}

// Brings a newly loaded page in line with the form: coach link, visible links for the mode, and
// help text. It runs per page load, so whatever it sets must not rely on the state of an earlier
// page.
void CFormTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_page = document;
  FillPaneCoachLink(document, m_view ? m_view->GetDocument() : nullptr);
  auto formPage = m_view ? m_view->Document() : ComPtr<IHTMLDocument2>();
  const EWizardMode mode = WizardModeOf(formPage.get());
  m_design = mode == EWizardMode::kDesign;
  const bool wizards = !LocaleFormWizards(mode).empty();
  // The flags start as enabled for the new page. The first update with false then runs the disable
  // script, and one with true runs nothing.
  m_layoutTable = m_dataTable = m_control = true;
  // The insert links and the control summary are offered in design mode only.
  for (const char16_t* id : {u"layouttable", u"layout_blurb", u"datatable", u"data_blurb", u"insertcontrols",
                             u"insert_blurb", u"controlsummary", u"summary_blurb"})
    SetPaneElementDisplay(document, id, m_design);
  // The data sharing entries stay hidden in both modes.
  for (const char16_t* id : {u"datasharesummary", u"datashare_blurb"}) SetPaneElementDisplay(document, id, false);
  for (const char16_t* id : {u"wizards", u"wizards_blurb"}) SetPaneElementDisplay(document, id, wizards);
  // Has to come before FillHelpText, which reads m_help.
  m_help = HelpModel();
  FillHelpText();
}

// The reference is to one of the pane's three flags. Command updates call this again and again, so
// the script runs only when the state changes. The flag is stored even when there is no page yet;
// loading one resets it.
void CFormTaskPane::SetInsertState(bool& stored, bool on, const char16_t* enableScript, const char16_t* disableScript) {
  if (stored == on) return;
  RunPageScript(m_page.get(), on ? enableScript : disableScript);
  stored = on;
}

void CFormTaskPane::EnableInsertLayoutTable(bool on) {
  SetInsertState(m_layoutTable, on, u"on_enable_insert_layouttable", u"on_disable_insert_layouttable");
}

void CFormTaskPane::EnableInsertDataTable(bool on) {
  SetInsertState(m_dataTable, on, u"on_enable_insert_datatable", u"on_disable_insert_datatable");
}

void CFormTaskPane::EnableInsertControl(bool on) {
  SetInsertState(m_control, on, u"on_enable_insert_control", u"on_disable_insert_control");
}

void CFormTaskPane::showWizards() {
  if (m_view) m_view->ShowWizardPane();
}

// Focus moves from the pane to the form after the insertion, so the user can go on typing there.
void CFormTaskPane::showLayoutTable() {
  if (!m_view) return;
  m_view->InsertLayoutTable();
  m_view->FocusView();
}

void CFormTaskPane::showDataTable() {
  if (!m_view) return;
  m_view->InsertDataTable();
  m_view->FocusView();
}

void CFormTaskPane::showControlToolbar() {
  if (m_view) m_view->ShowControlTaskPane();
}

void CFormTaskPane::showControlSummary() {
  if (m_view) m_view->ShowControlSummaryPane();
}

// The coach pane or the coach's window; without a coach, the form's properties.
void CFormTaskPane::showCoach() {
  CDocument* document = m_view ? m_view->GetDocument() : nullptr;
  // The document was obtained through m_view, so a document that is not null means the view is
  // there too. OpenToolCoach does the opening itself; only its kNoCoach answer leads to the
  // properties dialog.
  if (document && OpenToolCoach(*document) == ECoachOpened::kNoCoach) m_view->ShowDocumentProperties();
}

// Asks HelpModel anew instead of using ShowHelp, so help does not depend on the page having
// completed and filled m_help.
void CFormTaskPane::showHelp() { RunPaneHelp(HelpModel()); }

// ---- Form Wizards ----------------------------------------------------------------------

const CDispatchEntry<CFormWizardTaskPane>* CFormWizardTaskPane::DispatchTable() {
  static const CDispatchEntry<CFormWizardTaskPane> table[] = {
      DispEntry<&CFormWizardTaskPane::showWizard>(u"showWizard"),
      DispEntry<&CFormWizardTaskPane::showHelp>(u"showHelp"),
      DispEnd<CFormWizardTaskPane>(),
  };
  return table;
}

void CFormWizardTaskPane::GetInfo(TaskPaneInfo* info) { FillPaneInfo(info, u"Form Wizards", kFormWizardsPaneId, 0); }

void CFormWizardTaskPane::GetPage(char* page) { WritePanePage(page, "form_wizards.htm"); }

// The list is kept in m_wizards because the page later hands back only the index it was given
// here. The indexes start at 0 and run without gaps over the wizards of this mode.
void CFormWizardTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_page = document;
  auto formPage = m_view ? m_view->Document() : ComPtr<IHTMLDocument2>();
  m_wizards = LocaleFormWizards(WizardModeOf(formPage.get()));
  for (size_t i = 0; i < m_wizards.size(); ++i) {
    // The script takes index, caption and picture by position, so their order in the call matters.
    // The index needs its variant type set by hand, as an unsigned 32-bit value.
    webtext::ScopedVariant index, caption(m_wizards[i].caption.c_str()), picture(u"none");
    index.v.vt = VT_UI4;
    index.v.ulVal = static_cast<ULONG>(i);
    HtmlExecScript(document, u"addWizard", nullptr, &index.v, &caption.v, &picture.v);
  }
}

// The page counts the wizards of its mode; the wizard viewer counts the whole list.
void CFormWizardTaskPane::showWizard(int index) {
  CEventHandler::Instance().SetValue(cmd::kFormInsertControl, index);
  // The index comes from the page, so it is checked against the list, and for a negative value
  // before the cast to size_t would make it huge. With the numbers 1 and 3 in m_wizards, index 1
  // finds 3 and passes 2, the place counted from 0.
  if (m_view && index >= 0 && static_cast<size_t>(index) < m_wizards.size())
    m_view->RunFormWizard(m_wizards[static_cast<size_t>(index)].number - 1);
}

void CFormWizardTaskPane::showHelp() {
  vcl::Application->HelpCommand(presenters::hcHelpContext, kFormWizardsHelpContext);
}

// ---- Insert Controls -------------------------------------------------------------------

const CDispatchEntry<CFormControlTaskPane>* CFormControlTaskPane::DispatchTable() {
  static const CDispatchEntry<CFormControlTaskPane> table[] = {
      DispEntry<&CFormControlTaskPane::insertControl>(u"insertControl"),
      DispEntry<&CFormControlTaskPane::showHelp>(u"showHelp"),
      DispEnd<CFormControlTaskPane>(),
  };
  return table;
}

void CFormControlTaskPane::GetInfo(TaskPaneInfo* info) {
  FillPaneInfo(info, u"Insert Controls", kFormControlsPaneId, kFormPaneFlag);
}

void CFormControlTaskPane::GetPage(char* page) { WritePanePage(page, "form_controls.htm"); }

void CFormControlTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_page = document;
  // Both links count as enabled on a new page, so the next command update disables those that do
  // not apply.
  m_control = m_optionalSection = true;
  FillHelpText();
}

// Compares with the stored state first, so that repeated command updates do not run the script
// each time.
void CFormControlTaskPane::EnableInsertControl(bool on) {
  if (m_control == on) return;
  RunPageScript(m_page.get(), on ? u"on_enable_insert_control" : u"on_disable_insert_control");
  m_control = on;
}

void CFormControlTaskPane::EnableInsertOptionalSection(bool on) {
  if (m_optionalSection == on) return;
  RunPageScript(m_page.get(), on ? u"on_enable_insert_optsection" : u"on_disable_insert_optsection");
  m_optionalSection = on;
}

void CFormControlTaskPane::insertControl(int kind) {
  // The kind is stored before InsertControl is called, since that method takes no argument for it.
  CEventHandler::Instance().SetValue(cmd::kFormInsertControl, kind);
  if (!m_view) return;
  m_view->InsertControl();
  m_view->FocusView();
}

void CFormControlTaskPane::showHelp() { ShowHelp(); }

// ---- Control Summary -------------------------------------------------------------------

const CDispatchEntry<CFormControlSummaryTaskPane>* CFormControlSummaryTaskPane::DispatchTable() {
  static const CDispatchEntry<CFormControlSummaryTaskPane> table[] = {
      DispEntry<&CFormControlSummaryTaskPane::showHelp>(u"showHelp"),
      DispEntry<&CFormControlSummaryTaskPane::editControl>(u"editControl"),
      DispEnd<CFormControlSummaryTaskPane>(),
  };
  return table;
}

void CFormControlSummaryTaskPane::GetInfo(TaskPaneInfo* info) {
  FillPaneInfo(info, u"Control Summary", kFormControlSummaryPaneId, 0);
}

void CFormControlSummaryTaskPane::GetPage(char* page) { WritePanePage(page, "form_control_summary.htm"); }

// A new page starts as disabled with no message. The next disabled state that carries a message
// therefore differs from the stored one and reaches the page without being forced.
void CFormControlSummaryTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_page = document;
  m_enabled = false;
  m_message.clear();
  FillHelpText();
}

void CFormControlSummaryTaskPane::SetEditPropertiesState(bool enabled, const std::u16string& message, EForce force) {
  // While the button is enabled the message plays no part, so a different one alone causes no
  // update. kForce-style calls aside, an unchanged state leaves the page untouched.
  if (force == EForce::kNo && enabled == m_enabled && (enabled || message == m_message)) return;
  auto button = PaneElement(m_page.get(), u"editproperties");
  // Returning before the state is stored means that a call made too early is not remembered, and
  // the next one tries again.
  if (!button) return;
  m_enabled = enabled;
  m_message = enabled ? std::u16string() : message;
  // An empty "disabled" still disables a button of the page: enabling removes it.
  if (enabled)
    button->removeAttribute(ATL::CComBSTR(u"disabled"), 0, nullptr);
  else
    SetHTMLNodeAttribute(button.get(), u"disabled", u"disabled");
  // Enabling has emptied m_message, so the same call that shows a message also clears the previous
  // one.
  webtext::ScopedVariant text(m_message.c_str());
  HtmlExecScript(m_page.get(), u"setErrorMessage", nullptr, &text.v);
}

namespace {

// The texts for the pane's fields. All are empty when no control is selected, which blanks the
// pane; format is still the raw style string that FormatSummaryHtml later expands.
struct TSummary {
  std::u16string type, name, dataType, sharing, readOnly, formula, format;
};

// The tests run from general to specific: the page body has no sharing text at all, a control
// without a data source shows "N", one marked invalid shows a message, and only then is the source
// turned into a readable path.
std::u16string SharingOf(IHTMLElement* control, CFormDocument* form) {
  ATL::CComBSTR tag;
  control->get_tagName(&tag.m_str);
  if (platform::EqualsNoCaseAscii(webtext::BstrText(tag), u"BODY")) return {};
  const std::u16string source = GetHTMLNodeAttributeText(control, u"clv:datasrc");
  if (source.empty()) return u"N";
  if (GetHTMLNodeAttributeText(control, u"clv:invalid-datasrc") == u"true")
    return LoadLvString(IDS_FORM_INVALID_DATA_SOURCE);
  // Without a form document the conversion gets a null data store.
  return DataSrcToUIPathName(source.c_str(), form ? form->GetDataStore() : nullptr);
}

TSummary SummaryOf(IHTMLElement* control, CFormDocument* form) {
  TSummary summary;
  if (!control) return summary;
  auto attribute = [control](const char16_t* name) { return GetHTMLNodeAttributeText(control, name); };
  summary.type = attribute(u"clv:control");
  // An optional section has its name left blank in the summary.
  if (summary.type != u"optionalsection") summary.name = attribute(u"clv:controlname");
  summary.dataType = attribute(u"clv:datatype");
  // Only the display changes: a formula of type decimal is shown as numeric, while other controls
  // keep their stored type name.
  if (summary.type == u"formula" && summary.dataType == u"decimal") summary.dataType = u"numeric";
  summary.sharing = SharingOf(control, form);
  // A missing attribute, or any value other than "true", reads as "N".
  summary.readOnly = attribute(u"clv:read-only") == u"true" ? u"Y" : u"N";
  summary.formula = attribute(u"clv:formula");
  summary.format = attribute(u"clv:format");
  return summary;
}

}  // namespace

// A null control gives an empty summary, so the fields of the previous selection are cleared
// rather than left standing.
void CFormControlSummaryTaskPane::UpdateSummary(IHTMLElement* control) {
  const TSummary summary = SummaryOf(control, m_view ? m_view->FormDocument() : nullptr);
  IHTMLDocument2* page = m_page.get();
  // The table points into summary, which must stay alive until the loop has run.
  const std::pair<const char16_t*, const std::u16string*> fields[] = {
      {u"control_type", &summary.type},       {u"control_name", &summary.name},  {u"data_type", &summary.dataType},
      {u"sharing_enabled", &summary.sharing}, {u"read_only", &summary.readOnly}, {u"formula", &summary.formula},
  };
  for (const auto& [id, value] : fields) SetElementText(page, id, *value);
  // The format alone is set as HTML, because FormatSummaryHtml has already escaped its values and
  // added line breaks. The other fields hold raw text and must go through SetElementText.
  SetElementHtml(page, u"format", FormatSummaryHtml(summary.format));
}

void CFormControlSummaryTaskPane::showHelp() { ShowHelp(); }

void CFormControlSummaryTaskPane::editControl() {
  if (m_view) m_view->OnPropertiesClick(nullptr);
}

// ---- Protect Document ------------------------------------------------------------------

const CDispatchEntry<CFormProtectionTaskPane>* CFormProtectionTaskPane::DispatchTable() {
  static const CDispatchEntry<CFormProtectionTaskPane> table[] = {
      DispEntry<&CFormProtectionTaskPane::showHelp>(u"showHelp"),
      DispEntry<&CFormProtectionTaskPane::protectDocument>(u"protectDocument"),
      DispEnd<CFormProtectionTaskPane>(),
  };
  return table;
}

void CFormProtectionTaskPane::GetInfo(TaskPaneInfo* info) {
  FillPaneInfo(info, u"Protect Document", kFormProtectionPaneId, 0);
}

void CFormProtectionTaskPane::GetPage(char* page) { WritePanePage(page, "form_protect_document.htm"); }

void CFormProtectionTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_page = document;
  // m_protected may have been set before there was a page, as AddPanes can do, so the sections are
  // set from it here.
  ShowSections();
  FillHelpText();
}

// Exactly one of the two sections is shown: the one to start protection or the one to end it.
void CFormProtectionTaskPane::ShowSections() {
  SetPaneElementDisplay(m_page.get(), u"start_section", !m_protected);
  SetPaneElementDisplay(m_page.get(), u"end_section", m_protected);
}

void CFormProtectionTaskPane::SetProtected(bool on) {
  if (on == m_protected) return;
  m_protected = on;
  ShowSections();
}

void CFormProtectionTaskPane::showHelp() { ShowHelp(); }

// The sections are not switched here. ChangeProtection ends by passing the document's actual state
// to SetProtected, which also covers a cancelled dialog.
void CFormProtectionTaskPane::protectDocument() {
  if (m_view) m_view->ChangeProtection();
}

// ---- The view's side -------------------------------------------------------------------

void TFormView::AddPane(ITaskPane* pane, bool show) {
  // Without a task pane service the call does nothing, so callers need no test of their own.
  if (ITaskPaneService* panes = TaskPanes()) panes->AddPane(pane, show);
}

void TFormView::ShowPane(ITaskPane* pane, int flags) {
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(pane, flags);
}

// A view without a document counts as unprotected, as does a protection value of 0.
bool TFormView::IsProtected() { return GetDocument() && GetDocument()->GetProtection() > 0; }

// Hands the panes to the host and shows the one last used. Its counterpart is RemovePanes, which
// records that pane and takes them out again.
void TFormView::AddPanes() {
  if (!TaskPanes()) return;
  AddPane(&m_panes->tasks, /*show=*/true);
  if (IsDesignMode()) {
    AddPane(&m_panes->controls, /*show=*/false);
    AddPane(&m_panes->summary, /*show=*/false);
  }
  CCustomHelp* coach = GetDocument() ? GetDocument()->GetCustomHelp() : nullptr;
  // A coach that has a separate window gets no pane.
  if (coach && coach->IsEnabled() && !coach->GetSeparateWindow()) {
    m_panes->coach.SetCustomHelp(coach, kToolCoachPaneGuid);
    AddPane(&m_panes->coach, /*show=*/false);
    // Remembered because the coach's settings may differ by the time the panes are removed.
    m_panes->coachAdded = true;
  }
  // Null until RemovePanes has recorded a pane, so the first time the form tasks are shown.
  if (!m_lastActivePane) m_lastActivePane = &m_panes->tasks;
  ShowPane(m_lastActivePane, IsInitialised() ? spOtherKindOnly : spShow);
  AddPane(&m_panes->protection, /*show=*/false);
  m_panes->protection.SetProtected(IsProtected());
}

// The coach content changed while the view is open. Only an active view has its panes in
// the host; activation adds the coach pane by the same rule.
void TFormView::OnCustomHelpNotify(CCustomHelp*, int hint, std::intptr_t) {
  ITaskPaneService* panes = TaskPanes();
  // While the coach is being destroyed nothing here may fetch or use it, so that notice is
  // dropped.
  if (!panes || !IsActive() || hint == kNotifyDestroying) return;
  CCustomHelp* coach = GetDocument() ? GetDocument()->GetCustomHelp() : nullptr;
  if (coach && coach->IsEnabled() && !coach->GetSeparateWindow()) {
    m_panes->coach.SetCustomHelp(coach, kToolCoachPaneGuid);
    AddPane(&m_panes->coach, /*show=*/false);
    m_panes->coachAdded = true;
    ShowPane(&m_panes->coach, spReload);
  } else {
    // The form tasks take over before the coach pane is removed, so the pane being shown is not
    // the one taken away.
    if (panes->GetActivePane() == &m_panes->coach) ShowPane(&m_panes->tasks, spShow);
    if (m_panes->coachAdded) panes->RemovePane(&m_panes->coach);
    m_panes->coachAdded = false;
  }
  // Reloaded in either case, because the tasks page carries the coach link that is filled when the
  // page completes.
  ShowPane(&m_panes->tasks, spReload);
}

void TFormView::RemovePanes() {
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  ITaskPane* const own[] = {&m_panes->tasks, &m_panes->wizards, &m_panes->controls, &m_panes->summary,
                            &m_panes->protection};
  // Read before any pane is removed, since removal can change what the host shows.
  ITaskPane* shown = panes->GetActivePane();
  // Only the view's own panes are remembered. If the coach pane or a pane of someone else was
  // showing, the earlier choice stands.
  if (std::find(std::begin(own), std::end(own), shown) != std::end(own)) m_lastActivePane = shown;
  // All five are removed whatever the mode, since the wizard, control and summary panes can also
  // be added on request by their Show methods.
  for (ITaskPane* pane : own) panes->RemovePane(pane);
  // The coach may have been switched meanwhile: the pane goes when the host took it.
  if (m_panes->coachAdded) panes->RemovePane(&m_panes->coach);
  m_panes->coachAdded = false;
}

// The panes of the mode just entered.
void TFormView::EnterModePanes(EHtmlPageMode mode) {
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  if (mode == EHtmlPageMode::kDesign) {
    panes->AddPane(&m_panes->controls, /*show=*/false);
    panes->AddPane(&m_panes->summary, /*show=*/false);
  } else {
    panes->RemovePane(&m_panes->controls);
    panes->RemovePane(&m_panes->summary);
  }
  // Taken out and added again so that it follows the design panes, the same order in which
  // AddPanes adds them.
  panes->RemovePane(&m_panes->protection);
  panes->AddPane(&m_panes->protection, /*show=*/false);
  panes->ShowPane(&m_panes->tasks, spShow);
}

// The pane is not among those AddPanes adds, so it is added here on request before it is shown.
void TFormView::ShowWizardPane() {
  AddPane(&m_panes->wizards, /*show=*/false);
  ShowPane(&m_panes->wizards, spShow);
}

void TFormView::ShowControlTaskPane() {
  AddPane(&m_panes->controls, /*show=*/false);
  ShowPane(&m_panes->controls, spShow);
}

void TFormView::ShowControlSummaryPane() {
  AddPane(&m_panes->summary, /*show=*/false);
  ShowPane(&m_panes->summary, spShow);
}

void TFormView::ShowDocumentProperties() { ShowToolPropertyDialog(*this, TDocumentPropertyDialog::spGeneral); }

void TFormView::FocusView() {
  if (auto document = Document()) HtmlSetFocus(document.get());
}

// The state is refreshed first, so the pane opens with the section that fits the document.
void TFormView::OnProtectClick(vcl::TObject*) {
  m_panes->protection.SetProtected(IsProtected());
  ShowPane(&m_panes->protection, spOpenDock);
}

// Used both to start and to end protection. Cancelling the dialog leaves mode and password as they
// were.
void TFormView::ChangeProtection() {
  CDocument* document = GetDocument();
  if (!document) return;
  // Protection without a password is lifted at once, with no dialog. A protected document with a
  // password, or an unprotected one, goes through the dialog.
  if (IsProtected() && std::u16string_view(document->GetPassword()).empty()) {
    document->SetProtection(0);
  } else {
    TPasswordDialog dialog(this);
    dialog.Setup(document->GetProtection(), document->GetPassword());
    if (dialog.ShowModal() == vcl::mrOk) {
      document->SetProtection(dialog.GetMode());
      // What is stored as the document's password is the hash from the dialog, and Setup receives
      // that stored value the next time.
      document->SetPassword(dialog.GetPasswordHash().c_str());
    }
  }
  m_panes->protection.SetProtected(IsProtected());
}

// The command update's part of the panes: the summary follows a single selected control,
// and in design mode the insert links follow what may be inserted at the caret.
void TFormView::UpdatePaneStates(const CHtmlEditStatus& status) {
  auto document = Document();
  TReleasedList<IHTMLElement> selected;
  CHtmlSelFilterCtrlAndImg filter;
  if (document) GetSelectedElements(document.get(), selected.items, &filter);
  bool control = false;
  // A single selected element need not be a form control, so its type is checked too. With none or
  // several selected, control stays false.
  if (selected.items.size() == 1) CheckSelectedControlType(selected.items[0], &control);
  CFormControlSummaryTaskPane& summary = m_panes->summary;
  // Passing null clears the summary, and the disabled button then comes with a prompt to select a
  // single control.
  summary.UpdateSummary(control ? selected.items[0] : nullptr);
  summary.SetEditPropertiesState(control, control ? u"" : LoadLvString(IDS_FORM_SELECT_SINGLE_CONTROL),
                                 CFormControlSummaryTaskPane::EForce::kNo);
  // In fill-out mode the insert links are hidden, so their state needs no update.
  if (!IsDesignMode()) return;
  m_panes->tasks.EnableInsertLayoutTable(status.canInsertLayoutTable);
  m_panes->tasks.EnableInsertDataTable(status.canInsertDataTable);
  m_panes->tasks.EnableInsertControl(status.canInsertControl);
  m_panes->controls.EnableInsertControl(status.canInsertControl);
  m_panes->controls.EnableInsertOptionalSection(status.canInsertOptionalSection);
}
