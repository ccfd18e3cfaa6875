/*
 * Turns motion and probe calls into text lines for the controller and its replies back into
 * numbers. Lines go out through Send, which records the result code in LastResult, or through
 * Exchange, which does not. Both overwrite the shared Reply buffer, so a reply has to be cut by
 * Value and converted before the next line is sent. Open comes first, since it obtains the
 * Controller handle the other calls pass on. Positions travel as counts and become millimetres by
 * division with Parameters.Ratio.
 */
#include "machine/GalilMotionCard.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/vcl/ProgramFolder.h"
#include "platform/vendor/Dmc32.h"
#include "platform/win/WinApi.h"

namespace {

// Indexed by axis number, in the same order as Places and the axis bits: axis 2 is 'Z', ",," and
// bit 4.
constexpr char Letters[4] = {'X', 'Y', 'Z', 'W'};
// The comma prefixes that address an axis by its place in a list.
constexpr const char* Places[4] = {"", ",", ",,", ",,,"};
// Kept as text because it is pasted straight into the limit lines.
constexpr const char* NoLimit = "2147483647";
constexpr const char* NoReverseLimit = "-2147483647";

bool ValidAxis4(int axis) { return axis >= 0 && axis <= 3; }

// The axis of an axis bit, or -1.
int AxisOfBit(uint8_t bit)
{
    switch (bit) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
    }
}

std::string Text(int32_t value) { return std::to_string(value); }

const char* SkipBlanks(const char* text)
{
    while (*text && std::isspace(static_cast<unsigned char>(*text)))
        ++text;
    return text;
}

}  // namespace

// Stops at the first character after the digits, so " 12.0000" gives 12. On failure value is left
// untouched.
bool GalilLenientInteger(const char* text, int32_t& value)
{
    const char* p = SkipBlanks(text);
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    long long v = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        v = v * 10 + (*p - '0');
        // Lets 2147483648 through, because with a minus sign it is the valid lowest 32-bit value;
        // the check after the negation refuses it when positive. Stopping here also keeps v from
        // overflowing on a long run of digits.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int32_t>::max()) return false;
    value = static_cast<int32_t>(v);
    return true;
}

