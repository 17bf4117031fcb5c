#include <algorithm>
#include <regex>

#include "platform/db/DataSet.h"
#include "platform/db/DataSetValores.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/TextUtil.h"

// Reading in windows. The rows of the dataset stand in linhas_ in the server's order from opening; a row not read
// yet is pending, and the window holding it is read (LIMIT/OFFSET in the same order) when it is reached. Rows
// appended after opening follow the pending ones, as they follow every row read.

namespace {

// Candidates fetched at a time when a search goes to the server.
constexpr int CandidatosPorBusca = 50;

std::string Lista(const std::vector<std::string>& Colunas) {
    std::string lista;
    for (const std::string& c : Colunas) lista += (lista.empty() ? "" : ", ") + Identificador(c);
    return lista;
}

// "?, ?, ..." for a row value of Quantas columns.
std::string Marcas(size_t Quantas) {
    std::string marcas;
    for (size_t k = 0; k < Quantas; ++k) marcas += k ? ", ?" : "?";
    return marcas;
}

bool TipoComparavelNoServidor(TTipoCampo Tipo) {
    return Tipo == TTipoCampo::ftString || Tipo == TTipoCampo::ftMemo || Tipo == TTipoCampo::ftInteger;
}

}  // namespace

const std::vector<std::string>& TDataSet::ColunasChave(const std::string& Tabela) {
    if (SameText(tabelaChave_, Tabela)) return colunasChave_;
    colunasChave_.clear();
    for (const auto& linha : conexao_->Consultar(
             "SELECT `COLUMN_NAME` FROM `information_schema`.`KEY_COLUMN_USAGE` WHERE `TABLE_SCHEMA` = DATABASE() AND "
             "`TABLE_NAME` = ? AND `CONSTRAINT_NAME` = 'PRIMARY' ORDER BY `ORDINAL_POSITION`",
             {QString::fromStdString(Tabela)}))
        colunasChave_.push_back(linha[0].toString().toStdString());
    tabelaChave_ = Tabela;
    return colunasChave_;
}

// Windows need a key to order by, a link the server checks, and a filter and an order the server can apply.
bool TDataSet::PodeLerEmJanelas() const {
    if (tabelaJanelas_.empty() || colunasChave_.empty() || !SameText(tabelaChave_, tabelaJanelas_)) return false;
    if (cache_ || (!ValoresLeitura().empty() && condicaoJanelas_.empty()) || (mestre_ && !VinculoNoServidor()))
        return false;
    const bool ordemDaChave =
        ordem_.empty() || (ordem_.size() == 1 && !ordem_[0].Descendente && colunasChave_.size() == 1 &&
                           ordemJanelas_.empty() && SameText(ordem_[0].Campo, colunasChave_[0]));
    if (!ordemDaChave) return false;
    if (!filtrado_ || !filtro_) return true;
    if (!filtroIgual_) return false;
    // Fields not known before the first read are checked after it.
    const int campo = IndiceCampo(filtroIgual_->Campo);
    if (campo < 0) return !camposDeclarados_ && campos_.empty();
    return campos_[campo].Tipo == TTipoCampo::ftString || campos_[campo].Tipo == TTipoCampo::ftMemo;
}

// The query's own condition, the link to the master and the filter's server form; their values go to Valores.
std::string TDataSet::CondicaoJanelas(std::vector<QVariant>& Valores) const {
    std::string condicao = condicaoJanelas_;
    if (!condicao.empty()) {
        const std::vector<QVariant> proprios = ValoresLeitura();
        Valores.insert(Valores.end(), proprios.begin(), proprios.end());
    }
    if (mestre_) {
        condicao += std::string(condicao.empty() ? "" : " AND ") + Identificador(campoDetalhe_) + " = ?";
        Valores.push_back(ValorMestre());
    }
    if (filtrado_ && filtro_ && filtroIgual_) {
        // Byte for byte, as the client compares: neither case nor trailing blanks are ignored.
        condicao += std::string(condicao.empty() ? "" : " AND ") + "CAST(COALESCE(" +
                    Identificador(filtroIgual_->Campo) + ", '') AS BINARY) = CAST(? AS BINARY)";
        Valores.push_back(QString::fromStdString(filtroIgual_->Valor));
    }
    return condicao;
}

std::string TDataSet::TextoJanelas(const std::string& Condicao, bool DoFim) const {
    std::string sql = "SELECT " + colunasJanelas_ + " FROM " + Identificador(tabelaJanelas_);
    if (!Condicao.empty()) sql += " WHERE " + Condicao;
    std::vector<std::string> ordem = colunasChave_;
    if (!ordemJanelas_.empty()) ordem.insert(ordem.begin(), ordemJanelas_);
    std::string lista;
    for (const std::string& c : ordem) lista += (lista.empty() ? "" : ", ") + Identificador(c) + (DoFim ? " DESC" : "");
    return sql + " ORDER BY " + lista;
}

