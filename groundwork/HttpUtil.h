#pragma once
// HTTP helpers of the system: one blocking POST with its reply, percent-encoding of form
// fields, URL splitting, a reachability test and URL text helpers. Nothing keeps state
// between calls. The transport's policy (http and https only, TLS always verified, proxy
// of the environment, Negotiate sign-in over https only) is the platform's.

#include <string>
#include <string_view>

#include "platform/base/Url.h"

namespace groundwork {

// Posts the body (bodyLength bytes, NUL bytes included) with the extra header lines
// (headerLength bytes, or up to the terminating zero when it is negative; lines separated
// by "\n") as "LV/2" over HTTP/1.1 and returns the HTTP status, or one of the platform's
// HTTP_ERROR_ codes when no answer came back (the URL did not split, the scheme is not http
// or https, no connection, a reply over the cap). Only a 200 answer replaces *reply, with
// its whole body up to its first NUL byte; every other answer leaves it as it was.
// A 301, 302 or 303 answer is posted again, same body and headers, to its Location when
// that stays on the same scheme, host and port (or moves from http on port 80 to https on
// port 443 of the same host), at most 10 times in a row; the reply then comes from the
// last answer and the first status is returned. A Location elsewhere, or an eleventh
// redirect, ends the post with *reply emptied and the first status returned.
// Callers judge the exchange by the reply text; a 2xx status alone does not mean that the
// server accepted anything.
int HttpPostRequest(const char* url, const char* body, int bodyLength, const char* headers, int headerLength,
                    std::string* reply);

// Whether a post to `from` may be repeated at `to` (the redirect rule above).
bool HttpRedirectAllowed(const char* from, const char* to);

// Every byte that is not an ASCII letter or digit as "%XX" (upper-case hexadecimal);
// NUL bytes included, nothing as "+".
std::string HttpEscape(const char* data, unsigned int length);
// Every byte as "%XX" except ASCII letters and digits, the characters of `keep` and, with
// keepEscapes, "%" that begins a valid %XX escape: for building URL paths and form fields
// from text whose reserved characters would change their meaning.
std::string HttpEscapeExcept(std::string_view text, const char* keep, bool keepEscapes);
// HttpEscape of the UTF-8 form of the NUL-terminated text; the length is not used.
std::u16string HttpEscapeW(const char16_t* text, unsigned int length);

// Splits the URL into parts zeroed with their record size set: host name and path buffers
// (256 and 2084 characters, the path including any query) are allocated here with new[]
// and belong to the caller, who frees them with delete[] whatever the result. Non-zero
// when the URL could be split.
int HttpCrackUrl(const char* url, URL_COMPONENTSA& parts);

// Whether a server answers at the URL (any HTTP status counts), connecting directly with
// a 500 ms connect time-out; http and https only.
bool HttpUrlExists(const char* url);
bool HttpUrlExistsW(const std::u16string& url);

// For "http://" URLs (any case): the URL up to and including its last "/" after the host,
// or the URL with "/" appended when it has none; empty for every other text.
std::u16string HttpGetBaseUrl(const std::u16string& url);
// The relative URL resolved against the base, every %XX escape decoded; empty when it
// cannot be resolved or is 260 characters or longer.
std::u16string HttpCombineUrl(const std::u16string& baseUrl, const std::u16string& relativeUrl);
// The URL unchanged: nothing is escaped.
std::u16string HttpEncodeUrl(const std::u16string& url);
// Dot segments resolved and every %XX escape decoded (bytes from %80 up as UTF-8); empty
// when the result is 260 characters or longer.
std::u16string HttpDecodeUrl(const std::u16string& url);
// The path of a decoded "file://" URL: "file:///C:/x.htm" gives "C:/x.htm" and
// "file:///home/u/x.htm" gives "/home/u/x.htm"; empty for every other URL.
std::u16string HttpUrlToPath(const std::u16string& url);

}  // namespace groundwork
