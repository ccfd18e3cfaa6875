// The measuring program: the recorded steps in order, the mode flags the
// measuring tools and the click dispatcher read, the current step, the
// running count of coordinate-system steps, the step list (one line per
// step) and borrowed pointers to the main window's objects that recording
// and replay need.
#pragma once

#include "geometry/Point2D.h"
#include "platform/vcl/AnsiString.h"
#include "program/ProgramStep.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

class QevImageBW8;
class QevImageC24;
class TCalibrate;
class TCNC;
class TComboBox;
class TCounterCard;
class TElement;
class TGeometricSet;
class TImage;
class TImageList;
class TLampManager;
class TListBox;
class TMeasure;
class TMeasureUI;
class TSpeedButton;
class TStatusBar;
class TTimer;
class TTrackBar;

// A copy of a document element of a known type name, made by the class's
// copy constructor; null for another type name.
std::shared_ptr<TElement> CopyElement(const TElement& element);
// The tolerance records of from into to, both of one type name that holds
// records; false (nothing changed) otherwise.
bool CopyToleranceRecords(TElement& to, const TElement& from);

// Point s of the element as a step's reference names it, in the element
// itself: the points numbered as the element's hit test numbers them (a
// line's or a depth's start 0 and end 1, a rectangle's corners 0 to 3, an
// ellipse's axis ends after its measured points, and so on); null when the
// element has no such point.
TPoint2D* ReferencedPointOf(TElement& element, int32_t selector);

// The box that refuses, while a step is being taught, what no step can
// hold: its text and caption.
inline constexpr const char* LearningRefusedText = "Learning mode is not available!!";
inline constexpr const char* LearningRefusedCaption = "Dravo";

class TAutoInspection {
public:
    // Every field at its default; the pointers stay null until attached.
    TAutoInspection() = default;
    TAutoInspection(const TAutoInspection&) = delete;
    TAutoInspection& operator=(const TAutoInspection&) = delete;

    void SetMeasureEngine(TMeasure* engine) { MeasureEngine = engine; }

    // Document elements produced by the steps first to last, both included.
    // Only existing steps count: first below 0 counts from 0, last beyond
    // the end stops at the last step; last below 0 gives 0.
    int32_t CountStepElements(int32_t last, int32_t first) const;
    // After an element was inserted at index n: every reference at n or
    // beyond moves up by one.
    void ShiftElementIndices(int32_t n);
    // The same for the 1-based element numbers of the output-item steps.
    void ShiftNamedStepIndices(int32_t n);
    // Appends the step's references to WorkReferences, moved into the latest
    // block of RunElementCount elements.
    void PrepareStepReferences(const TAutoMethodInspection& step);
    // The point the entry k of WorkReferences names, in the document element
    // itself; ScratchPoint when there is none.
    TPoint2D* GetReferencedPoint(int32_t k);

    // A coordinate-system step (ops 52 to 61) gets the next number.
    void NumberCoordinateStep(TAutoMethodInspection& step);
    // An output-item step (op 1015) takes the number of the nearest earlier
    // coordinate-system step at index 1 or above.
    void InheritCoordinateSystem(TAutoMethodInspection& step);
    // Stores the caller's filled record as a step (at the end, or after the
    // current step in insert mode), with copies of the elements it produced,
    // updates the step list and resets the record.
    void RecordStep(TAutoMethodInspection* record);
    // Every step copies the elements it produced again, so that what the
    // operator set on them after measuring (tolerances) goes with the step.
    void RetakeCopies();
    // Every element copy the steps hold, each once.
    void ForEachCopy(const std::function<void(TElement&)>& visit) const;
    // The tolerance records of the document element at index into the copy
    // of the step that made it (the step its number names, whose element
    // index points back at it); nothing for an element no step made.
    void TakeToleranceRecords(int32_t index);
    // Steps, step list, coordinate-system count and step indices emptied.
    void ClearProgram();

