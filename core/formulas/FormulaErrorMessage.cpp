/*
 * Turns a missing value's code into its message by looking up a string id in a table of code
 * ranges and then merging the detail text into the string.
 */
#include "core/formulas/FormulaErrorMessage.h"

#include "core/CoreStrings.h"
#include "groundwork/StringUtil.h"

namespace {

// Both ends belong to the range, so a single code has first equal to last. For example, 1034 falls
// into 1033 to 1035 and gives string 2019.
struct CodeRange {
  int first;
  int last;
  unsigned int stringId;
};

// Missing-value codes and the string ids of their messages in core's table.
// clang-format off
constexpr CodeRange kMessages[] = {
    {100, 100, 2001},   {200, 200, 2002},   {201, 201, 2003},   {202, 202, 2004},   {203, 203, 2005},
    {204, 204, 2006},   {207, 207, 2007},   {208, 208, 2008},   {209, 209, 2009},   {210, 210, 2010},
    {211, 211, 2011},   {212, 212, 2013},   {213, 213, 2014},   {1007, 1007, 2014}, {214, 214, 2015},
    {219, 219, 2015},   {215, 215, 2016},   {216, 216, 2017},   {217, 217, 2018},   {218, 218, 2021},
    {500, 500, 2019},   {1033, 1035, 2019}, {501, 501, 2045},   {502, 502, 2020},   {1000, 1000, 2022},
    {1026, 1027, 2022}, {1029, 1029, 2022}, {1032, 1032, 2022}, {1001, 1003, 2023}, {1004, 1004, 2024},
    {1005, 1005, 2026}, {1006, 1006, 2027}, {1008, 1012, 2025}, {1014, 1017, 2025}, {1013, 1013, 2035},
    {1018, 1018, 2028}, {1044, 1046, 2028}, {1019, 1019, 2029}, {1020, 1020, 2030}, {1021, 1024, 2012},
    {1031, 1031, 2012}, {1025, 1025, 2043}, {1037, 1037, 2043}, {1030, 1030, 2044}, {1036, 1036, 2053},
    {1038, 1038, 2046}, {1039, 1039, 2047}, {1040, 1040, 2054}, {1041, 1041, 2055}, {1042, 1042, 2056},
    {1043, 1043, 2057}, {1050, 1050, 2031}, {1052, 1052, 2031}, {1054, 1054, 2031}, {1059, 1059, 2031},
    {1051, 1051, 2032}, {1053, 1053, 2032}, {1056, 1056, 2032}, {1061, 1061, 2032}, {1055, 1055, 2033},
    {1057, 1057, 2042}, {1058, 1058, 2041}, {1060, 1060, 2041}, {1062, 1062, 2048}, {1200, 1200, 2037},
    {1201, 1201, 2038}, {1202, 1202, 2039}, {1203, 1203, 2040}, {1300, 1300, 2049}, {1301, 1301, 2050},
    {1302, 1302, 2051}, {1303, 1303, 2052},
};
// clang-format on

unsigned int MessageId(int code) {
  // The table is not sorted by code, so it is searched from the start and the first matching range
  // wins.
  for (const CodeRange& r : kMessages)
    if (code >= r.first && code <= r.last) return r.stringId;
  // 0 stands for "no message"; 1028, for example, lies in no range.
  return 0;
}

}  // namespace

std::u16string GetFormulaErrorMessage(int code, const char16_t* detail) {
  std::u16string text = detail ? detail : u"";
  // This must come before the lookup: 102 is not in the table, so its detail would otherwise be
  // lost.
  if (code == 102) return text;
  if (code == 216) text.clear();
  const unsigned int id = MessageId(code);
  if (id == 0) return {};
  std::u16string message = CoreString(id);
  // A null or empty detail leaves the message as it is, with any "%s" still in it. A detail "cost"
  // and a message "No value" would give "cost: No value".
  if (!text.empty()) {
    if (message.find(u"%s") != std::u16string::npos)
      groundwork::StringReplace(message, u"%s", text.c_str());
    else
      message = text + u": " + message;
  }
  return message;
}
