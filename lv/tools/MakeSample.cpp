// Writes the sample project that the program's run command and its Getting Started pane
// open: a small DMAIC project, "Shorten order cycle time", that shows every view of the
// program (team and tasks, Project Today, Y metrics with their chart, forms filled in from
// the installed templates, process map, value stream map, brainstorms, a ballot with votes,
// a presentation, process data and a category of the team's own records), made with the
// program's own services and documents, so that it always matches the format this build
// writes.
//
//   lv_make_sample <output path> <template sources> <page gallery>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/ballots/ConsensusDocument.h"
#include "core/brainstorm/BrainstormDocument.h"
#include "core/brainstorm/Idea.h"
#include "core/catalog/CatalogProperty.h"
#include "core/catalog/CustomCatalogItem.h"
#include "core/document/DataStorage.h"
#include "core/document/DocumentSchedule.h"
#include "core/document/PropertyMap.h"
#include "core/forms/FormDataXml.h"
#include "core/forms/FormDoc.h"
#include "core/formulas/FormFormulaRun.h"
#include "core/globaldata/CustomDataItem.h"
#include "core/globaldata/DataDocument.h"
#include "core/metrics/MetricDocument.h"
#include "core/processmap/FlowActivity.h"
#include "core/processmap/ProcessVariables.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/project/ProjectSummary.h"
#include "core/slides/Slide.h"
#include "core/slides/SlideDocument.h"
#include "core/survey/MatrixQuestion.h"
#include "core/survey/Respondent.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowShape.h"
#include "lv/tools/TemplateSource.h"
#include "lv/tools/ToolContent.h"
#include "lv/tools/ToolSession.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "servicehub/ProjectService.h"

namespace {

// The new project's own user (unnamed without a session) becomes the first member.
void AddMember(CProjectDocument& project, const char16_t* name) {
  CTeamMembers* members = project.GetTeamDoc()->GetTeamMembers();
  // A member counts as unnamed when the first character of the name is the terminator. The first
  // call takes over that member, and later calls find none and append, so the first name passed
  // goes to the project's own user.
  CTeamMember* unnamed = members->Find([](CTeamMember* m) { return !*m->GetName(); });
  if (unnamed) {
    unnamed->SetName(name);
    return;
  }
  auto* member = new CTeamMember();
  member->SetName(name);
  members->Add(member);
}

// Task statuses as the task list stores them.
constexpr int kNotStarted = -2, kInProgress = -3, kCompleted = -4;

struct STask {
  const char16_t* subject;
  const char16_t* assignedTo;
  // Whole days counted from 30 December 1899. 46027 is 5 January 2026, so "Map the process", from
  // 46027 to 46034, runs until 12 January.
  double start, due;  // automation dates
  int status;
  double complete;  // a fraction
};
// clang-format off
constexpr STask kTasks[] = {
    {u"Map the process",    u"Ben Ode",    46027, 46034, kCompleted,  1},
    {u"Collect data",       u"Carla Diaz", 46034, 46065, kCompleted,  1},
    {u"Sign the charter",   u"Ann Lee",    46027, 46030, kCompleted,  1},
    {u"Trace late orders",  u"Dev Patel",  46065, 46100, kInProgress, 0.6},
    {u"Plan the pilot",     u"Ann Lee",    46100, 46150, kNotStarted, 0},
};
// clang-format on

void AddTask(CProjectDocument& project, const STask& row) {
  // The task is filled in completely before it joins the list, which then holds the pointer;
  // nothing here deletes it.
  auto* task = new CTask();
  task->SetSubject(row.subject);
  task->SetAssignedTo(row.assignedTo);
  task->SetStartDate(row.start);
  task->SetDueDate(row.due);
  task->SetStatus(row.status);
  task->SetPercentComplete(row.complete);
  // A task under way started when planned, and a done one was done on its due date: the
  // status alone would date its completion on the day the sample is written.
  if (row.status != kNotStarted) task->SetActualStartDate(row.start);
  // Just the three completed rows get a completion date. "Trace late orders" has a start but no
  // completion, and "Plan the pilot" has neither.
  if (row.status == kCompleted) task->SetCompletionDate(row.due);
  project.GetTaskDoc()->GetTasks()->Add(task);
}

// ---- Tools from sources -------------------------------------------------------------------

// The sample's own tools are written as template sources (TemplateSource.h), the forms come
// from the installed templates' sources and are then filled in.
class CSampleBuilder {
 public:
  // The session and the project are held by reference, so both must outlive the builder. The
  // folders are taken by value and moved in.
  CSampleBuilder(CToolSession& session, CProjectDocument& project, SBuildFolders folders)
      : m_session(session), m_project(project), m_folders(std::move(folders)) {}

