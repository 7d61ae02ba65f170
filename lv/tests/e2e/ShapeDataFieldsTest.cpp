// The value stream map's shape data fields chosen from the tasks pane: the dialog offers
// every built-in field by its long name.

#include <gtest/gtest.h>

#include <string>

#include "lv/tests/e2e/E2eFixture.h"
#include "lv/vsmview/ShapeDataPaneDialog.h"
#include "platform/vcl/StdCtrls.h"

namespace {

class ShapeDataFields : public e2e::E2eTest {};

TEST_F(ShapeDataFields, TheDialogNamesTheFieldsCorrectlySpelt) {
  Start();
  DoubleClickTreeNode(u"Order Value Stream");
  std::u16string names;
  vcltest::ExpectModal(u"TShapeDataPaneDialog", [&](vcl::TCustomForm& form) {
    auto& available = vcltest::Find<vcl::TListBox>(form, u"lbAvailable");
    for (int i = 0; i < available.Items().Count(); ++i) names += available.Items().Strings(i) + u"\n";
    form.SetModalResult(vcl::mrCancel);
  });
  ClickPaneLink(u"customize_shape_data");
  EXPECT_NE(names.find(u"Operator Availability Percent\n"), std::u16string::npos) << e2e::Utf8(names);
  EXPECT_EQ(names.find(u"Availablility"), std::u16string::npos);
}

}  // namespace
