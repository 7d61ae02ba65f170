// Reading of the dashboard's replies: the base parse, the message maps of every class and
// the classes' own readers.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dashlink/FolderContents.h"
#include "dashlink/IdentityResponse.h"
#include "dashlink/JobResponses.h"
#include "dashlink/PathVersionResponses.h"
#include "dashlink/RepositoryResponses.h"
#include "dashlink/TemplateResponse.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

// Copies by the string's length, so zero bytes inside a body survive.
std::vector<char> Bytes(const std::string& text) { return std::vector<char>(text.begin(), text.end()); }

// The message is pasted in as it is, so characters special to XML must arrive already escaped, as
// in the folder-name row with its quot and lt entities.
std::string WithMessage(const std::string& message) {
  return "<ResponseData><Message>" + message + "</Message></ResponseData>";
}

// Builds a response and hands it a single reply. It comes back as its own class, so a test can
// reach that class's getters as well as the shared ones. Tests that look at the state before a
// reply, or after several, build the object themselves or keep the one returned.
template <class T>
std::unique_ptr<T> Filled(const std::string& body, unsigned long status = 200) {
  auto response = std::make_unique<T>();
  response->SetServerResponse(Bytes(body), status);
  return response;
}

// Pins the codes shared by the classes: 1101 is success, 1102 a reply without text, 1104 a text
// that is not the expected XML, and 1100 a message the class does not know.
TEST(DashboardResponse, BaseParseOfReplyShapes) {
  struct Case {
    // A std::string with an explicit length, because one row starts with a zero byte. Text ends at
    // the first zero byte, so that row's 16 bytes leave nothing to parse and count as an empty
    // reply, 1102.
    std::string body;
    double code;
  } cases[] = {
      {"", 1102},
      {std::string("\0<ResponseData/>", 16), 1102},
      {"<ResponseData/>", 1101},
      {"\xEF\xBB\xBF<ResponseData/>", 1101},  // a byte-order mark is no obstacle
      {"plain text", 1104},
      {"<html><body>Sign in<br></body></html>", 1104},
      // Another root is a page of something else (a proxy's sign-in page), never a success.
      {"<html><body/></html>", 1104},
      {"<Other><Message>x</Message></Other>", 1104},
      {WithMessage("Some new text."), 1100},
  };
  for (const Case& c : cases) {
    // Every row is sent with status 500, yet a bare ResponseData still gives 1101: for this class
    // the code comes from the body, not from the HTTP status.
    auto response = Filled<CDeleteResponse>(c.body, 500);
    EXPECT_EQ(response->GetErrorCode(), c.code) << c.body;
    EXPECT_EQ(response->GetSucceeded(), c.code == 1101);
    EXPECT_EQ(response->GetStatusCode(), 500u);
  }
  // A zero byte in the middle cuts the text there.
  std::string cut = std::string("<ResponseData/>", 15) + std::string(1, '\0') + "garbage";
  // The body is 15 bytes of XML, a zero byte and 7 more characters. Only the first 15 reach the
  // parser, so the trailing text does not spoil the document.
  auto response = Filled<CDeleteResponse>(cut);
  EXPECT_EQ(response->GetErrorCode(), 1101);
  EXPECT_EQ(response->GetServerResponseAsString(), u"<ResponseData/>");
  // The raw reply keeps all 23 bytes; just the text form is cut.
  EXPECT_EQ(response->GetServerResponse().size(), cut.size());
}

TEST(DashboardResponse, FirstCodeOfAKeyStays) {
  // A response class with its own small table, to test the matching rules apart from the real
  // tables. Its keys are in lower case and the messages in capitals, so both lookups also show
  // that letter case is ignored.
  struct Twice : CBaseResponse {
    Twice() {
      AddExact(u"a.", 1201);
      AddExact(u"a.", 1202);
      AddPrefix(u"ab", 1203);
      AddPrefix(u"a", 1204);
    }
  } response;
  response.SetServerResponse(Bytes(WithMessage("A.")), 400);
  // The repeated key keeps 1201, since adding it again does not overwrite. The message also starts
  // with the prefix "a", so this shows that an exact entry wins over a prefix.
  EXPECT_EQ(response.GetErrorCode(), 1201);
  response.SetServerResponse(Bytes(WithMessage("ABC")), 400);
  // "ABC" starts with both "ab" and "a". Neither the longer prefix nor the one added earlier wins:
  // "a" sorts before "ab", so the code is 1204. A longer prefix is hidden by a shorter one with
  // the same start.
  EXPECT_EQ(response.GetErrorCode(), 1204);  // of two prefixes, the one that sorts first
}

