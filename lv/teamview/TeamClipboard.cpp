/*
 * Turns team members into fragment text and back through the shared fragment helpers; ownership of
 * the members read passes to the caller.
 */
#include "lv/teamview/TeamClipboard.h"

#include "core/model/PersistError.h"
#include "core/team/TeamDocument.h"
#include "core/team/TeamMember.h"
#include "lv/viewbase/FragmentPass.h"

std::string WriteTeamFragment(CTeamDocument* document, const std::vector<CTeamMember*>& members) {
  return WriteFragment(document, members);
}

std::vector<std::unique_ptr<CTeamMember>> ReadTeamFragment(std::string_view text, CTeamDocument* document) {
  std::vector<std::unique_ptr<CTeamMember>> members;
  CXmlStorage2 storage;
  if (!document || text.empty() || text.size() > kMaxTeamClipboardBytes ||
      !storage.LoadFromText(std::string(text).c_str()))
    return members;
  CFragmentPass pass(*document, CFragmentPass::EReading::kYes);
  CRuntimeManager& manager = CRuntimeManager::Instance();
  try {
    // The count covers only the members kept: an object that comes back null is skipped without
    // using up the limit.
    while (storage.NextToken() == 2 && members.size() < kMaxPastedTeamMembers) {
      const std::string type = manager.ReadType(&storage);
      if (std::unique_ptr<CTeamMember> member = ReadFragmentObject<CTeamMember>(storage, type))
        members.push_back(std::move(member));
    }
  } catch (const CPersistError&) {
  }
  // After a caught error this is the shorter list, not an empty one.
  return members;
}
