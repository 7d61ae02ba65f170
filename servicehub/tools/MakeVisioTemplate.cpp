// Writes the process-map template that the Visio import fills ("Internals/Visio Process
// Map.lvt" of the locale resource folder): a project file in plain XML, of the format this
// program writes, holding one empty process map named "Process Map" with its diagram
// storage. The build runs it; the file is installed with the program.
//
// Usage: lv_make_visio_template <path>. Exit status 0 when the file was written.

#include <cstdio>
#include <string>

#include "core/model/RuntimeManager.h"
#include "core/model/XmlStorage2.h"
#include "core/processmap/FlowActivity.h"
#include "groundwork/StringUtil.h"
#include "servicehub/ProjectServiceInternal.h"
#include "upgrade/Upgrade.h"

namespace {

constexpr char16_t kMapName[] = u"Process Map";

bool WriteTemplate(const char* path) {
  const std::string format = groundwork::ToUtf8(Upgrade::GetLatestFormat());
  CRuntimeManager::Instance().SetFileVersionAndFormat(servicehub::kPackageVersion, format.c_str());
  CFlowDocument map;
  map.SetName(kMapName);
  CXmlStorage2 storage;
  storage.NewDoc();
  {
    // Written as a tool on its own, as the project service saves one.
    servicehub::CFragmentScope fragment(1, nullptr);
    map.Save(&storage);
  }
  return storage.IsValidXml() && storage.SaveToFile(path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <path>\n", argc > 0 ? argv[0] : "lv_make_visio_template");
    return 2;
  }
  try {
    if (WriteTemplate(argv[1])) return 0;
  } catch (...) {
    // Reported below like any other failure.
  }
  std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
  return 1;
}
