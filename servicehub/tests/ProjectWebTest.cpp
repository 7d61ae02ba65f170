#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "groundwork/FileUtil.h"
#include "servicehub/ProjectServiceInternal.h"
#include "servicehub/tests/ProjectFixture.h"
#include "testkit/HttpTestServer.h"

namespace {

using lvtest::HttpTestServer;
using lvtest::U;
using Reply = HttpTestServer::Reply;

std::string Packet(const std::string& method, const std::string& rest = "") {
  return "<html><head><title>vermeer RPC packet</title></head>\n<body>\n<p>method=" + method + ":12.0.0.6421\n" + rest +
         "</body>\n</html>\n";
}

std::string Refusal(const std::string& method, const std::string& msg) {
  return Packet(method,
                "<p>status=\n<ul>\n<li>status=589838\n<li>osstatus=0\n<li>msg=" + msg + "\n<li>osmsg=\n</ul>\n");
}

// A library that hands out one project package and answers put and check-out as told.
class ProjectWebTest : public lvtest::ProjectServiceFixture {
 protected:
  void SetUp() override {
    ProjectServiceFixture::SetUp();
    const std::string source = lvtest::FreshPath("web/source.lvp");
    lvtest::WriteProject(source);
    package = lvtest::ReadAll(source);
    server.SetHandler([this](const HttpTestServer::Request& request) {
      if (request.method == "GET") {
        if (request.target == "/sites/qa/Docs/Plan%20Q1.lvp") return Reply::Ok(package);
        return request.target == "/sites/qa/Docs/Bad.lvp" ? Reply::Ok("not a project") : Reply::Status(404);
      }
      if (request.target == "/_vti_bin/shtml.dll/_vti_rpc")
        return Reply::Ok(Packet("url to web url", "<p>webUrl=/sites/qa\n<p>fileUrl=Docs/Plan Q1.lvp\n"));
      if (request.body.find("uncheckout+document") != std::string::npos) ++undos;
      const bool put = request.body.find("put+document") != std::string::npos;
      if (put) ++puts;
      const std::string& refusal = put ? putRefusal : checkoutRefusal;
      const char* method = put ? "put document" : "checkout document";
      return Reply::Ok(refusal.empty() ? Packet(method, "<p>message=successfully done\n") : Refusal(method, refusal));
    });
  }
  std::u16string Address() const { return U(server.Url("/sites/qa/Docs/Plan%20Q1.lvp")); }

