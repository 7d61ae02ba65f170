/*
 * Splits a header or footer text into its three parts and back, fills in its field codes and draws
 * it. Rendering splits the text once, then sends each part that is not empty through the same rich
 * edit, so a part must be loaded, aligned, filled and laid out before the next one overwrites it.
 * The sample and the printed band both read their field lines through ParseField, so they agree on
 * what a code looks like.
 */
#include "lv/services/HeaderFooter.h"

#include <initializer_list>

#include "groundwork/StringUtil.h"
#include "lv/viewbase/UIUtil.h"
#include "platform/base/Utf.h"
#include "platform/text/RichLayout.h"
#include "platform/vcl/RichEdit.h"
#include "webtext/io/SharedUtil.h"

namespace {

struct Field {
  std::u16string code;
  std::u16string value;
};

Field ParseField(const std::u16string& line) {
  // Only the first '=' splits: "Name=a=b" gives the code "&[name]" and the value "a=b". A line
  // without '=' gets an empty value, which deletes the code from the text.
  const std::size_t eq = line.find(u'=');
  const std::u16string name = eq == std::u16string::npos ? line : line.substr(0, eq);
  return {u"&[" + groundwork::ToLower(name.c_str()) + u"]", eq == std::u16string::npos ? u"" : line.substr(eq + 1)};
}

// The part after `marker` up to the first of `ends` that is present, or to the end; empty
// when the marker is absent or its end stands before it.
std::u16string PartAfter(const std::u16string& text, std::size_t marker, std::initializer_list<std::size_t> ends) {
  if (marker == std::u16string::npos) return {};
  const std::size_t from = marker + 4;
  for (std::size_t end : ends) {
    if (end == std::u16string::npos) continue;
    return end < from ? std::u16string() : text.substr(from, end - from);
  }
  return text.substr(from);
}

}  // namespace

// A part runs on over a missing marker: in "&[l]A&[r]B" there is no centre, so left ends at index
// 5 and is "A", centre is empty and right is "B". Text before the first marker lands in no part.
HeaderFooterParts SplitHeaderFooter(const std::u16string& text) {
  const std::size_t l = text.find(u"&[l]"), c = text.find(u"&[c]"), r = text.find(u"&[r]");
  return {PartAfter(text, l, {c, r}), PartAfter(text, c, {r}), PartAfter(text, r, {})};
}

std::u16string JoinHeaderFooter(const HeaderFooterParts& parts) {
  return u"&[l]" + parts.left + u"&[c]" + parts.centre + u"&[r]" + parts.right;
}

void ReplaceFieldCodes(vcl::TCustomRichEdit& edit, const std::vector<std::u16string>& fields) {
  for (const std::u16string& line : fields) {
    const Field field = ParseField(line);
    int from = 0;
    for (int at; (at = edit.FindText(field.code, from, -1, vcl::TFindOptions{})) >= 0;) {
      edit.SetSelStart(at);
      edit.SetSelLength(static_cast<int>(field.code.size()));
      edit.SetSelText(field.value);
      // Goes on behind the inserted value: a code at 10 replaced by "12" resumes at 12, so a value
      // holding its own code cannot loop forever.
      from = at + static_cast<int>(field.value.size());
    }
  }
}

std::u16string ExpandHeaderFooterSample(const std::u16string& text, const std::vector<std::u16string>& fields) {
  if (text == kEmptyHeaderFooter) return u"(none)";
  std::u16string sample = text;
  for (const std::u16string& line : fields) {
    const Field field = ParseField(line);
    sample =
        Corvanta::WideStringReplace(sample, field.code, field.value, Corvanta::rfReplaceAll | Corvanta::rfIgnoreCase,
                                    Corvanta::TWholeWord::kAnywhere);
  }
  return groundwork::Trim(sample.c_str());
}

void RenderHeaderFooterBand(vcl::TCustomRichEdit& edit, const std::u16string& text,
                            const std::vector<std::u16string>& fields, gfx::Surface& surface, double x, double y,
                            int width, int height) {
  if (text.empty() || text == kEmptyHeaderFooter || width <= 0 || height <= 0) return;
  const HeaderFooterParts parts = SplitHeaderFooter(text);
  const std::pair<const std::u16string*, vcl::TAlignment> placed[] = {
      {&parts.left, vcl::taLeftJustify}, {&parts.centre, vcl::taCenter}, {&parts.right, vcl::taRightJustify}};
  const rtf::TwipsRect band{0, 0, width, height};
  for (const auto& [part, alignment] : placed) {
    if (part->empty()) continue;
    SetEditTextOrRtf(platform::ToUtf8(*part), edit);
    edit.SelectAll();
    edit.Paragraph().SetAlignment(alignment);
    ReplaceFieldCodes(edit, fields);
    // Laid out only after the replacement, because the values change the line widths and so where
    // centred and right-aligned text falls.
    rtf::RichLayout layout(surface);
    layout.Format(edit.Editor().Text(), rtf::FormatRequest{band, band, 0, -1});
    layout.Render(surface, x, y);
  }
}
