#include <algorithm>
#include <iterator>

#include "platform/db/DataSet.h"
#include "platform/db/DataSetValores.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/TextUtil.h"

// Reading in windows. The rows in memory are a stretch of the rows in the window's order (the dataset's order, then
// the key), each with its order values as the server gave them: the next window is read from the last row of the
// stretch by those values, the one before from its first, so that the server reads the rows of one window on an
// index whatever the size of the table, and no row is counted for it. Positions (RecNo, a grid's lines) are counted
// only when asked for: the rows before the stretch once, and every row once per open.

namespace {

// The columns a window reads its order values into, after the dataset's own.
constexpr const char* PrefixoOrdem = "talvi_ordem_";
constexpr size_t Janela = TDataSet::TamanhoJanela;
// Past this many rows in memory, those farther from the current row than the margin are dropped.
constexpr size_t LimiteTrecho = 5 * Janela;
constexpr size_t MargemTrecho = 2 * Janela;
// The rows a grid's view keeps apart from the stretch.
constexpr size_t LimiteVista = 3 * Janela;

// The result without the order values, as the dataset's own columns.
TResultadoConsulta SemOrdem(const TResultadoConsulta& Resultado, size_t Ocultas) {
    TResultadoConsulta proprio;
    const size_t n = Resultado.Colunas.size() - Ocultas;
    proprio.Colunas.assign(Resultado.Colunas.begin(), Resultado.Colunas.begin() + static_cast<long>(n));
    proprio.Tabelas.assign(Resultado.Tabelas.begin(), Resultado.Tabelas.begin() + static_cast<long>(n));
    proprio.Tipos.assign(Resultado.Tipos.begin(), Resultado.Tipos.begin() + static_cast<long>(n));
    return proprio;
}

std::string Juntar(const std::string& A, const std::string& B) {
    if (A.empty()) return B;
    if (B.empty()) return A;
    return A + " AND " + B;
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
    if (!simples_ || colunasChave_.empty() || !SameText(tabelaChave_, simples_->Tabela)) return false;
    if (cache_ || (mestre_ && !VinculoNoServidor())) return false;
    const bool camposConhecidos = camposDeclarados_ || !campos_.empty();
    for (const TOrdem& o : ordem_)
        if (!camposConhecidos || IndiceCampo(o.Campo) < 0) return false;
    if (!filtrado_ || !filtro_) return true;
    if (!filtroIgual_) return false;
    // Fields not known before the first read are checked after it.
    const int campo = IndiceCampo(filtroIgual_->Campo);
    if (campo < 0) return !camposConhecidos;
    return campos_[campo].Tipo == TTipoCampo::ftString || campos_[campo].Tipo == TTipoCampo::ftMemo;
}

// The dataset's order, else the text's, then the key's columns ascending, which make it one row's own and keep rows of
// equal values in the order they were stored.
void TDataSet::DefinirOrdemJanelas() {
    ordemJanelas_.clear();
    for (const TOrdem& o : ordem_) ordemJanelas_.push_back({o.Campo, o.Descendente});
    if (ordem_.empty() && simples_) ordemJanelas_ = simples_->Ordem;
    for (const std::string& coluna : colunasChave_)
        if (std::ranges::none_of(ordemJanelas_, [&](const TColunaOrdem& o) { return SameText(o.Coluna, coluna); }))
            ordemJanelas_.push_back({coluna, false});
}

// The text's own condition, the link to the master and the filter's server form; their values go to Valores.
std::string TDataSet::CondicaoJanelas(std::vector<QVariant>& Valores) const {
    std::string condicao;
    if (simples_ && !simples_->Condicao.empty()) {
        condicao = "(" + simples_->Condicao + ")";
        const std::vector<QVariant> proprios = ValoresLeitura();
        Valores.insert(Valores.end(), proprios.begin(), proprios.end());
    }
    if (mestre_) {
        condicao = Juntar(condicao, Identificador(campoDetalhe_) + " = ?");
        Valores.push_back(ValorMestre());
    }
    if (filtrado_ && filtro_ && filtroIgual_) {
        // The column's own comparison, which its index serves, takes every row the client's does (it ignores case and
        // trailing blanks); the client's, byte for byte with a null as "", stands beside it.
        const std::string coluna = Identificador(filtroIgual_->Campo);
        const QVariant valor = QString::fromStdString(filtroIgual_->Valor);
        condicao = Juntar(
            condicao, filtroIgual_->Valor.empty() ? "(" + coluna + " = ? OR " + coluna + " IS NULL)" : coluna + " = ?");
        condicao = Juntar(condicao, "CAST(COALESCE(" + coluna + ", '') AS BINARY) = CAST(? AS BINARY)");
        Valores.insert(Valores.end(), {valor, valor});
    }
    return condicao;
}

// Column by column from the first: beyond the row's value, or equal to it and beyond in the next column. Nulls come
// first in an ascending order, as the server sorts them.
std::string TDataSet::CondicaoPosicao(const std::vector<QVariant>& Ordem, bool Depois, bool Inclusive,
                                      std::vector<QVariant>& Valores) const {
    const auto termo = [&](const auto& Proprio, size_t i) -> std::string {
        const std::string c = Identificador(ordemJanelas_[i].Coluna);
        const QVariant& v = Ordem[i];
        const bool maior = ordemJanelas_[i].Descendente != Depois;
        const bool ultima = i + 1 == ordemJanelas_.size();
        if (ultima && Inclusive && !v.isNull()) {
            Valores.push_back(v);
            return maior ? c + " >= ?" : "(" + c + " <= ? OR " + c + " IS NULL)";
        }
        std::string alem;
        if (!v.isNull()) {
            alem = maior ? c + " > ?" : "(" + c + " < ? OR " + c + " IS NULL)";
            Valores.push_back(v);
        } else if (maior) {
            alem = c + " IS NOT NULL";
        }
        if (ultima && !Inclusive) return alem.empty() ? "0" : alem;
        std::string igual = c + (v.isNull() ? " IS NULL" : " = ?");
        if (!v.isNull()) Valores.push_back(v);
        if (!ultima) igual = "(" + igual + " AND " + Proprio(Proprio, i + 1) + ")";
        return alem.empty() ? igual : "(" + alem + " OR " + igual + ")";
    };
    return termo(termo, 0);
}

TResultadoConsulta TDataSet::LerJanelaBruta(const std::string& Posicao, std::vector<QVariant> Valores, bool Inversa,
                                            size_t Quantas, size_t Pular) const {
    std::vector<QVariant> valores;
    const std::string condicao = Juntar(CondicaoJanelas(valores), Posicao);
    valores.insert(valores.end(), Valores.begin(), Valores.end());
    const std::string tabela = Identificador(simples_->Tabela);
    std::string sql = "SELECT " + (simples_->Colunas == "*" ? tabela + ".*" : simples_->Colunas);
    std::string ordem;
    for (size_t k = 0; k < ordemJanelas_.size(); ++k) {
        const std::string coluna = Identificador(ordemJanelas_[k].Coluna);
        sql += ", " + coluna + " AS " + Identificador(PrefixoOrdem + std::to_string(k));
        ordem += (ordem.empty() ? "" : ", ") + coluna + (ordemJanelas_[k].Descendente != Inversa ? " DESC" : "");
    }
    sql += " FROM " + tabela + (condicao.empty() ? "" : " WHERE " + condicao) + " ORDER BY " + ordem + " LIMIT ?";
    valores.push_back(static_cast<qlonglong>(Quantas));
    if (Pular > 0) {
        sql += " OFFSET ?";
        valores.push_back(static_cast<qlonglong>(Pular));
    }
    TResultadoConsulta resultado = conexao_->Ler(sql, valores);
    if (Inversa) std::reverse(resultado.Linhas.begin(), resultado.Linhas.end());
    return resultado;
}

std::vector<TDataSet::TLinha> TDataSet::LinhasDaJanela(const TResultadoConsulta& Resultado) const {
    const std::vector<int> mapa = MapaColunas(Resultado);
    const auto primeira = static_cast<long>(Resultado.Colunas.size() - ordemJanelas_.size());
    std::vector<TLinha> linhas;
    linhas.reserve(Resultado.Linhas.size());
    for (const auto& lida : Resultado.Linhas) {
        linhas.push_back(LinhaLida(lida, mapa));
        linhas.back().Ordem.assign(lida.begin() + primeira, lida.end());
    }
    return linhas;
}

std::vector<TDataSet::TLinha> TDataSet::LerJanela(const std::string& Posicao, std::vector<QVariant> Valores,
                                                  bool Inversa, size_t Quantas, size_t Pular) const {
    return LinhasDaJanela(LerJanelaBruta(Posicao, std::move(Valores), Inversa, Quantas, Pular));
}

void TDataSet::AbrirJanelas(const std::vector<QVariant>* Em) {
    janelas_ = true;
    DefinirOrdemJanelas();
    std::vector<QVariant> valores;
    const std::string posicao = Em ? CondicaoPosicao(*Em, true, true, valores) : "";
    const TResultadoConsulta resultado = LerJanelaBruta(posicao, valores, false, Janela);
    const TResultadoConsulta proprio = SemOrdem(resultado, ordemJanelas_.size());
    std::vector<int> mapa;
    MontarCampos(proprio, mapa);
    if (!PodeLerEmJanelas()) return LerLinhas();  // the fields now known do not allow it
    apagadas_.clear();
    trecho_ = {};
    Saltar(LinhasDaJanela(resultado), Em ? std::nullopt : std::optional<size_t>(0), Em != nullptr,
           resultado.Linhas.size() == Janela);
    DefinirTabelaGravacao(proprio);
    DescobrirChave();
}

void TDataSet::Saltar(std::vector<TLinha> Lidas, std::optional<size_t> Antes, bool MaisAntes, bool MaisDepois) {
    linhas_ = std::move(Lidas);
    vista_ = {};
    const std::optional<size_t> total = trecho_.Total;
    trecho_ = {};
    trecho_.MaisAntes = MaisAntes;
    trecho_.MaisDepois = MaisDepois;
    trecho_.Antes = MaisAntes ? Antes : std::optional<size_t>(0);
    trecho_.Total = total;
    if (!linhas_.empty()) {
        trecho_.Inicio = linhas_.front().Ordem;
        trecho_.Fim = linhas_.back().Ordem;
    }
    posicao_ = 0;
    AtualizarVisiveis(-1);
}

int TDataSet::SaltarPara(const std::vector<QVariant>& Ordem) {
    std::vector<QVariant> valores;
    const std::string posicao = CondicaoPosicao(Ordem, true, true, valores);
    std::vector<TLinha> lidas = LerJanela(posicao, valores, false, Janela);
    const bool maisDepois = lidas.size() == Janela;
    Saltar(std::move(lidas), std::nullopt, true, maisDepois);
    return ProcurarOrdem(Ordem);
}

void TDataSet::SemRepetidas(std::vector<TLinha>& Lidas) const {
    std::vector<std::vector<QVariant>> escritas;
    for (const TLinha& l : linhas_)
        if (l.Ordem.empty() && !l.Originais.empty() && !chave_.empty()) {
            escritas.emplace_back();
            for (int i : chave_) escritas.back().push_back(l.Valores[i]);
        }
    if (escritas.empty()) return;
    std::erase_if(Lidas, [&](const TLinha& Lida) {
        return std::ranges::any_of(escritas, [&](const std::vector<QVariant>& Chave) {
            for (size_t k = 0; k < chave_.size(); ++k)
                if (!ValoresIguais(Lida.Valores[chave_[k]], Chave[k])) return false;
            return true;
        });
    });
}

std::vector<TDataSet::TLinha> TDataSet::LerAlem(bool Depois) {
    bool& mais = Depois ? trecho_.MaisDepois : trecho_.MaisAntes;
    std::vector<QVariant>& limite = Depois ? trecho_.Fim : trecho_.Inicio;
    std::vector<QVariant> valores;
    const std::string posicao = limite.empty() ? "" : CondicaoPosicao(limite, Depois, false, valores);
    std::vector<TLinha> lidas = LerJanela(posicao, valores, !Depois, Janela);
    mais = lidas.size() == Janela;
    if (!lidas.empty()) limite = Depois ? lidas.back().Ordem : lidas.front().Ordem;
    SemRepetidas(lidas);
    return lidas;
}

int TDataSet::IndiceAtual() const {
    return posicao_ >= 0 && posicao_ < Conhecidas() ? static_cast<int>(visiveis_[posicao_]) : -1;
}

bool TDataSet::LerAdiante() {
    if (!janelas_ || !trecho_.MaisDepois) return false;
    std::vector<TLinha> lidas = LerAlem(true);
    const int atual = IndiceAtual();
    const bool leu = !lidas.empty();
    std::move(lidas.begin(), lidas.end(), std::back_inserter(linhas_));
    AtualizarVisiveis(atual);
    // At the server's last row the rows are known, whatever was counted before.
    if (!trecho_.MaisDepois && trecho_.Antes) trecho_.Total = *trecho_.Antes + Conhecidas();
    return leu;
}

bool TDataSet::LerAtras() {
    if (!janelas_ || !trecho_.MaisAntes) return false;
    std::vector<TLinha> lidas = LerAlem(false);
    const auto visiveis = static_cast<size_t>(std::ranges::count_if(lidas, [&](const TLinha& l) { return Passa(l); }));
    const int atual = IndiceAtual() < 0 ? -1 : IndiceAtual() + static_cast<int>(lidas.size());
    const bool leu = !lidas.empty();
    linhas_.insert(linhas_.begin(), std::make_move_iterator(lidas.begin()), std::make_move_iterator(lidas.end()));
    AtualizarVisiveis(atual);
    if (trecho_.MaisAntes) {
        if (trecho_.Antes) *trecho_.Antes -= std::min(*trecho_.Antes, visiveis);
    } else {
        // At the server's first row the rows before are known, whatever was counted before.
        if (trecho_.Antes && trecho_.Total) {
            const size_t total = *trecho_.Total + visiveis;
            trecho_.Total = total - std::min(total, *trecho_.Antes);
        }
        trecho_.Antes = 0;
    }
    return leu;
}

void TDataSet::LerTodas() {
    while (trecho_.MaisAntes && janelas_) LerAtras();
    while (trecho_.MaisDepois && janelas_) LerAdiante();
}

// Rows far from the current one are dropped at both ends of the stretch, which keeps a row of the server at each so
// that the windows around it are read from there.
void TDataSet::LimitarMemoria() {
    if (!janelas_ || linhas_.size() <= LimiteTrecho || posicao_ < 0) return;
    const size_t atual = visiveis_[posicao_];
    size_t frente = atual > MargemTrecho ? atual - MargemTrecho : 0;
    while (frente > 0 && linhas_[frente].Ordem.empty()) --frente;
    size_t tras = std::min(linhas_.size(), atual + MargemTrecho + 1);
    while (tras < linhas_.size() && linhas_[tras - 1].Ordem.empty()) ++tras;
    if (frente > 0) {
        const auto visiveis = std::count_if(linhas_.begin(), linhas_.begin() + static_cast<long>(frente),
                                            [&](const TLinha& l) { return Passa(l); });
        if (trecho_.Antes) *trecho_.Antes += static_cast<size_t>(visiveis);
        trecho_.MaisAntes = true;
        trecho_.Inicio = linhas_[frente].Ordem;
    }
    if (tras < linhas_.size()) {
        trecho_.MaisDepois = true;
        trecho_.Fim = linhas_[tras - 1].Ordem;
    }
    linhas_.erase(linhas_.begin() + static_cast<long>(tras), linhas_.end());
    linhas_.erase(linhas_.begin(), linhas_.begin() + static_cast<long>(frente));
    AtualizarVisiveis(static_cast<int>(atual - frente));
}

void TDataSet::Descontar() {
    if (trecho_.Total && *trecho_.Total > 0) --*trecho_.Total;
    vista_ = {};
}

size_t TDataSet::Contar(const std::string& Posicao, std::vector<QVariant> Valores) const {
    std::vector<QVariant> valores;
    const std::string condicao = Juntar(CondicaoJanelas(valores), Posicao);
    valores.insert(valores.end(), Valores.begin(), Valores.end());
    const std::string sql =
        "SELECT COUNT(*) FROM " + Identificador(simples_->Tabela) + (condicao.empty() ? "" : " WHERE " + condicao);
    return static_cast<size_t>(conexao_->Consultar(sql, valores).at(0).at(0).toLongLong());
}

size_t TDataSet::Antes() const {
    if (!janelas_ || !trecho_.MaisAntes) return 0;
    if (!trecho_.Antes) {
        if (trecho_.Inicio.empty()) {
            // Rows begun here after every row: the others stand before them.
            const size_t total = Total(), aqui = visiveis_.size();
            trecho_.Antes = total > aqui ? total - aqui : 0;
        } else {
            std::vector<QVariant> valores;
            const std::string posicao = CondicaoPosicao(trecho_.Inicio, false, false, valores);
            trecho_.Antes = Contar(posicao, valores);
        }
        // With the last row in memory, every row is known.
        if (!trecho_.MaisDepois) trecho_.Total = *trecho_.Antes + visiveis_.size();
    }
    return *trecho_.Antes;
}

size_t TDataSet::Total() const {
    if (!TemForaDaMemoria()) return visiveis_.size();
    // A row being inserted is not stored yet.
    if (!trecho_.Total) trecho_.Total = Contar("", {}) + (estado_ == TDataSetState::dsInsert ? 1 : 0);
    return std::max(*trecho_.Total, trecho_.Antes.value_or(0) + visiveis_.size());
}

// From the nearer end of the rows, so that the server passes over the fewer.
std::vector<TDataSet::TLinha> TDataSet::LerNaPosicao(size_t Inicio) const {
    const size_t total = Total();
    const size_t fim = std::min(total, Inicio + Janela);
    if (Inicio <= total - fim) return LerJanela("", {}, false, Janela, Inicio);
    return LerJanela("", {}, true, fim - std::min(fim, Inicio), total - fim);
}

// A position near the stretch extends it; one farther takes the rows a grid's view read there, or its window read
// by its position.
void TDataSet::IrParaPosicao(size_t Posicao) {
    const size_t antes = Antes(), fim = antes + visiveis_.size();
    if (Posicao >= antes && Posicao < fim) return;
    if (Posicao >= fim && Posicao < fim + Janela && !trecho_.Fim.empty()) {
        LerAdiante();
        return;
    }
    if (Posicao < antes && Posicao + Janela >= antes && !trecho_.Inicio.empty()) {
        LerAtras();
        return;
    }
    if (Posicao >= vista_.Inicio && Posicao < vista_.Inicio + vista_.Linhas.size()) {
        TVista vista = std::move(vista_);
        return Saltar(std::move(vista.Linhas), vista.Inicio, vista.Inicio > 0, true);
    }
    const size_t total = Total();
    const size_t inicio = std::min(Posicao, total > Janela ? total - Janela : 0);
    std::vector<TLinha> lidas = LerNaPosicao(inicio);
    const bool maisDepois = inicio + lidas.size() < total;
    Saltar(std::move(lidas), inicio, inicio > 0, maisDepois);
}

const TDataSet::TLinha* TDataSet::LinhaDaVista(size_t Linha) const {
    const auto naVista = [&]() -> const TLinha* {
        if (Linha < vista_.Inicio || Linha >= vista_.Inicio + vista_.Linhas.size()) return nullptr;
        return &vista_.Linhas[Linha - vista_.Inicio];
    };
    if (const TLinha* linha = naVista()) return linha;
    std::vector<TLinha>& vista = vista_.Linhas;
    const size_t fimVista = vista_.Inicio + vista.size();
    const size_t antes = Antes(), fimTrecho = antes + visiveis_.size();
    std::vector<QVariant> valores;
    if (!vista.empty() && Linha >= fimVista && Linha < fimVista + Janela && !vista.back().Ordem.empty()) {
        const std::string posicao = CondicaoPosicao(vista.back().Ordem, true, false, valores);
        for (TLinha& l : LerJanela(posicao, valores, false, Janela)) vista.push_back(std::move(l));
    } else if (!vista.empty() && Linha < vista_.Inicio && Linha + Janela >= vista_.Inicio &&
               !vista.front().Ordem.empty()) {
        const std::string posicao = CondicaoPosicao(vista.front().Ordem, false, false, valores);
        std::vector<TLinha> lidas = LerJanela(posicao, valores, true, Janela);
        vista_.Inicio -= std::min(vista_.Inicio, lidas.size());
        vista.insert(vista.begin(), std::make_move_iterator(lidas.begin()), std::make_move_iterator(lidas.end()));
    } else if (Linha >= fimTrecho && Linha < fimTrecho + Janela && !trecho_.Fim.empty()) {
        const std::string posicao = CondicaoPosicao(trecho_.Fim, true, false, valores);
        vista_ = {fimTrecho, LerJanela(posicao, valores, false, Janela)};
    } else if (Linha < antes && Linha + Janela >= antes && !trecho_.Inicio.empty()) {
        const std::string posicao = CondicaoPosicao(trecho_.Inicio, false, false, valores);
        std::vector<TLinha> lidas = LerJanela(posicao, valores, true, Janela);
        vista_ = {antes - std::min(antes, lidas.size()), std::move(lidas)};
    } else {
        const size_t inicio = Linha > Janela / 2 ? Linha - Janela / 2 : 0;
        vista_ = {inicio, LerNaPosicao(inicio)};
    }
    if (vista.size() > LimiteVista) {
        const size_t sobra = vista.size() - LimiteVista;
        if (Linha - std::min(Linha, vista_.Inicio) > vista.size() / 2) {
            vista.erase(vista.begin(), vista.begin() + static_cast<long>(sobra));
            vista_.Inicio += sobra;
        } else {
            vista.resize(LimiteVista);
        }
    }
    return naVista();
}

int TDataSet::ProcurarOrdem(const std::vector<QVariant>& Ordem) const {
    for (int p = 0; p < Conhecidas(); ++p)
        if (std::ranges::equal(linhas_[visiveis_[p]].Ordem, Ordem, ValoresIguais)) return p;
    return -1;
}

// Reads the rows again as the filter, order and cache now ask, and returns to the same row (by key) when it is
// still there.
void TDataSet::Reler(bool NoLugar) {
    std::vector<QVariant> chave;
    if (!IsEmpty())
        for (int i : chave_) chave.push_back(LinhaAtual().Valores[i]);
    const std::vector<int> indicesAnteriores = chave_;
    const int posicaoAnterior = posicao_;
    if (NoLugar && TemForaDaMemoria() && !IsEmpty() && !LinhaAtual().Ordem.empty()) {
        // From the current row, where it stood: the rows counted stay counted.
        const std::vector<QVariant> ordem = LinhaAtual().Ordem;
        const std::optional<size_t> total = trecho_.Total;
        const std::optional<size_t> antes =
            trecho_.Antes ? std::optional<size_t>(*trecho_.Antes + static_cast<size_t>(posicaoAnterior)) : std::nullopt;
        LerLinhas(&ordem);
        if (janelas_) {
            trecho_.Total = total;
            trecho_.Antes = antes;
        }
        posicao_ = 0;
    } else {
        LerLinhas();
        posicao_ = posicaoAnterior;
    }
    AtualizarVisiveis(-1);
    if (!chave.empty() && indicesAnteriores == chave_) {
        const int achada = Procurar(chave_, chave);
        if (achada >= 0) posicao_ = achada;
    }
    Posicionar(posicao_);
}
