// The proxies against the loopback dashboard: every repository operation, the identity,
// template and version calls, downloads (asynchronous, local, failing), and the hostile
// switches of the server.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dashlink/CookieJar.h"
#include "dashlink/DashlinkStrings.h"
#include "dashlink/LocalResponse.h"
#include "dashlink/Proxies.h"
#include "groundwork/StringUtil.h"
#include "testkit/DashboardTestServer.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace proxy_test {

using lvtest::DashboardTestServer;
using Hostile = DashboardTestServer::Hostile;

// Drives the proxies through real HTTP exchanges with a loopback server and checks the result
// codes they make of the replies, the requests on the wire and the files on disk. The fixture
// signs in first; later calls, also those of other proxies, rely on the cookies this leaves in the
// process's store. Synchronous calls return a finished response that the caller owns, while a
// download finishes on a worker thread and has to be waited for. A hostile switch set on the
// server stays on until the next one. Teardown drops the proxy before it resets the process-wide
// state.
std::u16string U(const std::string& text) { return groundwork::FromUtf8(text); }

// Polls against a deadline, so a download that never completes fails the caller's assertion
// instead of hanging the run. The steady clock keeps the limit right when the system time changes.
bool WaitComplete(ICheckComplete* download, int ms = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!download->IsComplete()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The directory order is unspecified, so callers compare against a single expected name. Any
// working file left beside a destination would show up here as an extra entry.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  return names;
}

class ProxyTest : public ::testing::Test {
 protected:
  // A failed assertion here ends the setup, and the test body is then skipped; TearDown still
  // runs, with the repository pointer possibly null.
  void SetUp() override {
    dashlink::ClearCookies();
    server_ = U(server.DashboardUrl());
    void* out = nullptr;
    // The factory gives back an untyped pointer that the caller owns. It must be cast to exactly
    // the interface that the id names, since nothing checks the cast.
    ASSERT_TRUE(factory.Create(IID_ISignInProxy, &out));
    std::unique_ptr<ISignInProxy> signIn(static_cast<ISignInProxy*>(out));
    std::unique_ptr<SignInResponse> response(signIn->SignIn(server_.c_str(), u"ann", u"secret"));
    ASSERT_TRUE(response->GetSucceeded());
    ASSERT_TRUE(factory.Create(IID_IRepositoryProxy, &out));
    repository.reset(static_cast<IRepositoryProxy*>(out));
  }
  void TearDown() override {
    // This comes first because deleting the proxy cancels a download that still runs and waits for
    // its thread. After it no worker of this proxy can store a cookie or post a notice behind the
    // resets below.
    repository.reset();
    dashlink::ClearCookies();
    // The queue of notices is shared by the process. A notice left in it would be counted by a
    // later test that expects exactly one.
    dashlink::DrainCompletions();
    dashlink::SetLocalResponseFile(u"");
    dashlink::SetInactivityLimitSeconds(0);  // back to the default
    const auto violations = server.Violations();
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(violations.empty()) << violations.front();
  }

  template <class T>
  std::unique_ptr<T> Own(T* response) {
    // Lets the response type be deduced from the call. As a temporary, in
    // Own(...)->GetErrorCode(), the response lives to the end of the full expression and is
    // deleted after the code is read.
    return std::unique_ptr<T>(response);
  }

  // Members are destroyed in reverse order, so the server outlives the factory and the proxy that
  // talk to it.
  DashboardTestServer server;
  std::u16string server_;
  CProxyFactory factory;
  std::unique_ptr<IRepositoryProxy> repository;
};

