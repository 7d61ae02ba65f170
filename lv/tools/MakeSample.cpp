// Writes the sample project that the program's run command and its Getting Started pane
// open: a small improvement project (a process map, a presentation and a brainstorm) made with the program's own
// services and documents, so that it always matches the format this build writes.
//
//   lv_make_sample <output path>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/brainstorm/Idea.h"
#include "core/document/DataStorage.h"
#include "core/document/PropertyMap.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/Slide.h"
#include "core/slides/SlideDocument.h"
#include "core/tasks/Task.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowShape.h"
#include "platform/base/Folders.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "presenters/dialogs/OptionsDialogViewModel.h"
#include "servicehub/ProjectService.h"
#include "servicehub/RegistryStore.h"
#include "servicehub/ServiceGuids.h"

namespace {

CPhase* AddPhase(CProjectDocument& project, const char16_t* name) {
  auto* phase = new CPhase();
  phase->SetName(name);
  project.GetPhases()->Add(phase);
  return phase;
}

void AddTool(CProjectService& service, CPhase& phase, CDocument* tool, const char16_t* name) {
  tool->SetName(name);
  service.AddDocToProject(tool);
  phase.GetDocs()->Add(tool);
}

// The new project's own user (unnamed without a session) becomes the first member.
void AddMember(CProjectDocument& project, const char16_t* name) {
  CTeamMembers* members = project.GetTeamDoc()->GetTeamMembers();
  CTeamMember* unnamed = members->Find([](CTeamMember* m) { return !*m->GetName(); });
  if (unnamed) {
    unnamed->SetName(name);
    return;
  }
  auto* member = new CTeamMember();
  member->SetName(name);
  members->Add(member);
}

void AddTask(CProjectDocument& project, const char16_t* subject) {
  auto* task = new CTask();
  task->SetSubject(subject);
  project.GetTaskDoc()->GetTasks()->Add(task);
}

// The drawings: each is built with the diagram control the views use and stored as its
// diagram XML, bound to the document the way the views bind it (a shape's tag is its
// activity's or idea's tag, its ID their GUID text).
std::u16string GuidText(const GUID& guid) { return groundwork::GUIDToString(guid, /*withoutBraces=*/true); }

TFlowShape* AddShape(TFlowChart& chart, TNodeType type, const TRect& bounds, const char16_t* text) {
  auto* shape = new TFlowShape(&chart, type, bounds);
  chart.Items().Add(shape);
  shape->SetText(platform::ToUtf8(text));
  return shape;
}

void Connect(TFlowChart& chart, TLinkType type, TFlowShape* from, TFlowShape* to) {
  chart.Items().Add(new TFlowLink(&chart, type, from, hfDeadCenter, to, hfDeadCenter, /*withCaption=*/false));
}

void StoreDrawing(TFlowChart& chart, CDataStorage* storage) {
  std::string xml;
  chart.Items().SaveToXml(xml, /*reset=*/true);
  storage->SetUTF8(xml.c_str());
}

struct SStep {
  TNodeType type;
  const char16_t* caption;
};
// clang-format off
constexpr SStep kSteps[] = {
    {ntRoundRect, u"Order received"},
    {ntRectangle, u"Check stock"},
    {ntDiamond,   u"In stock?"},
    {ntRectangle, u"Pick and pack"},
    {ntRoundRect, u"Shipped"},
};
// clang-format on
constexpr int kStepWidth = 1440;  // twips: an inch
constexpr int kStepHeight = 720;
constexpr int kStepGap = 720;

// The process map: a row of steps, each joined to the next.
void DrawProcess(CFlowDocument& map) {
  TFlowChart chart(nullptr);
  TFlowShape* previous = nullptr;
  int left = kStepGap;
  for (const SStep& step : kSteps) {
    auto* activity = new CFlowActivity(&map);
    activity->SetCaption(step.caption);
    map.GetActivities()->Add(activity);
    TFlowShape* shape =
        AddShape(chart, step.type, TRect(left, 1440, left + kStepWidth, 1440 + kStepHeight), step.caption);
    shape->Tag = activity->GetTag();
    shape->ID = GuidText(activity->GetPersistID());
    if (previous) Connect(chart, ltLine, previous, shape);
    previous = shape;
    left += kStepWidth + kStepGap;
  }
  StoreDrawing(chart, map.GetData());
}

struct SCause {
  const char16_t* category;
  const char16_t* ideas[2];
};
// clang-format off
constexpr SCause kCauses[] = {
    {u"People",    {u"New staff untrained", u"Shift hand-over gaps"}},
    {u"Process",   {u"Orders keyed twice", u"No stock check at entry"}},
    {u"Equipment", {u"Scanner outages", u"Slow label printer"}},
};
// clang-format on

CIdea* AddIdea(CBrainstormDocument& doc, CIdea* parent, CIdea::EIdeaTypes type, const char16_t* caption) {
  auto* idea = new CIdea(&doc);
  idea->SetType(type);
  idea->SetCaption(caption);
  if (parent) parent->GetSubIdeas()->Add(idea);
  return idea;
}

// An idea's node as the brainstorm view stores it; the view lays the nodes out on opening.
TFlowShape* AddIdeaNode(TFlowChart& chart, CIdea* idea, TFlowShape* parentNode) {
  TFlowShape* node = AddShape(chart, ntRectangle, TRect(0, 0, kDefaultIdeaWidth, kIdeaNodeHeight), idea->GetCaption());
  node->Tag = idea->GetTag();
  node->ID = GuidText(idea->GetPersistID());
  // The text fits the node, which only grows sideways and stays where the layout puts it.
  node->SetAutoFitText(true);
  node->SetAutoFitOverrideDefaults(true);
  node->SizeableX = true, node->SizeableY = false, node->Moveable = false;
  node->SetTextPaddingX(72);
  node->SetTextPaddingY(0);
  node->SetProperty(kPriorityProperty, platform::ToUtf8(groundwork::BaseIntToStr(idea->GetPriority(), 10)));
  if (!parentNode) return node;
  node->SetProperty(kParentProperty, platform::ToUtf8(groundwork::BaseIntToStr(idea->GetParent()->GetTag(), 10)));
  Connect(chart, ltOrthogonal, parentNode, node);
  return node;
}

// The brainstorm: a fishbone with the question at its head and three bones of causes.
void DrawCauses(CBrainstormDocument& brainstorm) {
  brainstorm.SetType(btFishbone);
  TFlowChart chart(nullptr);
  CIdea* question = AddIdea(brainstorm, nullptr, CIdea::itCentralQuestion, u"Why are orders late?");
  TFlowShape* head = AddIdeaNode(chart, question, nullptr);
  for (const SCause& cause : kCauses) {
    CIdea* category = AddIdea(brainstorm, question, CIdea::itAffinity, cause.category);
    TFlowShape* bone = AddIdeaNode(chart, category, head);
    for (const char16_t* text : cause.ideas)
      AddIdeaNode(chart, AddIdea(brainstorm, category, CIdea::itIdea, text), bone);
  }
  StoreDrawing(chart, brainstorm.GetData());
}

// The presentation: a title slide and a slide of where the time goes. A slide's title
// box is a text item of tag 1, as the page layouts make it.
constexpr int kTitleTag = 1;

// Centred text of the given size in half points, as the slide layouts write it (the texts
// here are plain ASCII, with no character RTF would take as markup).
std::string CentredRtf(const char16_t* text, int halfPoints) {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}\\pard\\qc\\f0\\fs" + std::to_string(halfPoints) + " " +
         platform::ToUtf8(text) + "\\par}";
}

