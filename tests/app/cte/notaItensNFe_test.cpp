#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ImportacaoNFeFixture.h"
#include "app/base/SeletoresCte.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

// The client picker's role, keeping the modes it is shown in; the pick itself belongs to the picker's window.
struct TClientesItensFalso : TSeletorClientes {
    std::vector<std::string> modos;
    void Mostrar(const TEdicaoCte&, const std::string& Modo, const TTaxasCliente&) override { modos.push_back(Modo); }
};

// The focus leaving a control, as moving to the next one does.
void Sair(QWidget* Controle) {
    QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(Controle, &saida);
}

// CT-e 8 with one imported line, saved: the sender and the recipient are clients.
class ItensNFe : public ImportacaoNFe {
protected:
    ItensNFe() {
        IrPara("8");
        Importar(Arquivo(TNFeTeste{}, "nfe.xml"));
        Gravar();
    }
    std::string Telefone(const std::string& CNPJ) {
        return Linha("clientes", "`CNPJ` = ?", {QString::fromStdString(CNPJ)}).at("Telefone");
    }
    void Escrever(const char* DataSet, const char* Campo, const std::string& Valor) {
        TDataSet& ds = this->DataSet(DataSet);
        ds.Edit();
        ds.FieldByName(Campo).SetAsString(Valor);
    }
};

// Leaving "Fone Destinatario" stores the record and gives a new phone to the recipient client; an empty or equal
// phone changes no client.
TEST_F(ItensNFe, TelefoneDoDestinatario) {
    struct Caso {
        const char* telefone;
        const char* gravado;
    };
    const Caso casos[] = {{"3133334444", "3133334444"}, {"", "3133334444"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.telefone);
        Escrever("tblnota", "RazaoSocial", std::string("Nome ") + c.telefone);
        Escrever("tblitensnota", "MED", c.telefone);
        Sair(J().DBEdit31);
        EXPECT_EQ(Telefone("11222333000181"), c.gravado);
        EXPECT_EQ(Linha("notassai", "`NotaFiscal` = '8'", {}).at("RazaoSocial"), std::string("Nome ") + c.telefone);
        EXPECT_EQ(DataSet("tblnota").State(), TDataSetState::dsEdit);
    }
    EXPECT_EQ(Telefone("12345678000195"), "1132145678");
}

// Leaving a contact box with "Tel Contato" filled gives it to the sender client; left empty, no client changes.
TEST_F(ItensNFe, TelefoneDeContato) {
    Escrever("tblnota", "Campo3", "");
    Sair(J().DBEdit10);
    EXPECT_EQ(Telefone("12345678000195"), "1132145678");
    EXPECT_EQ(Telefone("11222333000181"), "3132221111");

    Escrever("tblnota", "Campo3", "11 98765-4321");
    Sair(J().DBEdit17);
    EXPECT_EQ(Telefone("12345678000195"), "11 98765-4321");
    EXPECT_EQ(Linha("notassai", "`NotaFiscal` = '8'", {}).at("Campo3"), "11 98765-4321");
    EXPECT_EQ(Telefone("11222333000181"), "3132221111");
}

// "Excluir NFE selecionada" deletes the current line at once; the other lines stay.
TEST_F(ItensNFe, ExcluirLinhaSelecionada) {
    TNFeTeste segunda;
    segunda.Chave = ChaveTeste(2);
    Importar(Arquivo(segunda, "segunda.xml"));
    Gravar();
    ASSERT_EQ(Contar("itensnota"), 2);
    ASSERT_TRUE(DataSet("tblitensnota").Locate("Cor", {QString::fromStdString(segunda.Chave)}));
    J().btniten2->click();
    EXPECT_EQ(Contar("itensnota"), 1);
    EXPECT_EQ(Linha("itensnota", "`NumNota` = '8'", {}).at("Cor"), TNFeTeste{}.Chave);
}

// "Buscar Destinatario Manual" logs the edit and shows the client picker, not modal, in its invoice-line mode.
TEST_F(ItensNFe, BuscarDestinatarioManual) {
    auto falso = std::make_unique<TClientesItensFalso>();
    TClientesItensFalso* seletor = falso.get();
    J().Seletores().Clientes = std::move(falso);
    J().BitBtn55->click();
    EXPECT_EQ(seletor->modos, std::vector<std::string>{"ITENS"});
    EXPECT_TRUE(
        EndsStr("Editando CTE 8 User u 01/10/2030 14:05:09\r\n", LerArquivoBytes(estacao_.Programa() + "/Numnf.log")));
    EXPECT_TRUE(J().memousers->toPlainText().endsWith("Editando CTE 8 u"));
}

}  // namespace
