#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "fiscal/xml/pcnConversao.h"

namespace cte {
class TROZuCTe;
}  // namespace cte

// Where the authority's services for a CT-e key are: the key names the service that holds it by its emission form
// (tpEmis), SVC-RS (7) and SVC-SP (8) for the contingency forms, the authority of the key's state for every other
// form. Every request about a key (its situation query, its events) goes there, in the environment its document
// was sent to, whatever the window's settings show. An SVC that no longer serves (it answers SVCEncerrada) passes what
// it authorized to the state's authority, later: the requests go there then, and it answers for what it holds by
// then; its "not received" is no answer about the key, which only the service the key names gives.
struct TServicoCTe {
    TpcnTipoEmissao Forma = teNormal;  // the component's emission form whose addresses reach it
    std::string Nome;                  // as the clerk reads it: "SEFAZ de MG", "SVC-SP"
    bool SVC() const { return Forma == teSVCRS || Forma == teSVCSP; }
};
TServicoCTe ServicoDaChaveCTe(const std::string& Chave);
TServicoCTe AutoridadeDoEstadoCTe(const std::string& Chave);
// The authority of the state of code cUF (an answer's), "SEFAZ" alone for an unknown code.
TServicoCTe AutoridadeDoEstadoCTe(int cUF);

// The answer of an SVC that no longer serves its states (114: "SVC desabilitada pela SEFAZ de origem").
bool SVCEncerrada(int cStat);

// A service's answer to a request about a key: the service, its status and reason.
struct TRespostaServico {
    TServicoCTe Servico;
    int cStat = 0;
    std::string xMotivo;
};

// "a SEFAZ de MG, em homologação" (Inicial: "A SEFAZ de MG, em homologação").
std::string ServicoNoAmbiente(const TServicoCTe& Servico, TpcnTipoAmbiente Ambiente, bool Inicial = false);
// An emission form as the clerk reads it: "normal", "em contingência SVC-SP".
std::string NomeFormaEmissao(TpcnTipoEmissao Forma);

// While it lives, the component's requests (on the thread that owns it) go to the service the key Chave names, in
// Ambiente, whatever its settings held; they are put back when it ends.
class TRotaPelaChave {
public:
    TRotaPelaChave(cte::TROZuCTe& CTe, const std::string& Chave, TpcnTipoAmbiente Ambiente);
    ~TRotaPelaChave();
    TRotaPelaChave(const TRotaPelaChave&) = delete;
    TRotaPelaChave& operator=(const TRotaPelaChave&) = delete;

    // The service asked: the key's, or the state's authority once the key's SVC no longer serves.
    const TServicoCTe& Servico() const { return servico_; }
    // After a request answered cStat: when that is the key's SVC saying it no longer serves, the requests go to the
    // state's authority from now on, and true: the request is to be made again there, whose answer speaks only of
    // what that authority holds.
    bool TrocarSeEncerrada(int cStat);

private:
    void Dirigir();

    cte::TROZuCTe& cte_;
    std::string chave_;
    TpcnTipoAmbiente ambiente_;
    TServicoCTe servico_;
    TpcnTipoEmissao formaAntes_;
    TpcnTipoAmbiente ambienteAntes_;
};

// On the thread that owns the component, the requests about the CT-e of its first loaded document (its key, in the
// environment the document names), each made again on the state's authority where the key's SVC no longer serves:
// its situation query (TROZuCTe::Consultar; the component's answer), and the send of the events queued in it
// (TROZuCTe::EnviarEvento, about the loaded document of the first event's key, or the key it names in the
// component's environment when none is loaded; in Ambiente when given), whose refusal raises.
bool ConsultarPelaChave(cte::TROZuCTe& CTe, bool ExtrairEventos = false);
void EnviarEventosPelaChave(cte::TROZuCTe& CTe, int64_t Lote, std::optional<TpcnTipoAmbiente> Ambiente = {});
