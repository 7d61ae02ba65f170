#include "lv/dialogs/FeedbackRequest.h"

#include "platform/base/Ascii.h"
#include "platform/base/Http.h"
#include "platform/base/Utf.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr char kFormHeader[] = "Content-Type: application/x-www-form-urlencoded";

bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303; }

bool IsHttps(std::string_view address) { return platform::StartsWithNoCaseAscii(address, "https:"); }

// The step a request without an HTTP answer failed at.
EFeedbackStep FailedStep(int error) {
  switch (error) {
    case platform::HTTP_ERROR_INVALID_URL:
    case platform::HTTP_ERROR_UNRECOGNIZED_SCHEME: return EFeedbackStep::kOpenRequest;
    case platform::HTTP_ERROR_NAME_NOT_RESOLVED:
    case platform::HTTP_ERROR_CANNOT_CONNECT:
    case platform::HTTP_ERROR_SECURE_FAILURE: return EFeedbackStep::kConnect;
    default: return EFeedbackStep::kSend;
  }
}

}  // namespace

std::string FormEncode(std::string_view bytes) {
  std::string encoded;
  encoded.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (platform::IsAsciiAlnum(c)) {
      encoded += byte;
    } else {
      encoded += '%';
      encoded += kHexDigits[c >> 4];
      encoded += kHexDigits[c & 0xF];
    }
  }
  return encoded;
}

bool MayFollowRedirect(std::string_view from, std::string_view to) { return !IsHttps(from) || IsHttps(to); }

std::string FeedbackBody(const FeedbackFacts& facts, const FeedbackFields& fields) {
  auto text = [](const std::u16string& value) { return FormEncode(platform::ToUtf8(value)); };
  return "build=" + FormEncode(facts.build) + "&screen=" + FormEncode(facts.screen) +
         "&platform=" + FormEncode(facts.platform) + "&servicepack=" + FormEncode(facts.servicePack) +
         "&context=" + text(fields.context) + "&feedback=" + text(fields.feedback) + "&name=" + text(fields.name) +
         "&contact=" + text(fields.contact) + "&organization=" + text(fields.organization);
}

FeedbackOutcome PostFeedback(const std::string& address, const std::string& body) {
  std::string target = address;
  for (int redirects = 0;; ++redirects) {
    platform::HttpRequest request;
    request.url = target;
    request.method = "POST";
    request.userAgent = kFeedbackUserAgent;
    request.headers = kFormHeader;
    request.body = body;
    const platform::HttpResponse response = platform::HttpSend(request);
    if (response.error != 0) return {FailedStep(response.error), response.error};
    if (response.status == 200) return {};
    const bool follow = IsRedirect(response.status) && !response.location.empty() &&
                        redirects < kMaxFeedbackRedirects && MayFollowRedirect(target, response.location);
    if (!follow) return {EFeedbackStep::kUnexpectedReply, response.status};
    target = response.location;
  }
}
