/*
 * Holds the rows a query returned, lets callers move through them, edit, filter and search them,
 * and writes changes through one connection. Rows sit in linhas_; visiveis_ lists indices into it
 * in the order shown, and posicao_ is an index into visiveis_, so reaching the current row takes
 * two steps. Moves first go through CheckBrowseMode, which posts an open edit, then through
 * Posicionar, which tells detail datasets and observers. Post writes to the server at once, or
 * with cached updates merely marks the row. When rows are read in windows, trecho_ records what
 * lies before and after those in memory.
 */
#include "platform/db/DataSet.h"

#include <algorithm>

#include "platform/db/DataSetValores.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Splits at ";" and trims the parts. An empty text gives one empty name and a trailing ";" gives
// an empty last one: "a;" yields "a" and "", which Locate then looks up like other names.
std::vector<std::string> NomesDosCampos(std::string_view Campos) {
    std::vector<std::string> nomes;
    size_t inicio = 0;
    while (inicio <= Campos.size()) {
        // find returns npos after the last ";"; min turns that into the end of the text, and
        // inicio then passes the size and ends the loop.
        const size_t fim = std::min(Campos.find(';', inicio), Campos.size());
        nomes.push_back(Trim(Campos.substr(inicio, fim - inicio)));
        inicio = fim + 1;
    }
    return nomes;
}

// A text longer than its declared column would be cut by the server (or refused, by its mode): it is refused here,
// naming the field, before anything is written. Only values the edit changed are measured, so that a row read
// with an older, longer value still posts its other changes. Characters are counted as the server counts them.
void ConferirTamanho(const TFieldDef& Campo, const QVariant& Valor, const QVariant& Original, const TDataSet& D) {
    // A Tamanho of zero or less sets no limit. A row without originals comes with a null Original,
    // so its non-null texts are measured.
    if (Campo.Tipo != TTipoCampo::ftString || Campo.Tamanho <= 0 || Valor.isNull() || Valor == Original) return;
    // Counted in UCS-4, because QString's own size counts UTF-16 units: an emoji outside the basic
    // plane would count as two characters there and is one here.
    const qsizetype caracteres = Valor.toString().toUcs4().size();
    if (caracteres <= Campo.Tamanho) return;
    const std::string limite = " aceita no máximo " + std::to_string(Campo.Tamanho) + " caracteres (recebeu " +
                               std::to_string(caracteres) + ")";
    // The technical text names dataset and column. With a label it goes only into TextoServidor,
    // and the message shows the label; without one it serves as both.
    const std::string tecnico = D.Name() + ": o campo " + Campo.Nome + limite;
    if (const std::string* rotulo = D.Rotulo(Campo.Nome)) throw EBancoDados("\"" + *rotulo + "\"" + limite, tecnico);
    throw EBancoDados(tecnico);
}

}  // namespace

// Only the address of the connection is kept, so the connection must stay alive for as long as the
// dataset uses it.
TDataSet::TDataSet(std::string Nome, TConexaoBanco& Conexao) : nome_(std::move(Nome)), conexao_(&Conexao) {}

// Master and details point at each other with plain pointers, so both directions are cut here;
// otherwise a master would later notify a destroyed detail, or a detail read from a destroyed
// master.
TDataSet::~TDataSet() {
    if (mestre_) std::erase(mestre_->detalhes_, this);
    for (TDataSet* d : detalhes_) d->mestre_ = nullptr;
}

void TDataSet::Falhar(const std::string& Texto) const { throw EBancoDados(nome_ + ": " + Texto); }

// Row values are found by field index, so the list cannot change under open rows. Declared fields
// survive the next Open, which otherwise clears the list before reading.
void TDataSet::DefinirCampos(std::vector<TFieldDef> Campos) {
    if (Active()) Falhar("os campos não podem mudar com o conjunto de dados aberto");
    campos_ = std::move(Campos);
    camposDeclarados_ = true;
}

// The state turns to browse only after LerLinhas returns, so this method does not mark the dataset
// open when reading raises. First comes last because it demands an open dataset.
void TDataSet::Open() {
    if (Active()) return;
    if (!camposDeclarados_) campos_.clear();
    LerLinhas();
    estado_ = TDataSetState::dsBrowse;
    AtualizarVisiveis(-1);
    First();
}

