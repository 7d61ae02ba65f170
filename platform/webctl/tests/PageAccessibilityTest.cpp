// The page's elements as a screen reader gets them from the browser's server window: text,
// links and form fields in document order, each field named by its label, its title or
// the text before it, with its value and state; pressing a link clicks it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/Utf.h"
#include "platform/vcl/Accessibility.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "platform/webctl/BrowserWindows.h"
#include "platform/webctl/CppWebBrowser.h"

using namespace vcl;
using namespace vcltest;

namespace {

class PageAccessibility : public VclTest {
 protected:
  void Show(const std::string& markup) {
    form = new TForm(Application);
    form->SetBounds(0, 0, 600, 400);
    browser = new TCppWebBrowser(form);
    browser->SetParent(form);
    browser->SetAlign(alClient);
    form->Show();
    browser->Browser().Load(markup, u"res://lumivane/page.htm", true);
  }
  IAccessibleParts& Parts() { return *browser->ServerWindow()->AccessibleParts(); }
  TForm* form = nullptr;
  TCppWebBrowser* browser = nullptr;
};

TEST_F(PageAccessibility, TextLinksAndFieldsComeInDocumentOrderWithTheirNamesValuesAndStates) {
  Show(
      "<body><h1>Order</h1><p>Customer: <input id=c value='Ann'></p>"
      "<label for=q>Quantity</label><input id=q value='3'>"
      "<input type=checkbox id=g checked title='Gift wrap'>"
      "<input type=password id=p value='secret'>"
      "<select id=s><option>Air</option><option selected>Sea</option></select>"
      "<span contenteditable=true id=n>Leave at the door</span>"
      "<a href='next.htm'>Next page</a><span onclick='go()'>Help</span>"
      "<input type=hidden value=x><script>function go() {}</script></body>");
  struct Row {
    TAccessibleRole role;
    std::u16string name, value;
    unsigned states;  // that must be set
  };
  const std::vector<Row> expected = {
      {arStaticText, u"Order", u"", asNone},
      {arStaticText, u"Customer:", u"", asNone},
      {arEdit, u"Customer", u"Ann", asEditable | asFocusable},  // the text before it
      {arStaticText, u"Quantity", u"", asNone},
      {arEdit, u"Quantity", u"3", asEditable},                   // its label
      {arCheckBox, u"Gift wrap", u"", asChecked | asCheckable},  // its title
      {arEdit, u"", u"", asPassword},                            // never the password's text; no text before it
      {arComboBox, u"", u"Sea", asHasPopup},
      {arEdit, u"", u"Leave at the door", asEditable},
      {arLink, u"Next page", u"", asFocusable},
      {arLink, u"Help", u"", asNone},  // clickable by its handler
  };
  ASSERT_EQ(Parts().PartCount(), static_cast<int>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const TAccessibleInfo part = Parts().Part(static_cast<int>(i));
    SCOPED_TRACE("part " + std::to_string(i) + " " + platform::ToUtf8(part.name));
    EXPECT_EQ(part.role, expected[i].role);
    EXPECT_EQ(platform::ToUtf8(part.name), platform::ToUtf8(expected[i].name));
    EXPECT_EQ(platform::ToUtf8(part.value), platform::ToUtf8(expected[i].value));
    EXPECT_EQ(part.states & expected[i].states, expected[i].states);
    EXPECT_GT(part.bounds.Width(), 0);
  }
}

TEST_F(PageAccessibility, FocusingAFieldMakesItTheFocusedPartAndPressingALinkClicksIt) {
  Show("<body><input id=a><input id=b><a href='#' onclick='document.title=\"clicked\"'>Go</a></body>");
  EXPECT_EQ(Parts().FocusedPart(), -1);
  EXPECT_EQ(Parts().FocusedBounds(), std::nullopt) << "the page itself has the focus";
  ASSERT_TRUE(Parts().DoPartAction(1, aaFocus));
  EXPECT_EQ(Parts().FocusedPart(), 1);
  EXPECT_EQ(Parts().FocusedBounds(), Parts().Part(1).bounds);
  EXPECT_TRUE(Parts().Part(1).states & asFocused);
  EXPECT_FALSE(Parts().DoPartAction(0, aaPress)) << "a text field is not pressed";
  ASSERT_TRUE(Parts().DoPartAction(2, aaPress));
  EXPECT_EQ(platform::ToUtf8(browser->LocationName()), "clicked");
}

}  // namespace
