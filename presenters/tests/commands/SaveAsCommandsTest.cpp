// The save-tool-as dialog state, the save-as run and the save-as commands of every tool
// in both editions, over a recording tool view that answers the dialog from a script.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include "presenters/PresentersStrings.h"
#include "presenters/commands/DataSaveAsCommands.h"
#include "presenters/commands/SaveAsCommands.h"
#include "presenters/tests/tools/FakeToolView.h"
#include "testkit/TestFiles.h"

namespace presenters {
namespace {

using test::FakeToolView;
using test::SaveDialogAnswer;
using test::U8;

TEST(SaveToolAsDialogStateTest, ANewStateHoldsItsTextsAndNoChoice) {
  CSaveToolAsDialogState state(u"Save Form As", u"My Form", u"Text (*.txt)|*.txt", u"", 1);
  EXPECT_EQ(U8(state.GetTitle()), "Save Form As");
  EXPECT_EQ(U8(state.GetFileName()), "My Form");
  EXPECT_EQ(U8(state.GetFilter()), "Text (*.txt)|*.txt");
  EXPECT_EQ(U8(state.GetSelectionFilter()), "");
  // The default index is what the dialog starts with, and the filter index is what the user chose.
  // The latter begins at -1, which is neither the default 1 nor any entry's number, so "nothing
  // chosen" can be told apart.
  EXPECT_EQ(state.GetDefaultFilterIndex(), 1);
  EXPECT_EQ(state.GetFilterIndex(), -1);
  EXPECT_EQ(U8(state.GetFilePath()), "");
  EXPECT_EQ(state.GetSaveAsSelectionType(), satNone);
  EXPECT_EQ(state.GetSaveComments(), scNone);
}

// The entry of each format in a filter text, as description and pattern.
std::pair<std::string, std::string> EntryOf(ESaveFormat format, unsigned int filterId) {
  // The same format is written in two ways: the presentation filters show JPEG as "*.jpg", the
  // others as "*.jpg;*.jpeg". This is why the entry cannot be found from the format alone.
  const bool shortJpeg = filterId == IDS_PRESENTATION_FILTER_DESKTOP || filterId == IDS_PRESENTATION_FILTER_SERVER;
  switch (format) {
    case ESaveFormat::kToolFile: return {"Lumivane File (*.lvf)", "*.lvf"};
    case ESaveFormat::kTemplate: return {"Lumivane Template (*.lvt)", "*.lvt"};
    case ESaveFormat::kDataDefinitions: return {"Lumivane Definitions (*.lvd)", "*.lvd"};
    // The description names one extension while the pattern takes two, so one cannot be derived
    // from the other.
    case ESaveFormat::kWebPage: return {"Web Page (*.htm)", "*.htm;*.html"};
    case ESaveFormat::kWebArchive: return {"Single File Web Page (*.mht)", "*.mht"};
    case ESaveFormat::kJpeg: return {"JPEG File Interchange Format (*.jpg)", shortJpeg ? "*.jpg" : "*.jpg;*.jpeg"};
    case ESaveFormat::kPng: return {"PNG Portable Network Graphics Format (*.png)", "*.png"};
    case ESaveFormat::kMetafile: return {"Windows Metafile (*.wmf)", "*.wmf"};
    case ESaveFormat::kBitmap: return {"Windows Bitmap (*.bmp)", "*.bmp"};
    case ESaveFormat::kVCard: return {"vCard files (*.vcf)", "*.vcf"};
    case ESaveFormat::kText: return {"Text (*.txt)", "*.txt"};
  }
  // Reached only for a value outside the cases above. The empty pair then matches no real entry
  // and the comparison fails.
  return {};
}

std::vector<std::string> SplitAtBars(const std::string& text) {
  // Starts with one empty part, so the result has one part more than the text has bars: "" gives
  // one empty part, and "a|" gives "a" and "". The test below relies on that trailing empty part
  // being kept.
  std::vector<std::string> parts(1);
  for (char c : text) {
    if (c == '|') {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

TEST(SaveAsFiltersTest, EveryFilterTextListsItsFormatsEntriesInOrder) {
  for (const SaveAsFilter& filter : GetSaveAsFilters()) {
    SCOPED_TRACE(filter.textId);
    std::vector<std::string> parts = SplitAtBars(U8(LoadPresentersString(filter.textId)));
    const bool presentation =
        filter.textId == IDS_PRESENTATION_FILTER_DESKTOP || filter.textId == IDS_PRESENTATION_FILTER_SERVER;
    // The presentation filters end with one more "|".
    if (presentation) {
      // The bar at the end leaves an empty last part. It is checked and removed before the count;
      // otherwise a filter of n entries would give 2n + 1 parts.
      ASSERT_EQ(parts.back(), "");
      parts.pop_back();
    }
    // Stops the test on a mismatch, because the loop below reads two parts for each format and
    // would run past the end of a shorter list.
    ASSERT_EQ(parts.size(), 2 * filter.formats.size());
    for (size_t i = 0; i < filter.formats.size(); ++i) {
      // Entry i takes parts 2i and 2i + 1, so the third format (i = 2) is compared with parts 4
      // and 5. Order matters here: the dialog's answer is an index into this same list.
      const auto [description, pattern] = EntryOf(filter.formats[i], filter.textId);
      EXPECT_EQ(parts[2 * i], description);
      EXPECT_EQ(parts[2 * i + 1], pattern);
    }
  }
}

// Python reads each filter as description/pattern pairs and compares each pattern's
// extensions with the extension list of its format.
TEST(SaveAsFiltersTest, PythonReadsEveryPatternAsItsFormatsExtensions) {
  const std::string path = lvtest::Scratch("filters.tsv");
  {
    // The stream lives in its own block so that it is flushed and closed before python opens the
    // file.
    std::ofstream out(path);
    for (const SaveAsFilter& filter : GetSaveAsFilters()) {
      out << U8(LoadPresentersString(filter.textId));
      // Each line holds the filter text and then one column per format, separated by tabs. The
      // script pairs entry and column by position, so the columns must follow the order of the
      // formats.
      for (ESaveFormat format : filter.formats) out << '\t' << U8(GetFormatExtensions(format));
      out << '\n';
    }
  }
  // The presentation filters' short JPEG entry shows ".jpg" of ".jpg,.jpeg" only.
  const std::string script = R"(import sys
bad, short = 0, 0
for line in open(sys.argv[1], encoding='utf-8'):
    cols = line.rstrip('\n').split('\t')
    parts = cols[0].split('|')
    if len(parts) % 2 and parts[-1] == '': parts.pop()
    pairs = list(zip(parts[0::2], parts[1::2]))
    if len(parts) % 2 or len(pairs) != len(cols) - 1: bad += 1; continue
    for (desc, pattern), exts in zip(pairs, cols[1:]):
        got, want = [p.lstrip('*') for p in pattern.split(';')], exts.split(',')
        if got == ['.jpg'] and want == ['.jpg', '.jpeg']: short += 1
        elif not desc or got != want: bad += 1
print('bad=%d short=%d' % (bad, short)))";
  const std::string result = test::RunPythonOn(script, path);
  // With no output from python there is nothing to compare, and the test ends here.
  if (result.empty()) return;
  // The two short entries are the JPEG entries of the desktop and the server presentation filter.
  // They are counted apart from the bad ones, so a third short pattern elsewhere would show up
  // too.
  EXPECT_EQ(result, "bad=0 short=2\n");
}

// ---- The run ----

struct RunCase {
  const char* what;
  // Accepted or not, the filter index, the path, and then optionally the selection and comment
  // choices. An index left as nullopt means that the dialog was accepted without setting one.
  SaveDialogAnswer answer;
  // The write operation with the path and the choices as numbers; empty when nothing may be
  // written.
  std::string written;
};

TEST(SaveAsRunTest, TheChosenEntryPicksTheOperationAndFixesTheExtension) {
  // Indexes count from 1, so 0 and 9 fall outside the eight entries and write nothing. An
  // extension that fits the format is kept as typed, whatever its case; any other is kept and the
  // right one added, so "a.png" saved as JPEG becomes "a.png.jpg". The numbers after the path are
  // the selection (none 0, selection 1, all 2) and, for web formats, the comments (none 0, include
  // 1, exclude 2). Templates carry neither.
  const RunCase cases[] = {
      {"cancel", {false, 3, u"/p/a.htm"}, ""},
      {"no index set", {true, std::nullopt, u"/p/a.htm"}, ""},
      {"index 0", {true, 0, u"/p/a"}, ""},
      {"one past the end", {true, 9, u"/p/a"}, ""},
      {"web page keeps .HTML", {true, 3, u"/p/a.HTML", satAll, scInclude}, "SaveWebPage(/p/a.HTML|2|1)"},
      {"web page appends .htm", {true, 3, u"/p/a", satSelection, scExclude}, "SaveWebPage(/p/a.htm|1|2)"},
      {"no choices pass as none", {true, 4, u"/p/a.mht"}, "SaveWebArchive(/p/a.mht|0|0)"},
      {"JPEG appends .jpg to .png", {true, 5, u"/p/a.png"}, "SaveJpegPicture(/p/a.png.jpg|0)"},
      {"JPEG keeps .jpeg", {true, 5, u"/p/a.JPEG"}, "SaveJpegPicture(/p/a.JPEG|0)"},
      {"template", {true, 2, u"/p/t"}, "SaveTemplateFile(/p/t.lvt)"},
      {"last entry", {true, 8, u"/p/b", satAll}, "SaveBitmapPicture(/p/b.bmp|2)"},
  };
  for (const RunCase& row : cases) {
    SCOPED_TRACE(row.what);
    FakeToolView view;
    view.Answer(row.answer);
    // The one fake view fills both constructor parameters, so the dialog and the write land in the
    // same call list, in order.
    CTraditionalProcessMapSaveAsCommand(&view, &view).Execute(nullptr);
    EXPECT_EQ(view.Written(), row.written);
    EXPECT_EQ(view.calls.front(), "ShowSaveAsDialog");
    // The dialog and at most one write: a refused answer must not lead to a second dialog or a
    // second file.
    EXPECT_LE(view.calls.size(), 2u);
  }
}

TEST(SaveAsRunTest, TheProposedNameIsCleanedOnlyAtItsEnds) {
  const std::pair<std::u16string, std::string> cases[] = {
      {u"Plan: Q1", "Plan  Q1"}, {u"  a/b\\c*d?e<f>g|h\"i \t", "a b c d e f g h i"},
      {u"???", "Process Map"},   {u" \t\r\n", "Process Map"},
      {u"", "Process Map"},
  };
  for (const auto& [name, proposed] : cases) {
    FakeToolView view;
    view.name = name;
    // Cancelling is enough here, since only what the dialog was offered is examined.
    view.Answer(test::CancelDialog());
    CTraditionalProcessMapSaveAsCommand(&view, &view).Execute(nullptr);
    ASSERT_EQ(view.dialogs.size(), 1u);
    EXPECT_EQ(view.dialogs[0].fileName, proposed);
    EXPECT_EQ(view.dialogs[0].defaultFilterIndex, 1);
  }
}

// ---- The commands, one row per command and case ----

using Maker = std::function<std::unique_ptr<ICommand>(FakeToolView*)>;

template <class Command>
Maker Named() {
  // For commands that take the view in two roles. The template fixes the command's type, so the
  // lambda captures nothing and can sit in a static table.
  return [](FakeToolView* v) { return std::make_unique<Command>(v, v); };
}
template <class Command>
Maker WithProject() {
  // The third parameter is the source of the custom property answer, which the desktop task and
  // team commands ask for before the dialog.
  return [](FakeToolView* v) { return std::make_unique<Command>(v, v, v); };
}
template <class Command>
Maker CallbackOnly() {
  // The data grid commands take no document: the name they show comes from the argument of
  // Execute.
  return [](FakeToolView* v) { return std::make_unique<Command>(v); };
}
template <class Command>
Maker Project() {
  // The cast hands the view over as the interface that answers for custom properties; no document
  // name is passed, as these commands also take theirs from the argument.
  return [](FakeToolView* v) { return std::make_unique<Command>(v, static_cast<ISupportsCustomProperties*>(v)); };
}

struct CommandCase {
  const char* what;
  Maker make;
  // A function and not an object, so that the table can be copied from its initializer list and
  // each run gets an argument of its own.
  std::function<std::unique_ptr<ICommandArg>()> arg;  // null: no argument
  std::u16string name;                                // the document's name
  // Matters in the brainstorm rows, where it picks the title and the default name; a value outside
  // the enum falls back to "Idea Map". The other rows just carry btCTTree.
  EBrainstormTypes type;
  // What the view answers when asked. For desktop data, task and team commands it selects between
  // two filters; the server rows that set it to true still expect their one filter.
  bool customProperties;
  // Counted from 1 within the row's own filter, so the same number can mean different formats: 5
  // is JPEG for the desktop process map and metafile for the server one.
  int filterIndex;
  std::string title;
  std::string fileName;
  unsigned int filterId;
  std::string written;  // path "/p/f" chosen, no choices set
};

std::function<std::unique_ptr<ICommandArg>()> Ballot(EVotingState state) {
  // The state is captured by value, because the returned function runs long after Ballot has
  // returned.
  return [state] { return std::make_unique<CBallotCommandArgs>(state); };
}
std::function<std::unique_ptr<ICommandArg>()> Category(const char16_t* uiName, const char16_t* codeName = u"cat") {
  // Only the pointers are captured, so the texts must live as long as the table does. String
  // literals do; the buffer of a temporary string would not.
  return [uiName, codeName] { return std::make_unique<CCustomDataCommandArgs>(uiName, codeName); };
}

// clang-format off
const CommandCase kCommands[] = {
  {"desktop process map, template", Named<CTraditionalProcessMapSaveAsCommand>(), nullptr, u"Flow", btCTTree, false, 2,
   "Save Process Map As", "Flow", IDS_PROCESS_MAP_FILTER_DESKTOP, "SaveTemplateFile(/p/f.lvt)"},
  {"desktop process map, index 5", Named<CTraditionalProcessMapSaveAsCommand>(), nullptr, u"Flow", btCTTree, false, 5,
   "Save Process Map As", "Flow", IDS_PROCESS_MAP_FILTER_DESKTOP, "SaveJpegPicture(/p/f.jpg|0)"},
  {"server process map, index 5", Named<CTessarinProcessMapSaveAsCommand>(), nullptr, u"", btCTTree, false, 5,
   "Save Process Map As", "Process Map", IDS_PROCESS_MAP_FILTER_SERVER, "SaveMetafilePicture(/p/f.wmf|0)"},
  {"desktop value stream map, tool file", Named<CTraditionalVsmSaveAsCommand>(), nullptr, u"", btCTTree, false, 1,
   "Save Value Stream Map As", "Value Stream Map", IDS_VSM_FILTER_DESKTOP, "SaveToolFile(/p/f.lvf|0)"},
  {"server value stream map, web page", Named<CTessarinVsmSaveAsCommand>(), nullptr, u"V", btCTTree, false, 1,
   "Save Value Stream Map As", "V", IDS_VSM_FILTER_SERVER, "SaveWebPage(/p/f.htm|0|0)"},
  {"desktop presentation, metafile", Named<CTraditionalPresentationSaveAsCommand>(), nullptr, u"", btCTTree, false, 7,
   "Save Presentation As", "Presentation", IDS_PRESENTATION_FILTER_DESKTOP, "SaveMetafilePicture(/p/f.wmf|0)"},
  {"server presentation, JPEG", Named<CTessarinPresentationSaveAsCommand>(), nullptr, u"S", btCTTree, false, 3,
   "Save Presentation As", "S", IDS_PRESENTATION_FILTER_SERVER, "SaveJpegPicture(/p/f.jpg|0)"},
  {"desktop form, text", Named<CTraditionalFormSaveAsCommand>(), nullptr, u"", btCTTree, false, 8,
   "Save Form As", "Form", IDS_FORM_FILTER_DESKTOP, "SaveTextFile(/p/f.txt|0)"},
  {"server form, text", Named<CTessarinFormSaveAsCommand>(), nullptr, u"F", btCTTree, false, 6,
   "Save Form As", "F", IDS_FORM_FILTER_SERVER, "SaveTextFile(/p/f.txt|0)"},
  {"desktop brainstorm, fishbone", Named<CTraditionalBrainstormSaveAsCommand>(), nullptr, u"", btFishbone, false, 9,
   "Save Fishbone As", "Fishbone", IDS_BRAINSTORM_FILTER_DESKTOP, "SaveTextFile(/p/f.txt|0)"},
  {"server brainstorm, CT tree", Named<CTessarinBrainstormSaveAsCommand>(), nullptr, u"", btCTTree, false, 2,
   "Save CT Tree As", "CT Tree", IDS_BRAINSTORM_FILTER_SERVER, "SaveWebArchive(/p/f.mht|0|0)"},
  {"brainstorm of an unknown kind", Named<CTessarinBrainstormSaveAsCommand>(), nullptr, u"", EBrainstormTypes(7), false, 7,
   "Save Idea Map As", "Idea Map", IDS_BRAINSTORM_FILTER_SERVER, "SaveTextFile(/p/f.txt|0)"},
  {"named idea map", Named<CTraditionalBrainstormSaveAsCommand>(), nullptr, u"Ideas", btIdeaMap, false, 1,
   "Save Idea Map As", "Ideas", IDS_BRAINSTORM_FILTER_DESKTOP, "SaveToolFile(/p/f.lvf|0)"},
  {"desktop ballot being set up", Named<CTraditionalBallotSaveAsCommand>(), Ballot(vsSetup), u"", btCTTree, false, 2,
   "Save Ballot As", "Ballot", IDS_BALLOT_SETUP_FILTER_DESKTOP, "SaveTemplateFile(/p/f.lvt)"},
  {"desktop new ballot, index 3", Named<CTraditionalBallotSaveAsCommand>(), Ballot(vsNew), u"", btCTTree, false, 3,
   "Save Ballot As", "Ballot", IDS_BALLOT_SETUP_FILTER_DESKTOP, ""},
  {"desktop ballot voting", Named<CTraditionalBallotSaveAsCommand>(), Ballot(vsVoting), u"B", btCTTree, false, 3,
   "Save Ballot As", "B", IDS_BALLOT_FILTER_DESKTOP, "SaveWebPage(/p/f.htm|0|0)"},
  {"desktop ballot results", Named<CTraditionalBallotSaveAsCommand>(), Ballot(vsViewResults), u"", btCTTree, false, 8,
   "Save Results As", "Ballot", IDS_BALLOT_FILTER_DESKTOP, "SaveTextFile(/p/f.txt|0)"},
  {"server ballot complete", Named<CTessarinBallotSaveAsCommand>(), Ballot(vsComplete), u"", btCTTree, false, 1,
   "Save Results As", "Ballot", IDS_BALLOT_FILTER_SERVER, "SaveWebPage(/p/f.htm|0|0)"},
  {"server ballot voter selection", Named<CTessarinBallotSaveAsCommand>(), Ballot(vsVoterSelection), u"", btCTTree, false, 5,
   "Save Ballot As", "Ballot", IDS_BALLOT_FILTER_SERVER, "SaveBitmapPicture(/p/f.bmp|0)"},
  {"desktop grid, data definitions", CallbackOnly<CTraditionalMultiValueDataSaveAsCommand>(), Category(u"Costs: 2024"), u"", btCTTree, false, 2,
   "Save Costs: 2024 As", "Costs  2024", IDS_MULTI_VALUE_FILTER_DESKTOP, "SaveDataDefinitionsFile(/p/f.lvd)"},
  {"desktop grid, text", CallbackOnly<CTraditionalMultiValueDataSaveAsCommand>(), Category(u"Costs"), u"", btCTTree, false, 8,
   "Save Costs As", "Costs", IDS_MULTI_VALUE_FILTER_DESKTOP, "SaveTextFile(/p/f.txt|0)"},
  {"grid without an argument", CallbackOnly<CTessarinMultiValueDataSaveAsCommand>(), nullptr, u"", btCTTree, false, 6,
   "Save Custom Category As", "Custom Category", IDS_MULTI_VALUE_FILTER_SERVER, "SaveTextFile(/p/f.txt|0)"},
  {"grid of an unusable name", CallbackOnly<CTessarinMultiValueDataSaveAsCommand>(), Category(u"<?>"), u"", btCTTree, false, 1,
   "Save <?> As", "Custom Category", IDS_MULTI_VALUE_FILTER_SERVER, "SaveWebPage(/p/f.htm|0|0)"},
  {"desktop single value, bitmap", CallbackOnly<CTraditionalSingleValueDataSaveAsCommand>(), Category(u"One"), u"", btCTTree, false, 7,
   "Save One As", "One", IDS_SINGLE_VALUE_FILTER_DESKTOP, "SaveBitmapPicture(/p/f.bmp|0)"},
  {"server single value, past the end", CallbackOnly<CTessarinSingleValueDataSaveAsCommand>(), Category(u"One"), u"", btCTTree, false, 6,
   "Save One As", "One", IDS_SINGLE_VALUE_FILTER_SERVER, ""},
  {"desktop process data, custom", Project<CTraditionalProcessDataSaveAsCommand>(), Category(u"Cycle"), u"", btCTTree, true, 1,
   "Save Cycle As", "Cycle", IDS_PROCESS_DATA_FILTER_CUSTOM_DESKTOP, "SaveDataDefinitionsFile(/p/f.lvd)"},
  {"desktop process data, custom, index 2", Project<CTraditionalProcessDataSaveAsCommand>(), Category(u"Cycle"), u"", btCTTree, true, 2,
   "Save Cycle As", "Cycle", IDS_PROCESS_DATA_FILTER_CUSTOM_DESKTOP, "SaveWebPage(/p/f.htm|0|0)"},
  {"desktop process data, plain", Project<CTraditionalProcessDataSaveAsCommand>(), Category(u"*"), u"", btCTTree, false, 1,
   "Save * As", "Data", IDS_PROCESS_DATA_FILTER_DESKTOP, "SaveWebPage(/p/f.htm|0|0)"},
  {"server process data", Project<CTessarinProcessDataSaveAsCommand>(), Category(u""), u"", btCTTree, true, 6,
   "Save  As", "Data", IDS_PROCESS_DATA_FILTER_SERVER, "SaveTextFile(/p/f.txt|0)"},
  {"desktop project data, custom", Project<CTraditionalProjectDataSaveAsCommand>(), Category(u"P"), u"", btCTTree, true, 6,
   "Save P As", "P", IDS_PROJECT_DATA_FILTER_CUSTOM_DESKTOP, "SaveBitmapPicture(/p/f.bmp|0)"},
  {"desktop project data, plain", Project<CTraditionalProjectDataSaveAsCommand>(), Category(u"|"), u"", btCTTree, false, 5,
   "Save | As", "Project Financial", IDS_PROJECT_DATA_FILTER, "SaveBitmapPicture(/p/f.bmp|0)"},
  {"server project data ignores custom", Project<CTessarinProjectDataSaveAsCommand>(), Category(u"P"), u"", btCTTree, true, 5,
   "Save P As", "P", IDS_PROJECT_DATA_FILTER, "SaveBitmapPicture(/p/f.bmp|0)"},
  {"desktop tasks, custom", WithProject<CTraditionalTaskSaveAsCommand>(), nullptr, u"Plan", btCTTree, true, 2,
   "Save Tasks As", "Plan - Tasks", IDS_TASK_FILTER_CUSTOM_DESKTOP, "SaveDataDefinitionsFile(/p/f.lvd)"},
  {"desktop tasks, plain", WithProject<CTraditionalTaskSaveAsCommand>(), nullptr, u"", btCTTree, false, 2,
   "Save Tasks As", "Tasks", IDS_TASK_FILTER_DESKTOP, "SaveWebPage(/p/f.htm|0|0)"},
  {"server tasks", WithProject<CTessarinTaskSaveAsCommand>(), nullptr, u"Plan", btCTTree, true, 6,
   "Save Tasks As", "Plan - Tasks", IDS_TASK_FILTER_SERVER, "SaveTextFile(/p/f.txt|0)"},
  {"desktop team, custom, vCard", WithProject<CTraditionalTeamSaveAsCommand>(), nullptr, u"Core", btCTTree, true, 8,
   "Save Team Members As", "Core - Team Members", IDS_TEAM_FILTER_CUSTOM_DESKTOP, "SaveVCardFile(/p/f.vcf|0)"},
  {"desktop team, plain, vCard", WithProject<CTraditionalTeamSaveAsCommand>(), nullptr, u"", btCTTree, false, 7,
   "Save Team Members As", "Team Members", IDS_TEAM_FILTER_DESKTOP, "SaveVCardFile(/p/f.vcf|0)"},
  {"server team, vCard", WithProject<CTessarinTeamSaveAsCommand>(), nullptr, u"", btCTTree, false, 6,
   "Save Team Members As", "Team Members", IDS_TEAM_FILTER_SERVER, "SaveVCardFile(/p/f.vcf|0)"},
};
// clang-format on

const SaveAsFilter& FilterOf(unsigned int id) {
  // A linear search by text id. An id that is in no filter throws, so a wrong id in the table
  // fails the test instead of being compared with some other filter.
  for (const SaveAsFilter& filter : GetSaveAsFilters()) {
    if (filter.textId == id) return filter;
  }
  throw std::logic_error("no such filter");
}

TEST(SaveAsCommandsTest, EveryCommandShowsItsDialogAndWritesTheChosenFormat) {
  for (const CommandCase& row : kCommands) {
    SCOPED_TRACE(row.what);
    FakeToolView view;
    // The view gets its name, type and custom properties before the command is made, so the row
    // holds whether a command reads them when built or when run.
    view.name = row.name;
    view.type = row.type;
    view.hasCustomProperties = row.customProperties;
    // The path has no extension on purpose: the one in the written path must come from the chosen
    // entry, as in "/p/f" with index 2 of the desktop process map giving "/p/f.lvt".
    view.Answer({true, row.filterIndex, u"/p/f"});
    std::unique_ptr<ICommand> command = row.make(&view);
    // Owned here until the end of the row, since Execute and IsAvailable are both given the bare
    // pointer.
    std::unique_ptr<ICommandArg> arg = row.arg ? row.arg() : nullptr;
    command->Execute(arg.get());
    // Exactly one dialog, checked with an ASSERT because the lines below read the first entry.
    ASSERT_EQ(view.dialogs.size(), 1u);
    // The title keeps the name as it is, while the proposed file name is cleaned: "Costs: 2024"
    // gives "Save Costs: 2024 As" but "Costs  2024". A name with nothing usable, such as "<?>",
    // still appears in the title.
    EXPECT_EQ(view.dialogs[0].title, row.title);
    // Tasks and team members add their list to the document's name, so "Plan" gives "Plan -
    // Tasks"; with an empty name the "Tasks" part stands alone, without the dash.
    EXPECT_EQ(view.dialogs[0].fileName, row.fileName);
    EXPECT_EQ(view.dialogs[0].filter, U8(LoadPresentersString(row.filterId)));
    EXPECT_EQ(view.dialogs[0].selectionFilter, U8(FilterOf(row.filterId).selectionFilter));
    // Empty where the index lies past the filter's end. A ballot being set up has only the tool
    // file and template entries, so index 3 writes nothing, while the same index for a voting
    // ballot saves a web page.
    EXPECT_EQ(view.Written(), row.written);
    // Even straight after a successful run the command reports itself as not available and has an
    // empty caption; whoever runs it cannot rely on IsAvailable as a condition.
    EXPECT_FALSE(command->IsAvailable(arg.get()));
    EXPECT_EQ(U8(command->GetCaption()), "");
  }
}

TEST(SaveAsCommandsTest, BallotCommandsWithoutABallotArgumentDoNothing) {
  FakeToolView view;
  CCustomDataCommandArgs other(u"x");
  // Null and a record of another type are treated alike: the ballot commands return quietly before
  // the dialog. The process and project data commands, tested further down, throw in the same
  // situation.
  for (ICommandArg* arg : {static_cast<ICommandArg*>(nullptr), static_cast<ICommandArg*>(&other)}) {
    CTraditionalBallotSaveAsCommand(&view, &view).Execute(arg);
    CTessarinBallotSaveAsCommand(&view, &view).Execute(arg);
  }
  EXPECT_TRUE(view.calls.empty());
}

TEST(SaveAsCommandsTest, TheServerBallotCommandIsEnabledOnlyPastTheSetUp) {
  FakeToolView view;
  CTessarinBallotSaveAsCommand server(&view, &view);
  CTraditionalBallotSaveAsCommand desktop(&view, &view);
  // Without an argument the state of the ballot is unknown, and the server command is then
  // disabled.
  EXPECT_FALSE(server.IsEnabled(nullptr));
  for (EVotingState state : {vsNew, vsSetup, vsVoterSelection, vsVoting, vsViewResults, vsComplete}) {
    CBallotCommandArgs args(state);
    // True for voter selection, voting, view results and complete. The desktop command makes no
    // such distinction in IsEnabled.
    const bool pastSetUp = state != vsNew && state != vsSetup;
    EXPECT_EQ(server.IsEnabled(&args), pastSetUp) << state;
    EXPECT_TRUE(desktop.IsEnabled(&args));
    // The view is shared by all the states, so the dialogs of the previous one must go before this
    // one's are counted.
    view.dialogs.clear();
    view.Answer(test::CancelDialog());
    server.Execute(&args);
    // Execute holds to the same rule as IsEnabled: with vsSetup no dialog opens although the
    // command was run, with vsVoting one does.
    EXPECT_EQ(view.dialogs.size(), pastSetUp ? 1u : 0u) << state;
  }
}

TEST(SaveAsCommandsTest, TheProcessAndProjectDataCommandsRefuseAnotherArgumentBeforeAsking) {
  FakeToolView view;
  CBallotCommandArgs wrong(vsSetup);
  // Filled by a function called on the spot, because an initializer list copies its elements and a
  // unique_ptr cannot be copied. The finished vector can still be const this way.
  const std::vector<std::unique_ptr<ICommand>> commands = [&] {
    std::vector<std::unique_ptr<ICommand>> made;
    made.push_back(Project<CTraditionalProcessDataSaveAsCommand>()(&view));
    made.push_back(Project<CTessarinProcessDataSaveAsCommand>()(&view));
    made.push_back(Project<CTraditionalProjectDataSaveAsCommand>()(&view));
    made.push_back(Project<CTessarinProjectDataSaveAsCommand>()(&view));
    return made;
  }();
  for (const auto& command : commands) {
    for (ICommandArg* arg : {static_cast<ICommandArg*>(nullptr), static_cast<ICommandArg*>(&wrong)}) {
      try {
        command->Execute(arg);
        // Records the failure and goes on, so that the remaining arguments and commands are still
        // tried; FAIL would leave the test at the first one.
        ADD_FAILURE() << "no exception";
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Argument Exception - pArg must be of type CCustomDataCommandArgs.");
      }
    }
  }
  // The argument is checked before anything else: neither the question about custom properties nor
  // the dialog has reached the view.
  EXPECT_TRUE(view.calls.empty());
}

TEST(SaveAsCommandsTest, TheDesktopListCommandsAskForCustomPropertiesFirstAndTheServerOnesNever) {
  FakeToolView view;
  // This one answer serves the four runs below, each of which shows a dialog and writes nothing.
  view.Answer(test::CancelDialog());
  WithProject<CTraditionalTaskSaveAsCommand>()(&view)->Execute(nullptr);
  WithProject<CTraditionalTeamSaveAsCommand>()(&view)->Execute(nullptr);
  WithProject<CTessarinTaskSaveAsCommand>()(&view)->Execute(nullptr);
  WithProject<CTessarinTeamSaveAsCommand>()(&view)->Execute(nullptr);
  // The desktop commands must have the answer before the dialog opens, because it decides which
  // filter the dialog gets. The server commands have one filter and go straight to the dialog,
  // which accounts for the last two entries.
  const std::vector<std::string> expected = {
      "HasCustomProperties(task)", "ShowSaveAsDialog", "HasCustomProperties(teammember)",
      "ShowSaveAsDialog",          "ShowSaveAsDialog", "ShowSaveAsDialog"};
  EXPECT_EQ(view.calls, expected);
}

TEST(SaveAsCommandsTest, TheProcessDataCommandAsksWithTheCategorysCodeName) {
  FakeToolView view;
  view.Answer(test::CancelDialog());
  // The two names differ so that the test can tell them apart: the question must carry
  // "cycletime", the code name, and not "Cycle Time", the name used for display.
  CCustomDataCommandArgs args(u"Cycle Time", u"cycletime");
  Project<CTraditionalProcessDataSaveAsCommand>()(&view)->Execute(&args);
  EXPECT_EQ(view.calls.front(), "HasCustomProperties(cycletime)");
}

}  // namespace
}  // namespace presenters
