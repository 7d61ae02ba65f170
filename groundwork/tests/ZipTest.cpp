#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "groundwork/StringUtil.h"
#include "groundwork/Zip.h"
#include "platform/base/DateTime.h"
#include "testkit/TestFiles.h"

using groundwork::CUnZip;
using groundwork::CZip;
using groundwork::FromUtf8;

namespace {

std::u16string U(const std::string& text) { return FromUtf8(text); }

// A scratch folder holding the given files, for the outside zip tool.
std::string MakeFolder(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
  const std::string folder = lvtest::FreshPath(name);
  for (const auto& [file, content] : files) lvtest::WriteAll(folder + "/" + file, content);
  return folder;
}

std::string ReadPart(CUnZip& unzip, const std::u16string& name) {
  const int index = unzip.GetPartIndex(name.c_str());
  if (index < 0) return "<missing>";
  std::string data(static_cast<std::size_t>(unzip.GetPartSize(index)), '\0');
  const int read = unzip.GetPart(index, data.data(), static_cast<int>(data.size()));
  return read == static_cast<int>(data.size()) ? data : "<read " + std::to_string(read) + ">";
}

// Text a little compressible and larger than the 1 MiB copy buffer.
std::string LargeText() {
  std::string text;
  for (int i = 0; text.size() < 2'500'000; ++i) text += "line " + std::to_string(i * 7919 % 100003) + "\n";
  return text;
}

// Pins the local time that part time stamps take.
class ScopedLocalTime {
 public:
  explicit ScopedLocalTime(SYSTEMTIME time)
      : m_previous(platform::SetLocalTimeSourceForTesting([time] { return time; })) {}
  ~ScopedLocalTime() { platform::SetLocalTimeSourceForTesting(m_previous); }

 private:
  platform::LocalTimeSource m_previous;
};

}  // namespace

TEST(ZipTest, WritesPartsThatReadBackAndPassOutsideTools) {
  const std::string path = lvtest::FreshPath("parts.zip");
  const std::string large = LargeText();
  const std::string source = lvtest::Scratch("large-source.txt");
  lvtest::WriteAll(source, large);
  const std::string nonAscii = "RelatedDocuments/{0A}_Übersicht €.txt";
  {
    ScopedLocalTime pinned({2024, 3, 0, 9, 14, 25, 37, 500});
    CZip zip;
    ASSERT_TRUE(zip.Open(U(path).c_str(), false));
    EXPECT_FALSE(zip.Open(U(path).c_str(), false)) << "a second Open must not disturb the open archive";
    EXPECT_TRUE(zip.AddPart(u"Contents.xml", "<Package/>", 10));
    EXPECT_TRUE(zip.AddPart(u"Empty", nullptr, 0));
    EXPECT_TRUE(zip.AddPart(U(nonAscii).c_str(), "abc", 3));
    EXPECT_TRUE(zip.AddPartFromFile(u"Large.txt", U(source).c_str()));
    EXPECT_TRUE(zip.Close());
    EXPECT_FALSE(zip.Close());
    EXPECT_FALSE(zip.AddPart(u"After", "x", 1)) << "adds need an open archive";
  }

  CUnZip unzip;
  ASSERT_TRUE(unzip.Open(U(path).c_str()));
  ASSERT_EQ(unzip.Count(), 4);
  EXPECT_EQ(unzip.GetPartName(2), U(nonAscii));
  EXPECT_EQ(unzip.GetPartSize(1), 0);
  EXPECT_EQ(ReadPart(unzip, u"Contents.xml"), "<Package/>");
  EXPECT_EQ(ReadPart(unzip, U(nonAscii)), "abc");
  EXPECT_EQ(ReadPart(unzip, u"Large.txt"), large);

  if (!lvtest::RequireTool("unzip") || !lvtest::RequireTool("python3")) return;
  EXPECT_NE(lvtest::RunTool("unzip -t '" + path + "'").find("No errors detected"), std::string::npos);
  EXPECT_EQ(lvtest::RunTool("unzip -p '" + path + "' Large.txt"), large);
  // Method, flags, extra fields and time stamps as Python's zipfile sees them. The time is
  // stored to two seconds, so 37 s reads back as 36 s.
  const std::string listing = lvtest::RunTool(
      "python3 -c \"import zipfile,sys\n"
      "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
      " print(i.compress_type, i.flag_bits & 0x800, len(i.extra), len(i.comment), i.external_attr, i.date_time)\" '" +
      path + "'");
  const std::string entry = "8 0 0 0 0 (2024, 3, 9, 14, 25, 36)\n";
  EXPECT_EQ(listing, entry + entry + entry + entry);
}

