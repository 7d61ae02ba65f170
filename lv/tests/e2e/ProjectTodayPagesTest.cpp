// Project Today's long lists as a user turns their pages: past 100 open tasks the Tasks
// section shows one page of them with a pager row, and its links show the next page and
// the one before, each one click on the page.

#include <gtest/gtest.h>

#include <string>

#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "lv/htmlview/HtmlView.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/BaseView.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/webctl/CppWebBrowser.h"

namespace {

using e2e::Utf8;

class ProjectTodayPages : public e2e::E2eTest {};

TEST_F(ProjectTodayPages, TheTasksPagerShowsTheNextPageAndTheOneBefore) {
  Start();
  // The tasks are given through the task document (entering 150 takes minutes); everything
  // after is the window's input.
  DoubleClickTreeNode(u"Tasks");
  auto* tasks = dynamic_cast<CTaskDocument*>(static_cast<TBaseView*>(ActiveView())->GetDocument());
  ASSERT_NE(tasks, nullptr);
  for (int i = 1; i <= 150; ++i) {
    auto* task = new CTask();
    task->SetSubject(platform::FromUtf8("Extra task " + std::to_string(i)).c_str());
    task->SetAssignedTo(u"Ann Lee");
    tasks->GetTasks()->Add(task);
  }
  THtmlView& today = OpenPageView(u"Project Today");
  Wait(1100);  // the page follows the changes a second after the last
  vcl::TCppWebBrowser& page = *today.wbBrowser;
  const auto shown = [&] { return PageElementText(page, u"tasks-content"); };
  // With the sample's open tasks, which are due first.
  EXPECT_NE(shown().find(u"Tasks 1-100 of 15"), std::u16string::npos) << Utf8(shown());
  EXPECT_EQ(shown().find(u"Extra task 150"), std::u16string::npos) << "not on the first page";

  ClickPageElement(page, u"Next \u00bb");
  Pump();
  Screenshot("second-page");
  // The page turned shows from the section's top: its heading is on the screen.
  const vcl::TRect heading = PageElementOnScreen(page, u"Tasks \u00bb");
  const int top = ShownOnScreen(*today.pnlBrowser, {0, 0}).Y;
  const int bottom = ShownOnScreen(*today.pnlBrowser, {0, today.pnlBrowser->ClientHeight()}).Y;
  EXPECT_TRUE(heading.Top >= top && heading.Bottom <= bottom)
      << heading.Top << "-" << heading.Bottom << " not within " << top << "-" << bottom;
  EXPECT_NE(shown().find(u"Tasks 101-15"), std::u16string::npos) << Utf8(shown());
  EXPECT_NE(shown().find(u"Extra task 150"), std::u16string::npos);

  ClickPageElement(page, u"\u00ab Previous");
  Pump();
  EXPECT_NE(shown().find(u"Tasks 1-100 of 15"), std::u16string::npos) << Utf8(shown());
  EXPECT_EQ(shown().find(u"Extra task 150"), std::u16string::npos);
}

}  // namespace
