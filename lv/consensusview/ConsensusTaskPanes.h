#pragma once
// The consensus view's three task panes, each on its page of the "panes" folder:
// "Ballot Tasks" shows the task links that fit the ballot's voting state and type;
// "Comments" edits the comments of the one candidate or criterion that is the comment
// target; "Consensus Threshold" reads and sets the ballot's threshold and whether the
// results page shows it. The pages call the panes' methods through window.external.
//
// The panes reach the view only through IConsensusPaneHost. The view owns the panes; none
// of them counts references. Without a page every fill and script call does nothing. User-
// interface thread only.

#include <string>

#include "lv/consensusview/ConsensusVwUtil.h"
#include "lv/viewbase/CommandTaskPane.h"
#include "lv/viewbase/TaskPane.h"
#include "platform/base/ComPtr.h"
#include "platform/html/mshtml/MsHtml.h"

class CConsensusDocument;
namespace presenters {
class IHelpTaskPane;
}

// {83331130-F66E-4CB7-B320-3BC92450D134}
inline constexpr GUID kBallotTasksPaneId = {
    0x83331130, 0xF66E, 0x4CB7, {0xB3, 0x20, 0x3B, 0xC9, 0x24, 0x50, 0xD1, 0x34}};
// {64522576-50FC-452A-99A7-DDEAE84F2047}
inline constexpr GUID kBallotCommentsPaneId = {
    0x64522576, 0x50FC, 0x452A, {0x99, 0xA7, 0xDD, 0xEA, 0xE8, 0x4F, 0x20, 0x47}};
// {928986E0-315B-40BA-B1BA-4CBA9285A1B1}
inline constexpr GUID kBallotThresholdPaneId = {
    0x928986E0, 0x315B, 0x40BA, {0xB1, 0xBA, 0x4C, 0xBA, 0x92, 0x85, 0xA1, 0xB1}};

// What the panes ask of the consensus view.
class IConsensusPaneHost {
 public:
  // The view's ballot; null when its document is none.
  virtual CConsensusDocument* PaneBallot() = 0;
  virtual bool PaneCanRevote() = 0;
  // The name of the form the ballot's results can be written back to; empty for none.
  virtual std::u16string PaneSourceFormName() = 0;
  // The task links.
  enum ETask : int {
    kSetupBallot,
    kChooseVoter,
    kShowThreshold,
    kShowComments,
    kShowCharts,
    kRevote,
    kSyncBallot,
    kProperties,
    kCoachProperties,
  };
  virtual void RunPaneTask(ETask task) = 0;
  // Stores typed comments: in the set-up in its lists, otherwise in the ballot, with the
  // item's comment icon, tooltip and shown text on the ballot page.
  virtual void SaveComments(const CCommentsHelper& comments) = 0;
  virtual bool PaneShowThreshold() = 0;
  virtual void SetPaneShowThreshold(bool show) = 0;
  // The results page is drawn again when the view's threshold timer fires.
  virtual void RestartPaneThresholdTimer() = 0;

 protected:
  ~IConsensusPaneHost() = default;
};

// The display of each block of the tasks page and of its "_blurb" twin.
struct BallotTaskBlocks {
  bool threshold = false, chart = false, voters = false, ballot = false, comments = false, revote = false, sync = false;
};
// Which blocks the tasks page shows for the ballot (null for none) in its voting state.
BallotTaskBlocks BallotTaskBlocksFor(const CConsensusDocument* ballot, bool canRevote, bool hasSource);

class CConsensusTaskPane : public CCommandTaskPane, public CDispatchImpl<CConsensusTaskPane> {
 public:
  explicit CConsensusTaskPane(IConsensusPaneHost* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;

  void SetHelpViewModel(presenters::IHelpTaskPane* viewModel) { m_viewModel = viewModel; }

  // The script methods.
  void showBallot();
  void showVoters();
  void showThreshold();
  void showComments();
  void showChart();
  void doRevote();
  void doSync();
  void showProperties();
  void showHelp();
  void showCoach();
  static const CDispatchEntry<CConsensusTaskPane>* DispatchTable();

 private:
  IConsensusPaneHost* m_view;  // not owned
  platform::ComPtr<IHTMLDocument2> m_document;
  presenters::IHelpTaskPane* m_viewModel = nullptr;  // not owned
};

class CConsensusCommentsTaskPane : public CCommandTaskPane, public CDispatchImpl<CConsensusCommentsTaskPane> {
 public:
  explicit CConsensusCommentsTaskPane(IConsensusPaneHost* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  void SaveState(const char*) override;

  void SetHelpViewModel(presenters::IHelpTaskPane* viewModel) { m_viewModel = viewModel; }
  // The candidate or criterion whose comments the pane edits; the page is filled again
  // only when the target, its text or whether there is one changed.
  void SetCommentTarget(const CCommentsHelper& target);
  void SetFocus();
  bool Enabled() const { return m_enabled; }
  const GUID& TargetId() const { return m_targetId; }
  const std::u16string& TypeLabel() const { return m_typeLabel; }
  const std::u16string& CommentsText() const { return m_comments; }

  // The script methods: the element's text becomes the target's comments.
  void doSaveText(const std::u16string& elementId);
  void showHelp();
  static const CDispatchEntry<CConsensusCommentsTaskPane>* DispatchTable();

 private:
  void FillPage();

  IConsensusPaneHost* m_view;  // not owned
  bool m_enabled = false;
  GUID m_targetId{};
  std::u16string m_typeLabel;
  std::u16string m_comments;
  std::u16string m_name;
  platform::ComPtr<IHTMLDocument2> m_document;
  presenters::IHelpTaskPane* m_viewModel = nullptr;  // not owned
};

class CConsensusThresholdTaskPane : public CCommandTaskPane, public CDispatchImpl<CConsensusThresholdTaskPane> {
 public:
  explicit CConsensusThresholdTaskPane(IConsensusPaneHost* view) : m_view(view) {}

  void GetInfo(TaskPaneInfo* info) override;
  void GetPage(char* page) override;
  void OnDocumentComplete(IHTMLDocument2* document) override;
  // The page is gone once left: no script runs on it afterwards.
  void SaveState(const char*) override { m_document = nullptr; }

  void SetHelpViewModel(presenters::IHelpTaskPane* viewModel) { m_viewModel = viewModel; }

  // The script methods.
  int GetThreshold();
  void SetThreshold(int threshold);
  void setEnableThreshold(bool show);
  bool getEnableThreshold();
  void showHelp();
  static const CDispatchEntry<CConsensusThresholdTaskPane>* DispatchTable();

 private:
  IConsensusPaneHost* m_view;  // not owned
  platform::ComPtr<IHTMLDocument2> m_document;
  presenters::IHelpTaskPane* m_viewModel = nullptr;  // not owned
};