TEST_F(ProxyTest, FactoryHandsOutEveryProxy) {
  for (const GUID& iid :
       {IID_ISignInProxy, IID_IRepositoryProxy, IID_IIdentityProxy, IID_ITemplateProxy, IID_ISignOutProxy}) {
    void* out = nullptr;
    ASSERT_TRUE(factory.Create(iid, &out));
    ASSERT_NE(out, nullptr);
    // Deleting through void* would be undefined, so each pointer goes back to the interface of its
    // id before the delete.
    if (iid == IID_ISignInProxy)
      delete static_cast<ISignInProxy*>(out);
    else if (iid == IID_IRepositoryProxy)
      delete static_cast<IRepositoryProxy*>(out);
    else if (iid == IID_IIdentityProxy)
      delete static_cast<IIdentityProxy*>(out);
    else if (iid == IID_ITemplateProxy)
      delete static_cast<ITemplateProxy*>(out);
    else
      delete static_cast<ISignOutProxy*>(out);
  }
  // Starts as a non-null value, so the check below proves that a refused id clears the pointer and
  // does not just leave it alone.
  void* out = reinterpret_cast<void*>(1);
  EXPECT_FALSE(factory.Create(IID_IProxyFactory, &out));
  EXPECT_EQ(out, nullptr);
}

TEST_F(ProxyTest, FoldersLocksAndDeletion) {
  const std::u16string root = U(DashboardTestServer::kRootId);
  auto folder = Own(repository->CreateFolder(server_, root, u"Plant 3 \u00e9"));
  ASSERT_TRUE(folder->GetSucceeded());
  const std::u16string folderId = folder->GetFolderId();
  EXPECT_EQ(server.Find(lvtest::Utf8(folderId)).name, "Plant 3 \xC3\xA9");
  auto quoted = Own(repository->CreateFolder(server_, root, u"Plant \"3\""));
  EXPECT_EQ(quoted->GetErrorCode(), 2002);  // the server read the escaped quotation mark and refused it
  auto again = Own(repository->CreateFolder(server_, folderId, u"Lines"));
  // The same name in the same parent is refused with 2001; the folder made one line above stays
  // the only "Lines", as the listing of two items below confirms.
  auto same = Own(repository->CreateFolder(server_, folderId, u"Lines"));
  EXPECT_EQ(same->GetErrorCode(), 2001);

  const std::string fileId = server.AddFile(lvtest::Utf8(folderId), "a.lvp", "bytes");
  auto contents = Own(repository->GetFolderContents(server_, folderId));
  ASSERT_TRUE(contents->GetSucceeded());
  std::vector<CFolderItem*> items;
  contents->GetFolderContents(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->GetName(), u"Lines");
  EXPECT_EQ(items[1]->GetName(), u"a.lvp");
  EXPECT_EQ(items[1]->GetSize(), u"5");
  EXPECT_FALSE(items[1]->GetIsLocked());
  // The list fills the vector with raw pointers and passes ownership on, so the caller deletes
  // each item.
  for (CFolderItem* item : items) delete item;

  const std::u16string file = U(fileId);
  // 1101 is a success code here, as it is for a download; the server's lock flag confirms it. A
  // second check-out of the same item gives 1203.
  EXPECT_EQ(Own(repository->CheckOut(server_, file))->GetErrorCode(), 1101);
  EXPECT_TRUE(server.Find(fileId).locked);
  EXPECT_EQ(Own(repository->CheckOut(server_, file))->GetErrorCode(), 1203);
  EXPECT_TRUE(Own(repository->CheckIn(server_, file))->GetSucceeded());
  EXPECT_TRUE(Own(repository->CheckIn(server_, file))->GetSucceeded());  // "item already checked in."
  // Only files can be checked out: a folder's id gives 1201.
  EXPECT_EQ(Own(repository->CheckOut(server_, folderId))->GetErrorCode(), 1201);

  auto path = Own(repository->GetPath(server_, file));
  // The path starts below the root folder, whose own name does not appear in it.
  EXPECT_EQ(std::u16string(path->GetPath()), u"Plant 3 \u00e9/a.lvp");
  EXPECT_EQ(Own(repository->GetPath(server_, u"nope"))->GetErrorCode(), 1900);

  EXPECT_TRUE(Own(repository->Delete(server_, file))->GetSucceeded());
  // Find answers with an item whose id is empty once the item is gone.
  EXPECT_EQ(server.Find(fileId).id, "");
  EXPECT_EQ(Own(repository->Delete(server_, file))->GetErrorCode(), 2100);
  EXPECT_EQ(Own(repository->GetFolderContents(server_, file))->GetErrorCode(), 1400);
}