// Drops an open edit and unapplied cached changes without posting them. The state changes first,
// so the details and observers told at the end find the dataset already closed.
void TDataSet::Close() {
    if (!Active()) return;
    estado_ = TDataSetState::dsInactive;
    linhas_.clear();
    apagadas_.clear();
    visiveis_.clear();
    copiaEdicao_.clear();
    posicao_ = -1;
    bof_ = eof_ = true;
    janelas_ = naoRelido_ = false;
    trecho_ = {};
    vista_ = {};
    cacheEnviado_.reset();
    tabelaChave_.clear();
    AvisarDetalhes();
    Avisar(TMudancaDataSet::Dados);
}

// An open edit is posted first. With the cache on, that post leaves the row marked as pending, so
// the refresh is then refused rather than losing it.
void TDataSet::Refresh() {
    ExigirAtivo();
    CheckBrowseMode();
    if (cache_ && UpdatesPending()) Falhar("há alterações pendentes; aplique-as ou cancele-as antes de reler");
    Reler();
}

void TDataSet::ExigirAtivo() const {
    if (!Active()) Falhar("o conjunto de dados está fechado");
}

void TDataSet::ExigirEdicao() const {
    ExigirAtivo();
    if (estado_ != TDataSetState::dsEdit && estado_ != TDataSetState::dsInsert)
        Falhar("o conjunto de dados não está em edição nem em inclusão");
}

int TDataSet::RecordCount() const { return static_cast<int>(Total()); }

// Numbered from 1 over the whole result, not just the rows in memory: with 200 rows before the
// window and posicao_ 4, the answer is 205. 0 means no current row.
int TDataSet::RecNo() const { return posicao_ < 0 ? 0 : static_cast<int>(Antes()) + posicao_ + 1; }

// With rows outside memory, the total must be known, and also the number of rows before the window
// unless there are none before it.
bool TDataSet::ContagensConhecidas() const {
    return !TemForaDaMemoria() || (trecho_.Total && (!trecho_.MaisAntes || trecho_.Antes));
}

// The reference points into linhas_, so it must not be used after a row is added or removed or the
// rows are read again.
TDataSet::TLinha& TDataSet::LinhaAtual() {
    if (posicao_ < 0 || posicao_ >= Conhecidas()) Falhar("não há registro atual");
    return linhas_[visiveis_[posicao_]];
}

const TDataSet::TLinha& TDataSet::LinhaAtual() const {
    if (posicao_ < 0 || posicao_ >= Conhecidas()) Falhar("não há registro atual");
    return linhas_[visiveis_[posicao_]];
}

// Every move and post ends here: the details follow the row now current, then the observers show it. A position just
// past the rows in memory reads the next window; rows in memory all gone (deleted) give way to the window before.
void TDataSet::Posicionar(int Posicao, bool Gravou) {
    if (Posicao >= Conhecidas()) LerAdiante();
    if (visiveis_.empty() && LerAtras()) Posicao = Conhecidas() - 1;
    // Out-of-range requests land on the nearest row: SetRecNo(0) asks for -1 and gets 0. With
    // nothing visible, -1 stands for no current row.
    posicao_ = visiveis_.empty() ? -1 : std::clamp(Posicao, 0, Conhecidas() - 1);
    LimitarMemoria();
    AvisarDetalhes(Gravou);
    Avisar(TMudancaDataSet::Dados);
}

// The first row in memory is the first of the result only when no earlier rows are left on the
// server.
bool TDataSet::NoPrimeiro() const { return posicao_ <= 0 && !(janelas_ && trecho_.MaisAntes); }

void TDataSet::SetRecNo(int Numero) {
    ExigirAtivo();
    CheckBrowseMode();
    if (TemForaDaMemoria()) {
        const size_t total = Total();
        // Turns the number from 1 into an index from 0 held within the result: of 100 rows, 500
        // becomes 99, and 0 or less becomes 0.
        const size_t alvo = std::min(static_cast<size_t>(std::max(Numero, 1) - 1), total > 0 ? total - 1 : 0);
        IrParaPosicao(alvo);
        // Antes() is asked after the jump, since the window may have changed: target 250 with 200
        // rows before the window is position 50 in it.
        Posicionar(static_cast<int>(alvo) - static_cast<int>(Antes()));
    } else {
        Posicionar(Numero - 1);
    }
    bof_ = NoPrimeiro();
    // Standing on the last row does not set eof_; outside an empty result it takes Last or a Next
    // that finds no further row.
    eof_ = IsEmpty();
}

