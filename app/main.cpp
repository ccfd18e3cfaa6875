// The program dravo.
#include "platform/vcl/Forms.h"

#include <QApplication>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Qt takes the user's locale; numbers are always read and written in C.
    std::setlocale(LC_NUMERIC, "C");

    Application->Initialize();
    Application->SetTitle("Dravo Kerno V2.05.02");
    TForm* MainForm = nullptr;
    Application->CreateForm(MainForm);
    MainForm->SetCaption("Dravo Kerno V2.05.02");
    MainForm->SetBounds(0, 0, 1024, 768);
    Application->Run();
    return 0;
}
