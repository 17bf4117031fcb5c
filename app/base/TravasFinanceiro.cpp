/*
 * Gives the instalment datasets a hook that takes the finance locks in a fixed order, and supplies
 * the movement queries, deletions and refusal texts around it. TravarParcelasPeloMovimento
 * installs TravarParcela on the datasets over lancpag, and that hook locks the movement, marks it
 * as the desk's and then checks the instalment, throwing to refuse the write. A thread-local
 * counter, raised by TEscritaSemTomarParcelas, suppresses the mark. The reason stored by
 * RegistrarRemocaoDoMovimento before a movement's row goes is what MovimentoExcluido later reads
 * to explain a refusal.
 */
#include "app/base/TravasFinanceiro.h"

#include <cstring>
#include <optional>

#include "app/base/ExclusaoRegistro.h"
#include "app/base/InutilizadoNaMesa.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

namespace {

// A counter rather than a flag, so guards may nest: with two alive it is 2, and marking resumes
// only when both are destroyed and it is back to 0.
thread_local int escritasSemTomar = 0;

std::string Numero(const QVariant& Valor) { return QString::number(Valor.toLongLong()).toStdString(); }

// The same two states are spelled out in the SQL of ApagarParcelasNoServidor; a change to one must
// be made in the other.
bool ParcelaAberta(TDataSet& Parcelas) {
    const std::string quitado = Parcelas.FieldByName("Quitado").AsString();
    return quitado == "A RECEBER" || quitado == "A PAGAR";
}

// A movement gone refuses a post; a delete goes on, and an instalment gone refuses either. A lock alone
// (TDataSet::TravarAtual) refuses nothing.
void TravarParcela(Tfrmmodule& Modulo, TDataSet& Parcelas, bool Escrita,
                   const std::function<TpcnTipoAmbiente()>& Ambiente) {
    TConexaoBanco& conexao = Parcelas.Conexao();
    const QVariant movimento = Parcelas.ValorGravado("Numnota");
    // The CT-e records before the movement, in the order of every writer.
    if (Escrita && Parcelas.Editando() && ParcelaAberta(Parcelas))
        if (const std::string recusa = RecusaAbertaDeInutilizado(Modulo, movimento, Ambiente); !recusa.empty())
            throw EGravacaoRecusada(recusa);
    // Taken for a plain lock as well as for a write; false covers both a null movement number and
    // a row no longer stored.
    const bool guardado = TravarMovimento(conexao, movimento);
    if (!guardado && Escrita && Parcelas.Editando())
        // A list of every movement's instalments reads only them again; a movement's views follow it.
        throw ERegistroExcluido(MovimentoExcluido(conexao, movimento, Parcelas.NaoRelido(),
                                                  Parcelas.Master() ? MovimentosLidosDeNovo : DuplicatasLidasDeNovo));
    // The movement's row is already locked here, so the mark belongs to the same transaction as
    // the write it records.
    if (guardado && Escrita && escritasSemTomar == 0)
        conexao.Executar("UPDATE lancbanco SET ParcelasDoFinanceiro = 1 WHERE Movimento = ?", {movimento});
    const QVariant documento = Parcelas.ValorGravado("Documento");
    // A new row has no stored instalment to lock or to find missing.
    if (!Escrita || Parcelas.State() == TDataSetState::dsInsert || documento.isNull()) return;
    // One query both locks the row and proves it is still there; no row back means the instalment
    // was deleted.
    if (conexao.Consultar("SELECT 1 FROM lancpag WHERE Documento = ? FOR UPDATE", {documento}).empty())
        throw ERegistroExcluido(DuplicataExcluida(Numero(documento), Parcelas.NaoRelido()));
}

}  // namespace

bool TravarMovimento(TConexaoBanco& Conexao, const QVariant& Movimento) {
    if (Movimento.isNull()) return false;
    return !Conexao.Consultar("SELECT Movimento FROM lancbanco WHERE Movimento = ? FOR UPDATE", {Movimento}).empty();
}

bool ParcelasDoFinanceiro(TConexaoBanco& Conexao, const QVariant& Movimento) {
    if (Movimento.isNull()) return false;
    const auto linhas =
        Conexao.Consultar("SELECT ParcelasDoFinanceiro FROM lancbanco WHERE Movimento = ?", {Movimento});
    // A missing movement and a NULL column both read as not taken over, since a null value
    // converts to 0.
    return !linhas.empty() && linhas[0][0].toInt() == 1;
}

