#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QVariant>

#include "platform/db/ConexaoBanco.h"
#include "platform/db/EsquemaTabela.h"
#include "platform/db/LinhaExcluida.h"
#include "platform/db/SelectSimples.h"
#include "platform/rtl/DateTime.h"

// Datasets over a TConexaoBanco: the rows of one table (TTable) or of one SQL text (TQuery), with a current row, a
// state (browse, edit, insert) and fields addressed by name. A table, or a query that reads one table (TSelectSimples:
// "SELECT * FROM t" or a list of its columns, with a condition of its own and an ORDER BY), is read in windows of rows
// as they are shown or used, in the dataset's order (its SetOrdem, else the text's ORDER BY, then the table's primary
// key): opening reads the first window; a move past the rows in memory reads the next window from the last row read
// (by its order values, not by counting); First, Last and a search read the window they land on. The text's
// condition, the link to a master and a filter's server form go with every statement. Nothing is counted for the
// moves and searches themselves: RecordCount counts the rows once per open (then carried through the dataset's own
// inserts and deletes, and through Refresh), and RecNo, after a window was read away from the first, counts the rows
// before it once; a grid asks for both. Memory holds a few windows around the current row, and a grid's view of other
// rows, not the table. A filter or an order that only the client can apply, or cached updates, read every row as
// before. Changes are written back row by row through statements whose values are all bound parameters and whose
// identifiers are backquoted; nothing from outside is ever pasted into SQL. Every failure raises EBancoDados naming the
// dataset and, where there is one, the field or column.
//
// A dataset keeps a raw pointer to its connection, which must outlive it; a detail keeps one to its master, and
// the two unlink themselves when either is destroyed. Used from the thread of the connection.

class TDataSet;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// A declared field: the column it shows, its kind, the characters of a string and whether it demands a value.
struct TFieldDef {
    std::string Nome;
    TTipoCampo Tipo = TTipoCampo::ftString;
    int Tamanho = 0;
    bool Obrigatorio = false;
    bool AutoIncremento = false;  // a null value on insert is left to the server, which numbers the row
    bool PadraoServidor = false;  // a null value on insert is left to the column's default, read back after it
    TFormaTexto Forma = nullptr;  // the form a string field stores what it takes in (TLinhaEsquema::Forma)
};

// The declared fields of a schema table, every column in its order; a column whose default the server computes
// (an expression such as current_timestamp(), not a literal) is filled by the server.
std::vector<TFieldDef> CamposDeclarados(const TTabelaEsquema& Tabela);

// One field of the current row. Reading works in any open state; writing only in edit or insert state.
// Dates and times travel as TDateTime (0 for a null one); a string field is UTF-8.
class TField {
public:
    TField(TDataSet& DataSet, int Indice) : dataSet_(&DataSet), indice_(Indice) {}

    const TFieldDef& Def() const;
    const std::string& FieldName() const { return Def().Nome; }

    QVariant Value() const;
    void SetValue(const QVariant& Valor);
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    std::string AsString() const;
    int64_t AsInteger() const;
    double AsFloat() const;
    TDateTime AsDateTime() const;
    void SetAsString(std::string_view Valor);
    void SetAsInteger(int64_t Valor);
    void SetAsFloat(double Valor);
    void SetAsDateTime(TDateTime Valor);

private:
    TDataSet* dataSet_;
    int indice_;
};

// A read-only view of one row, handed to filter predicates.
class TRegistro {
public:
    TRegistro(const TDataSet& DataSet, const std::vector<QVariant>& Valores) : dataSet_(DataSet), valores_(Valores) {}
    QVariant Valor(std::string_view Campo) const;
    std::string Texto(std::string_view Campo) const;

private:
    const TDataSet& dataSet_;
    const std::vector<QVariant>& valores_;
};

using TFiltroRegistro = std::function<bool(const TRegistro&)>;

// A filter the server can apply as well: the rows whose text field holds exactly Valor (a null one as "").
struct TFiltroIgual {
    std::string Campo;
    std::string Valor;
};

// What the observers of a dataset (data-aware controls) are told.
enum class TMudancaDataSet {
    Dados,        // opened, closed, moved, read again, posted, cancelled: the current row is to be shown anew
    Estado,       // editing began on the current row
    Campo,        // one field of the current row took a value (its index comes with it)
    AntesGravar,  // a post is about to check and write the row: what the controls hold is to be handed over now
};
using TObservadorDataSet = std::function<void(TMudancaDataSet Mudanca, int Campo)>;

// One key of the client-side order.
struct TOrdem {
    std::string Campo;
    bool Descendente = false;
};

class TDataSet {
public:
    TDataSet(std::string Nome, TConexaoBanco& Conexao);
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    const std::string& Name() const { return nome_; }
    TConexaoBanco& Conexao() const { return *conexao_; }

    // The declared fields. Without them the fields are the columns the statement returns; with them, opening fails
    // naming the first declared field whose column the result lacks.
    void DefinirCampos(std::vector<TFieldDef> Campos);
    bool CamposDefinidos() const { return camposDeclarados_; }

    // The caption a window shows for a column (named in any case); it stays while the dataset lives. A missing or
    // malformed value of a captioned column is reported by the caption alone ("\"Serie\" precisa de um valor"),
    // the exception's TextoServidor keeping the dataset's and the column's names for the log.
    void DefinirRotulo(const std::string& Campo, const std::string& Rotulo);
    // The caption of the column, or null.
    const std::string* Rotulo(const std::string& Campo) const;

