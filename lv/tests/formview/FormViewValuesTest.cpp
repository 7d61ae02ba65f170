// Values typed into a fill-out page: validation and its messages, storing into the data
// XML and global data, one undo record a change, and the fill-out update that follows.

#include <fstream>
#include <string>

#include "core/globaldata/CustomDataItem.h"
#include "core/model/XmlStorage2.h"
#include "groundwork/DateUtil.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/Format.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XPathUtil.h"
#include "lv/LvStrings.h"
#include "lv/tests/formview/FormViewFixture.h"
#include "lv/viewbase/BalloonHint.h"
#include "platform/html/browser/EditController.h"
#include "platform/vcl/Timers.h"
#include "platform/webctl/CppWebBrowser.h"
#include "testkit/TestFiles.h"
#include "webtext/dom/HtmlAttributes.h"

namespace {

using platform::ComPtr;

// Types text into controls of an open fill-out page and follows it through validation, the data
// XML, the bound data item, the undo history and the update timer. The fixture opens one form
// whose markup names a real record, so a commit can be checked at both ends. Setting text alone
// stores nothing; a commit comes from Enter, from CommitElementValue or from a switch to design
// mode. Refusals show up as balloon windows on the screen, which tests close before they look for
// the next one. The last tests compare whole documents with the help of xmllint.
constexpr char kNs[] = "<html xmlns:clv=\"http://schemas.corvanta.com/clv/2005\"><head><title>V</title></head><body>";

// An integer box, a date box, a box bound to the record's owner, and a formula of the
// integer.
std::string ValuesForm(const std::u16string& recordId) {
  // The formula names its source by clv:controlname (Count), while the tests reach the same box by
  // its id (N1). The record id is written with its braces.
  return std::string(kNs) +
         "<span clv:control=\"text\" id=\"N1\" clv:controlname=\"Count\" clv:datatype=\"integer\"></span>"
         "<span clv:control=\"date\" id=\"T1\" clv:controlname=\"When\"></span>"
         "<span clv:control=\"text\" id=\"O1\" clv:controlname=\"Owner\" clv:datatype=\"text\" "
         "clv:datasrc=\"/risk/owner\" clv:dataid=\"" +
         groundwork::ToUtf8(recordId) +
         "\"></span>"
         "<span clv:control=\"formula\" id=\"F1\" clv:controlname=\"Twice\" clv:formula=\"Count*2\" "
         "clv:datatype=\"integer\"></span>"
         "</body></html>";
}

// Holds one open form and the record its owner box is bound to. The view and the record are plain
// pointers that this class does not delete.
class FormViewValuesTest : public FormViewTest {
 protected:
  // The order matters: the base set-up comes first because the forms helper is used right after
  // it, and the record must exist before the markup, which carries its GUID.
  void SetUp() override {
    FormViewTest::SetUp();
    record = forms.AddRecord(u"risk", u"owner", u"Ann");
    html = ValuesForm(groundwork::GUIDToString(record->GetGUID(), /*withoutBraces=*/false));
    view = OpenForm(html.c_str());
  }
  // Balloons are screen-wide windows, so they are closed before the base fixture goes down; one
  // left open would be found by BalloonText in a later test.
  void TearDown() override {
    CloseBalloons();
    FormViewTest::TearDown();
  }

  // The text of the field of the control in the data XML.
  std::string Stored(const char* id) const {
    // The id goes between apostrophes without escaping, so it must not contain one itself.
    std::string path = std::string("//Field[@id='") + id + "']";
    return GetNodeValue(SimpleDoXPath(path.c_str(), form->GetDataXmlDoc()));
  }
  // Focuses the element before changing its text, as a user would, so that a following PressEnter
  // acts on this control. Nothing is committed here.
  void Type(const char16_t* id, const char16_t* text) {
    ComPtr<IHTMLElement> element = ById(view, id);
    webtext::QueryAs<IHTMLElement2>(element.get(), IID_IHTMLElement2)->focus();
    SetHTMLNodeText(element.get(), text);
  }
  // 13 is the key code of Enter.
  void PressEnter() { view->wbBrowser->Browser().Input().PressKey(13); }
  static std::u16string BalloonText() {
    for (int i = 0; i < vcl::Screen->FormCount(); ++i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) return balloon->lblMessage->Caption();
    return u"<none>";
  }
  static void CloseBalloons() {
    // Counts down because deleting a form takes it out of the screen's list; counting up would
    // skip the form that moves into the freed place.
    for (int i = vcl::Screen->FormCount() - 1; i >= 0; --i)
      if (auto* balloon = dynamic_cast<TBalloonHint*>(vcl::Screen->Forms(i))) delete balloon;
  }
  std::string TextOf(const char16_t* id) {
    std::u16string text;
    GetHTMLNodeText(ById(view, id).get(), text);
    return groundwork::ToUtf8(text);
  }