  // A tool of the phase made from the source text; null (reported) when it fails.
  CDocument* Add(CPhase& phase, const char16_t* name, const std::string& sourceText) {
    // This text has no file of its own, so a path below the sources folder is handed over in place
    // of one. Build() uses the source's path in its error message.
    std::string error;
    std::unique_ptr<STemplateSource> source = ParseTemplateSource(sourceText, m_folders.sources + "sample", error);
    return source ? Build(phase, name, *source) : Failed(error);
  }
  // A tool of the phase made from the installed template's source file (below the folder).
  CDocument* AddFromTemplate(CPhase& phase, const char16_t* name, const char* file) {
    // The file name is appended directly to the folder, which therefore has to end in a slash;
    // AsFolder() sees to that.
    std::string error;
    std::unique_ptr<STemplateSource> source = ReadTemplateSource(m_folders.sources + file, error);
    return source ? Build(phase, name, *source) : Failed(error);
  }
  // Callers may go on adding tools after a failure and ask once at the end, so one run can report
  // several broken sources.
  bool Ok() const { return m_ok; }

 private:
  CDocument* Build(CPhase& phase, const char16_t* name, const STemplateSource& source) {
    // Nothing has been added to the phase at this point, so a source that is not a tool leaves the
    // project unchanged.
    CDocument* tool = NewToolDocument(source, m_project);
    if (!tool) return Failed(source.path + ": not a tool");
    // The tool joins its phase before its content is filled in. If FillTool() then fails, the
    // caller gets null although the tool is in the phase; Make() does not save such a project.
    m_session.AddTool(phase, tool, name);
    AssignTemplateKey(*tool, source.key);
    AssignSummary(*tool, source);
    std::string error;
    return FillTool(*tool, source, m_folders, error) ? tool : Failed(error);
  }
  // Returns a null document so that the callers can report and return in one expression.
  CDocument* Failed(const std::string& error) {
    std::fprintf(stderr, "lv_make_sample: %s\n", error.c_str());
    // Nothing sets this back to true, so one failure marks the whole run as failed.
    m_ok = false;
    return nullptr;
  }

  CToolSession& m_session;
  CProjectDocument& m_project;
  SBuildFolders m_folders;
  bool m_ok = true;
};

// The order of the steps matters to other code: AddProcessData() and AddVariables() address them
// by position, from "Order received" at 0 to "Shipped" at 4. Adding or moving a step means
// changing their tables too.
constexpr char kCurrentProcess[] = R"(<template name="Current Process" key="Process Map">
  <description>The order process as it runs today.</description>
  <processmap>
    <step shape="terminal">Order received</step>
    <step>Check stock</step>
    <step shape="decision">In stock?</step>
    <step>Pick and pack</step>
    <step shape="terminal">Shipped</step>
  </processmap>
</template>)";

// A raw string, so the backslash in the key stays a single character and is not read as an escape.
// The outer ideas are the groups of causes and the nested ones the causes themselves.
constexpr char kCauses[] = R"(<template name="Causes" key="Brainstorm\Fishbone">
  <description>Why orders are late.</description>
  <brainstorm type="fishbone" question="Why are orders late?">
    <idea text="People"><idea text="New staff untrained"/><idea text="Shift hand-over gaps"/></idea>
    <idea text="Process"><idea text="Orders keyed twice"/><idea text="No stock check at entry"/></idea>
    <idea text="Equipment"><idea text="Scanner outages"/><idea text="Slow label printer"/></idea>
  </brainstorm>
</template>)";

// Reads from the general to the measurable: the question, a need such as "Short lead time", and
// below it a requirement that can be checked, "Shipped within 3 working days".
constexpr char kRequirements[] = R"(<template name="Customer Requirements" key="Brainstorm\CT Tree">
  <description>What customers mean by a fast order.</description>
  <brainstorm type="cttree" question="Orders arrive when promised">
    <idea text="Quick confirmation"><idea text="Confirmed within 2 hours of the order"/></idea>
    <idea text="Short lead time"><idea text="Shipped within 3 working days"/></idea>
    <idea text="Reliable date"><idea text="95% delivered on the promised day"/></idea>
  </brainstorm>
</template>)";

// The processes stand in the order of the flow, between the supplier and the customer. The
// inventory is an attribute of a process, and "Dispatch" goes without one.
constexpr char kValueStream[] = R"(<template name="Order Value Stream" key="Value Stream Map">
  <description>The order value stream as it runs today.</description>
  <vsm demand="120" hourspershift="8" shiftsperday="1" breakminutes="45" daysperweek="5">
    <supplier>Parts supplier</supplier>
    <process cycletime="15" changeover="0" uptime="100" operators="2" inventory="120">Order entry</process>
    <process cycletime="10" changeover="0" uptime="95" operators="1" inventory="80">Stock check</process>
    <process cycletime="25" changeover="10" uptime="90" operators="3" inventory="60">Pick and pack</process>
    <process cycletime="5" changeover="0" uptime="98" operators="1">Dispatch</process>
    <customer>Retail customers</customer>
  </vsm>
</template>)";

