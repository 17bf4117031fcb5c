/*
 * Builds and fills five bands of the printed DACTE: the annulled or substituted CT-e, the cargo
 * flow, dangerous products, new vehicles and the insurers. The last four are lists on one path: a
 * column table describes the band, MontarBandaLista draws the frame and captions from it, and
 * PreencherBandaLista writes the rows with the same table and sizes the band. Each list's
 * BeforePrint method turns its part of fpCTe into rows of strings, and only the position in the
 * row ties a value to its column. The annulled or substituted band has a fixed height and one key
 * line in each half instead.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include <iterator>
#include <string>
#include <vector>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

using namespace dacte;

constexpr double Metade = LarguraBanda / 2;
constexpr double TopoLegendas = 12;  // list bands: captions under the title
constexpr double FolgaInferior = 3;
constexpr double AlturaAnulado = 40;  // a caption and a key line at each side

// Name, caption, left edge and width. Each column starts where the one before ends, so a changed
// width shifts those after it; 600 + 142 closes the row at 742.
constexpr TColunaLista ColunasPerigosos[] = {
    {"rlmNroONU", "NRO. ONU", 0, 70},
    {"rlmNomeApropriado", "NOME APROPRIADO", 70, 250},
    {"rlmClasseRisco", "CLASSE/SUBCLASSE E RISCO SUBSIDIÁRIO", 320, 170},
    {"rlmGrupoEmbalagem", "GRUPO DE EMBALAGEM", 490, 110},
    {"rlmQtdeTotalProduto", "QTDE TOTAL PRODUTO", 600, 142},
};
constexpr TColunaLista ColunasVeiculosNovos[] = {
    {"rlmChassi", "CHASSI", 0, 170},
    {"rlmCor", "COR", 170, 150},
    {"rlmMarcaModelo", "MARCA/MODELO", 320, 150},
    {"rlmVlrUnitario", "VR. UNIT. DO VEÍCULO", 470, 136},
    {"rlmFreteUnitario", "FRETE UNITARIO", 606, 136},
};
constexpr TColunaLista ColunasSeguradora[] = {
    {"rlmResponsavel", "RESPONSÁVEL", 0, 150},
    {"rlmNomeSeguradora", "NOME DA SEGURADORA", 150, 340},
    {"rlmNroApolice", "NÚMERO DA APÓLICE", 490, 252},
};
constexpr TColunaLista ColunasFluxo[] = {
    {"rlmFluxoOrigem", "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE ORIGEM", 0, 247},
    {"rlmFluxoPassagem", "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE PASSAGEM", 247, 247},
    {"rlmFluxoDestino", "SIGLA/CÓD. INT. DA FILIAL/PORTO/ESTAÇÃO/AEROPORTO DE DESTINO", 494, 248},
};

// A band of one list: frame, title, the columns' captions and their items.
void MontarBandaLista(TBanda& b, const char* Titulo, std::span<const TColunaLista> Colunas,
                      double AlturaLegendas = 10) {
    // The frame takes its height from the band, so b.Altura must be set before the band is built.
    b.Adicionar(Caixa("cxBanda", 0, 0, LarguraBanda, b.Altura - 2));
    TituloBanda(FonteBandas, b, Titulo);
    MontarLista(FonteBandas, b, Colunas, TopoLegendas, AlturaLegendas);
}

// One line per item; the band grows or shrinks to hold them.
void PreencherBandaLista(TBanda& b, std::span<const TColunaLista> Colunas,
                         const std::vector<std::vector<std::string>>& Itens, double Folga = FolgaInferior) {
    // The rows go in first because their height decides the band's. That height counts from the
    // top of the first column's memo, so Colunas must not be empty.
    const double linhas = PreencherLista(b, Colunas, Itens);
    AjustarAlturaLista(b, Colunas, b.Controle(Colunas.front().Nome).Topo + linhas + Folga);
}

// The enumerator's value is the index, so Textos must keep the order of TpcteRspSeg: 0 gives
// "Remetente", 4 "Emitente". A value of 6 or more prints blank instead of reading past the table.
std::string ResponsavelSeguro(TpcteRspSeg Responsavel) {
    constexpr const char* Textos[] = {"Remetente", "Expedidor", "Recebedor", "Destinatário", "Emitente", "Tomador"};
    return Responsavel < std::size(Textos) ? Textos[Responsavel] : "";
}

// "NÚMERO" over the number part and "CHAVE" over the key part of the key line below it.
std::string LegendaChave(const TCTe& c, const char* Situacao) {
    // CHAVE starts after 24 characters and the key in LinhaChave after 17, so the caption stands
    // over the key's span, not at its first digit. Model 67 is the CT-e OS.
    return PreencherDireita("NÚMERO", 24) + "CHAVE  " + (c.ide.modelo == 67 ? "CT-E OS" : "CT-E") + "  " + Situacao;
}

// The nine digits of the number from the key, then the key in groups.
std::string LinhaChave(const std::string& Chave) {
    // State (2), year and month (4), CNPJ (14), model (2) and series (3) take the first 25 digits
    // of a key, so the number starts at the 26th, counted from 1. Padding its nine digits to 17
    // leaves 8 blanks before the key.
    return PreencherDireita(Utf8Trecho(Chave, 26, 9), 17) + ChaveEmGrupos(Chave);
}

}  // namespace

namespace dacte {

void MontarAnuladoSubstituido(TBanda& b) {
    b.Adicionar(Caixa("cxBanda", 0, 0, LarguraBanda, AlturaAnulado - 2));
    TituloBanda(FonteBandas, b, "CT-e  ANULADO / SUBSTITUÍDO");
    // From 11, a length of 27 ends at 38, the bottom of the frame.
    b.Adicionar(LinhaVertical("", Metade, 11, AlturaAnulado - 13));
    b.Adicionar(LinhaHorizontal("", 0, 22, LarguraBanda));
    for (int lado = 0; lado < 2; ++lado) {
        const std::string n = std::to_string(lado + 1);
        for (auto [nome, topo] : {std::pair{"rllLegendaChave", 13.0}, std::pair{"rllChave", 25.0}}) {
            TControle& t =
                b.Adicionar(Texto(FonteBandas, nome + n, "", lado * Metade + 3, topo, Metade - 6, AlturaColunas));
            // The caption and the key line up by counted blanks, so both lines need the
            // fixed-pitch font.
            t.Fonte.Nome = FonteColunas;
        }
    }
}

// The long captions take two lines.
void MontarFluxoCarga(TBanda& b) { MontarBandaLista(b, "PREVISÃO DO FLUXO DA CARGA", ColunasFluxo, 19); }

void MontarProdutosPerigosos(TBanda& b) {
    MontarBandaLista(b, "INFORMAÇÕES SOBRE OS PRODUTOS PERIGOSOS", ColunasPerigosos);
}

void MontarVeiculosNovos(TBanda& b) {
    MontarBandaLista(b, "INFORMAÇÕES SOBRE OS VEÍCULOS NOVOS TRANSPORTADOS", ColunasVeiculosNovos);
}

void MontarDadosSeguradora(TBanda& b) { MontarBandaLista(b, "SEGURO DA VIAGEM", ColunasSeguradora); }

}  // namespace dacte

void TfrmDACTeRLRetrato::rlb_Cte_Anulado_SubstituidoBeforePrint(TBanda& b) {
    const TCTe& c = *fpCTe;
    // Whatever is not an annulment is handled as a substitution, so the band suits only these two
    // kinds of CT-e.
    const bool anulacao = c.ide.tpCTe == tcAnulacao;
    b.Altura = AlturaAnulado;
    b.Controle("rllLegendaChave1").Texto = LegendaChave(c, anulacao ? "ANUALADO" : "SUBSTITUÍDO");
    b.Controle("rllChave1").Texto = LinhaChave(anulacao ? c.infCteAnu.chCTe : c.infCTeNorm.infCteSub.chCte);
    // A substitution shows two keys, the replaced CT-e at the left and the annulling one at the
    // right. An annulment shows one, and the right half is emptied so that no text of an earlier
    // print stays.
    b.Controle("rllLegendaChave2").Texto = anulacao ? "" : LegendaChave(c, "DE ANULAÇÃO");
    b.Controle("rllChave2").Texto = anulacao ? "" : LinhaChave(c.infCTeNorm.infCteSub.refCteAnu);
}

// The origin and destination on the first line, each pass on a line of its own.
void TfrmDACTeRLRetrato::rlb_Fluxo_CargaBeforePrint(TBanda& b) {
    const TFluxo& fluxo = fpCTe->compl_.fluxo;
    // At least one row, so that origin and destination print even without a pass. With three
    // passes there are three rows: the first holds origin, pass and destination, the other two
    // just their pass.
    std::vector<std::vector<std::string>> linhas(std::max(1, fluxo.pass.Count()), std::vector<std::string>(3));
    linhas[0][0] = fluxo.xOrig;
    linhas[0][2] = fluxo.xDest;
    for (int i = 0; i < fluxo.pass.Count(); ++i) linhas[i][1] = fluxo.pass.Items(i).xPass;
    PreencherBandaLista(b, ColunasFluxo, linhas);
}

void TfrmDACTeRLRetrato::rlb_06_ProdutosPerigososBeforePrint(TBanda& b) {
    std::vector<std::vector<std::string>> linhas;
    const TPeriCollection& peri = fpCTe->infCTeNorm.peri;
    for (int i = 0; i < peri.Count(); ++i) {
        const TPeriCollectionItem& p = peri.Items(i);
        // One cell for each entry of ColunasPerigosos, in its order.
        linhas.push_back({p.nONU, p.xNomeAE, p.xClaRisco, p.grEmb, p.qTotProd});
    }
    PreencherBandaLista(b, ColunasPerigosos, linhas);
}

// Values as plain decimals with a comma and no grouping.
void TfrmDACTeRLRetrato::rlb_06_VeiculosNovosBeforePrint(TBanda& b) {
    std::vector<std::vector<std::string>> linhas;
    const TVeicNovosCollection& veiculos = fpCTe->infCTeNorm.veicNovos;
    for (int i = 0; i < veiculos.Count(); ++i) {
        const TVeicNovosCollectionItem& v = veiculos.Items(i);
        // Colour code and colour name share one cell, as in "01 - AZUL".
        linhas.push_back({v.chassi, v.cCor + " - " + v.xCor, v.cMod, DecimalParaTexto(v.vUnit, ','),
                          DecimalParaTexto(v.vFrete, ',')});
    }
    // Leaves 5 units under the last row instead of the usual 3.
    PreencherBandaLista(b, ColunasVeiculosNovos, linhas, 5);
}

void TfrmDACTeRLRetrato::rlb_Dados_SeguradoraBeforePrint(TBanda& b) {
    std::vector<std::vector<std::string>> linhas;
    // The same policies that rlb_04_DadosNotaFiscalBeforePrint puts in the cargo band's box, here
    // one row each and without nAver, which has no column in ColunasSeguradora.
    const TSegCollection& seguros = fpCTe->infCTeNorm.seg;
    for (int i = 0; i < seguros.Count(); ++i) {
        const TSegCollectionItem& s = seguros.Items(i);
        linhas.push_back({ResponsavelSeguro(s.respSeg), s.xSeg, s.nApol});
    }
    PreencherBandaLista(b, ColunasSeguradora, linhas);
}

}  // namespace cte