    void Open();
    void Close();
    // Reads the rows again and returns to the same row (by key) when it is still there.
    void Refresh();
    // For a window that shows what the server holds when it is shown and at its "Atualizar": opens the dataset, or
    // reads its rows again as Refresh does, unless it or a detail holds a row being edited or inserted, or cached
    // updates not applied: those stay as typed, over the rows as they were read, and false says so.
    bool AbrirOuReler();
    // Locate over the rows the server holds now: a row not among those read (stored by another station since they
    // were read) is looked for again after AbrirOuReler reads them.
    bool LocateNoServidor(std::string_view Campos, const std::vector<QVariant>& Valores);
    bool Active() const { return estado_ != TDataSetState::dsInactive; }
    TDataSetState State() const { return estado_; }
    // In edit or insert state: a row is being changed and not yet posted.
    bool Editando() const { return estado_ == TDataSetState::dsEdit || estado_ == TDataSetState::dsInsert; }

    // Navigation. Moving away from a row in edit or insert state posts it first.
    void First();
    void Prior();
    void Next();
    void Last();
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    // The rows there are: for rows read in windows, counted on the server once per open (carried afterwards).
    int RecordCount() const;
    // 1-based; 0 when there is no row. For rows read in windows, the rows before those in memory are counted on the
    // server once, when a window was read away from the first.
    int RecNo() const;
    bool IsEmpty() const { return visiveis_.empty(); }
    // Whether RecordCount and RecNo answer without a statement to the server.
    bool ContagensConhecidas() const;

    // Editing. Edit needs a current row: on an empty dataset it refuses ("Não há registro para alterar") and makes
    // no row, so that editing never leaves a blank row behind (EditarOuIniciar begins one where a new row is meant).
    // Post checks the fields that demand a value (a null or empty text fails naming the field) and writes the row,
    // unless updates are cached. Delete removes the current row.
    // Outside a transaction of the caller, a post writes in a transaction of its own. A failed post leaves the row
    // as typed. When the link is lost after its COMMIT was sent (EResultadoIncerto), the rows are read again keeping
    // what is typed, as RelerSeNaoRelido reads them (a new row found stored is shown as stored), or, the server out of
    // reach, stay as they were, marked as not read again; the failure goes on saying which. A delete whose outcome
    // the lost link left unknown reads the rows again the same way: the row still stored, the dataset stays on it;
    // gone, or the server out of reach, the rows stay as they were, the row shown, marked as not read again, and the
    // next delete deletes it only when the rows read again still hold it (by its key) as shown, else refuses.
    // A delete outside a transaction of the caller that finds the row gone refuses, and reads the rows again.
    void Edit();
    void Append();
    void Insert();
    void Post();
    void Cancel();
    void Delete();
    // Hands over what bound controls hold (EntregarPendentes), then posts a pending edit or insert; posts nothing in
    // browse state.
    void CheckBrowseMode();
    // Hands over what bound controls hold and checks a pending edit or insert as a post would (values demanded,
    // texts within their columns), throwing the same refusal; writes nothing and leaves the row as it is. A save
    // that posts several datasets checks them all first, so that a refusal stops it before anything is written.
    void Conferir();
    // Whether the dataset holds values not stored: a row being edited with a value other than it had when editing
    // began, a row being inserted with a value besides its link to the master, or cached updates not applied.
    // What bound controls hold and have not handed over is not seen (EntregarPendentes first).
    bool Alterado() const;

    // Moves to the visible row of that 1-based number (clamped to the rows there are), as navigation does; a row far
    // from those in memory is read with its window by its position.
    void SetRecNo(int Numero);
    // A value of a visible row (0-based) without moving to it; null outside the rows or fields. A row outside those in
    // memory is read with a window of its own (as a grid shows them), kept apart from the current row's.
    QVariant ValorNaLinha(int Linha, int Campo) const;
    // A field of the current row as the table holds it, whatever an edit typed over it since (the key its row is
    // written back by); the value typed for a row not yet written, null when there is no row.
    QVariant ValorGravado(std::string_view Campo);
    // The same as the window showed it when the typing began: for a row being edited that RelerSeNaoRelido read again
    // (a failed save had left it not read again), keeping what was typed, the value it held as read before, until it
    // is posted or its edit cancelled; ValorGravado otherwise. A write's lock (SetTravaDaLinha) tells by it what the
    // clerk typed over.
    QVariant ValorMostrado(std::string_view Campo);

    // Observers are told after every change they can show and before every post. An observer may read the
    // dataset and set fields from AntesGravar, but must not close or move it. Observar returns the number that
    // DeixarDeObservar takes; an observer removed while others are being told is not called any more.
    int Observar(TObservadorDataSet Observador);
    void DeixarDeObservar(int Numero);
    // A bound control that can hold typed text without having handed it to the dataset (a grid's open cell editor)
    // registers how to hand it over: into the row it was typed into, which may put the dataset into editing or move it
    // there; a text the field refuses throws, and the action that asked does nothing. Every post, move, read again
    // and apply runs these first, also with the controls off; one that runs while they are running is not asked
    // again. AoEntregar returns the number that DeixarDeEntregar takes.
    int AoEntregar(std::function<void()> Entregar);
    void DeixarDeEntregar(int Numero);
    void EntregarPendentes();
    // While the controls are off (the calls nest), observers are told only before posts; the details still follow
    // the master. Turning them back on tells the observers once that everything changed. For long runs of moves
    // and posts by code, such as an import.
    void DisableControls() { ++controlesDesligados_; }
    void EnableControls();