// Ideas need not have children: the last two stand alone, while the first two carry one idea each.
constexpr char kSolutionIdeas[] = R"(<template name="Solution Ideas" key="Brainstorm\Idea Map">
  <description>Ideas for a faster order process.</description>
  <brainstorm type="ideamap" question="How could orders ship sooner?">
    <idea text="Check stock at order entry"><idea text="Show stock on the order screen"/></idea>
    <idea text="Key each order once"><idea text="Web orders straight into the system"/></idea>
    <idea text="Pick in waves every two hours"/>
    <idea text="Train new staff in week one"/>
  </brainstorm>
</template>)";

// CastVotes() relies on there being three criteria and three candidates, in this order. A change
// in their number or order has to be made in its vote table as well.
constexpr char kBallot[] = R"(<template name="Choose a Solution" key="Ballot">
  <description>Which solution the team takes first.</description>
  <ballot type="rating" weighting="true" issue="Which solution do we pilot first?">
    <criterion scale="5">Impact on cycle time</criterion>
    <criterion scale="5">Ease of doing it</criterion>
    <criterion scale="5">Cost</criterion>
    <candidate>Check stock at order entry</candidate>
    <candidate>Key each order once</candidate>
    <candidate>Pick in waves</candidate>
  </ballot>
</template>)";

// Two voters have rated every candidate on every criterion and weighed the criteria.
void CastVotes(CConsensusDocument& ballot) {
  struct SVote {
    const char16_t* voter;
    // One weight per criterion, in the order of the ballot: Ann Lee gives 5 to the impact, 3 to
    // the ease and 2 to the cost.
    int weights[3];
    int ratings[3][3];  // candidate by criterion
  };
  // clang-format off
  constexpr SVote kVotes[] = {
      {u"Ann Lee", {5, 3, 2}, {{5, 4, 4}, {4, 2, 3}, {3, 4, 5}}},
      {u"Ben Ode", {4, 4, 3}, {{4, 5, 4}, {5, 2, 2}, {3, 3, 4}}},
  };
  // clang-format on
  CMatrixQuestion* matrix = ballot.GetMatrixQuestion();
  for (const SVote& vote : kVotes) {
    // The voter joins the ballot before the answers are added to it, and is marked as finished
    // although no one went through the questions.
    auto* voter = new CRespondent(&ballot);
    voter->SetName(vote.voter);
    voter->SetFinished(true);
    ballot.GetRespondents()->Add(voter);
    for (int c = 0; c < 3; ++c) {
      CQuestion* criterion = matrix->GetQuestions()->GetAt(c);
      // A weight is stored under the criterion's key path followed by \_WEIGHT, the doubled
      // backslash being one character. The number is written as decimal text, as the ratings are.
      voter->AddDatum(std::u16string(criterion->GetKeyPath()) + u"\\_WEIGHT",
                      groundwork::BaseIntToStr(vote.weights[c], 10));
      // The criterion is the outer loop and the candidate the inner one, while the table is by
      // candidate first, hence ratings[k][c]. For Ann Lee and the first criterion this picks 5, 4
      // and 3.
      for (int k = 0; k < 3; ++k)
        voter->AddDatum(BallotAnswerKey(criterion, matrix->GetItems()->GetAt(k)),
                        groundwork::BaseIntToStr(vote.ratings[k][c], 10));
    }
  }
  // Moves the ballot on to its results once both voters' answers are in.
  ballot.SetVotingState(vsViewResults);
}

// ---- Forms filled in ----------------------------------------------------------------------

// Writes a value into the form's field of that name: a single field for row 0, else the
// field of the row (from 1) of the named data table. The field is marked as entered, as a
// user's entry is, so that the form keeps it when its page is rebuilt (a switch to design
// mode and back carries over only what was entered).
void Enter(CFormDocument& form, const char* table, int row, const char* name, const char* value) {
  // Row 2 of "Team" gives (/Form/DataTable[@name='Team']/Body/Row)[2]. The parentheses make the
  // index count over all rows found; without them it would count within each Body. For row 0 the
  // table name is not used.
  const std::string where =
      row == 0 ? std::string("/Form")
               : "(/Form/DataTable[@name=" + SafeXPathString(table) + "]/Body/Row)[" + std::to_string(row) + "]";
  _xmlNode* field =
      SimpleDoXPath((where + "/Field[@name=" + SafeXPathString(name) + "]").c_str(), form.GetDataXmlDoc());
  // A name that the template does not have is reported and passed over. The other entries still go
  // in, and the program's exit code does not change.
  if (!field) {
    std::fprintf(stderr, "lv_make_sample: the form %s has no field %s\n", platform::ToUtf8(form.GetName()).c_str(),
                 name);
    return;
  }
  // With escaping on, characters such as & and < in a value stay text and cannot break the XML.
  SetNodeValue(field, value, /*escape=*/true);
  SetNodeAttrib(field, formxml::kModified, formxml::kTrue);
}

struct SEntry {
  const char* table;  // null for a single field
  // 0 for a single field, otherwise counted from 1 as XPath does. The row must already be in the
  // form's data, because Enter() looks rows up and adds none.
  int row;
  const char* name;
  const char* value;
};

