#pragma once
// Lock files: a project open for writing is marked by a file "~<name>" beside it that
// holds the user's name as UTF-16LE code units (no byte-order mark, no terminator). A
// thread of the project service (CReadOnlyUpdate) sets the file's time every five seconds;
// a lock file whose time lies more than ten seconds in the past counts as left behind by a
// program that ended, and the first look at it deletes it.
//
// Ages are taken from the file's UTC time against the real-time clock, so a change of the
// local time (daylight saving) never makes a live lock stale; a time in the future counts
// as live. The file has no "hidden" flag on Linux: its "~" prefix is all that marks it.
//
// The lock only tells other copies of the program that the file is in use. Linux has no
// mandatory locks: the hold that the project service keeps on an open project file (an
// open descriptor) cannot stop another program from deleting or replacing it.

#include <memory>
#include <string>

#include "servicehub/StepSleeper.h"

class CLockFile {
 public:
  // Age beyond which a lock file counts as left behind.
  static constexpr int64_t kStaleNs = int64_t(10) * 1000000000;

  explicit CLockFile(const std::u16string& path) : m_path(path) {}

  // A live lock stands at the path. A stale one is deleted and answers false.
  bool IsLocked() const;
  // The holder's name: the file's bytes as UTF-16LE up to the first zero code unit (an odd
  // last byte ignored); empty when the file cannot be read. At most 64 KiB are read.
  std::u16string ReadUserName() const;
  // Writes the name, creating or truncating the file (a link at the path is refused). False
  // when the file cannot be written.
  bool Write(const std::u16string& userName) const;
  // Sets the file's time to now while holding it exclusively for that instant. False when
  // there is no such file.
  bool Touch() const;
  const std::u16string& GetPath() const { return m_path; }

  // "~" and the file name, in the file's folder (C:\Data\Plan.lvp: C:\Data\~Plan.lvp).
  static std::u16string PathFor(const std::u16string& file);

 private:
  std::u16string m_path;
};

// The lock-file refresher: while running, every 50 steps of 100 ms it sets the lock file's
// time, as long as the file is there; a file that has gone is not touched again until the
// refresher is restarted. States: 0 idle, 1 running, 2 stop requested, 3 stopped.
class CReadOnlyUpdate : public servicehub::CSteppedThread {
 public:
  static constexpr int kStepMs = 100;
  static constexpr int kStepsPerRefresh = 50;

  CReadOnlyUpdate() : CSteppedThread(kStepMs) {}
  ~CReadOnlyUpdate() override { Join(); }

  // Refused unless idle.
  void Start(const std::u16string& path);

 private:
  void OnStep() override;

  std::u16string m_path;
  int m_counter = 0;
};
