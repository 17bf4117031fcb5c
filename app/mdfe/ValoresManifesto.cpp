/*
 * Compares the values of a built manifest with what its layout accepts, before anything is
 * generated. Each check returns the reason a value does not fit, or an empty text; Acrescentar
 * turns a reason into a captioned line, and ValoresQueNaoCabem gathers the lines for the whole
 * manifest. ConferirValoresManifesto raises them together, so the clerk sees all the refused
 * values in one message.
 */
#include "app/mdfe/ValoresManifesto.h"

#include "app/base/PlacaVeiculo.h"
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeCampos.h"
#include "fiscal/mdfe/pmdfeMDFeCampos_modais.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// A text against its layout row's length: why it does not fit, or empty.
std::string TamanhoQueNaoCabe(const std::string& Texto, const TCampoLayout& Campo) {
    // The trimmed text is measured, so a value of spaces alone counts as 0 and is reported as
    // empty when the row's min is above 0; a row with min 0 accepts it.
    const size_t tamanho = Utf8Length(Trim(Texto));
    if (tamanho >= static_cast<size_t>(Campo.min) && tamanho <= static_cast<size_t>(Campo.max)) return {};
    if (tamanho == 0)
        return "está vazio, e o MDF-e leva de " + std::to_string(Campo.min) + " a " + std::to_string(Campo.max) +
               " caracteres";
    return "\"" + Texto + "\" tem " + std::to_string(tamanho) + " caracteres, e o MDF-e leva de " +
           std::to_string(Campo.min) + " a " + std::to_string(Campo.max);
}

std::string PlacaRecusada(const std::string& Placa) {
    return Placa.empty() ? "está vazia, e o MDF-e leva a placa do veículo" : PlacaQueNaoCabe(Placa);
}

// The driver's CPF as the manifest carries it: its eleven digits.
std::string CpfQueNaoCabe(const std::string& Cpf) {
    const size_t tamanho = Utf8Length(Cpf);
    // Stripping the non-digits leaves the text unchanged only when it held digits alone, so eleven
    // characters with a dot among them are still refused, and the message then counts "caracteres"
    // instead of "algarismos".
    const bool digitos = SomenteDigitos(Cpf) == Cpf;
    if (digitos && tamanho == 11) return {};
    if (tamanho == 0) return "está vazio, e o MDF-e leva o CPF do condutor, com 11 algarismos";
    return "\"" + Cpf + "\" tem " + std::to_string(tamanho) + (digitos ? " algarismos" : " caracteres") +
           (tamanho == 14 ? " (é um CNPJ)" : "") + ", e o MDF-e leva o CPF do condutor, com 11 algarismos";
}

// An empty Porque means the value fits and adds nothing, which lets the callers pass a check's
// result straight in.
void Acrescentar(std::vector<std::string>& Linhas, const char* Caixa, const std::string& Porque) {
    if (!Porque.empty()) Linhas.push_back(std::string(Caixa) + ": " + Porque);
}

}  // namespace

std::vector<std::string> ValoresQueNaoCabem(const mdfe::TMDFe& Manifesto) {
    namespace rodo = mdfe::layout::rodo;
    std::vector<std::string> linhas;
    const mdfe::TveicTracao& tracao = Manifesto.rodo.veicTracao;
    Acrescentar(linhas, CaixaPlacaVeiculo, PlacaRecusada(tracao.placa));
    // Each driver can add two lines, one for the name and one for the CPF; a manifest without
    // drivers adds none here.
    for (int i = 0; i < tracao.condutor.Count(); ++i) {
        Acrescentar(linhas, CaixaCondutor, TamanhoQueNaoCabe(tracao.condutor.Items(i).xNome, rodo::xNomeCondutor));
        Acrescentar(linhas, CaixaCpfCondutor, CpfQueNaoCabe(tracao.condutor.Items(i).CPF));
    }
    for (int i = 0; i < Manifesto.infDoc.infMunDescarga.Count(); ++i)
        Acrescentar(linhas, CaixaCidadeDescarga,
                    TamanhoQueNaoCabe(Manifesto.infDoc.infMunDescarga.Items(i).xMunDescarga,
                                      mdfe::layout::infDoc::xMunDescarga));
    for (int i = 0; i < Manifesto.rodo.veicReboque.Count(); ++i)
        Acrescentar(linhas, CaixaPlacaReboque, PlacaRecusada(Manifesto.rodo.veicReboque.Items(i).placa));
    return linhas;
}

void ConferirValoresManifesto(const mdfe::TMDFe& Manifesto, const std::string& Numero) {
    const std::vector<std::string> linhas = ValoresQueNaoCabem(Manifesto);
    if (linhas.empty()) return;
    std::string texto = "O MDF-e " + Numero + " não foi gerado nem enviado: o MDF-e não leva estes valores da tela.";
    // Two refused values give the heading, two lines starting with "- " and ending in a period,
    // and then the instruction to correct them.
    for (const std::string& l : linhas) texto += "\n- " + l + ".";
    throw EROZuException(texto + "\nCorrija-os e clique de novo em \"Gerar MDFe\".");
}