void FillIn(CDocument* tool, const std::vector<SEntry>& entries) {
  // A null tool, which the builder returns on failure, also ends here, since the cast of a null
  // pointer is null. Callers can therefore pass the builder's result straight in.
  auto* form = dynamic_cast<CFormDocument*>(tool);
  if (!form) return;
  // The null of a single field becomes an empty string here, because Enter() may build a
  // std::string from the table name and that needs a real pointer.
  for (const SEntry& entry : entries) Enter(*form, entry.table ? entry.table : "", entry.row, entry.name, entry.value);
  // Run once after the last entry, so that formulas see all the values together and not a
  // half-filled form.
  ExecuteFormula(form);
}

// The table and field names have to match those in forms/ProjectCharter.xml exactly; a misspelt
// one is reported when the sample is made. "Milestones" gets names alone.
const std::vector<SEntry> kCharter = {
    {nullptr, 0, "ProblemStatement",
     "Orders take 6.5 working days on average from receipt to dispatch; customers were promised 3. "
     "One order in four ships late."},
    {nullptr, 0, "GoalStatement", "Cut the average order cycle time from 6.5 to 3 working days by the end of June."},
    {nullptr, 0, "BusinessCase", "Late orders cost us repeat business and about 40 hours of rework a month."},
    {nullptr, 0, "InScope", "Orders from receipt to dispatch, all sales channels."},
    {nullptr, 0, "OutOfScope", "Carrier transit time, returns."},
    {"Team", 1, "MemberName", "Ann Lee"},
    {"Team", 1, "MemberRole", "Project leader"},
    {"Team", 1, "MemberTime", "50%"},
    {"Team", 2, "MemberName", "Ben Ode"},
    {"Team", 2, "MemberRole", "Process owner"},
    {"Team", 2, "MemberTime", "20%"},
    {"Team", 3, "MemberName", "Carla Diaz"},
    {"Team", 3, "MemberRole", "Warehouse lead"},
    {"Team", 3, "MemberTime", "20%"},
    {"Milestones", 1, "Milestone", "Charter signed"},
    {"Milestones", 2, "Milestone", "Measure review"},
    {"Milestones", 3, "Milestone", "Pilot of the new process"},
};

// The four rows follow the order from entry to dispatch, and in each row the entries run from the
// supplier to the customer.
const std::vector<SEntry> kSipoc = {
    {nullptr, 0, "ProcessName", "Order fulfilment"},
    {nullptr, 0, "ProcessStart", "An order arrives"},
    {nullptr, 0, "ProcessEnd", "The order leaves the dock"},
    {"Sipoc", 1, "Supplier", "Customers"},
    {"Sipoc", 1, "Input", "Orders"},
    {"Sipoc", 1, "ProcessStep", "Enter the order"},
    {"Sipoc", 1, "Output", "Confirmed order"},
    {"Sipoc", 1, "Customer", "Retail customers"},
    {"Sipoc", 2, "Supplier", "Parts supplier"},
    {"Sipoc", 2, "Input", "Stock"},
    {"Sipoc", 2, "ProcessStep", "Check stock"},
    {"Sipoc", 2, "Output", "Stock reserved"},
    {"Sipoc", 2, "Customer", "Warehouse"},
    {"Sipoc", 3, "Supplier", "Warehouse"},
    {"Sipoc", 3, "Input", "Pick list"},
    {"Sipoc", 3, "ProcessStep", "Pick and pack"},
    {"Sipoc", 3, "Output", "Packed order"},
    {"Sipoc", 3, "Customer", "Dispatch"},
    {"Sipoc", 4, "Supplier", "Carrier"},
    {"Sipoc", 4, "Input", "Collection slot"},
    {"Sipoc", 4, "ProcessStep", "Dispatch"},
    {"Sipoc", 4, "Output", "Shipped order"},
    {"Sipoc", 4, "Customer", "Retail customers"},
};