  CCustomDataItem* record = nullptr;
  std::string html;
  TFormView* view = nullptr;
};

TEST_F(FormViewValuesTest, EnterStoresATypedNumberAsOneUndoStepAndTheUpdateFollowsAfterAQuietPeriod) {
  // An immediate run first puts the timer past its special first interval, so the wait measured
  // below is that of an ordinary change.
  view->ScheduleFillOutUpdate(TFormView::ERebuildPaths::kNo, nullptr, TFormView::ERun::kNow);
  const int runs = view->FillOutRunCount();
  Type(u"N1", u"21");
  EXPECT_EQ(Stored("N1"), "");  // typing alone stores nothing
  PressEnter();
  EXPECT_EQ(Stored("N1"), "21");
  EXPECT_EQ(view->UndoHistory().GetRecordCount(), 1u);
  EXPECT_EQ(view->FillOutRunCount(), runs);
  EXPECT_TRUE(view->tFillOutUpdateTimer->Enabled());
  // Advancing by the timer's own interval keeps the test independent of which interval is in
  // force. The formula then shows 21*2 = 42.
  vcltest::Advance(view->tFillOutUpdateTimer->Interval());
  EXPECT_EQ(view->FillOutRunCount(), runs + 1);
  EXPECT_FALSE(view->tFillOutUpdateTimer->Enabled());
  EXPECT_EQ(TextOf(u"F1"), "42");
}

TEST_F(FormViewValuesTest, RefusedValuesAreReportedAndNotStored) {
  std::u16string today;
  // The date message quotes today's date as an example in the user's short format, so the expected
  // text has to be built at run time.
  groundwork::ConvertDateToStr(groundwork::GetCurrentDate(), u"ddddd", today, LOCALE_USER_DEFAULT);
  struct Case {
    const char16_t* id;
    const char16_t* typed;
    std::u16string message;  // empty: some message of the data type
  };
  const Case cases[] = {
      {u"N1", u"abc", u""},
      {u"T1", u"no date", groundwork::Format(LoadLvString(IDS_INVALID_DATE_FORMAT).c_str(), today)},
  };
  for (const Case& c : cases) {
    const std::string before = DataXml();
    Type(c.id, c.typed);
    // A refusal has four visible effects, checked in turn: a false result, unchanged data XML, a
    // balloon and no undo record.
    EXPECT_FALSE(view->CommitElementValue(ById(view, c.id).get(), TFormView::EReformat::kNo));
    EXPECT_EQ(DataXml(), before);
    const std::u16string shown = BalloonText();
    EXPECT_NE(shown, u"<none>");
    if (!c.message.empty()) {
      EXPECT_EQ(shown, c.message);
    }
    EXPECT_EQ(view->UndoHistory().GetRecordCount(), 0u);
    // Without this the next case would find the balloon of this one and pass without a message of
    // its own.
    CloseBalloons();
  }
}

TEST_F(FormViewValuesTest, EmptyAndLockedControlsAreNeverRefused) {
  Type(u"N1", u"");
  EXPECT_TRUE(view->ValidateElementValue(ById(view, u"N1").get()));
  // The same text is refused for this box while it is editable; the read-only attribute set next
  // is what lets it through.
  SetHTMLNodeText(ById(view, u"N1").get(), u"abc");
  SetHTMLNodeAttribute(ById(view, u"N1").get(), u"clv:read-only", u"true");
  EXPECT_TRUE(view->ValidateElementValue(ById(view, u"N1").get()));
  EXPECT_EQ(BalloonText(), u"<none>");
}

TEST_F(FormViewValuesTest, ABoundValueReachesItsDataItem) {
  // The surrounding blanks are dropped on commit, so both the record and the data XML hold "Bea".
  Type(u"O1", u"  Bea ");
  EXPECT_TRUE(view->CommitElementValue(ById(view, u"O1").get(), TFormView::EReformat::kYes));
  EXPECT_EQ(record->GetProperty(u"owner"), u"Bea");
  EXPECT_EQ(Stored("O1"), "Bea");
}

TEST_F(FormViewValuesTest, APropertyLockedByAFormulaIsNotWrittenFromTheForm) {
  record->Lock(u"owner", u"{other-form}", u"Other form");
  const std::string before = Stored("O1");
  Type(u"O1", u"Cid");
  // The result is left unchecked on purpose of the rule tested here: whatever it is, the record,
  // the field and the history stay as they were, and the box no longer shows the typed text.
  view->CommitElementValue(ById(view, u"O1").get(), TFormView::EReformat::kYes);
  EXPECT_EQ(record->GetProperty(u"owner"), u"Ann");
  EXPECT_EQ(Stored("O1"), before);
  EXPECT_EQ(view->UndoHistory().GetRecordCount(), 0u);
  EXPECT_NE(TextOf(u"O1"), "Cid");
}

TEST_F(FormViewValuesTest, TheStorageValueOfEachKind) {
  struct Case {
    const char* markup;
    const char16_t* id;
    bool ok;
    std::string value;
  };
  // Choices are stored as a zero-based index, so the second option or button gives "1". A group
  // with nothing checked, an empty date and a graph give an empty value, which still counts as
  // success.
  const Case cases[] = {
      {"<span clv:control=\"text\" id=\"X\" clv:datatype=\"decimal\">1.5</span>", u"X", true, "1.5"},
      {"<span clv:control=\"text\" id=\"X\" clv:datatype=\"integer\">x1</span>", u"X", false, ""},
      {"<span clv:control=\"date\" id=\"X\"></span>", u"X", true, ""},
      {"<select clv:control=\"dropdown\" id=\"X\"><option>a</option><option selected>b</option></select>", u"X", true,
       "1"},
      {"<span clv:control=\"optiongroup\" id=\"X\"><input type=\"radio\" name=\"g\" clv:control=\"optionbutton\">"
       "<input type=\"radio\" name=\"g\" clv:control=\"optionbutton\" checked></span>",
       u"X", true, "1"},
      {"<span clv:control=\"optiongroup\" id=\"X\"><input type=\"radio\" name=\"g\" clv:control=\"optionbutton\">"
       "</span>",
       u"X", true, ""},
      {"<span clv:control=\"graph\" id=\"X\">chart</span>", u"X", true, ""},
  };
  for (const Case& c : cases) {
    ShowPage(view, std::string(kNs) + c.markup + "</body></html>");
    std::u16string value, error;
    EXPECT_EQ(view->GetControlStorageValue(ById(view, c.id).get(), value, error), c.ok) << c.markup;
    if (c.ok) {
      EXPECT_EQ(groundwork::ToUtf8(value), c.value) << c.markup;
    }
    // The error text is filled exactly when the call fails, so callers can rely on either sign.
    EXPECT_EQ(error.empty(), c.ok) << c.markup;
  }
}

TEST_F(FormViewValuesTest, OnlyProgramPagesAreNavigatedTo) {
  for (const auto& [url, cancel] :
       {std::pair{u"zid://form/", false}, std::pair{u"https://example.com/", true}, std::pair{u"about:blank", true}}) {
    // Starts as the opposite of the expected answer, so the handler has to write the flag in both
    // cases; leaving it alone would fail the test.
    bool cancelled = !cancel;
    view->DoBeforeNavigate(url, cancelled);
    EXPECT_EQ(cancelled, cancel) << groundwork::ToUtf8(url);
  }
}

TEST_F(FormViewValuesTest, ARefusedValueKeepsTheViewInFillOutMode) {
  Type(u"N1", u"abc");
  // The switch first commits the edited control, and a refusal there cancels the switch. The mode
  // is read back to show that it did not change halfway.
  EXPECT_FALSE(view->SwitchDesignFillout(EHtmlPageMode::kDesign, TFormView::ESwitch::kIfChanged));
  EXPECT_EQ(view->PageMode(), EHtmlPageMode::kFillOut);
  CloseBalloons();
  Type(u"N1", u"7");
  EXPECT_TRUE(view->SwitchDesignFillout(EHtmlPageMode::kDesign, TFormView::ESwitch::kIfChanged));
  EXPECT_EQ(Stored("N1"), "7");  // the edited control was stored on the way out
}

}  // namespace