    // Exact, case-sensitive search among the visible rows from the first, on one field or several separated by
    // ";" ("movimento;NOTAFISCAL;ESPECIENOTA") with one value each. Moves to the row found; returns false and stays
    // where it was otherwise. Rows read in windows are searched on the server, in the dataset's order, whatever the
    // fields' kinds: the server's candidates hold every row the exact comparison can take (a text compared loosely, a
    // real number within a small range of the value, a date by its day), each compared here as read; only the window
    // of the row found is read.
    bool Locate(std::string_view Campos, const std::vector<QVariant>& Valores);

    // Fields of the current row.
    int FieldCount() const { return static_cast<int>(campos_.size()); }
    TField FieldByName(std::string_view Nome);
    TField Fields(int Indice);
    int IndiceCampo(std::string_view Nome) const;  // -1 when there is none
    const std::vector<TFieldDef>& FieldDefs() const { return campos_; }

    // Client-side filter over the rows read: only while Filtered is on, and only with a predicate set (without
    // one every row passes). A TFiltroIgual also goes to the server, so that the rows stay read in windows: as a
    // comparison an index of its column serves, with the exact one beside it.
    void SetFilter(TFiltroRegistro Filtro);
    void SetFilter(const TFiltroIgual& Filtro);
    void SetFiltered(bool Filtrado);
    bool Filtered() const { return filtrado_; }

    // Order of the rows: for rows read in windows, the server's (its collation for texts, nulls first), ties by the
    // key; for rows read whole, the client's, kept after every read and post.
    void SetOrdem(std::vector<TOrdem> Ordem);
    const std::vector<TOrdem>& Ordem() const { return ordem_; }

    // Master/detail: only rows whose CampoDetalhe equals the master's CampoMestre in the master's current row, read
    // again as the master moves or posts; a new row takes the master's value. A move of the master posts a pending
    // edit or insert of the detail and brings it to its first row. A post that keeps the master's value posts the
    // detail's edit or insert and keeps it on the same row (by its key) after reading it again, or, where
    // SetInclusaoMantidaNoPostDoMestre asks, leaves a row being inserted as it is, unposted. A null Mestre detaches
    // the dataset.
    void SetMaster(TDataSet* Mestre, std::string CampoDetalhe = "", std::string CampoMestre = "");
    TDataSet* Master() const { return mestre_; }
    // For a detail whose table only it changes while the master posts (a record's own lines): a post of the master
    // reads its rows again only when the post changed the master's value from the one they were read for.
    void SetMantidoNoPostDoMestre(bool Mantido) { mantidoNoPostDoMestre_ = Mantido; }
    // For a detail whose rows the clerk begins in a grid while other controls save the master (a movement's
    // instalments): a post of the master that keeps its value leaves a row being inserted unposted and current.
    void SetInclusaoMantidaNoPostDoMestre(bool Mantida) { inclusaoMantidaNoPostDoMestre_ = Mantida; }

    void SetReadOnly(bool SomenteLeitura) { somenteLeitura_ = SomenteLeitura; }
    bool ReadOnly() const { return somenteLeitura_; }

    // Cached updates: posts and deletes stay in memory until ApplyUpdates writes them in order (inside a
    // transaction when the connection has none open) or CancelUpdates drops them. When the reply to that
    // transaction's COMMIT is lost (EResultadoIncerto), a row it wrote is looked for on the server: stored, the
    // changes are dropped and the rows read again; not stored, they stay pending; the server out of reach, they stay
    // as typed (NaoRelido) and the next ApplyUpdates looks first, writing nothing when they were stored. A new row
    // found by its key counts as stored only when it holds what was typed (another station may have stored that key
    // since); else it is written again and meets that row as a repeated key. An apply that fails, or is left
    // undecided, puts the rows its deletes took back in view, no longer pending, on the row shown (DevolverApagadas);
    // deletes alone are then decided as a delete of its own is (RelancarExclusaoIncerta).
    void SetCachedUpdates(bool Cache);
    // A new row takes its Coluna (and the columns Copias) from Numerar when it is written, inside the transaction that
    // writes it, whatever it showed while typed: a code taken there is one no other station takes. A failed write
    // leaves the row as typed.
    void SetNumeracao(const std::string& Coluna, std::function<int64_t()> Numerar,
                      const std::vector<std::string>& Copias = {});
    bool CachedUpdates() const { return cache_; }
    bool UpdatesPending() const;
    void ApplyUpdates();
    void CancelUpdates();

