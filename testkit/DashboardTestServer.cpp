/*
 * Plays two web servers for client tests: a sign-in portal and a dashboard with an XML API over an
 * in-memory tree of folders and files. A client without a session is redirected to the portal,
 * posts its credentials, returns the form's token to /_trust/ and gets two cookies that the API
 * requires. API calls pass through OnApi, which can replace or distort the reply, to OnApiCall,
 * which checks the request and works on the tree. Deviations are collected as violations for the
 * test to read. The request handlers and state setters lock m_mutex; helpers such as NewId and
 * Violation expect it held.
 */
#include "testkit/DashboardTestServer.h"

#include <cctype>
#include <cstdio>

namespace lvtest {

namespace {

// ReadMultipart compares the Content-Type and the body with this text byte for byte, so a client
// that picks its own boundary is reported.
constexpr char kBoundary[] = "---------------------8cdfaf76df000f9";
constexpr char kFormType[] = "application/x-www-form-urlencoded";

// Without a '?' find gives npos, and substr then returns the whole target.
std::string PathOf(const std::string& target) { return target.substr(0, target.find('?')); }
std::string QueryOf(const std::string& target) {
  size_t q = target.find('?');
  return q == std::string::npos ? std::string() : target.substr(q + 1);
}

// Decodes "a%2Fb+c" to "a/b c". A '%' that two hexadecimal digits do not follow stays as it is, so
// "%4" and "%zz" come back unchanged.
std::string PercentDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // The digits are checked before std::stoi, which would throw on text such as "zz". The bound
    // lets an escape at the very end through: for "%41", 0 + 2 < 3.
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

// The value of a form field of a urlencoded body or query, decoded; empty when absent.
std::string FormField(const std::string& body, const std::string& name) {
  size_t start = 0;
  // The last pair sets end to the body's size and start one beyond it, which ends the loop. A
  // trailing '&' only adds an empty pair, which has no '=' and is skipped.
  while (start <= body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    std::string pair = body.substr(start, end - start);
    size_t eq = pair.find('=');
    // The first field of that name wins. The name is compared as sent; only the value is decoded.
    if (eq != std::string::npos && pair.substr(0, eq) == name) return PercentDecode(pair.substr(eq + 1));
    start = end + 1;
  }
  return {};
}

// Escapes the double quotation mark as well, because OnPortal puts the token into a double-quoted
// attribute. An apostrophe stays, so the result does not fit a single-quoted one.
std::string XmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// The content of a JSON string from `start` (just behind its opening quotation mark) up to
// its closing one, unescaped; false when it does not end.
bool JsonStringAt(const std::string& json, size_t start, std::string& value, size_t* end = nullptr) {
  value.clear();
  for (size_t i = start; i < json.size(); ++i) {
    if (json[i] == '"') {
      // The index of the closing mark itself: JsonBody compares its suffix from the character
      // behind it.
      if (end) *end = i;
      return true;
    }
    // A backslash that is the last character has nothing to escape and is taken literally; the
    // loop then ends and the string counts as unterminated.
    if (json[i] != '\\' || i + 1 >= json.size()) {
      value += json[i];
      continue;
    }
    const char e = json[++i];
    switch (e) {
      case 'n': value += '\n'; break;
      case 't': value += '\t'; break;
      case 'r': value += '\r'; break;
      case 'b': value += '\b'; break;
      case 'f': value += '\f'; break;
      case 'u':
        if (i + 4 >= json.size()) return false;
        value += static_cast<char>(std::stoi(json.substr(i + 1, 4), nullptr, 16));
        i += 4;
        break;
      // Covers the escapes that stand for themselves: the quotation mark, the backslash and the
      // slash.
      default: value += e;
    }
  }
  return false;
}

// The whole body is `prefix`, one JSON string and `suffix`; the string's value.
bool JsonBody(const std::string& json, const std::string& prefix, const std::string& suffix, std::string& value) {
  // The prefix must end with the string's opening quotation mark, and the suffix begins behind the
  // closing one. The comparison is exact, so an added blank or another order of the keys gives
  // false. On false, value may still hold what was read.
  size_t end = 0;
  return json.starts_with(prefix) && JsonStringAt(json, prefix.size(), value, &end) && json.substr(end + 1) == suffix;
}

// Even positions become lower case and odd ones upper case: "Requested" becomes "rEqUeStEd". A
// client that compares messages by case then fails to recognize them.
std::string MixedCase(const std::string& text) {
  std::string out = text;
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char>(i % 2 ? std::toupper(static_cast<unsigned char>(out[i]))
                                     : std::tolower(static_cast<unsigned char>(out[i])));
  return out;
}

}  // namespace

DashboardTestServer::DashboardTestServer() {
  // The three roots are the items with an empty parentId; RootOf and the Path call climb until
  // they meet one.
  m_items[kRootId] = Item{kRootId, "", "Repository", true, "", false, ""};
  m_items[kProjectRootId] = Item{kProjectRootId, "", "Project Repository", true, "", false, ""};
  m_items[kTemplateRootId] = Item{kTemplateRootId, "", "Template Repository", true, "", false, ""};
  // The handlers hold this, so the object must stay at its address while the servers can still
  // call them.
  m_dashboard.SetHandler([this](const HttpTestServer::Request& request) { return OnDashboard(request); });
  m_portal.SetHandler([this](const HttpTestServer::Request& request) { return OnPortal(request); });
}

DashboardTestServer::~DashboardTestServer() = default;

std::string DashboardTestServer::DashboardUrl() const { return m_dashboard.Url("/"); }
std::string DashboardTestServer::PortalUrl() const { return m_portal.Url("/"); }

void DashboardTestServer::SetCredentials(const std::string& user, const std::string& password) {
  std::lock_guard lock(m_mutex);
  // Besides the sign-in check, m_user is the name reported as owner and identity and the one that
  // check-outs are recorded under.
  m_user = user;
  m_password = password;
}

void DashboardTestServer::SetHostile(Hostile hostile) {
  std::lock_guard lock(m_mutex);
  m_hostile = hostile;
}

void DashboardTestServer::SetTemplates(std::vector<Template> templates) {
  std::lock_guard lock(m_mutex);
  // Kept apart from the list so that a test can set an empty one: Templates then answers with no
  // items instead of its built-in item.
  m_templatesSet = true;
  m_templates = std::move(templates);
}

// The dates are stored as text and returned in listings unparsed, so a test can also set malformed
// ones. An unknown id is ignored.
void DashboardTestServer::SetItemDates(const std::string& id, const std::string& created, const std::string& modified) {
  std::lock_guard lock(m_mutex);
  auto item = m_items.find(id);
  if (item == m_items.end()) return;
  item->second.created = created;
  item->second.modified = modified;
}

HttpTestServer::Reply DashboardTestServer::Templates(const std::string& key) const {
  if (!m_templatesSet)
    return Xml(200,
               "<Items><Item><UniqueId>T-1</UniqueId><Name>Charter &amp;lt;" + XmlEscaped(key) +
                   "&amp;gt;</Name><TemplateKey>" + XmlEscaped(key) +
                   "</TemplateKey><Created>2024-05-01</Created><CreatedBy>Ann</CreatedBy><Category>Define</Category>"
                   "<Description>A charter</Description></Item></Items>");
  std::string inner;
  int number = 0;
  for (const Template& entry : m_templates) {
    // Counted before the filter, so the number is the place in the whole list: with keys A, B, A,
    // a request for A gets T-1 and T-3.
    ++number;
    if (entry.key != key) continue;
    inner += "<Item><UniqueId>T-" + std::to_string(number) + "</UniqueId><Name>" + XmlEscaped(entry.name) +
             "</Name><TemplateKey>" + XmlEscaped(entry.key) + "</TemplateKey><Created>" + XmlEscaped(entry.created) +
             "</Created><CreatedBy>" + XmlEscaped(entry.createdBy) + "</CreatedBy><Category>" +
             XmlEscaped(entry.category) + "</Category><Description>" + XmlEscaped(entry.description) +
             "</Description></Item>";
  }
  return Xml(200, "<Items>" + inner + "</Items>");
}

// Climbs from parent to parent and returns the id of the root above, or the id itself for a root.
// An unknown id or a missing ancestor gives an empty string.
std::string DashboardTestServer::RootOf(std::string id) const {
  for (auto at = m_items.find(id); at != m_items.end(); at = m_items.find(at->second.parentId))
    if (at->second.parentId.empty()) return at->first;
  return {};
}

// The number of status requests a job answers with 1 before it answers 2. With polls at 2, the
// third request sees the job finished.
void DashboardTestServer::SetJobPolls(int polls) {
  std::lock_guard lock(m_mutex);
  m_jobPolls = polls;
}

void DashboardTestServer::SetRole(const std::string& role) {
  std::lock_guard lock(m_mutex);
  m_role = role;
}

// The fixed part has 24 characters and the counter is padded to 12, which makes the 36 that the
// badGuid test in OnApiCall asks for. Tokens, sessions and jobs draw on the same counter, so ids
// need not be consecutive.
std::string DashboardTestServer::NewId() {
  char text[48];
  std::snprintf(text, sizeof text, "6f1c2d3e-0000-4000-8000-%012d", ++m_counter);
  return text;
}

// Puts a folder straight into the tree, without a session or a job. The parent is not checked:
// under an unknown parentId the folder has no root.
std::string DashboardTestServer::AddFolder(const std::string& parentId, const std::string& name) {
  std::lock_guard lock(m_mutex);
  std::string id = NewId();
  m_items[id] = Item{id, parentId, name, true, "", false, ""};
  return id;
}

std::string DashboardTestServer::AddFile(const std::string& parentId, const std::string& name,
                                         const std::string& content) {
  std::lock_guard lock(m_mutex);
  std::string id = NewId();
  m_items[id] = Item{id, parentId, name, false, content, false, ""};
  return id;
}

// Returns a copy, which the caller can read after the lock is released while requests go on
// changing the tree. For an unknown id it is an Item with empty strings.
DashboardTestServer::Item DashboardTestServer::Find(const std::string& id) const {
  std::lock_guard lock(m_mutex);
  auto it = m_items.find(id);
  return it == m_items.end() ? Item() : it->second;
}

bool DashboardTestServer::SignedIn() const {
  std::lock_guard lock(m_mutex);
  return m_signedIn;
}

std::vector<std::string> DashboardTestServer::Violations() const {
  std::lock_guard lock(m_mutex);
  return m_violations;
}

std::pair<std::string, std::string> DashboardTestServer::LastCredentials() const {
  std::lock_guard lock(m_mutex);
  return m_lastCredentials;
}

// Only records the text; a test notices it by reading Violations. The caller must hold m_mutex.
void DashboardTestServer::Violation(const std::string& what) { m_violations.push_back(what); }

// Compares the whole header, so an additional type or another order counts as a deviation. The
// request is still answered as usual.
void DashboardTestServer::ExpectAccept(const HttpTestServer::Request& request, const std::string& accept) {
  if (request.Header("Accept") != accept)
    Violation(request.method + " " + request.target + ": Accept \"" + request.Header("Accept") + "\", not \"" + accept +
              "\"");
}

// JSON requests are expected without a Content-Type and without an Expect header, which some HTTP
// libraries add on their own to requests with a body.
void DashboardTestServer::CheckJsonRequest(const HttpTestServer::Request& request) {
  if (!request.Header("Content-Type").empty())
    Violation(request.method + " " + request.target + ": a JSON body with a Content-Type");
  if (!request.Header("Expect").empty()) Violation(request.method + " " + request.target + ": Expect sent");
}

bool DashboardTestServer::HasSession(const HttpTestServer::Request& request) const {
  // Signing out clears this flag, so cookies that a client kept and sends again are refused
  // although their values still match.
  if (!m_signedIn) return false;
  const std::string cookies = request.Header("Cookie");
  return cookies.find("FedAuth=" + m_session1) != std::string::npos &&
         cookies.find("FedAuth1=" + m_session2) != std::string::npos;
}

// Wraps inner as it is: the caller must have escaped its text already.
HttpTestServer::Reply DashboardTestServer::Xml(int status, const std::string& inner) const {
  HttpTestServer::Reply reply;
  reply.status = status;
  reply.headers.emplace_back("Content-Type", "text/xml; charset=utf-8");
  reply.body = "<?xml version=\"1.0\" encoding=\"utf-8\"?><ResponseData>" + inner + "</ResponseData>";
  return reply;
}

HttpTestServer::Reply DashboardTestServer::Message(int status, const std::string& text) const {
  // The case is changed before escaping, so entities such as "&amp;" keep their spelling.
  return Xml(status, "<Message>" + XmlEscaped(m_hostile == Hostile::kMixedCaseMessages ? MixedCase(text) : text) +
                         "</Message>");
}

HttpTestServer::Reply DashboardTestServer::OnPortal(const HttpTestServer::Request& request) {
  std::lock_guard lock(m_mutex);
  if (request.Header("User-Agent") != "Lumivane")
    Violation("portal: User-Agent \"" + request.Header("User-Agent") + "\"");
  if (request.method != "POST" || PathOf(request.target) != "/adfs/ls/") return HttpTestServer::Reply::Status(404);
  // The dashboard's redirect carries mode=DB, so the client must have rewritten it to LV before
  // posting.
  if (FormField(QueryOf(request.target), "mode") != "LV") Violation("portal: mode is not LV: " + request.target);
  // FormField sees only the first mode; this search also catches a client that appended its own,
  // as in "mode=LV&mode=DB".
  if (request.target.find("mode=DB") != std::string::npos) Violation("portal: mode=DB left in " + request.target);
  if (request.Header("Content-Type") != kFormType) Violation("portal: Content-Type " + request.Header("Content-Type"));
  ExpectAccept(request, "text/xml");
  const std::string user = FormField(request.body, "userName");
  const std::string password = FormField(request.body, "password");
  // Stored before the comparison, so a test can also see credentials that were refused.
  m_lastCredentials = {user, password};
  HttpTestServer::Reply reply;
  reply.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
  // A refusal is an ordinary HTML page; the client has to recognize it by the failureMessage
  // element.
  if (user != m_user || password != m_password) {
    reply.body =
        "<html><head><title>Sign in</title></head><body><failureMessage>Incorrect user ID or password. "
        "Type the correct user ID and password, and try again.</failureMessage></body></html>";
    return reply;
  }
  // The token holds markup, quotation marks and a literal "&amp;", which the page shows as
  // "&amp;amp;". The client must unescape exactly once and then percent-encode the value for
  // /_trust/ to accept it.
  m_token = "<t:Token id=\"" + std::to_string(++m_counter) + "\"/> &amp; more";
  // The inputs test how the client picks fields: the type is written both "HIDDEN" and "hidden",
  // and the text field note must not be sent back.
  reply.body = "<html><head><title>Working...</title></head><body><form method=\"POST\" name=\"hiddenform\" action=\"" +
               m_dashboard.Url("/_trust/") +
               "\"><input type=\"HIDDEN\" name=\"wa\" value=\"wsignin1.0\"/><input type=\"text\" name=\"note\" "
               "value=\"no\"/><input type=\"hidden\" name=\"wresult\" value=\"" +
               XmlEscaped(m_token) + "\"/><input type=\"submit\" value=\"Submit\"/></form></body></html>";
  return reply;
}

HttpTestServer::Reply DashboardTestServer::OnDashboard(const HttpTestServer::Request& request) {
  std::lock_guard lock(m_mutex);
  const std::string path = PathOf(request.target);
  if (request.Header("User-Agent") != "Lumivane")
    Violation(request.method + " " + request.target + ": User-Agent \"" + request.Header("User-Agent") + "\"");
  if (path == "/_trust/") {
    if (request.method != "POST") return HttpTestServer::Reply::Status(405);
    if (request.Header("Content-Type") != kFormType) Violation("trust: Content-Type " + request.Header("Content-Type"));
    // The empty token is tested first, as a body without wresult would otherwise match it before a
    // sign-in. A body that gets as far as back() contains the token, so it is not empty. The
    // client must end the form with an '&'.
    if (m_token.empty() || FormField(request.body, "wresult") != m_token ||
        FormField(request.body, "wa") != "wsignin1.0" || request.body.find("note=") != std::string::npos ||
        request.body.back() != '&') {
      Violation("trust: the form came back as " + request.body);
      return HttpTestServer::Reply::Status(400);
    }
    // A new sign-in replaces both values, so cookies from an earlier one no longer match.
    m_session1 = "S1-" + std::to_string(++m_counter);
    m_session2 = "S2-" + std::to_string(++m_counter);
    m_signedIn = true;
    // The cookies come with the redirect itself, so a client must store them from the 302 before
    // it follows it to "/".
    HttpTestServer::Reply reply = HttpTestServer::Reply::Redirect(302, "/");
    reply.headers.emplace_back("Set-Cookie", "FedAuth=" + m_session1 + "; path=/; HttpOnly");
    reply.headers.emplace_back("Set-Cookie", "FedAuth1=" + m_session2 + "; path=/; HttpOnly");
    return reply;
  }
  if (path == "/SignOut") {
    ExpectAccept(request, "text/html");
    m_signedIn = false;
    HttpTestServer::Reply reply = HttpTestServer::Reply::Redirect(302, "/SignedOut");
    // An expiry in the past makes the client drop the cookie.
    reply.headers.emplace_back("Set-Cookie", "FedAuth=; expires=Thu, 01-Jan-1970 00:00:01 GMT; path=/");
    reply.headers.emplace_back("Set-Cookie", "FedAuth1=; expires=Thu, 01-Jan-1970 00:00:01 GMT; path=/");
    return reply;
  }
  if (path == "/SignedOut") return HttpTestServer::Reply::Ok("<html><body>Signed out</body></html>");
  // API paths do not lead to the portal: without a session OnApiCall answers them with 401 and an
  // XML message.
  if (path.starts_with("/Repository/") || path.starts_with("/application/") || path.starts_with("/Application/") ||
      path.starts_with("/Analysis/"))
    return OnApi(request, path);
  // The site itself: a client without the session goes to the portal.
  if (HasSession(request)) return HttpTestServer::Reply::Ok("<html><body>Dashboard</body></html>");
  return HttpTestServer::Reply::Redirect(302, m_portal.Url("/adfs/ls/?wa=wsignin1.0&wtrealm=dash&mode=DB"));
}

bool DashboardTestServer::ReadMultipart(const HttpTestServer::Request& request, std::string& name,
                                        std::string& content) {
  const std::string where = request.method + " " + request.target + ": ";
  // A wrong Content-Type is only recorded; the body is still read with the expected boundary.
  if (request.Header("Content-Type") != std::string("multipart/form-data; boundary=") + kBoundary)
    Violation(where + "Content-Type " + request.Header("Content-Type"));
  const std::string head =
      std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"";
  const std::string headEnd = "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
  const std::string closing = std::string("\r\n--") + kBoundary + "--\r\n";
  const std::string& body = request.body;
  size_t nameEnd = body.find(headEnd);
  // The sum of the sizes catches a body in which the closing part shares its first "\r\n" with the
  // end of the header. The content's length would be -2 there, which wraps to a huge value in
  // substr.
  if (!body.starts_with(head) || nameEnd == std::string::npos || !body.ends_with(closing) ||
      nameEnd + headEnd.size() + closing.size() > body.size()) {
    Violation(where + "the multipart body is not as written by the client");
    return false;
  }
  name = body.substr(head.size(), nameEnd - head.size());
  content = body.substr(nameEnd + headEnd.size(), body.size() - nameEnd - headEnd.size() - closing.size());
  return true;
}

// Sets the lock directly, without the checks of the Locked call, so a test can make an item look
// checked out by somebody else.
void DashboardTestServer::LockAs(const std::string& id, const std::string& user) {
  std::lock_guard lock(m_mutex);
  auto item = m_items.find(id);
  if (item == m_items.end()) return;
  item->second.locked = true;
  item->second.lockedBy = user;
}

// The change to the tree is already made when a job is created; the job only delays the moment at
// which the client learns of it.
std::string DashboardTestServer::NewJob(const std::string& itemId) {
  std::string id = "J" + std::to_string(++m_counter);
  m_jobs[id] = Job{itemId, 0};
  return id;
}

HttpTestServer::Reply DashboardTestServer::OnApi(const HttpTestServer::Request& request, const std::string& path) {
  using Reply = HttpTestServer::Reply;
  // The cases that return here answer before OnApiCall, so they check no session and leave the
  // tree unchanged.
  switch (m_hostile) {
    case Hostile::kHtml500: {
      Reply reply = Reply::Status(500);
      reply.body = "<html><body><h1>Server Error</h1><p>Something broke<br></p></body></html>";
      return reply;
    }
    case Hostile::kLoginPage200:
      return Reply::Ok(
          "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><form action=\"/login\">"
          "<input type=\"password\" name=\"p\"/></form></body></html>");
    case Hostile::kEmptyBody: return Reply::Ok("");
    case Hostile::kLongContentLength: {
      Reply reply;
      // Announces 4000 bytes, sends the 15 of "<ResponseData/>" and closes. What arrives is
      // well-formed XML, so only the length shows that the body is incomplete.
      reply.raw = "HTTP/1.1 200 OK\r\nContent-Length: 4000\r\nConnection: close\r\n\r\n<ResponseData/>";
      return reply;
    }
    case Hostile::kDropMidBody: {
      Reply reply;
      // One complete chunk of 0x10 = 16 bytes, the element and a line feed, but no final chunk of
      // size 0 before the connection closes.
      reply.raw =
          "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n10\r\n<ResponseData/>\n\r\n";
      return reply;
    }
    case Hostile::kNeverReply: {
      Reply reply;
      // Stalls for 30 seconds, so a test of the client's time limit must set one that is shorter.
      reply.stallMs = 30000;
      return reply;
    }
    // Redirects to the very address that was asked for, so the client must limit the number of
    // redirects.
    case Hostile::kRedirectLoop: return Reply::Redirect(302, m_dashboard.Url(request.target));
    // The portal answers a forwarded API path with 404.
    case Hostile::kCrossHostRedirect: return Reply::Redirect(302, m_portal.Url(request.target));
    case Hostile::kStopAfterJob:
      // Until the first job exists, requests are served normally; after that each one is dropped.
      // The upload thus succeeds and the status requests fail.
      if (m_jobs.empty()) break;
      {
        Reply gone;
        gone.stallMs = 1;  // the connection closes without a byte, as a stopped server's would
        return gone;
      }
    default: break;
  }
  Reply reply = OnApiCall(request, path);
  // The reply itself is the regular one; just its delivery in pieces of one byte changes.
  if (m_hostile == Hostile::kOneBytePieces) reply.pieceSize = 1;
  return reply;
}
HttpTestServer::Reply DashboardTestServer::OnApiCall(const HttpTestServer::Request& request, const std::string& path) {
  using Reply = HttpTestServer::Reply;
  const std::string where = request.method + " " + request.target + ": ";
  // Starts behind the leading slash and decodes after splitting, so "%2F" stays inside its
  // segment. "/Repository/Items/X/Path" gives four segments; a trailing slash adds an empty one.
  auto segments = [&] {
    std::vector<std::string> parts;
    size_t start = 1;
    while (start <= path.size()) {
      size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      parts.push_back(PercentDecode(path.substr(start, end - start)));
      start = end + 1;
    }
    return parts;
  }();
  auto expectMethod = [&](const char* method) {
    if (request.method != method) Violation(where + "expected " + method);
  };
  if (!HasSession(request)) return Message(401, "Authorization failed.");
  // Judges the identifier by its length alone. Jobs are exempt because their ids are short, such
  // as "J12".
  const bool badGuid = segments.size() > 2 && segments[2].size() != 36 && segments[1] != "Jobs";

  if (path == "/application/identity") {
    expectMethod("GET");
    ExpectAccept(request, "text/xml");
    // The two flags differ in case, "true" and "True", so the client has to read both. Another
    // role gives neither flag.
    std::string flags = m_role == "admin" ? "<IsAdmin>true</IsAdmin>" : m_role == "user" ? "<IsUser>True</IsUser>" : "";
    return Xml(200, "<IdentifyingPartyUri>" + XmlEscaped(m_portal.Url("/adfs/services/trust")) +
                        "</IdentifyingPartyUri><Name>" + XmlEscaped(m_user) + "</Name>" + flags);
  }
  if (path == "/Application/Versions") {
    expectMethod("GET");
    ExpectAccept(request, "text/xml");
    // Version appears on two levels, the server's own and the list inside Client, so a search by
    // name alone would mix them up.
    return Xml(200, "<Version>7.4.1</Version><Client><Version>3.1</Version><Version>3.2</Version></Client>");
  }
  if (path == "/Analysis/Types") {
    expectMethod("GET");
    ExpectAccept(request, "text/xml");
    const std::string key = FormField(QueryOf(request.target), "key");
    if (FormField(QueryOf(request.target), "source") != "templates") Violation(where + "source is not templates");
    return Templates(key);
  }
  if (segments.size() == 3 && segments[1] == "Jobs") {
    expectMethod("GET");
    ExpectAccept(request, "text/xml");
    auto job = m_jobs.find(segments[2]);
    if (job == m_jobs.end()) return Message(404, "Requested item not found.");
    if (m_hostile == Hostile::kJobGarbageStatus) return Xml(200, "<Status>busy</Status>");
    // The count is compared before it goes up: with m_jobPolls at 0 the first request already
    // finds the job finished. Under kJobNeverEnds it is not counted at all.
    if (m_hostile == Hostile::kJobNeverEnds || job->second.polls++ < m_jobPolls) return Xml(200, "<Status>1</Status>");
    // Details carries the id of the item that was written, which is how an upload learns its new
    // id.
    return Xml(200, "<Status>2</Status><Details>" + job->second.itemId + "</Details>");
  }
  if (segments.size() >= 2 && segments[1] == "Files") {
    // Repository/Files/{id}: GET downloads, PUT overwrites.
    if (segments.size() != 3) return Reply::Status(404);
    if (request.method == "GET") {
      ExpectAccept(request, "application/octet-stream, text/xml");
      if (badGuid)
        return Message(400, "Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).");
      auto item = m_items.find(segments[2]);
      // A folder cannot be downloaded and is answered like an unknown id.
      if (item == m_items.end() || item->second.folder) return Message(404, "Requested item not found.");
      Reply reply = Reply::Ok(item->second.content);
      reply.headers.emplace_back("Content-Type", "application/octet-stream");
      return reply;
    }
    expectMethod("PUT");
    ExpectAccept(request, "text/xml");
    std::string name, content;
    if (!ReadMultipart(request, name, content)) return Message(400, "No files found.");
    auto item = m_items.find(segments[2]);
    if (item == m_items.end()) return Message(404, "Requested item not found.");
    if (item->second.folder) return Message(400, "Specified item is not a file.");
    // Replaces the content alone; the uploaded file name is read but not used, and the item keeps
    // its name and dates.
    item->second.content = content;
    return Xml(200, "<JobId>" + NewJob(item->first) + "</JobId>");
  }
  if (segments.size() == 2 && segments[1] == "Items") {
    // Repository/Items: DELETE with the identifiers in the body.
    expectMethod("DELETE");
    ExpectAccept(request, "text/xml");
    CheckJsonRequest(request);
    std::string id;
    // Accepts a list of exactly one identifier; a second one would make the suffix differ.
    if (!JsonBody(request.body, "{\"ItemIds\":[\"", "]}", id)) {
      Violation(where + "the body is not as written by the client: " + request.body);
      return Message(400, "Error converting value");
    }
    // erase returns the number of items removed, so an unknown id is answered like a malformed
    // one.
    if (m_items.erase(id) == 0) return Message(400, "Error converting value \"" + id + "\" to type 'System.Guid'.");
    return Xml(200, "");
  }
  if (segments.size() < 4 || segments[1] != "Items") return Reply::Status(404);
  const std::string& id = segments[2];
  const std::string& what = segments[3];
  auto item = m_items.find(id);
  if (what == "Locked") {
    expectMethod("PUT");
    ExpectAccept(request, "text/xml");
    CheckJsonRequest(request);
    std::string bodyId;
    const bool lock = JsonBody(request.body, "{\"ItemId\":\"", ",\"Locked\":true}", bodyId);
    // Tried only if the first form did not match. A body that matches neither is recorded, and the
    // request goes on as a check-in.
    if (!lock && !JsonBody(request.body, "{\"ItemId\":\"", ",\"Locked\":false}", bodyId))
      Violation(where + "the body is not as written by the client: " + request.body);
    if (bodyId != id) Violation(where + "ItemId of the body differs");
    if (item == m_items.end()) return Message(404, "Requested item not found.");
    if (item->second.folder) return Message(400, "Cannot check-out or check-in folders.");
    // Checking out twice is a conflict even for the same user; the message tells the client whose
    // lock it is.
    if (lock && item->second.locked)
      return Message(
          409, item->second.lockedBy == m_user ? "Item already checked out." : "Item checked out to another user.");
    if (!lock && !item->second.locked) return Message(409, "Item already checked in.");
    item->second.locked = lock;
    item->second.lockedBy = lock ? m_user : "";
    return Xml(200, "");
  }
  if (what == "Path") {
    expectMethod("GET");
    ExpectAccept(request, "text/xml");
    if (badGuid)
      return Message(400, "Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).");
    if (item == m_items.end()) return Message(404, "Requested item not found.");
    std::string text;
    // Builds the path from the item upwards and stops at the root, whose name is left out: file b
    // in folder A gives "A/b", and a root gives an empty path.
    for (auto at = item; at != m_items.end() && !at->second.parentId.empty(); at = m_items.find(at->second.parentId))
      text = at->second.name + (text.empty() ? "" : "/" + text);
    return Xml(200, "<Path>" + XmlEscaped(text) + "</Path>");
  }
  if (what == "Files") {
    expectMethod("POST");
    ExpectAccept(request, "text/xml");
    std::string name, content;
    if (!ReadMultipart(request, name, content)) return Message(400, "No files found.");
    if (item == m_items.end()) return Message(404, "Requested item not found.");
    if (!item->second.folder) return Message(400, "Requested item is not a folder.");
    // The type limits hold at any depth below the two special roots. Under the general repository
    // both endings are accepted.
    const std::string root = RootOf(id);
    if (root == kTemplateRootId && name.ends_with(".lvp"))
      return Message(400, "Cannot add projects to template repository.");
    if (root == kProjectRootId && name.ends_with(".lvt"))
      return Message(400, "Cannot add templates to project repository.");
    // Names are compared exactly, case included, and a folder of that name is a conflict as well.
    for (const auto& [key, other] : m_items)
      if (other.parentId == id && other.name == name)
        return Message(409, "There is an item with the same name already in this location.");
    const std::string newId = NewId();
    m_items[newId] = Item{newId, id, name, false, content, false, ""};
    return Xml(200, "<JobId>" + NewJob(newId) + "</JobId>");
  }
  if (what == "Items") {
    ExpectAccept(request, "text/xml");
    if (badGuid)
      return Message(400, "Guid should contain 32 digits with 4 dashes (xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx).");
    if (item == m_items.end()) return Message(404, "Requested item not found.");
    if (!item->second.folder) return Message(400, "Requested item is not a folder.");
    if (request.method == "POST") {
      CheckJsonRequest(request);
      std::string name;
      // ItemType 0 is a folder, as in the listing below, so this call creates folders and nothing
      // else; files come in through Files.
      if (!JsonBody(request.body, "{\"ItemType\":0,\"Name\":\"", "}", name)) {
        Violation(where + "the body is not as written by the client: " + request.body);
        return Message(400, "Error converting value");
      }
      if (name.find_first_of("\\/:*?\"<>|") != std::string::npos)
        return Message(400,
                       "Please specify a name that does not contain the following characters:  \\ / : * ? \" < > |");
      for (const auto& [key, other] : m_items)
        if (other.parentId == id && other.name == name)
          return Message(409, "The destination already contains a folder named '" + name + "'");
      const std::string newId = NewId();
      m_items[newId] = Item{newId, id, name, true, "", false, ""};
      return Xml(200, "<UniqueId>" + newId + "</UniqueId>");
    }
    expectMethod("GET");
    std::string inner;
    for (const auto& [key, other] : m_items) {
      // Lists direct children only; a client that wants the whole tree has to ask for each folder
      // in turn.
      if (other.parentId != id) continue;
      inner += "<Item><UniqueId>" + other.id + "</UniqueId><ParentId>" + other.parentId + "</ParentId><OwnerId>" +
               XmlEscaped(m_user) + "</OwnerId><Name>" + XmlEscaped(other.name) + "</Name><Description/><DateCreated>" +
               XmlEscaped(other.created) + "</DateCreated><DateModified>" + XmlEscaped(other.modified) +
               "</DateModified><Data><Size>" + std::to_string(other.content.size()) + "</Size></Data><Locked>" +
               (other.locked ? "true" : "false") + "</Locked><LockedBy>" + XmlEscaped(other.lockedBy) +
               "</LockedBy><IsPublic>False</IsPublic><ItemType>" + (other.folder ? "0" : "1") +
               "</ItemType><ItemTypeDescription>" + (other.folder ? "Folder" : "File") +
               "</ItemTypeDescription></Item>";
    }
    return Xml(200, inner);
  }
  return Reply::Status(404);
}

}  // namespace lvtest
