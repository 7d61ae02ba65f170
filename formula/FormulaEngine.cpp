#include "formula/FormulaEngine.h"

#include <memory>
#include <string_view>

#include "formula/CalcBuilder.h"
#include "formula/FormulaValidator.h"
#include "formula/FormulaValueImp.h"
#include "formula/LVFormulaGrammer.h"
#include "formula/TextKeyedMap.h"
#include "formula/VariableExtractor.h"

namespace {
IFormulaValues* SingleMissing(int code) {
  auto* result = new CFormulaValues;
  result->AddMissing(u"", code);
  return result;
}

// Built trees of the formulas evaluated on this thread, by text. A tree depends on the
// text alone (the host is bound for each evaluation), so a text seen again is neither
// parsed nor built again. Texts up to this length are kept; the store is emptied when it
// holds too many trees or too many units in all.
constexpr std::size_t kTreeTextLimit = 2048;
constexpr std::size_t kTreeEntries = 512;
constexpr std::size_t kTreeUnits = 16384;

struct TreeStoreOfThread {
  TextKeyedMap<std::unique_ptr<CalcBuilder>> trees;
  std::size_t units = 0;
  // The tree used last, with its text: a formula evaluated row after row finds it without
  // hashing its text.
  const std::u16string* lastText = nullptr;
  CalcBuilder* lastTree = nullptr;
  // Evaluations in progress: only the outermost one uses the store, so that no tree is
  // evaluated twice at once or dropped while it evaluates.
  int depth = 0;
};

TreeStoreOfThread& TreeStore() {
  thread_local TreeStoreOfThread store;
  return store;
}

class CDepth {
 public:
  explicit CDepth(int& depth) : m_depth(depth) { ++m_depth; }
  CDepth(const CDepth&) = delete;
  CDepth& operator=(const CDepth&) = delete;
  ~CDepth() { --m_depth; }

 private:
  int& m_depth;
};

// Evaluates a built tree against `host` and leaves it bound to no host.
IFormulaValues* EvaluateTree(CalcBuilder& builder, IFormulaHost* host) {
  struct Unbind {
    CalcBuilder& builder;
    ~Unbind() { builder.BindHost(nullptr); }
  } unbind{builder};
  builder.BindHost(host);
  return builder.GetResult();
}

}  // namespace

IFormulaValues* CFormulaEngine::Evaluate(const char16_t* formula, IFormulaHost* host) {
  if (formula == nullptr || host == nullptr) return nullptr;
  if (*formula == 0) return SingleMissing(101);

  TreeStoreOfThread& store = TreeStore();
  const std::u16string_view text(formula);
  const bool remember = store.depth == 0 && text.size() <= kTreeTextLimit;
  const CDepth depth(store.depth);
  if (remember) {
    if (store.lastTree && FormulaTextEqual{}(*store.lastText, text)) return EvaluateTree(*store.lastTree, host);
    if (auto found = store.trees.find(text); found != store.trees.end()) {
      store.lastText = &found->first;
      store.lastTree = found->second.get();
      return EvaluateTree(*store.lastTree, host);
    }
  }

  auto builder = std::make_unique<CalcBuilder>();
  builder->SetHost(host);
  if (!ParseWholeFormula(formula, builder.get())) return SingleMissing(100);
  if (!remember) return builder->GetResult();

  const std::size_t units = builder->GetUnitCount();
  // The text limit keeps a single tree well below the unit bound.
  if (store.trees.size() >= kTreeEntries || store.units + units > kTreeUnits) {
    store.lastText = nullptr;
    store.lastTree = nullptr;
    store.trees.clear();
    store.units = 0;
  }
  store.units += units;
  const auto kept = store.trees.emplace(std::u16string(text), std::move(builder)).first;
  store.lastText = &kept->first;
  store.lastTree = kept->second.get();
  return EvaluateTree(*store.lastTree, host);
}

int CFormulaEngine::Validate(const char16_t* formula, IFormulaValidatorHost* host, std::u16string& errorText) {
  CValidatorBuilder builder;
  builder.SetHost(host);
  if (!ParseWholeFormula(formula, &builder)) return 1;
  return builder.GetResult(errorText);
}

void CFormulaEngine::GetVariables(const char16_t* formula, std::set<std::u16string>& variables) {
  CVariableExtractor extractor(false);
  if (ParseWholeFormula(formula, &extractor)) variables = std::move(extractor.m_setVariables);
}

void CFormulaEngine::Release() { delete this; }

IFormulaEngine* CreateFormulaEngine() { return new CFormulaEngine; }
