// The brainstorm as the project file stores it, judged by python's XML reader: the ideas'
// parent links form the tree of the stored diagram's connectors, every node's ID is its
// idea's GUID, and the central question's node names exactly the unassigned idea.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "lv/tests/brainstormview/BrainstormViewFixture.h"
#include "platform/vcl/testkit/VclTestKit.h"

using namespace vcl;

// Saves a small brainstorm as XML and lets a Python script work out the idea tree twice, from the
// nested idea elements and from the connectors of the stored diagram, and compare the two.
TEST_F(BrainstormViewTest, TheStoredTreeReadsBackOutsideTheProgram) {
  if (!lvtest::RequireTool("python3")) return;
  TBrainstormView* view = MakeBrainstormView();
  CIdea* cq = Idea(u"Effect", nullptr, CIdea::itCentralQuestion);
  CIdea* people = Idea(u"People", cq, CIdea::itAffinity);
  CIdea* methods = Idea(u"Methods", cq, CIdea::itAffinity);
  Idea(u"Training", people);
  Idea(u"Shifts", people);
  Idea(u"Checklist", methods);
  // Has no parent and gets no node, so it is the one idea the script should find in the unassigned
  // list.
  Idea(u"Loose end");
  // Only the central question is added by hand, yet the script expects a connector for every
  // parent link, so its ideas must come along with it.
  view->AddIdeaNode(nullptr, cq, EPlace::kAfter, nullptr);
  view->CommitEdits(ECommitEdits::kEndEditing);
  CXmlStorage2 storage;
  storage.NewDoc();
  brainstorm.Save(&storage);
  const std::string folder = lvtest::FreshFolder("brainstorm-saved");
  const std::string path = folder + "Contents.xml";
  // The stream is a temporary and closes at the end of the statement, so the file is complete
  // before Python opens it.
  std::ofstream(path) << storage.SaveToText();
  CRuntimeManager::Instance().ClearRunningObjects();
  const std::string script = folder + "check.py";
  // A link of type 1 is a connector's begin, the others its end, and the shared LinkID joins them:
  // "People" under "Effect" must give the same pair in parent and in connectors. An idea is loose
  // when it is in neither as child nor as parent; "Effect" has no parent but begins connectors,
  // which leaves "Loose end".
  std::ofstream(script) << R"PY(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot().find("Brainstorm")
parent, guid = {}, {}
def walk(ideas, above):
    for idea in ideas.findall("Idea"):
        if idea.find("Tag") is None:
            continue
        tag = int(idea.find("Tag").text)
        guid[tag] = idea.get("oid").strip("{}").upper()
        if above is not None:
            parent[tag] = above
        walk(idea.find("Ideas"), tag)
walk(next(root.iter("Ideas")), None)
storage = [s for s in root.iter("Storage") if s.findtext("Name") == "diagram-xml"][0]
diagram = ET.fromstring(storage.findtext("Data").encode())
begins, ends, problems, unassigned = {}, {}, [], None
for shape in diagram.iter("Shape"):
    tag = int(shape.get("Tag"))
    if shape.get("ID") != guid.get(tag):
        problems.append("ID of %d" % tag)
    for link in shape.iter("Link"):
        (begins if link.get("Type") == "1" else ends)[link.get("LinkID")] = tag
    for prop in shape.iter("CustomProp"):
        if prop.get("Name") == "UnassignedList":
            unassigned = prop.text
connectors = {ends[k]: begins[k] for k in ends}
if connectors != parent:
    problems.append("tree %s against connectors %s" % (parent, connectors))
loose = [t for t in guid if t not in parent and t not in connectors.values() and t not in connectors]
if unassigned != ",".join(guid[t] for t in loose):
    problems.append("unassigned %s against %s" % (unassigned, loose))
print("ok" if not problems else "; ".join(problems))
)PY";
  // The script prints its findings joined in one line, so a failure shows what differs.
  EXPECT_EQ(lvtest::RunTool("python3 " + lvtest::ShellQuoted(script) + " " + lvtest::ShellQuoted(path)), "ok\n");
}