// The third failure mode has no action and no owner, so those two fields keep what the template
// gives them.
const std::vector<SEntry> kRisks = {
    {nullptr, 0, "Process", "Order fulfilment, new process"},
    {nullptr, 0, "PreparedBy", "Ann Lee"},
    {"FailureModes", 1, "Step", "Order entry"},
    {"FailureModes", 1, "FailureMode", "Stock shown out of date"},
    {"FailureModes", 1, "Effect", "Order promised that cannot ship"},
    {"FailureModes", 1, "Severity", "8"},
    {"FailureModes", 1, "Cause", "Stock updated once a night"},
    {"FailureModes", 1, "Occurrence", "5"},
    {"FailureModes", 1, "Controls", "None"},
    {"FailureModes", 1, "Detection", "6"},
    {"FailureModes", 1, "Action", "Update stock on every pick"},
    {"FailureModes", 1, "ActionOwner", "Ben Ode"},
    {"FailureModes", 2, "Step", "Wave picking"},
    {"FailureModes", 2, "FailureMode", "Urgent order waits for a wave"},
    {"FailureModes", 2, "Effect", "Next-day order misses the carrier"},
    {"FailureModes", 2, "Severity", "6"},
    {"FailureModes", 2, "Cause", "No rule for urgent orders"},
    {"FailureModes", 2, "Occurrence", "3"},
    {"FailureModes", 2, "Controls", "Supervisor checks at noon"},
    {"FailureModes", 2, "Detection", "4"},
    {"FailureModes", 2, "Action", "Urgent orders picked at once"},
    {"FailureModes", 2, "ActionOwner", "Carla Diaz"},
    {"FailureModes", 3, "Step", "Dispatch"},
    {"FailureModes", 3, "FailureMode", "Label misprinted"},
    {"FailureModes", 3, "Effect", "Parcel returned"},
    {"FailureModes", 3, "Severity", "5"},
    {"FailureModes", 3, "Cause", "Printer out of labels"},
    {"FailureModes", 3, "Occurrence", "2"},
    {"FailureModes", 3, "Controls", "Scan at the dock"},
    {"FailureModes", 3, "Detection", "2"},
};

// ---- The presentation ---------------------------------------------------------------------

TFlowText* AddTitle(TFlowChart& chart, const TRect& bounds, const char16_t* text) {
  auto* title = new TFlowText(&chart, bounds);
  // The tag marks this text as the slide's title, which sets it apart from the boxes of the body.
  title->Tag = kSlideTitleTag;
  chart.Items().Add(title);
  // A title is plain text on the slide: a clear pen leaves it without an outline, and the shadow
  // is switched off too.
  title->GetPen().SetStyle(vcl::psClear);
  title->GetShadow().SetVisible(false);
  title->GetAttributes().SetVerticalAlign(vaMiddle);
  title->SetText(CentredRtf(text, 48));
  return title;
}

// A box of the slide's body: centred text, no shadow.
TFlowShape* AddSlideBox(TFlowChart& chart, TNodeType type, const TRect& bounds, const char16_t* text) {
  // Created with an empty text, because the real one follows as centred RTF once the shadow and
  // the alignment are set.
  TFlowShape* box = AddShape(chart, type, bounds, u"");
  box->GetShadow().SetVisible(false);
  box->GetAttributes().SetVerticalAlign(vaMiddle);
  box->SetText(CentredRtf(text, 28));
  // As the slide view's shapes: a longer text wraps and the box grows down to hold it.
  box->SetAutoFitText(true);
  return box;
}

void AddSlide(CSlideDocument& presentation, const char16_t* title, TFlowChart& chart) {
  auto* slide = new CSlide();
  slide->SetTitle(title);
  presentation.GetSlides()->Add(slide);
  std::string xml;
  // The slide keeps its drawing as XML and not the chart itself, so the caller's chart can go away
  // as soon as this returns. The items must all be in place before the call.
  chart.Items().SaveToXml(xml, /*reset=*/true);
  slide->GetXml()->SetUTF8(xml.c_str());
}

struct SDelay {
  const char16_t* step;
  // At 1440 twips to the inch, the two days of "Order entry" make a box 2880 wide.
  int width;  // twips, a day to the inch
};
// clang-format off
constexpr SDelay kDelays[] = {
    {u"Order entry: 2 days", 2880},
    {u"Stock check: 1 day",  1440},
    {u"Packing: half a day", 1440},
};
// clang-format on

void DrawFindings(CSlideDocument& presentation) {
  {
    // Each slide is drawn on a chart of its own. This one ends with the block, after AddSlide()
    // has saved its items.
    TFlowChart chart(nullptr);
    // The left and right edges add up to 9000, as do those of the box below (1440 and 7560), so
    // both are centred on 4500.
    AddTitle(chart, TRect(540, 2160, 8460, 3240), u"Late orders: what we found");
    AddSlideBox(chart, ntRectangle, TRect(1440, 3600, 7560, 4320), u"Measure phase, week 3");
    AddSlide(presentation, u"Late orders: what we found", chart);
  }
  {
    TFlowChart chart(nullptr);
    AddTitle(chart, TRect(540, 20, 8460, 740), u"Where the time goes");
    // Null for the first box, which has nothing above it to be connected from.
    TFlowShape* previous = nullptr;
    int top = 1440;
    for (const SDelay& delay : kDelays) {
      TFlowShape* box = AddSlideBox(chart, ntRoundRect, TRect(720, top, 720 + delay.width, top + 720), delay.step);
      // The flow of the delays reads down the slide: each box points at the next, and a
      // longer text grows its box, so the next one starts below it.
      if (previous) Connect(chart, ltLine, previous, box)->EndArrow().SetType(atFilledArrow);
      previous = box;
      // Measured from the finished box, not from the 720 it was asked to be. When no box grows,
      // the tops are 1440, 1440 + 720 + 360 = 2520, and 3600.
      top = box->GetTop() + box->GetHeight() + 360;
    }
    AddSlide(presentation, u"Where the time goes", chart);
  }
  TFlowChart chart(nullptr);
  AddTitle(chart, TRect(540, 20, 8460, 740), u"Next steps");
  AddSlideBox(chart, ntRectangle, TRect(1440, 1440, 7560, 2160), u"Check stock at order entry");
  // Starts 360 below the end of the box above, 2520 against 2160, which is the same gap as on the
  // slide before.
  AddSlideBox(chart, ntRectangle, TRect(1440, 2520, 7560, 3240), u"Pilot in June, measure for four weeks");
  AddSlide(presentation, u"Next steps", chart);
}