    // A save whose transaction failed leaves the rows in memory unlike the server's, and a lost link may keep them
    // from being read again at once. GuardarMemoria, taken before the save, holds the rows in memory, the current
    // row and what is being typed in it; VoltarSemReler puts them back after the failed save when they could not be
    // read again, and marks the dataset as not read again (NaoRelido): the controls show the rows as they were
    // before the save, the typing pending, and the details are not read; a dataset closed then is closed again.
    // RelerSeNaoRelido, which every post and delete runs first, then reads the rows again while keeping what is typed:
    // a row being inserted comes back as typed (unless the failed save stored it after all: the server holds what was
    // typed under the key that save gave it, which another station may have taken since), a row being edited takes the
    // fields changed in it over the row as now stored. When that read fails, so does the write, and nothing is written;
    // reading the rows (Open, Refresh) or closing ends the mark. The rows read again stand on the row the dataset stood
    // on, found by its key (by every field without one). A row being edited that is no longer among them is refused;
    // for a row merely shown it returns false, the dataset then standing where a Refresh leaves it, and the caller
    // refuses the write meant for that row: it never falls on another.
    class TMemoria;
    TMemoria GuardarMemoria();
    void VoltarSemReler(TMemoria Memoria);
    bool NaoRelido() const { return naoRelido_ || cacheEnviado_; }
    bool RelerSeNaoRelido();

    // How the clerk knows a row, from its stored values (those typed, for a row not yet written): what names it when a
    // save finds it gone. Without a namer: "O REGISTRO".
    void NomearRegistros(std::function<TNomeRegistro(const TRegistro&)> Nomear) { nomear_ = std::move(Nomear); }
    TNomeRegistro NomeDoAtual() const;
    // A post or apply whose row the server no longer holds (an UPDATE that finds no row by its key, or a row being
    // edited not among the rows read again after a failed run) is refused through this, as a save that found the
    // current row gone must be: what was typed in the row is kept in the refusal, the edit cancelled, the row dropped
    // and the rows read again (the other cached changes staying pending), and ELinhaExcluida raised naming the row.
    // The dataset never stays in edit on a row that is gone. When the rows cannot be read again, they are marked as
    // not read again (NaoRelido).
    [[noreturn]] void RecusarExcluido(bool NaoRelido = false);
    // Begins a new row (Append) holding what a refused save typed (ELinhaExcluida::Digitado), save the columns the
    // server numbers or fills (declared AutoIncremento or PadraoServidor) and the link to the master, which the new
    // row takes as any new row does.
    void IncluirDigitado(const std::vector<QVariant>& Digitado);

    // Inside a transaction of the caller: locks the current row on the server by its key (by every field without
    // one) until the transaction ends, and returns whether the server still holds it; a row being inserted holds
    // nothing to lock, and counts as held.
    bool TravarAtual();
    // Inside a transaction of the caller: locks the current row as TravarAtual does, and the rows of its open details
    // whose link the server applies (a table's), and returns whether the server holds them as they were read,
    // whatever is typed over them since: the current row with every column as read, and each such detail's rows of
    // the link they were read for, all of them and no other, each with every column as read (a detail's rows not
    // read yet are read first). A row being inserted counts as read; a row gone counts as changed. For a road that
    // acts on the record the clerk saw (a document made from it) and refuses when another station changed it since.
    // Without ComDetalhes only the current row is locked and compared. The current row's columns Derivados (values the
    // server derives from other rows inside the transaction of a write, taken by the window once it commits:
    // TomarGravados) are not compared.
    bool TravarComoLido(bool ComDetalhes = true, const std::vector<std::string>& Derivados = {});
    // Inside a transaction of the caller: writes the fields Campos of the current row, as it holds them now, and only
    // them, to the row the server stores (by its key; Travar first), whatever else is typed in the row, which stays
    // typed and unwritten; the fields then count as read with those values. False when the server no longer holds
    // the row. A row not yet written is refused.
    bool GravarCampos(const std::vector<std::string>& Campos);
    // What a row depends on, locked before the row itself: every post and delete written at once (Escrita true), and
    // TravarAtual (false), run Travar first, inside the transaction that writes or locks the row (a delete outside a
    // transaction of the caller then runs in one of its own). Travar locks, in the program's one lock order, the rows
    // the current row belongs to, and before a write the row itself; it refuses the write by raising, and nothing is
    // written then.
    void SetTravaDaLinha(std::function<void(bool Escrita)> Travar) { travaDaLinha_ = std::move(Travar); }
    // What a written row leads to on the server besides itself (values other rows derive from it), run inside the
    // transaction that writes the row, right after it: every post and delete written at once, and GravarCampos. A
    // failure there undoes the write with it, as a failure of the write itself does.
    void SetAposEscrita(std::function<void()> Derivar) { aposEscrita_ = std::move(Derivar); }
    // For columns the server changed by other means than this dataset (values derived from other rows, written in
    // the transaction of a write): the row of key Chave (the key's values, in its order), when it is among those read,
    // takes Valores as read. A column typed over in the row being edited keeps what was typed, unless SobreODigitado
    // (the row being posted, whose typing the transaction wrote before the derived values).
    void TomarGravados(const std::vector<QVariant>& Chave, const std::vector<std::pair<std::string, QVariant>>& Valores,
                       bool SobreODigitado = false);
    // The fields of the current row typed and not stored, those a post of it would write: in a stored row being edited
    // those whose value is not the one read, in a row not yet stored those given a value (its link to the master
    // aside); none in browse state.
    std::vector<std::string> CamposDigitados() const;

