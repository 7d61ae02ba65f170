// The request descriptions: URL, method, accept types, headers, flags and bodies of every
// endpoint, checked against python3's own readers of JSON and multipart bodies.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dashlink/RequestInfo.h"
#include "groundwork/StringUtil.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

constexpr char16_t kServer[] = u"https://dash.example:8443/portal/home?tenant=7";

std::string Utf8(const std::u16string& text) { return groundwork::ToUtf8(text); }

// Starts from an empty vector because GetAcceptTypes adds to what it is given; the result is then
// just what this request asks for, in its order.
std::vector<AcceptType> Accepts(IRequestInfo& info) {
  std::vector<AcceptType> types;
  info.GetAcceptTypes(types);
  return types;
}

TEST(DashboardRequestInfo, EndpointTable) {
  const std::u16string server = kServer;
  struct Case {
    // The case owns its request. The unique_ptr makes Case move-only, so rows are pushed one at a
    // time instead of being copied from an initializer list.
    std::unique_ptr<IRequestInfo> info;
    const char* url;
    WebRequestType method;
    std::vector<AcceptType> accept;
    int32_t flags;
    const char* text;
  };
  std::vector<Case> cases;
  // Takes ownership of the raw pointer, so every row passes a fresh object from new.
  auto add = [&](IRequestInfo* info, const char* url, WebRequestType method, std::vector<AcceptType> accept,
                 int32_t flags, const char* text) {
    cases.push_back({std::unique_ptr<IRequestInfo>(info), url, method, std::move(accept), flags, text});
  };
  // Ends with the slash, so the rows' addresses start without one.
  const char* root = "https://dash.example:8443/";
  // The last argument picks the body and nothing else: 1 gives Locked true, 0 gives Locked false
  // and 2 gives no text, while address, method and flags stay the same.
  add(new CCheckInOutRequestInfo(server, u"I-1", 1), "Repository/Items/I-1/Locked?tenant=7", WEB_REQUEST_PUT,
      {ACCEPT_XML}, 0x200000, R"({"ItemId":"I-1","Locked":true})");
  add(new CCheckInOutRequestInfo(server, u"I-1", 0), "Repository/Items/I-1/Locked?tenant=7", WEB_REQUEST_PUT,
      {ACCEPT_XML}, 0x200000, R"({"ItemId":"I-1","Locked":false})");
  add(new CCheckInOutRequestInfo(server, u"I-1", 2), "Repository/Items/I-1/Locked?tenant=7", WEB_REQUEST_PUT,
      {ACCEPT_XML}, 0x200000, "");
  // The parent goes into the address and the new name into the body.
  add(new CCreateFolderRequestInfo(server, u"P-1", u"Plans"), "Repository/Items/P-1/Items?tenant=7", WEB_REQUEST_POST,
      {ACCEPT_XML}, 0x200000, R"({"ItemType":0,"Name":"Plans"})");
  // The item is named in the body, as an array of one; the address holds only the collection.
  add(new CDeleteRequestInfo(server, u"I-2"), "Repository/Items?tenant=7", WEB_REQUEST_DELETE, {ACCEPT_XML}, 0x200000,
      R"({"ItemIds":["I-2"]})");
  // The vectors are compared in order, so binary has to come before XML here.
  add(new CDownloadFileRequestInfo(server, u"F-1"), "Repository/Files/F-1?tenant=7", WEB_REQUEST_GET,
      {ACCEPT_BINARY, ACCEPT_XML}, 0x200000, "");
  add(new CGetFolderContentsRequestInfo(server, u"F-2"), "Repository/Items/F-2/Items?tenant=7", WEB_REQUEST_GET,
      {ACCEPT_XML}, 0x200000, "");
  add(new CPathRequestInfo(server, u"I-3"), "Repository/Items/I-3/Path?tenant=7", WEB_REQUEST_GET, {ACCEPT_XML},
      0x200000, "");
  add(new CPollFileStatusRequestInfo(server, u"J-1"), "Repository/Jobs/J-1?tenant=7", WEB_REQUEST_GET, {ACCEPT_XML}, 0,
      "");
  add(new CIdentityRequestInfo(server), "application/identity?tenant=7", WEB_REQUEST_GET, {ACCEPT_XML}, 0, "");
  add(new CSignOutRequestInfo(server), "SignOut?tenant=7", WEB_REQUEST_GET, {ACCEPT_HTML}, 0, "");
  add(new CTemplateRequestInfo(server.c_str(), u"K1"), "Analysis/Types?source=templates&key=K1?tenant=7",
      WEB_REQUEST_GET, {ACCEPT_XML}, 0x200000, "");
  add(new CVersionInfoRequestInfo(server.c_str()), "Application/Versions?tenant=7", WEB_REQUEST_GET, {ACCEPT_XML}, 0,
      "");
  for (Case& c : cases) {
    EXPECT_EQ(Utf8(c.info->GetUrl()), std::string(root) + c.url);
    EXPECT_EQ(c.info->GetRequestType(), c.method) << c.url;
    EXPECT_EQ(Accepts(*c.info), c.accept) << c.url;
    EXPECT_EQ(c.info->GetRequestFlags(), c.flags) << c.url;
    EXPECT_EQ(Utf8(c.info->GetUploadText()), c.text) << c.url;
    // Rows with a JSON body have no header text either; the multipart uploads further down do have
    // one.
    EXPECT_EQ(c.info->GetHeaders(), u"") << c.url;
    // JSON travels as upload text. The byte buffer belongs to the multipart uploads and has to
    // stay empty here.
    EXPECT_TRUE(c.info->GetUploadData().empty()) << c.url;
    EXPECT_TRUE(c.info->CanBeSent());
    // The same answers every time.
    EXPECT_EQ(c.info->GetUrl(), c.info->GetUrl());
  }
  // A type already in the caller's vector must survive, in front of the added one.
  std::vector<AcceptType> appended = {ACCEPT_HTML};
  cases[0].info->GetAcceptTypes(appended);
  EXPECT_EQ(appended, (std::vector<AcceptType>{ACCEPT_HTML, ACCEPT_XML}));
}

