// The main window's own messages: a closed view, the style list, an idle pass asked for at
// once, Tools > Options from outside, the system's setting changes and its window commands.

#include <string>

#include "lv/LvStrings.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/Toolbars.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/viewbase/BaseView.h"
#include "lv/viewbase/EventHandler.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/base/Ascii.h"

using namespace vcl;

namespace {

constexpr UINT kSettingChangeMessage = 26;  // WParam 0 and LParam the section's name
constexpr UINT kSystemCommandMessage = 274;

}  // namespace

void TMainForm::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case kSettingChangeMessage: OnSettingChange(message); break;
    case kSystemCommandMessage:
      if (m_bBusy) return;  // no minimising or closing while a long action runs
      break;
    case WM_VIEW_CLOSED: OnViewClosed(reinterpret_cast<TBaseView*>(message.LParam)); return;
    case kRefreshStyleListMessage: return m_pToolbars->RefreshStyleList();
    case kIdlePassMessage: {
      bool done = true;
      OnAppIdle(this, done);
      ShowActiveViewCoach();
      return;
    }
    case kOpenOptionsMessage:
      if (!m_pActiveView || m_pActiveView->CanLeaveView()) OnToolsOptionsExecute(this);
      return;
    case kIgnoredMessage1:
    case kIgnoredMessage2: return;
    default: break;
  }
  TTntForm::Dispatch(message);
}

// A change of the regional settings shows only once the program starts again.
void TMainForm::OnSettingChange(const TMessage& message) {
  const auto* section = reinterpret_cast<const char16_t*>(message.LParam);
  if (message.WParam != 0 || !section || !platform::EqualsNoCaseAscii(std::u16string_view(section), u"intl")) return;
  ShowProductMessageBox(LoadStringResource(IDS_RESTART_FOR_REGION), mikWarning, mbkOk);
}

// The view may be freed already: only a view still among the children is handed on.
void TMainForm::OnViewClosed(TBaseView* view) {
  bool open = false;
  int others = 0;
  for (int i = 0; i < MDIChildCount(); ++i) {
    if (MDIChildren(i) == view)
      open = true;
    else
      ++others;
  }
  if (others == 0) CEventHandler::Instance().ResetActions();
  if (open && m_pProjectManager) m_pProjectManager->DetachView(view);
  if (view == m_pActiveView) {
    m_pActiveView = nullptr;
    MergeViewMenus();
  }
  // With the last view gone, so are the toolbars of views (another project's are not left).
  if (others == 0) HideInactiveToolbars();
}
