#pragma once
// Evaluation levels of a set of formulas, each of which writes one named output (the name
// and "=" in front of it) and reads variables, some of which other formulas of the set
// write. Evaluating in ascending level puts every formula after those whose outputs it
// reads. Names are compared without regard to case.
//
//   0   the formula reads no variable;
//   1   it reads only variables that no formula of the set writes;
//   k   one more than the highest level among the outputs it reads;
//  -1   it does not parse, reads its own output, lies on a cycle, or reads (directly or
//       through others) an output whose level is -1.
//
// Several formulas may write the same output: the name's inputs are everything any of them
// reads, and all of them get the name's level.
//
// Every formula must carry its output part: without one, the grammar reports a leading
// name as the output (see IFormulaEngine).

#include <string>
#include <vector>

class IFormulaDependencies {
 public:
  // `levels` ends with one entry per formula.
  virtual void ComputeLevels(const std::vector<std::u16string>& formulas, std::vector<int>& levels) = 0;
  virtual void Release() = 0;

 protected:
  ~IFormulaDependencies() = default;
};

class CFormulaDependencies : public IFormulaDependencies {
 public:
  void ComputeLevels(const std::vector<std::u16string>& formulas, std::vector<int>& levels) override;
  void Release() override;
  virtual ~CFormulaDependencies() = default;
};

// A new dependency component, which the caller deletes with Release.
IFormulaDependencies* CreateFormulaDependencies();
