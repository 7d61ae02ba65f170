// The idle chain of forms and the version fields of the program's modules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lv/diagram/FormIdle.h"
#include "lv/diagram/VersionData.h"
#include "platform/base/Process.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/testkit/VclTestKit.h"

namespace {

// Drives the idle notification chain and the version record registry through their public calls.
// The idle tests create handlers that log an index into a shared list, run one idle pass and
// compare the list, so both the order and the survivors show. The version tests register a record
// under a fixed module path before each test, read it through the static field reader or an
// object's getters, and replace it with an empty record afterwards, because the registry outlives
// a single test.
class IdleChain : public vcltest::VclTest {
 protected:
  // An instance whose OnIdle logs the index.
  std::unique_ptr<TFormIdle> Make(int index) {
    auto idle = std::make_unique<TFormIdle>(nullptr);
    idle->OnIdle = [this, index](vcl::TObject*) { heard.push_back(index); };
    return idle;
  }
  std::vector<int> Pass() {
    heard.clear();
    vcl::Application->DoIdle();
    return heard;
  }
  std::vector<int> heard;
};

TEST_F(IdleChain, NotifiesNewestFirstAndSurvivesEveryOrderOfDestruction) {
  // Each order in which three forms close: the survivors hear every pass, newest first,
  // and the listener goes with the last one.
  std::vector<int> order = {0, 1, 2};
  // The list starts sorted, so next_permutation visits all six orders and returns false only after
  // the last.
  do {
    std::vector<std::unique_ptr<TFormIdle>> idles;
    for (int i = 0; i < 3; ++i) idles.push_back(Make(i));
    EXPECT_EQ(Pass(), (std::vector<int>{2, 1, 0}));
    std::vector<int> alive = {2, 1, 0};
    for (int closing : order) {
      // Resetting leaves a null slot instead of erasing it, so the later indices in the order
      // still point at the right instance.
      idles[static_cast<size_t>(closing)].reset();
      // Erasing keeps the descending order: closing 1 first turns {2, 1, 0} into {2, 0}.
      alive.erase(std::find(alive.begin(), alive.end(), closing));
      EXPECT_EQ(Pass(), alive) << "closing " << closing;
      EXPECT_EQ(TFormIdle::HookInstalled(), !alive.empty());
    }
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(IdleChain, AnInstanceWithoutHandlerPassesTheNotificationOn) {
  auto older = Make(1);
  // Being newer, this instance comes first in the chain, so the older one is heard only if an
  // empty OnIdle does not end the pass.
  auto silent = std::make_unique<TFormIdle>(nullptr);
  EXPECT_EQ(Pass(), std::vector<int>{1});
  silent.reset();
  older.reset();
  EXPECT_FALSE(TFormIdle::HookInstalled());
  // A later form installs the listener again.
  auto later = Make(3);
  EXPECT_TRUE(TFormIdle::HookInstalled());
  EXPECT_EQ(Pass(), std::vector<int>{3});
}

class VersionFields : public ::testing::Test {
 protected:
  static constexpr char16_t kModule[] = u"/opt/lumivane/libsample.so";
  void SetUp() override {
    TVersionRecord record;
    record.translations = {{0x0407, 0x04e4}, {0x0409, 0x04b0}};
    record.blocks[u"040704e4"] = {
        {u"FileVersion", u"3.1.2.0"}, {u"CompanyName", u"  Corvanta\t\r\n"}, {u"ProductVersion", u"0x10,010,7"}};
    record.blocks[u"040904b0"] = {{u"Comments", u"not the first translation's block"}};
    RegisterVersionRecord(kModule, record);
  }
  void TearDown() override { RegisterVersionRecord(kModule, {}); }
  // With a version given, the module's whole record is replaced, so objects made earlier for this
  // module read the new one too.
  std::unique_ptr<TVersionData> Data(std::u16string_view fileVersion = {}) {
    if (!fileVersion.empty()) {
      TVersionRecord record;
      record.translations = {{0x0409, 0x04b0}};
      record.blocks[u"040904b0"] = {{u"FileVersion", std::u16string(fileVersion)}};
      RegisterVersionRecord(kModule, record);
    }
    auto data = std::make_unique<TVersionData>(nullptr);
    data->SetModuleName(kModule);
    return data;
  }
};

TEST_F(VersionFields, ReadTheFirstTranslationsBlockWithLengthBufferAndPackedValue) {
  uint32_t packed = 99;
  char16_t buffer[4];
  // The result is the full length of the value, 7, although the buffer of 4 holds just three
  // characters and the terminator.
  EXPECT_EQ(TVersionData::GetFileVersionField(kModule, u"FileVersion", &packed, 4, buffer), 7);
  EXPECT_EQ(std::u16string(buffer), u"3.1");
  EXPECT_EQ(packed, 0x03010200u);
  // Hexadecimal and octal numbers, "," as separator, a missing fourth number.
  EXPECT_EQ(TVersionData::GetFileVersionField(kModule, u"ProductVersion", &packed, 0, nullptr), 10);
  // 0x10 gives 16, octal 010 gives 8, then come 7 and 0 for the absent number, one byte each from
  // the top down.
  EXPECT_EQ(packed, 0x10080700u);
  packed = 99;
  EXPECT_EQ(TVersionData::GetFileVersionField(kModule, u"Comments", &packed, 0, nullptr), 0);
  EXPECT_EQ(packed, 0u);
  EXPECT_EQ(TVersionData::GetFileVersionField(u"/no/such/module", u"FileVersion", &packed, 0, nullptr), 0);
}

TEST_F(VersionFields, PropertiesTrimAndSplitTheFileVersion) {
  auto data = Data();
  EXPECT_EQ(data->GetCompanyName(), u"Corvanta");
  EXPECT_EQ(data->GetMajorVersion(), u"3.");
  EXPECT_EQ(data->GetMinorVersion(), u"1");
  EXPECT_EQ(data->GetRelease(), u"2");
  EXPECT_EQ(data->GetBuild(), u"0");
  EXPECT_EQ(Data(u"3.1.2")->GetBuild(), u"");
  EXPECT_EQ(Data(u"4..5")->GetMinorVersion(), u"5");  // consecutive dots count as one
  EXPECT_EQ(Data(u"7")->GetMajorVersion(), u"");

  auto none = Data();
  none->SetModuleName(u"/no/such/module");
  for (auto getter : {&TVersionData::GetCompanyName, &TVersionData::GetFileVersion, &TVersionData::GetProductName,
                      &TVersionData::GetMajorVersion, &TVersionData::GetBuild}) {
    EXPECT_EQ(((*none).*getter)(), u"");
  }
}

TEST_F(VersionFields, TheProgramRegistersItsOwnRecord) {
  RegisterProgramVersionRecord();
  TVersionData data(nullptr);  // the executable's record
  EXPECT_EQ(data.ModuleName(), platform::FromUtf8(platform::ExecutablePath()));
  EXPECT_EQ(data.GetCompanyName(), u"Corvanta");
  EXPECT_EQ(data.GetProductName(), u"Lumivane");
  EXPECT_EQ(data.GetFileVersion(), u"2.0.0.0");
  EXPECT_EQ(data.GetMajorVersion(), u"2.");
  // The same object then returns an empty string, so the getter looks the record up at the call
  // and keeps no copy.
  RegisterVersionRecord(data.ModuleName(), {});
  EXPECT_EQ(data.GetFileVersion(), u"");
}

}  // namespace
