/*
 * Turns the text lines of a registry page into a taxpayer record by running a rule set over them.
 * LerPaginaCadastro picks the set from Origem and UFPagina and calls LerLinha for the lines from
 * the second on; for each line LerLinha writes the state code, runs the matching labels, then the
 * every-line steps, the city search and the regime mapping. These share one TLeitura, so a later
 * line sees what earlier ones left and a field read twice keeps the last value. TIndiceCidades
 * offers a city search over table rows, and FalhaDosDocumentosLidos checks the documents of a
 * finished record.
 */
#include "app/registries/CONSSIN_leitor.h"

#include "app/base/RotinasGerais.h"
#include "app/registries/CONSSIN_regras.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/ROZuValidador.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The record being read and the value read under the page's regime label, kept for the whole reading.
struct TLeitura {
    TRegistroContribuinte Registro;
    std::string ValorRegime;
};

// Gives a reference, so the same call serves to read a field and to write it. A field added to
// TCampoPagina needs its member at the same position in the table.
std::string& Campo(TLeitura& Leitura, TCampoPagina Qual) {
    // In the order of TCampoPagina.
    static constexpr std::string TRegistroContribuinte::*Membros[] = {
        &TRegistroContribuinte::CNPJLido,  &TRegistroContribuinte::IE,        &TRegistroContribuinte::Nome,
        &TRegistroContribuinte::Endereco,  &TRegistroContribuinte::Numero,    &TRegistroContribuinte::Complemento,
        &TRegistroContribuinte::Bairro,    &TRegistroContribuinte::Cidade,    &TRegistroContribuinte::Estado,
        &TRegistroContribuinte::CEPLido,   &TRegistroContribuinte::Fone,      &TRegistroContribuinte::Regime,
        &TRegistroContribuinte::CodEstado, &TRegistroContribuinte::CodCidade,
    };
    // This value has no member in the record, so it must be answered before the table is indexed.
    if (Qual == TCampoPagina::ValorRegime) return Leitura.ValorRegime;
    return Leitura.Registro.*Membros[static_cast<size_t>(Qual)];
}

// What the reading sees of the page at one label line.
struct TLinhaAtual {
    const std::vector<std::string>& Linhas;
    size_t Indice;
    const std::string& CaixaEstado;

    // A line past the end of the text reads as empty.
    const std::string& Linha(int Deslocamento) const {
        static const std::string vazia;
        // A negative offset wraps around and still lands on the earlier line; if it falls before
        // the first line, the index is huge and the line reads as empty.
        const size_t i = Indice + static_cast<size_t>(Deslocamento);
        return i < Linhas.size() ? Linhas[i] : vazia;
    }

    // Posicao counts characters from 1, not bytes, as labels hold accents. In "Número: 123
    // Complemento:" the label "Complemento:" is found at 13, though "ú" takes two bytes.
    bool TemRotulo(const TRotuloPagina& Rotulo) const {
        const std::string& linha = Linha(0);
        if (Rotulo.Posicao == 1) return StartsStr(Rotulo.Rotulo, linha);
        return Utf8Trecho(linha, static_cast<size_t>(Rotulo.Posicao), Utf8Length(Rotulo.Rotulo)) == Rotulo.Rotulo;
    }
};

std::string Fonte(const TFontePagina& Fonte, const TLinhaAtual& Atual, TLeitura& Leitura) {
    switch (Fonte.Tipo) {
        case TTipoFontePagina::Linha:
            return TirarBrancosDireita(Atual.Linha(Fonte.Deslocamento));
        case TTipoFontePagina::LinhaCrua:
            return Atual.Linha(Fonte.Deslocamento);
        case TTipoFontePagina::LinhaAparada:
            return Trim(Atual.Linha(Fonte.Deslocamento));
        case TTipoFontePagina::Campo:
            return Campo(Leitura, Fonte.Campo);
        case TTipoFontePagina::CaixaEstado:
            return Atual.CaixaEstado;
        case TTipoFontePagina::Vazio:
            break;
    }
    return "";
}

