// Small text and display helpers shared by the element classes and the
// forms: angle text in degrees, minutes and seconds, right-aligned number
// text, the key filter of numeric edit fields, and clearing an image.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Types.h"

class TImage;

// The angle (decimal degrees) as "d. m' s'' ": degrees, minutes and seconds
// each truncated toward zero, so the minutes and seconds carry the sign of a
// small negative angle (-0.5 gives "0. -30' 0'' ").
AnsiString FormatDegMinSec(double angle);

// The value in the number pattern; a text shorter than 10 characters gets
// two blanks in front for each character it lacks.
AnsiString FormatPaddedNumber(float value, const AnsiString& pattern);

// Key filter of a numeric edit field holding text: a key set to 0 is
// discarded by the edit. With an empty text every key passes. A second '-'
// after a lone "-" is dropped; after "0" or "-0" any key becomes '.'. Then a
// '.' is dropped when the text has one already, and every key but a digit,
// '-', '.' and backspace is dropped.
void FilterNumericKey(const AnsiString& text, char& key);

// The image's bitmap becomes width x height pixels, all of them the colour.
void ClearImage(TImage* image, int width, int height, TColor color);
