// File > Import Visio... from the menu bar: each foreground page of the drawing comes into
// the project tree under its page's name, a background page does not, and the map opened
// from its tree node shows the page's shapes and its connector's text, a group's title and
// the shapes its outlines draw.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/formulas/CustomFormulaFieldExecutor.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "groundwork/FileUtil.h"
#include "groundwork/VisioImport.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowItem.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowShape.h"
#include "lv/mainwindow/ImportProgress.h"
#include "lv/mainwindow/MainFrm.h"
#include "lv/processmap/FlowView.h"
#include "lv/projecttree/ProjectMgr.h"
#include "lv/tests/e2e/E2eFixture.h"
#include "lv/viewbase/NodeData.h"
#include "platform/base/Utf.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Timers.h"
#include "testkit/TestFiles.h"
#include "testkit/VisioDrawings.h"

namespace {

using e2e::Utf8;

class VisioImport : public e2e::E2eTest {};

TEST_F(VisioImport, ThePagesComeIntoTheTreeByTheirNamesAndOpenAsTheyWereDrawn) {
  Start();
  const std::string drawing = lvtest::SourceFile("groundwork/tests/data/visio-pages.vdx");
  vcltest::ExpectDialog(u"dlgOpen", [&](vcl::TComponent& dialog) {
    static_cast<vcl::TOpenDialog&>(dialog).FileName = platform::FromUtf8(drawing);
    return true;
  });
  ClickMenu(u"File", u"Import Visio...");
  Pump();
  Screenshot("imported");
  TreeNode(u"Flow 1");  // fails the test when the tree does not show it
  TreeNode(u"Returns");
  bool background = false;
  for (vcl::TTreeNode* node = Tree().tvProject->Items().GetFirstNode(); node; node = node->GetNext())
    background = background || node->Text() == u"Background-1";
  EXPECT_FALSE(background) << "the background page is no map";

  DoubleClickTreeNode(u"Flow 1");
  auto* view = dynamic_cast<TFlowView*>(ActiveView());
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view->Caption().find(u"Flow 1"), std::u16string::npos) << Utf8(view->Caption());
  TFlowChart& chart = *view->Flow();
  int shapes = 0;
  std::u16string caption;
  for (int i = 0; i < chart.Items().GetCount(); ++i) {
    TFlowItem* item = chart.Items().GetItem(i);
    if (dynamic_cast<TFlowShape*>(item)) {
      ++shapes;
      EXPECT_GE(item->GetBoundsRect().Top, 0) << "shape " << i << " lies on the canvas";
    }
    if (auto* link = dynamic_cast<TFlowLink*>(item); link && link->GetHasText())
      caption = link->GetTextNode()->GetPlainText();
  }
  EXPECT_EQ(shapes, 2);
  EXPECT_EQ(caption, u"In stock");
  Screenshot("flow-1");
}

