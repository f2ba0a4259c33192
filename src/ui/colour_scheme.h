// Display facts and widget colours fixed at start-up.
#pragma once

namespace hydrel {

class Console;

struct ColourScheme {
  int MonitorType = 7;   // display type code of the console
  int IsColour = -1;     // -1 colour scheme, 0 monochrome scheme
  int FrameAttr = 49;    // message box and list frames
  int TextAttr = 48;     // message box text, list items
  int HighlightAttr = 31;  // highlighted list item
};

// The scheme for a display type and command line ("/B" anywhere selects the
// monochrome colours).
ColourScheme MakeColourScheme(int monitorType, bool monochromeSwitch);
// The scheme for the console's display type and command line.
ColourScheme MakeColourScheme(const Console& console);

// Display types 1, 2, 4 and 10 are monochrome adapters.
bool IsMonochromeDisplay(int monitorType);

}  // namespace hydrel
