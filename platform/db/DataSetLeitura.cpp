/*
 * Reads a dataset's rows from the server, shapes them into typed fields and decides which of them
 * are visible and in what order. A read fills linhas_, and AtualizarVisiveis then derives
 * visiveis_, a list of indices into linhas_ in which posicao_ marks the current row, so filtering
 * and sorting leave the rows themselves in place. The current value of a master narrows its detail
 * either in the SELECT or row by row in memory, and MestreMoveu repeats that work when the master
 * moves or posts. The table and query variants at the end supply the SELECT text.
 */
#include <algorithm>

#include "platform/db/DataSet.h"
#include "platform/db/DataSetValores.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/TextUtil.h"

void TDataSet::LerLinhas(const std::vector<QVariant>* Em) {
    LerLinhasDoServidor(Em);
    // Reached only when the read did not throw; after a failed one the mark stays set, and
    // RelerSeNaoRelido tries again.
    naoRelido_ = false;
    chaveEnviada_.reset();
}

void TDataSet::LerLinhasDoServidor(const std::vector<QVariant>* Em) {
    // Remembers which master value these rows belong to; MestreMoveu compares it with the current
    // one to tell whether a post changed the link.
    vinculoLido_ = mestre_ ? std::optional<QVariant>(ValorMestre()) : std::nullopt;
    simples_ = LeituraSimples();
    if (simples_) ColunasChave(simples_->Tabela);
    if (PodeLerEmJanelas()) return AbrirJanelas(Em);
    janelas_ = false;
    trecho_ = {};
    vista_ = {};
    std::string condicao;
    std::vector<QVariant> valores = ValoresLeitura();
    // The link value is appended last because its mark sits in the condition, which TTable puts at
    // the end of the statement. Without a current master row the value is null, and in SQL a
    // comparison with NULL matches no row, so the detail comes back empty.
    if (mestre_ && VinculoNoServidor()) {
        condicao = Identificador(campoDetalhe_) + " = ?";
        valores.push_back(ValorMestre());
    }
    const TResultadoConsulta resultado = conexao_->Ler(TextoLeitura(condicao), valores);
    std::vector<int> mapa;
    MontarCampos(resultado, mapa);
    // Cleared only once the query and the column mapping have succeeded, so an exception from
    // either leaves the former rows in place.
    linhas_.clear();
    apagadas_.clear();
    linhas_.reserve(resultado.Linhas.size());
    for (const auto& lida : resultado.Linhas) linhas_.push_back(LinhaLida(lida, mapa));
    // Must come before DescobrirChave, which looks up the key of the table chosen here.
    DefinirTabelaGravacao(resultado);
    DescobrirChave();
}

bool TDataSet::AbrirOuReler() {
    if (!Active()) {
        Open();
        return true;
    }
    // Reading again would replace the rows under an unfinished edit, so the caller gets false and
    // nothing is read.
    if (ComDigitacao()) return false;
    Reler();
    return true;
}

// Descends through the open details, so an unposted row at any depth below holds back a new read
// of the master.
bool TDataSet::ComDigitacao() {
    EntregarPendentes();
    return Editando() || (cache_ && UpdatesPending()) ||
           std::any_of(detalhes_.begin(), detalhes_.end(),
                       [](TDataSet* d) { return d->Active() && d->ComDigitacao(); });
}

bool TDataSet::LocateNoServidor(std::string_view Campos, const std::vector<QVariant>& Valores) {
    // The rows at hand are tried first; the server is asked only after a miss.
    if (Locate(Campos, Valores)) return true;
    return AbrirOuReler() && Locate(Campos, Valores);
}

TDataSet::TLinha TDataSet::LinhaLida(const std::vector<QVariant>& Lida, const std::vector<int>& Mapa) const {
    TLinha linha;
    linha.Valores.reserve(campos_.size());
    for (size_t i = 0; i < campos_.size(); ++i)
        linha.Valores.push_back(NormalizarValor(Lida[Mapa[i]], campos_[i], nome_));
    // Both copies start equal, so a later difference between them is a change made here.
    linha.Originais = linha.Valores;
    return linha;
}

void TDataSet::DefinirTabelaGravacao(const TResultadoConsulta& Resultado) {
    // The dataset's own table takes precedence. Otherwise the name stays empty when columns come
    // from two tables or one column has no table, and DescobrirChave then finds no key.
    tabelaGravacao_ = TabelaPropria();
    if (tabelaGravacao_.empty() && !Resultado.Tabelas.empty()) {
        // A query is changed through the one table all its columns come from.
        const std::string& primeira = Resultado.Tabelas.front();
        const bool umaTabela = std::all_of(Resultado.Tabelas.begin(), Resultado.Tabelas.end(),
                                           [&](const std::string& t) { return !t.empty() && SameText(t, primeira); });
        if (umaTabela) tabelaGravacao_ = primeira;
    }
}

