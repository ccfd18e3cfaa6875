// The password checks and the layout apply, as the program runs them:
// - one operator password check (the settings file read, no stored password,
//   so the shipped default's digest from "DravoPSWD.ini": one derivation);
// - one engineer check of a text that matches neither password (both
//   digests read and derived: the slowest check);
// - one check against digests of other iteration counts, to choose the
//   count: 100,000 is the one stored, 10,000 and 200,000 the bounds a check
//   takes, and a check should stay under about 0.3 s on the CI machine;
// - one check against damaged digests (a count past the bounds, a key of
//   another length), which are refused before any key is derived;
// - one apply of the 155 items of the customisation dialog on the started
//   main window.
// The program folder is a fresh temporary folder holding a shipped-password
// file made with the program's own digest helper.
#include "QuietQtMain.h"

#include "app/MainForm.h"
#include "app/ProgramEntry.h"
#include "commands/PasswordStore.h"
#include "commands/UISetupForm.h"
#include "machine/Acquisitiondevice.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Responder.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A program folder of its own for the whole run, with the shipped passwords.
void ProgramHome()
{
    static const std::unique_ptr<QTemporaryDir> home = [] {
        auto dir = std::make_unique<QTemporaryDir>();
        ::setenv("DRAVO_HOME", dir->path().toStdString().c_str(), 1);
        std::ofstream out(dir->filePath(ShippedPasswordsFile).toStdString(), std::ios::binary);
        out << "[Defaults]\nOperator=" << MakePasswordDigest("7kqtrowb5860")
            << "\nEngineer1=" << MakePasswordDigest("5kptvowznh8") << "\nEngineer2=" << MakePasswordDigest("7wmzpb")
            << "\n";
        return dir;
    }();
}

void BM_OperatorPasswordCheck(benchmark::State& state)
{
    ProgramHome();
    for (auto _ : state) benchmark::DoNotOptimize(OperatorPasswordMatches("7kqtrowb5860"));
    state.counters["iterations"] = PasswordDigestIterations;
}
BENCHMARK(BM_OperatorPasswordCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineerCheckMatchingNeither(benchmark::State& state)
{
    ProgramHome();
    for (auto _ : state) benchmark::DoNotOptimize(EngineerUnlockLevel("not a password"));
    state.counters["derivations"] = 2;
}
BENCHMARK(BM_EngineerCheckMatchingNeither)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckAtIterationCount(benchmark::State& state)
{
    const std::string digest = MakePasswordDigest("7kqtrowb5860", static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(PasswordMatches("7kqtrowb5860", digest));
}
BENCHMARK(BM_CheckAtIterationCount)
    ->Arg(PasswordDigestMinIterations)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(PasswordDigestMaxIterations)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A digest of the count given (or the count written, with a 64-byte key),
// damaged: the check refuses it without deriving a key.
void BM_CheckOfADamagedDigest(benchmark::State& state)
{
    std::string digest = MakePasswordDigest("7kqtrowb5860", PasswordDigestMinIterations);
    const size_t count = digest.find('$') + 1;
    const size_t salt = digest.find('$', count);
    if (state.range(0) > 0) {
        digest = digest.substr(0, count) + std::to_string(state.range(0)) + digest.substr(salt);
    } else {
        digest = digest.substr(0, digest.rfind('$') + 1) + QByteArray(64, '\0').toBase64().toStdString();
        digest.replace(count, salt - count, "100000");
    }
    const unsigned long long before = PasswordKeysDerived();
    for (auto _ : state) benchmark::DoNotOptimize(PasswordMatches("7kqtrowb5860", digest));
    if (PasswordKeysDerived() != before) state.SkipWithError("a key was derived for a damaged digest");
}
BENCHMARK(BM_CheckOfADamagedDigest)
    ->Arg(PasswordDigestMaxIterations + 1)
    ->Arg(9'999'999)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The main window made and shown as the program's entry makes it, then the
// customisation dialog, whose creation loads and applies once.
void BM_ApplyLayoutOnTheStartedWindow(benchmark::State& state)
{
    ProgramHome();
    Responder().SetScripted(true);
    Responder().SetHandler([](const TDialogRequest& r) { return TDialogAnswer{r.DefaultResult, "", 0}; });
    Application->CreateForm(MainForm);
    Application->CreateForm(AcquisitionDeviceForm);
    MainForm->Show();
    Application->CreateForm(UISetupForm);
    bool shown = false;
    for (auto _ : state) {
        // Every other apply hides the File menu's items, so each one changes controls.
        UISetupForm->clDDMFile->SetChecked(0, shown);
        shown = !shown;
        UISetupForm->btnApplyClick(UISetupForm);
    }
    Application->ResetForTest();
    MainForm = nullptr;
    AcquisitionDeviceForm = nullptr;
    UISetupForm = nullptr;
}
BENCHMARK(BM_ApplyLayoutOnTheStartedWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunQuietQtBenchmarks(argc, argv); }
