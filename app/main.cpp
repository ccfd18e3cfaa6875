// The program dravo.
#include "app/ProgramEntry.h"
#include "platform/vcl/Forms.h"

#include "platform/sim/SimMachine.h"
#include "platform/sim/SimStageWindow.h"

#include <QApplication>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt takes the user's locale; numbers are always read and written in C.
    std::setlocale(LC_NUMERIC, "C");
    // The devices are the simulated machine's: its stage is moved by hand
    // in its own window, beside the program's.
    SimStageWindow stage(SimMachine::Instance());
    PlaceBesideProgram(stage);
    stage.show();
    const int result = WinMain();
    // The forms go while Qt still exists, so every device they hold is
    // closed as its object goes.
    Application->DestroyComponents();
    return result;
}