void TDataSet::MontarCampos(const TResultadoConsulta& Resultado, std::vector<int>& Mapa) {
    // Declared fields keep their names and types whatever the server returns; otherwise the fields
    // are rebuilt from the result on each such read.
    if (!camposDeclarados_) {
        campos_.clear();
        for (size_t c = 0; c < Resultado.Colunas.size(); ++c)
            campos_.push_back({Resultado.Colunas[c], TipoDoQt(Resultado.Tipos[c])});
    }
    Mapa = MapaColunas(Resultado);
}

// Gives, for each field, the index of its column in the result: fields A and B over columns B, C,
// A give {2, 0}. Columns no field asks for are ignored, while a field without a column is an
// error.
std::vector<int> TDataSet::MapaColunas(const TResultadoConsulta& Resultado) const {
    auto coluna = [&](std::string_view Nome) {
        for (size_t c = 0; c < Resultado.Colunas.size(); ++c)
            if (SameText(Resultado.Colunas[c], Nome)) return static_cast<int>(c);
        return -1;
    };
    std::vector<int> mapa;
    for (const auto& campo : campos_) {
        const int c = coluna(campo.Nome);
        if (c < 0) {
            const std::string origem =
                TabelaPropria().empty() ? "o resultado da consulta" : "a tabela " + TabelaPropria();
            Falhar("o campo " + campo.Nome + " não existe n" + origem);
        }
        mapa.push_back(c);
    }
    return mapa;
}

// The primary key of the table written to, as the server declares it.
void TDataSet::DescobrirChave() {
    chave_.clear();
    if (tabelaGravacao_.empty()) return;
    for (const std::string& coluna : ColunasChave(tabelaGravacao_)) {
        const int i = IndiceCampo(coluna);
        if (i < 0) {
            chave_.clear();  // a key column the dataset does not show: rows are found by every field
            return;
        }
        chave_.push_back(i);
    }
}

QVariant TDataSet::ValorMestre() const {
    // A missing, closed or empty master yields a null value instead of an error.
    if (!mestre_ || !mestre_->Active() || mestre_->IsEmpty()) return {};
    const int i = mestre_->IndiceCampo(campoMestre_);
    if (i < 0) Falhar("o campo " + campoMestre_ + " não existe no mestre " + mestre_->Name());
    return mestre_->LinhaAtual().Valores[i];
}

bool TDataSet::PassaVinculo(const TLinha& Linha) const {
    if (!mestre_ || VinculoNoServidor()) return true;
    const int i = IndiceCampo(campoDetalhe_);
    if (i < 0) Falhar("o campo de ligação " + campoDetalhe_ + " não existe");
    // The master value is converted to the detail field's type first, so a master text "7" matches
    // a detail integer 7.
    const QVariant mestre = NormalizarValor(ValorMestre(), campos_[i], nome_);
    // The null test is needed because ValoresIguais holds two nulls equal; without it, a master
    // with no value would show the detail rows whose link is null.
    return !mestre.isNull() && ValoresIguais(Linha.Valores[i], mestre);
}

bool TDataSet::Passa(const TLinha& Linha) const {
    if (!PassaVinculo(Linha)) return false;
    return !filtrado_ || !filtro_ || filtro_(TRegistro(*this, Linha.Valores));
}

// Rebuilds the visible rows; the current row becomes LinhaAtual (an index into linhas_) when it is visible, else
// the row now at the same position.
void TDataSet::AtualizarVisiveis(int LinhaAtual) {
    visiveis_.clear();
    for (size_t l = 0; l < linhas_.size(); ++l)
        if (Passa(linhas_[l])) visiveis_.push_back(l);
    // Rows read in windows come in the order asked for already.
    if (!ordem_.empty() && !janelas_) {
        std::vector<std::pair<int, bool>> chaves;
        for (const auto& o : ordem_) {
            const int i = IndiceCampo(o.Campo);
            if (i < 0) Falhar("o campo de ordem " + o.Campo + " não existe");
            chaves.emplace_back(i, o.Descendente);
        }
        // Fields are compared in turn until one differs. Rows equal in all of them keep the order
        // they were read in, and nulls come first when ascending, last when descending.
        std::stable_sort(visiveis_.begin(), visiveis_.end(), [&](size_t a, size_t b) {
            for (const auto& [i, desc] : chaves) {
                const int c = CompararValores(linhas_[a].Valores[i], linhas_[b].Valores[i]);
                if (c != 0) return desc ? c > 0 : c < 0;
            }
            return false;
        });
    }
    if (LinhaAtual >= 0) {
        const auto achada = std::find(visiveis_.begin(), visiveis_.end(), static_cast<size_t>(LinhaAtual));
        if (achada != visiveis_.end()) posicao_ = static_cast<int>(achada - visiveis_.begin());
    }
    // When the wanted row is not visible the old position is kept within range: position 4 with
    // three known rows becomes 2, and the -1 of an empty set becomes 0 once rows appear.
    posicao_ = visiveis_.empty() ? -1 : std::clamp(posicao_, 0, Conhecidas() - 1);
}

