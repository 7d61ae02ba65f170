/*
 * Connects two HTML side panes to the task view: one offers commands, the other edits the texts of
 * the single selected task. Scripts in the pages call the pane methods by name through the
 * dispatch tables. On the summary pane, Refresh carries values from the task into the page, and
 * the Set methods carry edits back, with an undo step before each real change. Both panes need
 * their loaded document, which OnDocumentComplete stores. TTaskView's methods at the end decide
 * which pane to update as the selection changes.
 */
#include "lv/taskview/TaskTaskPanes.h"

#include <vector>

#include "core/catalog/CatalogItem.h"
#include "core/catalog/CatalogProperty.h"
#include "core/tasks/Task.h"
#include "groundwork/StringUtil.h"
#include "lv/LvStrings.h"
#include "lv/taskview/TaskView.h"
#include "lv/viewbase/CustomFieldRows.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/TaskPaneService.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "lv/viewbase/ViewServices.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/NxGrid.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/TaskPaneViewModel.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/dom/HtmlQuery.h"
#include "webtext/io/HtmlControlState.h"
#include "webtext/io/HtmlUtil.h"

namespace {

std::u16string Escaped(const std::u16string& text) {
  return HtmlEscape(text, /*spaces=*/false, /*lineBreaks=*/false, /*dashes=*/false);
}

// Lists the custom fields whose control type is "4". Building the boxes and filling them both go
// through this list, so every box that is created is also filled.
std::vector<std::u16string> MemoFields(CCatalogItem* custom) {
  std::vector<std::u16string> fields;
  if (!custom) return fields;
  for (const std::u16string& key : custom->GetPropertyList())
    if (custom->GetPropertyFlag(key.c_str(), PF_CONTROLTYPE, nullptr) == u"4") fields.push_back(key);
  return fields;
}

// Any missing link in the chain from view to document to catalog gives null, which MemoFields
// turns into an empty list.
CCatalogItem* TaskCustomCategory(TTaskView* view) {
  CTaskDocument* tasks = view ? view->GetTaskDocument() : nullptr;
  CCatalogTask* category = tasks ? tasks->GetCatalogItem() : nullptr;
  return category ? category->GetAttachedCatalogItem() : nullptr;
}

platform::ComPtr<IHTMLElement> Element(IHTMLDocument2* document, const std::u16string& id) {
  IHTMLElement* element = nullptr;
  if (!document || !FindElementByID(id, document, &element)) return {};
  // Takes over the reference that FindElementByID handed out instead of adding another, so the
  // element is released exactly once.
  return platform::ComPtr<IHTMLElement>::Adopt(element);
}

void RunScript(IHTMLDocument2* document, const char16_t* name, const std::u16string& argument) {
  webtext::ScopedVariant text(argument.c_str());
  HtmlExecScript(document, name, nullptr, &text.v);
}

// The text of a box: a text area's current value (what the user typed), else the
// element's inner text.
std::u16string BoxText(IHTMLElement* box) {
  // The text area is asked first because its inner text need not reflect what the user has typed.
  // A failed read gives an empty text.
  ATL::CComBSTR text;
  if (auto area = webtext::QueryAs<IHTMLTextAreaElement>(box, IID_IHTMLTextAreaElement)) {
    if (FAILED(area->get_value(&text.m_str))) return {};
  } else if (!box || FAILED(box->get_innerText(&text.m_str))) {
    return {};
  }
  return webtext::BstrText(text);
}

// An enabled box with the text, or a disabled empty one. A text area's value is set too,
// since it no longer follows its content once the user has typed into it.
void FillBox(IHTMLElement* box, const std::u16string* text) {
  // A null `text` means that there is no task to edit and disables the box; a pointer to an empty
  // string is a task with nothing entered, and its box stays enabled.
  if (!box) return;
  const ATL::CComBSTR shown(text ? text->c_str() : u"");
  if (text) {
    box->removeAttribute(ATL::CComBSTR(u"disabled"), 0, nullptr);
  } else {
    webtext::ScopedVariant disabled(u"disabled");
    box->setAttribute(ATL::CComBSTR(u"disabled"), disabled.v, 0);
  }
  box->put_innerText(shown);
  if (auto area = webtext::QueryAs<IHTMLTextAreaElement>(box, IID_IHTMLTextAreaElement)) area->put_value(shown);
}

std::u16string Trimmed(const std::u16string& text) { return groundwork::Trim(text.c_str()); }

}  // namespace

