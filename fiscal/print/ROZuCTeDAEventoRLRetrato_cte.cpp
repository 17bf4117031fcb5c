/*
 * Builds and fills the three blocks about the CT-e itself: its identification with key and
 * barcode, its issuer and its service taker. The issuer and taker share one field table and one
 * text structure, so BlocoParte draws both and PreencherParte fills both. The fill steps decide
 * through Imprimir whether their block appears. Without a CT-e the two party blocks are left out,
 * while the identification falls back on the event's access key.
 */
#include "fiscal/print/ROZuCTeDAEventoRLRetrato.h"

#include <optional>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/print/DACTeControles.h"
#include "fiscal/print/DACTeTomador.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuValidador.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

using namespace dacte;
using namespace evento;
using F = TfrmCTeDAEventoRLRetrato;

constexpr double Largura = LarguraBanda;
constexpr double Meio = Largura / 2;
constexpr double AlturaDocumento = 88;  // the CT-e block's frame
constexpr double LarguraBarras = 357;
constexpr double AlturaBarras = 48;
constexpr double NumeroCTe = 13;  // the CT-e number, larger than the other values

// The CT-e block's first row, over the left half.
constexpr struct {
    // The four fields lie side by side and fill the left half; the last takes whatever remains up
    // to Meio.
    const char* Nome;
    const char* Legenda;
    double Esquerda, Largura;
} CamposDocumento[] = {
    {"rllModelo", "MODELO", 0, 55},
    {"rllSerie", "SÉRIE", 55, 55},
    {"rllNumCte", "NÚMERO", 110, 100},
    {"rllEmissao", "DATA E HORA DE EMISSÃO", 210, Meio - 210},
};
constexpr double AlturaPrimeiraLinha = 35;
// 15 + 35 = 50, which leaves the key box 88 - 50 = 38 pixels down to the frame's bottom.
constexpr double TopoChave = TopoLinhas + AlturaPrimeiraLinha;

// The texts of a party block.
struct TParteEvento {
    // The order matters: Parte and the issuer's step fill the structure by position, and as all
    // members are strings, a swapped pair would still compile.
    std::string Nome, Documento, Endereco, Bairro, CEP, Municipio, Fone, IE;
};

// The fields of a party block: three rows; the document's caption is the block's own.
struct TCampoParte {
    const char* Nome;
    const char* Legenda;  // null: the block's document caption
    int Linha;
    double Esquerda, Largura;
    // Names the member to print, so PreencherParte can fill any field with the same line of code.
    std::string TParteEvento::*Texto;
};
constexpr TCampoParte CamposParte[] = {
    {"rllRazaoSocial", "NOME / RAZÃO SOCIAL", 0, 0, 560, &TParteEvento::Nome},
    {"rllCNPJ", nullptr, 0, 560, Largura - 560, &TParteEvento::Documento},
    {"rllEndereco", "ENDEREÇO", 1, 0, 400, &TParteEvento::Endereco},
    {"rllBairro", "BAIRRO", 1, 400, 200, &TParteEvento::Bairro},
    {"rllCEP", "CEP", 1, 600, Largura - 600, &TParteEvento::CEP},
    {"rllMunicipio", "MUNICÍPIO", 2, 0, 400, &TParteEvento::Municipio},
    {"rllFone", "FONE / FAX", 2, 400, 200, &TParteEvento::Fone},
    {"rllInscEstadual", "INSCRIÇÃO ESTADUAL", 2, 600, Largura - 600, &TParteEvento::IE},
};

// Both blocks use the same control names. That works because controls are looked up within their
// own band.
void BlocoParte(TBanda& b, const char* Titulo, const char* LegendaDocumento) {
    b.Adicionar(Caixa("cxParte", 0, 0, Largura, 118));
    TituloBanda(FonteBandas, b, Titulo, 0, Largura, TituloBloco);
    for (const TCampoParte& c : CamposParte) {
        Campo(FonteBandas, b, c.Nome, c.Legenda ? c.Legenda : LegendaDocumento, c.Esquerda,
              TopoLinhas + c.Linha * AlturaLinhaCampos, c.Largura, AlturaLinhaCampos, TAlinhamento::Esquerda,
              ValorEvento);
        b.Controle(c.Nome).Fonte.Negrito = false;
    }
}

void PreencherParte(TBanda& b, const std::optional<TParteEvento>& Parte) {
    for (const TCampoParte& c : CamposParte) {
        TControle& valor = b.Controle(c.Nome);
        // Without a party every value is blanked, and the block keeps its frame and captions.
        valor.Texto = Parte ? (*Parte).*c.Texto : "";
        CaberNaLargura(valor, MenorValor);
    }
}

TParteEvento Parte(const TParteCTe& p) {
    const TEndereco& e = p.Endereco;
    // Positional, in the order of TParteEvento. Street and number are joined by a comma, city and
    // state by a dash: "Rua A" and "10" give "Rua A, 10".
    return {p.xNome,
            MascararCNPJouCPF(p.CNPJCPF),
            e.xLgr + ", " + e.nro,
            e.xBairro,
            MascararCEPNumero(e.CEP),
            e.xMun + " - " + e.UF,
            MascararTelefone(p.fone),
            p.IE};
}

