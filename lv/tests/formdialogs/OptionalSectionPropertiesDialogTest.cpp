// The optional section properties dialog: what it reads from a section and writes back
// around the unchanged body, its picture buttons for the icon, and the caption checks.

#include <gtest/gtest.h>

#include <string>

#include "lv/formdialogs/OptionalSectionPropertiesDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ModalRun.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace optional_section_properties_dialog_test {

using namespace vcl;
using formviewtest::AttrOf;
using formviewtest::Page;
using vcltest::Click;
using Dialog = TOptionalSectionPropertiesDialog;

// The tests look for this inner control after OK: its name Cost in the section's outer markup and
// its text "1" through the id c. A body that was dropped or rebuilt empty would fail both checks.
constexpr const char* kBody =
    "<table><tbody><tr><td><span id=\"c\" clv:control=\"text\" clv:controlname=\"Cost\">1</span></td></tr>"
    "</tbody></table>";

// A page holding one section with the attributes and inline style given.
std::string SectionPage(const std::string& attributes, const std::string& style = "") {
  // With an empty style no style attribute is written at all, which gives the test of stored sizes
  // a section that has no size of its own. The id s is the one that Make looks up.
  return "<html><body><div id=\"s\" clv:control=\"optionalsection\" clv:controlname=\"Sec\" " + attributes +
         (style.empty() ? "" : " style=\"" + style + "\"") +
         "><div clv:control=\"optionalsectionbody\" contenteditable=\"true\">" + kBody + "</div></div></body></html>";
}

class OptionalSectionPropertiesDialogTest : public lvtest::DataDialogTest {
 protected:
  // The dialog goes before the base fixture is torn down. Left to the member's destructor, it
  // would still exist while the base teardown runs.
  void TearDown() override {
    dialog.reset();
    lvtest::DataDialogTest::TearDown();
  }
  // Replaces the dialog of an earlier loop round, so each case starts with fresh fields. The
  // section is handed over here and not in the script, because tests read the fields before the
  // dialog is shown.
  Dialog& Make(const Page& page) {
    dialog = std::make_unique<Dialog>(Application);
    dialog->SetElement(page.ById(u"s").get());
    return *dialog;
  }
  // Needs a call of Make first, since it dereferences the dialog. Returns the modal result, which
  // is mrCancel when the script leaves none.
  int Show(const std::function<void(Dialog&)>& script) {
    return formdialogtest::ShowWithScript<Dialog>(dialog->Name(), *dialog, script);
  }
  std::unique_ptr<Dialog> dialog;
};

// The third case shows that stored values are matched by exact case: "Help" falls back to the
// orange arrow and "TRUE" counts as not hidden. The last case stores neither attribute, and OK
// still writes both defaults out as "orange-arrow" and "false".
TEST_F(OptionalSectionPropertiesDialogTest, ASectionOpensAsStoredAndOkKeepsItsBodyAndSize) {
  const struct {
    std::string attributes, style;
    CFormOptSectionProxy::EOptSectionIcon icon;
    bool hidden;
    const char *storedIcon, *storedHidden;
  } cases[] = {
      {"clv:displayname=\"Notes\" clv:opt-section-icon=\"warning\" clv:opt-section-hidden=\"true\"",
       "width: 320px; height: 90px", CFormOptSectionProxy::eIconWarning, true, "warning", "true"},
      {"clv:displayname=\"Notes\" clv:opt-section-icon=\"calc\"", "", CFormOptSectionProxy::eIconCalc, false, "calc",
       "false"},
      {"clv:displayname=\"Notes\" clv:opt-section-icon=\"Help\" clv:opt-section-hidden=\"TRUE\"", "",
       CFormOptSectionProxy::eIconOrangeArrow, false, "orange-arrow", "false"},
      {"clv:displayname=\"Notes\"", "", CFormOptSectionProxy::eIconOrangeArrow, false, "orange-arrow", "false"},
  };
  for (const auto& c : cases) {
    const Page page(SectionPage(c.attributes, c.style));
    Make(page);
    EXPECT_EQ(dialog->ebDisplayName->Text(), u"Notes");
    EXPECT_EQ(dialog->Icon(), c.icon) << c.attributes;
    EXPECT_EQ(dialog->xbHide->Checked(), c.hidden) << c.attributes;
    // The checks below read what OK wrote to the element, so the test stops here if the dialog was
    // refused.
    ASSERT_EQ(Show([](Dialog& d) { Click(*d.btnOk); }), mrOk);
    EXPECT_EQ(AttrOf(page, u"s", u"clv:opt-section-icon"), c.storedIcon) << c.attributes;
    EXPECT_EQ(AttrOf(page, u"s", u"clv:opt-section-hidden"), c.storedHidden) << c.attributes;
    EXPECT_EQ(AttrOf(page, u"s", u"clv:controlname"), "Sec");
    EXPECT_EQ(formviewtest::TextOf(page, u"c"), "1") << "the body's control is still there";
    const std::string outer = lvtest::Utf8(formviewtest::Outer(page.ById(u"s").get()));
    EXPECT_NE(outer.find("clv:controlname=\"Cost\""), std::string::npos) << outer;
    // A section with a size keeps its 320px and 90px, while one without comes back with width:
    // 100% and without the 90px height. Comparing the find result with this flag checks presence
    // in the first case and absence in the others.
    const bool sized = !c.style.empty();
    EXPECT_NE(outer.find(sized ? "width: 320px" : "width: 100%"), std::string::npos) << outer;
    EXPECT_EQ(outer.find("height: 90px") != std::string::npos, sized) << outer;
  }
}

