#pragma once
// The facts from which the brainstorm view's command states follow: what is selected,
// whether a text is edited in place, what each level of the tree shows, and what the
// clipboard offers. Computed afresh at every command update. User-interface thread only.

#include <array>

// The levels of the level commands: affinities (1), level 2, level 3 and deeper.
enum EIdeaLevel : int { ilAffinities = 0, ilLevel2 = 1, ilLevel3 = 2 };

struct TBrainstormCommandFacts {
  bool hasCentralQuestion = false;
  bool titleSet = false;
  bool single = false;
  bool multiple = false;
  bool centralQuestionSelected = false;
  bool titleSelected = false;
  bool pictureSelected = false;
  bool allAffinities = false;
  bool editing = false;
  bool editorSelection = false;
  // By EIdeaLevel: a node of the level is visible; one with sub-ideas is collapsed; one
  // with sub-ideas is expanded.
  std::array<bool, 3> visible{}, collapsed{}, expanded{};
  bool canCut = false;
  bool canCopy = false;
  bool canPaste = false;
  bool canDelete = false;
  bool canInsertIdea = false;
  bool canUnassign = false;
  bool canSwitchSides = false;
};