std::string Aplicar(const TPassoPagina& Passo, const std::string& Valor) {
    switch (Passo.Tipo) {
        case TTipoPassoPagina::AposCaractere: {
            std::string r = Valor;
            // Each pass works on what the last one left: two passes for ':' turn "A:1 B:2" into
            // "2".
            for (int i = 0; i < Passo.Quantidade; ++i) r = TextoAposCaractere(r, Passo.Caractere);
            return r;
        }
        case TTipoPassoPagina::Trecho:
            return Utf8Trecho(Valor, static_cast<size_t>(Passo.Posicao), static_cast<size_t>(Passo.Quantidade));
        case TTipoPassoPagina::CortarEm:
            return TextoAntesDe(Valor, std::string(Passo.Texto));
        case TTipoPassoPagina::APartirDe:
            return TextoDepoisDe(Valor, std::string(Passo.Texto));
        case TTipoPassoPagina::SemPrimeiro:
            // Joins what stands before and after the first occurrence: "20040-020" without "-"
            // becomes "20040020".
            return TextoAntesDe(Valor, std::string(Passo.Texto)) + TextoDepoisDe(Valor, std::string(Passo.Texto));
        case TTipoPassoPagina::Digitos:
            return SomenteDigitos(Valor);
        case TTipoPassoPagina::Normalizar:
            return UpperCase(TirarAcentos(Valor));
        case TTipoPassoPagina::BrancosEsquerda:
            return TirarBrancosEsquerda(Valor);
        case TTipoPassoPagina::BrancosDireita:
            return TirarBrancosDireita(Valor);
        case TTipoPassoPagina::Aparar:
            return Trim(Valor);
    }
    return Valor;
}

// The field is written only after the last step, so a rule may take its own field as source and
// change it in place.
void Atribuir(const TAtribuicaoPagina& Atribuicao, const TLinhaAtual& Atual, TLeitura& Leitura) {
    std::string valor = Fonte(Atribuicao.Fonte, Atual, Leitura);
    for (const auto& passo : Atribuicao.Passos) valor = Aplicar(passo, valor);
    Campo(Leitura, Atribuicao.Campo) = std::move(valor);
}

// Runs on each line. A search without a match leaves the code already found, and an empty lookup
// leaves the record alone.
void BuscarCidade(TBuscaCidadePagina Tipo, const TBuscaCidade& Busca, TRegistroContribuinte& Registro) {
    if (!Busca) return;
    const auto gravar = [&](const std::optional<std::string>& Codigo) {
        if (Codigo) Registro.CodCidade = *Codigo;
    };
    switch (Tipo) {
        case TBuscaCidadePagina::Nenhuma:
            break;
        case TBuscaCidadePagina::CidadeDepoisEstado:
            // The code found by name alone is a fallback: the search by state and name that
            // follows replaces it when it finds a row.
            gravar(Busca(std::nullopt, Registro.Cidade));
            [[fallthrough]];
        case TBuscaCidadePagina::EstadoECidade:
            gravar(Busca(Registro.CodEstado, Registro.Cidade));
            break;
        case TBuscaCidadePagina::CidadeSozinha:
            gravar(Busca(std::nullopt, Registro.Cidade));
            break;
        case TBuscaCidadePagina::Brasilia:
            gravar(Busca(std::nullopt, "BRASILIA"));
            break;
    }
}

// Also runs on each line, so mapped values must survive a second pass: "SN" matches neither text
// and stays. Under Textos an unknown text is kept as read.
void MapearRegime(TRegimePagina Tipo, TLeitura& Leitura) {
    std::string& regime = Leitura.Registro.Regime;
    switch (Tipo) {
        case TRegimePagina::Nenhum:
            break;
        case TRegimePagina::Textos:
            if (regime == "SIMPLES NACIONAL") regime = "SN";
            if (regime == "DEBITO E CREDITO") regime = "DC";
            break;
        case TRegimePagina::SimplesNacional:
            // Anything but an exact "Sim" gives "DC", including the empty value before the label's
            // line is reached.
            regime = Leitura.ValorRegime == "Sim" ? "SN" : "DC";
            break;
        case TRegimePagina::CreditoPresumido:
            regime = Leitura.ValorRegime == "Não informado" ? "SN" : "DC";
            break;
    }
}

void LerLinha(const TRegrasPagina& Regras, const TLinhaAtual& Atual, const TBuscaCidade& Busca, TLeitura& Leitura) {
    // Written first because the city search below uses it; a label may still replace it for the
    // current line.
    if (!Regras.CodEstado.empty()) Leitura.Registro.CodEstado = std::string(Regras.CodEstado);
    for (const auto& rotulo : Regras.Rotulos) {
        // The loop goes on after a match, so two rules with the same label both run on the line.
        if (!Atual.TemRotulo(rotulo)) continue;
        for (const auto& atribuicao : rotulo.Campos) Atribuir(atribuicao, Atual, Leitura);
    }
    // These run even on lines without a label, so repeating them must not change the result. They
    // precede the city search because it compares names exactly.
    for (const auto& atribuicao : Regras.TodaLinha) Atribuir(atribuicao, Atual, Leitura);
    BuscarCidade(Regras.Busca, Busca, Leitura.Registro);
    MapearRegime(Regras.Regime, Leitura);
}

