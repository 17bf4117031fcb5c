/*
 * Lays out the paper vouchers as one full-page band of texts, frames and lines. Modelos picks for
 * each TVale the function that describes a single copy, the places where it is repeated and
 * whether the CT-e's values are printed. MontarVale first narrows the values, then shifts the
 * copy's pieces to each origin, has MontarBanda create the band with the placeholders filled by
 * Preencher, and at last adds the strokes to that band. Positions stay in millimetres until they
 * are handed to the report, where Px converts them.
 */
#include "app/backoffice/seletores/ValesFrete.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/base/ModeloRelatorio.h"
#include "platform/report/DocumentoPreparado.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"

namespace {

using modelo::TPeca;
using enum TAlinhamento;

// A frame or a line of a copy, in millimetres from the copy's corner.
struct TTracado {
    TTipoControle Tipo;
    // A Linha here is horizontal: Altura is 0 and Largura is its length.
    double Esquerda, Topo, Largura, Altura;
};

// One copy of a voucher: its texts ("{Coluna}" prints that value; a text with Se prints only when that value is
// there), frames and lines.
struct TCopia {
    std::vector<TPeca> Textos;
    std::vector<TTracado> Tracados;
};

// A label followed by its dotted leader and ":".
std::string Pontilhado(const std::string& Rotulo) {
    // Pads the label with dots to 24 characters, so "Cidade" (6) gets 18 dots before the colon. A
    // label of 24 or more still gets two.
    return Rotulo + std::string(Rotulo.size() < 24 ? 24 - Rotulo.size() : 2, '.') + ":";
}

// The receipt's rows of step 2: the label and the value, 7.5 mm apart.
std::vector<TPeca> LinhasRecibo() {
    const std::pair<const char*, const char*> linhas[] = {
        {"Recebi(emos) de", "{nomecliente}"},
        {"Destinatario", "{Descprod}"},
        {"Cidade", "{FCI}"},
        {"Nota Fiscal", "{LocalEstoque}"},
        {"Telefone", "{Campo3}"},
        {"Volumes", "{Qte}"},
        {"Unidade", "{COMB}"},
        {"A importancia de", "{Campo1}"},
        {"Observacao", "{Obs1}"},
    };
    std::vector<TPeca> pecas;
    // Nine rows from 22 mm put the last one at 22 + 8 * 7.5 = 82 mm, clear of the closing sentence
    // at 91 mm in Recibo. A tenth row would stand at 89.5 mm and run into it.
    double topo = 22;
    for (const auto& [rotulo, valor] : linhas) {
        // Each row adds two pieces, so half the count is the row number: 0 for the first row, 1
        // for the second.
        const std::string nome = std::to_string(pecas.size() / 2);
        pecas.push_back({"lblRotulo" + nome, 8, topo, 50, Pontilhado(rotulo), 10, true});
        pecas.push_back({"lblValor" + nome, 60, topo, 110, valor, 10});
        topo += 7.5;
    }
    // The state shares the line of "Cidade", the third row, at 22 + 2 * 7.5 = 37 mm. Moving that
    // row in the table means changing the factor 2 here.
    pecas.push_back({"lblUf", 172, 22 + 2 * 7.5, 28, "{Modbc}", 10});
    return pecas;
}

// The copy is 206 by 145 mm, so two of them, 148 mm apart, end at 293 mm and fit the band's 294.
// The date line depends on "Carimbo", which keeps it off the blank receipts.
TCopia Recibo() {
    std::vector<TPeca> textos = {
        {"lblTitulo", 8, 5, 60, "RECIBO", 20, true},
        {"lblNumero", 86, 7, 40, "N° {NotaFiscal}", 12, true, Centro},
        {"lblValorTitulo", 142, 5, 20, "VALOR", 8, true},
        {"lblClareza", 8, 91, 190, "Para maior clareza firmamos o presente.", 10},
        {"lblCarimbo", 8, 99, 190, "{Cidade} {Estado}, {Carimbo}", 10, false, Direita, "Carimbo"},
        {"lblEmitente", 8, 108, 50, Pontilhado("Emitente"), 10, true},
        {"lblFantasia", 60, 108, 90, "{Fantasia}", 10, true},
        {"lblTelefone", 152, 108, 48, "{Telefone}", 10},
        {"lblEndereco", 60, 114, 140, "{Endereco}, {Num} - {Bairro} - {Cidade} - {Estado}", 9},
        {"lblPerda", 8, 124, 190, "Em caso de perda ou extravio o valor  pago sera o da Nota Fiscal", 10, true},
        {"lblAss", 8, 134, 10, "Ass:", 10, true},
    };
    for (TPeca& p : LinhasRecibo()) textos.push_back(std::move(p));
    return {std::move(textos),
            {{TTipoControle::Moldura, 0, 0, 206, 145},
             {TTipoControle::Moldura, 84, 4, 44, 12},
             {TTipoControle::Moldura, 140, 4, 60, 12},
             {TTipoControle::Linha, 18, 138, 122, 0}}};
}

// The copy is 102 by 95 mm. With origins 104 mm apart across and 97 mm down, two columns end at
// 206 mm and three rows at 289 mm, inside the page.
TCopia Comprovante() {
    return {{
                {"lblTitulo", 2, 3, 98, "Comprovante de Entrega", 12, true, Centro},
                {"lblFantasia", 4, 10, 94, "{Fantasia}", 10, true},
                {"lblEndereco", 4, 16, 94, "{Endereco}, {Num} - {Bairro}", 8},
                {"lblCidade", 4, 21, 94, "{Cidade} - {Estado} - {Telefone}", 8},
                {"lblNumeroRotulo", 4, 31, 26, "N° da NF", 9, true},
                {"lblNumero", 30, 31, 70, "{NotaFiscal}", 9},
                {"lblClienteRotulo", 4, 38, 26, "Cliente:", 9, true},
                {"lblCliente", 30, 38, 70, "{nomecliente}", 9},
                {"lblDestinatarioRotulo", 4, 45, 26, "Destinatario ", 9, true},
                {"lblDestinatario", 30, 45, 70, "{Descprod}", 9},
                {"lblData", 4, 55, 46, "Data ___/___/_____", 9},
                {"lblValor", 52, 55, 48, "Valor  R$ _____________", 9},
                {"lblVolumes", 4, 65, 46, "Qte Vol: ____________", 9},
                {"lblUnidade", 52, 65, 48, "Unid: _____________", 9},
                {"lblAss", 4, 84, 10, "Ass:", 9, true},
            },
            {{TTipoControle::Moldura, 0, 0, 102, 95},
             {TTipoControle::Linha, 2, 27, 98, 0},
             {TTipoControle::Linha, 12, 88, 86, 0}}};
}

// A voucher: its title, its copy, whether it prints the CT-e's values and where its copies stand (mm).
struct TModeloVale {
    TVale Vale;
    const char* Titulo;
    // A function rather than a stored copy, so the blank and filled vouchers share one layout.
    TCopia (*Copia)();
    bool Preenchido;
    std::vector<std::pair<double, double>> Origens;
};

// Every TVale needs an entry here, because MontarVale uses the search result without testing for a
// miss. Origins must leave room for the whole copy within 208 by 294 mm.
const TModeloVale Modelos[] = {
    {TVale::ComprovantesEmBranco,
     "Mini Vale em branco",
     Comprovante,
     false,
     {{0, 0}, {104, 0}, {0, 97}, {104, 97}, {0, 194}, {104, 194}}},
    {TVale::Comprovantes, "Mini Vale", Comprovante, true, {{0, 0}, {104, 0}}},
    {TVale::RecibosEmBranco, "Vale Maior em branco", Recibo, false, {{0, 0}, {0, 148}}},
    {TVale::RecibosDuasVias, "Vale Maior 2 vias", Recibo, true, {{0, 0}, {0, 148}}},
    {TVale::ReciboUmaVia, "Vale Maior 1 via", Recibo, true, {{0, 0}}},
};

// Whatever is absent from this list disappears from the blank vouchers, the "Carimbo" stamp
// included.
const char* const ColunasEmpresa[] = {"Fantasia", "Endereco", "Num", "Bairro", "Cidade", "Estado", "Telefone"};

// The values a voucher prints: all of them, or the company's only.
TDadosVale DadosImpressos(const TDadosVale& Dados, bool Preenchido) {
    if (Preenchido) return Dados;
    TDadosVale empresa;
    for (const char* coluna : ColunasEmpresa)
        if (auto v = Dados.find(coluna); v != Dados.end()) empresa.insert(*v);
    return empresa;
}

// A missing column and an empty one look the same to the callers, both for a placeholder and for a
// text's Se condition.
std::string Valor(const TDadosVale& Dados, const std::string& Coluna) {
    auto v = Dados.find(Coluna);
    return v == Dados.end() ? std::string() : v->second;
}

// The text with every "{Coluna}" replaced by its value.
std::string Preencher(const std::string& Texto, const TDadosVale& Dados) {
    // Copies the plain text up to each brace, then the value, and goes on after the closing brace:
    // "N° {NotaFiscal}" with 123 becomes "N° 123". Inserted values are not scanned again, so
    // braces inside a value print as they are.
    std::string saida;
    size_t i = 0;
    while (i < Texto.size()) {
        const size_t abre = Texto.find('{', i), fecha = Texto.find('}', abre == std::string::npos ? i : abre);
        // Without a complete pair of braces ahead, the rest of the text is copied unchanged after
        // the loop.
        if (abre == std::string::npos || fecha == std::string::npos) break;
        saida += Texto.substr(i, abre - i) + Valor(Dados, Texto.substr(abre + 1, fecha - abre - 1));
        i = fecha + 1;
    }
    return saida + Texto.substr(std::min(i, Texto.size()));
}

double Px(double Milimetros) { return MilimetrosParaPixels(Milimetros); }

}  // namespace

