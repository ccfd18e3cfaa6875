// The operator's answer to the angle setup dialog: a press on the first
// pixel of one sector of its back picture, then OK.
#pragma once

#include "commands/AngleSetupFm.h"
#include "platform/vcl/Graphics.h"

#include <gtest/gtest.h>

// Picks the sector in the dialog and closes it with OK; a failure when the
// back picture has no pixel of that sector (the dialog is closed all the same).
inline void PickAngleSector(TAngleSetupFm& dialog, int sector)
{
    TCanvas* back = dialog.BackImg->Canvas();
    for (int y = 0; y < dialog.BackImg->Height(); ++y)
        for (int x = 0; x < dialog.BackImg->Width(); ++x)
            if (back->Pixels(x, y) == sector) {
                dialog.GeoImg->OnMouseDown(dialog.GeoImg, mbLeft, {}, x, y);
                dialog.SpeedButton1->OnClick(dialog.SpeedButton1);
                return;
            }
    ADD_FAILURE() << "no pixel of sector " << sector;
    dialog.SpeedButton1->OnClick(dialog.SpeedButton1);
}