// A new response starts at 1100, the code for an unknown message, so one that never got a reply
// cannot pass for a success.
TEST(DashboardResponse, BeforeAnyReplyNothingSucceeded) {
  CCheckInOutResponse response;
  EXPECT_EQ(response.GetErrorCode(), 1100);
  EXPECT_FALSE(response.GetSucceeded());
}

// Every class's message table: the server's text in another letter case still maps, the
// server's own case stays available.
TEST(DashboardResponse, MessageMapsOfEveryClass) {
  using Make = std::function<std::unique_ptr<CBaseResponse>()>;
  // The argument serves only to name a class; its value is not used. The returned function builds
  // a new object at each call, so no state passes from row to row.
  auto make = [](auto tag) -> Make {
    using T = decltype(tag);
    // The object is later deleted as a CBaseResponse, so that class needs a virtual destructor.
    return [] { return std::unique_ptr<CBaseResponse>(new T()); };
  };
  // The code belongs to the class as much as to the text. "Requested item not found." is 1202 for
  // check-in and check-out, 1300 for a download, 1400 for folder contents, and 1100 for templates,
  // whose table lacks it. Exact entries need the full text: a leading space or a missing full stop
  // gives 1100. Texts with a variable part, such as "Error converting value", match by their
  // start.
  struct Case {
    const char* what;
    Make make;
    std::string message;
    double code;
    // No row sets this, so every message is tried with 404.
    unsigned long status = 404;
  } cases[] = {
      {"check", make(CCheckInOutResponse()), "Item already checked out.", 1203},
      {"check", make(CCheckInOutResponse()), "AUTHORIZATION FAILED.", 1103},
      {"check", make(CCheckInOutResponse()), "Requested item not found.", 1202},
      {"check", make(CCheckInOutResponse()), "Cannot check-out or check-in folders.", 1201},
      {"check", make(CCheckInOutResponse()), "Item already checked in.", 1101},
      {"check", make(CCheckInOutResponse()), "Item checked out to another user.", 1205},
      {"check", make(CCheckInOutResponse()), "Error converting value 'x' to type Guid", 1200},
      {"check", make(CCheckInOutResponse()), " authorization failed.", 1100},
      {"check", make(CCheckInOutResponse()), "authorization failed", 1100},
      {"folder", make(CCreateFolderResponse()), "authorization failed.", 1103},
      {"folder", make(CCreateFolderResponse()),
       "Please specify a name that does not contain the following characters:  \\ / : * ? &quot; &lt; &gt; |", 2002},
      {"folder", make(CCreateFolderResponse()),
       "Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).", 2000},
      {"folder", make(CCreateFolderResponse()), "The destination already contains a folder named 'Plans'", 2001},
      {"delete", make(CDeleteResponse()), "Authorization failed.", 1103},
      {"delete", make(CDeleteResponse()), "ERROR CONVERTING VALUE anything", 2100},
      {"download", make(CDownloadFileResponse()), "Requested item not found.", 1300},
      {"download", make(CDownloadFileResponse()),
       "guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).", 1301},
      {"download", make(CDownloadFileResponse()), "authorization failed.", 1103},
      {"download", make(CDownloadFileResponse()), "who knows", 1100},
      {"contents", make(CGetFolderContentsResponse()), "Requested Item Not Found.", 1400},
      {"contents", make(CGetFolderContentsResponse()),
       "guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).", 1401},
      {"contents", make(CGetFolderContentsResponse()), "Requested item is NOT a folder.", 1402},
      {"contents", make(CGetFolderContentsResponse()), "authorization failed.", 1103},
      {"template", make(CTemplateResponse()), "Authorization Failed.", 1103},
      {"template", make(CTemplateResponse()), "requested item not found.", 1100},
      {"path", make(CPathResponse()), "Requested item not found.", 1901},
      {"path", make(CPathResponse()),
       "guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).", 1900},
      {"path", make(CPathResponse()), "authorization failed.", 1103},
      {"overwrite", make(COverwriteFileResponse()), "Requested item not found.", 1502},
      {"overwrite", make(COverwriteFileResponse()),
       "guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).", 1501},
      {"overwrite", make(COverwriteFileResponse()), "Specified item is not a file.", 1503},
      {"overwrite", make(COverwriteFileResponse()), "Item checked out to another user.", 1504},
      {"overwrite", make(COverwriteFileResponse()), "No files found.", 1508},
      {"overwrite", make(COverwriteFileResponse()), "There is an item with the same name already in this location.",
       1100},
      {"upload", make(CUploadFileResponse()), "Requested item not found.", 1602},
      {"upload", make(CUploadFileResponse()),
       "guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).", 1601},
      {"upload", make(CUploadFileResponse()), "No files found.", 1611},
      {"upload", make(CUploadFileResponse()), "There is an item with the same name already in this location.", 1600},
      {"upload", make(CUploadFileResponse()), "Requested item is not a folder.", 1603},
      {"upload", make(CUploadFileResponse()), "Cannot add projects to template repository.", 1608},
      {"upload", make(CUploadFileResponse()), "Cannot add templates to project repository.", 1609},
      {"upload", make(CUploadFileResponse()), "authorization failed.", 1103},
      {"upload", make(CUploadFileResponse()), "Specified item is not a file.", 1100},
  };
  for (Case& c : cases) {
    std::unique_ptr<CBaseResponse> response = c.make();
    // The download rows set no file destination: the message of a refusal is read without one.
    response->SetServerResponse(Bytes(WithMessage(c.message)), c.status);
    EXPECT_EQ(response->GetErrorCode(), c.code) << c.what << ": " << c.message;
    // The parser decodes entities, so a message written with them does not come back as it was
    // sent and cannot be compared this way.
    if (c.message.find('&') == std::string::npos) {
      EXPECT_EQ(lvtest::Utf8(response->GetServerErrorMessage()), c.message) << c.what;
    }
  }
}