TEST_F(ProxyTest, UploadOverwriteAndPolls) {
  // Two polls answer "still running" before the job ends, which gives the states 0, 0, 1 expected
  // below.
  server.SetJobPolls(2);
  const std::string local = lvtest::FreshPath("dash/proxy/Q1 report.lvp");
  // The explicit length of 6 matters: built from the literal alone, the string would stop at the
  // zero byte and lose it and the 0xFF. Both bytes must survive the upload unchanged.
  lvtest::WriteAll(local, std::string("PK\x03\x04\0\xFF", 6));
  auto upload = Own(repository->UploadFile(server_, U(DashboardTestServer::kRootId), U(local)));
  ASSERT_TRUE(upload->GetSucceeded());
  const std::u16string job = upload->GetJobId();
  std::vector<int> states;
  std::u16string itemId;
  // The bound turns a job that never ends into a failed comparison of states, not an endless loop.
  for (int poll = 0; poll < 10; ++poll) {
    auto status = Own(repository->PollUploadFileStatus(server_, job));
    states.push_back(status->GetStatus());
    if (status->GetStatus() != 0) {
      itemId = status->GetItemId();
      break;
    }
  }
  EXPECT_EQ(states, (std::vector<int>{0, 0, 1}));
  const auto stored = server.Find(lvtest::Utf8(itemId));
  EXPECT_EQ(stored.name, "Q1 report.lvp");
  EXPECT_EQ(stored.content, std::string("PK\x03\x04\0\xFF", 6));
  // The file is in the root folder by now, so a second upload under the same name is refused with
  // 1600; replacing content takes OverwriteFile with the item's id.
  EXPECT_EQ(Own(repository->UploadFile(server_, U(DashboardTestServer::kRootId), U(local)))->GetErrorCode(), 1600);

  lvtest::WriteAll(local, "second");
  auto overwrite = Own(repository->OverwriteFile(server_, itemId, U(local)));
  ASSERT_TRUE(overwrite->GetSucceeded());
  // Declared outside the loop because the last answer is read after it. Each reset deletes the
  // answer of the poll before.
  std::unique_ptr<IPollStatusResponse> poll;
  for (int i = 0; i < 10; ++i) {
    poll.reset(repository->PollOverwriteFileStatus(server_, overwrite->GetJobId()));
    if (poll->GetStatus() != 0) break;
  }
  EXPECT_EQ(poll->GetStatus(), 1);
  EXPECT_EQ(server.Find(lvtest::Utf8(itemId)).content, "second");
  // The root is a folder, and overwriting a folder gives 1503.
  EXPECT_EQ(Own(repository->OverwriteFile(server_, U(DashboardTestServer::kRootId), U(local)))->GetErrorCode(), 1503);

  // A file that cannot be read is not sent at all.
  const size_t before = server.Dashboard().RequestCount();
  auto missing = Own(repository->UploadFile(server_, U(DashboardTestServer::kRootId), u"/no/such/file.lvp"));
  // A failed exchange gives 1102 with status 0 as well, so only the unchanged request count shows
  // that nothing went out.
  EXPECT_EQ(missing->GetErrorCode(), 1102);
  EXPECT_EQ(missing->GetStatusCode(), 0u);
  EXPECT_EQ(server.Dashboard().RequestCount(), before);
}

