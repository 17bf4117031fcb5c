#pragma once

// The one-key and one-number lookups of the CT-e table, at 1,000 and 100,000 stored CT-e records (nine in ten
// authorized, with their keys and protocols; one to three invoice lines each): an authority's answer recorded into an
// unsent record, a typed key checked (one no record holds, one another record holds), "GERAR CTE"'s checks before a
// send on the main window's current record (the decision and the record's mark of a send), and "Carregar CTE em lote"
// of 200 processed CT-e files, per file. Each size's database is built once and its operations run in interleaved
// rounds, each putting back what it changed, untimed; prints the medians and the ratio of 100,000 to 1,000. Needs the
// test server started (ServidorTeste.h).
void MedirChaves(int Rodadas);
