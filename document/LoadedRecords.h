// The verdicts of a document's tolerance records after a load: the file keeps
// each record's last evaluation, made against the values the element had in
// the part system of that time, and the part system is not in the file.
#pragma once

class TGeometricSet;

// Every element's part-system values from the document's grid, then every
// tolerance record evaluated against them, datum records against the
// elements they name. A record whose stored evaluation already agrees with
// the new one at the precision shown (the same verdict, deviation, excess
// and zone value), or one the operator gave nothing that still holds no
// verdict, keeps what the file wrote, so that a file read and saved again
// stays the same; any other record takes the new evaluation.
void EvaluateLoadedRecords(TGeometricSet& document);
