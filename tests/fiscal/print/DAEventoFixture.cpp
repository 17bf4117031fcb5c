/*
 * Builds registered CT-e events and a number inutilization for the tests of their printed
 * documents, and reads back what the layout draws. Evento fills the fields common to the kinds and
 * takes the rest from the Detalhes table; EventoPreparado lays the result out without printing,
 * and LinhasEvento reduces the first page to its texts. LinhasEntre and TemLinha then search those
 * lines by exact equality.
 */
#include "DAEventoFixture.h"

#include <algorithm>
#include <functional>

#include "EventoFixture.h"
#include "InutCTeFixture.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDAEventoRLRetrato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace evento_teste {
using namespace cte;

namespace {

// The detail of each kind, with the values of the CT-e event tests.
const std::pair<TpcnTpEvento, std::function<void(TDetEvento&)>> Detalhes[] = {
    {teCCe,
     [](TDetEvento& d) {
         auto& c1 = d.infCorrecao.New();
         c1.nroItemAlterado = 1;
         c1.grupoAlterado = "ide";
         c1.campoAlterado = "natOp";
         c1.valorAlterado = "PRESTACAO DE SERVICO";
         // The first correction is complete before New is called again, so nothing relies on c1
         // staying valid after the list grows.
         auto& c2 = d.infCorrecao.New();
         c2.nroItemAlterado = 3;
         c2.grupoAlterado = "infCarga";
         c2.campoAlterado = "proPred";
         c2.valorAlterado = "Ação";
         d.SetxCondUso("");
     }},
    {teCancelamento,
     [](TDetEvento& d) {
         d.nProt = "135230000012345";
         d.xJust = "Servico nao foi prestado";
     }},
    {teEPEC,
     [](TDetEvento& d) {
         d.xJust = "Falha de comunicacao com a SEFAZ";
         d.vICMS = 12.5;
         d.vTPrest = 100;
         d.vCarga = 2500.75;
         d.toma = tmDestinatario;
         d.UF = "SP";
         d.CNPJCPF = "11222333000181";
         d.UFIni = "SP";
         d.UFFim = "MG";
     }},
    {teMultiModal,
     [](TDetEvento& d) {
         d.xRegistro = "Registro do multimodal 001";
         d.nDoc = "123456";
     }},
    {tePrestDesacordo, [](TDetEvento& d) { d.xOBS = "Mercadoria recusada pelo destinatário: avaria"; }},
    {teGTV,
     [](TDetEvento& d) {
         auto& g = d.infGTV.New();
         g.nDoc = "00000000000000000123";
         g.id = "GTV00000000000000001";
         g.serie = "001";
     }},
    {teComprEntrega,
     [](TDetEvento& d) {
         d.nProt = "135240000000001";
         d.nDoc = "12345678900";
         d.xNome = "Recebedor";
         d.latitude = -15.601411;
         d.longitude = -56.097892;
     }},
    {teCancComprEntrega, [](TDetEvento& d) { d.nProtCE = "135240000000077"; }},
};

}  // namespace

// The kind is stored before TipoEvento and DescEvento are called on the event, because the Id and
// the description are taken from them. The 01 that closes the Id stands for the same sequence as
// nSeqEvento and has to change with it.
TInfEventoCollectionItem Evento(TpcnTpEvento Tipo, const std::string& Chave) {
    TInfEventoCollectionItem item;
    TInfEvento& ev = item.InfEvento;
    ev.tpEvento = Tipo;
    ev.tpAmb = taProducao;
    ev.CNPJ = CNPJEmitente;
    ev.chCTe = Chave;
    ev.dhEvento = DataEvento();
    ev.nSeqEvento = 1;
    ev.Id = "ID" + ev.TipoEvento() + SomenteDigitos(Chave) + "01";
    // A kind with no entry in the table raises no error: its detail keeps the default values,
    // apart from the description set below.
    for (const auto& [tipo, preencher] : Detalhes)
        if (tipo == Tipo) preencher(ev.detEvento);
    ev.detEvento.descEvento = ev.DescEvento();

    TRetInfEvento& ret = item.RetInfEvento;
    // The reply repeats the event's environment, key, kind and sequence, so that the pair reads as
    // one registration; the registration time is a fixed value and not derived from dhEvento.
    ret.tpAmb = ev.tpAmb;
    ret.cStat = 135;
    ret.xMotivo = "Evento registrado e vinculado a CT-e";
    ret.chCTe = Chave;
    ret.tpEvento = Tipo;
    ret.nSeqEvento = 1;
    ret.dhRegEvento = EncodeDateTime(2024, 3, 10, 10, 0, 5);
    ret.nProt = "135240000009999";
    return item;
}

TinutCTe Inutilizacao(TpcnTipoAmbiente tpAmb) {
    TinutCTe inut;
    // The request text arrives without its closing tag, which is why it is added here before the
    // reply. tpAmb changes the request alone, as the reply takes no argument and is the same for
    // both environments.
    const std::string processado = "<procInutCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"3.00\">" +
                                   inut_teste::PedidoSemFechar(tpAmb == taHomologacao ? "2" : "1") + "</inutCTe>" +
                                   inut_teste::Resposta() + "</procInutCTe>";
    inut.LerXMLFromString(processado);
    return inut;
}

// The form lives only for this call and the prepared pages are returned by value. The event, the
// CT-e and the component are passed on as pointers, so they need to live just until Preparar has
// finished.
TDocumentoPreparado EventoPreparado(const TInfEventoCollectionItem& Evento, const TCTe* CTe, TROZuCTeDACTeRL& DACTe) {
    TfrmCTeDAEventoRLRetrato form;
    form.fpDACTe = &DACTe;
    form.fpEventoCTe = &Evento;
    form.fpCTe = CTe;
    return form.RLCTeEvento.Preparar();
}

std::vector<std::string> LinhasEvento(const TInfEventoCollectionItem& Evento, const TCTe* CTe, TROZuCTeDACTeRL& DACTe) {
    std::vector<std::string> linhas;
    // Page 1 alone is read, so a text that moves on to a second page is not in the result.
    const TDocumentoPreparado documento = EventoPreparado(Evento, CTe, DACTe);
    for (const TItemPreparado& item : documento.Paginas.at(0).Itens)
        if (item.Tipo == TTipoItem::Texto) linhas.push_back(item.Texto);
    return linhas;
}

bool TemLinha(const std::vector<std::string>& Linhas, const std::string& Linha) {
    return std::find(Linhas.begin(), Linhas.end(), Linha) != Linhas.end();
}

// From the lines A, B, C, D, the call with A and D gives B and C. A missing Inicio gives an empty
// list, while a missing Fim gives everything up to the end.
std::vector<std::string> LinhasEntre(const std::vector<std::string>& Linhas, const std::string& Inicio,
                                     const std::string& Fim) {
    auto inicio = std::find(Linhas.begin(), Linhas.end(), Inicio);
    if (inicio == Linhas.end()) return {};
    // Stepping past Inicio first keeps it out of the result and lets Fim be the same text, in
    // which case the next occurrence ends the range.
    ++inicio;
    return {inicio, std::find(inicio, Linhas.end(), Fim)};
}

}  // namespace evento_teste