namespace {

// Brings XML text into canonical form, so that two documents can be compared without regard to
// attribute order or the way empty elements are written.
std::string Canonical(const std::string& xml, const std::string& name) {
  const std::string path = lvtest::FreshPath("formview/" + name + ".xml");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the tool reads it.
  std::ofstream(path) << xml;
  return lvtest::RunTool("xmllint --c14n " + lvtest::ShellQuoted(path));
}

TEST_F(FormViewValuesTest, UndoAndRedoOfATypedValue) {
  Type(u"N1", u"3");
  PressEnter();
  Type(u"N1", u"5");
  PressEnter();
  // The pending update has to run before the snapshot is taken; otherwise its changes to the data
  // XML would appear as a difference after redo.
  vcltest::Advance(TFormView::kSlowUpdateInterval);  // the update after the pause
  const std::string beforeUndo = DataXml();
  view->UndoOrRedo(TFormView::EUndoStep::kUndo);
  EXPECT_EQ(Stored("N1"), "3");
  EXPECT_EQ(TextOf(u"N1"), "3");
  EXPECT_TRUE(view->UndoHistory().CanRedo());
  view->UndoOrRedo(TFormView::EUndoStep::kRedo);
  EXPECT_EQ(TextOf(u"N1"), "5");
  if (lvtest::RequireTool("xmllint")) {
    EXPECT_EQ(Canonical(DataXml(), "redone"), Canonical(beforeUndo, "before"));
  }

  // Undoes once more so that there is a redo step to lose; after the redo above the list would be
  // empty anyway.
  view->UndoOrRedo(TFormView::EUndoStep::kUndo);
  Type(u"N1", u"8");
  PressEnter();
  EXPECT_FALSE(view->UndoHistory().CanRedo());  // a change after an undo empties redo
}

}  // namespace

