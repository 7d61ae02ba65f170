/*
 * Fills the home pane's page and carries out the actions its script asks for. When the document
 * has loaded, OnDocumentComplete puts the view model's HTML into the page's sections and hides
 * those not offered. Later the page calls back by name through the dispatch table, and the
 * handlers pass the work to the view model, its commands or the project service. The pane keeps no
 * list of recent files itself; a change is shown by reloading the page. Without a view model the
 * handlers that depend on it do nothing.
 */
#include "lv/mainwindow/HomePane.h"

#include <algorithm>
#include <cstring>

#include "core/document/LinkOpener.h"
#include "groundwork/ResourceUtil.h"
#include "lv/viewbase/ShellUtil.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/Ascii.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/MsHtml.h"
#include "platform/vcl/Cursors.h"
#include "platform/vcl/Forms.h"
#include "presenters/application/RecentFilesViewModel.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/GettingStartedTaskPaneViewModel.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"

namespace {

constexpr char kPanePage[] = "home.htm";

// The reference returned by getElementById is adopted, so the caller's ComPtr releases it. An id
// that the page lacks gives an empty pointer, which callers treat as a section to skip.
platform::ComPtr<IHTMLElement> ElementById(IHTMLDocument3* document, const char16_t* id) {
  IHTMLElement* element = nullptr;
  ATL::CComBSTR name(id);
  if (FAILED(document->getElementById(name, &element)) || !element) return {};
  return platform::ComPtr<IHTMLElement>::Adopt(element);
}

void SetInnerHtml(IHTMLDocument3* document, const char16_t* id, const char16_t* html) {
  if (auto element = ElementById(document, id)) {
    ATL::CComBSTR text(html ? html : u"");
    element->put_innerHTML(text);
  }
}

// The page's own "hideElement" hides the section (it stays in the page).
void HideSection(IHTMLDocument2* document, const char16_t* id) {
  VARIANT argument;
  platform::VariantInit(&argument);
  argument.vt = VT_BSTR;
  // The variant owns this string, so it is cleared only after the script call has returned.
  argument.bstrVal = platform::SysAllocString(id);
  HtmlExecScript(document, u"hideElement", nullptr, &argument);
  platform::VariantClear(&argument);
}

}  // namespace

const CDispatchEntry<CHomeTaskPane>* CHomeTaskPane::DispatchTable() {
  // These names are the contract with the page's script: renaming one here without changing the
  // page breaks its link. The end entry closes the table and must stay last.
  static const CDispatchEntry<CHomeTaskPane> kTable[] = {
      DispEntry<&CHomeTaskPane::OpenFile>(u"openFile"),
      DispEntry<&CHomeTaskPane::NewProject>(u"newProject"),
      DispEntry<&CHomeTaskPane::ShowHelp>(u"showHelp"),
      DispEntry<&CHomeTaskPane::ShowDemos>(u"showDemos"),
      DispEntry<&CHomeTaskPane::ShowGuide>(u"showGuide"),
      DispEntry<&CHomeTaskPane::ShowDashboard>(u"showDashboard"),
      DispEnd<CHomeTaskPane>(),
  };
  return kTable;
}

void CHomeTaskPane::GetInfo(TaskPaneInfo* info) {
  *info = TaskPaneInfo{};
  FillPaneInfo(info, kHomePaneTitle, kHomePaneGuid, tpfPageByLocation, 0);
}

void CHomeTaskPane::GetPage(char* page) { WritePanePage(page, kPanePage); }

void CHomeTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  auto document3 = webtext::QueryAs<IHTMLDocument3>(document, IID_IHTMLDocument3);
  if (!document3 || !m_viewModel) return;
  if (auto recent = ElementById(document3.get(), u"recent_files")) {
    // The list goes in front of what the element already holds instead of replacing it. Running
    // this twice on the same document would therefore show the list twice.
    ATL::CComBSTR where(u"afterBegin");
    const char16_t* html = m_viewModel->GetRecentFilesHtml();
    ATL::CComBSTR text(html ? html : u"");
    recent->insertAdjacentHTML(where, text);
  }
  if (m_viewModel->ShowsSamples())
    SetInnerHtml(document3.get(), u"samples_section", m_viewModel->GetSamplesHtml());
  else
    HideSection(document, u"samples_section");
  if (!m_viewModel->ShowsTemplates()) HideSection(document, u"templates_section");
  SetInnerHtml(document3.get(), u"online_resources_section", m_viewModel->GetOnlineResourcesHtml());
  // The script runs last, when the sections have their final content, so links inserted above are
  // already in the page.
  HtmlExecScript(document, u"reach_links", nullptr, nullptr);
}

void CHomeTaskPane::UpdateRecentFiles() {
  // Reloads only when this pane is the active one; an inactive pane is left as it is and not
  // brought to the front.
  auto* panes = TaskPanes();
  if (panes && panes->GetActivePane() == this) panes->ShowPane(this, spReload);
}

void CHomeTaskPane::ShowWebpage(const char16_t* address) { OpenWebPage(address); }

// The value is tested first: "Browse more files" opens the dialog whatever the kind.
void CHomeTaskPane::OpenFile(std::u16string kind, std::u16string value) {
  if (!m_viewModel) return;
  // The guard lives to the end of the method, so the cursor covers the whole opening, including
  // the dialog or command run below.
  vcl::TCursorGuard hourglass;
  presenters::ICommand* open = m_viewModel->GetOpenCommand();
  if (value == kBrowseMoreFiles) {
    // Executing without arguments names no file, which makes the same command that opens samples
    // show its dialog.
    if (open) open->Execute(nullptr);
  } else if (kind == u"sample_file") {
    presenters::COpenCommandArgs args(value.c_str());
    if (open) open->Execute(&args);
  } else if (kind == u"recent_file") {
    presenters::IRecentFilesViewModel* recent = m_viewModel->GetRecentFilesViewModel();
    // The value identifies an entry of the recent files; when there is no list or no matching
    // command, nothing is opened.
    if (presenters::ICommand* command = recent ? recent->FindCommand(value.c_str()) : nullptr)
      command->Execute(nullptr);
  }
}

void CHomeTaskPane::NewProject(std::u16string templateName) {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  if (!projects) return;
  // The call requires a place for the new document, but the pane has no further use for it.
  CDocument* document = nullptr;
  projects->NewProject(u"Project", templateName.c_str(), &document);
}

void CHomeTaskPane::ShowHelp() {
  // Both the command and its context come from the view model; the application object may be
  // missing, and then the request is dropped.
  if (m_viewModel && vcl::Application)
    vcl::Application->HelpCommand(static_cast<WORD>(m_viewModel->GetHelpCommand()), m_viewModel->GetHelpContext());
}

void CHomeTaskPane::ShowDemos() {
  if (m_viewModel) m_viewModel->ShowWebcasts();
}

void CHomeTaskPane::ShowGuide() {
  if (m_viewModel) m_viewModel->ShowGuide();
}

void CHomeTaskPane::ShowDashboard() {
  if (m_viewModel) m_viewModel->ShowDashboard();
}