void TDataSet::SetMaster(TDataSet* Mestre, std::string CampoDetalhe, std::string CampoMestre) {
    if (mestre_) std::erase(mestre_->detalhes_, this);
    mestre_ = Mestre;
    campoDetalhe_ = std::move(CampoDetalhe);
    campoMestre_ = std::move(CampoMestre);
    if (mestre_) {
        // Walks up the chain of masters. If A is already the master of B, making B the master of A
        // meets A again on the second step; the link is dropped before failing, so no endless
        // chain remains.
        for (const TDataSet* m = mestre_; m; m = m->mestre_)
            if (m == this) {
                mestre_ = nullptr;
                Falhar("um conjunto de dados não pode ser mestre de si mesmo");
            }
        mestre_->detalhes_.push_back(this);
    }
    if (Active()) {
        CheckBrowseMode();
        Close();
        Open();
    }
}

void TDataSet::MestreMoveu(bool MestreGravou) {
    if (!Active()) return;
    // A post leaves the master on its row: rows read for the value it still holds are that value's rows, a row
    // begun under it may stay as it is, being typed, where it is, and the row shown stays shown (by its key).
    const bool mesmoVinculo = MestreGravou && vinculoLido_ && ValoresIguais(*vinculoLido_, ValorMestre());
    if (mesmoVinculo && inclusaoMantidaNoPostDoMestre_ && estado_ == TDataSetState::dsInsert) return;
    CheckBrowseMode();
    std::vector<QVariant> chave;
    // The key values are copied now because the read below replaces the current row.
    if (mesmoVinculo && !IsEmpty())
        for (int i : chave_) chave.push_back(LinhaAtual().Valores[i]);
    const std::vector<int> indicesChave = chave_;
    if (VinculoNoServidor()) {
        // A new read would discard the cached changes, so the move is refused.
        if (cache_ && UpdatesPending()) Falhar("há alterações pendentes; o mestre não pode mudar de registro");
        if (!(mesmoVinculo && mantidoNoPostDoMestre_)) LerLinhas();
    }
    posicao_ = 0;
    AtualizarVisiveis(-1);
    // A new read may rebuild chave_ with other fields, and the saved values fit only the same
    // ones. A key no longer found gives a negative index, which becomes the first row.
    if (!chave.empty() && indicesChave == chave_) posicao_ = std::max(Procurar(chave_, chave), 0);
    Posicionar(posicao_);
    bof_ = NoPrimeiro();
    eof_ = IsEmpty();
}

void TDataSet::AvisarDetalhes(bool MestreGravou) {
    for (TDataSet* d : detalhes_) d->MestreMoveu(MestreGravou);
}

TTable::TTable(std::string Nome, TConexaoBanco& Conexao, std::string Tabela)
    : TDataSet(std::move(Nome), Conexao), tabela_(std::move(Tabela)) {}

void TTable::SetTableName(std::string Tabela) {
    // The fields, rows and key in memory belong to the table that was read, so the name may change
    // only while closed.
    if (Active()) Falhar("a tabela não pode mudar com o conjunto de dados aberto");
    tabela_ = std::move(Tabela);
}

std::string TTable::TextoLeitura(const std::string& CondicaoDetalhe) const {
    if (tabela_.empty()) Falhar("nenhuma tabela foi indicada");
    std::string sql = "SELECT * FROM " + Identificador(tabela_);
    if (!CondicaoDetalhe.empty()) sql += " WHERE " + CondicaoDetalhe;
    return sql;
}

TQuery::TQuery(std::string Nome, TConexaoBanco& Conexao, std::string Sql)
    : TDataSet(std::move(Nome), Conexao), sql_(std::move(Sql)) {}

void TQuery::SetSQL(std::string Sql, std::vector<QVariant> Parametros) {
    if (Active()) Falhar("o texto da consulta não pode mudar com o conjunto de dados aberto");
    sql_ = std::move(Sql);
    parametros_ = std::move(Parametros);
}

// The link condition is ignored: the query is sent exactly as it was written.
std::string TQuery::TextoLeitura(const std::string&) const {
    if (Trim(sql_).empty()) Falhar("a consulta não tem texto");
    return sql_;
}

void TQuery::ExecSQL() {
    if (Trim(sql_).empty()) Falhar("a consulta não tem texto");
    Conexao().Executar(sql_, parametros_);
}

std::optional<TSelectSimples> TQuery::LeituraSimples() const {
    std::optional<TSelectSimples> simples = AnalisarSelectSimples(sql_);
    // Marks and parameters must pair up one to one; two marks with a single value make the query
    // count as not simple.
    if (!simples || simples->Marcas != parametros_.size()) return std::nullopt;
    return simples;
}
