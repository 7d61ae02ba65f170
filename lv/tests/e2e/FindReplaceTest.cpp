// Edit > Replace on a process map, typed into and clicked as a user does: Replace All
// changes every match and ends with the message that the document was searched and how
// many replacements were made.

#include <gtest/gtest.h>

#include <string>

#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowNode.h"
#include "lv/services/FindReplace.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/DiagramVw.h"
#include "platform/base/Utf.h"
#include "platform/vcl/StdCtrls.h"

namespace {

using e2e::Utf8;

// Compares the active diagram's node texts before and after a replacement driven through the menu
// and two nested modal dialogs. Both counters read whichever view is active and throw if it is no
// diagram, so the process map must be opened first.
class FindReplace : public e2e::E2eTest {
 protected:
  // The click puts the keyboard focus in the box before the keys are sent; nothing here clears
  // text already in it.
  void TypeInto(vcl::TControl& box, std::u16string_view text) {
    ClickAt(box, {box.Width() / 2, box.Height() / 2});
    TypeText(text);
  }
  // Counts occurrences without overlap, since each search resumes behind the last match: "aa" in
  // "aaaa" gives 2. The text must not be empty, or the search would find position 0 forever.
  int Matches(std::u16string_view text) {
    auto* view = dynamic_cast<TDiagramView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view is no diagram");
    int count = 0;
    for (int i = 0; i < view->Flow()->Nodes().GetCount(); ++i)
      if (auto* node = dynamic_cast<TFlowNode*>(view->Flow()->Nodes().GetItem(i)))
        for (size_t at = node->GetPlainText().find(text); at != std::u16string::npos;
             at = node->GetPlainText().find(text, at + text.size()))
          ++count;
    return count;
  }
  // Counts nodes, not occurrences: a node with the word twice adds 1 here but 2 in Matches.
  int NodesReading(std::u16string_view text) {
    auto* view = dynamic_cast<TDiagramView*>(ActiveView());
    if (!view) throw vcltest::FindError("the active view is no diagram");
    int count = 0;
    for (int i = 0; i < view->Flow()->Nodes().GetCount(); ++i)
      if (auto* node = dynamic_cast<TFlowNode*>(view->Flow()->Nodes().GetItem(i));
          node && node->GetPlainText().find(text) != std::u16string::npos)
        ++count;
    return count;
  }
};

TEST_F(FindReplace, ReplaceAllChangesEveryMatchAndSaysHowManyItReplaced) {
  Start();
  DoubleClickTreeNode(u"Current Process");
  const int matches = Matches(u"stock");
  // With a single match, replacing only the first would pass too.
  ASSERT_GT(matches, 1);
  std::u16string told;
  // Set up before the menu click, because the dialog is modal and its handler has to be waiting
  // when it opens.
  vcltest::ExpectModal(u"TFindAndReplaceDialog", [&](vcl::TCustomForm& form) {
    auto& dialog = static_cast<TFindAndReplaceDialog&>(form);
    TypeInto(*dialog.ebFindWhat, u"stock");
    TypeInto(*dialog.ebReplaceWith, u"goods");
    vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& box) {
      // Without the label, told stays empty and the final comparison fails.
      if (auto* message = dynamic_cast<vcl::TLabel*>(box.FindComponent(u"Message"))) told = message->Caption();
      vcltest::SaveScreenshot(box, "e2e-ReplaceAll-message.png");
      box.SetModalResult(vcl::mrOk);
    });
    ClickAt(*dialog.btnReplaceAll, {dialog.btnReplaceAll->Width() / 2, dialog.btnReplaceAll->Height() / 2});
    form.SetModalResult(vcl::mrCancel);
  });
  ClickMenu(u"Edit", u"Replace");
  EXPECT_EQ(NodesReading(u"stock"), 0);
  EXPECT_GT(NodesReading(u"goods"), 0);
  EXPECT_EQ(told, u"Lumivane has finished searching the document.\n" + platform::FromUtf8(std::to_string(matches)) +
                      u" replacements were made.")
      << Utf8(told);
}

}  // namespace
