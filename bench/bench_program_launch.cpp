// The program's launch as a user meets it: build/bin/lv started as a child process with a
// project on its command line, on a private X display (Xvfb, 1600x1000, no window manager)
// that the benchmark starts itself, with a private HOME and XDG folders whose settings
// already name the user, so no first-start dialog shows. Each run is timed from the spawn to
// the last change of the screen: the root window is grabbed in a tight loop (xcb_get_image)
// and its pixels hashed; once the project's lock file is there and the screen has stayed
// the same for 1.5 s, the run's time is that of the last grab that saw a change (the grabs
// are a few ms apart). The child is then ended with SIGTERM, as a desktop ends it, and its
// peak RSS (wait4's rusage) is the counter peak_rss_MB; first_change_ms is the time of the
// first change of the screen (the window's first paint). One launch of each project before the
// timed ones is not counted, so that the files, fonts and the settings are as on a second
// start of the day.
//
// BM_ProgramLaunchWithOpenTasks: the project of 100, 1,000 and 10,000 open tasks of the user
// with Project Today (bench/TasksProject.h). The reference is the launch with 100 tasks; the
// aim is a 10,000-task launch within 1.5 times it. The time includes what any program pays:
// loading the libraries, Qt's connection to the display, fonts, the first window's map and
// paint, and the program's own start-up timer (300 ms from the process start).
//
// BM_QtWindowLaunchFloor: the floor of the platform, the same launch of a bare Qt program
// (launch_floor_window: a QApplication and a main window with a menu bar and a label, shown)
// to the last change of the screen. It leaves out all of the program's own work: its
// libraries beyond Qt's, its settings, window parts, start-up timer, the project's read and
// Project Today; what a launch of the program takes above it is the program's.
//
// The CPU column is this process's grabbing and hashing, not the child's work. Run with
// --benchmark_repetitions=3 --benchmark_report_aggregates_only=true. Needs Xvfb.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/BenchScratch.h"
#include "bench/TasksProject.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kStillFor = std::chrono::milliseconds(1500);
constexpr auto kLaunchLimit = std::chrono::seconds(60);
constexpr auto kExitLimit = std::chrono::seconds(30);
constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1000;

bench::CScratchFolder& Scratch() {
  static bench::CScratchFolder folder;
  return folder;
}

// The folder of this benchmark's executable, where the build puts the program and the floor.
std::string BinFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/"; }

// Spawns `argv` with `env`, its output into `log`; the child's id, or 0.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::string& log,
            int closeInChild = -1) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  if (closeInChild >= 0) posix_spawn_file_actions_addclose(&actions, closeInChild);
  std::vector<char*> args, vars;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& v : env) vars.push_back(const_cast<char*>(v.c_str()));
  args.push_back(nullptr);
  vars.push_back(nullptr);
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), vars.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed ? 0 : pid;
}

// Ends `pid` with SIGTERM (SIGKILL after the limit); its rusage, or nothing when it had to
// be killed.
std::optional<rusage> Terminate(pid_t pid) {
  kill(pid, SIGTERM);
  const auto end = Clock::now() + kExitLimit;
  rusage usage{};
  int status = 0;
  while (Clock::now() < end) {
    if (wait4(pid, &status, WNOHANG, &usage) == pid) return usage;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  wait4(pid, &status, 0, &usage);
  return std::nullopt;
}

// A private X server on a display number it picks itself (-displayfd), and a connection to
// it that grabs the root window.
class CPrivateDisplay {
 public:
  CPrivateDisplay() {
    int ready[2];
    if (pipe(ready) != 0) return;
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    m_server = Spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                      std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24", "-nolisten", "tcp"},
                     {std::string("PATH=") + (getenv("PATH") ? getenv("PATH") : "/usr/bin")},
                     Scratch().path + "xvfb.log", ready[0]);
    close(ready[1]);
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (m_server == 0 || number.empty()) return;
    m_name = ":" + number;
    m_connection = xcb_connect(m_name.c_str(), nullptr);
    if (xcb_connection_has_error(m_connection)) return;
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
  }
  ~CPrivateDisplay() {
    if (m_connection) xcb_disconnect(m_connection);
    if (m_server) Terminate(m_server);
  }
  CPrivateDisplay(const CPrivateDisplay&) = delete;
  CPrivateDisplay& operator=(const CPrivateDisplay&) = delete;

  bool IsUp() const { return m_root != 0; }
  const std::string& Name() const { return m_name; }

  // A hash of the screen's pixels as they are now.
  std::size_t ScreenHash() const {
    xcb_get_image_cookie_t cookie =
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, 0, 0, kScreenWidth, kScreenHeight, ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> image(
        xcb_get_image_reply(m_connection, cookie, nullptr), &std::free);
    if (!image) return 0;
    const auto* pixels = reinterpret_cast<const char*>(xcb_get_image_data(image.get()));
    return std::hash<std::string_view>{}(
        std::string_view(pixels, static_cast<std::size_t>(xcb_get_image_data_length(image.get()))));
  }

 private:
  pid_t m_server = 0;
  std::string m_name;
  xcb_connection_t* m_connection = nullptr;
  xcb_window_t m_root = 0;
};

CPrivateDisplay& Display() {
  static CPrivateDisplay display;
  return display;
}