  HttpTestServer server;
  std::string package;
  std::string putRefusal;
  std::string checkoutRefusal;
  std::atomic<int> puts{0};
  std::atomic<int> undos{0};
};

TEST(WebNamesTest, DownloadNamesAndServerVersions) {
  struct Case {
    const char16_t* url;
    const char16_t* name;
  };
  for (const Case& c : {Case{u"http://h/Docs/Plan%20Q1.lvp", u"Plan Q1.lvp"}, Case{u"http://h/Docs/", u"download"},
                        Case{u"http://h/Docs/..", u"download"},
                        Case{u"http://h/a\x01"
                             u"b.lvp",
                             u"ab.lvp"},
                        Case{u"http://h/a:b.lvp", u"a_b.lvp"}})
    EXPECT_EQ(servicehub::SafeDownloadName(c.url), c.name) << platform::ToUtf8(c.url);
  EXPECT_EQ(CProjectService::GetSharepointMajorVersion(u"12.0.0.6421"), 12);
  EXPECT_EQ(CProjectService::GetSharepointMajorVersion(u"14.0.0.4762"), 14);
  EXPECT_EQ(CProjectService::GetSharepointMajorVersion(u"15"), 15);
  EXPECT_EQ(CProjectService::GetSharepointMajorVersion(u""), 0);
  EXPECT_EQ(CProjectService::GetSharepointMajorVersion(nullptr), 0);
  EXPECT_EQ(CProjectService::GetSharepointMajorVersion(u"x.1"), 0);
}

TEST_F(ProjectWebTest, ANewerLibraryIsNotCheckedOutAndAFailedUploadKeepsTheOnlyCopy) {
  CDocument* document = nullptr;
  ASSERT_EQ(service->OpenFile(Address().c_str(), u"14.0.0.4762", &document), ocRead);
  ASSERT_NE(document, nullptr);
  const std::u16string local = service->GetProjectFile();
  EXPECT_EQ(groundwork::ExtractFileName(local), u"Plan Q1.lvp");
  EXPECT_EQ(local.rfind(groundwork::GetTempFileDir(), 0), 0u);  // in the private folder
  EXPECT_FALSE(std::u16string(service->GetHttpAddress()).empty());

  // The library refuses the upload: the local save stands and the user is told.
  putRefusal = "The file is locked by DOMAIN\\bob";
  EXPECT_EQ(service->SaveProject(local.c_str(), false), fsSaved);
  EXPECT_EQ(puts, 1);
  EXPECT_TRUE(service->GetUploadFailed());
  ASSERT_FALSE(ui.calls.empty());
  EXPECT_NE(ui.calls.back().find(u"The file is locked by DOMAIN\\bob"), std::u16string::npos);
  EXPECT_EQ(ui.calls.back().rfind(u"error ", 0), 0u);
  EXPECT_TRUE(service->CloseProject());
  EXPECT_TRUE(groundwork::FileExists(local));  // the only copy with the changes
}

TEST_F(ProjectWebTest, AnUploadedProjectsLocalCopyGoesAtClose) {
  CDocument* document = nullptr;
  ASSERT_EQ(service->OpenFile(Address().c_str(), u"14.0", &document), ocRead);
  const std::u16string local = service->GetProjectFile();
  EXPECT_EQ(service->SaveProject(local.c_str(), false), fsSaved);
  EXPECT_EQ(puts, 1);
  EXPECT_FALSE(service->GetUploadFailed());
  EXPECT_TRUE(ui.calls.empty());
  EXPECT_TRUE(service->CloseProject());
  ASSERT_EQ(ui.calls.size(), 1u);
  EXPECT_EQ(ui.calls.back(), u"query close " + Address() + u" web");  // asked by its address
  EXPECT_FALSE(groundwork::FileExists(local));
}

TEST_F(ProjectWebTest, ARefusedCheckOutOpensReadOnlyWithoutAddress) {
  checkoutRefusal = "Checked out by DOMAIN\\bob";
  ui.confirmInUse = true;
  CDocument* document = nullptr;
  ASSERT_EQ(service->OpenFile(Address().c_str(), u"12.0.0.6421", &document), ocRead);
  EXPECT_EQ(ui.calls.front(), u"in use  by  Checked out by DOMAIN\\bob");
  EXPECT_EQ(std::u16string(service->GetHttpAddress()), u"");
  ASSERT_NE(document, nullptr);

  // A missing document: the download failure is told, and nothing opens.
  ui.calls.clear();
  EXPECT_EQ(service->OpenFile(U(server.Url("/sites/qa/Docs/Gone.lvp")).c_str(), u"14.0", &document), ocNothing);
  ASSERT_FALSE(ui.calls.empty());
  EXPECT_EQ(ui.calls.front().rfind(u"error Unable to download the file:", 0), 0u);
}

TEST_F(ProjectWebTest, AnOlderLibraryChecksOutAndADocumentThatDoesNotOpenIsCheckedInAgain) {
  CDocument* document = nullptr;
  EXPECT_EQ(service->OpenFile(U(server.Url("/sites/qa/Docs/Bad.lvp")).c_str(), u"12.0.0.6421", &document), ocInvalid);
  EXPECT_EQ(undos, 1);
  EXPECT_FALSE(service->IsAvailable());
  ASSERT_EQ(service->OpenFile(Address().c_str(), u"", &document), ocRead);  // version 0: checked out
  EXPECT_EQ(undos, 1);
  EXPECT_EQ(std::u16string(service->GetHttpAddress()), Address());
}

}  // namespace
