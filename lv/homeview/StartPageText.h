#pragma once
// The pieces that the start page's section builders share: value formats, the section
// frame and heading, and the walk over the project's tools. Internal to the home view.

#include <cstdint>
#include <string>
#include <vector>

class CDocument;
class CProjectDocument;

namespace startpage {

// A task or tool without due date sorts after every real date.
inline constexpr double kNoDueDateOrder = 1000000;
inline constexpr int kCompletedStatus = -4;

std::u16string Escaped(const char16_t* text);
// An empty text shows as "None".
std::u16string EscapedOrNone(const char16_t* text);
// The user's short date; a zero date is "None".
std::u16string DateText(double date);
// A stored fraction as a whole per-cent number in the user's format.
std::u16string PercentText(double fraction);
// Rounded to a whole number, grouped by the user's locale.
std::u16string MoneyText(double value);
std::u16string Count(std::uint64_t n);

inline bool Overdue(double dueDate, bool finished, double today) {
  return dueDate != 0 && dueDate < today && !finished;
}
inline double DueOrder(double dueDate) { return dueDate == 0 ? kNoDueDateOrder : dueDate; }

// The ballots section writes its attributes in double quotes, the others in single ones.
enum class EQuote { kSingle, kDouble };
const char16_t* CollapseText(bool collapsed, EQuote quote);

// The right-hand toggle of a section heading, closing the heading row.
std::u16string ToggleCell(const char16_t* toggleId, bool collapsed);

inline constexpr const char16_t* kFrameOpen =
    u"<div style='border: 1px solid silver; border-collapse: collapse; margin-bottom:10px'>"
    u"<table cellspacing='0' width='100%' >";

// A heading row whose title is plain text: the section's picture, its title and toggle.
std::u16string PlainHeading(const char16_t* picture, const char16_t* title, const char16_t* toggleId, bool collapsed);
// A heading row whose title links to the section's view when `href` is given.
std::u16string LinkHeading(const char16_t* picture, const char16_t* title, const char16_t* href,
                           const char16_t* toggleId, bool collapsed);

// The documents of every phase, phase by phase in the roadmap's order.
std::vector<CDocument*> PhaseDocuments(CProjectDocument& project);

}  // namespace startpage
