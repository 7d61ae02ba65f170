// The status record shared by every routine of the distribution library, and its checks.

#include <cstdio>
#include <string>

#include "formula/stats/Distributions.h"
#include "groundwork/StringUtil.h"
#include "platform/base/Diagnostics.h"

// Keeps the outcome of the latest report in one shared record, turns its code into text and sends
// messages to stderr or the debug output. Printing reads the record without resetting it.
DistStatusRecord dist_status = {0, ""};

const char* dist_message(int32_t code) {
  switch (code) {
    case 0: return "no errors detected";
    case 1: return "partial loss of significance (result set to 0)";
    case 2: return "argument out of admissable range";
    case 3: return "invalid combination of parameters";
    case 4: return "internal failure of algorithm";
    default: return "unknown status code";
  }
}

void dist_print_status(const char* text) {
  if (text)
    std::fprintf(stderr, "%s: %s (issued from: %s)\n", text, dist_message(dist_status.code), dist_status.routine);
  else
    std::fprintf(stderr, "%s (issued from: %s)\n", dist_message(dist_status.code), dist_status.routine);
}

// Only writes the condition to the debug output: it leaves dist_status alone and returns, so a
// routine must itself handle a failed condition.
void dist_check_failed(const char* conditionText) {
  std::string line = "dist check failed: ";
  line += conditionText;
  line += '\n';
  platform::OutputDebugText(groundwork::FromUtf8(line));
}
