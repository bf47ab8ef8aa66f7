/*
 * Puts the face colour in the Button role through SharedPalette::setColour.
 */
#include "platform/gui/FaceButton.h"

#include "platform/gui/SharedPalette.h"

void FaceButton::setFace(const QColor &colour) { SharedPalette::setColour(this, QPalette::Button, colour); }