TEST(DashboardResponse, CheckInOfAnUnlockedItemSucceedsWithItsMessage) {
  // A message normally means failure, but this one maps to 1101: the item is already in the state
  // that was asked for. The text remains readable in the server's own letter case.
  auto response = Filled<CCheckInOutResponse>(WithMessage("ITEM ALREADY CHECKED IN."));
  EXPECT_TRUE(response->GetSucceeded());
  EXPECT_EQ(response->GetServerErrorMessage(), u"ITEM ALREADY CHECKED IN.");
}

TEST(DashboardResponse, CreateFolderIdentifier) {
  auto ok = Filled<CCreateFolderResponse>("<ResponseData><UniqueId>F-9</UniqueId></ResponseData>");
  EXPECT_TRUE(ok->GetSucceeded());
  EXPECT_EQ(ok->GetFolderId(), u"F-9");
  // The identifier is read even when the message reports a failure, so a filled GetFolderId does
  // not prove that the folder was created; GetSucceeded does.
  auto both = Filled<CCreateFolderResponse>(
      "<ResponseData><Message>authorization failed.</Message><UniqueId>F-1</UniqueId></ResponseData>");
  EXPECT_FALSE(both->GetSucceeded());
  EXPECT_EQ(both->GetFolderId(), u"F-1");
  // Every reply without a usable identifier gives an empty string. In the last body a UniqueId is
  // present but under another root, and must not be taken.
  for (const char* body : {"", "not xml", "<ResponseData/>", "<Other><UniqueId>F</UniqueId></Other>"})
    EXPECT_EQ(Filled<CCreateFolderResponse>(body)->GetFolderId(), u"") << body;
}

