/*
 * Turns a band description in millimetres into a report band with its rules and controls in
 * pixels. Fixed texts are set once, while the band is built. Detail bands also get an
 * AntesImprimir handler, which reads the current row of Linhas to decide whether the band prints
 * and to fill its columns.
 */
#include "app/base/ModeloRelatorio.h"

#include "platform/report/DocumentoPreparado.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"

namespace modelo {
namespace {

double Px(double Milimetros) { return MilimetrosParaPixels(Milimetros); }

void Regra(TBanda& Banda, const char* Nome, double Topo, double Largura) {
    TControle c;
    c.Tipo = TTipoControle::Linha;
    c.Nome = Nome;
    c.Topo = Topo;
    c.Largura = Largura;
    Banda.Adicionar(std::move(c));
}

}  // namespace

void MontarBanda(TRelatorio& Relatorio, const TBandaModelo& Modelo, double Largura, TTabelaMemoria& Linhas,
                 const TTextoFixo& TextoFixo) {
    TBanda& banda = Relatorio.AdicionarBanda(Modelo.Tipo, Modelo.Nome, Px(Modelo.Altura));
    banda.AlinharNoRodape = Modelo.NoRodape;
    if (Modelo.Regras & ladoSuperior) Regra(banda, "linAcima", 0, Largura);
    // One pixel above the bottom edge, so that the rule starts inside the band's height.
    if (Modelo.Regras & ladoInferior) Regra(banda, "linAbaixo", Px(Modelo.Altura) - 1, Largura);
    bool dados = false;
    for (const TPeca& p : Modelo.Pecas) {
        TControle c;
        c.Nome = p.Nome;
        c.Esquerda = Px(p.Esquerda);
        c.Topo = Px(p.Topo);
        c.Largura = Px(p.Largura);
        c.Altura = Px(4.5);
        c.Fonte.SetTamanho(p.Pontos);
        c.Fonte.Negrito = p.Negrito;
        c.Alinhamento = p.Alinhamento;
        // An empty Texto is fixed text too: index 0 of an empty std::string reads as the null
        // character.
        const bool coluna = p.Texto[0] == '@';
        // Stays false when no control depends on the row, which lets the handler stop after
        // choosing whether to print.
        dados = dados || coluna || !p.Se.empty();
        if (!coluna) c.Texto = TextoFixo(p.Texto);
        banda.Adicionar(std::move(c));
    }
    if (Modelo.Tipo != TTipoBanda::Detalhe) return;
    const std::vector<TPeca>* pecas = &Modelo.Pecas;
    const char* linha = Modelo.Linha;
    banda.AntesImprimir = [pecas, linha, &Linhas, dados](TBanda& Banda, bool& Imprimir) {
        Imprimir = !linha || Linhas.FieldByName("Tipo") == linha;
        if (!Imprimir || !dados) return;
        for (const TPeca& p : *pecas) {
            TControle& c = Banda.Controle(p.Nome);
            if (p.Texto[0] == '@') c.Texto = Linhas.FieldByName(p.Texto.substr(1));
            // Set in both directions on each printed row, since the same control serves the next
            // one and would otherwise stay hidden.
            c.Visivel = p.Se.empty() || !Linhas.FieldByName(p.Se).empty();
        }
    };
}

}  // namespace modelo
