// Mail to the assignees of the selected tasks: one mail per task, its "Memo" rows as plain
// text under a line naming the project, to the team members its Assigned To text names.

#include <filesystem>
#include <string>
#include <vector>

#include "core/catalog/CatalogProperty.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "groundwork/StringUtil.h"
#include "lv/services/MailService.h"
#include "lv/taskview/TaskMarkup.h"
#include "lv/taskview/TaskView.h"
#include "platform/base/Ascii.h"
#include "platform/base/Utf.h"
#include "platform/vcl/NxGrid.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"
#include "servicehub/IProjectService.h"
#include "servicehub/ServiceBroker.h"
#include "servicehub/ServiceGuids.h"
#include "webtext/io/HtmlRendering.h"

namespace {

// "file://" and the absolute path with every byte outside the unreserved characters and
// "/" percent-encoded, so a blank or a "<" in a folder name cannot end the address.
std::u16string FileUrl(const std::u16string& path) {
  std::error_code ignored;
  const std::string absolute = std::filesystem::absolute(platform::ToUtf8(path), ignored).string();
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "file://";
  for (unsigned char c : absolute.empty() ? platform::ToUtf8(path) : absolute) {
    if (platform::IsAsciiAlnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return platform::FromUtf8(url);
}

// The line that names the project: its file, or its web address when it came from one.
std::u16string ProjectLine() {
  auto* projects = servicehub::FindService<IProjectService>(servicehub::kProjectServiceGuid);
  if (!projects || !projects->IsAvailable()) return {};
  const char16_t* file = projects->GetProjectFile();
  if (!file || !*file) return {};
  const char16_t* web = projects->GetHttpAddress();
  const std::u16string address = web && *web ? std::u16string(web) : FileUrl(file);
  return u"Project:\t<" + address + u"> \r\n";
}

std::u16string LowerTrimmed(const std::u16string& text) {
  std::u16string out = groundwork::Trim(text.c_str());
  for (char16_t& c : out) c = platform::ToLowerAscii(c);
  return out;
}

// The page as plain text; empty when it cannot be converted.
std::u16string PageText(const std::u16string& page) {
  std::string bytes = "\xEF\xBB\xBF" + platform::ToUtf8(page);
  if (!HtmlToText(bytes, TTextSource::kStream)) return {};
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                    (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

}  // namespace

std::u16string TTaskView::GetTaskMailHtml(CTask* task) const {
  if (!task) return {};
  std::u16string page = u"<html><head></head><body><table width=\"100%\"><col width=\"25%\"><col width=\"75%\">";
  const struct {
    const char16_t* label;
    const char16_t* placeholder;
    bool show;
  } kRows[] = {
      {u"ID", u"<!--TaskID-->", task->GetTag() != -1},
      {u"Subject", u"<!--Subject-->", *task->GetSubject() != 0},
      {u"Tool Link", u"<!--ToolLink-->", true},
      {u"Assigned To", u"<!--AssignedTo-->", *task->GetAssignedTo() != 0},
      {u"Priority", u"<!--PriorityText-->", true},
      {u"Planned Start Date", u"<!--StartDate-->", task->GetStartDate() != 0},
      {u"Due Date", u"<!--DueDate-->", task->GetDueDate() != 0},
      {u"Actual Start Date", u"<!--ActualStartDate-->", task->GetActualStartDate() != 0},
      {u"Completion Date", u"<!--CompletionDate-->", task->GetCompletionDate() != 0},
      {u"Status", u"<!--Status-->", true},
      {u"Description", u"<!--Description-->", !task->GetDescription(false).empty()},
      {u"Comments", u"<!--Comments-->", !task->GetComments(false).empty()},
      {u"Percent Complete", u"<!--PercentComplete-->", true},
  };
  for (const auto& row : kRows) page += BuildDetailRow(row.show, row.label, row.placeholder);
  page += CustomDetailRows() + u"</table></body></html>";
  FillTaskPlaceholders(page, task);
  return page;
}

// The addresses of the team members the text names ("Ann Lee; bob"), in member order,
// each followed by "; "; a name given twice counts twice.
std::u16string TTaskView::AssigneeAddresses(CTask* task) const {
  std::u16string recipients;
  const std::u16string assigned = task->GetAssignedTo();
  CTeamDocument* team = m_project ? m_project->GetTeamDoc() : nullptr;
  if (assigned.empty() || !team) return recipients;
  std::vector<std::u16string> parts;
  groundwork::Split(assigned.c_str(), parts, u";", /*skipEmpty=*/false);
  for (std::u16string& part : parts) part = LowerTrimmed(part);
  CTeamMembers* members = team->GetTeamMembers();
  for (int i = 0; members && i < members->GetCount(); ++i) {
    CTeamMember* member = members->GetAt(static_cast<uint32_t>(i));
    const std::u16string name = LowerTrimmed(member->GetName());
    for (const std::u16string& part : parts)
      if (part == name) recipients += std::u16string(member->GetEmail()) + u"; ";
  }
  return recipients;
}

void TTaskView::NotifyAssignees() {
  auto* mail = servicehub::FindService<IMailService>(servicehub::kMailServiceGuid);
  if (!mail || gvTasks->SelectedCount() == 0) return;
  const std::u16string project = ProjectLine();
  for (CTask* task : ExportedTasks(/*selectedOnly=*/true))
    mail->SendMail(AssigneeAddresses(task), task->GetSubject(), project + PageText(GetTaskMailHtml(task)));
}

void TTaskView::OnNotifyAssigneeClick() {
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetNotifyAssigneeCommand() : nullptr;
  presenters::CNotifyAssigneeCommandArgs args(gvTasks->SelectedCount() > 0);
  if (command) command->Execute(&args);
}
