// Reading a stored event back into the batch, and the names a batch is saved under.

#include "fiscal/dfe/EventoExterno.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/nfe/pcnEnvEventoNFe.h"
#include "fiscal/nfe/pcnRetEnvEventoNFe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"

namespace nfe {

bool TEventoNFe::LerXML(const std::string& CaminhoArquivo) {
    return LerXMLFromString(LerArquivoXMLExterno(CaminhoArquivo));
}

bool TEventoNFe::LerXMLFromString(const std::string& AXML) {
    static constexpr const char* Pedidos[] = {"evento"};
    VerificarEventoExterno(AXML, "evento de NF-e", Pedidos);
    TRetEventoNFe Leitura;
    Leitura.Leitor.Arquivo = AXML;
    const bool Resultado = Leitura.LerXml();

    TInfEventoCollectionItem& Item = Evento.New();
    Item.XML = AXML;
    // The event as read, with the organ as the event computes it, the conditions of use through their setter
    // and only the first of the parties named.
    Item.InfEvento = Leitura.InfEvento;
    Item.InfEvento.SetcOrgao(Leitura.InfEvento.cOrgao());
    TDetEvento& Det = Item.InfEvento.detEvento;
    Det.SetxCondUso(Leitura.InfEvento.detEvento.xCondUso());
    while (Det.autXML.Count() > 1) Det.autXML.Delete(Det.autXML.Count() - 1);
    Item.signature.Assign(Leitura.signature);
    // The first event is the one written: with the version it was signed under.
    if (Evento.Count() == 1 && !Leitura.versaoPedido.empty()) Versao = Leitura.versaoPedido;
    if (!Leitura.retEvento.Empty()) {
        Item.RetInfEvento = Leitura.retEvento[0].RetInfEvento;
        Item.RetInfEvento.chNFePend.Clear();
    }
    return Resultado;
}

std::string TEventoNFe::ObterNomeArquivo(TpcnTpEvento tpEvento) const {
    const char* Sufixo = nullptr;
    switch (tpEvento) {
        case teCCe:
            return std::to_string(idLote) + "-cce.xml";
        case teCancelamento:
        case teCancSubst:
            return std::to_string(idLote) + "-can-eve.xml";
        case teManifDestConfirmacao:
        case teManifDestCiencia:
        case teManifDestDesconhecimento:
        case teManifDestOperNaoRealizada:
            return std::to_string(idLote) + "-man-des.xml";
        case teEPECNFe:
            Sufixo = "-ped-epec.xml";
            break;
        case tePedProrrog1:
        case tePedProrrog2:
            Sufixo = "-ped-prorr.xml";
            break;
        case teCanPedProrrog1:
        case teCanPedProrrog2:
            Sufixo = "-can-prorr.xml";
            break;
        default:
            throw EventoException("Obter nome do arquivo de Evento não Implementado!");
    }
    if (Evento.Empty()) throw EventoException("Nenhum evento informado para obter o nome do arquivo.");
    const std::string& Chave = Evento[0].InfEvento.chNFe;
    const std::string Digitos = DigitosDaChaveParaNome(Chave);
    if (Digitos.empty())
        throw EventoException("Chave da NF-e inválida para o nome do arquivo de Evento: \"" + Chave +
                              "\" (esperados 44 dígitos).");
    return Digitos + Sufixo;
}

}  // namespace nfe
