#include <algorithm>

#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/DAMDFeTextos.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"
#include "platform/rtl/DateTime.h"

namespace mdfe {

namespace {

using namespace damdfe;

constexpr double LarguraRodape = 745;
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
    b.Adicionar(TextoPt("", "Observação", 4, 4, 200, 8, true));
    TControle regra = impresso::LinhaHorizontal("", 0, 16, LarguraRodape);
    regra.Espessura = 2;
    b.Adicionar(regra);
    b.Adicionar(MemoPt("rlmObservacao", 1, 25, 734, 108, 8));
    for (const char* nome : {"rllMsg1", "rllMsg2"}) {
        TControle marca = TextoPt(nome, "", 14, 0, 718, 20, true, TAlinhamento::Centro);
        marca.Fonte.Cor = CinzaMarca;
        marca.Visivel = false;
        b.Adicionar(marca);
    }
    b.Controle("rllMsg1").Topo = 38;
    b.Controle("rllMsg2").Topo = 75;
    b.Adicionar(TextoPt("rllDataHoraImpressao", "", 1, 139, 350, 6));
    b.Adicionar(TextoPt("rllSistema", "", 352, 139, 387, 6, false, TAlinhamento::Direita));
}

}  // namespace damdfe

// The documents alternate between the columns, the first on the left, for every municipality.
void TfrlDAMDFeRLRetrato::rlbItensBeforePrint(TBanda& b) {
    const TinfMunDescargaCollectionItem& municipio =
        fpMDFe->infDoc.infMunDescarga.Items(std::stoi(cdsMunicipios.FieldByName("INDICE")));
    std::vector<std::string> colunas[2];
    const std::vector<std::string> linhas = LinhasDocumentos(municipio, *fpMDFe);
    for (size_t i = 0; i < linhas.size(); ++i) colunas[i % 2].push_back(linhas[i]);

    TControle& titulo = b.Controle("rlbMunicipio");
    titulo.Visivel = fpDAMDFe->ExibirMunicipioDescarregamento;
    titulo.Texto = "Município de Descarregamento: " + municipio.xMunDescarga + " ";
    const double topo = TopoMunicipio + (titulo.Visivel ? AlturaMunicipio : 0);
    double fim = topo;
    for (int j = 0; j < 2; ++j) {
        TControle& memo = b.Controle(j == 0 ? "rlmChave1" : "rlmChave2");
        memo.Topo = topo;
        memo.Texto = Juntar(colunas[j]);
        memo.Altura = impresso::AlturaDoTexto(memo);
        fim = std::max(fim, topo + memo.Altura);
    }
    b.Altura = fim + FolgaItens;
}

void TfrlDAMDFeRLRetrato::rlb_6_ObservacaoBeforePrint(TBanda& b) {
    b.Controle("rlmObservacao").Texto = Observacoes(*fpMDFe);
    const TMarcas marcas = Marcas(*fpMDFe, *fpDAMDFe);
    TControle& primeira = b.Controle("rllMsg1");
    TControle& segunda = b.Controle("rllMsg2");
    primeira.Texto = marcas.Primeira;
    primeira.Visivel = !marcas.Primeira.empty();
    segunda.Texto = marcas.Segunda;
    segunda.Visivel = !marcas.Segunda.empty();
    for (TControle* marca : {&primeira, &segunda}) impresso::CaberNaLargura(*marca, 8);

    const std::string usuario = fpDAMDFe->Usuario;
    b.Controle("rllDataHoraImpressao").Texto =
        "DATA / HORA DA IMPRESSÃO: " + FormatarDataHoraBR(Now()) + (usuario.empty() ? "" : " - " + usuario);
    b.Controle("rllSistema").Texto = fpDAMDFe->Sistema;
}

}  // namespace mdfe
