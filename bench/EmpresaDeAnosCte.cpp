// The main window's roads: a CT-e from "Incluir CTE" to CANCELAR CTE, "Inutilizar CTE" and the batch load.
#include <cstdio>
#include <filesystem>
#include <string>

#include <QDate>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "ServicosFiscaisFixture.h"
#include "app/CliqueMouse.h"
#include "app/NFeArquivoFixture.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/TextoQt.h"
#include "bench/EmpresaDeAnos.h"
#include "fiscal/xml/ROZuChaveAcesso.h"

namespace {

namespace fs = std::filesystem;

constexpr int AbaImportarCte = 3;  // the main window's IMPORTAR CTE tab

// Clicks the middle of the tab as a user would, so the page changes through the bar's own mouse
// handling. tabRect answers in the bar's coordinates, which is what mouseClick takes when given
// the bar.
void ClicarAba(QTabWidget* Abas, int Indice) {
    QTabBar* barra = Abas->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, Qt::NoModifier, barra->tabRect(Indice).center());
}

}  // namespace

// Two NF-e of numbers no CT-e carries loaded through "Carregar Xmls", and the client's address typed.
void TEmpresaDeAnos::CarregarNFes() {
    for (int i = 0; i < 2; ++i) {
        // The counter lives in the object and moves on with each file, so a later call takes up
        // fresh numbers and no key is built twice.
        const int numero = proximaNFe_++;
        TNFeTeste nf;
        nf.Processada = true;
        // Room for exactly 43 characters and the terminator: 26 fixed ones, the number padded to
        // nine and 8 fixed ones. The check digit is worked out over those 43 and appended as the
        // 44th.
        char base[44];
        std::snprintf(base, sizeof base, "35300912345678000195550010%09d12345678", numero);
        int digito = 0;
        DigitoChaveAcesso(digito, base);
        nf.Chave = base + std::to_string(digito);
        nf.nNF = std::to_string(numero);
        // The answer is registered before the click, because the file dialog opens while the click
        // is still being handled.
        dialogos_.Arquivo("Selecione a NFE", GravarNFeTeste(nf, estacao_.Base() + "/entrada", "nfe.xml"));
        ClicarComMouse(J().BitBtn7);
    }
    Digitar(J().DBEdit17, "cliente@cliente.test");
    Conferir("Carregar Xmls", Itens().RecordCount() == 2, "as duas NF-e não viraram linhas do CT-e");
}

// The saved CT-e made A PRAZO, in two instalments of boletos 001 and 002 due in 30 and 60 days, and the window
// reading it again.
void TEmpresaDeAnos::TornarAPrazo(const QVariant& Registro) {
    const double total = Valor("SELECT `ValorTotalNOTA` FROM `notassai` WHERE `INDEX` = ?", {Registro}).toDouble();
    // Half the total, cut down to whole cents; the second instalment is the remainder, so the two
    // add up to the total. For 100.01, total * 50 is 5000.5, cut to 5000, which gives 50.00 and
    // leaves 50.01.
    const double primeira = static_cast<int>(total * 50) / 100.0;
    const QDate hoje = QDate::currentDate();
    Banco().Executar(
        "UPDATE `notassai` SET `CondicaoPag` = 'A PRAZO', `BOLETO1` = '001', `BOLETO2` = '002', `VENC1` = ?, "
        "`VENC2` = ?, `VALOR1` = ?, `VALOR2` = ? WHERE `INDEX` = ?",
        {hoje.addDays(30), hoje.addDays(60), primeira, total - primeira, Registro});
    // The UPDATE went straight to the database, so the window's data set still holds the old
    // values until it is refreshed. The next GRAVAR acts on the window's current record, hence the
    // check that it is still this one.
    Nota().Refresh();
    Conferir("A PRAZO", Nota().FieldByName("INDEX").Value() == Registro, "a janela saiu do CT-e");
}

// A CT-e as the clerk makes it: "Incluir CTE", two NF-e loaded, GRAVAR, then A PRAZO and GRAVAR again, and GERAR
// CTE. Returns its record.
QVariant TEmpresaDeAnos::EmitirAPrazo(TCaminhos& Caminhos) {
    // The highest key before the click, 0 on an empty table. A key above it afterwards proves that
    // the window stands on a new record and not on the one it showed before.
    const QVariant antes = Valor("SELECT COALESCE(MAX(`INDEX`), 0) FROM `notassai`");
    Medir(Caminhos, "Incluir CTE", [&] { ClicarComMouse(J().BitBtn4); });
    const QVariant registro = Nota().FieldByName("INDEX").Value();
    Conferir("Incluir CTE", registro.toLongLong() > antes.toLongLong(), "nenhum CT-e novo na janela");
    CarregarNFes();
    Medir(Caminhos, "GRAVAR", [&] { ClicarComMouse(J().BitBtn12); });
    // Queried anew at each call, so the check after the second GRAVAR counts instalments under the
    // movement the record points to by then, not the one seen after the first.
    const auto movimento = [&] { return Valor("SELECT `movimento` FROM `notassai` WHERE `INDEX` = ?", {registro}); };
    Conferir("GRAVAR", !movimento().isNull(), "o CT-e ficou sem movimento financeiro");
    TornarAPrazo(registro);
    Medir(Caminhos, "GRAVAR A PRAZO", [&] { ClicarComMouse(J().BitBtn12); });
    Conferir("GRAVAR A PRAZO", Valor("SELECT COUNT(*) FROM `lancpag` WHERE `Numnota` = ?", {movimento()}).toInt() == 2,
             "o movimento do CT-e não ficou com duas parcelas");
    // The wait is inside the timed work, so the figure covers what the click leaves to the
    // executor as well as the click. It also lets the check below read the finished state.
    Medir(Caminhos, "GERAR CTE", [&] {
        ClicarComMouse(J().BitBtn8);
        EsperarExecutor();
    });
    Conferir("GERAR CTE", Valor("SELECT `Enviada` FROM `notassai` WHERE `INDEX` = ?", {registro}).toInt() == 1,
             "o CT-e não foi autorizado");
    return registro;
}

