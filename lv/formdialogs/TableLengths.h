#pragma once
// Lengths in the table dialogs of a form: shown in the user's display units ("DisplayUnits"
// under "\General\Display" of the shared settings, read when a dialog is built; inches
// when the setting or the settings service is missing or the number is no unit), held in
// the page as whole horizontal pixels. User-interface thread only.

#include "groundwork/UnitConvert.h"
#include "platform/vcl/Spin.h"

using TDisplayUnits = CUnitConvert::CMeasurementUnits;

TDisplayUnits ReadDisplayUnits();

// The length of a layout-table column or row: 15 pixels to 6.001 inches (so that 6 inches
// typed pass), one decimal, steps of 0.1, a space and the unit's short name after the
// number.
void SetUpTableLengthEdit(vcl::TSpinEdit& edit, TDisplayUnits units);

// `pixels` horizontal pixels expressed in the units.
double PixelsToDisplayUnits(double pixels, TDisplayUnits units);
// The whole number of horizontal pixels that `value` units make, truncated toward zero.
int DisplayUnitsToPixels(double value, TDisplayUnits units);

// The number the spin edit's text shows, its unit text left out, in the user's number
// format; 0 when it is no number. Unlike Value it is not held to the bounds.
double TypedLength(const vcl::TSpinEdit& edit);