std::u16string BuildTaskMemoSection(CCatalogItem* custom) {
  std::u16string html;
  for (const std::u16string& name : MemoFields(custom)) {
    // The field name sits inside a quoted script argument here and in an HTML attribute further
    // down, so each place needs its own kind of escaping.
    html +=
        u"<span height=\"35px\" class=\"customheadernotab\" onclick=\"editData('" + ScriptStringText(name) + u"')\">";
    html += Escaped(custom->GetPropertyFlag(name.c_str(), PF_UINAME, nullptr));
    // The field name doubles as the element's ID, and Refresh finds the box again by that name.
    html += u":</span><TEXTAREA id=\"" + Escaped(name) +
            u"\" class=\"editbox\" onblur=\"on_blur(this);\" style=\"HEIGHT: 45px; width=100%\" "
            u"rows=\"1\"></TextArea>\r\n<br/>";
  }
  return html;
}

// ---- Task Tasks ----

const CDispatchEntry<CTaskTaskPane>* CTaskTaskPane::DispatchTable() {
  using P = CTaskTaskPane;
  // The strings are the names the page's script calls, so renaming one breaks the page without a
  // compile error. DispEnd must stay last, as it ends the table.
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::addNewTask>(u"addNewTask"),
      DispEntry<&P::showSummary>(u"showSummary"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEntry<&P::notifyAssignee>(u"notifyAssignee"),
      DispEntry<&P::showProperties>(u"showProperties"),
      DispEntry<&P::addNewClick>(u"addNewClick"),
      DispEnd<P>(),
  };
  return table;
}

void CTaskTaskPane::GetInfo(TaskPaneInfo* info) {
  if (!info) return;
  FillPaneInfo(info, u"Task Tasks", kTaskTasksPaneId, tpfPageByLocation);
}

void CTaskTaskPane::GetPage(char* page) { WritePanePage(page, "tasks_tasks.htm"); }

void CTaskTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  m_document = document;
  // A newly loaded page starts with its own block states, so what was remembered for the previous
  // page is dropped before the first Show.
  m_blocks.Forget();
  const bool single = m_view && m_view->Grid()->SelectedCount() == 1;
  m_blocks.Show(m_document.get(), u"properties", single, u"inline");
  m_blocks.Show(m_document.get(), u"properties_blurb", single);
  FillPaneHelpText(document, m_viewModel);
}

void CTaskTaskPane::UpdateCommands(bool single, bool any) {
  // Selection changes can arrive before the page has loaded; OnDocumentComplete sets the
  // properties blocks from the selection itself.
  if (!m_document) return;
  m_blocks.Show(m_document.get(), u"properties", single, u"inline");
  m_blocks.Show(m_document.get(), u"properties_blurb", single);
  presenters::ICommand* notify = m_viewModel ? m_viewModel->GetNotifyAssigneeCommand() : nullptr;
  // Notifying works on any selection, properties on exactly one task. With three tasks selected
  // the properties link is hidden, while the notify link depends on the command.
  presenters::CNotifyAssigneeCommandArgs args(any);
  const bool enabled = notify && notify->IsEnabled(&args);
  m_blocks.Show(m_document.get(), u"notify", enabled);
  m_blocks.Show(m_document.get(), u"notify_blurb", enabled);
}

void CTaskTaskPane::addNewTask() {
  if (m_view) m_view->OnNewClick();
}
void CTaskTaskPane::showSummary() {
  if (m_view) m_view->OnTaskSummaryClick();
}
void CTaskTaskPane::showHelp() { RunPaneHelp(m_viewModel); }
void CTaskTaskPane::notifyAssignee() {
  presenters::ICommand* notify = m_viewModel ? m_viewModel->GetNotifyAssigneeCommand() : nullptr;
  // Claims a selection without checking, because UpdateCommands shows the link only while the
  // command is enabled for the current one.
  presenters::CNotifyAssigneeCommandArgs args(/*hasSelection=*/true);
  if (notify) notify->Execute(&args);
}
void CTaskTaskPane::showProperties() {
  if (m_view) m_view->OnPropertiesClick();
}
void CTaskTaskPane::addNewClick() {
  if (m_view) m_view->OnNewField();
}

