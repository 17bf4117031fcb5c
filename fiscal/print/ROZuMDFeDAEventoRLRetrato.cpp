/*
 * Builds and fills the printed page of an MDF-e event. A static band table pairs a band with a
 * free function that creates its controls and a member step that fills them; the constructor walks
 * the table, and the steps run later, while the report prints. The two halves meet through control
 * names, so a rename must be made on both sides. The steps read fpEventoMDFe, fpMDFe and fpDAMDFe,
 * which the constructor leaves alone, so they must be set before the report runs. A null fpMDFe is
 * legal and drops the manifest and issuer bands.
 */
#include "fiscal/print/ROZuMDFeDAEventoRLRetrato.h"

#include <algorithm>
#include <vector>

#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/print/ControlesImpressos.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLClass.h"
#include "fiscal/print/ROZuMDFeDAMDFeRLRetrato.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuValidador.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace {

using namespace damdfe;
using F = TfrmMDFeDAEventoRLRetrato;

constexpr double Largura = 741;
constexpr double Legenda = 5;  // points: the captions
constexpr double Valor = 8;    // points: the values
// Distance from the top of a caption to the top of its value: a field at 27 has its value at 36.
constexpr double DesceValor = 9;
constexpr int MenorValor = 5;  // points: a value too wide for its box shrinks down to this, then is cut
// The values of the row above start at 27 + 9 = 36, which leaves 16 units for the 10-point number
// before this caption.
constexpr double TopoChave = 52;

// Searched by Tipo, so the order of the rows is free. A row does more than supply titles: it also
// makes the description band print its memo, so a kind added here needs its case in
// LinhasDescricao, or the memo comes out empty.
constexpr F::TTitulosEvento TabTitulos[] = {
    {teCancelamento, "CANCELAMENTO", "Não possui valor fiscal, simples representação do Cancelamento indicado abaixo.",
     "CONSULTE A AUTENTICIDADE DO CANCELAMENTO NO SITE DA SEFAZ AUTORIZADORA.", "CANCELAMENTO"},
    {teEncerramento, "ENCERRAMENTO", "Não possui valor fiscal, simples representação do Encerramento indicado abaixo.",
     "CONSULTE A AUTENTICIDADE DO ENCERRAMENTO NO SITE DA SEFAZ AUTORIZADORA.", "ENCERRAMENTO"},
    {teInclusaoCondutor, "INCLUSÃO DE CONDUTOR",
     "Não possui valor fiscal, simples representação da Inclusão de Condutor indicada abaixo.",
     "CONSULTE A AUTENTICIDADE DA INCLUSÃO DE CONDUTOR NO SITE DA SEFAZ AUTORIZADORA.", "INCLUSÃO DE CONDUTOR"},
    {teInclusaoDFe, "INCLUSÃO DE DOCUMENTOS FISCAIS ELETRÔNICOS",
     "Não possui valor fiscal, simples representação da Inclusão de DF-e indicada abaixo.",
     "CONSULTE A AUTENTICIDADE DA INCLUSÃO DE DF-e NO SITE DA SEFAZ AUTORIZADORA.", "INCLUSÃO DE DF-e"},
    {tePagamentoOperacao, "PAGAMENTO DA OPERAÇÃO DE TRANSPORTE",
     "Não possui valor fiscal, simples representação do Pagamento da Operação de Transporte indicada abaixo.",
     "CONSULTE A AUTENTICIDADE DO PAGAMENTO DA OPERAÇÃO NO SITE DA SEFAZ AUTORIZADORA.",
     "PAGAMENTO DA OPERAÇÃO DE TRANSPORTE"},
};
// Kept apart from TabTitulos so that a kind falling back to it still counts as not listed. Its
// Tipo is a filler that the search does not compare.
constexpr F::TTitulosEvento TitulosCCe = {
    teNaoMapeado, "CARTA DE CORREÇÃO ELETRÔNICA",
    "Não possui valor fiscal, simples representação da CC-e indicada abaixo.",
    "CONSULTE A AUTENTICIDADE DA CARTA DE CORREÇÃO ELETRÔNICA NO SITE DA SEFAZ AUTORIZADORA.",
    "CARTA DE CORREÇÃO ELETRÔNICA"};

