/*
 * Follows a CRelatedDocument between its two forms, a plain link and a document whose file is
 * stored inside the project package. LoadStorageFromFile makes a working copy, SaveToZip puts it
 * into a package and SaveStorageToFile takes it out again. The tests use real files and packages
 * in a scratch folder, and those that need a working copy first call ForgetProcessFolder, so that
 * copies from earlier tests play no part. IsUpdated is checked by moving a copy's modification
 * time.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/document/CustomHelp.h"
#include "core/document/RelatedDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

// The expected result of each SaveToZip call here, including those for a document that has no copy
// to store.
constexpr auto kZipWritten = CRelatedDocument::EStoredCopy::kWritten;

std::u16string MakeFile(const std::string& name, const std::string& content) {
  const std::string path = lvtest::ScratchFolder("relateddoc") + name;
  lvtest::WriteAll(path, content);
  return groundwork::FromUtf8(path);
}

// Starts from a zero-byte file and gives it one small part, so that SaveToZip has a valid package
// to add to. The 4 is the byte length of "<P/>". The checks are EXPECT because gtest's ASSERT
// macros cannot be used in a function that returns a value.
std::u16string EmptyPackage(const std::string& name) {
  const std::u16string path = MakeFile(name, "");
  groundwork::CZip zip;
  EXPECT_TRUE(zip.Open(path.c_str(), false));
  EXPECT_TRUE(zip.AddPart(u"Contents.xml", "<P/>", 4));
  EXPECT_TRUE(zip.Close());
  return path;
}

TEST(RelatedDocumentTest, NewDocumentIsAnEmptyLink) {
  CRelatedDocument doc;
  EXPECT_EQ(std::u16string(doc.GetTemplateKey()), u"Related Document");
  // The base has to be named, because CPersist<CRelatedDocument> supplies an IsDirty as well.
  EXPECT_FALSE(doc.CDocument::IsDirty());
  EXPECT_FALSE(doc.GetInternalDisplay());
  EXPECT_FALSE(doc.GetInternalStorage());
  EXPECT_EQ(std::u16string(doc.GetLink()), u"");
  EXPECT_EQ(std::u16string(doc.GetStoragePath()), u"");
  EXPECT_NE(doc.GetCustomHelp(), nullptr);
  EXPECT_STREQ(CRelatedDocument::GetClassGuidString(), "4A950BB7-B82D-4f18-B805-36ACCA40D6D9");

  // Without internal storage the storage path is simply the link, so it follows SetLink at once.
  doc.SetLink(u"https://example.org/charter");
  EXPECT_EQ(std::u16string(doc.GetStoragePath()), u"https://example.org/charter");
}

// A null link equals the initial empty one, so the first three calls stay silent. Of the four
// calls that follow, the repeated SetLink changes nothing, which leaves three notices.
TEST(RelatedDocumentTest, SettersNotifyOnlyOnAChange) {
  CRuntimeManager::Instance().SetDirty(false);
  CRelatedDocument doc;
  CNotifyRecorder<CRelatedDocument> recorder;
  doc.CSubject<CRelatedDocument>::Attach(&recorder);
  doc.SetLink(nullptr);
  doc.SetInternalStorage(false);
  doc.SetInternalDisplay(false);
  EXPECT_TRUE(recorder.notices.empty());
  EXPECT_FALSE(doc.CPersist<CRelatedDocument>::IsDirty());
  doc.SetLink(u"C:\\Docs\\Plan.xlsx");
  doc.SetLink(u"C:\\Docs\\Plan.xlsx");
  doc.SetInternalStorage(true);
  doc.SetInternalDisplay(true);
  ASSERT_EQ(recorder.notices.size(), 3u);
  EXPECT_EQ(recorder.notices[0].kind, 0);
  EXPECT_EQ(recorder.notices[0].data, 0);
  EXPECT_TRUE(doc.CPersist<CRelatedDocument>::IsDirty());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());
}

// Passes one stored copy through two packages: from the source file into the first, from there
// into the second by a reopened document, and finally out to a new working copy whose content has
// to be the original "cells".
TEST(RelatedDocumentTest, StoredCopyTravelsThroughSavedPackages) {
  CRelatedWorkingCopy::ForgetProcessFolder();
  const std::u16string source = MakeFile("Plan.xlsx", "cells");
  CRelatedDocument doc;
  doc.SetLink(u"C:\\Docs\\Plan.xlsx");
  doc.SetInternalStorage(true);
  ASSERT_TRUE(doc.LoadStorageFromFile(source.c_str()));
  // The braces are kept, so they are part of the name inside the package. The tag is the
  // document's ID, which keeps two documents with the same file name apart.
  const std::u16string tag = groundwork::GUIDToString(doc.GetPersistID(), /*withoutBraces=*/false);
  EXPECT_EQ(std::u16string(doc.GetStoragePath()), doc.GenerateInternalLink(u"Plan.xlsx"));
  EXPECT_EQ(doc.GenerateZipPartName(u"Plan.xlsx"), u"RelatedDocuments/" + tag + u"_Plan.xlsx");
  EXPECT_FALSE(doc.IsUpdated());
  const std::u16string first = EmptyPackage("first.lvz");
  ASSERT_EQ(doc.SaveToZip(first.c_str(), nullptr), kZipWritten);
  EXPECT_FALSE(doc.SaveStorageToFile(first.c_str()));  // the working copy exists

  // Saved and reopened: the document reads back with the same identity and no copy yet.
  const std::string xml = SaveToContentsXml(doc);
  CRelatedWorkingCopy::ForgetProcessFolder();
  CRelatedDocument reopened;
  ASSERT_TRUE(LoadFromContentsXml(reopened, xml));
  EXPECT_EQ(reopened.GetPersistID(), doc.GetPersistID());
  EXPECT_TRUE(reopened.GetInternalStorage());
  EXPECT_EQ(std::u16string(reopened.GetLink()), u"C:\\Docs\\Plan.xlsx");
  const std::u16string second = EmptyPackage("second.lvz");
  // The reopened document has no working copy, so the content can only come from the first
  // package, given as the second argument. Extracting from the second package afterwards proves
  // that it arrived there.
  ASSERT_EQ(reopened.SaveToZip(second.c_str(), first.c_str()), kZipWritten);
  ASSERT_TRUE(reopened.SaveStorageToFile(second.c_str()));
  EXPECT_EQ(lvtest::ReadAll(reopened.GetStoragePath()), "cells");

  // Edited by another program: the project becomes dirty.
  CRuntimeManager::Instance().SetDirty(false);
  struct stat st {};
  ASSERT_EQ(::stat(groundwork::ToUtf8(reopened.GetStoragePath()).c_str(), &st), 0);
  // Moves the modification time more than a second ahead and leaves the access time alone. The
  // change is then visible without waiting, even where file times hold whole seconds. The content
  // stays the same, so it is the time that IsUpdated reacts to.
  timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 2, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, groundwork::ToUtf8(reopened.GetStoragePath()).c_str(), times, 0), 0);
  EXPECT_TRUE(reopened.IsUpdated());
  EXPECT_TRUE(CRuntimeManager::Instance().IsDirty());

  // A link-only document adds nothing and fails nothing.
  CRelatedDocument linkOnly;
  linkOnly.SetLink(u"http://example.org/");
  EXPECT_EQ(linkOnly.SaveToZip(second.c_str(), first.c_str()), kZipWritten);
  EXPECT_FALSE(linkOnly.SaveStorageToFile(second.c_str()));
}