TEST(DashboardResponse, FolderContentsItems) {
  // The first item fills every field, with its identifier tag in lower case. The second has its
  // flags in other letter cases and a lower-case size tag, and the third has an empty Locked and
  // no IsPublic.
  const std::string reply =
      "<ResponseData>"
      "<Item><uniqueid>A</uniqueid><ParentId>P</ParentId><OwnerId>O</OwnerId><Name>Plan &amp; Do</Name>"
      "<Description>D</Description><DateCreated>2020-01-02T03:04:05</DateCreated>"
      "<DateModified>2021-01-01</DateModified><Data><Size>1234</Size></Data><Locked>false</Locked>"
      "<LockedBy>me</LockedBy><IsPublic>true</IsPublic><ItemType>1</ItemType>"
      "<ItemTypeDescription>File</ItemTypeDescription></Item>"
      "<Item><UniqueId>B</UniqueId><Locked>False</Locked><IsPublic>FALSE</IsPublic><Data><size>9</size></Data></Item>"
      "<Item><UniqueId>C</UniqueId><Locked></Locked><Data/></Item>"
      "</ResponseData>";
  auto response = Filled<CGetFolderContentsResponse>(reply);
  // Only a view of the object: the unique_ptr still owns it.
  IGetFolderContentsResponse* contents = response.get();
  EXPECT_TRUE(contents->GetSucceeded());
  std::vector<CFolderItem*> items;
  // The items are created for the caller, who has to delete them; the end of this part does so.
  contents->GetFolderContents(items);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0]->GetUniqueId(), u"A");  // direct children are found in any letter case
  EXPECT_EQ(items[0]->GetParentId(), u"P");
  EXPECT_EQ(items[0]->GetOwnerId(), u"O");
  EXPECT_EQ(items[0]->GetName(), u"Plan & Do");
  EXPECT_EQ(items[0]->GetDescription(), u"D");
  EXPECT_EQ(items[0]->GetCreated(), u"2020-01-02T03:04:05");
  EXPECT_EQ(items[0]->GetModified(), u"2021-01-01");
  // Sizes stay text and are read from the nested Data element.
  EXPECT_EQ(items[0]->GetSize(), u"1234");
  EXPECT_FALSE(items[0]->GetIsLocked());
  EXPECT_EQ(items[0]->GetLockedBy(), u"me");
  EXPECT_TRUE(items[0]->GetIsPublic());
  EXPECT_EQ(items[0]->GetItemType(), u"1");
  EXPECT_EQ(items[0]->GetItemTypeDescription(), u"File");
  // "False" in capitals is false; "Data/Size" keeps its exact case.
  EXPECT_FALSE(items[1]->GetIsLocked());
  // Flags turn false on the word "false" in any letter case, here FALSE.
  EXPECT_FALSE(items[1]->GetIsPublic());
  // The second item does hold a 9, but in a lower-case size tag, so nothing is found.
  EXPECT_EQ(items[1]->GetSize(), u"");
  // An empty or missing flag reads true.
  EXPECT_TRUE(items[2]->GetIsLocked());
  EXPECT_TRUE(items[2]->GetIsPublic());
  // Asked again, new items from the same reply.
  contents->GetFolderContents(items);
  // The call appends without clearing: 3 items from before plus 3 new ones.
  EXPECT_EQ(items.size(), 6u);
  EXPECT_NE(items[0], items[3]);
  // Both calls made separate objects, so all six are deleted.
  for (CFolderItem* item : items) delete item;

  // Replies without items leave the caller's vector as it was; whether that is an empty folder or
  // a failure shows only in the error code.
  for (const char* body : {"", "not xml", "<ResponseData/>"}) {
    auto empty = Filled<CGetFolderContentsResponse>(body);
    std::vector<CFolderItem*> none;
    empty->GetFolderContents(none);
    EXPECT_TRUE(none.empty()) << body;
  }
}

TEST(DashboardResponse, UploadAndOverwriteJobs) {
  // The accepted case: status 200 together with a JobId.
  auto job = Filled<CUploadFileResponse>("<ResponseData><JobId>J1</JobId></ResponseData>");
  EXPECT_TRUE(job->GetSucceeded());
  EXPECT_EQ(std::u16string(job->GetJobId()), u"J1");
  struct Case {
    std::string body;
    unsigned long status;
    // Two expected codes because each class has its own table: a missing item is 1602 for an
    // upload and 1502 for an overwrite.
    double upload, overwrite;
  } cases[] = {
      {"<ResponseData/>", 200, 1610, 1610},
      {"<ResponseData/>", 500, 1104, 1104},
      {"<ResponseData><JobId>J</JobId></ResponseData>", 201, 1104, 1104},
      {WithMessage("Requested item not found."), 404, 1602, 1502},
      {WithMessage("no files found."), 400, 1611, 1508},
      {"", 200, 1102, 1102},
      {"<html/>", 200, 1104, 1104},
  };
  // Success needs both the status and the identifier. An empty ResponseData is 1610 with status
  // 200 but 1104 with 500, and a reply that carries a JobId is still 1104 when its status is 201.
  for (const Case& c : cases) {
    auto upload = Filled<CUploadFileResponse>(c.body, c.status);
    auto overwrite = Filled<COverwriteFileResponse>(c.body, c.status);
    EXPECT_EQ(upload->GetErrorCode(), c.upload) << c.body;
    EXPECT_EQ(overwrite->GetErrorCode(), c.overwrite) << c.body;
    // Holds for the 201 row too, whose body contains a JobId: a refused reply gives out no
    // identifier that could be polled.
    EXPECT_EQ(std::u16string(upload->GetJobId()), u"");
  }
}