// A caption over its value: name, caption, left, top, width, alignment and weight of the value.
struct TCampo {
    // The key by which Caber and the before-print step find the value's control; it must match the
    // name used there.
    const char* Nome;
    const char* Legenda;
    double Esquerda, Topo, Largura;
    TAlinhamento Alinhamento = TAlinhamento::Esquerda;
    bool Negrito = false;
    // Size of the value in points; the manifest number raises it to 10.
    double Pontos = Valor;
};
constexpr TCampo CamposDocumento[] = {
    {"rllModelo", "MODELO", 6, 27, 50, TAlinhamento::Esquerda, true},
    {"rllSerie", "SÉRIE", 60, 27, 46, TAlinhamento::Esquerda, true},
    {"rllNumMDFe", "NÚMERO", 110, 27, 130, TAlinhamento::Direita, true, 10},
    {"rllEmissao", "DATA E HORA DE EMISSÃO", 246, 27, 120, TAlinhamento::Esquerda, true},
};
// Three rows, at 19, 52 and 84. The last values start at 84 + 9 = 93, inside the frame of 113.
constexpr TCampo CamposEmitente[] = {
    {"rllRazaoSocial", "NOME / RAZÃO SOCIAL", 4, 19, 600},
    {"rllCNPJ", "CNPJ", 608, 19, 130},
    {"rllEndereco", "ENDEREÇO", 4, 52, 444},
    {"rllBairro", "BAIRRO", 452, 52, 213},
    {"rllCEP", "CEP", 669, 52, 69},
    {"rllMunicipio", "MUNICÍPIO", 4, 84, 444},
    {"rllFone", "FONE / FAX", 452, 84, 168},
    {"rllInscEstadual", "INSCRIÇÃO ESTADUAL", 624, 84, 114},
};
constexpr TCampo CamposEvento[] = {
    {"rllOrgao", "ORGÃO", 4, 18, 44, TAlinhamento::Centro},
    {"rllTipoAmbiente", "AMBIENTE", 50, 18, 544, TAlinhamento::Esquerda, true},
    {"rllEmissaoEvento", "DATA E HORA DE EMISSÃO DO EVENTO", 598, 18, 140},
    {"rllTipoEvento", "EVENTO", 4, 51, 68, TAlinhamento::Centro},
    {"rllDescricaoEvento", "DESCRIÇÃO DO EVENTO", 74, 51, 520},
    {"rllSequenciaEvento", "SEQUÊNCIA DO EVENTO", 598, 50, 140},
    {"rllStatus", "STATUS", 4, 83, 406},
    {"rllProtocolo", "Nº PROTOCOLO", 414, 83, 324, TAlinhamento::Centro},
};

// Description block: a fixed-pitch memo, so that the colons of its lines align, and the homologation mark.
constexpr double AlturaDescricao = 112;
// Bottom of the frame at its smallest. The difference from AlturaDescricao, 112 - 105 = 7, is the
// gap under the frame, and it is kept when the band grows.
constexpr double FimDescricao = 105;  // the frame
constexpr const char* FonteDescricao = "Courier New";
constexpr const char* TextoMarca = "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL";
constexpr unsigned CinzaMarca = 0x808080;
constexpr int MenorMarca = 12;
constexpr double EspacoMarca = 6;
// Room kept between the end of the text or mark and the bottom line of the frame.
constexpr double FolgaInferior = 6;

// Adds two controls per field. The caption has no name because nothing changes it afterwards; the
// value starts empty and is reached by its name from the before-print step.
void Campos(TBanda& b, std::span<const TCampo> Campos) {
    for (const TCampo& c : Campos) {
        b.Adicionar(TextoPt("", c.Legenda, c.Esquerda, c.Topo, c.Largura, Legenda, false, c.Alinhamento));
        b.Adicionar(
            TextoPt(c.Nome, "", c.Esquerda, c.Topo + DesceValor, c.Largura, c.Pontos, c.Negrito, c.Alinhamento));
    }
}

// Must run after the step has assigned its texts, since the fit depends on the text in the
// control. The table has to be the one the band was built from, as the controls are looked up by
// its names.
void Caber(TBanda& b, std::span<const TCampo> Campos) {
    for (const TCampo& c : Campos) impresso::CaberNaLargura(b.Controle(c.Nome), MenorValor);
}

