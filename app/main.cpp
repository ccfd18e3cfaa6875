// The program dravo.
#include "app/MainForm.h"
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
    Application->CreateForm(MainForm);
    MainForm->SetCaption("Dravo Kerno V2.05.02");
    Application->Run();
    return 0;
}