TEST(DashboardRequestInfo, ValuesFromOutsideAreEncoded) {
  // A server-given identifier cannot change the path or the query; GUID texts go unchanged.
  CPathRequestInfo hostile(u"http://h", u"../x?y=1#z/é");
  // Slash, question mark, equals sign and hash are percent-encoded, so the whole identifier
  // remains one path segment. The dots pass unchanged, and é becomes its two UTF-8 bytes, %C3%A9.
  EXPECT_EQ(Utf8(hostile.GetUrl()), "http://h/Repository/Items/..%2Fx%3Fy%3D1%23z%2F%C3%A9/Path");
  CDownloadFileRequestInfo guid(u"http://h", u"{0798B99D-98C9-425F-8C71-E1E8E3A468D9}");
  EXPECT_EQ(Utf8(guid.GetUrl()), "http://h/Repository/Files/{0798B99D-98C9-425F-8C71-E1E8E3A468D9}");
  // Inside the query value an ampersand or equals sign would start another parameter, so both are
  // encoded; the space becomes %20, not a plus sign.
  CTemplateRequestInfo key(u"http://h", u"a&b=c d");
  EXPECT_EQ(Utf8(key.GetUrl()), "http://h/Analysis/Types?source=templates&key=a%26b%3Dc%20d");
  // An empty key keeps its parameter name with nothing after the equals sign.
  CTemplateRequestInfo empty(u"http://h", u"");
  EXPECT_EQ(Utf8(empty.GetUrl()), "http://h/Analysis/Types?source=templates&key=");
}

