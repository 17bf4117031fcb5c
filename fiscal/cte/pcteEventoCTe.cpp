#include "fiscal/cte/pcteEventoCTe.h"

#include <algorithm>
#include <iterator>

#include "fiscal/xml/ROZuChaveAcesso.h"

namespace cte {

namespace {

// The description written in descEvento and the printed title, by kind; a null title repeats the description.
struct TLinhaDescricao {
    TpcnTpEvento Tipo;
    const char* DescEvento;
    const char* Titulo;
};

constexpr TLinhaDescricao TabDescricao[] = {
    {teCCe, "Carta de Correcao", "CARTA DE CORREÇÃO ELETRÔNICA"},
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO CT-e"},
    {teManifDestConfirmacao, "Confirmacao da Operacao", "CONFIRMAÇÃO DA OPERAÇÃO"},
    {teManifDestCiencia, "Ciencia da Operacao", "CIÊNCIA DA OPERAÇÃO"},
    {teManifDestDesconhecimento, "Desconhecimento da Operacao", "DESCONHECIMENTO DA OPERAÇÃO"},
    {teManifDestOperNaoRealizada, "Operacao nao Realizada", "OPERAÇÃO NÃO REALIZADA"},
    {teEncerramento, "Encerramento", "ENCERRAMENTO"},
    {teEPEC, "EPEC", "EPEC"},
    {teEPECNFe, "EPEC", "EPEC"},
    {teInclusaoCondutor, "Inclusao Condutor", "INCLUSAO CONDUTOR"},
    {teMultiModal, "Registro Multimodal", "REGISTRO MULTIMODAL"},
    {teRegistroPassagem, "Registro de Passagem", "REGISTRO DE PASSAGEM"},
    {teRegistroPassagemBRId, "Registro de Passagem BRId", "REGISTRO DE PASSAGEM BRId"},
    {teRegistroCTe, "CT-e Autorizado para NF-e", nullptr},
    {teRegistroPassagemNFeCancelado, "Registro de Passagem para NF-e Cancelado", nullptr},
    {teRegistroPassagemNFeRFID, "Registro de Passagem para NF-e RFID", nullptr},
    {teCTeCancelado, "CT-e Cancelado", nullptr},
    {teMDFeCancelado, "MDF-e Cancelado", nullptr},
    {teMDFeCancelado2, "MDF-e Cancelado", nullptr},
    {teVistoriaSuframa, "Vistoria SUFRAMA", nullptr},
    {teConfInternalizacao, "Confirmacao de Internalizacao da Mercadoria na SUFRAMA", nullptr},
    {teCTeAutorizado, "CT-e Autorizado", nullptr},
    {teMDFeAutorizado, "MDF-e Autorizado", nullptr},
    {teMDFeAutorizado2, "MDF-e Autorizado", nullptr},
    {tePrestDesacordo, "Prestacao do Servico em Desacordo", "Prestação do Serviço em Desacordo"},
    {teGTV, "Informacoes da GTV", "Informações da GTV"},
    {teAutCteComplementar, "Autorizado CTe Complemetnar", "Autorizado CTe Complementar"},
    {teCancCteComplementar, "Cancelado CTe Complementar", nullptr},
    {teCTeSubstituicao, "CTe de Substituicao", nullptr},
    {teCTeAnulacao, "CTe de Anulacao", nullptr},
    {teLiberacaoEPEC, "Liberacao de EPEC", nullptr},
    {teLiberacaoPrazoCanc, "Liberacao Prazo Cancelamento", nullptr},
    {teAutorizadoRedespacho, "Autorizado Redespacho", nullptr},
    {teautorizadoRedespIntermed, "Autorizado Redespacho Intermediario", nullptr},
    {teAutorizadoSubcontratacao, "Autorizado Subcontratacao", nullptr},
    {teautorizadoServMultimodal, "Autorizado Servico Vinculado Multimodal", nullptr},
    {teComprEntrega, "Comprovante de Entrega do CT-e", nullptr},
    {teCancComprEntrega, "Cancelamento do Comprovante de Entrega do CT-e", nullptr},
};

const TLinhaDescricao* LinhaDe(TpcnTpEvento Tipo) {
    for (const auto& Linha : TabDescricao)
        if (Linha.Tipo == Tipo) return &Linha;
    return nullptr;
}

// The contingency authorities that receive the EPEC of each state: 43 (SVC-RS) and 35 (SVC-SP). A key whose
// state cannot be read counts as 0 and goes to 35.
constexpr int32_t EstadosSVCRS[] = {26, 35, 50, 51};
constexpr int32_t EstadosSVCSP[] = {0,  11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24,
                                    25, 27, 28, 29, 31, 32, 33, 41, 42, 43, 52, 53};

int32_t AutorizadorEPEC(int32_t cUF) {
    if (std::ranges::find(EstadosSVCRS, cUF) != std::end(EstadosSVCRS)) return 43;
    if (std::ranges::find(EstadosSVCSP, cUF) != std::end(EstadosSVCSP)) return 35;
    return 0;
}

}  // namespace

int32_t TInfEvento::cOrgao() const {
    if (tpEvento == teEPEC) return AutorizadorEPEC(CodigoUFNoInicioDaChave(chCTe));
    return FcOrgao != 0 ? FcOrgao : CodigoUFNoInicioDaChave(chCTe);
}

std::string TInfEvento::DescEvento() const {
    const TLinhaDescricao* Linha = LinhaDe(tpEvento);
    return Linha ? Linha->DescEvento : "";
}

std::string TInfEvento::TipoEvento() const { return TpEventoToStr(tpEvento); }

std::string TInfEvento::DescricaoTipoEvento(TpcnTpEvento TipoEvento) const {
    const TLinhaDescricao* Linha = LinhaDe(TipoEvento);
    if (!Linha) return "Não Definido";
    return Linha->Titulo ? Linha->Titulo : Linha->DescEvento;
}

}  // namespace cte