// A moment of zero or less counts as not set and gives an empty text, so an absent date is left
// blank instead of printing as the zero date.
std::string DataHora(TDateTime Momento) { return Momento > 0 ? FormatarDataHoraBR(Momento) : ""; }

// The description's lines of the five kinds that have one; none for the others.
std::vector<std::string> LinhasDescricao(const TInfEvento& ev) {
    const TDetEvento& d = ev.detEvento;
    // The cases mirror the rows of TabTitulos. Labels are padded so that the colons line up in the
    // fixed-pitch memo: "Protocolo do MDFe Cancelado" has 27 characters, and "Motivo do
    // Cancelamento" has 22 plus 5 spaces. A changed label needs its padding recounted.
    switch (ev.tpEvento) {
        case teCancelamento:
            return {"Protocolo do MDFe Cancelado: " + d.nProt, "Motivo do Cancelamento     : " + d.xJust};
        case teEncerramento:
            // An unset closing date keeps its line with the label alone, so the block has four
            // lines either way.
            return {"Protocolo do MDFe Encerrado: " + d.nProt,
                    "Data do Encerramento       : " + (d.dtEnc > 0 ? DataCurtaSistema(d.dtEnc) : std::string()),
                    "Código da UF               : " + std::to_string(d.cUF),
                    "Código do Município        : " + std::to_string(d.cMun)};
        case teInclusaoCondutor:
            return {"Dados do Motorista", "CPF : " + d.CPF, "Nome: " + d.xNome};
        case teInclusaoDFe: {
            // The heading with the loading municipality comes first and stands alone when the
            // event lists no documents.
            std::vector<std::string> linhas{"Chaves das NF-e - Local de Carregamento: " + d.xMunCarrega};
            // One line per document, its key and unloading municipality; the number of lines
            // follows the event, which is why the description band has to be able to grow.
            for (int i = 0; i < d.infDoc.Count(); ++i)
                linhas.push_back(d.infDoc.Items(i).chNFe + " - " + d.infDoc.Items(i).xMunDescarga);
            return linhas;
        }
        case tePagamentoOperacao:
            return {"Protocolo do MDFe Pago: " + d.nProt};
        default:
            return {};
    }
}

// The three lines stay empty here because the event kind is not known until the report prints. The
// frame is 67 high in a band of 73, which leaves 6 units before the next band.
void MontarTitulo(TBanda& b) {
    b.Adicionar(impresso::Caixa("", 0, 0, Largura, 67));
    b.Adicionar(TextoPt("rllLinha1", "", 4, 2, Largura - 8, 12, true, TAlinhamento::Centro));
    b.Adicionar(TextoPt("rllLinha2", "", 4, 24, Largura - 8, 10, false, TAlinhamento::Centro));
    b.Adicionar(TextoPt("rllLinha3", "", 4, 45, Largura - 8, 10, false, TAlinhamento::Centro));
}

void MontarDocumento(TBanda& b) {
    b.Adicionar(impresso::Caixa("", 0, 0, Largura, 81));
    b.Adicionar(TextoPt("", "MANIFESTO ELETRÔNICO DE DOCUMENTOS FISCAIS- MDF-e", 6, 2, 500, 8, true));
    Campos(b, CamposDocumento);
    // Under the values of the row above, the number's larger font included.
    b.Adicionar(TextoPt("", "Chave de acesso", 6, TopoChave, 356, 6, true));
    b.Adicionar(TextoPt("rllChave", "", 6, TopoChave + 10, 356, Valor, true, TAlinhamento::Centro));
    // Wide enough for the 44 digits to be read: the designed 87 pixels would make the bars too thin to scan.
    TControle barras;
    barras.Tipo = TTipoControle::CodigoBarras;
    barras.Nome = "RLBarcode1";
    // The right edge, 375 + 360 = 735, and the bottom, 25 + 49 = 74, stay inside the frame of 741
    // by 81. The column on the left ends at 246 + 120 = 366, so there is little room to widen the
    // bars further.
    barras.Esquerda = 375, barras.Topo = 25, barras.Largura = 360, barras.Altura = 49;
    b.Adicionar(barras);
}

