#pragma once

#include <string>

class TDataSet;

// Inside a write's transaction, the record current in Nota refused as changed at another station since the window read
// it: when that change is a voiding of its number (the server holds it marked "Inutilizada", the window read it
// unmarked, and a voiding of its stored number and series is recorded, InutilizacoesCTe.h), the refusal's heading: the
// number voided with its range, environment and protocol, nothing stored (Exclusao: deleted), and what the clerk does
// to issue the service: another "Numero CTE" for a saved record; "Incluir CTE" and the typing again for one still
// being typed (IncluidoSemGravarCTe.h), naming the folder its picked NF-e files went to. Empty for any other change.
std::string TextoInutilizadoDepoisDaLeitura(TDataSet& Nota, bool Exclusao);
