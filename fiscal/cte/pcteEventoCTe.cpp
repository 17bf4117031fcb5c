#include "fiscal/cte/pcteEventoCTe.h"

#include <algorithm>
#include <iterator>

#include "fiscal/xml/DescricaoEvento.h"
#include "fiscal/xml/ROZuChaveAcesso.h"

namespace cte {

namespace {

// The description written in descEvento and the printed title of the kinds of this document alone (or with a
// title of its own); the others are the shared rows (DescricoesEventoComuns).
constexpr TLinhaDescricaoEvento TabDescricao[] = {
    {teCancelamento, "Cancelamento", "CANCELAMENTO DO CT-e"},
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
    return DescEventoDaTabela(TabDescricao, tpEvento, DescricoesEventoComuns());
}

std::string TInfEvento::TipoEvento() const { return TpEventoToStr(tpEvento); }

std::string TInfEvento::DescricaoTipoEvento(TpcnTpEvento TipoEvento) const {
    return TituloEventoDaTabela(TabDescricao, TipoEvento, DescricoesEventoComuns());
}

}  // namespace cte