bool GalilLenientReal(const char* text, double& value)
{
    const char* p = SkipBlanks(text);
    // std::from_chars accepts no leading plus, so it is skipped by hand.
    if (*p == '+') ++p;
    // Digits, a point or a sign must start it: no "inf" or "nan".
    if (!(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == '-')) return false;
    double v = 0.0;
    const auto [end, error] = std::from_chars(p, p + std::strlen(p), v, std::chars_format::general);
    // The finite check is still needed after the test of the first character, since "-inf" passes
    // that test on its minus sign.
    if (error != std::errc() || end == p || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool GalilStrictInteger(const char* text, int32_t& value)
{
    const char* p = SkipBlanks(text);
    const char* end = p + std::strlen(p);
    if (p != end && *p == '+') ++p;
    int32_t v = 0;
    const auto [stop, error] = std::from_chars(p, end, v);
    // Requiring stop to be the end of the text refuses trailing characters: "12" is accepted, "12
    // " and "12.0" are not.
    if (error != std::errc() || stop != end || p == end) return false;
    value = v;
    return true;
}

TGalilMotionCard::~TGalilMotionCard()
{
    Close();
}

int32_t TGalilMotionCard::Exchange(const std::string& line)
{
    // Clearing first means that a line without an answer leaves empty text, not the value of the
    // previous query.
    std::memset(Reply, 0, sizeof Reply);
    return Dmc32Command(Controller, line.c_str(), Reply, OfferedReplySize);
}

bool TGalilMotionCard::Send(const std::string& line)
{
    LastResult = Exchange(line);
    return LastResult == 0;
}

// Returns a pointer into Reply, valid only until the next line is sent. The search for the
// carriage return begins at first, so StateValue, which starts at 1, ignores one at index 0. The
// largest end used is 128, well inside the 640 bytes.
const char* TGalilMotionCard::Value(int first, int last, int end)
{
    int at = end;
    for (int i = first; i <= last; ++i)
        if (Reply[i] == '\r') {
            at = i;
            break;
        }
    Reply[at] = '\0';
    return Reply;
}

// With record false LastResult keeps the code of the last recorded call, which is how the probe
// queries leave it alone.
bool TGalilMotionCard::ReadVariable(const std::string& line, bool record, int32_t& value)
{
    const int32_t result = Exchange(line);
    if (record) LastResult = result;
    return result == 0 && GalilLenientInteger(ProgramValue(), value);
}

bool TGalilMotionCard::Open()
{
    LastResult = Dmc32Open(ControllerNumber, NotifyWindow, &Controller);
    LastResult = Dmc32Clear(Controller);
    LastResult = Dmc32DownloadFile(Controller, ProgramFile(StartupProgram).c_str(), nullptr);
    if (!Send("XQ #G")) return false;
    const DWORD start = GetTickCount();
    for (;;) {
        int32_t ready = 0;
        // An unreadable answer counts as not ready yet, so polling goes on until the time limit.
        // The call blocks its thread meanwhile.
        if (ReadVariable("GOK=", true, ready) && ready == 1) return true;
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32 ms.
        if (GetTickCount() - start >= ReadyTimeoutMs) return false;
        Sleep(ReadyPollMs);
    }
}

bool TGalilMotionCard::Close()
{
    // Has to precede the close, which gives up the handle.
    LastResult = Dmc32Clear(Controller);
    LastResult = Dmc32Close(Controller);
    return LastResult == 0;
}

bool TGalilMotionCard::StopAll()
{
    return Send("STXYZ");
}

bool TGalilMotionCard::StopAxis(int axis)
{
    if (!ValidAxis4(axis)) return false;
    return Send(std::string("ST") + Letters[axis]);
}

bool TGalilMotionCard::JogAxis(int axis, uint8_t direction)
{
    if (!ValidAxis4(axis)) return false;
    static constexpr const char* Negative[4] = {"-_SPX;BGX", ",-_SPY;BGY", ",,-_SPZ;BGZ", ",,,-_SPW;BGW"};
    static constexpr const char* Positive[4] = {"_SPX;BGX", ",_SPY;BGY", ",,_SPZ;BGZ", ",,,_SPW;;BGW"};
    // IniMotor reverses the sense of direction: a non-zero direction jogs negative on a normal
    // axis and positive on a reversed one. The speed is the axis's own _SP value, so X gives
    // "JG-_SPX;BGX" or "JG_SPX;BGX".
    const bool negative = (direction != 0) != Parameters.IniMotor[axis];
    Command = "JG";
    Command += negative ? Negative[axis] : Positive[axis];
    return Send(Command);
}

bool TGalilMotionCard::AreAxesIdle()
{
    // Ends at the first axis not at rest. With four servo axes at rest this costs 4 × 52 = 208
    // exchanges, one motor type query and 51 error readings per axis.
    for (uint8_t bit : {1, 2, 4, 8})
        if (!IsAxisIdle(bit)) return false;
    return true;
}

// Takes exactly one axis bit; a combination such as 3 answers false.
bool TGalilMotionCard::IsAxisIdle(uint8_t axisBits)
{
    const int axis = AxisOfBit(axisBits);
    if (axis < 0) return false;
    static constexpr const char* MotorType[4] = {"MT ?", "MT ,?", "MT ,,?", "MT ,,,?"};
    int32_t type = 0;
    if (!Send(MotorType[axis]) || !GalilLenientInteger(StateValue(), type)) return false;
    // Motor types 1 and -1 are servos, which are judged by position error; other types go on to
    // the status byte.
    if (type == 1 || type == -1) {
        Command = std::string("TE") + Letters[axis];
        for (int reading = 0; reading < AtRestReadings; ++reading) {
            if (!Send(Command) || !GalilStrictInteger(StateValue(), WorkValue)) return false;
            // The limits belong to the rest range: 10 and -10 pass, 11 does not. One reading
            // outside ends the test, so a single pass through zero error is not taken for
            // standstill.
            if (WorkValue > AtRestError || WorkValue < -AtRestError) return false;
        }
        return true;
    }
    int32_t status = 0;
    if (!Send(std::string("TS") + Letters[axis]) || !GalilStrictInteger(StateValue(), status)) return false;
    // Bit 7 of the status byte is the motion bit: 172 means moving, 44 means at rest.
    const int32_t low = status % 256;
    return !(low >= 128 && low <= 255);
}

bool TGalilMotionCard::ZeroAllPositions()
{
    Send("DP0,0,0,0");
    return Send("DE0,0,0,0");
}

bool TGalilMotionCard::ZeroPosition(int axis)
{
    if (!ValidAxis4(axis)) return false;
    // Sets both the commanded and the encoder position in one line; axis 1 gives "DP,0;DE,0".
    Command = std::string("DP") + Places[axis] + "0;DE" + Places[axis] + "0";
    return Send(Command);
}

int TGalilMotionCard::ChangeVectorSpeed(int speed)
{
    Command = "VS" + Text(speed);
    Send(Command);
    return LastResult;
}

void TGalilMotionCard::LineMove(int axisMask, uint8_t, int a, int b, int, int)
{
    if (axisMask < 1 || axisMask > 15) return;
    Command = "LM";
    for (int axis = 0; axis < 4; ++axis)
        if (axisMask & (1 << axis)) Command += Letters[axis];
    // Mask 3 with a = 100 and b = -50 gives "LMXY;LI100,-50;LE;BGS". LE closes the segment list
    // before BGS starts the move.
    Command += ";LI" + Text(a) + "," + Text(b) + ";LE;BGS";
    Send(Command);
}

void TGalilMotionCard::SetAxisParameters(int axis, uint8_t sCurve, int, int driveSpeed, int, int acceleration, int)
{
    if (!ValidAxis4(axis)) return;
    static constexpr const char* Smoothing[4] = {"IT 1;", "IT,1;", "IT,,1;", "IT,,,1;"};
    const std::string place = Places[axis];
    Command = "";
    if (sCurve) Command += Smoothing[axis];
    // Deceleration is set equal to acceleration. Axis 1 with sCurve, speed 5000 and acceleration
    // 20000 gives "IT,1;SP,5000;AC,20000;DC,20000;".
    Command += "SP" + place + Text(driveSpeed) + ";AC" + place + Text(acceleration) + ";DC" + place +
               Text(acceleration) + ";";
    Send(Command);
    // The query replaces both Reply and LastResult, so afterwards LastResult holds its code, not
    // that of the settings line.
    Send("SP?,?,?,?");
}

void TGalilMotionCard::SetVectorParameters(uint8_t sCurve, int, int driveSpeed, int, int acceleration, int)
{
    Command = sCurve ? "VT1;" : "";
    Command += "VS" + Text(driveSpeed) + ";VA" + Text(acceleration) + ";VD" + Text(acceleration);
    Send(Command);
}

// Sends the limits SLF and SLR from Parameters; no position is changed.
void TGalilMotionCard::ZeroXYZPositions()
{
    const TMotionParameters& p = Parameters;
    Command = "FL" + Text(p.SLF[0]) + "," + Text(p.SLF[1]) + "," + Text(p.SLF[2]) + "," + NoLimit + ";BL" +
              Text(p.SLR[0]) + "," + Text(p.SLR[1]) + "," + Text(p.SLR[2]) + "," + NoReverseLimit;
    Send(Command);
}

void TGalilMotionCard::DisableSoftLimits()
{
    Send("FL2147483647,2147483647,2147483647,2147483647;BL-2147483647,-2147483647,-2147483647,-2147483647");
}

bool TGalilMotionCard::MoveAxis(int axis, uint8_t absolute, int target)
{
    if (!ValidAxis4(axis)) return false;
    if (Parameters.IniMotor[axis]) {
        // The lowest int has no positive counterpart, so negating it would overflow.
        if (target == std::numeric_limits<int>::min()) return false;
        target = -target;
    }
    Send("SP?,?,?,?");
    const std::string prefix = absolute ? "PA" : "PR";
    const std::string t = Text(target);
    // The target fills the place of all four axes, but BG names one, so only that axis starts.
    // Relative 500 on axis 0 gives "PR500;PR,500;PR,,500;PR,,,500;BGX".
    Command = prefix + t + ";" + prefix + "," + t + ";" + prefix + ",," + t + ";" + prefix + ",,," + t + ";BG" +
              Letters[axis];
    return Send(Command);
}

void TGalilMotionCard::ChangeAxisSpeed(int axis, int speed)
{
    if (!ValidAxis4(axis)) return;
    Command = std::string("SP") + Letters[axis] + "=" + Text(speed) + ";";
    Send(Command);
}

float TGalilMotionCard::ReadRealPosition(int axis)
{
    if (!ValidAxis4(axis)) return 0.0f;
    double counts = 0.0;
    // The stored value changes only when both the send and the conversion succeed, and it is 0
    // until the first success. With a ratio of 1000, 12500 counts become 12.5 mm.
    if (Send(std::string("TP") + Letters[axis] + ";") && GalilLenientReal(PositionValue(), counts))
        lastRealPosition_[axis] = static_cast<float>(counts / Parameters.Ratio[axis]);
    return lastRealPosition_[axis];
}

int TGalilMotionCard::ReadLogicalPosition(int axis)
{
    if (!ValidAxis4(axis)) return 0;
    int32_t counts = 0;
    if (Send(std::string("RP") + Letters[axis] + ";") && GalilLenientInteger(PositionValue(), counts))
        lastLogicalPosition_[axis] = counts;
    return lastLogicalPosition_[axis];
}

void TGalilMotionCard::SetSoftLimits(int axis, int forward, int reverse)
{
    if (!ValidAxis4(axis)) return;
    Command = std::string("FL") + Places[axis] + Text(forward) + ";BL" + Places[axis] + Text(reverse) + ";";
    Send(Command);
}

bool TGalilMotionCard::StartTouchProbe()
{
    if (Dmc32DownloadFile(Controller, ProgramFile(ProbeProgram).c_str(), nullptr) != 0) return false;
    // The label #PT comes from the file just downloaded, so the download has to succeed first.
    return Exchange("XQ #PT") == 0;
}

bool TGalilMotionCard::StopTouchProbe()
{
    // Replaces the probe program by one that ends at once, then runs it.
    if (Dmc32DownloadText(Controller, ProbeEndProgram, "") != 0) return false;
    return Exchange("XQ #A") == 0;
}

bool TGalilMotionCard::ReadProbeState(uint8_t* pin)
{
    int32_t state = 0;
    if (!pin || !ReadVariable("OK=", false, state)) return false;
    if (state == 1) {
        *pin = 0;
        return false;
    }
    if (state == 0) {
        *pin = 1;
        return true;
    }
    return false;
}

void TGalilMotionCard::ReadProbePosition(float* x, float* y, float* z)
{
    // Variables set by the probe program, in counts; their order matches outputs.
    static constexpr const char* Queries[3] = {"X1=", "Y1=", "Z1="};
    float* outputs[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis) {
        int32_t counts = 0;
        if (!ReadVariable(Queries[axis], false, counts)) return;
        // A null output is skipped, though its query is still sent and can still end the reading.
        if (outputs[axis]) *outputs[axis] = static_cast<float>(counts / Parameters.Ratio[axis]);
    }
}