TEST_F(ProxyTest, CheckInOutAndPollsOnTheWire) {
  const std::string fileId = server.AddFile(DashboardTestServer::kRootId, "w.lvp", "x");
  // Requests may already be logged before the test's own, so the calls below are found relative to
  // this count.
  const size_t first = server.Dashboard().RequestCount();
  // The response is dropped at once; only the request matters in this test. The polls name a job
  // that was never started for the same reason.
  Own(repository->CheckOut(server_, U(fileId)));
  Own(repository->CheckIn(server_, U(fileId)));
  std::unique_ptr<IPollStatusResponse>(repository->PollUploadFileStatus(server_, u"J-7"));
  std::unique_ptr<IPollStatusResponse>(repository->PollOverwriteFileStatus(server_, u"J-7"));
  const auto requests = server.Dashboard().Requests();
  // Four calls make exactly four requests; it must be a fatal check, as the indexing below relies
  // on it.
  ASSERT_EQ(requests.size(), first + 4);
  const auto& out = requests[first];
  const auto& in = requests[first + 1];
  EXPECT_EQ(out.method, "PUT");
  EXPECT_EQ(out.target, "/Repository/Items/" + fileId + "/Locked");
  EXPECT_EQ(in.target, out.target);
  // Check-out and check-in share method and target; the Locked value in the body is the only thing
  // that tells them apart.
  EXPECT_EQ(out.body, "{\"ItemId\":\"" + fileId + "\",\"Locked\":true}");
  EXPECT_EQ(in.body, "{\"ItemId\":\"" + fileId + "\",\"Locked\":false}");
  // The two polls send the same request; only their readers differ.
  const auto& upload = requests[first + 2];
  const auto& overwrite = requests[first + 3];
  EXPECT_EQ(upload.method, overwrite.method);
  EXPECT_EQ(upload.target, "/Repository/Jobs/J-7");
  EXPECT_EQ(upload.target, overwrite.target);
  EXPECT_EQ(upload.headers, overwrite.headers);
  EXPECT_EQ(upload.body, overwrite.body);
}

TEST_F(ProxyTest, JobsThatNeverEndOrSpeakGarbage) {
  const std::string local = lvtest::FreshPath("dash/proxy/j.lvp");
  lvtest::WriteAll(local, "x");
  // The upload runs before any hostile switch, so a real job id exists for the polls that follow.
  auto upload = Own(repository->UploadFile(server_, U(DashboardTestServer::kRootId), U(local)));
  server.SetHostile(Hostile::kJobNeverEnds);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Own(repository->PollUploadFileStatus(server_, upload->GetJobId()))->GetStatus(), 0);
  server.SetHostile(Hostile::kJobGarbageStatus);
  auto garbage = Own(repository->PollUploadFileStatus(server_, upload->GetJobId()));
  // A status that cannot be read counts as a failed job (2), not as a running one (0), so a caller
  // that polls while the state is 0 stops.
  EXPECT_EQ(garbage->GetStatus(), 2);
  EXPECT_EQ(garbage->GetErrorCode(), 1104);
  auto unknown = Own(repository->PollOverwriteFileStatus(server_, u"J-none"));
  EXPECT_EQ(unknown->GetStatus(), 2);
  EXPECT_EQ(unknown->GetErrorCode(), 1502);
}

TEST_F(ProxyTest, DownloadsCompleteOnce) {
  std::string content(300000, '\0');
  // Since 7 is odd, i * 7 runs through all 256 byte values before it repeats (i = 37 gives 259,
  // stored as 3). Zero bytes and line ends are therefore in the content too.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  const std::string fileId = server.AddFile(DashboardTestServer::kRootId, "big.lvp", content);
  const std::string folder = lvtest::FreshFolder("dash/proxy/down");
  const std::string destination = folder + "big.lvp";
  // An existing read-only destination is replaced.
  lvtest::WriteAll(destination, "old");
  ::chmod(destination.c_str(), 0444);
  std::unique_ptr<IDownloadFileResponse> download(repository->DownloadFile(server_, U(fileId), U(destination)));
  ASSERT_TRUE(WaitComplete(download.get()));
  EXPECT_TRUE(download->GetSucceeded());
  EXPECT_EQ(download->GetFileDestination(), U(destination));
  EXPECT_EQ(lvtest::ReadAll(destination), content);
  // The body is streamed into a new file beside the destination; once it has taken the old file's
  // place, no second name may remain.
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"big.lvp"});
  EXPECT_EQ(dashlink::DrainCompletions(), 1u);

  // A second download through the same proxy; errors of every kind still complete.
  std::unique_ptr<IDownloadFileResponse> missing(
      repository->DownloadFile(server_, U(server.AddFolder(DashboardTestServer::kRootId, "f")), U(folder + "x.lvp")));
  ASSERT_TRUE(WaitComplete(missing.get()));
  // The id belongs to a folder, which cannot be downloaded: 1300. The two cases after it are an id
  // that is no GUID (1301) and a destination whose folder does not exist, so that no file can be
  // created (1302).
  EXPECT_EQ(missing->GetErrorCode(), 1300);
  std::unique_ptr<IDownloadFileResponse> badGuid(repository->DownloadFile(server_, u"12", U(folder + "x.lvp")));
  ASSERT_TRUE(WaitComplete(badGuid.get()));
  EXPECT_EQ(badGuid->GetErrorCode(), 1301);
  std::unique_ptr<IDownloadFileResponse> noFolder(
      repository->DownloadFile(server_, U(fileId), U(folder + "no/such/folder/x.lvp")));
  ASSERT_TRUE(WaitComplete(noFolder.get()));
  EXPECT_EQ(noFolder->GetErrorCode(), 1302);
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"big.lvp"});
}

