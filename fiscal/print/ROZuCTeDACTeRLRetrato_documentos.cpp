#include "fiscal/print/ROZuCTeDACTeRLRetrato.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTeDocumentos.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetrato_montagem.h"
#include "platform/report/Medidas.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

using namespace dacte;

constexpr double Metade = LarguraBanda / 2;
constexpr double TopoLegendas = 13;
constexpr double TopoLinhas = 25;
constexpr double PassoLinha = 12;
constexpr double FolgaInferior = 3;
constexpr double RecuoTexto = 3;  // from each half's left edge
constexpr int LinhasPrimeiraPagina = 10;
constexpr int LinhasContinuacao = 71;
// Each line: the kind padded to 33 characters, the issuer's masked CNPJ or CPF to 20 or a key in groups to 54,
// then the number.
constexpr size_t LarguraTipo = 33, LarguraEmitente = 20, LarguraChave = 54;

// The A4 lists every kind of other document; a declaration reads "N. Doc.: ".
constexpr TRegrasOutros RegrasOutros{"N. Doc.: ", 25, true};

// The captions of the issuer and number columns: the last rule that applies wins.
std::pair<std::string, std::string> Legendas(const TCTe& c) {
    const TInfDoc& d = c.infCTeNorm.infDoc;
    const bool anteriores = c.infCTeNorm.docAnt.emiDocAnt.Count() > 0;
    std::pair<std::string, std::string> legendas{"CNPJ/CPF EMITENTE", "SÉRIE/NRO. DOCUMENTO"};
    if (d.infNFe.Count() > 0 || anteriores) legendas = {"CHAVE DO DF-e", ""};
    if (d.infOutros.Count() > 0) legendas = {"CNPJ/CPF EMITENTE", ""};
    return legendas;
}

std::string LinhaDocumento(const std::string& Tipo, const std::string& Emitente, const std::string& Numero) {
    const size_t largura = Utf8Length(Emitente) < 19 ? LarguraEmitente : LarguraChave;
    return PreencherDireita(Tipo, LarguraTipo) + PreencherDireita(Emitente, largura) + Numero;
}

TFonte FonteDocumentos() {
    TFonte f;
    f.Nome = FonteColunas;
    f.Altura = AlturaColunas;
    return f;
}

}  // namespace

namespace dacte {

void MontarDocumentos(TBanda& b) {
    b.Adicionar(Caixa("cxBanda", 0, 0, LarguraBanda, 79));
    TituloBanda(FonteBandas, b, "DOCUMENTOS ORIGINÁRIOS");
    b.Adicionar(LinhaVertical("linDivisa", Metade, 11, 68));
    b.Adicionar(LinhaHorizontal("", 0, TopoLinhas - 3, LarguraBanda));
    // The captions stand over the columns the blanks make in the fixed-pitch lines.
    const TFonte fonte = FonteDocumentos();
    const double emitente = LarguraTexto(fonte, std::string(LarguraTipo, ' '));
    const double numero = LarguraTexto(fonte, std::string(LarguraTipo + LarguraEmitente, ' '));
    for (int lado = 0; lado < 2; ++lado) {
        const double x = lado * Metade + RecuoTexto;
        const std::string n = std::to_string(lado + 1);
        b.Adicionar(Texto(FonteBandas, "", "TP DOC.", x, TopoLegendas, emitente));
        b.Adicionar(Texto(FonteBandas, "rllTituloEmitente" + n, "", x + emitente, TopoLegendas, numero - emitente));
        b.Adicionar(
            Texto(FonteBandas, "rllTituloNumero" + n, "", x + numero, TopoLegendas, Metade - numero - 2 * RecuoTexto));
        TControle& memo =
            b.Adicionar(Memo(FonteBandas, "rlmDocumentos" + n, "", x, TopoLinhas, Metade - 2 * RecuoTexto, 0));
        memo.Fonte = fonte;
        memo.Entrelinha = PassoLinha;
    }
}

}  // namespace dacte

// Two documents to a row, in list order; the cursor is left on the first row.
void TfrmDACTeRLRetrato::PreencherDocumentos() {
    PreencherTabelaDocumentos(cdsDocumentos, DocumentosOriginarios(*fpCTe, RegrasOutros));
}

