// The program dravo.
#include <QApplication>
#include <QMainWindow>
#include <clocale>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QMainWindow window;
    window.setWindowTitle("Dravo Kerno V2.05.02");
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
