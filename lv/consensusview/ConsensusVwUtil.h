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
  explicit CCommentsHelper(const CMatrixItem* candidate);
  explicit CCommentsHelper(const CQuestion* criterion);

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
