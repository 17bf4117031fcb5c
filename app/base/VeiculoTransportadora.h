#pragma once

#include <string>

class TDataSet;
class Tfrmmodule;

// The vehicle of a carrier row (transp) as the CT-e and the MDF-e copy it: the plate of the box "PLACA" (Usuario)
// and the state of "UF VEICULO" (Ultacesso) of the window TRANSPORTADORAS, whose boxes take 30 characters. The plate
// is copied as PlacaVeiculo.h normalises it (the stored row left as it is), and only when it is one the MDF-e carries;
// the state only when it fits the documents' two characters. These values go into the documents, so they are never
// cut: a carrier whose vehicle the documents cannot take is refused where the clerk can change it.

// The caption of the carriers window, which a refusal names.
inline constexpr const char* JanelaTransportadoras = "TRANSPORTADORAS";

// The caption of the carriers window's plate box, with its rule (PlacaVeiculo.h).
inline constexpr const char* CaixaPlaca = "PLACA";

// Why the current carrier row, when its CNPJ is the company's (tblempresa: the carrier every CT-e save copies), has
// a vehicle state the documents cannot take, as the carriers window tells it at its save, naming the box; empty when
// it fits or the row is another carrier's. (A plate that does not fit is refused at its box, for every carrier.)
std::string RecusaVeiculoDaEmpresa(Tfrmmodule& Modulo, TDataSet& Transp);

// The same, plate included, for a document that copies the current carrier row (Documento: "O CT-e", "O MDF-e"):
// raises EROZuException naming the carrier, the window and the box where the clerk changes it; nothing when it fits.
void ConferirVeiculoCopiado(TDataSet& Transp, const std::string& Documento);
