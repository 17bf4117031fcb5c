#pragma once

#include <string>
#include <vector>

namespace mdfe {
struct TMDFe;
}

// The desk's boxes whose values the manifest carries in the layout's narrow fields, by the captions a refusal names:
// the vehicle grid's "Placa", "Condutor" and "CPF Condutor", the list "Cidade Descarga" and the trailer's "Placa".
inline constexpr const char* CaixaPlacaVeiculo = "\"Placa\" do veículo";
inline constexpr const char* CaixaPlacaReboque = "\"Placa\" do reboque";
inline constexpr const char* CaixaCondutor = "\"Condutor\" do veículo";
inline constexpr const char* CaixaCpfCondutor = "\"CPF Condutor\" do veículo";
inline constexpr const char* CaixaCidadeDescarga = "\"Cidade Descarga\"";

// What of the manifest built from the desk the layout cannot take, one line per value, naming its box and the
// layout's limit: the traction vehicle's plate (PlacaVeiculo.h) and each trailer's, the driver's name and CPF (eleven
// digits: a CNPJ there is named so) and each unloading city's name. Empty when everything fits.
std::vector<std::string> ValoresQueNaoCabem(const mdfe::TMDFe& Manifesto);
// The same as the refusal of "Gerar MDFe" for the manifest numbered Numero: raises EROZuException listing them, the
// clerk told that nothing was generated nor sent; nothing when everything fits.
void ConferirValoresManifesto(const mdfe::TMDFe& Manifesto, const std::string& Numero);
