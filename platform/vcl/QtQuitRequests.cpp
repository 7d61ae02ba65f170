/*
 * Signals cross into the Qt event loop through a pipe. OnQuitSignal writes a byte, the notifier on
 * the read end wakes Drain, and Drain runs the stored handler by way of RunHandler. The session's
 * commit request calls RunHandler directly, with no pipe.
 */
#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <memory>

#include "platform/vcl/ModalEnding.h"
#include "platform/vcl/QuitRequests.h"

namespace vcl {

namespace {

int g_pipe[2] = {-1, -1};
std::function<void()> g_handler;
std::unique_ptr<QSocketNotifier> g_notifier;
QMetaObject::Connection g_sessionConnection;

extern "C" void OnQuitSignal(int) {
  // A signal can land between a system call and the check of its errno, so the value is put back.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
  errno = saved;
}

// Never inside a dialog's loop: the handler closes the window the dialog's caller lives
// in, so the dialogs end first as cancelled and the handler runs from the outer loop.
void RunHandler() {
  if (g_handler) AfterEndingModals(g_handler);
}

void Drain() {
  char buffer[64];
  // Emptying the pipe first makes three queued signals one run of the handler.
  while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
  }
  RunHandler();
}

bool OpenPipe() {
  if (g_pipe[0] >= 0) return true;
  // Non-blocking on both ends: a full pipe cannot stall the signal handler, and Drain's last read
  // returns instead of waiting.
  return ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

bool CatchSignal(int signal) {
  struct sigaction action = {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  return ::sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

bool InstallQuitRequestHandler(std::function<void()> handler) {
  g_handler = std::move(handler);
  if (!OpenPipe()) return false;
  if (!g_notifier) {
    g_notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(g_notifier.get(), &QSocketNotifier::activated, [] { Drain(); });
  }
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // Without this, a second install would leave two connections.
    QObject::disconnect(g_sessionConnection);
    g_sessionConnection =
        QObject::connect(app, &QGuiApplication::commitDataRequest, [](QSessionManager&) { RunHandler(); });
  }
  return CatchSignal(SIGTERM) && CatchSignal(SIGINT);
}

void RemoveQuitRequestHandler() {
  std::signal(SIGTERM, SIG_DFL);
  std::signal(SIGINT, SIG_DFL);
  QObject::disconnect(g_sessionConnection);
  g_notifier.reset();
  g_handler = nullptr;
}

}  // namespace vcl
