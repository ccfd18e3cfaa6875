// Shared ground of the DXF tests: drawings written as text pair by pair in
// the dialects other programs write, the import driven in the order of the
// import command, and written files split into their lines.
#pragma once

#include "geometry/FakeDocument.h"
#include "reports/dxf/DxfObj.h"

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// How a fixture file is laid out.
struct DxfDialect {
    bool CrLf = false;        // carriage return and line feed
    bool PaddedCodes = false; // group codes right-aligned in three columns ("  0")
};

using DxfPairs = std::vector<std::pair<int, std::string>>;

inline std::string DxfText(const DxfPairs& pairs, DxfDialect dialect = {})
{
    const char* end = dialect.CrLf ? "\r\n" : "\n";
    std::string out;
    for (const auto& [code, value] : pairs) {
        std::string c = std::to_string(code);
        if (dialect.PaddedCodes && c.size() < 3) c.insert(0, 3 - c.size(), ' ');
        out += c + end + value + end;
    }
    return out;
}

inline DxfPairs Concat(std::initializer_list<DxfPairs> parts)
{
    DxfPairs all;
    for (const DxfPairs& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A HEADER section with $INSUNITS (when code >= 0) and $DIMLFAC (when > -1e300).
inline DxfPairs HeaderSection(int unitCode, const std::string& dimlfac = "")
{
    DxfPairs p = {{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}};
    if (unitCode >= 0) p.insert(p.end(), {{9, "$INSUNITS"}, {70, std::to_string(unitCode)}});
    if (!dimlfac.empty()) p.insert(p.end(), {{9, "$DIMLFAC"}, {40, dimlfac}});
    p.push_back({0, "ENDSEC"});
    return p;
}

inline DxfPairs EntitiesSection(const DxfPairs& records)
{
    return Concat({{{0, "SECTION"}, {2, "ENTITIES"}}, records, {{0, "ENDSEC"}}});
}

inline const DxfPairs EndOfFile = {{0, "EOF"}};

inline DxfPairs LineRecord(double x1, double y1, double x2, double y2)
{
    auto s = [](double v) { return std::to_string(v); };
    return {{0, "LINE"}, {8, "0"}, {10, s(x1)}, {20, s(y1)}, {30, "0"}, {11, s(x2)}, {21, s(y2)}, {31, "0"}};
}

inline DxfPairs ArcRecord(double cx, double cy, double r, double start, double end)
{
    auto s = [](double v) { return std::to_string(v); };
    return {{0, "ARC"}, {8, "0"}, {10, s(cx)}, {20, s(cy)}, {30, "0"}, {40, s(r)}, {50, s(start)}, {51, s(end)}};
}

// The import command's steps: header, unit factor, the flag around the
// entities.
inline void ImportDxf(const std::string& text, TDxfObj& dxf, FakeDocument& document)
{
    std::istringstream in(text);
    dxf.Document = &document;
    dxf.ReadHeader(in);
    float factor = 1.0f;
    DxfUnitFactor(factor, dxf.UnitCode);
    dxf.Scale *= factor;
    document.DxfInputActive = true;
    dxf.ReadEntities(in);
    document.DxfInputActive = false;
}

inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

inline std::string Written(const TdxfEntity& entity)
{
    std::ostringstream out;
    entity.Write(out);
    return out.str();
}
