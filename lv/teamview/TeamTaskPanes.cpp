// The team view's task panes: the member tasks and the additional data of one member.

#include "lv/teamview/TeamTaskPanes.h"

#include <memory>
#include <string>
#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/team/TeamDocument.h"
#include "groundwork/HtmlUtil.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/htmlview/HtmlViewUtils.h"
#include "lv/teamview/TeamView.h"
#include "lv/viewbase/CustomFieldRows.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/NxGrid.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

namespace {

// The catalog gives the control type as text, so it is compared as a string and not as a number.
constexpr char16_t kMemoControl[] = u"4";
constexpr int kClickEvent = 1;

// For text shown in the page: spaces, line breaks and dashes are converted as well, so a caption
// keeps its layout.
std::u16string Escaped(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/true, /*lineBreaks=*/true, /*dashes=*/true);
}

// An attribute value: only what ends or breaks the quoted value is replaced.
std::u16string AttributeText(const std::u16string& text) {
  return groundwork::HtmlEscape(text.c_str(), /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false);
}

// The names come back in the order of the catalog's property list. A null catalog gives an empty
// list, so callers may pass the result of a failed lookup straight in.
std::vector<std::u16string> MemoFields(CCatalogItem* catalog) {
  std::vector<std::u16string> fields;
  if (!catalog) return fields;
  for (const std::u16string& name : catalog->GetPropertyList())
    if (catalog->GetPropertyFlag(name.c_str(), PF_CONTROLTYPE, nullptr) == kMemoControl) fields.push_back(name);
  return fields;
}

// The pointer stays empty without a document, so callers test the result before using it.
platform::ComPtr<IHTMLElement> Element(IHTMLDocument2* document, const std::u16string& id) {
  platform::ComPtr<IHTMLElement> element;
  if (document) FindElementByID(id, document, ComOut(element));
  return element;
}

void RunScript(IHTMLDocument2* document, const char16_t* name, const std::u16string& argument) {
  if (!document) return;
  webtext::ScopedVariant a(argument.c_str());
  HtmlExecScript(document, name, nullptr, &a.v);
}

void SetInnerHtml(IHTMLDocument2* document, const char16_t* id, const std::u16string& html) {
  if (auto element = Element(document, id)) element->put_innerHTML(ATL::CComBSTR(html.c_str()));
}

}  // namespace

// The areas are created empty; Refresh puts the member's text into them afterwards. A null catalog
// gives an empty string, which clears the section when it is set.
std::u16string BuildTeamCustomSection(CCatalogItem* custom) {
  std::u16string html;
  for (const std::u16string& name : MemoFields(custom)) {
    // The browser undoes the attribute escaping before the script engine reads the string literal.
    // The script escaping is therefore applied first and the attribute escaping around it; the
    // other way round, a quote in a field name could end the literal.
    html += u"<span height=\"35px\" class=\"customheadernotab\" onclick=\"editData('" +
            AttributeText(ScriptStringText(name)) + u"')\">";
    // The caption shows the display name, but the click handler above and the area's id below
    // carry the property name, because editData and Refresh look the field up by that.
    html += Escaped(custom->GetPropertyFlag(name.c_str(), PF_UINAME, nullptr));
    html += u":</span><TEXTAREA id=\"" + AttributeText(name) +
            u"\"class=\"editbox\" onblur=\"on_blur(this);\" style=\"HEIGHT: 45px; width=100%\" "
            u"rows=\"1\"></TextArea>\r\n<br/>";
  }
  return html;
}

// ---- Team Member Tasks ----

const CDispatchEntry<CTeamTaskPane>* CTeamTaskPane::DispatchTable() {
  using P = CTeamTaskPane;
  // The page's script calls the methods by these strings, so a name changed here has to change in
  // the page too.
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::add>(u"add"),
      DispEntry<&P::addFromAddressBook>(u"addFromAddressBook"),
      DispEntry<&P::addFromFile>(u"addFromFile"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEntry<&P::propertiesClick>(u"propertiesClick"),
      DispEntry<&P::addNewClick>(u"addNewClick"),
      DispEntry<&P::additionalDataClick>(u"additionalDataClick"),
      DispEnd<P>(),
  };
  return table;
}

