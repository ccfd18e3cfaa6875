// The operator at the forms of the machine interface: clicks that reach a
// control the way the mouse does (through the event guard, so an exception
// shows in the error box), typing into edits, and the boxes shown.
#pragma once

#include "support/Operator.h"

#include "platform/vcl/Controls.h"
#include "platform/vcl/Responder.h"
#include "platform/vcl/StdCtrls.h"

#include <QLineEdit>

#include <string>
#include <vector>

inline void Press(TControl* control) { op::Click(control->Widget()); }

// Types the text key by key at the end of the edit's text.
inline void Type(TEdit* edit, const std::string& text)
{
    auto* line = static_cast<QLineEdit*>(edit->Widget());
    line->setCursorPosition(line->text().size());
    for (char c : text)
        op::Key(line, c >= 'a' && c <= 'z' ? Qt::Key_A + (c - 'a') : static_cast<int>(c), Qt::NoModifier,
                QString(QChar::fromLatin1(c)));
}

// Every message box shown so far, in order.
inline std::vector<TDialogRequest> Boxes()
{
    std::vector<TDialogRequest> boxes;
    for (const TDialogRecord& r : Responder().Shown())
        if (r.Request.Kind == TDialogKind::MessageBox)
            boxes.push_back(r.Request);
    return boxes;
}
