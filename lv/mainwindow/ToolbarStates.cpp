// Which toolbars the active tool shows, the saved dock positions and the full-screen mode.

#include <array>
#include <cmath>
#include <vector>

#include "lv/mainwindow/MainFrm.h"
#include "lv/mainwindow/Toolbars.h"
#include "lv/viewbase/BaseView.h"
#include "platform/vcl/StatusBar.h"
#include "platform/vcl/ToolWin.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"

using namespace vcl;

namespace {

// Parent key of the saved dock positions; its presence tells LoadToolbarPositions that there is
// something to load.
constexpr char16_t kToolbarsKey[] = u"\\General\\Toolbars";

IRegistryService* Settings() { return servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid); }

// Gives each toolbar its own subkey: "tlbForm" becomes "\General\Toolbars\tlbForm". Loading and
// saving both build their keys here, so a change moves the two together.
std::u16string ToolbarKey(std::u16string_view toolbar) {
  return std::u16string(kToolbarsKey) + u"\\" + std::u16string(toolbar);
}

}  // namespace

// The active view names the toolbars it wants; with kShow the others show as well. When no
// TBaseView is active the wanted list stays empty, so without kShow every toolbar in the range is
// hidden.
void CMainToolbars::ApplyToolbarVisibility(EInactiveToolbars inactive) {
  auto* view = dynamic_cast<TBaseView*>(m_window.ActiveMDIChild());
  std::vector<EViewToolbarType> shown;
  if (view) view->GetToolbars(shown);
  // Walks the enumerators by value, so a new toolbar type is handled only if its value lies
  // between these two.
  for (int kind = EViewToolbarType::vtBrainstorm; kind <= EViewToolbarType::vtFormatting; ++kind) {
    const auto type = static_cast<EViewToolbarType>(kind);
    bool visible = inactive == EInactiveToolbars::kShow;
    for (EViewToolbarType wanted : shown) visible = visible || wanted == type;
    m_window.SetToolbarVisible(type, visible);
  }
}

// Only a settings file that has toolbar positions moves the toolbars; the menu bar shows in any case.
void CMainToolbars::LoadToolbarPositions() {
  IRegistryService* settings = Settings();
  if (!settings) return;
  settings->BeginUpdate();
  if (settings->KeyExists(kToolbarsKey)) {
    // The numbers come back as doubles. Converting one that does not fit an int is undefined, so
    // NaN, infinities and magnitudes from 1e9 up become 0, while 37.9 becomes 37. The unnamed last
    // parameter is ignored: a missing value reads as 0.
    auto readInt = [settings](std::u16string_view toolbar, std::u16string_view value, int) {
      const double number = settings->GetNumeric(ToolbarKey(toolbar).c_str(), std::u16string(value).c_str(), 0.0);
      return std::isfinite(number) && std::fabs(number) < 1e9 ? static_cast<int>(number) : 0;
    };
    // A u16string must not be built from a null pointer, so a null answer is turned into empty
    // text first.
    auto readString = [settings](std::u16string_view toolbar, std::u16string_view value, std::u16string_view) {
      const char16_t* text = settings->GetString(ToolbarKey(toolbar).c_str(), std::u16string(value).c_str(), u"");
      return std::u16string(text ? text : u"");
    };
    TBCustomLoadPositions(m_window, readInt, readString);
  }
  settings->EndUpdate();
  if (m_window.tlbMainMenu) m_window.tlbMainMenu->SetVisible(true);
}

// Writes through the same keys and value names that loading reads, with numbers as numerics and
// text as strings. Without a settings service nothing is saved.
void CMainToolbars::SaveToolbarPositions() {
  IRegistryService* settings = Settings();
  if (!settings) return;
  settings->BeginUpdate();
  TBCustomSavePositions(
      m_window,
      [settings](std::u16string_view toolbar, std::u16string_view value, int data) {
        settings->SetNumeric(ToolbarKey(toolbar).c_str(), std::u16string(value).c_str(), data);
      },
      [settings](std::u16string_view toolbar, std::u16string_view value, std::u16string_view data) {
        settings->SetString(ToolbarKey(toolbar).c_str(), std::u16string(value).c_str(), std::u16string(data).c_str());
      });
  settings->EndUpdate();
}

// ---- Full screen ----

namespace {

// What full screen hides and leaving it shows again, in the order of the remembered flags.
std::array<TControl*, 12> FullScreenParts(TMainForm& window, TTBXToolbar* standard) {
  return {window.tlbMainMenu,   standard,           window.tlbFormatting,
          window.tlbFlowchart,  window.tlbForm,     window.tlbMetrics,
          window.tlbBrainstorm, window.tlbExport,   window.tlbVsm,
          window.pnlDockRight,  window.pnlDockLeft, window.sbMain};
}

}  // namespace

// Setting the mode already in force must do nothing: entering twice would record the hidden
// toolbars as the state to return to.
void CMainToolbars::SetFullScreenMode(EScreenMode mode) {
  if (mode == m_screenMode) return;
  if (mode == EScreenMode::kFullScreen)
    EnterFullScreen();
  else
    LeaveFullScreen();
  m_screenMode = mode;
}

// The slide toolbar stays as it is: the show is driven from it. There is no taskbar to
// hide on Linux: the window's full-screen state covers it.
void CMainToolbars::EnterFullScreen() {
  const auto parts = FullScreenParts(m_window, tlbStandard);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Visibility is read before the part is hidden. A part that does not exist is remembered as
    // not visible, which keeps the indexes in step.
    m_remembered.visible[i] = parts[i] && parts[i]->Visible();
    if (parts[i]) parts[i]->SetVisible(false);
  }
  // Both window states are taken before SetFullScreen and the maximizing below change them.
  m_remembered.windowState = static_cast<int>(m_window.WindowState());
  TCustomForm* child = m_window.ActiveMDIChild();
  m_remembered.childState = child ? static_cast<int>(child->WindowState()) : 0;
  m_window.SetFullScreen(true);
  if (child) child->SetWindowState(wsMaximized);
}

void CMainToolbars::LeaveFullScreen() {
  const auto parts = FullScreenParts(m_window, tlbStandard);
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i]) parts[i]->SetVisible(m_remembered.visible[i]);
  // Full screen is left first, so that the remembered state is then applied to an ordinary window.
  m_window.SetFullScreen(false);
  m_window.SetWindowState(static_cast<TWindowState>(m_remembered.windowState));
  if (TCustomForm* child = m_window.ActiveMDIChild())
    child->SetWindowState(static_cast<TWindowState>(m_remembered.childState));
}

// ---- The window's operations ----

void TMainForm::ApplyToolbarVisibility(EInactiveToolbars inactive) { m_pToolbars->ApplyToolbarVisibility(inactive); }

// The view argument is not used; the mode belongs to the window as a whole.
void TMainForm::SetFullScreenMode(TBaseView*, EScreenMode mode) { m_pToolbars->SetFullScreenMode(mode); }