TEST(DashboardRequestInfo, JsonBodiesStayValidJson) {
  // One character for each way of escaping: quote, backslash, newline, tab, a control character
  // without a short form, and a letter outside ASCII.
  const std::u16string name = u"Q\"1\\ \n\t\x01 é";
  CCreateFolderRequestInfo folder(u"http://h", u"P", name);
  EXPECT_EQ(Utf8(folder.GetUploadText()), "{\"ItemType\":0,\"Name\":\"Q\\\"1\\\\ \\n\\t\\u0001 \xC3\xA9\"}");
  // Without python3 the test ends here, so the delete and check-out bodies below go unchecked too.
  if (!lvtest::RequireTool("python3")) return;
  const std::string path = lvtest::FreshPath("dash/folder.json");
  lvtest::WriteAll(path, Utf8(folder.GetUploadText()));
  // The name is written as bytes to keep it UTF-8 under any locale. The print that follows sits in
  // python's text layer until it is flushed at exit, so it lands after the name.
  const std::string parsed = lvtest::RunTool(
      "python3 -c 'import json,sys; d=json.load(open(sys.argv[1],encoding=\"utf-8\")); "
      "sys.stdout.buffer.write(d[\"Name\"].encode(\"utf-8\")); print(\"|\", d[\"ItemType\"])' " +
      lvtest::ShellQuoted(path));
  EXPECT_EQ(parsed, Utf8(name) + "| 0\n");
  CDeleteRequestInfo del(u"http://h", u"a\"b");
  EXPECT_EQ(Utf8(del.GetUploadText()), "{\"ItemIds\":[\"a\\\"b\"]}");
  // Every JSON body reads back as the values it was made from.
  CCheckInOutRequestInfo in(u"http://h", u"I\\1", 0), out(u"http://h", u"I\\1", 1);
  const std::string bodies = lvtest::FreshPath("dash/bodies.json");
  // The three bodies are joined into one array to need a single python run: index 0 is the
  // check-in, 1 the check-out and 2 the delete.
  lvtest::WriteAll(
      bodies, "[" + Utf8(in.GetUploadText()) + "," + Utf8(out.GetUploadText()) + "," + Utf8(del.GetUploadText()) + "]");
  EXPECT_EQ(lvtest::RunTool("python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
                            "print(d[0][\"ItemId\"], d[0][\"Locked\"], d[1][\"Locked\"], d[2][\"ItemIds\"])' " +
                            lvtest::ShellQuoted(bodies)),
            "I\\1 False True ['a\"b']\n");
}

TEST(DashboardRequestInfo, MultipartBodyBytes) {
  const std::string file = lvtest::FreshPath("dash/up/report.xml");
  // The explicit length of 11 keeps the zero byte and what follows it; without it the string would
  // end after the opening tag.
  const std::string content = std::string("<x>\0\r\n\xFF</x>", 11);
  lvtest::WriteAll(file, content);
  CUploadFileRequestInfo upload(u"http://h", u"F-1", groundwork::FromUtf8(file));
  COverwriteFileRequestInfo overwrite(u"http://h", u"F-2", groundwork::FromUtf8(file));
  EXPECT_EQ(upload.GetRequestType(), WEB_REQUEST_POST);
  EXPECT_EQ(overwrite.GetRequestType(), WEB_REQUEST_PUT);
  EXPECT_EQ(Utf8(upload.GetUrl()), "http://h/Repository/Items/F-1/Files");
  EXPECT_EQ(Utf8(overwrite.GetUrl()), "http://h/Repository/Files/F-2");
  // The boundary here is two dashes shorter than the lines in the body, because a multipart
  // delimiter is two dashes plus the boundary. The closing one has two more at its end.
  EXPECT_EQ(Utf8(upload.GetHeaders()),
            "Content-Type: multipart/form-data; boundary=---------------------8cdfaf76df000f9\r\n");
  EXPECT_EQ(Accepts(upload), std::vector<AcceptType>{ACCEPT_XML});
  EXPECT_EQ(upload.GetRequestFlags(), 0x200000);
  EXPECT_EQ(upload.GetUploadText(), u"");
  // Only the file's last path component is sent. The line break after the content belongs to the
  // delimiter, not to the file.
  const std::string expected =
      "-----------------------8cdfaf76df000f9\r\n"
      "Content-Disposition: form-data; name=\"file\"; filename=\"report.xml\"\r\n"
      "Content-Type: application/octet-stream\r\n\r\n" +
      content + "\r\n-----------------------8cdfaf76df000f9--\r\n";
  const std::vector<char>& body = upload.GetUploadData();
  EXPECT_EQ(std::string(body.begin(), body.end()), expected);
  // Overwriting differs from uploading in method and address; for the same file the body is
  // identical.
  EXPECT_EQ(overwrite.GetUploadData(), body);

  // A Windows path gives its last component; an empty file gives the header and the closing.
  const std::string emptyFile = lvtest::FreshPath("dash/up/empty.lvp");
  lvtest::WriteAll(emptyFile, "");
  CUploadFileRequestInfo empty(u"http://h", u"F", groundwork::FromUtf8(emptyFile));
  // The begin and end iterators come from two separate calls, so GetUploadData has to return a
  // reference to one stored vector, not a copy.
  const std::string emptyBody(empty.GetUploadData().begin(), empty.GetUploadData().end());
  // Three line breaks in a row: the end of the type line, the blank line after the headers, and
  // the one before the closing delimiter.
  EXPECT_NE(emptyBody.find("filename=\"empty.lvp\"\r\nContent-Type: application/octet-stream\r\n\r\n\r\n--"),
            std::string::npos);
}