    // Rows are written back by the table's primary key; with this on, or on a table without one, by every field
    // with LIMIT 1.
    void SetWhereAll(bool TodasColunas) { todasColunas_ = TodasColunas; }

    // The rows of one window read from the server at a time.
    static constexpr int TamanhoJanela = 200;
    // Whether the rows are read in windows (some may not have been read yet).
    bool LidoEmJanelas() const { return janelas_; }
    // The rows held in memory: those around the current row and those a grid's view showed.
    size_t LinhasNaMemoria() const { return linhas_.size() + vista_.Linhas.size(); }

    // The table changes are written to: the dataset's table, or for a query the one table its columns come from
    // (empty when there is none; the query cannot then be changed).
    const std::string& UpdateTable() const { return tabelaGravacao_; }

protected:
    // The SELECT that reads the rows and its values; CondicaoDetalhe is a WHERE condition on the link column
    // whose value comes last, or empty.
    virtual std::string TextoLeitura(const std::string& CondicaoDetalhe) const = 0;
    virtual std::vector<QVariant> ValoresLeitura() const { return {}; }
    // The table named by the dataset itself, or empty for a query.
    virtual std::string TabelaPropria() const { return {}; }
    // Whether a detail's link goes into the SELECT (a table) or is checked over the rows read (a query).
    virtual bool VinculoNoServidor() const { return false; }
    // The text when it reads one table's rows as they stand (read in windows when the table has a primary key); none
    // when it does more.
    virtual std::optional<TSelectSimples> LeituraSimples() const { return std::nullopt; }
    [[noreturn]] void Falhar(const std::string& Texto) const;

private:
    friend class TField;
    friend class TRegistro;
    enum class TSituacaoLinha { Lida, Alterada, Inserida };
    struct TLinha {
        std::vector<QVariant> Valores;
        std::vector<QVariant> Originais;  // as read from the table; empty for a row not yet written
        std::vector<QVariant> Mostrados;  // as read before RelerSeNaoRelido read it again under an edit (ValorMostrado)
        TSituacaoLinha Situacao = TSituacaoLinha::Lida;
        size_t Lugar = 0;  // a delete waiting for ApplyUpdates: where the row stood among the rows
        // Read in a window: its values of the window's order as the server gave them, from which the next window is
        // read; empty for a row written here after the window was read.
        std::vector<QVariant> Ordem;
    };

    // Reading (DataSetLeitura.cpp). Rows read from the server are read again: the mark of NaoRelido ends. Em: rows
    // read in windows are read from the row of those order values.
    void LerLinhas(const std::vector<QVariant>* Em = nullptr);
    void LerLinhasDoServidor(const std::vector<QVariant>* Em);
    // Whether it or a detail holds a row being edited or inserted, or cached updates not applied, once what bound
    // controls hold is handed over (EntregarPendentes).
    bool ComDigitacao();
    void DefinirTabelaGravacao(const TResultadoConsulta& Resultado);
    void MontarCampos(const TResultadoConsulta& Resultado, std::vector<int>& Mapa);
    std::vector<int> MapaColunas(const TResultadoConsulta& Resultado) const;
    TLinha LinhaLida(const std::vector<QVariant>& Lida, const std::vector<int>& Mapa) const;
    void DescobrirChave();
    void AtualizarVisiveis(int LinhaAtual);
    bool Passa(const TLinha& Linha) const;
    void MestreMoveu(bool MestreGravou);
    void AvisarDetalhes(bool MestreGravou = false);
    bool PassaVinculo(const TLinha& Linha) const;
    QVariant ValorMestre() const;