void MontarEmitente(TBanda& b) {
    b.Adicionar(impresso::Caixa("", 0, 0, Largura, 113));
    b.Adicionar(TextoPt("", "EMITENTE", 4, 2, 300, 8, true));
    Campos(b, CamposEmitente);
}

void MontarEvento(TBanda& b) {
    b.Adicionar(impresso::Caixa("", 0, 0, Largura, 113));
    b.Adicionar(TextoPt("rllTituloEvento", "", 6, 2, 600, 8, true));
    Campos(b, CamposEvento);
}

// The memo and the mark overlap as designed: the memo spans 19 to 97 and the mark starts at 43.
// The before-print step settles their places for the event at hand and resizes the frame, which is
// named for that purpose.
void MontarDescricao(TBanda& b) {
    b.Adicionar(impresso::Caixa("cxDescricao", 0, 0, Largura, FimDescricao));
    b.Adicionar(TextoPt("", "DESCRIÇÃO", 4, 2, 300, 8, true));
    b.Adicionar(impresso::Memo(FonteDescricao, "rlmDescricao", "", 5, 19, 732, 78, Pt(8)));
    TControle marca = TextoPt("rllMsgTeste", TextoMarca, 11, 43, 718, 20, true, TAlinhamento::Centro);
    marca.Fonte.Cor = CinzaMarca;
    b.Adicionar(marca);
}

void MontarItensEvento(TBanda& b) {
    constexpr const char* colunas[] = {"TIPO_1", "CNPJCPF_1", "DOCUMENTO_1", "TIPO_2", "CNPJCPF_2", "DOCUMENTO_2"};
    // Six columns of 120 at a pitch of 123: the lefts run 0, 123, 246 and so on to 615, and the
    // last column ends at 735, within the 741 of the page.
    double x = 0;
    for (const char* coluna : colunas) {
        b.Adicionar(TextoPt(coluna, "", x, 1, 120, 7));
        x += 123;
    }
}

void MontarSistema(TBanda& b) {
    b.Adicionar(TextoPt("", "DATA E HORA DA IMPRESSÃO: ", 2, 0, 141, 7));
    b.Adicionar(impresso::Texto("Times New Roman", "rllDataHora", "", 147, 0, 200, Pt(7)));
    b.Adicionar(TextoPt("rllblSistema", "", 352, 0, 387, 7, false, TAlinhamento::Direita));
}

}  // namespace

std::span<const F::TLinhaBanda> F::Bandas() {
    // Must be static: the constructor's handlers keep references to these rows and use them long
    // after Bandas has returned. The bands are added in the order of the rows.
    static const TLinhaBanda bandas[] = {
        {"rlb_01_Titulo", TTipoBanda::CabecalhoPagina, 73, MontarTitulo, &F::rlb_01_TituloBeforePrint},
        // Once, at the top of the first page: a description longer than a page goes on over the next ones.
        {"rlb_02_Documento", TTipoBanda::Titulo, 90, MontarDocumento, &F::rlb_02_DocumentoBeforePrint},
        {"rlb_03_Emitente", TTipoBanda::Titulo, 120, MontarEmitente, &F::rlb_03_EmitenteBeforePrint},
        {"rlb_05_Evento", TTipoBanda::Titulo, 120, MontarEvento, &F::rlb_05_EventoBeforePrint},
        {"rlb_06_Descricao", TTipoBanda::Titulo, AlturaDescricao, MontarDescricao, &F::rlb_06_DescricaoBeforePrint},
        {"rlb_09_Itens", TTipoBanda::Detalhe, 13, MontarItensEvento, nullptr},
        {"rlb_10_Sistema", TTipoBanda::Resumo, 19, MontarSistema, &F::rlb_10_SistemaBeforePrint},
    };
    return bandas;
}

