#pragma once
// Client of SharePoint document libraries over the FrontPage Server Extensions remote
// procedure calls: each operation finds the web that holds the document (a form post to
// "/_vti_bin/shtml.dll/_vti_rpc" of the document's server), posts its form to the web's
// "/_vti_bin/_vti_aut/author.dll" and reads the server's HTML answer into a
// CWssErrorInfo. Both posts go to the scheme, host and port of the document URL.
//
// An operation succeeds only when the server's answer is a protocol answer (it echoes the
// method in a "method=" paragraph) and carries no "msg=" item. Otherwise it answers false
// with the server's message in msg, or with the fixed failure message when nothing usable
// came back. Document URLs are NUL-terminated UTF-16; every call blocks for two round
// trips on the caller's thread.

#include <string>

namespace groundwork {

// The texts of one answer, UTF-8 as the answer gives them. Every operation clears all five
// before it reads the answer.
struct CWssErrorInfo {
  std::string method;    // the echoed method, a colon and the server's version
  std::string status;    // the server's status code as decimal text
  std::string osstatus;  // the operating-system status code of the server
  std::string msg;       // the message to show the user; empty after success
  std::string osmsg;     // the operating-system message of the server
};

// Shown when no protocol answer came back, whatever the operation.
inline constexpr char kWssFailureMessage[] = "This file cannot be checked out because Lumivane encountered an error.";
// Shown when the server asked for a sign-in that this computer cannot give.
inline constexpr char kWssSignInMessage[] =
    "The SharePoint server asks for a sign-in that Lumivane cannot give on this computer.";
// Shown when a put finds its local file unreadable; nothing is sent then.
inline constexpr char kWssUnreadableFileMessage[] =
    "The document was not sent to the library because its local copy cannot be read.";
// Shown when a put finds its local file too large for one post (2 GiB or more).
inline constexpr char kWssTooLargeFileMessage[] =
    "The document was not sent to the library because it is too large to send in one piece.";

// Asks the document's server for the web path that holds the document ("/sites/team")
// and the document's URL relative to that web ("Shared Documents/plan.xml"); both are
// overwritten, empty when the answer does not hold them or the URL does not split.
void WssUrlToWebUrl(std::string documentUrl, std::string* webUrl, std::string* fileUrl);

// The raw text after the first "name=" of the answer up to the next line feed (or the end);
// empty when the answer holds no "name=".
std::string WssGetServerReturnValue(const char* answer, const char* name);

// Uploads the bytes of the local file as the library document, replacing the stored one.
// The meta information is the text between the brackets of the meta_info list. A local
// file that cannot be read, or that is too large for one post, fails before anything is
// sent.
// Only a true result means that the library holds the new bytes: on false the caller must
// show msg and keep the project marked as not yet saved to the library.
bool WssPutDocument(const char16_t* documentUrl, const char16_t* localFile, const char16_t* metaInfo,
                    CWssErrorInfo* info, const char16_t* comment, bool keepCheckedOut);
// Asks whether the server hands out the document; no bytes are kept.
bool WssGetDocument(const char16_t* documentUrl, CWssErrorInfo* info);

bool WssCheckinDocument(const char16_t* documentUrl, CWssErrorInfo* info, const char16_t* comment, bool keepCheckedOut);
// Also true when the server refuses with a message that names the current user as a
// whole word (the document is already checked out to this user); msg then stays set.
bool WssCheckoutDocument(const char16_t* documentUrl, CWssErrorInfo* info);
bool WssUncheckoutDocument(const char16_t* documentUrl, CWssErrorInfo* info);
// Whether the server answers the metadata query without a message; nothing else is
// handed back.
bool WssGetDocsMetaInfo(const char16_t* documentUrl, CWssErrorInfo* info);

}  // namespace groundwork
