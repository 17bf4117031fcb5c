#pragma once

#include <string>

#include "app/base/RegraTexto.h"

class TDataSet;

// The vehicle of a carrier row (transp) as the CT-e and the MDF-e copy it: the plate of the box "PLACA" (Usuario)
// and the state of "UF VEICULO" (Ultacesso) of the window TRANSPORTADORAS, whose boxes take 30 characters. The plate
// is copied as PlacaVeiculo.h normalises it (the stored row left as it is), and only when it is one the MDF-e carries;
// the state in capitals, and only when it is one the documents take: the two letters of a state, or EX (abroad), as
// the MDF-e's vehicle carries it. These values go into the documents, so they are never cut: a carrier whose vehicle
// the documents cannot take is refused where the clerk can change it.

// The caption of the carriers window, which a refusal names.
inline constexpr const char* JanelaTransportadoras = "TRANSPORTADORAS";

// The caption of the carriers window's plate box, with its rule (PlacaVeiculo.h).
inline constexpr const char* CaixaPlaca = "PLACA";

// The caption of the carriers window's vehicle state box.
inline constexpr const char* CaixaUfVeiculo = "UF VEICULO";

// Texto without blanks around it, in capitals: " sp" gives "SP".
std::string UfVeiculoNormalizada(const std::string& Texto);
// Why Uf (normalised) is no vehicle state the documents take, as a clause ("\"SP/MG\" tem 5 caracteres, e o CT-e e o
// MDF-e aceitam no máximo 2", "\"XX\" não é a sigla de um estado …"); empty when it is one, or empty (no vehicle).
std::string UfVeiculoQueNaoCabe(const std::string& Uf);
// The rule of the box "UF VEICULO", for every carrier: stored normalised; a state the documents do not take is
// refused as "\"UF VEICULO\": " + UfVeiculoQueNaoCabe + ".".
TRegraTexto RegraUfVeiculo();
// The same refusal for the state the current carrier row holds, as the carriers window's "&Gravar" tells it (a row
// stored before the box refused it); empty when it fits.
std::string RecusaUfVeiculo(TDataSet& Transp);

// For a document that copies the current carrier row (Documento: "O CT-e", "O MDF-e"), its plate and its vehicle state:
// raises EROZuException naming the carrier, the window and the box where the clerk changes it; nothing when both fit.
void ConferirVeiculoCopiado(TDataSet& Transp, const std::string& Documento);
