#pragma once
// The character format of a text range, shared by the Word and the PowerPoint models: bold
// and underline, each on or off. Setting one formats the text the range covers (and, in
// Word, the text added to its paragraph later).

#include <functional>

namespace office {

struct RunFormat {
  bool bold = false;
  bool underline = false;
  bool operator==(const RunFormat&) const = default;
};

enum class FontAttribute { kBold, kUnderline };

class Font {
 public:
  using Apply = std::function<void(FontAttribute, bool on)>;
  explicit Font(Apply apply) : m_apply(std::move(apply)) {}
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Any value but 0 turns bold on (true is -1).
  void SetBold(int value) { m_apply(FontAttribute::kBold, value != 0); }
  // Any value but 0 turns single underline on (Word's single is 1, PowerPoint's true -1).
  void SetUnderline(int value) { m_apply(FontAttribute::kUnderline, value != 0); }

 private:
  Apply m_apply;
};

// Sets one attribute of a format.
inline void SetAttribute(RunFormat& format, FontAttribute attribute, bool on) {
  (attribute == FontAttribute::kBold ? format.bold : format.underline) = on;
}

}  // namespace office
