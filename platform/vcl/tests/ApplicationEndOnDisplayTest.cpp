// A host whose application object ends before its process does (the widget tests' main
// keeps its QApplication on its stack): what the layer keeps on the application's X
// connection goes with the application, while the connection is open, and the process then
// exits cleanly. Left to the exit handlers it would be written to a connection Qt has
// already closed and freed: mostly to no effect, now and then a crash at exit.
//
// The test runs its own binary once more as such a host. The host shows a form and tells the
// X server to keep what its connection leaves behind (close-down mode RetainTemporary); its
// main then ends the application as the test main does. Whatever of the host's is still on
// the server after it exited was never freed while its connection was open.

#include <QtGui/qguiapplication_platform.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/DisplayTestKit.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;
using namespace vcltest;

namespace application_end_on_display {

class ApplicationEndOnDisplay : public VclTest {
 protected:
  void SetUp() override { LV_SKIP_OFF_REAL_DISPLAY(); }
};

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// Waits until the server has handled every request sent before.
void Sync(xcb_connection_t* c) { std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); }

// The windows below `window`, at any depth, that the client with this resource base made.
void WindowsOfClient(xcb_connection_t* c, xcb_window_t window, uint32_t base, uint32_t mask,
                     std::vector<xcb_window_t>& found) {
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
  if (!tree) return;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    if ((children[i] & ~mask) == base) found.push_back(children[i]);
    WindowsOfClient(c, children[i], base, mask, found);
  }
}

// The X server keeps what the host's connection leaves behind; the host says which
// resource ids are its own.
void KeepWhatTheHostLeaves() {
  xcb_connection_t* c = Connection();
  ASSERT_NE(c, nullptr);
  xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_TEMPORARY);
  Sync(c);
  const xcb_setup_t* setup = xcb_get_setup(c);
  std::printf("resource base 0x%x mask 0x%x\n", setup->resource_id_base, setup->resource_id_mask);
  std::fflush(stdout);
}

// The hosts, run only when the test below asks for them: a form of the layer, and a widget
// of Qt's alone for what Qt itself leaves on the server (it keeps a window or two for the
// life of its connection).
TEST_F(ApplicationEndOnDisplay, DISABLED_HostOfAForm) {
  auto* form = New<TForm>(Application);
  form->SetBounds(100, 100, 300, 200);
  form->Show();
  ASSERT_TRUE(WaitUntilManaged(*form));
  KeepWhatTheHostLeaves();
}

TEST_F(ApplicationEndOnDisplay, DISABLED_HostOfAQtWidget) {
  QWidget widget;
  widget.setGeometry(100, 100, 300, 200);
  widget.show();
  ASSERT_TRUE(WaitOnDisplay([&] { return widget.windowHandle() && widget.windowHandle()->isExposed(); }));
  KeepWhatTheHostLeaves();
}

// Runs the host test of that name in a process of its own, which must exit cleanly, and
// returns the host's windows still on the server after it exited; the server then lets go
// of them.
std::vector<xcb_window_t> LeftOnServerBy(const std::string& host) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX -u GTEST_OUTPUT '" + self +
                              "' --gtest_also_run_disabled_tests --gtest_filter=ApplicationEndOnDisplay." + host +
                              " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "no host started";
    return {};
  }
  char buffer[512];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << host << " ended with status " << status << ":\n"
                                                             << output;
  unsigned base = 0, mask = 0;
  const std::size_t at = output.find("resource base ");
  if (at == std::string::npos || std::sscanf(output.c_str() + at, "resource base 0x%x mask 0x%x", &base, &mask) != 2) {
    ADD_FAILURE() << host << " did not say its resource ids:\n" << output;
    return {};
  }
  xcb_connection_t* c = Connection();
  std::vector<xcb_window_t> left;
  WindowsOfClient(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, base, mask, left);
  xcb_kill_client(c, XCB_KILL_ALL_TEMPORARY);
  Sync(c);
  return left;
}

TEST_F(ApplicationEndOnDisplay, WhatTheLayerKeepsOnTheConnectionGoesWithTheApplication) {
  const std::vector<xcb_window_t> ofQt = LeftOnServerBy("DISABLED_HostOfAQtWidget");
  const std::vector<xcb_window_t> ofTheLayer = LeftOnServerBy("DISABLED_HostOfAForm");
  EXPECT_EQ(ofTheLayer.size(), ofQt.size()) << "windows the layer's host left on the server beside Qt's own";
}

}  // namespace application_end_on_display
