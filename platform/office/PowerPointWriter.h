#pragma once
// The package of a presentation (.pptx): the presentation part with one slide master, the
// four layouts and a theme; the slides; a notes master and notes slides where slides have
// notes; the pictures as media parts. Shapes keep the positions of the model, in EMU.

#include "platform/office/Package.h"

namespace office {

class Presentation;

Package PresentationPackage(const Presentation& presentation);

}  // namespace office
