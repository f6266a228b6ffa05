#pragma once

namespace ui {

// Puts the colour row into the colour sections of the property panels and the interaction list
// into the Interaction tab. Run by every window's start; does its work once.
void installSideWindowParts();

} // namespace ui
