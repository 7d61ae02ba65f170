// The presentation view's commands that stand apart from slides and drawing: saving the
// presentation as a template, the presentation's properties and the slide menu's item that
// shows or hides the Presentation toolbar.
#include "lv/slideview/SlideView.h"
#include "lv/viewbase/DocumentPropertyDialog.h"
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

void TSlideView::OnEditProperties(TObject*) {
  CDocument* document = GetDocument();
  if (!document) return;
  TDocumentPropertyDialog dialog(this);
  dialog.SetDocument(document, TDocumentPropertyDialog::spGeneral, EToolFields::Shown,
                     IsEditable() ? EDocumentEditing::Editable : EDocumentEditing::ReadOnly);
  dialog.ShowModal();
}

void TSlideView::OnShowToolbarClick(TObject*) {
  if (TControl* toolbar = PresentationToolbar()) toolbar->SetVisible(!toolbar->Visible());
}

void TSlideView::BuildCommandMenus() {
  auto* item = new TMenuItem(this);
  item->SetName(u"miSlideShowToolbar");
  item->SetCaption(u"Sho&w Toolbar");
  item->OnClick = [this](TObject* sender) { OnShowToolbarClick(sender); };
  pmSlide->Items()->Add(item);
  miSlideShowToolbar = item;
}

void TSlideView::UpdateCommandMenus() {
  TControl* toolbar = PresentationToolbar();
  if (miSlideShowToolbar) miSlideShowToolbar->SetChecked(toolbar && toolbar->Visible());
}
