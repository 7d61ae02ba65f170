#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "groundwork/StringUtil.h"
#include "groundwork/WssReply.h"
#include "groundwork/WssUtil.h"
#include "platform/base/Process.h"
#include "testkit/HttpTestServer.h"
#include "testkit/TestKit.h"

using groundwork::CWssErrorInfo;
using lvtest::HttpTestServer;
using Reply = HttpTestServer::Reply;

namespace {

constexpr char kLookupPath[] = "/_vti_bin/shtml.dll/_vti_rpc";

std::string Packet(const std::string& method, const std::string& rest = "") {
  return "<html><head><title>vermeer RPC packet</title></head>\n<body>\n<p>method=" + method + ":16.0.0.4327\n" + rest +
         "</body>\n</html>\n";
}

std::string LookupAnswer(const std::string& web, const std::string& file) {
  return Packet("url to web url", "<p>webUrl=" + web + "\n<p>fileUrl=" + file + "\n");
}

std::string Refusal(const std::string& msg) {
  return Packet("checkout document",
                "<p>status=\n<ul>\n<li>status=589838\n<li>osstatus=0\n<li>msg=" + msg + "\n<li>osmsg=\n</ul>\n");
}

// A library server: the lookup answers with the given web and file URLs, every document
// method with the operation answer.
struct Library {
  HttpTestServer server;
  std::string lookup = LookupAnswer("/sites/qa", "Docs/Plan A.xml");
  Reply operation = Reply::Ok(Packet("document method", "<p>message=successfully done\n"));

  Library() {
    server.SetHandler([this](const HttpTestServer::Request& request) {
      return request.target == kLookupPath ? Reply::Ok(lookup) : operation;
    });
  }
  std::u16string DocumentUrl(const std::string& path = "/sites/qa/Docs/Plan A.xml") const {
    return groundwork::FromUtf8(server.Url(path));
  }
  HttpTestServer::Request Last() const { return server.Requests().back(); }
};

}  // namespace

TEST(WssReply, ReadsTheAnswerTexts) {
  CWssErrorInfo info;
  EXPECT_FALSE(groundwork::WssParseServerReply(Refusal("locked by DOMAIN\\bob").c_str(), &info));
  EXPECT_EQ(info.method, "checkout document:16.0.0.4327");
  EXPECT_EQ(info.status, "589838");
  EXPECT_EQ(info.osstatus, "0");
  EXPECT_EQ(info.msg, "locked by DOMAIN\\bob");
  EXPECT_EQ(info.osmsg, "");

  // Each key in its own field, whatever the order; the longer keys never reach the shorter.
  std::string items = Packet("m", "<ul><li>status=7</li><li>osstatus=0</li><li>osmsg=x</li></ul>");
  EXPECT_TRUE(groundwork::WssParseServerReply(items.c_str(), &info));
  EXPECT_EQ(info.status, "7");
  EXPECT_EQ(info.osstatus, "0");
  EXPECT_EQ(info.osmsg, "x");
  EXPECT_EQ(info.msg, "");

  // A later paragraph wins; a "message=" paragraph is no message.
  std::string twice = "<html><body><p>method=first</p><p>method=second</p><p>message=ok</p></body></html>";
  EXPECT_TRUE(groundwork::WssParseServerReply(twice.c_str(), &info));
  EXPECT_EQ(info.method, "second");
  EXPECT_EQ(info.status + info.osstatus + info.msg + info.osmsg, "");
}

TEST(WssReply, AnythingButAProtocolAnswerFails) {
  const char* pages[] = {
      "",
      "<html><body><form action='/login'>Sign in</form></body></html>",
      "<html><body><p>Proxy error</p><li>status=0</li></body></html>",
      "not html at all",
  };
  for (const char* page : pages) {
    CWssErrorInfo info;
    info.method = "stale";
    EXPECT_EQ(groundwork::WssReadServerReply(page, &info), groundwork::EWssReply::eNoAnswer) << page;
    EXPECT_EQ(info.msg, groundwork::kWssFailureMessage);
    EXPECT_EQ(info.method, "");
  }
  CWssErrorInfo info;
  EXPECT_EQ(groundwork::WssReadServerReply(nullptr, &info), groundwork::EWssReply::eNoAnswer);
}

