#include "lv/viewbase/TypedEdit.h"

#include "lv/diagram/FlowChart.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/StdCtrls.h"

bool HasTypedCellEdit(const vcl::TNextGrid& grid) {
  auto* editor = dynamic_cast<vcl::TCustomEdit*>(grid.InplaceEditor());
  return editor && editor->Modified() && vcl::Screen->ActiveControl() == editor;
}

bool HasTypedShapeEdit(const TFlowChart& chart) { return chart.EditTextChanged(); }
