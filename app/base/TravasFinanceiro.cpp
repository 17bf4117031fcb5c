#include "app/base/TravasFinanceiro.h"

#include <cstring>

#include "app/base/ExclusaoRegistro.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

namespace {

thread_local int escritasSemTomar = 0;

std::string Numero(const QVariant& Valor) { return QString::number(Valor.toLongLong()).toStdString(); }

// A movement gone refuses a post; a delete goes on, and an instalment gone refuses either. A lock alone
// (TDataSet::TravarAtual) refuses nothing.
void TravarParcela(TDataSet& Parcelas, bool Escrita) {
    TConexaoBanco& conexao = Parcelas.Conexao();
    const QVariant movimento = Parcelas.ValorGravado("Numnota");
    const bool guardado = TravarMovimento(conexao, movimento);
    if (!guardado && Escrita && Parcelas.Editando())
        // A list of every movement's instalments reads only them again; a movement's views follow it.
        throw ERegistroExcluido(MovimentoExcluido(Numero(movimento), Parcelas.NaoRelido(),
                                                  Parcelas.Master() ? MovimentosLidosDeNovo : DuplicatasLidasDeNovo));
    if (guardado && Escrita && escritasSemTomar == 0)
        conexao.Executar("UPDATE lancbanco SET ParcelasDoFinanceiro = 1 WHERE Movimento = ?", {movimento});
    const QVariant documento = Parcelas.ValorGravado("Documento");
    if (!Escrita || Parcelas.State() == TDataSetState::dsInsert || documento.isNull()) return;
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
    return !linhas.empty() && linhas[0][0].toInt() == 1;
}

TEscritaSemTomarParcelas::TEscritaSemTomarParcelas() { ++escritasSemTomar; }

TEscritaSemTomarParcelas::~TEscritaSemTomarParcelas() { --escritasSemTomar; }

int64_t ApagarParcelasNoServidor(TConexaoBanco& Conexao, const QVariant& Movimento, bool SoAbertas) {
    return Conexao.Executar(std::string("DELETE FROM lancpag WHERE Numnota = ?") +
                                (SoAbertas ? " AND Quitado IN ('A PAGAR', 'A RECEBER')" : ""),
                            {Movimento});
}

std::string MovimentoExcluido(const std::string& Movimento, bool NaoRelido, const char* LidosDeNovo) {
    return TextoExcluido({"O MOVIMENTO " + Movimento}, NaoRelido) + "." + LidosDeNovo;
}

std::string DuplicataExcluida(const std::string& Documento, bool NaoRelido) {
    return TextoExcluido({"A DUPLICATA " + Documento, true}, NaoRelido) + "." + DuplicatasLidasDeNovo;
}

void TravarParcelasPeloMovimento(Tfrmmodule& Modulo) {
    for (const TDefinicaoDataSet& d : DefinicoesDataSets()) {
        const char* tabela = d.TabelaCampos ? d.TabelaCampos : d.TabelaOuSql;
        if (std::strcmp(tabela, "lancpag") != 0) continue;
        TDataSet& parcelas = Modulo.DataSet(d.Nome);
        parcelas.SetTravaDaLinha([&parcelas](bool Escrita) { TravarParcela(parcelas, Escrita); });
    }
}
