#pragma once
// The builders of the template and sample tools: each fills a new tool document, made by
// the program's own classes, from the content element of a template source
// (TemplateSource.h), and the drawings with the diagram control the views use, bound to
// the document the way the views bind it (a shape's tag is its activity's or idea's tag,
// its ID their GUID text). What each content element reads:
//
//   <processmap> <lane>Name</lane>...  <step shape="terminal|process|decision" lane="1">Caption</step>...
//       Steps run left to right in their lanes (numbered from 1; none without lanes), each
//       joined to the next.
//   <vsm demand="" hourspershift="" shiftsperday="" breakminutes="" daysperweek="">
//       <supplier>Name</supplier> <process cycletime="" changeover="" uptime="" operators=""
//       inventory="">Name</process>... <customer>Name</customer>
//       The material flow runs from the supplier through the processes, with an inventory
//       between two processes where the earlier one names one, to the customer.
//   <brainstorm type="cttree|ideamap|fishbone" question="..."> <idea text="...">nested ideas</idea>...
//       A fishbone's and a CT tree's first ideas are its categories (affinities).
//   <form page="Page.htm"/>  the form's page, beside the source.
//   <ballot type="rating|multivote" votes="3" weighting="true" issue="the central issue"> <criterion
//   scale="5">Caption</criterion>...
//       <candidate>Caption</candidate>...
//   <presentation> <slide layout="Title|TitleTool|..." title="..."/>... (the page layouts of
//       the Insert Slide pane; no layout: a blank slide).
//
// The tool is given its name, its template key and its summary by the caller.

#include <string>

#include "lv/diagram/FlowLink.h"
#include "lv/diagram/FlowNode.h"

class CDocument;
class CProjectDocument;
class TFlowChart;
class TFlowShape;
struct STemplateSource;

struct SBuildFolders {
  std::string sources;      // resources/templates/
  std::string pageGallery;  // the locale resource folder's "Page Gallery/"
};

// A new document of the source's content kind with the project as its parent; null for a
// project source.
CDocument* NewToolDocument(const STemplateSource& source, CProjectDocument& project);

// Fills the document from the source; false with `error` naming the source and the fault.
bool FillTool(CDocument& document, const STemplateSource& source, const SBuildFolders& folders, std::string& error);

// Gives the document the source's template key, as a stored document carries it.
void AssignTemplateKey(CDocument& document, const std::u16string& key);

// Sets the summary that the new-from-template dialog shows.
void AssignSummary(CDocument& document, const STemplateSource& source);

// ---- Drawing helpers the sample shares --------------------------------------------------

// A shape of the chart with the text (plain or RTF).
TFlowShape* AddShape(TFlowChart& chart, TNodeType type, const TRect& bounds, const std::u16string& text);
// A connector from centre to centre.
TFlowLink* Connect(TFlowChart& chart, TLinkType type, TFlowShape* from, TFlowShape* to);
// Centred text of the given size in half points, as the slide layouts write it.
std::string CentredRtf(const std::u16string& text, int halfPoints);
// A slide's title box is the text item of this tag, as the page layouts make it.
inline constexpr int kSlideTitleTag = 1;