TEST(DashboardResponse, PollStates) {
  struct Case {
    std::string body;
    unsigned long status;
    // The state tells the caller what to do next: 0 means poll again, 1 means finished and 2 means
    // failed. Server values 0 and 1 both become 0, value 2 becomes 1 only if Details names the
    // item, and value 3 becomes 2.
    int state;
    // A running job reports 1101 as well, so the code alone does not mean that the file has
    // arrived; the state has to be read first. After a failure the Details text goes through the
    // class's table, so "Item checked out to another user." is 1504 for an overwrite and 1100 for
    // an upload.
    double upload, overwrite;
  } cases[] = {
      {"<ResponseData><Status>0</Status></ResponseData>", 200, 0, 1101, 1101},
      {"<ResponseData><Status>1</Status></ResponseData>", 200, 0, 1101, 1101},
      {"<ResponseData><Status>2</Status><Details>ITEM-7</Details></ResponseData>", 200, 1, 1101, 1101},
      {"<ResponseData><Status>2</Status></ResponseData>", 200, 2, 1104, 1104},
      {"<ResponseData><Status>3</Status><Details>The provided file ('a.lvp') is damaged</Details></ResponseData>", 200,
       2, 1605, 1505},
      {"<ResponseData><Status>3</Status><Details>Item checked out to another user.</Details></ResponseData>", 200, 2,
       1100, 1504},
      {"<ResponseData><Status>3</Status></ResponseData>", 200, 2, 1104, 1104},
      {WithMessage("authorization failed."), 401, 2, 1103, 1103},
      {"<ResponseData/>", 500, 2, 1104, 1104},
      // An answer that says nothing usable ends the polling as a failure.
      {"<ResponseData><Status> 2</Status></ResponseData>", 200, 2, 1104, 1104},
      {"<ResponseData><Status>02</Status></ResponseData>", 200, 2, 1104, 1104},
      {"<ResponseData><Status>busy</Status></ResponseData>", 200, 2, 1104, 1104},
      {"<ResponseData/>", 200, 2, 1104, 1104},
      {"garbage", 200, 2, 1104, 1104},
      {"", 200, 2, 1102, 1102},
      // A failed exchange leaves the job running: the caller polls again.
      {"", 0, 0, 1102, 1102},
  };
  // The last two rows differ only in HTTP status. An empty body with 200 ends the polling with
  // state 2, while status 0 keeps state 0; both report 1102.
  for (const Case& c : cases) {
    auto upload = Filled<CPollUploadStatusResponse>(c.body, c.status);
    auto overwrite = Filled<CPollOverwriteStatusResponse>(c.body, c.status);
    IPollStatusResponse* poll = upload.get();
    EXPECT_EQ(poll->GetStatus(), c.state) << c.body;
    EXPECT_EQ(overwrite->GetStatus(), c.state) << c.body;
    EXPECT_EQ(poll->GetErrorCode(), c.upload) << c.body;
    EXPECT_EQ(overwrite->GetErrorCode(), c.overwrite) << c.body;
  }
  // Picked by position, as is the refused reply below: a row inserted above either one would
  // change what is tested here.
  auto finished = Filled<CPollUploadStatusResponse>(cases[2].body);
  // For a finished job Details holds the new item's identifier.
  EXPECT_EQ(finished->GetItemId(), u"ITEM-7");
  auto refused = Filled<CPollOverwriteStatusResponse>(cases[4].body);
  // For a failed job Details takes the place of the Message element, so the reason is read with
  // the usual getter.
  EXPECT_EQ(refused->GetServerErrorMessage(), u"The provided file ('a.lvp') is damaged");
}

