#pragma once
// Doubles of the services a ballot test talks to: a ballot service that records what it
// is told in order (and answers SyncResults as set), and a view service that records the
// views it was asked to open and the status texts.

#include <string>
#include <vector>

#include "lv/tests/viewbase/ViewServiceStub.h"
#include "platform/base/Utf.h"
#include "servicehub/BallotService.h"

namespace lvtest {

class CBallotCalls final : public IBallotService {
 public:
  bool IsAvailable() override { return true; }
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  GUID CreateBallot(const GUID&) override {
    calls.push_back("create");
    return made;
  }
  void ClearBallot() override {}
  void SetCandidateSource(const char16_t* source) override { calls.push_back("source " + platform::ToUtf8(source)); }
  void SetBallotInfo(const char16_t* issue, EBallotType type) override {
    calls.push_back("info " + platform::ToUtf8(issue) + " " + std::to_string(type));
  }
  void SetBallotName(const char16_t*) override {}
  void SetAnonymous(bool) override {}
  void SetChoicesPerVoter(int) override {}
  void SetUseWeighting(bool) override {}
  bool AddVoter(const char16_t*) override { return true; }
  bool AddCandidate(const char16_t* caption) override {
    calls.push_back("candidate " + platform::ToUtf8(caption));
    return true;
  }
  bool AddCriterion(const char16_t* caption, const char16_t* source, int scale, const char16_t*) override {
    calls.push_back("criterion " + platform::ToUtf8(caption) + " " + platform::ToUtf8(source) + " " +
                    std::to_string(scale));
    return true;
  }
  bool SyncResults(const GUID& ballot) override {
    synced.push_back(ballot);
    return changes;
  }
  bool CanSyncResults(const GUID&) override { return changes; }

  std::vector<std::string> calls;
  GUID made = GUID_NULL;  // what CreateBallot answers
  std::vector<GUID> synced;
  bool changes = false;  // what SyncResults answers
};

class CRecordingViews final : public CViewServiceStub {
 public:
  int AddRef() override { return 1; }
  int Release() override { return 1; }
  TBaseView* OpenView(CDocument* document, const GUID&, const std::u16string&) override {
    opened.push_back(document);
    return nullptr;
  }
  void SetStatusText(const std::u16string& text, int) override { status.push_back(platform::ToUtf8(text)); }
  std::vector<CDocument*> opened;
  std::vector<std::string> status;
};

}  // namespace lvtest
