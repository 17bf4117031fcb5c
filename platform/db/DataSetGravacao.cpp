#include <algorithm>

#include "platform/db/DataSet.h"
#include "platform/db/DataSetValores.h"
#include "platform/db/EscritorDDL.h"

// Rows are found by their key, or by every field (null-safe, LIMIT 1) on a table without one, so that of two
// identical rows of a keyless table exactly one is changed.
std::string TDataSet::CondicaoLinha(const TLinha& Linha, std::vector<QVariant>& Valores) const {
    std::string condicao;
    auto juntar = [&](int i) {
        condicao += (condicao.empty() ? "" : " AND ") + Identificador(campos_[i].Nome) + " <=> ?";
        Valores.push_back(Linha.Originais[i]);
    };
    if (!todasColunas_ && !chave_.empty()) {
        for (int i : chave_) juntar(i);
    } else {
        for (size_t i = 0; i < campos_.size(); ++i) juntar(static_cast<int>(i));
    }
    return condicao;
}

bool TDataSet::GravarLinha(TLinha& Linha) {
    const std::string tabela = Identificador(tabelaGravacao_);
    std::vector<QVariant> valores;
    if (Linha.Situacao == TSituacaoLinha::Inserida || Linha.Originais.empty()) {
        if (numeracao_) {
            const QVariant codigo = QVariant::fromValue<qlonglong>(numeracao_->Numerar());
            for (int i : numeracao_->Colunas) Linha.Valores[i] = NormalizarValor(codigo, campos_[i], nome_);
        }
        std::string colunas, marcas;
        for (size_t i = 0; i < campos_.size(); ++i) {
            if (Linha.Valores[i].isNull()) continue;  // the column's default
            colunas += (colunas.empty() ? "" : ", ") + Identificador(campos_[i].Nome);
            marcas += marcas.empty() ? "?" : ", ?";
            valores.push_back(Linha.Valores[i]);
        }
        conexao_->Executar("INSERT INTO " + tabela + " (" + colunas + ") VALUES (" + marcas + ")", valores);
        // The number the server gave a single-column key left empty.
        if (chave_.size() == 1 && Linha.Valores[chave_[0]].isNull()) {
            Linha.Valores[chave_[0]] =
                NormalizarValor(QVariant::fromValue(conexao_->UltimoIdInserido()), campos_[chave_[0]], nome_);
        }
        LerPadroesServidor(Linha);
        return true;
    }
    std::vector<int> alteradas;
    for (size_t i = 0; i < campos_.size(); ++i)
        if (!ValoresIguais(Linha.Valores[i], Linha.Originais[i])) alteradas.push_back(static_cast<int>(i));
    return alteradas.empty() || AtualizarColunas(Linha, alteradas);
}

bool TDataSet::AtualizarColunas(const TLinha& Linha, const std::vector<int>& Colunas) {
    std::string atribuicoes;
    std::vector<QVariant> valores;
    for (int i : Colunas) {
        atribuicoes += (atribuicoes.empty() ? "" : ", ") + Identificador(campos_[i].Nome) + " = ?";
        valores.push_back(Linha.Valores[i]);
    }
    const std::string condicao = CondicaoLinha(Linha, valores);
    // The connection counts the rows matched, not those changed: none means the row is gone.
    return conexao_->Executar(
               "UPDATE " + Identificador(tabelaGravacao_) + " SET " + atribuicoes + " WHERE " + condicao + " LIMIT 1",
               valores) > 0;
}

// Outside a transaction of the caller the row is written in one of its own: a lost link then leaves only its COMMIT
// undecided, with the key the server gave a new row known, by which the rows read again tell whether it was stored.
// A failed write leaves the row as typed, without what the server numbered or filled in. A row left as read writes
// nothing and opens no transaction; nor does a row no longer stored, its own transaction rolled back.
bool TDataSet::GravarNoServidor(TLinha& Linha) {
    const bool inclusao = Linha.Situacao == TSituacaoLinha::Inserida || Linha.Originais.empty();
    if (!inclusao && std::ranges::equal(Linha.Valores, Linha.Originais, ValoresIguais)) return true;
    const std::vector<QVariant> digitados = Linha.Valores;
    const bool propria = !conexao_->EmTransacao();
    std::optional<std::vector<QVariant>> chave;
    try {
        if (propria) conexao_->StartTransaction();
        if (travaDaLinha_) travaDaLinha_(true);
        if (!GravarLinha(Linha)) {
            if (propria) conexao_->Rollback();
            return false;
        }
        if (aposEscrita_) aposEscrita_();
        if (inclusao && !chave_.empty()) {
            chave.emplace();
            for (int i : chave_) chave->push_back(Linha.Valores[i]);
        }
        if (propria) conexao_->Commit();
    } catch (const EResultadoIncerto& Falha) {
        Linha.Valores = digitados;
        RelancarIncerto(Falha, chave);
    } catch (...) {
        Linha.Valores = digitados;
        if (propria && conexao_->EmTransacao()) {
            try {
                conexao_->Rollback();
            } catch (const std::exception&) {  // the write's own failure is the one the clerk reads
            }
        }
        throw;
    }
    // The caller's COMMIT may fail after this post: VoltarSemReler then knows the new row by its key.
    if (!propria && chave && !chaveDaInclusao_) chaveDaInclusao_ = chave;
    return true;
}

