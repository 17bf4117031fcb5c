#include "fiscal/nfe/pcnNFe.h"

#include <charconv>
#include <iterator>
#include <utility>

#include "platform/rtl/Decimal.h"

namespace nfe {

namespace {

constexpr int CodigoBrasil = 1058;

// Printed descriptions of the fuel codes 1 to 18, in code order.
constexpr const char* DescricoesCombustivel[] = {
    "01 - ALCOOL",
    "02 - GASOLINA",
    "03 - DIESEL",
    "04 - GASOGENIO",
    "05 - GAS METANO",
    "06 - ELETRICO/FONTE INTERNA",
    "07 - ELETRICO/FONTE EXTERNA",
    "08 - GASOL/GAS NATURAL COMBUSTIVEL",
    "09 - ALCOOL/GAS NATURAL COMBUSTIVEL",
    "10 - DIESEL/GAS NATURAL COMBUSTIVEL",
    "11 - VIDE/CAMPO/OBSERVACAO",
    "12 - ALCOOL/GAS NATURAL VEICULAR",
    "13 - GASOLINA/GAS NATURAL VEICULAR",
    "14 - DIESEL/GAS NATURAL VEICULAR",
    "15 - GAS NATURAL VEICULAR",
    "16 - ALCOOL/GASOLINA",
    "17 - GASOLINA/ALCOOL/GAS NATURAL",
    "18 - GASOLINA/ELETRICO",
};

// The whole text as a number; 0 when it is none.
int CodigoNumerico(const std::string& Texto) {
    int Codigo = 0;
    const char* Fim = Texto.data() + Texto.size();
    auto [Ponteiro, Erro] = std::from_chars(Texto.data(), Fim, Codigo);
    return Erro == std::errc() && Ponteiro == Fim ? Codigo : 0;
}

}  // namespace

double TInfNFe::GetVersao() const { return Versao > 0 ? Versao : 2.0; }

std::string TInfNFe::VersaoStr() const {
    // The separator is fixed: the attribute must read the same whatever the process's regional settings say.
    return "versao=\"" + FormatarDecimal(GetVersao(), 2, '.') + "\"";
}

void TInfNFe::Assign(const TInfNFe& Source) {
    ID = Source.ID;
    Versao = Source.GetVersao();
    Fusos = Source.Fusos;
}

std::string TveicProd::CombDescricao() const {
    const int Codigo = CodigoNumerico(tpComb);
    if (Codigo < 1 || Codigo > static_cast<int>(std::size(DescricoesCombustivel))) return tpComb;
    return DescricoesCombustivel[Codigo - 1];
}

TNFe::TNFe() {
    Emit.EnderEmit.cPais = CodigoBrasil;
    Emit.EnderEmit.xPais = "BRASIL";
    Dest.EnderDest.cPais = CodigoBrasil;
    Dest.EnderDest.xPais = "BRASIL";
}

void TNFe::Assign(const TNFe& Source) {
    if (this == &Source) return;
    // The signature and the protocol keep their own writers and take only the source's values.
    TSignature Assinatura = std::move(signature);
    TProcNFe Protocolo = std::move(procNFe);
    *this = Source;
    signature = std::move(Assinatura);
    signature.Assign(Source.signature);
    procNFe = std::move(Protocolo);
    procNFe.Assign(Source.procNFe);
    infNFe.Assign(Source.infNFe);
}

}  // namespace nfe
