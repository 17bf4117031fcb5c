#pragma once

#include <string>
#include <vector>

#include "fiscal/nfe/pcnEnvEventoNFe.h"

// Material of the NF-e event tests: keys, the moment of the events, a batch of one event and the alert lines.

inline constexpr const char* CNPJAutor = "12345678000195";
// The key of the exact batch: SP, March 2024, the author above, model 55, series 1, number 123.
inline constexpr const char* ChaveEvento = "35240312345678000195550010000001231123456789";

// A correct key of the state and model, March 2024, series 1 unless given. Documento is the issuer's CNPJ, or
// its CPF zero-padded to 14 digits for the series 910 to 969.
std::string ChaveNFe(int cUF, int Modelo = 55, int Serie = 1, const std::string& Documento = CNPJAutor);

// 10 March 2024, 10:00.
TDateTime DataEvento();

// A homologation batch idLote 12, version "1.00", offsets by the state, with one event of the kind on the key,
// sequence 1, author CNPJAutor, at DataEvento().
nfe::TEventoNFe LoteComUmEvento(TpcnTpEvento Tipo, const std::string& Chave = ChaveEvento);

std::vector<std::string> Alertas(const nfe::TEventoNFe& Lote);

// One correction letter's result on ChaveEvento as the authority writes it (retEvento); Extra goes before
// dhRegEvento.
std::string RetEvento(const std::string& nProt, int cStat, const std::string& xMotivo, const std::string& Extra = "");

// The evento element of a correction letter on ChaveEvento as the batch writes it, accents kept, with signature
// values when Assinado.
std::string EventoCCe(bool Assinado, const std::string& xCorrecao = "Correção do endereço de entrega");