TEST_F(ProxyTest, HostileRepliesNeverSucceedAndLeaveNoFile) {
  // With the default of one hour the server that never replies would outlast WaitComplete's ten
  // seconds; with one second the exchange fails in time.
  dashlink::SetInactivityLimitSeconds(1);
  const std::string fileId = server.AddFile(DashboardTestServer::kRootId, "f.lvp", "content");
  const std::string folder = lvtest::FreshFolder("dash/proxy/hostile");
  struct Case {
    Hostile hostile;
    double contents;  // the code of a folder listing
    double download;  // the code of a download
  } cases[] = {
      {Hostile::kHtml500, 1104, 1104},
      {Hostile::kLoginPage200, 1104, 1101},  // a 200 download is file content, whatever it holds
      {Hostile::kEmptyBody, 1102, 1102},
      {Hostile::kLongContentLength, 1102, 1102},
      {Hostile::kDropMidBody, 1102, 1102},
      {Hostile::kRedirectLoop, 1102, 1102},  // neither follows: the 3xx has no body
      {Hostile::kCrossHostRedirect, 1102, 1102},
      {Hostile::kNeverReply, 1102, 1102},
  };
  for (const Case& c : cases) {
    server.SetHostile(c.hostile);
    auto contents = Own(repository->GetFolderContents(server_, U(DashboardTestServer::kRootId)));
    EXPECT_EQ(contents->GetErrorCode(), c.contents) << static_cast<int>(c.hostile);
    // Each case has a destination of its own, so a file left by one case cannot decide the
    // existence check of another.
    const std::string destination = folder + "d" + std::to_string(static_cast<int>(c.hostile)) + ".lvp";
    std::unique_ptr<IDownloadFileResponse> download(repository->DownloadFile(server_, U(fileId), U(destination)));
    ASSERT_TRUE(WaitComplete(download.get()));
    EXPECT_EQ(download->GetErrorCode(), c.download) << static_cast<int>(c.hostile);
    // A file may stand at the destination only when the download reported 1101. For a body cut
    // short, the partial data must not show up under the final name.
    EXPECT_EQ(std::filesystem::exists(destination), c.download == 1101) << static_cast<int>(c.hostile);
  }
  // The identity call follows redirects, but not off the dashboard's origin.
  server.SetHostile(Hostile::kCrossHostRedirect);
  // Declared before the proxy that is given its address, so it is destroyed after it.
  WebRequestFactory requests;
  CIdentityProxy identity(&requests);
  std::unique_ptr<CIdentityResponse> who(identity.GetIdentity(server_));
  EXPECT_FALSE(who->GetSucceeded());
  EXPECT_EQ(server.Portal().RequestCount(), 1u);  // only the sign-in's post
  // A reply trickling in byte by byte is slow, not silent: the short inactivity limit the
  // silent cases above need would cut it off on a loaded machine.
  dashlink::SetInactivityLimitSeconds(0);
  server.SetHostile(Hostile::kOneBytePieces);
  auto pieces = Own(repository->GetFolderContents(server_, U(DashboardTestServer::kRootId)));
  EXPECT_TRUE(pieces->GetSucceeded());
  server.SetHostile(Hostile::kMixedCaseMessages);
  // The id is well formed but unknown, which gives 1901; the malformed "nope" in the folder test
  // gives 1900. The switch must not change which code comes out.
  EXPECT_EQ(Own(repository->GetPath(server_, u"6f1c2d3e-0000-4000-8000-999999999999"))->GetErrorCode(), 1901);
}

