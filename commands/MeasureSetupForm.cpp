/*
 * Builds the image-processing settings dialog in code and edits two borrowed targets with it, the
 * measuring UI with its engine and the cross line. The constructor lays out the controls and
 * connects the handlers last. LoadSettings then sets the texts, stores the targets, moves the
 * controls to the current values and opens the dialog modally. Each handler writes its setting at
 * once, so there is nothing to apply on OK and nothing to take back. The handlers are live while
 * LoadSettings moves the controls, so a value can return to its target rounded to a bar step.
 */
#include "commands/MeasureSetupForm.h"

#include "measureui/CrossAxis.h"
#include "measureui/MeasureUI.h"
#include "platform/vcl/SysUtils.h"
#include "texts/VmMessage.h"

#include <climits>
#include <cmath>

namespace {

// TColor holds red in the lowest byte, then green, then blue: 65535 is 0x00FFFF, full red and
// green, and 32768 is 0x008000, a half-bright green. LoadSettings compares for equality, so a
// slightly different shade selects no radio button.
constexpr TColor Red = 255;
constexpr TColor Yellow = 65535;
constexpr TColor Green = 32768;

// The delay label's texts in the status texts.
constexpr int HighDelayText = 65;
constexpr int MediumDelayText = 66;
constexpr int LowDelayText = 67;

// A product that should be a whole number can come out a hair below it (a
// pixel scale of 0.0099999999999999655 mm makes 10 pixels 99.99999999999997
// bar steps); truncating that would lower the stored setting by one step at
// every opening. The small lift keeps such a product whole; real fractions
// still truncate.
constexpr double WholeLift = 1e-9;

// A value truncated towards zero as a bar position; values beyond the int
// range end at its limits (the bar clamps them further), not a number is 0.
int Truncated(double value)
{
    // Must come first: every comparison with a NaN is false, so it would slip past both limits
    // into the cast.
    if (std::isnan(value)) return 0;
    value = std::trunc(value);
    // The limits are tested before the cast, because converting a double outside the int range is
    // undefined. Within them 99.9 becomes 99 and -2.7 becomes -2.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// For products that may stand for a whole number of bar steps: 99.99999999999997 gives 100, while
// 99.4 still gives 99.
int TruncatedWhole(double value) { return Truncated(value + WholeLift); }

// In this and the following helpers left and top count from the parent's corner, not the form's,
// so a box nested in a group starts again near 0.
TGroupBox* MakeGroup(TForm* form, TWinControl* parent, const char* name, int left, int top, int width,
                     int height)
{
    auto* box = new TGroupBox(form, parent);
    box->SetName(name);
    box->SetBounds(left, top, width, height);
    return box;
}

TRadioButton* MakeRadio(TForm* form, TWinControl* parent, const char* name, int left, int top, int width)
{
    auto* radio = new TRadioButton(form, parent);
    radio->SetName(name);
    radio->SetBounds(left, top, width, 17);
    return radio;
}

TCheckBox* MakeCheck(TForm* form, TWinControl* parent, const char* name, int left, int top, int width)
{
    auto* check = new TCheckBox(form, parent);
    check->SetName(name);
    check->SetBounds(left, top, width, 17);
    return check;
}

TLabel* MakeLabel(TForm* form, TWinControl* parent, const char* name, int left, int top, int width,
                  const char* caption = "")
{
    auto* label = new TLabel(form, parent);
    label->SetName(name);
    label->SetBounds(left, top, width, 17);
    label->SetCaption(caption);
    return label;
}

TTrackBar* MakeBar(TForm* form, TWinControl* parent, const char* name, int left, int top, int width, int min,
                   int max, int frequency, int position)
{
    auto* bar = new TTrackBar(form, parent);
    bar->SetName(name);
    bar->SetBounds(left, top, width, 36);
    // The upper end goes first so that the range is never upside down, as with a lower end of 10
    // or more against a still small maximum. The position goes last, because the bar clamps it to
    // the range it has at that moment: 50 would not survive a default maximum of 10.
    bar->SetMax(max);
    bar->SetMin(min);
    bar->SetFrequency(frequency);
    bar->SetPosition(position);
    return bar;
}

// A read-only value box: yellow text on a dark background.
TEdit* MakeValueBox(TForm* form, TWinControl* parent, const char* name, int left, int top, int width)
{
    auto* edit = new TEdit(form, parent);
    edit->SetName(name);
    edit->SetBounds(left, top, width, 21);
    // The text is output only. Handlers take the value from the bar beside it and never parse the
    // box.
    edit->SetReadOnly(true);
    edit->SetColor(clBlack);
    edit->Font()->SetColor(clYellow);
    return edit;
}

// The colour button's picture: the three offered colours side by side in a
// white frame (white is the transparent colour).
void DrawColourGlyph(TBitmap& glyph)
{
    constexpr int Size = 24;
    glyph.SetSize(Size, Size);
    TCanvas* canvas = glyph.Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(TRect(0, 0, Size, Size));
    const TColor bands[3] = {Red, Yellow, Green};
    for (int i = 0; i < 3; ++i) {
        canvas->Brush()->SetColor(bands[i]);
        // The bands cover x from 3 to 9, 9 to 15 and 15 to 21. FillRect leaves out the right and
        // bottom edge, so they touch without overlapping and a frame of 3 pixels remains on all
        // sides of the 24-pixel square.
        canvas->FillRect(TRect(3 + 6 * i, 3, 9 + 6 * i, Size - 3));
    }
}

}  // namespace

// Works in a fixed order: form, controls, English texts, design state, value boxes, handlers. The
// controls can be shown without any target, but settings are only loaded by LoadSettings.
TMeasureSetupForm::TMeasureSetupForm(TComponent* AOwner) : TForm(AOwner)
{
    SetName("MeasureSetupForm");
    SetCaption("Image Process Configuration");
    SetPosition(poScreenCenter);
    SetFormStyle(fsStayOnTop);
    SetBorderIcons(TBorderIcons{biSystemMenu});
    // Equal minimum and maximum pin the form at 500 by 530, which the fixed coordinates below rely
    // on.
    Constraints()->SetMinWidth(500);
    Constraints()->SetMaxWidth(500);
    Constraints()->SetMinHeight(530);
    Constraints()->SetMaxHeight(530);
    SetBounds(0, 0, 500, 530);

    // The left column ends at 8 + 236 = 244 and the right one at 256 + 236 = 492, which leaves 12
    // between them and 8 at the right edge of the 500 wide form.
    constexpr int LeftColumn = 8;
    constexpr int RightColumn = 256;
    constexpr int ColumnWidth = 236;

    // Left column, top to bottom.
    GroupBox1 = MakeGroup(this, this, "GroupBox1", LeftColumn, 4, ColumnWidth, 128);
    // Radio buttons exclude one another within their parent, so each choice needs a group box of
    // its own. Moving a pair into a box with other radio buttons would merge the choices.
    GroupBox2 = MakeGroup(this, GroupBox1, "GroupBox2", 8, 16, 220, 44);
    RadioButton3 = MakeRadio(this, GroupBox2, "RadioButton3", 6, 18, 132);
    RadioButton4 = MakeRadio(this, GroupBox2, "RadioButton4", 140, 18, 76);
    Label19 = MakeLabel(this, GroupBox1, "Label19", 8, 66, 150);
    // One step is 0.001 mm, so the bar covers 0.001 to 0.1 mm. The factor 0.001 in the handler and
    // 1000 in LoadSettings belong to this range.
    tbNoiseFilter = MakeBar(this, GroupBox1, "tbNoiseFilter", 4, 84, 150, 1, 100, 5, 1);
    ShapeEdit = MakeValueBox(this, GroupBox1, "ShapeEdit", 158, 88, 48);
    FilterUnit = MakeLabel(this, GroupBox1, "FilterUnit", 210, 91, 22, "mm");

    GroupBox6 = MakeGroup(this, this, "GroupBox6", LeftColumn, 136, ColumnWidth, 76);
    Label15 = MakeLabel(this, GroupBox6, "Label15", 8, 16, 150);
    // One step is 0.00001 square millimetres, so the bar ends at 0.1. The factors in its handler
    // and in LoadSettings have to change together with it.
    tbMeasureOfArea = MakeBar(this, GroupBox6, "tbMeasureOfArea", 4, 34, 126, 1, 10000, 500, 1);
    AreaEdit = MakeValueBox(this, GroupBox6, "AreaEdit", 132, 38, 52);
    AreaUnit = MakeLabel(this, GroupBox6, "AreaUnit", 187, 41, 46, "mm*mm");

    GroupBox4 = MakeGroup(this, this, "GroupBox4", LeftColumn, 216, ColumnWidth, 76);
    DetectPixel = MakeBar(this, GroupBox4, "DetectPixel", 4, 16, 150, 1, 20, 5, 8);
    DetectPixelLabel = MakeLabel(this, GroupBox4, "DetectPixelLabel", 158, 24, 24);
    DetectPixelUnit = MakeLabel(this, GroupBox4, "DetectPixelUnit", 184, 24, 44, "Pixels");
    DetectSectionShow = MakeCheck(this, GroupBox4, "DetectSectionShow", 8, 52, 150);

    GroupBox9 = MakeGroup(this, this, "GroupBox9", LeftColumn, 296, ColumnWidth, 48);
    RadioButton1 = MakeRadio(this, GroupBox9, "RadioButton1", 8, 20, 96);
    RadioButton2 = MakeRadio(this, GroupBox9, "RadioButton2", 110, 20, 118);

    GroupBox11 = MakeGroup(this, this, "GroupBox11", LeftColumn, 348, ColumnWidth, 48);
    CheckBox1 = MakeCheck(this, GroupBox11, "CheckBox1", 8, 20, 96);
    CheckBox2 = MakeCheck(this, GroupBox11, "CheckBox2", 110, 20, 118);

    GroupBox13 = MakeGroup(this, this, "GroupBox13", LeftColumn, 400, ColumnWidth, 64);
    // Starts at 10, so a smaller plot distance cannot be set or shown here.
    PlotPixelsBar = MakeBar(this, GroupBox13, "PlotPixelsBar", 4, 16, 160, 10, 200, 5, 20);
    PlotPixel = MakeLabel(this, GroupBox13, "PlotPixel", 168, 24, 64);

    // Right column, top to bottom.
    GroupBox3 = MakeGroup(this, this, "GroupBox3", RightColumn, 4, ColumnWidth, 128);
    GroupBox5 = MakeGroup(this, GroupBox3, "GroupBox5", 8, 16, 220, 44);
    RadioButton7 = MakeRadio(this, GroupBox5, "RadioButton7", 8, 18, 96);
    RadioButton5 = MakeRadio(this, GroupBox5, "RadioButton5", 110, 18, 104);
    Label16 = MakeLabel(this, GroupBox3, "Label16", 8, 66, 150);
    tbGrayScale = MakeBar(this, GroupBox3, "tbGrayScale", 4, 84, 150, 1, 100, 5, 50);
    Illuminate = MakeValueBox(this, GroupBox3, "Illuminate", 158, 88, 48);
    GrayScaleUnit = MakeLabel(this, GroupBox3, "GrayScaleUnit", 210, 91, 20, "%");

    GroupBox7 = MakeGroup(this, this, "GroupBox7", RightColumn, 136, ColumnWidth, 76);
    Label18 = MakeLabel(this, GroupBox7, "Label18", 8, 16, 150);
    // The lower end of 1 matters: the change handler divides 100 by the position.
    tbSamplingRate = MakeBar(this, GroupBox7, "tbSamplingRate", 4, 34, 150, 1, 100, 5, 50);
    SamplingEdit = MakeValueBox(this, GroupBox7, "SamplingEdit", 158, 38, 48);
    SamplingUnit = MakeLabel(this, GroupBox7, "SamplingUnit", 210, 41, 20, "%");

    GroupBox8 = MakeGroup(this, this, "GroupBox8", RightColumn, 216, ColumnWidth, 76);
    DelayBar = MakeBar(this, GroupBox8, "DelayBar", 4, 16, 150, 2, 50, 5, 20);
    DelayLabel = MakeLabel(this, GroupBox8, "DelayLabel", 158, 24, 70, "Medium");

    GroupBox10 = MakeGroup(this, this, "GroupBox10", RightColumn, 296, ColumnWidth, 100);
    RadioButton6 = MakeRadio(this, GroupBox10, "RadioButton6", 8, 20, 110);
    RadioButton8 = MakeRadio(this, GroupBox10, "RadioButton8", 8, 44, 110);
    RadioButton9 = MakeRadio(this, GroupBox10, "RadioButton9", 8, 68, 110);
    Btn_CrossLineColor = new TBitBtn(this, GroupBox10);
    Btn_CrossLineColor->SetName("Btn_CrossLineColor");
    Btn_CrossLineColor->SetBounds(150, 36, 32, 32);
    {
        TBitmap glyph;
        DrawColourGlyph(glyph);
        Btn_CrossLineColor->SetGlyph(&glyph);
    }
    ColorDialog1 = new TColorDialog(this);
    ColorDialog1->SetName("ColorDialog1");

    GroupBox12 = MakeGroup(this, this, "GroupBox12", RightColumn, 400, ColumnWidth, 64);
    LimitAngleBar = MakeBar(this, GroupBox12, "LimitAngleBar", 4, 16, 142, 2, 50, 5, 10);
    LimitAngleEdit = MakeValueBox(this, GroupBox12, "LimitAngleEdit", 150, 20, 36);
    Label1 = MakeLabel(this, GroupBox12, "Label1", 190, 23, 44);

    Button1 = new TButton(this, this);
    Button1->SetName("Button1");
    Button1->SetBounds(412, 470, 80, 27);
    Button1->SetCaption("OK");

    // The English design texts, as the message table's English has them.
    GroupBox1->SetCaption("Noise Filter Control");
    GroupBox2->SetCaption("Choice");
    RadioButton3->SetCaption("Filter Noise Points");
    RadioButton4->SetCaption("Non Filter");
    Label19->SetCaption("Filter Difference");
    GroupBox6->SetCaption("The Measure of Area Control");
    Label15->SetCaption("The Measure of Area");
    GroupBox4->SetCaption("Sensitive Area");
    DetectSectionShow->SetCaption("Show Area");
    GroupBox9->SetCaption("Cross Line");
    RadioButton1->SetCaption("Line");
    RadioButton2->SetCaption("Dotted Line");
    GroupBox11->SetCaption("Cross Line Function");
    CheckBox1->SetCaption("Scale Mark");
    CheckBox2->SetCaption("Edge Finder");
    GroupBox13->SetCaption("Real Time Plot Resolution");
    GroupBox3->SetCaption("Gray Scale Control");
    GroupBox5->SetCaption("Choice");
    RadioButton7->SetCaption("Auto");
    RadioButton5->SetCaption("Manual");
    Label16->SetCaption("Manual Gray Scale");
    GroupBox7->SetCaption("Sampling Control");
    Label18->SetCaption("Sampling Rate");
    GroupBox8->SetCaption("Delay Time");
    GroupBox10->SetCaption("Cross Line color");
    RadioButton6->SetCaption("Red");
    RadioButton8->SetCaption("Yellow");
    RadioButton9->SetCaption("Green");
    GroupBox12->SetCaption("Degree Limit");
    Label1->SetCaption("Degree");

    // Design state: filtering, automatic grey scale (its bar off), solid red
    // cross line, both cross-line functions off, the area hidden.
    RadioButton3->SetChecked(true);
    RadioButton7->SetChecked(true);
    // Disabled by hand, because the handler that goes with the automatic choice is not connected
    // yet.
    Label16->SetEnabled(false);
    tbGrayScale->SetEnabled(false);
    RadioButton1->SetChecked(true);
    RadioButton6->SetChecked(true);

    // The value boxes show their bars' design positions.
    ShapeEdit->SetText(FormatFloat("0.###", tbNoiseFilter->Position() * 0.001));
    // Five optional decimals are just enough for one step: position 1 reads 0.00001 and position
    // 2500 reads 0.025.
    AreaEdit->SetText(FormatFloat("0.#####", tbMeasureOfArea->Position() * 0.00001));
    DetectPixelLabel->SetCaption(IntToStr(DetectPixel->Position()));
    PlotPixel->SetCaption(IntToStr(PlotPixelsBar->Position()) + "Pixels");
    Illuminate->SetText(IntToStr(tbGrayScale->Position()));
    SamplingEdit->SetText(IntToStr(tbSamplingRate->Position()));
    LimitAngleEdit->SetText(IntToStr(LimitAngleBar->Position()));

    // Connected only now, so that none of the positions and checks set above runs a handler.
    RadioButton3->OnClick = [this](TObject* s) { RadioButton3Click(s); };
    RadioButton4->OnClick = [this](TObject* s) { RadioButton4Click(s); };
    tbNoiseFilter->OnChange = [this](TObject* s) { tbNoiseFilterChange(s); };
    RadioButton7->OnClick = [this](TObject* s) { RadioButton7Click(s); };
    RadioButton5->OnClick = [this](TObject* s) { RadioButton5Click(s); };
    tbGrayScale->OnChange = [this](TObject* s) { tbGrayScaleChange(s); };
    tbMeasureOfArea->OnChange = [this](TObject* s) { tbMeasureOfAreaChange(s); };
    tbSamplingRate->OnChange = [this](TObject* s) { tbSamplingRateChange(s); };
    DetectPixel->OnChange = [this](TObject* s) { DetectPixelChange(s); };
    DetectSectionShow->OnClick = [this](TObject* s) { DetectSectionShowClick(s); };
    DelayBar->OnChange = [this](TObject* s) { DelayBarChange(s); };
    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    RadioButton6->OnClick = [this](TObject* s) { RadioButton6Click(s); };
    RadioButton8->OnClick = [this](TObject* s) { RadioButton8Click(s); };
    RadioButton9->OnClick = [this](TObject* s) { RadioButton9Click(s); };
    Btn_CrossLineColor->OnClick = [this](TObject* s) { Btn_CrossLineColorClick(s); };
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };
    CheckBox2->OnClick = [this](TObject* s) { CheckBox2Click(s); };
    LimitAngleBar->OnChange = [this](TObject* s) { LimitAngleBarChange(s); };
    PlotPixelsBar->OnChange = [this](TObject* s) { PlotPixelsBarChange(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    AfterConstruction();
}

// Length of one pixel in millimetres, or 0 without a measuring UI or a calibration. Callers that
// divide by it have to handle the 0 themselves.
double TMeasureSetupForm::PixelScale() const
{
    if (!MeasureUI || !MeasureUI->Calibrate) return 0.0;
    return MeasureUI->Calibrate->PixelLengthToMachine(1.0);
}

// Opens the dialog on the given targets and returns once it is closed. Either target may be null;
// the controls belonging to it then keep their state and their handlers write nothing. The
// pointers are only borrowed but stay stored afterwards, and VmMessage has to exist. The first
// argument is not used.
void TMeasureSetupForm::LoadSettings(int, TMeasureUI* measureUI, TCrossAxis* crossAxis)
{
    // 1. Texts in the table's language.
    const auto& texts = VmMessage->ImageProcessTexts;
    SetCaption(texts[0]);
    GroupBox1->SetCaption(texts[1]);
    GroupBox2->SetCaption(texts[2]);
    // Both "Choice" boxes share entry 2, so the entries that follow no longer run in step with the
    // controls.
    GroupBox5->SetCaption(texts[2]);
    RadioButton3->SetCaption(texts[3]);
    RadioButton4->SetCaption(texts[4]);
    Label19->SetCaption(texts[5]);
    GroupBox3->SetCaption(texts[6]);
    RadioButton7->SetCaption(texts[7]);
    RadioButton5->SetCaption(texts[8]);
    Label16->SetCaption(texts[9]);
    GroupBox6->SetCaption(texts[10]);
    Label15->SetCaption(texts[11]);
    GroupBox7->SetCaption(texts[12]);
    Label18->SetCaption(texts[13]);
    GroupBox4->SetCaption(texts[14]);
    DetectSectionShow->SetCaption(texts[15]);
    GroupBox8->SetCaption(texts[16]);
    // A first text only; ShowDelay below picks the one that fits the bar's position.
    DelayLabel->SetCaption(texts[17]);
    GroupBox9->SetCaption(texts[18]);
    RadioButton1->SetCaption(texts[19]);
    RadioButton2->SetCaption(texts[20]);
    GroupBox10->SetCaption(texts[21]);
    RadioButton6->SetCaption(texts[22]);
    RadioButton8->SetCaption(texts[23]);
    RadioButton9->SetCaption(texts[24]);
    GroupBox11->SetCaption(texts[25]);
    CheckBox1->SetCaption(texts[26]);
    CheckBox2->SetCaption(texts[27]);
    GroupBox12->SetCaption(texts[28]);
    Label1->SetCaption(texts[29]);
    GroupBox13->SetCaption(texts[30]);
    Button1->SetCaption(VmMessage->OkText);

    // 2. The targets; the change handlers write from here on.
    MeasureUI = measureUI;
    CrossAxis = crossAxis;
    // The controls have live handlers and the targets are now set, so moving a bar here also
    // writes the engine through its change handler.
    if (MeasureUI) {
        TMeasure& engine = MeasureUI->Measure;
        // 3. Noise filter on or off.
        if (engine.ArcFitMethod == 1) {
            // Methods 1 and 3 are the two this dialog knows; with another value the radio buttons
            // stay as they were.
            RadioButton3->SetChecked(true);
            // Set here as well as in the click handler, because checking a radio button that is
            // already checked raises no click.
            Label19->SetEnabled(true);
            tbNoiseFilter->SetEnabled(true);
        } else if (engine.ArcFitMethod == 3) {
            RadioButton4->SetChecked(true);
            Label19->SetEnabled(false);
            tbNoiseFilter->SetEnabled(false);
        }
        // 4. Filter distance in millimetres.
        tbNoiseFilter->SetPosition(TruncatedWhole(PixelScale() * engine.FitTolerance * 1000.0));
        // Written directly too, since a bar that already stands at the position reports no change.
        // A tolerance of 10 pixels at 0.01 mm per pixel gives position 100 and the text 0.1.
        ShapeEdit->SetText(FormatFloat("0.###", tbNoiseFilter->Position() * 0.001));
        // 5. Smallest object area in square millimetres.
        const double k = PixelScale();
        // An area scales with the square of the pixel length, hence k on both sides. 30 square
        // pixels at 0.01 mm per pixel are 0.003 square millimetres, which is position 300.
        tbMeasureOfArea->SetPosition(TruncatedWhole(k * (engine.MinObjectArea * 100000.0) * k));
        AreaEdit->SetText(FormatFloat("0.#####", tbMeasureOfArea->Position() * 0.00001));
        // 6, 7. Sensitive area and its display.
        DetectPixel->SetPosition(engine.DetectPixels);
        DetectPixelLabel->SetCaption(IntToStr(DetectPixel->Position()));
        DetectSectionShow->SetChecked(engine.ShowDetectArea);
    }
    if (CrossAxis) {
        // 8, 9. Cross line kind and functions.
        if (!CrossAxis->bVirtual)
            RadioButton1->SetChecked(true);
        else
            RadioButton2->SetChecked(true);
        CheckBox1->SetChecked(CrossAxis->bScaleShow);
        CheckBox2->SetChecked(CrossAxis->bAutoDetective);
    }
    if (MeasureUI) {
        TMeasure& engine = MeasureUI->Measure;
        // 10. Plot resolution.
        PlotPixelsBar->SetPosition(Truncated(MeasureUI->VsDist));
        // The text is taken from the bar, not from VsDist, so it shows the value after truncation
        // and clamping.
        PlotPixel->SetCaption(IntToStr(PlotPixelsBar->Position()) + "Pixels");
        // 11. Grey scale automatic or manual.
        if (MeasureUI->GrayThresholdMode == -1) {
            // The mode is -1 for automatic and 125 for manual, the same two values the click
            // handlers write. With any other value the choice and the bar's enabled state are left
            // alone.
            Label16->SetEnabled(false);
            tbGrayScale->SetEnabled(false);
            RadioButton7->SetChecked(true);
        } else if (MeasureUI->GrayThresholdMode == 125) {
            Label16->SetEnabled(true);
            tbGrayScale->SetEnabled(true);
            RadioButton5->SetChecked(true);
        }
        // 12. Grey level in percent.
        tbGrayScale->SetPosition(Truncated(engine.ThresholdMethod * 100 * (1.0 / 255.0)));
        Illuminate->SetText(IntToStr(tbGrayScale->Position()));
        // 13. Sampling rate in percent.
        tbSamplingRate->SetPosition(engine.SampleStep != 0 ? Truncated(100.0 / engine.SampleStep) : 1);
        // The rate is the reciprocal of the sampling step: step 2 shows 50 and step 4 shows 25. A
        // step of 0 is not divided by and shows 1.
        SamplingEdit->SetText(IntToStr(tbSamplingRate->Position()));
    }
    // 14. Delay.
    DelayBar->SetPosition(DelayTime);
    // Called directly, because the bar may already stand at DelayTime and then raises no change,
    // while the label has just been given its general text.
    ShowDelay(DelayBar->Position());
    if (CrossAxis) {
        // 15. Cross-line colour; another colour leaves the radio buttons.
        if (CrossAxis->BaseColor == Red)
            RadioButton6->SetChecked(true);
        else if (CrossAxis->BaseColor == Yellow)
            RadioButton8->SetChecked(true);
        else if (CrossAxis->BaseColor == Green)
            RadioButton9->SetChecked(true);
    }
    if (MeasureUI) {
        // 16. Degree limit.
        LimitAngleBar->SetPosition(Truncated(MeasureUI->LimitAngle));
        // The limit is cut to whole degrees for the bar: 12.7 shows as 12.
        LimitAngleEdit->SetText(IntToStr(LimitAngleBar->Position()));
    }
    // 17.
    ShowModal();
}

// Picks the label from the position, using the status texts and not the dialog's own table. The
// design position 20 lies in the middle range and shows entry 66.
void TMeasureSetupForm::ShowDelay(int position)
{
    const auto& texts = VmMessage->StatusTexts;
    if (position < 18)
        DelayLabel->SetCaption(texts[HighDelayText]);
    else if (position > 18 && position < 34)
        DelayLabel->SetCaption(texts[MediumDelayText]);
    else if (position > 34 && position < 50)
        DelayLabel->SetCaption(texts[LowDelayText]);
}

// Turns the noise filter on. The method number 1 is what LoadSettings recognises as filtering, so
// the two places have to agree.
void TMeasureSetupForm::RadioButton3Click(TObject*)
{
    Label19->SetEnabled(true);
    tbNoiseFilter->SetEnabled(true);
    if (MeasureUI) MeasureUI->Measure.ArcFitMethod = 1;
}

// Only the method changes; FitTolerance is left alone, so switching the filter on again brings
// back the same distance.
void TMeasureSetupForm::RadioButton4Click(TObject*)
{
    Label19->SetEnabled(false);
    tbNoiseFilter->SetEnabled(false);
    if (MeasureUI) MeasureUI->Measure.ArcFitMethod = 3;
}

// Turns the bar's millimetres into the pixels the engine works in: position 100 is 0.1 mm, which
// at 0.01 mm per pixel makes 10 pixels.
void TMeasureSetupForm::tbNoiseFilterChange(TObject*)
{
    const int position = tbNoiseFilter->Position();
    ShapeEdit->SetText(FormatFloat("0.###", position * 0.001));
    // Comes after the text, so the box follows the bar even without a target.
    if (!MeasureUI) return;
    const double k = PixelScale();
    // Without a scale there is nothing to divide by, and a fixed tolerance of 5 pixels is used.
    MeasureUI->Measure.FitTolerance = k == 0.0 ? 5.0 : position * 0.001 / k;
}

// The grey level chosen by hand stays in the engine; just the mode and the bar's enabled state
// change.
void TMeasureSetupForm::RadioButton7Click(TObject*)
{
    Label16->SetEnabled(false);
    tbGrayScale->SetEnabled(false);
    if (MeasureUI) MeasureUI->GrayThresholdMode = -1;
}

// 125 marks the manual mode and is not the grey level, which tbGrayScaleChange writes to the
// engine separately.
void TMeasureSetupForm::RadioButton5Click(TObject*)
{
    Label16->SetEnabled(true);
    tbGrayScale->SetEnabled(true);
    if (MeasureUI) MeasureUI->GrayThresholdMode = 125;
}

// The bar is in percent and the engine's level runs from 0 to 255: 50 percent gives 127.5 and is
// stored as 127.
void TMeasureSetupForm::tbGrayScaleChange(TObject*)
{
    const int position = tbGrayScale->Position();
    Illuminate->SetText(IntToStr(position));
    // The engine keeps one threshold field: the grey level goes there.
    if (MeasureUI) MeasureUI->Measure.ThresholdMethod = Truncated(position * 0.01 * 255.0);
}

// The reverse of the step in LoadSettings: position 300 is 0.003 square millimetres, divided by
// 0.0001 per square pixel at a scale of 0.01 that makes 30 square pixels.
void TMeasureSetupForm::tbMeasureOfAreaChange(TObject*)
{
    const int position = tbMeasureOfArea->Position();
    AreaEdit->SetText(FormatFloat("0.#####", position * 0.00001));
    if (!MeasureUI) return;
    const double k = PixelScale();
    const double k2 = k * k;
    // The range check keeps out a missing scale, which would divide by zero, and pixels of roughly
    // 0.316 mm or longer. In both cases a fixed 30 square pixels is stored.
    MeasureUI->Measure.MinObjectArea =
        k2 > 0.0 && k2 < 0.1 ? static_cast<float>(position * 0.00001 / k2) : 30.0f;
}

// The engine stores a whole step, not a percentage, so several positions share one: 50 gives 2, 30
// gives 3 (from 3.33), and everything above 50 gives 1.
void TMeasureSetupForm::tbSamplingRateChange(TObject*)
{
    const int position = tbSamplingRate->Position();
    SamplingEdit->SetText(IntToStr(position));
    if (MeasureUI) MeasureUI->Measure.SampleStep = Truncated(100.0 / position);
}

// This bar counts pixels directly, so unlike the filter and area bars it needs no calibration.
void TMeasureSetupForm::DetectPixelChange(TObject*)
{
    const int position = DetectPixel->Position();
    DetectPixelLabel->SetCaption(IntToStr(position));
    if (MeasureUI) MeasureUI->Measure.DetectPixels = position;
}

void TMeasureSetupForm::DetectSectionShowClick(TObject*)
{
    if (MeasureUI) MeasureUI->Measure.ShowDetectArea = DetectSectionShow->Checked();
}

// The delay belongs to neither target. It is kept in DelayTime, from which LoadSettings sets the
// bar at the next opening.
void TMeasureSetupForm::DelayBarChange(TObject*)
{
    DelayTime = DelayBar->Position();
    ShowDelay(DelayTime);
}

// bVirtual false means the solid line and true the dotted one; LoadSettings reads it the same way.
void TMeasureSetupForm::RadioButton1Click(TObject*)
{
    if (CrossAxis) CrossAxis->bVirtual = false;
}

void TMeasureSetupForm::RadioButton2Click(TObject*)
{
    if (CrossAxis) CrossAxis->bVirtual = true;
}

// Stores exactly the constant that LoadSettings compares with, so the choice is found again at the
// next opening. The other two colours work alike.
void TMeasureSetupForm::RadioButton6Click(TObject*)
{
    if (CrossAxis) CrossAxis->BaseColor = Red;
}

void TMeasureSetupForm::RadioButton8Click(TObject*)
{
    if (CrossAxis) CrossAxis->BaseColor = Yellow;
}

void TMeasureSetupForm::RadioButton9Click(TObject*)
{
    if (CrossAxis) CrossAxis->BaseColor = Green;
}

void TMeasureSetupForm::Btn_CrossLineColorClick(TObject*)
{
    if (CrossAxis) ColorDialog1->SetColor(CrossAxis->BaseColor);
    // Execute returns false when the dialog is cancelled, and the colour then stays. A free colour
    // does not touch the radio buttons, so the one checked before remains checked.
    if (ColorDialog1->Execute() && CrossAxis) CrossAxis->BaseColor = ColorDialog1->Color();
}

// Copies the box's state instead of toggling the flag, so a click raised by SetChecked in
// LoadSettings just writes back the value it came from.
void TMeasureSetupForm::CheckBox1Click(TObject*)
{
    if (CrossAxis) CrossAxis->bScaleShow = CheckBox1->Checked();
}

void TMeasureSetupForm::CheckBox2Click(TObject*)
{
    if (CrossAxis) CrossAxis->bAutoDetective = CheckBox2->Checked();
}

// Stored in whole degrees; the bar keeps the limit between 2 and 50.
void TMeasureSetupForm::LimitAngleBarChange(TObject*)
{
    const int position = LimitAngleBar->Position();
    LimitAngleEdit->SetText(IntToStr(position));
    if (MeasureUI) MeasureUI->LimitAngle = position;
}

// The distance is in pixels and goes to the measuring UI itself, not to its engine as most of the
// other values do.
void TMeasureSetupForm::PlotPixelsBarChange(TObject*)
{
    const int position = PlotPixelsBar->Position();
    PlotPixel->SetCaption(IntToStr(position) + "Pixels");
    if (MeasureUI) MeasureUI->VsDist = position;
}

// Only closes, which ends ShowModal in LoadSettings. The settings are already written, so closing
// through the system menu keeps them just the same.
void TMeasureSetupForm::Button1Click(TObject*) { Close(); }
