/*
 * Turns every action the grammar reports into one labelled line of a growing text, all through one
 * helper that keeps the layout uniform. RecordSemActions drives it: a fresh recorder receives one
 * whole parse, and its text is handed out only if that parse matched.
 */
#include "formula/SemActRecorder.h"

#include <charconv>

#include "formula/LVFormulaGrammer.h"

void SemActRecorder::Line(const char16_t* label, const char16_t* argument) {
  m_stream += label;
  m_stream += argument;
  m_stream += u"\r\n";
}

void SemActRecorder::OnFunction(const char16_t* name) { Line(u"FUNCTION: ", name); }
void SemActRecorder::OnVariable(const char16_t* name) { Line(u"VARIABLE: ", name); }
void SemActRecorder::OnOutputVariable(const char16_t* name) { Line(u"OUTPUT VARIABLE: ", name); }
void SemActRecorder::OnStringLiteral(const char16_t* text) { Line(u"STRING LITERAL: ", text); }

void SemActRecorder::OnConstant(double value) {
  // General notation with six significant digits, as a default-formatted stream writes it.
  char digits[32];
  // to_chars writes no terminating null, so the text is built up to result.ptr. Six significant
  // digits fit easily in 32 characters; 1234567.0 becomes 1.23457e+06.
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 6);
  const std::u16string text(digits, result.ptr);
  Line(u"CONSTANT: ", text.c_str());
}

void SemActRecorder::OnCalcOp(const char16_t* op) { Line(u"CALC_OP: ", op); }
void SemActRecorder::OnParenBegin() { Line(u"PARE_BEGIN: ", u""); }
void SemActRecorder::OnParenEnd() { Line(u"PARE_END: ", u""); }
void SemActRecorder::OnComma() { Line(u"COMMA: ", u""); }
void SemActRecorder::OnLogicalOp(const char16_t* op) { Line(u"LOGICAL_OP: ", op); }

std::u16string RecordSemActions(const char16_t* formula) {
  SemActRecorder recorder;
  // Lines recorded before a failed parse are dropped with the recorder.
  if (!ParseWholeFormula(formula, &recorder)) return u"Parse Error !!!!!!!!!!!!!!!";
  return recorder.GetText();
}
