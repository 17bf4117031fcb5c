// On a CT-e the server holds authorized, or being sent, every loader and pick of the editor that would change what
// the document carries is refused at its click, before the window changes and before any dialog (the file dialog of
// "Carregar Xmls" included) is shown: the window's boxes and grid right after the click are what they were.

#include <functional>
#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include "RegistroCTeFixture.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"

namespace {

constexpr const char* Protocolo = "131300000000001";
constexpr const char* CorrecaoDoAutorizado =
    " Um CT-e autorizado se corrige por carta de correção (CARTA COR.), no que ela pode corrigir, ou por um novo CT-e.";

class MudancasNoAutorizado : public RegistroCTe {
protected:
    // Record 700 with one NF-e line, stored as Enviada (authorized, with its protocol) or not, shown on the CTES tab.
    void Registro(bool Autorizado) {
        Itens().Cancel();
        Nota().Cancel();
        Executar("DELETE FROM itensnota");
        Executar("DELETE FROM notassai");
        Executar("DELETE FROM envio_cte");
        NovoRegistro("700",
                     {{"Cfop", "5353"},
                      {"NaturezaOp", "Frete"},
                      {"Enviada", Autorizado ? 1 : 0},
                      {"Chave_acesso", Autorizado ? "31300912345678000195570010000007001000007000" : ""},
                      {"Protocolo", Autorizado ? Protocolo : ""},
                      {"Campo2", "12345678"}},
                     {{{"LocalEstoque", "55"}}});
        Itens().Refresh();
        J().PageControl->setCurrentIndex(1);
    }
    // What the CTES tab shows: every box, list and check box, the memo, and every cell of the lines' grid.
    std::vector<std::string> Tela() {
        std::vector<std::string> tela;
        for (const QLineEdit* e : J().paginaCtes->findChildren<QLineEdit*>())
            tela.push_back(e->objectName().toStdString() + "=" + e->text().toStdString());
        for (const QComboBox* c : J().paginaCtes->findChildren<QComboBox*>())
            tela.push_back(c->objectName().toStdString() + "=" + c->currentText().toStdString());
        for (const QCheckBox* c : J().paginaCtes->findChildren<QCheckBox*>())
            tela.push_back(c->objectName().toStdString() + (c->isChecked() ? "=1" : "=0"));
        tela.push_back("DBMemo3=" + J().DBMemo3->toPlainText().toStdString());
        const QAbstractItemModel* grade = J().dbgriditens->model();
        for (int l = 0; l < grade->rowCount(); ++l)
            for (int c = 0; c < grade->columnCount(); ++c)
                tela.push_back(std::to_string(l) + "," + std::to_string(c) + "=" +
                               grade->index(l, c).data().toString().toStdString());
        tela.push_back(std::string("editando=") + (Nota().Editando() ? "1" : "0") + (Itens().Editando() ? "1" : "0"));
        return tela;
    }
};

// Each road of the editor clicked on the authorized record: refused at the click, naming what it would change, and
// nothing of the window changed; "Excluir NFE selecionada", refused at its click as before, agrees in number.
TEST_F(MudancasNoAutorizado, CargasEEscolhasRecusadasNoClique) {
    const std::string autorizado =
        "O CT-e 700 foi autorizado pela SEFAZ (protocolo " + std::string(Protocolo) + "), e ";
    const std::string mudado = " parte do documento autorizado: nada foi mudado." + std::string(CorrecaoDoAutorizado);
    const struct {
        const char* Caso;
        QPushButton* Botao;
        std::string Recusa;
        std::function<void()> Antes = {};
    } casos[] = {
        {"Carregar Xmls", J().BitBtn7,
         "Carregar Xmls: " + autorizado + "as notas fiscais que ele transporta e o remetente fazem" + mudado},
        {"C&LI, PRESUMIDO", J().BitBtn1,
         "CLI: " + autorizado + "o remetente (\"RazaoSocial\", \"Cnpj/Cpf\" e o endereço) faz" + mudado,
         [&] { GravarNota(chave::TIPONOTA, "PRESUMIDO"); }},
        {"C&LI, SIMPLES", J().BitBtn1,
         "CLI: " + autorizado + "o remetente (\"RazaoSocial\", \"Cnpj/Cpf\" e o endereço) faz" + mudado,
         [&] { GravarNota(chave::TIPONOTA, "SIMPLES"); }},
        {"Buscar Destinatario Manual", J().BitBtn55,
         "Buscar Destinatario Manual: " + autorizado + "o destinatário das notas fiscais que ele transporta faz" +
             mudado},
        {"... (Transporte)", J().BitBtn32, "...: " + autorizado + "\"ANTT\" faz" + mudado},
        {"... (Municipio)", J().BitBtn68, "...: " + autorizado + "o município do remetente faz" + mudado},
        {"Ok (NaturezaOp)", J().BitBtn18, "Ok: " + autorizado + "\"Cfop\" faz" + mudado,
         [&] { Digitar(J().combobox1, "6353  Prestação de serviço de transporte a estabelecimento comercial"); }},
        {"ok (Exportação)", J().BitBtn60, "ok: " + autorizado + "\"Cfop\" e \"Cnpj/Cpf\" fazem" + mudado,
         [&] { ClicarComMouse(J().DBCheckBox6); }},
        {"Excluir NFE selecionada", J().btniten2,
         "Excluir NFE selecionada: " + autorizado +
             "as notas fiscais que ele transporta (uma linha excluída) fazem parte do documento autorizado: nada foi "
             "excluído." +
             CorrecaoDoAutorizado},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        Registro(true);
        if (c.Antes) c.Antes();
        const std::vector<std::string> antes = Tela();
        const std::string notas = Conteudo("notassai"), itens = Conteudo("itensnota");
        prompter_.EsperarErro(c.Recusa);
        // A window the road would open modally is a failure, and is closed so that the test goes on.
        QTimer::singleShot(0, [] {
            if (QWidget* janela = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "window shown: " << janela->windowTitle().toStdString();
                janela->close();
            }
        });
        ClicarComMouse(c.Botao);
        EXPECT_EQ(Tela(), antes);
        EXPECT_EQ(Conteudo("notassai"), notas);
        EXPECT_EQ(Conteudo("itensnota"), itens);
    }
}

// The record being sent by another station: "Carregar Xmls" and "C&LI" refused at the click, naming the station.
TEST_F(MudancasNoAutorizado, CargaDuranteOEnvioRecusadaNoClique) {
    for (QPushButton* botao : {J().BitBtn7, J().BitBtn1}) {
        SCOPED_TRACE(botao->text().toStdString());
        Registro(false);
        GravarNota(chave::TIPONOTA, "PRESUMIDO");
        Executar("INSERT INTO envio_cte (registro, chave, estacao, inicio) VALUES (" +
                 Nota().FieldByName("INDEX").AsString() + ", '', 'ana em fiscal-2', NOW())");
        const std::vector<std::string> antes = Tela();
        prompter_.EsperarErroIniciado(botao->text().remove('&').toStdString() +
                                      ": O CT-e 700 está sendo enviado à SEFAZ pela estação ana em fiscal-2 desde ");
        ClicarComMouse(botao);
        EXPECT_EQ(Tela(), antes);
        EXPECT_NE(prompter_.Registro.back().find(": nada foi mudado. Aguarde a resposta da SEFAZ naquela estação. Se "
                                                 "aquele envio foi interrompido, clique em GERAR CTE a partir de "),
                  std::string::npos);
    }
}

}  // namespace
