#pragma once

// The model of a CT-e event: the infEvento group an issuer sends (TInfEvento with its detail TDetEvento, the
// union of the fields of every event kind) and one registration result the authority returns (TRetInfEvento).
// Plain data: the request object (pcteEnvEventoCTe.h) writes and loads it, the reply reader
// (pcteRetEnvEventoCTe.h) fills it. A parent owns its lists and groups; copies are deep. Nothing here raises.

#include <cstdint>
#include <string>

#include "fiscal/cte/pcteConversaoCTe.h"
#include "fiscal/dfe/pcnRetInfEvento.h"
#include "fiscal/xml/FusosLidos.h"
#include "fiscal/xml/pcnConversao.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace cte {

// The conditions of use every correction letter carries, fixed by the authority's layout (no blank after the
// two semicolons).
inline constexpr const char* XCONDUSO_CCE =
    "A Carta de Correcao e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
    "carta de correcao, para regularizacao de erro ocorrido na emissao de documentos fiscais relativos a "
    "prestacao de servico de transporte, desde que o erro nao esteja relacionado com: I - as variaveis que "
    "determinam o valor do imposto tais como: base de calculo, aliquota, diferenca de preco, quantidade, valor "
    "da prestacao;II - a correcao de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do "
    "destinatario;III - a data de emissao ou de saida.";

struct TInfCorrecaoCollectionItem {
    std::string grupoAlterado;
    std::string campoAlterado;
    std::string valorAlterado;
    int32_t nroItemAlterado = 0;  // 0: the element is left out
};
class TInfCorrecaoCollection : public VERIdOrovizIdoz<TInfCorrecaoCollectionItem> {};

struct TInfEspecieCollectionItem {
    TEspecie tpEspecie = teNumerario;
    double vEspecie = 0;
};
class TInfEspecieCollection : public VERIdOrovizIdoz<TInfEspecieCollectionItem> {};

struct TInfRemDest {
    std::string CNPJCPF;
    std::string IE;
    std::string UF;
    std::string xNome;
};

struct TInfGTVCollectionItem {
    std::string nDoc;
    std::string id;
    std::string serie;
    std::string subserie;
    TDateTime dEmi = 0;
    int32_t nDV = 0;
    double qCarga = 0;
    TInfEspecieCollection infEspecie;
    TInfRemDest rem;
    TInfRemDest dest;
    std::string placa;
    std::string UF;
    std::string RNTRC;
};
class TInfGTVCollection : public VERIdOrovizIdoz<TInfGTVCollectionItem> {};

struct TInfEntregaCollectionItem {
    std::string chNFe;
};
class TInfEntregaCollection : public VERIdOrovizIdoz<TInfEntregaCollectionItem> {};

// The detEvento group. Each event kind writes only its own fields.
class TDetEvento {
public:
    std::string descEvento;
    std::string nProt;
    std::string xJust;
    std::string xOBS;
    double vICMS = 0;
    double vICMSST = 0;
    double vTPrest = 0;
    double vCarga = 0;
    TpcteTomador toma = tmRemetente;
    std::string UF;
    std::string CNPJCPF;
    std::string IE;
    TpcteModal modal = mdRodoviario;
    std::string UFIni;
    std::string UFFim;
    TpcteTipoCTe tpCTe = tcNormal;
    TDateTime dhEmi = 0;
    std::string xRegistro;
    std::string nDoc;
    TInfCorrecaoCollection infCorrecao;
    TDateTime dhEntrega = 0;
    std::string xNome;
    double latitude = 0;
    double longitude = 0;
    std::string hashEntrega;
    TDateTime dhHashEntrega = 0;
    TInfGTVCollection infGTV;
    TInfEntregaCollection infEntrega;
    std::string nProtCE;

    // Empty until something is assigned; whatever is assigned, the correction letter's fixed text is stored.
    const std::string& xCondUso() const { return FxCondUso; }
    void SetxCondUso(const std::string& /*Valor*/) { FxCondUso = XCONDUSO_CCE; }

private:
    std::string FxCondUso;
};

// The infEvento group of one event.
class TInfEvento {
public:
    std::string Id;  // "ID" + event code + key + sequence, set when the event is written
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string CNPJ;  // issuer's CNPJ or CPF
    std::string chCTe;
    TDateTime dhEvento = 0;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int32_t nSeqEvento = 0;
    std::string versaoEvento;  // as read from a file
    TDetEvento detEvento;
    TFusosLidos Fusos;  // the offsets of the date-times as read, written back with their values

    // The authority the event goes to. An EPEC goes to the contingency authority that serves the key's state
    // (43 or 35, 0 for a state neither serves); any other kind to the stored code, or, when none was stored,
    // to the key's state (0 when the key does not begin with two digits).
    int32_t cOrgao() const;
    void SetcOrgao(int32_t Valor) { FcOrgao = Valor; }

    // The fixed descEvento text of the kind ('' for a kind without one).
    std::string DescEvento() const;
    // The six-digit code of the kind.
    std::string TipoEvento() const;
    // The printed title of a kind ("Não Definido" for a kind without one).
    std::string DescricaoTipoEvento(TpcnTpEvento TipoEvento) const;

private:
    int32_t FcOrgao = 0;
};

// One registration result of an event.
struct TRetInfEvento : TRetInfEventoDFe {
    std::string chCTe;
};

}  // namespace cte
