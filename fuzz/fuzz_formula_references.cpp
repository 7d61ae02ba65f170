// Formula references of a form: the input is a form XML (UTF-8) whose "formula" attributes
// are read into the set of global data the formulas touch, and, as text, a formula whose
// control name is renamed. Checks that a rename to a fresh name and back gives the formula
// again (letter case aside), that cutting a SETDATA formula to its first argument never
// grows it, and that the set is built and asked without fault.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "groundwork/StringUtil.h"
#include "groundwork/XmlUtil.h"
#include "lv/formview/FormulaReferences.h"
#include "platform/base/Utf.h"

namespace {

std::u16string Upper(const std::u16string& text) { return groundwork::ToUpper(text.c_str()); }

void CheckRename(const std::u16string& formula) {
  const std::u16string fresh = u"QQZZ9";
  if (Upper(formula).find(fresh) != std::u16string::npos) return;
  std::u16string renamed = formula;
  RenameIdentifier(renamed, u"Total", fresh);
  RenameIdentifier(renamed, fresh, u"Total");
  FUZZ_CHECK(Upper(renamed) == Upper(formula));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::u16string formula = platform::FromUtf8(input);
  CheckRename(formula);
  FUZZ_CHECK(SetDataFirstArgument(formula).size() <= formula.size());

  groundwork::XmlDocHandle doc(ParseXML(input.c_str(), static_cast<int>(input.size())));
  CGlobalDataAccessedFromFormula accessed;
  accessed.Rebuild(doc.get());
  accessed.IsAffectedBy({{u"{0}", u"type", u"property"}, {u"", u"", u""}});
  return 0;
}
