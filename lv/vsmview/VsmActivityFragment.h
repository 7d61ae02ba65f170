#pragma once
// The activity text of copied value stream shapes: their activities, in the order of the
// copied items, as one persistence fragment whose references to the map resolve to the
// map the text is pasted into.
//
// The text on the clipboard is outside input (any program may put it there). The reader
// keeps only value stream activities; any other object is skipped without being made.
// Activities read get new identities and new tags from the target map. Damaged text reads
// as far as it goes; the storage's own bounds on outside text apply, a text longer than
// kMaxFragmentBytes reads as nothing, and at most kMaxFragmentActivities are kept.
// User-interface thread only (the fragment state of the runtime manager is process-wide).

#include <cstddef>
#include <string>
#include <vector>

class CVsmActivity;
class CVsmDocument;

inline constexpr std::size_t kMaxFragmentBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxFragmentActivities = 100000;

// The UTF-8 text of the activities, in their order; empty without activities.
std::string WriteVsmActivityFragment(CVsmDocument& document, const std::vector<CVsmActivity*>& activities);

// Adds the text's activities to the document's activities; what was added, in text order.
std::vector<CVsmActivity*> ReadVsmActivityFragment(const std::string& text, CVsmDocument& document);
