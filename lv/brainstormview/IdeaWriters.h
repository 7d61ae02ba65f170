#pragma once
// The idea tree as text for the brainstorm view's outputs: the plain-text listing of the
// ".txt" export, the HTML listing of the ideas' comments that the web page, the printout
// and the Word export put after the diagram, the document's page setup in the diagram's
// print settings, and the captions of the export dialogs' check boxes by brainstorm kind.
//
// The walks go down the idea tree (the listing) or along the connectors from a node to
// its children (the comments); the diagram only tells which node shows an idea and
// whether it is visible. Both walks keep their own stack, so a deep tree costs no call
// depth, and the comments walk visits each node once, whatever connectors a stored diagram
// holds. User-interface thread only.

#include <iosfwd>
#include <string>

class CBrainstormDocument;
class CDocument;
class CIdea;
class CPageSetup;
class TFlowChart;
class TFlowNode;
namespace vcl {
class TForm;
}

// Which ideas a writer takes: the central question's whole tree or the selected branches.
enum class EIdeaScope { kWholeTree, kSelection };
// Whether the ideas below a collapsed idea (hidden nodes) are left out.
enum class EIdeaVisibility { kAll, kVisibleOnly };

// The session's project file name without folders, cut before its first "."; empty
// without a session.
std::u16string SessionProjectTitle();

// The listing: the project title and a blank, "Idea(s):", then a block per idea (see
// AppendIdeaText) of the central question's tree or of each selected root. Written as
// UTF-8 without a terminator; lines end in CR LF.
void WriteIdeaText(EIdeaScope scope, std::ostream& stream, TFlowChart& chart, EIdeaVisibility visibility,
                   CBrainstormDocument* document);
// The blocks of the idea and, in collection order, of its sub-ideas that have a node
// (visible, with kVisibleOnly), each indented by one tab per level below `rootLevel`.
// Line breaks of a caption or comments continue on a new line indented two tabs further.
void AppendIdeaText(int rootLevel, const CIdea* idea, std::u16string& text, CBrainstormDocument* document,
                    TFlowChart& chart, EIdeaVisibility visibility);

// The comments listing of the central question's tree, or of each selected root wrapped
// in one "<UL>" per level of its idea.
void AppendCommentsHtml(std::u16string& text, TFlowChart& chart, CBrainstormDocument* document, EIdeaScope scope,
                        EIdeaVisibility visibility);
// The node's caption and comments (both HTML-escaped) when its idea has comments, then
// the same for the end nodes of its outgoing connectors, depth first in connector order.
void AppendNodeCommentsHtml(TFlowNode* node, std::u16string& text, EIdeaVisibility visibility,
                            CBrainstormDocument* document, TFlowChart& chart);

// The page setup (none: the chart's settings stay) and the header and footer values of a
// print run at `printTime` into the chart's print settings.
void ApplyPageSetupToChart(CDocument* document, TFlowChart& chart, const CPageSetup* setup, double printTime);

// The captions of the "collapsed" check boxes of the Word or PowerPoint export dialog by
// the document's kind; any other form or kind is left as it is.
void SetExportDialogCaptions(CBrainstormDocument* document, vcl::TForm* form);
