/*
 * Turns the content element of a parsed template source into a filled document of one of six
 * kinds. NewToolDocument picks the class from the source's kind and FillTool picks the builder
 * from the document's class, so both must be given the same source. The map and brainstorm
 * builders draw into a local TFlowChart, tie its shapes to activities or ideas, and write the
 * chart into the document's storage as their last step. A fault found on the way ends the builder
 * through Fail, and the document may then be partly filled. AssignTemplateKey and AssignSummary
 * work on the document alone and need no drawing.
 */
#include "lv/tools/ToolContent.h"

#include <libxml/tree.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/ballots/ConsensusDocument.h"
#include "core/brainstorm/BrainstormDocument.h"
#include "core/brainstorm/Idea.h"
#include "core/document/DataStorage.h"
#include "core/document/DocumentSummary.h"
#include "core/document/Style.h"
#include "core/forms/FormDoc.h"
#include "core/forms/FormDocUtil.h"
#include "core/processmap/FlowActivity.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/Slide.h"
#include "core/slides/SlideDocument.h"
#include "core/survey/ChoiceQuestion.h"
#include "core/survey/MatrixQuestion.h"
#include "core/vsm/VsmActivity.h"
#include "core/vsm/VsmDocument.h"
#include "groundwork/EncodingUtil.h"
#include "groundwork/NumberUtil.h"
#include "groundwork/XPathUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/brainstormview/BrainstormView.h"
#include "lv/diagram/FlowChart.h"
#include "lv/diagram/FlowLanes.h"
#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"
#include "lv/diagram/FlowShape.h"
#include "lv/tools/TemplateSource.h"
#include "platform/base/Utf.h"