// The first window; the rows after it are counted when first asked for (Contar).
void TDataSet::AbrirJanelas() {
    janelas_ = true;
    std::vector<QVariant> valores;
    const std::string condicao = CondicaoJanelas(valores);
    std::vector<QVariant> comJanela = valores;
    comJanela.insert(comJanela.end(), {TamanhoJanela, 0});
    const TResultadoConsulta resultado = conexao_->Ler(TextoJanelas(condicao) + " LIMIT ? OFFSET ?", comJanela);
    std::vector<int> mapa;
    MontarCampos(resultado, mapa);
    if (!PodeLerEmJanelas()) return LerLinhas();  // the fields now known do not allow it
    linhas_.clear();
    apagadas_.clear();
    for (const auto& lida : resultado.Linhas) linhas_.push_back(LinhaLida(lida, mapa));
    semContagem_ = static_cast<int>(resultado.Linhas.size()) == TamanhoJanela;
    DefinirTabelaGravacao(resultado);
    DescobrirChave();
}

// Reads Quantas rows from the server position Inicio into the pending rows there. A row of that stretch read
// before keeps what it holds. When the server has fewer rows than were counted (others deleted some), the pending
// rows left hold nulls.
void TDataSet::LerJanela(size_t Inicio, size_t Quantas) const {
    const size_t fim = std::min(linhas_.size(), Inicio + Quantas);
    // The last window is read from the end (no rows skipped on the server), unless rows added here follow it.
    const bool doFim = fim == linhas_.size() && Inicio >= static_cast<size_t>(TamanhoJanela) &&
                       Quantas <= static_cast<size_t>(TamanhoJanela) && linhas_.back().Pendente;
    std::vector<QVariant> valores;
    const std::string condicao = CondicaoJanelas(valores);
    valores.push_back(static_cast<qlonglong>(fim - Inicio));
    valores.push_back(static_cast<qlonglong>(doFim ? 0 : Inicio));
    const TResultadoConsulta resultado = conexao_->Ler(TextoJanelas(condicao, doFim) + " LIMIT ? OFFSET ?", valores);
    const std::vector<int> mapa = MapaColunas(resultado);
    for (size_t k = 0, r = 0; k < fim - Inicio; ++k, ++r) {
        const size_t l = doFim ? fim - 1 - k : Inicio + k;
        if (!linhas_[l].Pendente) continue;
        if (r < resultado.Linhas.size()) {
            linhas_[l] = LinhaLida(resultado.Linhas[r], mapa);
        } else {
            linhas_[l] = TLinha{};
            linhas_[l].Valores.resize(campos_.size());
            linhas_[l].Originais = linhas_[l].Valores;
        }
    }
}

// The window around a pending row: forward from it, or ending at it when the rows after it are read.
void TDataSet::Garantir(size_t Linha) const {
    if (Linha >= linhas_.size() || !linhas_[Linha].Pendente) return;
    size_t inicio = Linha;
    const bool seguintesLidas = Linha + 1 >= linhas_.size() || !linhas_[Linha + 1].Pendente;
    if (seguintesLidas)
        while (inicio > 0 && linhas_[inicio - 1].Pendente && Linha - inicio + 1 < TamanhoJanela) --inicio;
    LerJanela(inicio, TamanhoJanela);
}

// The rows after the first window, as pending rows; visible, as the server chose them.
void TDataSet::Contar() const {
    if (!semContagem_) return;
    semContagem_ = false;
    std::vector<QVariant> valores;
    const std::string condicao = CondicaoJanelas(valores);
    const std::string sql =
        "SELECT COUNT(*) FROM " + Identificador(tabelaJanelas_) + (condicao.empty() ? "" : " WHERE " + condicao);
    const auto total = static_cast<size_t>(conexao_->Consultar(sql, valores).at(0).at(0).toLongLong());
    TLinha pendente;
    pendente.Pendente = true;
    for (size_t l = linhas_.size(); l < total; ++l) {
        linhas_.push_back(pendente);
        visiveis_.push_back(l);
    }
}

bool TDataSet::TemPendentes() const {
    if (semContagem_) return true;
    return janelas_ && std::any_of(linhas_.begin(), linhas_.end(), [](const TLinha& l) { return l.Pendente; });
}

