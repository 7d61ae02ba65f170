#pragma once
// The frame in which the user chooses what the project tree shows: a tree of the
// project's data tabs and of the items under "Management", each with a check box that
// the frame draws itself at the tree's left edge. The Options dialog hosts it: LoadState
// fills it from the caller's record, SaveState writes the boxes back into that record.
// The two "Financial Data" items stand for one flag and always carry the same state.
// User-interface thread only.

#include <memory>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/StdCtrls.h"

namespace presenters {
class ProjectManagerState;
}

// An item's state, which is also the index of its picture among the state pictures.
enum ECheckState : int { csUnchecked = 0, csChecked = 1, csNoCheckBox = 2 };

class TCustomizeProjectManagerTreePanel : public vcl::TFrame {
 public:
  static constexpr int kItemCount = 14;
  static constexpr int kCheckBoxWidth = 16;  // a press left of this toggles the item's box
  static constexpr int kStatePictureWidth = 20;

  explicit TCustomizeProjectManagerTreePanel(vcl::TComponent* AOwner);
  ~TCustomizeProjectManagerTreePanel() override;

  // Remembers the record (the caller owns it) and builds the tree from it.
  void LoadState(presenters::ProjectManagerState& state);
  // Writes every check box into the record given to LoadState.
  void SaveState();

  // The tree item at a row of the table, in tree order; null before LoadState.
  vcl::TTreeNode* ItemNode(int row) const;
  static ECheckState StateOf(const vcl::TTreeNode& node);

  vcl::TLabel* stInfo;
  vcl::TTreeView* tvProjectManager;
  vcl::TImageList* imlCustomDrawImages;

  void OnDrawNode(vcl::TCustomTreeView* Sender, vcl::TTreeNode* Node, vcl::TCustomDrawState State,
                  vcl::TCustomDrawStage Stage, bool& PaintImages, bool& DefaultDraw);
  void OnTreeClick(vcl::TObject* Sender);
  void OnProjectManagerMouseDown(vcl::TObject* Sender, vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y);
  void OnTreeKeyPress(vcl::TObject* Sender, char16_t& Key);
  void OnNodeCollapsing(vcl::TObject* Sender, vcl::TTreeNode* Node, bool& AllowCollapse);

 private:
  void FillStatePictures();
  // Flips a check box (an item without one stays) and gives the twin "Financial Data"
  // item the same state.
  void Toggle(vcl::TTreeNode* node);

  presenters::ProjectManagerState* m_state = nullptr;  // not owned
  vcl::TTreeNode* m_items[kItemCount] = {};
  vcl::TPoint m_pressedAt{-1, -1};
};