namespace {

// ---- Drawings ---------------------------------------------------------------------------

constexpr int kInch = 1440;  // twips
// In twips a step is 1440 by 720 with 720 between steps, and a lane is 1800 high, which leaves 540
// above and below a step of the initial height.
constexpr int kStepWidth = kInch;
constexpr int kStepHeight = kInch / 2;
constexpr int kStepGap = kInch / 2;
constexpr int kLaneHeight = kInch + kInch / 4;
constexpr int kLaneHeader = kInch;  // the departments' header column

// Shape IDs are written without braces, so the comparison text on the view's side has to be in the
// same form.
std::u16string GuidText(const GUID& guid) { return groundwork::GUIDToString(guid, /*withoutBraces=*/true); }

// Serialises the whole chart, so it has to run after the last shape, link and style is set; a
// later change to the chart would not reach the document.
void StoreDrawing(TFlowChart& chart, CDataStorage* storage) {
  std::string xml;
  chart.Items().SaveToXml(xml, /*reset=*/true);
  storage->SetUTF8(xml.c_str());
}

// Returns false in every case, so a builder can report and leave in one statement. The message
// starts with the source's path.
bool Fail(std::string& error, const STemplateSource& source, const std::string& why) {
  error = source.path + ": " + why;
  return false;
}

// An absent shape attribute arrives as the empty text and counts as a process. For an unrecognised
// name the result is still a rectangle, so the caller must look at `known` before using it.
TNodeType StepShape(const std::u16string& name, bool& known) {
  known = true;
  if (name == u"terminal") return ntRoundRect;
  if (name == u"decision") return ntDiamond;
  known = name.empty() || name == u"process";
  return ntRectangle;
}

// Departments across the page, one below the other, each named.
void AddLanes(TFlowChart& chart, const std::vector<_xmlNode*>& lanes) {
  // Each lane starts where the one above ends: 0, 1800, 3600. FillProcessMap computes a step's top
  // from the same kLaneHeight, so the two must change together.
  int top = 0;
  for (_xmlNode* lane : lanes) {
    auto* department = new TFlowDepartment(&chart);
    department->SetTop(top);
    department->SetHeight(kLaneHeight);
    chart.Items().Add(department);
    department->SetText(platform::ToUtf8(NodeText(lane)));
    top += kLaneHeight;
  }
}

// The process map's formats, named as a project template names them: the view finds them
// by these names and gives new shapes and connectors the same look.
constexpr const char16_t* kShapeStyle = u"Shape";
// Both names are used twice, once to define the style in AddMapStyles and once to apply it to a
// shape or link, and the two uses must agree.
constexpr const char16_t* kConnectorStyle = u"Connector";

// Adds the two styles to the map's own list. It runs before the first step is drawn, so the names
// that shapes and links refer to already exist.
void AddMapStyles(CFlowDocument& map) {
  auto* shape = new CStyle();
  shape->SetName(kShapeStyle);
  shape->SetType(CStyle::styUserDefined);
  shape->SetTextAlign(CStyle::txaCenter);
  shape->SetVerticalAlign(CStyle::vtaMiddle);
  map.GetStyles()->Add(shape);
  auto* connector = new CStyle();
  connector->SetName(kConnectorStyle);
  connector->SetType(CStyle::styUserDefined);
  connector->SetArrowEnd(CStyle::arrFilledArrow);
  map.GetStyles()->Add(connector);
}

// A step as the view inserts one: centred text, and the shape grows to hold it. A decision
// is wider, as its text sits in the middle of a diamond.
TFlowShape* AddStep(TFlowChart& chart, TNodeType type, int left, int top, const std::u16string& caption) {
  // A decision is 1440 + 360 = 1800 twips wide, the other shapes 1440.
  const int width = type == ntDiamond ? kStepWidth + kStepWidth / 4 : kStepWidth;
  auto* shape = new TFlowShape(&chart, type, TRect(left, top, left + width, top + kStepHeight));
  chart.Items().Add(shape);
  shape->SetStyle(kShapeStyle);
  shape->GetAttributes().SetVerticalAlign(vaMiddle);
  shape->SetText(platform::ToUtf8(caption));
  shape->GetAttributes().SetHorizontalAlign(haCenter);
  // Fitting may change the shape's size, so callers that place something beside the step read its
  // width back instead of assuming the constant.
  shape->SetAutoFitText(true);
  return shape;
}

// Makes one activity and one shape for each step and links it to the step before. The drawing is
// stored only after all steps have passed, so a refused step leaves the earlier activities in the
// map without a drawing.
bool FillProcessMap(CFlowDocument& map, const STemplateSource& source, std::string& error) {
  AddMapStyles(map);
  TFlowChart chart(nullptr);
  const std::vector<_xmlNode*> lanes = Children(source.content, "lane");
  AddLanes(chart, lanes);
  TFlowShape* previous = nullptr;
  // With lanes the first step starts at 1440 + 720 = 2160, clear of the header column; without
  // lanes it starts at 720.
  int left = (lanes.empty() ? 0 : kLaneHeader) + kStepGap;
  for (_xmlNode* step : Children(source.content, "step")) {
    bool known = false;
    const TNodeType type = StepShape(Attr(step, "shape"), known);
    if (!known) return Fail(error, source, "a step has an unknown shape");
    // A step that names no lane goes into the first one, or gets 0 when the map has no lanes.
    const int lane = IntAttr(step, "lane", lanes.empty() ? 0 : 1);
    // Lanes count from 1. With three lanes 1 to 3 pass and 0 or 4 is refused; without lanes 0
    // alone passes, so a lane number in such a map is an error too.
    if (lane < 0 || lane > static_cast<int>(lanes.size()) || (!lanes.empty() && lane == 0))
      return Fail(error, source, "a step names a lane the map does not have");
    // Centres the step in its lane: in lane 2 the top is 1800 + (1800 - 720) / 2 = 2340. Without
    // lanes all steps share the top 1440.
    const int top = lanes.empty() ? kInch : (lane - 1) * kLaneHeight + (kLaneHeight - kStepHeight) / 2;
    const std::u16string caption = NodeText(step);
    auto* activity = new CFlowActivity(&map);
    activity->SetCaption(caption.c_str());
    map.GetActivities()->Add(activity);
    TFlowShape* shape = AddStep(chart, type, left, top, caption);
    // The tag and ID are taken from the activity once it is in the map's list, and they are the
    // only tie between the drawing and the activities.
    shape->Tag = activity->GetTag();
    shape->ID = GuidText(activity->GetPersistID());
    if (previous) {
      // Steps in different lanes lie at different heights, so their links run in right angles;
      // without lanes a straight line is enough.
      TFlowLink* link = Connect(chart, lanes.empty() ? ltLine : ltOrthogonal, previous, shape);
      link->SetStyle(kConnectorStyle);
      link->EndArrow().SetType(atFilledArrow);
    }
    previous = shape;
    // Uses the shape's real width, so a wide decision or a grown shape pushes the next step along.
    // A process of 1440 at 2160 puts the next step at 4320.
    left += shape->GetWidth() + kStepGap;
  }
  StoreDrawing(chart, map.GetData());
  return true;
}

// ---- Value stream maps ------------------------------------------------------------------

struct SVsmData {
  // An attribute of a process element and the setter that takes its text. FillVsm walks the table,
  // so a further figure needs one more row and no new branch.
  const char* attribute;
  void (CVsmActivity::*set)(const char16_t*);
};
// clang-format off
constexpr SVsmData kProcessData[] = {
    {"cycletime",  &CVsmActivity::SetCycleTime},
    {"changeover", &CVsmActivity::SetChangeoverTime},
    {"uptime",     &CVsmActivity::SetUptimePercent},
    {"operators",  &CVsmActivity::SetOperators},
};
// clang-format on

// The map-wide figures the timeline and the takt time are worked out from.
struct SVsmMapData {
  // The same pairing for the attributes of the vsm element itself, with setters of the map-wide
  // data.
  const char* attribute;
  void (CVsmMapData::*set)(const char16_t*);
};
// clang-format off
constexpr SVsmMapData kMapData[] = {
    {"demand",       &CVsmMapData::SetCustomerDemand},
    {"hourspershift", &CVsmMapData::SetHoursPerShift},
    {"shiftsperday", &CVsmMapData::SetShiftsPerDay},
    {"breakminutes", &CVsmMapData::SetBreakMinutesPerShift},
    {"daysperweek",  &CVsmMapData::SetDaysPerWeek},
};
// clang-format on

class CVsmDrawing {
 public:
  // Holds the map by reference, so the map must outlive the drawing. Nothing reaches the map's
  // storage until Store is called.
  explicit CVsmDrawing(CVsmDocument& map) : m_map(map), m_chart(nullptr) {}