// The working copy is touched exactly as in the test above, where IsUpdated answered true. Here
// internal storage is switched off before saving, so the leftover copy no longer counts.
TEST(RelatedDocumentTest, ACopyLeftFromStoringIsNotEditedAgainOnceTheDocumentIsALink) {
  CRelatedWorkingCopy::ForgetProcessFolder();
  CRuntimeManager::Instance().SetDirty(false);
  const std::u16string source = MakeFile("Budget.xlsx", "rows");
  CRelatedDocument doc;
  doc.SetLink(u"/home/user/Budget.xlsx");
  doc.SetInternalStorage(true);
  ASSERT_TRUE(doc.LoadStorageFromFile(source.c_str()));
  // The user edits the working copy, then makes the document a plain link and saves.
  const std::string copy = groundwork::ToUtf8(doc.GetStoragePath());
  struct stat st {};
  ASSERT_EQ(::stat(copy.c_str(), &st), 0);
  timespec times[2] = {{0, UTIME_OMIT}, {st.st_mtim.tv_sec + 2, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, copy.c_str(), times, 0), 0);
  doc.SetInternalStorage(false);
  const std::u16string package = EmptyPackage("budget.lvz");
  EXPECT_EQ(doc.SaveToZip(package.c_str(), nullptr), kZipWritten);
  // Switching internal storage off has marked the manager dirty, so the flag is cleared here. What
  // the last check sees can then come only from IsUpdated.
  CRuntimeManager::Instance().SetDirty(false);
  // Closing the saved project asks nothing.
  EXPECT_FALSE(doc.IsUpdated());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
}

// This link ends in a slash and so has no file name to offer. The part name is still valid: the
// tag, an underscore and directly after it .mht, with nothing taken from the archive's name
// tmp5678.
TEST(RelatedDocumentTest, AWebSitesHomePageCanBeStored) {
  CRelatedWorkingCopy::ForgetProcessFolder();
  const std::u16string archive = MakeFile("tmp5678.mht", "MIME-Version: 1.0");
  CRelatedDocument doc;
  doc.SetLink(u"https://example.org/");
  doc.SetInternalStorage(true);
  EXPECT_TRUE(doc.LoadStorageFromFile(archive.c_str()));
  const std::u16string tag = groundwork::GUIDToString(doc.GetPersistID(), /*withoutBraces=*/false);
  EXPECT_EQ(doc.GenerateZipPartName(doc.GetLink()), u"RelatedDocuments/" + tag + u"_.mht");
  const std::u16string package = EmptyPackage("home.lvz");
  EXPECT_EQ(doc.SaveToZip(package.c_str(), nullptr), kZipWritten);
}

// Here source and target are the same file. A plain copy would empty the target on opening it for
// writing, before anything was read, so the call has to succeed and leave "agreed" in place.
TEST(RelatedDocumentTest, ChoosingTheWorkingCopyAgainKeepsItsContent) {
  CRelatedWorkingCopy::ForgetProcessFolder();
  const std::u16string source = MakeFile("Minutes.txt", "agreed");
  CRelatedDocument doc;
  doc.SetLink(u"/home/user/Minutes.txt");
  doc.SetInternalStorage(true);
  ASSERT_TRUE(doc.LoadStorageFromFile(source.c_str()));
  const std::u16string copy = doc.GetStoragePath();
  EXPECT_TRUE(doc.LoadStorageFromFile(copy.c_str()));
  EXPECT_EQ(lvtest::ReadAll(copy), "agreed");
  // A source that cannot be read leaves the working copy as it was.
  EXPECT_FALSE(doc.LoadStorageFromFile(u"/nonexistent/Minutes.txt"));
  EXPECT_EQ(lvtest::ReadAll(copy), "agreed");
}

}  // namespace
