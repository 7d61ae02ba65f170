#pragma once
// A dashboard server and its sign-in portal on two loopback ports, for the tests of the
// dashboard client and of the view models above it. It speaks the protocol as the client
// expects it:
// - the sign-in: the dashboard sends a client without its cookies to the portal (302 with
//   "mode=DB"), the portal answers accepted credentials with a form of hidden inputs (and
//   refused ones with a "failureMessage" page), and the form posted to its action makes the
//   dashboard set "FedAuth" and "FedAuth1"; "/SignOut" ends the session;
// - the repository: folders and files in memory, locks, storage jobs that finish after a
//   number of polls, paths, the identity, versions and templates; every call without the
//   session's cookies is refused with "Authorization failed." (HTTP 401).
// It checks the wire form of every request it serves (verb, path, Accept list, the agent
// "Lumivane", no Content-Type on JSON bodies, the exact multipart bytes) and records each
// departure as a violation. Hostile switches make it answer the repository and
// application calls badly.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "testkit/HttpTestServer.h"

namespace lvtest {

class DashboardTestServer {
 public:
  enum class Hostile {
    kNone,
    kHtml500,            // 500 with an HTML page that is not XML
    kLoginPage200,       // 200 with a sign-in page (XHTML) in place of the reply
    kEmptyBody,          // 200 without a body
    kLongContentLength,  // a Content-Length larger than the body
    kDropMidBody,        // the connection dropped in the middle of the body
    kOneBytePieces,      // the reply written one byte at a time
    kNeverReply,         // no reply at all
    kRedirectLoop,       // 302 to the same address, again and again
    kCrossHostRedirect,  // 302 to another host (the portal's port)
    kJobNeverEnds,       // jobs stay running
    kJobGarbageStatus,   // jobs answer a Status that means nothing
    kMixedCaseMessages,  // server messages in a letter case of their own
    kStopAfterJob,       // the server stops once it has accepted a job: no reply to anything after
  };

  struct Item {
    std::string id;
    std::string parentId;
    std::string name;
    bool folder = false;
    std::string content;
    bool locked = false;
    std::string lockedBy;
    std::string created = "2024-05-01T10:00:00";  // the reply's UTC time texts
    std::string modified = "2024-05-02T11:30:00";
  };

  // A template of the template list, as a test sets it.
  struct Template {
    std::string key;
    std::string name;
    std::string category;
    std::string created;
    std::string createdBy;
    std::string description;
  };

  // The repository's root folder.
  static constexpr const char* kRootId = "00000000-0000-0000-0000-000000000001";
  // The two fixed repositories: projects (".lvp") may not go into the template one, nor
  // templates (".lvt") into the project one.
  static constexpr const char* kProjectRootId = "11111111-1111-1111-1111-111111111111";
  static constexpr const char* kTemplateRootId = "22222222-2222-2222-2222-222222222222";

  DashboardTestServer();
  ~DashboardTestServer();
  DashboardTestServer(const DashboardTestServer&) = delete;
  DashboardTestServer& operator=(const DashboardTestServer&) = delete;

  // "http://127.0.0.1:<port>/" of the dashboard, of the portal.
  std::string DashboardUrl() const;
  std::string PortalUrl() const;
  HttpTestServer& Dashboard() { return m_dashboard; }
  HttpTestServer& Portal() { return m_portal; }

  void SetCredentials(const std::string& user, const std::string& password);
  void SetHostile(Hostile hostile);
  // Polls a job answers "running" before it is done (2 unless set).
  void SetJobPolls(int polls);
  // The identity's role: "admin", "user" or "none".
  void SetRole(const std::string& role);

  // Replaces the fixed template list: the reply lists those whose key equals the asked one.
  void SetTemplates(std::vector<Template> templates);
  // The UTC time texts the listing gives for the item.
  void SetItemDates(const std::string& id, const std::string& created, const std::string& modified);

  std::string AddFolder(const std::string& parentId, const std::string& name);
  std::string AddFile(const std::string& parentId, const std::string& name, const std::string& content);
  // Marks the item as checked out by that user (another user's lock, as a test sets it).
  void LockAs(const std::string& id, const std::string& user);
  // A copy of the item, or an item with an empty id when there is none.
  Item Find(const std::string& id) const;
  // Whether a client holds the session (signed in and not signed out).
  bool SignedIn() const;
  // The wire form problems found so far.
  std::vector<std::string> Violations() const;
  // The credentials the portal received last (user name and password, decoded).
  std::pair<std::string, std::string> LastCredentials() const;

 private:
  HttpTestServer::Reply OnDashboard(const HttpTestServer::Request& request);
  HttpTestServer::Reply OnPortal(const HttpTestServer::Request& request);
  HttpTestServer::Reply OnApi(const HttpTestServer::Request& request, const std::string& path);
  HttpTestServer::Reply OnApiCall(const HttpTestServer::Request& request, const std::string& path);
  HttpTestServer::Reply Xml(int status, const std::string& inner) const;
  HttpTestServer::Reply Message(int status, const std::string& text) const;
  HttpTestServer::Reply Templates(const std::string& key) const;
  // The fixed repository that holds the folder, or empty.
  std::string RootOf(std::string id) const;
  bool HasSession(const HttpTestServer::Request& request) const;
  void Violation(const std::string& what);
  void ExpectAccept(const HttpTestServer::Request& request, const std::string& accept);
  void CheckJsonRequest(const HttpTestServer::Request& request);
  // The file of a multipart body as the client must write it; false (with a violation)
  // when the bytes are not exactly so.
  bool ReadMultipart(const HttpTestServer::Request& request, std::string& name, std::string& content);
  std::string NewId();
  std::string NewJob(const std::string& itemId);

  mutable std::mutex m_mutex;
  std::map<std::string, Item> m_items;
  std::vector<std::string> m_violations;
  std::string m_user = "ann";
  std::string m_password = "secret";
  std::pair<std::string, std::string> m_lastCredentials;
  std::string m_role = "admin";
  std::string m_token;
  std::string m_session1, m_session2;
  bool m_signedIn = false;
  Hostile m_hostile = Hostile::kNone;
  int m_jobPolls = 2;
  struct Job {
    std::string itemId;
    int polls = 0;
  };
  std::map<std::string, Job> m_jobs;
  bool m_templatesSet = false;
  std::vector<Template> m_templates;
  int m_counter = 0;

  // Last: they serve on their own threads until destroyed, and call back into the above.
  HttpTestServer m_dashboard;
  HttpTestServer m_portal;
};

}  // namespace lvtest
