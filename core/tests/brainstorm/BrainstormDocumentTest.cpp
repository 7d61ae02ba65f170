// Brainstorm documents: their ideas, defaults and storage, and a project package holding a
// process map and a brainstorm diagram checked by outside tools.
#include <gtest/gtest.h>

#include <string>

#include "core/brainstorm/BrainstormDocument.h"
#include "core/document/DataStorage.h"
#include "core/globaldata/DataDocument.h"
#include "core/model/XmlStorage2.h"
#include "core/processmap/CatalogInputOutput.h"
#include "core/processmap/FlowActivity.h"
#include "core/processmap/ProcessVariables.h"
#include "core/project/ProjectDocument.h"
#include "core/tests/ContentsXml.h"
#include "core/tests/NotifyRecorder.h"
#include "testkit/TestFiles.h"

namespace brainstorm_document_test {

// Builds brainstorm documents in memory, sends them through the contents XML and back, and checks
// that shared ideas, styles, tags and parent links survive as the same graph. Ideas register
// themselves with the document passed to their constructor, and the document destroys them, which
// is why the tests create them with new and do not delete them. The last test saves a whole
// project to a package and has unzip, xmllint and Python read it independently. Text turns a null
// string into an empty one, so getters can be compared directly.
std::u16string Text(const char16_t* text) { return text ? text : u""; }

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
  // twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(BrainstormDocumentTest, ANewDocument) {
  CBrainstormDocument doc;
  EXPECT_EQ(doc.GetType(), btFishbone);
  EXPECT_EQ(Text(doc.GetTitle()), u"");
  ASSERT_EQ(doc.GetStorages()->GetCount(), 1);
  EXPECT_EQ(doc.GetData(), doc.GetStorages()->GetAt(0));
  EXPECT_EQ(Text(doc.GetData()->GetName()), u"diagram-xml");
  EXPECT_NE(doc.GetCustomHelp(), nullptr);
  EXPECT_EQ(doc.GetIdeas()->GetCount(), 0);
  EXPECT_EQ(doc.GetCQ(), nullptr);
  EXPECT_EQ(doc.GetIdea(u"x"), nullptr);
  EXPECT_EQ(doc.GetIdea(nullptr), nullptr);
  EXPECT_EQ(doc.GetPartCount(), 1u);
  EXPECT_EQ(doc.GetMarkupType(0), ".html");
  // The index makes no difference here: a part number past the single part gets the same type as
  // part 0.
  EXPECT_EQ(doc.GetMarkupType(5), ".html");
  EXPECT_EQ(doc.GetMarkup(0), "");
  // Each call uses up a number, so asking for the next tag is not a harmless read.
  EXPECT_EQ(doc.GetNextTag(), 1);
  EXPECT_EQ(doc.GetNextTag(), 2);
}

TEST(BrainstormDocumentTest, LookupsTitleTypeAndDefaults) {
  CBrainstormDocument doc;
  auto* plain = new CIdea(&doc);
  auto* first = new CIdea(&doc);
  auto* second = new CIdea(&doc);
  first->SetType(CIdea::itCentralQuestion);
  second->SetType(CIdea::itCentralQuestion);
  plain->SetCaption(u"Worn Tools");
  plain->SetName(u"named");
  // With two central questions the one created first is returned.
  EXPECT_EQ(doc.GetCQ(), first);
  // The lookup goes by caption and ignores case; the next check shows that an idea's name is not
  // searched.
  EXPECT_EQ(doc.GetIdea(u"worn TOOLS"), plain);
  EXPECT_EQ(doc.GetIdea(u"named"), nullptr);
  EXPECT_EQ(doc.GetIdea(nullptr), first);  // null is the empty caption, the first one's

  // Creating and filling the ideas may already have marked things dirty, so both flags are cleared
  // to leave the setters below as the one possible cause.
  CRuntimeManager::Instance().SetDirty(false);
  doc.CPersist<CBrainstormDocument>::SetDirty(false);
  CNotifyRecorder<CDocument> heard;
  doc.CSubject<CDocument>::Attach(&heard);
  doc.SetTitle(u"Why scrap?");
  doc.SetTitle(nullptr);
  doc.SetType(btIdeaMap);
  // Title and type are silent setters: they change the value but neither notify observers nor mark
  // the document or the runtime as modified. A caller that needs either must do it itself.
  EXPECT_TRUE(heard.notices.empty());
  EXPECT_FALSE(doc.CPersist<CBrainstormDocument>::IsDirty());
  EXPECT_FALSE(CRuntimeManager::Instance().IsDirty());
  EXPECT_EQ(doc.GetType(), btIdeaMap);
  // The recorder is declared after the document and is destroyed before it, so it is detached
  // while both exist.
  doc.CSubject<CDocument>::Detach(&heard);

  CStyle one, two;
  doc.SetDefaultStyle(CIdea::itIdea, &one);
  doc.SetDefaultStyle(CIdea::itIdea, &two);
  EXPECT_EQ(doc.GetDefaultStyle(CIdea::itIdea), &two);
  EXPECT_EQ(doc.GetDefaultStyle(CIdea::itAffinity), nullptr);
  doc.SetDefaultStyle(CIdea::itAffinity, nullptr);
  EXPECT_EQ(doc.GetDefaultStyle(CIdea::itAffinity), nullptr);
  // Null clears the entry. Both styles are locals that end before the document does, so no default
  // may still refer to them.
  doc.SetDefaultStyle(CIdea::itIdea, nullptr);
}