// ---- Project data -------------------------------------------------------------------------

// The project Y: six months of the average order cycle time against its baseline and goal.
constexpr char kMetrics[] = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<metrics>
  <metric id="6A3F0C9E-2B7D-4E55-9C1A-0F4D8E2B7A11" selected="true" name="Order cycle time (days)">
    <measurement id="0E1B7C44-3A2D-4F7E-8B90-1C2D3E4F5A61" date="" name="Baseline" type="static">
      <item id="B2C4E6F8-0A1C-4E3F-9D2B-7A5C3E1F0D22" value="6.5"/>
    </measurement>
    <measurement id="1F2A8D55-4B3E-4A8F-9CA1-2D3E4F5A6B72" date="" name="Goal" type="static">
      <item id="B2C4E6F8-0A1C-4E3F-9D2B-7A5C3E1F0D22" value="3"/>
    </measurement>
    <measurement id="2A3B9E66-5C4F-4B90-8DB2-3E4F5A6B7C83" date="" name="Stretch Goal" type="static">
      <item id="B2C4E6F8-0A1C-4E3F-9D2B-7A5C3E1F0D22" value="2"/>
    </measurement>
    <measurement id="3B4CAF77-6D50-4CA1-9EC3-4F5A6B7C8D94" date="2026-01-31" name="" type="dynamic">
      <item id="B2C4E6F8-0A1C-4E3F-9D2B-7A5C3E1F0D22" value="6.8"/>
    </measurement>
    <measurement id="4C5DB088-7E61-4DB2-8FD4-5A6B7C8D9EA5" date="2026-02-28" name="" type="dynamic">
      <item id="B2C4E6F8-0A1C-4E3F-9D2B-7A5C3E1F0D22" value="6.4"/>
    </measurement>
    <measurement id="5D6EC199-8F72-4EC3-90E5-6B7C8D9EAFB6" date="2026-03-31" name="" type="dynamic">
      <item id="B2C4E6F8-0A1C-4E3F-9D2B-7A5C3E1F0D22" value="6.1"/>
    </measurement>
    <measurement id="6E7FD2AA-9083-4FD4-A1F6-7C8D9EAFB0C7" date="2026-04-30" name="" type="dynamic">
      <item id="B2C4E6F8-0A1C-4E3F-9D2B-7A5C3E1F0D22" value="5.2"/>
    </measurement>
    <measurement id="7F80E3BB-A194-40E5-B207-8D9EAFB0C1D8" date="2026-05-31" name="" type="dynamic">
      <item id="B2C4E6F8-0A1C-4E3F-9D2B-7A5C3E1F0D22" value="4.3"/>
    </measurement>
    <measurement id="8091F4CC-B2A5-41F6-8318-9EAFB0C1D2E9" date="2026-06-30" name="" type="dynamic">
      <item id="B2C4E6F8-0A1C-4E3F-9D2B-7A5C3E1F0D22" value="3.6"/>
    </measurement>
    <variable id="B2C4E6F8-0A1C-4E3F-9D2B-7A5C3E1F0D22" name="Order cycle time" projecty="true" display="1"/>
  </metric>
</metrics>
)xml";

