#pragma once
// The process map's command panes: Process Map Tasks (properties, coach, help, the other
// panes), Layout (align and space the selection) and Insert (the view's insert modes).
// Each forwards its page's script calls to the view; none keeps page state beyond the
// Layout pane's document, held from load until the host leaves the page. Texts that come
// from the document (the coach's title) go into the page as text, never as markup.
// User-interface thread only.

#include <string>

#include "lv/processmap/FlowPaneLink.h"
#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "lv/viewbase/TaskPaneSupport.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class TFlowView;
namespace presenters {
class IHelpTaskPane;
class IProcessMapTasksTaskPaneViewModel;
}  // namespace presenters

// What the three panes share: the view, and their help and pane links.
class CFlowCommandPane : public CCommandTaskPane {
 protected:
  explicit CFlowCommandPane(TFlowView* view) : m_view(view) {}
  ~CFlowCommandPane() = default;
  TFlowView* View() const { return m_view; }
  // Shows the process-map pane of the name ("layout", "variables", "process", "lean",
  // "insert"; compared exactly) through the task-pane host.
  static void ShowFlowPane(const std::u16string& name);

 private:
  TFlowView* m_view;  // not owned
};

class CFlowTaskPane : public CFlowCommandPane, public CDispatchImpl<CFlowTaskPane> {
 public:
  explicit CFlowTaskPane(TFlowView* view) : CFlowCommandPane(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  // Fills the help link and the coach link ("Add a Coach", or the coach's title).
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SetViewModel(presenters::IProcessMapTasksTaskPaneViewModel* viewModel) { m_viewModel = viewModel; }

  // The script methods.
  // Runs the view's Properties command.
  void showProperties();
  // The coach pane, or the coach's own window when it opens separately.
  void showCoach();
  void showHelp();
  void changePane(const std::u16string& name) { ShowFlowPane(name); }
  void showVisioHelp();
  static const CDispatchEntry<CFlowTaskPane>* DispatchTable();

  static constexpr int kVisioHelpContext = 2012;

 private:
  presenters::IProcessMapTasksTaskPaneViewModel* m_viewModel = nullptr;  // not owned
};

class CFlowLayoutTaskPane : public CFlowCommandPane, public CDispatchImpl<CFlowLayoutTaskPane>, public IFlowLayoutPane {
 public:
  explicit CFlowLayoutTaskPane(TFlowView* view) : CFlowCommandPane(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SaveState(const char*) override { m_document.Reset(); }
  void SetViewModel(presenters::IHelpTaskPane* viewModel) { m_viewModel = viewModel; }
  // Which of the page's commands are available: runs "enableAlign" and "enableSpacing"
  // while a page is loaded.
  void UpdateCommands(bool alignEnabled, bool spacingEnabled);
  void SetArrangeable(bool canAlign, bool canSpace) override { UpdateCommands(canAlign, canSpace); }

  // The script methods: a TAlignOption, a TSpaceOption.
  void alignLayout(int kind);
  void spaceLayout(int kind);
  void showHelp() { RunPaneHelp(m_viewModel); }
  static const CDispatchEntry<CFlowLayoutTaskPane>* DispatchTable();

 private:
  platform::ComPtr<IHTMLDocument2> m_document;       // while a page is loaded
  presenters::IHelpTaskPane* m_viewModel = nullptr;  // not owned
};

class CFlowInsertTaskPane : public CFlowCommandPane, public CDispatchImpl<CFlowInsertTaskPane> {
 public:
  explicit CFlowInsertTaskPane(TFlowView* view) : CFlowCommandPane(view) {}
  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override { FillPaneHelpText(document, m_viewModel, u"helptext"); }
  void SetViewModel(presenters::IHelpTaskPane* viewModel) { m_viewModel = viewModel; }

  // The script methods: a TNodeType; a connector code (arrows x 10 + routing).
  void insertShape(int nodeType);
  void insertLink(int code);
  void insertDepartment();
  void insertPhase();
  void insertText();
  void showHelp() { RunPaneHelp(m_viewModel); }
  static const CDispatchEntry<CFlowInsertTaskPane>* DispatchTable();

 private:
  presenters::IHelpTaskPane* m_viewModel = nullptr;  // not owned
};