TEST(ZipTest, OpenForAppendNeedsAnExistingZipFile) {
  const std::string path = lvtest::FreshPath("append.zip");
  CZip zip;
  EXPECT_FALSE(zip.Open(U(path).c_str(), true));
  EXPECT_FALSE(std::filesystem::exists(path));
  lvtest::WriteAll(path, "not a zip file");
  EXPECT_FALSE(zip.Open(U(path).c_str(), true));

  ASSERT_TRUE(zip.Open(U(path).c_str(), false)) << "append false replaces the file";
  EXPECT_TRUE(zip.AddPart(u"First", "1", 1));
  EXPECT_TRUE(zip.Close());
  ASSERT_TRUE(zip.Open(U(path).c_str(), true));
  EXPECT_TRUE(zip.AddPart(u"Second", "2", 1));
  EXPECT_TRUE(zip.Close());

  CUnZip unzip;
  ASSERT_TRUE(unzip.Open(U(path).c_str()));
  ASSERT_EQ(unzip.Count(), 2);
  EXPECT_EQ(unzip.GetPartName(0), u"First");
  EXPECT_EQ(ReadPart(unzip, u"Second"), "2");
}

TEST(ZipTest, MissingSourceFileLeavesAnEmptyPart) {
  const std::string path = lvtest::FreshPath("missing-source.zip");
  CZip zip;
  ASSERT_TRUE(zip.Open(U(path).c_str(), false));
  EXPECT_FALSE(zip.AddPartFromFile(u"Ghost", U(lvtest::Scratch("no-such-file")).c_str()));
  EXPECT_TRUE(zip.Close());

  CUnZip unzip;
  ASSERT_TRUE(unzip.Open(U(path).c_str()));
  ASSERT_EQ(unzip.Count(), 1);
  EXPECT_EQ(unzip.GetPartName(0), u"Ghost");
  EXPECT_EQ(unzip.GetPartSize(0), 0);
}

// A streamed part holds exactly the pieces its producer wrote (pieces of any size, one
// larger than the copy buffer among them); a producer that fails, or whose piece the part
// refuses, gives false.
TEST(ZipTest, StreamedPartsHoldTheirPiecesAndReportFailures) {
  const std::string path = lvtest::FreshPath("streamed.zip");
  const std::string large = LargeText();
  CZip zip;
  ASSERT_TRUE(zip.Open(U(path).c_str(), false));
  EXPECT_TRUE(zip.AddPartStreamed(u"Streamed", [&](const CZip::PartWriter& write) {
    return write("head ", 5) && write(nullptr, 0) && write(large.data(), large.size()) && write(" tail", 5);
  }));
  EXPECT_TRUE(zip.AddPartStreamed(u"Empty", [](const CZip::PartWriter&) { return true; }));
  EXPECT_FALSE(zip.AddPartStreamed(u"Failed", [](const CZip::PartWriter& write) { return write("x", 1) && false; }));
  bool refused = false;
  EXPECT_FALSE(zip.AddPartStreamed(u"NoBytes", [&](const CZip::PartWriter& write) {
    refused = !write(nullptr, 3);
    return write("x", 1);  // nothing more is taken after a refusal
  }));
  EXPECT_TRUE(refused);
  EXPECT_TRUE(zip.Close());

  CUnZip unzip;
  ASSERT_TRUE(unzip.Open(U(path).c_str()));
  EXPECT_EQ(ReadPart(unzip, u"Streamed"), "head " + large + " tail");
  EXPECT_EQ(ReadPart(unzip, u"Empty"), "");
}

