#include "groundwork/RegexUtil.h"

#include <boost/regex.hpp>
#include <boost/regex/icu.hpp>

namespace {

const char16_t* OrEmpty(const char16_t* text) { return text ? text : u""; }

boost::u32regex CompileWide(const char16_t* pattern) {
  const std::u16string_view view(OrEmpty(pattern));
  return boost::make_u32regex(view.data(), view.data() + view.size(), boost::regex_constants::normal);
}

bool IsLeadSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsTrailSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string regex_replace(std::string text, std::string pattern, std::string format) {
  const boost::regex expression(pattern, boost::regex_constants::normal);
  return boost::regex_replace(text, expression, format, boost::regex_constants::format_all);
}

std::u16string regex_replace(const char16_t* text, const char16_t* pattern, const char16_t* format) {
  const boost::u32regex expression = CompileWide(pattern);
  const std::u16string source(OrEmpty(text));
  return boost::u32regex_replace(source, expression, OrEmpty(format), boost::regex_constants::format_all);
}

void regex_tokenize(const char16_t* text, const char16_t* pattern, std::vector<std::u16string>& tokens) {
  const boost::u32regex expression = CompileWide(pattern);
  const std::u16string source(OrEmpty(text));
  const char16_t* const end = source.data() + source.size();
  const char16_t* start = source.data();
  boost::match_results<const char16_t*> match;
  while (boost::u32regex_search(start, end, match, expression)) {
    tokens.emplace_back(match[0].first, match[0].second);
    if (match[0].second != match[0].first) {
      start = match[0].second;
      continue;
    }
    // An empty match: step over one code point (a surrogate pair counts as one).
    if (match[0].second == end) break;
    start = match[0].second + 1;
    if (start != end && IsLeadSurrogate(start[-1]) && IsTrailSurrogate(*start)) ++start;
  }
}

void regex_tokenize(const char16_t* text, std::vector<std::u16string>& tokens) {
  regex_tokenize(text, u"\\w+", tokens);
}

bool regex_match(std::string text, std::string pattern) {
  const boost::regex expression(pattern, boost::regex_constants::normal);
  return boost::regex_match(text, expression);
}

bool regex_match(std::u16string text, std::u16string pattern) {
  const boost::u32regex expression =
      boost::make_u32regex(pattern.begin(), pattern.end(), boost::regex_constants::normal);
  return boost::u32regex_match(text.begin(), text.end(), expression);
}
