// Scale-error compensation: per axis a piecewise-linear table that pairs what
// the linear scale read at a set of calibration points with the true
// (calibrated) positions of those points. Every counter card holds one
// manager and corrects the readings of the axes switched on here.
//
// All tables are in millimetres, whatever unit the position display shows:
// they are recorded from and applied to TCounterCard::Readout, never to
// ReadoutInch.
//
// Compensation files (".ocf") are text, one value per line ended by a line
// feed. For X, Y and Z in turn: the axis flag ("0" or "1"), the number N of
// points, N calibrated values, N ruler readouts. Values are the 32-bit table
// entries written with 12 significant digits. No header, no checksum.
#pragma once

#include "platform/vcl/AnsiString.h"

#include <iosfwd>
#include <vector>

using VectorFloat = std::vector<float>;

// The two tables of the three axes without flags: the working copy of the
// compensation setup form.
struct TOpticalRulerTable {
    VectorFloat CalibratedValues[3];
    VectorFloat RulerReadouts[3];
};

class TOpticalRulerTableManager {
public:
    // Largest number of points a compensation file may announce for one axis;
    // a count above it is taken for a damaged file.
    static constexpr long long MaxFilePoints = 100000;

    TOpticalRulerTableManager() = default;

    // Empties both tables of all three axes; the flags stay.
    void Clear();

    // Replaces the six tables and the ConfiguredAxes flags by the file's;
    // ActiveAxes and StartEnabled stay. A bare file name is taken in the
    // program folder. A file that is missing, unreadable or not a whole
    // compensation file is refused: false, and nothing changes.
    bool LoadFromFile(const AnsiString& fileName);
    // Writes the tables and ConfiguredAxes; a bare file name is taken in the
    // program folder. The file is replaced whole or not at all; false when it
    // could not be written.
    bool SaveToFile(const AnsiString& fileName) const;

    // Reads the three axis blocks. A block that is damaged (a flag other than
    // 0 or 1, a count that is no whole number from 0 to MaxFilePoints, a
    // missing or malformed value) refuses the whole stream: the stream is
    // failed, false is returned and the manager keeps what it held.
    bool ReadFromStream(std::istream& in);
    // Writes the three axis blocks; numbers in the C locale whatever the
    // stream's locale, with 12 significant digits.
    void WriteToStream(std::ostream& out) const;

    // On: each axis's ActiveAxes flag takes its ConfiguredAxes flag. Off: all
    // ActiveAxes flags are cleared. StartEnabled is not touched.
    void SetEnabled(bool on);

    // Corrects a reading of the axis (0, 1 or 2) in place by its table.
    // Readings below the table follow the first segment, readings at or above
    // the last point follow the last segment. The scale's origin stays: at the
    // first ruler readout the result is that readout. An axis with fewer than
    // two points, a segment of (nearly) zero span, a reading that fits no
    // segment and an axis outside 0..2 leave the reading unchanged.
    void Correct(float& value, int axis) const;

    VectorFloat CalibratedValues[3];
    VectorFloat RulerReadouts[3];
    bool ActiveAxes[3] = {false, false, false};
    bool ConfiguredAxes[3] = {false, false, false};
    bool StartEnabled = false;
};
