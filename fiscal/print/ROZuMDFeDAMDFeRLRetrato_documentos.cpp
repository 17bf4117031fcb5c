#include <algorithm>

#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/DAMDFeTextos.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"
#include "platform/report/Medidas.h"
#include "platform/rtl/DateTime.h"

namespace mdfe {

namespace {

constexpr double MeioLista = 376;  // left edge of the right column
constexpr struct {
    const char* Texto;
    double Esquerda;
} ColunasTitulos[] = {
    {"Tp. Doc.", 5},  {"CNPJ/CPF Emitente", 88},  {"Série/Nro. Documento", 192},
    {"Tp Doc.", 381}, {"CNPJ/CPF Emitente", 464}, {"Série/Nro. Documento", 567},
};
constexpr double TopoMunicipio = 2;
constexpr double AlturaMunicipio = 14;
constexpr double FolgaItens = 4;  // under the longer column
constexpr unsigned CinzaMarca = 0x808080;

// The observations: the notes' box as designed and the most it grows to on page 1 before the notes go on after
// the document list; the marks' places (the second one centred on its designed box, wider for a longer text);
// the printing line at the foot. A mark or the printing line moves down under the notes' lines when they reach
// it, and the band grows with it.
constexpr double TopoNotas = 25;
constexpr double AlturaNotas = 108;
constexpr double MaximoNotas = 324;
constexpr double TopoPrimeiraMarca = 38;
constexpr double TopoSegundaMarca = 75;
constexpr double CentroSegundaMarca = 322 + 104 / 2.0;
constexpr double LarguraSegundaMarca = 104;
constexpr double MargemMarcas = 14;
constexpr double TopoImpressao = 139;
constexpr double AlturaImpressao = 13;
constexpr double Espaco = 2;
constexpr int MenorFonteMarca = 8;
constexpr int MenorFonteImpressao = 5;

void Legenda(TBanda& b, const std::string& Titulo) {
    b.Adicionar(damdfe::TextoPt("", Titulo, 4, 4, 300, 8, true));
    TControle regra = impresso::LinhaHorizontal("", 0, 16, impresso::LarguraBanda);
    regra.Espessura = 2;
    b.Adicionar(regra);
}

// Places a mark under what ends at Fim, at Topo when there is room; returns where the mark ends.
double ColocarMarca(TControle& Marca, double Topo, double Fim) {
    if (!Marca.Visivel) return Fim;
    Marca.Topo = std::max(Topo, Fim + Espaco);
    return Marca.Topo + AlturaLinha(Marca.Fonte);
}

}  // namespace

namespace damdfe {

void MontarTitulosDocumentos(TBanda& b) {
    b.Adicionar(TextoPt("", "Relação dos Documentos Fiscais Eletrônicos", 0, 4, impresso::LarguraBanda, 8, true,
                        TAlinhamento::Centro));
    for (const auto& c : ColunasTitulos) b.Adicionar(TextoPt("", c.Texto, c.Esquerda, 22, 170, 8));
    b.Adicionar(impresso::LinhaHorizontal("", 0, 40, MeioLista - 15));
    b.Adicionar(impresso::LinhaHorizontal("", MeioLista, 40, impresso::LarguraBanda - MeioLista));
}

void MontarItens(TBanda& b) {
    b.Adicionar(TextoPt("rlbMunicipio", "", 5, TopoMunicipio, 730, 8));
    b.Adicionar(MemoPt("rlmChave1", 5, TopoMunicipio, 361, 0, 8));
    b.Adicionar(MemoPt("rlmChave2", MeioLista, TopoMunicipio, 365, 0, 8));
}

void MontarObservacao(TBanda& b) {
    Legenda(b, "Observação");
    b.Adicionar(MemoPt("rlmObservacao", 1, TopoNotas, 734, AlturaNotas, 8));
    for (const char* nome : {"rllMsg1", "rllMsg2"}) {
        TControle marca = TextoPt(nome, "", MargemMarcas, 0, impresso::LarguraBanda - 2 * MargemMarcas, 20, true,
                                  TAlinhamento::Centro);
        marca.Fonte.Cor = CinzaMarca;
        marca.Visivel = false;
        b.Adicionar(marca);
    }
    b.Adicionar(TextoPt("rllDataHoraImpressao", "", 1, TopoImpressao, 350, 6));
    b.Adicionar(TextoPt("rllSistema", "", 352, TopoImpressao, 387, 6, false, TAlinhamento::Direita));
}

void MontarObservacaoContinua(TBanda& b) {
    Legenda(b, "Observação (continuação)");
    TControle notas = MemoPt("rlmObservacaoContinua", 1, TopoNotas, 734, 0, 8);
    notas.Crescer = true;
    b.Adicionar(notas);
}

}  // namespace damdfe

// The documents alternate between the columns, the first on the left, for every municipality.
void TfrlDAMDFeRLRetrato::rlbItensBeforePrint(TBanda& b) {
    const TinfMunDescargaCollectionItem& municipio =
        fpMDFe->infDoc.infMunDescarga.Items(std::stoi(cdsMunicipios.FieldByName("INDICE")));
    std::vector<std::string> colunas[2];
    const std::vector<std::string> linhas = damdfe::LinhasDocumentos(municipio, *fpMDFe);
    for (size_t i = 0; i < linhas.size(); ++i) colunas[i % 2].push_back(linhas[i]);

    TControle& titulo = b.Controle("rlbMunicipio");
    titulo.Visivel = fpDAMDFe->ExibirMunicipioDescarregamento;
    titulo.Texto = "Município de Descarregamento: " + municipio.xMunDescarga + " ";
    const double topo = TopoMunicipio + (titulo.Visivel ? AlturaMunicipio : 0);
    double fim = topo;
    for (int j = 0; j < 2; ++j) {
        TControle& memo = b.Controle(j == 0 ? "rlmChave1" : "rlmChave2");
        memo.Topo = topo;
        memo.Texto = damdfe::Juntar(colunas[j]);
        memo.Altura = impresso::AlturaDoTexto(memo);
        fim = std::max(fim, topo + memo.Altura);
    }
    b.Altura = fim + FolgaItens;
}

// The continuation reads after the box it continues, which closes page 1: it starts a page of its own when the
// document list ends on page 1.
void TfrlDAMDFeRLRetrato::rlb_6_ObservacaoContinuaBeforePrint(TBanda& b) {
    fListaConcluida = true;
    if (b.Altura > 0 && RLMDFe.PaginaAtual() == 1) RLMDFe.NovaPagina();
}

// The notes that fit the box on page 1 stay there, ending in a cut mark, and the rest goes on after the
// document list. Runs at the report's start too, so that page 1 keeps the room the band takes.
void TfrlDAMDFeRLRetrato::rlb_6_ObservacaoBeforePrint(TBanda& b) {
    TControle& notas = b.Controle("rlmObservacao");
    notas.Texto = damdfe::Observacoes(*fpMDFe);
    notas.Altura = MaximoNotas;
    const std::vector<std::string> resto = impresso::CaberNaCaixa(notas, static_cast<int>(notas.Fonte.Tamanho()));
    notas.Altura = std::max(AlturaNotas, impresso::AlturaDoTexto(notas));
    TBanda& continua = RLMDFe.Banda("rlb_6_ObservacaoContinua");
    continua.Controle("rlmObservacaoContinua").Texto = damdfe::Juntar(resto);
    continua.Altura = resto.empty() ? 0 : TopoNotas;

    const damdfe::TMarcas marcas = damdfe::Marcas(*fpMDFe, *fpDAMDFe);
    TControle& primeira = b.Controle("rllMsg1");
    TControle& segunda = b.Controle("rllMsg2");
    primeira.Texto = marcas.Primeira;
    primeira.Visivel = !marcas.Primeira.empty();
    segunda.Texto = marcas.Segunda;
    segunda.Visivel = !marcas.Segunda.empty();
    for (TControle* marca : {&primeira, &segunda}) {
        marca->Largura = impresso::LarguraBanda - 2 * MargemMarcas;
        impresso::CaberNaLargura(*marca, MenorFonteMarca);
    }
    segunda.Largura = std::max(LarguraSegundaMarca, LarguraTexto(segunda.Fonte, segunda.Texto));
    segunda.Esquerda =
        std::clamp(CentroSegundaMarca - segunda.Largura / 2, MargemMarcas, impresso::LarguraBanda - segunda.Largura);
    double fim = notas.Topo + impresso::AlturaDoTexto(notas);
    fim = ColocarMarca(segunda, TopoSegundaMarca, ColocarMarca(primeira, TopoPrimeiraMarca, fim));

    const std::string usuario = fpDAMDFe->Usuario;
    TControle& impressao = b.Controle("rllDataHoraImpressao");
    TControle& sistema = b.Controle("rllSistema");
    impressao.Texto =
        "DATA / HORA DA IMPRESSÃO: " + FormatarDataHoraBR(Now()) + (usuario.empty() ? "" : " - " + usuario);
    sistema.Texto = fpDAMDFe->Sistema;
    impressao.Topo = sistema.Topo = std::max({TopoImpressao, fim + Espaco, notas.Topo + notas.Altura + Espaco * 3});
    for (TControle* linha : {&impressao, &sistema}) impresso::CaberNaLargura(*linha, MenorFonteImpressao);
    b.Altura = impressao.Topo + AlturaImpressao;
}

}  // namespace mdfe
