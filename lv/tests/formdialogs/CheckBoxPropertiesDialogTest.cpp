// The check box properties dialog: what it reads from a check box and writes back, how a
// change of data type treats the two values, the keys the value boxes take, and the
// name check on OK.

#include <gtest/gtest.h>

#include <string>

#include "groundwork/NumberUtil.h"
#include "lv/formdialogs/CheckBoxPropertiesDialog.h"
#include "lv/tests/dialogs/DataDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "lv/tests/formdialogs/ControlDialogFixture.h"
#include "lv/tests/formview/FormViewTestKit.h"
#include "platform/base/ComPtr.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace check_box_properties_dialog_test {

using namespace vcl;
using formviewtest::Page;
using platform::ComPtr;
using vcltest::Choose;
using vcltest::Click;
using Dialog = TCheckBoxPropertiesDialog;

// A number in the user's form ("2.5" or "2,5").
std::u16string User(double value) { return groundwork::DoubleToStr(value, groundwork::eUserFormat); }

using CheckBoxPropertiesDialogTest = formdialogtest::ControlDialogTest<Dialog>;

TEST_F(CheckBoxPropertiesDialogTest, AStoredCheckBoxOpensAsSavedAndOkWritesItBack) {
  // The third case stores no data type and still expects Decimal, which OK then writes out. Its
  // values are shown in the user's number format but stored with a period, so 2.5 may show as
  // "2,5" and is written as "2.5".
  const struct {
    const char* attributes;
    bool checked;
    EFormCtrlDataType type;
    std::u16string shownChecked, shownUnchecked;
    const char16_t *storedType, *storedChecked;
  } cases[] = {
      {"clv:datatype=text clv:value-checked=yes clv:value-unchecked=no", false, eCtrlDataTypeText, u"yes", u"no",
       u"text", u"yes"},
      {"clv:datatype=integer clv:value-checked=1 clv:value-unchecked=0", true, eCtrlDataTypeInteger, u"1", u"0",
       u"integer", u"1"},
      {"clv:value-checked=2.5 clv:value-unchecked=-1.25", false, eCtrlDataTypeDecimal, User(2.5), User(-1.25),
       u"decimal", u"2.5"},
  };
  for (const auto& c : cases) {
    // The default state is given only by the input's checked attribute here, and OK must turn it
    // into clv:default-value.
    const Page page(std::string("<html><body><span id=k clv:control=check clv:controlname=Done ") + c.attributes +
                    "><input type=checkbox disabled" + (c.checked ? " checked" : "") +
                    "><label>Task done</label></span></body></html>");
    Make().SetElement(page.ById(u"k").get(), form);
    EXPECT_EQ(dialog->ebName->Text(), u"Done");
    EXPECT_EQ(dialog->DataType(), c.type) << c.attributes;
    EXPECT_EQ(dialog->ebDisplayName->Text(), u"Task done");
    EXPECT_EQ(dialog->rbSelected->Checked(), c.checked) << c.attributes;
    EXPECT_EQ(dialog->ebValueChecked->Text(), c.shownChecked) << c.attributes;
    EXPECT_EQ(dialog->ebValueUnchecked->Text(), c.shownUnchecked) << c.attributes;
    EXPECT_EQ(Show([](Dialog& d) { Click(*d.btnOk); }), mrOk);
    // The element is looked up again by its id, so the checks read what the page holds after OK
    // even if the element was replaced.
    const ComPtr<IHTMLElement> written = page.ById(u"k");
    EXPECT_EQ(Attribute(written.get(), u"clv:datatype"), c.storedType) << c.attributes;
    EXPECT_EQ(Attribute(written.get(), u"clv:value-checked"), c.storedChecked) << c.attributes;
    EXPECT_EQ(Attribute(written.get(), u"clv:default-value"), c.checked ? u"checked" : u"unchecked");
  }
}

