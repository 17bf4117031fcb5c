#pragma once

// The listings at a period's scale, each over 1,000 and 8,000 generated rows laid out and written as a PDF: the
// detailed CT-e listing (three lines each), the listing of the CT-e carried by MDF-e manifests and the listing of
// the NF-e addressed to the company (two lines each). Each gives rows per second beside the floor measured in the
// same run (the same pages painted straight onto Qt's PDF writer, no layout), with the ratio to the floor and the
// growth from the smaller size. Bounds: within 3x the floor, 8,000 under 10x the time of 1,000.
void MedirListagens(int Rodadas);