const TRegrasPagina* RegrasDaPagina(const std::string& Origem, const std::string& UFPagina) {
    if (Origem == OrigemCentralizado) return &RegrasCentralizado();
    if (Origem == OrigemSintegra) return RegrasDoEstado(UFPagina);
    return nullptr;
}

}  // namespace

TIndiceCidades::TIndiceCidades(const std::vector<TCidadeTabela>& Linhas) {
    for (const TCidadeTabela& l : Linhas) {
        // emplace keeps the entry already there, which is how the first of several rows with one
        // name wins.
        porNome_.emplace(l.Nome, l.Codigo);
        // The zero character separates the parts: without it state "1" with "2X" and state "12"
        // with "X" would share a key.
        porEstadoENome_.emplace(l.Codest + '\0' + l.Nome, l.Codigo);
    }
}

// A missing Codest searches by name alone; an empty but present one searches for rows whose state
// is empty.
std::optional<std::string> TIndiceCidades::Buscar(const std::optional<std::string>& Codest,
                                                  const std::string& Cidade) const {
    const auto& indice = Codest ? porEstadoENome_ : porNome_;
    const auto achada = indice.find(Codest ? *Codest + '\0' + Cidade : Cidade);
    if (achada == indice.end()) return std::nullopt;
    return achada->second;
}

std::vector<std::string> LinhasDaPagina(std::string_view Texto) {
    std::vector<std::string> linhas;
    std::string linha;
    for (size_t i = 0; i < Texto.size(); ++i) {
        const char c = Texto[i];
        if (c != '\n' && c != '\r') {
            linha += c;
            continue;
        }
        // CR LF must count as one break: an extra empty line would shift the rules that read a
        // value one or more lines below its label. Real blank lines are kept for the same reason.
        if (c == '\r' && i + 1 < Texto.size() && Texto[i + 1] == '\n') ++i;
        linhas.push_back(std::move(linha));
        linha.clear();
    }
    // "a\nb" gives two lines, and so does "a\nb\n": a final break adds no empty line.
    if (!linha.empty()) linhas.push_back(std::move(linha));
    return linhas;
}

TRegistroContribuinte LerPaginaCadastro(const std::vector<std::string>& Linhas, std::string& Origem,
                                        const std::string& UFPagina, const std::string& CaixaEstado,
                                        const TBuscaCidade& BuscaCidade) {
    TLeitura leitura;
    if (const TRegrasPagina* regras = RegrasDaPagina(Origem, UFPagina)) {
        for (size_t i = 1; i < Linhas.size(); ++i) LerLinha(*regras, {Linhas, i, CaixaEstado}, BuscaCidade, leitura);
    }
    Origem.clear();
    TRegistroContribuinte& r = leitura.Registro;
    // Some rules keep the blanks around a value, so they go here, after the last line. The
    // document, zip code, complement, phone and regime are left as read.
    for (std::string* campo : {&r.IE, &r.Nome, &r.Endereco, &r.Numero, &r.Bairro, &r.Cidade, &r.Estado})
        *campo = TirarBrancosDireita(TirarBrancosEsquerda(*campo));
    return r;
}

std::string FalhaDosDocumentosLidos(const TRegistroContribuinte& Registro) {
    // Nome names the document with its participle: "O CNPJ lido", "A Inscrição Estadual lida".
    const auto falha = [](TROZuValTipoDocto Tipo, const std::string& Valor, const std::string& Complemento,
                          const std::string& Nome) -> std::string {
        TROZuValidador v;
        v.TipoDocto = Tipo;
        v.Complemento = Complemento;
        v.IgnorarChar = "./- ";
        v.SetDocumento(Valor);
        if (v.Validar()) return "";
        std::string motivo = Trim(v.MsgErro());
        if (!EndsStr(".", motivo)) motivo += ".";
        return Nome + " da página (" + Valor + ") não confere: " + motivo + " Nada foi gravado.";
    };
    const std::string documento = Trim(Registro.CNPJLido);
    // Eleven characters after cleaning mean a CPF; any other length is checked as a CNPJ.
    const bool cpf = CNPJCPFLimpo(documento).size() == 11;
    std::string r = falha(cpf ? docCPF : docCNPJ, documento, "", cpf ? "O CPF lido" : "O CNPJ lido");
    // Checked only once the document holds, so one failure is reported at a time. The state is
    // passed along because each state has its own check digit rule.
    if (r.empty() && !Trim(Registro.IE).empty())
        r = falha(docInscEst, Trim(Registro.IE), Registro.Estado, "A Inscrição Estadual lida");
    return r;
}
