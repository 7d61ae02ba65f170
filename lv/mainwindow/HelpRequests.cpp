#include "lv/mainwindow/HelpRequests.h"

#include <string>

#include "groundwork/ResourceUtil.h"
#include "lv/dialogs/FeedbackRequest.h"
#include "lv/mainwindow/ShellUtil.h"
#include "lv/startpage/HelpDispatcher.h"
#include "platform/base/Utf.h"

namespace {

constexpr int kShowNormal = 1;

void Open(const std::u16string& address) { ShellExecuteFile(address, u"", kShowNormal, u"open"); }

std::u16string Number(int value) { return platform::FromUtf8(std::to_string(value)); }

// The pages installed in "<locale>/help/": "index.htm" opens at a context or topic given
// after "#".
class CLocalHelp : public IHelpProvider {
 public:
  void ShowHome() override { Open(Page(u"index.htm")); }
  void ShowContext(int context) override { Open(Page(u"index.htm#context-" + Number(context))); }
  void ShowContents() override { Open(Page(u"contents.htm")); }
  void ShowTopic(const std::u16string& topic) override {
    Open(Page(u"index.htm#topic-") + platform::FromUtf8(FormEncode(platform::ToUtf8(topic))));
  }
  // The help shows in the desktop's browser: there is no window of the program to close.
  void Close() override {}

 private:
  static std::u16string Page(const std::u16string& name) {
    return u"file://" + groundwork::GetLocaleResourcePath(true) + u"help/" + name;
  }
};

class CWebHelp : public IHelpProvider {
 public:
  explicit CWebHelp(presenters::ITessarinApplicationSettings* settings) : m_dispatcher(settings) {}
  void ShowHome() override { m_dispatcher.ShowContextHelp(HelpDispatcher::kDefaultContext); }
  void ShowContext(int context) override { m_dispatcher.ShowContextHelp(context); }
  void ShowContents() override {}
  void ShowTopic(const std::u16string&) override {}
  void Close() override {}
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
      if (data >= kFirstTopicContext)
        provider.ShowContext(static_cast<int>(data));
      else
        provider.ShowCurrent();
      return;
    case hrQuit: provider.Close(); return;
    case hrContents: provider.ShowContents(); return;
    case hrTopic: {
      const auto* topic = reinterpret_cast<const char16_t*>(data);
      provider.ShowTopic(topic ? std::u16string(topic) : std::u16string());
      return;
    }
    default: provider.ShowCurrent(); return;
  }
}
