// The engine tells a run's outcome by a tone: the tones a test expects and
// the ones asked for.
#pragma once

#include "platform/win/WinApi.h"

#include <vector>

inline const TBeepRecord Success{1000, 50, 0};
inline const TBeepRecord Failure{700, 50, 0};

// The tones asked for since the last call, without their ticks.
inline std::vector<TBeepRecord> Tones()
{
    std::vector<TBeepRecord> tones = RecordedBeeps();
    for (TBeepRecord& t : tones) t.Tick = 0;
    ClearRecordedBeeps();
    return tones;
}
