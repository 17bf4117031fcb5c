/*
 * Lays out and fills the transport-mode bands of the A4 DACTE: road, road with full load, air and
 * waterway. The work has two phases tied together by control names: the Montar routines create the
 * captions, boxes and values, and the BeforePrint handlers look the same names up and write texts
 * from fpCTe, so a band must be built before its handler runs. Constant tables hold the names,
 * captions and places, and for air, waterway and CT-e OS also the function that reads each value.
 * The road handler chooses between two sets of boxes that share one area, while the full-load
 * handler also moves controls and resizes its band.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"
#include "fiscal/xml/ROZuValidador.h"
#include "platform/report/Medidas.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

using namespace dacte;

// Splits the band into two equal columns; a last width written as Metade minus an offset makes
// that column end exactly on the middle line or the right edge.
constexpr double Metade = LarguraBanda / 2;

// A framed field of a modal band (caption over value, as Campo draws it) and where its value comes from.
struct TCaixaModal {
    // Must begin with a three-letter prefix: the code drops those characters to reach the sibling
    // controls, so rllTAF goes with cxTAF and rllTituloTAF.
    const char* Nome;
    const char* Legenda;
    double Esquerda, Topo, Largura, Altura;
    // A plain function pointer, so the lambdas in the tables cannot capture anything; they read
    // from the CT-e they are given.
    std::string (*Valor)(const TCTe& CTe);
};

// Switches frame, caption and value together, since missing one would leave an empty frame or a
// loose caption on the page.
void MostrarCaixas(TBanda& b, std::span<const TCaixaModal> Caixas, bool Visiveis) {
    for (const TCaixaModal& c : Caixas)
        b.Controle("cx" + std::string(c.Nome + 3)).Visivel = b.Controle("rllTitulo" + std::string(c.Nome + 3)).Visivel =
            b.Controle(c.Nome).Visivel = Visiveis;
}

// Boxes built with Visiveis false exist all the same, so a handler can show and fill them later by
// name.
void MontarCaixas(TBanda& b, std::span<const TCaixaModal> Caixas, bool Visiveis = true) {
    for (const TCaixaModal& c : Caixas)
        Campo(FonteBandas, b, c.Nome, c.Legenda, c.Esquerda, c.Topo, c.Largura, c.Altura, TAlinhamento::Esquerda);
    // Has to follow the loop, because it looks up the controls that Campo has just added.
    MostrarCaixas(b, Caixas, Visiveis);
}

// Every value cut to its box, so that a long text never runs into the next box.
void PreencherCaixas(TBanda& b, std::span<const TCaixaModal> Caixas, const TCTe& CTe) {
    for (const TCaixaModal& c : Caixas) {
        // The cut is measured with the control's own font and width, so both must be final before
        // this runs; a later change would leave the text cut for the old size.
        TControle& valor = b.Controle(c.Nome);
        valor.Texto = CortarTexto(valor.Fonte, c.Valor(CTe), valor.Largura);
    }
}

// Money in the system's number settings.
std::string Monetario(double v) { return FormatarNumeroSistema(",0.00", v); }

// A zero date means not informed and prints as an empty text, not as a calendar day.
std::string Data(TDateTime d) { return d > 0 ? FormatarDataSistema("dd/mm/yyyy", d) : ""; }

// Road band of a CT-e: RNTRC, CIOT, full load and delivery date, each opened by its separator, then the note.
constexpr double TopoRodo = 11, AlturaRodo = 31;
// The cells join edge to edge: 130, 130 + 130 = 260, 260 + 70 = 330 and 330 + 130 = 460, which is
// where Nota starts. Changing one width means moving the cells after it and Nota too.
constexpr struct {
    const char* Nome;
    const char* Legenda;
    // Null for the first cell, whose left edge is the band's frame.
    const char* Separador;  // the line at its left edge
    double Esquerda, Largura;
} CaixasRodo[] = {
    {"rllRntrcEmpresa", "RNTRC DA EMPRESA", nullptr, 0, 130},
    {"rllCIOT", "CIOT", "linCIOT", 130, 130},
    {"rllLotacao", "LOTAÇÃO", "linLotacao", 260, 70},
    {"rllDtPrevEntrega", "DATA PREVISTA DE ENTREGA", "linDtPrevEntrega", 330, 130},
};
constexpr double Nota = 460;
constexpr const char* TextoNota =
    "ESTE CONHECIMENTO DE TRANSPORTE ATENDE À LEGISLAÇÃO DE TRANSPORTE RODOVIÁRIO EM VIGOR";

// The owner's term, registration and document when the owner has a term or a registration; else the CT-e OS's
// own term and registration with the issuer's CNPJ.
bool DadosDoProprietario(const TCTe& c) {
    // A filled CNPJCPF alone does not select the owner. The three boxes that ask this question
    // therefore share one source: an owner with a term but no registration prints an empty
    // registration, not the CT-e OS's own.
    const TPropOS& p = c.infCTeNorm.rodoOS.veic.prop;
    return !p.TAF.empty() || !p.NroRegEstadual.empty();
}

// These boxes lie over the CaixasRodo cells, at the same top and height, so only one of the two
// sets may be visible at a time. Four boxes of 148 reach 592 and the last takes the rest of the
// band.
const TCaixaModal CaixasRodoOS[] = {
    {"rllTAF", "TERMO AUTORIZAÇÃO DE FRETAMENTO", 0, TopoRodo, 148, AlturaRodo,
     [](const TCTe& c) {
         return DadosDoProprietario(c) ? c.infCTeNorm.rodoOS.veic.prop.TAF : c.infCTeNorm.rodoOS.TAF;
     }},
    {"rllNroRegEstadual", "Nº DE REGISTRO ESTADUAL", 148, TopoRodo, 148, AlturaRodo,
     [](const TCTe& c) {
         return DadosDoProprietario(c) ? c.infCTeNorm.rodoOS.veic.prop.NroRegEstadual
                                       : c.infCTeNorm.rodoOS.NroRegEstadual;
     }},
    {"rllPlacaVeiculo", "PLACA DO VEÍCULO", 296, TopoRodo, 148, AlturaRodo,
     [](const TCTe& c) { return c.infCTeNorm.rodoOS.veic.placa; }},
    {"rllRenavamVeiculo", "RENAVAM DO VEÍCULO", 444, TopoRodo, 148, AlturaRodo,
     [](const TCTe& c) { return c.infCTeNorm.rodoOS.veic.RENAVAM; }},
    {"rllCNPJPropVeiculo", "CNPJ/CPF", 592, TopoRodo, LarguraBanda - 592, AlturaRodo,
     [](const TCTe& c) { return DadosDoProprietario(c) ? c.infCTeNorm.rodoOS.veic.prop.CNPJCPF : c.emit.CNPJ; }},
};

// Full load: the vehicles at the left and the toll vouchers at the right, over the driver and the seals.
constexpr double TopoListas = 12;
// The handler adds this height below the lists to find the height of the whole band.
constexpr double AlturaMotorista = 28;
// The column order is also the order of the strings in each row the handler builds, and the first
// column's name is used there to find the top of the lists.
constexpr TColunaLista ColunasVeiculos[] = {
    {"rlmTipoVeiculo", "TIPO", 0, 70},
    {"rlmPlacaVeiculo", "PLACA", 70, 100},
    {"rlmUFVeiculo", "UF", 170, 40},
    {"rlmRNTRCVeiculo", "RNTRC", 210, Metade - 210},
};
// 124 + 124 = 248, so the last column takes Metade - 248 and the list ends at the band's right
// edge.
constexpr TColunaLista ColunasValePedagio[] = {
    {"rlmCNPJFornecedor", "CNPJ FORNECEDOR", Metade, 124},
    {"rlmNumeroComprovante", "NÚMERO COMPROVANTE", Metade + 124, 124},
    {"rlmCNPJResponsavel", "CNPJ RESPONSÁVEL", Metade + 248, Metade - 248},
};
// The handler pairs these entries by index with its own array of texts, so a new or moved entry
// needs the same change there.
constexpr struct {
    const char* Nome;
    const char* Legenda;
    double Esquerda, Largura;
} CaixasMotorista[] = {
    {"rllNomeMotorista", "NOME DO MOTORISTA", 0, 250},
    {"rllCPFMotorista", "CPF DO MOTORISTA", 250, Metade - 250},
    {"rllLacres", "IDENTIFICAÇÃO DOS LACRES EM TRÂNSITO", Metade, Metade},
};

// Air: the service and the transport, the tariff with the waybill, then the pick-up.
constexpr double Aereo1 = 11, Aereo2 = 37, Tarifa = Aereo2 + 11, Aereo3 = 71;
// The rows meet edge to edge: 11 + 26 = 37, the tariff boxes 48 + 23 = 71, the tall boxes beside
// them 37 + 34 = 71, and the last row 71 + 24 = 95, the frame height used in MontarModalAereo.
const TCaixaModal CaixasAereo[] = {
    {"rllCaracAdServico", "CARACTERISTICAS ADICIONAIS DO SERVIÇO", 0, Aereo1, 247, 26,
     [](const TCTe& c) { return c.compl_.xCaracSer; }},
    {"rllCaracAdTransporte", "CARACTERISTICAS ADICIONAIS DO TRANSPORTE", 247, Aereo1, 247, 26,
     [](const TCTe& c) { return c.compl_.xCaracAd; }},
    {"rllNumOperacional", "NÚMERO OPERACIONAL", 494, Aereo1, 248, 26,
     [](const TCTe& c) { return c.infCTeNorm.aereo.nOCA; }},
    {"rllTrecho", "TRECHO", 0, Tarifa, 100, 23, [](const TCTe&) { return std::string(); }},
    {"rllClasse", "CL", 100, Tarifa, 50, 23, [](const TCTe& c) { return c.infCTeNorm.aereo.tarifa.CL; }},
    {"rllCodigoTarifa", "CÓDIGO", 150, Tarifa, 80, 23, [](const TCTe& c) { return c.infCTeNorm.aereo.tarifa.cTar; }},
    {"rllValorTarifa", "VALOR", 230, Tarifa, 100, 23,
     [](const TCTe& c) { return Monetario(c.infCTeNorm.aereo.tarifa.vTar); }},
    {"rllContaCorrente", "CONTA CORRENTE", 330, Aereo2, 137, 34, [](const TCTe& c) { return c.infCTeNorm.aereo.IdT; }},
    {"rllMinuta", "NÚMERO DA MINUTA", 467, Aereo2, 137, 34,
     [](const TCTe& c) { return NumeroComZeros(c.infCTeNorm.aereo.nMinu, 10); }},
    {"rllLojaAgenteEmissor", "LOJA OU AGENTE EMISSOR", 604, Aereo2, 138, 34,
     [](const TCTe& c) { return c.infCTeNorm.aereo.xLAgEmi; }},
    {"rllRetira", "RETIRA", 0, Aereo3, 100, 24,
     [](const TCTe& c) { return std::string(c.ide.retira == rtSim ? "SIM" : "NÃO"); }},
    {"rllDadosRetira", "DADOS RELATIVOS A RETIRADA DA CARGA", 100, Aereo3, 642, 24,
     [](const TCTe& c) { return c.ide.xDetRetira; }},
};

// Waterway: ports and ship, the merchant-marine fee with navigation and direction, barges and containers.
constexpr double Aquav1 = 11, Aquav2 = 37, Aquav3 = 63;
// The rows stack as 11 + 26 = 37, 37 + 26 = 63 and 63 + 27 = 90, the frame height used in
// MontarModalAquaviario.
const TCaixaModal CaixasAquaviario[] = {
    {"rllPortoEmbarque", "PORTO DE EMBARQUE", 0, Aquav1, 247, 26,
     [](const TCTe& c) { return c.infCTeNorm.aquav.prtEmb; }},
    {"rllPortoDestino", "PORTO DE DESTINO", 247, Aquav1, 247, 26,
     [](const TCTe& c) { return c.infCTeNorm.aquav.prtDest; }},
    {"rllIdNavio", "IDENTIFICAÇÃO DO NAVIO / REBOCADOR", 494, Aquav1, 248, 26,
     [](const TCTe& c) { return c.infCTeNorm.aquav.xNavio; }},
    {"rllVlrBCAFRMM", "VR DA B. DE CALC. AFRMM", 0, Aquav2, 186, 26,
     [](const TCTe& c) { return Monetario(c.infCTeNorm.aquav.vPrest); }},
    {"rllVlrAFRMM", "VLR DO AFRMM", 186, Aquav2, 186, 26,
     [](const TCTe& c) { return Monetario(c.infCTeNorm.aquav.vAFRMM); }},
    {"rllTipoNavegacao", "TIPO DE NAVEGAÇÃO", 372, Aquav2, 185, 26,
     [](const TCTe& c) { return std::string(c.infCTeNorm.aquav.tpNav == tnCabotagem ? "CABOTAGEM" : "INTERIOR"); }},
    {"rllDirecao", "DIREÇÃO", 557, Aquav2, 185, 26,
     [](const TCTe& c) {
         // Indexed by the numeric value of direc, so the order of the texts must follow that of
         // the enumeration.
         constexpr const char* Direcoes[] = {"NORTE", "LESTE", "SUL", "OESTE"};
         // The index is capped at drOeste, so a greater value prints the same text as drOeste.
         return std::string(Direcoes[std::min<int>(c.infCTeNorm.aquav.direc, drOeste)]);
     }},
    {"rllIdBalsas", "IDENTIFICAÇÃO DA(S) BALSA(S)", 0, Aquav3, Metade, 27,
     [](const TCTe& c) {
         std::string balsas;
         // The slash goes before each barge but the first: A and B give A/B, and an empty list
         // gives an empty text.
         for (int i = 0; i < c.infCTeNorm.aquav.balsa.Count(); ++i)
             balsas += (i ? "/" : "") + c.infCTeNorm.aquav.balsa.Items(i).xBalsa;
         return balsas;
     }},
    {"rllIdConteiners", "IDENTIFICAÇÃO DOS CONTEINERS", Metade, Aquav3, Metade, 27,
     [](const TCTe&) { return std::string(); }},
};

}  // namespace

namespace dacte {

// Draws both road variants over the same area, since the one that applies is known only when a
// CT-e is printed. The title starts empty for the same reason.
void MontarModalRodoviario(TBanda& b) {
    b.Adicionar(Caixa("cxBanda", 0, 0, LarguraBanda, 42));
    b.Adicionar(Texto(FonteBandas, "rllTituloModal", "", 4, 1, LarguraBanda - 8, Legenda, true, TAlinhamento::Centro));
    b.Adicionar(LinhaHorizontal("", 0, TopoRodo, LarguraBanda));
    for (const auto& c : CaixasRodo) {
        if (c.Separador) b.Adicionar(LinhaVertical(c.Separador, c.Esquerda, TopoRodo, AlturaRodo));
        // The caption is named rllTitulo plus the value's name without its prefix, as in
        // rllTituloCIOT for rllCIOT; the handlers that clear or hide captions build or spell out
        // the same names.
        b.Adicionar(Texto(FonteBandas, std::string("rllTitulo") + (c.Nome + 3), c.Legenda, c.Esquerda + 2, TopoRodo + 2,
                          c.Largura - 4));
        b.Adicionar(Texto(FonteBandas, c.Nome, "", c.Esquerda + 2, TopoRodo + 13, c.Largura - 4, Valor, true));
    }
    b.Adicionar(LinhaVertical("linNota", Nota, TopoRodo, AlturaRodo));
    b.Adicionar(Memo(FonteBandas, "rlmNota", TextoNota, Nota + 4, TopoRodo + 6, LarguraBanda - Nota - 8, 22, Legenda,
                     TAlinhamento::Centro));
    b.Controle("rlmNota").Fonte.Negrito = true;
    // Built hidden; modalRodoviarioMod67 shows them and hides the cells above.
    MontarCaixas(b, CaixasRodoOS, false);
}

// The heights here are provisional, because they depend on how many vehicles and vouchers the CT-e
// has; rlb_11_ModRodLot104BeforePrint sets the final ones.
void MontarModalRodoviarioLotacao(TBanda& b) {
    b.Adicionar(Caixa("cxBanda", 0, 0, LarguraBanda, b.Altura - 2));
    TituloBanda(FonteBandas, b, "IDENTIFICAÇÃO DO CONJ. TRANSPORTADOR", 0, Metade);
    TituloBanda(FonteBandas, b, "INFORMAÇÕES REFERENTES AO VALE-PEDÁGIO", Metade, Metade);
    b.Adicionar(LinhaVertical("", Metade, 0, TopoListas));
    MontarLista(FonteBandas, b, ColunasVeiculos, TopoListas);
    MontarLista(FonteBandas, b, ColunasValePedagio, TopoListas);
    // Placed at 0 for now: the handler moves frame, caption and value below the longer list.
    for (const auto& c : CaixasMotorista)
        Campo(FonteBandas, b, c.Nome, c.Legenda, c.Esquerda, 0, c.Largura, AlturaMotorista, TAlinhamento::Esquerda);
}

void MontarModalAereo(TBanda& b) {
    b.Adicionar(Caixa("cxBanda", 0, 0, LarguraBanda, 95));
    TituloBanda(FonteBandas, b, "INFORMAÇÕES ESPECÍFICAS DO MODAL AÉREO");
    // Heading strip of the tariff, 11 high; its width of 330 covers the four boxes under it, 100 +
    // 50 + 80 + 100.
    b.Adicionar(Caixa("", 0, Aereo2, 330, Tarifa - Aereo2));
    b.Adicionar(Texto(FonteBandas, "", "DADOS DA TARIFA", 2, Aereo2 + 2, 326, Legenda, true, TAlinhamento::Centro));
    MontarCaixas(b, CaixasAereo);
}

// Takes the CT-e as an argument instead of reading it from the form, so another layout can fill
// the controls without access to the table, which is private to this file.
void PreencherModalAereo(TBanda& b, const TCTe& CTe) { PreencherCaixas(b, CaixasAereo, CTe); }

void MontarModalAquaviario(TBanda& b) {
    b.Adicionar(Caixa("cxBanda", 0, 0, LarguraBanda, 90));
    TituloBanda(FonteBandas, b, "DADOS ESPECÍFICOS DO MODAL AQUAVIÁRIO");
    MontarCaixas(b, CaixasAquaviario);
}

}  // namespace dacte

// Writes the common values first and then splits by layout version: 3.00 and above leave through
// modalRodoviarioVersao30, which clears the CIOT written here, and older ones go on with the
// full-load flag.
void TfrmDACTeRLRetrato::rlb_10_ModRodFracionadoBeforePrint(TBanda& b) {
    const TRodo& rodo = fpCTe->infCTeNorm.rodo;
    b.Controle("rllRntrcEmpresa").Texto = rodo.RNTRC;
    b.Controle("rllCIOT").Texto = rodo.CIOT;
    if (fpCTe->infCTe.versao >= 3) {
        modalRodoviarioVersao30(b);
        return;
    }
    const bool lotacao = rodo.lota == ltSim;
    b.Controle("rllTituloModal").Texto =
        std::string("DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO - ") + (lotacao ? "LOTAÇÃO" : "CARGA FRACIONADA");
    b.Controle("rllLotacao").Texto = lotacao ? "SIM" : "NÃO";
    // The road group's own dPrev wins; when it is zero the programmed date of the complement is
    // used, and when both are zero the box stays empty.
    b.Controle("rllDtPrevEntrega").Texto = Data(rodo.dPrev > 0 ? rodo.dPrev : fpCTe->compl_.Entrega.comData.dProg);
}

// From layout 3.00 the road group has no CIOT and no full load: the RNTRC box takes their room.
void TfrmDACTeRLRetrato::modalRodoviarioVersao30(TBanda& b) {
    b.Controle("rllTituloModal").Texto = "DADOS ESPECÍFICOS DO MODAL RODOVIÁRIO";
    // Clearing the texts, captions included, is enough to blank these cells, as they have no
    // frames of their own.
    for (const char* nome : {"rllCIOT", "rllTituloCIOT", "rllLotacao", "rllTituloLotacao"})
        b.Controle(nome).Texto.clear();
    // With both lines gone the next one to the right is linDtPrevEntrega, so the first cell looks
    // as wide as 0 to 330.
    b.Controle("linCIOT").Visivel = b.Controle("linLotacao").Visivel = false;
    b.Controle("rllDtPrevEntrega").Texto = Data(fpCTe->compl_.Entrega.comData.dProg);
    // Comes last, since it hides the cells just filled and puts others in their place.
    if (fpCTe->ide.modelo == 67) modalRodoviarioMod67(b);
}

// The CT-e OS shows the charter term, the registration, the vehicle and the document instead.
void TfrmDACTeRLRetrato::modalRodoviarioMod67(TBanda& b) {
    // The frame, the title and the line under it are left alone, as they serve both variants.
    for (const auto& c : CaixasRodo) {
        b.Controle(c.Nome).Visivel = b.Controle(std::string("rllTitulo") + (c.Nome + 3)).Visivel = false;
        if (c.Separador) b.Controle(c.Separador).Visivel = false;
    }
    b.Controle("linNota").Visivel = b.Controle("rlmNota").Visivel = false;
    MostrarCaixas(b, CaixasRodoOS, true);
    PreencherCaixas(b, CaixasRodoOS, *fpCTe);
}

// Works from the top down: the filled lists give the top of the driver row, and that row gives the
// heights of band and frame. Each step needs the result of the one before.
void TfrmDACTeRLRetrato::rlb_11_ModRodLot104BeforePrint(TBanda& b) {
    const TRodo& rodo = fpCTe->infCTeNorm.rodo;
    std::vector<std::vector<std::string>> veiculos, vales;
    for (int i = 0; i < rodo.veic.Count(); ++i) {
        const TVeicCollectionItem& v = rodo.veic.Items(i);
        // The strings follow the order of ColunasVeiculos. Any type other than tvReboque prints as
        // Tração.
        veiculos.push_back({v.tpVeic == tvReboque ? "Reboque" : "Tração", v.placa, v.UF, v.Prop.RNTRC});
    }
    for (int i = 0; i < rodo.valePed.Count(); ++i) {
        const TValePedCollectionItem& v = rodo.valePed.Items(i);
        vales.push_back({MascararCNPJ(v.CNPJForn), v.nCompra, MascararCNPJ(v.CNPJPg)});
    }
    // The taller list decides, so that the driver row clears both.
    const double listas =
        std::max(PreencherLista(b, ColunasVeiculos, veiculos), PreencherLista(b, ColunasValePedagio, vales));
    // Reading the top from the first vehicle column serves both lists, because both were built at
    // TopoListas.
    const double topoMotorista = b.Controle(ColunasVeiculos[0].Nome).Topo + listas + 3;
    AjustarAlturaLista(b, ColunasVeiculos, topoMotorista + 2);
    AjustarAlturaLista(b, ColunasValePedagio, topoMotorista + 2);

    std::string lacres;
    // The slash follows each seal, the last one included: A and B give A/B/.
    for (int i = 0; i < rodo.lacRodo.Count(); ++i) lacres += rodo.lacRodo.Items(i).nLacre + "/";
    // Keeps Items(0) from being read in an empty list. Only the first driver is printed.
    const bool motorista = rodo.moto.Count() > 0;
    const std::string textos[] = {motorista ? rodo.moto.Items(0).xNome : "",
                                  motorista ? MascararCPF(rodo.moto.Items(0).CPF) : "", lacres};
    for (size_t i = 0; i < std::size(CaixasMotorista); ++i) {
        const std::string sufixo = CaixasMotorista[i].Nome + 3;
        TControle& valor = b.Controle(CaixasMotorista[i].Nome);
        valor.Texto = CortarTexto(valor.Fonte, textos[i], valor.Largura);
        // The three controls move by the same base, with the caption 2 and the value 12 below the
        // frame's top, so the box keeps its shape wherever it lands.
        b.Controle("cx" + sufixo).Topo = topoMotorista;
        b.Controle("rllTitulo" + sufixo).Topo = topoMotorista + 2;
        valor.Topo = topoMotorista + 12;
    }
    // With topoMotorista at 60 the band is 60 + 28 + 2 = 90 high and the frame 88, exactly where
    // the driver row ends.
    b.Altura = topoMotorista + AlturaMotorista + 2;
    b.Controle("cxBanda").Altura = b.Altura - 2;
}

void TfrmDACTeRLRetrato::rlb_12_ModAereoBeforePrint(TBanda& b) { PreencherModalAereo(b, *fpCTe); }

// No height is adjusted here: the texts are cut to their boxes, so the band keeps the size it was
// built with.
void TfrmDACTeRLRetrato::rlb_13_ModAquaviarioBeforePrint(TBanda& b) { PreencherCaixas(b, CaixasAquaviario, *fpCTe); }

}  // namespace cte
