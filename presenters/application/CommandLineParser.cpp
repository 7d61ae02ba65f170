#include "presenters/application/CommandLineParser.h"

#include "platform/base/Utf.h"

namespace presenters {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::size_t SkipBlanks(std::u16string_view line, std::size_t at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  return at;
}

// The program's token: no backslash rule. Returns where the rest begins.
std::size_t ReadProgram(std::u16string_view line, std::u16string& token) {
  if (line.empty()) return 0;
  if (line[0] == u'"') {
    const std::size_t close = line.find(u'"', 1);
    const std::size_t end = close == std::u16string_view::npos ? line.size() : close;
    token.assign(line.substr(1, end - 1));
    return end == line.size() ? end : end + 1;
  }
  std::size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  token.assign(line.substr(0, end));
  return end;
}

// One token after the program, from `at` (not a blank). Returns where it ended.
std::size_t ReadToken(std::u16string_view line, std::size_t at, std::u16string& token) {
  bool quoted = false;
  while (at < line.size() && (quoted || !IsBlank(line[at]))) {
    const char16_t c = line[at];
    if (c == u'\\') {
      std::size_t slashes = 0;
      while (at < line.size() && line[at] == u'\\') ++slashes, ++at;
      if (at < line.size() && line[at] == u'"') {
        token.append(slashes / 2, u'\\');
        if (slashes % 2 == 1) token.push_back(u'"'), ++at;
      } else {
        token.append(slashes, u'\\');
      }
    } else if (c == u'"') {
      if (quoted && at + 1 < line.size() && line[at + 1] == u'"') {
        token.push_back(u'"');
        at += 2;
      } else {
        quoted = !quoted;
        ++at;
      }
    } else {
      token.push_back(c);
      ++at;
    }
  }
  return at;
}

bool IsSwitch(const std::u16string& token) {
  if (token.empty()) return false;
  if (token[0] == u'-') return true;
  return token[0] == u'/' && token.find(u'/', 1) == std::u16string::npos;
}

bool NeedsQuotes(const std::u16string& argument) {
  return argument.empty() || argument.find_first_of(u" \t") != std::u16string::npos;
}

void AppendArgument(const std::u16string& argument, std::u16string& line) {
  const bool quote = NeedsQuotes(argument);
  if (quote) line.push_back(u'"');
  std::size_t slashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++slashes;
      continue;
    }
    if (c == u'"') {
      line.append(slashes * 2 + 1, u'\\');
    } else {
      line.append(slashes, u'\\');
    }
    slashes = 0;
    line.push_back(c);
  }
  line.append(quote ? slashes * 2 : slashes, u'\\');
  if (quote) line.push_back(u'"');
}

}  // namespace

CCommandLineParser::CCommandLineParser(const char16_t* commandLine) {
  if (!commandLine) return;
  std::vector<std::u16string> tokens = Split(commandLine);
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    std::u16string& token = tokens[i];
    if (i > 0 && IsSwitch(token))
      m_switches.insert(token.substr(1));
    else
      m_arguments.push_back(std::move(token));
  }
}

bool CCommandLineParser::HasSwitch(const char16_t* name) const { return name && m_switches.count(name) != 0; }

std::vector<std::u16string> CCommandLineParser::Split(std::u16string_view commandLine) {
  std::vector<std::u16string> tokens;
  std::u16string program;
  std::size_t at = ReadProgram(commandLine, program);
  if (commandLine.empty()) return tokens;
  tokens.push_back(std::move(program));
  for (at = SkipBlanks(commandLine, at); at < commandLine.size(); at = SkipBlanks(commandLine, at)) {
    std::u16string token;
    at = ReadToken(commandLine, at, token);
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::u16string JoinCommandLine(const std::vector<std::u16string>& arguments) {
  std::u16string line;
  for (const std::u16string& argument : arguments) {
    if (!line.empty()) line.push_back(u' ');
    AppendArgument(argument, line);
  }
  return line;
}

std::u16string JoinCommandLine(int argc, const char* const* argv) {
  std::vector<std::u16string> arguments;
  for (int i = 0; i < argc && argv && argv[i]; ++i) arguments.push_back(platform::FromUtf8(argv[i]));
  return JoinCommandLine(arguments);
}

}  // namespace presenters
