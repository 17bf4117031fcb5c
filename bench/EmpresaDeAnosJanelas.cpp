// The roads of the windows the main window opens: the CT-e list, the MDF-e desk and its pick, the finance desk,
// SINTEGRA and the backup.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/CliqueMouse.h"
#include "app/backoffice/seletores/LISTNOTAS.h"
#include "app/backoffice/sintegra/SINTEGRA.h"
#include "app/base/TextoQt.h"
#include "app/dados/module.h"
#include "app/mdfe/MDFENEW.h"
#include "app/mdfe/locnotas.h"
#include "bench/EmpresaDeAnos.h"
#include "bench/PreenchimentoAnos.h"
#include "platform/db/EscritorDDL.h"

namespace {

namespace fs = std::filesystem;

// The number "L&ocalizar CTE" searches: a CT-e at every size, of as many digits.
constexpr const char* NumeroBuscado = "1000";

// A search box's text replaced by Texto pasted in, as one edit.
void Colar(QLineEdit* Caixa, const std::string& Texto) {
    QApplication::clipboard()->setText(Q(Texto));
    Caixa->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(Caixa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Caixa, Qt::Key_V, Qt::ControlModifier);
}

// A box emptied without a search, as the next one starts from it.
void Esvaziar(QLineEdit* Caixa) {
    const QSignalBlocker bloqueio(Caixa);
    Caixa->clear();
}

// A double click on the grid's first row, as the mouse gives it.
void EscolherPrimeira(QTableView* Grade) {
    const QModelIndex celula = Grade->model()->index(0, 0);
    Grade->scrollTo(celula);
    QWidget* area = Grade->viewport();
    const QPointF ponto = QRectF(Grade->visualRect(celula)).center();
    for (const QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        QMouseEvent evento(tipo, ponto, area->mapToGlobal(ponto), Qt::LeftButton,
                           tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &evento);
    }
}

double Desde(std::chrono::steady_clock::time_point Inicio) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - Inicio).count();
}

// Botao clicked, and Na run on the modal dialog it opens once that shows, with the time since the click; the dialog
// closed after, when Na left it open. A failure of Na, or no dialog, raises. The wait for the dialog ends with this
// call: a click refused before its dialog leaves nothing waiting behind.
void NoDialogo(QWidget* Botao, const std::function<void(QDialog&, double)>& Na) {
    std::string falha;
    bool aberto = false, clicado = false;
    QTimer espera;
    espera.setSingleShot(true);
    QWidget* const antes = QApplication::activeModalWidget();  // the dialog the button is on, if any
    const auto clique = std::chrono::steady_clock::now();
    QObject::connect(&espera, &QTimer::timeout, [&] {
        QWidget* ativo = QApplication::activeModalWidget();
        auto* dialogo = ativo == antes ? nullptr : qobject_cast<QDialog*>(ativo);
        if (!dialogo) {
            if (!clicado) espera.start(1);
            return;
        }
        aberto = true;
        try {
            Na(*dialogo, Desde(clique));
        } catch (const std::exception& e) {
            falha = e.what();
        }
        if (dialogo->isVisible()) dialogo->close();
    });
    espera.start(0);
    ClicarComMouse(Botao);
    clicado = true;
    if (!falha.empty()) throw std::runtime_error(falha);
    if (!aberto) throw std::runtime_error(Botao->objectName().toStdString() + " não abriu sua janela");
}

}  // namespace

void TEmpresaDeAnos::ListaCtes(TCaminhos& Caminhos) {
    Medir(Caminhos, "Localizar CTE: abrir", [&] { ClicarComMouse(J().BtIncluir); });
    auto* lista = dynamic_cast<TFRMLISTNOTAS*>(JanelaVisivel("TFRMLISTNOTAS"));
    Conferir("Localizar CTE", lista && lista->DBGrid1->model()->rowCount() > 0, "a lista de CT-e não apareceu");
    Medir(Caminhos, "Localizar CTE: busca por número", [&] { Colar(lista->Edit1, NumeroBuscado); });
    Conferir("Localizar CTE: busca por número", lista->DBGrid1->model()->rowCount() > 0,
             std::string("o CT-e ") + NumeroBuscado + " não apareceu");
    Esvaziar(lista->Edit1);
    Medir(Caminhos, "Localizar CTE: busca por parte do nome", [&] { Colar(lista->Edit3, NomeBuscado); });
    Conferir("Localizar CTE: busca por parte do nome", lista->DBGrid1->model()->rowCount() > 0,
             std::string("nenhum remetente com ") + NomeBuscado);
    Esvaziar(lista->Edit3);
    lista->close();
}