// The child's environment: ours, with the private home, runtime folder and display.
std::vector<std::string> ChildEnvironment() {
  const std::string home = Scratch().path + "home";
  static const bool made = [&] {
    const std::string settings = home + "/config/Corvanta/Lumivane";
    std::filesystem::create_directories(settings);
    std::filesystem::create_directories(home + "/runtime");
    std::filesystem::permissions(home + "/runtime", std::filesystem::perms::owner_all);
    std::ofstream(settings + "/settings.xml")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preferences version=\"1\"><Key name=\"User\">"
           "<Item name=\"Name\">Ann Lee</Item></Key></Preferences>\n";
    return true;
  }();
  (void)made;
  const std::set<std::string_view> replaced = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                               "XDG_CACHE_HOME", "XDG_STATE_HOME",  "XDG_RUNTIME_DIR",
                                               "DISPLAY",        "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"};
  std::vector<std::string> env;
  for (char** v = environ; *v; ++v) {
    const std::string_view var(*v);
    if (!replaced.count(var.substr(0, var.find('=')))) env.emplace_back(var);
  }
  for (const std::string& v :
       {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config", "XDG_DATA_HOME=" + home + "/data",
        "XDG_CACHE_HOME=" + home + "/cache", "XDG_STATE_HOME=" + home + "/state",
        "XDG_RUNTIME_DIR=" + home + "/runtime", "DISPLAY=" + Display().Name(), std::string("QT_QPA_PLATFORM=xcb")})
    env.push_back(v);
  return env;
}

struct SLaunch {
  double seconds = 0;       // from the spawn to the last change of the screen
  double firstSeconds = 0;  // from the spawn to its first change
  double peakRssMB = 0;
  std::string error;
};

// Launches `argv` and waits until `ready()` holds and the screen has been still for 1.5 s;
// then ends the child.
SLaunch Launch(const std::vector<std::string>& argv, const std::function<bool()>& ready) {
  SLaunch launch;
  const CPrivateDisplay& display = Display();
  const std::vector<std::string> env = ChildEnvironment();
  std::size_t shown = display.ScreenHash();
  const Clock::time_point start = Clock::now();
  const pid_t child = Spawn(argv, env, Scratch().path + "child.log");
  if (child == 0) return {.error = "the program did not start"};
  std::optional<Clock::time_point> first, changed;
  for (;;) {
    const Clock::time_point grabbed = Clock::now();
    if (const std::size_t hash = display.ScreenHash(); hash != shown) {
      shown = hash;
      changed = grabbed;
      if (!first) first = grabbed;
    }
    if (changed && grabbed - *changed >= kStillFor && ready()) break;
    if (grabbed - start > kLaunchLimit) {
      launch.error = "the screen did not settle";
      break;
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return {.error = "the program ended by itself"};
  }
  const auto since = [&](const std::optional<Clock::time_point>& t) {
    return t ? std::chrono::duration<double>(*t - start).count() : 0.0;
  };
  launch.seconds = since(changed);
  launch.firstSeconds = since(first);
  if (std::optional<rusage> usage = Terminate(child))
    launch.peakRssMB = static_cast<double>(usage->ru_maxrss) / 1024.0;  // ru_maxrss is in KB
  else if (launch.error.empty())
    launch.error = "SIGTERM did not end the program";
  return launch;
}

// Times launches of `argv`, after one untimed launch for each `warmUpKey`.
void RunLaunches(benchmark::State& state, const std::vector<std::string>& argv, const std::function<bool()>& ready,
                 const std::string& warmUpKey) {
  if (!Display().IsUp()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  static std::set<std::string> warmed;
  if (warmed.insert(warmUpKey).second) {
    if (SLaunch first = Launch(argv, ready); !first.error.empty()) {
      state.SkipWithError(first.error.c_str());
      return;
    }
  }
  double rss = 0, firstMs = 0;
  for (auto _ : state) {
    const SLaunch launch = Launch(argv, ready);
    if (!launch.error.empty()) {
      state.SkipWithError(launch.error.c_str());
      break;
    }
    state.SetIterationTime(launch.seconds);
    rss += launch.peakRssMB;
    firstMs += launch.firstSeconds * 1000;
  }
  state.counters["peak_rss_MB"] = benchmark::Counter(rss, benchmark::Counter::kAvgIterations);
  state.counters["first_change_ms"] = benchmark::Counter(firstMs, benchmark::Counter::kAvgIterations);
}

void BM_ProgramLaunchWithOpenTasks(benchmark::State& state) {
  const std::string project = bench::WriteProjectWithTasks(Scratch().path, static_cast<int>(state.range(0)));
  const std::filesystem::path path(project);
  // The program holds this lock file while the project is open.
  const std::filesystem::path lock = path.parent_path() / ("~" + path.filename().string());
  RunLaunches(
      state, {BinFolder() + "lv", "-nosplash", project}, [&] { return std::filesystem::exists(lock); }, project);
}
BENCHMARK(BM_ProgramLaunchWithOpenTasks)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_QtWindowLaunchFloor(benchmark::State& state) {
  RunLaunches(
      state, {BinFolder() + "launch_floor_window"}, [] { return true; }, "floor");
}
BENCHMARK(BM_QtWindowLaunchFloor)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
