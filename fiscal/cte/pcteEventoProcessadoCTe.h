#pragma once

#include <cstdint>
#include <string>

#include "fiscal/xml/DateTime.h"
#include "fiscal/xml/VERIdOrovizIdoz.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnLeitor.h"

namespace cte {

// What the status-query reply keeps of each processed event it lists (procEventoCTe: the event request followed
// by the authority's registration): the event's identification, its cancellation fields, and one result per
// infEvento of the registration. The event details of the other kinds (correction items, GTV, delivery keys)
// and the signature values are not read here; the event messages' own reader holds them.

// The event as requested (the infEvento of eventoCTe).
struct TEventoProcessadoInf {
    std::string Id;
    int32_t cOrgao = 0;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string CNPJ;  // CNPJ, or CPF when CNPJ is blank
    std::string chCTe;
    TDateTime dhEvento = 0;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int32_t nSeqEvento = 0;
    std::string versaoEvento;  // versaoEvento attribute of detEvento
    std::string descEvento;
    std::string nProt;
    std::string xJust;
};

// One registration result (an infEvento of retEventoCTe).
struct TEventoProcessadoRet {
    std::string Id;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int32_t cOrgao = 0;
    int32_t cStat = 0;
    std::string xMotivo;
    std::string chCTe;
    TpcnTpEvento tpEvento = teNaoMapeado;
    std::string xEvento;
    int32_t nSeqEvento = 0;
    TDateTime dhRegEvento = 0;
    std::string nProt;
    std::string XML;  // the infEvento group as received
};

class TEventoProcessadoRetCollection : public VERIdOrovizIdoz<TEventoProcessadoRet> {};

class TEventoProcessadoCTe {
public:
    TLeitor Leitor;                       // the caller puts the text into Leitor.Arquivo
    std::string XML;                      // the processed event's text, kept by the status-query reply
    std::string versao;                   // versao attribute of the registration group
    TpcnTipoAmbiente tpAmb = taProducao;  // of the last result read
    int32_t cStat = 0;                    // of the last result read
    std::string xMotivo;                  // of the last result read
    TEventoProcessadoInf InfEvento;
    TEventoProcessadoRetCollection retEvento;

    // Reads the request part (eventoCTe, else evento) and the registration part (retEnvEvento, retEventoCTe or
    // retEvento); a registration without infEvento gives one empty result. False when the text holds neither
    // part or a field cannot be read (what was filled before stays). Never raises.
    bool LerXml();

private:
    bool LerPedido();
    bool LerRegistro();
};

}  // namespace cte