TEST(BrainstormDocumentTest, ASharedIdeaIsWrittenOnceAndReadAsOneObject) {
  CBrainstormDocument doc;
  doc.SetTitle(u"Scrap");
  // A type other than the btFishbone default, so reading it back proves that it was stored.
  doc.SetType(btCTTree);
  auto* root = new CIdea(&doc);
  root->SetType(CIdea::itCentralQuestion);
  auto* shared = new CIdea(&doc);
  shared->SetCaption(u"Heat");
  root->GetSubIdeas()->Add(shared);
  auto* alone = new CIdea(&doc);  // in no tree
  alone->SetCaption(u"Alone");
  auto* style = new CStyle();
  doc.GetStyles()->Add(style);
  shared->SetStyle(style);
  doc.GetData()->SetUTF8("<Diagram/>");
  const std::string text = SaveToContentsXml(doc);
  EXPECT_EQ(Occurrences(text, "<Caption>Heat</Caption>"), 1u);  // once in full
  // Three ideas in full plus one reference from the root's sub-ideas make four. The trailing space
  // in the pattern keeps a longer tag name from matching.
  EXPECT_EQ(Occurrences(text, "<Idea "), 4u);                   // and once as a reference

  CBrainstormDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, text));
  ASSERT_EQ(loaded.GetIdeas()->GetCount(), 3);
  CIdea* copy = loaded.GetIdea(u"heat");
  ASSERT_NE(copy, nullptr);
  CIdea* cq = loaded.GetCQ();
  ASSERT_NE(cq, nullptr);
  // Identity is compared, not content: the reference must resolve to the object in the document's
  // list, and not to a second copy with the same caption.
  EXPECT_EQ(cq->GetSubIdeas()->GetAt(0), copy);
  EXPECT_EQ(copy->GetParent(), cq);
  EXPECT_EQ(copy->GetDocument(), &loaded);
  EXPECT_EQ(copy->GetStyle(), loaded.GetStyles()->GetAt(0));
  EXPECT_EQ(copy->GetTag(), shared->GetTag());
  EXPECT_EQ(Text(loaded.GetTitle()), u"Scrap");
  EXPECT_EQ(loaded.GetType(), btCTTree);
  EXPECT_EQ(std::string(loaded.GetData()->GetUTF8()), "<Diagram/>");
  // The stored ideas carry tags 1 to 3, so numbering continues after the highest and new ideas
  // cannot collide with loaded ones.
  EXPECT_EQ(loaded.GetNextTag(), 4);
  // The loaded idea follows its loaded style.
  loaded.GetStyles()->Remove(copy->GetStyle());
  EXPECT_EQ(copy->GetStyle(), nullptr);
}

TEST(BrainstormDocumentTest, DestroyingTheDocumentDestroysEveryIdea) {
  CNotifyRecorder<CIdea> heard;
  {
    // The inner scope ends the document's life while the recorder, declared outside, can still
    // receive the final notices.
    CBrainstormDocument doc;
    auto* root = new CIdea(&doc);
    root->GetSubIdeas()->Add(new CIdea(&doc));
    new CIdea(&doc);
    // The loop stops at the null that GetAt returns past the last index. It reaches the root, its
    // child and the idea that is in no tree.
    for (uint32_t i = 0; CIdea* idea = doc.GetIdeas()->GetAt(i); ++i) idea->CSubject<CIdea>::Attach(&heard);
  }
  int destroyed = 0;
  // Kind 1 is the notice of destruction; other kinds that arrive during teardown are left out of
  // the count.
  for (const auto& notice : heard.notices) destroyed += notice.kind == 1;
  EXPECT_EQ(destroyed, 3);
}

