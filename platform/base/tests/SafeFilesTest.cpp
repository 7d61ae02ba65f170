/*
 * Runs the file, writer and launch helpers against real files, links, pipes and child processes in
 * a scratch folder below the test home. The writer cases mostly compare a snapshot of a folder
 * taken before the call with one taken after it, so a stray file fails a case just as wrong
 * content does. A parameterised fixture runs them once with unnamed and once with named new files.
 * The umask, the file size limit, the temporary-file policy and the launcher belong to the whole
 * process, so cases that swap them put the old value back and must not run in parallel threads.
 */
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Launch.h"
#include "platform/base/SafeFiles.h"
#include "testkit/FileSizeLimit.h"
#include "testkit/TestKit.h"

namespace {

std::string Scratch(const std::string& name) {
  // Creates the shared folder only, not the entry asked for. The result of mkdir is ignored
  // because from the second call on the folder is already there. Cases share this folder, so each
  // needs names of its own.
  const std::string folder = lvtest::HomeDir() + "/safefiles/";
  ::mkdir(folder.c_str(), 0700);
  return folder + name;
}

mode_t ModeOf(const std::string& path) {
  // lstat reports on a link itself, not on its target. The mask drops the file type and keeps the
  // permission, set-id and sticky bits. If lstat fails, the expectation is recorded and the zeroed
  // struct yields mode 0.
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

TEST(SafeFilesTest, PrivateFolderIsCreated0700AndAWideOneRefused) {
  const std::string folder = Scratch("private");
  ASSERT_TRUE(platform::EnsurePrivateFolder(folder));
  EXPECT_EQ(ModeOf(folder), 0700u);
  EXPECT_TRUE(platform::EnsurePrivateFolder(folder));  // found again

  // The mode given to mkdir is narrowed by the umask, so chmod sets it again; otherwise a strict
  // umask could turn this into an acceptable folder.
  const std::string wide = Scratch("wide");
  ::mkdir(wide.c_str(), 0755);
  ::chmod(wide.c_str(), 0755);
  EXPECT_FALSE(platform::EnsurePrivateFolder(wide));

  // The link leads to a folder that has just passed the check, so a refusal can only come from
  // looking at the link itself.
  const std::string link = Scratch("link-to-private");
  ::symlink(folder.c_str(), link.c_str());
  EXPECT_FALSE(platform::EnsurePrivateFolder(link));
}

TEST(SafeFilesTest, RemoveFilesInFolderKeepsSubfoldersAndLinkTargets) {
  const std::string folder = Scratch("emptied/");
  ::mkdir(folder.c_str(), 0700);
  { std::ofstream(folder + "a.txt") << "a"; }
  ::mkdir((folder + "sub").c_str(), 0700);
  // Lies beside the emptied folder, not in it: a removal that followed the link would delete this
  // file.
  const std::string outside = Scratch("outside.txt");
  { std::ofstream(outside) << "x"; }
  ::symlink(outside.c_str(), (folder + "link").c_str());
  EXPECT_TRUE(platform::RemoveFilesInFolder(folder));
  EXPECT_FALSE(platform::InspectFile(folder + "a.txt").exists);
  EXPECT_TRUE(platform::InspectFile(folder + "sub").exists);
  EXPECT_TRUE(platform::InspectFile(outside).exists);
  EXPECT_EQ(platform::ModificationTimeNs(folder + "link"), -1);
}

TEST(SafeFilesTest, ModificationTimeHasNanosecondsAndIgnoresFolders) {
  const std::string file = Scratch("stamp.txt");
  { std::ofstream(file) << "x"; }
  // The first entry is the access time, left alone by UTIME_OMIT; the second is the modification
  // time. 1700000000 seconds times 10^9 plus 123456789 gives the value expected below, which still
  // fits 64 bits.
  const timespec times[2] = {{0, UTIME_OMIT}, {1700000000, 123456789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(platform::ModificationTimeNs(file), 1700000000123456789LL);
  EXPECT_EQ(platform::ModificationTimeNs(lvtest::HomeDir()), -1);
  EXPECT_EQ(platform::ModificationTimeNs(Scratch("missing")), -1);
}

// One row per kind of path: what is there, the cap, the answer and the bytes read.
TEST(SafeFilesTest, ReadFileCappedAnswersEachKindOfPath) {
  using platform::FileRead;
  const std::string folder = Scratch("reads/");
  ::mkdir(folder.c_str(), 0700);
  { std::ofstream(folder + "ten") << "0123456789"; }
  { std::ofstream(folder + "empty"); }
  ::symlink((folder + "ten").c_str(), (folder + "link").c_str());
  ::symlink((folder + "gone").c_str(), (folder + "dangling").c_str());
  // The cap is inclusive: ten bytes pass with a cap of 10, while a cap of 9 gives kTooLarge and no
  // bytes at all rather than the first nine. Links are followed, so a dangling one counts as
  // missing, as does the empty path.
  const struct {
    std::string path;
    std::size_t cap;
    FileRead answer;
    std::string bytes;
  } cases[] = {
      {folder + "ten", 10, FileRead::kRead, "0123456789"},  // exactly the cap
      {folder + "ten", 9, FileRead::kTooLarge, ""},
      {folder + "ten", platform::kNoReadCap, FileRead::kRead, "0123456789"},
      {folder + "link", 100, FileRead::kRead, "0123456789"},
      {folder + "empty", 0, FileRead::kRead, ""},
      {folder + "missing", 100, FileRead::kMissing, ""},
      {folder + "dangling", 100, FileRead::kMissing, ""},
      {folder + "ten/below", 100, FileRead::kMissing, ""},  // a file on the way, not a folder
      {"", 100, FileRead::kMissing, ""},
      {folder, 100, FileRead::kUnreadable, ""},
  };
  for (const auto& c : cases) {
    // Starts with old content so that the check below also proves that a refused or missing file
    // leaves the buffer empty, not untouched.
    std::string bytes = "stale";
    EXPECT_EQ(platform::ReadFileCapped(c.path, c.cap, bytes), c.answer) << c.path << " cap " << c.cap;
    EXPECT_EQ(bytes, c.bytes) << c.path;
  }
}

// A file whose size is known is read into room for it alone: the read that finds its end
// does not grow the buffer, which would copy the file and take about twice its size.
TEST(SafeFilesTest, ReadFileCappedHoldsAFileOfKnownSizeOnce) {
  const std::string path = Scratch("read-once");
  // 3 << 20 is 3145728 bytes, large enough for a buffer that grows by doubling to stand out
  // clearly in the capacity checks.
  const std::string text(3 << 20, 'x');
  { std::ofstream(path, std::ios::binary) << text; }
  std::string bytes;
  std::vector<char> chars;
  std::vector<uint8_t> units;
  ASSERT_EQ(platform::ReadFileCapped(path, platform::kNoReadCap, bytes), platform::FileRead::kRead);
  ASSERT_EQ(platform::ReadFileCapped(path, platform::kNoReadCap, chars), platform::FileRead::kRead);
  ASSERT_EQ(platform::ReadFileCapped(path, platform::kNoReadCap, units), platform::FileRead::kRead);
  EXPECT_EQ(bytes, text);
  EXPECT_EQ(chars.size(), text.size());
  EXPECT_EQ(units.size(), text.size());
  // The one spare unit leaves room for a read that asks for more and finds the end. A buffer
  // doubled at that point would have room for about 6 MiB.
  EXPECT_LE(bytes.capacity(), text.size() + 1);
  EXPECT_LE(chars.capacity(), text.size() + 1);
  EXPECT_LE(units.capacity(), text.size() + 1);
}

// A file under /proc claims 0 bytes and is read to its end. What is no regular file is
// refused at once: a named pipe without a writer would block for ever, a pipe or a device
// such as /dev/zero would never end.
TEST(SafeFilesTest, ReadFileCappedReadsRegularFilesOnly) {
  std::vector<char> status;
  ASSERT_EQ(platform::ReadFileCapped("/proc/self/status", 1 << 20, status), platform::FileRead::kRead);
  EXPECT_NE(std::string(status.begin(), status.end()).find("Pid:"), std::string::npos);

  const std::string folder = Scratch("read-irregular/");
  ::mkdir(folder.c_str(), 0700);
  ASSERT_EQ(::mkfifo((folder + "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (folder + "zero.lvp").c_str()), 0);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // With three bytes waiting, a plain read of the pipe would succeed at first and then block,
  // because the write end stays open. The refusal therefore has to come from the kind of file, not
  // from a lack of data.
  ASSERT_TRUE(platform::WriteAll(ends[1], "abc", 3));
  // The path under /proc/self/fd opens the read end of the pipe by name. The link to /dev/zero
  // shows that the kind is judged behind the link, whatever the link is called.
  for (const std::string& path :
       {folder + "fifo", folder + "zero.lvp", std::string("/dev/zero"), "/proc/self/fd/" + std::to_string(ends[0])}) {
    std::vector<uint8_t> bytes{1};
    EXPECT_EQ(platform::ReadFileCapped(path, platform::kNoReadCap, bytes), platform::FileRead::kUnreadable) << path;
    EXPECT_TRUE(bytes.empty());
  }
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(LaunchTest, ArgumentsReachTheProgramUnchangedWithoutAShell) {
  // A shell would split this name at the space and run the part after ";".
  const std::string target = Scratch("made by; touch oops");
  ASSERT_TRUE(platform::LaunchDetached({"touch", target}));
  // The launched program runs on its own, so its file may appear after the call returns. The loop
  // polls for at most 500 times 10 ms, about five seconds, and stops as soon as the file exists.
  for (int i = 0; i < 500 && !platform::InspectFile(target).exists; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(platform::InspectFile(target).regular);
  // A relative name: a shell would have run the second command in the current directory and left
  // its file there.
  EXPECT_FALSE(platform::InspectFile("oops").exists);
  EXPECT_FALSE(platform::LaunchDetached({}));
  // A program that cannot be started is reported to the caller, although the launch is detached.
  EXPECT_FALSE(platform::LaunchDetached({"lumivane-no-such-program"}));
}

TEST(LaunchTest, AReplacementLauncherGetsTheArgumentsUntilItIsRemoved) {
  std::vector<std::vector<std::string>> seen;
  // The lambda holds a reference to the local vector, so it has to be removed before the test
  // ends. Its false is what LaunchDetached hands back below.
  const platform::Launcher previous = platform::SetLauncherForTesting([&seen](const std::vector<std::string>& argv) {
    seen.push_back(argv);
    return false;
  });
  EXPECT_FALSE(previous);
  EXPECT_FALSE(platform::LaunchDetached({"touch", Scratch("not made")}));
  EXPECT_FALSE(platform::LaunchDetached({}));  // refused before the launcher
  // Setting a launcher returns the one it replaces: empty at first, the lambda here.
  EXPECT_TRUE(platform::SetLauncherForTesting(nullptr));
  // Exactly one entry: the empty argument list did not get as far as the launcher.
  EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"touch", Scratch("not made")}}));
  EXPECT_FALSE(platform::InspectFile(Scratch("not made")).exists);
}

// ---- AtomicFileWriter ----

using platform::AtomicFileWriter;
using platform::FileKind;

std::string ReadText(const std::string& path) {
  // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What stands in a folder: each name with its kind and, for a regular file, its content
// and mode; a link with where it points.
std::map<std::string, std::string> Snapshot(const std::string& folder) {
  // The map sorts by name, so two snapshots compare equal whatever order readdir delivers. The
  // folder must end with '/', since names are appended directly. A folder that cannot be opened
  // looks like an empty one.
  std::map<std::string, std::string> entries;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return entries;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = folder + name;
    struct stat st {};
    ::lstat(path.c_str(), &st);
    std::string& facts = entries[name];
    if (S_ISLNK(st.st_mode)) {
      // readlink writes no terminating zero, so the string is built from the length it returns.
      char target[PATH_MAX] = {};
      facts =
          "link to " + std::string(target, static_cast<std::size_t>(::readlink(path.c_str(), target, sizeof target)));
    } else if (S_ISREG(st.st_mode)) {
      // The mode is printed in decimal, which is why the expectations below read 420 for 0644, 416
      // for 0640, 388 for 0604 and 384 for 0600. Content is cut at 40 characters to keep failure
      // messages short.
      facts = "file " + std::to_string(st.st_mode & 0777) + " " + ReadText(path).substr(0, 40);
    } else {
      // Folders and pipes are compared by name only; a change of their mode goes unnoticed here.
      facts = "other";
    }
  }
  ::closedir(dir);
  return entries;
}

// Sets the umask for the lifetime of the object. umask() returns the mask it replaces, and the
// destructor puts that one back, also when a failed assertion leaves the test early.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
  ~ScopedUmask() { ::umask(m_previous); }

 private:
  mode_t m_previous;
};

// Runs each case with unnamed new files (GetParam() true) and with named ones.
class AtomicFileWriterTest : public ::testing::TestWithParam<bool> {
 protected:
  // The null second member means that no replacement source for temporary names is installed. The
  // policy returned is the one in force before, and TearDown restores it even after a fatal
  // failure in the test body.
  void SetUp() override { m_previous = platform::SetTemporaryFilePolicyForTesting({GetParam(), nullptr}); }
  void TearDown() override { platform::SetTemporaryFilePolicyForTesting(m_previous); }

  // A fresh, empty folder for one case (ends with '/').
  std::string Folder(const std::string& name) {
    // The prefix keeps the two parameter runs apart. remove_all clears what an earlier run left
    // and accepts a folder that does not exist yet.
    const std::string folder = Scratch((GetParam() ? "unnamed-" : "named-") + name + "/");
    std::filesystem::remove_all(folder);
    ::mkdir(folder.c_str(), 0700);
    return folder;
  }

 private:
  platform::TemporaryFilePolicy m_previous;
};

void Make(const std::string& path, mode_t mode) {
  { std::ofstream(path, std::ios::binary) << "old"; }
  ::chmod(path.c_str(), mode);
}

TEST_P(AtomicFileWriterTest, ReplacesOnlyWhatItMayAndLeavesNothingElseBehind) {
  // kOverflow writes more than a file size limit allows and then still tries to commit; kAbandon
  // gives up after a successful write.
  enum Action { kCommit, kAbandon, kOverflow };
  struct Case {
    const char* name;
    // Makes the files of the case in the folder; the path handed to the writer.
    std::function<std::string(const std::string& folder)> prepare;
    FileKind kind;
    Action action;
    int error;         // 0: the file is replaced; else why it is refused or fails
    const char* file;  // the file that ends up holding "new" (or keeps "old")
    // Zero marks rows whose name is no regular file or does not exist; the mode check at the end
    // of the loop skips them.
    mode_t mode;       // its mode afterwards
  };
  // A file "t.txt" holding "old" with the mode, the path handed to the writer.
  const auto existing = [](mode_t mode) {
    // The mode is captured by value because the inner lambda runs later, when the call that made
    // it has long returned.
    return [mode](const std::string& f) {
      Make(f + "t.txt", mode);
      return f + "t.txt";
    };
  };
  const auto fresh = [](const std::string& f) { return f + "t.txt"; };
  const Case cases[] = {
      {"new document", fresh, FileKind::kDocument, kCommit, 0, "t.txt", 0640},
      {"new private file", fresh, FileKind::kPrivate, kCommit, 0, "t.txt", 0600},
      {"mode kept", existing(0604), FileKind::kDocument, kCommit, 0, "t.txt", 0604},
      {"private file narrowed", existing(0755), FileKind::kPrivate, kCommit, 0, "t.txt", 0600},
      {"link followed",
       [](const std::string& f) {
         // The link text is relative and so counts from the folder of the link, not from the
         // current directory. Only real.txt may change; the snapshot still has to show the link as
         // a link.
         Make(f + "real.txt", 0640);
         ::symlink("real.txt", (f + "link").c_str());
         return f + "link";
       },
       FileKind::kDocument, kCommit, 0, "real.txt", 0640},
      {"link to a file still to come",
       [](const std::string& f) {
         ::symlink((f + "later.txt").c_str(), (f + "link").c_str());
         return f + "link";
       },
       FileKind::kDocument, kCommit, 0, "later.txt", 0640},
      {"link at the program's own place replaced, its file kept",
       [](const std::string& f) {
         // Here the entry "link" itself turns into a regular file with mode 0600, while real.txt
         // has to keep "old" and 0644.
         Make(f + "real.txt", 0644);
         ::symlink("real.txt", (f + "link").c_str());
         return f + "link";
       },
       FileKind::kPrivateNoLink, kCommit, 0, "link", 0600},
      {"link to a file still to come at the program's own place replaced",
       [](const std::string& f) {
         ::symlink((f + "later.txt").c_str(), (f + "link").c_str());
         // No later.txt may appear: the link is replaced, not followed.
         return f + "link";
       },
       FileKind::kPrivateNoLink, kCommit, 0, "link", 0600},
      {"own place narrowed", existing(0644), FileKind::kPrivateNoLink, kCommit, 0, "t.txt", 0600},
      {"read-only file refused", existing(0444), FileKind::kDocument, kCommit, EACCES, "t.txt", 0444},
      {"folder refused",
       [](const std::string& f) {
         ::mkdir((f + "sub").c_str(), 0700);
         return f + "sub";
       },
       FileKind::kDocument, kCommit, EISDIR, "sub", 0},
      {"pipe refused",
       [](const std::string& f) {
         ::mkfifo((f + "pipe").c_str(), 0600);
         // Opening a pipe for writing without a reader would block, so this row also shows that
         // the writer does not wait on it.
         return f + "pipe";
       },
       FileKind::kDocument, kCommit, EINVAL, "pipe", 0},
      {"missing folder", [](const std::string& f) { return f + "none/t.txt"; }, FileKind::kDocument, kCommit, ENOENT,
       "none", 0},
      {"link loop",
       [](const std::string& f) {
         ::symlink("b", (f + "a").c_str());
         ::symlink("a", (f + "b").c_str());
         // The two links point at each other, so following them has no end and must stop with
         // ELOOP.
         return f + "a";
       },
       FileKind::kDocument, kCommit, ELOOP, "a", 0},
      {"abandoned", existing(0644), FileKind::kDocument, kAbandon, ECANCELED, "t.txt", 0644},
      {"write fails", existing(0644), FileKind::kDocument, kOverflow, EFBIG, "t.txt", 0644},
  };
  // Under this mask 0666 becomes 0640, the mode expected of a new document. An existing 0604 would
  // shrink to 0600 if it were merely passed at creation, so the row that keeps it proves that the
  // mode is set past the mask.
  const ScopedUmask umask(027);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = Folder(std::to_string(&c - cases));
    const std::string path = c.prepare(folder);
    // Taken after the case has made its files and before the writer exists, so it holds exactly
    // what must survive.
    const auto before = Snapshot(folder);
    bool committed = false;
    int error = 0;
    {
      // The inner scope destroys the writer before the folder is looked at again; whatever its
      // destructor cleans up is gone by then.
      AtomicFileWriter writer(path, c.kind);
      if (c.action == kOverflow) {
        // 64 KiB crosses the limit of 4096 bytes and the write fails with EFBIG. The limit ends
        // with this block, so the later Commit has to fail because of the remembered error, not
        // because of a new one.
        const lvtest::ScopedFileSizeLimit limit(4096);
        writer.Write(std::string(64 * 1024, 'x'));
      } else {
        writer.Write("new");
      }
      if (c.action != kAbandon) committed = writer.Commit();
      if (c.action == kAbandon) writer.Abandon();
      // Read while the writer still exists, because the checks follow after its scope.
      error = writer.Error();
    }
    EXPECT_EQ(committed, c.error == 0);
    EXPECT_EQ(error, c.error) << std::strerror(error);
    auto expected = before;
    // Only this entry may differ from the first snapshot. For a new document it becomes "file 416
    // new", 416 being 0640.
    if (c.error == 0) expected[c.file] = "file " + std::to_string(c.mode) + " new";
    EXPECT_EQ(Snapshot(folder), expected) << "everything else stays as it was, and no new file is left";
    // The snapshot masks with 0777; ModeOf also covers the set-id and sticky bits.
    if (c.error != 0 && c.mode != 0) {
      EXPECT_EQ(ModeOf(folder + c.file), c.mode);
    }
  }
}

TEST_P(AtomicFileWriterTest, ANameThatIsTakenIsNeverTouched) {
  const std::string folder = Folder("taken");
  Make(folder + "t.txt", 0644);
  { std::ofstream(folder + ".t.txt.taken~") << "someone else's"; }
  ::chmod((folder + ".t.txt.taken~").c_str(), 0644);
  // The first draw gives "taken", whose file .t.txt.taken~ exists; the second gives "free2". The
  // count is 2 with unnamed files as well: a link cannot replace an existing target, so that way
  // needs a temporary name too.
  int drawn = 0;
  // Replaces the policy that SetUp installed. It is put back right after the write, as the lambda
  // refers to the local counter.
  const auto previous = platform::SetTemporaryFilePolicyForTesting(
      {GetParam(), [&drawn] { return ++drawn == 1 ? std::string("taken") : "free" + std::to_string(drawn); }});
  EXPECT_TRUE(platform::WriteFileAtomically(folder + "t.txt", "new"));
  platform::SetTemporaryFilePolicyForTesting(previous);
  EXPECT_EQ(drawn, 2);
  const std::map<std::string, std::string> expected{{".t.txt.taken~", "file 420 someone else's"},
                                                    {"t.txt", "file 420 new"}};
  EXPECT_EQ(Snapshot(folder), expected);
}

TEST_P(AtomicFileWriterTest, CommitIfAbsentLeavesAnExistingFile) {
  const std::string folder = Folder("absent");
  // Both writers are open before either commits, so the absence of "key" cannot be settled at
  // opening: the commit itself has to find out who came first.
  AtomicFileWriter first(folder + "key", FileKind::kPrivate);
  AtomicFileWriter second(folder + "key", FileKind::kPrivate);
  ASSERT_TRUE(first.IsOpen());
  ASSERT_TRUE(second.IsOpen());
  first.Write("first");
  second.Write("second");
  EXPECT_TRUE(first.CommitIfAbsent());
  EXPECT_FALSE(second.CommitIfAbsent());
  EXPECT_EQ(second.Error(), EEXIST);
  const std::map<std::string, std::string> expected{{"key", "file 384 first"}};
  // Both writers are still alive here, so the refused commit must already have removed its own new
  // file.
  EXPECT_EQ(Snapshot(folder), expected);
}

TEST_P(AtomicFileWriterTest, CopiesTakeTheSourcesAttributesWhenAsked) {
  const std::string folder = Folder("copy");
  Make(folder + "source", 0604);
  const timespec times[2] = {{0, UTIME_OMIT}, {1600000000, 5}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (folder + "source").c_str(), times, 0), 0);
  Make(folder + "plain", 0640);
  // Without the last argument the target keeps its own mode, 0640 or 416. The next call passes
  // true, and the new file takes 0604 or 388 and the modification time of the source.
  EXPECT_TRUE(platform::CopyFileAtomically(folder + "source", folder + "plain"));
  EXPECT_TRUE(platform::CopyFileAtomically(folder + "source", folder + "alike", FileKind::kDocument, true));
  EXPECT_EQ(platform::ModificationTimeNs(folder + "alike"), 1600000000000000005LL);
  // A pipe is refused at once, without waiting for a writer.
  ::mkfifo((folder + "pipe").c_str(), 0600);
  EXPECT_FALSE(platform::CopyFileAtomically(folder + "pipe", folder + "plain"));
  // errno is checked straight after the failed copy, before another call can overwrite it.
  EXPECT_EQ(errno, EINVAL);
  const std::map<std::string, std::string> expected{
      {"alike", "file 388 old"}, {"pipe", "other"}, {"plain", "file 416 old"}, {"source", "file 388 old"}};
  EXPECT_EQ(Snapshot(folder), expected);
}

// What killed writers left beside the target goes with the next writer for it; a file that a
// running writer holds, files of other targets and names of another shape (upper case, fewer
// or more digits than a writer draws) stay.
TEST_P(AtomicFileWriterTest, TheNextWriterRemovesWhatKilledWritersLeft) {
  const std::string folder = Folder("left");
  Make(folder + "Demo.lvp", 0644);
  for (const char* name :
       {".Demo.lvp.0badcafe~", ".Demo.lvp.1234abcd~", ".Demo.lvp.taken~", ".Demo.lvp.0badcafe", ".Other.lvp.0badcafe~",
        ".Demo.lvp.~", "Demo.lvp.0badcafe~", ".Demo.lvp.ABCDEF12~", ".Demo.lvp.1~", ".Demo.lvp.0badcafe0~"})
    Make(folder + name, 0600);
  ::mkdir((folder + ".Demo.lvp.00000000~").c_str(), 0700);
  ::symlink("Demo.lvp", (folder + ".Demo.lvp.11111111~").c_str());
  // A writer at work: its lock is on an open file description of its own.
  const int busy = ::open((folder + ".Demo.lvp.1234abcd~").c_str(), O_RDONLY | O_CLOEXEC);
  // flock locks belong to an open file description, so this one conflicts with a lock tried
  // through another open, even within the same process.
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);
  // Of the entries made above just one may go. The folder and the link have names of the right
  // shape and stay because they are no regular files; .1234abcd~ stays because it is locked.
  auto expected = Snapshot(folder);
  expected.erase(".Demo.lvp.0badcafe~");
  expected["Demo.lvp"] = "file 420 new";

  EXPECT_TRUE(platform::WriteFileAtomically(folder + "Demo.lvp", "new"));
  EXPECT_EQ(Snapshot(folder), expected);
  ::close(busy);
  // Closing the descriptor released the lock, which leaves .1234abcd~ as the single file to
  // remove. The second call finds nothing more.
  EXPECT_EQ(platform::RemoveAbandonedPartialFiles(folder + "Demo.lvp"), 1u) << "free now that its writer is gone";
  EXPECT_EQ(platform::RemoveAbandonedPartialFiles(folder + "Demo.lvp"), 0u);
}

// The generator puts Unnamed or Named at the end of each test name instead of an index, so a
// failure shows which way of creating files it concerns.
INSTANTIATE_TEST_SUITE_P(NewFiles, AtomicFileWriterTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Unnamed" : "Named"; });

}  // namespace

namespace {

// A writer killed in the middle of its write, on a file system without unnamed files: its
// half-written file stays beside the target while it runs and goes once it is killed.
TEST(AtomicFileWriterKillTest, APartialFileGoesOnceItsWriterIsKilled) {
  // Named files are forced because an unnamed one would vanish with its process and leave nothing
  // to clean up. The policy is set before the fork, so the child inherits it.
  const auto previous = platform::SetTemporaryFilePolicyForTesting({/*unnamedFirst=*/false, nullptr});
  const std::string folder = Scratch("killed/");
  std::filesystem::remove_all(folder);
  ::mkdir(folder.c_str(), 0700);
  const std::string target = folder + "Demo.lvp";
  Make(target, 0644);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  // The child reports through the pipe only after its write, then sleeps until it is killed.
  // SIGKILL runs no destructor, so the partial file stays behind.
  if (writer == 0) {
    AtomicFileWriter file(target);
    file.Write(std::string(4096, 'x'));
    (void)!::write(ready[1], "r", 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  // Blocks until the child has written; counting earlier could miss its file.
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  const auto partials = [&folder] {
    std::size_t count = 0;
    // rfind with position 0 looks at the start of the name only, so this counts names beginning
    // with ".Demo.lvp." and not the target itself.
    for (const auto& [name, facts] : Snapshot(folder)) count += name.rfind(".Demo.lvp.", 0) == 0 ? 1 : 0;
    return count;
  };
  EXPECT_EQ(partials(), 1u);
  EXPECT_TRUE(platform::WriteFileAtomically(target, "mine"));
  EXPECT_EQ(partials(), 1u) << "a running writer's file stays";
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
  // Relies on the waitpid before it: a kill takes effect some time later, and the lock is surely
  // gone only once the process has ended.
  EXPECT_EQ(platform::RemoveAbandonedPartialFiles(target), 1u);
  EXPECT_EQ(partials(), 0u);
  EXPECT_EQ(ReadText(target), "mine");
  ::close(ready[0]);
  ::close(ready[1]);
  platform::SetTemporaryFilePolicyForTesting(previous);
}

}  // namespace
