// The output-item choice: eleven pages, one per element kind, each with a
// check list of the kind's output items and two buttons that tick or untick
// the whole list. OK stores the ticks into the record of flags and saves it
// to "UI.sys"; Cancel takes the ticks back from the record. Made for one
// opening, shown modally, then deleted by its opener.
#pragma once

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

class ExportItemFlags;

class TExportDataFormatFm : public TForm {
public:
    // The form as laid out, the first page current, every item unticked;
    // then LoadCheckStates, which finds no record yet.
    explicit TExportDataFormatFm(TComponent* AOwner);

    // Every caption from the message table in its present language (the
    // language index plays no part), the record bound, then the form shown
    // modally; returns its modal result.
    int SetLanguageTexts(int language, ExportItemFlags* flags);
    // The ticks of all 79 items from the bound record, group by group in
    // flag order; nothing without a record.
    void LoadCheckStates();
    // The ticks into the bound record (flags 79 and 80 are not touched);
    // nothing without a record.
    void StoreCheckStates();
    // Ticks, respectively unticks, every item of the list.
    void SelectAll(TCheckListBox* list);
    void RemoveAll(TCheckListBox* list);

    void FormShow(TObject* Sender);
    void btnSATwoLineDistanceClbClick(TObject* Sender);
    void btnRATwoLineDistanceClbClick(TObject* Sender);
    void btnRAPointGroupClbClick(TObject* Sender);
    void btnSAPointGroupClbClick(TObject* Sender);
    void btnRARegressionLineClbClick(TObject* Sender);
    void btnSARegressionLineClbClick(TObject* Sender);
    void btnRABSplineClbClick(TObject* Sender);
    void btnSABSplineClbClick(TObject* Sender);
    void btnRAPointClbClick(TObject* Sender);
    void btnSAPointClbClick(TObject* Sender);
    void btnRALineClbClick(TObject* Sender);
    void btnSALineClbClick(TObject* Sender);
    void btnRACircleClbClick(TObject* Sender);
    void btnSACircleClbClick(TObject* Sender);
    void btnRAArcClbClick(TObject* Sender);
    void btnSAArcClbClick(TObject* Sender);
    void btnRAEllipseClbClick(TObject* Sender);
    void btnSAEllipseClbClick(TObject* Sender);
    void btnRATwoLineCrossPointClbClick(TObject* Sender);
    void btnSATwoLineCrossPointClbClick(TObject* Sender);
    void btnSADepthClbClick(TObject* Sender);
    void btnRADepthClbClick(TObject* Sender);
    // StoreCheckStates, the record saved when one is bound, then Close.
    void btnOKClick(TObject* Sender);
    // LoadCheckStates, then Close.
    void btnCancelClick(TObject* Sender);

    TPanel* Panel1 = nullptr;
    TPageControl* ExportPCtr = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TTabSheet* TabSheet3 = nullptr;
    TTabSheet* TabSheet4 = nullptr;
    TTabSheet* TabSheet5 = nullptr;
    TTabSheet* TabSheet6 = nullptr;
    TTabSheet* TabSheet7 = nullptr;
    TTabSheet* TabSheet8 = nullptr;
    TTabSheet* TabSheet9 = nullptr;
    TTabSheet* TabSheet10 = nullptr;
    TCheckListBox* PointClb = nullptr;
    TCheckListBox* LineClb = nullptr;
    TCheckListBox* CircleClb = nullptr;
    TCheckListBox* EllipseClb = nullptr;
    TCheckListBox* BSplineClb = nullptr;
    TCheckListBox* PointGroupClb = nullptr;
    TSpeedButton* btnSATwoLineDistanceClb = nullptr;
    TSpeedButton* btnRATwoLineDistanceClb = nullptr;
    TSpeedButton* btnRAPointGroupClb = nullptr;
    TSpeedButton* btnSAPointGroupClb = nullptr;
    TSpeedButton* btnRARegressionLineClb = nullptr;
    TSpeedButton* btnSARegressionLineClb = nullptr;
    TSpeedButton* btnRABSplineClb = nullptr;
    TSpeedButton* btnSABSplineClb = nullptr;
    TSpeedButton* btnRAPointClb = nullptr;
    TSpeedButton* btnSAPointClb = nullptr;
    TSpeedButton* btnRALineClb = nullptr;
    TSpeedButton* btnSALineClb = nullptr;
    TSpeedButton* btnRACircleClb = nullptr;
    TSpeedButton* btnSACircleClb = nullptr;
    TSpeedButton* btnRAArcClb = nullptr;
    TSpeedButton* btnSAArcClb = nullptr;
    TSpeedButton* btnRAEllipseClb = nullptr;
    TSpeedButton* btnSAEllipseClb = nullptr;
    TSpeedButton* btnRATwoLineCrossPointClb = nullptr;
    TSpeedButton* btnSATwoLineCrossPointClb = nullptr;
    TSpeedButton* btnOK = nullptr;
    TSpeedButton* btnCancel = nullptr;
    TTabSheet* TabSheet11 = nullptr;
    TCheckListBox* DepthClb = nullptr;
    TSpeedButton* btnSADepthClb = nullptr;
    TSpeedButton* btnRADepthClb = nullptr;
    TCheckListBox* ArcClb = nullptr;
    TCheckListBox* RegressionLineClb = nullptr;
    TCheckListBox* TwoLineCrossPointClb = nullptr;
    TCheckListBox* TwoLineDistanceClb = nullptr;

    // The record being edited; not owned. Null until SetLanguageTexts.
    ExportItemFlags* ItemFlags = nullptr;

protected:
    // The panel follows the form's client area.
    void Resized() override;
};
