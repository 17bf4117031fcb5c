#include "app/backoffice/financeiro/MovimentoDaJanela.h"

#include <QDialog>
#include <QLabel>

#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"

namespace {

std::string NumeroInteiro(const QVariant& Valor) { return QString::number(Valor.toLongLong()).toStdString(); }

}  // namespace

void TMovimentoDaJanela::Guardar() {
    TDataSet& mov = modulo_.DataSet("tbllancamento");
    const bool tem = mov.Active() && !mov.IsEmpty();
    numero_ = tem ? mov.ValorGravado("Movimento") : QVariant();
    if (!legenda_) return;
    std::string texto;
    if (tem) {
        texto = "MOVIMENTO " + NumeroInteiro(numero_);
        if (mov.FieldByName("EspecieNota").AsString() == "NF" && !mov.FieldByName("NotaFiscal").IsNull())
            texto += " - CT-e " + NumeroInteiro(mov.FieldByName("NotaFiscal").Value());
        if (const std::string nome = mov.FieldByName("Nome").AsString(); !nome.empty()) texto += " - " + nome;
    }
    legenda_->setText(QString::fromStdString(texto));
}

bool TMovimentoDaJanela::Atual() const {
    TDataSet& mov = modulo_.DataSet("tbllancamento");
    return !numero_.isNull() && mov.Active() && !mov.IsEmpty() &&
           mov.ValorGravado("Movimento").toLongLong() == numero_.toLongLong();
}

void TMovimentoDaJanela::FecharSeSaiu() {
    if (!Atual() && janela_.isVisible()) janela_.close();
}

void TMovimentoDaJanela::Executar(const std::function<void()>& Acao) {
    ExecutarMostrandoErro([&] {
        try {
            Acao();
        } catch (...) {
            FecharSeSaiu();
            throw;
        }
    });
}

void TMovimentoDaJanela::FecharCom(QDialog& Outra) {
    QObject::connect(
        &Outra, &QDialog::finished, &janela_, [this] { FecharSeSaiu(); }, Qt::SingleShotConnection);
}