// ---- Additional Data ----

const CDispatchEntry<CTaskSummaryTaskPane>* CTaskSummaryTaskPane::DispatchTable() {
  using P = CTaskSummaryTaskPane;
  static const CDispatchEntry<P> table[] = {
      DispEntry<&P::SetDescription>(u"SetDescription"),
      DispEntry<&P::SetComments>(u"SetComments"),
      DispEntry<&P::showHelp>(u"showHelp"),
      DispEntry<&P::SetValue>(u"SetValue"),
      DispEntry<&P::editData>(u"editData"),
      DispEnd<P>(),
  };
  return table;
}

void CTaskSummaryTaskPane::GetInfo(TaskPaneInfo* info) {
  if (!info) return;
  FillPaneInfo(info, LoadLvString(IDS_GRID_PANE_TITLE).c_str(), kTaskSummaryPaneId, tpfPageByLocation);
}

void CTaskSummaryTaskPane::GetPage(char* page) { WritePanePage(page, "tasks_summary.htm"); }

void CTaskSummaryTaskPane::OnDocumentComplete(IHTMLDocument2* document) {
  // A null document keeps the one already held.
  if (document) m_document = document;
  // The custom boxes must exist before Refresh looks them up by ID to fill them.
  BuildCustomSection();
  Refresh();
}

void CTaskSummaryTaskPane::BuildCustomSection() {
  auto section = Element(m_document.get(), u"custom_section");
  if (section) section->put_innerHTML(ATL::CComBSTR(BuildTaskMemoSection(TaskCustomCategory(m_view)).c_str()));
}

void CTaskSummaryTaskPane::ShowTask(CTask* task, const std::u16string& message, EShowTask show) {
  // Skips the refill when nothing differs. kForce is for the case where the task is the same but
  // its contents may have changed, which comparing pointers can't reveal.
  if (task == m_task && show == EShowTask::kIfChanged && message == m_message) return;
  m_task = task;
  m_message = message;
  Refresh();
}

void CTaskSummaryTaskPane::Refresh() {
  // Until the page is loaded, the message set by ShowTask simply waits in its field;
  // OnDocumentComplete calls Refresh and it appears then.
  if (!m_document) return;
  // Reads the selection afresh, so the pane shows the task selected now even if ShowTask last
  // recorded another.
  m_task = m_view ? m_view->GetSingleSelectedTask() : nullptr;
  const std::u16string description = m_task ? m_task->GetDescription(false) : u"";
  const std::u16string comments = m_task ? m_task->GetComments(false) : u"";
  FillBox(Element(m_document.get(), u"description").get(), m_task ? &description : nullptr);
  FillBox(Element(m_document.get(), u"comments").get(), m_task ? &comments : nullptr);
  for (const std::u16string& name : MemoFields(TaskCustomCategory(m_view))) {
    const std::u16string value = m_task ? m_task->GetProperty(name.c_str(), CDataItem::paoPlainText) : u"";
    FillBox(Element(m_document.get(), name).get(), m_task ? &value : nullptr);
  }
  // Sent even when empty, so that a message from an earlier selection doesn't remain.
  RunScript(m_document.get(), u"setErrorMessage", m_message);
  FillPaneHelpText(m_document.get(), m_viewModel, u"helptext");
}

void CTaskSummaryTaskPane::SavePaneState() {
  if (m_document) HtmlExecScript(m_document.get(), u"savePaneState", nullptr);
}

std::u16string CTaskSummaryTaskPane::ElementText(const char16_t* id) const {
  return BoxText(Element(m_document.get(), id).get());
}

std::u16string CTaskSummaryTaskPane::GetDescriptionText() const { return ElementText(u"description"); }
std::u16string CTaskSummaryTaskPane::GetCommentsText() const { return ElementText(u"comments"); }