// Linha counts from 0 over the whole result, and the current row does not move. A closed dataset
// or an index out of range gives a null value instead of an error.
QVariant TDataSet::ValorNaLinha(int Linha, int Campo) const {
    if (!Active() || Linha < 0 || Campo < 0 || Campo >= FieldCount()) return {};
    const auto linha = static_cast<size_t>(Linha);
    const size_t antes = Antes();
    // Rows in memory answer first: with 200 rows before the window, Linha 205 is entry 5 of
    // visiveis_.
    if (linha >= antes && linha - antes < visiveis_.size()) return linhas_[visiveis_[linha - antes]].Valores[Campo];
    if (!TemForaDaMemoria() || linha >= Total()) return {};
    const TLinha* fora = LinhaDaVista(linha);
    return fora ? fora->Valores[Campo] : QVariant();
}

// Gives the value from before the current edit where originals are kept, else the value in the
// row, as for a new row. An unknown field raises even when the dataset is closed; a closed or
// empty one gives null.
QVariant TDataSet::ValorGravado(std::string_view Campo) {
    const int i = IndiceCampo(Campo);
    if (i < 0) Falhar("o campo " + std::string(Campo) + " não existe");
    if (!Active() || IsEmpty()) return {};
    const TLinha& linha = LinhaAtual();
    return linha.Originais.empty() ? linha.Valores[i] : linha.Originais[i];
}

QVariant TDataSet::ValorMostrado(std::string_view Campo) {
    // Called first also for its check: it refuses an unknown name, so the index into Mostrados
    // below cannot be -1.
    const QVariant gravado = ValorGravado(Campo);
    if (!Active() || IsEmpty() || LinhaAtual().Mostrados.empty()) return gravado;
    return LinhaAtual().Mostrados[IndiceCampo(Campo)];
}

// The number returned is the handle for DeixarDeObservar. Numbers only grow, which keeps the list
// sorted for the binary search in Avisar; the hand-overs draw from the same counter.
int TDataSet::Observar(TObservadorDataSet Observador) {
    observadores_.emplace_back(proximoObservador_, std::move(Observador));
    return proximoObservador_++;
}

void TDataSet::DeixarDeObservar(int Numero) {
    std::erase_if(observadores_, [&](const auto& o) { return o.first == Numero; });
}

int TDataSet::AoEntregar(std::function<void()> Entregar) {
    entregas_.emplace_back(proximoObservador_, std::move(Entregar));
    return proximoObservador_++;
}

void TDataSet::DeixarDeEntregar(int Numero) {
    std::erase_if(entregas_, [&](const auto& e) { return e.first == Numero; });
}

// A hand-over may post or move the dataset, which asks for the hand-overs again: those are not run twice.
void TDataSet::EntregarPendentes() {
    if (entregando_ || !Active()) return;
    entregando_ = true;
    try {
        // The loop runs over a copy, because a hand-over may add or remove entries. Each is looked
        // up again by number before it runs, so one removed meanwhile is skipped.
        const auto entregas = entregas_;
        for (const auto& e : entregas)
            if (std::any_of(entregas_.begin(), entregas_.end(), [&](const auto& x) { return x.first == e.first; }))
                e.second();
    } catch (...) {
        // Without this reset after a failure, later hand-overs would be skipped for good.
        entregando_ = false;
        throw;
    }
    entregando_ = false;
}

// Switching off nests: just the call that brings the count back to zero sends a single notice, and
// a call with nothing switched off does nothing.
void TDataSet::EnableControls() {
    if (controlesDesligados_ > 0 && --controlesDesligados_ == 0) Avisar(TMudancaDataSet::Dados);
}