// A row inserted with columns left to their defaults holds them as the server wrote them, so that a later post
// of the row neither finds them missing nor writes them back empty. Needs the row's key.
void TDataSet::LerPadroesServidor(TLinha& Linha) {
    std::vector<int> lidos;
    std::string colunas;
    for (size_t i = 0; i < campos_.size(); ++i) {
        if (!campos_[i].PadraoServidor || !Linha.Valores[i].isNull()) continue;
        lidos.push_back(static_cast<int>(i));
        colunas += (colunas.empty() ? "" : ", ") + Identificador(campos_[i].Nome);
    }
    if (lidos.empty() || chave_.empty()) return;
    std::string condicao;
    std::vector<QVariant> valores;
    for (int k : chave_) {
        condicao += (condicao.empty() ? "" : " AND ") + Identificador(campos_[k].Nome) + " <=> ?";
        valores.push_back(Linha.Valores[k]);
    }
    const auto linhas = conexao_->Consultar(
        "SELECT " + colunas + " FROM " + Identificador(tabelaGravacao_) + " WHERE " + condicao + " LIMIT 1", valores);
    if (linhas.empty()) return;
    for (size_t j = 0; j < lidos.size(); ++j)
        Linha.Valores[lidos[j]] = NormalizarValor(linhas[0][j], campos_[lidos[j]], nome_);
}

int64_t TDataSet::ApagarLinha(const TLinha& Linha) {
    std::vector<QVariant> valores;
    const std::string condicao = CondicaoLinha(Linha, valores);
    return conexao_->Executar("DELETE FROM " + Identificador(tabelaGravacao_) + " WHERE " + condicao + " LIMIT 1",
                              valores);
}

bool TDataSet::TravarAtual() {
    ExigirAtivo();
    if (IsEmpty()) return false;
    const TLinha& linha = LinhaAtual();
    if (travaDaLinha_) travaDaLinha_(false);
    if (linha.Originais.empty()) return true;  // a row being inserted: nothing stored to lock
    std::vector<QVariant> valores;
    const std::string condicao = CondicaoLinha(linha, valores);
    return !conexao_
                ->Consultar(
                    "SELECT 1 FROM " + Identificador(tabelaGravacao_) + " WHERE " + condicao + " LIMIT 1 FOR UPDATE",
                    valores)
                .empty();
}

void TDataSet::SetNumeracao(const std::string& Coluna, std::function<int64_t()> Numerar,
                            const std::vector<std::string>& Copias) {
    TNumeracao n{{}, std::move(Numerar)};
    std::vector<std::string> colunas = Copias;
    colunas.insert(colunas.begin(), Coluna);
    for (const std::string& nome : colunas) {
        const int indice = IndiceCampo(nome);
        if (indice < 0) Falhar("a tabela " + tabelaGravacao_ + " não tem o campo " + nome + " para numerar");
        n.Colunas.push_back(indice);
    }
    numeracao_ = std::move(n);
}

void TDataSet::ApplyUpdates() {
    ExigirAtivo();
    CheckBrowseMode();
    if (!UpdatesPending()) return;
    // An apply whose COMMIT was left undecided is decided first: stored, it is not written again.
    if (cacheEnviado_ && DecidirCacheEnviado()) return;
    const bool transacaoPropria = !conexao_->EmTransacao();
    if (transacaoPropria) conexao_->StartTransaction();
    // Keys numbered by the server go into a copy, so that a failure leaves the cache as it was.
    std::vector<TLinha> gravadas = linhas_;
    try {
        for (const TLinha& l : apagadas_) ApagarLinha(l);
        for (size_t i = 0; i < gravadas.size(); ++i) {
            if (gravadas[i].Situacao == TSituacaoLinha::Lida || GravarLinha(gravadas[i])) continue;
            if (transacaoPropria) conexao_->Rollback();
            RecusarLinhaExcluida(i, false);
        }
        if (transacaoPropria) conexao_->Commit();
    } catch (const EResultadoIncerto& Falha) {
        // The COMMIT was sent and its reply lost: the changes stay pending until the server tells whether it stored
        // them, never written a second time.
        RelancarCacheIncerto(Falha, std::move(gravadas));
    } catch (const ELinhaExcluida&) {
        throw;
    } catch (...) {
        if (transacaoPropria && conexao_->EmTransacao()) conexao_->Rollback();
        DevolverApagadas();
        throw;
    }
    AceitarGravadas(std::move(gravadas));
}

void TDataSet::AceitarGravadas(std::vector<TLinha> Gravadas) {
    for (TLinha& l : Gravadas) {
        l.Originais = l.Valores;
        l.Situacao = TSituacaoLinha::Lida;
    }
    linhas_ = std::move(Gravadas);
    apagadas_.clear();
}

void TDataSet::CancelUpdates() {
    ExigirAtivo();
    cacheEnviado_.reset();
    if (estado_ != TDataSetState::dsBrowse) Cancel();
    std::erase_if(linhas_, [](const TLinha& l) { return l.Situacao == TSituacaoLinha::Inserida; });
    for (TLinha& l : linhas_) {
        l.Valores = l.Originais;
        l.Situacao = TSituacaoLinha::Lida;
    }
    for (TLinha& l : apagadas_) linhas_.push_back(std::move(l));
    apagadas_.clear();
    AtualizarVisiveis(-1);
    Posicionar(posicao_);
}
