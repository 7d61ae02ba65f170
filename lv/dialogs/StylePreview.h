#pragma once
// The character and graphical previews of a style, shared by the style manager and the
// style defaults dialog: the sample text in the style's font inside a box drawn with the
// style's border and fill, and a rectangle drawn with the same pen and brush.
// User-interface thread only.

#include "platform/vcl/Controls.h"
#include "platform/vcl/ExtCtrls.h"

class CStyle;

// How black (colour 0) is drawn: as a near-black (the style manager, whose canvas treats
// pure black as "no colour") or as it is.
enum class EPreviewBlack { kNearBlack, kAsIs };

// Fills both pictures white and draws the style into them; a null style draws the
// default preview (a default style's sample centred and a plain framed rectangle).
void DrawStylePreviews(vcl::TImage& character, vcl::TImage& graphical, CStyle* style, EPreviewBlack black);

// The bold, italic, underline and strike-out flags of the style as font styles.
vcl::TFontStyles FontStylesOf(const CStyle& style);
