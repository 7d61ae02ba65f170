#pragma once
// Helpers of the consensus view shared by the view, its set-up frame and its panes.
//
// CCommentsHelper is the record through which the comments of one candidate or criterion
// pass between the view, the set-up frame and the comments pane: the text, the caption of
// the object, its GUID and its kind.

#include <string>

#include "platform/base/Com.h"

class CMatrixItem;
class CQuestion;

class CCommentsHelper {
 public:
  enum EKind : int { kCandidate = 0, kCriterion = 1, kNone = 2 };
  CCommentsHelper() = default;
  // From a null candidate or criterion: no item (NoItem).
  explicit CCommentsHelper(const CMatrixItem* candidate);
  explicit CCommentsHelper(const CQuestion* criterion);
  // No single item: the null GUID, no caption, and as its text the hint that asks for one.
  static CCommentsHelper NoItem();

  std::u16string comments;
  std::u16string caption;
  GUID id{};
  EKind kind = kNone;
};

// The GUID as the ballot pages write it: in braces, upper-case hexadecimal digits.
std::u16string BallotGuidText(const GUID& guid);

// The new scroll position of the set-up frame for a wheel delta: a positive delta scrolls
// up and a negative one down, 50 pixels per 120 units and at least one step of 50 pixels
// for any delta but 0, within 0 ... range.
int WheelScrollPosition(int position, int range, int delta);

class CConsensusDocument;
class CRespondent;

// The body of a ballot page: the ballot's XML decorated for its voting state (the voter
// shown, the workspace width in pixels, whether results can be written back), the
// stylesheet at the path (UTF-8) applied and its result, written without indentation,
// made safe. Empty when the XML or the stylesheet does not parse or the stylesheet makes
// nothing.
std::u16string BuildBallotPageBody(CConsensusDocument* document, CRespondent* voter, int width, bool canSync,
                                   const std::string& stylesheetPath);

// The GUID of one part of a page element id, with or without braces; the null GUID when
// the part is no GUID.
GUID BallotIdGuid(const std::u16string& part);

// A click on an input of the ballot page, by the element's id, brought into the ballot's
// transient answers: "radio_" candidate, criterion and choice GUIDs (that choice becomes
// the candidate's answer on the criterion), "check_" candidate GUID (the candidate's vote,
// the first choice of the first criterion, toggles), "weight_" criterion GUID and a number
// (the criterion's weight). True when an answer changed; other ids and unknown objects
// change nothing.
bool ApplyBallotClick(CConsensusDocument* document, const std::u16string& id);

// The group's votes for a candidate as typed into its field: the first criterion, an
// input question, keeps the text under the candidate's key; an empty text removes it.
// True when the answer changed.
bool ApplyGroupVote(CConsensusDocument* document, const GUID& candidate, const std::u16string& text);
