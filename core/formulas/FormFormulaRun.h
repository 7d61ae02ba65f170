#pragma once
// Recalculating the formulas of a form.

class CFormDocument;
class CFormFieldIndex;

// Evaluates every formula field of the form's data XML ("Field" elements with a "formula"
// attribute that is not empty and not "disabled"="true"), in dependency order, so that a
// formula reads the fresh results of the formulas it names. Each result goes into the
// field's value and its "error" attribute (present and empty when the value is good); a
// failed field holds "*". Formulas on a cycle are not evaluated: their fields show
// "Circular dependencies". The cells of a formula column share one evaluation. A form
// without data XML is left alone.
void ExecuteFormula(CFormDocument* form);
// The same with an index of the form's data XML that the caller made and may use again
// after the run (the run changes values only, never which fields there are).
void ExecuteFormula(CFormDocument* form, const CFormFieldIndex& index);