// The returned reference points into one of the two constant tables, so callers may keep it. The
// description step calls this for Listado alone and ignores the titles.
const F::TTitulosEvento& F::Titulos(TpcnTpEvento Tipo, bool* Listado) {
    const auto linha = std::find_if(std::begin(TabTitulos), std::end(TabTitulos),
                                    [Tipo](const TTitulosEvento& t) { return t.Tipo == Tipo; });
    // Written on both outcomes, so the caller's variable is set even when the kind has no row.
    if (Listado) *Listado = linha != std::end(TabTitulos);
    return linha != std::end(TabTitulos) ? *linha : TitulosCCe;
}

TfrmMDFeDAEventoRLRetrato::TfrmMDFeDAEventoRLRetrato() {
    RLMDFeEvento.Tabela = &Datasource1;
    // The title is put together when the report starts, because no event has been assigned while
    // the constructor runs. Sequence 1 gives "Evento: 000.000.001" where the thousands separator
    // is a point.
    RLMDFeEvento.AoIniciar = [this](TRelatorio&) {
        RLMDFeEvento.Titulo = "Evento: " + FormatarNumeroSistema("000,000,000", fpEventoMDFe->InfEvento.nSeqEvento);
    };
    for (const TLinhaBanda& linha : Bandas()) {
        TBanda& banda = RLMDFeEvento.AdicionarBanda(linha.Tipo, linha.Nome, linha.Altura);
        // The summary band is the one that goes to the bottom of the page.
        banda.AlinharNoRodape = linha.Tipo == TTipoBanda::Resumo;
        if (linha.Montar) linha.Montar(banda);
        // A band without a step gets no handler and so prints unconditionally. The handler holds
        // this form and a table row by reference: the row is static, and the form must stay alive
        // while its report runs.
        if (linha.AntesImprimir)
            banda.AntesImprimir = [this, &linha](TBanda& b, bool& imprimir) {
                (this->*linha.AntesImprimir)(b, imprimir);
            };
    }
}

void F::rlb_01_TituloBeforePrint(TBanda& b, bool&) {
    const TTitulosEvento& titulos = Titulos(fpEventoMDFe->InfEvento.tpEvento);
    b.Controle("rllLinha1").Texto = titulos.Linha1;
    b.Controle("rllLinha2").Texto = titulos.Linha2;
    b.Controle("rllLinha3").Texto = titulos.Linha3;
}

void F::rlb_02_DocumentoBeforePrint(TBanda& b, bool& Imprimir) {
    // The early return also protects the dereference below: an event may be printed without its
    // manifest.
    Imprimir = fpMDFe != nullptr;
    if (!Imprimir) return;
    const TMDFe& m = *fpMDFe;
    // The same cleaned key feeds the printed groups and the bars, so the two cannot disagree.
    const std::string chave = CaracteresDaChave(m.infMDFe.Id);
    b.Controle("rllModelo").Texto = m.Ide.modelo;
    b.Controle("rllSerie").Texto = std::to_string(m.Ide.serie);
    b.Controle("rllNumMDFe").Texto = FormatarNumeroSistema("000,000,000", m.Ide.nMDF);
    b.Controle("rllEmissao").Texto = DataHora(m.Ide.dhEmi);
    b.Controle("rllChave").Texto = ChaveEmGrupos(chave);
    b.Controle("RLBarcode1").Texto = impresso::TextoCodigoBarras(chave);
    Caber(b, CamposDocumento);
}

void F::rlb_03_EmitenteBeforePrint(TBanda& b, bool& Imprimir) {
    // Same condition as the manifest band, so the two appear or disappear together.
    Imprimir = fpMDFe != nullptr;
    if (!Imprimir) return;
    const Temit& emit = fpMDFe->emit;
    const TenderEmit& e = emit.enderEmit;
    b.Controle("rllRazaoSocial").Texto = emit.xNome;
    // The field may hold either kind of number, hence the mask that accepts both, although the
    // caption reads CNPJ.
    b.Controle("rllCNPJ").Texto = MascararCNPJouCPF(emit.CNPJCPF);
    b.Controle("rllEndereco").Texto = e.xLgr + ", " + e.nro;
    b.Controle("rllBairro").Texto = e.xBairro;
    b.Controle("rllCEP").Texto = MascararCEPNumero(e.CEP);
    b.Controle("rllMunicipio").Texto = e.xMun + " - " + e.UF;
    b.Controle("rllFone").Texto = MascararTelefone(e.fone);
    b.Controle("rllInscEstadual").Texto = emit.IE;
    Caber(b, CamposEmitente);
}

