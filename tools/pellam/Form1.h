// The one window of the counter-card test program: it opens the PCI counter
// card through Tessal, shows the counts of the four axes X, Y, Z and U ten
// times a second, and offers reference search and counter reset per axis,
// the display resolution, the multiplier, and closing the card. Every
// failure of the card closes it and ends the program with exit code 1.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner);
    // Closes the card when the window went without Button11.
    ~TForm1() override;

    // Reference search of axis 0 to 3.
    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void Button4Click(TObject* Sender);
    // Counter reset of axis 0 to 3.
    void Button5Click(TObject* Sender);
    void Button6Click(TObject* Sender);
    void Button7Click(TObject* Sender);
    void Button8Click(TObject* Sender);
    // Display resolution from Edit1, multiplier from Edit2, each read back
    // from the library into its edit.
    void Button9Click(TObject* Sender);
    void Button10Click(TObject* Sender);
    // Stops the timer and closes the card; the program ends when it closed.
    void Button11Click(TObject* Sender);
    // The four counts into Panel1 to Panel4.
    void Timer1Timer(TObject* Sender);

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TLabel* Label6;
    TLabel* Label7;
    TLabel* Label8;
    TPanel* Panel1;
    TPanel* Panel2;
    TPanel* Panel3;
    TPanel* Panel4;
    TPanel* Panel5;
    TPanel* Panel6;
    TPanel* Panel7;
    TPanel* Panel8;
    TButton* Button1;
    TButton* Button2;
    TButton* Button3;
    TButton* Button4;
    TButton* Button5;
    TButton* Button6;
    TButton* Button7;
    TButton* Button8;
    TButton* Button9;
    TButton* Button10;
    TButton* Button11;
    TEdit* Edit1;
    TEdit* Edit2;
    TGroupBox* GroupBox1;
    TCheckBox* CheckBox1;
    TCheckBox* CheckBox2;
    TTimer* Timer1;

    // The counts of the last read, X, Y, Z, U.
    float Position[4] = {0, 0, 0, 0};
    // The last resolution and multiplier typed in.
    float Resolution = 0.001f;
    float MulFactor = 1.0f;

private:
    void FindReference(int axis);
    void ResetAxis(int axis);
    // Closes the card and ends the program with exit code 1.
    void CloseAndEnd();
    TPanel* CountPanel(int axis) const;
    bool cardOpen_ = false;
};
