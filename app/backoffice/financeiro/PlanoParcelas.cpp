#include "app/backoffice/financeiro/PlanoParcelas.h"

#include <vector>

#include "app/backoffice/financeiro/TransacaoFinanceira.h"
#include "app/base/Arredondamento.h"
#include "app/base/CamposDataSet.h"
#include "app/base/FinanceiroExcluidoCTe.h"
#include "app/base/TravasFinanceiro.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"

void DadosDoMovimento(TDataSet& Mov, TDataSet& Parcela) {
    const std::pair<const char*, const char*> copias[] = {{"Nome", "Nome"},
                                                          {"Plano Contas", "CodFornCC"},
                                                          {"Descricao", "DescFornCC"},
                                                          {"CNPJ", "Cnpj"},
                                                          {"Operador", "Recebedor"}};
    for (const auto& [parcela, movimento] : copias) TextoCabivel(Parcela, parcela, Campo(Mov, movimento));
}

void ParcelaDoMovimento(TDataSet& Mov, TDataSet& Parcela) {
    Parcela.FieldByName("Numnota").SetValue(Mov.FieldByName("Movimento").Value());
    DadosDoMovimento(Mov, Parcela);
    TextoCabivel(Parcela, "Historico", Campo(Mov, "DescHist"));
    const bool receber = Campo(Mov, "Entrada") == "X";
    Parcela.FieldByName(receber ? "Entrada" : "Saida").SetAsInteger(1);
    Texto(Parcela, "Quitado", receber ? "A RECEBER" : "A PAGAR");
}

void NovaParcela(Tfrmmodule& M, const std::string& Formpag, double Valor, double Vencimento, double Emissao) {
    TDataSet& p = M.DataSet("tblduplicli");
    p.Append();
    ParcelaDoMovimento(M.DataSet("tbllancamento"), p);
    p.FieldByName("DataEmissao").SetAsDateTime(Emissao);
    p.FieldByName("DataVencimento").SetAsDateTime(Vencimento);
    ValorMonetario(p, "Valor", Valor);
    Texto(p, "Formpag", Formpag);
    p.Post();
}

void ApagarParcelas(TDataSet& Parcelas) {
    Parcelas.Cancel();
    if (Parcelas.Active())
        Parcelas.Refresh();
    else
        Parcelas.Open();
    while (!Parcelas.IsEmpty()) Parcelas.Delete();
}

void TravarMovimento(Tfrmmodule& M) {
    TDataSet& mov = M.DataSet("tbllancamento");
    const QVariant numero = mov.ValorGravado("Movimento");
    if (TravarMovimento(mov.Conexao(), numero)) return;
    // The movement typed over is left, its typing kept for the clerk.
    if (mov.State() == TDataSetState::dsEdit) mov.RecusarExcluido(mov.NaoRelido());
    throw EROZuException(MovimentoExcluido(mov.Conexao(), numero, mov.NaoRelido()));
}

void ApagarMovimento(Tfrmmodule& M) {
    TDataSet& mov = M.DataSet("tbllancamento");
    // Everything goes as stored: a number typed over the movement's is not the one deleted, and no pending edit of
    // an instalment about to go is written first.
    for (const char* nome : {"tbllancamento", "tblduplicli", "TBLQUITADOS"}) M.DataSet(nome).Cancel();
    // A CT-e's movement deleted here is the desk's decision, which the CT-e's stores keep: its records are marked in
    // this transaction, locked before the movement as every writer of a CT-e's finance locks them.
    RegistrarExclusaoPeloFinanceiro(mov.Conexao(), mov.ValorGravado("Movimento"));
    TravarMovimento(M);
    const QVariant numero = mov.FieldByName("Movimento").Value();
    // Every instalment the server holds, those in neither view included (a state of their own).
    ApagarParcelasNoServidor(mov.Conexao(), numero, false);
    RegistrarRemocaoDoMovimento(mov.Conexao(), numero, TMotivoRemocao::ExcluidoNoFinanceiro);
    mov.Delete();
}

double QuitadoNoServidor(Tfrmmodule& M) {
    TDataSet& mov = M.DataSet("tbllancamento");
    double soma = 0;
    for (const auto& linha : mov.Conexao().Consultar("SELECT Valor, Quitado FROM lancpag WHERE Numnota = ? FOR UPDATE",
                                                     {mov.FieldByName("Movimento").Value()})) {
        const QString quitado = linha[1].toString();
        if (quitado == "PAGA" || quitado == "RECEBIDA") soma += linha[0].toDouble();
    }
    return soma;
}

void GravarPlano(Tfrmmodule& M, const TPlanoParcelas& Plano) {
    TDataSet& mov = M.DataSet("tbllancamento");
    TDataSet& abertas = M.DataSet("tblduplicli");
    const QVariant numero = mov.FieldByName("Movimento").Value();
    // First in the transaction, so that what is read after it is what the other station committed.
    TravarMovimento(M);
    mov.Edit();
    const double total = mov.FieldByName("ValorTotalNOTA").AsFloat();
    const double emissao = mov.FieldByName("DataEmissao").AsDateTime();
    mov.FieldByName("DataSaidaEntrada").SetAsDateTime(emissao + static_cast<double>(Plano.IntervaloDias));
    Texto(mov, "CondicaoPag", std::to_string(Plano.Parcelas));
    Texto(mov, "Formpag", Plano.Formpag);
    mov.Post();
    // The post writes only the fields changed against this station's copy, which another station may have made
    // stale: the plan's own fields are written whatever the copy held.
    mov.Conexao().Executar(
        "UPDATE lancbanco SET DataSaidaEntrada = ?, CondicaoPag = ?, Formpag = ? WHERE Movimento = ?",
        {mov.FieldByName("DataSaidaEntrada").Value(), mov.FieldByName("CondicaoPag").Value(),
         mov.FieldByName("Formpag").Value(), numero});
    ApagarParcelas(abertas);
    const double devido = total - QuitadoNoServidor(M);
    if (devido < 0.005) return;
    const std::vector<double> valores = Parcelas(devido, static_cast<int>(Plano.Parcelas));
    const int64_t inicio = Plano.PrimeiraNaEmissao ? 0 : 1;
    for (int64_t k = 0; k < Plano.Parcelas; ++k)
        NovaParcela(M, Plano.Formpag, valores[k], emissao + static_cast<double>((inicio + k) * Plano.IntervaloDias),
                    emissao);
}
