/*
 * Ties the actions of the finance windows to one movement by comparing its stored number before
 * and after they run. NaMesa does so around a single action and extends the error text when the
 * desk has moved; TMovimentoDaJanela keeps the number from Guardar on and closes its window once
 * Atual no longer holds. Guardar therefore has to run at each showing, before Executar or
 * FecharCom.
 */
#include "app/backoffice/financeiro/MovimentoDaJanela.h"

#include <QDialog>
#include <QLabel>

#include "app/base/ExclusaoRegistro.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/db/LinhaExcluida.h"
#include "platform/rtl/Excecoes.h"

namespace {

// Going through a whole number keeps decimals out of the text; a null would read "0", so the
// optional NotaFiscal is tested before it comes here.
std::string NumeroInteiro(const QVariant& Valor) { return QString::number(Valor.toLongLong()).toStdString(); }

bool TemMovimento(TDataSet& Movimentos) { return Movimentos.Active() && !Movimentos.IsEmpty(); }

// The movement the desk stands on, as stored (null: none).
QVariant MovimentoAtual(Tfrmmodule& Modulo) {
    TDataSet& mov = Modulo.DataSet("tbllancamento");
    return TemMovimento(mov) ? mov.ValorGravado("Movimento") : QVariant();
}

// Depth of the NaMesa runs now nested on this thread.
thread_local int acoesNaMesa = 0;

// Falha with Acrescimo after its text, of its kind: a refusal goes on as the same refusal.
[[noreturn]] void RelancarDoMesmoTipo(const std::exception& Falha, const std::string& Acrescimo) {
    const std::string texto = Falha.what() + Acrescimo;
    if (dynamic_cast<const ERegistroExcluido*>(&Falha)) throw ERegistroExcluido(texto);
    if (dynamic_cast<const EGravacaoRecusada*>(&Falha)) throw EGravacaoRecusada(texto);
    RelancarAcrescido(Falha, Acrescimo);
}

}  // namespace

std::string NomeDoMovimento(TDataSet& Movimentos) {
    if (!TemMovimento(Movimentos)) return "";
    std::string texto = "MOVIMENTO " + NumeroInteiro(Movimentos.ValorGravado("Movimento"));
    // Only kind "NF" with a number gets the CT-e part; a "DOC" movement 11 of SERRA reads
    // "MOVIMENTO 11 - SERRA".
    if (Movimentos.FieldByName("EspecieNota").AsString() == "NF" && !Movimentos.FieldByName("NotaFiscal").IsNull())
        texto += " - CT-e " + NumeroInteiro(Movimentos.FieldByName("NotaFiscal").Value());
    if (const std::string nome = Movimentos.FieldByName("Nome").AsString(); !nome.empty()) texto += " - " + nome;
    return texto;
}

void NaMesa(Tfrmmodule& Modulo, const std::function<void()>& Acao) {
    // Read before Acao, because a failure may have the rows read again and the old position would
    // be lost.
    const QVariant antes = MovimentoAtual(Modulo);
    const bool externa = acoesNaMesa++ == 0;
    // The destructor lowers the depth on every way out, exceptions included; a depth left raised
    // would keep later runs from ever counting as outermost.
    const struct TFim {
        ~TFim() { --acoesNaMesa; }
    } fim;
    try {
        Acao();
    } catch (const ELinhaExcluida&) {
        throw;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& Falha) {
        const QVariant agora = MovimentoAtual(Modulo);
        // The failure goes on unchanged from a nested run, when there was no movement before, or
        // when the number is the same: 11 then 11 adds nothing, 11 then 9 names movement 9.
        if (!externa || antes.isNull() || (!agora.isNull() && agora.toLongLong() == antes.toLongLong())) throw;
        const std::string onde = agora.isNull() ? " O CONTROLE FINANCEIRO NÃO ESTÁ MAIS EM NENHUM MOVIMENTO."
                                                : " O CONTROLE FINANCEIRO ESTÁ AGORA NO " +
                                                      NomeDoMovimento(Modulo.DataSet("tbllancamento")) + ".";
        RelancarDoMesmoTipo(Falha, onde);
    }
}

void TMovimentoDaJanela::Guardar() {
    numero_ = MovimentoAtual(modulo_);
    if (legenda_) legenda_->setText(QString::fromStdString(NomeDoMovimento(modulo_.DataSet("tbllancamento"))));
}

bool TMovimentoDaJanela::Atual() const {
    const QVariant atual = MovimentoAtual(modulo_);
    // Two nulls do not count as equal: a window shown without a movement is never current.
    return !numero_.isNull() && !atual.isNull() && atual.toLongLong() == numero_.toLongLong();
}

void TMovimentoDaJanela::FecharSeSaiu() {
    if (!Atual() && janela_.isVisible()) janela_.close();
}

void TMovimentoDaJanela::Executar(const std::function<void()>& Acao) {
    ExecutarMostrandoErro([&] {
        try {
            // The inner catch runs while the failure is still on its way to ExecutarMostrandoErro,
            // which is what puts the closing before the error box. An action that succeeds is not
            // checked.
            Acao();
        } catch (...) {
            FecharSeSaiu();
            throw;
        }
    });
}

void TMovimentoDaJanela::FecharCom(QDialog& Outra) {
    // The connection serves one closing only, so call this at each showing of Outra; lasting
    // connections would pile up on a window shown repeatedly.
    QObject::connect(
        &Outra, &QDialog::finished, &janela_, [this] { FecharSeSaiu(); }, Qt::SingleShotConnection);
}
