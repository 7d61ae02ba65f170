// The presentation view's commands that stand apart from slides and drawing: saving the
// presentation as a template, the presentation's properties, the Insert menu the main
// window merges into its own, and the slide menu's item that shows or hides the
// Presentation toolbar.
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/CommandIds.h"
#include "lv/viewbase/EventHandler.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "presenters/commands/Command.h"
#include "presenters/tools/ToolViewModel.h"

using namespace vcl;

namespace {

// The main window's Presentation toolbar, or null without a main window.
TControl* PresentationToolbar() {
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  return main ? dynamic_cast<TControl*>(main->FindComponent(u"tlbSlides")) : nullptr;
}

}  // namespace

void TSlideView::OnFileSaveToolAsTemplate(TObject*) {
  presenters::ICommand* command = m_viewModel ? m_viewModel->GetSaveAsTemplateCommand() : nullptr;
  if (command) command->Execute(nullptr);
}

void TSlideView::OnShowToolbarClick(TObject*) {
  if (TControl* toolbar = PresentationToolbar()) toolbar->SetVisible(!toolbar->Visible());
}

namespace {

// The items of the Insert menu that the main window merges into its own: each runs the
// view's command of its id, with the item as the sender (the shape items give their node
// type as their Tag).
struct TInsertRow {
  const char16_t* name;
  const char16_t* caption;
  int command;
  int tag;
};
constexpr TInsertRow kInsertRows[] = {
    {u"miInsertBlankPage", u"Ne&w Slide", cmd::kSlideNew, 0},
    {u"miInsertSelectMode", u"Select &Mode", cmd::kSlideSelectMode, 0},
    {u"miInsertLockMode", u"M&ulti-Insert Mode", cmd::kSlideMultiInsert, 0},
    {u"miInsertTool", u"&Tool", cmd::kSlideInsertTool, 0},
    {u"miInsertDrawFreehand", u"Draw Free&hand", cmd::kSlideDrawFreehand, 0},
    {u"miInsertLine", u"Li&ne", cmd::kSlideInsertLine, ltLine},
    {u"miInsertRectangle", u"&Rectangle", cmd::kSlideInsertShape, ntRectangle},
    {u"miInsertOval", u"&Oval", cmd::kSlideInsertShape, ntEllipse},
    {u"miInsertAnnotation", u"Text &Box", cmd::kSlideInsertTextBox, 0},
    {u"miInsertPicture", u"&Picture...", cmd::kSlideInsertPicture, 0},
};

// The slide menu's Insert submenu repeats these rows of the main Insert menu, in this
// order, each as "miSlide" and the row's name without its "mi"; the title item follows.
constexpr const char16_t* kSlideInsertRows[] = {
    u"miInsertBlankPage", u"miInsertTool", u"miInsertDrawFreehand", u"miInsertLine",
    u"miInsertRectangle", u"miInsertOval", u"miInsertAnnotation",   u"miInsertPicture",
};
// The slide menu in its order; null for a separator.
constexpr const char16_t* kSlideMenuOrder[] = {
    u"miSlideCut",
    u"miSlideCopy",
    u"miSlidePaste",
    u"miSlideDelete",
    u"miSlideSelectAll",
    nullptr,
    u"miSlideInsert",
    u"miSlideFormat",
    u"miSlideOrder",
    u"miSlideRotateText",
    u"miPositionLabel",
    nullptr,
    u"miSlideFirstPage",
    u"miSlidePrevPage",
    u"miSlideNextPage",
    u"miSlideLastPage",
    nullptr,
    u"miSlideFullScreen",
    u"miSlideShowToolbar",
    u"miSlidePanWindow",
};

std::u16string SlideMenuName(const char16_t* mainName) { return u"miSlide" + std::u16string(mainName + 2); }

TMenuItem* NewItem(TComponent* owner, std::u16string_view name, const char16_t* caption) {
  auto* item = new TMenuItem(owner);
  item->SetName(name);
  item->SetCaption(caption);
  return item;
}

// An item that runs the row's command through the router, with itself as the sender.
TMenuItem* NewInsertItem(TComponent* owner, const TInsertRow& row, std::u16string_view name) {
  TMenuItem* item = NewItem(owner, name, row.caption);
  item->SetTag(row.tag);
  item->OnClick = [command = row.command](TObject* sender) { CEventHandler::Instance().Execute(command, sender); };
  return item;
}

}  // namespace