// A drawing as flowcharts draw their title and shapes: a group whose own text is the title
// over its parts, an ellipse and a triangle of no known master, and a line drawn on its
// own. The map shows the title, each outline as the closest shape of the map and the line
// as a connector, none of them as a rectangle.
TEST_F(VisioImport, AGroupsTitleAndTheShapesOutlinesComeIn) {
  const std::string drawing = lvtest::FreshPath("visio/outlines.vdx");
  const auto xform = [](const char* x, const char* y, const char* w, const char* h) {
    return std::string("<XForm><PinX>") + x + "</PinX><PinY>" + y + "</PinY><Width>" + w + "</Width><Height>" + h +
           "</Height></XForm>";
  };
  lvtest::WriteAll(
      drawing,
      "<?xml version='1.0'?><VisioDocument xmlns='http://schemas.microsoft.com/visio/2003/core'><Pages>"
      "<Page ID='1' Name='Distribution'><PageSheet><PageProps><PageHeight>8.5</PageHeight></PageProps></PageSheet>"
      "<Shapes><Shape ID='1' Type='Group'>" +
          xform("4", "7.5", "5", "1") + "<Shapes><Shape ID='2' Type='Shape'>" + xform("4", "0.2", "2", "0.3") +
          "<Text>December 2026</Text></Shape></Shapes><Text>Distribution Resources Flowchart</Text></Shape>"
          "<Shape ID='3' Type='Shape'>" +
          xform("2", "4", "1.5", "1") +
          "<Geom IX='0'><Ellipse IX='1'><X>0.75</X><Y>0.5</Y></Ellipse></Geom><Text>Order</Text></Shape>"
          "<Shape ID='4' Type='Shape'>" +
          xform("5", "4", "1", "1") +
          "<Geom IX='0'><MoveTo IX='1'><X>0</X><Y>1</Y></MoveTo><LineTo IX='2'><X>1</X><Y>1</Y></LineTo>"
          "<LineTo IX='3'><X>0.5</X><Y>0</Y></LineTo><LineTo IX='4'><X>0</X><Y>1</Y></LineTo></Geom>"
          "<Text>Stock</Text></Shape>"
          "<Shape ID='5' Type='Shape'>" +
          xform("3.5", "2", "3", "0") +
          "<XForm1D><BeginX>2</BeginX><BeginY>2</BeginY><EndX>5</EndX><EndY>2</EndY></XForm1D>"
          "<Geom IX='0'><MoveTo IX='1'><X>0</X><Y>0</Y></MoveTo><LineTo IX='2'><X>3</X><Y>0</Y></LineTo></Geom>"
          "</Shape></Shapes></Page></Pages></VisioDocument>");
  Start();
  vcltest::ExpectDialog(u"dlgOpen", [&](vcl::TComponent& dialog) {
    static_cast<vcl::TOpenDialog&>(dialog).FileName = platform::FromUtf8(drawing);
    return true;
  });
  ClickMenu(u"File", u"Import Visio...");
  Pump();
  DoubleClickTreeNode(u"Distribution");
  auto* view = dynamic_cast<TFlowView*>(ActiveView());
  ASSERT_NE(view, nullptr);
  TFlowChart& chart = *view->Flow();
  std::vector<std::string> texts;
  std::vector<std::pair<std::string, int>> shapes;
  int links = 0;
  for (int i = 0; i < chart.Items().GetCount(); ++i) {
    TFlowItem* item = chart.Items().GetItem(i);
    if (auto* text = dynamic_cast<TFlowText*>(item)) texts.push_back(Utf8(text->GetPlainText()));
    if (auto* shape = dynamic_cast<TFlowShape*>(item)) shapes.emplace_back(Utf8(shape->GetPlainText()), shape->Type());
    if (dynamic_cast<TFlowLink*>(item)) ++links;
  }
  Screenshot("outlines");
  EXPECT_EQ(texts, std::vector<std::string>{"Distribution Resources Flowchart"});
  EXPECT_EQ(shapes, (std::vector<std::pair<std::string, int>>{
                        {"December 2026", ntRectangle}, {"Order", ntEllipse}, {"Stock", ntTriangleBottom}}));
  EXPECT_EQ(links, 1) << "the drawn line";
}

// A drawing of many empty pages: every page comes into the tree but only the first opens in
// a view; past the bound of pages the drawing is refused with its message and the project
// is as it was.
class VisioImportOfManyPages : public VisioImport {
 protected:
  // `count` pages, each of `shapes` process shapes in a column.
  std::string DrawingOfPages(const char* name, std::size_t count, std::size_t shapes = 0) {
    const std::string path = lvtest::FreshPath(name);
    lvtest::WriteAll(path, lvtest::VisioDrawingOfPages(count, shapes));
    return path;
  }
  void Import(const std::string& drawing) {
    vcltest::ExpectDialog(u"dlgOpen", [&](vcl::TComponent& dialog) {
      static_cast<vcl::TOpenDialog&>(dialog).FileName = platform::FromUtf8(drawing);
      return true;
    });
    ClickMenu(u"File", u"Import Visio...");
    Pump();
  }
};

TEST_F(VisioImportOfManyPages, OnlyTheFirstPageOpensAndTooManyPagesAreRefused) {
  Start();
  const std::size_t views = ViewCaptions().size();
  Import(DrawingOfPages("pages.vdx", 40));
  Screenshot("forty-pages");
  EXPECT_EQ(ViewCaptions().size(), views + 1) << "one view, of the first page";
  EXPECT_NE(ActiveView()->Caption().find(u"Sheet 1"), std::u16string::npos) << Utf8(ActiveView()->Caption());
  EXPECT_NO_THROW(TreeNode(u"Sheet 40"));

  std::u16string said;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& form) {
    if (auto* message = dynamic_cast<vcl::TLabel*>(form.FindComponent(u"Message"))) said = message->Caption();
    form.SetModalResult(vcl::mrOk);
  });
  Import(DrawingOfPages("too-many.vdx", groundwork::kMaxVisioPages + 1));
  EXPECT_NE(said.find(u"more pages than Lumivane imports (1000)"), std::u16string::npos) << Utf8(said);
  EXPECT_ANY_THROW(TreeNode(u"Sheet 1001"));
  EXPECT_EQ(ViewCaptions().size(), views + 1);
}