// Reads the event and its registration result but not the manifest, so this band prints for an
// event that stands alone.
void F::rlb_05_EventoBeforePrint(TBanda& b, bool&) {
    const TInfEvento& ev = fpEventoMDFe->InfEvento;
    const TRetInfEvento& ret = fpEventoMDFe->RetInfEvento;
    b.Controle("rllTituloEvento").Texto = Titulos(ev.tpEvento).Evento;
    b.Controle("rllOrgao").Texto = std::to_string(ev.cOrgao());
    b.Controle("rllTipoAmbiente").Texto = ev.tpAmb == taHomologacao ? "HOMOLOGAÇÃO - SEM VALOR FISCAL" : "PRODUÇÃO";
    b.Controle("rllEmissaoEvento").Texto = DataHora(ev.dhEvento);
    b.Controle("rllTipoEvento").Texto = ev.TipoEvento();
    b.Controle("rllDescricaoEvento").Texto = ev.DescEvento();
    b.Controle("rllSequenciaEvento").Texto = std::to_string(ev.nSeqEvento);
    b.Controle("rllStatus").Texto = std::to_string(ret.cStat) + " - " + ret.xMotivo;
    // The trim removes the joining space when the protocol or the registration date is absent;
    // with neither, the box stays blank.
    b.Controle("rllProtocolo").Texto = Trim(ret.nProt + " " + DataHora(ret.dhRegEvento));
    Caber(b, CamposEvento);
}

// Three cases print: a listed kind shows its memo, an unlisted kind in homologation shows just the
// mark, and a listed kind in homologation shows both. An unlisted kind in production drops the
// band. The heights are worked out afresh from the constants on each run, so an earlier tall
// description leaves no trace.
void F::rlb_06_DescricaoBeforePrint(TBanda& b, bool& Imprimir) {
    const TInfEvento& ev = fpEventoMDFe->InfEvento;
    bool listado = false;
    Titulos(ev.tpEvento, &listado);
    const bool homologacao = ev.tpAmb == taHomologacao;
    Imprimir = listado || homologacao;
    if (!Imprimir) return;

    TControle& memo = b.Controle("rlmDescricao");
    memo.Visivel = listado;
    memo.Texto = listado ? Juntar(LinhasDescricao(ev)) : "";
    // Measured after the text is assigned, because the mark, the band and the frame are all placed
    // from this height.
    memo.Altura = impresso::AlturaDoTexto(memo);
    TControle& marca = b.Controle("rllMsgTeste");
    marca.Visivel = homologacao;
    const double fimMarca = impresso::ColocarMarcaSobTexto(memo, marca, Pt(20), MenorMarca, FimDescricao, EspacoMarca);
    // The mark's end counts only when the mark shows; in production the content ends with the
    // memo.
    const double fim = homologacao ? fimMarca : memo.Topo + memo.Altura;
    // With the memo at 19 and 60 units of text in production, the content ends at 79, and 79 + 6 +
    // 7 = 92 is below the minimum, so the band stays at 112. With 200 units it ends at 219, and
    // the band becomes 219 + 6 + 7 = 232.
    b.Altura = std::max(AlturaDescricao, fim + FolgaInferior + AlturaDescricao - FimDescricao);
    // Keeps the 7-unit gap under the frame: 105 for a band of 112, 225 for one of 232.
    b.Controle("cxDescricao").Altura = b.Altura - (AlturaDescricao - FimDescricao);
}

void F::rlb_10_SistemaBeforePrint(TBanda& b, bool&) {
    // Taken when the footer is printed, not when the event was registered.
    b.Controle("rllDataHora").Texto = FormatarDataHoraBR(Now());
    // No dangling separator when no user is named.
    const std::string& usuario = fpDAMDFe->Usuario;
    TControle& sistema = b.Controle("rllblSistema");
    sistema.Texto = fpDAMDFe->Sistema + (usuario.empty() ? "" : " - " + usuario);
    // Fitted after the texts are joined, because the system name and the user together may exceed
    // the box of 387.
    impresso::CaberNaLargura(sistema, MenorValor);
}

}  // namespace mdfe