// The service taker: by the payer groups of a CT-e, the taker group of a CT-e OS, nobody for other models.
std::optional<TParteEvento> Tomador(const TCTe& c) {
    // Stays empty for models other than 57 and 67, which the caller prints as a block with blank
    // values.
    std::optional<TParteCTe> tomador;
    if (c.ide.modelo == 57)
        tomador = TomadorCTe(c);
    else if (c.ide.modelo == 67)
        tomador = ParteCTe(c.toma, c.toma.enderToma);
    if (!tomador) return std::nullopt;
    return Parte(*tomador);
}

}  // namespace

void F::MontarDocumento(TBanda& b) {
    b.Adicionar(Caixa("cxDocumento", 0, 0, Largura, AlturaDocumento));
    TituloBanda(FonteBandas, b, "CONHECIMENTO DE TRANSPORTE ELETRÔNICO - CT-e", 0, Largura, TituloBloco);
    for (const auto& c : CamposDocumento)
        Campo(FonteBandas, b, c.Nome, c.Legenda, c.Esquerda, TopoLinhas, c.Largura, AlturaPrimeiraLinha,
              TAlinhamento::Esquerda, ValorEvento);
    TControle& numero = b.Controle("rllNumCte");
    // Campo gave this field the common value size, so the larger number is set afterwards.
    numero.Fonte.Altura = NumeroCTe;
    numero.Alinhamento = TAlinhamento::Direita;
    b.Controle("rllEmissao").Fonte.Negrito = false;

    b.Adicionar(Caixa("cxChave", 0, TopoChave, Meio, AlturaDocumento - TopoChave));
    b.Adicionar(Texto(FonteBandas, "rllTituloChave", "Chave de acesso", 2, TopoChave + 2, Meio - 4, Legenda, false,
                      TAlinhamento::Centro));
    b.Adicionar(
        Texto(FonteBandas, "rllChave", "", 2, TopoChave + 17, Meio - 4, ValorEvento, true, TAlinhamento::Centro));

    TControle barras;
    barras.Tipo = TTipoControle::CodigoBarras;
    barras.Nome = "rlbCodigoBarras";
    // Centres the bars in the right half, with half of the unused width on each side.
    barras.Esquerda = Meio + (Meio - LarguraBarras) / 2;
    // Centres them between the title and the frame's bottom: 15 + (88 - 15 - 48) / 2 = 27.5,
    // ending at 75.5.
    barras.Topo = TopoLinhas + (AlturaDocumento - TopoLinhas - AlturaBarras) / 2;
    barras.Largura = LarguraBarras;
    barras.Altura = AlturaBarras;
    b.Adicionar(barras);
}

// Without its CT-e the block still names the CT-e by the event's key, and the model, series and number the key
// holds; the emission time is not in the key and stays blank.
void F::rlb_02_DocumentoBeforePrint(TBanda& b, bool& Imprimir) {
    // Keeps only the digits of the CT-e's Id, because the Id carries a "CTe" prefix before the
    // key.
    const std::string chave =
        fpCTe ? SomenteDigitos(fpCTe->infCTe.Id) : DigitosDaChaveParaNome(fpEventoCTe->InfEvento.chCTe);
    // The block is dropped only when there is neither a CT-e nor a key in the event.
    Imprimir = fpCTe != nullptr || !chave.empty();
    if (!Imprimir) return;
    b.Controle("rllModelo").Texto = fpCTe ? std::to_string(fpCTe->ide.modelo) : ModeloDaChave(chave);
    b.Controle("rllSerie").Texto = std::to_string(fpCTe ? fpCTe->ide.serie : SerieDaChave(chave));
    // In the 44-digit access key, state (2), year and month (4), CNPJ (14), model (2) and series
    // (3) come first, so the nine digits of the number start at offset 25. substr throws on a text
    // shorter than 25, so a key that is not empty must be complete here.
    b.Controle("rllNumCte").Texto =
        fpCTe ? FormatarNumeroSistema("000,000,000", fpCTe->ide.nCT) : NumeroDocumentoPontuado(chave.substr(25, 9));
    b.Controle("rllEmissao").Texto = fpCTe ? FormatarDataHoraBR(fpCTe->ide.dhEmi) : "";
    b.Controle("rllChave").Texto = ChaveEmGrupos(chave);
    b.Controle("rlbCodigoBarras").Texto = TextoCodigoBarras(chave);
}

void F::MontarEmitente(TBanda& b) { BlocoParte(b, "EMITENTE", "CNPJ"); }

void F::rlb_03_EmitenteBeforePrint(TBanda& b, bool& Imprimir) {
    // Set before any access to fpCTe, which is null for an event without its CT-e.
    Imprimir = fpCTe != nullptr;
    if (!Imprimir) return;
    const TEmit& emit = fpCTe->emit;
    const TEnderEmit& e = emit.enderEmit;
    // Built directly and not through Parte, since the issuer is another type: it has a CNPJ only,
    // and its phone sits in the address.
    PreencherParte(b, TParteEvento{emit.xNome, MascararCNPJouCPF(emit.CNPJ), e.xLgr + ", " + e.nro, e.xBairro,
                                   MascararCEPNumero(e.CEP), e.xMun + " - " + e.UF, MascararTelefone(e.fone), emit.IE});
}

void F::MontarTomador(TBanda& b) { BlocoParte(b, "TOMADOR DO SERVIÇO", "CNPJ / CPF"); }

void F::rlb_04_TomadorBeforePrint(TBanda& b, bool& Imprimir) {
    Imprimir = fpCTe != nullptr;
    // A CT-e without a known taker still prints the block, with empty fields.
    if (Imprimir) PreencherParte(b, Tomador(*fpCTe));
}

}  // namespace cte
