#pragma once
// The standard actions of an MDI frame's Window menu. Each works on its frame (the
// application's main form when none is set) and is enabled while the frame has children,
// unless an OnUpdate handler decides; OnExecute (of the list or the action) takes the
// place of the standard work.

#include "platform/vcl/ActnList.h"

namespace vcl {

class TWindowAction : public TAction {
 public:
  explicit TWindowAction(TComponent* AOwner);
  ~TWindowAction() override;
  // The frame worked on: the one set, else the main form when it is an MDI frame.
  TCustomForm* Form() const;
  void SetForm(TCustomForm* form);

  bool Update() override;
  bool Execute() override;

 protected:
  virtual void ExecuteTarget(TCustomForm& frame) = 0;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TCustomForm* m_form = nullptr;
};

// Closes the active child.
class TWindowClose : public TWindowAction {
 public:
  explicit TWindowClose(TComponent* AOwner);

 protected:
  void ExecuteTarget(TCustomForm& frame) override;
};

class TWindowCascade : public TWindowAction {
 public:
  explicit TWindowCascade(TComponent* AOwner);

 protected:
  void ExecuteTarget(TCustomForm& frame) override { frame.Cascade(); }
};

class TWindowTileHorizontal : public TWindowAction {
 public:
  explicit TWindowTileHorizontal(TComponent* AOwner);

 protected:
  void ExecuteTarget(TCustomForm& frame) override;
};

class TWindowTileVertical : public TWindowAction {
 public:
  explicit TWindowTileVertical(TComponent* AOwner);

 protected:
  void ExecuteTarget(TCustomForm& frame) override;
};

class TWindowMinimizeAll : public TWindowAction {
 public:
  explicit TWindowMinimizeAll(TComponent* AOwner);

 protected:
  void ExecuteTarget(TCustomForm& frame) override { frame.MinimizeAllChildren(); }
};

// Lines the minimised children up.
class TWindowArrange : public TWindowAction {
 public:
  explicit TWindowArrange(TComponent* AOwner);

 protected:
  void ExecuteTarget(TCustomForm& frame) override { frame.ArrangeIcons(); }
};

}  // namespace vcl
