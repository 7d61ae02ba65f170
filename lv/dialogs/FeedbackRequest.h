#pragma once
// The request of the feedback dialog: the form body (facts about the program and the
// machine, the context, and what the user typed) and its post to the feedback server.
//
// Every text goes out as UTF-8, each byte that is not an ASCII letter or digit written as
// "%XX" (upper-case hexadecimal), so the body is plain ASCII whatever the user typed.
// The post follows at most kMaxFeedbackRedirects answers 301, 302 or 303, each re-posting
// the same body, and never from https to http (the contact data would go out in the
// clear); beyond that the post fails with the redirect's status. Nothing of the body is
// logged or kept. Any thread; the post blocks until the server answers.

#include <string>
#include <string_view>

// Every byte but ASCII letters and digits as "%XX".
std::string FormEncode(std::string_view bytes);

struct FeedbackFacts {
  std::string build;        // the program's file version
  std::string screen;       // "<width>x<height>"
  std::string platform;     // the system's name and version
  std::string servicePack;  // the system's update level; may be empty
};

struct FeedbackFields {
  std::u16string context;  // the active tool's template key, lower case
  std::u16string feedback;
  std::u16string name;
  std::u16string organization;
  std::u16string contact;
};

// "build=...&screen=...&platform=...&servicepack=...&context=...&feedback=...&name=...
// &contact=...&organization=...", each value form-encoded.
std::string FeedbackBody(const FeedbackFacts& facts, const FeedbackFields& fields);

inline constexpr int kMaxFeedbackRedirects = 5;
inline constexpr char kFeedbackUserAgent[] = "LV/2";

// How a post ended: kSent, or the failing step with its value (the transport's error
// number, or the HTTP status for kUnexpectedReply).
enum class EFeedbackStep : int {
  kSent = 0,
  kConnect = 3,          // the server could not be reached
  kOpenRequest = 4,      // the address is not an http or https address
  kSend = 5,             // the request broke off
  kUnexpectedReply = 6,  // another status, a redirect too many or one to plain http
};
struct FeedbackOutcome {
  EFeedbackStep step = EFeedbackStep::kSent;
  int value = 0;
};

// Whether a redirect from `from` to `to` may be followed: never from https to another scheme.
bool MayFollowRedirect(std::string_view from, std::string_view to);

FeedbackOutcome PostFeedback(const std::string& address, const std::string& body);
