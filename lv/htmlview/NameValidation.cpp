/*
 * Checks a name typed for a control, graph or data table and chooses the message to show when it
 * is refused. The characters are tested first, then the upper-cased name is looked up among those
 * in use; the first failure decides the message.
 */
#include "lv/htmlview/NameValidation.h"

#include "lv/LvStrings.h"
#include "lv/viewbase/FileDialogs.h"
#include "platform/base/Ascii.h"
#include "platform/base/Collator.h"

namespace {

// Needs a constant of its own because it lies above 0x7F and would otherwise pass as a letter.
constexpr char16_t kIdeographicSpace = u'\u3000';

struct NameMessages {
  unsigned int blank, character, digit, exists;
};

// clang-format off
constexpr NameMessages kMessages[] = {
    {IDS_CONTROL_NAME_BLANK, IDS_CONTROL_NAME_CHARACTER, IDS_CONTROL_NAME_DIGIT, IDS_CONTROL_NAME_EXISTS},
    {IDS_GRAPH_NAME_BLANK, IDS_GRAPH_NAME_CHARACTER, IDS_GRAPH_NAME_DIGIT, IDS_GRAPH_NAME_EXISTS},
    {IDS_DATATABLE_NAME_BLANK, IDS_DATATABLE_NAME_CHARACTER, IDS_DATATABLE_NAME_DIGIT, IDS_DATATABLE_NAME_EXISTS},
};
// clang-format on

std::u16string Upper(std::u16string text) {
  platform::CharUpperBuff(text.data(), text.size());
  return text;
}

}  // namespace

// Beyond ASCII everything but the ideographic space is accepted, so "é" passes while "-" and "."
// do not.
bool IsNameCharacter(char16_t c) {
  if (c == kIdeographicSpace) return false;
  return c > 0x7F || platform::IsAsciiDigit(c) || platform::IsAsciiLetter(c) || c == u'_';
}

// A forbidden character is reported before a leading digit: "1-a" fails at position 1, "1a" for
// its digit.
ENameCheck CheckControlNameCharacters(const char16_t* name, int& position) {
  position = 0;
  const std::u16string_view text = name ? name : u"";
  if (text.empty()) return ENameCheck::kEmpty;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsNameCharacter(text[i])) continue;
    position = static_cast<int>(i);
    return ENameCheck::kForbiddenCharacter;
  }
  return platform::IsAsciiDigit(text.front()) ? ENameCheck::kStartsWithDigit : ENameCheck::kAcceptable;
}

bool ValidateControlName(const char16_t* name, const std::set<std::u16string>& namesInUse, std::u16string& message,
                         int kind) {
  // The numbers are rows of kMessages, whose order must match; an unknown kind gets the control
  // messages.
  const NameMessages& ids = kMessages[kind == kGraphName ? 1 : kind == kDataTableName ? 2 : 0];
  const std::u16string text = name ? name : u"";
  int position = 0;
  switch (CheckControlNameCharacters(text.c_str(), position)) {
    case ENameCheck::kEmpty: message = LoadStringResource(ids.blank); return false;
    case ENameCheck::kForbiddenCharacter: {
      const char16_t c = text[static_cast<size_t>(position)];
      // A space would be invisible in the message, so a word for it is shown instead.
      const std::u16string shown =
          c == u' ' || c == kIdeographicSpace ? LoadStringResource(IDS_NAME_SPACE_CHARACTER) : std::u16string(1, c);
      message = FormatStringResource(ids.character, {shown});
      return false;
    }
    case ENameCheck::kStartsWithDigit: message = LoadStringResource(ids.digit); return false;
    case ENameCheck::kAcceptable: break;
  }
  // The set has to hold upper-case names: "Name1" is looked up as "NAME1". The message shows the
  // name as typed.
  if (!namesInUse.count(Upper(text))) return true;
  message = FormatMessageResource(ids.exists, {text});
  return false;
}
