#pragma once
// Reading of SharePoint answers, internal to the library (its tests and fuzz target use
// it too).

#include "groundwork/WssUtil.h"

namespace groundwork {

enum class EWssReply {
  eSuccess,        // a protocol answer without a message
  eServerMessage,  // the server's own message is in msg
  eNoAnswer,       // nothing usable came back: msg holds the fixed failure message
};

// Clears the record and fills it from the answer's "method=" paragraphs and "status=",
// "osstatus=", "msg=" and "osmsg=" list items (a later one overwrites an earlier one).
EWssReply WssReadServerReply(const char* answer, CWssErrorInfo* info);
// True when the answer is a protocol answer without a message.
bool WssParseServerReply(const char* answer, CWssErrorInfo* info);

// Whether the name occurs in the text as a whole word: not preceded or followed by a
// character that can belong to an account name (letters, digits, "_", "-", "$", and "."
// between two such characters). Byte for byte and case-sensitive.
bool WssTextNamesUser(const std::string& text, const std::string& user);

}  // namespace groundwork
