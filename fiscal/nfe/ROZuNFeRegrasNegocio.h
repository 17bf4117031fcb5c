#pragma once

// The business rules an NF-e or NFC-e is checked against before it goes to the authority, as rows of data in the
// authority's order: the document rules (ROZuNFeNotasFiscais_regras.cpp) and the item, total and payment rules
// (ROZuNFeNotasFiscais_regrasItens.cpp). A failing row adds its message as one line of the pass; nothing raises.

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "fiscal/nfe/ROZuNFeConfiguracoes.h"
#include "fiscal/nfe/pcnNFe.h"

namespace nfe::regras {

// One pass of the check: the document, the settings it is checked against, the instant taken once at its start
// and the lines gathered so far.
struct TPassagem {
    const TNFe& NFe;
    const TConfiguracoesNFe& Config;
    TDateTime Agora;
    TDateTime Limite;  // Agora plus 5 minutes: the reception time every date rule compares with
    std::string Erros;

    double Versao() const { return NFe.infNFe.GetVersao(); }
    bool NFCe() const { return NFe.Ide.modelo == 65; }
};

// A rule over the document and, for the rules that run per entry, per item or on the sums, the parts it reads.
template <class... TPartes>
struct TRegra {
    bool (*Falha)(const TPassagem&, const TPartes&...);
    const char* Mensagem;
};

// Runs the rows in order; each failing one adds its message, Sufixo and CR LF.
template <class... TPartes, size_t N>
void Aplicar(TPassagem& P, const TRegra<TPartes...> (&Tabela)[N], const std::string& Sufixo,
             const std::type_identity_t<TPartes>&... Partes) {
    for (const auto& regra : Tabela)
        if (regra.Falha(P, Partes...)) P.Erros += std::string(regra.Mensagem) + Sufixo + "\r\n";
}

// Amounts in four-decimal fixed point, where sums are exact.
inline int64_t Fixo(Currency Valor) { return std::llround(Valor * 10000); }

// The absolute difference, rounded to 9 decimal places, is not greater than Tolerancia.
inline bool Dentro(double A, double B, double Tolerancia) {
    return std::round(std::fabs(A - B) * 1e9) / 1e9 <= Tolerancia;
}

// Whether the fields of the key inside infNFe.ID are the document's own.
bool ChaveConfereComCampos(const TNFe& NFe);

void AplicarRegrasDocumento(TPassagem& P);
void AplicarRegrasItensTotaisPagamentos(TPassagem& P);

}  // namespace nfe::regras
