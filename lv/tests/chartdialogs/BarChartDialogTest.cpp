// The bar chart dialog and what every chart dialog shares: the lists a form fills, the
// defaults of a new chart and the element OK makes of it, loading a stored chart and
// writing it back, the name check, the reference-line grid's input rules and deleting,
// and the comparison colour that follows the comparison column.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/charts/GraphCtrl.h"
#include "groundwork/NumberUtil.h"
#include "lv/LvStrings.h"
#include "lv/chartdialogs/BarChartDialog.h"
#include "lv/htmlview/Charts.h"
#include "lv/tests/chartdialogs/ChartDialogFixture.h"
#include "lv/tests/dialogs/DialogPictures.h"
#include "platform/base/ComBSTR.h"
#include "platform/vcl/testkit/VclTestKit.h"
#include "testkit/TestFiles.h"

namespace bar_chart_dialog_test {

using namespace vcl;
using chartdialogtest::ChangedOptions;
using chartdialogtest::Inner;
using chartdialogtest::Items;
using chartdialogtest::OpeningAttributes;
using formviewtest::N;
using vcltest::Choose;
using vcltest::Click;
using Dialog = TBarChartPropertyDialog;
using BarChartDialogTest = chartdialogtest::ChartDialogTest<Dialog>;

// Typed numbers and expected cell texts go through this one formatter, so no comparison below
// hard-codes how a fraction or a sign is written.
std::u16string User(double value) { return groundwork::DoubleToStr(value, groundwork::eUserFormat); }

// Types a line into the grid's input row and presses Enter there.
bool TypeLine(TNextGrid& grid, const std::u16string& value, const std::u16string& label) {
  // Both columns are overwritten, so nothing left over from an earlier entry takes part. The
  // result is the grid's own verdict: false means the entry was refused and no row was added.
  grid.Columns()[Dialog::kColValue]->SetInputValue(value);
  grid.Columns()[Dialog::kColLabel]->SetInputValue(label);
  return grid.AcceptInput();
}

// The fixture's form declares Sales before Costs, yet the table list expects Costs first, so that
// list does not follow the markup. The column lists do: Units stands before Target, as in the
// form.
TEST_F(BarChartDialogTest, TheFormsTablesAndColumnsFillTheLists) {
  Make();
  EXPECT_EQ(Items(*dialog->cbDataSource), (std::vector<std::u16string>{u"Costs", u"Sales"}));
  EXPECT_EQ(dialog->cbDataSource->ItemIndex(), 0);
  // Costs is entry 0 and therefore already selected, so its one numeric column is there without a
  // choice being made.
  EXPECT_EQ(Items(*dialog->cbDataValues), std::vector<std::u16string>{u"Amount"});
  Show([&](Dialog&) {
    Choose(*dialog->cbDataSource, u"Sales");
    // Region is a text column, so it cannot be drawn as bars and is missing from both value lists.
    // It may still name the bars, which is why the label list below has it.
    EXPECT_EQ(Items(*dialog->cbDataValues), (std::vector<std::u16string>{u"Units", u"Target"}));
    EXPECT_EQ(Items(*dialog->cbCompDataValues), (std::vector<std::u16string>{u"(None)", u"Units", u"Target"}));
    EXPECT_EQ(Items(*dialog->cbXLabels), (std::vector<std::u16string>{u"(None)", u"Region", u"Units", u"Target"}));
    EXPECT_EQ(dialog->cbDataValues->ItemIndex(), 0);
    // Entry 0 of this list is "(None)", so a table change leaves the chart without a comparison
    // column and the colour picker disabled.
    EXPECT_EQ(dialog->cbCompDataValues->ItemIndex(), 0);
    EXPECT_FALSE(dialog->cpCompDataBarColor->Enabled()) << "no comparison column, no comparison colour";
    Choose(*dialog->cbCompDataValues, u"Target");
    EXPECT_TRUE(dialog->cpCompDataBarColor->Enabled());
    // Going back to "(None)" has to disable the picker again. Checking just the way in would miss
    // a handler that enables and never disables.
    Choose(*dialog->cbCompDataValues, u"(None)");
    EXPECT_FALSE(dialog->cpCompDataBarColor->Enabled());
  });
}

TEST_F(BarChartDialogTest, ANewChartIsADivOfTheDefaultsInTheFixedAttributeOrder) {
  Make().SetGraphName(u"Graph1");
  ASSERT_EQ(PressOk(), mrOk);
  // This is a copy of the text, so it stays usable after Make() puts another dialog in place of
  // this one further down.
  const std::u16string html = dialog->GetGraphHtml();
  const auto attributes = OpeningAttributes(html);
  // An assertion rather than an expectation, because the loop and the checks below index up to
  // attributes[6].
  ASSERT_EQ(attributes.size(), 7u) << N(html.substr(0, 300));
  const std::vector<std::string> names{"id",    "clv:controlname", "key",          "contenteditable",
                                       "style", "clv:control",     "clv:graphtype"};
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(attributes[i].first, names[i]);
  EXPECT_FALSE(attributes[0].second.empty()) << "a new chart gets an id";
  EXPECT_EQ(attributes[1].second, "Graph1");
  // The key is the name in upper case: Graph1 gives GRAPH1.
  EXPECT_EQ(attributes[2].second, "GRAPH1");
  EXPECT_EQ(attributes[4].second, "overflow:hidden; width:600; height:400; border:1px solid black;");
  EXPECT_EQ(attributes[6].second, "bar-chart");
  // The closing tag is six characters long. The helpers that cut out a chart's inner markup drop
  // exactly these six from the end.
  EXPECT_EQ(html.substr(html.size() - 6), u"</div>");
  EXPECT_EQ(dialog->GetGraphName(), u"Graph1");

  // What the new chart holds shows in a dialog that loads it.
  const auto page = PageOf(html);
  // The id was generated, so the element can be found on the page just by reading the id back from
  // the markup.
  const std::u16string id = platform::FromUtf8(attributes[0].second);
  Make().LoadFromElement(page->ById(id.c_str()).get());
  EXPECT_EQ(dialog->ebTitle->Text(), u"Bar Chart");
  EXPECT_EQ(dialog->ebYAxisLabel->Text(), u"Data");
  EXPECT_EQ(dialog->ebXAxisLabel->Text(), u"");
  EXPECT_EQ(dialog->cbDataSource->Text(), u"Costs");
  EXPECT_EQ(dialog->cbDataValues->Text(), u"Amount");
  EXPECT_TRUE(dialog->rbSortAsAppeared->Checked());
  EXPECT_EQ(dialog->cbBarLabelAngle->ItemIndex(), 0);
  EXPECT_EQ(dialog->cbLegendPos->ItemIndex(), 0);
  // A TColor holds blue in its high byte and red in its low one. 0x00FF00 is green either way
  // round, but the comparison colour 0xFF0000 is blue and is written to the chart as #0000FF.
  EXPECT_EQ(dialog->cpMainDataBarColor->SelectedColor(), TColor(0x00FF00));
  EXPECT_EQ(dialog->cpCompDataBarColor->SelectedColor(), TColor(0xFF0000));
  EXPECT_EQ(dialog->cpYRefLineColor->SelectedColor(), TColor(0x808080));
  EXPECT_EQ(dialog->GraphWidth(), 600);
  EXPECT_EQ(dialog->GraphHeight(), 400);
}

TEST_F(BarChartDialogTest, EveryOptionTheDialogShowsSurvivesOkAndLoadingAgain) {
  // The first row moves the choices away from a new chart's defaults. The second takes the ends of
  // the colour range, black and white. The third stays with the default table and combines it with
  // a changed comparison colour and legend place.
  const struct {
    const char16_t *source, *values, *comparison, *labels;
    bool alphanumeric;
    int angleIndex, legend;
    TColor main, comp, line;
  } cases[] = {
      {u"Sales", u"Target", u"Units", u"Region", true, 3, 1, TColor(0x123456), TColor(0xABCDEF), TColor(0x0000FF)},
      {u"Sales", u"Units", u"(None)", u"(None)", false, 6, 0, TColor(0x000000), TColor(0xFFFFFF), TColor(0x00FF00)},
      {u"Costs", u"Amount", u"(None)", u"(None)", false, 0, 1, TColor(0x808080), TColor(0x0000FF), TColor(0x808080)},
  };
  for (const auto& c : cases) {
    Make().SetGraphName(u"Bars");
    const int result = Show([&](Dialog&) {
      // The table comes first because choosing it refills the column lists. With Costs still
      // selected, Target, Units and Region would not be there to choose.
      Choose(*dialog->cbDataSource, c.source);
      Choose(*dialog->cbDataValues, c.values);
      Choose(*dialog->cbCompDataValues, c.comparison);
      Choose(*dialog->cbXLabels, c.labels);
      (c.alphanumeric ? dialog->rbSortAlphanumeric : dialog->rbSortAsAppeared)->SetChecked(true);
      dialog->cbBarLabelAngle->SetItemIndex(c.angleIndex);
      dialog->cbLegendPos->SetItemIndex(c.legend);
      dialog->cpMainDataBarColor->SetSelectedColor(c.main);
      // Rows two and three have no comparison column, so this picker is disabled there. Its colour
      // must still be written and read back.
      dialog->cpCompDataBarColor->SetSelectedColor(c.comp);
      dialog->cpYRefLineColor->SetSelectedColor(c.line);
      // The ampersand, angle brackets and quotes have to be escaped in the chart's XML and come
      // back unescaped, or the title would break the markup or change on its way.
      dialog->ebTitle->SetText(u"T & <b>\"q\"</b>");
      dialog->ebXAxisLabel->SetText(u"Regions");
      EXPECT_TRUE(TypeLine(*dialog->gvRefLines, User(2.5), u"Low"));
      // Typed but never accepted: OK still takes it.
      dialog->gvRefLines->Columns()[Dialog::kColValue]->SetInputValue(User(-7));
      Click(*dialog->btnOk);
    });
    ASSERT_EQ(result, mrOk);
    std::u16string id;
    // The reload puts a fresh dialog in place of the one just used, so the checks below see what
    // the markup carried and not what was set in the controls. The page stays in scope because it
    // holds the element that was loaded.
    const auto page = ReloadWritten(id);
    const std::string what = N(c.values);
    EXPECT_EQ(dialog->cbDataSource->Text(), c.source) << what;
    EXPECT_EQ(dialog->cbDataValues->Text(), c.values) << what;
    EXPECT_EQ(dialog->cbCompDataValues->Text(), c.comparison) << what;
    EXPECT_EQ(dialog->cbXLabels->Text(), c.labels) << what;
    EXPECT_EQ(dialog->rbSortAlphanumeric->Checked(), c.alphanumeric) << what;
    EXPECT_EQ(dialog->cbBarLabelAngle->ItemIndex(), c.angleIndex) << what;
    EXPECT_EQ(dialog->cbLegendPos->ItemIndex(), c.legend) << what;
    EXPECT_EQ(dialog->cpMainDataBarColor->SelectedColor(), c.main) << what;
    EXPECT_EQ(dialog->cpCompDataBarColor->SelectedColor(), c.comp) << what;
    EXPECT_EQ(dialog->cpYRefLineColor->SelectedColor(), c.line) << what;
    EXPECT_EQ(dialog->ebTitle->Text(), u"T & <b>\"q\"</b>") << what;
    EXPECT_EQ(dialog->ebXAxisLabel->Text(), u"Regions") << what;
    // Row 0 is the accepted 2.5, row 1 the -7 that was still in the input row when OK was clicked.
    ASSERT_EQ(dialog->gvRefLines->RowCount(), 2) << what;
    EXPECT_EQ(dialog->gvRefLines->Cells(Dialog::kColValue, 0), User(2.5));
    EXPECT_EQ(dialog->gvRefLines->Cells(Dialog::kColLabel, 0), u"Low");
    EXPECT_EQ(dialog->gvRefLines->Cells(Dialog::kColValue, 1), User(-7));
    // One side is made a string so that the texts are compared. Two char16_t pointers would
    // compare by address.
    EXPECT_EQ(dialog->cpCompDataBarColor->Enabled(), c.comparison != std::u16string(u"(None)")) << what;
  }
}

// Outside readers judge the element: python's HTML parser sees the attributes in their
// order with their values, and the VML wrapped as the dialogs wrap it is well-formed XML.
TEST_F(BarChartDialogTest, OutsideReadersTakeTheChartElement) {
  Make().SetGraphName(u"Graph1");
  // A title with markup characters is what makes the well-formedness check below worth running:
  // left unescaped, "& <" would stop an XML parser.
  dialog->ebTitle->SetText(u"Units & <Target>");
  ASSERT_EQ(PressOk(), mrOk);
  const std::string html = N(dialog->GetGraphHtml());
  const std::string file = lvtest::FreshPath("chartdialogs/bar.htm");
  // Written in binary mode so that the readers get the very bytes of the markup.
  std::ofstream(file, std::ios::binary) << html;
  const std::string script =
      "import html.parser,sys\n"
      "class P(html.parser.HTMLParser):\n"
      "  def handle_starttag(self, tag, attrs):\n"
      "    if tag == 'div': print(' '.join(a for a, v in attrs)); print(dict(attrs)['style'])\n"
      "P().feed(open(sys.argv[1], encoding='utf-8').read())\n";
  const std::string seen = lvtest::RunTool("python3 -c " + lvtest::ShellQuoted(script) + " " + file);
  EXPECT_EQ(seen,
            "id clv:controlname key contenteditable style clv:control clv:graphtype\n"
            "overflow:hidden; width:600; height:400; border:1px solid black;\n");
  const std::u16string wide = dialog->GetGraphHtml();
  // Takes what lies between the first ">" and the closing tag. With the first ">" at index p in n
  // characters that is n - p - 1 - 6 characters. It relies on no attribute value of the opening
  // tag containing a ">", which holds for the name Graph1.
  const std::u16string inner = wide.substr(wide.find(u'>') + 1, wide.size() - wide.find(u'>') - 1 - 6);
  const std::string xmlFile = lvtest::FreshPath("chartdialogs/bar.xml");
  std::ofstream(xmlFile, std::ios::binary) << GraphXmlOf(inner);
  // xmllint ends with status 0 when the file parses; --noout keeps it from printing the document.
  EXPECT_EQ(lvtest::RunCommand("xmllint --noout " + xmlFile).status, 0);
}

TEST_F(BarChartDialogTest, AStoredChartKeepsItsIdAndSizeAndOkReplacesItEvenUnchanged) {
  // The model is filled directly instead of through a dialog, so it can hold values that the
  // dialog itself would not offer.
  CBarChartProxy model;
  model.SetDataSource("sales");  // found without regard to case
  model.AddSeries("Units");
  model.AddSeries("Gone");  // a column the form no longer has
  model.SetXLabel("Region");
  model.SetXScaleTickLabelAngle(/*primary=*/true, 37);
  // A lower-case colour on a value that converts, followed by a value that does not. The first
  // line supplies the picker's colour, and the second must disappear when OK writes the chart.
  model.AddRefLine({"10", "Goal", "#00ff00"});
  model.AddRefLine({"x", "Bad", "#FF0000"});
  model.SetBarColors({"#0000FF", ""});
  // The page draws the chart at 500 x 300. A new chart is 600 x 400, so the size checks below can
  // pass only if the size was read from the element.
  auto page = PageOfModel(model, u"Old", EChartKind::kBar);
  Make().LoadFromElement(page->ById(u"k").get());
  EXPECT_TRUE(dialog->Loaded());
  EXPECT_EQ(dialog->ebGraphName->Text(), u"Old");
  EXPECT_EQ(dialog->GraphWidth(), 500);
  EXPECT_EQ(dialog->GraphHeight(), 300);
  EXPECT_EQ(dialog->cbDataSource->Text(), u"Sales");
  EXPECT_EQ(dialog->cbDataValues->Text(), u"Units");
  EXPECT_EQ(dialog->cbCompDataValues->ItemIndex(), 0) << "a missing column shows as (None)";
  EXPECT_EQ(dialog->cbXLabels->Text(), u"Region");
  EXPECT_EQ(dialog->cbBarLabelAngle->ItemIndex(), 0) << "37 degrees is no entry of the list";
  EXPECT_EQ(dialog->cpYRefLineColor->SelectedColor(), TColor(0x00FF00)) << "the first line's colour, any case";
  // The stored #0000FF is blue, which as a TColor with its bytes in the opposite order is
  // 0xFF0000.
  EXPECT_EQ(dialog->cpMainDataBarColor->SelectedColor(), TColor(0xFF0000));
  EXPECT_EQ(dialog->cpCompDataBarColor->SelectedColor(), TColor(0xFF0000)) << "an empty colour keeps the default";
  ASSERT_EQ(PressOk(), mrOk);
  // OK replaces the element on the page, so it is looked up again. That it is found under "k"
  // shows that the id was kept.
  const platform::ComPtr<IHTMLElement> written = page->ById(u"k");
  EXPECT_EQ(Attribute(written.get(), u"clv:controlname"), u"Old");
  EXPECT_EQ(Attribute(written.get(), u"clv:graphtype"), u"bar-chart");
  CBarChartProxy reread;
  reread.LoadOptions(GraphXmlOf(Inner(written.get())).c_str());
  // The 37 degrees showed as entry 0, and OK writes what is shown, so the stored angle becomes 0.
  EXPECT_EQ(reread.GetXScaleTickLabelAngle(true), 0);
  // Units stays; Gone was shown as "(None)" and is therefore not written as a second series.
  EXPECT_EQ(reread.GetNumberOfSeries(), 1);
  ASSERT_EQ(reread.GetNumberOfRefLines(), 1) << "a value that does not convert is left out";
  CBarChartProxy::CRefLineData line;
  reread.GetRefLine(0, line);
  EXPECT_EQ(line.m_sColor, "#00FF00");
  // The second colour was stored empty, showed as the default blue, and is now written out as that
  // blue.
  EXPECT_EQ(reread.GetBarColors(), (std::vector<std::string>{"#0000FF", "#0000FF"}));
}

// Python's xml.etree compares the top group's "clv:" options of a stored chart with those
// OK writes back unchanged: every option the dialog shows survives.
TEST_F(BarChartDialogTest, OkOnAnUnchangedChartKeepsEveryOptionItShows) {
  // Pass 0 leaves titles, labels and the comparison column empty where it can; pass 1 fills them.
  // Together they show that neither an empty option nor a filled one changes.
  for (int set = 0; set < 2; ++set) {
    CBarChartProxy model;
    model.SetTitle(set ? "Units & \"targets\" <by region>" : "Plain");
    model.SetYAxisLabel(set ? "Units" : "");
    model.SetXAxisLabel(set ? "" : "Regions");
    model.SetDataSource("Sales");
    model.AddSeries("Units");
    if (set) model.AddSeries("Target");
    model.SetXLabel(set ? "Region" : "");
    model.SetXLabelOrder(set ? CBarChartProxy::xloAlphanumeric : CBarChartProxy::xloAsAppeared);
    model.SetXScaleTickLabelAngle(/*primary=*/true, set ? 60 : 0);
    // Pass 0 spells out the default comparison colour. An empty one would be written back as
    // #0000FF and count as a changed option.
    model.SetBarColors({"#123456", set ? "#ABCDEF" : "#0000FF"});
    model.SetShowLegendBelowGraph(set == 1);
    if (set) model.AddRefLine({"12.5", "Goal", "#FF8000"});
    auto page = PageOfModel(model, u"Stored", EChartKind::kBar);
    // Has to be read before OK, which replaces the element that it comes from.
    const std::string before = GraphXmlOf(Inner(page->ById(u"k").get()));
    Make().LoadFromElement(page->ById(u"k").get());
    ASSERT_EQ(PressOk(), mrOk);
    // "True" says that the stored chart had options at all, so two empty sets cannot pass as
    // equal. The list names the options that differ, and the line break is the one print adds.
    EXPECT_EQ(ChangedOptions(before, GraphXmlOf(Inner(page->ById(u"k").get()))), "True []\n") << set;
  }
}

// Cancel leaves the element as it was; the help context follows the page.
TEST_F(BarChartDialogTest, CancelLeavesTheChartAndHelpFollowsThePage) {
  CBarChartProxy model;
  auto page = PageOfModel(model, u"Stored", EChartKind::kBar);
  // The whole outer markup is kept, so a change to an attribute such as the name would show as
  // well as one to the drawing.
  const std::u16string before = formviewtest::Outer(page->ById(u"k").get());
  Make().LoadFromElement(page->ById(u"k").get());
  EXPECT_EQ(dialog->HelpContext(), Dialog::kHelpGeneral);
  EXPECT_FALSE(dialog->btnHelp->Visible()) << "no configuration service, no help";
  const int result = Show([](Dialog& d) {
    // Two fields are changed first; without that, an untouched element after Cancel would prove
    // little.
    d.ebGraphName->SetText(u"Renamed");
    d.ebTitle->SetText(u"Other");
    vcltest::ChooseTab(*d.pcPages, u"Reference Lines");
    EXPECT_EQ(d.HelpContext(), Dialog::kHelpRefLines);
    Click(*d.btnCancel);
  });
  EXPECT_EQ(result, mrCancel);
  EXPECT_EQ(formviewtest::Outer(page->ById(u"k").get()), before);
  // The dialog hands out markup after OK; a cancelled one has none to give.
  EXPECT_TRUE(dialog->GetGraphHtml().empty());
}

TEST_F(BarChartDialogTest, TheNameCheckKeepsTheDialogOpenWithABalloon) {
  const struct {
    const char16_t *loaded, *typed;
    const char16_t* message;  // null: accepted
  } cases[] = {
      {nullptr, u"", u"Graph name cannot be blank."},
      {nullptr, u"9lives", u"Graph name cannot start with a numeric character."},
      {nullptr, u"a b", u"' <space> ' is not allowed in graph name."},
      {nullptr, u"chart", u"Graph with name '\u2068chart\u2069' already exists."},
      {nullptr, u"Fresh", nullptr},
      {u"Chart", u"CHART", nullptr},  // a change of case only
      {u"Chart", u"", u"Graph name cannot be blank."},
  };
  for (const auto& c : cases) {
    // Balloons are collected across dialogs, so one left from the previous case would be counted
    // in this one.
    CloseBalloons();
    CBarChartProxy model;
    auto page = PageOfModel(model, c.loaded ? c.loaded : u"x", EChartKind::kBar);
    Make();
    if (c.loaded) dialog->LoadFromElement(page->ById(u"k").get());
    dialog->ebGraphName->SetText(c.typed);
    const int result = Show([](Dialog& d) {
      // Starting on another page lets the check below show that a refused name brings the General
      // page, where the name is typed, back to the front.
      d.pcPages->SetActivePage(d.tsOptions);
      Click(*d.btnOk);
      if (d.ModalResult() == mrNone) {
        EXPECT_EQ(d.pcPages->ActivePage(), d.tsGeneral);
        // The whole name is selected, so the next key typed replaces it.
        EXPECT_EQ(d.ebGraphName->SelLength(), static_cast<int>(d.ebGraphName->Text().size()));
      }
    });
    // A refused name leaves the dialog open when the script ends, and the result is then mrCancel
    // instead of mrOk.
    EXPECT_EQ(result, c.message ? mrCancel : mrOk) << N(c.typed);
    EXPECT_EQ(Balloons(), c.message ? std::vector<std::u16string>{c.message} : std::vector<std::u16string>{})
        << N(c.typed);
    EXPECT_EQ(dialog->GetGraphHtml().empty(), c.message != nullptr);
    if (c.loaded && !c.message) {
      EXPECT_EQ(Attribute(page->ById(u"k").get(), u"key"), u"CHART");
    }
  }
}

TEST_F(BarChartDialogTest, AnUnchangedNameWithMarkupCharactersIsWrittenEscaped) {
  CBarChartProxy model;
  const std::u16string name = u"a\"b&c<d>'e";
  auto page = PageOfModel(model, name, EChartKind::kBar);
  // Checks the test's own page first: if the name were already damaged here, the comparisons after
  // OK would say nothing about the dialog.
  ASSERT_EQ(Attribute(page->ById(u"k").get(), u"clv:controlname"), name);
  Make().LoadFromElement(page->ById(u"k").get());
  ASSERT_EQ(PressOk(), mrOk) << "an unchanged name passes";
  const platform::ComPtr<IHTMLElement> written = page->ById(u"k");
  EXPECT_EQ(Attribute(written.get(), u"clv:controlname"), name);
  // Upper-casing changes the letters and leaves the quotes, brackets and ampersand as they are.
  EXPECT_EQ(Attribute(written.get(), u"key"), u"A\"B&C<D>'E");
  // These two attributes are written after the name. An unescaped quote in the name would end its
  // value early and spoil what follows.
  EXPECT_EQ(Attribute(written.get(), u"clv:control"), u"graph");
  EXPECT_EQ(Attribute(written.get(), u"clv:graphtype"), u"bar-chart");
}

TEST_F(BarChartDialogTest, TheInputRowRefusesWhatIsNoLineAndRestartsWhereToFix) {
  Make();
  TNextGrid& grid = *dialog->gvRefLines;
  // The selected column decides about a missing label. With the value column selected, "5" without
  // a label is held back and editing moves on to the label. With the label column selected, the
  // same entry is added unlabelled. An entry without a value is dropped silently, even with a
  // label typed.
  const struct {
    const char16_t *value, *label;
    int selectedColumn;
    bool added, balloon;
    int restartColumn;  // -1: no restart
  } cases[] = {
      {u"", u"x", Dialog::kColValue, false, false, -1},
      {u"abc", u"x", Dialog::kColValue, false, true, Dialog::kColValue},
      {u"5", u"", Dialog::kColValue, false, false, Dialog::kColLabel},
      {u"5", u"", Dialog::kColLabel, true, false, Dialog::kColValue},
      {u"6", u"Goal", Dialog::kColValue, true, false, Dialog::kColValue},
  };
  Show([&](Dialog&) {
    for (const auto& c : cases) {
      CloseBalloons();
      // Editing from the previous case has to end first, or the check for a restart would see that
      // editor and not a new one.
      grid.EndEditing();
      const int before = grid.RowCount();
      grid.SetSelectedColumn(c.selectedColumn);
      EXPECT_EQ(TypeLine(grid, c.value, c.label), c.added) << N(c.value);
      EXPECT_EQ(grid.RowCount(), before + (c.added ? 1 : 0));
      EXPECT_EQ(Balloons(), c.balloon ? std::vector<std::u16string>{LoadLvString(IDS_ENTER_NUMBER)}
                                      : std::vector<std::u16string>{});
      // The restart of the editor is seen only once the waiting messages have been handled, so
      // they are run before the editing state is looked at.
      Application->ProcessMessages();
      EXPECT_EQ(grid.Editing(), c.restartColumn >= 0) << N(c.value);
      if (c.restartColumn >= 0) {
        EXPECT_EQ(grid.EditingColumn(), c.restartColumn) << N(c.value);
      }
      if (!c.added && c.restartColumn >= 0) {
        EXPECT_EQ(grid.Columns()[Dialog::kColValue]->InputValue(), c.value) << "a refused entry stays as typed";
      }
    }
    grid.Columns()[Dialog::kColValue]->SetInputValue(u"");
  });
}

TEST_F(BarChartDialogTest, EditingRefusesAnEmptyValueAndDeletingSelectsTheNextLine) {
  Make();
  TNextGrid& grid = *dialog->gvRefLines;
  // Each row's value equals its index, so after a deletion the values tell which rows are left.
  for (int i = 0; i < 5; ++i) {
    grid.AddRow();
    grid.SetCells(Dialog::kColValue, i, User(i));
  }
  std::u16string value;
  bool accept = true;
  // The handler is called directly, with "accept" set each time to the opposite of the expected
  // answer. A handler that left it alone would fail both checks.
  dialog->OnGvRefLinesEditAccept(&grid, Dialog::kColValue, 0, value, accept);
  EXPECT_FALSE(accept);
  value = u"";
  accept = false;
  dialog->OnGvRefLinesEditAccept(&grid, Dialog::kColLabel, 0, value, accept);
  EXPECT_TRUE(accept);

  Show([&](Dialog& d) {
    d.pcPages->SetActivePage(d.tsRefLines);
    // The button's state is brought up to date when the application is idle. The script runs
    // without idle time of its own, so it asks for it.
    Application->DoIdle();
    EXPECT_FALSE(dialog->btnDeleteRefLine->Enabled());
    grid.SetSelected(1, true);
    grid.SetSelected(3, true);
    Application->DoIdle();
    EXPECT_TRUE(dialog->btnDeleteRefLine->Enabled());
    Click(*dialog->btnDeleteRefLine);
    ASSERT_EQ(grid.RowCount(), 3);
    // Deleting rows 1 and 3 of 0 to 4 leaves the values 0, 2 and 4, so row 1 now holds 2.
    EXPECT_EQ(grid.Cells(Dialog::kColValue, 1), User(2));
    // Row 4 followed the last deleted row; with two rows gone before it, it is now row 2.
    EXPECT_EQ(grid.SelectedRow(), 2) << "the row after the last deleted one";
    grid.ClearSelection();
    grid.SetSelected(2, true);
    Click(*dialog->btnDeleteRefLine);
    // Deleting row 2 leaves rows 0 and 1. No row follows, so the selection falls back to row 1.
    EXPECT_EQ(grid.SelectedRow(), 1) << "past the end: the last row";
  });
}

TEST_F(BarChartDialogTest, ValueCellsTakeOnlyNumericKeys) {
  Make();
  TNextGrid& grid = *dialog->gvRefLines;
  grid.AddRow();
  Show([&](Dialog&) {
    for (int column : {Dialog::kColValue, Dialog::kColLabel}) {
      grid.SetSelectedColumn(column);
      // The handler judges a key by the column being edited, so a cell of that column has to be
      // open before keys are passed to it.
      ASSERT_TRUE(grid.EditCell(column, 0));
      char16_t letter = u'x', digit = u'7';
      dialog->OnGvRefLinesCellEditorKeyPress(&grid, letter);
      dialog->OnGvRefLinesCellEditorKeyPress(&grid, digit);
      // The key is passed by reference, and setting it to zero discards it. The label column lets
      // the same letter through.
      EXPECT_EQ(letter, column == Dialog::kColValue ? u'\0' : u'x');
      EXPECT_EQ(digit, u'7');
      grid.EndEditing();
    }
  });
}

TEST_F(BarChartDialogTest, Pictures) {
  Make().SetGraphName(u"Graph1");
  dialog->cbDataSource->SetItemIndex(1);
  // Setting ItemIndex from code does not raise OnChange, so the handler is called by hand. Without
  // it the column lists would still be those of Costs.
  dialog->cbDataSource->OnChange(dialog->cbDataSource);
  dialog->gvRefLines->AddRow();
  dialog->gvRefLines->SetCells(0, 0, User(12.5));
  dialog->gvRefLines->SetCells(1, 0, u"Target");
  Show([](Dialog& d) {
    for (TTabSheet* page : {d.tsGeneral, d.tsRefLines, d.tsOptions}) {
      d.pcPages->SetActivePage(page);
      lvtest::Picture(d, ("bar_chart_dialog_" + N(page->Name()) + ".png").c_str());
    }
  });
}

}  // namespace bar_chart_dialog_test
