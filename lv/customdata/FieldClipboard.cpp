#include "lv/customdata/FieldClipboard.h"

#include "platform/base/Utf.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::u16string Escaped(const std::u16string& text) {
  std::u16string escaped;
  for (const char16_t unit : text) {
    if (unit == u'%' || unit == u'^') escaped += u'%';
    escaped += unit;
  }
  return escaped;
}

}  // namespace

std::string WriteFieldBlock(const FieldBlock& fields) {
  std::u16string payload;
  for (int position = 0; position < kFieldBlockSize; ++position) {
    if (position > 0) payload += u'^';
    payload += Escaped(fields[position]);
  }
  std::string block(kByteOrderMark);
  block += platform::ToUtf8(payload);
  block += '\0';
  return block;
}

std::optional<FieldBlock> ReadFieldBlock(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\0'));
  if (bytes.size() > kMaxFieldBlockBytes) return std::nullopt;
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  const std::u16string text = platform::FromUtf8(bytes);
  FieldBlock fields;
  int position = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (unit == u'^') {
      if (++position == kFieldBlockSize) break;  // surplus fields are not read
      continue;
    }
    if (unit == u'%') {
      if (++at == text.size()) break;  // a lone "%" at the end
      fields[position] += text[at];
      continue;
    }
    fields[position] += unit;
  }
  if (fields[fbKey].empty()) return std::nullopt;
  return fields;
}