// By number, so that an observer that removes itself or another while being told leaves the rest intact.
void TDataSet::Avisar(TMudancaDataSet Mudanca, int Campo) {
    // AntesGravar passes even with controls off, since Post and Conferir send it right before
    // checking the row, while observers can still change it.
    if (controlesDesligados_ > 0 && Mudanca != TMudancaDataSet::AntesGravar) return;
    // The list is in the order of the numbers; observers added while telling are not told of this change.
    const int ultimo = proximoObservador_;
    // n is the lowest number not yet told, looked up afresh each round. With observers 1, 2 and 5,
    // if 1 removes 2, the search from 2 finds 5.
    for (int n = 0;;) {
        const auto o = std::lower_bound(observadores_.begin(), observadores_.end(), n,
                                        [](const auto& x, int Numero) { return x.first < Numero; });
        if (o == observadores_.end() || o->first >= ultimo) break;
        n = o->first + 1;
        // A copy, because an observer that removes itself would otherwise destroy the function
        // while it runs.
        const TObservadorDataSet observador = o->second;
        observador(Mudanca, Campo);
    }
}

// Rows read in windows: the first window, read again unless it is in memory.
void TDataSet::First() {
    ExigirAtivo();
    CheckBrowseMode();
    if (janelas_ && trecho_.MaisAntes) {
        std::vector<TLinha> lidas = LerJanela("", {}, false, TamanhoJanela);
        // A full window is taken to mean that more rows follow; a shorter one shows that the end
        // was reached.
        const bool maisDepois = lidas.size() == TamanhoJanela;
        Saltar(std::move(lidas), 0, false, maisDepois);
    }
    Posicionar(0);
    bof_ = true;
    eof_ = IsEmpty();
}

// Rows read in windows: the last window, read from the end unless it is in memory.
void TDataSet::Last() {
    ExigirAtivo();
    CheckBrowseMode();
    if (janelas_ && trecho_.MaisDepois) {
        std::vector<TLinha> lidas = LerJanela("", {}, true, TamanhoJanela);
        const size_t lidasN = lidas.size();
        const bool maisAntes = lidasN == TamanhoJanela;
        // Rows before the window are the total less those read: 1050 less 50 gives 1000. The min
        // keeps the unsigned subtraction from wrapping if more rows came than the recorded total;
        // an unknown total leaves this unknown too.
        const std::optional<size_t> antes =
            trecho_.Total ? std::optional<size_t>(*trecho_.Total - std::min(*trecho_.Total, lidasN)) : std::nullopt;
        Saltar(std::move(lidas), antes, maisAntes, false);
    }
    Posicionar(Conhecidas() - 1);
    eof_ = true;
    bof_ = IsEmpty();
}

// At the last row the position stays and only eof_ is set, so a loop that runs until the end still
// handles that row.
void TDataSet::Next() {
    ExigirAtivo();
    CheckBrowseMode();
    if (posicao_ + 1 >= Conhecidas()) LerAdiante();
    // Tested again because LerAdiante may have added rows after the current one.
    if (posicao_ + 1 >= Conhecidas()) {
        eof_ = true;
        return;
    }
    Posicionar(posicao_ + 1);
    bof_ = eof_ = false;
}

void TDataSet::Prior() {
    ExigirAtivo();
    CheckBrowseMode();
    if (posicao_ <= 0) LerAtras();
    // The second test relies on LerAtras having moved posicao_ up when it put rows before the
    // current one.
    if (posicao_ <= 0) {
        bof_ = true;
        return;
    }
    Posicionar(posicao_ - 1);
    bof_ = eof_ = false;
}

void TDataSet::ExigirGravavel(const char* Operacao) const {
    ExigirAtivo();
    if (somenteLeitura_) Falhar(std::string("é somente leitura (") + Operacao + ")");
    if (tabelaGravacao_.empty())
        Falhar(std::string("não pode ser alterado (") + Operacao + "): suas colunas não vêm de uma só tabela");
}

void TDataSet::Edit() {
    if (estado_ == TDataSetState::dsEdit || estado_ == TDataSetState::dsInsert) return;
    ExigirGravavel("Edit");
    if (IsEmpty()) throw EBancoDados("Não há registro para alterar", nome_ + ": não há registro para alterar (Edit)");
    // Cancel puts this copy back, and Alterado compares the row with it.
    copiaEdicao_ = LinhaAtual().Valores;
    estado_ = TDataSetState::dsEdit;
    Avisar(TMudancaDataSet::Estado);
}

