/*
 * Checks TIniFile through real files in a temporary folder: tests put text on disk or write
 * through the object, then compare the values read and the exact bytes left behind. Several rules
 * run through them. Reads fall back to the caller's default, every write reaches the file at once,
 * lines that a write does not concern stay as they are, and a write that cannot be done throws
 * EIniFileException and leaves no trace in later reads. The last tests settle which folder a
 * relative or stored Windows path means.
 */
#include "platform/vcl/Classes.h"
#include "platform/vcl/IniFiles.h"

#include "support/DravoHome.h"
#include "support/TempFolder.h"
#include "support/WithoutReadRight.h"

#include <cfloat>
#include <clocale>
#include <fstream>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Joins the items with a bar so that a whole list, its order included, is compared in one
// expectation; an empty list gives an empty string.
std::string Lines(const TStrings& list)
{
    std::string out;
    for (int i = 0; i < list.Count(); ++i) out += (i ? "|" : "") + list[i].str();
    return out;
}

}  // namespace

// Each test gets its own empty folder, and the file does not exist until the test or a write
// creates it. Given and OnDisk go round TIniFile, so the bytes themselves can be set and checked.
class IniFile : public ::testing::Test {
protected:
    TempFolder dir;
    // Initialised from dir, so it must stay declared after it: members are set up in the order of
    // declaration.
    std::string path = dir / "Dravo.INI";
    void Given(const std::string& text) { TempFolder::Write(path, text); }
    std::string OnDisk() const { return TempFolder::Read(path); }
};

TEST_F(IniFile, WritesEachValueKindAsWindowsDoesAndReadsItBack)
{
    TIniFile ini{AnsiString(path)};
    ini.WriteInteger("MainForm", "IniLanguage", 1);
    ini.WriteBool("MainForm", "DeleteAllObjects", true);
    ini.WriteBool("CrossAxis", "bVirtual", false);
    ini.WriteFloat("MyMeasureUI", "VsDist", 20.5);
    ini.WriteString("MainForm", "Caption", "Dravo Kerno ");
    // Caption was written last but joins the other MainForm keys, since a key goes to its section
    // and not to the end of the file. Sections are parted by one blank line, and the blank after
    // "Kerno" survives.
    EXPECT_EQ(OnDisk(),
              "[MainForm]\r\nIniLanguage=1\r\nDeleteAllObjects=1\r\nCaption=Dravo Kerno \r\n\r\n"
              "[CrossAxis]\r\nbVirtual=0\r\n\r\n"
              "[MyMeasureUI]\r\nVsDist=20.5\r\n");
    EXPECT_EQ(ini.ReadInteger("MainForm", "IniLanguage", 0), 1);
    EXPECT_TRUE(ini.ReadBool("MainForm", "DeleteAllObjects", false));
    EXPECT_FALSE(ini.ReadBool("CrossAxis", "bVirtual", true));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("MyMeasureUI", "VsDist", 0), 20.5);
    EXPECT_EQ(ini.ReadString("MainForm", "Caption", ""), "Dravo Kerno ");
    EXPECT_EQ(ini.FileName(), path.c_str());
}

TEST_F(IniFile, MissingFileReadsAsEmptyAndIsNotCreatedByReading)
{
    TIniFile ini{AnsiString(path)};
    EXPECT_EQ(ini.ReadString("KERNEL", "Name", "none"), "none");
    EXPECT_EQ(ini.ReadInteger("MainForm", "TimerInterval", 150), 150);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("KERNEL", "RulerResolution", 0.001), 0.001);
    EXPECT_TRUE(ini.ReadBool("KERNEL", "RulerSignX", true));
    EXPECT_FALSE(ini.SectionExists("KERNEL"));
    TStringList sections;
    // A leftover item shows that ReadSections empties the list even when there is no file to read.
    sections.Add("stale");
    ini.ReadSections(&sections);
    EXPECT_EQ(sections.Count(), 0);
    // Removing something from a missing file must neither throw nor create the file.
    ini.EraseSection("KERNEL");
    ini.DeleteKey("KERNEL", "Name");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(IniFile, MatchesSectionsAndKeysWithoutCaseAndKeepsTheFilesSpelling)
{
    Given("[Kernel]\r\nCounterCardType=1\r\n");
    TIniFile ini{AnsiString(path)};
    EXPECT_EQ(ini.ReadInteger("KERNEL", "countercardtype", 0), 1);
    // Only the value changes; the section and the key keep the spelling found in the file, not the
    // one passed in.
    ini.WriteInteger("kernel", "COUNTERCARDTYPE", 2);
    EXPECT_EQ(OnDisk(), "[Kernel]\r\nCounterCardType=2\r\n");
}