// A drawing whose only page is a background page is refused with words that say so, not as
// a damaged drawing; the project is as it was.
TEST_F(VisioImportOfManyPages, ADrawingOfOnlyABackgroundPageSaysItHasNoPageToImport) {
  Start();
  const std::vector<std::u16string> views = ViewCaptions();
  const std::string path = lvtest::FreshPath("background.vdx");
  lvtest::WriteAll(path,
                   "<?xml version='1.0'?><VisioDocument xmlns='http://schemas.microsoft.com/visio/2003/core'><Pages>"
                   "<Page ID='0' Name='Border' Background='1'/></Pages></VisioDocument>");
  std::u16string said;
  vcltest::ExpectModal(u"TMessageForm", [&](vcl::TCustomForm& form) {
    if (auto* message = dynamic_cast<vcl::TLabel*>(form.FindComponent(u"Message"))) said = message->Caption();
    form.SetModalResult(vcl::mrOk);
  });
  Import(path);
  EXPECT_NE(said.find(u"only background pages"), std::u16string::npos) << Utf8(said);
  EXPECT_EQ(said.find(u"damaged"), std::u16string::npos) << Utf8(said);
  EXPECT_ANY_THROW(TreeNode(u"Border"));
  EXPECT_EQ(ViewCaptions(), views);
}

// Each page's shapes bring their activities into the project. The activities' formulas
// run when every page is in, not once for each activity over all the others before it:
// twenty pages cost the formulas what one page costs.
TEST_F(VisioImportOfManyPages, TheFormulasRunOnceWhenEveryPageIsIn) {
  Start();
  const CCustomFormulaFieldExecutor& formulas = CCustomFormulaFieldExecutor::Instance();
  const auto runs = [&](const char* name, std::size_t pages) {
    const std::uint64_t before = formulas.GetFormulaRuns();
    Import(DrawingOfPages(name, pages, 10));
    return formulas.GetFormulaRuns() - before;
  };
  const std::uint64_t one = runs("one.vdx", 1);
  const std::uint64_t twenty = runs("twenty.vdx", 20);
  Screenshot("twenty-pages-of-shapes");
  EXPECT_NO_THROW(TreeNode(u"Sheet 20"));
  EXPECT_GT(one, 0u) << "the activities have formulas";
  EXPECT_LE(twenty, 2 * one);
}

// Gives every document that joins the project a counter of the changes it tells its
// observers of (kind 0), for as long as the watcher lives.
class TJoiningDocumentNotices : public CObserver<CDocuments> {
 public:
  explicit TJoiningDocumentNotices(CDocuments& documents) : m_documents(documents) {
    m_documents.CSubject<CDocuments>::Attach(this);
  }
  ~TJoiningDocumentNotices() override { m_documents.CSubject<CDocuments>::Detach(this); }
  void OnNotify(CDocuments*, int kind, std::intptr_t data) override {
    if (kind != kNotifyMemberAdded || !data) return;
    m_counters.push_back(std::make_unique<TCounter>());
    reinterpret_cast<CDocument*>(data)->CSubject<CDocument>::Attach(m_counters.back().get());
  }
  std::size_t Joined() const { return m_counters.size(); }
  std::size_t Notices() const {
    std::size_t total = 0;
    for (const auto& counter : m_counters) total += counter->changes;
    return total;
  }

 private:
  struct TCounter : CObserver<CDocument> {
    void OnNotify(CDocument*, int kind, std::intptr_t) override { changes += kind == kNotifyChanged ? 1 : 0; }
    std::size_t changes = 0;
  };
  CDocuments& m_documents;
  std::vector<std::unique_ptr<TCounter>> m_counters;
};

