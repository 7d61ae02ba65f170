#pragma once
// Team members as vCard 3.0 text, one card per member in the order given: UTF-8 without
// a byte-order mark, every line ending in CR LF, no line folding. Lines without a value
// are left out, but BEGIN, VERSION and END.
//
// Values are escaped as vCard 3.0 text: "\", ";", "," and line breaks become "\\", "\;",
// "\," and "\n" in every value and in each component of N, ORG and ADR, so that the
// components stay apart. The comments are written quoted-printable: "=" as "=3D", each
// CR LF as "=0D=0A" and a soft line break; other characters stay as they are.
//
// The address's first line is the street; the rest gives locality, region and postal
// code (its last number word). A rest of number words only gives an empty locality and
// region before the postal code.

#include <string>
#include <vector>

class CTeamMember;

std::string WriteVCard(const CTeamMember& member, const std::u16string& organisation);
std::string WriteVCards(const std::vector<CTeamMember*>& members, const std::u16string& organisation);
