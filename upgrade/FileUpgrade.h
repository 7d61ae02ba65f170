#pragma once
// The chain of upgrade steps and the runner that applies it to one contents document.
// Each step turns the project XML of one format into that of the next; the table lists
// them in order with the format each starts from and produces.

#include <libxml/tree.h>

#include <vector>

#include "upgrade/Upgrade.h"

namespace groundwork {
class CZip;
}

namespace Upgrade {

// A step: edits the contents document (root "Package") in place; may add parts to the new
// package, which already holds the related documents and gets "Contents.xml" after the
// last step. Steps report nothing.
using UpgradeCaseHandler = void (*)(xmlDoc* contents, groundwork::CZip* package);

class CFileUpgrade {
 public:
  struct CUpgradeCase {
    UpgradeCaseHandler handler;
    int fromFormat;
    int toFormat;
    int packageVersion;  // written to "version" with toFormat
  };

  CFileUpgrade();
  ~CFileUpgrade();
  CFileUpgrade(const CFileUpgrade&) = delete;
  CFileUpgrade& operator=(const CFileUpgrade&) = delete;

  // The library's one object, built on first use.
  static CFileUpgrade& Instance();

  int GetMinFormat() const { return minFormat; }
  int GetMaxFormat() const { return maxFormat; }
  const std::vector<CUpgradeCase>& GetCases() const { return cases; }
  void SetCompletedCallback(UpgradeCompletedCallback callback) { completedCallback = callback; }

  // Runs every step from the first whose fromFormat >= fileFormat, stopping before the
  // first step whose toFormat exceeds targetFormat (0: no limit). After each step that ran,
  // the root gets the step's "version" and "format", and the callback (when set) the text
  // before and after. An exception of a step leaves the document with the edits so far.
  void RunUpgradeCases(xmlDoc* contents, groundwork::CZip* package, int fileFormat, int targetFormat) const;
  // The steps that RunUpgradeCases would run for these formats, as indexes into GetCases().
  std::vector<std::size_t> CasesToRun(int fileFormat, int targetFormat) const;

 private:
  void InitUpgradeCases();

  std::vector<CUpgradeCase> cases;
  int minFormat = 0;
  int maxFormat = 0;
  UpgradeCompletedCallback completedCallback = nullptr;
};

}  // namespace Upgrade