    // Reading in windows (DataSetJanelas.cpp). linhas_ holds a stretch of the rows in the window's order, rows begun
    // here after them; trecho_ says what lies around it.
    const std::vector<std::string>& ColunasChave(const std::string& Tabela);
    bool PodeLerEmJanelas() const;
    void DefinirOrdemJanelas();
    std::string CondicaoJanelas(std::vector<QVariant>& Valores) const;
    // The rows after (Depois) or before the row of order values Ordem in the window's order, and that row too when
    // Inclusive: a comparison an index of the order serves.
    std::string CondicaoPosicao(const std::vector<QVariant>& Ordem, bool Depois, bool Inclusive,
                                std::vector<QVariant>& Valores) const;
    // Up to Quantas rows of the dataset's, those where Posicao (with its values) holds when given, from the first in
    // the window's order (from the last when Inversa, returned in the window's order all the same), Pular skipped.
    TResultadoConsulta LerJanelaBruta(const std::string& Posicao, std::vector<QVariant> Valores, bool Inversa,
                                      size_t Quantas, size_t Pular = 0) const;
    std::vector<TLinha> LinhasDaJanela(const TResultadoConsulta& Resultado) const;
    std::vector<TLinha> LerJanela(const std::string& Posicao, std::vector<QVariant> Valores, bool Inversa,
                                  size_t Quantas, size_t Pular = 0) const;
    // Opens in windows: the first window, or the one from the row of order values Em.
    void AbrirJanelas(const std::vector<QVariant>* Em = nullptr);
    // The window after the stretch, or before it (the current row keeps its place); false when there is none.
    bool LerAdiante();
    bool LerAtras();
    // The window beyond the stretch's first or last row of the server (Depois), which then bounds it.
    std::vector<TLinha> LerAlem(bool Depois);
    int IndiceAtual() const;  // the current row's index into linhas_, -1 when there is none
    // The rows in memory become Lidas, a stretch from the row of absolute position Antes (when known), on its first.
    void Saltar(std::vector<TLinha> Lidas, std::optional<size_t> Antes, bool MaisAntes, bool MaisDepois);
    // The window from the row of order values Ordem; the row's position in the new stretch, -1 when it is gone.
    int SaltarPara(const std::vector<QVariant>& Ordem);
    // The rows of absolute positions [Inicio, Inicio + TamanhoJanela), read by their positions.
    std::vector<TLinha> LerNaPosicao(size_t Inicio) const;
    void IrParaPosicao(size_t Posicao);
    // Drops rows far from the current one when the stretch has grown past a few windows.
    void LimitarMemoria();
    // Every row of the dataset's into memory (a detail compared with the server).
    void LerTodas();
    bool TemForaDaMemoria() const { return janelas_ && (trecho_.MaisAntes || trecho_.MaisDepois); }
    // The rows before the stretch, and every visible row, counted on the server once when not known.
    size_t Antes() const;
    size_t Total() const;
    size_t Contar(const std::string& Posicao, std::vector<QVariant> Valores) const;
    // The row of absolute position Linha outside the stretch, read with a window of its own (vista_); null when the
    // server has none there.
    const TLinha* LinhaDaVista(size_t Linha) const;
    // The visible row whose order values are Ordem, or -1.
    int ProcurarOrdem(const std::vector<QVariant>& Ordem) const;
    // Rows read that repeat a row begun here and since written (by its key) are dropped.
    void SemRepetidas(std::vector<TLinha>& Lidas) const;
    int Conhecidas() const { return static_cast<int>(visiveis_.size()); }
    // A row of the dataset's gone from memory by its own doing (a delete, an insert cancelled): one fewer counted.
    void Descontar();
    bool NoPrimeiro() const;
    // Reads the rows again and returns to the same row (by key) when it is still there: rows read in windows from
    // that row, where the stretch stood (NoLugar), else from the first.
    void Reler(bool NoLugar = true);
    // After a write whose COMMIT the lost link left undecided: the rows are read again as RelerSeNaoRelido reads them
    // (returning what it returns); when that fails they are put back as they were (VoltarSemReler) and Falha is raised
    // on with SeNaoRelido added (TextoNaoRelido after a save, TextoExclusaoNaoRelida after a delete).
    bool RelerAposIncerto(const EResultadoIncerto& Falha, const char* SeNaoRelido);
    // The same after a delete: the row deleted no longer stored, the rows stay as they were (VoltarSemReler).
    [[noreturn]] void RelancarExclusaoIncerta(const EResultadoIncerto& Falha);
    // After a write whose COMMIT the lost link left undecided (Enviada: the key a new row was sent with): the rows
    // stay as they were, what is typed included, marked as not read again, and are read again at once as
    // RelerSeNaoRelido reads them; when that fails (the server out of reach, or a detail that cannot follow), they
    // are put back as they were (VoltarSemReler). Raises Falha on with what the window now shows.
    [[noreturn]] void RelancarIncerto(const EResultadoIncerto& Falha,
                                      const std::optional<std::vector<QVariant>>& Enviada);
    TMemoria Memoria() const;
    // The same for cached updates, which stay pending: a row the undecided transaction wrote (the copy Gravadas,
    // with the keys the server gave), looked for on the server, tells whether it stored them all; until it is read
    // they stay as typed, decided before the next apply writes anything.
    struct TCacheEnviado {
        std::string Condicao;
        std::vector<QVariant> Valores;
        bool GravadoSeAchado = true;
        std::vector<QVariant> Digitada;  // a new row found by its key alone: what was typed into it
    };
    [[noreturn]] void RelancarCacheIncerto(const EResultadoIncerto& Falha, std::vector<TLinha> Gravadas);
    std::optional<TCacheEnviado> TestemunhaCache(const std::vector<TLinha>& Gravadas) const;
    // Whether the undecided transaction was stored: the changes are then taken as stored (as Gravadas, when given,
    // or dropped) and the rows read again.
    bool DecidirCacheEnviado(std::vector<TLinha>* Gravadas = nullptr);
    // The rows an apply wrote (with the keys the server gave) become the rows as read.
    void AceitarGravadas(std::vector<TLinha> Gravadas);
    // An apply that failed, or whose COMMIT was left undecided, deleted nothing the window knows of: the rows its
    // deletes took go back where they stood, no longer pending, the dataset on the first of them (the row shown when
    // the clerk began deleting), so that the next delete acts on that row alone.
    void DevolverApagadas();
    // The rows whose deletes an undecided apply sent are read again as after a delete of its own
    // (RelancarExclusaoIncerta); false when the apply wrote more than deletes.
    bool SoExclusoesPendentes() const;
    void Reordenar();
    // Searching (DataSetBusca.cpp): the visible position of the first row holding the values, its window read from
    // the server when it is not in memory (the stretch then moves there); -1 when there is none.
    int Procurar(const std::vector<int>& Indices, const std::vector<QVariant>& Procurados);
    static bool Contem(const TLinha& Linha, const std::vector<int>& Indices, const std::vector<QVariant>& Procurados);
    int ProcurarNasLidas(const std::vector<int>& Indices, const std::vector<QVariant>& Procurados) const;
    // A condition taking every row whose field Campo the client would find equal to Valor.
    std::string CondicaoCandidata(int Campo, const QVariant& Valor, std::vector<QVariant>& Valores) const;
    std::vector<QVariant> IdentidadeAtual() const;
    // Whether a stored row holds what was typed into a row being inserted (Digitada), found by the key its save sent.
    bool ComODigitado(const std::vector<QVariant>& Guardada, const std::vector<QVariant>& Digitada) const;

