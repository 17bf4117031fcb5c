#pragma once

// The model of an NF-e event: the infEvento group an author sends (TInfEvento with its details TDetEvento, the
// union of the fields of every event kind) and the result of one event the authority returns (TRetInfEvento).
// Plain data: the batch (pcnEnvEventoNFe.h) writes and loads it, the reply reader (pcnRetEnvEventoNFe.h) fills
// it. A parent owns its lists and groups; copies are deep. Nothing here raises.

#include <cstdint>
#include <string>

#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnNFe_partes.h"
#include "fiscal/xml/FusosLidos.h"
#include "fiscal/xml/pcnConversao.h"
#include "fiscal/xml/pcnMoeda.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/VERIdOrovizIdoz.h"

namespace nfe {

// The conditions of use every NF-e correction letter carries, fixed by the authority's layout.
inline constexpr const char* XCONDUSO_CCE_NFE =
    "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de 1970 "
    "e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o erro nao "
    "esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de calculo, "
    "aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de dados "
    "cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de saida.";

// The recipient of an EPEC.
struct TDestinatario {
    std::string UF;
    std::string CNPJCPF;
    std::string idEstrangeiro;
    std::string IE;
};

struct TitemPedidoCollectionItem {
    Currency qtdeItem = 0;
    int32_t numItem = 0;
};
class TitemPedidoCollection : public VERIdOrovizIdoz<TitemPedidoCollectionItem> {};

// The key of a pending NF-e a result names.
struct TRetchNFePendCollectionItem {
    std::string ChavePend;
};
class TRetchNFePendCollection : public VERIdOrovizIdoz<TRetchNFePendCollectionItem> {};

// The detEvento group. Each event kind writes only its own fields.
class TDetEvento {
public:
    std::string versao;      // as read from a stored event; the writer writes the batch's version
    std::string descEvento;  // as read; the writer writes TInfEvento::DescEvento()
    std::string xCorrecao;
    std::string nProt;
    std::string xJust;
    int32_t cOrgaoAutor = 0;
    TpcnTipoAutor tpAutor = taEmpresaEmitente;
    std::string verAplic;
    TDateTime dhEmi = 0;
    TpcnTipoNFe tpNF = tnEntrada;
    std::string IE;
    TDestinatario dest;
    Currency vNF = 0;
    Currency vICMS = 0;
    Currency vST = 0;
    TitemPedidoCollection itemPedido;
    std::string idPedidoCancelado;
    std::string chNFeRef;
    TDateTime dhEntrega = 0;
    std::string nDoc;
    std::string xNome;
    double latGPS = 0;
    double longGPS = 0;
    std::string hashComprovante;
    TDateTime dhHashComprovante = 0;
    std::string nProtEvento;
    TautXMLCollection autXML;
    TAutorizacao tpAutorizacao = taNaoPermite;

    // Empty until assigned. Assigning the empty text stores the correction letter's fixed text instead.
    const std::string& xCondUso() const { return FxCondUso; }
    void SetxCondUso(const std::string& Valor) { FxCondUso = Valor.empty() ? XCONDUSO_CCE_NFE : Valor; }

private:
    std::string FxCondUso;
};

// The infEvento group of one event.
class TInfEvento {
public:
    std::string id;  // "ID" + event code + key digits + sequence, set when the batch is written
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string CNPJ;  // the author's CNPJ or CPF; only its digits are used
    std::string chNFe;
    TDateTime dhEvento = 0;
    TpcnTpEvento tpEvento = teNaoMapeado;
    int32_t nSeqEvento = 0;
    std::string versaoEvento;  // carried, never written: the batch's version is written instead
    TDetEvento detEvento;
    TFusosLidos Fusos;  // the offsets of the date-times as read, written back with their values

    // The stored code when not 0, else the state code in the first two characters of the key (0 when they are
    // not a number).
    int32_t cOrgao() const;
    void SetcOrgao(int32_t Valor) { FcOrgao = Valor; }

    // The fixed descEvento text of the kind ('' for a kind without one).
    std::string DescEvento() const;
    // The six-digit code of the kind ('' for teNaoMapeado).
    std::string TipoEvento() const;
    // The printed title of a kind ("Não Definido" for a kind without one). Reads no field.
    std::string DescricaoTipoEvento(TpcnTpEvento TipoEvento) const;

private:
    int32_t FcOrgao = 0;
};

// The result of one event (the infEvento of a retEvento).
struct TRetInfEvento {
    std::string Id;
    std::string NomeArquivo;
    TpcnTipoAmbiente tpAmb = taProducao;
    std::string verAplic;
    int32_t cOrgao = 0;
    int32_t cStat = 0;
    std::string xMotivo;
    std::string chNFe;
    TpcnTpEvento tpEvento = teNaoMapeado;
    std::string xEvento;
    int32_t nSeqEvento = 0;
    std::string CNPJDest;  // the recipient's CNPJ, or CPF when the reply gives that
    std::string emailDest;
    int32_t cOrgaoAutor = 0;
    TDateTime dhRegEvento = 0;
    std::string nProt;
    TRetchNFePendCollection chNFePend;
    std::string XML;  // the result group's text, behind the UTF-8 declaration
};

}  // namespace nfe
