/*
 * Prepares a company and its station settings, starts the program on them, and lets a test compare
 * what the window shows with what reached the database and the log. The constructor only writes
 * settings, so Executar can still insert records before Abrir creates programa_; the window and
 * dataset accessors need Abrir to have run. Consultar and Coluna read through another connection,
 * so they give stored rows and not edits pending in the window. The grid functions take the window
 * as an argument, and the members pass them J().
 */
#include "EditorCteFixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

#include "app/base/ArquivosEstacao.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/StringList.h"

EditorCte::EditorCte() : empresa_(NovaEmpresa("_e")) {
    DefinirEmpresa(empresa_, "AIDF", "RNTRC-77");
    DefinirEmpresa(empresa_, "Cpf", "ABC1D23");
    DefinirEmpresa(empresa_, "Filial", "MG");
    ConfigurarEstacao(empresa_);
    GravarNota(chave::SERIE, "1");
    GravarNota(chave::NATOP, NaturezaTeste);
    GravarNota(chave::TIPONOTA, "SIMPLES");
}

// Does nothing when Abrir was not called or a derived destructor has already ended the program.
EditorCte::~EditorCte() { programa_.reset(); }

void EditorCte::Executar(const std::string& Sql) { ExecutarNaEmpresa(empresa_, Sql); }

void EditorCte::Abrir() {
    programa_ = Iniciar();
    J().resize(1280, 900);
    J().show();
    J().PageControl->setCurrentIndex(1);
}

TDataSet& EditorCte::Nota() { return programa_->Modulo().DataSet("tblnota"); }
TDataSet& EditorCte::Itens() { return programa_->Modulo().DataSet("tblitensnota"); }

std::vector<std::vector<QVariant>> EditorCte::Consultar(const std::string& Sql) {
    return bancos_.back()->Conexao().Consultar(Sql);
}

// The at() calls throw when the query gives no row, so Sql must yield one, as COUNT or an outer
// COALESCE does.
std::string EditorCte::Contar(const std::string& Sql) { return Consultar(Sql).at(0).at(0).toString().toStdString(); }

std::string EditorCte::Coluna(const std::string& NotaFiscal, const std::string& Campo) {
    // A placeholder can stand only for a value, so the column name is joined into the text and the
    // number is bound.
    const auto linhas = bancos_.back()->Conexao().Consultar(
        "SELECT `" + Campo + "` FROM `notassai` WHERE `NotaFiscal` = ?", {QString::fromStdString(NotaFiscal)});
    if (linhas.empty()) return "(nenhum)";
    return linhas[0][0].isNull() ? "" : linhas[0][0].toString().toStdString();
}

std::vector<std::string> EditorCte::LinhasLog() {
    const std::string arquivo = PastaDoPrograma() + "Numnf.log";
    if (!ArquivoExiste(arquivo)) return {};
    TStringList linhas;
    // The log's bytes are ANSI; converted, its lines compare equal to the UTF-8 literals of the
    // tests.
    linhas.SetText(AnsiParaUtf8(LerArquivoBytes(arquivo)));
    return linhas.Linhas();
}

std::string EditorCte::UltimaLinhaLog() {
    const std::vector<std::string> linhas = LinhasLog();
    return linhas.empty() ? "" : linhas.back();
}

std::string EditorCte::UltimaLinhaMemo() {
    const QStringList linhas = J().memousers->toPlainText().split('\n');
    // split gives at least one element, so back() is valid for an empty memo too and returns "".
    return linhas.back().toStdString();
}

int EditorCte::ColunaGrade(const std::string& Titulo) { return ColunaGradeItens(J(), Titulo); }

std::string EditorCte::CelulaGrade(int Linha, const std::string& Titulo) {
    return CelulaGradeItens(J(), Linha, Titulo);
}

void EditorCte::DigitarNaGrade(int Linha, const std::string& Titulo, const std::string& Texto) {
    DigitarNaGradeItens(J(), Linha, Titulo, Texto);
}

int ColunaGradeItens(Tfrmnota& J, const std::string& Titulo) {
    const QAbstractItemModel* modelo = J.dbgriditens->model();
    for (int c = 0; c < modelo->columnCount(); ++c)
        if (modelo->headerData(c, Qt::Horizontal).toString().toStdString() == Titulo) return c;
    // The failure does not stop the test: the caller goes on with column 0, whose contents then
    // say nothing of Titulo.
    ADD_FAILURE() << "no column " << Titulo;
    return 0;
}

std::string CelulaGradeItens(Tfrmnota& J, int Linha, const std::string& Titulo) {
    const QAbstractItemModel* modelo = J.dbgriditens->model();
    return modelo->data(modelo->index(Linha, ColunaGradeItens(J, Titulo))).toString().toStdString();
}

void DigitarNaGradeItens(Tfrmnota& J, int Linha, const std::string& Titulo, const std::string& Texto) {
    J.activateWindow();
    // Lets the activation be handled before the cell's editor is opened and typed into.
    QApplication::processEvents();
    DigitarSemConfirmar(J.dbgriditens, J.dbgriditens->model()->index(Linha, ColunaGradeItens(J, Titulo)), Texto);
}
