/*
 * Reads MDF-e events, as a signed request, as the authority's reply or as both in one text, and
 * joins a request with its result into a processed event. LerXml prepares the text, then hands the
 * request to LerPedido and the reply to LerResposta; both walk the groups by level through the
 * same reader, so the order of extractions matters. LerXMLFromString uses a temporary
 * TRetEventoMDFe for this and copies the outcome into a new item of the event list.
 * MontarProcEventoMDFe works on its own readers and pairs request and result by the manifest's
 * key.
 */
#include "fiscal/mdfe/pmdfeRetEventoMDFe.h"

#include "fiscal/dfe/EventoEnviado.h"
#include "fiscal/dfe/EventoExterno.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeEventoMDFeCampos.h"
#include "fiscal/mdfe/pmdfePagamento.h"
#include "fiscal/xml/LeitorLayout.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

using namespace ::leitura;

namespace {

namespace LEvento = layout::evento;

// Fills the event from the eventoMDFe group that LerXml has extracted at level 1. The detail's
// fields are read without looking at tpEvento, so one pass serves the different kinds of event.
void LerPedido(TLeitor& Leitor, TInfEvento& Ev, TSignature& Assinatura) {
    if (!Leitor.rExtrai(2, LEvento::infEvento).empty()) {
        Ev.Id = Leitor.rAtributo("Id=", LEvento::infEvento.TAG).ToString();
        Ev.SetcOrgao(Inteiro(Leitor, LEvento::cOrgao));
        Ev.tpAmb = Codigo(StrToTipoAmbiente, Texto(Leitor, LEvento::tpAmb));
        Ev.CNPJCPF = Leitor.rCampoCNPJCPF();
        Ev.chMDFe = Texto(Leitor, LEvento::chMDFe);
        Ev.dhEvento = DataHora(Leitor, LEvento::dhEvento);
        Ev.tpEvento = Codigo(StrToTpEventoMDFe, Texto(Leitor, LEvento::tpEvento));
        Ev.nSeqEvento = Inteiro(Leitor, LEvento::nSeqEvento);
        // LerXml empties the reader's Fusos before reading, so nothing from an earlier text is
        // copied here.
        Ev.Fusos = Leitor.Fusos;
    }
    if (!Leitor.rExtrai(3, LEvento::detEvento).empty()) {
        TDetEvento& D = Ev.detEvento;
        Ev.versaoEvento = Leitor.rAtributo("versaoEvento=", LEvento::detEvento.TAG).ToString();
        D.descEvento = Texto(Leitor, LEvento::descCanc);
        D.nProt = Texto(Leitor, LEvento::nProt);
        D.dtEnc = Data(Leitor, LEvento::dtEnc);
        D.cUF = Inteiro(Leitor, LEvento::cUF);
        D.cMun = Inteiro(Leitor, LEvento::cMun);
        D.xJust = Texto(Leitor, LEvento::xJust);
        D.xNome = Texto(Leitor, LEvento::xNome);
        D.CPF = Texto(Leitor, LEvento::CPFCondutor);
        D.cMunCarrega = Inteiro(Leitor, LEvento::cMunCarrega);
        D.xMunCarrega = Texto(Leitor, LEvento::xMunCarrega);
        if (!Leitor.rExtrai(4, LEvento::infViagens).empty())
            D.infViagens = {Inteiro(Leitor, LEvento::qtdViagens), Inteiro(Leitor, LEvento::nroViagem)};
        LerLista(Leitor, 4, LEvento::infDoc, D.infDoc, [&](TInfDocCollectionItem& i) {
            i.cMunDescarga = Inteiro(Leitor, LEvento::cMunDescarga);
            i.xMunDescarga = Texto(Leitor, LEvento::xMunDescarga);
            i.chNFe = Texto(Leitor, LEvento::chNFe);
        });
        // Each infPag is at level 4 inside detEvento, so its components, instalments and bank
        // group are looked up at level 5.
        LerPagamentos(Leitor, 4, D.infPag);
    }
    // The steps above left the reader on inner groups, while the signature stands beside
    // infEvento; the whole event has to be extracted again before the signature can be read.
    Leitor.rExtrai(1, LEvento::eventoMDFe);
    Assinatura.Ler(Leitor);
}

// Adds one item per infEvento of the reply, counting from 1 until an extraction comes back empty.
void LerResposta(TLeitor& Leitor, TRetEventoMDFe& Ret) {
    for (int i = 1;; ++i) {
        const std::string Grupo = Leitor.rExtrai(2, LEvento::infEvento, i);
        if (Grupo.empty()) break;
        TRetInfEvento& R = Ret.retEvento.New().RetInfEvento;
        R.XML = Grupo;
        R.Id = Leitor.rAtributo("Id=", LEvento::infEvento.TAG).ToString();
        R.tpAmb = Codigo(StrToTipoAmbiente, Texto(Leitor, LEvento::tpAmb));
        R.verAplic = Texto(Leitor, LEvento::verAplic);
        R.cOrgao = Inteiro(Leitor, LEvento::cOrgao);
        R.cStat = Inteiro(Leitor, LEvento::cStat);
        R.xMotivo = Texto(Leitor, LEvento::xMotivo);
        R.chMDFe = Texto(Leitor, LEvento::chMDFe);
        R.tpEvento = Codigo(StrToTpEventoMDFe, Texto(Leitor, LEvento::tpEvento));
        R.xEvento = Texto(Leitor, LEvento::xEvento);
        R.nSeqEvento = Inteiro(Leitor, LEvento::nSeqEvento);
        R.dhRegEvento = DataHora(Leitor, LEvento::dhRegEvento);
        R.nProt = Texto(Leitor, LEvento::nProt);
        // The reply's own status is overwritten by each result in turn: with three results, the
        // third one's tpAmb, cStat and xMotivo remain.
        Ret.tpAmb = R.tpAmb;
        Ret.cStat = R.cStat;
        Ret.xMotivo = R.xMotivo;
    }
    // A reply without any infEvento still gets one blank item, so Items(0) exists once a reply has
    // been read.
    if (Ret.retEvento.Empty()) Ret.retEvento.New();
}

}  // namespace