TEscritaSemTomarParcelas::TEscritaSemTomarParcelas() { ++escritasSemTomar; }

TEscritaSemTomarParcelas::~TEscritaSemTomarParcelas() { --escritasSemTomar; }

int64_t ApagarParcelasNoServidor(TConexaoBanco& Conexao, const QVariant& Movimento, bool SoAbertas) {
    return Conexao.Executar(std::string("DELETE FROM lancpag WHERE Numnota = ?") +
                                (SoAbertas ? " AND Quitado IN ('A PAGAR', 'A RECEBER')" : ""),
                            {Movimento});
}

void RegistrarRemocaoDoMovimento(TConexaoBanco& Conexao, const QVariant& Movimento, TMotivoRemocao Motivo) {
    const auto linhas =
        Conexao.Consultar("SELECT EspecieNota, NotaFiscal FROM lancbanco WHERE Movimento = ?", {Movimento});
    // Must run while the row still exists: once it is deleted, nothing is found here and no reason
    // is recorded.
    if (linhas.empty()) return;
    // NotaFiscal counts as a CT-e number only when EspecieNota is "NF"; otherwise an empty text is
    // stored, and MovimentoExcluido then leaves the CT-e out of the movement's name.
    const bool doCTe = linhas[0][0].toString() == "NF" && !linhas[0][1].isNull();
    GravarMovimentoRemovido(Conexao, Movimento, {Motivo, doCTe ? Numero(linhas[0][1]) : ""});
}

std::string MovimentoExcluido(TConexaoBanco& Conexao, const QVariant& Movimento, bool NaoRelido,
                              const char* LidosDeNovo) {
    const std::optional<TMovimentoRemovido> removido = LerMovimentoRemovido(Conexao, Movimento);
    // Without a recorded reason the text names just the movement and ends in a period, with no
    // colon or cause.
    if (!removido) return TextoExcluido({"O MOVIMENTO " + Numero(Movimento)}, NaoRelido) + "." + LidosDeNovo;
    const std::string& cte = removido->CTe;
    std::string porque;
    switch (removido->Motivo) {
        case TMotivoRemocao::ExcluidoNoFinanceiro:
            porque = "ele foi excluído no financeiro (CONTROLE FINANCEIRO)";
            break;
        case TMotivoRemocao::CTeInutilizado:
            porque = "o número do CT-e " + cte + " foi inutilizado";
            break;
        case TMotivoRemocao::CTeCancelado:
            porque = "o CT-e " + cte + " foi cancelado";
            break;
        case TMotivoRemocao::CTeExcluido:
            porque = "o CT-e " + cte + " foi excluído (Excluir CTE)";
            break;
    }
    const std::string nome = "O MOVIMENTO " + Numero(Movimento) + (cte.empty() ? "" : ", DO CT-e " + cte + ",");
    return TextoExcluido({nome}, NaoRelido) + ": " + porque + "." + LidosDeNovo;
}

std::string DuplicataExcluida(const std::string& Documento, bool NaoRelido) {
    return TextoExcluido({"A DUPLICATA " + Documento, true}, NaoRelido) + "." + DuplicatasLidasDeNovo;
}

void TravarParcelasPeloMovimento(Tfrmmodule& Modulo, std::function<TpcnTipoAmbiente()> Ambiente) {
    for (const TDefinicaoDataSet& d : DefinicoesDataSets()) {
        // TabelaCampos, when set, takes precedence over TabelaOuSql, so a dataset defined by a
        // query is still recognised by the table its fields belong to.
        const char* tabela = d.TabelaCampos ? d.TabelaCampos : d.TabelaOuSql;
        if (std::strcmp(tabela, "lancpag") != 0) continue;
        TDataSet& parcelas = Modulo.DataSet(d.Nome);
        // The hook keeps references to Modulo and the dataset, which must outlive it, but its own
        // copy of Ambiente, so the environment is asked for at write time and not fixed at
        // installation.
        parcelas.SetTravaDaLinha(
            [&Modulo, &parcelas, Ambiente](bool Escrita) { TravarParcela(Modulo, parcelas, Escrita, Ambiente); });
    }
}
