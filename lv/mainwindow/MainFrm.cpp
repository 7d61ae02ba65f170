#include "lv/mainwindow/MainFrm.h"

#include "platform/vcl/ToolWin.h"

using namespace vcl;

TMainForm* MainForm = nullptr;

namespace {

int g_busyCount = 0;

struct ToolbarRow {
  EViewToolbarType kind;
  const char16_t* name;
  const char16_t* caption;
  TTBXToolbar* TMainForm::*field;
};

// clang-format off
constexpr ToolbarRow kToolbars[] = {
    {vtBrainstorm,     u"tlbBrainstorm", u"Brainstorm",       &TMainForm::tlbBrainstorm},
    {vtProcessMap,     u"tlbFlowchart",  u"Process Map",      &TMainForm::tlbFlowchart},
    {vtForm,           u"tlbForm",       u"Form",             &TMainForm::tlbForm},
    {vtYMetrics,       u"tlbMetrics",    u"Y Metrics",        &TMainForm::tlbMetrics},
    {vtPresentation,   u"tlbSlides",     u"Presentation",     &TMainForm::tlbSlides},
    {vtValueStreamMap, u"tlbVsm",        u"Value Stream Map", &TMainForm::tlbVsm},
    {vtExport,         u"tlbExport",     u"Export",           &TMainForm::tlbExport},
    {vtFormatting,     u"tlbFormatting", u"Formatting",       &TMainForm::tlbFormatting},
};
// clang-format on

bool IsToolKind(EViewToolbarType kind) { return kind >= vtBrainstorm && kind <= vtFormatting; }

}  // namespace

TMainForm::TMainForm(TComponent* owner) : TTntForm(owner) {
  SetName(u"MainForm");
  SetFormStyle(fsMDIForm);
  SetBounds(0, 0, 1000, 700);
  tbxDockMain = new TTBXDock(this);
  tbxDockMain->SetName(u"tbxDockMain");
  tbxDockMain->SetPosition(dpTop);
  tbxDockMain->SetParent(this);
  CreateToolbars();
  MainForm = this;
}

TMainForm::~TMainForm() {
  if (MainForm == this) MainForm = nullptr;
}

void TMainForm::CreateToolbars() {
  int row = 0;
  for (const ToolbarRow& entry : kToolbars) {
    auto* toolbar = new TTBXToolbar(this);
    toolbar->SetName(entry.name);
    toolbar->SetCaption(entry.caption);
    toolbar->SetDockRow(row++);
    toolbar->SetCurrentDock(tbxDockMain);
    this->*entry.field = toolbar;
    m_toolbars[entry.kind - vtBrainstorm] = toolbar;
  }
}

void TMainForm::SetBusy(bool busy) { m_bBusy = busy; }

TTBXToolbar* TMainForm::GetToolbar(EViewToolbarType kind) const {
  return IsToolKind(kind) ? m_toolbars[kind - vtBrainstorm] : nullptr;
}

bool TMainForm::IsToolbarDocked(EViewToolbarType kind) const {
  TTBXToolbar* toolbar = GetToolbar(kind);
  return toolbar && toolbar->CurrentDock() != nullptr;
}

void TMainForm::SetToolbarVisible(EViewToolbarType kind, bool visible) {
  if (TTBXToolbar* toolbar = GetToolbar(kind)) toolbar->SetVisible(visible);
}

CBusyHelper::CBusyHelper() {
  ++g_busyCount;
  if (MainForm) MainForm->SetBusy(true);
}

CBusyHelper::~CBusyHelper() {
  if (g_busyCount-- == 1 && MainForm) MainForm->SetBusy(false);
}

int CBusyHelper::Count() { return g_busyCount; }