    // Appends the line of step index to the step list.
    void BuildStepText(int32_t index);
    void AppendLastStepText();
    // The step list emptied and refilled, one line per step; nothing without
    // a list.
    void RebuildStepList();
    // " <a, b, ...>" of the step's references, element numbers counted from 1.
    AnsiString ReferencedElementsText(int32_t index) const;
    // " <No.n> " of the step's coordinate-system number.
    AnsiString CoordinateSystemTag(int32_t index) const;
    // The first output-item step whose SPC item has exactly this name,
    // copied whole into step; false (step untouched) when none.
    bool FindNamedStep(AnsiString name, TAutoMethodInspection& step) const;
    // After a pause of 50 ms, the value of the output-item step's key, read
    // from the document's element of the step's element number, becomes a
    // sample of the SPC item at the step's SpcIndex, through the sender of
    // the key's element kind. Nothing when the SPC window has no item at
    // that index, or the item there is not the step's (another name or key:
    // the items were deleted or replaced since the step was taught).
    void SendOutputItemValue(const TAutoMethodInspection& step);

    // --- Coordinate-system steps (ops 52 to 61) applied again ---------------------------
    // Each worker rebuilds the document's part system from the points the
    // step references, leaves the document's tool code at the command's
    // pick mode, redraws and expresses every element in the new system.
    // A step whose points are missing, or an op-58 step whose lines do not
    // cross, puts the document back in machine coordinates and sets
    // CoordinateStepFailed.
    bool IsCoordinateStep(const TAutoMethodInspection& step) const;
    // Op 52; also the start of ops 53 to 60. The origins' positions and the
    // grid's offsets stay.
    void ResetToMachineCoordinates();
    void ApplyTranslateStep(TAutoMethodInspection& step);          // op 53
    void ApplyRotateStep(TAutoMethodInspection& step);             // op 54
    void ApplyLinePointCross1Step(TAutoMethodInspection& step);    // op 55
    void ApplyTwoPointsMidpointStep(TAutoMethodInspection& step);  // op 56
    void ApplyLinePointCross2Step(TAutoMethodInspection& step);    // op 57
    void ApplyTwoLinesIntersectionStep(TAutoMethodInspection& step);  // op 58
    void ApplyTwoPointsFormXStep(TAutoMethodInspection& step);     // op 59
    void ApplyTwoPointsFormYStep(TAutoMethodInspection& step);     // op 60
    void ApplyRePanStep(TAutoMethodInspection& step);              // op 61
    // The latest coordinate-system step from CurrentStepIndex (the last step
    // when it lies beyond) down to 1, or -1; nothing is applied, but an
    // op-61 step found takes the angle of the nearest earlier op 53..60 step.
    int32_t FindLatestCoordinateStep();
    // The same search, applying the step found; -1 after a return to
    // machine coordinates when there is none.
    int32_t ReplayLatestCoordinateStep();
    // Step 1's FundamentalDirection from the two picks of a fundamental
    // definition headed by step 0; another first step changes nothing.
    void GetFundamentalDirection();

    // The last coordinate-system step applied could not build its system.
    uint8_t CoordinateStepFailed = 0;
    // Told after a run applied the coordinate-system step at index; the main
    // window enables its coordinate commands to match.
    std::function<void(int32_t index, const TAutoMethodInspection& step)> OnCoordinateStepRun;
    // Asked before an image-side step runs when the light recorded with it
    // differs from the panel or from the light last sent (LightDiffers):
    // puts the recorded light back and tells whether anything was changed
    // or sent, in which case the step waits for the next tick's frame, the
    // one taken under that light.
    std::function<bool(const TAutoMethodInspection& step)> OnRestoreLight;
    // The light recorded with the step (control type, bar position, the
    // five on buttons) differs from the panel's present state, or the
    // lights do not hold what the panel sends for it (LampState's last sent
    // light); false for a step without a recorded bar position or without
    // the panel attached.
    bool LightDiffers(const TAutoMethodInspection& step) const;