void EditarOuIniciar(TDataSet& DataSet) {
    if (DataSet.Editando()) return;
    if (!DataSet.Active()) DataSet.Open();
    if (DataSet.IsEmpty())
        DataSet.Append();
    else
        DataSet.Edit();
}

void TDataSet::NovaLinha(bool NoFim) {
    ExigirGravavel(NoFim ? "Append" : "Insert");
    CheckBrowseMode();
    // A new row follows every row there is: rows read in windows give way to it, those before it read as reached.
    if ((NoFim || IsEmpty()) && janelas_ && trecho_.MaisDepois) Saltar({}, trecho_.Total, true, false);
    TLinha linha;
    linha.Valores.resize(campos_.size());
    linha.Situacao = TSituacaoLinha::Inserida;
    // A new detail row starts with its link field taken from the master, converted to the field's
    // type. Alterado ignores that value.
    if (mestre_ && !campoDetalhe_.empty()) {
        const int i = IndiceCampo(campoDetalhe_);
        if (i >= 0) linha.Valores[i] = NormalizarValor(ValorMestre(), campos_[i], nome_);
    }
    // Stored at the end of linhas_, so the indices already in visiveis_ stay valid; the place
    // shown comes from visiveis_ alone. With three rows and posicao_ 1, Insert shows it at 1 and
    // Append at 3.
    linhas_.push_back(std::move(linha));
    const int onde = NoFim || IsEmpty() ? Conhecidas() : posicao_;
    visiveis_.insert(visiveis_.begin() + onde, linhas_.size() - 1);
    posicao_ = onde;
    // The unsaved row counts in the total at once; Cancel calls Descontar when it takes the row
    // out again.
    if (trecho_.Total) ++*trecho_.Total;
    vista_ = {};
    bof_ = eof_ = false;
    estado_ = TDataSetState::dsInsert;
    Avisar(TMudancaDataSet::Dados);
}

void TDataSet::DefinirRotulo(const std::string& Campo, const std::string& Rotulo) {
    // Keys are kept in lower case, so labels are found whatever the case of the field name.
    rotulos_[LowerCase(Campo)] = Rotulo;
}

const std::string* TDataSet::Rotulo(const std::string& Campo) const {
    const auto r = rotulos_.find(LowerCase(Campo));
    return r != rotulos_.end() ? &r->second : nullptr;
}

void TDataSet::Append() { NovaLinha(true); }

void TDataSet::Insert() { NovaLinha(false); }

void TDataSet::ConferirObrigatorios(const TLinha& Linha) const {
    for (size_t i = 0; i < campos_.size(); ++i) {
        const TFieldDef& c = campos_[i];
        if (!c.Obrigatorio || !TextoVazioOuNulo(Linha.Valores[i])) continue;
        const bool doServidor = c.AutoIncremento || c.PadraoServidor;
        // A value the server fills in may be missing only in a new row, and only as null: a null
        // auto-increment key passes on insert but is refused in an edited row.
        if (doServidor && Linha.Situacao == TSituacaoLinha::Inserida && Linha.Valores[i].isNull()) continue;
        const std::string tecnico = nome_ + ": o campo " + c.Nome + " precisa de um valor";
        if (const std::string* rotulo = Rotulo(c.Nome))
            throw EBancoDados("\"" + *rotulo + "\" precisa de um valor", tecnico);
        throw EBancoDados(tecnico);
    }
}

void TDataSet::ConferirLinha(const TLinha& Linha) const {
    ConferirObrigatorios(Linha);
    for (size_t i = 0; i < campos_.size(); ++i) {
        // New rows may have no originals; the null used instead makes ConferirTamanho treat their
        // values as changed.
        const QVariant original = i < Linha.Originais.size() ? Linha.Originais[i] : QVariant();
        ConferirTamanho(campos_[i], Linha.Valores[i], original, *this);
    }
}