// Every page joins the same phase. Each page added made every page of the phase before it
// tell its observers (the project tree among them, which searched the tree for each) that
// the phase's list changed: the notices per page grew with the pages. Now each page's
// notices are as many in a drawing of forty pages as in one of ten, and the tree, the
// phase and so the saved project hold the pages in the drawing's order.
TEST_F(VisioImportOfManyPages, EachPageCostsAsManyNoticesHoweverManyPagesCameBefore) {
  Start();
  CDocuments& documents = *Tree().GetProject()->GetDocs();
  const auto noticesPerPage = [&](const char* name, std::size_t pages) {
    const TJoiningDocumentNotices counters(documents);
    Import(DrawingOfPages(name, pages, 2));
    EXPECT_EQ(counters.Joined(), pages);
    return static_cast<double>(counters.Notices()) / static_cast<double>(pages);
  };
  const double ten = noticesPerPage("ten.vdx", 10);
  const double forty = noticesPerPage("forty.vdx", 40);
  EXPECT_GT(ten, 0.0) << "each page hears that it joined its phase";
  EXPECT_LE(forty, ten) << "notices per page, ten pages " << ten << ", forty " << forty;

  // The second drawing's pages follow the first's in the phase, in their own order.
  vcl::TTreeNode* phaseNode = TreeNode(u"Sheet 40").Parent();
  ASSERT_NE(phaseNode, nullptr);
  CPhase* phase = NodeDataOf(phaseNode)->m_pPhase;
  ASSERT_NE(phase, nullptr);
  std::vector<std::u16string> inTree, inPhase;
  for (vcl::TTreeNode* node = phaseNode->GetFirstChild(); node; node = node->GetNextSibling())
    if (node->Text().starts_with(u"Sheet")) inTree.push_back(node->Text());
  for (int i = 0; i < phase->GetDocs()->GetCount(); ++i)
    if (std::u16string name = phase->GetDocs()->GetAt(static_cast<uint32_t>(i))->GetName(); name.starts_with(u"Sheet"))
      inPhase.push_back(name);
  ASSERT_EQ(inTree.size(), 50u);
  EXPECT_EQ(inTree, inPhase);
  for (int page = 1; page <= 10; ++page)
    EXPECT_EQ(inTree[page - 1], u"Sheet " + platform::FromUtf8(std::to_string(page)));
  EXPECT_EQ(inTree[10], u"Sheet 1 1") << "the second drawing's first page, its name taken";
  EXPECT_EQ(inTree[49], u"Sheet 40");
}

// The clock of a machine on which attaching the pages takes a while: once the fifth page
// is in the project tree it stands two seconds on, so that the progress box comes up for
// the next page, as it does when a user waits on a long import.
class TClockOfASlowAttach : public vcl::TTimerClock {
 public:
  TClockOfASlowAttach(TProjectManager& tree, std::function<void()> shown)
      : m_tree(tree), m_shown(std::move(shown)), m_inner(&vcl::TimerClock()) {
    vcl::SetTimerClock(this);
  }
  ~TClockOfASlowAttach() override { vcl::SetTimerClock(m_inner); }
  std::uint64_t Now() const override {
    if (!m_late && m_tree.FindNodeByText(u"Sheet 5")) {
      m_late = true;
      // What the user does once the box shows, delivered with the box's next events.
      QMetaObject::invokeMethod(qApp, m_shown, Qt::QueuedConnection);
    }
    return m_inner->Now() + (m_late ? 2000 : 0);
  }
  void WakeAt(std::uint64_t due) override { m_inner->WakeAt(due); }

 private:
  TProjectManager& m_tree;
  std::function<void()> m_shown;
  vcl::TTimerClock* m_inner;
  mutable bool m_late = false;
};

// A Cancel clicked in the progress box while the converted pages are being attached stops
// before the next page: the pages attached stay in the project, the others are dropped with
// their files, and nothing is said of pages left out.
TEST_F(VisioImportOfManyPages, CancelWhileThePagesAreAttachedKeepsThePagesAttachedAndDropsTheRest) {
  Start();
  const std::string drawing = DrawingOfPages("cancelled.vdx", 20, 10);
  const auto temporaryFiles = [] {
    const std::string folder = platform::ToUtf8(groundwork::GetTempFileDir());
    return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
  };
  const auto before = temporaryFiles();
  bool clicked = false;
  {
    const TClockOfASlowAttach clock(Tree(), [&] {
      auto* box = dynamic_cast<TImportProgressDialog*>(Main().FindComponent(u"ImportProgressDialog"));
      ASSERT_NE(box, nullptr) << "the progress box is there while the pages are attached";
      ASSERT_TRUE(box->Visible());
      EXPECT_NE(box->lblProgress->Caption().find(u"of 20"), std::u16string::npos) << Utf8(box->lblProgress->Caption());
      Screenshot("progress-while-attaching");
      ClickAt(*box->btnCancel, {box->btnCancel->Width() / 2, box->btnCancel->Height() / 2});
      clicked = true;
    });
    Import(drawing);
  }
  ASSERT_TRUE(clicked) << "the progress box came up while the pages were attached";
  Screenshot("cancelled");
  for (int page = 1; page <= 5; ++page) EXPECT_NO_THROW(TreeNode(u"Sheet " + platform::FromUtf8(std::to_string(page))));
  for (int page = 6; page <= 20; ++page)
    EXPECT_EQ(Tree().FindNodeByText(u"Sheet " + platform::FromUtf8(std::to_string(page))), nullptr) << page;
  EXPECT_EQ(Main().FindComponent(u"ImportProgressDialog"), nullptr) << "the progress box is gone";
  EXPECT_EQ(temporaryFiles(), before) << "the pages not attached are dropped with their files";
}

}  // namespace
