/*
 * Builds the A5 form from a band table, with the documents list as real detail rows: page headers
 * come first, then a column header, one detail band per table record, column footers for the
 * modal, and a summary. RLCTeBeforePrint loads the documents and enables bands for the CT-e;
 * NaPagina then decides, band by band, whether the current page takes it. The list is steered by
 * shared state: the column header records its page in PaginaColunas and PaginaLista and restarts
 * Linhas, the rows check and count against these, and the footers print on the page in
 * PaginaLista. The column header must therefore print before the rows.
 */
#include "fiscal/print/ROZuCTeDACTeRLRetratoA5.h"

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTeDocumentos.h"
#include "fiscal/print/DACTeTextos.h"
#include "fiscal/print/ROZuCTeDACTeRLClass.h"
#include "fiscal/print/ROZuCTeDACTeRLRetratoA5_montagem.h"
#include "platform/report/Medidas.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

using namespace dacte;
using namespace dacte::a5;
using P = TfrmDACTeRLRetratoA5::TPaginas;
using D = const TROZuCTeDACTeRL&;

// A row holds two documents, so a page shows up to eight.
constexpr int LinhasPorPagina = 4;
constexpr double AlturaModalAereo = 97;
constexpr double AlturaLotacao = 108;
// Used by the band table and by the start step, which sets the height back to this value after a
// CT-e without a bottom stub.
constexpr double AlturaReciboRodape = 68;

// A declaration reads "Declaração Doc.: ", a description gives 20 letters, and a CF-e SAT or an NFC-e keeps its
// place in the rows with nothing in it.
constexpr TRegrasOutros RegrasOutros{"Declaração Doc.: ", 20, false};

// The two halves of a document row: the kind, the issuer's CNPJ/CPF or the key, and the document, each column
// from its left edge; the issuer's column runs over the empty document column of a key.
constexpr struct {
    // The suffix ends both the control names (rllTipo1) and the field names (TIPO_1), so it ties a
    // half of the row to its data.
    const char* Sufixo;
    double Tipo, Emitente, Documento, LarguraDocumento;
} Metades[] = {{"1", 5, 81, 206, 162}, {"2", 373, 449, 582, 156}};
constexpr double LarguraTipo = 74;
// The wide value is for a key. In the first half it runs from 81 to 371, just short of the second
// half's first column at 373.
constexpr double EmitenteEstreito = 128, EmitenteLargo = 290;
constexpr double Metade = LarguraBanda / 2;

// Takes the component without using it, so that it fits the table's condition columns.
bool Normal(const TCTe& c, D) { return c.ide.tpCTe == tcNormal; }
bool NormalNoModal(const TCTe& c, TpcteModal Modal) { return c.ide.tpCTe == tcNormal && c.ide.modal == Modal; }

}  // namespace

