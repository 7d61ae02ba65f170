// The command line the program is started with: split into tokens and classified, and
// every split list written back by JoinCommandLine must split to itself again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/base/Utf.h"
#include "presenters/application/CommandLineParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The bytes as UTF-8, as argv hands them over.
  const std::u16string line = platform::FromUtf8(fuzz::UpToNul(fuzz::Bytes(data, size)));
  const std::vector<std::u16string> tokens = presenters::CCommandLineParser::Split(line);
  const presenters::CCommandLineParser parser(line.c_str());
  FUZZ_CHECK(parser.GetArguments().size() <= tokens.size());
  FUZZ_CHECK(tokens.empty() || parser.GetArguments().front() == tokens.front());

  // The program's token knows no backslash rule, so only one without quotes and without
  // a final backslash goes back whole; the arguments after it always do.
  if (tokens.empty()) return 0;
  const std::u16string& program = tokens.front();
  if (program.find(u'"') == std::u16string::npos && !program.ends_with(u'\\'))
    FUZZ_CHECK(presenters::CCommandLineParser::Split(presenters::JoinCommandLine(tokens)) == tokens);
  return 0;
}