TEST(WssReply, ReturnValues) {
  const char* answer = "webUrl=/a\r\nfileUrl=b";
  EXPECT_EQ(groundwork::WssGetServerReturnValue(answer, "webUrl"), "/a\r");  // raw: the CR stays
  EXPECT_EQ(groundwork::WssGetServerReturnValue(answer, "fileUrl"), "b");
  EXPECT_EQ(groundwork::WssGetServerReturnValue(answer, "other"), "");
  EXPECT_EQ(groundwork::WssGetServerReturnValue(answer, "weburl"), "");
}

TEST(WssReply, UserNamedAsAWholeWord) {
  struct Case {
    const char* text;
    const char* user;
    bool named;
  } cases[] = {
      {"checked out by DOMAIN\\alice", "alice", true},
      {"checked out by DOMAIN\\alice.", "alice", true},
      {"alice has it", "alice", true},
      {"checked out by DOMAIN\\alice", "ali", false},
      {"checked out by DOMAIN\\malice", "alice", false},
      {"checked out by j.smith", "smith", false},
      {"checked out by j.smith", "j.smith", true},
      {"checked out by DOMAIN\\Alice", "alice", false},
      {"locked by ali and by DOMAIN\\alice", "alice", true},
      {"anything", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(groundwork::WssTextNamesUser(c.text, c.user), c.named) << c.text;
}

TEST(WssExchange, FormsAndTargetsOfEveryOperation) {
  Library library;
  std::u16string url = library.DocumentUrl();
  const std::string author = "/sites/qa/_vti_bin/_vti_aut/author.dll";
  const std::string name = "Docs%2FPlan%20A%2Exml";
  struct Case {
    std::function<bool(CWssErrorInfo*)> call;
    std::string body;
  } cases[] = {
      {[&](CWssErrorInfo* i) { return groundwork::WssCheckoutDocument(url.c_str(), i); },
       "method=checkout+document&service_name=&document_name=" + name + "&force=false"},
      {[&](CWssErrorInfo* i) { return groundwork::WssUncheckoutDocument(url.c_str(), i); },
       "method=uncheckout+document&service_name=&document_name=" + name + "&force=false&rlsshortterm=false"},
      {[&](CWssErrorInfo* i) { return groundwork::WssGetDocsMetaInfo(url.c_str(), i); },
       "method=getDocsMetaInfo&url_list=[" + name + "]&listHiddenDocs=false&listLinkInfo=true"},
      {[&](CWssErrorInfo* i) { return groundwork::WssCheckinDocument(url.c_str(), i, u"", false); },
       "method=checkin+document&service_name=&document_name=" + name + "&comment=&keep_checked_out=false\n"},
      {[&](CWssErrorInfo* i) { return groundwork::WssCheckinDocument(url.c_str(), i, u"first draft", true); },
       "method=checkin+document&service_name=&document_name=" + name +
           "&comment=first%20draft&keep_checked_out=true\n"},
      {[&](CWssErrorInfo* i) { return groundwork::WssGetDocument(url.c_str(), i); },
       "method=get+document&service_name=&document_name=" + name +
           "&old_theme_html=false&force=false&get_option=none&doc_version=&timeout=0"},
  };
  for (const Case& c : cases) {
    size_t before = library.server.RequestCount();
    CWssErrorInfo info;
    info.msg = "stale";
    EXPECT_TRUE(c.call(&info)) << c.body;
    EXPECT_EQ(info.msg, "");
    EXPECT_EQ(info.method, "document method:16.0.0.4327");
    auto requests = library.server.Requests();
    ASSERT_EQ(requests.size(), before + 2);
    const auto& lookup = requests[before];
    EXPECT_EQ(lookup.target, kLookupPath);
    EXPECT_EQ(lookup.body, "method=url+to+web+url&url=/sites/qa/Docs/Plan%20A.xml&flags=0");
    EXPECT_EQ(lookup.Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(lookup.Header("X-Vermeer-Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[before + 1].target, author);
    EXPECT_EQ(requests[before + 1].body, c.body);
  }
}

TEST(WssExchange, LookupFieldIsFormEncodedAndReplyPathsAreChecked) {
  Library library;
  CWssErrorInfo info;
  // "&", "+", "=" and "#" would end or change the form field; %XX escapes stay.
  EXPECT_TRUE(groundwork::WssGetDocument(library.DocumentUrl("/s/a&b+c=d%20e").c_str(), &info));
  EXPECT_EQ(library.server.Requests()[0].body, "method=url+to+web+url&url=/s/a%26b%2Bc%3Dd%20e&flags=0");

  struct Case {
    std::string web;
    std::string target;
  } cases[] = {
      {"/sites/t\r", "/sites/t/_vti_bin/_vti_aut/author.dll"},  // CR of a CR LF answer dropped
      {"/", "//_vti_bin/_vti_aut/author.dll"},
      {"/sites/\xC3\xA9quipe", "/sites/%C3%A9quipe/_vti_bin/_vti_aut/author.dll"},
      {"http://elsewhere/x", "/_vti_bin/_vti_aut/author.dll"},
      {"/a b", "/_vti_bin/_vti_aut/author.dll"},
      {"/a?x=1", "/_vti_bin/_vti_aut/author.dll"},
      {"/a\x01z", "/_vti_bin/_vti_aut/author.dll"},
      {"", "/_vti_bin/_vti_aut/author.dll"},
  };
  for (const Case& c : cases) {
    library.lookup = LookupAnswer(c.web, "Docs/x.xml\r");
    EXPECT_TRUE(groundwork::WssCheckoutDocument(library.DocumentUrl().c_str(), &info)) << c.web;
    EXPECT_EQ(library.Last().target, c.target) << c.web;
    EXPECT_EQ(library.Last().body, "method=checkout+document&service_name=&document_name=Docs%2Fx%2Exml&force=false");
  }
}

TEST(WssExchange, FailuresGiveAMessageAndFalse) {
  Library library;
  CWssErrorInfo info;
  struct Case {
    Reply reply;
    const char* msg;
  } cases[] = {
      {Reply::Status(404), groundwork::kWssFailureMessage},
      {Reply::Status(500), groundwork::kWssFailureMessage},
      {Reply::Ok(""), groundwork::kWssFailureMessage},
      {Reply::Ok("<html><body>Please sign in</body></html>"), groundwork::kWssFailureMessage},
      {Reply::Status(401), groundwork::kWssSignInMessage},
      {Reply::Ok(Refusal("The file is locked")), "The file is locked"},
  };
  for (const Case& c : cases) {
    library.operation = c.reply;
    EXPECT_FALSE(groundwork::WssUncheckoutDocument(library.DocumentUrl().c_str(), &info));
    EXPECT_EQ(info.msg, c.msg);
  }

  // No server at all: both posts fail and so does the operation.
  std::u16string gone;
  {
    HttpTestServer closed;
    gone = groundwork::FromUtf8(closed.Url("/sites/qa/Docs/a.xml"));
  }
  EXPECT_FALSE(groundwork::WssCheckinDocument(gone.c_str(), &info, u"", false));
  EXPECT_EQ(info.msg, groundwork::kWssFailureMessage);
  for (const char16_t* bad : {u"not a url", u"ftp://host/doc.xml", u""}) {
    EXPECT_FALSE(groundwork::WssGetDocsMetaInfo(bad, &info));
    EXPECT_EQ(info.msg, groundwork::kWssFailureMessage);
  }
  std::string lookupOut = "old", fileOut = "old";
  groundwork::WssUrlToWebUrl("not a url", &lookupOut, &fileOut);
  EXPECT_EQ(lookupOut + fileOut, "");
}

TEST(WssExchange, RedirectedAnswersAreRead) {
  Library library;
  library.server.SetHandler([&](const HttpTestServer::Request& request) {
    if (request.target == kLookupPath) return Reply::Ok(library.lookup);
    if (request.target == "/moved") return Reply::Ok(Packet("checkout document"));
    return Reply::Redirect(302, "/moved");
  });
  CWssErrorInfo info;
  EXPECT_TRUE(groundwork::WssCheckoutDocument(library.DocumentUrl().c_str(), &info));
  EXPECT_EQ(library.Last().target, "/moved");
  EXPECT_EQ(library.Last().body,
            "method=checkout+document&service_name=&document_name=Docs%2FPlan%20A%2Exml&force=false");
}

TEST(WssCheckout, RefusalNamingTheCurrentUserCountsAsCheckedOut) {
  Library library;
  std::string user = platform::CurrentUserName();
  ASSERT_FALSE(user.empty());
  CWssErrorInfo info;
  library.operation = Reply::Ok(Refusal("checked out by DOMAIN\\" + user));
  EXPECT_TRUE(groundwork::WssCheckoutDocument(library.DocumentUrl().c_str(), &info));
  EXPECT_EQ(info.msg, "checked out by DOMAIN\\" + user);

  library.operation = Reply::Ok(Refusal("checked out by DOMAIN\\" + user + "x"));
  EXPECT_FALSE(groundwork::WssCheckoutDocument(library.DocumentUrl().c_str(), &info));

  // The fixed local message never counts, whatever the user is called.
  library.operation = Reply::Status(404);
  EXPECT_FALSE(groundwork::WssCheckoutDocument(library.DocumentUrl().c_str(), &info));
}

TEST(WssPut, SendsTheFormThenEveryByteOfTheFile) {
  Library library;
  std::string folder = lvtest::HomeDir();
  std::string withNul("A\0B", 3);
  std::ofstream(folder + "nul.bin", std::ios::binary).write(withNul.data(), 3);
  std::ofstream(folder + "empty.bin", std::ios::binary).flush();
  library.lookup = LookupAnswer("/sites/qa", "Shared Documents/plan");
  const std::string form =
      "method=put+document&service_name=&document=[document_name=Shared%20Documents%2Fplan;meta_info=[]]"
      "&put_option=overwrite&comment=&keep_checked_out=false\n";

  CWssErrorInfo info;
  EXPECT_TRUE(groundwork::WssPutDocument(library.DocumentUrl().c_str(),
                                         groundwork::FromUtf8(folder + "nul.bin").c_str(), u"", &info, u"", false));
  EXPECT_EQ(library.Last().body, form + withNul);
  EXPECT_TRUE(groundwork::WssPutDocument(library.DocumentUrl().c_str(),
                                         groundwork::FromUtf8(folder + "empty.bin").c_str(), u"vti_title;SW|Plan",
                                         &info, u"new \u00E9", true));
  EXPECT_EQ(library.Last().body,
            "method=put+document&service_name=&document=[document_name=Shared%20Documents%2Fplan;"
            "meta_info=[vti_title;SW|Plan]]&put_option=overwrite&comment=new%20%C3%A9&keep_checked_out=true\n");

  // A local file that cannot be read sends nothing: the stored document is never emptied.
  size_t requests = library.server.RequestCount();
  EXPECT_FALSE(groundwork::WssPutDocument(
      library.DocumentUrl().c_str(), groundwork::FromUtf8(folder + "missing.bin").c_str(), u"", &info, u"", false));
  EXPECT_EQ(info.msg, groundwork::kWssUnreadableFileMessage);
  EXPECT_FALSE(groundwork::WssPutDocument(library.DocumentUrl().c_str(), groundwork::FromUtf8(folder).c_str(), u"",
                                          &info, u"", false));
  EXPECT_EQ(library.server.RequestCount(), requests);
  // Nor does one too large for a post's int length (a sparse file: no disk is used), which
  // would otherwise go out cut short.
  const std::string huge = folder + "huge.bin";
  std::ofstream(huge, std::ios::binary).flush();
  std::filesystem::resize_file(huge, (uintmax_t(1) << 31) + 16);
  EXPECT_FALSE(groundwork::WssPutDocument(library.DocumentUrl().c_str(), groundwork::FromUtf8(huge).c_str(), u"", &info,
                                          u"", false));
  EXPECT_EQ(info.msg, groundwork::kWssTooLargeFileMessage);
  EXPECT_EQ(library.server.RequestCount(), requests);
  std::filesystem::remove(huge);
  // A backslash in the local path is read as a separator, as in every file function.
  std::string backslashed = folder + "nul.bin";
  backslashed[backslashed.rfind('/')] = '\\';
  EXPECT_TRUE(groundwork::WssPutDocument(library.DocumentUrl().c_str(), groundwork::FromUtf8(backslashed).c_str(), u"",
                                         &info, u"", false));
  EXPECT_EQ(library.Last().body, form + withNul);

  // A put that the library refuses or does not answer properly is no save.
  library.operation = Reply::Ok("<html><body>Sign in to continue</body></html>");
  EXPECT_FALSE(groundwork::WssPutDocument(library.DocumentUrl().c_str(),
                                          groundwork::FromUtf8(folder + "nul.bin").c_str(), u"", &info, u"", false));
  EXPECT_EQ(info.msg, groundwork::kWssFailureMessage);
}