TFlowText* AddTitle(TFlowChart& chart, const TRect& bounds, const char16_t* text) {
  auto* title = new TFlowText(&chart, bounds);
  title->Tag = kTitleTag;
  chart.Items().Add(title);
  title->GetPen().SetStyle(vcl::psClear);
  title->GetShadow().SetVisible(false);
  title->GetAttributes().SetVerticalAlign(vaMiddle);
  title->SetText(CentredRtf(text, 48));
  return title;
}

// A box of the slide's body: centred text, no shadow.
TFlowShape* AddSlideBox(TFlowChart& chart, TNodeType type, const TRect& bounds, const char16_t* text) {
  TFlowShape* box = AddShape(chart, type, bounds, u"");
  box->GetShadow().SetVisible(false);
  box->GetAttributes().SetVerticalAlign(vaMiddle);
  box->SetText(CentredRtf(text, 28));
  return box;
}

void AddSlide(CSlideDocument& presentation, const char16_t* title, TFlowChart& chart) {
  auto* slide = new CSlide();
  slide->SetTitle(title);
  presentation.GetSlides()->Add(slide);
  std::string xml;
  chart.Items().SaveToXml(xml, /*reset=*/true);
  slide->GetXml()->SetUTF8(xml.c_str());
}

struct SDelay {
  const char16_t* step;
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
    TFlowChart chart(nullptr);
    AddTitle(chart, TRect(540, 2160, 8460, 3240), u"Late orders: what we found");
    AddSlideBox(chart, ntRectangle, TRect(1440, 3600, 7560, 4320), u"Measure phase, week 3");
    AddSlide(presentation, u"Late orders: what we found", chart);
  }
  TFlowChart chart(nullptr);
  AddTitle(chart, TRect(540, 20, 8460, 740), u"Where the time goes");
  TFlowShape* previous = nullptr;
  int top = 1440;
  for (const SDelay& delay : kDelays) {
    TFlowShape* box = AddSlideBox(chart, ntRoundRect, TRect(720, top, 720 + delay.width, top + 720), delay.step);
    if (previous) Connect(chart, ltLine, previous, box);
    previous = box;
    top += 1080;
  }
  AddSlide(presentation, u"Where the time goes", chart);
}

