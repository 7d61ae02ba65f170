#pragma once
// The team view's clipboard content "CLV Team Format": the copied members as the text of
// an object-storage XML fragment in which the team document is identity 0.
//
// Any program can put text under that format, so the reader treats it as outside input:
// text above kMaxTeamClipboardBytes or that does not parse gives nothing; objects of any
// class other than CTeamMember are read past and freed; at most kMaxPastedTeamMembers
// members are read. An error of the storage mid-way keeps the members read before it.
// Read members have new object GUIDs and are in no collection yet. Fragment mode is left
// on every path. User-interface thread only (the process-wide runtime manager).

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CTeamDocument;
class CTeamMember;

inline constexpr std::size_t kMaxTeamClipboardBytes = std::size_t(64) << 20;
inline constexpr std::size_t kMaxPastedTeamMembers = 100000;

// The members in the given order; the document (may be null) is written as identity 0.
std::string WriteTeamFragment(CTeamDocument* document, const std::vector<CTeamMember*>& members);
std::vector<std::unique_ptr<CTeamMember>> ReadTeamFragment(std::string_view text, CTeamDocument* document);
