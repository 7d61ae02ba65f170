// Pictures of the style dialogs: each page of the format dialog, the style manager with a
// selected style, and the format defaults dialog.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/PropertyMap.h"
#include "core/document/Style.h"
#include "lv/dialogs/StyleDefaultsDialog.h"
#include "lv/dialogs/StyleManagerDialog.h"
#include "lv/dialogs/StylePropertyDialog.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/dialogs/StyleDialogFixture.h"

using namespace vcl;
using namespace vcltest;

namespace {

// Draws the style dialogs to named picture files, with no expectations of its own. The fixture
// adds nothing to its base and only gives these tests their own suite name. Each test prepares a
// style, sets the dialog up, shows it without a modal loop and hands it to Picture, so no script
// is needed to close it.
class StyleDialogPicturesTest : public lvtest::StyleDialogTest {};

TEST_F(StyleDialogPicturesTest, TheFormatDialogsPages) {
  // Declared before the dialog that is given its address, so it is destroyed after it.
  CStyle style;
  style.SetFontName(u"DejaVu Sans");
  style.SetFontSize(12);
  style.SetBorderWidth(20);
  style.SetBorderTop(true);
  style.SetArrowEnd(CStyle::arrFilledArrow);
  style.SetPatternStyle(CStyle::patCross);
  style.SetShadow(true);
  TStylePropertyDialog format(Application);
  format.SetStyle(&style);
  format.Configure(sdmLines, spAll, spFont, 0);
  format.Show();
  // The names are matched to the pages by index, so they must keep the order of the tabs.
  const char* names[] = {"style-font.png", "style-paragraph.png", "style-lines.png", "style-fill.png"};
  for (int page = 0; page < 4; ++page) {
    format.pcPages->SetActivePageIndex(page);
    lvtest::Picture(format, names[page]);
  }
}

TEST_F(StyleDialogPicturesTest, TheManagerAndTheDefaults) {
  // The style is dressed before Setup, since the manager shows working copies and not the
  // document's styles themselves.
  CStyle* mine = DocumentStyle(u"Mine");
  mine->SetBackgroundColor(0x00CCFF);
  mine->SetBorderWidth(20);
  mine->SetBorderTop(true);
  mine->SetBorderBottom(true);
  mine->SetTextAlign(CStyle::txaCenter);
  mine->SetFontSize(14);
  mine->SetBold(true);
  TStyleManagerDialog manager(Application);
  manager.Setup(&document, EStyleApply::kEnabled, nullptr);
  manager.Show();
  // Item 1 is "Mine": the sorted list puts "Connector" first.
  manager.lvStyles->SetSelected(manager.lvStyles->Items().Item(1));
  lvtest::Picture(manager, "style-manager.png");

  // One stored default is enough to show both looks: the "Shape" row gets a format and the other
  // four stay empty.
  document.GetPropertyMap()->SetValue(u"\\Defaults\\Shape", u"Mine");
  const std::vector<std::u16string> kinds{u"Shape", u"Connector", u"Text Box", u"Department", u"Phase"};
  TStyleDefaultsDialog defaults(Application);
  defaults.Setup(&document, &kinds, nullptr, nullptr);
  defaults.Show();
  lvtest::Picture(defaults, "style-defaults.png");
}

}  // namespace