// Makes the checks Post makes on the row, without writing. The edit is tested again after the
// hand-overs and after the observers, since either may have posted or cancelled it.
void TDataSet::Conferir() {
    EntregarPendentes();
    if (!Editando()) return;
    Avisar(TMudancaDataSet::AntesGravar);
    if (Editando()) ConferirLinha(LinhaAtual());
}

bool TDataSet::Alterado() const {
    if (cache_ && UpdatesPending()) return true;
    if (estado_ == TDataSetState::dsEdit) return LinhaAtual().Valores != copiaEdicao_;
    if (estado_ != TDataSetState::dsInsert) return false;
    // The link field filled by NovaLinha does not count as typed, so a new detail row holding
    // nothing else is unchanged.
    const int vinculo = mestre_ && !campoDetalhe_.empty() ? IndiceCampo(campoDetalhe_) : -1;
    const std::vector<QVariant>& valores = LinhaAtual().Valores;
    for (int i = 0; i < static_cast<int>(valores.size()); ++i)
        if (i != vinculo && !valores[i].isNull()) return true;
    return false;
}

// Stops at the first dataset that fails, by its exception. Hand-overs run before Alterado because
// they may change what it compares; unchanged datasets are skipped, so a blank new row is not
// refused for its required fields.
void ConferirAlterados(const std::vector<TDataSet*>& DataSets) {
    for (TDataSet* d : DataSets) {
        if (!d->Active()) continue;
        d->EntregarPendentes();
        if (d->Alterado()) d->Conferir();
    }
}

// Hand-overs and observers run code from outside that may post or cancel, so the editing state is
// demanded again after each. This method leaves that state only once the write has returned, so a
// refused value can still be corrected or cancelled.
void TDataSet::Post() {
    ExigirEdicao();
    EntregarPendentes();
    ExigirEdicao();
    Avisar(TMudancaDataSet::AntesGravar);
    ExigirEdicao();
    RelerSeNaoRelido();
    if (!Editando()) return;  // the row being inserted was stored by the save that failed
    // Taken only after RelerSeNaoRelido, since reading again may replace the rows this reference
    // points into.
    TLinha& linha = LinhaAtual();
    ConferirLinha(linha);
    size_t indice = visiveis_[posicao_];
    const bool nova = linha.Situacao == TSituacaoLinha::Inserida;
    if (cache_) {
        // A row marked Inserida keeps that mark however often it is edited before being applied;
        // otherwise it would pass for a row the server already has.
        if (linha.Situacao == TSituacaoLinha::Lida) linha.Situacao = TSituacaoLinha::Alterada;
    } else {
        if (!GravarNoServidor(linha)) RecusarExcluido();
        // What was just written becomes the base for the next edit, against which ConferirTamanho
        // finds changed values.
        linha.Originais = linha.Valores;
        linha.Mostrados.clear();
        linha.Situacao = TSituacaoLinha::Lida;
    }
    estado_ = TDataSetState::dsBrowse;
    copiaEdicao_.clear();
    // A row begun among rows read in windows follows every row once written, as one begun after them does.
    if (nova && !cache_ && janelas_ && trecho_.MaisDepois) {
        // Moved out first because Saltar replaces the rows in memory; the row then goes back as
        // the only one, at index 0.
        TLinha escrita = std::move(linhas_[indice]);
        const std::optional<size_t> total = trecho_.Total;
        // The total already includes the new row, so one is taken off: with 1001 the window starts
        // after 1000 rows and the written row is number 1001.
        Saltar({}, total ? std::optional<size_t>(*total - std::min<size_t>(*total, 1)) : std::nullopt, true, false);
        linhas_.push_back(std::move(escrita));
        indice = 0;
    }
    // The argument is an index into linhas_, not into visiveis_; posicao_ is read only afterwards,
    // once the visible list has been rebuilt.
    AtualizarVisiveis(static_cast<int>(indice));
    Posicionar(posicao_, true);
}