TEST(DashboardResponse, PathReplies) {
  auto ok = Filled<CPathResponse>("<ResponseData><Path>Projects/Plant 3</Path></ResponseData>");
  EXPECT_TRUE(ok->GetSucceeded());
  EXPECT_EQ(std::u16string(ok->GetPath()), u"Projects/Plant 3");
  // With status 200 a Path is required: the bare ResponseData that counts as success for a delete
  // is 1104 here.
  EXPECT_EQ(Filled<CPathResponse>("<ResponseData/>")->GetErrorCode(), 1104);
  // A known message still decides the code, in any letter case.
  EXPECT_EQ(Filled<CPathResponse>(WithMessage("requested item not found."), 404)->GetErrorCode(), 1901);
  auto noMessage = Filled<CPathResponse>("<ResponseData/>", 500);
  EXPECT_EQ(noMessage->GetErrorCode(), 1101);
  EXPECT_EQ(std::u16string(noMessage->GetPath()), u"");
  EXPECT_EQ(Filled<CPathResponse>("", 200)->GetErrorCode(), 1102);
}

TEST(DashboardResponse, VersionReplies) {
  // One object takes three replies in turn, to show that nothing of an earlier one stays behind.
  CVersionInfoResponse response;
  // Version means two things by its place: directly under the root it is the system's version, and
  // under a Client it is a desktop version.
  response.SetServerResponse(Bytes("<ResponseData><Version>7.2</Version><Client><Version>3.1</Version>"
                                   "<Version>3.2</Version></Client><Client><Version>4.0</Version></Client>"
                                   "</ResponseData>"),
                             500);
  EXPECT_TRUE(response.GetSucceeded());
  EXPECT_EQ(std::u16string(response.GetSystemVersion()), u"7.2");
  // The versions of all Client elements form one list in document order; 7.2 is not among them.
  EXPECT_EQ(response.GetCompatableDesktopVersions(), (std::vector<std::u16string>{u"3.1", u"3.2", u"4.0"}));
  // A second reply replaces the list.
  response.SetServerResponse(Bytes("<ResponseData><Client><Version>5</Version></Client></ResponseData>"), 200);
  // The second reply names no system version, so 7.2 has to be gone as well.
  EXPECT_EQ(std::u16string(response.GetSystemVersion()), u"");
  EXPECT_EQ(response.GetCompatableDesktopVersions(), std::vector<std::u16string>{u"5"});
  response.SetServerResponse(Bytes("not xml"), 200);
  EXPECT_EQ(response.GetErrorCode(), 1104);
  // A reply that cannot be parsed empties the list too.
  EXPECT_TRUE(response.GetCompatableDesktopVersions().empty());
  // Versions are optional: a reply without them is a success with nothing to show.
  EXPECT_EQ(Filled<CVersionInfoResponse>("<ResponseData/>")->GetErrorCode(), 1101);
  EXPECT_EQ(Filled<CVersionInfoResponse>("")->GetErrorCode(), 1102);
}

TEST(DashboardResponse, IdentityReplies) {
  struct Case {
    std::string body;
    double code;
    // The role is 1 for an administrator, 2 for a user and 0 for neither. With both flags true the
    // administrator wins, as in the second row.
    int role;
    const char16_t* name;
  } cases[] = {
      {"<ResponseData><IdentifyingPartyUri>https://id</IdentifyingPartyUri><Name>Ann</Name><IsAdmin>TRUE</IsAdmin>"
       "</ResponseData>",
       1101, 1, u"Ann"},
      {"<ResponseData><IdentifyingPartyUri>u</IdentifyingPartyUri><Name>B</Name><IsAdmin>true</IsAdmin>"
       "<IsUser>true</IsUser></ResponseData>",
       1101, 1, u"B"},
      {"<ResponseData><IdentifyingPartyUri>u</IdentifyingPartyUri><Name>C</Name><IsAdmin>false</IsAdmin>"
       "<IsUser>True</IsUser></ResponseData>",
       1101, 2, u"C"},
      {"<ResponseData><IdentifyingPartyUri>u</IdentifyingPartyUri><Name>D</Name><IsUser>yes</IsUser></ResponseData>",
       1702, 0, u"D"},
      {"<ResponseData><IdentifyingPartyUri>u</IdentifyingPartyUri></ResponseData>", 1703, 0, u""},
      {WithMessage("authorization failed."), 1701, 0, u""},
      {"", 1104, 0, u""},
      {"<Identity><Name>x</Name></Identity>", 1104, 0, u""},
  };
  // The flags accept "true" in any letter case but not "yes", which leaves the fourth row without
  // a role and gives 1702. A missing name is 1703, and a refusal is 1701 instead of the 1103 used
  // by other classes. An empty reply is 1104 here, where the base parse gives 1102.
  for (const Case& c : cases) {
    auto response = Filled<CIdentityResponse>(c.body);
    EXPECT_EQ(response->GetErrorCode(), c.code) << c.body;
    EXPECT_EQ(response->GetUserRole(), c.role) << c.body;
    EXPECT_EQ(std::u16string(response->GetUsername()), c.name) << c.body;
    // Stays empty in every row, the one with a server message included, so failures have to be
    // told apart by code.
    EXPECT_EQ(std::u16string(response->GetErrorMessage()), u"");
  }
  // This body has the party's address but no name. The address is then not given out either.
  auto partial = Filled<CIdentityResponse>(cases[4].body);
  EXPECT_EQ(std::u16string(partial->GetIdentifyingPartyUrl()), u"");
}

