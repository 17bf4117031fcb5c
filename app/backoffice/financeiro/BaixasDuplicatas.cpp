#include "app/backoffice/financeiro/BaixasDuplicatas.h"

#include <cmath>
#include <functional>
#include <optional>

#include "app/backoffice/comum/MoedaRetaguarda.h"
#include "app/backoffice/financeiro/PlanoParcelas.h"
#include "app/backoffice/financeiro/TransacaoFinanceira.h"
#include "app/base/CamposDataSet.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/Prompter.h"
#include "app/base/RotinasGerais.h"
#include "app/base/TravasFinanceiro.h"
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

std::string Situacao(const std::string& Quitado, double Valor) { return Quitado + " de " + TextoMoeda(Valor); }

// The instalment the clerk stands on as the window shows it, taken before the rows may be read again.
struct TMostrada {
    QVariant Documento;
    std::string Quitado;
    double Valor;
    bool NaoRelida;  // shown as a failed run left it, not read again
};

std::string Numero(const TMostrada& Mostrada) { return "A DUPLICATA " + Mostrada.Documento.toString().toStdString(); }

// The movement the clerk chose locked by its number, the first lock of every writer of its instalments: refused
// naming it, its CT-e and why it went when the server no longer holds it.
void TravarEscolhido(Tfrmmodule& M, const QVariant& Escolhido) {
    TDataSet& mov = Movimentos(M);
    if (Escolhido.toLongLong() == mov.ValorGravado("Movimento").toLongLong())
        TravarMovimento(M);
    else if (!TravarMovimento(M.zconection_talvi, Escolhido))
        throw ERegistroExcluido(MovimentoExcluido(M.zconection_talvi, Escolhido, mov.NaoRelido()));
}

// "MOVIMENTO 11, EM QUE ESTA JANELA FOI ABERTA: nada foi gravado."
std::string TextoEscolhido(const QVariant& Escolhido) {
    return "MOVIMENTO " + QString::number(Escolhido.toLongLong()).toStdString() +
           ", EM QUE ESTA JANELA FOI ABERTA: nada foi gravado.";
}

// The instalment shown read from the server and locked until the transaction ends, so that no other station settles
// or changes it meanwhile. When it is no longer in the situation and of the value the window shows (another station,
// or the failed run the window still shows, settled, split, changed or reopened it), raises naming both, and when it
// is not one of the movement Escolhido, naming that: the transaction writes nothing and the instalments are read
// again. An instalment not stored yet has nothing to compare.
void ConferirNoServidor(Tfrmmodule& M, const TMostrada& Mostrada, const QVariant& Escolhido) {
    if (Mostrada.Documento.isNull()) return;
    const auto lida = M.zconection_talvi.Consultar(
        "SELECT Quitado, Valor, Numnota FROM lancpag WHERE Documento = ? FOR UPDATE", {Mostrada.Documento});
    const std::string onde = OndeMudou(Mostrada.NaoRelida);
    if (lida.empty())
        throw EROZuException(DuplicataExcluida(Mostrada.Documento.toString().toStdString(), Mostrada.NaoRelida));
    if (lida[0][2].toLongLong() != Escolhido.toLongLong())
        throw EROZuException(Numero(Mostrada) + " NÃO É DO " + TextoEscolhido(Escolhido) + DuplicatasLidasDeNovo);
    const std::string quitadoAgora = lida[0][0].toString().toStdString();
    const double valorAgora = lida[0][1].toDouble();
    if (quitadoAgora == Mostrada.Quitado && std::abs(valorAgora - Mostrada.Valor) < 0.005) return;
    throw EROZuException(Numero(Mostrada) + " MUDOU" + onde + ": esta janela a mostrava " +
                         Situacao(Mostrada.Quitado, Mostrada.Valor) + " e agora ela está " +
                         Situacao(quitadoAgora, valorAgora) + "." + DuplicatasLidasDeNovo);
}

