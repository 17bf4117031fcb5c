#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "EditorCteFixture.h"
#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"

namespace {

// Records 7 and 8, the window on record 8 (its line of cargo "CX") with the contact typed; another station stores a
// new name in record 8 and a new kind of cargo in its line.
class AtualizacaoCTe : public RegistroCTe {
protected:
    AtualizacaoCTe() {
        NovoRegistro("7", {}, {{}});
        NovoRegistro("8", {}, {{{"COMB", "CX"}}});
        J().PageControl->setCurrentIndex(1);
        EXPECT_EQ(CelulaGradeItens(J(), 0, "Especie"), "CX");
        Digitar(J().DBEdit39, "Maria Conceição");

        b_ = OutraEstacao("8");
        TDataSet& nota = b_->Modulo.DataSet("tblnota");
        nota.Edit();
        nota.FieldByName("RazaoSocial").SetAsString("Cliente da Estação B");
        nota.Post();
        TDataSet& itens = b_->Modulo.DataSet("tblitensnota");
        itens.Edit();
        itens.FieldByName("COMB").SetAsString("PALETE");
        itens.Post();
    }
    std::string Armazenado(const std::string& Coluna) { return ColunaNota("8", Coluna).toString().toStdString(); }
    // What the window shows: the record's number, name and contact, and its line's kind of cargo.
    std::string Tela() {
        return J().EditNotaFiscal->text().toStdString() + "|" + J().EditRazaoSocial->text().toStdString() + "|" +
               J().DBEdit39->text().toStdString() + "|" + CelulaGradeItens(J(), 0, "Especie");
    }

    std::unique_ptr<TEstacaoCTe> b_;
};

// "Atualizar" would store the contact over a record another station changed since the window read it: nothing is
// stored, the clerk is told what was typed, and the window shows the other station's values, still on record 8. Typed
// again, the contact is stored.
TEST_F(AtualizacaoCTe, MostraOQueOutraEstacaoGravou) {
    prompter_.EsperarErro(
        "Atualizar: O CT-e 8 foi alterado em outra estação depois que a janela o leu: nada foi gravado, e a janela "
        "passa a mostrá-lo como o servidor o guarda agora. O que foi digitado e não foi gravado: \"Cliente\": Maria "
        "Conceição.");
    ClicarComMouse(J().BitBtn61);

    EXPECT_EQ(Armazenado("nomecliente"), "");
    EXPECT_EQ(Armazenado("RazaoSocial"), "Cliente da Estação B");
    EXPECT_EQ(Tela(), "8|Cliente da Estação B||PALETE");
    EXPECT_FALSE(modulo_.zconection_talvi.EmTransacao());

    Digitar(J().DBEdit39, "Maria Conceição");
    ClicarComMouse(J().BitBtn61);
    EXPECT_EQ(Armazenado("nomecliente"), "Maria Conceição");
    EXPECT_EQ(Tela(), "8|Cliente da Estação B|Maria Conceição|PALETE");
}

// The other station holds record 8 in a transaction of its own: the save is refused, and the window keeps the
// contact typed over the record and line as they were read.
TEST_F(AtualizacaoCTe, GravacaoRecusadaMantemATela) {
    modulo_.zconection_talvi.Executar("SET SESSION innodb_lock_wait_timeout = 1");
    TConexaoBanco& conexaoB = b_->Modulo.zconection_talvi;
    conexaoB.StartTransaction();
    conexaoB.Consultar("SELECT 1 FROM `notassai` WHERE `NotaFiscal` = '8' FOR UPDATE");
    prompter_.EsperarErroIniciado(
        "Atualizar: Os dados estão presos por outra conexão com o servidor, e ele desistiu de esperar por eles; nada "
        "foi gravado.");

    ClicarComMouse(J().BitBtn61);
    conexaoB.Rollback();

    EXPECT_EQ(Armazenado("nomecliente"), "");
    EXPECT_EQ(Tela(), "8|Ação Cliente Ltda|Maria Conceição|CX");
    EXPECT_FALSE(modulo_.zconection_talvi.EmTransacao());
}

}  // namespace