TEST(DashboardResponse, TemplateMetadata) {
  // Built to hold several cases at once: a failure message beside real items, items at two depths,
  // a name escaped twice, and a second item with two name tags and no key.
  const std::string reply =
      "<ResponseData><Message>Authorization failed.</Message><Group><Item><UniqueId>1</UniqueId>"
      "<Created>2020</Created><CreatedBy>Ann</CreatedBy><Category>Lean</Category><Description>d</Description>"
      "<Name>A &amp;lt;b&amp;gt; &amp;quot;c&amp;quot;&amp;nbsp;&amp;amp;</Name><TemplateKey>K</TemplateKey></Item>"
      "</Group><Item><UniqueId>2</UniqueId><Name>B</Name><name>ignored</name></Item></ResponseData>";
  auto response = Filled<CTemplateResponse>(reply);
  ITemplateResponse* templates = response.get();
  // The message sets the code but does not stop the items from being read, as the list below
  // shows.
  EXPECT_EQ(templates->GetErrorCode(), 1103);
  std::vector<CTemplateInfo*> list;
  templates->GetTemplateMetadata(list);
  // One item sits inside a Group and the other directly under the root; both are found.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->GetId(), u"1");
  EXPECT_EQ(list[0]->GetCreated(), u"2020");
  EXPECT_EQ(list[0]->GetCreatedBy(), u"Ann");
  EXPECT_EQ(list[0]->GetCategory(), u"Lean");
  EXPECT_EQ(list[0]->GetDescription(), u"d");
  // groundwork's decoding, which ends with "&amp;".
  EXPECT_EQ(list[0]->GetName(), u"A <b> \"c\" &");
  EXPECT_EQ(list[0]->GetKey(), u"K");
  // The later lower-case name does not replace the first one.
  EXPECT_EQ(list[1]->GetName(), u"B");
  // A missing element reads as an empty string.
  EXPECT_EQ(list[1]->GetKey(), u"");
  templates->GetTemplateMetadata(list);
  // The list is appended to, so it holds 2 old and 2 new objects, all of them the caller's to
  // delete.
  EXPECT_EQ(list.size(), 4u);
  for (CTemplateInfo* info : list) delete info;

  // An empty reply keeps the document of the one before.
  response->SetServerResponse({}, 200);
  // Only the code tells that this reply was empty. The list below still gives the 2 items of the
  // reply before, so a caller has to check the code before using it.
  EXPECT_EQ(response->GetErrorCode(), 1102);
  std::vector<CTemplateInfo*> again;
  response->GetTemplateMetadata(again);
  EXPECT_EQ(again.size(), 2u);
  for (CTemplateInfo* info : again) delete info;

  // All seven parameters are strings, so swapped arguments would still compile; a different value
  // for each makes such a swap show up in the getters.
  CTemplateInfo made(u"n", u"i", u"k", u"c", u"cb", u"d", u"cat");
  EXPECT_EQ(made.GetName(), u"n");
  EXPECT_EQ(made.GetId(), u"i");
  EXPECT_EQ(made.GetKey(), u"k");
  EXPECT_EQ(made.GetCreated(), u"c");
  EXPECT_EQ(made.GetCreatedBy(), u"cb");
  EXPECT_EQ(made.GetDescription(), u"d");
  EXPECT_EQ(made.GetCategory(), u"cat");
}

