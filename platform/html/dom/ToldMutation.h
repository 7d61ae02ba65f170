#pragma once
// Which report of a change is being told to a document's observers: two observers that
// share work (a page's layout and the control that paints it) tell by it whether the
// other already took in the change being told.

#include <cstdint>

namespace html {

// A number of its own for each report while its observers are told of it; 0 outside.
uint64_t ToldMutation();

}  // namespace html
