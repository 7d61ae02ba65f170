// Writes the installed templates: every source below the template folder becomes a ".lvt"
// file of the output folder, made and saved by the program's own services exactly as the
// program saves a tool or a project as a template. The sources are all read first: one
// that is damaged fails the run, naming its file, and the output folder keeps what it held.
// ".lvt" files of the output folder that no source makes any more are removed.
//
//   lv_make_templates <template sources> <page gallery> <output folder>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/document/Document.h"
#include "core/project/Phase.h"
#include "core/project/ProjectDocument.h"
#include "lv/tools/TemplateSource.h"
#include "lv/tools/ToolContent.h"
#include "lv/tools/ToolSession.h"
#include "platform/base/Utf.h"
#include "platform/vcl/Forms.h"
#include "servicehub/ProjectService.h"

namespace {

constexpr char kTool[] = "lv_make_templates";
constexpr char16_t kProjectKey[] = u"Project";

using CSources = std::vector<std::unique_ptr<STemplateSource>>;

bool ReadAll(const std::string& folder, CSources& sources) {
  bool ok = true;
  std::set<std::u16string> names;
  for (const std::string& path : ListTemplateSources(folder)) {
    std::string error;
    std::unique_ptr<STemplateSource> source = ReadTemplateSource(path, error);
    if (source && !names.insert(source->name).second) error = path + ": a second template named so";
    if (!error.empty()) source.reset();
    if (!source) {
      std::fprintf(stderr, "%s: %s\n", kTool, error.c_str());
      ok = false;
      continue;
    }
    sources.push_back(std::move(source));
  }
  if (ok && sources.empty()) std::fprintf(stderr, "%s: no template sources in %s\n", kTool, folder.c_str());
  return ok && !sources.empty();
}

const STemplateSource* Find(const CSources& sources, const std::u16string& name) {
  for (const auto& source : sources)
    if (source->name == name) return source.get();
  return nullptr;
}

class CTemplateWriter {
 public:
  CTemplateWriter(CToolSession& session, const CSources& sources, SBuildFolders folders, std::string output)
      : m_session(session), m_sources(sources), m_folders(std::move(folders)), m_output(std::move(output)) {}

  bool Write(const STemplateSource& source) {
    std::string error;
    const bool ok = source.kind == "project" ? WriteProject(source, error) : WriteTool(source, error);
    m_session.CloseProject();
    if (!ok) std::fprintf(stderr, "%s: %s\n", kTool, error.c_str());
    return ok;
  }

 private:
  std::u16string Target(const STemplateSource& source) const {
    return platform::FromUtf8(m_output) + source.name + u".lvt";
  }

  // A tool of the source in the phase, named and keyed as its template makes it.
  CDocument* AddTool(CProjectDocument& project, CPhase& phase, const STemplateSource& source,
                     const std::u16string& name, std::string& error) {
    CDocument* tool = NewToolDocument(source, project);
    if (!tool) {
      error = source.path + ": not a tool template";
      return nullptr;
    }
    m_session.AddTool(phase, tool, name);
    AssignTemplateKey(*tool, source.key);
    return FillTool(*tool, source, m_folders, error) ? tool : nullptr;
  }

  bool WriteTool(const STemplateSource& source, std::string& error) {
    CProjectDocument* project = m_session.NewProject(u"Project");
    if (!project || !project->GetPhases()->GetAt(0)) return Failed(error, source, "no project to hold the tool");
    CDocument* tool = AddTool(*project, *project->GetPhases()->GetAt(0), source, source.name, error);
    if (!tool) return false;
    AssignSummary(*tool, source);
    const int status = m_session.Service().SaveDocAndCustomDataDefToFile(tool, Target(source).c_str(), u"", nullptr);
    return status == fsSaved || Failed(error, source, "the template could not be written");
  }

  // A project source: its phases (the built-in one when it names none), each with the
  // tools of the templates it names.
  bool WriteProject(const STemplateSource& source, std::string& error) {
    if (source.key != kProjectKey) return Failed(error, source, "a project template's key is \"Project\"");
    CProjectDocument* project = m_session.NewProject(u"Project");
    if (!project) return Failed(error, source, "no project");
    const std::vector<_xmlNode*> phases = Children(source.content, "phase");
    if (!phases.empty()) project->GetPhases()->RemoveAll();
    for (_xmlNode* node : phases) {
      CPhase* phase = AddPhase(*project, Attr(node, "name"));
      for (_xmlNode* use : Children(node, "tool")) {
        const STemplateSource* tool = Find(m_sources, Attr(use, "template"));
        if (!tool || tool->kind == "project") return Failed(error, source, "a phase names an unknown tool template");
        const std::u16string name = Attr(use, "name").empty() ? tool->name : Attr(use, "name");
        CDocument* made = AddTool(*project, *phase, *tool, name, error);
        if (!made) return false;
        AssignSummary(*made, *tool);
      }
    }
    AssignSummary(*project, source);
    const int status = m_session.Service().SaveProject(Target(source).c_str(), /*asTemplate=*/true);
    return status == fsSaved || Failed(error, source, "the template could not be written");
  }

  static bool Failed(std::string& error, const STemplateSource& source, const char* why) {
    error = source.path + ": " + why;
    return false;
  }

  CToolSession& m_session;
  const CSources& m_sources;
  SBuildFolders m_folders;
  std::string m_output;
};

// Puts the templates of a complete run in place of the output folder's: each file is
// renamed over its old copy, and templates of earlier builds whose source is gone leave.
bool Publish(const std::string& staging, const std::string& output, const CSources& sources) {
  std::set<std::string> made;
  std::error_code failed;
  for (const auto& source : sources) {
    const std::string name = platform::ToUtf8(source->name) + ".lvt";
    made.insert(name);
    std::filesystem::rename(staging + name, output + name, failed);
    if (failed) {
      std::fprintf(stderr, "%s: cannot put %s into %s\n", kTool, name.c_str(), output.c_str());
      return false;
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(output, failed))
    if (entry.path().extension() == ".lvt" && !made.contains(entry.path().filename().string()))
      std::filesystem::remove(entry.path(), failed);
  return true;
}

std::string AsFolder(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The templates are written into a staging folder beside the output first, so that a run
// that fails leaves the output folder as it was: no half set of templates.
int Make(const std::string& sourceFolder, const std::string& gallery, const std::string& output) {
  CSources sources;
  if (!ReadAll(sourceFolder, sources)) return 1;
  const std::string staging = output + ".staging-" + std::to_string(::getpid()) + "/";
  std::error_code failed;
  std::filesystem::create_directories(staging, failed);
  if (failed) {
    std::fprintf(stderr, "%s: cannot create %s\n", kTool, staging.c_str());
    return 1;
  }
  int result = 0;
  {
    CToolSession session(kTool);
    if (!session.IsOpen()) result = 1;
    CTemplateWriter writer(session, sources, SBuildFolders{sourceFolder, gallery}, staging);
    for (const auto& source : sources)
      if (result == 0 && !writer.Write(*source)) result = 1;
  }
  if (result == 0 && !Publish(staging, output, sources)) result = 1;
  std::filesystem::remove_all(staging, failed);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <template sources> <page gallery> <output folder>\n", kTool);
    return 2;
  }
  // The drawings are made by the diagram control, which needs the toolkit but no screen.
  setenv("QT_QPA_PLATFORM", "offscreen", /*overwrite=*/1);
  vcl::Application->Initialize();
  return Make(AsFolder(argv[1]), AsFolder(argv[2]), AsFolder(argv[3]));
}