  // Makes the activity and its shape as a pair, so that neither exists without the other, and
  // remembers the activity for LastActivity.
  TFlowShape* Add(TNodeType type, const TRect& bounds, const std::u16string& caption) {
    auto* activity = new CVsmActivity(&m_map);
    activity->SetCaption(caption.c_str());
    // An inventory is added with an empty caption and so keeps the name its activity was made
    // with.
    if (!caption.empty()) activity->SetName(caption.c_str());
    m_map.GetActivities()->Add(activity);
    TFlowShape* shape = AddShape(m_chart, type, bounds, caption);
    shape->Tag = activity->GetTag();
    shape->ID = GuidText(activity->GetPersistID());
    activity->SetShape(type);
    m_last = activity;
    return shape;
  }
  // Changes with each Add, so figures for an activity must be set before the next shape is added.
  // It is null before the first Add.
  CVsmActivity* LastActivity() const { return m_last; }
  TFlowChart& Chart() { return m_chart; }
  void Store() { StoreDrawing(m_chart, m_map.GetData()); }

 private:
  CVsmDocument& m_map;
  TFlowChart m_chart;
  CVsmActivity* m_last = nullptr;
};

// The supplier and customer end at 2160 and the material flow starts at 4320, which leaves a free
// band between them for the links. A process box is 1800 wide and the gap after it 1080.
constexpr int kVsmRow = 3 * kInch;  // the material flow's top
constexpr int kVsmBox = kInch + kInch / 4;
constexpr int kVsmGap = kInch * 3 / 4;

// Draws the supplier above the first process, the processes in a row, and the customer above the
// column after the last one. The links follow that order.
bool FillVsm(CVsmDocument& map, const STemplateSource& source, std::string& error) {
  const std::vector<_xmlNode*> processes = Children(source.content, "process");
  if (processes.empty()) return Fail(error, source, "a value stream map needs a process");
  for (const SVsmMapData& data : kMapData) {
    // An absent or empty attribute leaves the map's own value as it was, instead of overwriting it
    // with empty text.
    const std::u16string value = Attr(source.content, data.attribute);
    if (!value.empty()) (map.GetMapData()->*data.set)(value.c_str());
  }
  CVsmDrawing drawing(map);
  int left = kInch / 4;
  TFlowShape* supplier = drawing.Add(
      ntVsmSupplierOrCustomer, TRect(left, kInch / 2, left + kVsmBox, kInch * 3 / 2),
      NodeText(Children(source.content, "supplier").empty() ? nullptr : Children(source.content, "supplier").front()));
  TFlowShape* previous = supplier;
  for (_xmlNode* process : processes) {
    TFlowShape* shape =
        drawing.Add(ntVsmProcess, TRect(left, kVsmRow, left + kVsmBox, kVsmRow + kInch), NodeText(process));
    for (const SVsmData& data : kProcessData) {
      const std::u16string value = Attr(process, data.attribute);
      if (!value.empty()) (drawing.LastActivity()->*data.set)(value.c_str());
    }
    // The first link, from the supplier, is a goods link, as is the last one to the customer;
    // processes are joined by plain lines.
    Connect(drawing.Chart(), previous == supplier ? ltGoods : ltLine, previous, shape);
    previous = shape;
    // Moves to the right edge of the box just drawn, which is where the inventory's position is
    // measured from.
    left += kVsmBox;
    const std::u16string inventory = Attr(process, "inventory");
    if (!inventory.empty()) {
      // The inventory is 720 wide and centred in the gap. After a first process at 360 to 2160 the
      // middle is 2160 + 540 = 2700, so the inventory spans 2340 to 3060 and the next process
      // starts at 3240.
      const int middle = left + kVsmGap / 2;
      TFlowShape* stock =
          drawing.Add(ntVsmInventory,
                      TRect(middle - kInch / 4, kVsmRow + kInch / 4, middle + kInch / 4, kVsmRow + kInch * 3 / 4), u"");
      // Add has just made the inventory's activity the last one, so the figure lands there and not
      // on the process. The inventory does not become `previous`, so the processes stay linked to
      // each other directly.
      drawing.LastActivity()->SetInventory(inventory.c_str());
      (void)stock;
    }
    // The gap is kept whether or not it holds an inventory, so the columns stay evenly spaced.
    left += kVsmGap;
  }
  const auto customers = Children(source.content, "customer");
  TFlowShape* customer = drawing.Add(ntVsmSupplierOrCustomer, TRect(left, kInch / 2, left + kVsmBox, kInch * 3 / 2),
                                     customers.empty() ? u"" : NodeText(customers.front()));
  Connect(drawing.Chart(), ltGoods, previous, customer);
  drawing.Store();
  return true;
}

// ---- Brainstorms ------------------------------------------------------------------------

bool BrainstormType(const std::u16string& name, EBrainstormTypes& type) {
  // Names must match exactly, lower case included. An unknown name returns false and leaves `type`
  // untouched.
  if (name == u"cttree")
    type = btCTTree;
  else if (name == u"ideamap")
    type = btIdeaMap;
  else if (name == u"fishbone")
    type = btFishbone;
  else
    return false;
  return true;
}

// Joins the idea to its parent's list before returning it, since AddIdeaNode then asks the idea
// for its parent. Only the central question is made with a null parent.
CIdea* AddIdea(CBrainstormDocument& doc, CIdea* parent, CIdea::EIdeaTypes type, const std::u16string& caption) {
  auto* idea = new CIdea(&doc);
  idea->SetType(type);
  idea->SetCaption(caption.c_str());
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
  // Properties are stored as text, so the priority and the parent's tag are written as decimal
  // numbers.
  node->SetProperty(kPriorityProperty, platform::ToUtf8(groundwork::BaseIntToStr(idea->GetPriority(), 10)));
  if (!parentNode) return node;
  // The parent is recorded twice, as a property holding its tag and as a connector. The central
  // question has returned by now and gets neither.
  node->SetProperty(kParentProperty, platform::ToUtf8(groundwork::BaseIntToStr(idea->GetParent()->GetTag(), 10)));
  Connect(chart, ltOrthogonal, parentNode, node);
  return node;
}

// Sources nest a few levels; the bound keeps a damaged one from running away.
constexpr int kMaxIdeaDepth = 8;

// Adds the ideas below `node` depth first, each with its shape, and then its own nested ideas.
// `depth` is 1 for the ideas directly under the question.
bool AddIdeas(CBrainstormDocument& doc, TFlowChart& chart, _xmlNode* node, CIdea* parent, TFlowShape* parentNode,
              int depth) {
  // The test runs on entry, before it is known whether there are children. Seven levels of ideas
  // therefore pass, while an idea on the eighth makes the call with 9 and ends the whole run.
  if (depth > kMaxIdeaDepth) return false;
  // The first ring of a fishbone and of a CT tree are its categories.
  const bool categories = depth == 1 && doc.GetType() != btIdeaMap;
  for (_xmlNode* child : Children(node, "idea")) {
    CIdea* idea = AddIdea(doc, parent, categories ? CIdea::itAffinity : CIdea::itIdea, Attr(child, "text"));
    TFlowShape* shape = AddIdeaNode(chart, idea, parentNode);
    if (!AddIdeas(doc, chart, child, idea, shape, depth + 1)) return false;
  }
  return true;
}

bool FillBrainstorm(CBrainstormDocument& doc, const STemplateSource& source, std::string& error) {
  EBrainstormTypes type = btIdeaMap;
  if (!BrainstormType(Attr(source.content, "type"), type)) return Fail(error, source, "unknown brainstorm type");
  // The type must be set before the ideas are added, because AddIdeas asks the document for it to
  // tell categories from plain ideas.
  doc.SetType(type);
  TFlowChart chart(nullptr);
  const std::u16string question = Attr(source.content, "question");
  // No title: the document's title is the text of a title shape, which a source has none of,
  // and a title without its shape would keep the user from inserting one.
  CIdea* root = AddIdea(doc, nullptr, CIdea::itCentralQuestion, question);
  TFlowShape* head = AddIdeaNode(chart, root, nullptr);
  // The depth bound is the one reason AddIdeas returns false, so the message can name it.
  if (!AddIdeas(doc, chart, source.content, root, head, 1)) return Fail(error, source, "ideas nest too deep");
  StoreDrawing(chart, doc.GetData());
  return true;
}

// ---- Forms ------------------------------------------------------------------------------

bool ReadFile(const std::filesystem::path& path, std::string& text) {
  // Binary mode keeps the bytes as they are on every platform. An empty file counts as read and
  // gives empty text; a file that cannot be opened leaves `text` unchanged.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return true;
}

// A data table starts with so many empty rows, as though the user had added them.
constexpr int kMaxTemplateRows = 50;

// Brings each data table of the form up to `rows` rows by adding after the last one. With 1 row
// and `rows` 3 it adds after row 1, then after row 2, and stops. A table that reports no rows is
// left alone, and so is one that already has enough.
void GrowDataTables(_xmlDoc* data, int rows) {
  std::vector<_xmlNode*> tables;
  SimpleDoXPath("/Form/DataTable", data, tables);
  for (_xmlNode* table : tables) {
    const std::u16string id = platform::FromUtf8(GetNodeAttrib(table, "id"));
    for (int count = GetNumberOfRepeatingRowsFromXMLDoc(data, id.c_str()); count > 0 && count < rows;) {
      AddRowToXMLDoc(data, id.c_str(), count, /*before=*/false, nullptr);  // rows count from 1
      // Counts again instead of adding one: if the call added nothing, the loop would otherwise
      // never end.
      const int grown = GetNumberOfRepeatingRowsFromXMLDoc(data, id.c_str());
      if (grown <= count) break;
      count = grown;
    }
  }
}

bool FillForm(CFormDocument& form, const STemplateSource& source, std::string& error) {
  const std::string page = platform::ToUtf8(Attr(source.content, "page"));
  // A slash is refused, so the page is a bare file name looked up in the source's own folder.
  if (page.empty() || page.find('/') != std::string::npos)
    return Fail(error, source, "the form names no page beside it");
  const std::filesystem::path path = std::filesystem::path(source.path).parent_path() / page;
  std::string html;
  if (!ReadFile(path, html)) return Fail(error, source, "the form's page " + page + " cannot be read");
  // The page must be well-formed: the form keeps it as XML.
  groundwork::XmlDocHandle check(ParseXML(html.c_str(), static_cast<int>(html.size())));
  if (!check) return Fail(error, source, "the form's page " + page + " is not well-formed");
  form.SetData(html.c_str(), nullptr, /*rebuild=*/true);
  // Setting the page builds the form's stylesheet and data documents. A page can be well-formed
  // XML and still not give all three, so this is a check of its own.
  if (!form.GetXsltDoc() || !form.GetNoDataXmlDoc() || !form.GetDataXmlDoc())
    return Fail(error, source, "the form's page " + page + " makes no form");
  const int rows = IntAttr(source.content, "rows", 1);
  if (rows < 1 || rows > kMaxTemplateRows) return Fail(error, source, "a form's rows are 1 to 50");
  // Works on the data document that SetData has just built, so it cannot be moved ahead of it.
  // Without a rows attribute the number is 1.
  GrowDataTables(form.GetDataXmlDoc(), rows);
  return true;
}

// ---- Ballots ----------------------------------------------------------------------------

bool FillBallot(CConsensusDocument& ballot, const STemplateSource& source, std::string& error) {
  const std::u16string type = Attr(source.content, "type");
  if (type == u"rating")
    ballot.SetBallotType(CConsensusDocument::btRatingVote);
  else if (type == u"multivote")
    ballot.SetBallotType(CConsensusDocument::btMultiVote);
  else
    return Fail(error, source, "unknown ballot type");
  ballot.SetVotesPerVoter(IntAttr(source.content, "votes", 1));
  // Only the exact text "true" turns weighting on; a missing attribute or any other text turns it
  // off.
  ballot.SetUseWeighting(Attr(source.content, "weighting") == u"true");
  CMatrixQuestion* matrix = ballot.GetMatrixQuestion();
  if (!matrix) return Fail(error, source, "the ballot has no matrix");
  // The central issue the team decides on is the ballot's section caption.
  ballot.GetSections()->GetAt(0)->SetCaption(Attr(source.content, "issue").c_str());
  for (_xmlNode* node : Children(source.content, "criterion")) {
    auto* criterion = new CChoiceQuestion(matrix);
    criterion->SetCaption(NodeText(node).c_str());
    // A criterion with no scale gets a single choice. A scale of 3 gives the choices 1, 2 and 3,
    // each with its number as both key and caption.
    const int scale = IntAttr(node, "scale", 1);
    if (scale < 1 || scale > 10) return Fail(error, source, "a criterion's scale is not 1 to 10");
    for (int point = 1; point <= scale; ++point) {
      auto* choice = new CChoiceItem(criterion);
      const std::u16string key = groundwork::BaseIntToStr(point, 10);
      choice->SetKey(key.c_str());
      choice->SetCaption(key.c_str());
      criterion->GetChoiceItems()->Add(choice);
    }
    // The criterion joins the matrix after its choices are complete.
    matrix->GetQuestions()->Add(criterion);
  }
  for (_xmlNode* node : Children(source.content, "candidate")) {
    auto* candidate = new CMatrixItem(matrix);
    candidate->SetCaption(NodeText(node).c_str());
    matrix->GetItems()->Add(candidate);
  }
  // Counts what the matrix holds after filling. Candidates are not required, so a ballot with
  // criteria alone passes.
  if (matrix->GetQuestions()->GetCount() == 0) return Fail(error, source, "a ballot needs a criterion");
  return true;
}

// ---- Presentations ----------------------------------------------------------------------

bool FillPresentation(CSlideDocument& presentation, const STemplateSource& source, const SBuildFolders& folders,
                      std::string& error) {
  // Each slide has a chart of its own, so nothing carries over from one layout to the next.
  for (_xmlNode* node : Children(source.content, "slide")) {
    const std::string layout = platform::ToUtf8(Attr(node, "layout"));
    const std::u16string title = Attr(node, "title");
    TFlowChart chart(nullptr);
    if (!layout.empty()) {
      std::string xml;
      // The tests run left to right and stop at the first failure: the name has no slash, the file
      // opens, the chart loads. All three faults give the same message.
      if (layout.find('/') != std::string::npos ||
          !ReadFile(std::filesystem::path(folders.pageGallery) / (layout + ".xml"), xml) ||
          !chart.Items().LoadFromXml(xml, /*paste=*/false))
        return Fail(error, source, "unknown slide layout " + layout);
    }
    // The cast passes over items that are not nodes, such as links. An empty title leaves the text
    // the layout brought with it, and 48 half points are 24 points.
    for (int i = 0; i < chart.Items().GetCount(); ++i)
      if (auto* box = dynamic_cast<TFlowNode*>(chart.Items().GetItem(i));
          box && box->Tag == kSlideTitleTag && !title.empty())
        box->SetText(CentredRtf(title, 48));
    auto* slide = new CSlide();
    // The title is kept on the slide as well, so it is there even when the layout has no title
    // box.
    slide->SetTitle(title.c_str());
    presentation.GetSlides()->Add(slide);
    std::string xml;
    chart.Items().SaveToXml(xml, /*reset=*/true);
    slide->GetXml()->SetUTF8(xml.c_str());
  }
  if (presentation.GetSlides()->GetCount() == 0) return Fail(error, source, "a presentation needs a slide");
  return true;
}

}  // namespace

