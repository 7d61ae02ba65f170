/*
 * Saves HTML strings as pages with a companion folder and checks what lands on disk. The fixture
 * builds a separate directory for each test, with referenced files under "in" and results under
 * "out"; a test passes markup through Save and then reads back the page and its folder. References
 * resolve against a page URL inside "in", so a plain "pic.png" means in/pic.png. The tests of
 * folder naming stand apart from the fixture and work directly under the home directory, where
 * files left beside a page decide which name it gets.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "groundwork/HtmlExport.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace fs = std::filesystem;
using groundwork::FromUtf8;

namespace {

// In-memory project data, found by the exact UTF-16 key. A test adds every key that the export may
// ask for, including ones that it is expected to refuse.
class CFakeDataSource : public IDataSource {
 public:
  std::map<std::u16string, std::string> data;
  // Serves both steps of a size query: a null buffer returns the full size, and a real one
  // receives at most `size` bytes and returns the number copied. A 10-byte value read with size 4
  // gives 4. An unknown key gives 0, the same as an empty value.
  int GetData(const char16_t* key, void* buffer, int size) override {
    auto found = data.find(key);
    if (found == data.end()) return 0;
    if (!buffer) return static_cast<int>(found->second.size());
    int n = std::min(size, static_cast<int>(found->second.size()));
    std::copy_n(found->second.data(), n, static_cast<char*>(buffer));
    return n;
  }
};

class HtmlExport : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter is shared by the fixture objects, so tests in one process get export-1, export-2
    // and so on. Files of an earlier test therefore cannot satisfy or spoil a check that a file
    // exists.
    root = fs::path(lvtest::HomeDir()) / ("export-" + std::to_string(++counter));
    fs::create_directories(root / "out");
    lvtest::WriteAll(root / "in/pic.png", "first picture");
    // Has the file name of in/pic.png but other content, so a test can tell which of the two was
    // copied under which name.
    lvtest::WriteAll(root / "in/other/pic.png", "second picture");
    lvtest::WriteAll(root / "in/style.css", "p{}");
    lvtest::WriteAll(root / "in/app.js", "x=1");
    lvtest::WriteAll(root / "in/id_rsa", "private key");
    // The blank and the "#" have to be percent-encoded in a reference: markup reaches this file as
    // my%20pic%231.png.
    lvtest::WriteAll(root / "in/my pic#1.png", "odd name");
  }
  std::u16string Page() const { return FromUtf8((root / "out/Report.htm").string()); }
  fs::path Thicket() const { return root / "out/Report_files"; }
  // No page.htm is ever written there; the URL just supplies the directory that relative
  // references start from.
  std::u16string InUrl() const { return FromUtf8("file://" + (root / "in/page.htm").string()); }
  std::string Saved() const { return lvtest::ReadAll(root / "out/Report.htm"); }

  // Wraps the body in a small complete document and saves it as out/Report.htm. Tests that need
  // another page path call SaveHtmlToFile themselves.
  void Save(const std::string& body, IDataSource* source = nullptr, HtmlPageCallback callback = nullptr) {
    std::string html = "<html><head><title>t</title></head><body>" + body + "</body></html>";
    groundwork::SaveHtmlToFile(html.c_str(), InUrl().c_str(), source, Page().c_str(), callback);
  }

  fs::path root;
  static inline int counter = 0;
};

}  // namespace

TEST(HtmlThicket, NamesAndFolder) {
  // The folder is named after the last path component up to its first dot, not its last one:
  // a.b.htm gives a_files. Both kinds of slash separate components.
  EXPECT_EQ(groundwork::GetHtmlThicketName(u"C:\\out\\Report.htm"), u"Report_files");
  EXPECT_EQ(groundwork::GetHtmlThicketName(u"C:\\out\\a.b.htm"), u"a_files");
  EXPECT_EQ(groundwork::GetHtmlThicketName(u"/out/page"), u"page_files");
  EXPECT_EQ(groundwork::GetHtmlThicketName(u"/out/Report.final.htm"), u"Report_files");
  EXPECT_EQ(groundwork::GetHtmlThicketName(u"/out/Graph.htmWeb.htm"), u"Graph_files");

  fs::path page = fs::path(lvtest::HomeDir()) / "thicket/deep/Plan.htm";
  // Missing parent directories are made along with the folder, but the page itself is not, and the
  // result is the bare folder name rather than a path.
  EXPECT_EQ(groundwork::CreateHtmlThicket(FromUtf8(page.string()).c_str()), u"Plan_files");
  EXPECT_TRUE(fs::is_directory(page.parent_path() / "Plan_files"));
  EXPECT_FALSE(fs::exists(page));
}

// No page takes the folder another page beside it refers into (one of the same name with
// another extension, or of the same text before the first dot): it takes the name without
// its extension, then the whole name. A page that only might (its folder name is the same)
// but refers elsewhere, or a file that is no page, leaves the folder to the page.
TEST(HtmlThicket, AFolderAnotherPageUsesIsLeftToIt) {
  const fs::path folder = fs::path(lvtest::HomeDir()) / "thicket/beside";
  fs::create_directories(folder);
  const auto name = [&](const char* page) {
    return groundwork::GetHtmlThicketName(FromUtf8((folder / page).string()).c_str());
  };
  // These files must exist before the names are asked for, because the answers depend on the
  // references found inside the neighbouring pages.
  lvtest::WriteAll(folder / "ym.v1.htm", "<img src=\"ym_files/chart.png\">");
  lvtest::WriteAll(folder / "ym.v2.htm", "<img src=\"ym.v2_files/chart.png\">");
  lvtest::WriteAll(folder / "Plan.html", "<img src=\"Plan_files/a.png\">");
  lvtest::WriteAll(folder / "Plan.txt", "Plan_files/a.png");
  lvtest::WriteAll(folder / "Chart.html", "<img src=\"elsewhere/a.png\">");
  lvtest::WriteAll(folder / "my page.xhtml", "<img src=\"my%20page_files/a.png\">");
  // Both "text before the first dot" and "name without extension" give ym_files here, which
  // ym.v1.htm refers into, so the whole file name is used.
  EXPECT_EQ(name("ym.htm"), u"ym.htm_files");
  EXPECT_EQ(name("ym.v1.htm"), u"ym_files");     // its own
  EXPECT_EQ(name("ym.v2.htm"), u"ym.v2_files");  // ym_files is ym.v1's
  EXPECT_EQ(name("ym.v3.htm"), u"ym.v3_files");
  EXPECT_EQ(name("Plan.htm"), u"Plan.htm_files");
  EXPECT_EQ(name("Plan.html"), u"Plan_files");
  // Chart.html shares the name but its picture lies in "elsewhere", so Chart_files is still free.
  EXPECT_EQ(name("Chart.htm"), u"Chart_files");
  // The neighbour writes the folder as my%20page_files, so its reference has to be decoded before
  // it matches "my page_files".
  EXPECT_EQ(name("my page.htm"), u"my page.htm_files");
  // This page now claims the last fallback of Plan.htm. With Plan_files and Plan.htm_files both in
  // use, a number is appended, which is why the same name gives another result than above.
  lvtest::WriteAll(folder / "Plan.htm.htm", "<img src=\"Plan.htm_files/a.png\">");
  EXPECT_EQ(name("Plan.htm"), u"Plan.htm_files(2)");
}

TEST_F(HtmlExport, PageWithoutReferencesLeavesNoThicket) {
  // The callback adds what the repair would drop: empty spans, with and without attributes.
  Save("<p id='p'>text</p>", nullptr, [](_xmlDoc* doc, const char16_t* folder, const char16_t* name) {
    EXPECT_EQ(std::u16string(name), u"Report_files");
    EXPECT_TRUE(std::u16string(folder).ends_with(u"/out/"));
    // Relies on the shape of the parsed tree: the last child of the root is the body, and the
    // first child of the body is the paragraph.
    _xmlNode* p = xmlDocGetRootElement(doc)->last->children;
    xmlNewProp(xmlNewChild(p, p->ns, BAD_CAST "span", nullptr), BAD_CAST "class", BAD_CAST "c");
    xmlNewChild(p, p->ns, BAD_CAST "span", nullptr);
  });
  EXPECT_FALSE(fs::exists(Thicket()));
  std::string saved = Saved();
  EXPECT_TRUE(saved.starts_with("<?xml")) << saved;
  EXPECT_EQ(saved.find("<!DOCTYPE"), std::string::npos);
  // An empty span with an attribute is written with a blank inside, while one without attributes
  // is written as a self-closing tag.
  EXPECT_NE(saved.find("<span class=\"c\"> </span>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<span/>"), std::string::npos) << saved;
}

TEST_F(HtmlExport, ProjectPicturesComeFromTheDataSource) {
  CFakeDataSource source;
  // The explicit length of 10 keeps the zero byte and what follows it; without it the string would
  // end after 4 bytes and the test would not show that binary data survives.
  source.data[u"{k}"] = std::string("\x89PNG\0bytes", 10);
  // The source does hold this key, so an unchanged link shows that the key was refused and not
  // merely unknown. Taken as a path from out/Report_files, it would end at evil.png in the root.
  source.data[u"../../evil"] = "never";
  Save(
      "<img src='zid://picture/{k}'/><img src='zid://picture/{unknown}'/>"
      "<img src='zid://picture/../../evil'/><img src='zid://{k}'/>",
      &source);
  EXPECT_EQ(lvtest::ReadAll(Thicket() / "{k}.png"), source.data[u"{k}"]);
  // Four pictures leave one file: {k} is named in two forms but stored once, and the other two
  // links bring nothing.
  EXPECT_EQ(std::distance(fs::directory_iterator(Thicket()), fs::directory_iterator()), 1);
  EXPECT_FALSE(fs::exists(root / "evil.png"));
  std::string saved = Saved();
  // The braces are percent-encoded in the written reference, while the file on disk keeps them.
  EXPECT_NE(saved.find("src=\"Report_files/%7Bk%7D.png\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("src=\"zid://picture/{unknown}\""), std::string::npos);
  EXPECT_NE(saved.find("src=\"zid://picture/../../evil\""), std::string::npos);
  EXPECT_EQ(saved.find("zid://{k}"), std::string::npos);  // no "/" after the name: the name is the key
}

TEST_F(HtmlExport, FilesAreCopiedUnderDistinctEscapedNames) {
  std::string otherUrl = "file://" + (root / "in/other/pic.png").string();
  // The first and third pictures are one file, named by a relative and an absolute path. The
  // second is another file of the same name and needs a name of its own, pic-2.png.
  Save("<img src='pic.png'/><img src='" + otherUrl + "'/><img src='" + (root / "in/pic.png").string() +
       "'/><img src='my%20pic%231.png'/><img src='missing.png'/><img src='http://host/remote.png'/>");
  EXPECT_EQ(lvtest::ReadAll(Thicket() / "pic.png"), "first picture");
  EXPECT_EQ(lvtest::ReadAll(Thicket() / "pic-2.png"), "second picture");
  EXPECT_EQ(lvtest::ReadAll(Thicket() / "my pic#1.png"), "odd name");
  std::string saved = Saved();
  size_t first = saved.find("src=\"Report_files/pic.png\"");
  ASSERT_NE(first, std::string::npos) << saved;
  EXPECT_NE(saved.find("src=\"Report_files/pic.png\"", first + 1), std::string::npos);  // same source, same file
  EXPECT_NE(saved.find("src=\"Report_files/pic-2.png\""), std::string::npos);
  EXPECT_NE(saved.find("src=\"Report_files/my%20pic%231.png\""), std::string::npos);
  // Broken and remote links stay as they were, without an assertion.
  EXPECT_NE(saved.find("src=\"missing.png\""), std::string::npos);
  EXPECT_NE(saved.find("src=\"http://host/remote.png\""), std::string::npos);
}

// In the page's path and in a reference relative to the page shown, as a browser reads it.
TEST_F(HtmlExport, BackslashInThePagePathIsASeparator) {
  CFakeDataSource source;
  source.data[u"{k}"] = "project picture";
  // On Linux a backslash is an ordinary file name character, so without special treatment this
  // would name a file "out\Report.htm" in the root and Saved() would find no page.
  const std::u16string page = FromUtf8((root / "out").string() + "\\Report.htm");
  const std::string html =
      "<html><body><img src='pic.png'/><img src='zid://picture/{k}'/><img src='other\\pic.png'/></body></html>";
  groundwork::SaveHtmlToFile(html.c_str(), InUrl().c_str(), &source, page.c_str(), nullptr);
  EXPECT_EQ(lvtest::ReadAll(Thicket() / "pic.png"), "first picture");
  EXPECT_EQ(lvtest::ReadAll(Thicket() / "{k}.png"), "project picture");
  EXPECT_EQ(lvtest::ReadAll(Thicket() / "pic-2.png"), "second picture");
  EXPECT_NE(Saved().find("src=\"Report_files/pic.png\""), std::string::npos) << Saved();
  EXPECT_NE(Saved().find("src=\"Report_files/pic-2.png\""), std::string::npos) << Saved();
}

TEST_F(HtmlExport, OnlyFilesOfTheElementsKindAreCopied) {
  // A pipe has the extension of a picture but is no regular file. Opening one to read normally
  // blocks until a writer appears, so an attempt to copy it could hang the test.
  ASSERT_EQ(mkfifo((root / "in/pipe.png").c_str(), 0600), 0);
  Save(
      "<link rel='stylesheet' href='style.css'/><script src='app.js'></script>"
      "<link rel='stylesheet' href='id_rsa'/><script src='style.css'></script><img src='pipe.png'/>"
      "<img src='app.js'/>");
  EXPECT_TRUE(fs::exists(Thicket() / "style.css"));
  EXPECT_TRUE(fs::exists(Thicket() / "app.js"));
  EXPECT_FALSE(fs::exists(Thicket() / "id_rsa"));
  EXPECT_FALSE(fs::exists(Thicket() / "pipe.png"));
  std::string saved = Saved();
  EXPECT_NE(saved.find("href=\"Report_files/style.css\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("src=\"Report_files/app.js\""), std::string::npos);
  EXPECT_NE(saved.find("href=\"id_rsa\""), std::string::npos);
  // style.css is in the folder because of the link element, so the refusal of the same file as a
  // script shows just in this reference, which keeps its original text.
  EXPECT_NE(saved.find("src=\"style.css\""), std::string::npos);
  EXPECT_NE(saved.find("src=\"pipe.png\""), std::string::npos);
}

// A null page text ends the save before anything is created, neither the page nor its folder.
TEST_F(HtmlExport, NothingIsWrittenWithoutHtml) {
  groundwork::SaveHtmlToFile(nullptr, InUrl().c_str(), nullptr, Page().c_str(), nullptr);
  EXPECT_FALSE(fs::exists(root / "out/Report.htm"));
  EXPECT_FALSE(fs::exists(Thicket()));
}
