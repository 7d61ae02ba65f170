// A row added by the keyboard takes what is typed next: Return in the last field of a
// form's data table (the sample's Control Plan) adds a row whose first field has the caret,
// and Tab past the last measurement of Y Metrics adds one whose date takes the typing. The
// rows are typed as typists type them, field after field with Tab and Return: in the
// program, and on a display through the X server at full speed under load and at a
// typist's pace; every string typed is in the saved file.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lv/htmlview/HtmlView.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/Utf.h"
#include "platform/html/mshtml/HtmlEngine.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/webctl/CppWebBrowser.h"
#include "webtext/dom/HtmlQuery.h"

namespace added_rows {

using e2e::Utf8;
using Table = std::vector<std::vector<std::string>>;

// The Control Plan's table of controls and its fields, in the row's order.
constexpr char kControls[] = "5FE02454-55F8-5A73-911A-ED86C3097601";
const std::vector<std::string> kControlFields = {"Step",      "Characteristic", "Limits", "Method",
                                                 "Frequency", "ControlMethod",  "Owner",  "Reaction"};

// What a row of the test types: the field's name and the row's number ("Owner 07").
Table TypedRows(int rows) {
  Table typed;
  for (int r = 1; r <= rows; ++r) {
    std::vector<std::string>& row = typed.emplace_back();
    for (const std::string& field : kControlFields) row.push_back(field + (r < 10 ? " 0" : " ") + std::to_string(r));
  }
  return typed;
}

std::string Shown(const Table& table) {
  std::string all;
  for (const std::vector<std::string>& row : table) {
    for (const std::string& text : row) all += "[" + text + "]";
    all += "\n";
  }
  return all;
}

// The text between `open` and `close` from `from` on; npos-safe.
std::string Between(const std::string& text, size_t from, const std::string& close) {
  const size_t end = text.find(close, from);
  return end == std::string::npos ? text.substr(from) : text.substr(from, end - from);
}

class AddedRows : public e2e::E2eTest {
 protected:
  THtmlView& Form(const char16_t* node) { return OpenPageView(node); }
  // The elements of the page whose "clv:controlname" is `name`, in the page's order.
  static std::vector<html::Element*> Named(THtmlView& view, std::u16string_view name) {
    std::vector<html::Element*> found;
    html::Node* page = html::NodeFromInterface(view.wbBrowser->Document());
    if (!page) return found;
    for (html::Element* e : page->OwnerDocument().AllElements())
      if (const std::u16string* v = e->GetAttribute(u"clv:controlname"); v && *v == name) found.push_back(e);
    return found;
  }
  // The caret into the last field of the table's last row as a user puts it there: a
  // click into the row's first field (the last lies past the view's right edge), then Tab
  // to the last.
  void ToLastField(THtmlView& view) {
    const std::vector<html::Element*> first = Named(view, platform::FromUtf8(kControlFields.front()));
    ASSERT_FALSE(first.empty());
    void* element = nullptr;
    ASSERT_EQ(html::QueryNode(*first.back(), IID_IHTMLElement, &element), S_OK);
    auto held = platform::ComPtr<IHTMLElement>::Adopt(static_cast<IHTMLElement*>(element));
    ClickPageElement(*view.wbBrowser, *held, u"the last row's first field");
    for (size_t i = 1; i < kControlFields.size(); ++i) PressKey(vcl::VK_TAB);
  }
  // The saved form's data: each body row of the data table, its fields' texts by `fields`.
  Table SavedTable(const std::string& tableId, const std::vector<std::string>& fields) {
    const std::string xml = SavedDocument();
    const std::string marker = "<DataTable id=\"" + tableId + "\"";
    for (size_t at = xml.find("<Name>data-xml</Name>"); at != std::string::npos;
         at = xml.find("<Name>data-xml</Name>", at + 1)) {
      const size_t data = xml.find("<![CDATA[", at);
      if (data == std::string::npos) break;
      const std::string form = Between(xml, data, "]]>");
      const size_t table = form.find(marker);
      if (table == std::string::npos) continue;
      const size_t body = form.find("<Body>", table);
      if (body == std::string::npos) return {};
      return Rows(Between(form, body, "</Body>"), fields);
    }
    return {};
  }
  static Table Rows(const std::string& body, const std::vector<std::string>& fields) {
    Table rows;
    for (size_t row = body.find("<Row"); row != std::string::npos; row = body.find("<Row", row + 1)) {
      const std::string text = Between(body, row, "</Row>");
      std::vector<std::string>& values = rows.emplace_back();
      for (const std::string& name : fields) {
        const size_t field = text.find("<Field name=\"" + name + "\"");
        const size_t close = field == std::string::npos ? field : text.find('>', field);
        if (close == std::string::npos || text[close - 1] == '/')
          values.emplace_back();
        else
          values.push_back(Between(text, close + 1, "</Field>"));
      }
    }
    return rows;
  }
  // The saved table ends with the typed rows, each whole and in order (after them at most
  // the empty row that the last Return added).
  void ExpectTypedRowsSaved(const Table& typed) {
    Table saved = SavedTable(kControls, kControlFields);
    if (!saved.empty() && saved.back() == std::vector<std::string>(kControlFields.size())) saved.pop_back();
    ASSERT_GE(saved.size(), typed.size()) << Shown(saved);
    const Table last(saved.end() - static_cast<long>(typed.size()), saved.end());
    EXPECT_EQ(last, typed) << "saved:\n" << Shown(saved);
  }
};

// Return in the last field adds a row; its first field has the caret, and every field of
// fifteen rows typed by Tab and Return is kept.
TEST_F(AddedRows, ReturnInAFormTablesLastFieldAddsARowThatTakesTheTyping) {
  Start();
  THtmlView& view = Form(u"Control Plan");
  const size_t rowsBefore = Named(view, u"Step").size();
  ToLastField(view);
  const Table typed = TypedRows(15);
  for (const std::vector<std::string>& row : typed) {
    PressKey(vcl::VK_RETURN);
    for (size_t i = 0; i < row.size(); ++i) {
      if (i > 0) PressKey(vcl::VK_TAB);
      TypeText(platform::FromUtf8(row[i]));
    }
  }
  Screenshot("typed");
  EXPECT_EQ(Named(view, u"Step").size(), rowsBefore + typed.size()) << "the rows of the page";
  PressKey('S', vcl::ssCtrl);
  ExpectTypedRowsSaved(typed);
}

// The same through the X server, at full speed with every core busy and at a typist's
// pace: the keys wait in the server's queue while the program adds each row.
class AddedRowsOnDisplay : public AddedRows {
 protected:
  void SetUp() override {
    LV_SKIP_OFF_REAL_DISPLAY();
    AddedRows::SetUp();
  }
  static vcltest::ScreenTypist Typing(const Table& rows, int delayMs) {
    vcltest::ScreenTypist typist(delayMs);
    for (const std::vector<std::string>& row : rows) {
      typist.Key("Return");
      for (size_t i = 0; i < row.size(); ++i) {
        if (i > 0) typist.Key("Tab");
        typist.Type(row[i]);
      }
    }
    return typist;
  }
};

TEST_F(AddedRowsOnDisplay, FormTableRowsTypedByTabAndReturnAreSavedWhole) {
  struct Case {
    const char* what;
    int delayMs, rows;
    bool loaded;
  };
  for (const Case& c : {Case{"full speed under load", 0, 15, true}, Case{"a typist's pace", 40, 4, false}}) {
    SCOPED_TRACE(c.what);
    Start();
    ASSERT_TRUE(vcltest::WaitUntilManaged(Main()));
    THtmlView& view = Form(u"Control Plan");
    ToLastField(view);
    const Table typed = TypedRows(c.rows);
    {
      std::unique_ptr<vcltest::EveryCoreBusy> load;
      if (c.loaded) load = std::make_unique<vcltest::EveryCoreBusy>();
      EXPECT_TRUE(vcltest::TypeWhileDelivering(Typing(typed, c.delayMs), 1500));
    }
    Screenshot(c.loaded ? "fast" : "paced");
    PressKey('S', vcl::ssCtrl);
    ExpectTypedRowsSaved(typed);
    EXPECT_TRUE(Exit());
    Stop();
  }
}

}  // namespace added_rows
