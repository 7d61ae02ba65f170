// The process map's Insert > Picture: a picture file into the selected node, or into a
// new picture shape. The file is outside input and is read through the bounded reader.

#include "lv/LvStrings.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowShape.h"
#include "lv/processmap/FlowView.h"
#include "lv/viewbase/FileDialogs.h"
#include "lv/viewbase/FlowPicture.h"
#include "lv/viewbase/MessageBox.h"
#include "platform/vcl/Cursors.h"

using namespace vcl;

void TFlowView::OnInsertPicture(TObject*) {
  const std::u16string path =
      ChooseInsertPictureFile(this, LoadLvString(IDS_FLOW_PICTURE_FILTER), LoadLvString(IDS_FLOW_PICTURE_INSERT));
  if (!path.empty()) {
    TCursorGuard busy;
    PushUndoSnapshot(CSimpleUndoRedo::urtSnapshot);
    InsertPictureFile(path);
  }
  RefreshPanWindow();
}

bool TFlowView::InsertPictureFile(const std::u16string& path) {
  TPicture picture;
  if (ReadPictureFile(path, picture) != EPictureRead::kRead) {
    ShowMessageBox(LoadLvString(IDS_FLOW_PICTURE_UNREADABLE), mtError, MsgDlgSet({mbOK}));
    return false;
  }
  if (TFlowNode* node = fcFlow->GetSelectedNode()) {
    node->SetPicture(picture);
    return true;
  }
  SetCurrentStyle(FShapeStyle);
  if (TFlowShape* shape = fcFlow->InsertPicture(-1, -1, &picture)) {
    shape->SetPictureMode(pmCustomPercent);
    shape->SetPictureX(50);
    shape->SetPictureY(50);
  }
  return true;
}
