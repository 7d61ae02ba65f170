#pragma once
// The entry of the program: copies started together start one after another (the start-up
// mutex, released by the main window once it has started), then the user-interface class
// library, the main window and the message loop. SIGTERM, SIGINT and the desktop session's
// quit write the recovery copy of a changed project, then close the main window as File >
// Exit does.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "presenters/application/Edition.h"

namespace servicehub {
class CStepSleeper;
}

// Waits for and takes the start-up mutex: up to 50 tries, 200 ms apart (paused through the
// sleeper; null: the real one). True when this process now holds it.
bool AcquireStartupMutex(servicehub::CStepSleeper* sleeper = nullptr);
// Gives the start-up mutex up; nothing when it is not held. Called once the main window
// has started.
void ReleaseStartupMutex();
// Whether this process holds the start-up mutex.
bool HoldsStartupMutex();

// Whether the command line has the switch (introduced by "-" or "/", any letter case),
// e.g. HasCommandLineSwitch(line, u"nosplash").
bool HasCommandLineSwitch(std::u16string_view commandLine, std::u16string_view name);

// The process's whole command line, the program first, as the application view model reads
// it (presenters::JoinCommandLine of argv); set by RunProgram (tests set their own).
const std::u16string& ProgramCommandLine();
void SetProgramCommandLine(std::u16string commandLine);

// When the process started, on the clock the timers run on (vcl::TimerClock): set by
// RunProgram, so that the main window's start-up delay counts from the program's start; unset
// where a test builds the window itself (the delay then counts from the window's show).
std::optional<std::uint64_t> ProgramStartTime();
void SetProgramStartTime(std::optional<std::uint64_t> at);

// The edition this installation runs: "lvan.ini" beside the program, section "Lumivane",
// key "Edition": "1" the server edition, absent or "0" the desktop edition, else unknown.
presenters::ESKUType ReadProgramEdition();
presenters::ESKUType ReadProgramEdition(const std::u16string& iniPath);

// Binds the classes the program creates by class id to their server libraries beside it
// ("libeditsurface.so", "libprotohandler.so"). Nothing is loaded until a class is first
// asked for; a library that is missing then answers as a class that cannot be made.
void BindInprocServers();
// Undoes BindInprocServers (for tests that bind them as the program does).
void UnbindInprocServers();

// Catches the quit requests (SIGTERM, SIGINT, the session's end) as the program does: the
// open dialogs end as cancelled, a changed project's recovery copy is written (with the edits
// in progress), then the main window closes as File > Exit closes it.
// False when the signals could not be caught. RemoveQuitRequestHandler undoes it.
bool InstallProgramQuitHandler();

// Runs the program with the process's arguments. 0 after a normal end; 1 when the start-up
// mutex could not be had (one line on stderr, no window) or an error ended the program.
int RunProgram(int argc, char** argv);