// A category of the team's own records: the late orders it traced.
void AddLateOrders(CProjectDocument& project) {
  auto* category = new CCustomCatalogItem();
  // The code is what joins the records to the category: the items below are created with the same
  // "lateorder", and the two must stay equal.
  category->SetItemFlag(IF_TYPE, u"lateorder");
  category->SetItemFlag(IF_UINAME, u"Late Orders");
  category->SetItemFlag(IF_COLLECTIONTYPE, u"1");
  // Pairs of the stored name and the label people see. CreateProperty() is given the label twice.
  constexpr const char16_t* kFields[][2] = {
      {u"order", u"Order"}, {u"customer", u"Customer"}, {u"daysLate", u"Days Late"}, {u"cause", u"Cause"}};
  // "daysLate" is the one field stored as a whole number. The comparison goes through a string
  // view so that it compares characters; two plain pointers would be compared by address.
  for (const auto& field : kFields)
    category->CreateProperty(field[0], field[1], field[1],
                             field[0] == std::u16string_view(u"daysLate") ? DATAFORMAT_INT : DATAFORMAT_STRING,
                             CONTROLTYPE_SINGLE, u"", u"", u"", u"", u"");
  project.GetDataDoc()->GetCustomCatalogItems()->Add(category);
  // The columns follow kFields: the number of the order, the customer, the days late and the
  // cause.
  constexpr const char16_t* kRecords[][4] = {
      {u"SO-10412", u"Harbour Hardware", u"3", u"Out of stock at dispatch"},
      {u"SO-10433", u"Bell & Daughters", u"2", u"Keyed twice, second copy held"},
      {u"SO-10467", u"Northfield Supplies", u"4", u"Waited for the afternoon pick"},
      {u"SO-10490", u"Harbour Hardware", u"1", u"Label printer down"},
  };
  for (const auto& record : kRecords) {
    auto* item = new CCustomDataItem(u"lateorder");
    // A record first gets its four properties empty, then joins the document, and receives its
    // values last. The same index picks the name and the value, so a new field needs a new column
    // in every record.
    for (size_t i = 0; i < std::size(kFields); ++i) item->AddCustomDataProperty(kFields[i][0], u"");
    project.GetDataDoc()->GetCustomDataItems()->Add(item);
    for (size_t i = 0; i < std::size(kFields); ++i) item->SetProperty(kFields[i][0], record[i]);
  }
}

// The process data of the current process's steps: cycle time in hours and value added.
void AddProcessData(CDocument* map) {
  // Also catches the null that the builder returns when the map could not be made, so the caller
  // need not check.
  auto* flow = dynamic_cast<CFlowDocument*>(map);
  if (!flow) return;
  // One row per step, by position: the fourth row gives "Pick and pack" 3 hours with a share of
  // 0.8, and the decision in the third row takes 0.1 hours with none.
  constexpr const char16_t* kData[][2] = {{u"0.5", u"0"}, {u"4", u"0"}, {u"0.1", u"0"}, {u"3", u"0.8"}, {u"1", u"0.5"}};
  // Bounded by the activities as well as by the table, so a map with fewer or more than five steps
  // is not read past either end.
  for (int i = 0; i < flow->GetActivities()->GetCount() && i < static_cast<int>(std::size(kData)); ++i) {
    flow->GetActivities()->GetAt(i)->SetProperty(u"cycletime", kData[i][0]);
    flow->GetActivities()->GetAt(i)->SetProperty(u"vapct", kData[i][1]);
  }
}

// The inputs and the output the team tracks, each at the step it belongs to.
void AddVariables(CProjectDocument& project, CDocument* map) {
  auto* flow = dynamic_cast<CFlowDocument*>(map);
  // The highest step used below is 3, so at least four activities are needed. The check also keeps
  // the index of the last activity, the count less one, from being negative.
  if (!flow || flow->GetActivities()->GetCount() < 4) return;
  struct SInput {
    const char16_t* name;
    int step;  // from 0
    const char16_t* units;
  };
  constexpr SInput kInputs[] = {
      {u"Order entry method", 0, u""}, {u"Stock record age", 1, u"hours"}, {u"Pickers on shift", 3, u"people"}};
  for (const SInput& row : kInputs) {
    auto* input = new CProcessInput();
    input->SetName(row.name);
    input->SetUnits(row.units);
    input->SetStatusType(1);  // critical
    // The variable refers to its step by the activity's persistent id, not by the position. "Stock
    // record age", at position 1, is tied to "Check stock".
    input->SetActivityGUID(flow->GetActivities()->GetAt(row.step)->GetPersistID());
    project.GetDataDoc()->GetProcessInputs()->Add(input);
  }
  auto* output = new CProcessOutput();
  output->SetName(u"Order cycle time");
  output->SetUnits(u"days");
  // The output belongs to the last step, whatever the length of the map; with the five steps above
  // that is index 4, "Shipped".
  output->SetActivityGUID(flow->GetActivities()->GetAt(flow->GetActivities()->GetCount() - 1)->GetPersistID());
  project.GetDataDoc()->GetProcessOutputs()->Add(output);
}

void DescribeProject(CProjectDocument& project) {
  // The summary, the schedule and the metrics are each filled in only if the project has them; a
  // missing one is passed over without a message.
  if (CProjectSummary* summary = project.GetProjectSummary()) {
    summary->SetProjectLeader(u"Ann Lee");
    summary->SetChampion(u"Maria Gomez");
    summary->SetProcessOwner(u"Ben Ode");
    // The same text as the name of the metric in kMetrics, so the summary and the chart speak of
    // the same measure.
    summary->SetProjectY(u"Order cycle time (days)");
  }
  if (CDocumentSchedule* schedule = project.GetSchedule()) {
    schedule->SetStartDate(46027);  // 5 January 2026
    schedule->SetEndDate(46203);    // 30 June 2026
    schedule->SetStatus(kInProgress);
    schedule->SetPercentComplete(0.6);
  }
  // The check on the XML store comes second because it needs the document to be there. The
  // sample's metrics are then set as one complete XML document.
  if (CMetricDocument* metrics = project.GetMetricDoc(); metrics && metrics->GetMetricsXML())
    metrics->GetMetricsXML()->SetUTF8(kMetrics);
}

