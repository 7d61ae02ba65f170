#pragma once
// The process data view's pictures and printed pages. The view has no drawing of its own:
// the grid's page (ProcessGridHtml.h) is drawn by the hidden browser and the picture is
// handed on, to the slide view a tab at a time, to the print service cut into pages by
// the view's page producer with the project, the user and the tool in its header and
// footer. The pages are made again at every print preparation, so they show the grid as
// it is when the print run starts. User-interface thread only.

#include <string>

class CDocument;

// The tool name of the printed pages: the document's name, or "Process Map Data".
std::u16string ProcessPrintToolName(CDocument* document);

// The picture states of the slide view: 1 X Variables, 2 Y Variables, 3 Process Data,
// 4 Lean Data; after 4 comes -1 (no further tab).
int NextProcessPictureState(int state);