// The steps form one chain: each change of type starts from the texts the previous step left, so
// they can't be reordered.
TEST_F(CheckBoxPropertiesDialogTest, ChangingTheDataTypeKeepsClearsOrRoundsTheValues) {
  Make().SetControlName(u"Done");
  Show([&](Dialog& d) {
    // With no label set, the display name takes the control name.
    EXPECT_EQ(d.ebDisplayName->Text(), u"Done");
    d.ebValueChecked->SetText(User(2.5));
    d.ebValueUnchecked->SetText(u"yes");
    // From Text to Decimal a text that reads as a number stays and any other is cleared: 2.5 is
    // kept, "yes" becomes empty.
    Choose(*d.cbDataType, u"Decimal");
    EXPECT_EQ(d.ebValueChecked->Text(), User(2.5));
    EXPECT_EQ(d.ebValueUnchecked->Text(), u"");
    d.ebValueUnchecked->SetText(User(-2.5));
    // Integer rounds what Decimal allowed: 2.5 becomes 3 and -2.5 becomes -3, so the sign doesn't
    // change the direction relative to zero.
    Choose(*d.cbDataType, u"Integer");
    EXPECT_EQ(d.ebValueChecked->Text(), User(3)) << "halves round away from zero";
    EXPECT_EQ(d.ebValueUnchecked->Text(), User(-3));
    EXPECT_EQ(d.ebValueChecked->MaxLength(), Dialog::kNumberValueLimit);
    // Going back to Text keeps the digits as they stand and only raises the length limit to that
    // of text.
    Choose(*d.cbDataType, u"Text");
    EXPECT_EQ(d.ebValueChecked->Text(), User(3));
    EXPECT_EQ(d.ebValueChecked->MaxLength(), Dialog::kTextValueLimit);
    d.ebValueChecked->SetText(u"yes");
    // The clearing also applies on the way from Text straight to Integer.
    Choose(*d.cbDataType, u"Integer");
    EXPECT_EQ(d.ebValueChecked->Text(), u"");
  });
}

TEST_F(CheckBoxPropertiesDialogTest, NumericValueBoxesRefuseLetters) {
  const struct {
    const char16_t* type;
    char16_t key;
    bool taken;
  } cases[] = {
      {u"Integer", u'a', false}, {u"Integer", u'7', true}, {u"Integer", u'-', true},
      {u"Decimal", u'x', false}, {u"Text", u'x', true},
  };
  Make();
  Show([&](Dialog& d) {
    // One open dialog serves all rows, so each row chooses its type again and empties the box. The
    // minus sign is therefore judged as the first character.
    for (const auto& c : cases) {
      Choose(*d.cbDataType, c.type);
      d.ebValueChecked->SetText(u"");
      // The handler takes the key by reference and refuses it by setting it to 0, so it needs a
      // variable of its own to change.
      char16_t key = c.key;
      // The handler is called directly, so no character reaches the box; only the key's fate is
      // tested.
      d.ebValueChecked->OnKeyPress(d.ebValueChecked, key);
      EXPECT_EQ(key != 0, c.taken) << lvtest::Utf8(c.type) << " " << char(c.key);
    }
  });
}

TEST_F(CheckBoxPropertiesDialogTest, OkChecksTheNameUnlessANonEmptyNameIsKept) {
  // "DONE" differs from the stored "Done" only in case and counts as the kept name. An empty name
  // is refused even though it equals the stored one, "cost" collides with the form's "Cost"
  // regardless of case, and "9x" fails as a changed name that isn't valid.
  const struct {
    const char16_t *stored, *name;
    bool accepted;
  } cases[] = {
      {u"Done", u"DONE", true}, {u"", u"Flag", true}, {u"", u"", false}, {u"", u"cost", false}, {u"Done", u"9x", false},
  };
  for (const auto& c : cases) {
    const Page page(std::string("<html><body><span id=k clv:control=check clv:controlname=\"") +
                    lvtest::Utf8(c.stored) + "\"><input type=checkbox><label>x</label></span></body></html>");
    Make().SetElement(page.ById(u"k").get(), form);
    // Balloons from the previous row would make the emptiness check below fail for an accepted
    // name.
    CloseBalloons();
    const int result = Show([&](Dialog& d) {
      d.ebName->SetText(c.name);
      Click(*d.btnOk);
    });
    // A refused OK leaves the dialog open without a result, so the modal driver ends it with
    // Cancel.
    EXPECT_EQ(result, c.accepted ? mrOk : mrCancel) << lvtest::Utf8(c.name);
    EXPECT_EQ(Balloons().empty(), c.accepted) << lvtest::Utf8(c.name);
    // After a refusal the element must still carry its stored name, so nothing is written before
    // the check passes.
    EXPECT_EQ(Attribute(page.ById(u"k").get(), u"clv:controlname"), c.accepted ? c.name : c.stored);
  }
}

TEST_F(CheckBoxPropertiesDialogTest, ANewCheckBoxTakesTheWidthItIsGiven) {
  // No element is set here, so the markup comes from GetHtml alone; the width must appear in it
  // with its unit unchanged, percent or pixels.
  for (const char16_t* width : {u"100%", u"150px"}) {
    Make().SetControlName(u"Done");
    dialog->SetControlWidth(width);
    const std::u16string html = dialog->GetHtml();
    EXPECT_NE(html.find(std::u16string(u"width: ") + width), std::u16string::npos) << lvtest::Utf8(html);
  }
}

TEST_F(CheckBoxPropertiesDialogTest, Pictured) {
  Make().SetControlName(u"Done");
  Show([](Dialog& d) { lvtest::Picture(d, "check_box_properties.png"); });
}

}  // namespace check_box_properties_dialog_test
