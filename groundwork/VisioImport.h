#pragma once
// Converting a Visio XML drawing (".vdx") into process maps: one temporary project file per
// page of the drawing, each a copy of the process-map template whose diagram holds that
// page. The caller opens the files and deletes them.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace groundwork {

// A drawing of more pages than this is refused: each page becomes a process map of the
// project, with its own file on the way.
inline constexpr std::size_t kMaxVisioPages = 1'000;

// How an import of a drawing ended.
enum class EVisioImport {
  kConverted,       // at least one page came out
  kNothing,         // unreadable, empty, no pages, over the size, node or shape limits
  kOnlyBackground,  // read whole, but every page is a background page: nothing to convert
  kTooManyPages,    // refused: more than kMaxVisioPages pages; nothing was written
  kCancelled        // the progress answered false; what was written is gone again
};

struct VisioImportResult {
  EVisioImport outcome = EVisioImport::kNothing;
  // The project files written, one per converted page, in page order: the caller's.
  std::vector<std::u16string> files;
  // The number (from 1, in the drawing's order of pages) of the page of each file.
  std::vector<std::size_t> filePages;
  // The numbers (from 1, in the drawing's order of pages) of the pages whose file could not
  // be written.
  std::vector<std::size_t> unwritten;
};

// Told before each page with its number (from 1) and the number of pages of the drawing;
// false stops the import.
using VisioImportProgress = std::function<bool(std::size_t page, std::size_t pages)>;

// The process-map template the conversion fills, installed in the locale resource folder
// beside the program. Without it no drawing can be converted: callers say so to the user.
std::u16string VisioTemplatePath();

// The full paths of the project files written, one per converted page, in page order.
// Empty when nothing was converted (the drawing or the template unreadable, no pages, a
// drawing over the limits of its size, of the nodes of its tree, of its shapes and
// connectors (see VisioImportInternal.h) or of its pages). Each call keeps its own state; nothing is shown to the user.
std::vector<std::u16string> ConvertVisioToProcessMap(const std::u16string& path,
                                                     const std::u16string& templatePath = VisioTemplatePath());

// The same, with the outcome, the pages that could not be written and a progress that may
// stop it.
VisioImportResult ImportVisioDrawing(const std::u16string& path, const std::u16string& templatePath,
                                     const VisioImportProgress& progress = {});

}  // namespace groundwork
