#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QVariant>

#include "app/dados/MovimentosRemovidos.h"
#include "fiscal/xml/pcnConversao.h"

class TConexaoBanco;
class Tfrmmodule;

// The one order in which every writer of finance entries locks them inside its transaction: a CT-e record's row
// (notassai) first when the record is written too, then the movement's row (lancbanco), then the movement's
// instalments (lancpag). A second station writing the same entries waits at the first lock it shares with the first
// station and then reads, at READ COMMITTED, what that one stored: none adds an instalment to a movement another
// is deleting, and none waits for another in a circle. Both raise EBancoDados for a failing statement.

// Locks the row of movement Movimento until the transaction ends; whether it is stored (a null number: none is).
bool TravarMovimento(TConexaoBanco& Conexao, const QVariant& Movimento);

// Inside the transaction that deletes movement Movimento, before its row goes: why it goes, with the number of the CT-e
// it was made for, kept for the windows that still show it (MovimentosRemovidos.h). Every writer that deletes a
// movement records it. Raises EBancoDados.
void RegistrarRemocaoDoMovimento(TConexaoBanco& Conexao, const QVariant& Movimento, TMotivoRemocao Motivo);

// Deletes the instalments the server holds for movement Movimento, after TravarMovimento: every one, or only the
// open ones ("A PAGAR", "A RECEBER") when SoAbertas. How many were deleted.
int64_t ApagarParcelasNoServidor(TConexaoBanco& Conexao, const QVariant& Movimento, bool SoAbertas);

// Whether the finance desk took the instalments of movement Movimento over (lancbanco.ParcelasDoFinanceiro): once
// it wrote them otherwise than settling whole ones, they are its own, and no store of a CT-e writes them again.
bool ParcelasDoFinanceiro(TConexaoBanco& Conexao, const QVariant& Movimento);

// While an object lives on a thread, the writes of instalments made on it through the datasets of
// TravarParcelasPeloMovimento leave their movement's mark as it is: the settling of whole instalments. Every other
// write of an instalment there (split, changed, reopened, planned, added, deleted, a receipt mark, a date typed in the
// desk's grid and posted after a store of the CT-e) marks its movement as the desk's in the write's transaction. The
// CT-e's own stores never write through those datasets (FinanceiroCTe.h).
class TEscritaSemTomarParcelas {
public:
    TEscritaSemTomarParcelas();
    ~TEscritaSemTomarParcelas();
    TEscritaSemTomarParcelas(const TEscritaSemTomarParcelas&) = delete;
    TEscritaSemTomarParcelas& operator=(const TEscritaSemTomarParcelas&) = delete;
};

// What a refusal on a movement or an instalment no longer stored ends with: what the window read again.
inline constexpr const char* MovimentosLidosDeNovo =
    " Os movimentos foram lidos de novo: confira-os antes de alterá-los.";
inline constexpr const char* DuplicatasLidasDeNovo =
    " As duplicatas foram lidas de novo: confira-as antes de alterá-las.";

// "O MOVIMENTO 7 FOI EXCLUÍDO EM OUTRA ESTAÇÃO." and LidosDeNovo (OndeMudou tells where it went); when the server
// recorded why (RegistrarRemocaoDoMovimento), its CT-e and why follow the movement: "O MOVIMENTO 11, DO CT-e 12, FOI
// EXCLUÍDO EM OUTRA ESTAÇÃO: o número do CT-e 12 foi inutilizado." Raises EBancoDados.
std::string MovimentoExcluido(TConexaoBanco& Conexao, const QVariant& Movimento, bool NaoRelido,
                              const char* LidosDeNovo = MovimentosLidosDeNovo);
// "A DUPLICATA 12 FOI EXCLUÍDA EM OUTRA ESTAÇÃO. As duplicatas foram lidas de novo: ..."
std::string DuplicataExcluida(const std::string& Documento, bool NaoRelido);

// Every dataset of Modulo over the instalments (lancpag) writes them in that order (TDataSet::SetTravaDaLinha):
// before one of its rows is posted, deleted or locked, inside that transaction, the row of the instalment's movement
// (its Numnota as stored, as typed for a new row) is locked, then, before a post or a delete of a stored instalment,
// the instalment's own. A post whose movement is no longer stored is refused naming the movement, a post or delete
// whose instalment is no longer stored naming the instalment (ERegistroExcluido, ExclusaoRegistro.h): no open
// instalment is ever stored without its movement. A delete goes on without the movement, whose settled instalments
// may outlive it. A post or delete with the movement stored marks it as the desk's (TEscritaSemTomarParcelas).
// A post that leaves the instalment open first locks the CT-e records of its movement (TravarCTeDoMovimento,
// InutilizadoNaMesa.h) and is refused (EGravacaoRecusada) when one keeps no receivable in the environment Ambiente
// gives (RecusaAbertaDeInutilizado).
void TravarParcelasPeloMovimento(Tfrmmodule& Modulo, std::function<TpcnTipoAmbiente()> Ambiente);
