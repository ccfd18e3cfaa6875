// The operator's mouse and keyboard on a widget, as Qt delivers them.
#pragma once

#include "platform/vcl/Grids.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace op {

inline void Press(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), button, button, mods);
    QApplication::sendEvent(w, &e);
}

inline void Release(QWidget* w, QPoint p, Qt::MouseButton button = Qt::LeftButton,
                    Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), button, Qt::NoButton, mods);
    QApplication::sendEvent(w, &e);
}

inline void Click(QWidget* w, QPoint p = QPoint(3, 3), Qt::MouseButton button = Qt::LeftButton)
{
    Press(w, p, button);
    Release(w, p, button);
}

inline void DoubleClick(QWidget* w, QPoint p = QPoint(3, 3))
{
    QMouseEvent e(QEvent::MouseButtonDblClick, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A click on a grid cell, then the double click on its middle, as the
// operator picks a row and double-clicks it.
inline void DoubleClickCell(TStringGrid& grid, int col, int row)
{
    grid.ClickCell(col, row);
    const TRect r = grid.CellRect(col, row);
    auto* area = qobject_cast<QAbstractScrollArea*>(grid.Widget());
    DoubleClick(area ? area->viewport() : grid.Widget(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

// The key pressed and let go with the modifiers held, then the modifiers let
// go. Qt takes the modifiers of the last key press it delivered to a widget
// for the keyboard's state (what QGuiApplication::queryKeyboardModifiers and
// GetKeyState answer); a release does not change it. So the modifiers are let
// go by a press with none, sent to a widget of no form, that nothing takes.
inline void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
    if (mods != Qt::NoModifier) {
        QWidget nowhere;
        QKeyEvent letGo(QEvent::KeyPress, 0, Qt::NoModifier);
        QApplication::sendEvent(&nowhere, &letGo);
    }
}

}  // namespace op
