// Picture storages that a commit set aside come back when their picture is on the page
// again, once; and the ballot dialog's column picks colour and clear data-table columns.

#include <string>
#include <vector>

#include "core/document/DataStorage.h"
#include "groundwork/StringUtil.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "webtext/dom/HtmlAttributes.h"
#include "webtext/dom/HtmlWalkers.h"
#include "webtext/tables/HtmlTable.h"

namespace {

using platform::ComPtr;

constexpr char16_t kPicture[] = u"{6B29FC40-CA47-1067-B31D-00DD010662DA}";

// A paragraph to hold pictures and a table of three columns with a COL each.
constexpr char kPage[] =
    "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><body><p id=\"P\">text</p>"
    "<table id=\"T\"><colgroup><col id=\"C0\"><col id=\"C1\"><col id=\"C2\"></colgroup>"
    "<tr><td><span id=\"S0\">a</span></td><td><span id=\"S1\">b</span></td><td>c</td></tr></table>"
    "</body></html>";

TEST_F(FormViewTest, ASetAsidePictureStorageReturnsOnceItsPictureIsBack) {
  TFormView* view = OpenForm(kPage, u"-1");
  auto* storage = new CDataStorage();
  storage->SetName(kPicture);
  storage->SetText(u"pixels");
  form->GetStorages()->Add(storage);

  view->OnCommitEdits(ECommitEdits{});  // the form no longer names the picture
  EXPECT_EQ(form->GetStorages()->FindStorage(kPicture), nullptr);
  EXPECT_EQ(view->SetAsidePictureCount(), 1u);

  view->RestorePictureStorages();  // not on the page: it stays aside
  EXPECT_EQ(view->SetAsidePictureCount(), 1u);

  const std::u16string img = u"<img src=\"zid://storage/" + std::u16string(kPicture) + u"\">";
  ById(view, u"P")->put_innerHTML(ATL::CComBSTR(img.c_str()));
  for (int pass = 0; pass < 2; ++pass) {
    view->RestorePictureStorages();
    EXPECT_EQ(form->GetStorages()->FindStorage(kPicture), storage) << pass;
    EXPECT_EQ(view->SetAsidePictureCount(), 0u) << pass;
  }
}

TEST_F(FormViewTest, CandidateColumnsAreColouredOneByOneAndClearedTogether) {
  TFormView* view = OpenForm(kPage, u"-1");
  auto highlights = [&] {
    std::vector<std::string> colours;
    for (const char16_t* id : {u"C0", u"C1", u"C2"}) {
      std::u16string colour = u"-";
      GetHTMLNodeAttribute(ById(view, id).get(), u"clv:highlight", colour);
      colours.push_back(groundwork::ToUtf8(colour));
    }
    return colours;
  };
  struct Step {
    const char16_t* cellRef;
    const char16_t* colour;
    std::vector<std::string> after;
  };
  const Step steps[] = {
      {u"S0:1", u"#ff0000", {"#ff0000", "-", "-"}},
      {u"S0:3", u"#00ff00", {"#ff0000", "-", "#00ff00"}},  // two columns right of S0's
      {u"S1", u"#0000ff", {"#ff0000", "-", "#00ff00"}},    // no offset: nothing
      {u"S0:1", u"", {"-", "-", "#00ff00"}},
      {u"S1:1", u"#0000ff", {"-", "#0000ff", "#00ff00"}},
      {u"S1:1", TFormView::kRemoveAllColours, {"-", "-", "-"}},
      {u"missing:1", u"#ff0000", {"-", "-", "-"}},
  };
  for (const Step& s : steps) {
    view->HighlightCandidateColumn(s.cellRef, s.colour);
    EXPECT_EQ(highlights(), s.after) << groundwork::ToUtf8(s.cellRef) << " " << groundwork::ToUtf8(s.colour);
  }
}

}  // namespace
