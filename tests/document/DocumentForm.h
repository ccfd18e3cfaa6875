// A form that binds a measurement document the way the main window does:
// the feature view in its scroll box with the hidden pick picture, both
// object trees in one place, the value grid of 4 columns and 20 rows, the ID
// panel and the step panel; the picture's mouse events and the trees' click
// and key events call the document as the main window's handlers do. The
// operator's mouse and keys reach the controls as Qt events.
#pragma once

#include "app/XTreeView.h"
#include "document/GeometricSet.h"
#include "geometry/Circle.h"
#include "geometry/Line.h"
#include "geometry/Point2D.h"
#include "geometry/ViewSettings.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "texts/VmMessage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace docform {

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, p, w->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class DocumentFormTest : public ::testing::Test {
protected:
    DocumentFormTest()
    {
        ResetViewSettings();
        savedLanguage = VmMessage->Language;
        VmMessage->SetLanguage(TVmMessage::English);
        form.SetBounds(0, 0, 1100, 800);
        form.Show();
        ObjectStepPnl = new TPanel(&form, &form);
        ObjectStepPnl->SetBounds(0, 0, 120, 24);
        ObjectTreeView = new TTreeView(&form, &form);
        ObjectTreeView->SetBounds(0, 30, 250, 170);
        ObjectXTreeView = new TXTreeView(&form, &form);
        ObjectXTreeView->SetBounds(0, 30, 250, 170);
        ObjectIDPanel = new TPanel(&form, &form);
        ObjectIDPanel->SetBounds(260, 30, 240, 24);
        ObjectStringGrid = new TStringGrid(&form, &form);
        ObjectStringGrid->SetBounds(260, 60, 240, 140);
        ObjectStringGrid->SetColCount(4);
        ObjectStringGrid->SetRowCount(20);
        ViewScrollBox = new TScrollBox(&form, &form);
        ViewScrollBox->SetBounds(0, 210, 500, 420);
        InspectImg = new TImage(&form, ViewScrollBox);
        InspectImg->SetBounds(0, 0, 495, 414);
        InspectionBackImage1 = new TImage(&form, ViewScrollBox);
        InspectionBackImage1->SetBounds(0, 0, 495, 414);
        InspectionBackImage1->Hide();
        WordExcelImage = new TImage(&form, ViewScrollBox);
        WordExcelImage->Hide();

        InspectImg->OnMouseDown = [this](TObject*, TMouseButton button, TShiftState, int x, int y) {
            doc.HandleImageClick(button, x, y);
        };
        InspectImg->OnMouseMove = [this](TObject*, TShiftState shift, int x, int y) { doc.DragSelectBox(shift, x, y); };
        InspectImg->OnMouseUp = [this](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
            doc.EndSelectBox(button, shift, x, y);
            doc.SelectMode = SelectNothing;
        };
        for (TCustomTreeView* tree : {static_cast<TCustomTreeView*>(ObjectTreeView),
                                      static_cast<TCustomTreeView*>(ObjectXTreeView)}) {
            tree->OnClick = [this](TObject*) { doc.SelectFromTreeNode(); };
            tree->OnKeyDown = [this](TObject*, WORD& key, TShiftState) { doc.SelectByArrowKey(key); };
        }

        doc.Init(ObjectStepPnl, InspectImg, InspectionBackImage1, ObjectTreeView, ObjectXTreeView, ObjectStringGrid,
                 ObjectIDPanel, ViewScrollBox, WordExcelImage);
    }
    ~DocumentFormTest() override
    {
        ResetViewSettings();
        VmMessage->SetLanguage(savedLanguage);
    }

    // Elements appended the way a construction tool does: machine
    // coordinates, pixel position and bounds, drawn, appended, shown.
    TElement& Append(std::unique_ptr<TElement> element)
    {
        element->Refresh(doc.Grid);
        element->UpdateWorldBounds();
        element->UpdatePixelBounds();
        element->Draw(InspectImg->Canvas());
        doc.Elements.push_back(std::move(element));
        doc.ShowNewElement();
        return *doc.Elements.back();
    }
    TPoint2D& AddPoint(double x, double y)
    {
        auto p = std::make_unique<TPoint2D>();
        p->SetX(x);
        p->SetY(y);
        return static_cast<TPoint2D&>(Append(std::move(p)));
    }
    TLine& AddLine(double x1, double y1, double x2, double y2)
    {
        auto l = std::make_unique<TLine>();
        l->Start.SetX(x1);
        l->Start.SetY(y1);
        l->End.SetX(x2);
        l->End.SetY(y2);
        l->UpdateLength();
        l->UpdateMidPoint();
        return static_cast<TLine&>(Append(std::move(l)));
    }
    TCircle& AddCircle(double x, double y, double r)
    {
        auto c = std::make_unique<TCircle>();
        c->Center.SetX(x);
        c->Center.SetY(y);
        c->Radius = r;
        c->Diameter = 2 * r;
        return static_cast<TCircle&>(Append(std::move(c)));
    }

    // The operator on the feature view.
    QWidget* View() const { return InspectImg->Widget(); }
    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { SendMouse(View(), QEvent::MouseButtonPress, p, b, b); }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        SendMouse(View(), QEvent::MouseButtonRelease, p, b, Qt::NoButton);
    }
    void Move(QPoint p, Qt::MouseButtons held = Qt::NoButton)
    {
        SendMouse(View(), QEvent::MouseMove, p, Qt::NoButton, held);
    }
    void RightClick(QPoint p)
    {
        Press(p, Qt::RightButton);
        Release(p, Qt::RightButton);
    }
    // A left drag from a to b, as the operator draws a box.
    void Drag(QPoint a, QPoint b)
    {
        Press(a);
        Move(QPoint((a.x() + b.x()) / 2, (a.y() + b.y()) / 2), Qt::LeftButton);
        Move(b, Qt::LeftButton);
        Release(b);
    }

    // The operator on the check-box tree: a click on a node's box or label.
    QWidget* TreeViewport() const { return static_cast<QTreeWidget*>(ObjectXTreeView->Widget())->viewport(); }
    void ClickNode(int index, bool onBox)
    {
        TTreeNode* node = ObjectXTreeView->Items()->Item(index);
        ASSERT_NE(node, nullptr);
        TCustomTreeView::NodeLayout l;
        ASSERT_TRUE(ObjectXTreeView->LayoutOf(node, l));
        const TRect r = onBox ? l.State : l.Label;
        const QPoint p((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        SendMouse(TreeViewport(), QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
        SendMouse(TreeViewport(), QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    }
    void Key(int qtKey)
    {
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(ObjectXTreeView->Widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier);
        QApplication::sendEvent(ObjectXTreeView->Widget(), &release);
    }

    TColor ViewPixel(int x, int y) { return InspectImg->Canvas()->Pixels(x, y); }
    TColor PickPixel(int x, int y) { return InspectionBackImage1->Canvas()->Pixels(x, y); }
    // How many pixels of the feature view show the colour.
    int CountColour(TColor colour)
    {
        int n = 0;
        for (int y = 0; y < InspectImg->Picture()->Height(); ++y)
            for (int x = 0; x < InspectImg->Picture()->Width(); ++x)
                n += ViewPixel(x, y) == colour;
        return n;
    }

    unsigned char savedLanguage = 0;
    TForm form{nullptr};
    TPanel* ObjectStepPnl;
    TTreeView* ObjectTreeView;
    TXTreeView* ObjectXTreeView;
    TPanel* ObjectIDPanel;
    TStringGrid* ObjectStringGrid;
    TScrollBox* ViewScrollBox;
    TImage* InspectImg;
    TImage* InspectionBackImage1;
    TImage* WordExcelImage;
    TGeometricSet doc;
};

}  // namespace docform