TFlowShape* AddShape(TFlowChart& chart, TNodeType type, const TRect& bounds, const std::u16string& text) {
  auto* shape = new TFlowShape(&chart, type, bounds);
  chart.Items().Add(shape);
  shape->SetText(platform::ToUtf8(text));
  return shape;
}

// Sets no style or arrow; FillProcessMap adds both afterwards, while the other callers take the
// link as it comes.
TFlowLink* Connect(TFlowChart& chart, TLinkType type, TFlowShape* from, TFlowShape* to) {
  auto* link = new TFlowLink(&chart, type, from, hfDeadCenter, to, hfDeadCenter, /*withCaption=*/false);
  chart.Items().Add(link);
  return link;
}

// Centred text of the given size in half points, as the slide layouts write it.
std::string CentredRtf(const std::u16string& text, int halfPoints) {
  std::string escaped;
  for (char16_t c : text) {
    // A backslash or brace is RTF syntax and needs a backslash in front. Other characters below
    // 0x80 go in unchanged.
    if (c == u'\\' || c == u'{' || c == u'}') escaped += '\\';
    if (c < 0x80)
      escaped += static_cast<char>(c);
    else
      escaped += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
  }
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}\\pard\\qc\\f0\\fs" + std::to_string(halfPoints) + " " +
         escaped + "\\par}";
}