namespace {

// The form as the project file stores it: its data-XML storage holds the typed values in
// storage form, read back by xmllint.
TEST_F(FormViewValuesTest, TypedValuesAreStoredInStorageForm) {
  if (!lvtest::RequireTool("xmllint")) return;
  std::u16string typedDate;
  groundwork::ConvertDateToStr(46093.0, u"ddddd", typedDate, LOCALE_USER_DEFAULT);  // 2026-03-12
  Type(u"T1", typedDate.c_str());
  PressEnter();
  Type(u"N1", u"42");
  PressEnter();
  // Saving goes through the same storage class as a project, so the test reads the saved text and
  // not the view's live document.
  CXmlStorage2 storage;
  storage.NewDoc();
  form->Save(&storage);
  const std::string folder = lvtest::FreshFolder("formview-saved");
  std::ofstream(folder + "Contents.xml") << storage.SaveToText();
  // The data XML sits inside the Data element as text. Taking its string value undoes the
  // escaping, and the result can be written out as a document of its own.
  const std::string dataXml = lvtest::RunTool("xmllint --xpath \"string(//Storage[Name='data-xml']/Data)\" " +
                                              lvtest::ShellQuoted(folder + "Contents.xml"));
  std::ofstream(folder + "data.xml") << dataXml;
  const auto field = [&](const char* id) {
    return lvtest::RunTool("xmllint --xpath \"string(//Field[@id='" + std::string(id) + "'])\" " +
                           lvtest::ShellQuoted(folder + "data.xml"));
  };
  // The line break is added by xmllint when it prints a string. The date was typed in the locale's
  // form and is stored as year, month and day.
  EXPECT_EQ(field("T1"), "2026-03-12\n");
  EXPECT_EQ(field("N1"), "42\n");
}

}  // namespace
