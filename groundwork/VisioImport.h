#pragma once
// Converting a Visio XML drawing (".vdx") into process maps: one temporary project file per
// page of the drawing, each a copy of the process-map template whose diagram holds that
// page. The caller opens the files and deletes them.

#include <string>
#include <vector>

namespace groundwork {

// The process-map template the conversion fills, installed in the locale resource folder
// beside the program. Without it no drawing can be converted: callers say so to the user.
std::u16string VisioTemplatePath();

// The full paths of the project files written, one per converted page, in page order.
// Empty when nothing was converted (the drawing or the template unreadable, no pages, a
// drawing over the limits of its size, of the nodes of its tree or of its shapes and
// connectors: see VisioImportInternal.h). Each call keeps its own state; nothing is shown to the user.
std::vector<std::u16string> ConvertVisioToProcessMap(const std::u16string& path,
                                                     const std::u16string& templatePath = VisioTemplatePath());

}  // namespace groundwork