void CTeamTaskPane::GetInfo(TaskPaneInfo* info) {
  if (!info) return;
  FillPaneInfo(info, LoadLvString(IDS_TEAM_PANE_TASKS).c_str(), kTeamTaskPaneId, tpfPageByLocation);
}

void CTeamTaskPane::GetElementEvents(const char16_t* elementId, int* events) {
  // The bit is added to what the caller already has in events; the other bits stay as they are.
  if (events && elementId && std::u16string_view(elementId) == u"comments") *events |= kClickEvent;
}

void CTeamTaskPane::GetPage(char* page) { WritePanePage(page, "team_tasks.htm"); }

void CTeamTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_document = document;
  m_blocks.Forget();
  FillPaneHelpText(m_document.get(), m_viewModel);
}

// UpdateTaskPane passes true for exactly one selected row that is not the input row. With none or
// several selected, both blocks are hidden.
void CTeamTaskPane::UpdateCommands(bool single) {
  m_blocks.Show(m_document.get(), u"properties", single, u"inline");
  m_blocks.Show(m_document.get(), u"properties_blurb", single);
}

// The links run the view's own handlers, mostly the same ones as its menu items, so a change to
// such a handler affects both.
void CTeamTaskPane::add() {
  if (m_view) m_view->OnNewClick();
}
void CTeamTaskPane::addFromAddressBook() {
  if (m_view) m_view->OnAddFromAddressBook();
}
void CTeamTaskPane::addFromFile() {
  if (m_view) m_view->OnActionsImportClick();
}
void CTeamTaskPane::showHelp() { RunPaneHelp(m_viewModel); }
void CTeamTaskPane::propertiesClick() {
  if (m_view) m_view->OnPropertiesClick();
}
// Despite the name, this adds a column (a new field), not a team member; add does that.
void CTeamTaskPane::addNewClick() {
  if (m_view) m_view->OnNewField();
}
void CTeamTaskPane::additionalDataClick() {
  if (m_view) m_view->OnAdditionalDataClick();
}

// ---- Additional Data ----

const CDispatchEntry<CTeamAdditionalDataPane>* CTeamAdditionalDataPane::DispatchTable() {
  using P = CTeamAdditionalDataPane;
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEntry<&P::SetValue>(u"SetValue"),
      DispEntry<&P::editData>(u"editData"),
      DispEnd<P>(),
  };
  return table;
}

void CTeamAdditionalDataPane::GetInfo(TaskPaneInfo* info) {
  if (!info) return;
  FillPaneInfo(info, LoadLvString(IDS_GRID_PANE_TITLE).c_str(), kTeamAdditionalDataPaneId, tpfPageByLocation);
}

void CTeamAdditionalDataPane::GetPage(char* page) { WritePanePage(page, "team_additionaldata.htm"); }

// The section is built before Refresh, because Refresh finds the text areas by id and skips those
// that are not in the page yet. A null document keeps the one already held.
void CTeamAdditionalDataPane::OnDocumentComplete(IHTMLDocument2* document) {
  if (document) m_document = document;
  BuildCustomSection();
  Refresh();
}

void CTeamAdditionalDataPane::BuildCustomSection() {
  // The section lists the fields of the catalog attached to the team catalog. If either is
  // missing, the section is set to empty.
  CCatalogTeamMember* team = m_view ? m_view->TeamCatalog() : nullptr;
  CCatalogItem* custom = team ? team->GetAttachedCatalogItem() : nullptr;
  if (m_view) SetInnerHtml(m_document.get(), u"custom_section", BuildTeamCustomSection(custom));
}

void CTeamAdditionalDataPane::ShowTeamMember(CTeamMember* member, const std::u16string& message, bool force) {
  // OnUpdateCommands gets here repeatedly with force off. Without this test each of those calls
  // would run Refresh, which would overwrite what the user is typing in an area with the stored
  // text.
  if (member == m_member && !force && message == m_message) return;
  m_member = member;
  m_message = message;
  Refresh();
}

// Has to run while the edited member is still the view's single selection, because SetValue drops
// text that arrives after the selection has moved.
void CTeamAdditionalDataPane::SavePaneState() {
  if (m_document) HtmlExecScript(m_document.get(), u"savePaneState", nullptr);
}