void TDataSet::LerPendentes() {
    Contar();
    const auto primeira = std::find_if(linhas_.begin(), linhas_.end(), [](const TLinha& l) { return l.Pendente; });
    if (!janelas_ || primeira == linhas_.end()) return;
    const auto inicio = static_cast<size_t>(primeira - linhas_.begin());
    LerJanela(inicio, linhas_.size() - inicio);
}

// Reads the rows again as the filter, order and cache now ask, and returns to the same row (by key) when it is
// still there.
void TDataSet::Reler() {
    std::vector<QVariant> chave;
    if (!IsEmpty())
        for (int i : chave_) chave.push_back(LinhaAtual().Valores[i]);
    const std::vector<int> indicesAnteriores = chave_;
    const int posicaoAnterior = posicao_;
    LerLinhas();
    posicao_ = posicaoAnterior;
    AtualizarVisiveis(-1);
    if (!chave.empty() && indicesAnteriores == chave_) {
        const int achada = Procurar(chave_, chave);
        if (achada >= 0) posicao_ = achada;
    }
    Posicionar(posicao_);
}

bool TDataSet::BuscaNoServidor(const std::vector<int>& Indices) const {
    if (!ordemJanelas_.empty() || chave_.empty()) return false;
    return std::all_of(Indices.begin(), Indices.end(),
                       [&](int i) { return TipoComparavelNoServidor(campos_[i].Tipo); });
}

// The first visible row holding the values (exactly, as the client compares), or -1. The rows read are looked at
// here; those still pending are searched on the server. A key is found by its page (ProcurarChave).
int TDataSet::Procurar(const std::vector<int>& Indices, const std::vector<QVariant>& Procurados) {
    if (!chave_.empty() && Indices == chave_) return ProcurarChave(Procurados);
    if (TemPendentes() && !BuscaNoServidor(Indices)) LerPendentes();
    const int achada = ProcurarNasLidas(Indices, Procurados);
    if (!TemPendentes()) return achada;
    return ProcurarNoServidor(Indices, Procurados, achada);
}

bool TDataSet::Contem(const TLinha& Linha, const std::vector<int>& Indices, const std::vector<QVariant>& Procurados) {
    for (size_t k = 0; k < Indices.size(); ++k)
        if (!ValoresIguais(Linha.Valores[Indices[k]], Procurados[k])) return false;
    return true;
}

std::string TDataSet::ColunasDaChave() const {
    std::vector<std::string> nomes;
    for (int i : chave_) nomes.push_back(campos_[i].Nome);
    return Lista(nomes);
}

int TDataSet::ProcurarNasLidas(const std::vector<int>& Indices, const std::vector<QVariant>& Procurados) const {
    for (int p = 0; p < Conhecidas(); ++p) {
        const TLinha& linha = linhas_[visiveis_[p]];
        if (!linha.Pendente && Contem(linha, Indices, Procurados)) return p;
    }
    return -1;
}

// A row not among those read is placed by its key, not by counting rows before it: others may commit and delete rows
// between two statements, which moves the count and the windows read by OFFSET. One statement reads the rows before
// it, the rows there are and its page, the row first; the rows are then taken as that statement saw them, the page
// read and the others pending.
int TDataSet::ProcurarChave(const std::vector<QVariant>& Chave) {
    const int lida = ProcurarNasLidas(chave_, Chave);
    if (lida >= 0 || !TemPendentes()) return lida;
    if (!ordemJanelas_.empty()) {
        LerPendentes();
        return ProcurarNasLidas(chave_, Chave);
    }
    const std::string marcas = Marcas(chave_.size());
    const std::string colunasChave = "(" + ColunasDaChave() + ")";
    std::vector<QVariant> valoresJanela;
    const std::string condicao = CondicaoJanelas(valoresJanela);
    const std::string onde = condicao.empty() ? " WHERE " : " WHERE " + condicao + " AND ";
    const std::string tabela = Identificador(tabelaJanelas_);
    const std::string colunas = colunasJanelas_ == "*" ? tabela + ".*" : colunasJanelas_;
    std::vector<QVariant> valores;
    const auto juntar = [&](bool ComChave) {
        valores.insert(valores.end(), valoresJanela.begin(), valoresJanela.end());
        if (ComChave) valores.insert(valores.end(), Chave.begin(), Chave.end());
    };
    juntar(true);
    juntar(false);
    juntar(true);
    const TResultadoConsulta pagina = conexao_->Ler(
        "SELECT (SELECT COUNT(*) FROM " + tabela + onde + colunasChave + " < (" + marcas +
            ")) AS `talvi_antes`, (SELECT COUNT(*) FROM " + tabela + (condicao.empty() ? "" : " WHERE " + condicao) +
            ") AS `talvi_total`, " + colunas + " FROM " + tabela + onde + colunasChave + " >= (" + marcas +
            ") ORDER BY " + ColunasDaChave() + " LIMIT " + std::to_string(TamanhoJanela),
        valores);
    if (pagina.Linhas.empty()) return -1;
    const std::vector<int> mapa = MapaColunas(pagina);
    const TLinha primeira = LinhaLida(pagina.Linhas[0], mapa);
    for (size_t k = 0; k < chave_.size(); ++k)
        if (!ValoresIguais(primeira.Valores[chave_[k]], Chave[k])) return -1;
    const auto antes = static_cast<size_t>(pagina.Linhas[0][0].toLongLong());
    const auto total = static_cast<size_t>(pagina.Linhas[0][1].toLongLong());
    TLinha pendente;
    pendente.Pendente = true;
    linhas_.assign(std::max(total, antes + pagina.Linhas.size()), pendente);
    for (size_t r = 0; r < pagina.Linhas.size(); ++r) linhas_[antes + r] = LinhaLida(pagina.Linhas[r], mapa);
    semContagem_ = false;
    AtualizarVisiveis(-1);
    const auto visivel = std::find(visiveis_.begin(), visiveis_.end(), antes);
    return visivel == visiveis_.end() ? -1 : static_cast<int>(visivel - visiveis_.begin());
}

