#pragma once

// The A4 portrait DAMDFE of a manifest: page-header bands (identification on every page; totals, key and
// protocol, and the road block's two bands on page 1; the water block on every page and the document list's
// titles on every page of the list), one detail band per unloading municipality with its documents in two
// columns, and the observations with the marks as the footer of page 1 (notes longer than its box go on after the
// document list, on a later page). Every band is filled from the manifest and the printing component by its
// before-print step; a document list longer than a page goes on over the next pages under the headers.
//
// The groups of this file: ROZuMDFeDAMDFeRLRetrato.cpp (band table, report start, identification band),
// _protocolo.cpp (totals, key, protocol), _modais.cpp (road and water blocks), _documentos.cpp (document list
// and observations).

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "fiscal/print/ROZuMDFeDAMDFeRL.h"

namespace mdfe {

class TfrlDAMDFeRLRetrato : public TfrlDAMDFeRL {
public:
    TfrlDAMDFeRLRetrato();

    static std::unique_ptr<TfrlDAMDFeRL> Criar() { return std::make_unique<TfrlDAMDFeRLRetrato>(); }
    static void Imprimir(TROZuMDFeDAMDFeRL& ADAMDFe, const std::vector<const TMDFe*>& AMDFes) {
        TfrlDAMDFeRL::Imprimir(Criar, ADAMDFe, AMDFes);
    }
    static void SalvarPDF(TROZuMDFeDAMDFeRL& ADAMDFe, const TMDFe& AMDFe, const std::string& AFile) {
        TfrlDAMDFeRL::SalvarPDF(Criar, ADAMDFe, AMDFe, AFile);
    }

    // The bands in print order: name, kind, design height, whether it prints only on page 1, its condition, its
    // controls and the fill of its before-print step.
    struct TLinhaBanda {
        const char* Nome;
        TTipoBanda Tipo;
        double Altura;
        bool SoNaPrimeiraPagina;
        bool (*Imprime)(const TMDFe& MDFe, const TROZuMDFeDAMDFeRL& DAMDFe);
        void (*Montar)(TBanda& Banda);                          // null: no controls
        void (TfrlDAMDFeRLRetrato::*Preencher)(TBanda& Banda);  // null: nothing to fill
    };

private:
    void RLMDFeBeforePrint();
    void rlb_1_DadosManifestoBeforePrint(TBanda& Banda);
    void rlb_2BeforePrint(TBanda& Banda);
    void rlb_2_RodoBeforePrint(TBanda& Banda);
    void rlb_2_RodoValesBeforePrint(TBanda& Banda);
    void rlb_4_AquavBeforePrint(TBanda& Banda);
    void rlbItensBeforePrint(TBanda& Banda);
    void rlb_6_ObservacaoBeforePrint(TBanda& Banda);
    void rlb_6_ObservacaoContinuaBeforePrint(TBanda& Banda);

    bool fListaConcluida = false;  // the document list is printed: the pages after it show no list titles

    static std::span<const TLinhaBanda> Bandas();
};

// The measures and the controls of the bands, in design pixels. Internal to fiscal/print.
namespace damdfe {

inline constexpr const char* Fonte = "Arial";
// A size in points as a height in design pixels.
constexpr double Pt(double Pontos) { return Pontos * 96 / 72; }

// A text or a memo by its position and size in points.
TControle TextoPt(const std::string& Nome, const std::string& Conteudo, double Esquerda, double Topo, double Largura,
                  double Pontos, bool Negrito = false, TAlinhamento Alinhamento = TAlinhamento::Esquerda);
TControle MemoPt(const std::string& Nome, double Esquerda, double Topo, double Largura, double Altura, double Pontos,
                 bool Negrito = false, TAlinhamento Alinhamento = TAlinhamento::Esquerda);
// A box filled with a colour (0xRRGGBB).
TControle Fundo(const std::string& Nome, double Esquerda, double Topo, double Largura, double Altura, unsigned Cor);
// The lines of a list as a memo's text.
std::string Juntar(const std::vector<std::string>& Linhas);

void MontarDadosManifesto(TBanda& Banda);
void MontarTotais(TBanda& Banda);
// The road block's two bands as designed: vehicles and drivers, then toll vouchers and insurance.
inline constexpr double AlturaVeiculos = 108;
inline constexpr double AlturaVales = 100;
void MontarVeiculos(TBanda& Banda);
void MontarVales(TBanda& Banda);
void MontarAquav(TBanda& Banda);
void MontarTitulosDocumentos(TBanda& Banda);
void MontarItens(TBanda& Banda);
void MontarObservacao(TBanda& Banda);
void MontarObservacaoContinua(TBanda& Banda);

}  // namespace damdfe

}  // namespace mdfe
