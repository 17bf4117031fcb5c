#pragma once

// The manifestation window's reload at a company's scale: 2,000 NF-e summary files ("*-resNFe.xml") read into rows by
// the routine the window runs on its worker, against the floor of the same files read and parsed by libxml2 alone
// (xmlReadMemory), measured in the same run. Bound: within 2x the floor.
void MedirResumos(int Rodadas);
