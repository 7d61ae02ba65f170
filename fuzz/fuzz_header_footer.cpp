// Header and footer text as a project's print settings carry it: split at the alignment
// markers, each part loaded into a rich edit (as rich text, or plain text when it is no
// rich text), its fields replaced from a field list, and rendered into a bitmap.
//
// Input: a flags byte (bit 0: the whole text is loaded as one part instead of split),
// then the header text up to a NUL, then the field list (lines name=value).
//
// Checked: the parts are pieces of the text that do not overlap; the replacement ends
// and grows the text by no more than its keys allow; the bitmap is as wide as the
// rectangle's pixels at most and has the rendering's extra rows.
#include <QApplication>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "lv/diagram/Flowhelpers.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/RichEdit.h"

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 60;
constexpr int kMaxFields = 16;

vcl::TRichEdit* g_edit = nullptr;

void CheckPart(vcl::TStringList& fields, const std::string& part) {
  LoadRichEditText(part, g_edit);
  const size_t before = g_edit->Editor().PlainText().size();
  size_t longest = 0;
  for (int i = 0; i < fields.Count(); ++i) longest = std::max(longest, fields.Values(fields.Names(i)).size());
  ReplaceHeaderFooterFields(g_edit, fields);
  // Every replacement takes a key of at least 4 characters of the text as it was.
  const size_t replacements = size_t(fields.Count()) * (before / 4 + 1);
  FUZZ_CHECK(g_edit->Editor().PlainText().size() <= before + replacements * longest);
  vcl::TRect rect{0, 0, kWidth, kHeight};
  vcl::TBitmap bitmap;
  RenderRichEditToBitmap(g_edit, rect, &bitmap);
  FUZZ_CHECK(bitmap.Width() <= kWidth + 1);
  FUZZ_CHECK(bitmap.Height() >= 5);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication app(*argc, *argv);
  g_edit = new vcl::TRichEdit(nullptr);
  g_edit->SetBounds(0, 0, kWidth, kHeight);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1u << 14)) return 0;
  fuzz::Reader reader(data, size);
  const bool whole = reader.Bool();
  const std::string text = reader.Text();
  vcl::TStringList fields;
  std::string list = reader.Rest();
  for (size_t at = 0; at < list.size() && fields.Count() < kMaxFields;) {
    size_t end = std::min(list.find('\n', at), list.size());
    fields.Add(platform::FromUtf8(list.substr(at, end - at)));
    at = end + 1;
  }
  if (whole) {
    CheckPart(fields, text);
    return 0;
  }
  const std::u16string wide = platform::FromUtf8(text);
  const THeaderFooterParts parts = SplitHeaderFooterText(wide);
  FUZZ_CHECK(parts.left.size() + parts.centre.size() + parts.right.size() <= wide.size());
  for (const std::u16string* part : {&parts.left, &parts.centre, &parts.right}) {
    FUZZ_CHECK(wide.find(*part) != std::u16string::npos);
    CheckPart(fields, platform::ToUtf8(*part));
  }
  return 0;
}
