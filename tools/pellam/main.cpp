// The program pellam: the counter-card test window on its own.
#include "tools/pellam/Form1.h"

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
    try {
        Application->Initialize();
        TForm1* Form1 = nullptr;
        Application->CreateForm(Form1);
        Application->Run();
        // The forms go while Qt is still there; the form closes a card it
        // still holds.
        Application->DestroyComponents();
    } catch (...) {
        Application->HandleException(nullptr);
    }
    return 0;
}