    // Rows compared with the server's (DataSetComoLido.cpp): the rows of the dataset's table that Condicao (with
    // Valores) selects, read as the dataset reads its rows and locked.
    std::vector<std::vector<QVariant>> LinhasTravadas(const std::string& Condicao,
                                                      const std::vector<QVariant>& Valores);
    bool DetalheComoLido();

    // Writing (DataSetGravacao.cpp).
    bool GravarNoServidor(TLinha& Linha);  // false: as GravarLinha
    bool GravarLinha(TLinha& Linha);       // false: the row written back is no longer stored
    // UPDATE of the columns Colunas of the row by its key (CondicaoLinha); false when the server no longer holds it.
    bool AtualizarColunas(const TLinha& Linha, const std::vector<int>& Colunas);
    [[noreturn]] void RecusarLinhaExcluida(size_t Indice, bool NaoRelido);
    TNomeRegistro NomeDaLinha(const TLinha& Linha) const;
    void LerPadroesServidor(TLinha& Linha);
    int64_t ApagarLinha(const TLinha& Linha);  // the rows deleted
    std::string CondicaoLinha(const TLinha& Linha, std::vector<QVariant>& Valores) const;
    void ExigirGravavel(const char* Operacao) const;
    void ConferirObrigatorios(const TLinha& Linha) const;
    void ConferirLinha(const TLinha& Linha) const;

    void ExigirAtivo() const;
    void ExigirEdicao() const;
    TLinha& LinhaAtual();
    const TLinha& LinhaAtual() const;
    void Posicionar(int Posicao, bool Gravou = false);
    void NovaLinha(bool NoFim);
    void Avisar(TMudancaDataSet Mudanca, int Campo = -1);

    std::string nome_;
    TConexaoBanco* conexao_;
    std::map<std::string, std::string> rotulos_;  // by column name in lower case
    std::vector<TFieldDef> campos_;
    bool camposDeclarados_ = false;
    TDataSetState estado_ = TDataSetState::dsInactive;

    std::vector<TLinha> linhas_;
    std::vector<TLinha> apagadas_;  // deletes waiting for ApplyUpdates
    std::vector<size_t> visiveis_;  // indices into linhas_, filtered and ordered
    int posicao_ = -1;              // index into visiveis_
    bool bof_ = true, eof_ = true;
    std::vector<QVariant> copiaEdicao_;  // the row's values when Edit began

    TFiltroRegistro filtro_;
    std::optional<TFiltroIgual> filtroIgual_;  // the filter's server form, when it has one
    bool filtrado_ = false;
    bool janelas_ = false;                    // read in windows: rows may stand outside memory
    std::optional<TSelectSimples> simples_;   // what the text reads, when it reads one table's rows
    std::vector<TColunaOrdem> ordemJanelas_;  // the order windows are read in, the key's columns last
    // What stands around the rows in memory read in windows.
    struct TTrecho {
        bool MaisAntes = false, MaisDepois = false;  // rows of the server may stand before, after them
        // The order values of the first and last rows of the server read into the stretch (empty: from the end, from
        // the start).
        std::vector<QVariant> Inicio, Fim;
        std::optional<size_t> Antes;  // the visible rows before the stretch, once known
        std::optional<size_t> Total;  // every visible row, once known; carried through the dataset's own changes
    };
    mutable TTrecho trecho_;  // counted when first asked for, through const readers (a grid) as well
    // Rows a grid showed away from the stretch, from absolute position Inicio.
    struct TVista {
        size_t Inicio = 0;
        std::vector<TLinha> Linhas;
    };
    mutable TVista vista_;
    std::string tabelaChave_;  // the table whose key columns are known, and those columns
    std::vector<std::string> colunasChave_;
    std::vector<TOrdem> ordem_;
    TDataSet* mestre_ = nullptr;
    std::string campoDetalhe_, campoMestre_;
    std::optional<QVariant> vinculoLido_;  // the master's value the rows were last read for
    bool mantidoNoPostDoMestre_ = false;
    bool inclusaoMantidaNoPostDoMestre_ = false;
    std::vector<TDataSet*> detalhes_;
    std::function<TNomeRegistro(const TRegistro&)> nomear_;
    bool somenteLeitura_ = false;
    bool cache_ = false;
    bool todasColunas_ = false;
    std::string tabelaGravacao_;
    std::vector<int> chave_;  // indices of the key fields; empty: rows are found by every field
    std::vector<std::pair<int, TObservadorDataSet>> observadores_;
    std::vector<std::pair<int, std::function<void()>>> entregas_;
    bool entregando_ = false;
    int proximoObservador_ = 1;
    int controlesDesligados_ = 0;
    bool naoRelido_ = false;
    struct TNumeracao {
        std::vector<int> Colunas;
        std::function<int64_t()> Numerar;
    };
    std::optional<TNumeracao> numeracao_;
    std::function<void(bool)> travaDaLinha_;
    std::function<void()> aposEscrita_;
    std::optional<std::vector<QVariant>> chaveDaInclusao_;  // the key the first insert since GuardarMemoria got
    std::optional<std::vector<QVariant>> chaveEnviada_;     // that key, of the row being inserted put back
    std::optional<TCacheEnviado> cacheEnviado_;             // an apply left undecided, not decided yet
};