// Succeeds when the text holds a request, a reply or both. An exception gives false even if the
// request was already read, and what was stored until then stays.
bool TRetEventoMDFe::LerXml() {
    ErroLeitura.clear();
    bool Resultado = false;
    try {
        // Done inside the try block, so a text refused here by an exception also ends in
        // ErroLeitura.
        Leitor.Arquivo = ConteudoXMLExterno(Leitor.Arquivo, "evento de MDF-e");
        Leitor.Fusos.Limpar();
        if (!Leitor.rExtrai(1, LEvento::eventoMDFe).empty()) {
            versaoPedido = Leitor.rAtributo("versao", LEvento::eventoMDFe.TAG).ToString();
            LerPedido(Leitor, InfEvento, signature);
            Resultado = true;
        }
        std::string Resposta = Leitor.rExtrai(1, LEvento::retEnvEvento);
        // The batch reply is looked for first; a single retEventoMDFe counts only when there is
        // none.
        if (Resposta.empty()) Resposta = Leitor.rExtrai(1, LEvento::retEventoMDFe);
        if (Resposta.empty()) return Resultado;
        versao = Leitor.rAtributo("versao=", "").ToString();
        LerResposta(Leitor, *this);
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

// Appends one event to the list, which is not cleared, so several texts can be gathered by
// repeated calls. The item is added even when the reading returned false, so the caller has to
// look at the result.
bool TEventoMDFe::LerXMLFromString(const std::string& Xml) {
    static constexpr const char* Pedidos[] = {"eventoMDFe"};
    VerificarEventoExterno(Xml, "evento de MDF-e", Pedidos);
    TRetEventoMDFe Ret;
    Ret.Leitor.Arquivo = Xml;
    const bool Resultado = Ret.LerXml();
    TInfEventoCollectionItem& Item = Evento.New();
    Item.InfEvento = Ret.InfEvento;
    Item.InfEvento.SetcOrgao(Ret.InfEvento.cOrgao());
    Item.signature.Assign(Ret.signature);
    // The first event is the one written: with the version it was signed under.
    if (Evento.Count() == 1 && !Ret.versaoPedido.empty()) Versao = Ret.versaoPedido;
    if (!Ret.retEvento.Empty()) {
        // Assigning the whole result would replace the item's file name too, so the name is set
        // aside and put back.
        const std::string Nome = Item.RetInfEvento.NomeArquivo;
        Item.RetInfEvento = Ret.retEvento.Items(0).RetInfEvento;
        Item.RetInfEvento.NomeArquivo = Nome;
    }
    return Resultado;
}

bool TEventoMDFe::LerXML(const std::string& CaminhoArquivo) {
    return LerXMLFromString(LerArquivoXMLExterno(CaminhoArquivo));
}

// Builds the processed event for the k-th event of the request, counting from 1, or returns an
// empty text when that event or a result with its key is not found.
std::string MontarProcEventoMDFe(const std::string& PedidoAssinado, const std::string& Resposta, int k,
                                 const std::string& Versao) {
    TLeitor Pedido;
    Pedido.Arquivo = PedidoAssinado;
    const std::string InfEvento = Pedido.rExtrai(1, LEvento::infEvento, k);
    if (InfEvento.empty()) return "";
    const std::string Chave = Texto(Pedido, LEvento::chMDFe);
    // The signature is taken by the same position as the event, which requires the request to hold
    // one Signature per infEvento, in the same order.
    const std::string Assinatura = Pedido.rExtrai(1, "Signature", "", k);
    TLeitor Ret;
    Ret.Arquivo = Resposta;
    for (int i = 1;; ++i) {
        const std::string Resultado = Ret.rExtrai(1, LEvento::infEvento, i);
        if (Resultado.empty()) return "";
        // Results are matched by key, not by position: if event 1 is for key B and the reply lists
        // A and then B, the second result is used.
        if (Texto(Ret, LEvento::chMDFe) != Chave) continue;
        return MontarEventoProcessado({"procEventoMDFe", "eventoMDFe", "retEventoMDFe"}, NAME_SPACE_MDFE, Versao,
                                      InfEvento, Assinatura, Resultado);
    }
}

}  // namespace mdfe
