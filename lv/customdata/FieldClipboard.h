#pragma once
// The clipboard block of one field definition, under the format "Lumivane Field Format":
// the UTF-8 byte-order mark, twelve texts joined by "^" (in each, "%" written "%%" and
// then "^" written "%^"), and one zero byte. The texts are the field's property flags in
// the order of EFieldBlock.
//
// Any program can put data under the format name, so the reader treats the block as
// outside input: it reads the bytes up to the first zero byte (at most
// kMaxFieldBlockBytes; a longer block is refused), drops a leading byte-order mark, keeps
// at most twelve fields (surplus text is ignored), drops a lone "%" at the end, and
// refuses a block whose key is empty. Thread-safe (no state).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr char16_t kFieldClipboardFormat[] = u"Lumivane Field Format";
inline constexpr std::size_t kMaxFieldBlockBytes = std::size_t(4) << 20;

// The positions of the block's texts and the property flag each carries.
enum EFieldBlock : int {
  fbKey,           // flag 1
  fbDisplayName,   // flag 2
  fbLongName,      // flag 11
  fbDataFormat,    // flag 3, decimal text
  fbControlType,   // flag 4, decimal text
  fbMinimum,       // flag 5
  fbMaximum,       // flag 6
  fbType,          // flag 7
  fbReadOnly,      // flag 8
  fbDefault,       // flag 9
  fbListValues,    // flag 10, as the list-values text
  fbFormula,       // flag 12
  kFieldBlockSize  // the number of texts
};
using FieldBlock = std::array<std::u16string, kFieldBlockSize>;

// The block's bytes, its zero byte included.
std::string WriteFieldBlock(const FieldBlock& fields);
// The texts of the block; none for a refused block.
std::optional<FieldBlock> ReadFieldBlock(std::string_view bytes);
