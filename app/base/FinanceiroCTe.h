#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QVariant>

#include "app/dados/MovimentosRemovidos.h"
#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;
class TDataSet;
class Tfrmmodule;

// The finance entries of a CT-e record: one movement of lancbanco (kind "NF") and its instalments in lancpag. The
// record's save and the instalment window write them through here alike.

// The datasets of the data module the finance desk's windows show the entries through: the movements and, as their
// details, the open instalments ("A PAGAR", "A RECEBER") and the settled ones ("PAGA", "RECEBIDA", "CANCELADA").
// The CT-e's writers below never write through them: they work on datasets of their own, made as those are, so that
// what the desk holds typed is neither posted nor dropped by a store of a CT-e.
struct TDataSetsFinanceiro {
    TDataSet& Movimentos;
    TDataSet& Abertas;
    TDataSet& Quitadas;
};
// tbllancamento, tblduplicli and TBLQUITADOS of Modulo.
TDataSetsFinanceiro DataSetsFinanceiro(Tfrmmodule& Modulo);
// Those of F that are open and hold nothing typed (TDataSet::AbrirOuReler) read again, after a transaction that wrote
// the entries on the server committed: what is typed in them stays as typed, unposted, for the desk's own post; one
// that cannot be read is left for its next read.
void RelerFinanceiro(const TDataSetsFinanceiro& F);

// The instalments a save of a CT-e record writes name it in their history, under the number the record had then
// (the settled ones keep it when the record is renumbered, RenumeracaoCTe.h); within the record's own movement they
// are told by the rest of it. The cash instalment of an "A VISTA" save (Especie "A VISTA", "PAGAMENTO REF NFe7"),
// which is the save's own and no settlement made at the finance desk:
bool ParcelaAVistaDaGravacaoCTe(const std::string& Especie, const std::string& Historico);
// The slot of DUPLICATAS an instalment was written from ("DUPLICATA NFe7/2 DE 3" and the rest of a partial settlement
// with it: 2), 0 for another history.
int SlotDaParcelaCTe(const std::string& Historico);

// The payment term of an "A PRAZO" record: n instalments and the term "30 dias" ... "30/60/90/120 dias" (n = 0:
// none, an empty term).
struct TPrazo {
    int Parcelas = 0;
    std::string Texto;
};
// The highest k of 1 to 4 whose BOLETOk is not empty gives n = k.
TPrazo PrazoDosBoletos(const std::string (&Boletos)[4]);
// The counts the instalment window offers; any other text gives n = 0.
inline constexpr const char* OpcoesPrazo[] = {"1 vez", "2 vezes", "3 vezes", "4 vezes"};
TPrazo PrazoDaOpcao(const std::string& Opcao);

// The side of the entries: "X" in the movement's Entrada (received) or Saida (paid), 1 in the instalments' Entrada
// or Saida, and the instalments' open state.
struct TLadoFinanceiro {
    bool MovimentoEntrada = false;
    bool MovimentoSaida = false;
    bool ParcelaEntrada = false;
    bool ParcelaSaida = false;
    std::string Quitado;
};
// The side by the record's own Entrada and Saida: an outgoing record (Saida "X") is received; an incoming one
// (Entrada "X") and an entered expense document (Entrada "C", "E", "T" or "A") are paid, which wins over Saida
// for the instalments while the movement is marked on both sides. A record marked neither way is paid.
TLadoFinanceiro LadoDaNota(const std::string& Entrada, const std::string& Saida);

// What a store of a record does with its movement when the finance desk deleted it (FinanceiroExcluidoCTe.h): the
// desk's decision stands, the record getting none and nothing of it written; or, at the clerk's word (GRAVAR's
// question, DUPLICATAS' "Gerar Financeiro"), it is made again from the record as it stands and the mark goes.
enum class TExcluidoPeloFinanceiro { Fica, Refazer };

// Writes, through datasets of its own over Modulo's connection, the entries of the current record of Nota (in edit
// state) by its CondicaoPag, always as received; any other condition writes nothing, and so does a record the server
// holds as cancelled or denied (TravarSituacaoCTe, the first lock): its entries stay as its cancellation left them. A
// record holding a voided number for a send to Ambiente (InutilizadoSemReceber, NumeroInutilizadoCTe.h: the rule the
// send refuses it by) loses them as a cancelled one does (ApagarFinanceiroCTe), with the cash instalment a save wrote;
// instalments the clerk settled at the finance desk stay with their movement, and the sentence returned names them for
// the clerk when this save deleted the rest (empty otherwise). The record's movement is the one whose Movimento and
// EspecieNota are the record's movimento and "NF", whatever number it carries; it is rewritten with the record's
// number, or made with a new Movimento (CodigoNovoMovimento: never one another workstation took, nor one instalments
// carry or a record links to) and linked through the record's movimento. The movimento is the stored record's
// (TravarNota; the window's own when the stored record has none), so that two workstations saving one record make one
// movement; the movement's row and then its instalments are locked until that transaction ends and read as the server
// holds them, so that a settlement at another workstation is never undone. "A VISTA" drops the open instalments and
// writes one settled "RECEBIDA" cash instalment for the total less what instalments the clerk settled at the finance
// desk hold (they stay; none when they hold it all); "A PRAZO" drops the cash instalment an earlier save wrote and
// writes the record's BOLETO/VENC/VALOR slots (the slots DuplicatasCTe writes, DuplicatasCTe.h) over the open
// instalments of those slots, in their own rows, drops the open ones of other slots and keeps those already settled,
// never writing their slot again. Instalments the finance desk took over (ParcelasDoFinanceiro, TravasFinanceiro.h) are
// its own: a live record's save then writes its movement but not its Formpag, and none of its instalments
// (ParcelasCTe.h tells the clerk). A movement the finance desk deleted is as Excluido says. Raises EBancoDados for a
// failing read or post (a NotaFiscal that is no number included), and TravarNota's refusal for a record deleted
// meanwhile, leaving the work part done for the caller's rollback. Progresso receives the gauge values of the steps.
[[nodiscard]] std::string GravarFinanceiroCTe(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                                              const std::function<void(int)>& Progresso,
                                              TExcluidoPeloFinanceiro Excluido);