// The names in a folder: nothing may be added by a save that does not complete.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Bytes that the child has written into a file of the folder, as seen through its open
// descriptors; -1 once it is gone.
long long BytesWrittenBy(pid_t child, const std::string& folder) {
  const std::string fds = "/proc/" + std::to_string(child) + "/fd/";
  std::error_code error;
  long long most = 0;
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
    struct stat info {};
    if (target.rfind(folder, 0) == 0 && ::stat(entry.path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
      most = std::max<long long>(most, info.st_size);
  }
  return error && most == 0 ? -1 : most;
}

// A package save killed part way (the child copies a part from a pipe that the test feeds
// and then keeps waiting) leaves the old package byte for byte and nothing beside it; so
// does a package that is discarded instead of closed.
TEST(ZipTest, AnUnfinishedPackageNeverReplacesTheOldOne) {
  const std::string folder = std::filesystem::canonical(lvtest::Scratch("")).string() + "/unfinished/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string package = folder + "project.lvp";
  {
    CZip zip;
    ASSERT_TRUE(zip.Open(U(package).c_str(), false));
    ASSERT_TRUE(zip.AddPart(u"Contents.xml", "old", 3));
    ASSERT_TRUE(zip.Close());
  }
  const std::string oldBytes = lvtest::ReadAll(package);
  const auto names = Names(folder);

  {
    CZip zip;
    ASSERT_TRUE(zip.Open(U(package).c_str(), false));
    EXPECT_TRUE(zip.AddPart(u"Contents.xml", "new", 3));
    zip.Discard();
    EXPECT_FALSE(zip.Close());
  }
  EXPECT_TRUE(lvtest::ReadAll(package) == oldBytes) << "the old package stays byte for byte";
  EXPECT_EQ(Names(folder), names);

  const std::string pipe = lvtest::FreshPath("unfinished-source");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    CZip zip;
    const bool opened = zip.Open(U(package).c_str(), false);
    ::_exit(opened && zip.AddPartFromFile(u"Contents.xml", U(pipe).c_str()) ? 0 : 1);
  }
  // Random bytes, three copy buffers' worth: the child compresses and writes what it read
  // and then waits for more, which never comes.
  std::string noise(3 << 20, '\0');
  uint32_t state = 7;
  for (char& c : noise) c = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int feed = -1;
  std::size_t fed = 0;
  long long written = 0;
  while (std::chrono::steady_clock::now() < deadline && written < (1 << 20)) {
    if (feed < 0) feed = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // once the child reads
    if (feed >= 0 && fed < noise.size()) {
      const ssize_t n = ::write(feed, noise.data() + fed, noise.size() - fed);
      if (n > 0) fed += static_cast<std::size_t>(n);
    }
    written = BytesWrittenBy(child, folder);
    if (written < 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_GE(written, 1 << 20) << "the child must be stopped in the middle of its write";
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  if (feed >= 0) ::close(feed);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_TRUE(lvtest::ReadAll(package) == oldBytes) << "the old package stays byte for byte";
  EXPECT_EQ(Names(folder), names) << "the killed save leaves nothing behind";
}

TEST(ZipTest, LookupByNameIsExactAndFindsTheFirst) {
  const std::string path = lvtest::FreshPath("names.zip");
  const std::string longName = "Folder/" + std::string(700, 'n') + ".xml";  // beyond 512 bytes
  {
    CZip zip;
    ASSERT_TRUE(zip.Open(U(path).c_str(), false));
    zip.AddPart(u"Contents.xml", "first", 5);
    zip.AddPart(u"Contents.xml", "second", 6);
    zip.AddPart(U(longName).c_str(), "long", 4);
    zip.Close();
  }
  CUnZip unzip;
  EXPECT_EQ(unzip.Count(), 0);
  EXPECT_EQ(unzip.GetPartIndex(u"Contents.xml"), -1) << "nothing open";
  ASSERT_TRUE(unzip.Open(U(path).c_str()));
  EXPECT_FALSE(unzip.Open(U(path).c_str()));
  EXPECT_EQ(unzip.GetPartIndex(u"Contents.xml"), 0);
  EXPECT_EQ(ReadPart(unzip, u"Contents.xml"), "first");
  EXPECT_EQ(unzip.GetPartIndex(u"contents.xml"), -1);
  EXPECT_EQ(unzip.GetPartIndex(u"Contents"), -1);
  EXPECT_EQ(unzip.GetPartIndex(nullptr), -1);
  EXPECT_EQ(unzip.GetPartIndex(U(longName).c_str()), 2);

  for (int bad : {-1, 3}) {
    EXPECT_FALSE(unzip.GoToPart(bad));
    EXPECT_EQ(unzip.GetPartName(bad), u"");
    EXPECT_EQ(unzip.GetPartSize(bad), 0);
    char byte;
    EXPECT_EQ(unzip.GetPart(bad, &byte, 1), 0);
  }
  EXPECT_TRUE(unzip.GoToPart(2));

  char small[4];
  EXPECT_EQ(unzip.GetPart(1, small, 4), 4);
  EXPECT_EQ(std::string(small, 4), "seco");

  EXPECT_TRUE(unzip.Close());
  EXPECT_FALSE(unzip.Close());
  EXPECT_EQ(unzip.Count(), 0);
  EXPECT_FALSE(unzip.GoToPart(0));
}

TEST(ZipTest, SavesPartsToFiles) {
  const std::string path = lvtest::FreshPath("save.zip");
  const std::string large = LargeText();
  {
    CZip zip;
    ASSERT_TRUE(zip.Open(U(path).c_str(), false));
    zip.AddPart(u"Large.txt", large.data(), static_cast<unsigned>(large.size()));
    zip.Close();
  }
  CUnZip unzip;
  ASSERT_TRUE(unzip.Open(U(path).c_str()));
  const std::string target = lvtest::FreshPath("saved.txt");
  EXPECT_TRUE(unzip.SavePartToFile(0, U(target).c_str()));
  EXPECT_EQ(lvtest::ReadAll(target), large);
  EXPECT_FALSE(unzip.SavePartToFile(0, U(lvtest::Scratch("no-such-folder/saved.txt")).c_str()));
  EXPECT_FALSE(unzip.SavePartToFile(1, U(target).c_str()));
}

// Archives of Info-ZIP and Python's zipfile: compression levels, stored parts, data
// descriptors of a streamed archive, zip64 records and comments.
TEST(ZipTest, ReadsArchivesOfOtherTools) {
  if (!lvtest::RequireTool("zip") || !lvtest::RequireTool("python3")) return;
  const std::string folder = MakeFolder("tool-input", {{"a.txt", "alpha\n"}, {"sub/b.xml", "<b/>"}});
  const std::string large = LargeText();
  lvtest::WriteAll(folder + "/large.txt", large);
  struct Case {
    const char* name;
    std::string command;
  };
  const std::string out = lvtest::Scratch("tool-");
  const Case cases[] = {
      {"zip -r", "cd '" + folder + "' && zip -qr '" + out + "r.zip' a.txt sub large.txt"},
      {"zip -0", "cd '" + folder + "' && zip -q0r '" + out + "0.zip' a.txt sub large.txt"},
      {"zip -9 with comments", "cd '" + folder + "' && zip -q9r '" + out +
                                   "9.zip' a.txt sub large.txt && echo note |"
                                   " zip -qz '" +
                                   out + "9.zip'"},
      // Written to a pipe: every part has a data descriptor after its bytes.
      {"streamed", "cd '" + folder + "' && zip -qr - a.txt sub large.txt | cat > '" + out + "s.zip'"},
      {"zip64",
       "python3 -c \"import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED,"
       "allowZip64=True)\nfor n,d in [('a.txt',b'alpha\\n'),('sub/b.xml',b'<b/>')]:\n with z.open(n,'w',"
       "force_zip64=True) as f: f.write(d)\nz.comment=b'archive comment'\nz.close()\" '" +
           out + "64.zip'"},
  };
  const char* files[] = {"r", "0", "9", "s", "64"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string path = out + files[i] + ".zip";
    std::filesystem::remove(path);
    ASSERT_EQ(std::system(cases[i].command.c_str()), 0);
    CUnZip unzip;
    ASSERT_TRUE(unzip.Open(U(path).c_str()));
    EXPECT_EQ(ReadPart(unzip, u"a.txt"), "alpha\n");
    EXPECT_EQ(ReadPart(unzip, u"sub/b.xml"), "<b/>");
    if (std::string(files[i]) != "64") {
      EXPECT_EQ(ReadPart(unzip, u"large.txt"), large);
    }
  }
}

TEST(ZipTest, ReportsDamagedParts) {
  if (!lvtest::RequireTool("zip")) return;
  // A stored part whose bytes no longer match its CRC.
  const std::string folder = MakeFolder("crc-input", {{"FileVersion", "{11111111-2222-3333-4444-555555555555}"}});
  const std::string path = lvtest::FreshPath("crc.zip");
  ASSERT_EQ(std::system(("cd '" + folder + "' && zip -q0 '" + path + "' FileVersion").c_str()), 0);
  std::string bytes = lvtest::ReadAll(path);
  const auto at = bytes.find("{1111");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 1] = '9';
  lvtest::WriteAll(path, bytes);

  CUnZip unzip;
  ASSERT_TRUE(unzip.Open(U(path).c_str()));
  char buffer[64];
  EXPECT_LT(unzip.GetPart(0, buffer, sizeof buffer), 0) << "a whole read with a wrong CRC is an error";
  EXPECT_EQ(unzip.GetPart(0, buffer, 4), 4) << "a partial read cannot check the CRC";
  EXPECT_FALSE(unzip.SavePartToFile(0, U(lvtest::FreshPath("crc-out")).c_str()));

  // A truncated archive has no directory to read.
  const std::string cut = lvtest::FreshPath("cut.zip");
  lvtest::WriteAll(cut, bytes.substr(0, bytes.size() / 2));
  CUnZip broken;
  EXPECT_FALSE(broken.Open(U(cut).c_str()));
  EXPECT_FALSE(broken.Open(U(lvtest::Scratch("no-such.zip")).c_str()));

  // A directory that breaks off part-way keeps the parts before the break; a size beyond
  // the range of an int is reported as -1.
  const std::string three = lvtest::FreshPath("three.zip");
  {
    CZip zip;
    ASSERT_TRUE(zip.Open(U(three).c_str(), false));
    for (const char16_t* name : {u"a", u"b", u"c"}) zip.AddPart(name, "x", 1);
    ASSERT_TRUE(zip.Close());
  }
  bytes = lvtest::ReadAll(three);
  const std::size_t first = bytes.find("PK\x01\x02");
  ASSERT_NE(first, std::string::npos);
  for (int i = 0; i < 4; ++i) bytes[first + 24 + i] = "\x00\x00\x00\x80"[i];  // uncompressed size 2 GiB
  const std::size_t last = bytes.rfind("PK\x01\x02");
  bytes[last + 1] = 'X';
  lvtest::WriteAll(three, bytes);
  CUnZip partial;
  ASSERT_TRUE(partial.Open(U(three).c_str()));
  EXPECT_EQ(partial.Count(), 2);
  EXPECT_EQ(partial.GetPartIndex(u"c"), -1);
  EXPECT_EQ(partial.GetPartSize(0), -1);
  EXPECT_EQ(partial.GetPartSize64(0), 0x80000000u);
  EXPECT_EQ(ReadPart(partial, u"b"), "x");
}

// Parts whose sizes no deflate stream can give are not read whole: up to 16 MiB any
// expansion, beyond it at most deflate's 1,032 : 1; never beyond the cap.
TEST(ZipTest, PartsThatExpandBeyondWhatDeflateGivesDoNotFitInMemory) {
  constexpr uint64_t kFree = CUnZip::kFreeExpansion;
  constexpr uint64_t kGiB = uint64_t(1) << 30;
  const struct {
    uint64_t size, compressed;
    bool fits;
  } cases[] = {
      // clang-format off
      {kFree, 1, true},             {kFree + 1032, 1, true},            {kFree + 1033, 1, false},
      {kGiB, kGiB / 2000, false},    {40 << 20, 500 << 10, true},        {kGiB, kGiB / 1000, true},
      {30400000, 73000, true},      {kGiB, kGiB / 10, true},            {~uint64_t(0), ~uint64_t(0), true},
      {0, 0, true},
      // clang-format on
  };
  for (const auto& c : cases)
    EXPECT_EQ(CUnZip::ExpansionFits(c.size, c.compressed), c.fits) << c.size << " " << c.compressed;

  const std::string path = lvtest::FreshPath("fits.zip");
  const std::string zeros(1 << 20, '\0');
  {
    CZip zip;
    ASSERT_TRUE(zip.Open(U(path).c_str(), false));
    zip.AddPart(u"zeros.bin", zeros.data(), static_cast<unsigned>(zeros.size()));
    zip.Close();
  }
  CUnZip unzip;
  ASSERT_TRUE(unzip.Open(U(path).c_str()));
  EXPECT_GT(unzip.GetPartSize64(0), 500 * unzip.GetCompressedSize64(0));
  EXPECT_TRUE(unzip.FitsInMemory(0, zeros.size())) << "within the first 16 MiB";
  EXPECT_FALSE(unzip.FitsInMemory(0, zeros.size() - 1)) << "but never beyond the cap";
  EXPECT_FALSE(unzip.FitsInMemory(1, kGiB));
  EXPECT_EQ(unzip.GetCompressedSize64(1), 0u);
  std::string bytes;
  EXPECT_TRUE(unzip.ReadPart(0, bytes, zeros.size()));
  EXPECT_TRUE(bytes == zeros);
  EXPECT_FALSE(unzip.ReadPart(0, bytes, zeros.size() - 1));
  EXPECT_TRUE(bytes.empty());
}

// What the writer packs at deflate's best ratio, beyond the first 16 MiB, reads back whole.
TEST(ZipTest, TheReaderTakesWhatTheWriterPacksAtItsBestRatio) {
  const std::string path = lvtest::FreshPath("dense.zip");
  const std::string run(32 << 20, 'a');
  {
    CZip zip;
    ASSERT_TRUE(zip.Open(U(path).c_str(), false));
    ASSERT_TRUE(zip.AddPart(u"Contents.xml", run.data(), static_cast<unsigned>(run.size())));
    ASSERT_TRUE(zip.Close());
  }
  CUnZip unzip;
  ASSERT_TRUE(unzip.Open(U(path).c_str()));
  EXPECT_GT(unzip.GetPartSize64(0), 1000 * unzip.GetCompressedSize64(0));
  std::string bytes;
  EXPECT_TRUE(unzip.ReadPart(0, bytes, uint64_t(1) << 30));
  EXPECT_TRUE(bytes == run);
}

// A package of a few kilobytes whose directory claims a gigabyte for its one part (and a
// compressed size to match): reading the part fails once the real data ends, and the
// claim never sized a buffer.
TEST(ZipTest, ASizeTheDirectoryClaimsNeverSizesTheRead) {
  CUnZip unzip;
  ASSERT_TRUE(unzip.Open(U(lvtest::DataFile("size-claim.zip")).c_str()));
  ASSERT_GT(unzip.GetPartSize64(0), uint64_t(1) << 29);
  std::string bytes;
  EXPECT_FALSE(unzip.ReadPart(0, bytes, uint64_t(1) << 30));
  EXPECT_TRUE(bytes.empty());
  EXPECT_LT(bytes.capacity(), std::size_t(1) << 20);
}

// A deflated part of the ratio a project's text packs to is read in one call: it reads back
// as written, and a directory whose CRC or size does not match it fails the read as the
// stream reader fails it.
TEST(ZipTest, AWholeInflatedPartPassesTheSameChecks) {
  std::string text;
  for (int i = 0; i < 20000; ++i)
    text += "<Task id=\"" + std::to_string(i * 7919 % 100003) + "\"><Subject>Task</Subject></Task>\n";
  const std::string path = lvtest::FreshPath("whole.zip");
  {
    CZip zip;
    ASSERT_TRUE(zip.Open(U(path).c_str(), false));
    ASSERT_TRUE(zip.AddPart(u"Contents.xml", text.data(), static_cast<unsigned>(text.size())));
    ASSERT_TRUE(zip.Close());
  }
  const std::string packed = lvtest::ReadAll(path);
  const std::size_t entry = packed.find("PK\x01\x02");
  ASSERT_NE(entry, std::string::npos);
  const struct {
    const char* what;
    std::size_t offset;  // in the directory entry; none (0) leaves it as written
    bool reads;
  } cases[] = {{"as written", 0, true}, {"another CRC", 16, false}, {"another size", 24, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = packed;
    if (c.offset != 0) ++bytes[entry + c.offset];
    const std::string changed = lvtest::FreshPath("whole-changed.zip");
    lvtest::WriteAll(changed, bytes);
    CUnZip unzip;
    ASSERT_TRUE(unzip.Open(U(changed).c_str()));
    ASSERT_LT(unzip.GetPartSize64(0), 64 * unzip.GetCompressedSize64(0));
    ASSERT_GT(unzip.GetPartSize64(0), 4 * unzip.GetCompressedSize64(0));
    std::string read;
    EXPECT_EQ(unzip.ReadPart(0, read, uint64_t(1) << 30), c.reads);
    EXPECT_EQ(read == text, c.reads);
    EXPECT_EQ(read.empty(), !c.reads);
  }
}

namespace {

// Sets the local-header offset of every central directory entry after the first to that
// of the first part: all parts then read the first part's bytes.
void PointEveryPartAtTheFirst(const std::string& path) {
  std::string bytes = lvtest::ReadAll(path);
  std::size_t entry = bytes.find("PK\x01\x02");
  ASSERT_NE(entry, std::string::npos);
  const std::string first = bytes.substr(entry + 42, 4);
  for (entry = bytes.find("PK\x01\x02", entry + 4); entry != std::string::npos;
       entry = bytes.find("PK\x01\x02", entry + 4))
    bytes.replace(entry + 42, 4, first);
  lvtest::WriteAll(path, bytes);
}

}  // namespace

// Parts whose stored bytes overlap would let a small archive expand the same bytes many
// times: such an archive is refused, as is one whose parts claim more bytes than the file
// holds. Parts that cannot be opened take no part in the check.
TEST(ZipTest, ArchivesWhosePartsOverlapAreRefused) {
  const std::string same(100000, 'z');
  auto write = [&](const std::string& name, int parts) {
    const std::string path = lvtest::FreshPath(name);
    CZip zip;
    EXPECT_TRUE(zip.Open(U(path).c_str(), false));
    for (int i = 0; i < parts; ++i)
      zip.AddPart(U("p" + std::to_string(i % 10)).c_str(), same.data(), static_cast<unsigned>(same.size()));
    EXPECT_TRUE(zip.Close());
    return path;
  };
  const std::string honest = write("honest.zip", 10);
  CUnZip unzip;
  ASSERT_TRUE(unzip.Open(U(honest).c_str()));
  EXPECT_EQ(unzip.Count(), 10);
  unzip.Close();

  const std::string overlapping = write("overlapping.zip", 10);
  PointEveryPartAtTheFirst(overlapping);
  EXPECT_FALSE(unzip.Open(U(overlapping).c_str()));
  EXPECT_EQ(unzip.Count(), 0);

  // A compressed size beyond the end of the file, in both headers of the part.
  const std::string claiming = write("claiming.zip", 1);
  std::string bytes = lvtest::ReadAll(claiming);
  bytes.replace(bytes.find("PK\x03\x04") + 18, 4, std::string("\xFF\xFF\xFF\x0F", 4));
  bytes.replace(bytes.find("PK\x01\x02") + 20, 4, std::string("\xFF\xFF\xFF\x0F", 4));
  lvtest::WriteAll(claiming, bytes);
  EXPECT_FALSE(unzip.Open(U(claiming).c_str()));
  EXPECT_TRUE(unzip.Open(U(honest).c_str())) << "the object opens again after a refusal";
}

// Copying a part allocates one buffer no larger than the part: an archive of thousands
// of empty parts is copied part by part at the cost of its bytes.
TEST(ZipTest, ManySmallPartsAreSavedToFiles) {
  const std::string path = lvtest::FreshPath("many.zip");
  {
    CZip zip;
    ASSERT_TRUE(zip.Open(U(path).c_str(), false));
    for (int i = 0; i < 3000; ++i) zip.AddPart(U("e" + std::to_string(i)).c_str(), "x", i % 2);
    ASSERT_TRUE(zip.Close());
  }
  CUnZip unzip;
  ASSERT_TRUE(unzip.Open(U(path).c_str()));
  ASSERT_EQ(unzip.Count(), 3000);
  int saved = 0;
  for (int i = 0; i < unzip.Count(); ++i) saved += unzip.SavePartToFile(i, u"/dev/null");
  EXPECT_EQ(saved, 3000);
  const std::string target = lvtest::FreshPath("many-out.bin");
  ASSERT_TRUE(unzip.SavePartToFile(2999, U(target).c_str()));
  EXPECT_EQ(lvtest::ReadAll(target), "x");
  ASSERT_TRUE(unzip.SavePartToFile(2998, U(target).c_str()));
  EXPECT_EQ(lvtest::ReadAll(target), "");
}
