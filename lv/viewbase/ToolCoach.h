#pragma once
// Opening a tool's coach from its tasks pane: the coach pane of the task-pane host, or the
// coach's own window when it opens separately (one window per document: a second request
// brings it to the front). User-interface thread only.

#include <string>

class CDocument;
struct IDispatch;

// The tasks pane's coach link: "Add a Coach" and its blurb, or "Coach (<title>)" with the
// title escaped as text, and the blurb of viewing the coach, when the coach is enabled.
struct TCoachLink {
  std::u16string text;
  std::u16string blurb;
};
TCoachLink CoachLinkOf(CDocument* document);
// Writes the document's coach link into a tasks page's "coach_text" and "coach_blurb".
void FillPaneCoachLink(IDispatch* page, CDocument* document);

enum class ECoachOpened { kNoCoach, kOpened };

// kNoCoach when the document's coach is absent or not enabled; nothing is shown then.
ECoachOpened OpenToolCoach(CDocument& document);
