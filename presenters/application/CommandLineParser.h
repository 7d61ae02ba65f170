#pragma once
// The command line of the process, split into switches and positional arguments. The
// main window hands the whole line over as one text (JoinCommandLine makes it from argv);
// the line is split by the rules of Windows command lines, which JoinCommandLine writes:
//
// - Blanks (space, tab) separate tokens; double quotes group blanks into a token, and a
//   quote may open and close anywhere inside a token.
// - 2n backslashes before a quote stand for n backslashes, the quote opening or closing a
//   group; 2n+1 backslashes before a quote stand for n backslashes and a literal quote.
//   Backslashes not before a quote stand for themselves.
// - Inside a group, two quotes in a row stand for one literal quote.
// - The first token, the program, knows no backslash rule: quoted, it runs to the next
//   quote; else to the first blank.
//
// A token after the program that begins with "-", or with "/" and holds no other "/", is
// a switch: the rest of it, unchanged (letter case, "=" and ":" included), is its name.
// (An absolute path begins with "/" here; it is a positional argument like every other
// token, the program's path first.) Switches carry no value.

#include <set>
#include <string>
#include <vector>

namespace presenters {

class CCommandLineParser {
 public:
  explicit CCommandLineParser(const char16_t* commandLine);

  std::vector<std::u16string> GetArguments() const { return m_arguments; }
  bool HasSwitch(const char16_t* name) const;

  // The tokens of the line in order, before they are told apart.
  static std::vector<std::u16string> Split(std::u16string_view commandLine);

 private:
  std::set<std::u16string> m_switches;
  std::vector<std::u16string> m_arguments;
};

// The command line that splits back into `arguments`: each written as is when it holds
// no blank and no quote, else quoted with its backslashes doubled before quotes and at
// its end; an empty argument as "".
std::u16string JoinCommandLine(const std::vector<std::u16string>& arguments);
// The same from the process's argv (UTF-8).
std::u16string JoinCommandLine(int argc, const char* const* argv);

}  // namespace presenters
