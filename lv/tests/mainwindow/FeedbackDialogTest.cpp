// The feedback request and dialog: the form body (read back by python's parse_qs), the post
// against a loopback server with its redirects, and the dialog the main window opens.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "lv/dialogs/FeedbackDialog.h"
#include "lv/dialogs/FeedbackRequest.h"
#include "lv/tests/mainwindow/ProgramWindowTest.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"
#include "servicehub/RegistryService.h"
#include "servicehub/ServiceGuids.h"
#include "testkit/HttpTestServer.h"
#include "testkit/TestFiles.h"

using namespace vcl;
using namespace vcltest;
using lvtest::HttpTestServer;

namespace {

// These go out first in the body, as build, screen, platform and servicepack; the empty last one
// still gets its name and an equals sign.
const FeedbackFacts kFacts{"3.1.2.0", "1920x1080", "6.1 / Linux", ""};

// What python's parse_qs reads from the body: "name=value" lines in the body's order.
std::string ParsedByPython(const std::string& body) {
  // The body travels in a file, which keeps its bytes away from the shell. The path itself stands
  // in single quotes in the command, so it must not contain one.
  const std::string file = lvtest::FreshFolder("feedback-body") + "body.txt";
  std::FILE* out = std::fopen(file.c_str(), "wb");
  std::fwrite(body.data(), 1, body.size(), out);
  // Closing flushes the buffered bytes; python must not start before that.
  std::fclose(out);
  const std::string command =
      "python3 -c \"import sys, urllib.parse; q = urllib.parse.parse_qs(open(sys.argv[1]).read(), "
      "keep_blank_values=True, strict_parsing=True); [print(k + '=' + repr(v[0])) for k, v in q.items()]\" '" +
      file + "'";
  std::string result;
  // The deleter closes the pipe on return and is skipped when popen gave null. The result is then
  // empty, which fails the caller's comparison.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  // fgets stores at most 511 characters and a zero byte, so a longer line arrives in pieces that
  // the loop joins again.
  char buffer[512];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) result += buffer;
  return result;
}

}  // namespace

TEST(FeedbackRequest, EncodesEveryByteButLettersAndDigitsOfTheUtf8Texts) {
  struct Row {
    const char* text;
    const char* encoded;
  };
  // Escapes are made per UTF-8 byte, so the two-byte letter gives two of them. A space becomes
  // %20, and a plus in the text is escaped as well, because form readers such as parse_qs turn a
  // bare plus into a space.
  const Row rows[] = {{"a b", "a%20b"},
                      {"\xC3\xA9", "%C3%A9"},
                      {"line\r\nnext", "line%0D%0Anext"},
                      {"a-b_c.d", "a%2Db%5Fc%2Ed"},
                      {"100%&=+", "100%25%26%3D%2B"},
                      {"", ""}};
  for (const Row& row : rows) EXPECT_EQ(FormEncode(row.text), row.encoded) << row.text;
}

// Every text goes out as UTF-8, the context too: no code page of the system takes part.
TEST(FeedbackRequest, TheBodyCarriesEveryFieldInOrderAndEmptyOnesAsEmptyValues) {
  // In order: context, feedback, name, contact and organization.
  const FeedbackFields fields{u"prüfung / projectmanager", u"Grüße – 東京\r\nok", u"", u"", u""};
  const std::string body = FeedbackBody(kFacts, fields);
  EXPECT_EQ(body,
            "build=3%2E1%2E2%2E0&screen=1920x1080&platform=6%2E1%20%2F%20Linux&servicepack="
            "&context=pr%C3%BCfung%20%2F%20projectmanager&feedback=Gr%C3%BC%C3%9Fe%20%E2%80%93%20%E6%9D%B1%E4%BA%AC%0D%"
            "0Aok&name=&contact=&organization=");
  // keep_blank_values keeps the four empty fields in python's output, and strict_parsing makes it
  // raise an error on a malformed body. The line break appears as backslash escapes because the
  // values are printed with repr.
  EXPECT_EQ(ParsedByPython(body),
            "build='3.1.2.0'\nscreen='1920x1080'\nplatform='6.1 / Linux'\nservicepack=''\n"
            "context='prüfung / projectmanager'\nfeedback='Grüße – 東京\\r\\nok'\nname=''\ncontact=''\n"
            "organization=''\n");
}

TEST(FeedbackRequest, ARedirectRepostsTheSameBodyThereAndOtherRepliesFailWithTheirStatus) {
  HttpTestServer server;
  // Replies are used up in the order they are queued: the post to /submit gets the redirect, the
  // repost to /moved gets the Ok.
  server.Enqueue(HttpTestServer::Reply::Redirect(302, server.Url("/moved")));
  server.Enqueue(HttpTestServer::Reply::Ok("thanks"));
  const FeedbackOutcome sent = PostFeedback(server.Url("/submit"), "feedback=hi");
  EXPECT_EQ(sent.step, EFeedbackStep::kSent);
  ASSERT_EQ(server.RequestCount(), 2u);
  const auto requests = server.Requests();
  EXPECT_EQ(requests[1].target, "/moved");
  // Many HTTP clients change a POST to a GET after a 302, which would lose the text; here the
  // method and the body must both survive.
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].body, "feedback=hi");
  EXPECT_EQ(requests[1].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[1].Header("User-Agent"), "LV/2");

  server.Enqueue(HttpTestServer::Reply::Status(500));
  const FeedbackOutcome failed = PostFeedback(server.Url("/submit"), "feedback=hi");
  EXPECT_EQ(failed.step, EFeedbackStep::kUnexpectedReply);
  // For an unexpected reply the value is the HTTP status.
  EXPECT_EQ(failed.value, 500);
}

