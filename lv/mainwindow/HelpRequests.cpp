/*
 * Answers help commands through one of two providers chosen by edition. AnswerHelpRequest maps a
 * command code to a provider call; CLocalHelp passes it to a help window, CWebHelp to the help
 * dispatcher. The local window is made on first use, so view changes before that are remembered
 * and handed over when it appears.
 */
#include "lv/mainwindow/HelpRequests.h"

#include <string>

#include "lv/startpage/HelpDispatcher.h"
#include "lv/startpage/HelpViewer.h"

namespace {

// The help window over the help set installed in "<locale>/help/", made at the first
// request and kept; the active view's context waits for it.
class CLocalHelp : public IHelpProvider {
 public:
  void ShowHome() override { Viewer().ShowHome(); }
  void ShowContext(int context) override { Viewer().ShowContext(context); }
  void ShowContents() override { Viewer().ShowContents(); }
  void ShowTopic(const std::u16string& topic) override { Viewer().ShowTopic(topic, EHelpPageKind::kTopic); }
  // Closing does not go through Viewer(), which would make a window just to close it.
  void Close() override {
    if (m_viewer) m_viewer->Close();
  }
  void ViewChanged(int context) override {
    m_context = context;
    if (m_viewer) m_viewer->SetContext(context);
  }

 private:
  THelpViewer& Viewer() {
    if (!m_viewer) {
      m_viewer = std::make_unique<THelpViewer>(nullptr);
      // Gives the new window the context of the last view change, which came when there was no
      // window to tell; it is 0 if no view has changed yet.
      m_viewer->SetContext(m_context);
    }
    return *m_viewer;
  }
  std::unique_ptr<THelpViewer> m_viewer;
  int m_context = 0;
};

class CWebHelp : public IHelpProvider {
 public:
  explicit CWebHelp(presenters::ITessarinApplicationSettings* settings) : m_dispatcher(settings) {}
  void ShowHome() override { m_dispatcher.ShowContextHelp(HelpDispatcher::kDefaultContext); }
  void ShowContext(int context) override { m_dispatcher.ShowContextHelp(context); }
  void ShowContents() override {}
  void ShowTopic(const std::u16string&) override {}
  void Close() override {}
  // Overrides the default, which would show the home page, so that a request without a topic opens
  // the dispatcher's current context.
  void ShowCurrent() override { m_dispatcher.ShowCurrentHelp(); }
  void ViewChanged(int) override { m_dispatcher.ResetContext(); }

 private:
  HelpDispatcher m_dispatcher;
};

}  // namespace

std::unique_ptr<IHelpProvider> MakeHelpProvider(presenters::ESKUType edition,
                                                presenters::ITessarinApplicationSettings* serverSettings) {
  switch (edition) {
    case presenters::skuTraditional: return std::make_unique<CLocalHelp>();
    case presenters::skuTessarin: return std::make_unique<CWebHelp>(serverSettings);
    default: return nullptr;
  }
}

void AnswerHelpRequest(IHelpProvider& provider, WORD command, std::intptr_t data) {
  switch (command) {
    case hrContext:
      // Context 1000 is shown as asked, while 999 falls back to the current help.
      if (data >= kFirstTopicContext)
        provider.ShowContext(static_cast<int>(data));
      else
        provider.ShowCurrent();
      return;
    case hrQuit: provider.Close(); return;
    case hrContents: provider.ShowContents(); return;
    case hrTopic: {
      // The number carries a pointer to a null-terminated text that must stay valid until it is
      // copied here; null becomes an empty topic.
      const auto* topic = reinterpret_cast<const char16_t*>(data);
      provider.ShowTopic(topic ? std::u16string(topic) : std::u16string());
      return;
    }
    // The finder command has no case of its own and ends here with the unknown ones.
    default: provider.ShowCurrent(); return;
  }
}