// Every synchronous operation under every hostile answer: none of them succeeds, and a
// poll that got no usable answer ends the polling unless the exchange itself failed.
TEST_F(ProxyTest, NoOperationSucceedsOnHostileAnswers) {
  const std::string local = lvtest::FreshPath("dash/proxy/hostile.lvp");
  lvtest::WriteAll(local, "x");
  const std::u16string root = U(DashboardTestServer::kRootId);
  const std::u16string file = U(server.AddFile(DashboardTestServer::kRootId, "h.lvp", "x"));
  WebRequestFactory requests;
  CIdentityProxy identity(&requests);
  CTemplateProxy templates(&requests);
  CVersionProxy versions(&requests);
  using Op = std::function<IReadOnlyResponse*()>;
  // The calls return different response types; each pointer converts to the common base, so one
  // loop can check them all. The lambdas capture by reference and must not outlive this test's
  // locals.
  const std::vector<std::pair<const char*, Op>> operations = {
      {"check out", [&] { return repository->CheckOut(server_, file); }},
      {"check in", [&] { return repository->CheckIn(server_, file); }},
      {"overwrite", [&] { return repository->OverwriteFile(server_, file, U(local)); }},
      {"upload", [&] { return repository->UploadFile(server_, root, U(local)); }},
      {"contents", [&] { return repository->GetFolderContents(server_, root); }},
      {"path", [&] { return repository->GetPath(server_, file); }},
      {"create folder", [&] { return repository->CreateFolder(server_, root, u"N"); }},
      {"delete", [&] { return repository->Delete(server_, file); }},
      {"identity", [&] { return identity.GetIdentity(server_); }},
      {"templates", [&] { return templates.GetTemplates(server_.c_str(), u"k"); }},
      {"versions", [&] { return versions.GetVersionInfo(server_.c_str()); }},
  };
  struct Switch {
    Hostile hostile;
    // 0 means the caller may poll again, 2 that polling is over. A body cut short is a failed
    // exchange and gives 0. An empty body or a 3xx that is not followed is a complete reply
    // without a usable answer and gives 2.
    int pollState;
  } switches[] = {
      {Hostile::kHtml500, 2},           {Hostile::kLoginPage200, 2}, {Hostile::kEmptyBody, 2},
      {Hostile::kLongContentLength, 0}, {Hostile::kDropMidBody, 0},  {Hostile::kRedirectLoop, 2},
      {Hostile::kCrossHostRedirect, 2},
  };
  // The server that never replies is not in the table: this test keeps the default inactivity
  // limit, and each call would wait an hour.
  for (const Switch& s : switches) {
    server.SetHostile(s.hostile);
    for (const auto& [name, operation] : operations) {
      std::unique_ptr<IReadOnlyResponse> response(operation());
      EXPECT_FALSE(response->GetSucceeded()) << name << " under " << static_cast<int>(s.hostile);
    }
    // Both polls are sent before the loop body first runs. The list holds raw pointers, hence the
    // delete at the end of the body.
    for (auto* poll :
         {repository->PollUploadFileStatus(server_, u"J1"), repository->PollOverwriteFileStatus(server_, u"J1")}) {
      EXPECT_EQ(poll->GetStatus(), s.pollState) << static_cast<int>(s.hostile);
      EXPECT_FALSE(poll->GetSucceeded());
      delete poll;
    }
  }
  server.SetHostile(Hostile::kNone);
  // The item is still there with its content, so the delete sent under each hostile switch took no
  // effect on the server.
  EXPECT_EQ(server.Find(lvtest::Utf8(file)).content, "x");
}

