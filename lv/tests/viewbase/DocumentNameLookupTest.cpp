// Finding a tool of a project by its name, whatever its letter case.

#include <gtest/gtest.h>

#include "core/project/ProjectDocument.h"
#include "core/tasks/TaskDocument.h"
#include "core/team/TeamDocument.h"
#include "lv/viewbase/DocumentNameLookup.h"

// The whole name has to match, so the first word alone finds nothing. The umlaut shows that
// ignoring case reaches beyond the plain Latin letters, and a null name or list gives null.
TEST(DocumentNameLookup, ANameFindsItsDocumentWhateverTheCase) {
  CDocuments documents;
  auto* tasks = new CTaskDocument;
  tasks->SetName(u"Pilot Tasks");
  auto* team = new CTeamDocument;
  team->SetName(u"Ärger-Team");
  documents.Add(tasks);
  documents.Add(team);
  EXPECT_EQ(FindDocumentByName(&documents, CDocumentFindByName(u"pilot tasks")), tasks);
  EXPECT_EQ(FindDocumentByName(&documents, CDocumentFindByName(u"ÄRGER-TEAM")), team);
  EXPECT_EQ(FindDocumentByName(&documents, CDocumentFindByName(u"Pilot")), nullptr);
  EXPECT_EQ(FindDocumentByName(&documents, CDocumentFindByName(nullptr)), nullptr);

  CDocuments empty;
  EXPECT_EQ(FindDocumentByName(&empty, CDocumentFindByName(u"Pilot Tasks")), nullptr);
  // The list type is spelled out because it cannot be deduced from a null pointer.
  EXPECT_EQ(FindDocumentByName<CDocuments>(nullptr, CDocumentFindByName(u"x")), nullptr);
}