    // --- Settings and flags ----------------------------------------------------------------
    uint8_t FailureMethod = 0;
    uint8_t SkipResult = 0;

    // --- Borrowed from the main window; never owned ------------------------------------
    TComboBox* ZoomBox = nullptr;
    TTimer* LiveTimer = nullptr;
    uint8_t* ShowRulerFlag = nullptr;
    TCounterCard* CounterCard = nullptr;
    TCNC* StageController = nullptr;
    TImage* PlotImage = nullptr;
    TImage* LiveImage = nullptr;
    TImageList* ImageList2 = nullptr;
    TImageList* ImageList3 = nullptr;
    TListBox* StepList = nullptr;
    QevImageC24* ColourImage = nullptr;
    QevImageBW8* GrayImage = nullptr;
    TMeasure* MeasureEngine = nullptr;
    TCalibrate* Calibrate = nullptr;
    TGeometricSet* Document = nullptr;
    TMeasureUI* MeasureUI = nullptr;
    void* ContextRecord = nullptr;

    uint8_t RecordMode = 0;
    TPoint2D ScratchPoint;
    TAutoMethodInspection CurrentStep;
    std::vector<TAutoMethodInspection> Steps;
    std::vector<TObjectPointTable> WorkReferences;
    uint8_t LearningMode = 0;
    uint8_t RunMode = 0;
    uint8_t FundamentalMode = 0;
    uint8_t RecordingOn = 0;
    uint8_t StopRequest = 0;
    int32_t RunElementCount = 0;
    uint8_t Paused = 0;
    uint8_t StepDone = 0;
    uint8_t InsertMode = 0;
    int32_t CurrentStepIndex = 0;
    int32_t CoordinateSystemCount = 0;
    // The main window's step display.
    uint8_t StepMarkShown = 0;
    uint8_t StepMarkBlink = 0;
    uint8_t ArrowShown = 0;
    uint8_t StepDisplayReady = 1;
    int32_t BlinkCount = 0;
    double DirectionVector[2] = {0.0, 0.0};
    uint8_t FundamentalPointPending = 0;
    int32_t ExecStepIndex = 0;
    TSpeedButton* LampButtons[10] = {};  // LED00 .. LED40, then LED01 .. LED41
    TTrackBar* LampTrackBar = nullptr;
    AnsiString IconFolder;
    uint8_t DeleteMethod = 0;
    // The output-item machinery's log file and DDE link.
    AnsiString OutputFileName1;
    std::ofstream OutputFile1;
    uint8_t LogToFile = 0;
    AnsiString OutputFileName2;
    std::ofstream OutputFile2;
    uint8_t DdeOutput = 0;
    AnsiString DdeText;
    uint8_t DdeAnswered = 0;
    int32_t DelayTime = 20;
    // Clicked machine points collected for a manual input, and its op code.
    bool CollectClickedPoints = false;
    int16_t ManualInputOp = OpNone;
    TLampManager* LampState = nullptr;
    // The main window's light control type (0 manual, 1 automatic).
    uint8_t* LampModeState = nullptr;

    // --- Running the program on the live timer ------------------------------------------
    // Starts a run at the first step: RunMode 1, ExecStepIndex 0 and
    // RunElementCount the elements all steps make. The caller has emptied
    // the document. False, nothing changed, while recording, while a run is
    // under way or without steps.
    bool StartRun();
    // One tick of the run (the live timer's, after the frame was grabbed):
    // the step at ExecStepIndex runs, an image-side step only once the stage
    // stands at its recorded position (the arrow shows the way meanwhile),
    // and document-side steps after it at once. Ends the run after the last
    // step, on StopRequest, or when a step fails; it fails too when the
    // document no longer holds what the steps before made (an element added
    // or removed between steps). Nothing while a step it
    // started is still running.
    void RunTick();
    // Ends the run; the elements made so far stay.
    void StopRun();
    // The document's element count when the run started: the elements of
    // the run's steps follow these, the first step's first at this index.
    int32_t RunFirstElement() const { return RunBaseCount; }
    // The picture of ImageList3 for the way (dx, dy) points, machine Y up.
    static int DirectionArrowIndex(double dx, double dy);
    // The arrow of DirectionVector, centred on the live image.
    void DrawDirectionArrow();
    // A step recorded on the live image, at a stage position. The
    // fundamental's steps are not: the pause handles them.
    static bool IsImageSideStep(uint16_t op);