// Runs the steps on the instalment the clerk stands on in P, shown worth Valor, of the movement Movimento the clerk
// chose (null: the current one): checked on the server before the rows are read again, and stood on again by its key
// after, so that they never fall on another instalment or movement.
void NaMostrada(Tfrmmodule& M, TDataSet& P, double Valor, const QVariant& Movimento,
                const std::function<void()>& Passos) {
    const TMostrada mostrada{P.FieldByName("Documento").Value(), Campo(P, "Quitado"), Valor, P.NaoRelido()};
    const QVariant escolhido = Movimento.isNull() ? Movimentos(M).ValorGravado("Movimento") : Movimento;
    EmTransacaoFinanceira(
        M,
        [&] {
            if (Movimentos(M).ValorGravado("Movimento").toLongLong() != escolhido.toLongLong())
                throw EROZuException("O CONTROLE FINANCEIRO NÃO ESTÁ MAIS NO " + TextoEscolhido(escolhido));
            const bool sobre = mostrada.Documento.isNull() || P.FieldByName("Documento").Value() == mostrada.Documento;
            if (!sobre && !P.Locate("Documento", {mostrada.Documento}))
                throw EROZuException(Numero(mostrada) + " NÃO ESTÁ MAIS ENTRE AS DESTE MOVIMENTO." +
                                     DuplicatasLidasDeNovo);
            Passos();
        },
        [&] {
            TravarEscolhido(M, escolhido);
            ConferirNoServidor(M, mostrada, escolhido);
        });
}

void Reabrir(Tfrmmodule& M) {
    for (TDataSet* d : {&Abertas(M), &Quitadas(M)}) d->Refresh();
}

}  // namespace

bool Baixar(Tfrmmodule& M, const QVariant& Movimento) {
    TDataSet& p = Abertas(M);
    const auto lado = Conferir(M, p, SemAberta);
    if (!lado) return false;
    // A whole instalment settled leaves the movement's instalments to the CT-e's stores as they were.
    const TEscritaSemTomarParcelas inteira;
    NaMostrada(M, p, p.FieldByName("Valor").AsFloat(), Movimento, [&] {
        TDataSet& mov = Movimentos(M);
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
                const std::string& Vencimento, const QVariant& Movimento) {
    TDataSet& p = Abertas(M);
    const auto lado = Conferir(M, p, SemAberta);
    if (!lado) return false;
    const double recebido = TextoParaDecimalSistema(Recebido);
    const double anterior = TextoParaDecimalSistema(ValorAnterior);
    const double resto = anterior - recebido;
    const TDateTime vencimento = DataDigitada(Vencimento);
    NaMostrada(M, p, anterior, Movimento, [&] {
        TDataSet& mov = Movimentos(M);
        const QVariant numnota = p.FieldByName("Numnota").Value();
        // The rest is still the same instalment: it keeps its history and kind.
        const std::string historico = Campo(p, "Historico");
        const std::string especie = Campo(p, "Especie");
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
        if (!historico.empty()) Texto(p, "Historico", historico);
        if (!especie.empty()) Texto(p, "Especie", especie);
        p.Post();
    });
    Reabrir(M);
    p.First();
    return true;
}

bool AlterarValorEData(Tfrmmodule& M, const std::string& NovoValor, const std::string& Vencimento,
                       const QVariant& Movimento) {
    TDataSet& p = Abertas(M);
    const auto lado = Conferir(M, p, SemAberta);
    if (!lado) return false;
    const double valor = TextoParaDecimalSistema(NovoValor);
    const TDateTime vencimento = DataDigitada(Vencimento);
    NaMostrada(M, p, p.FieldByName("Valor").AsFloat(), Movimento, [&] {
        TDataSet& mov = Movimentos(M);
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

bool CancelarBaixa(Tfrmmodule& M, const QVariant& Movimento) {
    TDataSet& q = Quitadas(M);
    const auto lado = Conferir(M, q, SemQuitada);
    if (!lado) return false;
    NaMostrada(M, q, q.FieldByName("Valor").AsFloat(), Movimento, [&] {
        TDataSet& mov = Movimentos(M);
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