// A row carries two conditions: Habilitada is read once when the report starts, Imprime each time
// the band is about to print, and null counts as yes in both. The table is static because the
// constructor's lambdas keep references to its rows.
const std::vector<TfrmDACTeRLRetratoA5::TLinhaBanda>& TfrmDACTeRLRetratoA5::Bandas() {
    using F = TfrmDACTeRLRetratoA5;
    using T = TTipoBanda;
    static const std::vector<TLinhaBanda> bandas = {
        {"rlb_01_Recibo", T::CabecalhoPagina, 56, P::Primeira, Normal,
         [](const TCTe& c, D d) { return c.ide.modal != mdAereo && d.PosCanhoto == prCabecalho; }, MontarRecibo,
         &F::rlb_01_ReciboBeforePrint},
        {"rlb_01_Recibo_Aereo", T::CabecalhoPagina, 146, P::Primeira, Normal,
         [](const TCTe& c, D) { return c.ide.modal == mdAereo; }, MontarReciboAereo, nullptr},
        {"rlb_02_Cabecalho", T::CabecalhoPagina, 148, P::Todas, nullptr, nullptr, MontarCabecalho,
         &F::rlb_02_CabecalhoBeforePrint},
        {"rlb_03_DadosDACTe", T::CabecalhoPagina, 81, P::Primeira, nullptr, nullptr, MontarDadosDACTe,
         &F::rlb_03_DadosDACTeBeforePrint},
        {"rlb_03_DadosRedespachoExpedidor", T::CabecalhoPagina, 65, P::Primeira, nullptr,
         [](const TCTe& c, D) { return !c.exped.xNome.empty() || !c.receb.xNome.empty(); },
         MontarDadosRedespachoExpedidor, &F::rlb_03_DadosRedespachoExpedidorBeforePrint},
        {"rlb_04_DadosNotaFiscal", T::CabecalhoPagina, 65, P::Primeira, Normal, nullptr, MontarDadosNotaFiscal,
         &F::rlb_04_DadosNotaFiscalBeforePrint},
        // The complemented CT-e, the road full load and the water data are part of the form but never show.
        {"rlb_05_Complemento", T::CabecalhoPagina, 61, P::Nenhuma, nullptr, nullptr, nullptr, nullptr},
        {"rlb_06_ValorPrestacao", T::CabecalhoPagina, 47, P::Primeira, nullptr, nullptr, MontarValorPrestacao,
         &F::rlb_06_ValorPrestacaoBeforePrint},
        {"rlb_09_Obs", T::CabecalhoPagina, 56, P::Primeira, nullptr, nullptr, MontarObs, &F::rlb_09_ObsBeforePrint},
        {"rlb_07_HeaderItens", T::CabecalhoColuna, 11, P::Colunas, nullptr, nullptr, MontarHeaderItens,
         &F::rlb_07_HeaderItensBeforePrint},
        {"rlb_08_Itens", T::Detalhe, AlturaLinhaDocumentos, P::Todas, Normal, nullptr, MontarItens,
         &F::rlb_08_ItensBeforePrint, &F::rlb_08_ItensAfterPrint},
        {"rlb_15_ModDutoviario", T::RodapeColuna, 0, P::Lista,
         [](const TCTe& c, D) { return NormalNoModal(c, mdDutoviario); }, nullptr, nullptr, nullptr},
        {"rlb_14_ModFerroviario", T::RodapeColuna, 0, P::Lista,
         [](const TCTe& c, D) { return NormalNoModal(c, mdFerroviario); }, nullptr, nullptr, nullptr},
        {"rlb_13_ModAquaviario", T::RodapeColuna, 0, P::Lista,
         [](const TCTe& c, D) { return NormalNoModal(c, mdAquaviario); }, nullptr, nullptr, nullptr},
        {"rlb_12_ModAereo", T::RodapeColuna, 0, P::Lista, [](const TCTe& c, D) { return NormalNoModal(c, mdAereo); },
         nullptr, MontarModalAereo, &F::rlb_12_ModAereoBeforePrint},
        // Hidden: it takes no room under the rows of a full-load CT-e either.
        {"rlb_11_ModRodLot104", T::RodapeColuna, 0, P::Nenhuma, [](const TCTe&, D) { return false; }, nullptr, nullptr,
         nullptr},
        {"rlb_18_Recibo", T::Resumo, AlturaReciboRodape, P::Resumo, nullptr, nullptr, MontarReciboRodape,
         &F::rlb_18_ReciboBeforePrint},
        {"rlb_17_Sistema", T::Resumo, 13, P::Resumo, nullptr, nullptr, MontarSistema, &F::rlb_17_SistemaBeforePrint},
    };
    return bandas;
}

TfrmDACTeRLRetratoA5::TfrmDACTeRLRetratoA5() {
    // A full A4 width at about half its height: an A5 sheet lying on its long side.
    RLCTe.LarguraPaginaMM = 210;
    RLCTe.AlturaPaginaMM = 148;
    RLCTe.Titulo = "DACTe Retrato A5";
    RLCTe.AoIniciar = [this](TRelatorio&) { RLCTeBeforePrint(); };
    for (const TLinhaBanda& linha : Bandas()) {
        TBanda& banda = RLCTe.AdicionarBanda(linha.Tipo, linha.Nome, linha.Altura);
        // Only the system line is aligned to the page foot. Renaming its row without changing this
        // text would lose the alignment.
        banda.AlinharNoRodape = std::string(linha.Nome) == "rlb_17_Sistema";
        if (linha.Montar) linha.Montar(banda);
        banda.AntesImprimir = [this, &linha](TBanda& b, bool& imprimir) {
            // NaPagina may compare the band's height with the room left, so the answer can change
            // from one attempt to the next. The fill step runs only on a yes; this matters for
            // rlb_07_HeaderItens, whose fill records the page, so a refused column header leaves
            // no mark.
            imprimir = (!linha.Imprime || linha.Imprime(*fpCTe, *fpDACTe)) && NaPagina(linha.Paginas, b);
            if (imprimir && linha.Preencher) (this->*linha.Preencher)(b);
        };
        if (linha.DepoisImprimir)
            banda.DepoisImprimir = [this, &linha](TBanda& b, bool& nova) { (this->*linha.DepoisImprimir)(b, nova); };
    }
}

