#include "app/backoffice/financeiro/BaixasDuplicatas.h"

#include <cmath>
#include <optional>

#include "app/backoffice/comum/MoedaRetaguarda.h"
#include "app/backoffice/financeiro/TransacaoFinanceira.h"
#include "app/base/CamposDataSet.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/dados/module.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"

namespace baixas {
namespace {

constexpr const char* SemLado =
    "MARQUE CONTAS A RECEBER OU CONTAS A PAGAR NO MOVIMENTO ANTES DE ALTERAR AS DUPLICATAS.";
constexpr const char* SemAberta = "NÃO HÁ DUPLICATA EM ABERTO NESTE MOVIMENTO.";
constexpr const char* SemQuitada = "NÃO HÁ DUPLICATA QUITADA NESTE MOVIMENTO.";

struct TLado {
    bool Receber;
    const char* Aberta() const { return Receber ? "A RECEBER" : "A PAGAR"; }
    const char* Quitada() const { return Receber ? "RECEBIDA" : "PAGA"; }
};

TDataSet& Movimentos(Tfrmmodule& M) { return M.DataSet("tbllancamento"); }
TDataSet& Abertas(Tfrmmodule& M) { return M.DataSet("tblduplicli"); }
TDataSet& Quitadas(Tfrmmodule& M) { return M.DataSet("TBLQUITADOS"); }

// The side of the current movement and an instalment in the view to act on, else the message and nothing.
std::optional<TLado> Conferir(Tfrmmodule& M, TDataSet& Parcelas, const char* Vazia) {
    TDataSet& mov = Movimentos(M);
    const bool receber = mov.Active() && !mov.IsEmpty() && Campo(mov, "Entrada") == "X";
    const bool pagar = mov.Active() && !mov.IsEmpty() && Campo(mov, "Saida") == "X";
    if (receber == pagar) {
        Prompter().Mensagem(SemLado);
        return std::nullopt;
    }
    if (!Parcelas.Active() || Parcelas.IsEmpty()) {
        Prompter().Mensagem(Vazia);
        return std::nullopt;
    }
    return TLado{receber};
}

void DataPagamentoSeVazia(TDataSet& P) {
    if (Campo(P, "CentroCusto").empty()) Texto(P, "CentroCusto", DataCurtaSistema(Date()));
}

// The party, account and contact of the movement on the instalment being written.
void DadosDoMovimento(TDataSet& Mov, TDataSet& P) {
    Texto(P, "Nome", Campo(Mov, "Nome"));
    Texto(P, "Plano Contas", Campo(Mov, "CodFornCC"));
    Texto(P, "Descricao", Campo(Mov, "DescFornCC"));
    Texto(P, "CNPJ", Campo(Mov, "Cnpj"));
    Texto(P, "Operador", Campo(Mov, "Recebedor"));
}

std::string Situacao(const std::string& Quitado, double Valor) { return Quitado + " de " + TextoMoeda(Valor); }

// The instalment the window shows read again from the server and locked until the transaction ends, so that no
// other station settles or changes it meanwhile. When another station did so since it was read (it is no longer
// in that situation or of the value the window shows), raises naming what changed: the transaction writes nothing
// and the instalments are read again. An instalment not stored yet has nothing to compare.
void ConferirNoServidor(Tfrmmodule& M, TDataSet& P, double ValorMostrado) {
    const QVariant documento = P.FieldByName("Documento").Value();
    if (documento.isNull()) return;
    const std::string quitado = Campo(P, "Quitado");
    const auto lida =
        M.zconection_talvi.Consultar("SELECT Quitado, Valor FROM lancpag WHERE Documento = ? FOR UPDATE", {documento});
    const std::string numero = "A DUPLICATA " + documento.toString().toStdString();
    const std::string conferir = " As duplicatas foram lidas de novo: confira-as antes de alterá-las.";
    if (lida.empty()) throw EROZuException(numero + " FOI EXCLUÍDA EM OUTRA ESTAÇÃO." + conferir);
    const std::string quitadoAgora = lida[0][0].toString().toStdString();
    const double valorAgora = lida[0][1].toDouble();
    if (quitadoAgora == quitado && std::abs(valorAgora - ValorMostrado) < 0.005) return;
    throw EROZuException(numero + " MUDOU EM OUTRA ESTAÇÃO: esta janela a mostrava " +
                         Situacao(quitado, ValorMostrado) + " e agora ela está " + Situacao(quitadoAgora, valorAgora) +
                         "." + conferir);
}

void Reabrir(Tfrmmodule& M) {
    for (TDataSet* d : {&Abertas(M), &Quitadas(M)}) d->Refresh();
}

}  // namespace

bool Baixar(Tfrmmodule& M) {
    TDataSet& p = Abertas(M);
    const auto lado = Conferir(M, p, SemAberta);
    if (!lado) return false;
    EmTransacaoFinanceira(M, [&] {
        TDataSet& mov = Movimentos(M);
        ConferirNoServidor(M, p, p.FieldByName("Valor").AsFloat());
        p.Edit();
        Texto(p, "ContaBanco", "Caixa");
        DataPagamentoSeVazia(p);
        Texto(p, "Formpag", "A VISTA");
        Texto(p, "Quitado", lado->Quitada());
        p.Post();
        mov.Edit();
        Texto(mov, "Formpag", "A VISTA");
        mov.Post();
    });
    Reabrir(M);
    return true;
}

bool Reparcelar(Tfrmmodule& M, const std::string& Recebido, const std::string& ValorAnterior,
                const std::string& Vencimento) {
    TDataSet& p = Abertas(M);
    const auto lado = Conferir(M, p, SemAberta);
    if (!lado) return false;
    const double recebido = TextoParaDecimalSistema(Recebido);
    const double anterior = TextoParaDecimalSistema(ValorAnterior);
    const double resto = anterior - recebido;
    const TDateTime vencimento = DataDigitada(Vencimento);
    EmTransacaoFinanceira(M, [&] {
        TDataSet& mov = Movimentos(M);
        ConferirNoServidor(M, p, anterior);
        const QVariant numnota = p.FieldByName("Numnota").Value();
        p.Edit();
        p.FieldByName("DataEmissao").SetAsDateTime(Date());
        ValorMonetario(p, "Valor", recebido);
        Texto(p, "Quitado", lado->Quitada());
        if (lado->Receber) DataPagamentoSeVazia(p);
        p.Post();
        p.Append();
        p.FieldByName("Numnota").SetValue(numnota);
        p.FieldByName("DataEmissao").SetAsDateTime(Date());
        p.FieldByName("DataVencimento").SetAsDateTime(vencimento);
        ValorMonetario(p, "Valor", resto);
        p.FieldByName("Entrada").SetAsInteger(lado->Receber ? 1 : 0);
        p.FieldByName("Saida").SetAsInteger(lado->Receber ? 0 : 1);
        Texto(p, "Quitado", lado->Aberta());
        DadosDoMovimento(mov, p);
        p.Post();
    });
    Reabrir(M);
    p.First();
    return true;
}

bool AlterarValorEData(Tfrmmodule& M, const std::string& NovoValor, const std::string& Vencimento) {
    TDataSet& p = Abertas(M);
    const auto lado = Conferir(M, p, SemAberta);
    if (!lado) return false;
    const double valor = TextoParaDecimalSistema(NovoValor);
    const TDateTime vencimento = DataDigitada(Vencimento);
    EmTransacaoFinanceira(M, [&] {
        TDataSet& mov = Movimentos(M);
        ConferirNoServidor(M, p, p.FieldByName("Valor").AsFloat());
        p.Edit();
        ValorMonetario(p, "Valor", valor);
        p.FieldByName("DataVencimento").SetAsDateTime(vencimento);
        Texto(p, "Quitado", lado->Aberta());
        DadosDoMovimento(mov, p);
        p.Post();
        const QVariant documento = p.FieldByName("Documento").Value();
        double soma = 0;
        for (p.First(); !p.Eof(); p.Next()) soma += p.FieldByName("Valor").AsFloat();
        p.Locate("Documento", {documento});
        mov.Edit();
        ValorMonetario(mov, "ValorTotalNOTA", soma);
        mov.Post();
    });
    return true;
}

bool CancelarBaixa(Tfrmmodule& M) {
    TDataSet& q = Quitadas(M);
    const auto lado = Conferir(M, q, SemQuitada);
    if (!lado) return false;
    EmTransacaoFinanceira(M, [&] {
        TDataSet& mov = Movimentos(M);
        ConferirNoServidor(M, q, q.FieldByName("Valor").AsFloat());
        q.Edit();
        Texto(q, "Quitado", lado->Aberta());
        Texto(q, "Formpag", "SEM DATA");
        q.Post();
        mov.Edit();
        Texto(mov, "Formpag", "SEM DATA");
        mov.Post();
    });
    Reabrir(M);
    return true;
}

}  // namespace baixas