TEST_F(IniFile, ManyKeysOfOneSectionGoInAsSingleWritesWouldPutThem)
{
    Given("[Kernel]\r\nCounterCardType=1\r\n\r\n[Other]\r\nA=1\r\n");
    TIniFile ini{AnsiString(path)};
    // The key already present is replaced where it stands, in spite of its different case. The two
    // new ones follow it in the order given, before the blank line that ends the section.
    ini.WriteStrings("KERNEL", {{"RulerSignX", "0"}, {"countercardtype", "3"}, {"RulerSignY", "1"}});
    // A new section goes to the end after a blank line, and the line break inside "b\nc" becomes a
    // blank.
    ini.WriteStrings("New", {{"K0", "a"}, {"K1", "b\nc"}});
    EXPECT_EQ(OnDisk(), "[Kernel]\r\nCounterCardType=3\r\nRulerSignX=0\r\nRulerSignY=1\r\n\r\n[Other]\r\nA=1\r\n"
                        "\r\n[New]\r\nK0=a\r\nK1=b c\r\n");
    std::filesystem::remove(path);
    // A folder now stands at the path, so the file cannot be written and the call has to throw.
    std::filesystem::create_directory(path);
    EXPECT_THROW(ini.WriteStrings("New", {{"K0", "a"}}), EIniFileException);
}

TEST_F(IniFile, KeyWithATrailingBlankIsAKeyOfItsOwn)
{
    // The key is everything up to the equals sign, trailing blank included. Trimming it would
    // merge these two entries and let one overwrite the other.
    Given("[KERNEL]\r\nOpticalComp =1\r\nOpticalComp=0\r\n");
    TIniFile ini{AnsiString(path)};
    EXPECT_TRUE(ini.ReadBool("KERNEL", "OpticalComp ", false));
    EXPECT_FALSE(ini.ReadBool("KERNEL", "OpticalComp", true));
    ini.WriteBool("KERNEL", "OpticalComp ", false);
    ini.WriteBool("KERNEL", "OpticalComp", true);
    EXPECT_EQ(OnDisk(), "[KERNEL]\r\nOpticalComp =0\r\nOpticalComp=1\r\n");
}

