#include "ui/colour_scheme.h"

#include <string>

#include "ui/console.h"

namespace hydrel {

// Only the colour adapters (3, 5 to 9 and 11) get the colour scheme; the
// monochrome ones (1, 2, 4, 10) and any code outside the table do not.
bool IsMonochromeDisplay(int monitorType) {
  switch (monitorType) {
    case 3: case 5: case 6: case 7: case 8: case 9: case 11:
      return false;
    default:
      return true;
  }
}

ColourScheme MakeColourScheme(int monitorType, bool monochromeSwitch) {
  ColourScheme scheme;
  scheme.MonitorType = monitorType;
  const bool colour = !IsMonochromeDisplay(monitorType) && !monochromeSwitch;
  if (colour) {
    scheme.IsColour = -1;
    scheme.FrameAttr = 49;      // blue on cyan
    scheme.TextAttr = 48;       // black on cyan
    scheme.HighlightAttr = 31;  // bright white on blue
  } else {
    scheme.IsColour = 0;
    scheme.FrameAttr = 112;     // black on light grey
    scheme.TextAttr = 112;
    scheme.HighlightAttr = 15;  // bright white on black
  }
  return scheme;
}

ColourScheme MakeColourScheme(const Console& console) {
  return MakeColourScheme(console.DisplayType(),
                          console.CommandLine().find("/B") != std::string::npos);
}

}  // namespace hydrel
