// Reading event files back into the request, and the names event files are saved under.

#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/cte/pcteRetEnvEventoCTe.h"
#include "fiscal/dfe/EventoExterno.h"
#include "fiscal/dfe/XmlExterno.h"
#include "fiscal/xml/ROZuChaveAcesso.h"

namespace cte {

bool TEventoCTe::LerXML(const std::string& CaminhoArquivo) {
    return LerXMLFromString(LerArquivoXMLExterno(CaminhoArquivo));
}

bool TEventoCTe::LerXMLFromString(const std::string& AXML) {
    static constexpr const char* Pedidos[] = {"eventoCTe", "evento"};
    VerificarEventoExterno(AXML, "evento de CT-e", Pedidos);
    XML = AXML;
    TRetEventoCTe Leitura;
    Leitura.Leitor.Arquivo = AXML;
    const bool Resultado = Leitura.LerXml();

    TInfEventoCollectionItem& Item = Evento.New();
    // The whole event as read (tpCTe, dhEmi and xRegistro are not in the reader and stay empty), with the
    // authority code as the event computes it and the fixed conditions of use.
    Item.InfEvento = Leitura.InfEvento;
    Item.InfEvento.SetcOrgao(Leitura.InfEvento.cOrgao());
    Item.InfEvento.detEvento.SetxCondUso("");
    Item.signature.Assign(Leitura.signature);
    if (Leitura.retEvento.Count() > 0) Item.RetInfEvento = Leitura.retEvento[0].RetInfEvento;
    // The first event is the one written: with the version it was signed under.
    if (Evento.Count() == 1 && !Leitura.versaoPedido.empty()) Versao = Leitura.versaoPedido;
    return Resultado;
}

std::string TEventoCTe::ObterNomeArquivo(TpcnTpEvento tpEvento) {
    const char* Sufixo = nullptr;
    switch (tpEvento) {
        case teCCe:
            return std::to_string(idLote) + "-cce.xml";
        case teCancelamento:
            Sufixo = "-can-eve.xml";
            break;
        case teEPEC:
            Sufixo = "-ped-epec.xml";
            break;
        default:
            throw EventoCTeException("Obter nome do arquivo de Evento não Implementado!");
    }
    if (Evento.Empty()) throw EventoCTeException("Nenhum evento informado para obter o nome do arquivo.");
    // A key without exactly 44 digits names no file at all.
    const std::string& Chave = Evento[0].InfEvento.chCTe;
    const std::string Digitos = DigitosDaChaveParaNome(Chave);
    if (Digitos.empty())
        throw EventoCTeException("Chave do CT-e inválida para o nome do arquivo de Evento: \"" + Chave +
                                 "\" (esperados 44 dígitos).");
    return Digitos + Sufixo;
}

}  // namespace cte