// The server compares loosely (case, trailing blanks): its rows are candidates, in key order, each found by its key
// and compared here. Only candidates before the row Achada (a visible position among the rows read, -1 for none)
// count; without one of them, that row is found again by its key.
int TDataSet::ProcurarNoServidor(const std::vector<int>& Indices, const std::vector<QVariant>& Procurados, int Achada) {
    const std::string colunasChave = ColunasDaChave();
    std::vector<QVariant> chaveAchada;
    if (Achada >= 0)
        for (int i : chave_) chaveAchada.push_back(linhas_[visiveis_[Achada]].Valores[i]);
    const std::string marcas = Marcas(chave_.size());
    std::vector<QVariant> valores;
    std::string condicao = CondicaoJanelas(valores);
    for (size_t k = 0; k < Indices.size(); ++k) {
        condicao += (condicao.empty() ? "" : " AND ") + Identificador(campos_[Indices[k]].Nome) + " <=> ?";
        valores.push_back(Procurados[k]);
    }
    if (!chaveAchada.empty()) {
        condicao += " AND (" + colunasChave + ") < (" + marcas + ")";
        valores.insert(valores.end(), chaveAchada.begin(), chaveAchada.end());
    }
    std::vector<QVariant> depoisDe;  // the key of the last candidate seen
    for (;;) {
        std::string sql = "SELECT " + colunasChave + " FROM " + Identificador(tabelaJanelas_) + " WHERE " + condicao;
        std::vector<QVariant> comCursor = valores;
        if (!depoisDe.empty()) {
            sql += " AND (" + colunasChave + ") > (" + marcas + ")";
            comCursor.insert(comCursor.end(), depoisDe.begin(), depoisDe.end());
        }
        sql += " ORDER BY " + colunasChave + " LIMIT " + std::to_string(CandidatosPorBusca);
        const auto candidatos = conexao_->Consultar(sql, comCursor);
        for (const auto& candidato : candidatos) {
            const int p = ProcurarChave(candidato);
            if (p >= 0 && Contem(linhas_[visiveis_[p]], Indices, Procurados)) return p;
        }
        if (static_cast<int>(candidatos.size()) < CandidatosPorBusca) break;
        depoisDe = candidatos.back();
    }
    return chaveAchada.empty() ? -1 : ProcurarChave(chaveAchada);
}

TTable::TLeituraSimples TQuery::LeituraSimples() const {
    // "SELECT * FROM table" or "SELECT column, ... FROM table", optionally "WHERE column LIKE ?" with its one value
    // and "ORDER BY column [ASC]": the table's rows, or those the condition takes.
    static const std::regex simples(
        R"(^\s*select\s+(\*|`?\w+`?(?:\s*,\s*`?\w+`?)*)\s+from\s+`?(\w+)`?(?:\s+where\s+`?(\w+)`?\s+like\s+\?)?)"
        R"((?:\s+order\s+by\s+`?(\w+)`?(?:\s+asc)?)?\s*;?\s*$)",
        std::regex::icase);
    std::smatch partes;
    if (!std::regex_match(sql_, partes, simples)) return {};
    const bool condicao = partes[3].matched;
    if (parametros_.size() != (condicao ? 1U : 0U)) return {};
    return {partes[2].str(), partes[1].str(), partes[4].str(),
            condicao ? Identificador(partes[3].str()) + " LIKE ?" : ""};
}