// Cancels a CT-e it has just issued itself, so the road needs no document left by another one and
// touches none of the company's older ones.
void TEmpresaDeAnos::Cte(TCaminhos& Caminhos) {
    const QVariant registro = EmitirAPrazo(Caminhos);
    const auto cte = Ler("SELECT `NotaFiscal`, `Chave_acesso` FROM `notassai` WHERE `INDEX` = ?", {registro}).at(0);
    const std::string numero = cte[0].toString().toStdString();
    // All the answers are lined up before the click, as the cancelling asks for them while it
    // runs. The confirmation carries the CT-e's number, and the file is the one named after its
    // access key in the company's CT-e folder.
    dialogos_.Confirmacao("Tem Certeza Que VAI CANCELAR ESTE CTE " + numero + " ?", true);
    dialogos_.Arquivo("Selecione a CTe",
                      PastasEmpresa(atual_).CTe + "/" + cte[1].toString().toStdString() + "-cte.xml");
    dialogos_.Pergunta("Identificador de controle do Lote de envio do Evento", "1");
    dialogos_.Pergunta("Justificativa", "Frete lançado em duplicidade");
    Medir(Caminhos, "CANCELAR CTE", [&] {
        ClicarComMouse(J().btnCancNF);
        EsperarExecutor();
    });
    Conferir("CANCELAR CTE", Valor("SELECT `Cancelada` FROM `notassai` WHERE `INDEX` = ?", {registro}).toInt() == 1,
             "o CT-e não ficou cancelado");
}

// The number after the highest the company holds, voided in homologation.
void TEmpresaDeAnos::Inutilizar(TCaminhos& Caminhos) {
    // The cast makes the maximum numeric: compared as text, "999" would rank above "1000". With
    // 1000 as the highest, the number to void is 1001; with no rows the maximum is null, read as
    // 0, and the number is 1.
    const std::string livre =
        std::to_string(Valor("SELECT MAX(CAST(`NotaFiscal` AS UNSIGNED)) FROM `notassai`").toLongLong() + 1);
    // Prompt and answer pairs. The first and last number are the same, so the range voided holds
    // one number.
    const std::string respostas[][2] = {{"Ano", std::to_string(QDate::currentDate().year())},
                                        {"Modelo", "57"},
                                        {"Serie", "1"},
                                        {"Número Inicial", livre},
                                        {"Número Final", livre},
                                        {"Justificativa", "Numeração pulada no sistema"}};
    for (const auto& [rotulo, resposta] : respostas) dialogos_.Pergunta(rotulo, resposta);
    dialogos_.Confirmacao("Inutilizar na SEFAZ de homologação os números " + livre + " a " + livre, true);
    Medir(Caminhos, "Inutilizar CTE", [&] {
        ClicarComMouse(J().btnInutilizar);
        EsperarExecutor();
    });
    Conferir("Inutilizar CTE",
             Valor("SELECT COUNT(*) FROM `inutilizacao_cte` WHERE `inicial` = ?", {Q(livre)}).toInt() == 1,
             "o número " + livre + " não ficou inutilizado");
}

// Processed CT-e of the company, numbered above the fill, made once; each batch copies them into the CT-e folder.
void TEmpresaDeAnos::PrepararLote() {
    pastaLote_ = estacao_.Base() + "/lote";
    fs::create_directories(pastaLote_);
    for (int i = 1; i <= ArquivosLote; ++i) {
        const int numero = registros_ + 1000 + i;
        char nome[32];
        std::snprintf(nome, sizeof nome, "/%04d-cte.xml", i);
        // The last argument is "13130" and the number padded with zeros to ten digits: 51001 gives
        // 131300000051001. An int has at most ten digits, so the padding length can't go below
        // zero.
        GravarCTeDeTeste(estacao_.Base() + "/gerador", pastaLote_ + nome, numero,
                         "13130" + std::string(10 - std::to_string(numero).size(), '0') + std::to_string(numero));
    }
}

void TEmpresaDeAnos::Lote(TCaminhos& Caminhos) {
    const std::string pasta = PastasEmpresa(atual_).CTe;
    fs::create_directories(pasta);
    // copy_file raises when the target exists, so files of an earlier batch must have left the
    // folder before the next one is copied in.
    for (const auto& e : fs::directory_iterator(pastaLote_))
        fs::copy_file(e.path(), fs::path(pasta) / e.path().filename());
    const int antes = Valor("SELECT COUNT(*) FROM `notassai`").toInt();
    ClicarAba(J().PageControl, AbaImportarCte);
    Medir(Caminhos, "Carregar CTE em lote (por arquivo)", [&] { ClicarComMouse(J().BitBtn64); });
    // Medir has just added its line at the back, with the time of the whole batch; it is turned
    // into the time per file here, before anything else is added. A batch of 50 files in 500000 µs
    // would become 10000.
    Caminhos.back().Micros /= ArquivosLote;
    // Back to tab 1 before the check, so that a failed check doesn't leave the window on the
    // import tab.
    ClicarAba(J().PageControl, 1);
    Conferir("Carregar CTE em lote", Valor("SELECT COUNT(*) FROM `notassai`").toInt() == antes + ArquivosLote,
             "o lote não gravou um CT-e por arquivo");
}
