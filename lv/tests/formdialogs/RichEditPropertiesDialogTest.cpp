// The rich edit properties dialog: the default text and its line breaks, data sharing
// with its stale sources and missing source, the read-only flag, and the name check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lv/LvStrings.h"
#include "lv/formdialogs/RichEditPropertiesDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ControlDialogFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace rich_edit_properties_dialog_test {

using namespace vcl;
using formviewtest::Page;
using vcltest::Choose;
using vcltest::Click;
using Dialog = TRichEditPropertiesDialog;

using RichEditPropertiesDialogTest = formdialogtest::ControlDialogTest<Dialog>;

// Name and attributes go into the markup as they are, so callers must pass text that is already
// valid there: a double quote in the name would end the attribute early. The fixed size lets a
// test see whether OK keeps the style.
std::string RichPage(const std::string& name, const std::string& attributes) {
  return "<html><body><div id=r class=richedit contenteditable=false clv:control=richtext clv:controlname=\"" + name +
         "\" " + attributes + " style=\"width: 240px; height: 80px\"></div></body></html>";
}

// The two spellings of the break swap places between the cases, so each is tried as the first and
// as the second break. In the memo both become a carriage return and line feed.
TEST_F(RichEditPropertiesDialogTest, ADefaultOfSeveralLinesComesBackAsTheSameLines) {
  for (const char* stored :
       {"clv:default-value=\"one<br>two<br/>three\"", "clv:default-value=\"one<br/>two<br>three\""}) {
    const Page page(RichPage("Notes", stored));
    Make().SetElement(page.ById(u"r").get(), form);
    EXPECT_EQ(dialog->mleDefaultValue->Text(), u"one\r\ntwo\r\nthree") << stored;
    ASSERT_EQ(Show([](Dialog& d) { Click(*d.btnOk); }), mrOk);
    // A second dialog on the same element reads what the first one wrote. This checks the round
    // trip without fixing which spelling of the break OK stores.
    Make().SetElement(page.ById(u"r").get(), form);
    EXPECT_EQ(dialog->mleDefaultValue->Text(), u"one\r\ntwo\r\nthree") << stored;
    EXPECT_EQ(formviewtest::AttrOf(page, u"r", u"style").find("240px") != std::string::npos, true);
  }
}

// The default is checked in two places, the attribute and the text shown inside the element.
// Unescaped, the "<" or the quotes could be taken for markup and change what is read back.
TEST_F(RichEditPropertiesDialogTest, ATextBeyondMarkupIsWrittenEscaped) {
  const Page page(RichPage("Notes", ""));
  Make().SetElement(page.ById(u"r").get(), form);
  Show([](Dialog& d) {
    d.mleDefaultValue->SetText(u"a < b & \"c\"");
    Click(*d.btnOk);
  });
  EXPECT_EQ(Attribute(page.ById(u"r").get(), u"clv:default-value"), u"a < b & \"c\"");
  EXPECT_EQ(formviewtest::TextOf(page, u"r"), "a < b & \"c\"");
}

TEST_F(RichEditPropertiesDialogTest, SharingNeedsASourceAndAStaleOneIsDropped) {
  // Of the two fields, the string memo is a source the dialog accepts and the float is not. The
  // path ending in _gone names a field that is not added here.
  CCustomCatalogItem* risk = AddCategory(u"_risk", u"Risk");
  AddFields(risk, {{u"_notes", u"Notes", DATAFORMAT_STRING, CONTROLTYPE_MEMO},
                   {u"_cost", u"Cost", DATAFORMAT_FLOAT, CONTROLTYPE_SINGLE}});
  const struct {
    const char* source;
    int sharing;
  } cases[] = {
      {"/_risk/_notes", TDataSharingPanel::kApplySharing},
      {"/_risk/_gone", TDataSharingPanel::kNoSharing},
      {"/_risk/_cost", TDataSharingPanel::kNoSharing},
  };
  // All cases start with read-only set to true. Where the source is kept the flag stays, and where
  // it is dropped OK clears the source and writes the flag as "false".
  for (const auto& c : cases) {
    const Page page(RichPage("Notes", std::string("clv:read-only=true clv:datasrc=") + c.source));
    Make().SetElement(page.ById(u"r").get(), form);
    EXPECT_EQ(dialog->sharing->cbDataSharing->ItemIndex(), c.sharing) << c.source;
    ASSERT_EQ(Show([](Dialog& d) { Click(*d.btnOk); }), mrOk);
    const bool kept = c.sharing == TDataSharingPanel::kApplySharing;
    EXPECT_EQ(Attribute(page.ById(u"r").get(), u"clv:datasrc"), kept ? u"/_risk/_notes" : u"") << c.source;
    EXPECT_EQ(Attribute(page.ById(u"r").get(), u"clv:read-only"), kept ? u"true" : u"false") << c.source;
  }
  // The second half starts without a source and turns sharing on by hand. OK is then refused, so
  // the result stays mrNone and the helper ends the dialog with Cancel.
  const Page page(RichPage("Notes", ""));
  Make().SetElement(page.ById(u"r").get(), form);
  CloseBalloons();
  EXPECT_EQ(Show([&](Dialog& d) {
              Choose(*d.sharing->cbDataSharing, u"Apply data sharing");
              Click(*d.btnOk);
              EXPECT_EQ(d.ModalResult(), mrNone);
              // Compares the whole list, so a second balloon would fail as well as a missing one.
              EXPECT_EQ(Balloons(), std::vector<std::u16string>{LoadLvString(IDS_LISTBOX_NEEDS_SOURCE)});
            }),
            mrCancel);
}

// An empty name passes when the stored one was empty already, but clearing "Notes" is refused.
// Changing just the letter case, from "Notes" to "NOTES", is accepted, while "9x" is refused.
TEST_F(RichEditPropertiesDialogTest, OkChecksTheNameUnlessItIsKept) {
  const struct {
    const char16_t *stored, *name;
    bool accepted;
  } cases[] = {
      {u"Notes", u"NOTES", true}, {u"", u"", true},      {u"", u"Memo", true},
      {u"Notes", u"", false},     {u"", u"cost", false}, {u"Notes", u"9x", false},
  };
  for (const auto& c : cases) {
    const Page page(RichPage(lvtest::Utf8(c.stored), ""));
    Make().SetElement(page.ById(u"r").get(), form);
    // The balloons are emptied for each case, because below an empty list stands for an accepted
    // name.
    CloseBalloons();
    const int result = Show([&](Dialog& d) {
      d.ebName->SetText(c.name);
      Click(*d.btnOk);
    });
    EXPECT_EQ(result, c.accepted ? mrOk : mrCancel) << lvtest::Utf8(c.name);
    EXPECT_EQ(Balloons().empty(), c.accepted) << lvtest::Utf8(c.name);
    // An accepted name is stored exactly as typed, so "NOTES" replaces "Notes". After a refusal
    // the element still has the name it came with.
    EXPECT_EQ(Attribute(page.ById(u"r").get(), u"clv:controlname"), c.accepted ? c.name : c.stored);
  }
}

TEST_F(RichEditPropertiesDialogTest, Pictured) {
  const Page page(RichPage("Notes", "clv:default-value=\"First line<br>Second line\""));
  Make().SetElement(page.ById(u"r").get(), form);
  Show([](Dialog& d) { lvtest::Picture(d, "rich_edit_properties.png"); });
}

}  // namespace rich_edit_properties_dialog_test