// The instalment window's generation: the movement and open instalments of an "A PRAZO" record, as above (through
// datasets of its own, a movement the finance desk deleted as Excluido says), from the slots DuplicatasCTe writes and
// with the side of the record (LadoDaNota), none over instalments the finance desk took over; slots without a boleto
// number write nothing. A record the server holds as cancelled, denied or holding a voided number for a send to
// Ambiente gets nothing, as on the save, and the sentence returned tells the clerk so ("O CT-e 5 está cancelado:
// nenhum financeiro foi gerado para ele.", or the voiding and what to do, AvisoNumeroInutilizadoCTe); empty otherwise.
// Raises as above.
[[nodiscard]] std::string GravarParcelasCTe(Tfrmmodule& Modulo, TDataSet& Nota, TpcnTipoAmbiente Ambiente,
                                            TExcluidoPeloFinanceiro Excluido);

// The column Coluna of the record current in Nota as the server holds it (notassai, by its key INDEX), the row
// locked until the caller's transaction ends: the first lock of every writer of a CT-e record and its finance
// entries (TravasFinanceiro.h), so that of a save and a delete of one record the second waits for the first and
// reads what it left. A record not stored yet (no INDEX) gives the window's value. Raises EROZuException "O CT-e n
// foi excluído do servidor enquanto esta tela o mostrava: " followed by Efeito when the stored record is gone.
QVariant TravarNota(TDataSet& Nota, const std::string& Coluna, const std::string& Efeito);
// The same for several columns at once, in the order given.
std::vector<QVariant> TravarNota(TDataSet& Nota, const std::vector<std::string>& Colunas, const std::string& Efeito);
// The same for a stored record, without a refusal: nullopt for a record not stored yet or no longer stored.
std::optional<std::vector<QVariant>> TravarNotaGravada(TDataSet& Nota, const std::vector<std::string>& Colunas);

// Inside the caller's transaction, for the record current in Nota about to be deleted or cancelled: deletes its
// movement as the server holds it (Movimento the stored record's movimento, read under TravarNota, whatever number it
// carries, and EspecieNota "NF" when SoDoTipoNF) with that movement's open instalments; settled instalments stay.
// Locks in the order above; nothing for a record without such a movement. Motivo (the record cancelled or deleted)
// is kept as why the movement went (RegistrarRemocaoDoMovimento). Raises as TravarNota, and EBancoDados.
// The caller reads the finance datasets again once it commits.
void ApagarFinanceiroCTe(TDataSet& Nota, bool SoDoTipoNF, TMotivoRemocao Motivo, const std::string& Efeito);

// An instalment of a CT-e's movement as the clerk is told of it.
struct TParcelaNomeadaCTe {
    std::string Historico;
    double Valor = 0;
    std::string Quitado;
    std::string Especie;
};
// '"DUPLICATA NFe5/1 DE 2" (100,00, A RECEBER); ...'
std::string TextoParcelasCTe(const std::vector<TParcelaNomeadaCTe>& Parcelas);

// The finance of a record whose number is voided, by the one rule every writer applies to it (as to a cancelled one,
// with the cash instalment a save wrote): the open instalments and that cash instalment of its movement (Movimento,
// kind "NF"; null: it has none) go, and so does the movement unless instalments the clerk settled at the finance desk
// stay under it (Ficaram). Apagou: whether anything was deleted.
struct TFinanceiroInutilizadoCTe {
    QVariant Movimento;
    std::vector<TParcelaNomeadaCTe> Apagadas;
    std::vector<TParcelaNomeadaCTe> Ficaram;
    bool Apagou = false;
};
// What that rule would do to movement Movimento (a record's movimento) as the server holds it now; nothing written.
TFinanceiroInutilizadoCTe FinanceiroDoInutilizadoCTe(TConexaoBanco& Conexao, const QVariant& Movimento);
// Inside the caller's transaction, the record's row locked first (TravarNota or the caller's own read of its
// movimento FOR UPDATE): the rule applied to movement Movimento, its row and then its instalments locked and read as
// the server holds them, so that a settlement committed before is kept and named; a movement deleted is kept as gone
// with its CT-e's voiding (RegistrarRemocaoDoMovimento). Raises EBancoDados (ELinhaPresa for a row another station
// holds past the session's wait).
TFinanceiroInutilizadoCTe ApagarFinanceiroInutilizadoCTe(TConexaoBanco& Conexao, const QVariant& Movimento);

// Inside the caller's transaction, a record's number changed from Antigo to Novo (RenumeracaoCTe.h), movement
// Movimento locked (TravarMovimento): when it is a CT-e's (kind "NF"), its number and texts take Novo, and so do the
// texts of its open instalments and of the cash instalment a save wrote; settled instalments keep theirs. Raises
// EBancoDados.
void RenumerarFinanceiroCTe(TConexaoBanco& Conexao, const QVariant& Movimento, const std::string& Antigo,
                            const std::string& Novo);
