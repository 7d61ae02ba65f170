#pragma once
// The task view's two HTML panes. "Task Tasks" offers the view's commands as links (new
// task, additional data, properties, notify assignees, add a column, help) and shows the
// blocks that need a selection only while there is one. "Additional Data" shows the long
// texts of the one selected task (description, comments and every custom memo field) in
// text areas and writes what is typed there back into that task with one undo step.
//
// Field names and captions come from project files: in the summary page a name is written
// as a script string (CustomFieldRows' ScriptStringText) inside an attribute and as an
// escaped attribute value, a caption as escaped text, so no file text adds markup or
// script to the trusted page. Without a page every refresh and text read does nothing; an
// edit for a task that is no longer the view's single selection is ignored. The view owns
// both panes. User-interface thread only.

#include <string>

#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class CCatalogItem;
class CTask;
class TTaskView;
namespace presenters {
class ITasksTaskPaneViewModel;
class ITasksAdditionalDataTaskPaneViewModel;
}  // namespace presenters

// {0C6A9E3D-0710-4DA4-A8CC-58388D91048E}
inline constexpr GUID kTaskTasksPaneId = {0x0C6A9E3D, 0x0710, 0x4DA4, {0xA8, 0xCC, 0x58, 0x38, 0x8D, 0x91, 0x04, 0x8E}};
// {4A41EBF8-0804-40C7-B163-4622FCE2A964}
inline constexpr GUID kTaskSummaryPaneId = {
    0x4A41EBF8, 0x0804, 0x40C7, {0xB1, 0x63, 0x46, 0x22, 0xFC, 0xE2, 0xA9, 0x64}};

// The message of the summary pane while not exactly one task is selected.
inline constexpr char16_t kSelectSingleTaskMessage[] = u"Select a single task to enter additional data";

// The custom section of the summary page: a caption and a text area per memo field of the
// category, in its property order; empty without memo fields or category.
std::u16string BuildTaskMemoSection(CCatalogItem* custom);

class CTaskTaskPane : public CCommandTaskPane, public CDispatchImpl<CTaskTaskPane> {
 public:
  explicit CTaskTaskPane(TTaskView* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;

  void SetViewModel(presenters::ITasksTaskPaneViewModel* viewModel) { m_viewModel = viewModel; }
  // The properties block by `single`, the notify block by whether its command is enabled
  // for `any` selection.
  void UpdateCommands(bool single, bool any);

  // The script methods.
  void addNewTask();
  void showSummary();
  void showHelp();
  void notifyAssignee();
  void showProperties();
  void addNewClick();
  static const CDispatchEntry<CTaskTaskPane>* DispatchTable();

 private:
  TTaskView* m_view;  // not owned
  platform::ComPtr<IHTMLDocument2> m_document;
  CPageBlocks m_blocks;
  presenters::ITasksTaskPaneViewModel* m_viewModel = nullptr;  // not owned
};

class CTaskSummaryTaskPane : public CCommandTaskPane, public CDispatchImpl<CTaskSummaryTaskPane> {
 public:
  explicit CTaskSummaryTaskPane(TTaskView* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SaveState(const char*) override { SavePaneState(); }

  void SetViewModel(presenters::ITasksAdditionalDataTaskPaneViewModel* viewModel) { m_viewModel = viewModel; }
  enum class EShowTask { kIfChanged, kForce };
  void ShowTask(CTask* task, const std::u16string& message, EShowTask show);
  void Refresh();
  void SavePaneState();
  std::u16string GetDescriptionText() const;
  std::u16string GetCommentsText() const;
  CTask* ShownTask() const { return m_task; }

  // The script methods.
  void SetDescription(const std::u16string& text);
  void SetComments(const std::u16string& text);
  void showHelp();
  void SetValue(const std::u16string& name, const std::u16string& text);
  void editData(const std::u16string& name);
  static const CDispatchEntry<CTaskSummaryTaskPane>* DispatchTable();

 private:
  enum class ETaskText { kDescription, kComments };
  void WriteText(ETaskText which, const std::u16string& text);
  bool EditsShownTask() const;
  std::u16string ElementText(const char16_t* id) const;
  void BuildCustomSection();

  TTaskView* m_view;        // not owned
  CTask* m_task = nullptr;  // not owned; the task shown
  std::u16string m_message;
  platform::ComPtr<IHTMLDocument2> m_document;
  presenters::ITasksAdditionalDataTaskPaneViewModel* m_viewModel = nullptr;  // not owned
};
