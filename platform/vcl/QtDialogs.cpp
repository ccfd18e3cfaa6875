/*
 * Builds a Qt message box from a list of buttons, runs it through RunDialogModal and turns the
 * pressed button back into the caller's own result code.
 */
#include "platform/vcl/QtDialogs.h"

#include "platform/vcl/Modality.h"

#include <QPushButton>

int RunQtMessageBox(QMessageBox::Icon icon, const AnsiString& text, const AnsiString& caption,
                    const std::vector<TQtBoxButton>& buttons, int defaultIndex, int escapeResult)
{
    QMessageBox box(icon, ToQString(caption), ToQString(text));
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (const auto& b : buttons)
        made.emplace_back(box.addButton(b.Button), b.Result);
    if (defaultIndex >= 0 && defaultIndex < static_cast<int>(made.size()))
        box.setDefaultButton(static_cast<QPushButton*>(made[static_cast<size_t>(defaultIndex)].first));
    // If two buttons carry escapeResult, the last one becomes the escape button; if none does, the
    // choice is left to Qt.
    for (const auto& [button, result] : made)
        if (result == escapeResult)
            box.setEscapeButton(button);
    RunDialogModal(box);
    for (const auto& [button, result] : made)
        if (box.clickedButton() == button)
            return result;
    return escapeResult;
}
