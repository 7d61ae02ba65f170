/*
 * Builds the chain of upgrade steps once, by pairing the format table with the numbered handlers,
 * and applies a stretch of it to one contents document. CasesToRun picks the stretch as indexes
 * and RunUpgradeCases walks exactly those, so a caller can check the same list for null handlers
 * before anything is edited. Each step works on the tree that the step before it left, which makes
 * the table order part of the contract.
 */
#include "upgrade/FileUpgrade.h"

#include <string>

#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "upgrade/UpgradeCases.h"

namespace Upgrade {

namespace {

struct StepFormats {
  int fromFormat;
  int toFormat;
};

// In step order. Each step starts where the one before ended, except that no step leads
// from 20061127 to 20061130: files of those formats continue with step 22.
constexpr StepFormats kSteps[kUpgradeCaseCount] = {
    {2, 20060731},        {20060731, 20060807}, {20060807, 20060816}, {20060816, 20060825}, {20060825, 20060829},
    {20060829, 20060925}, {20060925, 20060926}, {20060926, 20060927}, {20060927, 20060928}, {20060928, 20061006},
    {20061006, 20061013}, {20061013, 20061024}, {20061024, 20061025}, {20061025, 20061030}, {20061030, 20061102},
    {20061102, 20061103}, {20061103, 20061106}, {20061106, 20061110}, {20061110, 20061117}, {20061117, 20061121},
    {20061121, 20061127}, {20061130, 20061204}, {20061204, 20061205}, {20061205, 20061212}, {20061212, 20061218},
    {20061218, 20070122}, {20070122, 20070301}, {20070301, 20070305}, {20070305, 20070314}, {20070314, 20070316},
    {20070316, 20070413}, {20070413, 20070416}, {20070416, 20070420}, {20070420, 20070427}, {20070427, 20070505},
    {20070505, 20070508}, {20070508, 20070509}, {20070509, 20070511}, {20070511, 20070531}, {20070531, 20070606},
    {20070606, 20070608}, {20070608, 20070830}, {20070830, 20070831}, {20070831, 20070901}, {20070901, 20070911},
    {20070911, 20070912}, {20070912, 20070918}, {20070918, 20071012}, {20071012, 20071031}, {20071031, 20071101},
    {20071101, 20071108}, {20071108, 20071221}, {20071221, 20080110}, {20080110, 20080223}, {20080223, 20080224},
    {20080224, 20080410}, {20080410, 20080603}, {20080603, 20080624}, {20080624, 20080627}, {20080627, 20080703},
    {20080703, 20080714}, {20080714, 20080716}, {20080716, 20080912}, {20080912, 20080915}, {20080915, 20090713},
    {20090713, 20100702}, {20100702, 20100712}, {20100712, 20110228},
};

// The package version is 3 from this format on.
constexpr int kFirstVersion3Format = 20070918;

std::u16string Utf16Text(xmlDoc* doc) { return groundwork::FromUtf8(GetXML(doc)); }

}  // namespace

CFileUpgrade::CFileUpgrade() { InitUpgradeCases(); }

CFileUpgrade::~CFileUpgrade() = default;

// The function-local static is constructed on the first call, and that builds the table; a
// completion callback set on it therefore applies to every later run through this object.
CFileUpgrade& CFileUpgrade::Instance() {
  static CFileUpgrade instance;
  return instance;
}

void CFileUpgrade::InitUpgradeCases() {
  cases.reserve(kUpgradeCaseCount);
  for (int step = 1; step <= kUpgradeCaseCount; ++step) {
    // Steps count from 1 and the table from 0: step 22 reads kSteps[21], 20061130 to 20061204.
    // Step 47 is the first to produce 20070918, so it and the later ones get package version 3,
    // while step 46 gets 2.
    const StepFormats& formats = kSteps[step - 1];
    cases.push_back({GetUpgradeCaseHandler(step), formats.fromFormat, formats.toFormat,
                     formats.toFormat >= kFirstVersion3Format ? 3 : 2});
  }
  if (!cases.empty()) {
    minFormat = cases.front().fromFormat;
    maxFormat = cases.back().toFormat;
  }
}

std::vector<std::size_t> CFileUpgrade::CasesToRun(int fileFormat, int targetFormat) const {
  std::vector<std::size_t> run;
  bool started = false;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const CUpgradeCase& step = cases[i];
    // Once set, this stays set. A format between two table entries starts at the next higher
    // fromFormat: 20061001 skips step 10 (from 20060928) and begins with step 11 (from 20061006).
    started = started || step.fromFormat >= fileFormat;
    // Stopping here relies on toFormat rising through the table. From format 2 with target
    // 20060820, step 3 (to 20060816) still runs and step 4 (to 20060825) ends the walk, so the
    // result can lie below the target.
    if (targetFormat != 0 && step.toFormat > targetFormat) break;
    if (started) run.push_back(i);
  }
  return run;
}

void CFileUpgrade::RunUpgradeCases(xmlDoc* contents, groundwork::CZip* package, int fileFormat,
                                   int targetFormat) const {
  for (const std::size_t i : CasesToRun(fileFormat, targetFormat)) {
    const CUpgradeCase& step = cases[i];
    std::u16string before;
    // Serialising the whole document twice per step is costly, so it is done only when a callback
    // will read the texts.
    if (completedCallback) before = Utf16Text(contents);
    if (step.handler) step.handler(contents, package);
    // Stamped after the handler and before the callback, so the "after" text already carries the
    // new format.
    if (xmlNode* root = GetXMLRoot(contents)) {
      SetNodeAttrib(root, "version", std::to_string(step.packageVersion).c_str());
      SetNodeAttrib(root, "format", std::to_string(step.toFormat).c_str());
    }
    if (completedCallback) completedCallback(before.c_str(), Utf16Text(contents).c_str());
  }
}

}  // namespace Upgrade
