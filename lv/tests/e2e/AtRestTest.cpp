// A program at rest does nothing: once a view has settled after what the user did, the
// idle passes that follow find nothing changed, so they run no page script, paint no
// widget and ask the window system nothing about the clipboard. A pass that did any of
// these would wake the message loop again and spin a core while the user reads. A modal box
// waiting for its answer is the same: the program's modal loop sleeps until input comes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "lv/htmlview/HtmlView.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "platform/base/Utf.h"
#include "platform/html/layout/PagePainter.h"
#include "platform/html/script/ScriptEngine.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/LoopWakeUp.h"
#include "platform/vcl/NxGrid.h"
#include "platform/vcl/testkit/PaintCounter.h"

namespace {

using e2e::Utf8;

// A clipboard of the process that counts what it is asked.
class CountingClipboard : public vcl::TMemoryClipboardStore {
 public:
  std::vector<std::string> Types() const override {
    ++asked;
    return TMemoryClipboardStore::Types();
  }
  std::optional<std::size_t> Size(const std::string& mimeType) const override {
    ++asked;
    return TMemoryClipboardStore::Size(mimeType);
  }
  mutable uint64_t asked = 0;
};

// The CPU time of the whole process (every thread), in seconds.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs the program's own modal loop (one message, else an idle pass and a sleep until input)
// for `ms` of real time, and returns the share of one core the process took meanwhile.
double CoreShareOfModalLoop(int ms) {
  bool over = false;
  QTimer::singleShot(ms, [&] {
    over = true;
    vcl::WakeUpMessageLoop();
  });
  const double before = ProcessCpuSeconds();
  while (!over) vcl::Application->HandleMessage();
  return (ProcessCpuSeconds() - before) * 1000.0 / ms;
}

struct Counts {
  uint64_t scripts = 0, paints = 0, clipboard = 0;
};

class AtRest : public e2e::E2eTest {
 protected:
  void SetUp() override {
    E2eTest::SetUp();
    previousStore = vcl::SetClipboardStore(&clipboard);
    vcl::Clipboard().SetAsText(u"copied before");  // a clipboard with something on it
    QCoreApplication::instance()->installEventFilter(&counter);
  }
  void TearDown() override {
    QCoreApplication::instance()->removeEventFilter(&counter);
    E2eTest::TearDown();
    vcl::SetClipboardStore(previousStore);
  }