TEST_F(ProxyTest, DeletingTheProxyCancelsARunningDownload) {
  const std::string fileId = server.AddFile(DashboardTestServer::kRootId, "f.lvp", "content");
  server.SetHostile(Hostile::kNeverReply);
  const std::string destination = lvtest::FreshFolder("dash/proxy/cancel") + "f.lvp";
  std::unique_ptr<IDownloadFileResponse> download(repository->DownloadFile(server_, U(fileId), U(destination)));
  // Gives the worker time to send the request and wait for the reply, so the cancel meets a
  // running exchange and not one that has yet to start.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const auto start = std::chrono::steady_clock::now();
  repository.reset();
  // Five seconds is far below the inactivity limit of one hour in force here, so a quick return
  // can only come from the cancel.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // No waiting is needed: the proxy's destructor returns only after the worker has filled the
  // response. The response belongs to the test and has to stay alive until then.
  EXPECT_TRUE(download->IsComplete());
  EXPECT_EQ(download->GetErrorCode(), 1102);
  EXPECT_FALSE(std::filesystem::exists(destination));
  server.SetHostile(Hostile::kNone);
}

TEST_F(ProxyTest, LocalAnswersSendNothing) {
  const std::string file = lvtest::FreshPath("dash/proxy/LocalResponse.txt");
  // A line counts only if the name matches in exact case and the rest is one plain number. Blanks
  // and a CR around the parts are ignored, while a sign, a second colon or trailing text spoils
  // the line. A spoiled line does not end the search: after "abc" the next line still gives 1101.
  struct Case {
    std::string text;
    bool local;
    double code;
  } cases[] = {
      {"DownloadFileResponse: 1101\n", true, 1101},
      {"DownloadFileResponse:1502", true, 1502},
      {"downloadfileresponse: 1101\nDownloadFileResponse: 1:2\n", false, 0},
      {"DownloadFileResponse: abc\nDownloadFileResponse: 1101\n", true, 1101},
      {"DownloadFileResponse: 1101 // comment\n", false, 0},
      {"DownloadFileResponse: -1\n", false, 0},
      {"DownloadFileResponse:\n", false, 0},
      {"  DownloadFileResponse  :  1302  \r\n", true, 1302},
  };
  dashlink::SetLocalResponseFile(U(file));
  for (const Case& c : cases) {
    // The file is rewritten for every case while its path stays set, so the lookup has to read it
    // anew on each call.
    lvtest::WriteAll(file, c.text);
    int32_t code = 0;
    EXPECT_EQ(GetLocalResponseCode(u"DownloadFileResponse", code), c.local) << c.text;
    // The code is compared only after a hit; what a miss leaves in it is not tested.
    if (c.local) {
      EXPECT_EQ(code, c.code) << c.text;
    }
  }
  lvtest::WriteAll(file, "DownloadFileResponse: 1502\n");
  const size_t before = server.Dashboard().RequestCount();
  // Neither the id nor the destination has to exist, because the local code answers the call
  // before any exchange. The response is complete on return, so there is no waiting.
  std::unique_ptr<IDownloadFileResponse> local(repository->DownloadFile(server_, u"F", u"/tmp/dest.lvp"));
  EXPECT_TRUE(local->IsComplete());
  EXPECT_FALSE(local->GetSucceeded());
  EXPECT_EQ(local->GetErrorCode(), 1502);
  EXPECT_EQ(local->GetFileDestination(), u"/tmp/dest.lvp");
  EXPECT_EQ(server.Dashboard().RequestCount(), before);
  // The variable names the file when no test sets one; without either there is no local
  // answer, whatever lies in the working directory.
  dashlink::SetLocalResponseFile(u"");
  int32_t code = 0;
  {
    lvtest::ScopedEnv variable("LV_LOCAL_RESPONSE_FILE", file);
    EXPECT_TRUE(GetLocalResponseCode(u"DownloadFileResponse", code));
    EXPECT_EQ(code, 1502);
  }
  // Hides a value that the environment of the test run may carry, which would otherwise supply a
  // local answer.
  lvtest::ScopedEnv unset("LV_LOCAL_RESPONSE_FILE", nullptr);
  lvtest::WriteAll("LocalResponse.txt", "DownloadFileResponse: 1101\n");
  EXPECT_FALSE(GetLocalResponseCode(u"DownloadFileResponse", code));
  std::remove("LocalResponse.txt");
}