void TSlideView::BuildCommandMenus() {
  miInsert = NewItem(this, u"miInsert", u"&Insert");
  tbiMain->Items()->Add(miInsert);
  for (const TInsertRow& row : kInsertRows) miInsert->Add(NewInsertItem(this, row, row.name));
  miSlideShowToolbar = NewItem(this, u"miSlideShowToolbar", u"Sho&w Toolbar");
  miSlideShowToolbar->OnClick = [this](TObject* sender) { OnShowToolbarClick(sender); };
  pmSlide->Items()->Add(miSlideShowToolbar);
}

void TSlideView::ArrangeSlideMenu() {
  const auto find = [this](std::u16string_view name) { return dynamic_cast<TMenuItem*>(FindComponent(name)); };
  const auto place = [](TMenuItem& parent, int at, TMenuItem* item) {
    if (item->Parent()) item->Parent()->Remove(item);
    parent.Insert(at, item);
  };
  if (TMenuItem* insert = find(u"miSlideInsert")) {
    int at = 0;
    for (const char16_t* mainName : kSlideInsertRows) {
      const std::u16string name = SlideMenuName(mainName);
      TMenuItem* item = find(name);
      if (!item) {
        const auto row = std::find_if(std::begin(kInsertRows), std::end(kInsertRows), [mainName](const TInsertRow& r) {
          return std::u16string_view(r.name) == mainName;
        });
        item = NewInsertItem(this, *row, name);
      }
      place(*insert, at++, item);
    }
  }
  if (!find(u"miSlidePanWindow")) {
    TMenuItem* pan = NewItem(this, u"miSlidePanWindow", u"Pa&n Window");
    pan->OnClick = [this](TObject* sender) { OnBirdsEyeViewClick(sender); };
    pmSlide->Items()->Add(pan);
  }
  TMenuItem& root = *pmSlide->Items();
  int at = 0, separators = 0;
  for (const char16_t* name : kSlideMenuOrder) {
    TMenuItem* item =
        name ? find(name) : NewItem(this, u"miSlideSeparator" + std::u16string(1, char16_t(u'0' + ++separators)), u"-");
    if (item) place(root, at++, item);
  }
}

void TSlideView::UpdateCommandMenus() {
  const bool S = SlideCount() > 0;
  const bool F = IsFullScreen();
  const TMouseMode mode = fcFlow->Mode();
  for (const TInsertRow& row : kInsertRows) {
    auto* item = static_cast<TMenuItem*>(FindComponent(row.name));
    if (!item) continue;
    bool enabled = !F && S, checked = false;
    switch (row.command) {
      case cmd::kSlideNew: enabled = !F; break;
      case cmd::kSlideInsertTool: enabled = !F, checked = m_toolInsert; break;
      case cmd::kSlideInsertPicture: enabled = m_pictureOk, checked = m_pictureInsert; break;
      case cmd::kSlideSelectMode: checked = mode == mmSelect; break;
      case cmd::kSlideMultiInsert: checked = m_lockMode; break;
      case cmd::kSlideDrawFreehand: checked = mode == mmInk; break;
      case cmd::kSlideInsertLine: checked = mode == mmLink; break;
      case cmd::kSlideInsertTextBox: checked = mode == mmText; break;
      case cmd::kSlideInsertShape: checked = mode == mmShape && static_cast<int>(fcFlow->NodeType) == row.tag; break;
      default: break;
    }
    item->SetEnabled(enabled);
    item->SetChecked(checked);
    if (auto* copy = dynamic_cast<TMenuItem*>(FindComponent(SlideMenuName(row.name)))) {
      copy->SetEnabled(enabled);
      copy->SetChecked(checked);
    }
  }
  if (auto* pan = dynamic_cast<TMenuItem*>(FindComponent(u"miSlidePanWindow")))
    pan->SetChecked(GetPanWindow() != nullptr);
  TControl* toolbar = PresentationToolbar();
  if (miSlideShowToolbar) miSlideShowToolbar->SetChecked(toolbar && toolbar->Visible());
}