  // Lets what the user did settle (the pages load, the timers of the next second run),
  // then counts what the idle passes of a quiet spell do.
  Counts QuietSpell() {
    Wait(1100);
    const uint64_t scripts = html::script::ScriptEngine::HostCallsForTesting();
    const uint64_t paints = counter.paints, asked = clipboard.asked;
    Pump();
    return {html::script::ScriptEngine::HostCallsForTesting() - scripts, counter.paints - paints,
            clipboard.asked - asked};
  }
  void ExpectQuiet(const std::string& state) {
    const Counts c = QuietSpell();
    EXPECT_EQ(c.scripts, 0u) << "page scripts run at rest " << state;
    EXPECT_EQ(c.paints, 0u) << "paints at rest " << state;
    EXPECT_EQ(c.clipboard, 0u) << "clipboard asked at rest " << state;
  }
  void ClickGridCell(const char16_t* gridName, int column, int row) {
    auto& grid = vcltest::Find<vcl::TNextGrid>(*ActiveView(), gridName);
    const vcl::TRect r = grid.GetCellRect(column, row);
    ClickAt(grid, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }

  // The empty Related Documents group starts its New command on a double click.
  void DoubleClickRelatedDocuments() {
    vcl::TTreeNode* node = Tree().RelatedDocumentsNode();
    ASSERT_NE(node, nullptr);
    node->MakeVisible();
    const vcl::TRect r = node->DisplayRect(/*textOnly=*/true);
    DoubleClickAt(*Tree().tvProject, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }

  CountingClipboard clipboard;
  vcl::IClipboardStore* previousStore = nullptr;
  vcltest::PaintCounter counter;
};

// Every view of the sample, opened from the tree and left alone.
TEST_F(AtRest, EveryViewOnceOpenedAndLeftAloneDoesNothing) {
  Start();
  ExpectQuiet("after the start");
  for (const std::u16string& text : ViewNodeTexts()) {
    DoubleClickTreeNode(text);
    ExpectQuiet("in " + Utf8(text));
  }
}

// A caret left blinking in a page's field is the only work at rest: no script runs, and each
// blink repaints the caret's bar (a few pixels wide), never the page around it.
TEST_F(AtRest, ACaretBlinkingInAPageFieldRepaintsItsBarAlone) {
  Start();
  THtmlView& charter = OpenPageView(u"Project Charter");
  ClickPageElement(*charter.wbBrowser, u"AD5780DD-A7B6-5920-A6B7-07E3ED09290B");  // Sponsor
  Wait(1100);
  const uint64_t scripts = html::script::ScriptEngine::HostCallsForTesting();
  const uint64_t paints = counter.paints, pixels = counter.pixels;
  constexpr int kBlinks = 8;
  for (int blink = 0; blink < kBlinks; ++blink) Wait(html::layout::kCaretBlinkMs);
  EXPECT_EQ(html::script::ScriptEngine::HostCallsForTesting() - scripts, 0u) << "page scripts run at rest";
  const uint64_t blinks = counter.paints - paints;
  EXPECT_GE(blinks, kBlinks / 2u) << "the caret does not blink";
  constexpr uint64_t kBarPixels = 3 * 40;  // a bar of a line of text, with a pixel either side
  EXPECT_LE(counter.pixels - pixels, blinks * kBarPixels) << "pixels painted by " << blinks << " blinks";
}

// The states in which the program was seen to spin, and their neighbours: a row selected
// in each kind of grid (the task's by its Subject: a click on its Tool cell offers the link).
TEST_F(AtRest, ASelectedRowOfEachKindOfGridIsNoWorkAtRest) {
  struct Row {
    const char16_t* node;
    const char16_t* grid;
    int column, row;
  } const rows[] = {{u"Tasks", u"gvTasks", 4, 0},
                    {u"Process Map Data", u"gvInput", 0, 0},
                    {u"Team Members", u"gvTeam", 0, 0},
                    {u"Late Orders", u"gvGrid", 1, 0}};
  Start();
  for (const Row& r : rows) {
    DoubleClickTreeNode(r.node);
    ClickGridCell(r.grid, r.column, r.row);
    ExpectQuiet("with a row of " + Utf8(r.node) + " selected");
  }
}

// Each modal box, opened as a user opens it and left alone: once shown and settled, the
// two seconds it waits for an answer take under 2 % of a core. A box whose focused control
// is a text box spun behind a view before: each idle pass flipped the main window's edit
// commands between what the view offers and what the box's field allows, and the toolbars'
// repaint woke the next pass.
TEST_F(AtRest, EveryModalBoxWaitingForItsAnswerTakesNoCore) {
  struct Box {
    const char16_t* form;
    std::function<void()> open;
  } const boxes[] = {
      {u"TRelatedDialog", [this] { DoubleClickRelatedDocuments(); }},
      {u"TRelatedDialog",
       [this] {
         ClickTreeMenu(u"Current Process", {u"New", u"Related Document..."});
       }},
      {u"TAboutDialog", [this] { ClickMenu(u"Help", u"About Lumivane"); }},
      {u"TOptionsDialog", [this] { ClickMenu(u"Tools", u"Options..."); }},
      {u"TPrintPageSetupDialog",
       [this] {
         DoubleClickTreeNode(u"Project Charter");
         ClickMenu(u"File", u"Page Setup...");
       }},
  };
  Start();
  // A view in front, whose commands the window offers, as after the sample's start.
  DoubleClickTreeNode(u"Project Today");
  Tree().tvProject->FullExpand();
  Pump();
  for (const Box& box : boxes) {
    double share = -1;
    vcltest::ExpectModal(box.form, [&](vcl::TCustomForm& form) {
      CoreShareOfModalLoop(500);  // the box shows and settles
      share = CoreShareOfModalLoop(2000);
      form.SetModalResult(vcl::mrCancel);
    });
    box.open();
    Pump();
    EXPECT_GE(share, 0) << Utf8(box.form) << " did not open";
    EXPECT_LT(share, 0.02) << Utf8(box.form) << " waiting for its answer";
  }
}

}  // namespace
