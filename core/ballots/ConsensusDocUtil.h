#pragma once
// The scoring texts, the copies and the look-ups of a consensus ballot that live outside
// the document.
//
// CloneDocument uses the process-wide runtime manager: it must not overlap another
// persist operation.

#include <string>

#include "core/ballots/ConsensusDocument.h"
#include "platform/base/Com.h"

class CRespondent;
class CXmlStorage2;

// The score of a cell as the pages show it: hundredths in the user's locale on rating
// ballots ("*" without ratings), a whole number in raw form on the others ("0" without
// votes). Empty for a null document.
std::u16string GetScore(CConsensusDocument* document, CQuestion* criterion, CMatrixItem* candidate);
// The voter's stored answer under exactly the key; "*" (rating ballots) or "0" when empty.
std::u16string GetResponse(CConsensusDocument* document, CRespondent* respondent, const char16_t* key);
// What GetResponse shows for a response text found some other way (null: none found).
std::u16string ResponseText(const CConsensusDocument& document, const char16_t* response);

// A copy that keeps every object GUID, without parent of its own; the caller owns it.
// Null when the source is null or the copy is not a ballot.
CConsensusDocument* CloneDocument(CConsensusDocument* source);
// Replaces the destination's settings and survey with a copy of the source's.
void CloneDocument(CConsensusDocument* source, CConsensusDocument* destination);

// The form GUID a ballot's source names: the text up to the first ":"; the null GUID when
// there is none.
GUID ExtractGUIDFromSource(const char16_t* source);

// The dispersion of the ratings of one cell: the standard deviation over that of the most
// divided answers possible, 0 when all agree, 1 when the voters split between the ends of
// the scale. 0 (after an assertion) when the candidate or choice criterion is unknown.
double GetConsensusThreshold(CConsensusDocument* document, GUID candidate, GUID criterion);

// The votes a group has entered in its input criteria, cast or not. Reading a cell
// without an entry leaves an empty entry behind.
int GetTotalGroupVotes(CConsensusDocument* document);

// Search predicates by object GUID.
class CMatrixItemFindByID {
 public:
  explicit CMatrixItemFindByID(const GUID& id) : m_id(id) {}
  bool operator()(const CMatrixItem* item) const;

 private:
  GUID m_id;
};

class CQuestionFindByID {
 public:
  explicit CQuestionFindByID(const GUID& id) : m_id(id) {}
  bool operator()(const CQuestion* question) const;

 private:
  GUID m_id;
};

// One fragment pass of a ballot: fragment mode with the given runtime flags, the parent
// standing as identity 0 (and, when `parentWritten`, registered as an object already
// written, so that reading resolves it). Every exit leaves fragment mode and clears the
// running objects.
class CBallotFragmentPass {
 public:
  CBallotFragmentPass(int flags, CDocument* parent, bool parentWritten);
  ~CBallotFragmentPass();
  CBallotFragmentPass(const CBallotFragmentPass&) = delete;
  CBallotFragmentPass& operator=(const CBallotFragmentPass&) = delete;
};