// This text is separate from the A4 form's: setting one does not change the other, and a caller
// that wants it on both papers has to call both.
void TfrmDACTeRLRetratoA5::ProtocoloCTe(const std::string& sProtocolo) { ProtocoloCompartilhado() = sProtocolo; }

std::string& TfrmDACTeRLRetratoA5::ProtocoloCompartilhado() {
    static std::string protocolo;
    return protocolo;
}

// Decides by the page rule alone, from the current page, the room left on it and the page recorded
// for the list. The row's own conditions are tested by the caller or have already disabled the
// band.
bool TfrmDACTeRLRetratoA5::NaPagina(TPaginas Paginas, const TBanda& Banda) const {
    const int pagina = RLCTe.PaginaAtual();
    switch (Paginas) {
        case TPaginas::Todas:
            return true;
        case TPaginas::Primeira:
            return pagina == 1;
        case TPaginas::Colunas:
            // A column header with no room for a row under it waits for the next page with the rows.
            return Banda.Altura + AlturaLinhaDocumentos <= RLCTe.AlturaLivre();
        case TPaginas::Lista:
            // PaginaLista is 0 until a column header has printed, and it then keeps the first such
            // page. A modal footer thus prints once, with the start of the list, and not under its
            // continuation.
            return pagina == PaginaLista;
        case TPaginas::Resumo:
            // The summary prints on the first page only: one that no longer fits there is left out rather than
            // opening a page of its own.
            return pagina == 1 && Banda.Altura <= RLCTe.AlturaLivre();
        case TPaginas::Nenhuma:
            return false;
    }
    // Reached only by a value outside the enumeration; it gives every path a result.
    return false;
}

void TfrmDACTeRLRetratoA5::RLCTeBeforePrint() {
    const TCTe& c = *fpCTe;
    // Zero stands for no column header printed yet. Without this reset, pages recorded in an
    // earlier run could pass for pages of this one.
    Linhas = PaginaColunas = PaginaLista = 0;
    PreencherTabelaDocumentos(cdsDocumentos, DocumentosOriginarios(c, RegrasOutros));
    // Every band is set, to true as well as to false, because a band switched off for one CT-e
    // would otherwise stay off for the next.
    for (const TLinhaBanda& linha : Bandas())
        RLCTe.Banda(linha.Nome).Habilitada = !linha.Habilitada || linha.Habilitada(c, *fpDACTe);

    for (const char* modal : {"rlb_11_ModRodLot104", "rlb_12_ModAereo", "rlb_13_ModAquaviario", "rlb_14_ModFerroviario",
                              "rlb_15_ModDutoviario"})
        RLCTe.Banda(modal).Altura = 0;
    // The height has no visible effect, since the band's row keeps it disabled for every CT-e.
    if (c.ide.modal == mdRodoviario) RLCTe.Banda("rlb_11_ModRodLot104").Altura = AlturaLotacao;
    // The band table gives this band height 0, so its room comes from here. The modal alone is
    // tested because the row already disables the band for a CT-e that is not normal.
    if (c.ide.modal == mdAereo) RLCTe.Banda("rlb_12_ModAereo").Altura = AlturaModalAereo;
    const bool reciboRodape = c.ide.tpCTe == tcNormal && c.ide.modal != mdAereo && fpDACTe->PosCanhoto == prRodape;
    // The stub's row has no condition of its own, so height 0 is what makes it disappear. For
    // example, a normal road CT-e with PosCanhoto at prRodape gets 68, and an air one gets 0.
    RLCTe.Banda("rlb_18_Recibo").Altura = reciboRodape ? AlturaReciboRodape : 0;

    // Replaces the general title given in the constructor with one that carries the CT-e's number.
    RLCTe.Titulo = "CT-e: " + NumeroCTeFormatado(c.ide.nCT);
}