// What a failed save adds to its message when the rows could not be read again (TDataSet::VoltarSemReler).
inline constexpr const char* TextoNaoRelido =
    " Não foi possível ler de novo o que o servidor guarda: a janela continua com o que foi digitado, que é "
    "conferido com o servidor antes de gravar de novo.";

// What a failed delete adds to its message when the rows could not be read again.
inline constexpr const char* TextoExclusaoNaoRelida =
    " Não foi possível ler de novo o que o servidor guarda: a janela continua mostrando o registro, que é conferido "
    "com o servidor antes de excluir de novo.";

// What a delete whose COMMIT was left undecided adds to its message once the rows were read again.
inline constexpr const char* TextoExclusaoFeita =
    " O que o servidor guarda foi lido de novo: a exclusão foi feita. A janela continua mostrando o registro "
    "excluído até ser lida de novo.";
inline constexpr const char* TextoExclusaoNaoFeita =
    " O que o servidor guarda foi lido de novo: a exclusão não foi feita, e a janela continua no registro.";

class TDataSet::TMemoria {
    friend class TDataSet;
    std::vector<TLinha> linhas_, apagadas_;
    std::vector<size_t> visiveis_;
    bool janelas_ = false, bof_ = true, eof_ = true;
    TTrecho trecho_;
    int posicao_ = -1;
    TDataSetState estado_ = TDataSetState::dsInactive;
    std::vector<QVariant> copiaEdicao_;
    std::optional<QVariant> vinculoLido_;
    std::optional<std::vector<QVariant>> chaveEnviada_;
};

// The controls of a dataset off for the life of the object.
class TControlesDesligados {
public:
    explicit TControlesDesligados(TDataSet& DataSet) : dataSet_(DataSet) { dataSet_.DisableControls(); }
    ~TControlesDesligados() { dataSet_.EnableControls(); }
    TControlesDesligados(const TControlesDesligados&) = delete;
    TControlesDesligados& operator=(const TControlesDesligados&) = delete;

private:
    TDataSet& dataSet_;
};

// For a save of several datasets in one transaction, before it starts: the rows of DataSets holding values not
// stored (what bound controls hold handed over first) are checked as their posts will check them (Conferir), so
// that a value refused stops the save before anything is written and before a failure's rollback drops the edits,
// every row and editor left as they were for the clerk to mend. Closed datasets are passed over.
void ConferirAlterados(const std::vector<TDataSet*>& DataSets);

// Puts the dataset, opened first, into editing: the current row, or a new row when it has none, for a road whose
// values go into whatever row there is (a fill that begins the record: an import, a lookup's answer). Nothing is done
// when it is already editing. Typing into a bound control never comes here: a field typed with no row begins none.
void EditarOuIniciar(TDataSet& DataSet);

// A dataset on one table: SELECT * FROM `table`.
class TTable : public TDataSet {
public:
    TTable(std::string Nome, TConexaoBanco& Conexao, std::string Tabela = "");
    void SetTableName(std::string Tabela);
    const std::string& TableName() const { return tabela_; }

protected:
    std::string TextoLeitura(const std::string& CondicaoDetalhe) const override;
    std::string TabelaPropria() const override { return tabela_; }
    bool VinculoNoServidor() const override { return true; }
    std::optional<TSelectSimples> LeituraSimples() const override { return TSelectSimples{tabela_, "*", "", 0, {}}; }

private:
    std::string tabela_;
};

// A dataset on an SQL text whose values are bound to its "?" marks in order. The text and its values are replaced
// together, so that a search never pastes what the user typed into the statement.
class TQuery : public TDataSet {
public:
    TQuery(std::string Nome, TConexaoBanco& Conexao, std::string Sql = "");
    // Replaces the text and its values; the dataset must be closed.
    void SetSQL(std::string Sql, std::vector<QVariant> Parametros = {});
    const std::string& SQL() const { return sql_; }
    const std::vector<QVariant>& Params() const { return parametros_; }
    // Runs a text that returns no rows (a schema statement) with the current values.
    void ExecSQL();

protected:
    std::string TextoLeitura(const std::string& CondicaoDetalhe) const override;
    std::vector<QVariant> ValoresLeitura() const override { return parametros_; }
    std::optional<TSelectSimples> LeituraSimples() const override;

private:
    std::string sql_;
    std::vector<QVariant> parametros_;
};

// The value a "contains" search binds for LIKE: the text between two "%". What the user typed keeps its LIKE
// meaning ("%" and "_" stay wildcards) but never becomes SQL.
QVariant ParametroContem(std::string_view Texto);

// Binds a dataset to data-aware controls; AutoEdit says whether typing into them puts the dataset into edit state.
struct TDataSource {
    std::string Name;
    TDataSet* DataSet = nullptr;
    bool AutoEdit = true;
};
