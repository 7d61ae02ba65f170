// Hyperlinks as project files store them, checked against an open project, and the
// check that comes before anything opens a link: whatever the texts, the record is set up
// consistently, a stored link is validated without change, and only web and mail
// addresses and existing ordinary files are ever handed to the opener, never as an
// option, never a script or program. Nothing is launched here.
//
// Input: a flags byte, then display text, link, tool name, view GUID text and view hint,
// separated by NUL bytes (UTF-8). "{0}" to "{9}" stand for the braced GUIDs of the
// project's documents.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/catalog/DataDefinitions.h"
#include "core/catalog/ImportLVDSummary.h"
#include "core/document/Hyperlink.h"
#include "core/document/LinkOpener.h"
#include "core/project/ProjectDocument.h"
#include "core/slides/SlideDocument.h"
#include "fuzz/FuzzSupport.h"
#include "groundwork/StringUtil.h"

namespace {

constexpr char kCategories[] =
    "<DataDefinitions><Catalog BuiltIn=\"false\" Type=\"_supplier\" UIName=\"Supplier\" CollectionType=\"1\" "
    "UINamePlural=\"Suppliers\" CanCreate=\"1\" CanDelete=\"1\"><Property PropName=\"_weight\" UIName=\"Weight\" "
    "DataFormat=\"2\" ControlType=\"1\" Min=\"\" Max=\"\" Type=\"\" ReadOnly=\"\" Default=\"\" LongName=\"Weight\"/>"
    "</Catalog></DataDefinitions>";

CProjectDocument* g_project = nullptr;
std::vector<CDocument*> g_documents;
std::vector<GUID> g_ids;  // of the documents, the project's last

void CheckOpening(const std::u16string& link) {
  const CLinkToOpen open = CheckLinkToOpen(link.c_str());
  if (open.target == ELinkTarget::ltRefused) {
    FUZZ_CHECK(open.argv.empty());
    return;
  }
  FUZZ_CHECK(open.argv.size() == 2 && open.argv[0] == "xdg-open");
  const std::string& target = open.argv[1];
  FUZZ_CHECK(!target.empty() && target[0] != '-');
  for (unsigned char c : target) FUZZ_CHECK(c >= 0x20 && c != 0x7F);
  if (open.target == ELinkTarget::ltFile) {
    FUZZ_CHECK(target[0] == '/');
    FUZZ_CHECK(!IsLauncherFileType(groundwork::FromUtf8(target)) && !IsLauncherFileType(link));
  } else {
    std::string scheme = target.substr(0, 8);
    for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    FUZZ_CHECK(scheme.rfind("http://", 0) == 0 || scheme.rfind("https://", 0) == 0 || scheme.rfind("mailto:", 0) == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_project = new CProjectDocument();
  g_project->SetName(u"Linked");
  for (const char16_t* name : {u"Charter", u"Findings", u"Deck"}) {
    auto* tool = new CSlideDocument();
    tool->SetName(name);
    g_project->GetDocs()->Add(tool);
    g_documents.push_back(tool);
    g_ids.push_back(tool->GetPersistID());
  }
  auto* phase = new CPhase();
  phase->SetName(u"Define");
  g_project->GetPhases()->Add(phase);
  phase->GetDocs()->Add(g_documents[0]);
  phase->GetDocs()->Add(g_documents[1]);
  g_project->GetProjectDocs()->Add(g_documents[2]);
  g_documents.push_back(g_project);
  g_ids.push_back(g_project->GetPersistID());
  CImportLVDSummary summary;
  LoadLVD(g_project, kCategories, &summary);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size > (1 << 14)) return 0;
  fuzz::Reader in(data, size);
  const uint8_t flags = in.Byte();
  std::u16string texts[5];
  for (std::u16string& text : texts) text = fuzz::WithGuids(groundwork::FromUtf8(in.Text()), g_ids);
  const auto& [display, link, tool, view, hint] = texts;

  CHyperlink hyperlink;
  hyperlink.SetToolViewHint(hint.c_str());
  CDocument* context = flags & 1 ? nullptr : g_documents[(flags >> 1) % g_documents.size()];
  hyperlink.SetupHyperlink(display.c_str(), link.c_str(), context);
  FUZZ_CHECK(std::u16string(hyperlink.GetToolViewHint()) == hint);
  if (link.empty()) FUZZ_CHECK(!hyperlink.IsEnabled() && *hyperlink.GetLink() == 0);
  if (hyperlink.GetType() == CHyperlink::htExternal) FUZZ_CHECK(*hyperlink.GetToolName() == 0);
  (void)hyperlink.GetCustomUIName(hint.c_str(), g_project);

  std::u16string result = u"unchanged";
  const int verdict = ValidateHyperlinks(link.c_str(), tool.c_str(), view.c_str(), hint.c_str(),
                                         flags & 0x80 ? nullptr : g_project, result);
  FUZZ_CHECK(verdict >= 0 && verdict <= 3);
  if (verdict == 0) FUZZ_CHECK(result == u"unchanged");

  CheckOpening(link);
  CheckOpening(hyperlink.GetLink());
  return 0;
}
