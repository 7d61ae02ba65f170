#pragma once
// The concrete syntax of the formula language.
//
//   formulaText   = [ outputVariable "=" ] expression          (must cover the whole text)
//   expression    = operand { infixOperator operand }          (no precedence: text order)
//   operand       = functionCall | number | variable | stringLiteral   (first match wins)
//   functionCall  = functionName "(" [ expression { "," expression } ] ")"
//   functionName  = [ letter { letter | "_" } ]   (may be empty: a parenthesised group)
//   number        = [ "+" | "-" ] mantissa [ exponent ]
//   variable      = letter { letter | digit | "_" }  |  "[" bracketChar+ "]"
//   stringLiteral = '"' char+ '"'  |  "'" char+ "'"
//
// White space (space, tab, line feed, vertical tab, form feed, carriage return) is
// skipped before every token and at the end. What is recognised is reported to the
// current receiver (IFormulaSemAct) the moment each token matches.
//
// Formula texts come from project files, so the grammar bounds them: a text longer than
// kMaxFormulaLength code units, or one whose calls and groups nest deeper than
// kMaxFormulaNesting, does not parse.

#include <cstddef>

#include "formula/FormulaSemAct.h"

constexpr std::size_t kMaxFormulaLength = 65536;
constexpr int kMaxFormulaNesting = 256;

// Installs the receiver of the parses that follow (null: the actions go nowhere). The
// receiver is one pointer for the whole thread; constructing a grammar object resets it.
void SetSemActReceiver(IFormulaSemAct* receiver);
IFormulaSemAct* GetSemActReceiver();

class CLVFormulaGrammer {
 public:
  struct ParseResult {
    bool hit = false;        // the start rule matched
    bool full = false;       // ... and nothing but white space follows
    std::size_t length = 0;  // code units matched
  };

  // Resets the current receiver to null.
  CLVFormulaGrammer();
  ~CLVFormulaGrammer();
  CLVFormulaGrammer(const CLVFormulaGrammer&) = delete;
  CLVFormulaGrammer& operator=(const CLVFormulaGrammer&) = delete;

  // Phrase-level parse of a NUL-terminated text with the start rule. The rule set is built
  // at the first parse on the thread and shared by later grammar objects.
  ParseResult Parse(const char16_t* text) const;

  struct Rules;

 private:
  mutable Rules* m_pRules = nullptr;
};

// The parse step of every job of the library: a fresh grammar, `receiver` installed, the
// whole text parsed. True only when the whole text matched; the receiver's product is to
// be used only then. Parsing the same text again replays the actions recorded the first
// time instead of running the grammar, which the receiver cannot tell apart. Afterwards no
// receiver is installed.
bool ParseWholeFormula(const char16_t* text, IFormulaSemAct* receiver);