// The kinds are the element names of the source. A new kind needs a branch here and one in
// FillTool.
CDocument* NewToolDocument(const STemplateSource& source, CProjectDocument& project) {
  if (source.kind == "processmap") return new CFlowDocument(&project);
  if (source.kind == "vsm") return new CVsmDocument(&project);
  if (source.kind == "brainstorm") return new CBrainstormDocument(&project);
  if (source.kind == "form") return new CFormDocument(&project);
  if (source.kind == "ballot") return new CConsensusDocument(&project);
  if (source.kind == "presentation") return new CSlideDocument(&project);
  return nullptr;
}

// Goes by the document's class and does not look at source.kind. A document of another class is
// refused, not ignored.
bool FillTool(CDocument& document, const STemplateSource& source, const SBuildFolders& folders, std::string& error) {
  if (auto* map = dynamic_cast<CFlowDocument*>(&document)) return FillProcessMap(*map, source, error);
  if (auto* vsm = dynamic_cast<CVsmDocument*>(&document)) return FillVsm(*vsm, source, error);
  if (auto* brainstorm = dynamic_cast<CBrainstormDocument*>(&document))
    return FillBrainstorm(*brainstorm, source, error);
  if (auto* form = dynamic_cast<CFormDocument*>(&document)) return FillForm(*form, source, error);
  if (auto* ballot = dynamic_cast<CConsensusDocument*>(&document)) return FillBallot(*ballot, source, error);
  if (auto* slides = dynamic_cast<CSlideDocument*>(&document)) return FillPresentation(*slides, source, folders, error);
  return Fail(error, source, "no tool of this kind");
}

// Walks the persist map up to the entry with version -1 and writes through the one called
// TemplateKey. Entries may have no name, hence the test before the comparison. The cast relies on
// that member being a std::u16string, and without such an entry nothing is written.
void AssignTemplateKey(CDocument& document, const std::u16string& key) {
  // The key is part of what a stored document is: it is written where loading puts it.
  for (const PERSIST_MAP_ENTRY<CDocument>* e = CDocument::GetPersistMap(); e->version != -1; ++e)
    if (e->name && std::strcmp(e->name, "TemplateKey") == 0) *static_cast<std::u16string*>(e->member(document)) = key;
}

// A document without a summary is left alone. Category and description are set even when empty,
// but an empty author keeps the creator already there.
void AssignSummary(CDocument& document, const STemplateSource& source) {
  CDocumentSummary* summary = document.GetSummary();
  if (!summary) return;
  summary->SetCategory(source.category.c_str());
  summary->SetDescription(source.description.c_str(), /*markup=*/false);
  if (!source.author.empty()) summary->SetCreatedBy(source.author.c_str());
}
