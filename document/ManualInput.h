// The manual input dialog: the operator types the coordinates of a point,
// a line or a circle in the current part system and the unit the document
// shows; each Input hands them to the document, which adds the element as
// if it had been measured. The form stays open for further elements until
// Close. Made for one opening, shown modally, then deleted by its opener.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TGeometricSet;

class TManualInput : public TForm {
public:
    // The form as laid out, every edit at "0.0".
    explicit TManualInput(TComponent* AOwner);

    // Captions from the message table, the document kept, then the form
    // shown modally until it closes. The first argument plays no part.
    void ShowForDocument(TObject* unused, TGeometricSet* document);

    // Point, line and circle input: the fields converted in the order X,
    // Y (line: X1, Y1, X2, Y2; circle: X, Y, R), Z always 0. A field that
    // is not a number raises the conversion error and adds nothing.
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    // Closes the form.
    void Button4Click(TObject* Sender);

    TPanel* Panel1 = nullptr;  // made first; the form's size changes move it
    TGroupBox* GroupBox1;  // point
    TLabel* Label1;        // "X="
    TLabel* Label2;        // "Y="
    TLabel* Label3;        // "Z=", under Edit3
    TEdit* Edit1;          // X
    TEdit* Edit2;          // Y
    TEdit* Edit3;          // Z, shown only
    TButton* Button1;
    TGroupBox* GroupBox2;  // line
    TLabel* Label4;        // "X1="
    TLabel* Label5;        // "Y1="
    TLabel* Label6;        // "Z1="
    TLabel* Label7;        // "X2="
    TLabel* Label8;        // "Y2="
    TLabel* Label9;        // "Z2="
    TEdit* Edit4;          // X1
    TEdit* Edit5;          // Y1
    TEdit* Edit6;          // Z1, disabled
    TEdit* Edit7;          // X2
    TEdit* Edit8;          // Y2
    TEdit* Edit9;          // Z2, disabled
    TButton* Button2;
    TGroupBox* GroupBox3;  // circle
    TLabel* Label10;       // "X="
    TLabel* Label11;       // "Y="
    TLabel* Label12;       // "Z="
    TLabel* Label13;       // "R="
    TEdit* Edit10;         // centre X
    TEdit* Edit11;         // centre Y
    TEdit* Edit12;         // Z, disabled
    TEdit* Edit13;         // radius
    TButton* Button3;
    TButton* Button4;      // Close

    TGeometricSet* Document = nullptr;  // not owned

protected:
    // The panel follows the form's client area.
    void Resized() override;

private:
    // 25.4 while the document shows inches, else 1.
    double UnitFactor() const;
    TEdit* MakeEdit(TWinControl* parent, int left, int top, int width);
    TLabel* MakeLabel(TWinControl* parent, int left, int top, const char* caption);
    TButton* MakeButton(TWinControl* parent, int left, int top, const char* caption);
    // A Z field: read-only and disabled, with its label disabled.
    static void MakeUnused(TEdit* edit, TLabel* label);
};
