/*
 * Replaces a known Windows font family name by an installed-font counterpart from a fixed table,
 * and hands any other name back unchanged.
 */
#include "platform/base/FontSubstitution.h"

#include <algorithm>
#include <utility>

#include "platform/base/Ascii.h"

namespace platform {

namespace {

// Metric-compatible families first (Liberation, Carlito, Caladea), then the DejaVu
// families for faces that have no metric twin.
// clang-format off
constexpr std::pair<std::u16string_view, std::u16string_view> kTable[] = {
    {u"Arial", u"Liberation Sans"},
    {u"Arial Narrow", u"Liberation Sans Narrow"},
    {u"Helvetica", u"Liberation Sans"},
    {u"Times New Roman", u"Liberation Serif"},
    {u"Times", u"Liberation Serif"},
    {u"Courier New", u"Liberation Mono"},
    {u"Courier", u"Liberation Mono"},
    {u"Calibri", u"Carlito"},
    {u"Cambria", u"Caladea"},
    {u"Tahoma", u"DejaVu Sans"},
    {u"Verdana", u"DejaVu Sans"},
    {u"Segoe UI", u"DejaVu Sans"},
    {u"MS Sans Serif", u"DejaVu Sans"},
    {u"Microsoft Sans Serif", u"DejaVu Sans"},
    {u"MS Shell Dlg", u"DejaVu Sans"},
    {u"MS Shell Dlg 2", u"DejaVu Sans"},
    {u"System", u"DejaVu Sans"},
    {u"Trebuchet MS", u"DejaVu Sans"},
    {u"Lucida Sans Unicode", u"DejaVu Sans"},
    {u"Georgia", u"DejaVu Serif"},
    {u"MS Serif", u"DejaVu Serif"},
    {u"Consolas", u"DejaVu Sans Mono"},
    {u"Lucida Console", u"DejaVu Sans Mono"},
};
// clang-format on

}  // namespace

// Scans the table from the top and compares whole names, so "ARIAL" gives "Liberation Sans" while
// "Arial Black" matches no row and comes back as given. No replacement name is itself a key, so
// applying the function twice gives the same result as once; new rows should keep that.
std::u16string SubstituteFontFamily(std::u16string_view face) {
  for (const auto& [windows, debian] : kTable)
    if (EqualsNoCaseAscii(face, windows)) return std::u16string(debian);
  return std::u16string(face);
}

}  // namespace platform