    // --- The workpiece fundamental that heads a program ------------------------------
    // One of the five kinds that head a program (1001, 1003, 1006, 1009, 1012).
    static bool IsFundamentalHeader(uint16_t op);
    // The op code of pick 0 or 1 of a kind; OpNone for none.
    static uint16_t FundamentalPickOp(uint16_t header, int pick);
    // Step 0 is a kind followed by its picks (one for 1001, two else).
    bool FundamentalHeadComplete() const;
    // The status bar's guidance for pick 0 or 1 of the kind, its line
    // breaks as blanks.
    static AnsiString FundamentalGuidance(uint16_t header, int pick);
    // The operator's picks of the fundamental are awaited: a definition
    // being taught, or a run paused at its fundamental. Only those picks
    // reach the program then; the tools get no press, move or release.
    bool AwaitingFundamentalPicks() const
    {
        return FundamentalMode || ((LearningMode || RunMode) && Paused && !Steps.empty() &&
                                   IsFundamentalHeader(Steps.front().OpCode));
    }
    // Told when a run pauses at its fundamental: the main window empties
    // the collected points and starts its re-pick counter at 0.
    std::function<void()> OnFundamentalPause;
    // Where the main window's position display shows the crosshair with the
    // stage at (stageX, stageY); without it, the stage position itself.
    std::function<void(double stageX, double stageY, double& x, double& y)> DisplayedPosition;
    TStatusBar* StatusBar = nullptr;  // the run's guidance text
    // How near (mm, X and Y each) the stage must stand to a step's position.
    static constexpr double StageTolerance = 0.05;

private:
    bool RunStepRunning = false;
    // The document's element count when the run started; before each step
    // it holds these and exactly the elements of the steps before it.
    int32_t RunBaseCount = 0;
    // Runs the step through its runner on the adjusted copy, then checks,
    // numbers and carries the tolerances onto the elements it added.
    bool ExecuteRunStep(int32_t index, const TAutoMethodInspection& work);
    // The step's pixels taken from its stage position to the present one.
    void MovePixelsToStage(TAutoMethodInspection& work, const TImgPoint& present) const;
    // Ends the run with the step's line and "Measuring Failed".
    void FailRun(int32_t index);
    // Numbers the elements before..after-1 with the step and carries the
    // tolerances of its copies onto them.
    void TakeStepElements(int32_t index, int before, int after);
    // The run pauses at the fundamental: Paused, the points emptied, the
    // element count remembered.
    void BeginFundamentalPause();
    // One tick paused at pick step index: the guidance until the re-pick
    // route has done the step, then its elements checked and taken.
    void FundamentalPauseTick(int32_t index);
    // The document's element count when the pick at hand began.
    int PickStartCount = 0;
    AnsiString StepLine(int32_t index) const;

    // Copies the produced elements into the record by the copy rule and
    // numbers them; the indices of the elements numbered go to numbered.
    void TakeCopies(TAutoMethodInspection& record, int32_t k, int32_t s,
                    std::vector<int32_t>& numbered);
    void AddLine(const AnsiString& line);
};

// The tolerance records of the step's copy onto the new element, then
// evaluated, for the classes that have both; nothing (and no cast) when
// the two are of different type names.
void CarryStepTolerances(TElement& element, const TElement& copy, const TGeometricSet& document);

// Applies a coordinate-system step (ops 52 to 61) with the worker of its op
// code and returns true; any other step changes nothing and gives false.
bool ApplyCoordinateStep(TAutoInspection& program, TAutoMethodInspection& step);