namespace dacte::a5 {

// The captions have no control names because no fill step changes them; both halves come from the
// same column positions as the rows, which keeps headings and values aligned.
void MontarHeaderItens(TBanda& b) {
    b.Adicionar(Caixa("", 0, 0, LarguraBanda, 11));
    b.Adicionar(LinhaVertical("", Metade, 0, 11));
    for (const auto& m : Metades) {
        b.Adicionar(Texto(FonteBandas, "", "TP DOC.", m.Tipo, 2, LarguraTipo));
        // The width is the distance to the document column: 206 - 81 = 125 in the first half and
        // 582 - 449 = 133 in the second.
        b.Adicionar(Texto(FonteBandas, "", "CNPJ/CPF EMITENTE", m.Emitente, 2, m.Documento - m.Emitente));
        b.Adicionar(Texto(FonteBandas, "", "SÉRIE/NRO. DOCUMENTO", m.Documento, 2, m.LarguraDocumento));
    }
}

void MontarItens(TBanda& b) {
    // The top side is left out because the column header's box or the row above already draws that
    // line.
    b.Adicionar(Caixa("", 0, 0, LarguraBanda, AlturaLinhaDocumentos, ladoEsquerdo | ladoDireito | ladoInferior));
    b.Adicionar(LinhaVertical("", Metade, 0, AlturaLinhaDocumentos));
    for (const auto& m : Metades) {
        // The names built here are the ones rlb_08_ItensBeforePrint looks up, so the prefixes must
        // change in both places together.
        b.Adicionar(Texto(FonteBandas, std::string("rllTipo") + m.Sufixo, "", m.Tipo, 3, LarguraTipo, Valor));
        b.Adicionar(
            Texto(FonteBandas, std::string("rllCNPJCPF") + m.Sufixo, "", m.Emitente, 3, EmitenteEstreito, Valor));
        b.Adicionar(
            Texto(FonteBandas, std::string("rllDocumento") + m.Sufixo, "", m.Documento, 3, m.LarguraDocumento, Valor));
    }
}

void MontarSistema(TBanda& b) {
    b.Adicionar(Texto(FonteBandas, "rllDataHoraImpressao", "", 0, 3, Metade, Legenda));
    b.Adicionar(Texto(FonteBandas, "rllSistema", "", Metade, 3, Metade, Legenda, false, TAlinhamento::Direita));
}

}  // namespace dacte::a5

void TfrmDACTeRLRetratoA5::rlb_07_HeaderItensBeforePrint(TBanda&) {
    // Restarted with each column header, so that the limit of rows counts per page and not over
    // the whole list.
    Linhas = 0;
    PaginaColunas = RLCTe.PaginaAtual();
    // Only the first column header sets this; later pages move PaginaColunas but leave the list's
    // first page as it is.
    if (PaginaLista == 0) PaginaLista = PaginaColunas;
}

// The row's two halves; a key in groups runs over the empty document column. A row never prints on a page whose
// column header did not: it waits for the next one.
void TfrmDACTeRLRetratoA5::rlb_08_ItensBeforePrint(TBanda& b) {
    // The two differ when NaPagina refused the column header for lack of room, as PaginaColunas
    // then still holds 0 or an earlier page.
    if (PaginaColunas != RLCTe.PaginaAtual()) RLCTe.NovaPagina();
    for (const auto& m : Metades) {
        const std::string n = m.Sufixo;
        const std::string documento = cdsDocumentos.FieldByName("DOCUMENTO_" + n);
        TControle& emitente = b.Controle("rllCNPJCPF" + n);
        // Both widths are assigned for each row because the same control serves all rows: a key in
        // one row would otherwise leave the next row's issuer running over its document number.
        emitente.Largura = Trim(documento).empty() ? EmitenteLargo : EmitenteEstreito;
        const std::pair<TControle*, std::string> textos[] = {
            {&b.Controle("rllTipo" + n), cdsDocumentos.FieldByName("TIPO_" + n)},
            {&emitente, cdsDocumentos.FieldByName("CNPJCPF_" + n)},
            {&b.Controle("rllDocumento" + n), documento},
        };
        for (const auto& [controle, texto] : textos)
            controle->Texto = CortarTexto(controle->Fonte, texto, controle->Largura);
    }
}

// Four rows fill a page; the rows left go on on the next one. After the last row no page is added.
void TfrmDACTeRLRetratoA5::rlb_08_ItensAfterPrint(TBanda& b, bool& NovaPagina) {
    ++Linhas;
    // With nine documents there are five rows: after the fourth, records remain and a page is
    // asked for; after the fifth the count is 1 and nothing happens. With eight documents the
    // fourth row is also the last, so no empty page follows.
    if (Linhas < LinhasPorPagina || cdsDocumentos.RecNo() >= cdsDocumentos.RecordCount()) return;
    Linhas = 0;
    b.Altura = AlturaLinhaDocumentos;
    NovaPagina = true;
}

void TfrmDACTeRLRetratoA5::rlb_17_SistemaBeforePrint(TBanda& b) {
    b.Controle("rllDataHoraImpressao").Texto = dacte::DataHoraImpressao();
    // The separator is fixed, so it stays even when the system or the user is empty.
    b.Controle("rllSistema").Texto = fpDACTe->Sistema + " - " + fpDACTe->Usuario;
}

}  // namespace cte
