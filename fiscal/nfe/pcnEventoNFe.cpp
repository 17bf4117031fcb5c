/*
 * Derives from an event's stored fields what the batch writer and the printed form need: the organ
 * code, the descEvento text, the event code and the printed title. Both texts come from one
 * constant table keyed by event kind, so a new kind needs a row here to have either. Rows with
 * nullptr have a description but no printed title of their own. The methods only read the object,
 * and each call computes its answer afresh.
 */
#include "fiscal/nfe/pcnEventoNFe.h"

#include "fiscal/xml/DescricaoEvento.h"
#include "fiscal/xml/ROZuChaveAcesso.h"

namespace nfe {

namespace {

// The description written in descEvento and the printed title, by kind.
constexpr TLinhaDescricaoEvento TabDescricao[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DE NF-e"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teEPECNFe, "EPEC", "EPEC"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, "CT-e Cancelado", nullptr},
    {teMDFeCancelado, "MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, "Vistoria SUFRAMA", nullptr},
    {tePedProrrog1, "Pedido de Prorrogacao", nullptr},
    {tePedProrrog2, "Pedido de Prorrogacao", nullptr},
    {teCanPedProrrog1, "Cancelamento de Pedido de Prorrogacao", nullptr},
    {teCanPedProrrog2, "Cancelamento de Pedido de Prorrogacao", nullptr},
    {teEventoFiscoPP1, "Evento Fisco", nullptr},
    {teEventoFiscoPP2, "Evento Fisco", nullptr},
    {teEventoFiscoCPP1, "Evento Fisco", nullptr},
    {teEventoFiscoCPP2, "Evento Fisco", nullptr},
    {teRegistroPassagemNFe, "Registro de Passagem NF-e", "REGISTRO DE PASSAGEM NF-e"},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {teCTeAutorizado, "CT-e Autorizado", nullptr},
    {teMDFeAutorizado, "MDF-e Autorizado", nullptr},
    {teMDFeAutorizado2, "MDF-e Autorizado", nullptr},
    {teMDFeCancelado2, "MDF-e Cancelado", nullptr},
    {teCancSubst, "Cancelamento por substituicao", nullptr},
    {teComprEntrega, "Comprovante de Entrega do CT-e", nullptr},
    {teComprEntregaNFe, "Comprovante de Entrega da NF-e", nullptr},
    {teCancComprEntregaNFe, "Cancelamento Comprovante de Entrega da NF-e", nullptr},
    {teAtorInteressadoNFe, "Ator interessado na NF-e", nullptr},
};

}  // namespace

// Zero means "not stored". With nothing stored, a key starting with "35" gives 35, and the answer
// follows chNFe if the key changes later. After SetcOrgao(91) it stays 91 whatever the key says,
// and SetcOrgao(0) brings the derivation back.
int32_t TInfEvento::cOrgao() const { return FcOrgao != 0 ? FcOrgao : CodigoUFNoInicioDaChave(chNFe); }

// Goes by the object's own tpEvento, so the kind must be set first. Kinds can share a text, as
// tePedProrrog1 and tePedProrrog2 do, so the description does not identify the kind.
std::string TInfEvento::DescEvento() const { return DescEventoDaTabela(TabDescricao, tpEvento); }

std::string TInfEvento::TipoEvento() const { return TpEventoToStr(tpEvento); }

std::string TInfEvento::DescricaoTipoEvento(TpcnTpEvento TipoEvento) const {
    // The parameter hides the method of the same name here, and it alone picks the row: the
    // object's tpEvento plays no part.
    return TituloEventoDaTabela(TabDescricao, TipoEvento);
}

}  // namespace nfe
