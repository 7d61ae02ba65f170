/*
 * Pins the HTML report a project produces about itself: a fixed head, one row built from the
 * project's name and schedule, and a fixed tail. The text is compared exactly, so a change in
 * markup, escaping or number format shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/document/DocumentSchedule.h"
#include "core/project/ProjectDocument.h"
#include "testkit/TestLocale.h"

namespace {

const std::string kHead =
    "<HTML><BODY><table><th>Image Status</th><tr><td><B>Project</B></td><td><B>Start Date</B></td>"
    "<td><B>Due Date</B></td><td><B>% Complete</B></td><td><B>Status</B></td><td><B>Assigned To</B></td></tr>";
const std::string kTail = "</tr><tr><td><B>Tools</B></td></tr></td></tr></table></Body></html>";

TEST(ProjectMarkupTest, OnePartOfHtmlWhateverTheIndex) {
  CProjectDocument project;
  EXPECT_EQ(project.GetPartCount(), 1u);
  // The index is ignored, even past the part count of 1.
  for (unsigned int part : {0u, 1u, 7u}) {
    EXPECT_EQ(project.GetMarkupType(part), ".html");
    EXPECT_EQ(project.GetMarkup(part), project.GetMarkup(0));
  }
}

TEST(ProjectMarkupTest, ReportIsTheProjectRowByteForByte) {
  // The date cells follow the user's locale, so it is pinned before the report is built.
  lvtest::ScopedUserLocale locale("en-US");
  CProjectDocument project;
  project.SetName(u"Scrap <30% & \"rework\"");
  CDocumentSchedule* schedule = project.GetSchedule();
  // Dates are day counts from 30 December 1899; 46100 lies 100 days after 46000.
  schedule->SetStartDate(46000);  // 12/9/2025
  schedule->SetEndDate(46100);    // 3/19/2026
  schedule->SetAssigned(u"Dana");
  // The value is a fraction: 0.5 is shown as "50%".
  schedule->SetPercentComplete(0.5);
  EXPECT_EQ(project.GetMarkup(0), kHead +
                                      "<tr><td>Scrap &lt;30% &amp; &quot;rework&quot;</td><td>12/9/2025</td>"
                                      "<td>3/19/2026</td><td>50%</td><td>In Progress</td><td>Dana" +
                                      kTail);
}

TEST(ProjectMarkupTest, ProjectWithoutDatesHasEmptyDateCells) {
  lvtest::ScopedUserLocale locale("en-US");
  CProjectDocument project;
  const std::string html = project.GetMarkup(0);
  // The three empty cells are name, start date and due date.
  EXPECT_NE(html.find("<tr><td></td><td></td><td></td>"), std::string::npos) << html;
  EXPECT_EQ(html.substr(html.size() - kTail.size()), kTail);
}

}  // namespace
