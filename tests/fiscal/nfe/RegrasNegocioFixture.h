#pragma once

// The business-rule tests' documents: an NF-e and an NFC-e that pass every rule, built in code from the writer
// tests' fillers on a component of São Paulo (homologation, the state's time zone) with the clock fixed.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "NotaFiscalFixture.h"
#include "RelogioFixo.h"
#include "fiscal/nfe/ROZuNFeNotasFiscais.h"

namespace nfe_teste {

// "Now" of every business-rule test.
TDateTime MomentoRegras();

// The key of the document's own fields, as the writer makes it.
void Chavear(nfe::TNFe& NFe);

// Issued an hour before Agora (an NFC-e a minute before) and keyed: for an NF-e, a sale from São Paulo to a
// taxpayer in Minas Gerais of one item that carries every total, billed in two instalments and paid in cash
// and by card with change; for an NFC-e, the same item and payments to an unidentified consumer, without
// carrier, billing, purchase or sugar-cane groups.
void PreencherNFeValida(nfe::TNFe& NFe, TDateTime Agora);
void PreencherNFCeValida(nfe::TNFe& NFe, TDateTime Agora);

// The component with the clock fixed at MomentoRegras; Agora is the instant the check reads.
class RegrasTeste {
public:
    RegrasTeste();

    std::unique_ptr<RelogioFixo> Relogio;
    ComponenteNFeTeste T;
    const TDateTime Agora;

    // A new invoice of the list, valid (NF-e or NFC-e) and numbered nNF.
    nfe::NotaFiscal& NovaNota(bool NFCe = false, int nNF = 123);
};

inline constexpr TDateTime UmMinuto = 1.0 / (24 * 60);

// A row of the rule tests: a valid NF-e or NFC-e changed by mudar (Agora is the instant the check reads), keyed
// again unless manterChave, checked on a component set by configurar; then every line the check must give.
struct CasoRegra {
    const char* nome;
    bool nfce;
    std::function<void(nfe::TNFe&, TDateTime Agora)> mudar;
    std::vector<std::string> linhas;
    bool manterChave = false;
    std::function<void(nfe::TConfiguracoesNFe&)> configurar = {};
};
void VerificarRegras(const std::vector<CasoRegra>& Casos);

// A change that changes nothing.
inline void Nada(nfe::TNFe&, TDateTime) {}

// The text ErroRegrasdeNegocios holds for these lines of invoice nNF: the head line and each line with CR LF,
// or nothing.
std::string TextoRegras(const std::vector<std::string>& Linhas, int nNF = 123);

}  // namespace nfe_teste
