#pragma once

// The desktop's dots per inch as its settings give them: the X resource Xft.dpi (what
// desktops set for high-density screens), read from the display in DISPLAY. 0 when
// there is none or no X display.
float XftDpi();
// Reads "Xft.dpi" from the text of an X resource database; 0 when absent or not a number.
float XftDpiFromResources(const char* resources);
