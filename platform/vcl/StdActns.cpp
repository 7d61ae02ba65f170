/*
 * Runs the Window menu commands along one shared path: Execute refreshes the enabled state, lets a
 * handler take the command, and otherwise hands the frame to the derived action's ExecuteTarget.
 * Form looks the frame up at each use, so a change of main form is followed unless a frame was
 * set.
 */
#include "platform/vcl/StdActns.h"

namespace vcl {

TWindowAction::TWindowAction(TComponent* AOwner) : TAction(AOwner) {
  // The standard work is the handler: the action is never disabled for want of one.
  SetDisableIfNoHandler(false);
}

TWindowAction::~TWindowAction() { SetForm(nullptr); }

TCustomForm* TWindowAction::Form() const {
  if (m_form) return m_form;
  TCustomForm* main = Application ? Application->MainForm() : nullptr;
  return main && main->FormStyle() == fsMDIForm ? main : nullptr;
}

void TWindowAction::SetForm(TCustomForm* form) {
  if (form == m_form) return;
  // Free notification lets Notification clear m_form when the form goes away, so the pointer does
  // not dangle. The old form's is withdrawn before the pointer changes.
  if (m_form) m_form->RemoveFreeNotification(this);
  m_form = form;
  if (m_form) m_form->FreeNotification(this);
}

bool TWindowAction::Update() {
  // True here means a handler has decided, so its enabled state is left alone.
  if (TCustomAction::Update()) return true;
  TCustomForm* frame = Form();
  SetEnabled(frame && frame->MDIChildCount() > 0);
  return true;
}

bool TWindowAction::Execute() {
  Update();
  if (!Enabled() || Destroying()) return false;
  if (TContainedAction::Execute()) return true;
  // An update handler may enable the action while there is no frame; nothing is then done, yet the
  // result is true.
  if (TCustomForm* frame = Form()) ExecuteTarget(*frame);
  return true;
}

void TWindowAction::Notification(TComponent* AComponent, TOperation Operation) {
  TAction::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == m_form) m_form = nullptr;
}

TWindowClose::TWindowClose(TComponent* AOwner) : TWindowAction(AOwner) { SetCaption(u"C&lose"); }

void TWindowClose::ExecuteTarget(TCustomForm& frame) {
  if (TCustomForm* child = frame.ActiveMDIChild()) child->Close();
}

TWindowCascade::TWindowCascade(TComponent* AOwner) : TWindowAction(AOwner) { SetCaption(u"&Cascade"); }

TWindowTileHorizontal::TWindowTileHorizontal(TComponent* AOwner) : TWindowAction(AOwner) {
  SetCaption(u"Tile &Horizontally");
}

void TWindowTileHorizontal::ExecuteTarget(TCustomForm& frame) {
  // Tile takes no direction, so the mode has to be set on the frame first.
  frame.SetTileMode(tbHorizontal);
  frame.Tile();
}

TWindowTileVertical::TWindowTileVertical(TComponent* AOwner) : TWindowAction(AOwner) {
  SetCaption(u"&Tile Vertically");
}

void TWindowTileVertical::ExecuteTarget(TCustomForm& frame) {
  frame.SetTileMode(tbVertical);
  frame.Tile();
}

TWindowMinimizeAll::TWindowMinimizeAll(TComponent* AOwner) : TWindowAction(AOwner) { SetCaption(u"&Minimize All"); }

TWindowArrange::TWindowArrange(TComponent* AOwner) : TWindowAction(AOwner) { SetCaption(u"&Arrange All"); }

}  // namespace vcl
