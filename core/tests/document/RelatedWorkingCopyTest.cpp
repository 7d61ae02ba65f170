/*
 * Drives the working copies of related documents against the real file system: packages are built
 * as zips in a scratch folder, their parts are extracted or source files loaded into the process
 * folder, the copies are edited, and a save writes them into another package whose part names or
 * bytes are read back. The part name and the path of the working copy are both made of the
 * object's tag and a base name taken from the link. The process folder is shared static state, so
 * the fixture forgets it before each test, and a test forgets it again when the next use has to
 * find it empty. Load or extract comes first, because IsUpdated compares against the time recorded
 * there or at the last save.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/document/RelatedWorkingCopy.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"
#include "platform/base/SafeFiles.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

// kTagText spells this value out by hand, so the two change together: the first three fields give
// 1A2B3C4D-0001-0002, and the eight bytes split into AABB and CCDDEEFF0102.
constexpr GUID kTag = {0x1A2B3C4D, 0x0001, 0x0002, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01, 0x02}};
// Differs from kTag in the first field alone. Where its text form is needed, the tests write it
// out as {99999999-0001-0002-AABB-CCDDEEFF0102}.
constexpr GUID kOtherTag = {0x99999999, 0x0001, 0x0002, {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01, 0x02}};
const std::u16string kTagText = u"{1A2B3C4D-0001-0002-AABB-CCDDEEFF0102}";
constexpr auto kWritten = CRelatedWorkingCopy::EStoredCopy::kWritten;

// The name is appended without a separator, so the folder text has to end in one. An empty name
// gives the folder itself, which one test passes as a package path.
std::string Scratch(const std::string& name) { return lvtest::ScratchFolder("related") + name; }

// The mode is set after writing, so neither the umask nor the mode of a file already there decides
// it. The path is returned to let a call be nested in an expression.
std::string WriteFile(const std::string& path, const std::string& content, mode_t mode = 0644) {
  lvtest::WriteAll(path, content);
  ::chmod(path.c_str(), mode);
  return path;
}

// A package holding the contents part and the given parts.
std::u16string MakePackage(const std::string& name, const std::vector<std::pair<std::u16string, std::string>>& parts) {
  const std::u16string path = groundwork::FromUtf8(Scratch(name));
  groundwork::CZip zip;
  EXPECT_TRUE(zip.Open(path.c_str(), false));
  // The size is passed apart from the text: "<Project/>" is 10 bytes without its terminator. This
  // part goes in first, so a package made with an empty list holds it alone, and the last name in
  // a package after a save is the part that the save added.
  EXPECT_TRUE(zip.AddPart(u"Contents.xml", "<Project/>", 10));
  for (const auto& [part, bytes] : parts)
    EXPECT_TRUE(zip.AddPart(part.c_str(), bytes.data(), static_cast<unsigned>(bytes.size())));
  // A zip gets its directory when it is closed, so the path is handed out after that and the code
  // under test finds a complete file.
  EXPECT_TRUE(zip.Close());
  return path;
}

// The names come in the order of the package's directory. Callers depend on that order, comparing
// whole lists or taking the last name.
std::vector<std::u16string> PartNames(const std::u16string& package) {
  groundwork::CUnZip zip;
  EXPECT_TRUE(zip.Open(package.c_str()));
  std::vector<std::u16string> names;
  for (int i = 0; i < zip.Count(); ++i) names.push_back(zip.GetPartName(i));
  return names;
}

// Moves the modification time forward and leaves the content alone. The shift must be at least
// zero and less than a second, since one carry is made and nothing is borrowed. A failed ASSERT
// here ends this helper, not the test that called it.
void BumpTime(const std::u16string& path, long nanoseconds) {
  struct stat st {};
  ASSERT_EQ(::stat(groundwork::ToUtf8(path).c_str(), &st), 0);
  // The first entry is the access time, which UTIME_OMIT leaves as it is; the second is the
  // modification time.
  timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
  times[1].tv_nsec += nanoseconds;
  // utimensat refuses a nanosecond field of a full second. With 999999500 in the field and a shift
  // of 1000 the sum is 1000000500, which becomes one second more and 500 nanoseconds.
  if (times[1].tv_nsec >= 1000000000) {
    times[1].tv_sec += 1;
    times[1].tv_nsec -= 1000000000;
  }
  ASSERT_EQ(::utimensat(AT_FDCWD, groundwork::ToUtf8(path).c_str(), times, 0), 0);
}

class RelatedWorkingCopyTest : public ::testing::Test {
 protected:
  // Every test starts as a new process would: the process folder is emptied on first use.
  void SetUp() override { CRelatedWorkingCopy::ForgetProcessFolder(); }
};

// Both slash and backslash end a folder part, whichever platform the link came from. HTML names,
// in any letter case, and web addresses get .mht added behind the name they have. An empty result
// means that the source leaves no usable name, as with dots or a trailing slash.
TEST_F(RelatedWorkingCopyTest, FileNamesAreSafeBaseNames) {
  struct Case {
    std::u16string source;
    std::u16string expected;
  };
  const std::vector<Case> cases = {
      {u"C:\\Projects\\Plan.xlsx", u"Plan.xlsx"},
      {u"/home/a/notes/Plan.xlsx", u"Plan.xlsx"},
      {u"\\\\server\\share\\..\\..\\evil.doc", u"evil.doc"},
      {u"/a/b/Report.HTML", u"Report.HTML.mht"},
      {u"page.htm", u"page.htm.mht"},
      {u"https://example.org/results", u"results.mht"},
      {u"https://example.org/", u".mht"},  // a home page has no file-name part
      {u"bad\nname\x01.txt", u"badname.txt"},
      {u"", u""},
      {u"..", u""},
      {u"/a/b/.", u""},
      {u"folder/", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(lvtest::Utf8(c.source));
    EXPECT_EQ(CRelatedWorkingCopy::GenerateFileName(c.source.c_str()), c.expected);
  }
  EXPECT_EQ(CRelatedWorkingCopy::GenerateFileName(nullptr), u"");

  // A long name is shortened to fit the file-name limit with its prefix, keeping its type.
  const std::u16string longName = std::u16string(300, u'\u00e9') + u".docx";
  // The limit counts bytes, not characters: this letter takes two bytes in UTF-8, so the name
  // starts at 605 bytes. The tag text and its underscore use 39, so the two bounds below leave 205
  // to 210 bytes for the fitted name, which is 100 to 102 letters and the 5 bytes of ".docx".
  const std::u16string fitted = CRelatedWorkingCopy::GenerateFileName(longName.c_str());
  // Room is left for the suffix of the file written beside the copy (".carry").
  EXPECT_LE(groundwork::ToUtf8(kTagText + u"_" + fitted).size(), 255u - 6u);
  // The lower bound catches a name that is cut much further than the limit asks for.
  EXPECT_GT(groundwork::ToUtf8(kTagText + u"_" + fitted).size(), 243u);
  EXPECT_EQ(fitted.substr(fitted.size() - 5), u".docx");
}

TEST_F(RelatedWorkingCopyTest, NamesCarryTheObjectTag) {
  EXPECT_EQ(CRelatedWorkingCopy::GenerateZipPartName(kTag, u"C:\\x\\Plan.xlsx"),
            u"RelatedDocuments/" + kTagText + u"_Plan.xlsx");
  // Without a link there is no part name at all, not a tag with nothing behind it.
  EXPECT_EQ(CRelatedWorkingCopy::GenerateZipPartName(kTag, nullptr), u"");
  const std::u16string path = CRelatedWorkingCopy::GenerateInternalLink(kTag, u"Plan.xlsx");
  const std::u16string folder = CRelatedWorkingCopy::ProcessFolder();
  EXPECT_EQ(path, folder + kTagText + u"_Plan.xlsx");
  // Two objects may link to files of the same name; the tag keeps their working copies from
  // sharing one path.
  EXPECT_NE(path, CRelatedWorkingCopy::GenerateInternalLink(kOtherTag, u"Plan.xlsx"));
  EXPECT_NE(folder.find(u"/Corvanta/Lumivane/Temporary Related Files/"), std::u16string::npos);
  struct stat st {};
  ASSERT_EQ(::lstat(groundwork::ToUtf8(folder).c_str(), &st), 0);
  // The mask drops the file type bits. What remains must give access to the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RelatedWorkingCopyTest, AStaleCopyOfAnEarlierProcessIsRemovedOnFirstUse) {
  const std::u16string stale = CRelatedWorkingCopy::GenerateInternalLink(kTag, u"Plan.xlsx");
  WriteFile(groundwork::ToUtf8(stale), "stale");
  CRelatedWorkingCopy::ForgetProcessFolder();  // a new process with the same id
  // This call is the first use after forgetting, so it is what empties the folder; the check for
  // the stale file has to come after it. The path stays the same because the process id does.
  EXPECT_EQ(CRelatedWorkingCopy::GenerateInternalLink(kTag, u"Plan.xlsx"), stale);
  EXPECT_FALSE(platform::InspectFile(groundwork::ToUtf8(stale)).exists);

  // Within one process the copies stay.
  WriteFile(groundwork::ToUtf8(stale), "current");
  // Called for its effect on the folder, not for the path: a second use must not empty it again.
  CRelatedWorkingCopy::GenerateInternalLink(kTag, u"Plan.xlsx");
  EXPECT_EQ(lvtest::ReadAll(stale), "current");
}

TEST_F(RelatedWorkingCopyTest, CopyInIsPrivateAndAnEditIsNoticed) {
  // The wide mode 0755 is chosen so that a copy inheriting it from the source would fail the check
  // for 0600 below.
  const std::string source = WriteFile(Scratch("Plan.xlsx"), "cells", 0755);
  CRelatedWorkingCopy copy;
  // The link and the file read are separate arguments: the name comes from the link, the bytes
  // from the scratch file.
  ASSERT_TRUE(copy.LoadFromFile(kTag, u"C:\\Team\\Plan.xlsx", groundwork::FromUtf8(source).c_str()));
  EXPECT_EQ(copy.GetPartName(), u"RelatedDocuments/" + kTagText + u"_Plan.xlsx");
  EXPECT_EQ(lvtest::ReadAll(copy.GetTemporaryPath()), "cells");
  struct stat st {};
  ASSERT_EQ(::stat(groundwork::ToUtf8(copy.GetTemporaryPath()).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Loading records the time of the copy it has just made, so an untouched copy does not count as
  // updated.
  EXPECT_FALSE(copy.IsUpdated(kTag, u"C:\\Team\\Plan.xlsx"));
  BumpTime(copy.GetTemporaryPath(), 1000);  // a microsecond later: still an edit
  EXPECT_TRUE(copy.IsUpdated(kTag, u"C:\\Team\\Plan.xlsx"));

  CRelatedWorkingCopy missing;
  // With an empty link the name falls back to that of the source file. The part name is set
  // although the load fails, which the next check relies on.
  EXPECT_FALSE(missing.LoadFromFile(kOtherTag, u"", groundwork::FromUtf8(Scratch("none.xlsx")).c_str()));
  EXPECT_EQ(missing.GetPartName(), u"RelatedDocuments/{99999999-0001-0002-AABB-CCDDEEFF0102}_none.xlsx");
}

TEST_F(RelatedWorkingCopyTest, AWebPageIsStoredUnderTheLinksName) {
  // The archive has a temporary name that must not reach the package. The name comes from the link
  // instead: index.html becomes index.html.mht.
  const std::string archive = WriteFile(Scratch("tmp1234.mht"), "MIME-Version: 1.0");
  CRelatedWorkingCopy copy;
  ASSERT_TRUE(copy.LoadFromFile(kTag, u"http://example.org/index.html", groundwork::FromUtf8(archive).c_str()));
  EXPECT_EQ(copy.GetPartName(), u"RelatedDocuments/" + kTagText + u"_index.html.mht");
  EXPECT_FALSE(copy.IsUpdated(kTag, u"http://example.org/index.html"));
  const std::u16string package = MakePackage("web.lvz", {});
  // No previous package is given, because the working copy made by the load supplies the bytes.
  EXPECT_EQ(copy.SaveToPackage(kTag, u"http://example.org/index.html", package.c_str(), nullptr), kWritten);
  EXPECT_EQ(PartNames(package).back(), copy.GetPartName());
}

TEST_F(RelatedWorkingCopyTest, ExtractingMakesTheCopyOnceAndNeverAnEmptyOne) {
  const std::u16string part = u"RelatedDocuments/" + kTagText + u"_Plan.xlsx";
  const std::u16string package = MakePackage("stored.lvz", {{part, "stored cells"}});
  CRelatedWorkingCopy copy;
  ASSERT_TRUE(copy.ExtractFromPackage(kTag, u"Plan.xlsx", package.c_str()));
  EXPECT_EQ(lvtest::ReadAll(copy.GetTemporaryPath()), "stored cells");
  // Extracting records the time of the new file, just as loading does.
  EXPECT_FALSE(copy.IsUpdated(kTag, u"Plan.xlsx"));

  // An existing working copy is left as the user edited it.
  WriteFile(groundwork::ToUtf8(copy.GetTemporaryPath()), "edited");
  // False here means that no file was made, not that none is there. Callers can't read it as a
  // missing copy.
  EXPECT_FALSE(copy.ExtractFromPackage(kTag, u"Plan.xlsx", package.c_str()));
  EXPECT_EQ(lvtest::ReadAll(copy.GetTemporaryPath()), "edited");

  // No such part, or no package: nothing is written and the answer is false.
  CRelatedWorkingCopy other;
  // The package does hold a Plan.xlsx, but under kTag. A lookup by file name alone would wrongly
  // find it.
  EXPECT_FALSE(other.ExtractFromPackage(kOtherTag, u"Plan.xlsx", package.c_str()));
  EXPECT_FALSE(platform::InspectFile(groundwork::ToUtf8(other.GetTemporaryPath())).exists);
  EXPECT_FALSE(other.ExtractFromPackage(kOtherTag, u"Plan.xlsx", groundwork::FromUtf8(Scratch("no.lvz")).c_str()));

  // A part that exists but is empty stays empty.
  const std::u16string emptyPart = u"RelatedDocuments/{99999999-0001-0002-AABB-CCDDEEFF0102}_Empty.txt";
  const std::u16string withEmpty = MakePackage("empty.lvz", {{emptyPart, ""}});
  CRelatedWorkingCopy empty;
  // Zero bytes are valid content, so this answer must differ from the one for a missing part.
  ASSERT_TRUE(empty.ExtractFromPackage(kOtherTag, u"Empty.txt", withEmpty.c_str()));
  EXPECT_EQ(lvtest::ReadAll(empty.GetTemporaryPath()), "");
}

// A name shortened to the limit still leaves room for the files written beside the copy:
// extracting, saving and carrying the part over all work with it.
TEST_F(RelatedWorkingCopyTest, TheLongestNameGoesTheWholeWay) {
  // The extension is long as well: 600 bytes of letters, a dot and 40 more characters. Shortening
  // has to cope with that and still give the same name in each step below.
  const std::u16string link = u"/home/u/" + std::u16string(300, u'\u00e9') + u"." + std::u16string(40, u'x');
  const std::u16string part = CRelatedWorkingCopy::GenerateZipPartName(kTag, link.c_str());
  const std::u16string stored = MakePackage("long.lvz", {{part, "long"}});
  CRelatedWorkingCopy copy;
  ASSERT_TRUE(copy.ExtractFromPackage(kTag, link.c_str(), stored.c_str()));
  EXPECT_EQ(lvtest::ReadAll(copy.GetTemporaryPath()), "long");
  const std::u16string saved = MakePackage("long-saved.lvz", {});
  EXPECT_EQ(copy.SaveToPackage(kTag, link.c_str(), saved.c_str(), stored.c_str()), kWritten);
  // The save above took its bytes from the working copy. Removing the file forces the next save to
  // take them from the stored package.
  std::remove(groundwork::ToUtf8(copy.GetTemporaryPath()).c_str());
  const std::u16string carried = MakePackage("long-carried.lvz", {});
  EXPECT_EQ(copy.SaveToPackage(kTag, link.c_str(), carried.c_str(), stored.c_str()), kWritten);
  // The part keeps exactly the name it had; a second shortening on the way would show here.
  EXPECT_EQ(PartNames(carried).back(), part);
}

TEST_F(RelatedWorkingCopyTest, SavingWritesTheWorkingCopyOrCarriesThePartOver) {
  const std::u16string part = u"RelatedDocuments/" + kTagText + u"_Plan.xlsx";
  const std::u16string previous = MakePackage("previous.lvz", {{part, "old cells"}});

  // A reopened project without a working copy carries the part over under the same name.
  CRelatedWorkingCopy reopened;
  const std::u16string carried = MakePackage("carried.lvz", {});
  ASSERT_EQ(reopened.SaveToPackage(kTag, u"Plan.xlsx", carried.c_str(), previous.c_str()), kWritten);
  EXPECT_EQ(PartNames(carried), (std::vector<std::u16string>{u"Contents.xml", part}));
  // Carrying over goes from package to package and leaves no working copy behind.
  EXPECT_FALSE(platform::InspectFile(groundwork::ToUtf8(reopened.GetTemporaryPath())).exists);

  // With a working copy, its content is saved and its time recorded.
  ASSERT_TRUE(reopened.ExtractFromPackage(kTag, u"Plan.xlsx", carried.c_str()));
  WriteFile(groundwork::ToUtf8(reopened.GetTemporaryPath()), "new cells", 0600);
  // Writing the file sets a new time already, but it could fall into the same clock tick as the
  // extraction. The shift makes the difference certain.
  BumpTime(reopened.GetTemporaryPath(), 5000);
  EXPECT_TRUE(reopened.IsUpdated(kTag, u"Plan.xlsx"));
  const std::u16string next = MakePackage("next.lvz", {});
  ASSERT_EQ(reopened.SaveToPackage(kTag, u"Plan.xlsx", next.c_str(), carried.c_str()), kWritten);
  EXPECT_FALSE(reopened.IsUpdated(kTag, u"Plan.xlsx"));
  CRelatedWorkingCopy reader;
  // The working copy still lies at the path that the reader will use, and extracting refuses to
  // replace an existing file. Emptying the folder makes the reader take its bytes from the
  // package.
  CRelatedWorkingCopy::ForgetProcessFolder();
  ASSERT_TRUE(reader.ExtractFromPackage(kTag, u"Plan.xlsx", next.c_str()));
  EXPECT_EQ(lvtest::ReadAll(reader.GetTemporaryPath()), "new cells");
}

// Nothing to carry over is no failure to write: the caller can save the rest. A file that is
// no zip at all (a project read from its bare contents) holds no part either.
TEST_F(RelatedWorkingCopyTest, AMissingPartIsToldApartAndAddsNothing) {
  const std::u16string previous = MakePackage("without.lvz", {});
  // One target serves all three rounds, so the check after the loop shows that none of them added
  // a part.
  const std::u16string target = MakePackage("target.lvz", {});
  const std::u16string damaged = groundwork::FromUtf8(WriteFile(Scratch("damaged.lvz"), "not a package"));
  CRelatedWorkingCopy copy;
  // The cast gives the list a single element type; a bare nullptr beside the pointers would keep
  // the type from being deduced.
  for (const char16_t* old : {previous.c_str(), static_cast<const char16_t*>(nullptr), damaged.c_str()})
    EXPECT_EQ(copy.SaveToPackage(kTag, u"Plan.xlsx", target.c_str(), old), CRelatedWorkingCopy::EStoredCopy::kMissing);
  EXPECT_EQ(PartNames(target), std::vector<std::u16string>{u"Contents.xml"});
}

// A previous package that is there and cannot be read may still hold the copy: the save
// fails, so that the caller keeps that file, and the new package gets nothing.
TEST_F(RelatedWorkingCopyTest, APreviousPackageThatCannotBeReadFailsTheSave) {
  const std::u16string part = u"RelatedDocuments/" + kTagText + u"_Plan.xlsx";
  const std::u16string previous = MakePackage("unreadable.lvz", {{part, "old cells"}});
  // The first four bytes are the signature of a zip entry. They set this file apart from the plain
  // text of the test above, which counts as holding no part: this one is a zip that can't be read.
  const std::u16string broken = groundwork::FromUtf8(WriteFile(Scratch("broken.lvz"), "PK\x03\x04 cut short"));
  const std::u16string folder = groundwork::FromUtf8(Scratch(""));
  const struct {
    const char* what;
    std::u16string old;
    // The state forced on the previous package. The last two cases leave it at kOpened and fail
    // because of what lies at the path.
    CRelatedWorkingCopy::EPreviousPackage open;
  } cases[] = {
      {"a package whose open fails", previous, CRelatedWorkingCopy::EPreviousPackage::kOpenFails},
      {"a zip that does not open", broken, CRelatedWorkingCopy::EPreviousPackage::kOpened},
      {"a folder", folder, CRelatedWorkingCopy::EPreviousPackage::kOpened},
  };
  for (const auto& c : cases) {
    const std::u16string target = MakePackage("target-of-unreadable.lvz", {});
    CRelatedWorkingCopy::SetPreviousPackageForTesting(c.open);
    CRelatedWorkingCopy copy;
    // EXPECT and not ASSERT, so that a failure still reaches the line that sets the static state
    // back. Otherwise the forced failure would leak into later rounds and tests.
    EXPECT_EQ(copy.SaveToPackage(kTag, u"Plan.xlsx", target.c_str(), c.old.c_str()),
              CRelatedWorkingCopy::EStoredCopy::kFailed)
        << c.what;
    CRelatedWorkingCopy::SetPreviousPackageForTesting(CRelatedWorkingCopy::EPreviousPackage::kOpened);
    EXPECT_EQ(PartNames(target), std::vector<std::u16string>{u"Contents.xml"}) << c.what;
  }
  // Once it opens again, the part is carried over.
  const std::u16string target = MakePackage("target-of-readable.lvz", {});
  CRelatedWorkingCopy copy;
  // This is the package of the first case, so its failure there came from the open and not from
  // its content.
  EXPECT_EQ(copy.SaveToPackage(kTag, u"Plan.xlsx", target.c_str(), previous.c_str()),
            CRelatedWorkingCopy::EStoredCopy::kWritten);
}

TEST_F(RelatedWorkingCopyTest, AChangedLinkStillFindsThePartLastUsed) {
  const std::u16string part = u"RelatedDocuments/" + kTagText + u"_Plan.xlsx";
  const std::u16string previous = MakePackage("renamed.lvz", {{part, "cells"}});
  CRelatedWorkingCopy copy;
  ASSERT_TRUE(copy.ExtractFromPackage(kTag, u"Plan.xlsx", previous.c_str()));
  ::unlink(groundwork::ToUtf8(copy.GetTemporaryPath()).c_str());

  // The user points the document at a file of another name; the stored copy is kept and
  // saved under the new link's name.
  const std::u16string target = MakePackage("renamed-next.lvz", {});
  // The previous package has no part named after Budget.xlsx, and the working copy is gone. The
  // save succeeds because the object remembers the part it extracted.
  ASSERT_EQ(copy.SaveToPackage(kTag, u"Budget.xlsx", target.c_str(), previous.c_str()), kWritten);
  const std::u16string renamed = u"RelatedDocuments/" + kTagText + u"_Budget.xlsx";
  EXPECT_EQ(PartNames(target), (std::vector<std::u16string>{u"Contents.xml", renamed}));
  // After the save the object has moved on to the name it has just written.
  EXPECT_EQ(copy.GetPartName(), renamed);
}

TEST_F(RelatedWorkingCopyTest, AChangedLinkKeepsTheEditsOfTheOpenWorkingCopy) {
  const std::u16string part = u"RelatedDocuments/" + kTagText + u"_Plan.xlsx";
  const std::u16string previous = MakePackage("edited.lvz", {{part, "cells"}});
  CRelatedWorkingCopy copy;
  ASSERT_TRUE(copy.ExtractFromPackage(kTag, u"Plan.xlsx", previous.c_str()));
  WriteFile(groundwork::ToUtf8(copy.GetTemporaryPath()), "edited cells", 0600);

  const std::u16string target = MakePackage("edited-next.lvz", {});
  ASSERT_EQ(copy.SaveToPackage(kTag, u"Budget.xlsx", target.c_str(), previous.c_str()), kWritten);
  // The working copy follows the link: its path is now the one made from the new name, with the
  // edited bytes in it.
  EXPECT_EQ(copy.GetTemporaryPath(), CRelatedWorkingCopy::GenerateInternalLink(kTag, u"Budget.xlsx"));
  EXPECT_EQ(lvtest::ReadAll(copy.GetTemporaryPath()), "edited cells");
  CRelatedWorkingCopy reader;
  // Without this, the copy now lying under the name Budget.xlsx would make the extraction return
  // false.
  CRelatedWorkingCopy::ForgetProcessFolder();
  ASSERT_TRUE(reader.ExtractFromPackage(kTag, u"Budget.xlsx", target.c_str()));
  EXPECT_EQ(lvtest::ReadAll(reader.GetTemporaryPath()), "edited cells");
}

}  // namespace
