// TLS verification against a real TLS server (openssl s_server with a self-signed
// certificate): refused without its CA, accepted when LV_HTTP_CA_FILE names it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "groundwork/HttpUtil.h"
#include "platform/base/Http.h"
#include "testkit/TestFiles.h"
#include "testkit/TestKit.h"

namespace {

// Port 0 in the zeroed address lets the system choose a free port, and getsockname reads the
// choice back. The socket is closed before the number is returned, so that the server can bind it.
int FreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Tells whether something listens on the port: the connection is opened and closed again without
// sending a byte.
bool Accepts(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

class TlsServer : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without openssl nothing is started and `server` keeps its -1, which TearDown relies on.
    if (!lvtest::RequireTool("openssl")) return;
    cert = lvtest::HomeDir() + "tls-cert.pem";
    key = lvtest::HomeDir() + "tls-key.pem";
    std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        key + " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
    port = FreePort();
    server = ::fork();
    ASSERT_GE(server, 0);
    // The child becomes the server. If that fails it must leave at once through _exit, or a second
    // copy of the test program would go on running the tests.
    if (server == 0) {
      std::string accept = std::to_string(port);
      ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert", cert.c_str(),
               "-key", key.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    // A loaded machine can take seconds to start the server: wait up to ten.
    for (int i = 0; i < 330 && !Accepts(port); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(30));
  }
  void TearDown() override {
    ::unsetenv("LV_HTTP_CA_FILE");
    // The guard matters: kill with -1 would signal every process the user may signal. Waiting
    // afterwards collects the ended child.
    if (server > 0) {
      ::kill(server, SIGTERM);
      ::waitpid(server, nullptr, 0);
    }
  }
  std::string Url() const { return "https://127.0.0.1:" + std::to_string(port) + "/"; }

  std::string cert, key;
  int port = 0;
  pid_t server = -1;
};

}  // namespace

TEST_F(TlsServer, CertificatesAreAlwaysVerified) {
  std::string reply = "kept";
  // Proves that the server is listening, so the failures below come from the certificate and not
  // from a refused connection.
  ASSERT_TRUE(Accepts(port));
  EXPECT_FALSE(groundwork::HttpUrlExists(Url().c_str()));
  EXPECT_EQ(groundwork::HttpPostRequest(Url().c_str(), "x", 1, "", 0, &reply), platform::HTTP_ERROR_SECURE_FAILURE);
  EXPECT_EQ(reply, "kept");

  ::setenv("LV_HTTP_CA_FILE", cert.c_str(), 1);
  // The same URL that was refused now answers, so the variable takes effect within a running
  // process, even after earlier requests.
  EXPECT_TRUE(groundwork::HttpUrlExists(Url().c_str()));
}
