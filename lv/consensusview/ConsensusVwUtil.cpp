#include "lv/consensusview/ConsensusVwUtil.h"

#include <algorithm>
#include <cstdlib>

#include "core/survey/MatrixQuestion.h"
#include "core/survey/Question.h"
#include "groundwork/EncodingUtil.h"

CCommentsHelper::CCommentsHelper(const CMatrixItem* candidate) {
  if (!candidate) return;
  comments = candidate->GetComments();
  caption = candidate->GetCaption();
  id = candidate->GetPersistID();
  kind = kCandidate;
}

CCommentsHelper::CCommentsHelper(const CQuestion* criterion) {
  if (!criterion) return;
  comments = criterion->GetComments();
  caption = criterion->GetCaption();
  id = criterion->GetPersistID();
  kind = kCriterion;
}

std::u16string BallotGuidText(const GUID& guid) { return groundwork::GUIDToString(guid, /*withoutBraces=*/false); }

int WheelScrollPosition(int position, int range, int delta) {
  constexpr int kStep = 50, kWheelDelta = 120;
  if (delta == 0) return position;
  const int steps = std::max(1, std::abs(delta) / kWheelDelta);
  const int moved = delta > 0 ? position - steps * kStep : position + steps * kStep;
  return std::clamp(moved, 0, std::max(0, range));
}