// "GERAR MDFE": the desk opened, "Novo MDFE", "Selecionar CTE/NF" opened and searched, the first line of the CT-e
// Numero picked, and "Gravar"; the desk closed. Returns the manifest.
QVariant TEmpresaDeAnos::Manifestar(TCaminhos& Caminhos, const std::string& Numero) {
    QVariant manifesto;
    NoDialogo(J().findChild<QPushButton*>("btnMdfe"), [&](QDialog& Dialogo, double Abertura) {
        Caminhos.push_back({"MDF-e: abrir a mesa", Abertura, PicoMemoriaKB()});
        auto* mesa = dynamic_cast<TFRMMDFENEW*>(&Dialogo);
        Conferir("MDF-e: abrir a mesa", mesa != nullptr, "a mesa do MDF-e não apareceu");
        mesa->resize(1366, 768);
        Medir(Caminhos, "MDF-e: Novo MDFE", [&] { ClicarComMouse(mesa->btnNovo); });
        TDataSet& mdfe = J().Modulo().DataSet("tblmdfe");
        manifesto = mdfe.FieldByName("id").Value();
        const QVariant numeroMdfe = mdfe.FieldByName("nummdfe").Value();
        NoDialogo(mesa->btnSelecionar, [&](QDialog& Dialogo, double Abertura) {
            Caminhos.push_back({"Selecionar CTE/NF: abrir", Abertura, PicoMemoriaKB()});
            auto* escolha = dynamic_cast<Tfrmlocnotas*>(&Dialogo);
            Conferir("Selecionar CTE/NF: abrir", escolha != nullptr, "a escolha de CT-e não apareceu");
            Medir(Caminhos, "Selecionar CTE/NF: busca por parte do nome",
                  [&] { Colar(escolha->edtCliente, NomeBuscado); });
            Esvaziar(escolha->edtCliente);
            Medir(Caminhos, "Selecionar CTE/NF: busca por número", [&] { Colar(escolha->edtCte, Numero); });
            Conferir("Selecionar CTE/NF: busca por número", escolha->DBGrid1->model()->rowCount() > 0,
                     "o CT-e " + Numero + " não apareceu");
            Medir(Caminhos, "Selecionar CTE/NF: escolha", [&] { EscolherPrimeira(escolha->DBGrid1); });
            Esvaziar(escolha->edtCte);
            Conferir("Selecionar CTE/NF: escolha",
                     Valor("SELECT COUNT(*) FROM `mdfe_nfs` WHERE `nummdfe` = ?", {numeroMdfe}).toInt() == 1,
                     "o CT-e " + Numero + " não entrou no MDF-e");
        });
        Medir(Caminhos, "MDF-e: Gravar", [&] { ClicarComMouse(mesa->btnGravar); });
    });
    return manifesto;
}

// The last CT-e no manifest took, put back as it was after the pick marked it and its line.
void TEmpresaDeAnos::Mdfe(TCaminhos& Caminhos) {
    const std::string numero =
        Valor("SELECT MAX(CAST(`NotaFiscal` AS UNSIGNED)) FROM `notassai` WHERE `mdfeenviado` = '0'")
            .toString()
            .toStdString();
    const QVariant valor = Q(numero);
    const TResultadoConsulta registro = Banco().Ler("SELECT * FROM `notassai` WHERE `NotaFiscal` = ?", {valor});
    const TResultadoConsulta linhas = Banco().Ler("SELECT * FROM `itensnota` WHERE `NumNota` = ?", {valor});
    try {
        Manifestar(Caminhos, numero);
    } catch (...) {
        Repor("notassai", registro);
        Repor("itensnota", linhas);
        throw;
    }
    Repor("notassai", registro);
    Repor("itensnota", linhas);
}

// Every column of the rows as they were read (the first column their key).
void TEmpresaDeAnos::Repor(const std::string& Tabela, const TResultadoConsulta& Linhas) {
    std::string colunas;
    for (size_t c = 1; c < Linhas.Colunas.size(); ++c)
        colunas += (colunas.empty() ? "" : ", ") + Identificador(Linhas.Colunas[c]) + " = ?";
    for (const std::vector<QVariant>& linha : Linhas.Linhas) {
        std::vector<QVariant> valores(linha.begin() + 1, linha.end());
        valores.push_back(linha[0]);
        Banco().Executar("UPDATE " + Identificador(Tabela) + " SET " + colunas + " WHERE " +
                             Identificador(Linhas.Colunas[0]) + " = ?",
                         valores);
    }
}

void TEmpresaDeAnos::Financeiro(TCaminhos& Caminhos) {
    Medir(Caminhos, "CONTROLE FINANCEIRO: abrir",
          [&] { ClicarComMouse(J().findChild<QPushButton*>("btnFinanceiro")); });
    QWidget* mesa = JanelaVisivel("Tfrmlanca1");
    Conferir("CONTROLE FINANCEIRO", mesa != nullptr, "a mesa financeira não apareceu");
    mesa->close();
}

// The period of the last DiasSintegra days, which hold the same CT-e at every size.
void TEmpresaDeAnos::Sintegra(TCaminhos& Caminhos) {
    Medir(Caminhos, "GERAR SINTEGRA: abrir", [&] { ClicarComMouse(J().findChild<QPushButton*>("btnSintegra")); });
    auto* sintegra = dynamic_cast<TFRMSINTEGRA*>(JanelaVisivel("TFRMSINTEGRA"));
    Conferir("GERAR SINTEGRA", sintegra != nullptr, "a janela do SINTEGRA não apareceu");
    const QDate hoje = QDate::currentDate();
    sintegra->D1->setDate(hoje.addDays(-DiasSintegra));
    sintegra->D2->setDate(hoje.addDays(-1));
    Medir(Caminhos, "SINTEGRA: OK", [&] { ClicarComMouse(sintegra->BitBtn1); });
    Conferir("SINTEGRA: OK", sintegra->DBGrid1->model()->rowCount() > 0, "o período não listou os CT-e");
    Medir(Caminhos, "SINTEGRA: EXPORTAR", [&] { ClicarComMouse(sintegra->BitBtn2); });
    sintegra->close();
}

// Onto a folder of the bench, as onto a drive.
void TEmpresaDeAnos::Copia(TCaminhos& Caminhos) {
    const std::string unidade = estacao_.Base() + "/pendrive";
    fs::create_directories(unidade);
    J().DriveComboBox1->addItem(Q(unidade + " [PENDRIVE]"), Q(unidade));
    J().DriveComboBox1->setCurrentIndex(J().DriveComboBox1->count() - 1);
    Medir(Caminhos, "Copia de Seg no Pendrive", [&] { ClicarComMouse(J().BitBtn72); });
    fs::remove_all(unidade);
}