// Sub-idea collections may close a loop that no parent link shows (an idea shared below a
// second parent): stored so, the loop is cut where it would close on reading.
TEST(BrainstormDocumentTest, AStoredLoopIsCutOnReading) {
  CBrainstormDocument doc;
  auto* root = new CIdea(&doc);
  auto* child = new CIdea(&doc);
  auto* other = new CIdea(&doc);
  root->SetCaption(u"root");
  child->SetCaption(u"child");
  other->SetCaption(u"other");
  root->GetSubIdeas()->Add(child);
  other->GetSubIdeas()->Add(child);  // the child's parent is now the other idea
  // The child's parent chain now runs to the other idea and ends there, so the ancestor check does
  // not meet root. The collections nevertheless run root, child, root.
  child->GetSubIdeas()->Add(root);   // no ancestor of the child: accepted
  ASSERT_TRUE(child->GetSubIdeas()->Contains(root));

  CBrainstormDocument loaded;
  ASSERT_TRUE(LoadFromContentsXml(loaded, SaveToContentsXml(doc)));
  ASSERT_EQ(loaded.GetIdeas()->GetCount(), 3);
  CIdea* loadedRoot = loaded.GetIdea(u"root");
  CIdea* loadedChild = loaded.GetIdea(u"child");
  // The link from root to child is the one dropped. What remains is other, child, root from top to
  // bottom, which puts root at level 2.
  EXPECT_FALSE(loadedRoot->GetSubIdeas()->Contains(loadedChild));
  EXPECT_EQ(loadedRoot->GetParent(), loadedChild);
  EXPECT_EQ(loadedChild->GetParent(), loaded.GetIdea(u"other"));
  EXPECT_EQ(loadedRoot->GetLevel(), 2);
  EXPECT_FALSE(loadedChild->HasAsParent(loadedRoot));
}

TEST(BrainstormDocumentTest, AProjectPackageWithAMapAndADiagramPassesOutsideChecks) {
  CRuntimeManager::Instance().SetFileVersionAndFormat("3", "20110228");
  const std::string folder = lvtest::ScratchFolder("diagrams");
  const std::string package = lvtest::FreshPath("diagrams/Line 5.lvp");
  {
    CProjectDocument project;
    auto* map = new CFlowDocument();
    project.GetDocs()->Add(map);
    for (const char16_t* caption : {u"Cut", u"Weld", u"Paint"}) {
      auto* activity = new CFlowActivity(map);
      map->GetActivities()->Add(activity);
      activity->SetCaption(caption);
    }
    CCatalogInput* inputs = project.GetDataDoc()->GetCatalogInput();
    auto* input = static_cast<CProcessInput*>(inputs->CreateNewItem());
    // The input refers to its activity by GUID; index 1 is "Weld", so one of three activities has
    // data attached.
    input->SetActivityGUID(map->GetActivities()->GetAt(1)->GetGUID());
    // CreateNewItem and joining the collection are separate steps, and the input is added after
    // its activity is set.
    inputs->AddItemToCollection(input);
    auto* brainstorm = new CBrainstormDocument();
    project.GetDocs()->Add(brainstorm);
    auto* root = new CIdea(brainstorm);
    auto* shared = new CIdea(brainstorm);
    shared->SetCaption(u"Heat");
    root->GetSubIdeas()->Add(shared);
    CXmlStorage2 storage;
    storage.NewDoc();
    project.Save(&storage);
    ASSERT_TRUE(storage.SaveToArchive(package.c_str()));
  }
  // Without the tools the test ends here, having still checked that the package could be saved.
  if (!lvtest::RequireTool("unzip") || !lvtest::RequireTool("xmllint") || !lvtest::RequireTool("python3")) return;
  // The package name contains a space, so the shell needs the quotes.
  const std::string quoted = "'" + package + "'";
  EXPECT_EQ(lvtest::RunCommand("unzip -tq " + quoted).status, 0);
  const std::string contents = folder + "Contents.xml";
  ASSERT_EQ(lvtest::RunCommand("unzip -p " + quoted + " Contents.xml > '" + contents + "'").status, 0);
  EXPECT_EQ(
      lvtest::RunTool("xmllint --nonet --xpath "
                      "'count(//Flowchart/*/FlowActivity[@classtype=\"BDAAE724-D16C-4e4c-A723-E1F1ECCDFF87\"])' '" +
                      contents + "'"),
      "3\n");
  const std::string script = folder + "order.py";
  // The script collects the last four child tags of each activity in a set, so a single tuple
  // means that all three end in the same order. It then counts ideas with the caption "Heat" and
  // elements sharing that idea's oid: 1 and 2, because a reference repeats the oid without the
  // caption.
  lvtest::WriteAll(script,
                   "import sys, xml.etree.ElementTree as E\n"
                   "root = E.parse(sys.argv[1]).getroot()\n"
                   "acts = root.findall('.//FlowActivity')\n"
                   "tails = set(tuple(c.tag for c in a)[-4:] for a in acts)\n"
                   "heat = [i for i in root.iter('Idea') if i.findtext('Caption') == 'Heat']\n"
                   "same = [i for i in root.iter('Idea') if i.get('oid') == heat[0].get('oid')]\n"
                   "print(len(acts), sorted(tails), len(heat), len(same))\n");
  EXPECT_EQ(lvtest::RunTool("python3 '" + script + "' '" + contents + "'"),
            "3 [('Shape', 'SequenceID', 'AutoName', 'AttachedDataItem')] 1 2\n");  // in full once, then by reference
}

}  // namespace brainstorm_document_test