void TDataSet::Cancel() {
    if (estado_ == TDataSetState::dsEdit) {
        LinhaAtual().Valores = copiaEdicao_;
        LinhaAtual().Mostrados.clear();  // the row shows what it was read again with
    } else if (estado_ == TDataSetState::dsInsert) {
        const size_t indice = visiveis_[posicao_];
        // Erasing shifts the later rows down, so visiveis_ holds stale indices until
        // AtualizarVisiveis rebuilds it; nothing may look up a row in between.
        linhas_.erase(linhas_.begin() + static_cast<long>(indice));
        Descontar();
        estado_ = TDataSetState::dsBrowse;
        AtualizarVisiveis(-1);
        Posicionar(posicao_);
        return;
    } else {
        return;
    }
    estado_ = TDataSetState::dsBrowse;
    copiaEdicao_.clear();
    Avisar(TMudancaDataSet::Dados);
}

// Hand-overs come first, so that an edit they begin or change is posted too. If Post raises, the
// move or command that called this stops with the edit still pending.
void TDataSet::CheckBrowseMode() {
    EntregarPendentes();
    if (estado_ == TDataSetState::dsEdit || estado_ == TDataSetState::dsInsert) Post();
}

void TDataSet::Delete() {
    if (estado_ == TDataSetState::dsInsert) return Cancel();
    ExigirGravavel("Delete");
    // The values typed are given up first, so that the row is deleted from the state it had before
    // the edit.
    if (estado_ == TDataSetState::dsEdit) Cancel();
    if (naoRelido_ && !IsEmpty()) {
        // The row shown is deleted only if the rows read again still hold it as shown.
        const std::vector<QVariant> mostrada = LinhaAtual().Valores;
        // Told to the clerk as it stands; the dataset goes only into the server detail.
        const auto recusar = [this](const std::string& Texto) { throw EBancoDados(Texto, nome_ + ": " + Texto); };
        if (!RelerSeNaoRelido())
            recusar(
                "O registro a excluir não está mais no servidor: talvez a operação anterior, que ficou sem resposta, "
                "o tenha excluído. Os registros foram lidos de novo: confira-os antes de excluir.");
        if (LinhaAtual().Valores != mostrada)
            recusar("O registro a excluir foi alterado em outra estação. Confira-o antes de excluir.");
    }
    if (IsEmpty()) Falhar("não há registro para apagar");
    const size_t indice = visiveis_[posicao_];
    TLinha& linha = linhas_[indice];
    if (!cache_) {
        // True when the caller has no transaction open, so this deletion stands on its own.
        const bool propria = !conexao_->EmTransacao();
        int64_t apagadas = 0;
        // The lock comes before the deletion, and the follow-up step runs only if a row was really
        // deleted.
        const auto apagar = [&] {
            if (travaDaLinha_) travaDaLinha_(true);
            apagadas = ApagarLinha(linha);
            if (apagadas > 0 && aposEscrita_) aposEscrita_();
        };
        try {
            // A lock or follow-up step must succeed or fail together with the deletion, hence a
            // transaction. A lone DELETE needs none, and inside the caller's transaction these
            // steps simply join it.
            if ((travaDaLinha_ || aposEscrita_) && propria)
                EmTransacao(*conexao_, apagar);
            else
                apagar();
        } catch (const EResultadoIncerto& Falha) {
            // The session was lost after the statement was sent, so the row may or may not be
            // gone. Other failures pass straight to the caller, before the row leaves linhas_.
            RelancarExclusaoIncerta(Falha);
        }
        if (propria && apagadas == 0) {
            // Reread before raising, since Falhar ends the method.
            Reler();
            Falhar("o registro a apagar não está mais na tabela " + tabelaGravacao_ +
                   " (foi apagado por outro usuário); a janela mostra o que o servidor guarda");
        }
    } else if (linha.Situacao != TSituacaoLinha::Inserida) {
        // Kept aside with the index it had in linhas_, because the server still holds it. A row
        // inserted under the cache was not sent, so it just disappears.
        apagadas_.push_back(linha);
        apagadas_.back().Lugar = indice;
    }
    linhas_.erase(linhas_.begin() + static_cast<long>(indice));
    Descontar();
    AtualizarVisiveis(-1);
    Posicionar(posicao_);
    eof_ = IsEmpty();
}