void Fill(CProjectService& service, CProjectDocument& project) {
  project.SetName(u"Demo");
  // The Management views on, as projects of this format have them: Project Today opens
  // with the sample.
  presenters::ProjectManagerState views;
  views.ProjectToday = views.Team = views.Tasks = views.Financial = views.ProcessMap = views.YMetrics =
      views.RelatedDocs = views.Custom = views.ProjectData = views.ProjectSummary = views.CapabilityMetrics = true;
  views.WriteTo(*project.GetPropertyMap());
  project.GetPhases()->RemoveAll();
  CPhase* define = AddPhase(project, u"Define");
  CPhase* measure = AddPhase(project, u"Measure");
  CPhase* analyze = AddPhase(project, u"Analyze");
  auto* map = new CFlowDocument(&project);
  AddTool(service, *define, map, u"Current Process");
  DrawProcess(*map);
  auto* findings = new CSlideDocument(&project);
  AddTool(service, *measure, findings, u"Findings");
  DrawFindings(*findings);
  auto* causes = new CBrainstormDocument(&project);
  AddTool(service, *analyze, causes, u"Causes");
  DrawCauses(*causes);
  AddMember(project, u"Ann Lee");
  AddMember(project, u"Ben Ode");
  AddTask(project, u"Map the process");
  AddTask(project, u"Collect data");
}

// The settings live in a private folder for the run: nothing of the user's is read or
// written, and the built-in project template is what the new project starts from.
int Make(const std::string& output) {
  const std::string settingsPath = platform::PrivateTempFolder() + "/sample-settings.xml";
  auto* settings = new CServiceObject<CRegistryService>();
  if (!settings->OpenSettings(platform::FromUtf8(settingsPath).c_str())) {
    std::fprintf(stderr, "lv_make_sample: cannot open settings at %s\n", settingsPath.c_str());
    return 1;
  }
  auto* service = new CServiceObject<CProjectService>();
  GetServiceBroker()->RegisterService(servicehub::kRegistryServiceGuid, settings);
  GetServiceBroker()->RegisterService(servicehub::kProjectServiceGuid, service);
  int result = 1;
  CDocument* document = nullptr;
  if (service->NewProject(u"Demo", u"Project", &document) == ocRead) {
    if (auto* project = dynamic_cast<CProjectDocument*>(document)) {
      Fill(*service, *project);
      std::filesystem::create_directories(std::filesystem::path(output).parent_path());
      result = service->SaveProject(platform::FromUtf8(output).c_str(), false) == fsSaved ? 0 : 1;
    }
  }
  service->SetViewer(true);  // closes without a question
  service->CloseProject();
  GetServiceBroker()->UnregisterService(servicehub::kProjectServiceGuid);
  GetServiceBroker()->UnregisterService(servicehub::kRegistryServiceGuid);
  std::error_code ignored;
  std::filesystem::remove(settingsPath, ignored);
  if (result != 0) std::fprintf(stderr, "lv_make_sample: could not write %s\n", output.c_str());
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: lv_make_sample <output path>\n");
    return 2;
  }
  // The drawings are made by the diagram control, which needs the toolkit but no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/1);
  vcl::Application->Initialize();
  return Make(argv[1]);
}
