/*
 * Exercises the open-document class through its registered COM server, with a shell script in the
 * place of the program. Edit makes the call, the script writes its arguments to a file,
 * WaitForArguments waits for that file and ArgumentsAre compares it. Tests that reach the registry
 * lookup first point LV_REGISTRY_FILE at a file in the fixture's folder. A local HTTP server plays
 * the document's server, and one test swaps the launcher to capture the arguments without starting
 * a process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/base/ComActivation.h"
#include "platform/base/ComBSTR.h"
#include "platform/base/ComPtr.h"
#include "platform/base/Launch.h"
#include "platform/base/Utf.h"
#include "spdocs/OpenLumivane.h"
#include "testkit/HttpTestServer.h"
#include "testkit/ScopedEnv.h"
#include "testkit/TestFiles.h"

extern "C" {
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();
}

namespace {

namespace fs = std::filesystem;
using platform::ComPtr;

// A temporary program folder named by the registry file, holding a "program" that writes
// its arguments one per line.
class OpenLumivane : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration must come first: CoCreateInstance finds the class through it.
    ASSERT_EQ(DllRegisterServer(), S_OK);
    void* out = nullptr;
    ASSERT_EQ(platform::CoCreateInstance(Spdocs_tlb::CLSID_OpenLumivane, nullptr, CLSCTX_INPROC_SERVER,
                                         Spdocs_tlb::IID_IOpenLumivane, &out),
              S_OK);
    object = ComPtr<IOpenLumivane>::Adopt(static_cast<IOpenLumivane*>(out));
    // Process number and test name keep parallel runs apart; remove_all clears what an aborted run
    // under the same name left.
    folder = fs::temp_directory_path() / ("lvspdocs" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    // The blank in the folder's name would split the program's path if a shell took part in the
    // start.
    fs::create_directories(folder / "my programs");
    // The script writes args.part and then renames it, so args exists only once it is complete;
    // WaitForArguments relies on that.
    std::ofstream(folder / "my programs" / "lv")
        << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/args.part\"\n"
           "mv \"$(dirname \"$0\")/args.part\" \"$(dirname \"$0\")/args\"\n";
    fs::permissions(folder / "my programs" / "lv", fs::perms::owner_all);
    SetInstallFolder((folder / "my programs").string() + "/");
  }
  void TearDown() override { fs::remove_all(folder); }

  void SetInstallFolder(const std::string& value) {
    std::ofstream(folder / "registry.ini") << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Corvanta\\Lumivane3\\Lumivane]\n"
                                           << "Installdir=" << value << "\n";
  }
  HRESULT Edit(const std::u16string& url, VARIANT_BOOL* done) {
    VARIANT none;
    platform::VariantInit(&none);
    return object->EditDocument(ATL::CComBSTR(url.c_str()), none, done);
  }
  // The arguments the program was started with, in a file python reads back.
  fs::path WaitForArguments() {
    const fs::path args = folder / "my programs" / "args";
    // Waits about 5 seconds at most (500 times 10 ms). If the file does not come, the path is
    // returned all the same and ArgumentsAre fails on opening it.
    for (int i = 0; i < 500 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return args;
  }

  fs::path folder;
  ComPtr<IOpenLumivane> object;
};

// python3 compares the program's arguments with the expected ones: a blank in the URL or
// in the version keeps each one argument.
bool ArgumentsAre(const fs::path& file, const std::string& expectedJson) {
  // The script ends each argument with a line feed, so split leaves an empty last element, which
  // [:-1] drops: "a\nb\n" gives ["a", "b"].
  const std::string script =
      "import json,sys; got=open(sys.argv[1], encoding='utf-8').read().split('\\n')[:-1]; "
      "sys.exit(0 if got==json.loads(sys.argv[2]) else 1)";
  return lvtest::RunCommand("python3 -c " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(file.string()) +
                            " " + lvtest::ShellQuoted(expectedJson))
             .status == 0;
}

TEST_F(OpenLumivane, StartsTheProgramWithTheServersVersion) {
  lvtest::ScopedEnv file("LV_REGISTRY_FILE", (folder / "registry.ini").string());
  lvtest::HttpTestServer server;
  lvtest::HttpTestServer::Reply reply = lvtest::HttpTestServer::Reply::Ok("page");
  // The blanks and the dash inside the version show that it neither splits nor turns into an
  // option of its own.
  reply.headers.emplace_back("MicrosoftSharePointTeamServices", "12.0.0.6421 -x y");
  server.Enqueue(reply);
  VARIANT_BOOL done = VARIANT_FALSE;
  // The URL keeps its blank: the program gets the address as given, and only the request uses the
  // escaped form.
  const std::string url = server.Url("/sites/Shared Documents/plan.lvp");
  ASSERT_EQ(Edit(platform::FromUtf8(url), &done), S_OK);
  EXPECT_EQ(done, VARIANT_TRUE);
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "GET");
  EXPECT_EQ(server.Requests()[0].Header("User-Agent"), "spdocs.dll");
  EXPECT_TRUE(ArgumentsAre(WaitForArguments(), "[\"" + url + "\", \"-EditDocument\", \"12.0.0.6421 -x y\"]"));
}

// Without the header (or with another case of its name), a failed request or an address
// that is neither http nor https, the version is "1.0.Beta".
TEST_F(OpenLumivane, WithoutTheHeaderTheVersionIsBeta) {
  lvtest::HttpTestServer server;
  lvtest::HttpTestServer::Reply reply = lvtest::HttpTestServer::Reply::Ok("page");
  reply.headers.emplace_back("microsoftsharepointteamservices", "12");
  // Two replies for the two calls below: the header in lower case for /a, then a status 500 for
  // /b.
  server.Enqueue(reply);
  server.Enqueue(lvtest::HttpTestServer::Reply::Status(500));
  EXPECT_EQ(spdocs::ServerVersion(server.Url("/a")), "1.0.Beta");
  EXPECT_EQ(spdocs::ServerVersion(server.Url("/b")), "1.0.Beta");
  EXPECT_EQ(server.RequestCount(), 2u);
  for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", "plan.lvp", ""})
    EXPECT_EQ(spdocs::ServerVersion(url), "1.0.Beta") << url;
  // Still 2: none of the four other addresses caused a request.
  EXPECT_EQ(server.RequestCount(), 2u);

  lvtest::ScopedEnv file("LV_REGISTRY_FILE", (folder / "registry.ini").string());
  std::vector<std::string> started;
  // This launcher starts nothing and reports success. It writes to a local variable by reference,
  // so the previous one must be back in place before the test ends.
  platform::Launcher previous = platform::SetLauncherForTesting([&](const std::vector<std::string>& argv) {
    started = argv;
    return true;
  });
  VARIANT_BOOL done = VARIANT_FALSE;
  EXPECT_EQ(Edit(u"ftp://host/a b.lvp", &done), S_OK);
  platform::SetLauncherForTesting(previous);
  EXPECT_EQ(started, (std::vector<std::string>{(folder / "my programs" / "lv").string(), "ftp://host/a b.lvp",
                                               "-EditDocument", "1.0.Beta"}));
}

// No folder in the registry, a folder without its final separator and a program that
// cannot start all fail without a start.
TEST_F(OpenLumivane, FailsWithoutAProgramToStart) {
  // Starts as TRUE so that the FALSE below proves the method reset it before failing.
  VARIANT_BOOL done = VARIANT_TRUE;
  {
    lvtest::ScopedEnv file("LV_REGISTRY_FILE", (folder / "none.ini").string());
    EXPECT_EQ(Edit(u"ftp://x/y", &done), E_FAIL);
    EXPECT_EQ(done, VARIANT_FALSE);
  }
  lvtest::ScopedEnv file("LV_REGISTRY_FILE", (folder / "registry.ini").string());
  SetInstallFolder((folder / "my programs").string());  // "my programslv" does not exist
  done = VARIANT_TRUE;
  EXPECT_EQ(Edit(u"ftp://x/y", &done), E_FAIL);
  EXPECT_EQ(done, VARIANT_FALSE);
  // A null result is refused before the registry is read.
  EXPECT_EQ(Edit(u"ftp://x/y", nullptr), E_POINTER);
}

TEST_F(OpenLumivane, OtherMethodsAreNotImplemented) {
  // An arbitrary value that shows the method leaves the result untouched.
  VARIANT_BOOL result = 7;
  EXPECT_EQ(object->CreateNewDocument(nullptr, nullptr, &result), E_NOTIMPL);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(object->CreateNewDocument2(nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(object->EditDocument2(nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(object->PromptedOnLastOpen(), E_NOTIMPL);
  EXPECT_EQ(object->ViewDocument(nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(object->ViewDocument2(nullptr, nullptr, nullptr), E_NOTIMPL);
  OLECHAR name[] = u"EditDocument";
  LPOLESTR names[] = {name};
  DISPID id = 0;
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 3);
}

TEST_F(OpenLumivane, SafetyOptions) {
  platform::IObjectSafety* safety = nullptr;
  ASSERT_EQ(object->QueryInterface(platform::IID_IObjectSafety, reinterpret_cast<void**>(&safety)), S_OK);
  // Both start at 9 so that the sum of 0 shows the refused call cleared them.
  DWORD supported = 9, enabled = 9;
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IClassFactory, &supported, &enabled), E_NOINTERFACE);
  EXPECT_EQ(supported + enabled, 0u);
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, nullptr), E_POINTER);
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IClassFactory, 1, 1), E_NOINTERFACE);
  // Bit 4 lies outside the supported value 3, so the mask is refused although the interface is
  // known.
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 4, 4), E_FAIL);
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IID_IDispatch, 3, 1), S_OK);
  // The call before set bit 1 and cleared bit 2; mask 2 now adds bit 2 and leaves bit 1 alone,
  // which gives the 3 read below.
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(Spdocs_tlb::IID_IOpenLumivane, 2, 2), S_OK);
  EXPECT_EQ(safety->GetInterfaceSafetyOptions(IID_IDispatch, &supported, &enabled), S_OK);
  EXPECT_EQ(supported, 3u);
  EXPECT_EQ(enabled, 3u);
  safety->Release();
}

}  // namespace