// A server that redirects without end gets the body a bounded number of times.
TEST(FeedbackRequest, RedirectsStopAfterTheBoundAndNeverLeaveHttps) {
  HttpTestServer server;
  server.SetHandler(
      [&](const HttpTestServer::Request&) { return HttpTestServer::Reply::Redirect(302, server.Url("/again")); });
  const FeedbackOutcome outcome = PostFeedback(server.Url("/submit"), "contact=ann%40example");
  EXPECT_EQ(outcome.step, EFeedbackStep::kUnexpectedReply);
  EXPECT_EQ(outcome.value, 302);
  // The first post plus one repost for each permitted redirect. The 302 that answers the last
  // repost is not followed and becomes the outcome.
  EXPECT_EQ(server.RequestCount(), static_cast<size_t>(1 + kMaxFeedbackRedirects));

  // A redirect may change the host and may go from http up to https, but not from https down to
  // http.
  EXPECT_TRUE(MayFollowRedirect("https://a.example/", "https://b.example/x"));
  EXPECT_TRUE(MayFollowRedirect("http://a.example/", "https://a.example/"));
  EXPECT_TRUE(MayFollowRedirect("http://a.example/", "http://b.example/"));
  EXPECT_FALSE(MayFollowRedirect("https://a.example/", "http://a.example/"));
  EXPECT_FALSE(MayFollowRedirect("HTTPS://a.example/", "ftp://a.example/"));
}

namespace {

class FeedbackDialog : public ProgramWindowTest {
 protected:
  void SetUp() override {
    ProgramWindowTest::SetUp();
    // The dialog posts to the address kept in the settings, so storing the loopback server's
    // address there keeps the test's posts on this machine. If the service is not found, the fatal
    // assertion also keeps the test body from running.
    auto* settings = servicehub::FindService<IRegistryService>(servicehub::kRegistryServiceGuid);
    ASSERT_NE(settings, nullptr);
    settings->SetString(kFeedbackSettingsKey, kFeedbackSettingsValue,
                        platform::FromUtf8(server.Url("/submit")).c_str());
  }
  // Opens the dialog from the main window and types into it; `then` goes on in the dialog.
  void Open(const std::function<void(TFeedbackDialog&)>& then) {
    // The handler has to be registered before ShowFeedback, because that call does not return
    // until the modal dialog has closed. The typing and `then` run while it is open.
    ExpectModal(u"TFeedbackDialog", [then](TCustomForm& form) {
      auto& dialog = static_cast<TFeedbackDialog&>(form);
      TypeText(*dialog.mleFeedback, u"A faster map");
      TypeText(*dialog.ebName, u"Ann Lee");
      then(dialog);
    });
    main->ShowFeedback();
  }
  // The next message box records its text and is answered with OK.
  static void ExpectMessage(std::u16string* text) {
    // The text is written only when the box appears, so the string must still exist then. The
    // callers use locals that outlive the click which brings the box up.
    ExpectModal(u"TMessageForm", [text](TCustomForm& form) {
      *text = Find<TLabel>(form, u"Message").Caption();
      form.SetModalResult(mrOk);
    });
  }
  HttpTestServer server;
};

}  // namespace

TEST_F(FeedbackDialog, SendingClosesTheDialogOnlyAfterTheServersOk) {
  // The first attempt is refused and the second accepted, both from the same open dialog.
  server.Enqueue(HttpTestServer::Reply::Status(500));
  server.Enqueue(HttpTestServer::Reply::Ok(""));
  Open([](TFeedbackDialog& dialog) {
    EXPECT_EQ(dialog.Context(), u"unknown");
    std::u16string failure, success;
    // Each message box comes up inside the click on OK, so its handler must be in place before
    // that click.
    ExpectMessage(&failure);
    Click(*dialog.btnOk);
    // mrNone means the dialog stays open after the failure, and the typed text is still there for
    // another try.
    EXPECT_EQ(dialog.ModalResult(), mrNone);
    EXPECT_NE(failure.find(u"(6:500)"), std::u16string::npos) << platform::ToUtf8(failure);
    EXPECT_NE(failure.find(kFeedbackMailAddress), std::u16string::npos);
    EXPECT_EQ(dialog.mleFeedback->Text(), u"A faster map");
    SaveScreenshot(dialog, "feedback-dialog.png");
    ExpectMessage(&success);
    Click(*dialog.btnOk);
    EXPECT_EQ(success, u"Feedback was successfully submitted.");
    EXPECT_EQ(dialog.ModalResult(), mrOk);
  });
  // Both attempts reached the server. The second body is the one examined, so it also shows that
  // the fields survived the first failure.
  ASSERT_EQ(server.RequestCount(), 2u);
  const std::string body = server.Requests()[1].body;
  EXPECT_NE(body.find("&context=unknown&feedback=A%20faster%20map&name=Ann%20Lee&contact=&organization="),
            std::string::npos)
      << body;
}

TEST_F(FeedbackDialog, EscapeInTheMemoClosesWithoutSending) {
  Open([](TFeedbackDialog& dialog) {
    // Both fields already hold typed text at this point, and the dialog still ends with mrCancel.
    PressKey(VK_ESCAPE);
    EXPECT_EQ(dialog.ModalResult(), mrCancel);
  });
  EXPECT_EQ(server.RequestCount(), 0u);
}
