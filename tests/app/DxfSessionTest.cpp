// The DXF commands in the operator's session on the started main window and
// the simulated machine: measure, set up the part system, export the part as
// a drawing that an outside reader checks, then import it and drawings of
// another program into a new document.
#include "TeachAndRunSession.h"

#include "support/OfficeReports.h"

#include "commands/CheckUnitFm.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Circle centres and line ends of the drawing's model space, and the audit.
constexpr const char* kDrawingReader = R"PY(
import sys, json, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
out = {"errors": len(auditor.errors), "fixes": len(auditor.fixes), "entities": []}
for e in doc.modelspace():
    if e.dxftype() == "CIRCLE":
        out["entities"].append(["CIRCLE", e.dxf.center.x, e.dxf.center.y, e.dxf.radius])
    elif e.dxftype() == "LINE":
        out["entities"].append(["LINE", e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y])
    else:
        out["entities"].append([e.dxftype()])
print(json.dumps(out))
)PY";

// An R2018 inch drawing with the standard dimension styles ($DIMLFAC 100)
// and a unitless R12 drawing, each one LINE (0, 0)-(10, 0).
constexpr const char* kOtherDrawings = R"PY(
import sys, json, ezdxf
folder = sys.argv[1]
inch = ezdxf.new("R2018", setup=True)
inch.units = 1
inch.modelspace().add_line((0, 0), (10, 0))
inch.saveas(folder + "inch2018.dxf")
r12 = ezdxf.new("R12")
r12.modelspace().add_line((0, 0), (10, 0))
r12.saveas(folder + "plain12.dxf")
print(json.dumps({"dimlfac": inch.header.get("$DIMLFAC", 1)}))
)PY";

// Six significant digits.
bool SixDigits(double read, double shown) { return std::fabs(read - shown) <= 1e-5 * std::max(1.0, std::fabs(shown)); }

class DxfSession : public TeachAndRunSession {
protected:
    DxfSession()
    {
        const std::string build = fs::canonical("/proc/self/exe").parent_path().string() + "/";
        for (const char* name : {"Header", "Header1", "Header1I", "Header2", "End"})
            fs::copy_file(build + name, home / name);
    }
    std::string File(const std::string& name) const { return home / name; }
    // The nodes of the object tree (the check-box tree holds them).
    size_t TreeCount() { return static_cast<size_t>(Form().ObjectXTreeView->Items()->Count()); }
};