TEST_F(IniFile, TakesValuesAfterTheEqualsSignWithoutLeadingBlanks)
{
    Given("[S]\r\n"
          "Plain=abc\r\n"
          "Padded=   two words  \r\n"
          "Formula==a=b\r\n"
          "  Indented = 5\r\n"
          "Empty=\r\n"
          "; Commented=1\r\n"
          "NoEquals\r\n"
          "\tTabbed=\tx\r\n");
    TIniFile ini{AnsiString(path)};
    // A key loses its leading blanks but keeps trailing ones, which is why "Indented " is found
    // and "Indented" is not. A value likewise loses only leading blanks, and the line is split at
    // its first equals sign, so Formula reads "=a=b".
    struct Case { const char* key; const char* value; };
    const Case cases[] = {
        {"Plain", "abc"},     {"Padded", "two words  "}, {"Formula", "=a=b"}, {"Indented ", "5"},
        {"Indented", "<default>"}, {"Empty", ""},       {"; Commented", "<default>"}, {"Commented", "<default>"},
        {"NoEquals", "<default>"}, {"Tabbed", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(ini.ReadString("S", c.key, "<default>"), c.value) << c.key;
    // An empty value is still a value: the read gives "" and not the default. A line without an
    // equals sign is no key at all.
    EXPECT_TRUE(ini.ValueExists("S", "Empty"));
    EXPECT_FALSE(ini.ValueExists("S", "NoEquals"));
}

TEST_F(IniFile, ReadsIntegersInDecimalOrHexAndTheDefaultForAnythingElse)
{
    struct Case { const char* text; int value; };
    // The default of -1 marks a refused text, as no text here stands for -1. Trailing blanks are
    // accepted, but a partly numeric text such as "12abc" is refused whole, and 99999999999 does
    // not fit in an int.
    const Case cases[] = {
        {"42", 42},    {"-7", -7},    {"0x1A", 26}, {"0XFF", 255}, {"$ff", 255}, {"8  ", 8},
        {"12abc", -1}, {"1.5", -1},   {"", -1},     {"0x", -1},    {"99999999999", -1}, {"--3", -1},
    };
    for (const Case& c : cases) {
        Given(std::string("[MainForm]\r\nValue=") + c.text + "\r\n");
        EXPECT_EQ(TIniFile(AnsiString(path)).ReadInteger("MainForm", "Value", -1), c.value) << '"' << c.text << '"';
    }
}

TEST_F(IniFile, ReadsBoolsAsIntegersWhereAnythingButZeroIsTrue)
{
    struct Case { const char* text; bool whenDefaultFalse; bool whenDefaultTrue; };
    // A text that is no integer, "true" included, yields the default. Reading with both defaults
    // tells that apart from a real true or false.
    const Case cases[] = {
        {"1", true, true}, {"0", false, false}, {"5", true, true},     {"-1", true, true},
        {"0x0", false, false}, {"yes", false, true}, {"true", false, true}, {"", false, true},
    };
    for (const Case& c : cases) {
        Given(std::string("[CrossAxis]\r\nbScaleShow=") + c.text + "\r\n");
        TIniFile ini{AnsiString(path)};
        EXPECT_EQ(ini.ReadBool("CrossAxis", "bScaleShow", false), c.whenDefaultFalse) << c.text;
        EXPECT_EQ(ini.ReadBool("CrossAxis", "bScaleShow", true), c.whenDefaultTrue) << c.text;
    }
}

TEST_F(IniFile, FloatsUseAPointWhateverTheUsersLocale)
{
    // The text is copied because setlocale returns storage that a later call may overwrite.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    TIniFile ini{AnsiString(path)};
    ini.WriteFloat("Calibration", "InitialPointX", -12.3456789012345);
    ini.WriteFloat("Calibration", "InitialPointY", 1e-7);
    const std::string onDisk = OnDisk();
    const double x = ini.ReadFloat("Calibration", "InitialPointX", 0);
    Given("[Calibration]\r\nA=1,5\r\nB= 2.25\r\nC=1e3\r\n");
    // Values are only collected here and checked later, so that the locale is back in place before
    // anything can end the test.
    const double a = ini.ReadFloat("Calibration", "A", -1), b = ini.ReadFloat("Calibration", "B", -1),
                 c = ini.ReadFloat("Calibration", "C", -1);
    // The locale belongs to the whole process; left on German it would reach the tests that
    // follow. It is restored before the skip for the same reason.
    std::setlocale(LC_ALL, saved.c_str());
    if (!german) GTEST_SKIP() << "no German locale here";
    // The small number is written with a capital E and no padding in the exponent, and the first
    // one keeps its 15 digits.
    EXPECT_EQ(onDisk, "[Calibration]\r\nInitialPointX=-12.3456789012345\r\nInitialPointY=1E-7\r\n");
    EXPECT_DOUBLE_EQ(x, -12.3456789012345);
    EXPECT_EQ(a, -1) << "a comma is no decimal point";
    EXPECT_EQ(b, 2.25);
    EXPECT_EQ(c, 1000);
}

TEST_F(IniFile, EveryWriteIsInTheFileAtOnceForEveryReader)
{
    // Two objects on one file stand for two parts of the program. Had either kept its own copy of
    // the contents, its next write would wipe out the other's key.
    TIniFile first{AnsiString(path)}, second{AnsiString(path)};
    // This read comes before the file exists, so the next read by the same object shows that the
    // empty result was not kept.
    EXPECT_EQ(second.ReadInteger("MainForm", "Top", 4), 4);
    first.WriteInteger("MainForm", "Top", 100);
    EXPECT_EQ(second.ReadInteger("MainForm", "Top", 4), 100);
    second.WriteInteger("MainForm", "Left", 50);
    first.WriteInteger("MainForm", "Width", 1020);
    EXPECT_EQ(OnDisk(), "[MainForm]\r\nTop=100\r\nLeft=50\r\nWidth=1020\r\n") << "no object undoes another's write";
    TempFolder::Write(path, "[MainForm]\nTop=7\n");
    EXPECT_EQ(first.ReadInteger("MainForm", "Top", 4), 7) << "a change by another program is seen too";
}

TEST_F(IniFile, RewritingKeepsCommentsOtherLinesAndTheOrder)
{
    Given("; machine parameters\r\n"
          "[KERNEL]\r\n"
          "CounterCardType=0\r\n"
          "; pedal on COM2\r\n"
          "PedalType=1\r\n"
          "free text line\r\n"
          "\r\n"
          "[SPC]\r\n"
          "Title=Report\r\n");
    TIniFile ini{AnsiString(path)};
    // PedalType is changed in place. LampPort goes after the last line of its section that is not
    // blank, here the free text, so the blank line before [SPC] still parts the two.
    ini.WriteInteger("KERNEL", "PedalType", -1);
    ini.WriteString("KERNEL", "LampPort", "COM3");
    ini.WriteString("SPC", "Company", "Dravo");
    EXPECT_EQ(OnDisk(),
              "; machine parameters\r\n"
              "[KERNEL]\r\n"
              "CounterCardType=0\r\n"
              "; pedal on COM2\r\n"
              "PedalType=-1\r\n"
              "free text line\r\n"
              "LampPort=COM3\r\n"
              "\r\n"
              "[SPC]\r\n"
              "Title=Report\r\n"
              "Company=Dravo\r\n");
}

TEST_F(IniFile, ListsKeysSectionsAndKeyValueLinesInFileOrder)
{
    // The text holds a key before any section, a key repeated in other case, a section with only a
    // comment and a second section of the same name.
    Given("Orphan=1\r\n[CoeffLinear]\r\nCoeffLinear0=1.5\r\nCoeffLinear1= 2\r\ncoefflinear0=9\r\n"
          "[Empty]\r\n; nothing\r\n[ZoomCalibration]\r\nbLenCenter=1\r\n[coefflinear]\r\nLate=3\r\n");
    TIniFile ini{AnsiString(path)};
    TStringList list;
    list.Add("stale");
    ini.ReadSection("COEFFLINEAR", &list);
    EXPECT_EQ(Lines(list), "CoeffLinear0|CoeffLinear1");
    ini.ReadSectionValues("CoeffLinear", &list);
    // The repeated key is listed once, with its first value 1.5 and not 9, and the blank before
    // the 2 is dropped.
    EXPECT_EQ(Lines(list), "CoeffLinear0=1.5|CoeffLinear1=2");
    ini.ReadSections(&list);
    // Equal names in different case are listed once, in the spelling of the first. The empty
    // section is listed too, although SectionExists denies it below.
    EXPECT_EQ(Lines(list), "CoeffLinear|Empty|ZoomCalibration");
    ini.ReadSection("Missing", &list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(ini.SectionExists("zoomcalibration"));
    EXPECT_FALSE(ini.SectionExists("Empty")) << "a section without keys";
    EXPECT_EQ(ini.ReadString("CoeffLinear", "Late", "-"), "-") << "the first of two equal sections is read";
    EXPECT_EQ(ini.ReadString("", "Orphan", "-"), "-") << "keys before any section belong to none";
}

TEST_F(IniFile, EraseSectionAndDeleteKeyRemoveOnlyWhatTheyName)
{
    Given("[A]\r\nx=1\r\ny=2\r\nX=3\r\n\r\n[B]\r\nx=4\r\n[a]\r\nz=5\r\n");
    TIniFile ini{AnsiString(path)};
    // Removes both x=1 and X=3 from the section. If only the first went, the second would come to
    // light as the key's value.
    ini.DeleteKey("A", "x");
    EXPECT_FALSE(ini.ValueExists("A", "x")) << "both spellings of the key are gone";
    EXPECT_EQ(ini.ReadInteger("A", "y", 0), 2);
    EXPECT_EQ(ini.ReadInteger("B", "x", 0), 4);
    // Erasing takes out both [A] and [a], while reading looks only at the first. Otherwise the old
    // second section would take the place of the erased one.
    ini.EraseSection("a");
    EXPECT_EQ(OnDisk(), "[B]\r\nx=4\r\n");
}

TEST_F(IniFile, DamagedFileReadsWhatItCanAndNeverFailsHard)
{
    // The length is passed because the text begins with a zero byte, where a constructor without
    // it would stop and give an empty string.
    std::string junk("\x00\xFF\xFE[\x01=\x02\r\n", 9);
    junk += std::string(100000, 'x') + "\r\n";
    // Both headers lack their closing bracket and still open a section, and the last line counts
    // although no line end follows it.
    junk += "[KERNEL\r\nRulerResolution=0.0005\r\n[unclosed section\nkey=v";
    Given(junk);
    TIniFile ini{AnsiString(path)};
    EXPECT_DOUBLE_EQ(ini.ReadFloat("KERNEL", "RulerResolution", 0.001), 0.0005);
    EXPECT_EQ(ini.ReadString("unclosed section", "key", ""), "v");
    // The write has to find the damaged [KERNEL header again; the old key and the new one are both
    // read back after it.
    ini.WriteInteger("KERNEL", "CounterCardType", 1);
    EXPECT_EQ(ini.ReadInteger("KERNEL", "CounterCardType", 0), 1);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("KERNEL", "RulerResolution", 0.001), 0.0005);
    EXPECT_NE(OnDisk().find(std::string(100000, 'x')), std::string::npos) << "the rest of the file is kept";
}

TEST_F(IniFile, AFolderInPlaceOfTheFileReadsAsEmpty)
{
    std::filesystem::create_directory(path);
    TIniFile ini{AnsiString(path)};
    EXPECT_EQ(ini.ReadInteger("MainForm", "Top", 4), 4);
    // Reading takes a folder for an empty file, but a write must not report success when nothing
    // can be stored.
    EXPECT_THROW(ini.WriteInteger("MainForm", "Top", 5), EIniFileException);
}

TEST_F(IniFile, AFileThatCannotBeReadGivesTheDefaultsAndIsNeverOverwritten)
{
    const std::string settings = "[MainForm]\r\nTop=7\r\nLeft=9\r\n";
    // The first bytes of what stands at the path now.
    const auto head = [&] {
        // Reads only as many bytes as the settings have, since the file in the last case is larger
        // than the limit for reading a whole file.
        std::ifstream in(path, std::ios::binary);
        std::string bytes(settings.size(), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    };
    // make puts something unreadable at the path, and unchanged tells whether it is still there as
    // made.
    struct Case {
        const char* what;
        std::function<void()> make;
        std::function<bool()> unchanged;
    };
    const Case cases[] = {
        {"a pipe", [&] { ::mkfifo(path.c_str(), 0644); }, [&] { return std::filesystem::is_fifo(path); }},
        {"a folder",
         [&] {
             std::filesystem::create_directory(path);
             TempFolder::Write(path + "/inner", settings);
         },
         [&] { return TempFolder::Read(path + "/inner") == settings; }},
        {"a file past the bound of whole-file reading",
         [&] {
             Given(settings);
             // Growing the file keeps the settings at its start and puts it one byte over the
             // limit.
             std::filesystem::resize_file(path, kMaxTextFileBytes + 1);
         },
         [&] { return std::filesystem::file_size(path) == kMaxTextFileBytes + 1 && head() == settings; }},
    };
    for (const Case& c : cases) {
        // remove_all is needed because the folder case leaves a file inside its folder, which a
        // plain remove would not delete.
        std::filesystem::remove_all(path);
        c.make();
        TIniFile ini{AnsiString(path)};
        // The settings hold Top=7, so 4 can only be the default. For the pipe this also shows that
        // the read returns at all: an ordinary blocking open would wait for a writer.
        EXPECT_EQ(ini.ReadInteger("MainForm", "Top", 4), 4) << c.what;
        EXPECT_THROW(ini.WriteInteger("MainForm", "Width", 1020), EIniFileException) << c.what;
        // This value equals the one in the settings, and the write must throw all the same; it may
        // not be passed over as no change.
        EXPECT_THROW(ini.WriteInteger("MainForm", "Top", 7), EIniFileException) << c.what;
        // The refused write must not live on in the object either.
        EXPECT_FALSE(ini.ValueExists("MainForm", "Width")) << c.what;
        EXPECT_TRUE(c.unchanged()) << c.what;
    }
}

TEST_F(IniFile, AFileTheUserMayNotReadKeepsItsSettings)
{
    Given("[MainForm]\r\nTop=7\r\nLeft=9\r\n");
    // The lambda gives true only if the read falls back to the default and the write throws with
    // the file's name in the message. An empty result means the read right could not be taken
    // away, and the test is skipped.
    const auto held = HoldsWithoutReadRight(dir.Path(), path, [&] {
        TIniFile ini{AnsiString(path)};
        if (ini.ReadInteger("MainForm", "Top", 4) != 4) return false;
        try {
            ini.WriteInteger("MainForm", "Width", 1020);
        } catch (const EIniFileException& e) {
            // Pos counts from 1, so 0 means the name is not in the message.
            return e.Message.Pos("Dravo.INI") != 0;
        }
        return false;
    });
    if (!held) GTEST_SKIP() << "root cannot give up its rights here";
    EXPECT_TRUE(*held);
    EXPECT_EQ(OnDisk(), "[MainForm]\r\nTop=7\r\nLeft=9\r\n");
    TIniFile ini{AnsiString(path)};
    // The same write goes through once the file can be read again, and both old keys are kept.
    ini.WriteInteger("MainForm", "Width", 1020);
    EXPECT_EQ(OnDisk(), "[MainForm]\r\nTop=7\r\nLeft=9\r\nWidth=1020\r\n") << "readable again, written again";
}

TEST_F(IniFile, TheLargestAndSmallestFloatsReadBack)
{
    TIniFile ini{AnsiString(path)};
    const double denormal = std::numeric_limits<double>::denorm_min();
    // DBL_MAX rounded to 15 digits would read back as infinity, so such values need more digits.
    // The smallest ones can make a conversion report a range error, which must not turn into the
    // default.
    for (const double v : {DBL_MAX, -DBL_MAX, denormal, -3 * denormal}) {
        ini.WriteFloat("CoeffLinear", "CoeffLinear0", v);
        // Compared exactly, without the tolerance of EXPECT_DOUBLE_EQ, because not a single bit
        // may be lost.
        EXPECT_EQ(ini.ReadFloat("CoeffLinear", "CoeffLinear0", 0.0), v) << ini.ReadString("CoeffLinear", "CoeffLinear0", "");
    }
}

TEST_F(IniFile, LineBreaksInAValueCannotForgeKeysOrSections)
{
    TIniFile ini{AnsiString(path)};
    // Written as it is, this value would open a [KERNEL] section with a key of its own. Each
    // carriage return and each line feed becomes one blank, hence the two blanks in a row in the
    // text read back.
    ini.WriteString("Operator", "Note", "ok\r\n[KERNEL]\r\nCounterCardType=5");
    EXPECT_EQ(ini.ReadInteger("KERNEL", "CounterCardType", 0), 0);
    EXPECT_FALSE(ini.SectionExists("KERNEL"));
    EXPECT_EQ(ini.ReadString("Operator", "Note", ""), "ok  [KERNEL]  CounterCardType=5");
}

TEST_F(IniFile, AFailedWriteThrowsAndIsNotSeenByLaterReads)
{
    // The folder "missing" does not exist and the write does not create it, so the failure comes
    // from the path and not from rights.
    TIniFile lost{AnsiString(dir / "missing/Dravo.INI")};
    EXPECT_THROW(lost.WriteInteger("MainForm", "Top", 1), EIniFileException);
    EXPECT_EQ(lost.ReadInteger("MainForm", "Top", 4), 4) << "the failed write is not seen";
    try {
        lost.WriteString("MainForm", "Left", "1");
    } catch (const Exception& e) {
        // The message has to name the file, so that the user can tell which one could not be
        // written.
        EXPECT_NE(e.Message.Pos("Dravo.INI"), 0) << e.Message;
    }
}

TEST_F(IniFile, KeepsAByteOrderMarkAndReadsLinuxLineEnds)
{
    // The mark stands right before the first section and must not become part of its header, or
    // [MainForm] would not be found.
    Given("\xEF\xBB\xBF[MainForm]\nIniLanguage=2\n");
    TIniFile ini{AnsiString(path)};
    EXPECT_EQ(ini.ReadInteger("MainForm", "IniLanguage", 0), 2);
    ini.WriteInteger("MainForm", "IniLanguage", 1);
    // Rewriting keeps the mark but gives every line a Windows line end, not only the changed one.
    EXPECT_EQ(OnDisk(), "\xEF\xBB\xBF[MainForm]\r\nIniLanguage=1\r\n");
}

TEST_F(IniFile, RelativeNameIsTakenInTheProgramFolderNotTheWorkingFolder)
{
    TempFolder elsewhere;
    // Makes the test's folder the program folder. The copy there holds 1 and every copy outside it
    // holds 7, so the number read tells which file was opened.
    DravoHome home(dir.Path());
    TempFolder::Write(dir / "DravoPAR.ini", "[KERNEL]\r\nCounterCardType=1\r\n");
    TempFolder::Write(elsewhere / "DravoPAR.ini", "[KERNEL]\r\nCounterCardType=7\r\n");
    const auto saved = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is put back below before the first
    // expectation.
    std::filesystem::current_path(elsewhere.Path());
    TIniFile ini("DravoPAR.ini");
    const int type = ini.ReadInteger("KERNEL", "CounterCardType", 0);
    // A path the Windows program stored is taken in the program folder too,
    // never where the working folder would put it.
    std::filesystem::create_directories(elsewhere / "C:/Dravo");
    // Just turning the backslashes round would give the relative path C:/Dravo/DravoPAR.ini, and
    // this decoy would then be found in the working folder.
    TempFolder::Write(elsewhere / "C:/Dravo/DravoPAR.ini", "[KERNEL]\r\nCounterCardType=7\r\n");
    TIniFile stored("C:\\Dravo\\DravoPAR.ini");
    const int storedType = stored.ReadInteger("KERNEL", "CounterCardType", 0);
    std::filesystem::current_path(saved);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(storedType, 1);
    // FileName gives back the name as passed in, not the full path it was resolved to.
    EXPECT_EQ(ini.FileName(), "DravoPAR.ini");
}

TEST_F(IniFile, StoredBackslashPathOpensTheFile)
{
    std::filesystem::create_directory(dir / "Setup");
    TempFolder::Write(dir / "Setup/Cam.ini", "[Camera]\r\nGain=3\r\n");
    // The folder's path already ends in a separator, so only the part from Setup on carries a
    // backslash, as a stored setting would.
    TIniFile ini(AnsiString(dir.Path()) + "Setup\\Cam.ini");
    EXPECT_EQ(ini.ReadInteger("Camera", "Gain", 0), 3);
}

TEST(IniFileOnDisk, AFileThatCannotBeReplacedThrowsOnWriteAndStaysAsItWas)
{
    // Nobody, root included, can create a file in /proc, so the write fails
    // with the file standing there.
    const std::string before = TempFolder::Read("/proc/version");
    // Without this check an empty read both before and after would make the last comparison pass
    // without proving anything.
    ASSERT_FALSE(before.empty());
    TIniFile ini("/proc/version");
    EXPECT_THROW(ini.WriteString("MainForm", "Top", "1"), EIniFileException);
    // As with a missing folder, the value that could not be stored must not be seen by the same
    // object.
    EXPECT_EQ(ini.ReadString("MainForm", "Top", "-"), "-");
    EXPECT_EQ(TempFolder::Read("/proc/version"), before);
}
