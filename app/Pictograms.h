// The program's own pictures for menus, tool bars and buttons: small
// pictograms kept as drawing programs on a 100 x 100 grid, drawn at any size
// by one routine, and the table of which pictograms fill which image list.
#pragma once

#include <string_view>

class TBitmap;
class TImageList;

// Draws the named pictogram on a white bitmap of size x size pixels; false
// (and a blank picture) for a name without a pictogram.
bool DrawPictogram(std::string_view name, int size, TBitmap& bitmap);

// Fills the image list named by its component name with its pictograms at
// the list's size (white is transparent); false for a list without a table.
bool FillImageList(std::string_view listName, TImageList& list);