TEST(DashboardRequestInfo, MultipartFileNameIsEscaped) {
  // A quote would end the quoted file name and a line break would end the header line, so these
  // are encoded; the semicolon and the percent sign stay as they are.
  EXPECT_EQ(CBaseFileUploadRequestInfo::EscapeFileName(u"a\"b\r\nc;d%e.lvp"), u"a%22b%0D%0Ac;d%e.lvp");
  const std::string file = lvtest::FreshPath("dash/up/Bericht \"Q1\" äö.lvp");
  lvtest::WriteAll(file, "PK\x03\x04 payload");
  CUploadFileRequestInfo upload(u"http://h", u"F", groundwork::FromUtf8(file));
  // Fatal on failure, since there would be no body worth parsing.
  ASSERT_TRUE(upload.CanBeSent());
  if (!lvtest::RequireTool("python3")) return;
  // python3's own multipart reader gets the file's bytes and its name back.
  const std::string bodyPath = lvtest::FreshPath("dash/up/body.bin");
  lvtest::WriteAll(bodyPath, std::string(upload.GetUploadData().begin(), upload.GetUploadData().end()));
  // The body alone is not a message, so the script puts a header with the boundary in front. It
  // prints the number of parts, the file name and the payload, split by bars. The doubled
  // backslashes leave the line-break escapes for python to read.
  const std::string script =
      "import sys,email,email.policy\n"
      "raw=open(sys.argv[1],'rb').read()\n"
      "head=b'Content-Type: multipart/form-data; boundary=---------------------8cdfaf76df000f9\\r\\n\\r\\n'\n"
      "m=email.message_from_bytes(head+raw,policy=email.policy.HTTP)\n"
      "p=list(m.iter_parts())\n"
      "sys.stdout.buffer.write(str(len(p)).encode()+b'|'+p[0].get_param('filename',header='content-disposition')."
      "encode('utf-8')+b'|'+p[0].get_payload(decode=True))\n";
  const std::string scriptPath = lvtest::FreshPath("dash/up/read.py");
  lvtest::WriteAll(scriptPath, script);
  // The reader leaves %22 undecoded, so the expected name contains it literally.
  EXPECT_EQ(lvtest::RunTool("python3 " + lvtest::ShellQuoted(scriptPath) + " " + lvtest::ShellQuoted(bodyPath)),
            "1|Bericht %22Q1%22 \xC3\xA4\xC3\xB6.lvp|PK\x03\x04 payload");
}

TEST(DashboardRequestInfo, UnreadableUploadIsNotSendable) {
  const std::string folder = lvtest::FreshFolder("dash/up/folder");
  // One path does not exist and the other is a folder. Neither may yield a body, unlike an empty
  // file, which still gives the headers and the closing.
  for (const std::string& path : {lvtest::Scratch("dash/up/missing.lvp"), folder}) {
    CUploadFileRequestInfo upload(u"http://h", u"F", groundwork::FromUtf8(path));
    EXPECT_FALSE(upload.CanBeSent()) << path;
    EXPECT_TRUE(upload.GetUploadData().empty());
  }
  // Root reads a file whatever its mode, so the mode 0 case proves something only for other users.
  if (::geteuid() != 0) {
    const std::string locked = lvtest::FreshPath("dash/up/locked.lvp");
    lvtest::WriteAll(locked, "x");
    ::chmod(locked.c_str(), 0);
    COverwriteFileRequestInfo overwrite(u"http://h", u"F", groundwork::FromUtf8(locked));
    // A non-fatal check, so the test still reaches the line that makes the file accessible again.
    EXPECT_FALSE(overwrite.CanBeSent());
    ::chmod(locked.c_str(), 0600);
  }
}

}  // namespace