// Page 1 lists the first ten rows; each later page goes on from the cursor with up to 71 rows, fewer when the
// page has less room (the rows are never cut off and the bands after them keep their place).
void TfrmDACTeRLRetrato::rlb_07_HeaderItensBeforePrint(TBanda& b) {
    const bool primeira = RLCTe.PaginaAtual() == 1;
    if (primeira) cdsDocumentos.First();
    const auto [emitente, numero] = Legendas(*fpCTe);
    TControle* memos[] = {&b.Controle("rlmDocumentos1"), &b.Controle("rlmDocumentos2")};
    for (const char* n : {"1", "2"}) {
        b.Controle(std::string("rllTituloEmitente") + n).Texto = emitente;
        b.Controle(std::string("rllTituloNumero") + n).Texto = numero;
    }
    for (TControle* memo : memos) memo->Texto.clear();
    if (!primeira && cdsDocumentos.Eof()) {
        b.Altura = 0;
        return;
    }

    const auto cabem = [](double Altura) {
        return static_cast<int>(std::floor((Altura - TopoLinhas - FolgaInferior) / PassoLinha + 1e-6));
    };
    int linhasNaPagina = cabem(RLCTe.AlturaLivre() - AlturaDasBandasSeguintes());
    // Bands after the list too tall to leave it a row go on to the next page rather than the list; with no room
    // for a single row, the list waits for the next page.
    if (linhasNaPagina < 1) linhasNaPagina = std::min(1, cabem(RLCTe.AlturaLivre()));
    if (linhasNaPagina < 1 && !cdsDocumentos.Eof()) {
        b.Altura = 0;
        RLCTe.NovaPagina();
        return;
    }
    const int limite = std::min(primeira ? LinhasPrimeiraPagina : LinhasContinuacao, linhasNaPagina);
    int linhas[2] = {0, 0};
    for (int lidas = 0; lidas < limite && !cdsDocumentos.Eof(); ++lidas, cdsDocumentos.Next()) {
        for (int lado = 0; lado < 2; ++lado) {
            const std::string n = std::to_string(lado + 1);
            const std::string tipo = cdsDocumentos.FieldByName("TIPO_" + n);
            if (tipo.empty()) continue;
            const std::string linha = LinhaDocumento(tipo, cdsDocumentos.FieldByName("CNPJCPF_" + n),
                                                     cdsDocumentos.FieldByName("DOCUMENTO_" + n));
            memos[lado]->Texto +=
                (linhas[lado]++ ? "\n" : "") + CortarTexto(memos[lado]->Fonte, linha, memos[lado]->Largura);
        }
        if (!primeira) ++Linhas;
    }
    const double altura = std::max(1, std::max(linhas[0], linhas[1])) * PassoLinha;
    for (int lado = 0; lado < 2; ++lado) memos[lado]->Altura = linhas[lado] * PassoLinha;
    b.Altura = TopoLinhas + altura + FolgaInferior;
    b.Controle("cxBanda").Altura = b.Altura - 2;
    b.Controle("linDivisa").Altura = b.Altura - 2 - 11;
}

// Rows left over continue on a new page, once this page's other bands are placed.
void TfrmDACTeRLRetrato::rlb_07_HeaderItensAfterPrint(TBanda&, bool& NovaPagina) {
    if (cdsDocumentos.Eof()) return;
    Linhas = 0;
    NovaPagina = true;
}

// The bands after the documents that print on every page, with the heights their own steps give them.
double TfrmDACTeRLRetrato::AlturaDasBandasSeguintes() {
    double altura = 0;
    bool depois = false;
    for (const TLinhaBanda& linha : Bandas()) {
        if (depois && !linha.SoNaPrimeiraPagina && linha.Imprime(*fpCTe, *fpDACTe)) {
            TBanda& banda = RLCTe.Banda(linha.Nome);
            if (linha.Preencher) (this->*linha.Preencher)(banda);
            if (banda.Habilitada && banda.Altura > 0) altura += banda.Altura;
        }
        depois = depois || std::string(linha.Nome) == "rlb_07_HeaderItens";
    }
    return altura;
}

}  // namespace cte