// Names are separated by ";" and values pair with them in order: "a;b" with one value raises.
// Returns false when no row matches; an open edit is posted before the search.
bool TDataSet::Locate(std::string_view Campos, const std::vector<QVariant>& Valores) {
    ExigirAtivo();
    CheckBrowseMode();
    std::vector<int> indices;
    for (const std::string& nome : NomesDosCampos(Campos)) {
        const int i = IndiceCampo(nome);
        if (i < 0) Falhar("o campo " + nome + " não existe");
        indices.push_back(i);
    }
    if (indices.size() != Valores.size())
        Falhar("a busca em " + std::string(Campos) + " pede " + std::to_string(indices.size()) + " valores");
    std::vector<QVariant> procurados;
    // Converted to each field's own type, so the search compares values of the same kind as those
    // in the rows.
    for (size_t k = 0; k < indices.size(); ++k)
        procurados.push_back(NormalizarValor(Valores[k], campos_[indices[k]], nome_));
    const int achada = Procurar(indices, procurados);
    if (achada < 0) return false;
    Posicionar(achada);
    bof_ = eof_ = false;
    return true;
}

// If two columns match the name, the first wins. -1 means none, which callers must test before
// indexing with it.
int TDataSet::IndiceCampo(std::string_view Nome) const {
    for (size_t i = 0; i < campos_.size(); ++i)
        if (SameText(campos_[i].Nome, Nome)) return static_cast<int>(i);
    return -1;
}

TField TDataSet::FieldByName(std::string_view Nome) {
    const int i = IndiceCampo(Nome);
    if (i < 0) Falhar("o campo " + std::string(Nome) + " não existe");
    return TField(*this, i);
}

TField TDataSet::Fields(int Indice) {
    if (Indice < 0 || Indice >= FieldCount()) Falhar("não há campo de número " + std::to_string(Indice));
    return TField(*this, Indice);
}

void TDataSet::SetFilter(TFiltroRegistro Filtro) {
    filtro_ = std::move(Filtro);
    // Clears the equality left by an earlier filter, so it cannot stand beside a predicate it does
    // not describe.
    filtroIgual_.reset();
    if (Active() && filtrado_) Reordenar();
}

void TDataSet::SetFilter(const TFiltroIgual& Filtro) {
    // The filter is captured by value because the predicate outlives the argument. The plain field
    // and value are kept as well, as a form that can be read without calling the predicate.
    filtro_ = [Filtro](const TRegistro& R) { return R.Texto(Filtro.Campo) == Filtro.Valor; };
    filtroIgual_ = Filtro;
    if (Active() && filtrado_) Reordenar();
}

void TDataSet::SetFiltered(bool Filtrado) {
    // Setting the same value again returns early, avoiding a post of the open edit and a new read
    // of windowed rows.
    if (filtrado_ == Filtrado) return;
    filtrado_ = Filtrado;
    if (Active()) Reordenar();
}

void TDataSet::SetOrdem(std::vector<TOrdem> Ordem) {
    ordem_ = std::move(Ordem);
    if (Active()) Reordenar();
}

// A new filter or order: rows read in windows are read again as it asks; rows all read are only shown anew.
void TDataSet::Reordenar() {
    CheckBrowseMode();
    if (janelas_) return Reler(false);
    // Passes the current row's index in linhas_, which a new order leaves unchanged, while its
    // place in visiveis_ may move.
    AtualizarVisiveis(IsEmpty() ? -1 : static_cast<int>(visiveis_[posicao_]));
    Posicionar(posicao_);
}

void TDataSet::SetCachedUpdates(bool Cache) {
    // Without the cache nothing would apply the marked rows later, so it cannot be switched off
    // while some remain.
    if (!Cache && UpdatesPending()) Falhar("há alterações pendentes; aplique-as ou cancele-as antes");
    cache_ = Cache;
    if (Active() && cache_ && janelas_) Reordenar();  // cached changes need every row in memory
}

bool TDataSet::UpdatesPending() const {
    // Deleted rows have left linhas_, so their list is checked separately. A new row still being
    // typed is already marked Inserida and counts as pending.
    if (!apagadas_.empty()) return true;
    return std::any_of(linhas_.begin(), linhas_.end(),
                       [](const TLinha& l) { return l.Situacao != TSituacaoLinha::Lida; });
}
