// What the element classes use of the measurement document: the data their
// pick inputs and constructions read and fill, and the operations by which a
// new element joins the document. The measurement document derives from this
// class and implements the operations; element code sees the document only
// through it.
#pragma once

#include "geometry/Element.h"
#include "geometry/Grid.h"
#include "geometry/ImageElement.h"
#include "geometry/Matrix.h"
#include "geometry/Point2D.h"
#include "geometry/ExportItemFlags.h"

#include <memory>
#include <vector>

class TImage;
class TRegressionLine;
class TTreeNode;

class TDocumentServices {
public:
    TDocumentServices();
    TDocumentServices(const TDocumentServices&) = delete;
    TDocumentServices& operator=(const TDocumentServices&) = delete;
    virtual ~TDocumentServices();

    // Makes a document element of the class the image element's type name
    // names, fills it from the image element, converts it into the document's
    // unit and view, draws it, appends it to Elements and shows it. The image
    // element stays the caller's.
    virtual void AddImageElement(const TImageElement* imageElement) = 0;
    // The image elements in turn, as AddImageElement adds each; a document
    // may show them together at the end, with the same result.
    virtual void AddImageElements(const std::vector<std::unique_ptr<TImageElement>>& imageElements)
    {
        for (const std::unique_ptr<TImageElement>& imageElement : imageElements)
            AddImageElement(imageElement.get());
    }
    // Redraws the view unless redrawing is suspended, then adds the tree node
    // and value-grid rows of the newest element and draws it.
    virtual void ShowNewElement() = 0;
    // Commits the element just appended: the document may move it to its
    // place in the measuring program's order first, then shows it as
    // ShowNewElement does. Every construction commits through it. False when
    // the document did not keep the element.
    virtual bool CommitNewElement()
    {
        ShowNewElement();
        return true;
    }
    // True when the document takes no new element (it has said why); a pick
    // input asks before it appends one.
    virtual bool RefusesNewElement() { return false; }
    virtual void RedrawUnlessSuspended() = 0;
    // The newest element on the picking image, its list index as colour.
    virtual void DrawNewestOnBackImage() = 0;
    // The tree node of the newest element, made the current node.
    virtual void AddNodeForNewest() = 0;
    // The 3 x 3 matrix that maps a point given in part coordinates, as the
    // row vector (u, v, 1), to machine coordinates: rows (cos a, -sin a, 0),
    // (sin a, cos a, 0), (Ox, Oy, 1), with a and the origin (Ox, Oy) in
    // machine coordinates taken from Grid (the rotated origin in the rotated
    // modes, the part origin with a = 0 when only translated); the identity
    // without a part system.
    virtual Matrix GetPartSystemMatrix() const;

    // The element list, in creation order; the document owns the elements. A
    // construction appends its new element at the end; a tolerance record's
    // DatumIndex indexes it.
    std::vector<std::unique_ptr<TElement>> Elements;
    // One tree node per element, at the element's index; the tree owns them.
    std::vector<TTreeNode*> TreeNodes;
    // The points of the multi-pick input in progress; whoever finishes or
    // rejects the input empties it.
    std::vector<TPoint2D> PickedPoints;
    // Output-item flags: which rows the value grids show.
    ExportItemFlags ExportFlags;
    // The part coordinate system and view transform.
    TGrid Grid;
    // The elements hold inches; a new element made by a pick input is
    // converted with ToInch before it is appended.
    bool InchFlag = false;
    // Set while a DXF drawing is being imported: the image elements handed to
    // AddImageElement are already in the document's unit, and the full redraw
    // after each new element is skipped.
    bool DxfInputActive = false;
    // The drawing view and the picking image (each element drawn in its list
    // index as colour); the main window's, not owned.
    TImage* InspectImage = nullptr;
    TImage* BackImage = nullptr;
    // Scratch image elements the pick inputs fill before AddImageElement.
    TImgLine ImgLine;
    TImgCircle ImgCircle;
    TImgEllipse ImgEllipse;
    TImgBSpline ImgBSpline;
    TImgPointGroup ImgPointGroup;
private:
    // The regression-line prototype below lives in a block of its own, made
    // and destroyed with the document, so that this header needs no line
    // class. Declared before the reference it binds.
    std::unique_ptr<TRegressionLine> RegressionLineBlock;

public:
    // The regression-line prototype; the circle, arc and ellipse pick inputs
    // fit their picks with it for their collinearity test.
    TRegressionLine& RegressionLinePrototype;
};
