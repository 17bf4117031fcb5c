/*
 * Builds NF-e event material from fixed values, so tests can compare the resulting texts exactly.
 * LoteComUmEvento fills a batch, and EventoCCe adds the correction text to it, runs the generator
 * and cuts out the evento element. RetEvento joins the authority's answer by hand, without the
 * generator.
 */
#include "EventoNFeFixture.h"

#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/TextUtil.h"

std::string ChaveNFe(int cUF, int Modelo, int Serie, const std::string& Documento) {
    // With state 35 and the defaults, the parts are 35, 2403, the CNPJ, 55, 001, 000000123, 1,
    // 12345678 and the check digit 9, the same text as ChaveEvento. The day of the date does not
    // enter the key.
    return MontarChaveAcesso(cUF, EncodeDate(2024, 3, 1), Documento, Serie, 123, 1, 12345678, Modelo, -1);
}

TDateTime DataEvento() { return EncodeDateTime(2024, 3, 10, 10, 0, 0); }

nfe::TEventoNFe LoteComUmEvento(TpcnTpEvento Tipo, const std::string& Chave) {
    nfe::TEventoNFe Lote;
    Lote.idLote = 12;
    Lote.Versao = "1.00";
    Lote.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
    nfe::TInfEvento& Ev = Lote.Evento.New().InfEvento;
    Ev.chNFe = Chave;
    Ev.CNPJ = CNPJAutor;
    Ev.tpAmb = taHomologacao;
    Ev.tpEvento = Tipo;
    Ev.nSeqEvento = 1;
    Ev.dhEvento = DataEvento();
    return Lote;
}

std::vector<std::string> Alertas(const nfe::TEventoNFe& Lote) { return Lote.Gerador.ListaDeAlertas.Linhas(); }

// The arguments are joined as given, without escaping, so xMotivo and Extra must already be valid
// XML.
std::string RetEvento(const std::string& nProt, int cStat, const std::string& xMotivo, const std::string& Extra) {
    return "<retEvento versao=\"1.00\"><infEvento Id=\"ID" + nProt +
           "\"><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100"
           "</verAplic><cOrgao>35</cOrgao><cStat>" +
           std::to_string(cStat) + "</cStat><xMotivo>" + xMotivo + "</xMotivo><chNFe>" + ChaveEvento +
           "</chNFe><tpEvento>110110</tpEvento><xEvento>Carta de Correção "
           "registrada</xEvento><nSeqEvento>1</nSeqEvento>" +
           Extra + "<dhRegEvento>2024-03-10T10:00:05-02:00</dhRegEvento><nProt>" + nProt +
           "</nProt></infEvento></retEvento>";
}

std::string EventoCCe(bool Assinado, const std::string& xCorrecao) {
    nfe::TEventoNFe Lote = LoteComUmEvento(teCCe);
    nfe::TInfEventoCollectionItem& Item = Lote.Evento[0];
    Item.InfEvento.detEvento.xCorrecao = xCorrecao;
    Item.InfEvento.detEvento.SetxCondUso("");
    Lote.Gerador.Opcoes.RetirarAcentos = false;
    if (Assinado) {
        // The URI is # and the event's Id: ID, the kind 110110, the key and the sequence 01. It
        // must change together with the kind, key or sequence set in LoteComUmEvento.
        Item.signature.URI = "#ID110110" + std::string(ChaveEvento) + "01";
        Item.signature.DigestValue = "ZGlnZXN0";
        Item.signature.SignatureValue = "YXNzaW5hdHVyYQ==";
        Item.signature.X509Certificate = "Y2VydGlmaWNhZG8=";
    }
    Lote.GerarXML();
    // The space in the opening mark ties the search to an evento element with attributes.
    return TextoEntreMarcas(Lote.Gerador.ArquivoFormatoXML, "<evento ", "</evento>", true);
}
