// The image-process configuration dialog: the settings with which the
// gauging engine finds edges and objects, three settings of the interactive
// measuring object, the look of the cross-axis overlay and the main window's
// delay count. Every change of a control is written to its target at once;
// closing the dialog changes nothing further. It keeps no settings of its
// own and writes no file.
//
// Lengths are shown in millimetres and stored in image pixels, converted by
// k, the machine length of one pixel of the measuring object's calibration,
// taken afresh at every conversion.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

#include <cstdint>

class TMeasureUI;
class TCrossAxis;

class TMeasureSetupForm : public TForm {
public:
    // The controls at their design positions; no target yet, so the change
    // handlers write nothing until LoadSettings hands the targets over.
    explicit TMeasureSetupForm(TComponent* AOwner);

    // Fills the dialog from the measuring object (its engine and
    // calibration) and the cross axis, in the message table's language,
    // then shows it modally and returns when it is closed. Filling runs
    // the change rule of every control whose value it changes, so opening
    // stores each bar-backed setting again at the bar's step and range.
    // The language index is not used: the table already is in it.
    void LoadSettings(int language, TMeasureUI* measureUI, TCrossAxis* crossAxis);

    // The machine length of one image pixel; 0.0 without a calibration.
    double PixelScale() const;

    // Change handlers of the controls.
    void RadioButton3Click(TObject* Sender);
    void RadioButton4Click(TObject* Sender);
    void tbNoiseFilterChange(TObject* Sender);
    void RadioButton7Click(TObject* Sender);
    void RadioButton5Click(TObject* Sender);
    void tbGrayScaleChange(TObject* Sender);
    void tbMeasureOfAreaChange(TObject* Sender);
    void tbSamplingRateChange(TObject* Sender);
    void DetectPixelChange(TObject* Sender);
    void DetectSectionShowClick(TObject* Sender);
    void DelayBarChange(TObject* Sender);
    void RadioButton1Click(TObject* Sender);
    void RadioButton2Click(TObject* Sender);
    void RadioButton6Click(TObject* Sender);
    void RadioButton8Click(TObject* Sender);
    void RadioButton9Click(TObject* Sender);
    void Btn_CrossLineColorClick(TObject* Sender);
    void CheckBox1Click(TObject* Sender);
    void CheckBox2Click(TObject* Sender);
    void LimitAngleBarChange(TObject* Sender);
    void PlotPixelsBarChange(TObject* Sender);
    void Button1Click(TObject* Sender);

    // Left column
    TGroupBox* GroupBox1;  // "Noise Filter Control"
    TGroupBox* GroupBox2;  // "Choice"
    TRadioButton* RadioButton3;  // "Filter Noise Points"
    TRadioButton* RadioButton4;  // "Non Filter"
    TLabel* Label19;             // "Filter Difference"
    TTrackBar* tbNoiseFilter;
    TEdit* ShapeEdit;
    TLabel* FilterUnit;          // "mm"
    TGroupBox* GroupBox6;  // "The Measure of Area Control"
    TLabel* Label15;
    TTrackBar* tbMeasureOfArea;
    TEdit* AreaEdit;
    TLabel* AreaUnit;            // "mm*mm"
    TGroupBox* GroupBox4;  // "Sensitive Area"
    TTrackBar* DetectPixel;
    TLabel* DetectPixelLabel;
    TLabel* DetectPixelUnit;     // "Pixels"
    TCheckBox* DetectSectionShow;
    TGroupBox* GroupBox9;  // "Cross Line"
    TRadioButton* RadioButton1;  // "Line"
    TRadioButton* RadioButton2;  // "Dotted Line"
    TGroupBox* GroupBox11;  // "Cross Line Function"
    TCheckBox* CheckBox1;  // "Scale Mark"
    TCheckBox* CheckBox2;  // "Edge Finder"
    TGroupBox* GroupBox13;  // "Real Time Plot Resolution"
    TTrackBar* PlotPixelsBar;
    TLabel* PlotPixel;
    // Right column
    TGroupBox* GroupBox3;  // "Gray Scale Control"
    TGroupBox* GroupBox5;  // "Choice"
    TRadioButton* RadioButton7;  // "Auto"
    TRadioButton* RadioButton5;  // "Manual"
    TLabel* Label16;             // "Manual Gray Scale"
    TTrackBar* tbGrayScale;
    TEdit* Illuminate;
    TLabel* GrayScaleUnit;       // "%"
    TGroupBox* GroupBox7;  // "Sampling Control"
    TLabel* Label18;
    TTrackBar* tbSamplingRate;
    TEdit* SamplingEdit;
    TLabel* SamplingUnit;        // "%"
    TGroupBox* GroupBox8;  // "Delay Time"
    TTrackBar* DelayBar;
    TLabel* DelayLabel;
    TGroupBox* GroupBox10;  // "Cross Line color"
    TRadioButton* RadioButton6;  // "Red"
    TRadioButton* RadioButton8;  // "Yellow"
    TRadioButton* RadioButton9;  // "Green"
    TBitBtn* Btn_CrossLineColor;
    TColorDialog* ColorDialog1;
    TGroupBox* GroupBox12;  // "Degree Limit"
    TTrackBar* LimitAngleBar;
    TEdit* LimitAngleEdit;
    TLabel* Label1;              // "Degree"
    TButton* Button1;            // "OK"

    TMeasureUI* MeasureUI = nullptr;  // not owned
    TCrossAxis* CrossAxis = nullptr;  // not owned
    int32_t DelayTime = 20;           // working copy of the main window's delay count

private:
    // The delay label for the bar's position; 18, 34 and 50 leave it.
    void ShowDelay(int position);
};