TEST_F(DxfSession, ExportThePartAndImportItAndOtherDrawings)
{
    settings.clear();
    TMainForm& f = Start();
    HomeAndCalibrate();
    if (HasFatalFailure()) return;

    // Two circles and a straight edge of the part.
    const SimFeature& target = Feature("Calibration R1");
    const SimFeature& hole = Feature("Hole R1.5");
    const double edge = SimTestPartLayout::PlateLeft;
    MoveStage(target.X, target.Y);
    GaugeCircle(f.Btn_ToolOfCircleMeasuring, target.X, target.Y, target.Radius);
    MoveStage(hole.X, hole.Y);
    GaugeCircle(f.Btn_ToolOfCircleMeasuring, hole.X, hole.Y, hole.Radius);
    MoveStage(edge, hole.Y);
    f.Btn_ToolOfLineMeasuring->Click();
    op::Click(Live(), At(edge, hole.Y - 0.4));
    op::Click(Live(), At(edge, hole.Y + 0.4));
    op::Click(Live(), At(edge, hole.Y + 0.4), Qt::RightButton);
    ASSERT_EQ(Elements().size(), 3u);

    // Two Points Form X from the two circles, the setup dialog's offsets at 0.
    f.PageControl1->SetActivePage(f.TS_Geometric);
    Responder().AnswerWith([](const TDialogRequest& request) {
        auto* dialog = dynamic_cast<TCoorSetupFm*>(request.Form);
        EXPECT_NE(dialog, nullptr);
        if (dialog) op::Click(dialog->Btn_OK->Widget());
        return TDialogAnswer{};
    });
    f.T_2PointsFormX->Click();
    PickOnFeatureView(0);
    Responder().Answer(IDOK);
    PickOnFeatureView(1);
    ASSERT_TRUE(f.GeometricSet.Grid.TranslatedAndRotated);
    ASSERT_EQ(Elements().size(), 3u);

    // File > Export DXF in part coordinates, the name typed without extension.
    const size_t shown = Responder().Shown().size();
    Responder().Answer(IDYES);
    Responder().AnswerFile(File("part").c_str());
    f.DXF->Click();
    ASSERT_EQ(Responder().Shown().size(), shown + 2);
    EXPECT_EQ(Responder().Shown()[shown].Request.Text, "Coordinate System After Exported Transformation??");
    ASSERT_TRUE(fs::exists(File("part.dxf")));

    std::string error;
    const QJsonObject drawing = RunPythonReader(kDrawingReader, File("part.dxf"), error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(drawing["errors"].toInt(-1), 0);
    EXPECT_EQ(drawing["fixes"].toInt(-1), 0);
    const QJsonArray entities = drawing["entities"].toArray();
    ASSERT_EQ(entities.size(), 3);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QJsonArray e = entities[i].toArray();
        ASSERT_EQ(e[0].toString(), "CIRCLE");
        const auto& circle = dynamic_cast<const TCircle&>(*Elements()[static_cast<size_t>(i)]);
        EXPECT_TRUE(SixDigits(e[1].toDouble(), circle.Center.LocalX)) << e[1].toDouble() << " " << circle.Center.LocalX;
        EXPECT_TRUE(SixDigits(e[2].toDouble(), circle.Center.LocalY)) << e[2].toDouble() << " " << circle.Center.LocalY;
        EXPECT_TRUE(SixDigits(e[3].toDouble(), circle.Radius));
        // Both define the X axis: they lie on it.
        EXPECT_NEAR(e[2].toDouble(), 0.0, 1e-4);
    }
    {
        const QJsonArray e = entities[2].toArray();
        ASSERT_EQ(e[0].toString(), "LINE");
        const auto& line = dynamic_cast<const TLine&>(*Elements()[2]);
        EXPECT_TRUE(SixDigits(e[1].toDouble(), line.Start.LocalX));
        EXPECT_TRUE(SixDigits(e[2].toDouble(), line.Start.LocalY));
        EXPECT_TRUE(SixDigits(e[3].toDouble(), line.End.LocalX));
        EXPECT_TRUE(SixDigits(e[4].toDouble(), line.End.LocalY));
    }

    // File > New without saving, then File > Import DXF of the drawing.
    Responder().Answer(IDNO);
    f.New->Click();
    ASSERT_TRUE(Elements().empty());
    Responder().AnswerFile(File("part.dxf").c_str());
    f.DXFINPUT->Click();
    ASSERT_EQ(Elements().size(), 3u);
    EXPECT_EQ(TreeCount(), 3u);
    EXPECT_EQ(Elements()[0]->GetTypeName(), "Circle");
    EXPECT_EQ(Elements()[1]->GetTypeName(), "Circle");
    EXPECT_EQ(Elements()[2]->GetTypeName(), "Line");
    for (int i = 0; i < 2; ++i) {
        const auto& circle = dynamic_cast<const TCircle&>(*Elements()[static_cast<size_t>(i)]);
        EXPECT_TRUE(SixDigits(circle.Center.X, entities[i].toArray()[1].toDouble()));
        EXPECT_TRUE(SixDigits(circle.Radius, entities[i].toArray()[3].toDouble()));
    }
    // The feature view drawn anew: each element on the pick picture.
    for (int i = 0; i < 3; ++i) PixelOf(i);
    EXPECT_FALSE(f.GeometricSet.DxfInputActive);

    // Drawings of another program.
    const QJsonObject made = RunPythonReader(kOtherDrawings, home.Path(), error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(made["dimlfac"].toDouble(), 100.0);
    ASSERT_FALSE(f.GeometricSet.InchFlag);
    Responder().AnswerFile(File("inch2018.dxf").c_str());
    f.DXFINPUT->Click();
    EXPECT_TRUE(f.GeometricSet.InchFlag);
    EXPECT_TRUE(f.Btn_inch->Down());
    ASSERT_EQ(Elements().size(), 4u);
    EXPECT_NEAR(dynamic_cast<const TLine&>(*Elements()[3]).GetLength(), 10.0, 1e-9);

    Responder().AnswerFile(File("plain12.dxf").c_str());
    bool asked = false;
    Responder().AnswerWith([&asked](const TDialogRequest& request) {
        auto* dialog = dynamic_cast<TCheckUnitFm*>(request.Form);
        asked = dialog != nullptr;
        if (dialog) {
            dialog->RadioButton2->SetChecked(true);
            dialog->SpeedButton1->Click();
        }
        return TDialogAnswer{};
    });
    f.DXFINPUT->Click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(f.GeometricSet.InchFlag);
    EXPECT_TRUE(f.Btn_inch->Down());
    ASSERT_EQ(Elements().size(), 5u);
    EXPECT_NEAR(dynamic_cast<const TLine&>(*Elements()[4]).GetLength(), 10.0, 1e-9);
    EXPECT_EQ(TreeCount(), 5u);

    // A binary drawing is refused and changes nothing.
    TempFolder::Write(File("binary.dxf"), std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + "\x00\x01");
    Responder().AnswerFile(File("binary.dxf").c_str());
    Responder().Answer(IDOK);
    f.DXFINPUT->Click();
    EXPECT_EQ(Texts().back().rfind(File("binary.dxf") + "\n", 0), 0u);
    EXPECT_NE(Texts().back().find("binary DXF"), std::string::npos);
    EXPECT_EQ(Elements().size(), 5u);
    EXPECT_EQ(TreeCount(), 5u);
    EXPECT_TRUE(f.GeometricSet.InchFlag);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

}  // namespace
