// The data-sharing panel: which panel shows, the hint and the button for a context, the
// path cleared by "No data sharing", and the source chosen in the shared data dialog.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/catalog/CatalogProperty.h"
#include "lv/formdialogs/DataSharingPanel.h"
#include "lv/formdialogs/SharedDataDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

using namespace vcl;
using Map = CHtmlElementProperties;

class DataSharingPanelTest : public lvtest::DataDialogTest {
 protected:
  void SetUp() override {
    lvtest::DataDialogTest::SetUp();
    risk = AddCategory(u"_risk", u"Risk");
    AddFields(risk, {{u"_cost", u"Cost", DATAFORMAT_FLOAT}});
    cost = u"/_risk/" + risk->GetPropertyFlag(u"_cost", PF_NAME, nullptr);
    form.SetClientWidth(400);
    form.SetClientHeight(200);
  }
  CCustomCatalogItem* risk = nullptr;
  std::u16string cost;
  TForm form{nullptr};
};

TEST_F(DataSharingPanelTest, TheContextDecidesHintAndButtonAndNoSharingClearsThePath) {
  Map crossing;
  for (const char16_t* name : {u"datatable", u"repeatrowindex", u"repeatcolindex"})
    Map::SetProperty(crossing, name, u"true");
  Map plain;
  const struct {
    Map* context;
    std::u16string path;
    bool hint, button, readOnly;
    std::u16string shown;
  } cases[] = {
      {&plain, cost, false, true, true, u"Risk / Cost"},
      {&crossing, u"", true, false, false, u""},
      {&plain, u"/_gone/_x", true, true, false, u"/_gone/_x"},
  };
  for (const auto& c : cases) {
    TForm host(nullptr);
    host.Show();
    TDataSharingPanel panel(&host, &host, 8, 380, c.context, &Store());
    panel.SetPath(c.path);
    if (c.path.empty()) vcltest::Choose(*panel.cbDataSharing, u"Apply data sharing");
    EXPECT_TRUE(panel.pnlDataSharing->Visible());
    EXPECT_FALSE(panel.pnlNoSharing->Visible());
    EXPECT_EQ(panel.pnlDataSrcError->Visible(), c.hint) << lvtest::Utf8(c.path);
    EXPECT_EQ(panel.btnDataSource->Enabled(), c.button) << lvtest::Utf8(c.path);
    EXPECT_EQ(panel.xbReadOnly->Enabled(), c.readOnly) << lvtest::Utf8(c.path);
    EXPECT_EQ(panel.ebSourceName->Text(), c.shown);
    vcltest::Choose(*panel.cbDataSharing, u"No data sharing");
    EXPECT_TRUE(panel.Path().empty());
    EXPECT_TRUE(panel.pnlNoSharing->Visible());
    vcltest::Choose(*panel.cbDataSharing, u"Apply data sharing");
    EXPECT_EQ(panel.ebSourceName->Text(), u"") << "the first switch cleared the path";
  }
}

TEST_F(DataSharingPanelTest, DataSourceTakesThePathTheSharedDataDialogWroteIntoTheContext) {
  Map context;
  Map::SetProperty(context, u"control", u"text");
  TDataSharingPanel panel(&form, &form, 8, 380, &context, &Store());
  form.Show();
  vcltest::Choose(*panel.cbDataSharing, u"Apply data sharing");
  std::optional<EFormCtrlDataType> listBoxType;
  panel.OnSourceChosen = [&](const std::u16string& path) { listBoxType = DataTypeForDataSrc(path, &Store()); };
  vcltest::ExpectModal(u"SharedDataDialog", [](TCustomForm& shown) {
    auto& shared = dynamic_cast<TSharedDataDialog&>(shown);
    for (TTreeNode* node = shared.tvSharedData->Items().GetFirstNode(); node; node = node->GetNext())
      if (node->Text() == u"Cost") shared.tvSharedData->SetSelected(node);
    vcltest::Click(*shared.btnOk);
  });
  vcltest::Click(*panel.btnDataSource);
  EXPECT_EQ(panel.Path(), cost);
  EXPECT_EQ(panel.ebSourceName->Text(), u"Risk / Cost");
  EXPECT_TRUE(panel.xbReadOnly->Enabled());
  EXPECT_EQ(listBoxType, eCtrlDataTypeDecimal);
}

}  // namespace
