#include "fiscal/print/ROZuCTeDAEventoRLRetrato.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/ROZuDFeReportFortes.h"
#include "platform/report/Medidas.h"
#include "platform/rtl/ConfiguracaoFormato.h"

namespace cte {

namespace {

using namespace dacte;
using namespace evento;
using F = TfrmCTeDAEventoRLRetrato;

constexpr double Largura = LarguraBanda;

// Description block: a fixed-pitch memo, so that the colons of its lines align, and the homologation mark.
constexpr double MenorDescricao = 137;
constexpr double TopoDescricao = TopoLinhas + 3;
constexpr const char* FonteDescricao = "Lucida Console";
constexpr double AlturaDescricao = 11;
constexpr const char* TextoMarca = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
constexpr double AlturaMarca = 27;
constexpr unsigned CinzaMarca = 0x808080;
constexpr int MenorMarca = 12;  // points: the mark shrinks down to this to stay inside the block
constexpr double EspacoMarca = 6;

// Correction block: the columns of the corrected items, each growing with its own lines.
constexpr double MaiorCorrecao = 352;
constexpr double AlturaLegendasCorrecao = 12;
constexpr TColunaLista ColunasCorrecao[] = {
    {"rlmItem", "ITEM", 0, 40, TAlinhamento::Direita},
    {"rlmGrupo", "GRUPO", 40, 100},
    {"rlmCampo", "CAMPO", 140, 100},
    {"rlmValor", "VALOR", 240, Largura - 240},
};
constexpr double FolgaInferior = 6;  // under the last line of a block that grew

// The conditions of use of a correction letter as the document prints them, line by line.
constexpr const char* CondicoesCCe[] = {
    "A Carta de Correção e disciplinada pelo Art. 58-B do CONVENIO/SINIEF 06/89: Fica permitida a utilizacao de "
    "carta de correcao, para regularização",
    "de erro ocorrido na emissão de documentos fiscais relativos a prestação de serviço de transporte, desde que o "
    "erro nao esteja relacionado com:",
    "I - as variaveis que determinam o valor do imposto tais como: base de calculo, alíquota, diferença de preço, "
    "quantidade, valor da prestação;",
    "II - a correção de dados cadastrais que implique mudanca do emitente, tomador, remetente ou do destinatário;",
    "III - a data de emissão ou de saída.",
};

std::string Moeda(double Valor) { return FormatarNumeroSistema("#0.00", Valor); }
std::string Coordenada(double Valor) { return FormatarNumeroSistema("#0.000000", Valor); }

// The description's lines of an event kind the document knows; none for the others.
std::vector<std::string> LinhasDescricao(const TInfEvento& ev) {
    const TDetEvento& d = ev.detEvento;
    switch (ev.tpEvento) {
        case teCCe:
            return std::vector<std::string>(std::begin(CondicoesCCe), std::end(CondicoesCCe));
        case teCancelamento:
            return {"Protocolo do CTe Cancelado: " + d.nProt, "Motivo do Cancelamento    : " + d.xJust,
                    "Chave do CTe Cancelado    : " + ev.chCTe};
        case teEPEC:
            return {"Motivo do EPEC     : " + d.xJust, "Valor do ICMS      : " + Moeda(d.vICMS),
                    "Valor da Prestação : " + Moeda(d.vTPrest), "Valor da Carga     : " + Moeda(d.vCarga),
                    "UF de inicio/fim da prestação: " + d.UFIni + " / " + d.UFFim};
        case teMultiModal:
            return {"Registro : " + d.xRegistro, "Documento: " + d.nDoc};
        case tePrestDesacordo:
            return {d.xOBS};
        case teGTV:
            // Only the first GTV is shown.
            if (d.infGTV.Count() == 0) return {};
            return {"Documento    : " + d.infGTV.Items(0).nDoc, "Identificador: " + d.infGTV.Items(0).id};
        case teComprEntrega:
            return {"Documento: " + d.nDoc, "Nome     : " + d.xNome, "Latitude : " + Coordenada(d.latitude),
                    "Longitude: " + Coordenada(d.longitude)};
        case teCancComprEntrega:
            return {"Protocolo do Evento Cancelado: " + d.nProtCE};
        default:
            return {};
    }
}

std::string Juntar(const std::vector<std::string>& Linhas) {
    std::string texto;
    for (size_t i = 0; i < Linhas.size(); ++i) texto += (i ? "\n" : "") + Linhas[i];
    return texto;
}

}  // namespace

void F::MontarCondicoes(TBanda& b) {
    b.Adicionar(Caixa("cxCondicoes", 0, 0, Largura, MenorDescricao - 2));
    TituloBanda(FonteBandas, b, "", 0, Largura, TituloBloco).Nome = "rllTituloCondicoes";
    TControle memo = Memo(FonteBandas, "rlmDescricao", "", 4, TopoDescricao, Largura - 8, 0, AlturaDescricao);
    memo.Fonte.Nome = FonteDescricao;
    b.Adicionar(memo);
    TControle marca = Texto(FonteBandas, "rllMsgTeste", TextoMarca, 4, TopoDescricao, Largura - 8, AlturaMarca, true,
                            TAlinhamento::Centro);
    marca.Fonte.Cor = CinzaMarca;
    b.Adicionar(marca);
}

void F::rlb_06_CondicoesBeforePrint(TBanda& b, bool& Imprimir) {
    const TInfEvento& ev = fpEventoCTe->InfEvento;
    bool listado = false;
    const TTitulosEvento& titulos = Titulos(ev.tpEvento, &listado);
    const bool homologacao = ev.tpAmb == taHomologacao;
    Imprimir = listado || homologacao;
    if (!Imprimir) return;

    b.Controle("rllTituloCondicoes").Texto = titulos.Descricao;
    TControle& memo = b.Controle("rlmDescricao");
    memo.Visivel = listado;
    memo.Texto = listado ? Juntar(LinhasDescricao(ev)) : "";
    memo.Altura = AlturaDoTexto(memo);

    // The mark is centred in the room under the description's lines, so that neither hides the other; the
    // block grows when that room is too small.
    TControle& marca = b.Controle("rllMsgTeste");
    marca.Visivel = homologacao;
    const double fimMarca = ColocarMarcaSobTexto(memo, marca, AlturaMarca, MenorMarca, MenorDescricao - 2, EspacoMarca);
    const double fim = homologacao ? fimMarca : memo.Topo + memo.Altura;
    b.Altura = std::max(MenorDescricao, fim + FolgaInferior);
    b.Controle("cxCondicoes").Altura = b.Altura - 2;
}

void F::MontarCorrecao(TBanda& b) {
    b.Adicionar(Caixa("cxBanda", 0, 0, Largura, MaiorCorrecao - 2));
    TituloBanda(FonteBandas, b, "CORREÇÃO", 0, Largura, TituloBloco);
    MontarLista(FonteBandas, b, ColunasCorrecao, TopoLinhas, AlturaLegendasCorrecao);
    for (const TColunaLista& c : ColunasCorrecao) b.Controle(c.Nome).Fonte.Altura = ValorEvento;
}

void F::rlb_07_CorrecaoBeforePrint(TBanda& b, bool& Imprimir) {
    const TInfEvento& ev = fpEventoCTe->InfEvento;
    Imprimir = ev.tpEvento == teCCe;
    if (!Imprimir) return;

    // Each column takes its own lines: a value that wraps moves only the later lines of its column down.
    std::vector<std::string> colunas[std::size(ColunasCorrecao)];
    const TInfCorrecaoCollection& itens = ev.detEvento.infCorrecao;
    for (int i = 0; i < itens.Count(); ++i) {
        const TInfCorrecaoCollectionItem& item = itens.Items(i);
        colunas[0].push_back(std::to_string(item.nroItemAlterado));
        colunas[1].push_back(item.grupoAlterado);
        colunas[2].push_back(item.campoAlterado);
        colunas[3].push_back(item.valorAlterado);
    }
    double fim = 0;
    for (size_t j = 0; j < std::size(ColunasCorrecao); ++j) {
        TControle& memo = b.Controle(ColunasCorrecao[j].Nome);
        memo.Texto = Juntar(colunas[j]);
        memo.Altura = AlturaDoTexto(memo);
        fim = std::max(fim, memo.Topo + memo.Altura);
    }

    // Up to its design height the block fills what the page leaves above the bands after it; longer lists grow
    // it further, over the next page.
    double seguintes = 0;
    bool depois = false;
    for (const TLinhaBanda& linha : Bandas()) {
        if (depois) seguintes += RLCTeEvento.Banda(linha.Nome).Altura;
        depois = depois || &b == &RLCTeEvento.Banda(linha.Nome);
    }
    const double livre = RLCTeEvento.AlturaLivre() - seguintes;
    AjustarAlturaLista(b, ColunasCorrecao, std::max(fim + FolgaInferior, std::min(MaiorCorrecao, livre)));
}

}  // namespace cte
