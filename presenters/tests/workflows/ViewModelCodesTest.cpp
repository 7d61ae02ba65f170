// The view-model codes: the maps as tables against the documented ones, the catastrophic
// set, and the messages shown through the fake main window.
#include <gtest/gtest.h>

#include "presenters/PresentersStrings.h"
#include "presenters/application/InterfaceIds.h"
#include "presenters/tests/FakeMainWindow.h"
#include "presenters/workflows/CloseProjectResult.h"
#include "presenters/workflows/ViewModelCodes.h"

namespace presenters {
namespace {

using test::FakeMainWindow;
using test::U8;

struct MapCase {
  // Printed with the input when a row fails, as in "MapOpenStatus(7)", since the loop's line
  // number alone would not tell the maps apart.
  const char* map;
  int (*function)(int);
  std::vector<std::pair<int, int>> rows;  // input, expected
};

TEST(ViewModelCodesTest, MapsGiveTheirTablesAndFallbacks) {
  // Several rows pin values that must agree across maps. A download code 1102 becomes 29500 and
  // then 29001 through MapDownloadCodeToTemplateCode, the same 29001 that MapTemplateDownloadCode
  // gives for 1102 directly. Likewise check-out code 1200 becomes 29300, which
  // MapRepositoryOpenCode turns into 32769. Codes those two follow-up maps do not translate pass
  // through unchanged, as 29300 and 29700 show, while an unknown open status such as 7 or -1 falls
  // back to 29700.
  const MapCase cases[] = {
      // The open statuses: everything that opened nothing is a failure; 1 is success.
      {"MapOpenStatus",
       MapOpenStatus,
       {{1, 0}, {0, 29700}, {2, 29701}, {3, 29702}, {4, 29703}, {5, 29704}, {6, 29705}, {7, 29700}, {-1, 29700}}},
      {"MapServerOpenStatus",
       MapServerOpenStatus,
       {{1, 0}, {0, 29700}, {3, 29706}, {4, 29707}, {5, 29708}, {6, 29709}, {2, 29706}, {7, 29706}}},
      // A save that wrote nothing is no success.
      {"MapServerSaveStatus",
       MapServerSaveStatus,
       {{1, 0}, {0, 29103}, {2, 29100}, {3, 29101}, {4, 29103}, {5, 29102}, {9, 29103}}},
      {"MapCheckOutCode",
       MapCheckOutCode,
       {{1101, 0},
        {1102, 29305},
        {1103, 29306},
        {1104, 29307},
        {1200, 29300},
        {1201, 29301},
        {1202, 29302},
        {1203, 29303},
        {1205, 29304},
        {1300, 29307}}},
      {"MapCheckInCode",
       MapCheckInCode,
       {{1101, 0},
        {1102, 29604},
        {1103, 29605},
        {1200, 29600},
        {1201, 29601},
        {1202, 29602},
        {1203, 29606},
        {1205, 29603}}},
      {"MapDownloadCode",
       MapDownloadCode,
       {{1101, 0},
        {1102, 29500},
        {1103, 29501},
        {1104, 29505},
        {1300, 29503},
        {1301, 29502},
        {1302, 29504},
        {1200, 29510}}},
      {"MapServerPathCode",
       MapServerPathCode,
       {{1101, 0}, {1102, 29402}, {1103, 29403}, {1900, 29400}, {1901, 29401}, {1104, 29404}}},
      {"MapProjectOverwriteCode",
       MapProjectOverwriteCode,
       {{1101, 0}, {1501, 29150}, {1505, 29153}, {1507, 29155}, {1508, 29175}, {1600, 29160}}},
      {"MapProjectUploadCode",
       MapProjectUploadCode,
       {{1101, 0}, {1600, 29152}, {1601, 29150}, {1610, 29174}, {1611, 29175}, {1501, 29159}}},
      {"MapTemplateOverwriteCode",
       MapTemplateOverwriteCode,
       {{1101, 0}, {1102, 29216}, {1504, 29214}, {1506, 29205}, {1508, 29211}}},
      {"MapTemplateUploadCode",
       MapTemplateUploadCode,
       {{1101, 0}, {1600, 29203}, {1602, 29218}, {1603, 29210}, {1607, 29206}}},
      {"MapTemplateDownloadCode", MapTemplateDownloadCode, {{1102, 29001}, {1302, 29017}, {1101, 29018}}},
      {"MapDownloadCodeToTemplateCode",
       MapDownloadCodeToTemplateCode,
       {{0, 0}, {29500, 29001}, {29510, 29018}, {29300, 29300}}},
      {"MapRepositoryOpenCode",
       MapRepositoryOpenCode,
       {{0, 0}, {29300, 32769}, {29303, 32772}, {29404, 32781}, {29510, 32788}, {29700, 29700}}},
  };
  for (const MapCase& c : cases) {
    for (const auto& [input, expected] : c.rows) EXPECT_EQ(c.function(input), expected) << c.map << "(" << input << ")";
  }
}

TEST(ViewModelCodesTest, CatastrophicCodesAreTheFailedSavesAndJobs) {
  // Three runs of codes: 29100 to 29103, 29153 to 29155 and 29204 to 29206. 29103 is also what
  // MapServerSaveStatus gives for a save status of 0.
  for (int code : {29100, 29101, 29102, 29103, 29153, 29154, 29155, 29204, 29205, 29206}) {
    EXPECT_TRUE(IsViewModelCodeCatastrophic(code)) << code;
  }
  // Mostly the neighbours of those runs (29104, 29152, 29156, 29207), so that a range widened by
  // one at those ends fails here.
  for (int code : {0, 29104, 29152, 29207, 29156, 32769}) EXPECT_FALSE(IsViewModelCodeCatastrophic(code)) << code;
}

TEST(ViewModelCodesTest, ShowingACodeShowsItsTextUnderError) {
  FakeMainWindow window;
  ShowResourceMessage(&window, 0);
  ShowResourceMessage(&window, 29300);  // has no text
  // 29303 maps to 32772, which has no text either, so translating a code does not by itself make
  // it showable.
  ShowResourceMessage(&window, MapRepositoryOpenCode(29303));
  EXPECT_TRUE(window.Calls().empty());
  ShowResourceMessage(&window, MapRepositoryOpenCode(29300));
  ASSERT_EQ(window.Calls().size(), 1u);
  EXPECT_EQ(window.Calls()[0], "ShowMessage(Error|" + U8(LoadPresentersString(32769)) + "|0)");
  // The line above compares two loads of the same string and would still hold if both came back
  // empty; this one pins some of the wording.
  EXPECT_NE(window.Calls()[0].find("file identification error"), std::string::npos);

  window.Omit(IID_IMessageUIHandler);
  // The text is looked up before the message handler is needed. 29705 has text and throws without
  // a handler, while 29300 has none and returns quietly.
  EXPECT_THROW(ShowResourceMessage(&window, 29705), std::runtime_error);
  EXPECT_NO_THROW(ShowResourceMessage(&window, 29300));
}

TEST(ViewModelCodesTest, OnlyTheFolderMessageTakesTheFolder) {
  CResultInfo withFolder;
  // The text of 29017 has a "%s" for the folder, which is filled from the value named "Folder".
  withFolder.SetResultCode(29017);
  withFolder.SetValue(u"Folder", u"C:\\Data");
  const std::string text = U8(FormatResultInfoMessage(&withFolder));
  EXPECT_NE(text.find("folder:\n\n'" + test::Quoted("C:\\Data") + "'\n\n"), std::string::npos) << text;

  CResultInfo withoutFolder;
  withoutFolder.SetResultCode(29017);
  // With no value stored, the placeholder stays in the text as it is; it is not replaced by an
  // empty string.
  EXPECT_NE(U8(FormatResultInfoMessage(&withoutFolder)).find("'%s'"), std::string::npos);

  CResultInfo other;
  other.SetResultCode(9010);
  // The text of 9010 also contains "%s". It must stay even though a folder is set, because the
  // replacement depends on the code and not on the placeholder being there.
  other.SetValue(u"Folder", u"x");
  EXPECT_NE(U8(FormatResultInfoMessage(&other)).find("%s"), std::string::npos);

  FakeMainWindow window;
  // A null result and a fresh one, whose code is 0, both show nothing.
  ShowResultInfoMessage(&window, nullptr);
  CResultInfo success;
  ShowResultInfoMessage(&window, &success);
  EXPECT_TRUE(window.Calls().empty());
  ShowResultInfoMessage(&window, &withFolder);
  EXPECT_EQ(window.Calls(), std::vector<std::string>{"ShowMessage(Error|" + text + "|0)"});
}

TEST(ResultInfoTest, ValuesAreExactNamesAndAskingAddsNothing) {
  CResultInfo info;
  EXPECT_EQ(info.GetResultCode(), 0);
  EXPECT_FALSE(info.HasValue(u"Folder"));
  EXPECT_EQ(info.GetValue(u"Folder"), u"");
  // Asked a second time on purpose: a lookup that inserted the missing name, as operator[] of a
  // std::map does, would make this true.
  EXPECT_FALSE(info.HasValue(u"Folder"));
  info.SetValue(u"Folder", u"a");
  info.SetValue(u"Folder", u"b");
  EXPECT_EQ(info.GetValue(u"Folder"), u"b");
  EXPECT_FALSE(info.HasValue(u"folder"));

  // Held by the base interface, as a caller would hold it. What is set through the concrete class
  // must be readable through both IResultInfo and ICloseProjectResultInfo, because they are views
  // of one object.
  std::unique_ptr<IResultInfo> close(new CCloseProjectResultInfo);
  auto* asClose = dynamic_cast<CCloseProjectResultInfo*>(close.get());
  ASSERT_NE(asClose, nullptr);
  EXPECT_TRUE(asClose->GetSucceeded());
  asClose->SetResultCode(29306);
  asClose->SetSucceeded(false);
  EXPECT_EQ(close->GetResultCode(), 29306);
  EXPECT_FALSE(dynamic_cast<ICloseProjectResultInfo*>(close.get())->GetSucceeded());
}

TEST(AddFromFileStateTest, KeepsItsInputsAndCopiesItsOwnPath) {
  CAddFromFileState state(u"Open", u"VCard (*.vcf)|*.vcf", 1);
  EXPECT_EQ(std::u16string(state.GetFilePath()), u"");
  EXPECT_EQ(state.GetDefaultFilterIndex(), 1);
  state.SetFilePath(u"/home/a/people.vcf");
  // The argument points at the path the state already holds. The setter must cope with its source
  // being its own storage, or the path would be lost or garbled here.
  state.SetFilePath(state.GetFilePath());
  EXPECT_EQ(std::u16string(state.GetFilePath()), u"/home/a/people.vcf");
  // The same with a pointer into the middle: "/home/a/" is 8 characters long, so the new path
  // starts at "people.vcf".
  state.SetFilePath(state.GetFilePath() + 8);
  EXPECT_EQ(std::u16string(state.GetFilePath()), u"people.vcf");
}

}  // namespace
}  // namespace presenters
