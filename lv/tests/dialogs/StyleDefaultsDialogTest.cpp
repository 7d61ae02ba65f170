// The format defaults dialog through the modal driver: the rows read from the property
// map, the choices OK stores, the previews, and the grid rebuilt after the style manager.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/PropertyMap.h"
#include "core/document/Style.h"
#include "lv/dialogs/StyleDefaultsDialog.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/tests/dialogs/MessageBoxAnswer.h"
#include "lv/tests/dialogs/StyleDialogFixture.h"
#include "platform/gfx/Types.h"
#include "platform/vcl/testkit/GridTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Drives the format defaults dialog over three kinds, with stored defaults in the document's
// property map. "Shape" has a default that names a style, "Connector" one that names none, and
// "Text Box" has nothing stored. Run builds the dialog, registers the script and enters ShowModal,
// which plays the script against the open form. Tests look at the grid and preview inside the
// script and read the map through Stored once the dialog has closed.
class StyleDefaultsDialogTest : public lvtest::StyleDialogTest {
 protected:
  void SetUp() override {
    lvtest::StyleDialogTest::SetUp();
    // A COLORREF keeps red in its low byte, so this is pure red, the value Middle returns while
    // the "Mine" row is selected.
    DocumentStyle(u"Mine")->SetBackgroundColor(0x0000FF);
    Map().SetValue(u"\\Defaults\\Shape", u"Mine");
    Map().SetValue(u"\\Defaults\\Connector", u"Missing");
  }
  void TearDown() override {
    // The dialog goes first because the base class then unregisters the settings service and
    // clears the main form.
    dialog.reset();
    lvtest::StyleDialogTest::TearDown();
  }
  CPropertyMap& Map() { return *document.GetPropertyMap(); }
  std::u16string Stored(const char16_t* kind) {
    const char16_t* value = Map().FindValue((std::u16string(u"\\Defaults\\") + kind).c_str());
    return value ? value : u"<none>";
  }
  // Shows the dialog over the kinds and runs the script; Cancel unless the script closes it.
  int Run(const std::vector<std::u16string>& kinds, const std::function<void(TStyleDefaultsDialog&)>& script) {
    dialog.reset();
    dialog = std::make_unique<TStyleDefaultsDialog>(Application);
    // The list is passed by address. Even the temporary made by Run({}, ...) lives until Run
    // returns, and so through ShowModal.
    dialog->Setup(&document, &kinds, nullptr, nullptr);
    // Registered before ShowModal, which does not return until the form is closed.
    ExpectModal(u"StyleDefaultsDialog", [&](TCustomForm&) {
      script(*dialog);
      // A script that ends early, for example on a failed ASSERT, leaves the form open; this click
      // ends the modal loop anyway.
      if (dialog->ModalResult() == mrNone) Click(*dialog->btnCancel);
    });
    return dialog->ShowModal();
  }
  static std::vector<std::u16string> Formats(TStyleDefaultsDialog& d) {
    std::vector<std::u16string> formats;
    for (int row = 0; row < d.gdDefaults->RowCount(); ++row)
      formats.push_back(d.gdDefaults->Cells(TStyleDefaultsDialog::kFormatColumn, row));
    return formats;
  }
  // The colour at the middle of the graphical preview.
  static COLORREF Middle(TStyleDefaultsDialog& d) {
    // The control's half width and height are used as bitmap coordinates, so the picture has to be
    // drawn at the control's own size.
    const gfx::Color c =
        d.imgGraphical->Picture().Bitmap().Image().GetPixel(d.imgGraphical->Width() / 2, d.imgGraphical->Height() / 2);
    // Rebuilt from the three channels, so alpha plays no part in the comparison.
    return gfx::RGB(c.GetR(), c.GetG(), c.GetB());
  }

  const std::vector<std::u16string> kinds{u"Shape", u"Connector", u"Text Box"};
  std::unique_ptr<TStyleDefaultsDialog> dialog;
};

}  // namespace

