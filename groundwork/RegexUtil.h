#pragma once
// Regular expressions of the system over Boost.Regex: replacing, tokenising and whole-text
// matching. Patterns use the Perl syntax, case-sensitive, and are compiled on every call.
// Narrow forms work on bytes; wide forms on UTF-16 text, matched code point by code point
// with Unicode character classes. An invalid pattern throws boost::regex_error (a
// std::runtime_error) to the caller, as do the library's complexity limits while matching.

#include <string>
#include <vector>

// The text with every non-overlapping match replaced by the format (Boost-extended format
// syntax: "$&", "$1", "\n", "(?1...:...)"; other characters, "&" among them, are literal).
std::string regex_replace(std::string text, std::string pattern, std::string format);
std::u16string regex_replace(const char16_t* text, const char16_t* pattern, const char16_t* format);

// Appends every match of the pattern to tokens, left to right; the text between matches
// is dropped and tokens is not cleared. Each search after a match starts afresh where the
// match ended, as if that were the start of the text. An empty match is appended and the
// next search starts one code point after it, so no pattern can stall the walk.
void regex_tokenize(const char16_t* text, const char16_t* pattern, std::vector<std::u16string>& tokens);
// The same with the pattern "\w+": the words of the text.
void regex_tokenize(const char16_t* text, std::vector<std::u16string>& tokens);

// Whether the whole text matches the pattern.
bool regex_match(std::string text, std::string pattern);
bool regex_match(std::u16string text, std::u16string pattern);
