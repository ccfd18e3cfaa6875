// Inside the layer only: the real Qt message box behind the message boxes
// and message dialogs.
#pragma once

#include "platform/vcl/AnsiString.h"

#include <QMessageBox>

#include <utility>
#include <vector>

struct TQtBoxButton {
    QMessageBox::StandardButton Button;
    int Result;
};

// Shows a modal box and returns the Result of the button pressed, or
// escapeResult when it is closed otherwise.
int RunQtMessageBox(QMessageBox::Icon icon, const AnsiString& text, const AnsiString& caption,
                    const std::vector<TQtBoxButton>& buttons, int defaultIndex, int escapeResult);

inline QString ToQString(const AnsiString& s) { return QString::fromStdString(s.str()); }
inline AnsiString FromQString(const QString& s) { return AnsiString(s.toStdString()); }
