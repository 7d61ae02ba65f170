#pragma once
// The answers of a diagram view to the main program's find and replace, spelling and print
// services, over the texts of the diagram's nodes. A find or spell-check run's context is a
// TFlowWordIterator over the chart, made by its Begin call and freed by its End call. A
// view passes its chart, and for the changes the call that records its undo step first.
// User-interface thread only.

#include <functional>

#include "platform/vcl/RichEdit.h"

class CDocument;
class CPageSetup;
class TFlowChart;
struct FINDREPLACEINFO;
struct PRINTJOBINFO;
namespace vcl {
class TCanvas;
}

namespace diagramsearch {

// Records the view's undo step; runs before each change.
using TBeforeChange = std::function<void()>;

// The service's flags: whole word, match case.
vcl::TFindOptions FindOptions(const FINDREPLACEINFO* info);

// The scope becomes the selection with more than one item selected, or with text selected
// in the in-place editor, which then becomes the find text (cut to kFindSelectionMax).
void BeginFind(TFlowChart& chart, char16_t* selection, int* scope, void** context);
bool FindNext(TFlowChart& chart, const char16_t* text, const FINDREPLACEINFO* info, void* context);
// The current match, when it equals the find text in any letter case, is replaced first;
// then the next match is shown. Whether there is a next one.
bool ReplaceNext(TFlowChart& chart, const char16_t* findText, const char16_t* replacement, const FINDREPLACEINFO* info,
                 void* context, const TBeforeChange& beforeChange);
// How many matches the find context has replaced.
int ReplacementsMade(void* context);
// Frees a find or spell-check context.
void EndRun(void* context);

void BeginSpellCheck(TFlowChart& chart, void** context);
// Copies the next word (cut to kSpellWordMax - 1 units); false at the end.
bool GetNextWord(TFlowChart& chart, char16_t* word, void* context);
void SelectWord(void* context);
// Replaces the current word, or with `all` each of its occurrences, whole word and case
// sensitive: one step.
void ReplaceWord(TFlowChart& chart, const char16_t* word, bool all, void* context, const TBeforeChange& beforeChange);

// The print dialog's range (the selection offered with more than one item selected) and
// the whole diagram's page count.
void GetPrintSettings(TFlowChart& chart, CDocument* document, PRINTJOBINFO* settings);
enum class EPrintCount { kForDialog, kForJob };
// The page setup (none: the chart's settings stay) into the chart's print settings, and
// the header and footer values: "name" and "project" of the session when there is one,
// "tool" the document's name ("Unnamed" without one), "date" in the long date format and
// "time" of the print run.
void ApplyPageSetup(TFlowChart& chart, CDocument* document, const CPageSetup* setup, double printTime);
// The document's page setup and the header and footer values into the chart's print
// settings ("tool" is "Unnamed" for a document without a name); the pages to print, of the
// selection only when a job asked for it.
int PreparePrint(TFlowChart& chart, CDocument* document, const PRINTJOBINFO& settings, EPrintCount count);

}  // namespace diagramsearch
