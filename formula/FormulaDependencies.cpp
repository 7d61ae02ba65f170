#include "formula/FormulaDependencies.h"

#include <algorithm>
#include <map>
#include <set>

#include "formula/LVFormulaGrammer.h"
#include "formula/VariableExtractor.h"

namespace {

struct OutputName {
  std::set<std::u16string> inputs;  // union over every formula that writes the name
  std::vector<int> producers;       // indices of those formulas
  std::vector<int> readers;         // outputs of the set that read this one
  int waitingFor = 0;               // outputs of the set it reads whose level is not known yet
  int level = -1;
};

}  // namespace

void CFormulaDependencies::ComputeLevels(const std::vector<std::u16string>& formulas, std::vector<int>& levels) {
  std::map<std::u16string, int> index;  // output name -> position in `names`
  std::vector<OutputName> names;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    CVariableExtractor extractor(true);
    if (!ParseWholeFormula(formulas[i].c_str(), &extractor)) continue;
    const auto [found, added] = index.emplace(extractor.m_strOutput, static_cast<int>(names.size()));
    if (added) names.emplace_back();
    OutputName& name = names[static_cast<std::size_t>(found->second)];
    name.inputs.merge(extractor.m_setVariables);
    name.producers.push_back(static_cast<int>(i));
  }

  levels.assign(formulas.size(), -1);

  // Longest path over the outputs that read each other, in topological order: a name gets
  // its level once every output of the set that it reads has one. Names on a cycle (a name
  // reading itself included) and names that read them are never released and stay -1.
  for (std::size_t n = 0; n < names.size(); ++n) {
    for (const std::u16string& input : names[n].inputs) {
      const auto found = index.find(input);
      if (found == index.end()) continue;  // a variable from outside the set
      names[static_cast<std::size_t>(found->second)].readers.push_back(static_cast<int>(n));
      ++names[n].waitingFor;
    }
  }
  std::vector<int> ready;
  for (std::size_t n = 0; n < names.size(); ++n) {
    if (names[n].waitingFor == 0) ready.push_back(static_cast<int>(n));
  }
  while (!ready.empty()) {
    OutputName& name = names[static_cast<std::size_t>(ready.back())];
    ready.pop_back();
    int level = name.inputs.empty() ? 0 : 1;
    for (const std::u16string& input : name.inputs) {
      const auto found = index.find(input);
      if (found != index.end()) level = std::max(level, names[static_cast<std::size_t>(found->second)].level + 1);
    }
    name.level = level;
    for (int reader : name.readers) {
      if (--names[static_cast<std::size_t>(reader)].waitingFor == 0) ready.push_back(reader);
    }
  }

  for (const OutputName& name : names) {
    for (int producer : name.producers) levels[static_cast<std::size_t>(producer)] = name.level;
  }
}

void CFormulaDependencies::Release() { delete this; }

IFormulaDependencies* CreateFormulaDependencies() { return new CFormulaDependencies; }