bool Fill(CToolSession& session, CProjectDocument& project, const SBuildFolders& folders) {
  project.SetName(u"Shorten order cycle time");
  // The Management views on, as projects of this format have them: Project Today opens
  // with the sample.
  presenters::ProjectManagerState views;
  // One chained assignment switches on all eleven views. They are still just in this local object
  // until WriteTo() puts them into the project's properties.
  views.ProjectToday = views.Team = views.Tasks = views.Financial = views.ProcessMap = views.YMetrics =
      views.RelatedDocs = views.Custom = views.ProjectData = views.ProjectSummary = views.CapabilityMetrics = true;
  views.WriteTo(*project.GetPropertyMap());
  // Whatever phases the new project came with go first, so that the project ends up with just the
  // five added below.
  project.GetPhases()->RemoveAll();
  CPhase* define = AddPhase(project, u"Define");
  CPhase* measure = AddPhase(project, u"Measure");
  CPhase* analyze = AddPhase(project, u"Analyze");
  CPhase* improve = AddPhase(project, u"Improve");
  CPhase* control = AddPhase(project, u"Control");
  CSampleBuilder tools(session, project, folders);
  // May be null if the source failed. The two calls that follow accept that and do nothing, while
  // the builder remembers the failure.
  CDocument* process = tools.Add(*define, u"Current Process", kCurrentProcess);
  AddProcessData(process);
  AddVariables(project, process);
  FillIn(tools.AddFromTemplate(*define, u"Project Charter", "forms/ProjectCharter.xml"), kCharter);
  FillIn(tools.AddFromTemplate(*define, u"SIPOC", "forms/SIPOC.xml"), kSipoc);
  tools.Add(*define, u"Customer Requirements", kRequirements);
  // Built directly and not through the builder, since its slides are drawn in code. It joins the
  // phase first and is drawn afterwards.
  auto* findings = new CSlideDocument(&project);
  session.AddTool(*measure, findings, u"Findings");
  DrawFindings(*findings);
  tools.Add(*measure, u"Order Value Stream", kValueStream);
  tools.Add(*analyze, u"Causes", kCauses);
  tools.Add(*improve, u"Solution Ideas", kSolutionIdeas);
  // The cast gives null both for a failed tool and for another kind of document, so votes are cast
  // only on a real ballot.
  if (auto* ballot = dynamic_cast<CConsensusDocument*>(tools.Add(*improve, u"Choose a Solution", kBallot)))
    CastVotes(*ballot);
  FillIn(tools.AddFromTemplate(*improve, u"Order Risks", "forms/FMEA.xml"), kRisks);
  // Left as the template provides it, with no entries of its own.
  tools.AddFromTemplate(*control, u"Control Plan", "forms/ControlPlan.xml");
  // Ann Lee comes first and so takes over the project's unnamed user. The names are spelled as in
  // the task table and the votes, which refer to people by plain text.
  for (const char16_t* name : {u"Ann Lee", u"Ben Ode", u"Carla Diaz", u"Dev Patel"}) AddMember(project, name);
  for (const STask& task : kTasks) AddTask(project, task);
  AddLateOrders(project);
  DescribeProject(project);
  // Asked for at the very end, so a failed tool has not kept the rest of the project from being
  // built and its errors from being printed.
  return tools.Ok();
}

int Make(const std::string& output, const SBuildFolders& folders) {
  CToolSession session("lv_make_sample");
  // "Demo" is a passing name: Fill() replaces it with the sample's own before anything is saved.
  CProjectDocument* project = session.NewProject(u"Demo");
  // Returns before the output is touched, so a failed run leaves an earlier sample file as it was.
  if (!project || !Fill(session, *project, folders)) return 1;
  std::filesystem::create_directories(std::filesystem::path(output).parent_path());
  // Any result other than fsSaved counts as a failure and ends in exit code 1.
  if (session.Service().SaveProject(platform::FromUtf8(output).c_str(), false) == fsSaved) return 0;
  std::fprintf(stderr, "lv_make_sample: could not write %s\n", output.c_str());
  return 1;
}

std::string AsFolder(std::string path) {
  // "forms" becomes "forms/" and "forms/" stays as it is. The test for an empty path comes first
  // because back() needs at least one character.
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own name and the three arguments make four. Wrong usage ends with 2, which a
  // caller can tell from the 1 of a sample that could not be made.
  if (argc != 4) {
    std::fprintf(stderr, "usage: lv_make_sample <output path> <template sources> <page gallery>\n");
    return 2;
  }
  // The drawings are made by the diagram control, which needs the toolkit but no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/1);
  // Has to come after the platform is set, because Qt reads that variable as the application
  // starts, and before the first chart is created.
  vcl::Application->Initialize();
  return Make(argv[1], SBuildFolders{AsFolder(argv[2]), AsFolder(argv[3])});
}