// The orange arrow is down at the start because the page stores no icon, so the first click has to
// release it.
TEST_F(OptionalSectionPropertiesDialogTest, ThePictureButtonsActAsOneGroupAndOkWritesTheChosenIcon) {
  const Page page(SectionPage("clv:displayname=\"Notes\""));
  Make(page);
  Show([](Dialog& d) {
    Click(*d.rbIcons[CFormOptSectionProxy::eIconGraph]);
    EXPECT_FALSE(d.rbIcons[CFormOptSectionProxy::eIconOrangeArrow]->Down());
    EXPECT_EQ(d.Icon(), CFormOptSectionProxy::eIconGraph);
    // A second click on a button that is down must not bring it up, or the group would be left
    // with no icon to write.
    Click(*d.rbIcons[CFormOptSectionProxy::eIconGraph]);
    EXPECT_EQ(d.Icon(), CFormOptSectionProxy::eIconGraph) << "pressing the pressed one keeps it";
    // The ampersand and angle brackets must come back as typed when the attribute is read, so the
    // caption has to survive being put into markup.
    d.ebDisplayName->SetText(u"Charts & <notes>");
    d.xbHide->SetChecked(true);
    Click(*d.btnOk);
  });
  EXPECT_EQ(AttrOf(page, u"s", u"clv:opt-section-icon"), "graph");
  EXPECT_EQ(AttrOf(page, u"s", u"clv:displayname"), "Charts & <notes>");
  EXPECT_EQ(AttrOf(page, u"s", u"clv:opt-section-hidden"), "true");
}

// The message names the brace that comes first in the text: "a}b{c" holds both kinds but is
// refused for '}', and "a{b}" for '{'.
TEST_F(OptionalSectionPropertiesDialogTest, AnEmptyCaptionOrOneWithABraceIsRefused) {
  const struct {
    const char16_t* caption;
    std::u16string message;
  } cases[] = {
      {u"", u"Display name cannot be empty."},
      {u"a}b{c", u"'}' is not allowed in display name."},
      {u"a{b}", u"'{' is not allowed in display name."},
  };
  for (const auto& c : cases) {
    const Page page(SectionPage("clv:displayname=\"Notes\""));
    Make(page);
    // Clears balloons left by an earlier round, so that the count of one below belongs to this
    // caption alone.
    CloseBalloons();
    // A refused OK leaves the result at mrNone, and the modal helper then closes the dialog with
    // Cancel. The mrCancel expected here therefore means that OK did not go through.
    EXPECT_EQ(Show([&](Dialog& d) {
                d.ebDisplayName->SetText(c.caption);
                Click(*d.btnOk);
                EXPECT_EQ(d.ModalResult(), mrNone);
              }),
              mrCancel);
    ASSERT_EQ(Balloons().size(), 1u);
    EXPECT_NE(Balloons()[0].find(c.message), std::u16string::npos) << lvtest::Utf8(Balloons()[0]);
    // The refused caption must not have reached the section, which keeps its old one.
    EXPECT_EQ(AttrOf(page, u"s", u"clv:displayname"), "Notes");
  }
}

// The script only takes the picture and presses no button, so the dialog closes with Cancel.
TEST_F(OptionalSectionPropertiesDialogTest, Pictured) {
  const Page page(SectionPage("clv:displayname=\"Notes\" clv:opt-section-icon=\"help\""));
  Make(page);
  Show([](Dialog& d) { lvtest::Picture(d, "optional_section_properties.png"); });
}

}  // namespace optional_section_properties_dialog_test
