#include "platform/win/Tone.h"

#include <QApplication>

void PlayTone(DWORD, DWORD)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
}
