#pragma once
// Whether a step changed a shape's bound state (its identity, comments, hyperlink, markers,
// properties or data graphics), as the steps of a diagram view's open report it: the open
// writes the chart out only when one of them changed a shape
// (lv/viewbase/DiagramDocumentBinding.h).

enum class EShapeChange { kNone, kChanged };