void CTeamAdditionalDataPane::Refresh() {
  if (!m_document || !m_view) return;
  // The member is read from the view again, so the one given to ShowTeamMember serves only for its
  // comparison. While the view is synchronising this yields null; the next update then sees a
  // different member and fills the areas.
  m_member = m_view->GetSingleSelectedMember();
  CDataItem* item = m_member;
  // These names come from the team catalog itself, not from the attached one that the custom
  // section is built from. A memo field without an area in the page is passed over.
  for (const std::u16string& name : MemoFields(m_view->TeamCatalog())) {
    auto box = Element(m_document.get(), name);
    if (!box) continue;
    if (item) {
      box->put_innerText(ATL::CComBSTR(item->GetProperty(name.c_str(), CDataItem::paoPlainText).c_str()));
      // In HTML the mere presence of the attribute disables the area, whatever its value, so it is
      // removed rather than set to false.
      box->removeAttribute(ATL::CComBSTR(u"disabled"), 0, nullptr);
    } else {
      box->put_innerText(ATL::CComBSTR(u""));
      webtext::ScopedVariant disabled(u"disabled");
      box->setAttribute(ATL::CComBSTR(u"disabled"), disabled.v, 0);
    }
  }
  // An empty message is sent too, so that the page learns when the previous one no longer applies.
  RunScript(m_document.get(), u"setErrorMessage", m_message);
  FillPaneHelpText(m_document.get(), m_viewModel, u"helptext");
}

void CTeamAdditionalDataPane::showHelp() { RunPaneHelp(m_viewModel); }

// Blanks at the ends do not count as a change; a changed text is stored as typed.
void CTeamAdditionalDataPane::SetValue(const std::u16string& name, const std::u16string& text) {
  // m_member is the member whose text the areas were filled with. If the selection has moved on
  // since, the text belongs to neither the new member nor a valid edit and is dropped.
  if (!m_view || !m_member || m_member != m_view->GetSingleSelectedMember()) return;
  CDataItem* item = m_member;
  const std::u16string current = item->GetProperty(name.c_str(), CDataItem::paoPlainText);
  // With "abc" stored, "abc " returns here without an undo step, while "abcd " goes on and is
  // stored with its trailing blank.
  if (groundwork::Trim(current.c_str()) == groundwork::Trim(text.c_str())) return;
  // The undo record is pushed first, while the member still holds the old text.
  m_view->PushMemberUndo(m_member);
  item->SetProperty(name.c_str(), text.c_str());
}

void CTeamAdditionalDataPane::editData(const std::u16string& name) {
  if (m_view) m_view->RunFieldDialog(name);
}

// ---- The view's pane work ----

namespace {}  // namespace

void TTeamView::UpdateTaskPane(bool force) {
  ITaskPaneService* panes = TaskPanes();
  if (!panes) return;
  // The input row has no member behind it, so a selection resting there counts as nothing
  // selected.
  const int selected = gvTeam->InputSelected() ? 0 : gvTeam->SelectedCount();
  // While the tasks pane is active the data pane is left as it was; it catches up at the first
  // update after it becomes active.
  if (panes->GetActivePane() == m_taskPane.get()) return m_taskPane->UpdateCommands(selected == 1);
  if (selected == 1) return m_dataPane->ShowTeamMember(GetSingleSelectedMember(), u"", force);
  // With three rows selected, for example, the pane gets no member and the text asking for a
  // single one. There is no member data to read again, so force is not passed on.
  m_dataPane->ShowTeamMember(nullptr, LoadLvString(IDS_TEAM_SELECT_SINGLE), false);
}

void TTeamView::OnAdditionalDataClick() {
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(m_dataPane.get(), spOpenDock);
}

// Runs before the grid moves its selection, so the old member is still the single selection when
// the page posts its text and SetValue accepts it. Selecting the same row again posts nothing.
void TTeamView::OnGridBeforeSelect(int row) {
  ITaskPaneService* panes = TaskPanes();
  if (panes && row != gvTeam->SelectedRow() && panes->GetActivePane() == m_dataPane.get()) m_dataPane->SavePaneState();
}
