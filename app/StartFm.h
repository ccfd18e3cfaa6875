// The splash window: the program's name and version on a picture of its
// own, shown while the program starts and closed by its timer.
#pragma once

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class TStartForm : public TForm {
public:
    static constexpr int SplashWidth = 752;
    static constexpr int SplashHeight = 502;
    static constexpr unsigned SplashMs = 3000;

    explicit TStartForm(TComponent* AOwner);

    TTimer* StartFormTimer = nullptr;
    TImage* StartFormImage = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;

    // Closes the form; the timer repeats, so an unshown form is asked again
    // every interval, which it does not notice.
    void StartFormTimerTimer(TObject* Sender);

private:
    void DrawSplashPicture();
};

// Declared for the units that reach the splash; the program entry keeps its
// splash forms in variables of its own, so this stays null.
extern TStartForm* StartForm;
