// Pictures in idea nodes, and the pan window command.

#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/FlowPicture.h"
#include "lv/viewbase/MessageBox.h"
#include "lv/viewbase/UIModule.h"
#include "platform/vcl/Graphics.h"

using namespace vcl;

namespace {

// The picture layout item that takes the pictures out.
constexpr int kRemovePicture = 4;
// The height of a node left without text and picture (twips).
constexpr int kEmptyNodeHeight = 255;

}  // namespace

void TBrainstormView::OnInsertPictureClick() {
  const std::u16string path =
      ChooseInsertPictureFile(this, LoadLvString(IDS_FLOW_PICTURE_FILTER), LoadLvString(IDS_FLOW_PICTURE_INSERT));
  if (!path.empty()) {
    const Corvanta::TAutoCursor busy(crHourGlass);
    InsertPictureFromFile(path);
  }
  RefreshPanWindow();
}

// The file is outside input: its size and the picture's extent are bounded before it is
// decoded.
bool TBrainstormView::InsertPictureFromFile(const std::u16string& path) {
  TFlowNode* node = fcFlow->GetSelectedNode();
  if (!node) return false;
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  TPicture picture;
  if (ReadPictureFile(path, picture) != EPictureRead::kRead || !picture.Graphic() || picture.Graphic()->Empty()) {
    ShowProductMessageBox(LoadLvString(IDS_FLOW_PICTURE_UNREADABLE), mikError, mbkOk);
    return false;
  }
  node->SetPicture(picture);
  node->SetAutoFitText(true);
  node->SetAutoFitHeightOnly(true);
  node->SetAutoFitOverrideDefaults(false);
  node->SizeableY = true;
  node->SetPictureMode(pmCustomTwip);
  node->SetPictureX(60);
  node->SetPictureY(60);
  RefreshPanWindow();
  return true;
}

// A node whose picture went takes its automatic size again.
void TBrainstormView::RestoreAutomaticSize(TFlowShape* node) {
  if (!node->SizeableY || node->Tag == kTitleTag || HasPicture(*node)) return;
  node->Modified = false;
  node->SetAutoFitText(true);
  node->SetAutoFitOverrideDefaults(true);
  node->SizeableY = false;
  if (node->GetPlainText().empty()) node->SetHeight(kEmptyNodeHeight);
  if (m_options.shapeWidthType == swGrow) {
    node->SetAutoFitHeightOnly(false);
    node->SetAutoFitMaxWidth(m_options.growMaxWidth);
    node->SetWidth(m_options.growMaxWidth);
  } else if (m_options.shapeWidthType == swFixed) {
    node->SetAutoFitHeightOnly(true);
    node->SetAutoFitMaxWidth(0);
    node->SetWidth(m_options.fixWidth);
  }
}

void TBrainstormView::OnFormatPictureLayoutClick(TComponent* item) {
  SaveUndoState(CSimpleUndoRedo::urtSnapshot);
  SetPictureLayout(item);
  if (item && item->Tag() == kRemovePicture) {
    fcFlow->BeginUpdate();
    TFlowItems& selection = fcFlow->Selection();
    for (int i = 0; i < selection.GetCount(); ++i)
      if (auto* node = dynamic_cast<TFlowShape*>(selection.GetItem(i))) RestoreAutomaticSize(node);
    fcFlow->EndUpdate();
    LayoutDiagram();
  }
  RefreshPanWindow();
}

void TBrainstormView::OnBirdsEyeViewClick() {
  if (!GetPanWindow()) StoreDiagram();
  TogglePanWindow();
  if (GetPanWindow()) OnUpdateCommands();
}