TEST_F(StyleDefaultsDialogTest, RowsShowStoredDefaultsThatNameAStyleAndThePreviewFollowsTheRow) {
  Run(kinds, [](TStyleDefaultsDialog& d) {
    EXPECT_EQ(d.colFormat->Items().Count(), 2);  // the deleted style is not offered
    EXPECT_EQ(d.gdDefaults->Cells(TStyleDefaultsDialog::kItemColumn, 2), u"Text Box");
    // "Connector" is blank because its stored "Missing" matches no style, "Text Box" because
    // nothing is stored for it.
    EXPECT_EQ(Formats(d), (std::vector<std::u16string>{u"Mine", u"", u""}));
    EXPECT_EQ(d.gdDefaults->SelectedRow(), 0);
    EXPECT_EQ(Middle(d), 0x0000FFu);
    // Row 1 has an empty format cell, so selecting it replaces the red preview with the white
    // default.
    ClickCell(*d.gdDefaults, TStyleDefaultsDialog::kItemColumn, 1);
    EXPECT_EQ(Middle(d), 0xFFFFFFu);  // the default preview
  });
}

TEST_F(StyleDefaultsDialogTest, OkStoresTheChosenFormatsAndEmptyCellsKeepWhatWasStored) {
  DocumentStyle(u"Connector")->SetBackgroundColor(0);
  EXPECT_EQ(Run(kinds,
                [](TStyleDefaultsDialog& d) {
                  // Row 2 is "Text Box". The preview follows the edited cell at once, before OK
                  // stores anything.
                  ASSERT_TRUE(EditCell(*d.gdDefaults, TStyleDefaultsDialog::kFormatColumn, 2, u"Connector"));
                  EXPECT_EQ(Middle(d), 0u);  // black stays black here
                  Click(*d.btnOk);
                }),
            mrOk);
  EXPECT_EQ(Stored(u"Shape"), u"Mine");
  // OK skips an empty cell instead of clearing its key, so a default that names no present style
  // survives.
  EXPECT_EQ(Stored(u"Connector"), u"Missing");  // its cell was empty
  EXPECT_EQ(Stored(u"Text Box"), u"Connector");
}

TEST_F(StyleDefaultsDialogTest, AnEmptyKindListGivesAnEmptyGridAndTheDefaultPreview) {
  Run({}, [](TStyleDefaultsDialog& d) {
    EXPECT_EQ(d.gdDefaults->RowCount(), 0);
    EXPECT_EQ(d.gdDefaults->SelectedRow(), -1);
    EXPECT_EQ(Middle(d), 0xFFFFFFu);
    // OK has to work with no rows and no selected row as well.
    Click(*d.btnOk);
  });
}

TEST_F(StyleDefaultsDialogTest, ShowFormatsRebuildsTheRowsAndADeletedStyleLeavesItsCellEmpty) {
  EXPECT_EQ(Run(kinds,
                [](TStyleDefaultsDialog& d) {
                  // This choice is never confirmed; it is here to show that the rebuild throws it
                  // away.
                  ASSERT_TRUE(EditCell(*d.gdDefaults, TStyleDefaultsDialog::kFormatColumn, 2, u"Connector"));
                  // The manager opens modally inside this dialog's own script, so its script must
                  // be registered before the click on btnShowFormats.
                  ExpectModal(u"StyleManagerDialog", [](TCustomForm& form) {
                    auto& manager = dynamic_cast<TStyleManagerDialog&>(form);
                    EXPECT_FALSE(manager.btnApply->Enabled());
                    // The list is sorted and leaves out the deleted style: "Connector" is 0 and
                    // "Mine" 1.
                    manager.lvStyles->SetSelected(manager.lvStyles->Items().Item(1));  // "Mine"
                    // The answer is queued first because the click on Delete does not return until
                    // the question is answered.
                    lvtest::AnswerMessageBox(mrYes);
                    Click(*manager.btnDelete);
                    Click(*manager.btnClose);
                  });
                  Click(*d.btnShowFormats);
                  EXPECT_EQ(d.colFormat->Items().Count(), 1);
                  // The unconfirmed choice is replaced by the stored (empty) one.
                  EXPECT_EQ(Formats(d), (std::vector<std::u16string>{u"", u"", u""}));
                }),
            mrCancel);
  // The deletion empties the grid cell but not the map: the key still says "Mine" although no
  // style has that name now.
  EXPECT_EQ(Stored(u"Shape"), u"Mine");  // Cancel writes nothing
  EXPECT_EQ(Stored(u"Text Box"), u"<none>");
  EXPECT_EQ(main->received.size(), 1u);  // the manager committed the delete itself
}