TEST(DashboardResponse, DeletingThroughAnyInterfaceDestroysTheWholeObject) {
  // Nothing is compared in this test. Deleting through an interface without a virtual destructor
  // is undefined behaviour, which a memory checker can report when it runs these lines.
  IReadOnlyResponse* a = new CGetFolderContentsResponse();
  delete a;
  IDownloadFileResponse* b = new CDownloadFileResponse();
  delete b;
  IPollStatusResponse* c = new CPollUploadStatusResponse();
  delete c;
  IJobResponse* d = new COverwriteFileResponse();
  delete d;
  ITemplateResponse* e = new CTemplateResponse();
  delete e;
  ICreateFolderResponse* f = new CCreateFolderResponse();
  delete f;
}

}  // namespace

namespace {

// Sorted because a directory is listed in no fixed order, and the result is compared with a fixed
// list.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  // A path turns into a std::string by itself only where its native characters are char, as on
  // POSIX systems.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The download's reply read directly: only a 200 reply with a body that reached its file
// counts, and nothing half-written stays behind.
TEST(DashboardResponse, DownloadReplies) {
  // File names are appended to this text directly, so it has to end with a slash.
  const std::string folder = lvtest::FreshFolder("dash/download");
  auto download = [&](const std::string& name, const std::string& body, unsigned long status) {
    auto response = std::make_unique<CDownloadFileResponse>();
    // Set before the reply is handed over, because the reply's bytes are meant for this file.
    response->SetFileDestination(groundwork::FromUtf8(folder + name));
    response->SetServerResponse(Bytes(body), status);
    // Holds for failed downloads too: complete means that the reply was handled, not that a file
    // exists.
    EXPECT_TRUE(response->IsComplete());
    return response;
  };
  auto ok = download("ok.lvp", std::string("PK\0\x01", 4), 200);
  EXPECT_EQ(ok->GetErrorCode(), 1101);
  // The body has a zero byte in the middle, which must reach the file; the cut made for XML texts
  // does not apply here.
  EXPECT_EQ(lvtest::ReadAll(folder + "ok.lvp"), std::string("PK\0\x01", 4));
  // A downloaded file is not offered as text, though its raw bytes can still be fetched.
  EXPECT_EQ(ok->GetServerResponseAsString(), u"");
  EXPECT_EQ(ok->GetServerErrorMessage(), u"");
  EXPECT_EQ(ok->GetServerResponse().size(), 4u);

  // A 200 reply without a body is no download, and the final listing shows that it leaves no empty
  // file.
  EXPECT_EQ(download("empty.lvp", "", 200)->GetErrorCode(), 1102);
  // Another status without a known message is no download, whatever the XML says.
  EXPECT_EQ(download("e1.lvp", "<ResponseData/>", 404)->GetErrorCode(), 1104);
  // Even another success status such as 204 does not count, nor does 0.
  EXPECT_EQ(download("e2.lvp", "<ResponseData/>", 204)->GetErrorCode(), 1104);
  EXPECT_EQ(download("e3.lvp", "<ResponseData/>", 0)->GetErrorCode(), 1104);
  // An unknown message gives 1100, while the rows without a message give 1104.
  EXPECT_EQ(download("e4.lvp", WithMessage("What?"), 500)->GetErrorCode(), 1100);
  // The missing folder is not created, and a body that cannot be stored is 1302 in spite of the
  // good status.
  EXPECT_EQ(download("no/folder/x.lvp", "bytes", 200)->GetErrorCode(), 1302);

  // An older read-only file at the destination must not stop the download. For a user other than
  // root, opening it for writing would fail, so writing straight into it would not be enough.
  lvtest::WriteAll(folder + "ro.lvp", "old");
  ::chmod((folder + "ro.lvp").c_str(), 0444);
  EXPECT_EQ(download("ro.lvp", "new", 200)->GetErrorCode(), 1101);
  EXPECT_EQ(lvtest::ReadAll(folder + "ro.lvp"), "new");
  // Just the two successful downloads remain. The six failed ones leave neither a file under their
  // own name nor a temporary one.
  EXPECT_EQ(Entries(folder), (std::vector<std::string>{"ok.lvp", "ro.lvp"}));
}

}  // namespace
