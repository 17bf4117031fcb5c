#pragma once

#include <string>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/JanelasTeste.h"
#include "app/backoffice/financeiro/BAIXA.h"
#include "app/backoffice/financeiro/DuplicatasDoCte.h"
#include "app/backoffice/financeiro/LANCA1.h"
#include "app/base/ArquivosEstacao.h"
#include "app/cte/nota.h"
#include "platform/db/DataSet.h"

// The main window of a fixture of the CT-e record (Base: RegistroCTe or one made from it) and, beside it on the same
// data module, the finance desk "Controle Financeiro" (shown not modally, as the program shows it) with its
// settlement window and the instalments window DUPLICATAS, finance on ("SIMPLES"), all driven as the clerks click
// and type them.
template <class Base>
class MesaFinanceira : public Base {
protected:
    MesaFinanceira() {
        this->GravarNota(chave::TIPONOTA, "SIMPLES");
        this->GravarTipo(chave::FINANCEIRO, "NF");
        this->J().PageControl->setCurrentIndex(1);
        mesa_ = new Tfrmlanca1(this->modulo_, &this->J());
        baixa_ = new TFRMBAIXA(this->modulo_, &this->J());
        this->J().GuardarJanela("TFRMBAIXA", baixa_);
    }
    ~MesaFinanceira() override {
        for (QWidget* w : {static_cast<QWidget*>(duplicatas_.data()), static_cast<QWidget*>(mesa_.data()),
                           static_cast<QWidget*>(baixa_.data())})
            delete w;
    }

    // The record Numero of 200, stored by "Gravar": "A PRAZO" in 2 x 100 due 30/10 and 29/11/2030, or "A VISTA".
    void Cte(const std::string& Numero, bool APrazo) {
        TColunas colunas;
        if (APrazo)
            colunas = {
                {"CondicaoPag", "A PRAZO"},     {"BOLETO1", "001"}, {"BOLETO2", "002"}, {"VENC1", QDate(2030, 10, 30)},
                {"VENC2", QDate(2030, 11, 29)}, {"VALOR1", 100.0},  {"VALOR2", 100.0}};
        this->NovoRegistro(Numero, colunas, {{{"ValorUnit", 200.0}}});
        ClicarComMouse(this->J().BitBtn12);
        ASSERT_FALSE(Movimento(Numero).empty()) << Numero;
    }
    std::string Movimento(const std::string& Numero) {
        return this->ColunaNota(Numero, "movimento").toString().toStdString();
    }
    // Every instalment of movement Mov, in the order stored: value, state, due date, kind; "; " between them.
    std::string Parcelas(const std::string& Mov) {
        std::string texto;
        for (const auto& l : this->Consultar(
                 "SELECT Valor, Quitado, COALESCE(DATE_FORMAT(DataVencimento, '%d/%m/%Y'), ''), COALESCE(Especie, '') "
                 "FROM lancpag WHERE Numnota = ? ORDER BY Documento",
                 {QString::fromStdString(Mov)})) {
            std::string linha;
            for (const QVariant& v : l) linha += (linha.empty() ? "" : " | ") + v.toString().toStdString();
            texto += (texto.empty() ? "" : "; ") + linha;
        }
        return texto;
    }
    // Whether movement Mov is marked as the desk's (ParcelasDoFinanceiro).
    bool DaMesa(const std::string& Mov) {
        const auto l = this->Consultar("SELECT COALESCE(ParcelasDoFinanceiro, 0) FROM lancbanco WHERE Movimento = ?",
                                       {QString::fromStdString(Mov)});
        return !l.empty() && l[0][0].toInt() == 1;
    }

    void Ativar(QWidget* Janela) {
        Janela->show();
        Janela->raise();
        Janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == Janela; }));
    }
    // The CT-e window in front again.
    void VoltarAoCTe() { Ativar(&this->J()); }
    // The desk in front; with Mov, read again ("At&ualizar", the last movement) and moved back to Mov.
    void Mesa(const std::string& Mov = "") {
        mesa_->resize(1366, 768);
        Ativar(mesa_);
        if (Mov.empty()) return;
        QTest::mouseClick(mesa_->btnAtualizar, Qt::LeftButton);
        for (int i = 0; i < 20 && mesa_->edtMovimento->text().toStdString() != Mov; ++i)
            QTest::mouseClick(mesa_->btnAnterior, Qt::LeftButton);
        ASSERT_EQ(mesa_->edtMovimento->text().toStdString(), Mov);
    }
    // Under EM ABERTO, the due date of the instalment due on Antes typed over with Data, the editor left open.
    void DigitarVencimento(const std::string& Antes, const std::string& Data) {
        QTableView* grade = mesa_->grdAbertas;
        for (int linha = 0; linha < grade->model()->rowCount(); ++linha) {
            const QModelIndex celula = grade->model()->index(linha, 2);
            if (celula.data().toString().toStdString() != Antes) continue;
            DigitarSemConfirmar(grade, celula, Data);
            return;
        }
        FAIL() << "no open instalment due on " << Antes;
    }
    // "✓" of the open instalments' navigator.
    void GravarNaMesa() {
        Ativar(mesa_);
        auto* botao = mesa_->findChild<QToolButton*>("navAbertasGravar");
        ASSERT_NE(botao, nullptr);
        ClicarComMouse(botao);
        QApplication::processEvents();
    }
    // The desk on the movement, "&Excluir".
    void ExcluirNaMesa(const std::string& Mov) {
        Mesa(Mov);
        ClicarComMouse(mesa_->btnExcluir);
        QApplication::processEvents();
        ASSERT_TRUE(
            this->Consultar("SELECT 1 FROM lancbanco WHERE Movimento = ?", {QString::fromStdString(Mov)}).empty());
    }

    Tfrmdupli& Duplicatas() {
        if (!duplicatas_) duplicatas_ = new Tfrmdupli(this->modulo_, &this->J());
        duplicatas_->show();
        return *duplicatas_;
    }

    QPointer<Tfrmlanca1> mesa_;
    QPointer<TFRMBAIXA> baixa_;
    QPointer<Tfrmdupli> duplicatas_;
};
