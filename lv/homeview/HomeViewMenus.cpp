// The home view's add-a-tool menu, opened by the page's "Add a Tool" link.
#include "lv/homeview/HomeView.h"
#include "lv/viewbase/MenuTable.h"
#include "platform/vcl/Menus.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/HomeViewModel.h"

using namespace vcl;

// The order of the rows is the order of the menu, and a row's index is also its identity:
// CreateToolsMenu stores it in the item's tag and OnNewToolClick reads it back. A separator is a
// row with an empty name and template and a dash as its caption. The list is built on the first
// call and lives on, so callers may keep the reference.
const std::vector<THomeView::SNewTool>& THomeView::NewTools() {
  // clang-format off
  static const std::vector<SNewTool> kTools{
      {u"miNewFlowchart",       u"Process &Map...",         u"Process Map"},
      {u"miNewVsm",             u"&Value Stream Map...",    u"Value Stream Map"},
      {u"",                     u"-",                       u""},
      {u"miNewForm",            u"&Form...",                u"Form"},
      {u"miNewAnalysisCapture", u"&Analysis Capture...",    u"Form\\Analysis Capture"},
      {u"",                     u"-",                       u""},
      {u"miNewIdeaMap",         u"&Idea Map...",            u"Brainstorm\\Idea Map"},
      {u"miNewFishbone",        u"Fi&shbone...",            u"Brainstorm\\Fishbone"},
      {u"miNewCTTree",          u"&CT Tree...",             u"Brainstorm\\CT Tree"},
      {u"",                     u"-",                       u""},
      {u"miNewConsensus",       u"&Ballot...",              u"Ballot"},
      {u"",                     u"-",                       u""},
      {u"miNewPresentation",    u"&Presentation...",        u"Presentation"},
      {u"",                     u"-",                       u""},
      {u"miNewUserDefinedTool", u"&User Defined Tool...",   u"User Defined"},
  };
  // clang-format on
  return kTools;
}

void THomeView::CreateToolsMenu() {
  pmTools = MakeMenu<TPopupMenu>(*this, u"pmTools");
  const std::vector<SNewTool>& tools = NewTools();
  for (size_t i = 0; i < tools.size(); ++i) {
    auto* item = New<TMenuItem>(this);
    // Separators stay unnamed, as their rows share the same empty name.
    if (*tools[i].name) item->SetName(tools[i].name);
    item->SetCaption(tools[i].caption);
    item->SetTag(static_cast<std::intptr_t>(i));
    // Without a template there is nothing to create, so a separator gets no handler.
    if (*tools[i].templateName) item->OnClick = [this](TObject* sender) { OnNewToolClick(sender); };
    pmTools->Items()->Add(item);
    // The row is recognised by its template, not its position, so it can move within the table.
    if (std::u16string_view(tools[i].templateName) == presenters::kUserDefinedTemplateType) miNewUserDefinedTool = item;
  }
}

void THomeView::OnNewToolClick(TObject* sender) {
  auto* item = dynamic_cast<TMenuItem*>(sender);
  const std::vector<SNewTool>& tools = NewTools();
  // The negative test comes before the cast to size_t, which would turn -1 into a huge index.
  if (!item || item->Tag() < 0 || static_cast<size_t>(item->Tag()) >= tools.size()) return;
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetNewCommand() : nullptr;
  const char16_t* templateName = tools[static_cast<size_t>(item->Tag())].templateName;
  if (!command || !*templateName) return;
  // The arguments live on this stack frame, so the pointer handed to the command is valid just
  // until Execute returns.
  presenters::CNewTemplateCommandArgs args(templateName);
  command->Execute(&args);
}