// Guards the write-back against late calls: text typed for one task may arrive after the selection
// has moved, and must not land in the newly selected task. The remembered pointer is only compared
// here, not followed.
bool CTaskSummaryTaskPane::EditsShownTask() const {
  return m_view && m_task && m_task == m_view->GetSingleSelectedTask();
}

void CTaskSummaryTaskPane::WriteText(ETaskText which, const std::u16string& text) {
  if (!EditsShownTask()) return;
  const std::u16string trimmed = Trimmed(text);
  const bool description = which == ETaskText::kDescription;
  // Text that differs only in surrounding blanks counts as unchanged: "Call " against "Call"
  // returns here and leaves no empty undo step.
  if (Trimmed(description ? m_task->GetDescription(false) : m_task->GetComments(false)) == trimmed) return;
  // Has to come before the change, so that the undo step holds the old text.
  m_view->PushTaskUndo(m_task);
  if (description)
    m_task->SetDescription(trimmed.c_str(), /*rich=*/false);
  else
    m_task->SetComments(trimmed.c_str(), /*rich=*/false);
}

void CTaskSummaryTaskPane::SetDescription(const std::u16string& text) { WriteText(ETaskText::kDescription, text); }
void CTaskSummaryTaskPane::SetComments(const std::u16string& text) { WriteText(ETaskText::kComments, text); }
void CTaskSummaryTaskPane::showHelp() { RunPaneHelp(m_viewModel); }

// Memo texts keep their blanks; only the comparison trims.
void CTaskSummaryTaskPane::SetValue(const std::u16string& name, const std::u16string& text) {
  if (!EditsShownTask()) return;
  // Same test as in WriteText, so a change to the outer blanks alone is not written.
  if (Trimmed(m_task->GetProperty(name.c_str(), CDataItem::paoPlainText)) == Trimmed(text)) return;
  m_view->PushTaskUndo(m_task);
  m_task->SetProperty(name.c_str(), text.c_str(), CDataItem::paoDefault);
}

// Called when the user clicks a field caption written by BuildTaskMemoSection.
void CTaskSummaryTaskPane::editData(const std::u16string& name) {
  if (m_view) m_view->RunFieldDialog(name);
}

// ---- The view's side ----

namespace {}  // namespace

bool TTaskView::SummaryPaneShown() const {
  ITaskPaneService* panes = TaskPanes();
  return panes && m_summaryPane && panes->GetActivePane() == m_summaryPane.get();
}

void TTaskView::UpdateTaskPanes(bool force) {
  ITaskPaneService* panes = TaskPanes();
  if (!panes || !m_summaryPane) return;
  const int selected = gvTasks->SelectedCount();
  // Only the active pane is updated. When it isn't the summary pane, the command pane gets the two
  // facts it needs: exactly one row selected, and at least one.
  if (panes->GetActivePane() != m_summaryPane.get()) return m_tasksPane->UpdateCommands(selected == 1, selected > 0);
  const auto show = force ? CTaskSummaryTaskPane::EShowTask::kForce : CTaskSummaryTaskPane::EShowTask::kIfChanged;
  if (selected == 1)
    m_summaryPane->ShowTask(RowTask(gvTasks->SelectedRow()), u"", show);
  else
    m_summaryPane->ShowTask(nullptr, kSelectSingleTaskMessage, show);
}

void TTaskView::OnTaskSummaryClick() {
  if (ITaskPaneService* panes = TaskPanes()) panes->ShowPane(m_summaryPane.get(), spOpenDock);
}

// Text typed into the summary pane becomes an undo step of its own before an undo runs.
void TTaskView::CommitSummaryPaneTexts() {
  if (!SummaryPaneShown()) return;
  // Takes the focus out of the pane's box, so the page's own blur handling can run first.
  if (gvTasks->CanFocus()) gvTasks->SetFocus();
  // Both calls end in WriteText, which ignores unchanged text, so only a real edit adds an undo
  // step.
  m_summaryPane->SetComments(m_summaryPane->GetCommentsText());
  m_summaryPane->SetDescription(m_summaryPane->GetDescriptionText());
}