void MontarVale(TRelatorio& Relatorio, TVale Vale, const TDadosVale& Dados) {
    const TModeloVale& m =
        *std::find_if(std::begin(Modelos), std::end(Modelos), [Vale](const TModeloVale& M) { return M.Vale == Vale; });
    Relatorio.Titulo = m.Titulo;
    Relatorio.TituloPreview = m.Titulo;
    Relatorio.LarguraPaginaMM = 210;
    Relatorio.AlturaPaginaMM = 297;
    Relatorio.MargemSuperior = Relatorio.MargemInferior = Relatorio.MargemEsquerda = Relatorio.MargemDireita = 1;
    const TDadosVale dados = DadosImpressos(Dados, m.Preenchido);
    const TCopia copia = m.Copia();
    // The 1 mm margins leave 208 by 295 mm of the A4 page; the band takes 294 of that height, and
    // the 208 is its width below.
    modelo::TBandaModelo banda{TTipoBanda::Titulo, "Vale", 294};
    std::vector<TTracado> tracados;
    for (size_t i = 0; i < m.Origens.size(); ++i) {
        const auto [x, y] = m.Origens[i];
        // Taken by value, because each origin shifts and renames its own piece while the copy's
        // description must stay unshifted for the next one.
        for (TPeca p : copia.Textos) {
            if (!p.Se.empty() && Valor(dados, p.Se).empty()) continue;
            // The suffix keeps the names of repeated pieces apart: "lblTitulo_1" in the first
            // copy, "lblTitulo_2" in the second.
            p.Nome += "_" + std::to_string(i + 1);
            p.Esquerda += x;
            p.Topo += y;
            // The condition has been settled against the narrowed values just above, so the piece
            // goes on without it.
            p.Se.clear();
            banda.Pecas.push_back(std::move(p));
        }
        for (TTracado t : copia.Tracados) tracados.push_back({t.Tipo, t.Esquerda + x, t.Topo + y, t.Largura, t.Altura});
    }
    // The table stays empty, as the voucher has no detail rows; its values reach the texts through
    // the lambda.
    TTabelaMemoria semLinhas;
    modelo::MontarBanda(Relatorio, banda, Px(208), semLinhas,
                        [&dados](const std::string& Texto) { return Preencher(Texto, dados); });
    // Found by the name given to the band above, so MontarBanda has to run first and the two names
    // must agree.
    TBanda& pagina = Relatorio.Banda("Vale");
    for (const TTracado& t : tracados) {
        TControle c;
        c.Tipo = t.Tipo;
        c.Esquerda = Px(t.Esquerda);
        c.Topo = Px(t.Topo);
        c.Largura = Px(t.Largura);
        c.Altura = Px(t.Altura);
        pagina.Adicionar(std::move(c));
    }
}