TEST_F(ProxyTest, IdentityTemplatesAndVersions) {
  void* out = nullptr;
  ASSERT_TRUE(factory.Create(IID_IIdentityProxy, &out));
  std::unique_ptr<IIdentityProxy> identity(static_cast<IIdentityProxy*>(out));
  std::unique_ptr<CIdentityResponse> who(identity->GetIdentity(server_));
  EXPECT_TRUE(who->GetSucceeded());
  EXPECT_EQ(who->GetUserRole(), 1);
  EXPECT_EQ(std::u16string(who->GetUsername()), u"ann");
  EXPECT_EQ(std::u16string(who->GetIdentifyingPartyUrl()), U(server.Portal().Url("/adfs/services/trust")));
  EXPECT_EQ(std::u16string(who->GetErrorMessage()), u"");
  server.SetRole("none");
  EXPECT_EQ(std::unique_ptr<CIdentityResponse>(identity->GetIdentity(server_))->GetErrorCode(), 1702);

  // Nothing is expected to listen on port 1, so the connection fails. The %s in the address has to
  // come through the error message as plain characters.
  const std::u16string away = u"http://127.0.0.1:1/%s";
  std::unique_ptr<CIdentityResponse> unreachable(identity->GetIdentity(away));
  EXPECT_FALSE(unreachable->GetSucceeded());
  EXPECT_EQ(std::u16string(unreachable->GetErrorMessage()), dashlink::ConnectionErrorMessage(away));

  ASSERT_TRUE(factory.Create(IID_ITemplateProxy, &out));
  std::unique_ptr<ITemplateProxy> templates(static_cast<ITemplateProxy*>(out));
  // The blank and the ampersand must be escaped on the way out, or the server would see a shorter
  // key; the key in the reply shows that it arrived whole.
  std::unique_ptr<ITemplateResponse> list(templates->GetTemplates(server_.c_str(), u"charter & co"));
  ASSERT_TRUE(list->GetSucceeded());
  std::vector<CTemplateInfo*> infos;
  list->GetTemplateMetadata(infos);
  ASSERT_EQ(infos.size(), 1u);
  EXPECT_EQ(infos[0]->GetKey(), u"charter & co");
  EXPECT_EQ(infos[0]->GetName(), u"Charter <charter & co>");
  // As with the folder items, the filled vector owns nothing, so the caller deletes the entries.
  for (CTemplateInfo* info : infos) delete info;

  WebRequestFactory requests;
  CVersionProxy versions(&requests);
  std::unique_ptr<CVersionInfoResponse> version(versions.GetVersionInfo(server_.c_str()));
  EXPECT_TRUE(version->GetSucceeded());
  EXPECT_EQ(std::u16string(version->GetSystemVersion()), u"7.4.1");
  EXPECT_EQ(version->GetCompatableDesktopVersions(), (std::vector<std::u16string>{u"3.1", u"3.2"}));

  // Signed out, every call is refused.
  ASSERT_TRUE(factory.Create(IID_ISignOutProxy, &out));
  std::unique_ptr<ISignOutProxy> signOut(static_cast<ISignOutProxy*>(out));
  // The call is made for its effect on the session; its response is deleted at once.
  std::unique_ptr<CSignOutResponse>(signOut->SignOut(server_));
  // This is the proxy that succeeded above, so the refusal comes from the lost session and not
  // from a new object.
  EXPECT_EQ(std::unique_ptr<ITemplateResponse>(templates->GetTemplates(server_.c_str(), u"k"))->GetErrorCode(), 1103);
  EXPECT_EQ(Own(repository->GetFolderContents(server_, U(DashboardTestServer::kRootId)))->GetErrorCode(), 1103);
  auto poll = Own(repository->PollUploadFileStatus(server_, u"J1"));
  EXPECT_EQ(poll->GetErrorCode(), 1103);
  // A refused poll is a complete answer, so it ends the polling with 2 and does not invite another
  // try with 0.
  EXPECT_EQ(poll->GetStatus(), 2);
}

}  // namespace proxy_test
